// Selection by mouse and keys, first-letter selection, entering and leaving,
// and card hints, driven through the platform's message path.
#include "contactstest.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Feeds mouse, key, focus, timer and wheel input to a table of cards and checks which card is
// selected, focused or hinted, what is painted and how far the table scrolls. The fixture gives
// the selection and the focus as one text and logs OnChanging and OnChange in the order they come.
// Hints depend on two timers which the tests fire by hand instead of waiting: timer 1 ends the
// pause and shows the hint, timer 2 hides it. The pointer has to be over a card before timer 1 is
// fired.
std::string TextOf(TQXContactsTableItem* Item) { return Item ? Item->GetText() : "nil"; }

// Five cards of four lines in a client 348 x 200: columns of two, two, one.
struct TTableFixture {
    std::vector<std::string> Log;  // outlives the table, whose handlers write here
    THosted<TQXContactsTable> H = MakeTable(348, 200);
    TQXContactsTable* T = H.Control;
    TTableFixture() {
        // The cards come before the handlers, so whatever adding them does is not logged.
        AddCards(T, 5, 4);
        // Leaves the bool alone, so the change goes ahead; tests that need a refusal put their own
        // handler in its place.
        T->SetOnChanging([this](TObject*, TQXContactsTableItem* Item, bool&) { Log.push_back("changing " + TextOf(Item)); });
        T->SetOnChange([this](TObject*, TQXContactsTableItem* Item) { Log.push_back("change " + TextOf(Item)); });
    }
    TQXContactsTableItem* Card(int I) { return T->GetItems()->GetItemFromIndex(I); }
    // The middle of a card's caption band.
    TPoint CaptionOf(int I) {
        // The caption band is 16 high, so 8 down is its middle, clear of the lines below it.
        TRect r = Card(I)->GetClientRect();
        return TPoint(r.Left + 50, r.Top + 8);
    }
    void Click(TPoint P, TMouseButton Button = mbLeft) {
        InputMouseMove(T, P.X, P.Y);
        InputMouseDown(T, P.X, P.Y, Button);
        InputMouseUp(T, P.X, P.Y, Button);
    }
    void Key(uint16_t K) { InputKey(T, K); }
    // Selected card first, focused card second: "nil/C2" means nothing selected and C2 focused.
    std::string State() { return TextOf(T->GetSelected()) + "/" + TextOf(T->GetFocused()); }
};

}  // namespace

// ---------------------------------------------------------------- mouse

TEST(ContactsMouse, ClickSelectsAndFocusesEmptySpaceClears) {
    TTableFixture f;
    f.Click(f.CaptionOf(2));
    EXPECT_EQ(f.State(), "C2/C2");
    EXPECT_TRUE(f.T->Focused());
    // The question comes before the report, and one click asks once.
    EXPECT_EQ(f.Log, (std::vector<std::string>{"changing C2", "change C2"}));
    f.Log.clear();
    // The second card of a column ends at 6 + 80 + 6 + 80 = 172, so at 190 there is no card.
    f.Click(TPoint(107, 190));  // between the cards
    EXPECT_EQ(f.State(), "nil/C2");  // the focused card stays
    EXPECT_EQ(f.Log, (std::vector<std::string>{"changing nil", "change nil"}));
    // A refused change keeps everything as it was.
    f.T->SetOnChanging([](TObject*, TQXContactsTableItem*, bool& Allow) { Allow = false; });
    // A refusal holds back the focus too: C4 gets neither selection nor focus.
    f.Click(f.CaptionOf(4));
    EXPECT_EQ(f.State(), "nil/C2");
}

TEST(ContactsMouse, RightClickSelectsOnlyWhenAskedAndNeverEdits) {
    TTableFixture f;
    TRect line = f.Card(1)->GetSubItemRect(0);
    // Over the value of a line, where a left click would open an editor.
    f.Click(TPoint(line.Left + 60, line.Top + 5), mbRight);
    EXPECT_EQ(f.State(), "C1/C1");
    EXPECT_EQ(f.T->GetEditor(), nullptr);
    f.T->SetRightClickSelect(false);
    f.Click(f.CaptionOf(3), mbRight);
    EXPECT_EQ(f.State(), "C1/C1");
    // With the option off, the right button does not clear the selection on empty space either.
    f.Click(TPoint(107, 190), mbRight);
    EXPECT_EQ(f.State(), "C1/C1");
}

TEST(ContactsMouse, DoubleClickDoesNotChangeTheSelection) {
    TTableFixture f;
    f.Click(f.CaptionOf(0));
    TPoint p = f.CaptionOf(3);
    InputMouseMove(f.T, p.X, p.Y);
    // Stands in for the press, so the table sees a double click with no ordinary press on C3
    // before it. The release that follows must not select or edit.
    InputDblClick(f.T, p.X, p.Y);
    InputMouseUp(f.T, p.X, p.Y);
    EXPECT_EQ(f.State(), "C0/C0");
    EXPECT_EQ(f.T->GetEditor(), nullptr);  // released outside the selected card
}

TEST(ContactsMouse, CursorShowsTheBeamOverEditableLines) {
    TTableFixture f;
    std::vector<int> asked;
    f.T->SetOnEditingSubItem([&](TObject*, TQXContactsTableItem* Item, int SubItem, bool& CanEdit) {
        asked.push_back(SubItem);
        CanEdit = CanEdit && !(Item->GetIndex() == 1 && SubItem == 2);
    });
    struct TCase {
        int Card, Line;  // line -1: the caption
        TCursor Want;
    };
    const TCase cases[] = {{0, 0, crIBeam}, {0, -1, crDefault}, {1, 2, crDefault}, {1, 3, crIBeam}};
    for (const TCase& c : cases) {
        // Thirty pixels in and five down: within the 16 pixels of the caption or of the line,
        // whichever rectangle was taken.
        TRect r = c.Line < 0 ? f.Card(c.Card)->GetClientRect() : f.Card(c.Card)->GetSubItemRect(c.Line);
        InputMouseMove(f.T, r.Left + 30, r.Top + 5);
        EXPECT_EQ(f.T->GetCursor(), c.Want) << c.Card << ":" << c.Line;
    }
    // One question for each of the three lines, in the order of the moves; the caption is not a
    // line and asks none.
    EXPECT_EQ(asked, (std::vector<int>{0, 2, 3}));
    InputMouseMove(f.T, 107, 190);
    EXPECT_EQ(f.T->GetCursor(), crDefault);
    // The first line showed the beam before; with ReadOnly it must not.
    f.T->SetReadOnly(true);
    TRect r = f.Card(0)->GetSubItemRect(0);
    InputMouseMove(f.T, r.Left + 30, r.Top + 5);
    EXPECT_EQ(f.T->GetCursor(), crDefault);
}

// ---------------------------------------------------------------- keys

TEST(ContactsKeys, MovesStayWithinTheList) {
    struct TCase {
        const char* Start;  // the focused card before the key, or "nil"
        uint16_t Key;
        const char* Want;
    };
    // The columns are C0 C1, C2 C3 and C4. Up and Down go through the list and so cross columns, a
    // page is three cards here (C0 to C3, C4 back to C1), and Left and Right keep the row where
    // they can. With no card focused, Up and Down start at C0 while Left does nothing.
    const TCase cases[] = {
        {"C0", VK_DOWN, "C1"},  {"C4", VK_DOWN, "C4"},  {"C0", VK_UP, "C0"},   {"C3", VK_UP, "C2"},
        {"C3", VK_NEXT, "C4"},  {"C0", VK_NEXT, "C3"},  {"C1", VK_PRIOR, "C0"}, {"C4", VK_PRIOR, "C1"},
        {"C2", VK_HOME, "C0"},  {"C2", VK_END, "C4"},   {"nil", VK_DOWN, "C0"}, {"nil", VK_UP, "C0"},
        {"C3", VK_LEFT, "C1"},  {"C1", VK_RIGHT, "C3"}, {"C0", VK_LEFT, "C0"},  {"C4", VK_RIGHT, "C4"},
        {"C2", VK_RIGHT, "C4"}, {"nil", VK_LEFT, "nil"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Start) + " key " + std::to_string(c.Key));
        TTableFixture f;
        f.T->SetFocus();
        // The digit behind the C is the index: "C3" gives '3' - '0' = 3. Good for names of one
        // digit.
        f.T->SetFocused(std::string(c.Start) == "nil" ? nullptr : f.Card(c.Start[1] - '0'));
        bool moves = std::string(c.Want) != c.Start;
        f.Key(c.Key);
        EXPECT_EQ(TextOf(f.T->GetFocused()), c.Want);
        // A key that moves also selects. Where the focus stays, the selection is left unchecked,
        // since the setup focused the card without selecting it.
        if (moves) {
            EXPECT_EQ(TextOf(f.T->GetSelected()), c.Want);
        }
    }
}

TEST(ContactsKeys, LeftAndRightTakeTheNearestTopTheEarlierOnATie) {
    auto h = MakeTable(400, 200);
    TQXContactsTable* t = h.Control;
    t->SetCustomDrawing(true);
    // Column 0: tops 6, 56, 106; column 1: 6, 81 (heights 44 and 100).
    const int heights[] = {44, 44, 44, 69, 100};
    t->SetOnItemHeight([&](TObject*, TQXContactsTableItem* Item, int& H) { H = heights[Item->GetIndex()]; });
    AddCards(t, 5, 0);
    // The distances below hold for this layout alone, so the test stops here if the cards fall
    // otherwise.
    ASSERT_EQ(t->GetItems()->GetItemFromIndex(4)->GetColumn(), 1);
    ASSERT_EQ(t->GetItems()->GetItemFromIndex(4)->GetTop(), 81);
    auto card = [&](int I) { return t->GetItems()->GetItemFromIndex(I); };
    EXPECT_EQ(t->GetRightItem(card(0)), card(3));
    EXPECT_EQ(t->GetRightItem(card(1)), card(4));  // 56: 50 from 6, 25 from 81
    // The top at 106 is 100 away from 6 and 25 away from 81.
    EXPECT_EQ(t->GetRightItem(card(2)), card(4));
    EXPECT_EQ(t->GetLeftItem(card(4)), card(1));   // 81: 25 from 56 and from 106, the earlier
    EXPECT_EQ(t->GetLeftItem(card(3)), card(0));
    // No column on that side gives nil, and so does asking from no card.
    EXPECT_EQ(t->GetLeftItem(card(0)), nullptr);
    EXPECT_EQ(t->GetRightItem(card(4)), nullptr);
    EXPECT_EQ(t->GetLeftItem(nullptr), nullptr);
}

TEST(ContactsKeys, ArrowsAreTheTablesOwnAndAnEmptyTableIgnoresKeys) {
    TTableFixture f;
    // An answer of 1 claims the key for the table; otherwise the form would use the arrows to move
    // between controls. Page Down and Tab are not claimed.
    EXPECT_EQ(f.T->Perform(CM_WANTSPECIALKEY, VK_LEFT, 0), 1);
    EXPECT_EQ(f.T->Perform(CM_WANTSPECIALKEY, VK_DOWN, 0), 1);
    EXPECT_EQ(f.T->Perform(CM_WANTSPECIALKEY, VK_NEXT, 0), 0);
    EXPECT_EQ(f.T->Perform(CM_WANTSPECIALKEY, VK_TAB, 0), 0);
    f.T->GetItems()->Clear();
    f.T->SetFocus();
    // Clearing the items may itself report a change, so the log starts empty for the keys.
    f.Log.clear();
    for (uint16_t k : {VK_DOWN, VK_END, VK_LEFT, VK_NEXT}) f.Key(k);
    EXPECT_TRUE(f.Log.empty());
}

TEST(ContactsKeys, ARefusedChangeRefocusesTheStillSelectedCard) {
    TTableFixture f;
    f.T->SetFocus();
    f.Card(1)->SetSelected(true);
    f.T->SetFocused(f.Card(1));
    f.T->SetOnChanging([](TObject*, TQXContactsTableItem*, bool& Allow) { Allow = false; });
    // Down heads for C2, but the selection cannot follow, so the focus returns to C1 and the two
    // stay together.
    f.Key(VK_DOWN);
    EXPECT_EQ(f.State(), "C1/C1");
    f.Card(1)->SetSelected(false);  // refused too
    // The refusal is lifted for one step, to get to a state with C1 focused and nothing selected.
    f.T->SetOnChanging(nullptr);
    f.Card(1)->SetSelected(false);
    f.T->SetOnChanging([](TObject*, TQXContactsTableItem*, bool& Allow) { Allow = false; });
    f.Key(VK_DOWN);  // nothing selected afterwards: the focus stays
    EXPECT_EQ(f.State(), "nil/C1");
}

TEST(ContactsKeys, SelectByFirstLetter) {
    struct TCase {
        std::vector<std::string> Captions;
        char Letter;
        const char* Want;
    };
    // The first card in list order whose initial is not below the letter, both taken in upper case
    // and compared as bytes. For 'd', A and B are below D and E is not, so Evans is taken. For '1'
    // (49), '#' is 35 and '4' is 52. The byte C3 must count as 195 and not as a negative char, or
    // it would come before Z.
    const TCase cases[] = {
        {{"Adams", "Baker", "Evans"}, 'd', "Evans"},
        {{"Adams", "Baker", "Evans"}, 'z', "nil"},
        {{"Adams", "Baker", "Evans"}, 'B', "Baker"},
        {{"Adams", "Baker", "Evans"}, 'a', "Adams"},
        {{"", "bob", "Carl"}, 'a', "bob"},                     // an empty caption has no initial
        {{"#tag", "42", "Zed"}, '1', "42"},                    // the digits button
        {{"Zed", "\xC3\x89mile"}, 'z', "Zed"},
        {{"Young", "\xC3\x89mile"}, 'z', "\xC3\x89mile"},      // bytes above 127 come after Z
        {{"[x]", "adams"}, 'a', "[x]"},                        // '[' is after 'A' as a byte
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(1, c.Letter) + " in " + c.Captions.back());
        auto h = MakeTable(300, 200);
        for (const std::string& s : c.Captions) AddCard(h.Control, s);
        // Starts with no focused card, so that "nil" can be expected for the focus as well when no
        // caption matches.
        h->SetFocused(nullptr);
        h->SelectByFirstLetter(c.Letter);
        EXPECT_EQ(TextOf(h->GetSelected()), c.Want);
        EXPECT_EQ(TextOf(h->GetFocused()), c.Want);
    }
}

// ---------------------------------------------------------------- entering and leaving

TEST(ContactsFocus, EnteringAndLeavingRepaintTheSelectionAndFrame) {
    TTableFixture f;
    // Something else on the form that can hold the focus.
    auto* other = new TQXContactsTable(f.H.Form.get());
    other->SetParent(f.H.Form.get());
    other->SetBounds(0, 260, 50, 20);
    f.T->SetHideSelection(true);
    f.Card(0)->SetSelected(true);
    other->SetFocus();
    TRect band = f.Card(0)->GetClientRect();
    // The picture covers the whole widget, frame included, while card rectangles count from the
    // client area. Half the difference is one side of the frame, which at() adds to both
    // coordinates.
    int border = (f.T->GetWidth() - f.T->GetClientWidth()) / 2;
    // What the window shows: only what was invalidated is painted again.
    auto shown = [&] { return static_cast<QWidget*>(f.T->NativeWidget())->grab().toImage(); };
    auto at = [&](const QImage& Image, int X, int Y) {
        QRgb p = Image.pixel(border + X, border + Y);
        // QRgb holds red above green above blue, TColor has red in the lowest byte: red 12, green
        // 34, blue 56 in hex give 563412.
        return TColor(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16);
    };
    // A spot in the top right corner of the caption band, away from the caption's text. Silver
    // means selected but without the focus.
    EXPECT_EQ(at(shown(), band.Right - 2, band.Top + 1), ColorToRGB(clSilver));
    f.T->SetFocus();
    QImage focused = shown();
    EXPECT_EQ(at(focused, band.Right - 2, band.Top + 1), ColorToRGB(clHighlight));
    // Two pixels outside the card's corner, where the background is white unless the focus frame
    // is drawn.
    EXPECT_NE(at(focused, band.Left - 2, band.Top - 2), ColorToRGB(clWhite));  // the focus frame
    other->SetFocus();
    QImage left = shown();
    EXPECT_EQ(at(left, band.Right - 2, band.Top + 1), ColorToRGB(clSilver));
    EXPECT_EQ(at(left, band.Left - 2, band.Top - 2), ColorToRGB(clWhite));
    // An empty table repaints whole: the no-items text gets its focus rectangle.
    f.T->GetItems()->Clear();
    // Counts the black pixels of the client area. Text can be black too, so the count tells
    // something only against one taken before.
    auto dark = [&](const QImage& Image) {
        int n = 0;
        for (int x = 0; x < f.T->GetClientWidth(); ++x)
            for (int y = 0; y < f.T->GetClientHeight(); ++y) n += at(Image, x, y) == ColorToRGB(clBlack) ? 1 : 0;
        return n;
    };
    int before = dark(shown());
    f.T->SetFocus();
    // The margin of 20 asks for more than a few stray pixels, without fixing how the rectangle is
    // drawn.
    EXPECT_GT(dark(shown()), before + 20);
}

// ---------------------------------------------------------------- hints

namespace {
struct THintFixture : TTableFixture {
    THintFixture() {
        T->SetItemsHints(true);
        // The base fixture is built first, so the five cards exist.
        for (int i = 0; i < 5; ++i) Card(i)->SetHint("Hint of C" + std::to_string(i));
    }
    void MoveTo(int I) {
        TPoint p = CaptionOf(I);
        TPoint s = T->ClientToScreen(p);
        // Moves the real cursor as well as sending the message, because the timer and the placing
        // of the hint go by the cursor's position on the screen.
        SetCursorPos(s.X, s.Y);
        InputMouseMove(T, p.X, p.Y);
    }
    bool Showing() { return T->GetHintWindow()->IsHintShowing(); }
};
}  // namespace

TEST(ContactsHints, ShowAfterThePauseBelowThePointerAndHideAfterTheirTime) {
    THintFixture f;
    f.MoveTo(1);
    EXPECT_EQ(f.T->GetHintItem(), f.Card(1));
    EXPECT_FALSE(f.Showing());
    FireTimer(f.T, 1);
    ASSERT_TRUE(f.Showing());
    THintWindow* w = f.T->GetHintWindow();
    EXPECT_EQ(w->GetCaption(), "Hint of C1");
    TPoint cursor;
    GetCursorPos(cursor);
    EXPECT_EQ(w->GetLeft(), cursor.X);
    // With the cursor at (300, 200), the window's corner is at (300, 232).
    EXPECT_EQ(w->GetTop(), cursor.Y + 32);
    FireTimer(f.T, 2);
    EXPECT_FALSE(f.Showing());
    // Moving to another card starts over; leaving the table hides it.
    f.MoveTo(2);
    FireTimer(f.T, 1);
    EXPECT_EQ(w->GetCaption(), "Hint of C2");
    InputMouseLeave(f.T);
    EXPECT_FALSE(f.Showing());
    EXPECT_EQ(f.T->GetHintItem(), nullptr);
    // A tick that comes after the pointer has left must not bring the hint back.
    FireTimer(f.T, 1);
    EXPECT_FALSE(f.Showing());
}

TEST(ContactsHints, OnlyForAnActiveFormWithNoEditorAndWhenTheCardWantsOne) {
    THintFixture f;
    f.MoveTo(1);
    TOwned<TForm> front = MakeTestForm(50, 50);  // now the active form
    FireTimer(f.T, 1);
    EXPECT_FALSE(f.Showing());
    front.reset();
    f.H.Form->Activate();
    f.MoveTo(0);
    FireTimer(f.T, 1);
    // Shows that hints work again with the form active, so the refusals below have their own
    // causes.
    EXPECT_TRUE(f.Showing());
    // Hides the hint again; otherwise the next check would find the old one.
    FireTimer(f.T, 2);

    ASSERT_TRUE(f.Card(1)->EditSubItem(0));
    f.MoveTo(1);
    FireTimer(f.T, 1);
    EXPECT_FALSE(f.Showing());
    // Closes the editor, which would hold back the hints of the next cases too.
    f.T->HideItemEditor(false);

    f.Card(3)->SetShowHint(false);
    f.MoveTo(3);
    FireTimer(f.T, 1);
    EXPECT_FALSE(f.Showing());
    f.Card(4)->SetHint("");
    f.MoveTo(4);
    FireTimer(f.T, 1);
    EXPECT_FALSE(f.Showing());
    // Without ItemsHints no timer is started by a move (a stray tick still
    // finds the card under the pointer).
    f.T->SetItemsHints(false);
    f.MoveTo(2);
    // The card under the pointer is still tracked although hints are off.
    EXPECT_EQ(f.T->GetHintItem(), f.Card(2));
}

TEST(ContactsHints, TheHandlerDecidesTextWidthAndWhetherToShow) {
    THintFixture f;
    f.T->SetMaxItemHintWidth(5);
    // Widths below 20 are raised to 20, in the property here and in the handler's answer below.
    EXPECT_EQ(f.T->GetMaxItemHintWidth(), 20);
    std::vector<int> widths;
    f.T->SetOnItemHint([&](TObject*, TQXContactsTableItem* Item, std::string& Hint, int& MaxWidth, bool& Show) {
        widths.push_back(MaxWidth);
        Hint = "Call " + Item->GetText() + " about the long overdue invoice";
        MaxWidth = 3;  // taken as 20
        Show = Item->GetIndex() != 2;
    });
    f.MoveTo(1);
    FireTimer(f.T, 1);
    ASSERT_TRUE(f.Showing());
    THintWindow* w = f.T->GetHintWindow();
    EXPECT_EQ(w->GetCaption(), "Call C1 about the long overdue invoice");
    // The sizes come from the hint window itself, so the test does not depend on a font: one for
    // the narrow limit, one wide enough for a single line.
    TRect twenty = w->CalcHintRect(20, w->GetCaption(), nullptr);
    TRect wide = w->CalcHintRect(1000, w->GetCaption(), nullptr);
    EXPECT_EQ(w->GetWidth(), twenty.Width());
    EXPECT_GT(w->GetHeight(), 3 * wide.Height());  // a word to a line
    // The handler is offered the limit already raised to 20 and is asked once per hint. This has
    // to come before the move to C2, which asks again.
    EXPECT_EQ(widths, std::vector<int>{20});
    f.MoveTo(2);
    FireTimer(f.T, 1);
    EXPECT_FALSE(f.Showing());
}

TEST(ContactsHints, KeysAndPressesHideTheHint) {
    THintFixture f;
    f.MoveTo(1);
    FireTimer(f.T, 1);
    ASSERT_TRUE(f.Showing());
    f.T->SetFocus();
    f.Key(VK_DOWN);
    EXPECT_FALSE(f.Showing());
    // The card is forgotten as well, so a move over the same card can start the pause anew.
    EXPECT_EQ(f.T->GetHintItem(), nullptr);
    f.MoveTo(1);
    FireTimer(f.T, 1);
    ASSERT_TRUE(f.Showing());
    TPoint p = f.CaptionOf(1);
    InputMouseDown(f.T, p.X, p.Y);
    InputMouseUp(f.T, p.X, p.Y);
    EXPECT_FALSE(f.Showing());
}

TEST(ContactsHintsBadInput, TimersAndHintsOfGoneCardsAndTables) {
    THintFixture f;
    f.MoveTo(1);
    FireTimer(f.T, 1);
    ASSERT_TRUE(f.Showing());
    f.Card(1)->Delete();  // the card under the hint goes: the hint with it
    EXPECT_FALSE(f.Showing());
    EXPECT_EQ(f.T->GetHintItem(), nullptr);
    // Late ticks of both timers after the card has gone. Nothing is compared afterwards; they must
    // just not touch the deleted card.
    FireTimer(f.T, 1);
    FireTimer(f.T, 2);
    // The table goes with a hint showing and both timers running.
    f.MoveTo(2);
    FireTimer(f.T, 1);  // shown, with the hide timer running
    ASSERT_TRUE(f.Showing());
    f.H.Form.reset();
    // Handles what is still queued for the destroyed table. From here on T and the cards must not
    // be used.
    Pump();
}

// ---------------------------------------------------------------- the wheel

TEST(ContactsWheel, ANotchScrollsAColumnUnlessAHandlerTakesIt) {
    auto h = MakeTable(200, 200);
    AddCards(h.Control, 10, 4);
    h->Perform(WM_HSCROLL, SB_PAGERIGHT, 0);
    // In a table this narrow a page is one column, so this measures the column step that the wheel
    // is compared with.
    const int column = h->GetHScrollPosition();
    ASSERT_GT(column, 0);
    h->SetHScrollPosition(0);
    InputMouseWheel(h.Control, 50, 50, -120);
    EXPECT_EQ(h->GetHScrollPosition(), column);
    InputMouseWheel(h.Control, 50, 50, -240);
    // A turn of 240 is two notches, which makes three columns with the one before.
    EXPECT_EQ(h->GetHScrollPosition(), 3 * column);
    // Four turns of 30 add up to one notch of 120 the other way, from three columns to two. The
    // table has to collect the parts, as none of them is a notch by itself.
    for (int i = 0; i < 4; ++i) InputMouseWheel(h.Control, 50, 50, 30, {}, true);  // a touchpad's fine turns
    EXPECT_EQ(h->GetHScrollPosition(), 2 * column);
    bool take = true;
    // What the handler says decides: True leaves the position at two columns, False lets the next
    // notch go back to one.
    h->SetOnMouseWheel([&](TObject*, TShiftState, int, TPoint, bool& Handled) { Handled = take; });
    InputMouseWheel(h.Control, 50, 50, 120);
    EXPECT_EQ(h->GetHScrollPosition(), 2 * column);
    take = false;
    InputMouseWheel(h.Control, 50, 50, 120);
    EXPECT_EQ(h->GetHScrollPosition(), column);
    // The handler refers to take, which is destroyed before the table, so it is removed first.
    h->SetOnMouseWheel(nullptr);
}
