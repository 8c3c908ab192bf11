// In-place editing: opening and refusing, the editor's place, colour and
// keys, closing after the key handling, and handlers that delete what they
// are told about.
#include "timeviewtest.h"

#include <functional>

namespace {

struct EditFixture : ::testing::Test {
    THosted<TQXTimeView> H = Host<TQXTimeView>(400, 600);
    TQXTimeView* V = H.Control;
    TQXTimeViewItems* Items = V->GetItems();
    std::vector<std::string> Log;
    void SetUp() override {
        V->SetDateRange(kMonday, 3);
        V->SetOnDeletion([this](TObject*, TQXTimeViewItem* I) { Log.push_back("deleted " + I->GetCaption()); });
    }
    void TearDown() override {
        V->SetOnDeletion(nullptr);
        V->SetOnEditedItem(nullptr);
        V->SetOnKeyPress(nullptr);
    }
    TQXTimeviewDay* Day(int I) { return V->GetDay(I); }
    TQXTimeViewItem* Timed(int I, TDateTime Start, TDateTime End, const char* Caption = "item") {
        return Items->Add(Caption, kMonday + I + Start, kMonday + I + End, false);
    }
    TQXTVEditor* Ed() { return V->GetEditor(); }
    void Key(uint16_t K, const std::string& Text) { InputKey(Ed(), K, {}, Text); }
    // Types a letter on a fresh time selection: a new item in its editor.
    TQXTimeViewItem* TypeNew(const char* Letter) {
        V->SelectTime(kMonday + T(9), kMonday + T(10));
        InputKey(V, uint16_t(std::toupper(Letter[0])), {}, Letter);
        return V->GetEditedItem();
    }
};

}  // namespace

TEST_F(EditFixture, OpeningRefusedAndAccepted) {
    TQXTimeViewItem* item = Timed(0, T(9), T(10), "old");
    V->SetOnEditingItem([&](TObject*, TQXTimeViewItem* I, bool& CanEdit) {
        EXPECT_TRUE(CanEdit);
        CanEdit = I->GetCaption() != "old";
    });
    EXPECT_FALSE(V->EditItem(item, Day(0)));
    EXPECT_EQ(Ed(), nullptr);
    EXPECT_FALSE(V->GetEditing());
    item->SetCaption("new");
    EXPECT_TRUE(item->Edit(Day(0)));
    ASSERT_NE(Ed(), nullptr);
    EXPECT_TRUE(item->GetEdited());
    EXPECT_TRUE(V->GetEditing());
    EXPECT_EQ(Ed()->GetText(), "new");
    // Another item, a day it is not on, no day, another view's item: no.
    TQXTimeViewItem* other = Timed(1, T(9), T(10));
    EXPECT_FALSE(V->EditItem(other, Day(0)));
    EXPECT_EQ(Ed(), nullptr);  // the attempt closed the open editor first
    EXPECT_FALSE(V->EditItem(other, nullptr));
    TOwned<TQXTimeView> stranger(new TQXTimeView(nullptr));
    EXPECT_FALSE(V->EditItem(stranger->GetItems()->Add("s", kMonday, kMonday + 1, false), Day(0)));
    TQXTimeviewDay loose(V);
    EXPECT_FALSE(V->EditItem(other, &loose));
    EXPECT_FALSE(stranger->EditItem(stranger->GetItems()->GetItem(0), stranger->GetDay(0)));  // no window
    V->SetOnEditingItem(nullptr);
}

TEST_F(EditFixture, TheEditedTextMayBeReplaced) {
    TQXTimeViewItem* item = Timed(0, T(9), T(10), "before");
    V->SetOnEditedItem([&](TObject*, TQXTimeViewItem* I, std::string& NewText) {
        EXPECT_EQ(I, item);
        EXPECT_EQ(NewText, "typed");
        NewText = "replaced";
    });
    V->EditItem(item, Day(0));
    Ed()->SetText("typed");
    Key(VK_RETURN, "\r");
    EXPECT_NE(Ed(), nullptr);  // closed once the key handling is over
    Pump();
    EXPECT_EQ(Ed(), nullptr);
    EXPECT_EQ(item->GetCaption(), "replaced");
    EXPECT_FALSE(V->GetEditing());
    // Cancelled: the caption stays.
    V->SetOnEditedItem(nullptr);
    V->EditItem(item, Day(0));
    Ed()->SetText("thrown away");
    Key(VK_ESCAPE, "\x1b");
    Pump();
    EXPECT_EQ(Ed(), nullptr);
    EXPECT_EQ(item->GetCaption(), "replaced");
    // A line feed closes like Enter and never reaches the text.
    V->EditItem(item, Day(0));
    Ed()->SetText("fed");
    InputKey(Ed(), 'J', {}, "\n");
    Pump();
    EXPECT_EQ(item->GetCaption(), "fed");
}

TEST_F(EditFixture, ANewItemGoesWithEscapeAndStaysWithEnter) {
    TQXTimeViewItem* item = TypeNew("a");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->CreatedOnType);
    Key(VK_ESCAPE, "\x1b");
    Pump();
    EXPECT_EQ(Items->GetCount(), 0);
    EXPECT_EQ(Log, std::vector<std::string>{"deleted "});
    item = TypeNew("b");
    Key('C', "c");
    Key(VK_RETURN, "\r");
    Pump();
    ASSERT_EQ(Items->GetCount(), 1);
    EXPECT_EQ(item->GetCaption(), "bc");
    EXPECT_FALSE(item->CreatedOnType);
    // Accepted once, it is an ordinary item: Escape keeps it.
    V->EditItem(item, Day(0));
    Key(VK_ESCAPE, "\x1b");
    Pump();
    EXPECT_EQ(Items->GetCount(), 1);
}

TEST_F(EditFixture, TheEditorSitsOverTheItemInsideTheGrid) {
    TQXTimeViewItem* tall = Timed(1, T(1), T(23));
    ASSERT_TRUE(V->EditItem(tall, Day(1)));
    TRect item = Day(1)->GetItemRect(tall);
    TRect r = Ed()->GetBoundsRect();
    EXPECT_EQ(r.Left, item.Left);
    EXPECT_EQ(r.Right, item.Right);
    EXPECT_EQ(r.Top, V->GetGridTop());  // clipped to the visible grid
    EXPECT_EQ(r.Bottom, V->GetClientHeight());
    EXPECT_EQ(Ed()->GetColor(), clWindow);
    TQXTimeViewItem* all = Items->Add("all", kMonday, kMonday + 2, true);
    V->SetAllDayItemSelectionColor(clYellow);
    ASSERT_TRUE(V->EditItem(all, Day(1)));
    EXPECT_EQ(Ed()->GetBoundsRect(), Day(1)->GetItemRect(all));
    EXPECT_EQ(Ed()->GetColor(), clYellow);
    all->SetColor(clRed);  // an all-day item's editor keeps the selection colour
    EXPECT_EQ(Ed()->GetColor(), clYellow);
    V->EditItem(tall, Day(1));
    tall->SetColor(clAqua);  // a timed one follows its item
    EXPECT_EQ(Ed()->GetColor(), clAqua);
}

TEST_F(EditFixture, TheApplicationPlacesTheEditorOnlyWithCustomEditing) {
    TQXTimeViewItem* item = Timed(0, T(9), T(10));
    int asked = 0;
    V->SetOnGetEditRect([&](TObject*, TQXTimeviewDay* D, TQXTimeViewItem* I, TRect& R) {
        ++asked;
        EXPECT_EQ(D, Day(0));
        EXPECT_EQ(I, item);
        R = TRect(100, 100, 50, 80);  // inverted
    });
    V->EditItem(item, Day(0));
    EXPECT_EQ(asked, 0);
    V->SetCustomEditing(true);
    V->EditItem(item, Day(0));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Ed()->GetBoundsRect(), TRect(100, 100, 100, 100));  // empty, not inverted
    V->SetOnGetEditRect([](TObject*, TQXTimeviewDay*, TQXTimeViewItem*, TRect& R) { R = TRect(10, 20, 110, 60); });
    V->EditItem(item, Day(0));
    EXPECT_EQ(Ed()->GetBoundsRect(), TRect(10, 20, 110, 60));
}

TEST_F(EditFixture, KeysReachTheViewsHandlerAndTheViewKeepsTheFocus) {
    TQXTimeViewItem* item = Timed(0, T(9), T(10), "");
    V->SetOnKeyPress([&](TObject* Sender, char& K) {
        EXPECT_EQ(Sender, V);
        Log.push_back(std::string("key ") + std::to_string(int(K)));
    });
    V->EditItem(item, Day(0));
    EXPECT_EQ(H.Form->GetActiveControl(), V);  // the view counts as focused
    EXPECT_EQ(GetFocus(), Ed());
    Key('Q', "q");
    Key(VK_RETURN, "\r");
    EXPECT_EQ(Log, (std::vector<std::string>{"key 113", "key 0"}));
    Pump();
    EXPECT_EQ(item->GetCaption(), "q");
    // Focus moving elsewhere leaves the editor open.
    V->EditItem(item, Day(0));
    auto* other = new TQXTimeView(H.Form.get());
    other->SetParent(H.Form.get());
    other->SetLeft(500);
    other->SetFocus();
    EXPECT_NE(Ed(), nullptr);
    EXPECT_TRUE(V->GetEditing());
}

TEST_F(EditFixture, EditingEndsAcceptedByPressScrollDateRangeAndAnotherEditor) {
    TQXTimeViewItem* a = Timed(0, T(9), T(10), "a");
    TQXTimeViewItem* b = Timed(1, T(9), T(10), "b");
    const std::function<void()> enders[] = {
        [&] { InputMouseDown(V, Day(2)->Left + 20, V->GetGridTop() + 400); InputMouseUp(V, Day(2)->Left + 20, V->GetGridTop() + 400); },
        [&] { V->Perform(WM_VSCROLL, SB_LINEDOWN, 0); },
        [&] { V->SetDateRange(kMonday, 4); },
        [&] { V->EditItem(b, Day(1)); },
    };
    int n = 0;
    for (const auto& end : enders) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(V->EditItem(a, Day(0)));
        Ed()->SetText("kept " + std::to_string(n));
        end();
        EXPECT_EQ(a->GetCaption(), "kept " + std::to_string(n));
        ++n;
    }
    EXPECT_EQ(V->GetEditedItem(), b);
    // The item's own call ends only its own editor.
    a->EndEdit(false);
    EXPECT_EQ(V->GetEditedItem(), b);
    b->EndEdit(false);
    EXPECT_EQ(Ed(), nullptr);
}

TEST_F(EditFixture, HandlersDeletingTheEditedItem) {
    // Deleted in OnEditedItem: the caption goes nowhere.
    TQXTimeViewItem* a = Timed(0, T(9), T(10), "a");
    V->SetOnEditedItem([&](TObject*, TQXTimeViewItem* I, std::string&) { I->Delete(); });
    V->EditItem(a, Day(0));
    Ed()->SetText("lost");
    Key(VK_RETURN, "\r");
    Pump();
    EXPECT_EQ(Items->GetCount(), 0);
    EXPECT_EQ(V->GetEditedItem(), nullptr);
    V->SetOnEditedItem(nullptr);
    // Deleted from the view's key handler while the editor handles the key.
    TQXTimeViewItem* b = Timed(0, T(9), T(10), "b");
    V->SetOnKeyPress([&](TObject*, char&) { b->Delete(); });
    V->EditItem(b, Day(0));
    Key('Z', "z");
    EXPECT_EQ(Ed(), nullptr);
    Pump();  // the closed editor is freed once its key is done
    EXPECT_EQ(Items->GetCount(), 0);
    V->SetOnKeyPress(nullptr);
    // Deleted by code while open: a new item's editor closes without storing.
    TQXTimeViewItem* c = TypeNew("c");
    Log.clear();
    c->Delete();
    EXPECT_EQ(Ed(), nullptr);
    EXPECT_EQ(Log, std::vector<std::string>{"deleted "});
    // A close request after the editor closed, or for a replaced one, does nothing.
    TQXTimeViewItem* d = Timed(0, T(9), T(10), "d");
    V->EditItem(d, Day(0));
    PostMessage(V, WM_QXTVHIDEEDITOR, 1, intptr_t(Ed()->GetSerial()));
    V->EditItem(d, Day(0));  // a fresh editor replaces it
    Pump();
    EXPECT_NE(Ed(), nullptr);
    V->HideItemEditor(false);
    PostMessage(V, WM_QXTVHIDEEDITOR, 0, 0);
    Pump();
    EXPECT_EQ(Items->GetCount(), 1);
}

TEST_F(EditFixture, AnEditStartedFromTheKeyHandlerKeepsTheNewEditor) {
    TQXTimeViewItem* a = Timed(0, T(9), T(10), "a");
    TQXTimeViewItem* b = Timed(1, T(9), T(10), "b");
    V->SetOnKeyPress([&](TObject*, char& K) {
        if (K == 0) V->EditItem(b, Day(1));  // Enter: straight on to the next item
    });
    V->EditItem(a, Day(0));
    Ed()->SetText("a2");
    Key(VK_RETURN, "\r");
    Pump();
    EXPECT_EQ(a->GetCaption(), "a2");
    EXPECT_EQ(V->GetEditedItem(), b);
    ASSERT_NE(Ed(), nullptr);
    EXPECT_TRUE(Ed()->GetVisible());
    V->SetOnKeyPress(nullptr);
}

TEST(TimeViewEditing, DestroyingTheViewWhileEditing) {
    TOwned<TForm> form = MakeTestForm(400, 400);
    auto* v = new TQXTimeView(form.get());
    v->SetParent(form.get());
    v->SetBounds(0, 0, 300, 300);
    v->SetDateRange(kMonday, 1);
    int edited = 0;
    v->SetOnEditedItem([&](TObject*, TQXTimeViewItem*, std::string&) { ++edited; });
    v->SelectTime(kMonday + T(9), kMonday + T(10));
    InputKey(v, 'A', {}, "a");
    ASSERT_NE(v->GetEditor(), nullptr);
    PostMessage(v, WM_QXTVHIDEEDITOR, 1, 0);
    FreeObject(v);
    Pump();  // the close request for the gone view is dropped
    EXPECT_EQ(edited, 0);
}

// ---------------------------------------------------------------- an editor that follows its item

namespace {

TRect Bounds(TControl* C) { return TRect(C->GetLeft(), C->GetTop(), C->GetLeft() + C->GetWidth(), C->GetTop() + C->GetHeight()); }

// One whole line of the editor's text, frame and margins included.
int LineHeight(TQXTimeView* V) {
    TCanvas measure;
    measure.SetFont(V->GetFont());
    return measure.TextHeight("Wg") + 4;
}

}  // namespace

TEST_F(EditFixture, TheEditorFollowsItsItemWhenTheLayoutMovesIt) {
    struct Case {
        const char* Change;
        std::function<void(TQXTimeView*)> Apply;
    };
    const Case cases[] = {
        {"narrower window", [](TQXTimeView* v) { v->SetClientSize(250, 600); }},
        {"scrolled", [](TQXTimeView* v) { v->SetVScrollPosition(v->GetVScrollPosition() + 30); }},
        {"scroll bar", [](TQXTimeView* v) { v->Perform(WM_VSCROLL, SB_LINEDOWN, 0); }},
        {"time scale", [](TQXTimeView* v) { v->SetRulerMarkMinutes(rmm60Minutes); }},
        {"mark height", [](TQXTimeView* v) { v->SetRulerMarkHeight(30); }},
        {"wider ruler", [](TQXTimeView* v) { v->SetRulerWidth(120); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Change);
        V->SetClientSize(400, 600);
        V->SetRulerMarkMinutes(rmm30Minutes);
        V->SetRulerMarkHeight(20);
        V->SetRulerWidth(50);
        V->ShowTime(T(8));
        TQXTimeViewItem* item = Timed(1, T(9), T(11), "moving");
        ASSERT_TRUE(V->EditItem(item, Day(1)));
        const TRect before = Bounds(Ed());
        EXPECT_EQ(before, Day(1)->GetItemRect(item));
        c.Apply(V);
        if (!Ed()) {
            // Scrolling with the scroll bar ends the edit, text accepted.
            EXPECT_STREQ(c.Change, "scroll bar");
        } else {
            EXPECT_NE(Bounds(Ed()), before);
            EXPECT_EQ(Bounds(Ed()), Day(1)->GetItemRect(item));
            V->HideItemEditor(true);
        }
        item->Delete();
    }
}

TEST_F(EditFixture, AFollowingEditorIsClippedToTheGridAsOnOpening) {
    V->ShowTime(T(1));
    TQXTimeViewItem* item = Timed(0, T(2), T(4), "tall");
    ASSERT_TRUE(V->EditItem(item, Day(0)));
    const int g = V->GetGridTop();
    EXPECT_EQ(Bounds(Ed()), Day(0)->GetItemRect(item));
    // Scrolled half out at the top: the editor starts at the grid's top.
    V->ShowTime(T(3));
    EXPECT_EQ(Ed()->GetTop(), g);
    EXPECT_EQ(Ed()->GetTop() + Ed()->GetHeight(), Day(0)->GetItemRect(item).Bottom);
    // Scrolled out altogether: nothing of it shows.
    V->ShowTime(T(5));
    EXPECT_EQ(Ed()->GetHeight(), 0);
    V->ShowTime(T(1));
    EXPECT_EQ(Bounds(Ed()), Day(0)->GetItemRect(item));
}

TEST_F(EditFixture, TheEditorShowsAtLeastOneWholeLine) {
    V->GetFont()->SetHeight(-16);
    const int line = LineHeight(V);
    ASSERT_GT(line, 20);  // a 30-minute item at the default scale is shorter
    V->ShowTime(T(8));
    TQXTimeViewItem* item = Timed(0, T(9), T(9, 30), "short");
    ASSERT_TRUE(V->EditItem(item, Day(0)));
    TRect r = Day(0)->GetItemRect(item);
    EXPECT_EQ(Ed()->GetTop(), r.Top);  // grows downward
    EXPECT_EQ(Ed()->GetHeight(), line);
    EXPECT_EQ(Ed()->GetWidth(), r.Width());
    V->HideItemEditor(true);
    // At the bottom of the grid it grows upward instead, within the grid.
    TQXTimeViewItem* low = Timed(1, T(23, 30), T(24), "late");
    V->ShowTime(T(24));
    ASSERT_TRUE(V->EditItem(low, Day(1)));
    EXPECT_EQ(Ed()->GetTop() + Ed()->GetHeight(), V->GetClientHeight());
    EXPECT_EQ(Ed()->GetHeight(), line);
    V->HideItemEditor(true);
    // Items tall enough keep their own height.
    TQXTimeViewItem* hour = Timed(2, T(9), T(11), "long");
    V->ShowTime(T(8));
    ASSERT_TRUE(V->EditItem(hour, Day(2)));
    EXPECT_EQ(Bounds(Ed()), Day(2)->GetItemRect(hour));
}

TEST_F(EditFixture, TheWholeLineIsTheViewFontsWhateverItsCanvasLastDrewWith) {
    V->GetFont()->SetHeight(-16);
    const int line = LineHeight(V);
    V->ShowTime(T(8));
    TQXTimeViewItem* item = Timed(0, T(9), T(9, 30), "short");
    TFont other;
    other.Assign(V->GetFont());
    other.SetHeight(-40);
    struct Case {
        const char* Canvas;
        TFont* Font;
    };
    const Case cases[] = {{"the view's font", V->GetFont()}, {"another font", &other}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Canvas);
        V->GetCanvas()->SetFont(c.Font);
        ASSERT_TRUE(V->EditItem(item, Day(0)));
        EXPECT_EQ(Ed()->GetHeight(), line);
        // Measuring leaves the canvas drawing with what it had.
        EXPECT_TRUE(V->GetCanvas()->GetFont()->SameAs(*c.Font));
        V->HideItemEditor(true);
    }
}

TEST_F(EditFixture, ClickToEditPutsTheCaretWhereTheClickWas) {
    V->ShowTime(T(8));
    TQXTimeViewItem* item = Timed(0, T(9), T(11), "Meeting");
    TRect r = Day(0)->GetItemRect(item);
    struct Case {
        const char* Where;
        TPoint At;
        const char* After;
    };
    // The text starts a few pixels into the editor and shows on its first line.
    const Case cases[] = {
        {"before the first letter", TPoint(r.Left + 3, r.Top + 8), " 2Meeting"},
        {"right of the text", TPoint(r.Right - 4, r.Top + 8), "Meeting 2"},
        {"below the text", TPoint(r.Left + 10, r.Bottom - 8), "Meeting 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Where);
        item->SetCaption("Meeting");
        V->SetSelectedItem(nullptr);
        InputMouseDown(V, c.At.X, c.At.Y);
        InputMouseUp(V, c.At.X, c.At.Y);
        FireTimer(V, 2);
        ASSERT_NE(Ed(), nullptr);
        Ed()->SetSelText(" 2");
        V->HideItemEditor(true);
        EXPECT_EQ(item->GetCaption(), c.After);
    }
}

