// Rectangles and hit tests for both alignments, both image sizes and both
// reading orders.
#include "bartest.h"
#include "filer/filer.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Rectangles are compared as text so that a failed check prints all four edges of both sides.
// Equal strings mean equal Left, Top, Right and Bottom.
std::string Str(const TRect& R) {
    return "(" + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
           std::to_string(R.Bottom) + ")";
}

}  // namespace

// Captions up to the open group stack from the leading edge, and those after it stack against the
// far edge. Each group is as long as the window less the captions of the other groups.
TEST(BarGeometry, GroupBoundsCaptionsAndClientAreas) {
    struct TCase {
        TQXBAlignment Align;
        int W, H, Groups, Visible, Group;
        TRect Bounds, Caption, Client;
    };
    // With three captions of 20 in a length of 400, each group is 400 - 2 * 20 = 360 long. Group 2
    // follows the open group 1, so it starts at 380 and runs on to 740, past the window's edge.
    // The horizontal rows are the same numbers with the axes swapped.
    const TCase cases[] = {
        {baVertical, 90, 400, 3, 1, 0, {0, 0, 90, 360}, {0, 0, 90, 20}, {0, 20, 90, 360}},
        {baVertical, 90, 400, 3, 1, 1, {0, 20, 90, 380}, {0, 20, 90, 40}, {0, 40, 90, 380}},
        {baVertical, 90, 400, 3, 1, 2, {0, 380, 90, 740}, {0, 380, 90, 400}, {0, 400, 90, 740}},
        {baVertical, 90, 400, 1, 0, 0, {0, 0, 90, 400}, {0, 0, 90, 20}, {0, 20, 90, 400}},
        {baHorizontal, 400, 90, 3, 1, 0, {0, 0, 360, 90}, {0, 0, 20, 90}, {20, 0, 360, 90}},
        {baHorizontal, 400, 90, 3, 1, 1, {20, 0, 380, 90}, {20, 0, 40, 90}, {40, 0, 380, 90}},
        {baHorizontal, 400, 90, 3, 1, 2, {380, 0, 740, 90}, {380, 0, 400, 90}, {400, 0, 740, 90}},
        {baHorizontal, 400, 90, 3, 2, 1, {20, 0, 380, 90}, {20, 0, 40, 90}, {40, 0, 380, 90}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Align) + " group " + std::to_string(c.Group) + " of " +
                     std::to_string(c.Groups) + " open " + std::to_string(c.Visible));
        auto h = MakeBar(c.W, c.H, c.Groups);
        h->SetAlignment(c.Align);
        h->SetVisibleGroup(c.Visible);
        TQXBarGroup* g = h->GetGroups()->GetGroup(c.Group);
        EXPECT_EQ(Str(g->GetBoundsRect()), Str(c.Bounds));
        EXPECT_EQ(Str(g->GetCaptionRect()), Str(c.Caption));
        EXPECT_EQ(Str(g->GetClientRect()), Str(c.Client));
    }
    // A group without a bar, and below it an item without a group, have no layout to measure
    // against and must answer with an empty rectangle.
    TQXBarGroup lone(nullptr);
    EXPECT_EQ(Str(lone.GetBoundsRect()), Str(TRect()));
    TQXBarItem free;
    EXPECT_EQ(Str(free.GetImageRect()), Str(TRect()));
}

TEST(BarGeometry, ItemImageAndTextRectangles) {
    // Item font height -11: L = 22; images 32 x 32 (large) or 16 x 16 (small)
    // without lists; spacing 12; one group, so its client area starts 20 in.
    struct TCase {
        const char* Name;
        TQXBAlignment Align;
        TQXBImageSize Size;
        bool RightToLeft;
        // StartItem is the scroll position and Item the one measured. An Item below StartItem gets
        // coordinates in front of the client area.
        int StartItem, Item;
        TRect Image, Text;
    };
    // Item i starts at 20 + 12 + (i - StartItem) * step. Vertical large items step by 32 + 2 + 22
    // + 12 = 68, so item 1 has its image at 100, and item 0 scrolled out by one has it at 32 - 68
    // = -36. Vertical small items step by 16 + 12 = 28, horizontal ones by 64 + 12 = 76. Small
    // images stand 3 away from their text, and right-to-left swaps the two sides.
    const TCase cases[] = {
        {"vertical large, long caption", baVertical, isLarge, false, 0, 1, {29, 100, 61, 132}, {12, 134, 78, 0}},
        {"vertical large, scrolled", baVertical, isLarge, false, 1, 0, {29, -36, 61, -4}, {12, -2, 78, 0}},
        {"vertical small", baVertical, isSmall, false, 0, 1, {12, 60, 28, 76}, {31, 60, 78, 76}},
        {"vertical small rtl", baVertical, isSmall, true, 0, 1, {62, 60, 78, 76}, {12, 60, 59, 76}},
        {"horizontal large", baHorizontal, isLarge, false, 0, 1, {124, 17, 156, 49}, {108, 51, 172, 73}},
        {"horizontal small", baHorizontal, isSmall, false, 0, 1, {108, 37, 124, 53}, {127, 37, 175, 53}},
        {"horizontal small rtl", baHorizontal, isSmall, true, 0, 1, {156, 37, 172, 53}, {105, 37, 153, 53}},
        {"horizontal small, scrolled", baHorizontal, isSmall, false, 2, 1, {-44, 37, -28, 53}, {-25, 37, 23, 53}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        bool vertical = c.Align == baVertical;
        auto h = MakeBar(vertical ? 90 : 400, vertical ? 400 : 90);
        h->SetAlignment(c.Align);
        h->SetBiDiMode(c.RightToLeft ? bdRightToLeft : bdLeftToRight);
        TQXBarGroup* g = h->GetGroups()->Add("G");
        g->SetImageSize(c.Size);
        for (int i = 0; i < 40; ++i) g->GetItems()->Add("A caption far too long for one line", 0);
        g->SetStartItem(c.StartItem);
        // The expected numbers hold only for the requested scroll position, so the test stops here
        // if the setter kept another one.
        ASSERT_EQ(g->GetStartItem(), c.StartItem);
        TQXBarItem* item = g->GetItems()->GetItem(c.Item);
        EXPECT_EQ(Str(item->GetImageRect()), Str(c.Image));
        TRect t = item->GetTextRect();
        // A Bottom of 0 in the table marks a height that is not compared. Left, Top and Right
        // still are.
        if (c.Text.Bottom == 0) t.Bottom = 0;  // the line height depends on the font
        EXPECT_EQ(Str(t), Str(c.Text));
        // The item's client rectangle encloses image and text with a border of 2, checked here at
        // its left and top edges. Taking the smaller edge covers both reading orders, as either
        // part may come first.
        TRect cr = item->GetClientRect();
        EXPECT_EQ(cr.Left, std::min(c.Image.Left, c.Text.Left) - 2);
        EXPECT_EQ(cr.Top, std::min(c.Image.Top, c.Text.Top) - 2);
    }
}

// A caption that fits gets a rectangle as wide as its text, centred in the bar. One that does not
// fit takes the full width between the margins, 12 to 78, and two lines.
TEST(BarGeometry, LargeCaptionsAreCentredOnOneLineWhenTheyFit) {
    auto h = MakeBar(90, 400, 1);
    TQXBarGroup* g = h->GetGroups()->GetGroup(0);
    TQXBarItem* shortItem = g->GetItems()->Add("Mail", 0);
    TQXBarItem* longItem = g->GetItems()->Add("Deleted items and more", 0);
    TRect t = shortItem->GetTextRect();
    TRect l = longItem->GetTextRect();
    int lh = l.Bottom - l.Top;
    EXPECT_GT(t.Right - t.Left, 10);
    EXPECT_LT(t.Right - t.Left, 90 - 24);
    // Whole-number division matters here: an odd remainder leaves the spare pixel on the right.
    EXPECT_EQ(t.Left, (90 - (t.Right - t.Left)) / 2);
    EXPECT_EQ(t.Top, shortItem->GetImageRect().Bottom + 2);
    EXPECT_EQ(lh, 2 * (t.Bottom - t.Top));
    EXPECT_EQ(l.Left, 12);
    EXPECT_EQ(l.Right, 78);
}

// The visible count is the client length less one leading space, divided by item size plus spacing
// and rounded down, so an item that is only partly in view does not count.
TEST(BarGeometry, ItemSizesAndVisibleItems) {
    auto h = MakeBar(90, 200, 1);
    TQXBarGroup* g = h->GetGroups()->GetGroup(0);
    EXPECT_EQ(g->GetItemHeight(), 56);
    EXPECT_EQ(g->GetItemWidth(), 64);
    EXPECT_EQ(g->GetVisibleItems(), 2);  // (180 - 12) div 68
    g->SetImageSize(isSmall);
    EXPECT_EQ(g->GetItemHeight(), 16);
    EXPECT_EQ(g->GetItemWidth(), 90 - 32);
    EXPECT_EQ(g->GetVisibleItems(), 6);  // (180 - 12) div 28
    // The window stays 90 by 200, so turning the bar leaves a length of 90 - 20 = 70, too short
    // for even one item.
    h->SetAlignment(baHorizontal);
    EXPECT_EQ(g->GetItemWidth(), 64);
    EXPECT_EQ(g->GetVisibleItems(), 0);  // (70 - 12) div 76

    // A bar created without a parent has no client area to divide, and the count must come out as
    // 0.
    TOwned<TQXBar> windowless(new TQXBar(nullptr));
    windowless->GetGroups()->Add("G");
    EXPECT_EQ(windowless->GetGroups()->GetGroup(0)->GetVisibleItems(), 0);
}

// Each button is a 16 pixel square kept 12 away from the client area's edges. A hidden button has
// an empty rectangle, so no point can hit it.
TEST(BarGeometry, ScrollButtons) {
    auto h = MakeBar(90, 400, 1, 10);
    TQXBarGroup* g = h->GetGroups()->GetGroup(0);
    EXPECT_FALSE(g->GetPrevButtonVisible());
    EXPECT_EQ(Str(g->GetPrevButtonRect()), Str(TRect()));
    EXPECT_TRUE(g->GetNextButtonVisible());
    // Vertically, 90 - 12 = 78 and 400 - 12 = 388 give the right and bottom edges. The previous
    // button sits at 20 + 12 = 32, just under the caption.
    EXPECT_EQ(Str(g->GetNextButtonRect()), Str(TRect(62, 372, 78, 388)));
    g->SetStartItem(1);
    EXPECT_EQ(Str(g->GetPrevButtonRect()), Str(TRect(62, 32, 78, 48)));
    g->SetStartItem(10);
    EXPECT_FALSE(g->GetNextButtonVisible());
    EXPECT_EQ(Str(g->GetNextButtonRect()), Str(TRect()));

    h->SetAlignment(baHorizontal);
    h->SetClientSize(400, 90);
    g->SetStartItem(1);
    EXPECT_EQ(Str(g->GetPrevButtonRect()), Str(TRect(32, 12, 48, 28)));
    EXPECT_EQ(Str(g->GetNextButtonRect()), Str(TRect(372, 12, 388, 28)));
}

// Only captions count as a hit on a group. Right and bottom edges are exclusive: y 39 is still
// caption 1, while y 40 already belongs to the client area.
TEST(BarGeometry, HitTests) {
    auto h = MakeBar(90, 400, 3, 10);
    TQXBar* bar = h.Control;
    bar->SetVisibleGroup(1);
    EXPECT_EQ(bar->GetOnGroup(5, 5), 0);
    EXPECT_EQ(bar->GetOnGroup(5, 39), 1);
    EXPECT_EQ(bar->GetOnGroup(5, 40), -1);
    EXPECT_EQ(bar->GetOnGroup(89, 399), 2);
    EXPECT_EQ(bar->GetOnGroup(90, 399), -1);

    TQXBarGroup* g = bar->GetGroups()->GetGroup(1);
    TRect image = g->GetItems()->GetItem(1)->GetImageRect();
    TRect text = g->GetItems()->GetItem(1)->GetTextRect();
    EXPECT_EQ(g->GetOnItem(image.Left, image.Top), 1);
    EXPECT_EQ(g->GetOnItem(image.Left - 1, image.Top), -1);
    EXPECT_EQ(g->GetOnItem(text.Left, text.Top - 2), 1);  // the text area reaches 2 higher
    g->SetStartItem(1);
    ASSERT_EQ(g->GetStartItem(), 1);
    TRect before = g->GetItems()->GetItem(0)->GetImageRect();
    EXPECT_EQ(g->GetOnItem(before.Left, before.Top + 1), 0);  // before the first shown item

    // The design-time hit test answers 1 over a caption, here caption 1 at y 20 to 39, and 0 for
    // the point inside the open group's client area.
    TMessage m{CM_DESIGNHITTEST, 0, MakeLParam(10, 30), 0};
    bar->WndProc(m);
    EXPECT_EQ(m.Result, 1);
    m = {CM_DESIGNHITTEST, 0, MakeLParam(10, 100), 0};
    bar->WndProc(m);
    EXPECT_EQ(m.Result, 0);

    // Nothing is under the cursor until a mouse move arrives, since the two getters report what
    // the last move found.
    EXPECT_EQ(bar->GetItemUnderCurosr(), nullptr);
    EXPECT_EQ(bar->GetGroupUnderCurosr(), nullptr);
    InputMouseMove(bar, image.Left + 2, image.Top + 2 - 68);  // item 1 with item 0 scrolled out
    ASSERT_NE(bar->GetItemUnderCurosr(), nullptr);
    EXPECT_EQ(bar->GetItemUnderCurosr()->GetIndex(), 1) << bar->GetHotItem();
    InputMouseMove(bar, 5, 5);
    EXPECT_EQ(bar->GetGroupUnderCurosr(), bar->GetGroups()->GetGroup(0));
}

// The hit test looks only at the items near the point; it must still name
// the first item whose image or widened text holds it, as a look at every
// item would, in every layout, with items scrolled out and captions that
// wrap onto a second line.
TEST(BarGeometry, ItemHitTestMatchesTheItemRectangles) {
    struct TCase {
        TQXBAlignment Align;
        TQXBImageSize Size;
        TBiDiMode BiDi;
        int W, H;
    } cases[] = {
        {baVertical, isLarge, bdLeftToRight, 90, 400},   {baVertical, isSmall, bdLeftToRight, 90, 400},
        {baVertical, isSmall, bdRightToLeft, 90, 400},   {baHorizontal, isLarge, bdLeftToRight, 400, 90},
        {baHorizontal, isSmall, bdLeftToRight, 400, 90}, {baHorizontal, isSmall, bdRightToLeft, 400, 90},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Align) + " " + std::to_string(c.Size) + " " + std::to_string(c.BiDi));
        auto h = MakeBar(c.W, c.H, 1, 0);
        TQXBar* bar = h.Control;
        bar->SetAlignment(c.Align);
        bar->SetBiDiMode(c.BiDi);
        // The tall font and the small spacing make neighbouring items overlap, which is where a
        // search limited to nearby items could name the wrong one.
        bar->GetFont()->SetHeight(-20);  // wrapped captions reach into the next item's place
        bar->SetItemSpacing(4);
        TQXBarGroup* g = bar->GetGroups()->GetGroup(0);
        g->SetImageSize(c.Size);
        for (int i = 0; i < 40; ++i) g->GetItems()->Add(i % 3 ? "I" + std::to_string(i) : "a caption too wide", i);
        g->SetStartItem(2);
        // The slow reference answer: it walks the items from index 0, so where rectangles overlap
        // the lowest index wins.
        auto expected = [&](int X, int Y) {
            for (int i = 0; i < g->GetItems()->GetCount(); ++i) {
                TQXBarItem* item = g->GetItems()->GetItem(i);
                TRect text = item->GetTextRect();
                // The widening closes the gap between image and text: 2 above the text for large
                // images, 3 on both sides for small ones, whichever side the image is on.
                if (c.Size == isLarge) text.Top -= 2;
                else text.Left -= 3, text.Right += 3;
                if (PtInRect(text, TPoint(X, Y)) || PtInRect(item->GetImageRect(), TPoint(X, Y))) return i;
            }
            return -1;
        };
        int hits = 0;
        // The scan steps by single pixels along the axis on which items follow each other and by 7
        // across it. It starts 40 outside the window to reach scrolled-out items as well.
        for (int y = -40; y < c.H + 40; y += c.Align == baVertical ? 1 : 7)
            for (int x = -40; x < c.W + 40; x += c.Align == baVertical ? 7 : 1) {
                int want = expected(x, y);
                hits += want >= 0;
                ASSERT_EQ(g->GetOnItem(x, y), want) << x << "," << y;
            }
        // Without this check the test would also pass if both searches answered -1 everywhere.
        EXPECT_GT(hits, 0);
    }
}

// Sizes at the limits: form files refuse them, setters hold them, and the
// geometry of a great many groups and items runs in wide arithmetic instead
// of wrapping around.
TEST(BarGeometry, ValuesAtTheLimitsNeverOverflow) {
    for (const char* line : {"GroupCaptionHeight = 2147483647", "ItemSpacing = -2147483648", "Width = 2147483647",
                             "Font.Height = -2147483648"}) {
        SCOPED_TRACE(line);
        TOwned<TForm> form = MakeTestForm(300, 300);
        std::string text = std::string("object Form1: TForm\n  object Bar1: TQXBar\n    ") + line + "\n  end\nend\n";
        try {
            ReadComponentText(form.get(), text);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            std::string name = std::string(line).substr(0, std::string(line).find(' '));
            EXPECT_EQ(std::string(e.what()).find("Line 3: Error reading Bar1." + name + ": "), 0u) << e.what();
        }
    }

    auto h = MakeBar(90, 400, 0, 0);
    TQXBar* bar = h.Control;
    // Setters called from code do not raise an error but hold the value at the nearest limit, on
    // the negative side too.
    bar->SetGroupCaptionHeight(INT_MAX);
    EXPECT_EQ(bar->GetGroupCaptionHeight(), kMaxWindowSide);
    bar->SetItemSpacing(INT_MIN);
    EXPECT_EQ(bar->GetItemSpacing(), -kMaxWindowSide);
    bar->SetItemSpacing(kMaxWindowSide);
    bar->GetFont()->SetHeight(INT_MIN);
    EXPECT_EQ(bar->GetFont()->GetHeight(), -kMaxWindowSide);

    // 70,000 * 32,767 is 2,293,690,000, more than a 32-bit int can hold. A wrapped sum would turn
    // the first group's far negative bottom edge into a large positive one.
    Fill(bar, 70000, 0);  // 70,000 captions of 32,767 pixels
    TRect first = bar->GetGroups()->GetGroup(0)->GetBoundsRect();
    EXPECT_LT(first.Bottom, first.Top) << "squeezed to nothing, not wrapped into a huge group";
    EXPECT_EQ(bar->GetGroups()->GetGroup(69999)->GetCaptionRect(), TRect(0, 400 - kMaxWindowSide, 90, 400));

    TQXBarGroup* g = bar->GetGroups()->GetGroup(0);
    // The spacing alone puts item 99,999 more than 3.2 billion pixels down. Tops may be equal once
    // they reach a limit, but must never go back up, hence the check for greater or equal.
    for (int i = 0; i < 100000; ++i) g->GetItems()->Add("", i);
    int last = INT_MIN;
    for (int i : {0, 1, 1000, 40000, 99999}) {
        TRect r = g->GetItems()->GetItem(i)->GetImageRect();
        EXPECT_GE(r.Top, last) << i;
        last = r.Top;
    }
    EXPECT_TRUE(g->GetNextButtonVisible());
}

TEST(BarGeometry, RotatedFontFollowsTheGroupsFont) {
    auto h = MakeBar(90, 400, 1);
    // The pointer is fetched once and used to the end, so the test also relies on the rotated font
    // being updated in place and not replaced.
    TFont* rotated = h->GetRotatedGroupsFont();
    EXPECT_EQ(rotated->GetEscapement(), 900);
    TFont f;
    f.SetName("Arial");
    f.SetHeight(-13);
    f.SetStyle({fsBold, fsItalic});
    f.SetColor(clRed);
    f.SetCharset(HEBREW_CHARSET);
    h->SetGroupsFont(&f);
    EXPECT_EQ(rotated->GetName(), "Arial");
    EXPECT_EQ(rotated->GetHeight(), -13);
    EXPECT_TRUE(rotated->GetStyle().Contains(fsBold));
    EXPECT_TRUE(rotated->GetStyle().Contains(fsItalic));
    EXPECT_EQ(rotated->GetColor(), clRed);
    EXPECT_EQ(rotated->GetCharset(), HEBREW_CHARSET);
    // Taking over the new font's attributes must not disturb the rotation: 900 tenths of a degree,
    // a quarter turn.
    EXPECT_EQ(rotated->GetEscapement(), 900);
    h->GetGroupsFont()->SetStyle({});  // a change notification rebuilds it too
    EXPECT_FALSE(rotated->GetStyle().Contains(fsBold));
    EXPECT_EQ(rotated->GetHandle()->lfOutPrecision, OUT_CHARACTER_PRECIS);
}
