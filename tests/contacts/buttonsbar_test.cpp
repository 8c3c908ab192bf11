// The alphabet buttons bar: button layout and letter groups, painting,
// pressing and tracking, the link to a contacts table, and form files.
#include "contactstest.h"
#include "filer/filer.h"
#include "limitstest.h"
#include "qxctbuttonsbar.h"

#include <gtest/gtest.h>

namespace {

// Checks the alphabet bar: how many buttons fit and which letters each takes, how they are
// painted, when a press counts as a click, and how a click picks a card in a linked table. Mouse
// input goes to the middle of a button's rectangle, so the mouse tests rest on the layout. Clicks
// is shared: Listen() empties it and attaches the handler that appends to it, so a test calls
// Listen() before it reads Clicks.
THosted<TQXCTButtonsBar> MakeBar(int ClientWidth, int ClientHeight) {
    auto h = Host<TQXCTButtonsBar>(ClientWidth, ClientHeight);
    h->SetName("Bar1");
    return h;
}

std::string Captions(TQXCTButtonsBar* Bar) {
    std::string s;
    for (int i = 0; i < Bar->GetButtonCount(); ++i) s += (i ? " " : "") + Bar->GetButton(i).Caption;
    return s;
}

std::string Clicks;  // what OnButtonClick heard, reset by each test that listens

void Listen(TQXCTButtonsBar* Bar) {
    Clicks.clear();
    // Clicks lives at namespace level, so the handler captures nothing and can outlast this call.
    // Each click adds an entry with a trailing space, such as "1:a-e ".
    Bar->SetOnButtonClick([](TObject*, int Index, std::string Caption) {
        Clicks += std::to_string(Index) + ":" + Caption + " ";
    });
}

TPoint Middle(TQXCTButtonsBar* Bar, int I) {
    TRect r = Bar->GetButton(I).Rect;
    return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

}  // namespace

// ---------------------------------------------------------------- layout and letters

TEST(ButtonsBarLayout, LetterGroupsForEveryNumberOfButtons) {
    // Row n - 1 holds the groups for n letter buttons. Groups of two or three letters are spelled
    // out, and from four on they are written with a dash: seven buttons begin with a-d and then
    // efg.
    const char* rows[] = {
        "a-z",
        "a-m n-z",
        "a-i j-q r-z",
        "a-g h-m n-s t-z",
        "a-e f-j k-p q-u v-z",
        "a-d e-i j-m n-q r-v w-z",
        "a-d efg h-k l-o p-s tuv w-z",
        "abc d-g hij klm nop qrs t-w xyz",
        "abc def ghi jkl mn opq rst uvw xyz",
        "abc de fgh ij klm nop qr stu vw xyz",
        "ab cde fg hi jkl mn opq rs tu vwx yz",
        "ab cd efg hi jk lm no pq rst uv wx yz",
        "ab cd ef gh ij kl mn op qr st uv wx yz",
        "ab cd ef g hi jk lm no pq rs t uv wx yz",
        "ab c de fg hi j kl mn op q rs tu vw x yz",
        "ab c de fg h ij k lm no p qr s tu vw x yz",
        "ab c de f gh i jk l mn o pq r st u vw x yz",
        "a bc d ef g hi j kl m n op q rs t uv w xy z",
        "a bc d e fg h ij k l mn o p qr s tu v w xy z",
        "a bc d e f gh i j kl m n op q r s tu v w xy z",
        "a b cd e f g hi j k l mn o p q rs t u v wx y z",
        "a b cd e f g h i jk l m n o pq r s t u v wx y z",
        "a b c de f g h i j k l mn o p q r s t u vw x y z",
        "a b c d e fg h i j k l m n o p q r st u v w x y z",
        "a b c d e f g h i j k l mn o p q r s t u v w x y z",
        "a b c d e f g h i j k l m n o p q r s t u v w x y z",
    };
    auto h = MakeBar(60, 100);
    for (int n = 1; n <= 26; ++n) {
        SCOPED_TRACE(n);
        // With the digits button first, n letter buttons take n + 1 slots of 25.
        h->SetClientHeight((n + 2) * 25 + 5);
        // For n = 5 the height is 7 * 25 + 5 = 180 and six buttons are expected, as at 160 in
        // TheDefaultBar: a seventh slot that would end exactly at 180 is not taken.
        ASSERT_EQ(h->GetButtonCount(), n + 1);
        EXPECT_EQ(Captions(h.Control), std::string("123 ") + rows[n - 1]);
    }
}

TEST(ButtonsBarLayout, TheDefaultBar) {
    auto h = MakeBar(60, 160);
    EXPECT_EQ(h->GetWidth(), 60);
    EXPECT_EQ(h->GetHeight(), 160);
    ASSERT_EQ(h->GetButtonCount(), 6);
    // Buttons are 20 high with a gap of 5, so each starts 25 below the one before: button 2 runs
    // from 55 to 75. The width is the client's 60 less 5 on either side.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(h->GetButton(i).Rect, TRect(5, 5 + 25 * i, 55, 25 + 25 * i)) << i;
    EXPECT_EQ(Captions(h.Control), "123 a-e f-j k-p q-u v-z");
    TOwned<TQXCTButtonsBar> fresh(new TQXCTButtonsBar(nullptr));
    EXPECT_EQ(fresh->GetButtonCount(), 0);  // built on the first size or on loading
    EXPECT_TRUE(fresh->GetDoubleBuffered());
    EXPECT_EQ(fresh->GetBarAlignment(), TQXCTBarAlignment::baVertical);
}

TEST(ButtonsBarLayout, HorizontalSmallAndFullBars) {
    struct TCase {
        const char* Name;
        TQXCTBarAlignment Align;
        bool Show123;
        int Width, Height;
        const char* Captions;
    };
    // A bar too small for its buttons still gets two, the digits button included. At 2000 pixels
    // the count stops at one button for each letter, however much room is left.
    const TCase cases[] = {
        {"too small for two", TQXCTBarAlignment::baVertical, true, 60, 20, "123 a-z"},
        {"too small, no digits", TQXCTBarAlignment::baVertical, false, 60, 0, "a-m n-z"},
        {"horizontal", TQXCTBarAlignment::baHorizontal, true, 200, 30, "123 a-g h-m n-s t-z"},
        {"letters only, all fit", TQXCTBarAlignment::baVertical, false, 60, 2000,
         "a b c d e f g h i j k l m n o p q r s t u v w x y z"},
        {"with digits, all fit", TQXCTBarAlignment::baVertical, true, 60, 2000,
         "123 a b c d e f g h i j k l m n o p q r s t u v w x y z"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto h = MakeBar(c.Width, c.Height);
        h->SetShow123Button(c.Show123);
        h->SetBarAlignment(c.Align);
        EXPECT_EQ(Captions(h.Control), c.Captions);
    }
    auto h = MakeBar(200, 30);
    h->SetBarAlignment(TQXCTBarAlignment::baHorizontal);
    // With buttons 30 wide and a border of 5, which is also the gap, button 1 starts at 5 + 30 + 5
    // = 40. At width 6 it starts at 5 + 6 + 5 = 16, and without a border at 6, now filling the
    // whole height of 30.
    EXPECT_EQ(h->GetButton(1).Rect, TRect(40, 5, 70, 25));
    h->SetButtonWidth(3);  // at least 6
    EXPECT_EQ(h->GetButtonWidth(), 6);
    EXPECT_EQ(h->GetButton(1).Rect, TRect(16, 5, 22, 25));
    h->SetBorderWidth(-4);  // at least 0
    EXPECT_EQ(h->GetBorderWidth(), 0);
    EXPECT_EQ(h->GetButton(1).Rect, TRect(6, 0, 12, 30));
    h->SetButtonHeight(1);
    EXPECT_EQ(h->GetButtonHeight(), 6);
}

// ---------------------------------------------------------------- painting

TEST(ButtonsBarLayout, GeometryPropertiesHoldToTheWindowSide) {
    for (TQXCTBarAlignment align : {TQXCTBarAlignment::baVertical, TQXCTBarAlignment::baHorizontal}) {
        SCOPED_TRACE(int(align));
        // The numbers are the lower bounds that HorizontalSmallAndFullBars finds for the same
        // properties. The builder links a filled table too, so the bar is tried with its table
        // attached, and it captures align by value.
        ExpectGeometryHeldToTheWindowSide(
            "TQXCTButtonsBar", {{"ButtonWidth", 6}, {"ButtonHeight", 6}, {"BorderWidth", 0}}, [align](TForm* Form) {
                auto* table = new TQXContactsTable(Form);
                table->SetParent(Form);
                table->SetBounds(100, 0, 200, 200);
                AddCards(table, 5, 2);
                auto* bar = new TQXCTButtonsBar(Form);
                bar->SetParent(Form);
                bar->SetBounds(0, 0, 90, 160);
                bar->SetBarAlignment(align);
                bar->SetContactsTable(table);
                return bar;
            });
    }
}

TEST(ButtonsBarPaint, PressedAndReleasedFrames) {
    auto h = MakeBar(60, 160);
    h->SetButtonColor(clYellow);
    h->GetFont()->SetColor(clBlue);
    TRect r = h->GetButton(2).Rect;
    // Finds the first column with text in it, staying one pixel inside the button so that the
    // frame is not searched. Without any text it gives -1 in both states, and the check for a
    // shift of one pixel fails.
    auto inkLeft = [&](TBitmap* B) {
        for (int x = r.Left + 1; x < r.Right - 1; ++x)
            if (CountNear(B, TRect(x, r.Top + 1, x + 1, r.Bottom - 1), clBlue, 0x40)) return x;
        return -1;
    };
    auto check = [&](bool Pressed) {
        auto shot = Grab(h.Control);
        TColor light = ColorToRGB(clBtnHighlight), dark = ColorToRGB(clBtnShadow);
        // A raised button is light along the top and left and dark along the bottom and right;
        // pressing swaps the two. The top right corner goes with the top edge, the bottom left
        // with the bottom edge.
        TColor topLeft = Pressed ? dark : light, bottomRight = Pressed ? light : dark;
        EXPECT_EQ(shot->GetPixel(r.Left + 5, r.Top), topLeft);
        EXPECT_EQ(shot->GetPixel(r.Left, r.Top + 5), topLeft);
        EXPECT_EQ(shot->GetPixel(r.Right - 1, r.Top), topLeft);
        EXPECT_EQ(shot->GetPixel(r.Left, r.Bottom - 1), bottomRight);
        EXPECT_EQ(shot->GetPixel(r.Left + 5, r.Bottom - 1), bottomRight);
        EXPECT_EQ(shot->GetPixel(r.Right - 1, r.Top + 5), bottomRight);
        EXPECT_EQ(shot->GetPixel(r.Left + 2, r.Top + 2), ColorToRGB(clYellow));
        return inkLeft(shot.get());
    };
    int released = check(false);
    TPoint p = Middle(h.Control, 2);
    InputMouseDown(h.Control, p.X, p.Y);
    int pressed = check(true);  // a repaint shows the held button pressed
    EXPECT_EQ(pressed, released + 1);  // the text box loses 2 on the left: centred, 1
    InputMouseUp(h.Control, p.X, p.Y);
    EXPECT_EQ(check(false), released);
}

// ---------------------------------------------------------------- mouse

TEST(ButtonsBarMouse, ClickDragOffAndBack) {
    auto h = MakeBar(60, 160);
    Listen(h.Control);
    TQXCTButtonsBar* b = h.Control;
    TPoint p = Middle(b, 1);
    InputMouseDown(b, p.X, p.Y);
    EXPECT_TRUE(b->GetTracking());
    EXPECT_EQ(b->GetPressedIndex(), 1);
    EXPECT_TRUE(b->GetButtonDown());
    InputMouseUp(b, p.X, p.Y);
    EXPECT_FALSE(b->GetTracking());
    EXPECT_EQ(Clicks, "1:a-e ");

    // Off the button and released outside: nothing.
    Clicks.clear();
    InputMouseDown(b, p.X, p.Y);
    // Buttons are 25 apart, so this lands on button 2. Releasing there clicks neither the button
    // pressed nor the one under the mouse.
    InputMouseMove(b, p.X, p.Y + 25, {ssLeft});  // onto the next button
    EXPECT_FALSE(b->GetButtonDown());
    InputMouseUp(b, p.X, p.Y + 25);
    EXPECT_EQ(Clicks, "");
    // Off and back on before the release: the click.
    InputMouseDown(b, p.X, p.Y);
    InputMouseMove(b, 200, p.Y, {ssLeft});
    EXPECT_FALSE(b->GetButtonDown());
    InputMouseMove(b, p.X, p.Y, {ssLeft});
    EXPECT_TRUE(b->GetButtonDown());
    InputMouseUp(b, p.X, p.Y);
    EXPECT_EQ(Clicks, "1:a-e ");
}

TEST(ButtonsBarMouse, RightPressesAndPressesBesideTheButtonsDoNothing) {
    auto h = MakeBar(60, 160);
    Listen(h.Control);
    TQXCTButtonsBar* b = h.Control;
    TPoint p = Middle(b, 3);
    InputMouseDown(b, p.X, p.Y, mbRight);
    EXPECT_FALSE(b->GetTracking());
    InputMouseUp(b, p.X, p.Y, mbRight);
    // One point in the left border, one in the gap between button 0, ending at 25, and button 1,
    // starting at 30, and one below the last button, which ends at 150.
    for (TPoint q : {TPoint(2, 10), TPoint(30, 27), TPoint(30, 155)}) {
        InputMouseDown(b, q.X, q.Y);
        EXPECT_FALSE(b->GetTracking());
        InputMouseUp(b, q.X, q.Y);
    }
    EXPECT_EQ(Clicks, "");
}

TEST(ButtonsBarMouse, RebuildingTheButtonsEndsTracking) {
    auto h = MakeBar(60, 160);
    Listen(h.Control);
    TQXCTButtonsBar* b = h.Control;
    TPoint p = Middle(b, 1);
    InputMouseDown(b, p.X, p.Y);
    b->SetButtonHeight(20);  // unchanged: nothing happens
    EXPECT_TRUE(b->GetTracking());
    // A new height rebuilds the buttons under the held mouse. The press is dropped with the old
    // ones, so the release that follows gives no click.
    b->SetButtonHeight(24);
    EXPECT_FALSE(b->GetTracking());
    InputMouseUp(b, p.X, p.Y);
    EXPECT_EQ(Clicks, "");
}

// ---------------------------------------------------------------- the contacts table

namespace {
// A sorted table with a linked bar beside it. Bar is a plain pointer, as the form passed to its
// constructor owns it. Click() goes through Bar alone and can still be used after the table is
// gone; Selected() needs the table.
struct TLinked {
    THosted<TQXContactsTable> Table = MakeTable(300, 200);
    TQXCTButtonsBar* Bar;
    TLinked() {
        for (const char* s : {"Adams", "Baker", "evans", "Fox", "Quinn", "Young", "12 Monkeys"}) AddCard(Table.Control, s);
        Table->SetSorted(true);
        Table.Form->SetClientSize(500, 300);
        Bar = new TQXCTButtonsBar(Table.Form.get());
        Bar->SetParent(Table.Form.get());
        Bar->SetBounds(Table->GetLeft() + Table->GetWidth() + 5, 10, 60, 160);
        Bar->SetContactsTable(Table.Control);
        Listen(Bar);
    }
    void Click(int Button) {
        TPoint p = Middle(Bar, Button);
        InputMouseDown(Bar, p.X, p.Y);
        InputMouseUp(Bar, p.X, p.Y);
    }
    std::string Selected() { return Table->GetSelected() ? Table->GetSelected()->GetText() : "nil"; }
};
}  // namespace

TEST(ButtonsBarTable, AClickSelectsTheFirstCardOfTheButtonsFirstLetter) {
    TLinked l;
    ASSERT_EQ(Captions(l.Bar), "123 a-e f-j k-p q-u v-z");
    struct TCase {
        int Button;
        const char* Selected;
    };
    // A click takes the first card at or after the button's first letter. Button 3, k-p, has no
    // card of its own and goes on to Quinn; Young is selected just before, so that Quinn cannot be
    // left over from button 4.
    const TCase cases[] = {{2, "Fox"}, {1, "Adams"}, {4, "Quinn"}, {0, "12 Monkeys"}, {5, "Young"}, {3, "Quinn"}};
    for (const TCase& c : cases) {
        l.Click(c.Button);
        EXPECT_EQ(l.Selected(), c.Selected) << c.Button;
        EXPECT_EQ(l.Table->GetFocused(), l.Table->GetSelected());
    }
    // The handler may rebuild the buttons; the table still gets the clicked one.
    l.Bar->SetOnButtonClick([&](TObject* Sender, int, std::string) {
        // Without the digits button the letters are regrouped and index 1 becomes e-i, which would
        // lead to evans. Selecting Adams shows that the letter comes from the button as it was
        // when clicked.
        static_cast<TQXCTButtonsBar*>(Sender)->SetShow123Button(false);
    });
    l.Click(1);  // "a-e"
    EXPECT_EQ(l.Selected(), "Adams");
    EXPECT_EQ(Captions(l.Bar), "a-d e-i j-m n-q r-v w-z");
}

TEST(ButtonsBarTable, ARemovedTableIsForgottenAlsoAcrossForms) {
    TLinked l;
    FreeObject(l.Table.Control);
    EXPECT_EQ(l.Bar->GetContactsTable(), nullptr);
    l.Click(1);
    EXPECT_EQ(Clicks, "1:a-e ");

    auto other = MakeTable(100, 100);  // a table on another form
    AddCard(other.Control, "Ann");
    l.Bar->SetContactsTable(other.Control);
    l.Click(1);
    EXPECT_EQ(other->GetSelected(), other->GetItems()->GetFirstItem());
    // Destroying the other form takes its table along, and the bar has to drop the link although
    // it sits on a different form.
    other.Form.reset();
    EXPECT_EQ(l.Bar->GetContactsTable(), nullptr);
    l.Click(2);
    EXPECT_EQ(Clicks, "1:a-e 1:a-e 2:f-j ");
}

// ---------------------------------------------------------------- form files

TEST(ContactsFormFile, BarAndTableRoundTripTheirProperties) {
    TOwned<TForm> form = MakeTestForm(400, 300);
    form->SetName("F");
    // The names are needed: the link is written as the table's name, and the copy's controls are
    // looked up by name.
    auto* table = new TQXContactsTable(form.get());
    table->SetName("Table");
    table->SetParent(form.get());
    table->SetColumnWidth(150);
    table->SetReadOnly(true);
    table->SetMaxItemHintWidth(250);
    table->SetSelectionColor(clRed);
    table->SetNoItemsText("Nobody");
    table->GetCaptionFont()->SetColor(clNavy);
    auto* bar = new TQXCTButtonsBar(form.get());
    bar->SetName("Bar");
    bar->SetParent(form.get());
    bar->SetBounds(0, 250, 400, 30);
    bar->SetBarAlignment(TQXCTBarAlignment::baHorizontal);
    bar->SetButtonWidth(24);
    bar->SetShow123Button(false);
    bar->SetContactsTable(table);
    std::string text = WriteComponentText(form.get());
    EXPECT_NE(text.find("ContactsTable = Table"), std::string::npos);
    EXPECT_NE(text.find("BarAlignment = baHorizontal"), std::string::npos);
    EXPECT_EQ(text.find("ButtonHeight"), std::string::npos);  // at its default
    EXPECT_EQ(text.find("ItemLineHeight"), std::string::npos);

    TOwned<TForm> copy = MakeTestForm(400, 300);
    ReadComponentText(copy.get(), text);
    auto* t2 = dynamic_cast<TQXContactsTable*>(copy->FindComponent("Table"));
    auto* b2 = dynamic_cast<TQXCTButtonsBar*>(copy->FindComponent("Bar"));
    ASSERT_NE(t2, nullptr);
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(t2->GetColumnWidth(), 150);
    EXPECT_TRUE(t2->GetReadOnly());
    EXPECT_EQ(t2->GetMaxItemHintWidth(), 250);
    EXPECT_EQ(t2->GetSelectionColor(), clRed);
    EXPECT_EQ(t2->GetNoItemsText(), "Nobody");
    EXPECT_EQ(t2->GetCaptionFont()->GetColor(), clNavy);
    EXPECT_EQ(t2->GetColor(), clWhite);
    // The link has to be resolved inside the copy: it must lead to t2, not to the table on the
    // first form.
    EXPECT_EQ(b2->GetContactsTable(), t2);
    EXPECT_EQ(b2->GetBarAlignment(), TQXCTBarAlignment::baHorizontal);
    EXPECT_EQ(b2->GetButtonWidth(), 24);
    EXPECT_FALSE(b2->GetShow123Button());
    // Two is the count a bar without enough room falls back to, so more than two shows that the
    // buttons were laid out for the loaded size.
    EXPECT_GT(b2->GetButtonCount(), 2);  // built on loading
    EXPECT_EQ(b2->GetButton(0).Caption[0], 'a');
}
