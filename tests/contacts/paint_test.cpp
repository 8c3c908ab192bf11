// Painting: the background, the no-items text, caption colours, lines, the
// focus frame, dividers and custom drawing.
#include "contactstest.h"

#include <gtest/gtest.h>

namespace {

TColor Rgb(TColor C) { return ColorToRGB(C); }

// The rightmost column of R holding a pixel near Color, or R.Left - 1.
int InkRight(TBitmap* B, const TRect& R, TColor Color) {
    // The strips are one pixel wide and tried from the right, so the first hit is the answer. With
    // no ink the result lies left of R, so it still compares as smaller than any real column.
    for (int x = R.Right - 1; x >= R.Left; --x)
        if (CountNear(B, TRect(x, R.Top, x + 1, R.Bottom), Color) > 0) return x;
    return R.Left - 1;
}

// Takes the focus away from the table to a second control on its form.
TQXContactsTable* Elsewhere(THosted<TQXContactsTable>& H) {
    // This only creates and places the control, five pixels below the table so that neither covers
    // the other; the callers move the focus themselves with SetFocus. The form is passed as owner,
    // so the pointer is not the test's to delete.
    auto* other = new TQXContactsTable(H.Form.get());
    other->SetParent(H.Form.get());
    other->SetBounds(0, H->GetTop() + H->GetHeight() + 5, 50, 20);
    return other;
}

}  // namespace

TEST(ContactsPaint, BackgroundIsTheColour) {
    auto h = MakeTable(300, 200);
    h->SetColor(clYellow);
    // One card keeps the no-items text out of the picture. It starts at (6, 6), so (2, 2) is
    // margin and (290, 190) is empty background.
    AddCards(h.Control, 1, 1);
    auto shot = Grab(h.Control);
    EXPECT_EQ(shot->GetPixel(290, 190), Rgb(clYellow));
    EXPECT_EQ(shot->GetPixel(2, 2), Rgb(clYellow));
}

TEST(ContactsPaint, NoItemsTextAndItsFocusRectangle) {
    auto h = MakeTable(200, 100);
    TCanvas measure;
    measure.SetFont(h->GetFont());
    TSize e = measure.TextExtent("No Items");
    // The text is centred with whole-number division: a text 50 wide in the 200 wide table gives
    // 75 to 125. Inflating by 2 makes it 73 to 127, and the focus rectangle is expected on the
    // outermost pixels of that box.
    TRect box((200 - e.cx) / 2, (100 - e.cy) / 2, (200 - e.cx) / 2 + e.cx, (100 - e.cy) / 2 + e.cy);
    InflateRect(box, 2, 2);
    TRect topEdge(box.Left, box.Top, box.Right, box.Top + 1);
    auto shot = Grab(h.Control);
    EXPECT_GT(CountNear(shot.get(), box, clSilver, 0x20), 0);
    EXPECT_EQ(CountNear(shot.get(), topEdge, clWhite, 0), topEdge.Width());

    Elsewhere(h);
    h->SetFocus();
    ASSERT_TRUE(h->Focused());
    shot = Grab(h.Control);
    // Dots are the edge pixels that are no longer white. For an edge of 54 pixels 27 are expected
    // and 26 to 28 accepted, so neither an odd width nor the pixel the pattern starts on matters.
    int dots = topEdge.Width() - CountNear(shot.get(), topEdge, clWhite, 0);
    EXPECT_GE(dots, topEdge.Width() / 2 - 1);  // every other pixel
    EXPECT_LE(dots, topEdge.Width() / 2 + 1);
    EXPECT_EQ(CountNear(shot.get(), TRect(box.Left - 2, box.Top - 2, box.Right + 2, box.Top - 1), clWhite, 0),
              box.Width() + 4);  // nothing outside it

    // The table still has the focus here, so an all-white picture shows that an empty text drops
    // the focus rectangle as well as the letters.
    h->SetNoItemsText("");
    shot = Grab(h.Control);
    EXPECT_EQ(CountNear(shot.get(), TRect(0, 0, 200, 100), clWhite, 0), 200 * 100);
    if (HasFailure()) SavePng(shot.get(), "contacts_no_items_empty");
}

TEST(ContactsPaint, CaptionColoursFollowSelectionFocusAndHideSelection) {
    struct TCase {
        bool Focused, HideSelection;
        TColor Band, Text;
    };
    // Only the last case changes the colours: HideSelection counts just while the table is
    // unfocused, and the selected card then looks like an unselected one.
    const TCase cases[] = {
        {true, false, clHighlight, clHighlightText},
        {true, true, clHighlight, clHighlightText},
        {false, false, clHighlight, clHighlightText},
        {false, true, clSilver, clBlue},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Focused ? "focused" : "unfocused") + (c.HideSelection ? ", hiding" : ""));
        auto h = MakeTable(300, 200);
        TQXContactsTable* other = Elsewhere(h);
        h->GetCaptionFont()->SetColor(clBlue);
        AddCard(h.Control, "Wwwwwwww", {"a=b"});
        AddCard(h.Control, "Wwwwwwww");
        // Only the first card is selected. The second is the control and must keep the plain
        // colours in all four cases.
        h->GetItems()->GetItemFromIndex(0)->SetSelected(true);
        h->SetHideSelection(c.HideSelection);
        if (c.Focused) h->SetFocus();
        else other->SetFocus();
        auto shot = Grab(h.Control);
        TRect band0 = h->GetItems()->GetItemFromIndex(0)->GetClientRect();
        // Only the top 16 pixels, the caption band, are examined. The pixel near its right end
        // tests the fill, and the count over the band tests the text colour.
        band0.Bottom = band0.Top + 16;
        TRect band1 = h->GetItems()->GetItemFromIndex(1)->GetClientRect();
        band1.Bottom = band1.Top + 16;
        EXPECT_EQ(shot->GetPixel(band0.Right - 2, band0.Top + 1), Rgb(c.Band));
        EXPECT_GT(CountNear(shot.get(), band0, c.Text, 0x30), 0);
        EXPECT_EQ(shot->GetPixel(band1.Right - 2, band1.Top + 1), Rgb(clSilver));
        EXPECT_GT(CountNear(shot.get(), band1, clBlue, 0x30), 0);
    }
}

TEST(ContactsPaint, LinesShowNamesAndTheirOwnValues) {
    auto h = MakeTable(300, 200);
    h->GetFont()->SetColor(clBlue);
    h->SetColumnWidth(200);
    // Names repeat but for case; each line shows its own value.
    TQXContactsTableItem* card = AddCard(h.Control, "c", {"n=1", "N=22222222", "a plain line that runs long"});
    auto shot = Grab(h.Control);
    TRect name0 = card->GetSubItemNameRect(0), edit0 = card->GetSubItemEditRect(0);
    TRect edit1 = card->GetSubItemEditRect(1), plain = card->GetSubItemNameRect(2);
    EXPECT_GT(CountNear(shot.get(), name0, clBlue, 0x30), 0);
    EXPECT_GT(CountNear(shot.get(), edit0, clBlue, 0x30), 0);
    // Had the second value been looked up by name without regard to case, both lines would show
    // the short "1" and end at about the same column. The margin of 20 pixels rules that out.
    EXPECT_GT(InkRight(shot.get(), edit1, clBlue), InkRight(shot.get(), edit0, clBlue) + 20);
    // The name starts 3 pixels in; a plain line runs across the name column.
    EXPECT_EQ(CountNear(shot.get(), TRect(name0.Left, name0.Top, name0.Left + 3, name0.Bottom), clBlue, 0x30), 0);
    // InkRight looks only inside the rectangle it is given, so this also needs the name rectangle
    // of a plain line to reach past the name column.
    EXPECT_GT(InkRight(shot.get(), plain, clBlue), name0.Right);
    if (HasFailure()) SavePng(shot.get(), "contacts_lines");
}

TEST(ContactsPaint, FocusFrameIsTheCheckerPatternInFontColourAndColour) {
    auto h = MakeTable(300, 200);
    TQXContactsTable* other = Elsewhere(h);
    h->SetColor(clYellow);
    h->GetFont()->SetColor(clRed);
    AddCards(h.Control, 2, 2);
    TQXContactsTableItem* focused = h->GetItems()->GetItemFromIndex(1);
    focused->SetFocused(true);
    h->SetFocus();
    auto shot = Grab(h.Control);
    TRect f = focused->GetClientRect();
    // The frame runs outside the card, its outer edge two pixels from the client rectangle.
    InflateRect(f, 2, 2);
    // Walks N pixels from (X0, Y0) in steps of (DX, DY). Each must be one of the two colours and
    // differ from the one before, so the pattern may start with either colour.
    auto checkEdge = [&](int X0, int Y0, int DX, int DY, int N) {
        TColor last = 0;
        for (int i = 0; i < N; ++i) {
            TColor p = shot->GetPixel(X0 + i * DX, Y0 + i * DY);
            EXPECT_TRUE(p == Rgb(clRed) || p == Rgb(clYellow)) << i;
            if (i) {
                EXPECT_NE(p, last) << i;
            }
            last = p;
        }
    };
    checkEdge(f.Left, f.Top, 1, 0, f.Width());
    checkEdge(f.Left, f.Bottom - 1, 1, 0, f.Width());
    // The corners were covered by the horizontal edges, so the upright ones start one pixel lower
    // and are two shorter.
    checkEdge(f.Left, f.Top + 1, 0, 1, f.Height() - 2);
    checkEdge(f.Right - 1, f.Top + 1, 0, 1, f.Height() - 2);
    // The other card has no frame; without the focus neither has.
    TRect g = h->GetItems()->GetItemFromIndex(0)->GetClientRect();
    EXPECT_EQ(shot->GetPixel(g.Left + 10, g.Top - 2), Rgb(clYellow));
    // The card itself stays marked as focused; moving the focus off the table is enough to remove
    // the frame.
    other->SetFocus();
    shot = Grab(h.Control);
    EXPECT_EQ(CountNear(shot.get(), TRect(f.Left, f.Top, f.Right, f.Top + 1), clYellow, 0), f.Width());
    if (HasFailure()) SavePng(shot.get(), "contacts_focus_frame");
}

TEST(ContactsPaint, DividersFollowEachColumn) {
    auto h = MakeTable(348, 200);
    AddCards(h.Control, 5, 4);
    h->SetDividersColor(clRed);
    auto shot = Grab(h.Control);
    // A card spans 6 to 106 and the divider follows 6 pixels later at 112, which repeats every 112
    // pixels. Each line is one pixel wide and leaves 6 pixels free above and below: rows 6 to 193
    // of 200.
    for (int x : {112, 224, 336}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(shot->GetPixel(x, 6), Rgb(clRed));
        EXPECT_EQ(shot->GetPixel(x, 193), Rgb(clRed));
        EXPECT_NE(shot->GetPixel(x, 5), Rgb(clRed));
        EXPECT_NE(shot->GetPixel(x, 194), Rgb(clRed));
        EXPECT_NE(shot->GetPixel(x + 1, 100), Rgb(clRed));
    }
    h->SetHScrollPosition(0);
    h->SetShowDividers(false);
    shot = Grab(h.Control);
    EXPECT_EQ(CountNear(shot.get(), TRect(0, 0, 348, 200), clRed, 0), 0);
}

TEST(ContactsPaint, CustomDrawingAndHeights) {
    auto h = MakeTable(300, 200);
    h->SetCustomDrawing(true);
    // With every card 30 high, the first takes rows 6 to 36 and, after a gap of 6, the second 42
    // to 72, as the rectangle below expects.
    h->SetOnItemHeight([](TObject*, TQXContactsTableItem*, int& H) { H = 30; });
    AddCards(h.Control, 2, 4);
    TQXContactsTableItem* second = h->GetItems()->GetItemFromIndex(1);
    EXPECT_EQ(second->GetClientRect(), TRect(6, 42, 106, 72));
    // Without OnDrawItem the default drawing runs, at the handler's height.
    auto shot = Grab(h.Control);
    EXPECT_EQ(shot->GetPixel(100, 43), Rgb(clSilver));

    std::vector<std::string> drawn;
    // The handler fills exactly the rectangle it gets. Right and bottom are exclusive, so (105,
    // 71) is the last lime pixel and row 72 stays untouched.
    h->SetOnDrawItem([&](TObject*, TCanvas* Canvas, TQXContactsTableItem* Item, TRect R) {
        drawn.push_back(Item->GetText());
        Canvas->GetBrush()->SetColor(clLime);
        Canvas->FillRect(R);
    });
    shot = Grab(h.Control);
    EXPECT_EQ(drawn, (std::vector<std::string>{"C0", "C1"}));
    EXPECT_EQ(shot->GetPixel(6, 42), Rgb(clLime));
    EXPECT_EQ(shot->GetPixel(105, 71), Rgb(clLime));
    EXPECT_NE(shot->GetPixel(105, 72), Rgb(clLime));
    // Not drawn: the handler is not called while custom drawing is off.
    drawn.clear();
    h->SetCustomDrawing(false);
    shot = Grab(h.Control);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(shot->GetPixel(100, 6 + 1), Rgb(clSilver));
}

TEST(ContactsPaint, OnlyCardsInViewAreDrawn) {
    auto h = MakeTable(200, 200);
    h->SetCustomDrawing(true);
    std::vector<std::string> drawn;
    h->SetOnDrawItem([&](TObject*, TCanvas*, TQXContactsTableItem* Item, TRect) { drawn.push_back(Item->GetText()); });
    AddCards(h.Control, 10, 4);  // five columns, two in view
    // The picture is not needed; Grab is called for the painting, which fills the list through the
    // handler.
    Grab(h.Control);
    EXPECT_EQ(drawn, (std::vector<std::string>{"C0", "C1", "C2", "C3"}));
    drawn.clear();
    // Columns start at 6 and repeat every 112, so the third covers 230 to 330 and, moved left by
    // 372, ends at -42, out of view. The fourth, from -30 to 70, is partly in view, and its cards
    // C6 and C7 must still be drawn.
    h->SetHScrollPosition(372);
    Grab(h.Control);
    EXPECT_EQ(drawn, (std::vector<std::string>{"C6", "C7", "C8", "C9"}));
}
