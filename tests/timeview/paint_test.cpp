// Painting, checked by pixels: the gap strip and working hours, items and
// their selection bands and gap covers, all-day items, captions falling back,
// ruler labels, the marks for hidden items, the clock, custom drawing.
#include "graphics/imagelist.h"
#include "timeviewtest.h"

#include <cstdlib>
#include <functional>
#include <random>

namespace {

// GetPixel answers with a plain colour value, while names such as clWindow or clBtnFace stand for
// whatever the system uses at the moment. Expected colours therefore go through this before they
// are compared.
TColor RGBOf(TColor C) { return ColorToRGB(C); }

// Columns of R holding pixels near Color: the horizontal extent of a text.
std::pair<int, int> Extent(TBitmap* B, const TRect& R, TColor Color, int Tolerance = 0x60) {
    // Each 8-bit channel is compared on its own. With the default tolerance of 0x60, a pixel of
    // 0x505050 still counts as near black and one of 0x707070 does not, so the softened edges of
    // smoothed text are partly included.
    const uint32_t want = uint32_t(ColorToRGB(Color));
    int first = -1, last = -1;
    for (int x = R.Left; x < R.Right; ++x)
        for (int y = R.Top; y < R.Bottom; ++y) {
            uint32_t got = uint32_t(B->GetPixel(x, y));
            bool near = true;
            for (int shift = 0; shift < 24; shift += 8)
                near = near && std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) <= Tolerance;
            if (!near) continue;
            if (first < 0) first = x;
            last = x;
            // One near pixel settles the column, so the scan moves on to the next x.
            break;
        }
    // Both ends are inclusive, so a width is last - first + 1. Without a near pixel both stay -1,
    // and callers have to check first before computing a width.
    return {first, last};
}

// Measures with the same kind of canvas the view paints on, so expected widths follow the
// installed font instead of being fixed numbers. The bitmap's size does not matter, because
// nothing is drawn.
int TextWidthIn(TFont* Font, const std::string& Text) {
    TBitmap b(10, 10);
    b.GetCanvas()->SetFont(Font);
    return b.GetCanvas()->TextWidth(Text);
}

class TPaintCountingView : public TQXTimeView {
public:
    using TQXTimeView::TQXTimeView;
    int Paints = 0;
protected:
    void Paint() override {
        ++Paints;
        TQXTimeView::Paint();
    }
};

// Three days from kMonday in a view tall enough to do without a scroll bar. H must stay the first
// member: V is read from it and Items from V while the fixture is being constructed.
struct PaintFixture : ::testing::Test {
    THosted<TQXTimeView> H = Host<TQXTimeView>(400, 1100);
    TQXTimeView* V = H.Control;
    TQXTimeViewItems* Items = V->GetItems();
    void SetUp() override {
        V->SetDateRange(kMonday, 3);
        V->SetClientSize(400, 1100);  // again: the scroll bar has gone since
    }
    TQXTimeviewDay* Day(int I) { return V->GetDay(I); }
    // Start and End are times of day, that is, fractions of a day: Timed(1, T(9), T(10)) runs from
    // 09:00 to 10:00 on the day after kMonday. The caption is empty so that no text gets in the
    // way of the sampled pixels.
    TQXTimeViewItem* Timed(int DayIndex, TDateTime Start, TDateTime End) {
        return Items->Add("", kMonday + DayIndex + Start, kMonday + DayIndex + End, false);
    }
    std::unique_ptr<TBitmap> Shot(const char* Name) {
        auto b = Grab(V);
        // HasFailure covers what has failed up to this moment, so a passing test writes no
        // pictures.
        if (::testing::Test::HasFailure()) SavePng(b.get(), Name);
        return b;
    }
};

}  // namespace

TEST_F(PaintFixture, GapStripTimeLinesAndWorkingHours) {
    V->SetDaysGapColor(clAqua);
    V->SetWorkingHoursColor(clYellow);
    TQXTimeviewDay* d = Day(1);
    d->SetShowWorkingHours(true);
    auto b = Shot("gap_working_hours");
    const int g = V->GetGridTop(), l = d->Left;
    // Five pixels below the noon position keeps the sample off the time line, which runs along the
    // last row of a mark.
    const int noon = V->TimeToPos(T(12), 1) + 5;
    // The strip is framed: columns l and l + 5 are black, and the gap colour shows between them.
    EXPECT_EQ(b->GetPixel(l, noon), RGBOf(clBlack));
    EXPECT_EQ(b->GetPixel(l + 2, noon), RGBOf(clAqua));
    EXPECT_EQ(b->GetPixel(l + 5, noon), RGBOf(clBlack));
    EXPECT_EQ(b->GetPixel(l + 20, noon), RGBOf(clYellow));
    // No hours are set by the test, so this and the next check rest on the view's default working
    // hours. The offset is 3 and not 1 because the row just above a mark boundary can hold a time
    // line.
    EXPECT_EQ(b->GetPixel(l + 20, V->TimeToPos(T(8), 1) - 3), RGBOf(clWindow));  // before the working hours
    EXPECT_EQ(b->GetPixel(l + 20, V->TimeToPos(T(17, 30), 1) + 3), RGBOf(clWindow));
    EXPECT_EQ(b->GetPixel(Day(0)->Left + 20, noon), RGBOf(clWindow));  // another day does not show them
    // Rows count from 0, so g + 19 is the twentieth row of the grid and carries the first line,
    // while the row above it is still background.
    EXPECT_EQ(b->GetPixel(l + 20, g + 19), RGBOf(clBtnShadow));  // a time line
    EXPECT_EQ(b->GetPixel(l + 20, g + 18), RGBOf(clWindow));
    V->SetShowTimeLines(false);
    b = Shot("no_time_lines");
    EXPECT_EQ(b->GetPixel(l + 20, g + 19), RGBOf(clWindow));
}

TEST_F(PaintFixture, SelectedItemBandsLieOverTheNeighbours) {
    TQXTimeViewItem* first = Timed(0, T(9), T(10));
    TQXTimeViewItem* second = Timed(0, T(10), T(11));  // touching: the same column
    TRect r1 = Day(0)->GetItemRect(first), r2 = Day(0)->GetItemRect(second);
    // A shared left edge is what allows one x to sample both items; without it the checks below
    // would prove nothing.
    ASSERT_EQ(r2.Left, r1.Left);
    const int x = r1.Left + 20;
    auto b = Shot("unselected");
    // This same pixel is sampled again after the selection. Seeing the plain fill first shows that
    // the later blue comes from the band.
    EXPECT_EQ(b->GetPixel(x, r2.Top + 2), RGBOf(clWindow));  // the second item's fill
    V->SetSelectedItem(first);
    b = Shot("first_selected");
    // A TColor holds blue in its high byte, so 0xFF0000 is blue, not red.
    EXPECT_EQ(b->GetPixel(x, r1.Top - 3), RGBOf(0xFF0000));   // band above
    EXPECT_EQ(b->GetPixel(x, r1.Top - 6), RGBOf(clBlack));    // its frame
    EXPECT_EQ(b->GetPixel(x, r2.Top + 2), RGBOf(0xFF0000));   // band below, over the second item
    EXPECT_EQ(b->GetPixel(r1.Left - 4, r1.Top - 3), RGBOf(0xFF0000));  // reaching into the gap
    V->SetSelectedItem(second);
    b = Shot("second_selected");
    // The items touch, so the band above the second item falls on the last rows of the first. Ten
    // pixels into the second item its own fill must still show, since the bands lie outside the
    // selected item.
    EXPECT_EQ(b->GetPixel(x, r1.Bottom - 3), RGBOf(0xFF0000));  // band above, over the first item
    EXPECT_EQ(b->GetPixel(x, r2.Top + 10), RGBOf(clWindow));
}

TEST_F(PaintFixture, GapCoversShowItemExtents) {
    Timed(1, T(9), T(12));
    TQXTimeViewItem* right = Timed(1, T(10), T(11));
    TQXTimeviewDay* d = Day(1);
    TRect r = d->GetItemRect(right);
    // Columns count from 0. The item from 10:00 to 11:00 overlaps the one from 09:00 to 12:00, so
    // it has to move to the second column, and only then is there a gap inside the day to look at.
    ASSERT_EQ(right->DayColumns[1], 1);
    // The middle of 10:00 to 11:00 is 10:30, a half-hour boundary where a line may run; three
    // pixels further down is clear of it.
    const int mid = (r.Top + r.Bottom) / 2 + 3;  // off the time lines
    auto b = Shot("gap_cover");
    EXPECT_EQ(b->GetPixel(r.Left - 3, mid), RGBOf(0xFF0000));  // left of the second column
    EXPECT_EQ(b->GetPixel(d->Left + 2, mid), RGBOf(0xFF0000));  // the day's own strip
    // No item covers 13:00, so the strip shows its own white there.
    EXPECT_EQ(b->GetPixel(d->Left + 2, V->TimeToPos(T(13), 1)), RGBOf(0xFFFFFF));
    V->SetOptions(V->GetOptions() - tvoShowDaysGapCover);
    // The rectangle is read again so that the sample follows the item should the option shift its
    // column.
    r = d->GetItemRect(right);
    b = Shot("no_gap_cover");
    EXPECT_EQ(b->GetPixel(r.Left - 3, mid), RGBOf(clWindow));
    // The option governs the gaps between columns within a day; the day's own strip goes on
    // showing the item.
    EXPECT_EQ(b->GetPixel(d->Left + 2, mid), RGBOf(0xFF0000));
}

TEST_F(PaintFixture, AllDayItemsSelectedAndNot) {
    // The end is exclusive: kMonday to kMonday + 2 fills days 0 and 1, which leaves day 2 to show
    // the bare top space.
    TQXTimeViewItem* a = Items->Add("", kMonday, kMonday + 2, true);
    a->SetAllDayColor(clLime);
    V->SetAllDayItemSelectionColor(clFuchsia);
    // Yellow is expected nowhere below. It differs from the item's selection colour so that mixing
    // up the two settings would be noticed.
    V->SetAllDaySelectionColor(clYellow);
    TRect r = Day(0)->GetItemRect(a);
    auto b = Shot("all_day");
    EXPECT_EQ(b->GetPixel(r.Right - 5, r.Bottom - 3), RGBOf(clLime));
    EXPECT_EQ(b->GetPixel(Day(2)->Left + 10, r.Top + 5), RGBOf(clBtnShadow));  // the top space
    V->SetSelectedItem(a);
    b = Shot("all_day_selected");
    EXPECT_EQ(b->GetPixel(r.Right - 5, r.Bottom - 3), RGBOf(clFuchsia));
    EXPECT_EQ(b->GetPixel(r.Right - 5, r.Top - 1), RGBOf(clBtnShadow));  // no bands
}

TEST_F(PaintFixture, CaptionsFallBackToShorterFormats) {
    V->SetDateRange(kMonday, 1);
    TFont* font = V->GetFont();
    const std::string formats[] = {"dddd d mmmm yyyy", "ddd d mmm yy", "dd/mm/yy"};
    int widths[3];
    for (int i = 0; i < 3; ++i) widths[i] = TextWidthIn(font, FormatDateTime(formats[i], kMonday));
    // The formats must get strictly shorter in this font, otherwise the measured width could not
    // tell which of them was drawn.
    ASSERT_GT(widths[0], widths[1]);
    ASSERT_GT(widths[1], widths[2]);
    // Room for each text in turn, then for none.
    const int rooms[] = {widths[0] + 8, widths[1] + 8, widths[2] + 8, widths[2] - 10};
    const int shown[] = {0, 1, 2, 2};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The ruler takes 50 pixels, so the single day is left with rooms[i] for its caption.
        V->SetClientSize(50 + rooms[i], V->GetClientHeight());
        auto b = Shot("caption");
        TQXTimeviewDay* d = Day(0);
        // The search area is inset to keep the black lines at the day's edge from being taken for
        // text.
        auto [first, last] = Extent(b.get(), TRect(d->Left + 2, 1, d->Left + d->Width - 2, 20), clBlack);
        ASSERT_GE(first, 0);
        int width = last - first + 1;
        if (i < 3) EXPECT_NEAR(width, widths[shown[i]], 3);
        else EXPECT_LE(width, rooms[i]);  // cut with an ellipsis
    }
}

TEST_F(PaintFixture, HourRulerLabelsInBothForms) {
    // With one mark to the hour, the label of hour n lies in the rows from g + n * h.
    V->SetRulerMarkMinutes(rmm60Minutes);
    const int g = V->GetGridTop(), h = V->GetRulerMarkHeight();
    auto labelWidth = [&](int Hour) {
        auto b = Shot("ruler");
        int y = g + Hour * h;
        // The rows stop short of the line at y + h - 1, and the columns keep clear of the ruler's
        // edges.
        auto [first, last] = Extent(b.get(), TRect(4, y + 1, V->GetRulerWidth() - 4, y + h - 3), clBlack);
        EXPECT_GE(first, 0);
        EXPECT_LE(last, V->GetRulerWidth() - 5);  // right-aligned inside the ruler
        return last - first + 1;
    };
    TFont* font = V->GetRulerFont();
    V->SetRulerTimeFormat(tf24Hours);
    EXPECT_NEAR(labelWidth(0), TextWidthIn(font, "00:00"), 2);
    EXPECT_NEAR(labelWidth(12), TextWidthIn(font, "12:00"), 2);
    V->SetRulerTimeFormat(tf12Hours);
    // In the 12-hour form, hours 0 and 12 both read 12 and carry AM or PM instead of minutes,
    // while 13 starts over as 01:00.
    EXPECT_NEAR(labelWidth(0), TextWidthIn(font, "12 AM"), 2);
    EXPECT_NEAR(labelWidth(12), TextWidthIn(font, "12 PM"), 2);
    EXPECT_NEAR(labelWidth(13), TextWidthIn(font, "01:00"), 2);
    auto b = Shot("ruler_lines");
    EXPECT_EQ(b->GetPixel(10, g + 3 * h - 1), RGBOf(clBtnShadow));  // the line above 03:00
    // The line does not start at the ruler's left edge: column 10 has it, column 2 still shows the
    // face colour.
    EXPECT_EQ(b->GetPixel(2, g + 3 * h - 1), RGBOf(clBtnFace));
    EXPECT_EQ(b->GetPixel(10, g - 1), RGBOf(clBtnShadow));  // the corner's line
    EXPECT_EQ(b->GetPixel(10, g - 5), RGBOf(clBtnFace));
}

TEST(TimeViewPaint, MarksShowItemsAboveAndBelowTheGrid) {
    THosted<TQXTimeView> h = Host<TQXTimeView>(400, 300);
    TQXTimeView* v = h.Control;
    v->SetDateRange(kMonday, 1);
    v->GetItems()->Add("early", kMonday + T(1), kMonday + T(2), false);
    v->GetItems()->Add("late", kMonday + T(22), kMonday + T(23), false);
    const int g = v->GetGridTop(), rw = v->GetRulerWidth(), ch = v->GetClientHeight();
    // Two pixels are tested together, a black one and the white one diagonally inside it, so that
    // a stray line or a plain background is not mistaken for the mark.
    auto aboveShown = [&](TBitmap* b) { return b->GetPixel(rw - 20, g) == 0 && b->GetPixel(rw - 19, g + 1) == RGBOf(clWhite); };
    auto belowShown = [&](TBitmap* b) { return b->GetPixel(rw - 20, ch - 8) == 0 && b->GetPixel(rw - 19, ch - 7) == RGBOf(clWhite); };
    auto b = Grab(v);
    EXPECT_FALSE(aboveShown(b.get()));
    EXPECT_TRUE(belowShown(b.get()));
    // At this position the early item has left through the top while the late one is still below,
    // so both marks are due.
    v->SetVScrollPosition(400);
    b = Grab(v);
    EXPECT_TRUE(aboveShown(b.get()));
    EXPECT_TRUE(belowShown(b.get()));
    v->SetOptions(v->GetOptions() - tvoItemsAboveMark);  // each option its own mark
    b = Grab(v);
    EXPECT_FALSE(aboveShown(b.get()));
    EXPECT_TRUE(belowShown(b.get()));
    v->SetItemsBelowMark(nullptr);  // an empty mark draws nothing
    b = Grab(v);
    EXPECT_FALSE(belowShown(b.get()));
    // After nullptr the getter still returns an object, one that reports itself empty.
    EXPECT_TRUE(v->GetItemsBelowMark()->GetEmpty());
    TBitmap custom(4, 4);
    custom.GetCanvas()->GetBrush()->SetColor(clRed);
    custom.GetCanvas()->FillRect(TRect(0, 0, 4, 4));
    v->SetItemsBelowMark(&custom);
    b = Grab(v);
    // For a 4 by 4 picture set flush into the ruler's lower right corner, this is its top left
    // pixel.
    EXPECT_EQ(b->GetPixel(rw - 4, ch - 4), RGBOf(clRed));
}

TEST(TimeViewPaint, ClockAtThree) {
    TOwned<TQXTimeView> v(new TQXTimeView(nullptr));
    // An odd size gives a true centre at (20, 20), so at three o'clock the hands run exactly along
    // column 20 and row 20.
    TBitmap b(41, 41);
    TCanvas* c = b.GetCanvas();
    c->GetBrush()->SetColor(clRed);
    c->FillRect(TRect(0, 0, 41, 41));
    v->DrawClock(c, TRect(0, 0, 41, 41), T(3));
    EXPECT_EQ(b.GetPixel(20, 8), RGBOf(clWhite));   // the minute hand, up
    EXPECT_EQ(b.GetPixel(30, 20), RGBOf(clWhite));  // the hour hand, right
    // The sides opposite the hands show the face colour, which proves that neither hand runs on
    // past the centre.
    EXPECT_EQ(b.GetPixel(10, 20), RGBOf(clBlack));
    EXPECT_EQ(b.GetPixel(20, 30), RGBOf(clBlack));
    EXPECT_EQ(b.GetPixel(0, 0), RGBOf(clRed));  // outside the face
    EXPECT_EQ(b.GetPixel(39, 20), RGBOf(clWhite));  // the 3 o'clock tick
    // Empty and inverted rectangles leave everything as it was.
    TBitmap e(41, 41);
    e.GetCanvas()->GetBrush()->SetColor(clRed);
    e.GetCanvas()->FillRect(TRect(0, 0, 41, 41));
    v->DrawClock(e.GetCanvas(), TRect(10, 10, 10, 30), T(3));
    v->DrawClock(e.GetCanvas(), TRect(30, 30, 10, 10), T(9));
    // The assertion ends the test at the first stray pixel, where an EXPECT could report all 1681.
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x) ASSERT_EQ(e.GetPixel(x, y), RGBOf(clRed)) << x << "," << y;
    TBitmap tiny(8, 8);
    v->DrawClock(tiny.GetCanvas(), TRect(2, 2, 4, 4), T(7, 40));  // too small for its hands: stays inside
}

TEST_F(PaintFixture, ImagesReminderAbovePrivate) {
    TImageList images(nullptr);
    images.SetWidth(8);
    images.SetHeight(8);
    // The order gives the indexes used below: 0 is red for the reminder, 1 is lime for private.
    for (TColor c : {clRed, clLime}) {
        TBitmap pic(8, 8);
        pic.GetCanvas()->GetBrush()->SetColor(c);
        pic.GetCanvas()->FillRect(TRect(0, 0, 8, 8));
        images.Add(&pic);
    }
    V->SetImages(&images);
    V->SetReminderImageIndex(0);
    V->SetPrivateImageIndex(1);
    TQXTimeViewItem* both = Timed(0, T(9), T(11));
    both->SetShowReminder(true);
    both->SetPrivateItem(true);
    TQXTimeViewItem* onlyPrivate = Timed(1, T(9), T(11));
    onlyPrivate->SetPrivateItem(true);
    TRect r = Day(0)->GetItemRect(both);
    auto b = Shot("images");
    // The last 3 in these sums steps inside the 8-pixel image, away from its edge.
    const int x = r.Left + 6 + 1 + 3;
    EXPECT_EQ(b->GetPixel(x, r.Top + 2 + 3), RGBOf(clRed));
    // The second image starts 9 pixels below the first, its height of 8 and one more: the reminder
    // is sampled at Top + 5 and the private image at Top + 14.
    EXPECT_EQ(b->GetPixel(x, r.Top + 2 + 9 + 3), RGBOf(clLime));
    TRect p = Day(1)->GetItemRect(onlyPrivate);
    // Without a reminder the private image moves up into the first place.
    EXPECT_EQ(b->GetPixel(p.Left + 6 + 1 + 3, p.Top + 2 + 3), RGBOf(clLime));
    EXPECT_TRUE(both->GetReminderImageExists());
    EXPECT_FALSE(onlyPrivate->GetReminderImageExists());
    V->SetBiDiMode(bdRightToLeft);
    b = Shot("images_rtl");
    // Right to left, the images stand at the item's right side: the 8 taken off is the image
    // width.
    EXPECT_EQ(b->GetPixel(r.Right - 8 - 2 + 3, r.Top + 2 + 3), RGBOf(clRed));
    V->SetBiDiMode(bdLeftToRight);
    V->SetReminderImageIndex(7);  // not in the list: room is made, nothing drawn
    b = Shot("images_missing");
    EXPECT_EQ(b->GetPixel(x, r.Top + 2 + 3), RGBOf(clWindow));
    // The private image stays in second place, although the place above it is empty.
    EXPECT_EQ(b->GetPixel(x, r.Top + 2 + 9 + 3), RGBOf(clLime));
}

TEST_F(PaintFixture, CustomDrawingGetsItsRectangles) {
    std::vector<std::string> log;
    auto text = [](const TRect& R) {
        return Format("%d,%d,%d,%d", {int64_t(R.Left), int64_t(R.Top), int64_t(R.Right), int64_t(R.Bottom)});
    };
    TQXTimeViewItem* item = Timed(1, T(9), T(10));
    item->SetColor(clAqua);
    // The range now starts on the item's day, so what was Day(1) becomes Day(0) and is the only
    // day shown.
    V->SetDateRange(kMonday + 1, 1);
    V->SetOnDrawRuler([&](TObject*, TCanvas*, const TRect& R, int Off) { log.push_back("ruler " + text(R) + " " + std::to_string(Off)); });
    V->SetOnDrawDay([&](TObject*, TCanvas*, TQXTimeviewDay*, const TRect& R, int Off) { log.push_back("day " + text(R) + " " + std::to_string(Off)); });
    V->SetOnDrawTopSpace([&](TObject*, TCanvas*, TQXTimeviewDay*, const TRect& R) { log.push_back("top " + text(R)); });
    V->SetOnDrawCaption([&](TObject*, TCanvas*, const TRect& R, TQXTimeviewDay*) { log.push_back("caption " + text(R)); });
    V->SetOnDrawItem([&](TObject*, TCanvas* C, TQXTimeViewItem* I, const TRect& R) {
        EXPECT_EQ(I, item);
        EXPECT_EQ(C->GetBrush()->GetColor(), clAqua);  // the fill colour is ready
        log.push_back("item " + text(R));
    });
    Grab(V);
    // Handlers alone change nothing; each kind of drawing also needs its option.
    EXPECT_TRUE(log.empty());  // no option set
    V->SetCustomDrawOptions({cdoCaptions, cdoItems, cdoDays, cdoRuler, cdoTopSpace});
    Grab(V);
    const int ch = V->GetClientHeight();
    TQXTimeviewDay* d = Day(0);
    TRect ir = d->GetItemRect(item);
    // Comparing the whole log checks the order of painting as well as the rectangles. Right and
    // bottom are exclusive: the caption covers rows 0 to 20, row 21 belongs to neither, the top
    // space covers 22 to 61 and the day begins at 62.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "ruler " + text(TRect(0, 0, 50, ch)) + " 0",
                       "day " + text(TRect(50, 62, 400, ch)) + " 0",
                       "item " + text(ir),
                       "top " + text(TRect(50, 22, 400, 62)),
                       "caption " + text(TRect(50, 0, 400, 21)),
                   }));
    // With an option but no handler the built-in drawing runs.
    V->SetOnDrawRuler(nullptr);
    auto b = Shot("custom");
    EXPECT_EQ(b->GetPixel(48, V->GetGridTop() + 10), RGBOf(clBtnFace));
    EXPECT_NE(b->GetPixel(d->Left + 20, 5), RGBOf(clBtnFace));  // the caption is left to its handler
    // The handlers refer to locals of this test, and the fixture's view outlives them, so they are
    // detached before the body ends.
    V->SetCustomDrawOptions({});
    V->SetOnDrawDay(nullptr);
    V->SetOnDrawTopSpace(nullptr);
    V->SetOnDrawCaption(nullptr);
    V->SetOnDrawItem(nullptr);
}

TEST_F(PaintFixture, AHandlerChangingTheItemsEndsThePaintAndAsksForAnother) {
    TQXTimeViewItem* a = Timed(0, T(9), T(10));
    Timed(0, T(11), T(12));
    Timed(1, T(11), T(12));
    int drawn = 0;
    V->SetCustomDrawOptions({cdoItems});
    V->SetOnDrawItem([&](TObject*, TCanvas*, TQXTimeViewItem* I, const TRect&) {
        ++drawn;
        // The item is deleted in the middle of the paint that is handing it out, so the view may
        // not go on walking its old list.
        if (I == a) a->Delete();
        // Clearing the pointer keeps the second paint from matching a deleted item; from then on
        // the handler just counts.
        a = nullptr;
    });
    Grab(V);
    EXPECT_EQ(drawn, 1);  // the rest waits for the next paint
    drawn = 0;
    Grab(V);
    // The two remaining items, one on each of two days, are both drawn now that the list holds
    // still.
    EXPECT_EQ(drawn, 2);
    V->SetOnDrawItem(nullptr);
}

TEST(TimeViewPaint, OnePaintWithTheDoubledHourFont) {
    THosted<TPaintCountingView> h = Host<TPaintCountingView>(400, 1100);
    TPaintCountingView* v = h.Control;
    int fontChanges = 0;
    // The view's own listener is kept and called from the counting one, so the view reacts to font
    // changes just as it would without the test.
    TNotifyEvent inherited = v->GetRulerFont()->OnChange;
    v->GetRulerFont()->OnChange = [&](TObject* S) {
        ++fontChanges;
        inherited(S);
    };
    int height = v->GetRulerFont()->GetHeight();
    // Paints still waiting from the set-up are worked off first, so that the count starts from
    // rest.
    Pump();
    v->Paints = 0;
    Grab(v);
    // A paint that asked for another one would be caught here, when the waiting messages run.
    Pump();
    Pump();
    EXPECT_EQ(v->Paints, 1);
    // The larger hour digits must not be made by altering the ruler font itself: each such change
    // would notify the view and could call for a new paint.
    EXPECT_EQ(fontChanges, 0);
    EXPECT_EQ(v->GetRulerFont()->GetHeight(), height);
    // The counting listener refers to locals that are destroyed before the view, so the old one is
    // put back.
    v->GetRulerFont()->OnChange = inherited;
}

TEST(TimeViewPaint, SilentInsideAnUpdate) {
    THosted<TPaintCountingView> h = Host<TPaintCountingView>(400, 1100);
    TPaintCountingView* v = h.Control;
    Pump();
    v->Paints = 0;
    v->GetItems()->BeginUpdate();
    v->GetItems()->Add("a", kMonday + T(9), kMonday + T(10), false);
    v->SetSelectedItem(v->GetItems()->GetItem(0));
    v->GetDay(0)->SetShowWorkingHours(true);
    Pump();
    // Three kinds of change, to the items, the selection and a day, are all held back by the one
    // bracket.
    EXPECT_EQ(v->Paints, 0);
    v->GetItems()->EndUpdate();
    Pump();
    // The changes are gathered into a single paint once the bracket closes.
    EXPECT_EQ(v->Paints, 1);
}

namespace {

// Five days of crowded, overlapping items, some with images, some all-day,
// one running across midnight and one selected.
struct TCrowdedWeek {
    THosted<TQXTimeView> H = Host<TQXTimeView>(700, 500);
    TQXTimeView* V = H.Control;
    TImageList Images{nullptr};
    explicit TCrowdedWeek(int PerDay) {
        V->SetDateRange(kMonday, 5);
        V->SetClientSize(700, 500);
        Images.SetWidth(8);
        Images.SetHeight(8);
        TBitmap pic(8, 8);
        pic.GetCanvas()->GetBrush()->SetColor(clRed);
        pic.GetCanvas()->FillRect(TRect(0, 0, 8, 8));
        Images.Add(&pic);
        V->SetImages(&Images);
        // The seed is fixed, and the standard defines the numbers mt19937 yields, so each run
        // builds the same week. The plain remainders below keep it so, because the library's
        // distributions may differ between implementations.
        std::mt19937 random(7);
        TQXTimeViewItems* items = V->GetItems();
        const TColor colors[] = {clAqua, clYellow, clLime, clFuchsia};
        for (int d = 0; d < 5; ++d)
            for (int i = 0; i < PerDay; ++i) {
                // Starts run from minute 0 to 1409 and lengths from 15 to 194 minutes.
                const int start = int(random() % (24 * 60 - 30)), length = 15 + int(random() % 180);
                TDateTime s = kMonday + d + start / 1440.0;
                // The end is cut at midnight: a start at minute 1400 with a length of 100 would
                // end at 1500 and is held to 1440. That leaves crossing midnight to the item added
                // for it below.
                TQXTimeViewItem* item = items->Add("Item " + std::to_string(i), s, std::min(s + length / 1440.0, kMonday + d + 1), false);
                item->SetColor(colors[i % 4]);
                item->SetShowReminder(i % 5 == 0);
            }
        items->Add("across midnight", kMonday + 1 + T(22), kMonday + 2 + T(3), false);
        items->Add("all day", kMonday + 1, kMonday + 3, true);
        V->SetSelectedItem(items->GetItem(PerDay + 3));
    }
    // Clip, less Hole when it has an inside.
    std::unique_ptr<TBitmap> Render(const TRect& Clip, const TRect& Hole = TRect()) {
        auto b = std::make_unique<TBitmap>(700, 500);
        // White marks what was not painted; pixels outside the clip keep it.
        b->GetCanvas()->GetBrush()->SetColor(clWhite);
        b->GetCanvas()->FillRect(TRect(0, 0, 700, 500));
        IntersectClipRect(b->GetCanvas(), Clip.Left, Clip.Top, Clip.Right, Clip.Bottom);
        // An empty Hole means none, which is also what the default argument gives.
        if (!IsRectEmpty(Hole)) ExcludeClipRect(b->GetCanvas(), Hole.Left, Hole.Top, Hole.Right, Hole.Bottom);
        V->PaintOn(b->GetCanvas());
        return b;
    }
};

}  // namespace

// A paint that nobody hears item by item leaves out the items whose drawing
// misses the painted area; inside an update bracket every item is walked.
// The pixels are the same either way, wherever the area lies.
TEST(TimeViewPaint, LeavingOutUnseenItemsKeepsEveryPixel) {
    TCrowdedWeek w(120);
    TQXTimeView* v = w.V;
    struct TCase {
        const char* Name;
        std::function<void()> Set;
        // An item's images reset the canvas clip when drawn: a clip of the
        // caller's own holds only until then.
        bool WholeAreaOnly = false;
    } cases[] = {
        {"at the top", [] {}},
        {"scrolled to the middle", [&] { v->SetVScrollPosition(330); }},
        {"scrolled to the bottom", [&] { v->SetVScrollPosition(100000); }},
        {"wide gaps without covers", [&] {
             v->SetDaysGapWidth(14);
             v->SetOptions(v->GetOptions() - tvoShowDaysGapCover);
         }},
        {"half-hour marks ten pixels high", [&] { v->SetRulerMarkHeight(10); }},
        {"reminder images", [&] { v->SetReminderImageIndex(0); }, true},
    };
    const int border = v->GetDay(2)->Left;
    // The last two areas have holes: the ruler and the last day with the
    // days between left out, as a paint after a change in one day draws.
    const std::pair<TRect, TRect> areas[] = {
        {{0, 0, 700, 500}, {}},         {{120, 90, 330, 200}, {}}, {{border - 3, 0, border + 3, 500}, {}},
        {{0, 260, 700, 262}, {}},       {{0, 22, 700, 70}, {}},    {{600, 480, 700, 500}, {}},
        {{0, 0, 700, 500}, {50, 0, v->GetDay(4)->Left, 500}},
        {{0, 100, 700, 300}, {60, 120, 640, 280}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Set();
        for (const auto& [area, hole] : areas) {
            // The rectangle alone is not enough to tell the whole area, since a later entry has
            // the same one with a hole in it.
            if (c.WholeAreaOnly && (area != areas[0].first || !IsRectEmpty(hole))) continue;
            SCOPED_TRACE(testing::Message() << area.Left << "," << area.Top << "," << area.Right << "," << area.Bottom
                                            << " less " << hole.Left << "," << hole.Top);
            auto skipping = w.Render(area, hole);
            // The bracket switches the view to walking all the items, which makes this second
            // picture the reference for the first.
            v->GetItems()->BeginUpdate();
            auto walking = w.Render(area, hole);
            v->GetItems()->EndUpdate();
            int differ = 0, drawn = 0;
            for (int y = 0; y < 500; ++y)
                for (int x = 0; x < 700; ++x) {
                    differ += skipping->GetPixel(x, y) != walking->GetPixel(x, y);
                    drawn += walking->GetPixel(x, y) != RGBOf(clWhite);
                }
            EXPECT_EQ(differ, 0);
            // Two blank pictures would agree as well, so something must have been painted.
            EXPECT_GT(drawn, 0);
            if (differ) {
                SavePng(skipping.get(), "paint_items_skipping");
                SavePng(walking.get(), "paint_items_walking");
            }
        }
    }
}

// An item handler hears every item it heard before, in the same order and
// with the same rectangles, however small the painted area.
TEST(TimeViewPaint, AnItemHandlerHearsEveryItemWhateverTheArea) {
    TCrowdedWeek w(60);
    TQXTimeView* v = w.V;
    v->SetVScrollPosition(200);
    std::vector<std::pair<TQXTimeViewItem*, TRect>> heard;
    v->SetCustomDrawOptions({cdoItems});
    v->SetOnDrawItem([&](TObject*, TCanvas*, TQXTimeViewItem* I, const TRect& R) { heard.push_back({I, R}); });
    // The reference list is recorded inside the bracket, over the whole area.
    v->GetItems()->BeginUpdate();
    w.Render(TRect(0, 0, 700, 500));
    v->GetItems()->EndUpdate();
    const auto walked = heard;
    // Guards against a comparison of nearly empty lists; the week holds 5 * 60 + 2 = 302 items.
    EXPECT_GT(walked.size(), size_t(100));
    for (const TRect& area : {TRect(0, 0, 700, 500), TRect(300, 300, 310, 310), TRect(0, 0, 1, 1)}) {
        heard.clear();
        w.Render(area);
        // The comparison covers item, rectangle and order. Even a single pixel in the corner must
        // bring the full list.
        EXPECT_TRUE(heard == walked) << area.Left << "," << area.Top;
    }
    v->SetOnDrawItem(nullptr);
}
