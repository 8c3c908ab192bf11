// Geometry, self-sizing, the border and the pixels of a painted page.
#include "calendartest.h"
#include "filer/filer.h"

#include <climits>

#include <vector>

namespace {

// ColorToRGB turns system colour constants such as clBtnShadow into the RGB values they stand for
// now, so that an expected colour can be compared with what GetPixel returns.
TColor RGBOf(TColor C) { return ColorToRGB(C); }

// Pixels in R whose colour is Color.
int CountColor(TBitmap* B, const TRect& R, TColor Color) {
    // The wanted colour is resolved once, outside the loops. Right and Bottom are exclusive, so
    // TRect(0, 0, 132, 131) covers x 0 to 131 and y 0 to 130.
    const TColor want = RGBOf(Color);
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x) n += B->GetPixel(x, y) == want ? 1 : 0;
    return n;
}

// Pixels in R that differ from Background.
int CountInk(TBitmap* B, const TRect& R, TColor Background) {
    // Everything that is not an exact match counts as ink, including blended pixels at the edges
    // of glyphs. R must lie inside the bitmap, since the area is taken from R itself.
    return R.Width() * R.Height() - CountColor(B, R, Background);
}

using GeometryTest = CalendarFixture;

// A page is seven day columns plus 20 pixels of side border, 7 * 16 + 20 = 132. Its height is
// caption, titles, six rows and 3 more pixels, 16 + 16 + 6 * 16 + 3 = 131.
TEST_F(GeometryTest, DefaultPageIs132By131) {
    EXPECT_EQ(Cal->GetClientWidth(), 132);
    EXPECT_EQ(Cal->GetClientHeight(), 131);
    EXPECT_EQ(Cal->GetMonthWidth(), 132);
    EXPECT_EQ(Cal->GetMonthHeight(), 131);
    // Whatever size is asked for, a fixed-size calendar keeps its page grid.
    Cal->SetClientSize(200, 90);
    EXPECT_EQ(Cal->GetClientWidth(), 132);
    EXPECT_EQ(Cal->GetClientHeight(), 131);
    // Day width 20 gives 7 * 20 + 20 = 160, and a caption two pixels taller gives 133, so the
    // control resizes itself as soon as its metrics change.
    Cal->SetDayWidth(20);
    Cal->SetCaptionHeight(18);
    EXPECT_EQ(Cal->GetClientWidth(), 160);
    EXPECT_EQ(Cal->GetClientHeight(), 133);
}

TEST_F(GeometryTest, FreeSizeSnapsToWholeCells) {
    Cal->SetFixedSize(false);
    // With a free size the cells are derived from the client area by integer division: (300 - 20)
    // / 7 = 40 and (200 - 35) / 6 = 27. The client area then shrinks to what the cells fill, so
    // the height becomes 6 * 27 + 35 = 197.
    Cal->SetClientSize(300, 200);
    EXPECT_EQ(Cal->GetDayWidth(), 40);
    EXPECT_EQ(Cal->GetDayHeight(), 27);
    EXPECT_EQ(Cal->GetClientWidth(), 300);
    EXPECT_EQ(Cal->GetClientHeight(), 197);
    Cal->SetMonthsInWidth(2);  // the same area split into two pages
    // Both pages bring their own 20 pixels of border, which leaves 260 / 14 = 18 per day. The
    // width then snaps to 2 * (7 * 18 + 20) = 292.
    EXPECT_EQ(Cal->GetDayWidth(), (300 - 40) / 14);
    EXPECT_EQ(Cal->GetClientWidth(), 2 * (7 * 18 + 20));
    Cal->SetClientSize(5, 5);  // too small for any cell: nothing to hit, nothing breaks
    EXPECT_EQ(Cal->GetDayWidth(), 0);
    TDateTime d;
    EXPECT_FALSE(Cal->GetDate(12, 40, d));
    // Painting with a day width of zero has to get through as well, so the page is drawn once in
    // this state.
    Grab(Cal);
}

// Sizes at the limits: form files refuse them, setters hold them, and the
// page arithmetic and the self-sizing stay within 32 bits and the window
// system's largest window.
TEST_F(GeometryTest, ValuesAtTheLimitsNeverOverflow) {
    // Each value is read into a fresh form, so one refused property cannot affect the next. The
    // list has a negative extreme as well as huge positive ones.
    for (const char* line : {"DayWidth = 1000000000", "DayHeight = -2147483648", "CaptionHeight = 2147483647",
                             "BorderWidth = 2000000000", "PopupListDays = 2147483647"}) {
        SCOPED_TRACE(line);
        TOwned<TForm> form = MakeTestForm(300, 300);
        std::string text = std::string("object Form1: TForm\n  object Cal1: TQXCalendar\n    ") + line + "\n  end\nend\n";
        try {
            ReadComponentText(form.get(), text);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            std::string name = std::string(line).substr(0, std::string(line).find(' '));
            // Comparing the position with 0 demands that the message begins with this prefix; the
            // reason after the colon is left open.
            EXPECT_EQ(std::string(e.what()).find("Line 3: Error reading Cal1." + name + ": "), 0u) << e.what();
        }
    }

    // Ten by ten pages multiply the already clamped sizes, which makes this the hardest case here
    // for the window size sums.
    Cal->SetMonthsInWidth(10);
    Cal->SetMonthsInHeight(10);
    Cal->SetDayWidth(1000000000);
    Cal->SetBorderWidth(INT_MAX);
    Cal->SetCaptionHeight(INT_MAX);
    Cal->SetTitlesHeight(INT_MAX);
    Cal->SetDayHeight(INT_MAX);
    EXPECT_EQ(Cal->GetDayWidth(), kMaxWindowSide);
    // Seven day columns and a border on both sides, each held at the maximum, make nine.
    // Vertically the caption, the titles and six rows make eight, plus the fixed 3 pixels.
    EXPECT_EQ(Cal->GetMonthWidth(), 9 * kMaxWindowSide);
    EXPECT_EQ(Cal->GetMonthHeight(), 8 * kMaxWindowSide + 3);
    EXPECT_EQ(Cal->GetWidth(), kMaxWindowSide);
    EXPECT_EQ(Cal->GetHeight(), kMaxWindowSide);
    // INT_MIN has no positive counterpart in an int, so the value must be clamped before anything
    // negates it. The day height stays negative, yet the window height may not.
    Cal->SetDayHeight(INT_MIN);
    EXPECT_EQ(Cal->GetDayHeight(), -kMaxWindowSide);
    EXPECT_GE(Cal->GetHeight(), 0);
    TDateTime d;
    EXPECT_FALSE(Cal->GetDate(12, 40, d));
    Cal->SetPopupListDays(INT_MAX);
    EXPECT_EQ(Cal->GetPopupListDays(), kMaxWindowSide);
    Cal->Repaint();
}

TEST_F(GeometryTest, PagesAcross) {
    Cal->SetMonthsInWidth(3);
    Cal->SetMonthsInHeight(2);
    EXPECT_EQ(Cal->GetClientWidth(), 396);
    EXPECT_EQ(Cal->GetClientHeight(), 262);
    EXPECT_EQ(Cal->GetMonthWidth(), 132);
}

TEST_F(GeometryTest, BorderStyles) {
    struct Case {
        const char* Name;
        std::function<void()> Apply;
        int Frame;  // pixels on each side
    };
    // The cases run in order on the same control and build on each other: Ctl3D stays off from the
    // second case on, and the flat border is applied while BorderStyle is still bsNone.
    const Case cases[] = {
        {"sunken client edge", [] {}, 2},
        {"plain border without 3-D", [&] { Cal->SetCtl3D(false); }, 1},
        {"no border", [&] { Cal->SetBorderStyle(bsNone); }, 0},
        {"flat border", [&] { Cal->SetFlatBorder(true); }, 1},
    };
    for (const Case& c : cases) {
        c.Apply();
        // Width minus client width is the frame on both sides together. The client width must stay
        // 132, so a change of border resizes the window and not the page.
        EXPECT_EQ(Cal->GetWidth() - Cal->GetClientWidth(), 2 * c.Frame) << c.Name;
        EXPECT_EQ(Cal->GetClientWidth(), 132) << c.Name;
    }
    EXPECT_FALSE(Cal->GetCtl3D());
    // The third case had set bsNone, so bsSingle here shows that turning on the flat border also
    // switches the border style back.
    EXPECT_EQ(Cal->GetBorderStyle(), bsSingle);
    Cal->SetFlatBorder(false);  // leaves Ctl3D and BorderStyle alone
    EXPECT_FALSE(Cal->GetCtl3D());
    EXPECT_EQ(Cal->GetBorderStyle(), bsSingle);
}

TEST_F(GeometryTest, FlatBorderIsAOnePixelSunkenEdge) {
    Cal->SetFlatBorder(true);
    TBitmap b;
    // This bitmap includes the window's frame: 132 client pixels plus one on each side give the
    // 134 checked below. The probes at 40 keep away from the corners, where two edge colours meet.
    Cal->PaintWindowTo(&b);
    const int w = b.GetWidth(), h = b.GetHeight();
    ASSERT_EQ(w, 134);
    EXPECT_EQ(b.GetPixel(40, 0), RGBOf(clBtnShadow));
    EXPECT_EQ(b.GetPixel(0, 40), RGBOf(clBtnShadow));
    EXPECT_EQ(b.GetPixel(40, h - 1), RGBOf(clBtnHighlight));
    EXPECT_EQ(b.GetPixel(w - 1, 40), RGBOf(clBtnHighlight));
}

// A page of September 1998 with a selection, a marked day and week numbers.
struct PagePaintTest : CalendarFixture {
    void SetUp() override {
        Show(1998, 9);
        // Without the frame around today, the pixels of these tests do not depend on the day they
        // run.
        Cal->SetShowToday(false);
    }
    TRect CellRect(TDateTime Date) {
        // The fixture's point is taken as the centre of the cell, so 8 pixels each way give the 16
        // x 16 cell. This holds only for the default day size; a test that changes it needs
        // another rectangle.
        TPoint p = DatePoint(Date);
        return TRect(p.X - 8, p.Y - 8, p.X + 8, p.Y + 8);
    }
};

TEST_F(PagePaintTest, SelectedDaysAreFilledAndTheirNumbersUseTheSelectionTextColour) {
    Cal->SetSelectionColor(clNavy);
    Cal->SetSelectionTextColor(clYellow);
    Cal->SelectDates(D(1998, 9, 8), D(1998, 9, 9));
    auto b = Grab(Cal);
    SavePng(b.get(), "calendar_selection");
    const TRect r8 = CellRect(D(1998, 9, 8));
    // 8 September 1998 is a Tuesday, column 2 of a week starting on Sunday, in row 1. The cells
    // begin at (10, 33), so the corner is 10 + 2 * 16 = 42 and 33 + 16 = 49.
    EXPECT_EQ(r8, TRect(42, 49, 58, 65));
    // The whole cell is filled, including its corners.
    EXPECT_EQ(b->GetPixel(r8.Left, r8.Top), RGBOf(clNavy));
    EXPECT_EQ(b->GetPixel(r8.Right - 1, r8.Bottom - 1), RGBOf(clNavy));
    EXPECT_GT(CountNear(b.get(), r8, clYellow), 5);
    // The cell has 256 pixels, so more than 200 in navy leaves room for the digit but not for an
    // unfilled part.
    EXPECT_GT(CountColor(b.get(), r8, clNavy), 200);
    // The neighbours are white.
    EXPECT_EQ(b->GetPixel(r8.Left - 1, r8.Top + 1), RGBOf(clWhite));
    // Bottom is exclusive, so this pixel already belongs to the cell of the 15th, one row down.
    EXPECT_EQ(b->GetPixel(r8.Left + 1, r8.Bottom), RGBOf(clWhite));
    const TRect r10 = CellRect(D(1998, 9, 10));
    EXPECT_EQ(CountColor(b.get(), r10, clNavy), 0);
    EXPECT_GT(CountNear(b.get(), r10, clBlack), 5);
    EXPECT_EQ(CountNear(b.get(), r10, clYellow), 0);
}

TEST_F(PagePaintTest, SelectedNeighbourDayKeepsItsOwnTextColour) {
    Cal->SetShowPrevMonth(true);
    Cal->SetSelectionColor(clNavy);
    Cal->SetPrevMonthColor(clRed);
    Cal->SelectDates(D(1998, 8, 31), D(1998, 9, 1));
    auto b = Grab(Cal);
    // The selection runs across the month boundary, so this cell is filled like any selected day
    // while its number must stay in the colour for the previous month.
    const TRect prev(26, 33, 42, 49);  // 31 August: column 1, row 0
    EXPECT_EQ(b->GetPixel(prev.Left, prev.Top), RGBOf(clNavy));
    EXPECT_GT(CountNear(b.get(), prev, clRed), 5);
    EXPECT_EQ(CountNear(b.get(), prev, clHighlightText), 0);
}

TEST_F(PagePaintTest, MarkedDaysAreBold) {
    auto plain = Grab(Cal);
    Cal->SetOnMark([](TObject*, TDate Day, bool& Mark) { Mark = Day == D(1998, 9, 23); });
    auto marked = Grab(Cal);
    SavePng(marked.get(), "calendar_marked");
    const TRect r = CellRect(D(1998, 9, 23));
    // Bold strokes cover more pixels, so the same cell is compared before and after the handler is
    // set. The 22nd next to it must keep its exact count, which shows that the mark applies to one
    // day only.
    EXPECT_GT(CountInk(marked.get(), r, clWhite), CountInk(plain.get(), r, clWhite));
    const TRect other = CellRect(D(1998, 9, 22));
    EXPECT_EQ(CountInk(marked.get(), other, clWhite), CountInk(plain.get(), other, clWhite));
}

TEST_F(PagePaintTest, WeekNumbersAndLines) {
    auto without = Grab(Cal);
    // The titles' underline only: y = 31 from x = 9 to 122.
    EXPECT_EQ(without->GetPixel(9, 31), RGBOf(clBlack));
    EXPECT_EQ(without->GetPixel(121, 31), RGBOf(clBlack));
    EXPECT_EQ(without->GetPixel(8, 31), RGBOf(clWhite));
    EXPECT_EQ(without->GetPixel(122, 31), RGBOf(clWhite));
    EXPECT_EQ(without->GetPixel(8, 60), RGBOf(clWhite));
    // The strip left of the cells has to be empty without week numbers, or the counts further down
    // would prove nothing.
    EXPECT_EQ(CountInk(without.get(), TRect(0, 33, 8, 129), clWhite), 0);

    Cal->SetShowWeekNumbers(true);
    Cal->GetWeekNumbersFont()->SetColor(clGreen);
    auto with = Grab(Cal);
    SavePng(with.get(), "calendar_weeknumbers");
    // The vertical line at x = 8 from y = 31 to 129.
    EXPECT_EQ(with->GetPixel(8, 31), RGBOf(clBlack));
    EXPECT_EQ(with->GetPixel(8, 129), RGBOf(clBlack));
    EXPECT_EQ(with->GetPixel(8, 130), RGBOf(clWhite));
    // Numbers in rows 0 to 4 (weeks 35 to 39), none in row 5.
    for (int j = 0; j < 5; ++j)
        EXPECT_GT(CountNear(with.get(), TRect(0, 35 + 16 * j, 7, 47 + 16 * j), clGreen), 2) << "row " << j;
    // With weeks starting on Sunday, September 1998 fills five rows, 30 August to 3 October. Row 5
    // starts at y = 33 + 5 * 16 = 113 and holds no day of the month, so it gets no number.
    EXPECT_EQ(CountInk(with.get(), TRect(0, 115, 7, 127), clWhite), 0);

    // Turning the lines off removes both of them, the one beside the week numbers and the one
    // under the titles.
    Cal->SetShowLines(false);
    auto noLines = Grab(Cal);
    EXPECT_EQ(noLines->GetPixel(8, 60), RGBOf(clWhite));
    EXPECT_EQ(noLines->GetPixel(20, 31), RGBOf(clWhite));
}

TEST_F(PagePaintTest, DividersBetweenPages) {
    Cal->SetMonthsInWidth(2);
    Cal->SetShowDividers(true);
    Cal->SetDividersColor(clRed);
    auto b = Grab(Cal);
    // The second page starts at x = 132. The divider runs down its first column from just under
    // the 16-pixel caption to the last row.
    EXPECT_EQ(b->GetPixel(132, 16), RGBOf(clRed));
    EXPECT_EQ(b->GetPixel(132, 130), RGBOf(clRed));
    EXPECT_EQ(b->GetPixel(132, 8), RGBOf(clBtnHighlight));  // the next caption stays
}

TEST(TodayPaint, TodaysCellIsFramedOnlyWithShowToday) {
    auto h = Host<TQXCalendar>(132, 131);
    TQXCalendar* cal = h.Control;
    cal->SetTodayColor(clLime);
    int y, m, d;
    DecodeDate(Date(), y, m, d);
    // The point holds a column and a row, not pixels; the next line scales it by the 16-pixel cell
    // and adds the grid origin (10, 33).
    TPoint cell = cal->GetPointFromDate(d, 0, 0);
    TRect r(10 + 16 * cell.X, 33 + 16 * cell.Y, 26 + 16 * cell.X, 49 + 16 * cell.Y);
    auto b = Grab(cal);
    SavePng(b.get(), "calendar_today");
    EXPECT_EQ(b->GetPixel(r.Left, r.Top), RGBOf(clLime));
    EXPECT_EQ(b->GetPixel(r.Right - 1, r.Bottom - 1), RGBOf(clLime));
    EXPECT_EQ(b->GetPixel(r.Left + 8, r.Top), RGBOf(clLime));
    // The outline of a 16 x 16 square has 4 * 16 - 4 = 60 pixels. The exact count over the whole
    // page shows that the cell is not filled and that no other cell is framed.
    EXPECT_EQ(CountColor(b.get(), TRect(0, 0, 132, 131), clLime), 60);  // a 16 x 16 frame
    cal->SetShowToday(false);
    b = Grab(cal);
    EXPECT_EQ(CountColor(b.get(), TRect(0, 0, 132, 131), clLime), 0);
}

TEST_F(PagePaintTest, FlatCaption) {
    Cal->SetCaptionsColor(clRed);
    auto b = Grab(Cal);
    SavePng(b.get(), "calendar_flat_caption");
    // The flat frame: highlight along the top and left, shadow along the
    // bottom and right, button face inside.
    EXPECT_EQ(b->GetPixel(60, 0), RGBOf(clBtnHighlight));
    EXPECT_EQ(b->GetPixel(0, 8), RGBOf(clBtnHighlight));
    EXPECT_EQ(b->GetPixel(60, 15), RGBOf(clBtnShadow));
    EXPECT_EQ(b->GetPixel(131, 8), RGBOf(clBtnShadow));
    EXPECT_EQ(b->GetPixel(20, 3), RGBOf(clBtnFace));
    // "September 1998", centred.
    const int left = CountNear(b.get(), TRect(14, 1, 66, 15), clRed);
    const int right = CountNear(b.get(), TRect(66, 1, 118, 15), clRed);
    EXPECT_GT(left, 10);
    EXPECT_GT(right, 10);
    EXPECT_EQ(CountNear(b.get(), TRect(0, 16, 132, 131), clRed), 0);
    // The flat arrows in the button text colour, pointing outwards.
    // Left: tip at (4, 7), base at x = 8; right: tip at (126, 7), base at x = 122.
    EXPECT_EQ(b->GetPixel(6, 7), RGBOf(clBtnText));
    EXPECT_GT(CountColor(b.get(), TRect(4, 3, 9, 12), clBtnText), 10);
    EXPECT_EQ(CountColor(b.get(), TRect(0, 0, 4, 16), clBtnText), 0);
    EXPECT_EQ(b->GetPixel(124, 7), RGBOf(clBtnText));
    EXPECT_GT(CountColor(b.get(), TRect(122, 3, 127, 12), clBtnText), 10);
    EXPECT_EQ(CountColor(b.get(), TRect(127, 0, 132, 16), clBtnText), 0);
}

TEST_F(PagePaintTest, RaisedCaptionWithScrollArrowButtons) {
    Cal->SetFlatLook(false);
    auto b = Grab(Cal);
    SavePng(b.get(), "calendar_raised_caption");
    // The same primitives drawn where the caption and the buttons belong.
    TBitmap ref(132, 131);
    TCanvas* rc = ref.GetCanvas();
    rc->GetBrush()->SetColor(clWhite);
    rc->FillRect(TRect(0, 0, 132, 131));
    TRect face(16, 0, 117, 16);
    // DFCS_ADJUSTRECT changes the rectangle passed in to the area inside the edge, so face no
    // longer holds the caption bounds after this call.
    DrawFrameControl(rc, face, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT);
    TRect left(-1, -1, 16, 16), right(116, -1, 132, 16);
    DrawFrameControl(rc, left, DFC_SCROLL, DFCS_SCROLLLEFT);
    // The buttons go after the face because the right one starts at x = 116, the last column of
    // the face, and must win there. Both start one pixel above the page, so their top row is cut
    // off.
    DrawFrameControl(rc, right, DFC_SCROLL, DFCS_SCROLLRIGHT);
    // Only places free of caption text are compared: whole lines at the top and bottom edges here,
    // then full-height columns through the buttons and the ends of the face.
    for (int x = 0; x < 132; ++x)
        for (int y : {0, 1, 14, 15}) ASSERT_EQ(b->GetPixel(x, y), ref.GetPixel(x, y)) << x << "," << y;
    for (int y = 0; y < 16; ++y)
        for (int x : {0, 1, 7, 8, 15, 16, 17, 115, 116, 117, 123, 124, 130, 131})
            ASSERT_EQ(b->GetPixel(x, y), ref.GetPixel(x, y)) << x << "," << y;
    EXPECT_GT(CountInk(b.get(), TRect(20, 2, 113, 14), clBtnFace), 20);  // the caption text
}

TEST_F(PagePaintTest, NextButtonOnlyOverTheLastPageOfTheFirstRow) {
    Cal->SetMonthsInWidth(3);
    Cal->SetMonthsInHeight(2);
    Cal->SetFlatLook(false);
    auto b = Grab(Cal);
    SavePng(b.get(), "calendar_six_pages");
    const int cw = Cal->GetClientWidth();
    TBitmap ref(16, 16);
    TRect right(0, -1, 16, 16);
    DrawFrameControl(ref.GetCanvas(), right, DFC_SCROLL, DFCS_SCROLLRIGHT);
    // The last 16 columns of the client area, 380 to 395 with three pages, must match the
    // reference button pixel by pixel.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(b->GetPixel(cw - 16 + x, y), ref.GetPixel(x, y)) << x << "," << y;
    // The second row's last caption has no button: its raised face reaches the edge.
    EXPECT_NE(b->GetPixel(cw - 8, 131 + 8), ref.GetPixel(8, 8));
}

TEST_F(PagePaintTest, CustomDrawHooks) {
    std::vector<TDateTime> cells;
    int captions = 0, titles = 0;
    std::vector<int> titleDays;
    // The handlers collect into locals captured by reference and append on every paint, so the
    // counts below hold only because exactly one grab follows the switches.
    Cal->SetOnCellDraw([&](TObject*, TDate Day, bool Selected, bool Marked, bool InMonth, TCanvas* C, TRect R) {
        cells.push_back(Day);
        EXPECT_EQ(Selected, Day == D(1998, 9, 2));
        EXPECT_FALSE(Marked);
        EXPECT_TRUE(InMonth);
        EXPECT_EQ(R.Width(), 16);
        C->GetBrush()->SetColor(clLime);
        C->FillRect(R);
    });
    Cal->SetOnCaptionDraw([&](TObject*, int Month, int Year, TCanvas* C, TRect R) {
        ++captions;
        EXPECT_EQ(Month, 9);
        EXPECT_EQ(Year, 1998);
        EXPECT_EQ(R, TRect(0, 0, 132, 16));
        C->GetBrush()->SetColor(clFuchsia);
        C->FillRect(R);
    });
    Cal->SetOnTitleDraw([&](TObject*, int, int, int Day, TCanvas*, TRect) {
        ++titles;
        titleDays.push_back(Day);
    });
    Cal->SelectDates(D(1998, 9, 2), D(1998, 9, 2));
    auto b = Grab(Cal);
    EXPECT_TRUE(cells.empty());  // the handlers alone change nothing
    EXPECT_EQ(captions, 0);

    Cal->SetCustomCellsDraw(true);
    Cal->SetCustomCaptionsDraw(true);
    Cal->SetCustomTitlesDraw(true);
    Cal->SetFirstWeekDay(fwdMonday);
    b = Grab(Cal);
    // September has 30 days, and the neighbouring months are not shown, so their cells cause no
    // call. This is also why InMonth is true each time.
    EXPECT_EQ(cells.size(), 30u);
    EXPECT_EQ(captions, 1);
    // Days are numbered from Sunday = 1, whatever the first day of the week. Starting on Monday
    // changes the order of the calls, not the numbers.
    EXPECT_EQ(titleDays, (std::vector<int>{2, 3, 4, 5, 6, 7, 1}));
    EXPECT_EQ(b->GetPixel(60, 8), RGBOf(clFuchsia));
    EXPECT_EQ(b->GetPixel(6, 7), RGBOf(clBtnText));  // the buttons go over custom captions
    // Each of the 30 cells is filled in full, 16 * 16 = 256 pixels, so nothing may be drawn over a
    // cell after its handler returns.
    EXPECT_EQ(CountColor(b.get(), TRect(10, 33, 122, 129), clLime), 30 * 256);
    EXPECT_EQ(b->GetPixel(20, 31), RGBOf(clBlack));  // the titles' underline stays
}

// The switches alone must not leave blank areas: with no handler set, every pixel has to equal the
// normal drawing.
TEST_F(PagePaintTest, CustomDrawWithoutHandlerDrawsAsUsual) {
    auto plain = Grab(Cal);
    Cal->SetCustomCellsDraw(true);
    Cal->SetCustomCaptionsDraw(true);
    Cal->SetCustomTitlesDraw(true);
    auto custom = Grab(Cal);
    for (int y = 0; y < 131; ++y)
        for (int x = 0; x < 132; ++x) ASSERT_EQ(custom->GetPixel(x, y), plain->GetPixel(x, y)) << x << "," << y;
}

TEST_F(PagePaintTest, DayAlignment) {
    struct Case {
        TAlignment Align;
        bool InkLeft, InkRight;
    };
    const Case cases[] = {{taLeftJustify, true, false}, {taRightJustify, false, true}, {taCenter, false, false}};
    // A single narrow digit leaves most of the 16-pixel cell empty. Strips of 5 pixels at both
    // sides leave 6 in the middle, so a centred "1" touches neither strip.
    const TRect r = CellRect(D(1998, 9, 1));  // "1"
    for (const Case& c : cases) {
        Cal->SetDayAlignment(c.Align);
        auto b = Grab(Cal);
        EXPECT_EQ(CountInk(b.get(), TRect(r.Left, r.Top, r.Left + 5, r.Bottom), clWhite) > 0, c.InkLeft) << c.Align;
        EXPECT_EQ(CountInk(b.get(), TRect(r.Right - 5, r.Top, r.Right, r.Bottom), clWhite) > 0, c.InkRight)
            << c.Align;
    }
}

}  // namespace
