// Pixels of captions, backgrounds, items, buttons, the insert mark and the border.
#include "bartest.h"

#include <gtest/gtest.h>

namespace {

// Canvas pixels hold plain RGB values, so a system colour such as clBtnShadow must be resolved
// before it is compared with one.
TColor Sys(TColor C) { return ColorToRGB(C); }

// Pixel of a fresh grab; saves the picture when a check fails.
struct TShot {
    std::unique_ptr<TBitmap> B;
    std::string Name;
    // The bar is painted here, once. A shot does not follow later input or property changes, so
    // each new state needs a new TShot.
    TShot(TQXBar* Bar, std::string AName) : B(Grab(Bar)), Name(std::move(AName)) {}
    TColor At(int X, int Y) const { return B->GetPixel(X, Y); }
    ~TShot() {
        // HasFailure covers the whole test so far, so once one check has failed, later shots of
        // that test are saved too, even if their own checks pass. The check must run while the
        // shot is still in scope.
        if (testing::Test::HasFailure()) SavePng(B.get(), Name);
    }
};

// Image indexes follow the order of Colors: {clRed, clBlue} makes image 0 red and image 1 blue.
// The list belongs to Owner, so callers do not free it unless they want it gone early.
TImageList* SolidList(TComponent* Owner, int Size, std::initializer_list<TColor> Colors) {
    auto* list = new TImageList(Owner, Size, Size);
    for (TColor c : Colors) {
        TBitmap b(Size, Size);
        b.GetCanvas()->GetBrush()->SetColor(c);
        b.GetCanvas()->FillRect(TRect(0, 0, Size, Size));
        list->Add(&b);
    }
    return list;
}

// Right and Bottom are exclusive, as in TRect, so a full caption rectangle can be passed
// unchanged. An empty rectangle gives false. The scan stops at the first match.
bool AnyPixel(const TShot& S, const TRect& R, const std::function<bool(TColor)>& Pred) {
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            if (Pred(S.At(x, y))) return true;
    return false;
}

}  // namespace

TEST(BarPaint, CaptionStates) {
    auto h = MakeBar(90, 200, 2);
    TQXBar* bar = h.Control;
    // Without text, a sample such as (45, 10) in the middle of the caption shows the face colour
    // and never a letter.
    bar->GetGroups()->GetGroup(1)->SetCaption("");
    bar->GetGroups()->GetGroup(0)->SetCaption("");
    bar->GetGroups()->GetGroup(0)->SetCaptionColor(clWhite);
    const TColor face = clWhite, shadow = Sys(clBtnShadow), hi = Sys(clBtnHighlight), dk = Sys(cl3DDkShadow);
    struct TPixel {
        int X, Y;
        TColor Color;
    };
    // Each call grabs the bar anew, so it sees the state left by the mouse input just before it.
    // The caption is 90 wide and 20 high, which makes 89 the last column and 19 the last row.
    auto check = [&](const char* Name, std::vector<TPixel> Pixels) {
        SCOPED_TRACE(Name);
        TShot s(bar, std::string("caption_") + Name);
        for (const TPixel& p : Pixels) EXPECT_EQ(s.At(p.X, p.Y), p.Color) << p.X << "," << p.Y;
    };
    // At rest the edge is one pixel wide, light at the top and left, dark at the bottom and right.
    // The top right corner (89, 0) belongs to the light line, while neither line covers the bottom
    // left corner (0, 19), which keeps the face colour.
    check("normal", {{89, 5, shadow}, {45, 19, shadow}, {45, 0, hi}, {0, 5, hi}, {89, 0, hi}, {0, 19, face}, {45, 10, face}});
    InputMouseMove(bar, 45, 10);
    EXPECT_EQ(bar->GetHotGroup(), 0);
    // Under the pointer the edge is two pixels wide: rows 0 and 19 hold the outer lines, rows 1
    // and 18 the inner ones, and likewise for the columns.
    check("over", {{45, 0, shadow}, {0, 5, shadow}, {45, 19, dk}, {89, 5, dk}, {45, 1, hi}, {1, 5, hi},
                   {45, 18, shadow}, {88, 5, shadow}, {45, 10, face}});
    InputMouseDown(bar, 45, 10);
    // Pressed turns the depth round: the two dark lines now lie at the top and left, and a single
    // shadow line closes the bottom and right.
    check("pressed", {{45, 0, dk}, {0, 5, dk}, {45, 1, shadow}, {1, 5, shadow}, {89, 5, shadow}, {45, 19, shadow},
                      {45, 10, face}});
    InputMouseMove(bar, 45, 100);  // off the pressed caption: raised again
    // The button is still held, so the caption keeps the raised edge of the "over" state although
    // the pointer is at y 100, well outside it.
    check("pressed-away", {{45, 0, shadow}, {45, 19, dk}, {45, 1, hi}});
    InputMouseUp(bar, 45, 100);
}

TEST(BarPaint, CaptionTextStaysInsideItsStripInBothAlignments) {
    auto h = MakeBar(90, 200, 2);
    TQXBar* bar = h.Control;
    // Red marks the text. The checks compare with pure clRed, so only fully coloured pixels count
    // as text.
    bar->GetGroupsFont()->SetColor(clRed);
    bar->GetGroups()->GetGroup(1)->SetCaption("A caption much longer than the strip it sits in");
    {
        TShot s(bar, "caption_text_vertical");
        TRect cap = bar->GetGroups()->GetGroup(1)->GetCaptionRect();
        auto red = [](TColor c) { return c == clRed; };
        // The text must show inside the strip, yet leave the outer three columns on both sides
        // free, however long the caption is.
        EXPECT_TRUE(AnyPixel(s, TRect(cap.Left + 3, cap.Top + 2, cap.Right - 3, cap.Bottom - 2), red));
        EXPECT_FALSE(AnyPixel(s, TRect(cap.Left, cap.Top, cap.Left + 3, cap.Bottom), red));
        EXPECT_FALSE(AnyPixel(s, TRect(cap.Right - 3, cap.Top, cap.Right, cap.Bottom), red));
    }
    // In this alignment the caption strips stand upright: 20 wide and as high as the client area,
    // here 90.
    bar->SetAlignment(baHorizontal);
    bar->SetClientSize(300, 90);
    bar->GetGroups()->GetGroup(0)->SetCaption("Mail");
    TShot s(bar, "caption_text_horizontal");
    TRect cap = bar->GetGroups()->GetGroup(0)->GetCaptionRect();
    // The rotated text: its pixels span more height than width, centred in the strip.
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    // Collects the bounding box of the red pixels. If there are none, maxX stays -1 and the
    // assertion below ends the test before the start values 1000 and -1 can enter the averages.
    for (int y = cap.Top; y < cap.Bottom; ++y)
        for (int x = cap.Left; x < cap.Right; ++x)
            if (s.At(x, y) == clRed) {
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0);
    EXPECT_GT(maxY - minY, maxX - minX);
    // The strip is 20 by 90, so its centre is (10, 45). A difference below 6 accepts a middle row
    // from 40 to 50 and, in the next check, a middle column from 5 to 15.
    EXPECT_LT(std::abs((minY + maxY) / 2 - 45), 6);
    EXPECT_LT(std::abs((minX + maxX) / 2 - 10), 6);
    // The long caption is cut to fit its strip.
    TRect cap2 = bar->GetGroups()->GetGroup(1)->GetCaptionRect();
    auto red = [](TColor c) { return c == clRed; };
    EXPECT_TRUE(AnyPixel(s, cap2, red));
    // Row 0 of the strip must hold no text, which shows that the long caption ends before the
    // edge.
    EXPECT_FALSE(AnyPixel(s, TRect(cap2.Left, cap2.Top, cap2.Right, cap2.Top + 1), red));
}

TEST(BarPaint, Gradients) {
    struct TCase {
        const char* Name;
        TQXBAlignment Align;
        int W, H;
        TColor Start, End;
        std::vector<std::pair<int, TColor>> Lines;  // line index from the client start, colour
    };
    const std::vector<TCase> cases = {
        {"one pixel high", baVertical, 90, 21, clRed, clBlue, {{0, clRed}}},
        {"equal system colours", baVertical, 90, 100, clBtnShadow, clBtnShadow,
         {{0, Sys(clBtnShadow)}, {40, Sys(clBtnShadow)}, {79, Sys(clBtnShadow)}}},
        // 0 to 255 over 511 lines: half a step per line, ties go to even.
        {"ties to even", baVertical, 90, 531, clBlack, clWhite,
         {{0, 0}, {1, 0}, {2, 0x010101}, {3, 0x020202}, {5, 0x020202}, {7, 0x040404}, {509, 0xFEFEFE},
          {510, clWhite}}},
        {"long run ends exactly", baVertical, 90, 1020, 0x00102030, 0x00FFEEDD, {{0, 0x00102030}, {999, 0x00FFEEDD}}},
        {"horizontal", baHorizontal, 300, 60, clLime, clNavy, {{0, clLime}, {279, clNavy}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto h = MakeBar(c.W, c.H, 1);
        h->SetAlignment(c.Align);
        TQXBarGroup* g = h->GetGroups()->GetGroup(0);
        g->SetStyle(gbGradient);
        g->SetStartColor(c.Start);
        g->SetEndColor(c.End);
        TShot s(h.Control, std::string("gradient_") + c.Name);
        for (auto [line, color] : c.Lines) {
            if (c.Align == baVertical) {
                // Both ends of the line are read, so a gradient that does not reach the full width
                // of the area fails. The 20 skips the caption.
                EXPECT_EQ(s.At(0, 20 + line), color) << line;
                EXPECT_EQ(s.At(c.W - 1, 20 + line), color) << line;
            } else {
                EXPECT_EQ(s.At(20 + line, 0), color) << line;
                EXPECT_EQ(s.At(20 + line, c.H - 1), color) << line;
            }
        }
    }
}

TEST(BarPaint, TiledPictureAnchoredAtTheOriginOrAtTheArea) {
    TBitmap tile(10, 10);
    tile.GetCanvas()->GetBrush()->SetColor(clGreen);
    tile.GetCanvas()->FillRect(TRect(0, 0, 10, 10));
    // The single red pixel at the tile's corner shows where each copy of the tile begins.
    tile.SetPixel(0, 0, clRed);
    for (bool fixed : {true, false}) {
        SCOPED_TRACE(fixed);
        auto h = MakeBar(90, 200, 1);
        // 45 is not a multiple of the tile size 10, so the two anchors give different pictures.
        // Counted from the bar's origin, tiles start at rows 40, 50 and so on up to 190; counted
        // from the area they start at 45 and 55, and row 50 falls in the middle of a tile.
        h->SetGroupCaptionHeight(45);
        TQXBarGroup* g = h->GetGroups()->GetGroup(0);
        g->SetStyle(gbBitmap);
        g->SetBitmap(&tile);
        g->SetFixedBitmap(fixed);
        TShot s(h.Control, fixed ? "tiles_fixed" : "tiles_area");
        if (fixed) {
            EXPECT_EQ(s.At(0, 45), clGreen);  // inside the tile row that starts at 40
            EXPECT_EQ(s.At(0, 50), clRed);
            EXPECT_EQ(s.At(80, 190), clRed);
        } else {
            EXPECT_EQ(s.At(0, 45), clRed);
            EXPECT_EQ(s.At(10, 55), clRed);
            EXPECT_EQ(s.At(0, 50), clGreen);
        }
        EXPECT_EQ(s.At(45, 30), Sys(clBtnFace));  // the caption is not tiled over
    }
    // An empty picture looks exactly like a plain colour.
    auto a = MakeBar(90, 120, 1), b = MakeBar(90, 120, 1);
    // No picture is set after the style, so the group has to fall back to its colour.
    a->GetGroups()->GetGroup(0)->SetStyle(gbBitmap);
    a->GetGroups()->GetGroup(0)->SetColor(clTeal);
    b->GetGroups()->GetGroup(0)->SetColor(clTeal);
    TShot sa(a.Control, "empty_bitmap"), sb(b.Control, "plain_colour");
    for (int y = 0; y < 120; y += 7)
        for (int x = 0; x < 90; x += 5) ASSERT_EQ(sa.At(x, y), sb.At(x, y)) << x << "," << y;
    // Equal pictures could both be wrong, so one pixel is also compared with the colour itself.
    EXPECT_EQ(sa.At(45, 60), clTeal);
}

TEST(BarPaint, ItemImagesAndRaisedOrSunkenFrames) {
    auto h = MakeBar(90, 300, 1);
    TQXBar* bar = h.Control;
    bar->SetLargeImages(SolidList(h.Form.get(), 32, {clRed, clBlue}));
    // Yellow and fuchsia occur nowhere else in this bar, so a match can only come from a frame
    // line.
    bar->SetFrameHighlightColor(clYellow);
    bar->SetFrameShadowColor(clFuchsia);
    TQXBarItem* item = bar->GetGroups()->GetGroup(0)->GetItems()->Add("", 0);
    item->SetOverImageIndex(1);
    bar->GetGroups()->GetGroup(0)->GetItems()->Add("", 7);  // no such image: nothing drawn
    TRect I = item->GetImageRect();
    // The 32 pixel image is centred in 90: (90 - 32) / 2 = 29. Its top is the caption height 20
    // plus the spacing 12. The pixel positions below depend on this rectangle, hence the
    // assertion.
    ASSERT_EQ(I, TRect(29, 32, 61, 64));
    {
        TShot s(bar, "item_plain");
        EXPECT_EQ(s.At(40, 40), clRed);
        EXPECT_EQ(s.At(45, 30), Sys(clBtnShadow));
        // Items are 68 apart, so y 108 lies where the second item's image would be. Index 7 is
        // outside the list of two, and the background must show through.
        EXPECT_EQ(s.At(40, 40 + 68), Sys(clBtnShadow));
    }
    InputMouseMove(bar, 40, 40);
    {
        TShot s(bar, "item_raised");
        EXPECT_EQ(s.At(40, 40), clBlue);  // the over image
        // The frame lies two pixels outside the image: the image covers columns 29 to 60 and rows
        // 32 to 63, so the lines are at columns 27 and 62 and at rows 30 and 65.
        EXPECT_EQ(s.At(45, 30), clYellow);
        EXPECT_EQ(s.At(27, 45), clYellow);
        EXPECT_EQ(s.At(62, 45), clFuchsia);
        EXPECT_EQ(s.At(45, 65), clFuchsia);
        EXPECT_EQ(s.At(27, 65), Sys(clBtnShadow));  // the corner the lines leave out
    }
    InputMouseDown(bar, 40, 40);
    {
        TShot s(bar, "item_sunken");
        // A press swaps the two frame colours and leaves the lines where they were.
        EXPECT_EQ(s.At(45, 30), clFuchsia);
        EXPECT_EQ(s.At(27, 45), clFuchsia);
        EXPECT_EQ(s.At(62, 45), clYellow);
        EXPECT_EQ(s.At(45, 65), clYellow);
    }
    InputMouseUp(bar, 40, 40);
    // The list is destroyed while the bar still uses it. The bar must drop its reference by
    // itself, and the next paint must then leave the image out.
    FreeObject(bar->GetLargeImages());
    EXPECT_EQ(bar->GetLargeImages(), nullptr);
    TShot s(bar, "item_no_list");
    EXPECT_EQ(s.At(40, 40), Sys(clBtnShadow));
}

namespace {
// Shows the insert mark at position N of the open group as a drag would.
void MarkAt(TQXBar* Bar, int Y) {
    // The drag object lives only for this call, but the mark stays: no leave state is sent, so the
    // test can read the insert index and grab the bar afterwards.
    TQXBarDragItem drag;
    bool accept = false;
    Bar->DragOver(&drag, 5, Y, dsDragMove, accept);  // beside the items
}
}  // namespace

TEST(BarPaint, InsertMarkShapes) {
    // Vertical: spacing 12 gives a = 6, b = 12; items are 56 + 12 apart.
    struct TCase {
        const char* Name;
        int Items, Y, Position;
        int MarkY;
        bool Upper, Lower;  // the triangles' outer halves
    };
    // Item tops are 32, 100 and 168 and each item is 56 high. The mark sits half a spacing, 6,
    // before the first item (32 - 6 = 26), after the first (88 + 6 = 94) or after the third (224 +
    // 6 = 230). At an end of the list only the triangle halves facing the items are drawn; an
    // empty group looks like the first position.
    const TCase cases[] = {
        {"first", 3, 30, 0, 26, false, true},
        {"between", 3, 100, 1, 94, true, true},
        {"after the last", 3, 280, 3, 230, true, false},
        {"empty group", 0, 30, 0, 26, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto h = MakeBar(90, 300, 1, c.Items);
        h->SetInsertMarkColor(clRed);
        MarkAt(h.Control, c.Y);
        // The pixel checks make sense only if the drag chose the expected position, so a wrong
        // index ends the test here.
        ASSERT_EQ(h->GetInsertIndex(), c.Position);
        TShot s(h.Control, std::string("insert_mark_") + c.Name);
        EXPECT_EQ(s.At(45, c.MarkY), clRed);
        EXPECT_EQ(s.At(6, c.MarkY), clRed);
        EXPECT_NE(s.At(85, c.MarkY), clRed);
        // Comparing the match with the flag checks both ways: a half that should be absent fails
        // if it is drawn.
        EXPECT_EQ(s.At(7, c.MarkY - 3) == clRed, c.Upper);
        EXPECT_EQ(s.At(7, c.MarkY + 3) == clRed, c.Lower);
        EXPECT_EQ(s.At(82, c.MarkY - 3) == clRed, c.Upper);
        EXPECT_EQ(s.At(82, c.MarkY + 3) == clRed, c.Lower);
    }
    // Horizontal: the line runs across, the triangles point in from top and bottom.
    auto h = MakeBar(300, 90, 1, 2);
    h->SetAlignment(baHorizontal);
    h->SetInsertMarkColor(clRed);
    TQXBarDragItem drag;
    bool accept = false;
    // Now x chooses the position. At 25 the pointer is just past the 20 pixel caption, which gives
    // position 0 with the mark at x 20 + 6 = 26.
    h->DragOver(&drag, 25, 45, dsDragMove, accept);
    ASSERT_EQ(h->GetInsertIndex(), 0);
    TShot s(h.Control, "insert_mark_horizontal");
    EXPECT_EQ(s.At(26, 45), clRed);
    EXPECT_EQ(s.At(28, 7), clRed);    // flat left half, pointed right half
    EXPECT_NE(s.At(24, 7), clRed);
    EXPECT_EQ(s.At(28, 82), clRed);
}

TEST(BarPaint, ScrollButtonsFlatAndPushed) {
    // Ten items at 68 pixels each need far more than the 180 pixels under the caption, so the
    // group can scroll and has a next button.
    auto h = MakeBar(90, 200, 1, 10);
    TQXBar* bar = h.Control;
    TQXBarGroup* g = bar->GetGroups()->GetGroup(0);
    TRect next = g->GetNextButtonRect();
    auto face = [](TColor c) { return c == ColorToRGB(clBtnText) || c == clBlack; };
    {
        TShot s(bar, "buttons_flat");
        EXPECT_TRUE(AnyPixel(s, next, face));  // the arrow
        EXPECT_EQ(s.At(next.Left - 1, next.Top + 5), Sys(clBtnShadow));
    }
    // This picture must be taken before the press, as it is the reference for the pushed look.
    auto flat = Grab(bar);
    InputMouseDown(bar, next.Left + 8, next.Top + 8);
    EXPECT_EQ(g->GetStartItem(), 1);  // one step at the press
    // The press scrolled the group. Going back to item 0 puts the same content behind the button,
    // so a difference inside its rectangle comes from the button being held down.
    g->SetStartItem(0);
    TShot pushed(bar, "buttons_pushed");
    bool differs = false;
    for (int y = next.Top; y < next.Bottom; ++y)
        for (int x = next.Left; x < next.Right; ++x) differs |= pushed.At(x, y) != flat->GetPixel(x, y);
    EXPECT_TRUE(differs);
    InputMouseUp(bar, next.Left + 8, next.Top + 8);
}

TEST(BarPaint, CustomDrawEvents) {
    auto h = MakeBar(90, 200, 2);
    TQXBar* bar = h.Control;
    // The handlers run while the bar is grabbed, so this list holds the order and number of calls
    // of each paint.
    std::vector<std::string> calls;
    bar->SetOnDrawGroupCaption([&](TObject* Sender, TCanvas* Canvas, TQXBarGroup* Group, const TRect& R,
                                   TQXBGroupState State) {
        EXPECT_EQ(Sender, bar);
        calls.push_back("caption " + Group->GetCaption() + " " + std::to_string(R.Top) + " " + std::to_string(State));
        Canvas->GetBrush()->SetColor(clLime);
        Canvas->FillRect(R);
    });
    bar->SetOnDrawGroup([&](TObject*, TCanvas* Canvas, TQXBarGroup* Group, const TRect& R) {
        calls.push_back("group " + Group->GetCaption() + " " + std::to_string(R.Top));
        Canvas->GetBrush()->SetColor(clAqua);
        Canvas->FillRect(R);
    });
    {
        TShot s(bar, "custom_off");  // not asked for: the events stay silent
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(s.At(5, 10), Sys(clBtnFace));
    }
    bar->SetCustomDrawGroupCaption(true);
    bar->SetCustomDrawGroup(true);
    TShot s(bar, "custom_on");
    // One paint gives exactly these calls: the open group's background first, then the captions in
    // order. The second caption starts at 200 - 20 = 180, the closed group G1 gets no background
    // call, and the last number is the state, 0 at rest.
    EXPECT_EQ(calls, (std::vector<std::string>{"group G0 20", "caption G0 0 0", "caption G1 180 0"}));
    EXPECT_EQ(s.At(5, 10), clLime);
    EXPECT_EQ(s.At(45, 100), clAqua);
    // Asked for without a handler: the normal background.
    bar->SetOnDrawGroup(nullptr);
    TShot s2(bar, "custom_no_handler");
    EXPECT_EQ(s2.At(45, 100), Sys(clBtnShadow));
}

TEST(BarPaint, BorderStyles) {
    auto h = MakeBar(90, 100, 1);
    TQXBar* bar = h.Control;
    EXPECT_TRUE(bar->GetDoubleBuffered());
    EXPECT_EQ(bar->GetWidth(), 94);  // the sunken edge is two pixels
    // One property changes several: the 3D edge goes off and a single line of one pixel per side
    // remains, so the client width is the width less 2.
    bar->SetFlatBorder(true);
    EXPECT_FALSE(bar->GetCtl3D());
    EXPECT_EQ(bar->GetBorderStyle(), bsSingle);
    EXPECT_EQ(bar->GetClientWidth(), bar->GetWidth() - 2);
    TBitmap window;
    // The border lies outside the client area, so the whole window is painted here instead of
    // using a client grab.
    bar->PaintWindowTo(&window);
    EXPECT_EQ(window.GetPixel(0, 10), Sys(clBtnShadow));
    EXPECT_EQ(window.GetPixel(10, 0), Sys(clBtnShadow));
    EXPECT_EQ(window.GetPixel(window.GetWidth() - 1, 10), Sys(clBtnHighlight));
    EXPECT_EQ(window.GetPixel(10, window.GetHeight() - 1), Sys(clBtnHighlight));
    // Switching the flat border off does not bring the earlier look back: Ctl3D stays false and
    // the border stays single.
    bar->SetFlatBorder(false);
    EXPECT_FALSE(bar->GetCtl3D());
    EXPECT_EQ(bar->GetBorderStyle(), bsSingle);
    bar->SetBorderStyle(bsNone);
    EXPECT_EQ(bar->GetClientWidth(), bar->GetWidth());
}
