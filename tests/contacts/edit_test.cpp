// In-place editing of a card's line: opening by click and by code, the
// editor's keys, storing, handlers that change or delete what they are told
// about, and stale close requests.
#include "contactstest.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Edits lines of cards in a table on a real form, by synthetic input and by direct calls, and
// compares the open editor, the stored lines and the handler's log with what is wanted. The usual
// path is to open an edit by a click or EditSubItem, set the editor's text, end the edit and read
// the line back. EndEdit and HideItemEditor take effect at once, while Enter and Escape in the
// editor post a close request, so Pump has to run before its result can be seen. The fixture
// supplies two cards, Ann with three lines and Bob with one.
struct TEditFixture {
    std::vector<std::string> Log;  // outlives the table, whose handlers write here
    THosted<TQXContactsTable> H = MakeTable(348, 200);
    // Taken from H, as Ann and Bob are then made from T, so these members must stay in this order.
    // The pointers own nothing and dangle once the form is destroyed.
    TQXContactsTable* T = H.Control;
    TQXContactsTableItem* Ann = AddCard(T, "Ann", {"Tel=123", "note", "Mail=ann@example.org"});
    TQXContactsTableItem* Bob = AddCard(T, "Bob", {"Tel=456"});
    TEditFixture() {
        // Set after the cards are in. It receives the value without the name, so storing 555 in
        // "Tel=123" logs "Ann:0=555". It captures this, so a fixture must stay where it was built.
        T->SetOnEditedSubItem([this](TObject*, TQXContactsTableItem* Item, int SubItem, std::string& Text) {
            Log.push_back(Item->GetText() + ":" + std::to_string(SubItem) + "=" + Text);
        });
    }
    // A point inside line K of a card, X pixels into its edit rectangle.
    TPoint OnLine(TQXContactsTableItem* Item, int K, int X = 4) {
        // For a pair the edit rectangle covers the value alone, so X counts from the value's left
        // edge and not from the name.
        TRect e = Item->GetSubItemEditRect(K);
        return TPoint(e.Left + X, e.Top + e.Height() / 2);
    }
    // Sends a whole click, since the press selects the card and the release is what opens an
    // editor. P is worked out before the press, from the layout as it stands then.
    void Click(TPoint P, TMouseButton Button = mbLeft) {
        InputMouseMove(T, P.X, P.Y);
        InputMouseDown(T, P.X, P.Y, Button);
        InputMouseUp(T, P.X, P.Y, Button);
    }
    std::string Lines(TQXContactsTableItem* Item) {
        std::string s = Item->GetSubItems()->GetText();
        // Each round shortens the text by one break and puts in nothing that could match again, so
        // the loop ends. GetText closes every line with a break, hence the bar at the end:
        // "Tel=456\r\n" becomes "Tel=456|", and a card without lines gives "".
        for (size_t p; (p = s.find("\r\n")) != std::string::npos;) s.replace(p, 2, "|");
        return s;
    }
};

}  // namespace

// ---------------------------------------------------------------- opening

TEST(ContactsEdit, AClickOnALineOpensItsValueWithTheCaretThere) {
    TEditFixture f;
    f.T->SetColumnWidth(200);  // values 130 wide
    f.Click(f.OnLine(f.Ann, 2, 1));
    ASSERT_EQ(f.T->GetSelected(), f.Ann);
    TQXCTEditor* e = f.T->GetEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(f.T->GetEditing());
    EXPECT_TRUE(f.Ann->GetEdited());
    EXPECT_EQ(f.T->GetEditItem(), f.Ann);
    EXPECT_EQ(f.T->GetEditSubItemIndex(), 2);
    EXPECT_EQ(e->GetText(), "ann@example.org");
    TRect r = f.Ann->GetSubItemEditRect(2);
    // The editor starts 2 pixels left of the edit rectangle and stops 1 short of its right edge,
    // so it is 1 wider than the value: 131 for a value of 130. It is 2 lower in height, leaving a
    // pixel free above and below.
    EXPECT_EQ(e->GetBoundsRect(), TRect(r.Left - 2, r.Top + 1, r.Right - 1, r.Bottom - 1));
    EXPECT_EQ(e->GetColor(), f.T->GetColor());
    EXPECT_TRUE(e->GetFont()->SameAs(*f.T->GetFont()));
    EXPECT_TRUE(e->Focused());
    EXPECT_EQ(e->GetSelStart(), 0);  // clicked before the first letter
    EXPECT_EQ(e->GetSelLength(), 0);

    // Further along the line, the caret follows the click.
    int last = 0;
    // The press ends the edit that is open and the release opens another, so the editor must be
    // fetched anew after each click. With last starting at 0, even the first click has to land
    // behind the first letter.
    for (int x : {10, 25, 40}) {
        f.Click(f.OnLine(f.Ann, 2, x));
        e = f.T->GetEditor();
        ASSERT_NE(e, nullptr);
        EXPECT_GT(e->GetSelStart(), last) << x;
        // Strictly inside the text of 15 characters: a caret that simply jumped to the end would
        // pass the check above on the first click.
        EXPECT_LT(e->GetSelStart(), int(e->GetText().size()));
        last = e->GetSelStart();
    }
    // A plain line edits its whole text; a click past its end puts the caret there.
    TRect plain = f.Ann->GetSubItemEditRect(1);
    // Two pixels inside the right edge is still on the line but well behind the four letters of
    // "note", so the caret is expected at 4.
    f.Click(TPoint(plain.Right - 2, plain.Top + 5));
    e = f.T->GetEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetText(), "note");
    EXPECT_EQ(e->GetSelStart(), 4);
    EXPECT_EQ(e->GetBoundsRect().Left, plain.Left - 2);
}

TEST(ContactsEdit, TheEditorTakesTheFocusWithoutTheTableExiting) {
    TEditFixture f;
    int exits = 0, enters = 0;
    f.T->SetOnExit([&](TObject*) { ++exits; });
    f.T->SetOnEnter([&](TObject*) { ++enters; });
    f.Click(f.OnLine(f.Bob, 0));
    // The click brings the focus into the table once. The editor taking it over from there must
    // not count as a second entry.
    EXPECT_EQ(enters, 1);
    ASSERT_NE(f.T->GetEditor(), nullptr);
    EXPECT_TRUE(f.T->GetEditor()->Focused());
    EXPECT_EQ(exits, 0);
    // The form goes on naming the table as its active control while the editor inside it holds the
    // focus; that is why OnExit has no cause to run.
    EXPECT_EQ(f.H.Form->GetActiveControl(), f.T);
    InputKey(f.T->GetEditor(), VK_RETURN, {}, "\r");
    Pump();
    EXPECT_EQ(f.T->GetEditor(), nullptr);
    EXPECT_TRUE(f.T->Focused());  // the focus comes back to the table
    EXPECT_EQ(exits, 0);
}

TEST(ContactsEdit, ReadOnlySelectsButOpensNothingAndCodeStillEdits) {
    TEditFixture f;
    f.T->SetReadOnly(true);
    f.Click(f.OnLine(f.Ann, 0));
    EXPECT_EQ(f.T->GetSelected(), f.Ann);
    EXPECT_EQ(f.T->GetEditor(), nullptr);
    // ReadOnly holds back the mouse, not the program: the same line that a click left closed opens
    // by a call.
    EXPECT_TRUE(f.Ann->EditSubItem(0));
    ASSERT_NE(f.T->GetEditor(), nullptr);
    f.T->GetEditor()->SetText("999");
    // The property is True already, so the setter has to close the editor even when the value does
    // not change. "999" is dropped with it.
    f.T->SetReadOnly(true);  // closes without storing
    EXPECT_EQ(f.T->GetEditor(), nullptr);
    EXPECT_EQ(f.Lines(f.Ann), "Tel=123|note|Mail=ann@example.org|");
}

TEST(ContactsEdit, ReleasesOutsideALineOrTheSelectedCardOpenNothing) {
    TEditFixture f;
    TRect card = f.Ann->GetClientRect();
    f.Click(TPoint(card.Left + 10, card.Top + 4));  // the caption
    EXPECT_EQ(f.T->GetSelected(), f.Ann);
    EXPECT_EQ(f.T->GetEditor(), nullptr);
    // Pressed on Bob, refused, released on Bob's line: Ann stays selected and
    // nothing of Ann's opens.
    f.T->SetOnChanging([](TObject*, TQXContactsTableItem*, bool& Allow) { Allow = false; });
    // The press asks to select Bob and is refused. The release then falls on a line of a card that
    // is not selected, which must not open an editor.
    f.Click(f.OnLine(f.Bob, 0));
    EXPECT_EQ(f.T->GetSelected(), f.Ann);
    EXPECT_EQ(f.T->GetEditor(), nullptr);
    f.T->SetOnEditingSubItem([](TObject*, TQXContactsTableItem*, int SubItem, bool& CanEdit) { CanEdit = SubItem != 0; });
    f.Click(f.OnLine(f.Ann, 0));
    EXPECT_EQ(f.T->GetEditor(), nullptr);
    f.Click(f.OnLine(f.Ann, 1));
    EXPECT_NE(f.T->GetEditor(), nullptr);
}

// ---------------------------------------------------------------- keys and storing

TEST(ContactsEdit, EnterStoresEscapeDiscards) {
    TEditFixture f;
    ASSERT_TRUE(f.Ann->EditSubItem(0));
    TQXCTEditor* e = f.T->GetEditor();
    e->SetText("555");
    InputKey(e, VK_RETURN, {}, "\r");
    // The key is still being handled by this very editor when InputKey returns, so the object has
    // to be there until the posted request is dispatched.
    EXPECT_EQ(f.T->GetEditor(), e);  // closed from the message loop
    Pump();
    EXPECT_EQ(f.T->GetEditor(), nullptr);
    EXPECT_FALSE(f.T->GetEditing());
    EXPECT_FALSE(f.Ann->GetEdited());
    EXPECT_EQ(f.Lines(f.Ann), "Tel=555|note|Mail=ann@example.org|");
    // One entry for one stored edit, holding the new value without "Tel=".
    EXPECT_EQ(f.Log, std::vector<std::string>{"Ann:0=555"});

    // A line without "=" is found by its whole text.
    ASSERT_TRUE(f.Ann->EditSubItemByName("note"));
    f.T->GetEditor()->SetText("lost");
    InputKey(f.T->GetEditor(), VK_ESCAPE);
    Pump();
    EXPECT_EQ(f.T->GetEditor(), nullptr);
    EXPECT_EQ(f.Lines(f.Ann), "Tel=555|note|Mail=ann@example.org|");
    // Escape drops the text before the handler is asked, so the log keeps its single entry.
    EXPECT_EQ(f.Log.size(), 1u);
}

// A line read from a file in an 8-bit code page: shown readably, and kept
// byte for byte unless the user changes it.
TEST(ContactsEdit, AValueThatIsNotUtf8KeepsItsBytesUntilTheUserChangesIt) {
    TEditFixture f;
    // In UTF-8 the byte E9 must be followed by two continuation bytes; here a slash follows, so
    // the value is not valid UTF-8. The slash also ends the hex escape in the literal.
    TQXContactsTableItem* c = AddCard(f.T, "Cy", {"N1=\xe9/J>"});
    f.Click(f.OnLine(c, 0));
    TQXCTEditor* e = f.T->GetEditor();
    ASSERT_NE(e, nullptr);
    // Looks at the Qt widget itself, because the point is what the user sees on screen. The cast
    // is unchecked and relies on the editor being built on a QLineEdit.
    auto* line = static_cast<QLineEdit*>(e->NativeWidget());
    EXPECT_EQ(line->text(), QString::fromUtf8("\xc3\xa9/J>"));  // é, not a replacement character
    InputKey(e, VK_RETURN, {}, "\r");
    Pump();
    // Enter stores, but nothing was typed, so the single byte E9 must come back and not the two
    // bytes of the text shown.
    EXPECT_EQ(c->GetSubItems()->Get(0), "N1=\xe9/J>");
    // Changed, the value is what the user sees, in UTF-8.
    ASSERT_TRUE(c->EditSubItem(0));
    // End puts the caret behind the value, so that the digit is appended.
    InputKey(f.T->GetEditor(), VK_END);
    InputKey(f.T->GetEditor(), '1', {}, "1");
    InputKey(f.T->GetEditor(), VK_RETURN, {}, "\r");
    Pump();
    // The whole value is converted, not just the typed part: E9 has become C3 A9, with the 1
    // behind it.
    EXPECT_EQ(c->GetSubItems()->Get(0), "N1=\xc3\xa9/J>1");
}

TEST(ContactsEdit, TypingEditsAndReachesTheTablesKeyPress) {
    TEditFixture f;
    std::string keys;
    // Keys typed in the editor are reported as the table's own, with the table as Sender. Setting
    // Key to 0 keeps the character out of the text.
    f.T->SetOnKeyPress([&](TObject* Sender, char& Key) {
        EXPECT_EQ(Sender, f.T);
        keys += Key;
        if (Key == 'x') Key = 0;  // the handler may swallow a key
    });
    ASSERT_TRUE(f.Bob->EditSubItem(0));
    TQXCTEditor* e = f.T->GetEditor();
    // Behind the last of the three digits of "456", so that 7 makes "4567". The x is seen by the
    // handler but does not get into the line.
    e->SetSelStart(3);
    InputKey(e, '7', {}, "7");
    InputKey(e, 'X', {}, "x");
    InputKey(e, VK_RETURN, {}, "\r");
    EXPECT_EQ(keys, "7x");  // Enter goes no further
    Pump();
    EXPECT_EQ(f.Lines(f.Bob), "Tel=4567|");
}

TEST(ContactsEdit, OtherWaysToEndAnEdit) {
    // One way to end an edit of "Tel=123" in which "1" was typed. Stored is "Tel=1" if that way
    // stores, "Tel=123" if it discards, and the word "open" if the edit must go on.
    struct TCase {
        const char* Name;
        std::function<void(TEditFixture&)> End;
        const char* Stored;  // the line afterwards
    };
    const TCase cases[] = {
        {"a press on the table", [](TEditFixture& f) { f.Click(TPoint(300, 190)); }, "Tel=1"},
        {"a new edit", [](TEditFixture& f) { f.Bob->EditSubItem(0); }, "Tel=1"},
        {"EndEdit(False)", [](TEditFixture& f) { f.Ann->EndEdit(false); }, "Tel=1"},
        {"EndEdit(True)", [](TEditFixture& f) { f.Ann->EndEdit(true); }, "Tel=123"},
        {"EndEdit of another card", [](TEditFixture& f) { f.Bob->EndEdit(false); }, "open"},
        {"scrolling", [](TEditFixture& f) { f.T->Perform(WM_HSCROLL, SB_LINERIGHT, 0); }, "Tel=1"},
        {"Esc on the table", [](TEditFixture& f) { f.T->Perform(WM_KEYDOWN, VK_ESCAPE, 0); }, "Tel=123"},
        {"Tab on the table", [](TEditFixture& f) { f.T->Perform(WM_KEYDOWN, VK_TAB, 0); }, "Tel=1"},
        {"Tab in the editor", [](TEditFixture& f) { InputKey(f.T->GetEditor(), VK_TAB); }, "Tel=1"},
        {"ReadOnly", [](TEditFixture& f) { f.T->SetReadOnly(false); }, "Tel=123"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new table for each case, since a case leaves lines, focus or scroll position changed.
        // That is also why End takes the fixture as a parameter.
        TEditFixture f;
        // Owned by the form, so it is not deleted here.
        auto* next = new TQXContactsTable(f.H.Form.get());  // where Tab goes
        next->SetParent(f.H.Form.get());
        next->SetBounds(0, 260, 50, 20);
        f.T->SetFocus();
        ASSERT_TRUE(f.Ann->EditSubItem(0));
        f.T->GetEditor()->SetText("1");
        c.End(f);
        // The ways that only post a request finish here; for the others this changes nothing.
        Pump();
        if (std::string(c.Stored) == "open") {
            EXPECT_NE(f.T->GetEditor(), nullptr);
            continue;
        }
        // Compared with Ann and not with nil, because the case that starts a new edit leaves Bob's
        // editor open.
        EXPECT_NE(f.T->GetEditItem(), f.Ann);
        EXPECT_FALSE(f.Ann->GetEdited());
        EXPECT_EQ(f.Ann->GetSubItems()->Get(0), c.Stored);
    }
}

TEST(ContactsEdit, EmptyingAPairRemovesItsLineAndTheCardsMoveUp) {
    auto h = MakeTable(348, 200);
    TQXContactsTableItem* a = AddCard(h.Control, "A", {"x=1", "y=2", "z=3", "w=4"});
    TQXContactsTableItem* b = AddCard(h.Control, "B", {"p=1"});
    // A line is 16 high, and so is the caption: four lines make 16 + 64 = 80. With 6 above the
    // first card and 6 between the two, B starts at 92.
    EXPECT_EQ(b->GetTop(), 6 + 80 + 6);
    ASSERT_TRUE(a->EditSubItem(1));
    h->GetEditor()->SetText("");
    a->EndEdit(false);
    EXPECT_EQ(a->GetSubItems()->GetText(), "x=1\r\nz=3\r\nw=4\r\n");
    // Three lines are left, so A is 64 high and B moves up from 92 to 76.
    EXPECT_EQ(b->GetTop(), 6 + 64 + 6);  // laid out again
    // An emptied plain line stays, empty.
    a->GetSubItems()->Add("plain");
    a->Update();
    // Three pairs remain, so the added line has index 3.
    ASSERT_TRUE(a->EditSubItem(3));
    h->GetEditor()->SetText("");
    a->EndEdit(false);
    EXPECT_EQ(a->GetSubItems()->Count(), 4);
    EXPECT_EQ(a->GetSubItems()->Get(3), "");
}

// The two names differ in case alone, so storing by name could hit the first line. The edit has to
// go by index and keep the spelling "tel".
TEST(ContactsEdit, DuplicateNamesEditTheirOwnLines) {
    auto h = MakeTable(348, 200);
    TQXContactsTableItem* a = AddCard(h.Control, "A", {"Tel=1", "tel=2"});
    ASSERT_TRUE(a->EditSubItem(1));
    EXPECT_EQ(h->GetEditor()->GetText(), "2");
    h->GetEditor()->SetText("22");
    a->EndEdit(false);
    EXPECT_EQ(a->GetSubItems()->GetText(), "Tel=1\r\ntel=22\r\n");
}

TEST(ContactsEdit, TheHandlerMayReplaceTheText) {
    TEditFixture f;
    // Text is passed by reference and what the handler leaves in it is stored: "memo" turns into
    // "[memo]".
    f.T->SetOnEditedSubItem([](TObject*, TQXContactsTableItem*, int, std::string& Text) { Text = "[" + Text + "]"; });
    ASSERT_TRUE(f.Ann->EditSubItem(1));
    f.T->GetEditor()->SetText("memo");
    f.Ann->EndEdit(false);
    EXPECT_EQ(f.Ann->GetSubItems()->Get(1), "[memo]");
    // Replaced by nothing: the pair goes.
    f.T->SetOnEditedSubItem([](TObject*, TQXContactsTableItem*, int, std::string& Text) { Text.clear(); });
    ASSERT_TRUE(f.Ann->EditSubItem(0));
    // Nothing was typed, yet the handler is still asked. Its empty answer counts like an emptied
    // editor and removes the pair "Tel=123".
    f.Ann->EndEdit(false);
    EXPECT_EQ(f.Lines(f.Ann), "[memo]|Mail=ann@example.org|");
}

// ---------------------------------------------------------------- programmatic editing

TEST(ContactsEditBadInput, BadIndexesAndNamesRaiseBeforeAnythingChanges) {
    TEditFixture f;
    ASSERT_TRUE(f.Ann->EditSubItem(0));
    TQXCTEditor* open = f.T->GetEditor();
    f.T->GetEditor()->SetText("typed");
    // Runs F and returns the message of the exception it raises, or "nothing" if it returns
    // normally. What is not a std::exception passes through and fails the test.
    auto What = [](const std::function<void()>& F) {
        try {
            F();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("nothing");
    };
    // Ann has three lines, so 3 is the first index past the end; for Bob, with one line, it is 1.
    EXPECT_EQ(What([&] { f.Ann->EditSubItem(3); }), "Index out of range");
    EXPECT_EQ(What([&] { f.Ann->EditSubItem(-1); }), "Index out of range");
    EXPECT_EQ(What([&] { f.T->EditSubItem(f.Bob, 1); }), "Index out of range");
    EXPECT_EQ(What([&] { f.Ann->EditSubItemByName("Fax"); }), "SubItem not found");
    auto other = MakeTable(100, 100);
    TQXContactsTableItem* foreign = AddCard(other.Control, "x", {"a=1"});
    // Index 0 exists on that card, so it is the card that is refused, for belonging to another
    // table.
    EXPECT_EQ(What([&] { f.T->EditSubItem(foreign, 0); }), "Index out of range");
    // The arguments must be checked before the open edit is ended: same editor, same text, and no
    // call of the handler.
    EXPECT_EQ(f.T->GetEditor(), open);
    EXPECT_EQ(open->GetText(), "typed");
    EXPECT_TRUE(f.Log.empty());
    EXPECT_FALSE(f.T->EditSubItem(nullptr, 0));  // nil: the open edit is stored, nothing opens
    EXPECT_EQ(f.T->GetEditor(), nullptr);
    EXPECT_EQ(f.Log, std::vector<std::string>{"Ann:0=typed"});
}

TEST(ContactsEdit, ACardOutOfViewIsScrolledInAndAHiddenTableEditsNothing) {
    auto h = MakeTable(200, 200);
    // At 80 each, two cards fit into a height of 200, so ten make five columns and the last card
    // starts out of view.
    AddCards(h.Control, 10, 4);
    TQXContactsTableItem* far = h->GetItems()->GetLastItem();
    ASSERT_TRUE(far->EditSubItem(2));
    EXPECT_GT(h->GetHScrollPosition(), 0);
    TRect e = far->GetSubItemEditRect(2);
    // It is not enough that the card shows in part: the whole edit rectangle has to lie within the
    // client area.
    EXPECT_GE(e.Left, 0);
    EXPECT_LE(e.Right, h->GetClientWidth());
    EXPECT_EQ(h->GetEditor()->GetLeft(), e.Left - 2);
    h->HideItemEditor(false);
    h->SetVisible(false);
    // A hidden table answers False instead of raising, and must not leave the card marked as
    // edited.
    EXPECT_FALSE(far->EditSubItem(1));
    EXPECT_EQ(h->GetEditor(), nullptr);
    EXPECT_FALSE(far->GetEdited());
}

TEST(ContactsEdit, TheEditorStaysOverItsLineWhenTheCardsMove) {
    TEditFixture f;
    ASSERT_TRUE(f.Bob->EditSubItem(0));
    TQXCTEditor* e = f.T->GetEditor();
    // Works out the wanted bounds afresh at each call, so they follow the card through the changes
    // below.
    auto over = [&] {
        TRect r = f.Bob->GetSubItemEditRect(0);
        return TRect(r.Left - 2, r.Top + 1, r.Right - 1, r.Bottom - 1);
    };
    EXPECT_EQ(e->GetBoundsRect(), over());
    // Ann ends at 6 + 64 = 70. Bob, 32 high, would reach from 76 to 108, past the new height of
    // 80.
    f.T->SetClientSize(348, 80);  // Bob goes to the next column
    ASSERT_EQ(f.Bob->GetColumn(), 1);
    EXPECT_EQ(e->GetBoundsRect(), over());
    f.T->GetItems()->Insert(0, "Al");  // the cards below move down
    EXPECT_EQ(e->GetBoundsRect(), over());
    f.T->SetItemTextWidth(40);
    EXPECT_EQ(e->GetBoundsRect(), over());
    f.T->SetHScrollPosition(f.T->GetContentWidth());
    EXPECT_EQ(e->GetBoundsRect(), over());
    // It is still the first editor, moved along and not closed and opened again.
    EXPECT_EQ(f.T->GetEditor(), e);
}

TEST(ContactsEdit, StaleCloseRequestsAreIgnored) {
    TEditFixture f;
    ASSERT_TRUE(f.Ann->EditSubItem(0));
    // Kept as a number, because the editor it belongs to is replaced before it is used.
    uint32_t first = f.T->GetEditor()->GetSerial();
    InputKey(f.T->GetEditor(), VK_ESCAPE);  // posts a close for the first editor
    ASSERT_TRUE(f.Bob->EditSubItem(0));     // before it arrives, a second one opens
    f.T->GetEditor()->SetText("42");
    EXPECT_NE(f.T->GetEditor()->GetSerial(), first);
    // Repeats the request by hand with the old serial, so two stale requests are waiting when Pump
    // runs.
    PostMessage(f.T, WM_QXCTHIDEEDITOR, 1, intptr_t(first));
    Pump();
    ASSERT_NE(f.T->GetEditor(), nullptr);  // the second stays open
    EXPECT_EQ(f.T->GetEditItem(), f.Bob);
    PostMessage(f.T, WM_QXCTHIDEEDITOR, 1, 0);  // no serial: whichever is open
    Pump();
    EXPECT_EQ(f.T->GetEditor(), nullptr);
    EXPECT_EQ(f.Bob->GetSubItems()->Get(0), "Tel=42");
}

// ---------------------------------------------------------------- handlers that reach back

TEST(ContactsEdit, HandlersThatEditDeleteOrEndFromInside) {
    // What the handler does while a value is being stored, and what must be left. The word "gone"
    // in AnnLines means that the card itself no longer exists.
    struct TCase {
        const char* Name;
        std::function<void(TEditFixture&, TQXContactsTableItem*)> Handler;
        const char* AnnLines;
        bool EditorOpen;
    };
    const TCase cases[] = {
        {"edits again", [](TEditFixture& f, TQXContactsTableItem* I) { EXPECT_FALSE(f.T->EditSubItem(I, 1)); },
         "Tel=1|note|Mail=ann@example.org|", false},
        {"ends the edit", [](TEditFixture& f, TQXContactsTableItem*) { f.T->HideItemEditor(false); },
         "Tel=1|note|Mail=ann@example.org|", false},
        {"deletes the card", [](TEditFixture&, TQXContactsTableItem* I) { I->Delete(); }, "gone", false},
        {"deletes the line", [](TEditFixture&, TQXContactsTableItem* I) { I->GetSubItems()->Clear(); }, "", false},
        {"clears the table", [](TEditFixture& f, TQXContactsTableItem*) { f.T->GetItems()->Clear(); }, "gone", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditFixture f;
        // Captures the case and the fixture by reference; both live as long as the loop body in
        // which the table can call it.
        f.T->SetOnEditedSubItem([&](TObject*, TQXContactsTableItem* Item, int, std::string&) { c.Handler(f, Item); });
        ASSERT_TRUE(f.Ann->EditSubItem(0));
        f.T->GetEditor()->SetText("1");
        f.Ann->EndEdit(false);
        Pump();
        EXPECT_EQ(f.T->GetEditor() != nullptr, c.EditorOpen);
        if (std::string(c.AnnLines) == "gone") {
            // Ann has been deleted, so her address is compared and nothing is read through it. The
            // first card is now Bob, or nil after the table was cleared.
            EXPECT_NE(f.T->GetItems()->GetFirstItem(), f.Ann);
        } else {
            // Where the handler cleared the lines, storing must notice that the line is gone and
            // not write it back.
            EXPECT_EQ(f.Lines(f.Ann), c.AnnLines);
        }
    }
}

TEST(ContactsEdit, DeletingOrClearingUnderAnOpenEditorClosesItUnstored) {
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "clear" : "delete");
        TEditFixture f;
        ASSERT_TRUE(f.Ann->EditSubItem(0));
        f.T->GetEditor()->SetText("lost");
        if (clear) f.T->GetItems()->Clear();
        else f.Ann->Delete();
        // Checked before Pump: the editor has to go together with its card, not with a later
        // message.
        EXPECT_EQ(f.T->GetEditor(), nullptr);
        EXPECT_EQ(f.T->GetEditItem(), nullptr);
        EXPECT_TRUE(f.Log.empty());
        Pump();
    }
}

TEST(ContactsEdit, EndingTheEditFromTheEditorsOwnKeyHandling) {
    TEditFixture f;
    // Runs while the editor is still handling the key. The letter q names Ann and n names Bob,
    // whichever card is being edited.
    f.T->SetOnKeyPress([&](TObject*, char& Key) {
        if (Key == 'q') f.Ann->EndEdit(false);  // inside the editor's key handling
        if (Key == 'n') f.Bob->EditSubItem(0);
    });
    ASSERT_TRUE(f.Ann->EditSubItem(1));
    InputKey(f.T->GetEditor(), 'N', {}, "n");  // a new edit replaces the open one
    EXPECT_EQ(f.T->GetEditItem(), f.Bob);
    InputKey(f.T->GetEditor(), 'Q', {}, "q");
    EXPECT_EQ(f.T->GetEditItem(), f.Bob);  // q ended Ann's edit, which is not open
    // Discards, so that Ann can be edited next with no other edit open.
    f.Bob->EndEdit(true);
    ASSERT_TRUE(f.Ann->EditSubItem(1));
    InputKey(f.T->GetEditor(), 'Q', {}, "q");
    // No Pump before this check: EndEdit closes at once, even from within the editor's own key
    // handling.
    EXPECT_EQ(f.T->GetEditor(), nullptr);
    Pump();
    EXPECT_EQ(f.Ann->GetSubItems()->Get(1), "note");  // the key that ended it goes nowhere
}

TEST(ContactsEditBadInput, DestroyingTheTableWithAnEditorOpenAndMessagesPending) {
    TEditFixture f;
    ASSERT_TRUE(f.Ann->EditSubItem(0));
    InputKey(f.T->GetEditor(), VK_RETURN, {}, "\r");  // a close request is on its way
    // Takes the table, its editor and both cards along, so T, Ann and Bob must not be used from
    // here on.
    f.H.Form.reset();
    Pump();
    // Neither the destruction nor the request still in the queue may store the value. Log can be
    // read because it belongs to the fixture and not to the table.
    EXPECT_EQ(f.Log, std::vector<std::string>{});
}
