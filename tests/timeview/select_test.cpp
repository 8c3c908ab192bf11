// Selection, clicks and keys, driven through the platform's message path:
// time and day selections, zones and cursors, clicks and double clicks with
// the click-to-edit timer, type-to-create, selection hints.
#include "timeviewtest.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

namespace {

// Feeds mouse, key and timer input to a hosted 400 by 1100 view and checks the selections, items,
// editor and hints that result. SetUp shows three days from kMonday; the helpers turn a day index
// and a time of day into client points, which Press, Move and Release send as input. The view then
// reports back through its getters and through handlers, some of which write to Log. Timer ticks
// are delivered by hand, so no test waits for real time. Handlers borrow the fixture or a test's
// locals by reference and must be unhooked before those die.
struct SelectFixture : ::testing::Test {
    THosted<TQXTimeView> H = Host<TQXTimeView>(400, 1100);
    // V and Items are borrowed from the host, and members are initialised in declaration order, so
    // H has to stay above V and V above Items.
    TQXTimeView* V = H.Control;
    TQXTimeViewItems* Items = V->GetItems();
    std::vector<std::string> Log;
    void SetUp() override {
        V->SetDateRange(kMonday, 3);
        V->SetClientSize(400, 1100);
    }
    // Members die in reverse order, so Log is gone before H takes the view down, and a test's
    // locals are gone even before this runs. A deletion or selection handler still hooked while
    // the view is destroyed would write into a dead object.
    void TearDown() override {
        // Handlers that record into this fixture go before it does.
        V->SetOnDeletion(nullptr);
        V->SetOnSelectionChanged(nullptr);
    }
    // Asks the view at each call instead of keeping pointers, because a new date range can rebuild
    // the days and leave an old pointer dangling.
    TQXTimeviewDay* Day(int I) { return V->GetDay(I); }
    // A point on day I at a time of day.
    TPoint At(int I, TDateTime Time) { return TPoint(Day(I)->Left + 40, V->TimeToPos(Time, 1) + 1); }
    // The point lies 3 pixels above the sum of caption height and top space, which is the strip
    // for whole days, and 40 pixels in from the day's left edge.
    TPoint AllDay(int I) { return TPoint(Day(I)->Left + 40, V->GetCaptionHeight() + V->GetTopSpace() - 3); }
    void Press(TPoint P) { InputMouseDown(V, P.X, P.Y); }
    // Passes ssLeft so the move counts as part of a drag. Tests of plain hovering call
    // InputMouseMove themselves, without a button.
    void Move(TPoint P) { InputMouseMove(V, P.X, P.Y, {ssLeft}); }
    void Release(TPoint P) { InputMouseUp(V, P.X, P.Y); }
    // No timer tick comes between or after the two messages, so an edit started by the click stays
    // waiting until a test calls FireTimer.
    void Click(TPoint P) {
        Press(P);
        Release(P);
    }
    // Start and End are fractions of a day counted from midnight of day I: Timed(1, T(14), T(15))
    // runs from 14:00 to 15:00 on Tuesday. The default caption is what the click tests expect to
    // find in Log.
    TQXTimeViewItem* Timed(int I, TDateTime Start, TDateTime End, const char* Caption = "item") {
        return Items->Add(Caption, kMonday + I + Start, kMonday + I + End, false);
    }
    // Dates are doubles counted in days, so a tolerance of 1e-9 is about 0.09 milliseconds. It
    // absorbs rounding from the pixel and step arithmetic but would still catch a selection that
    // is one minute off.
    void ExpectTime(TDateTime Start, TDateTime End) {
        EXPECT_NEAR(V->GetSelectedTimeStart(), Start, 1e-9);
        EXPECT_NEAR(V->GetSelectedTimeEnd(), End, 1e-9);
    }
};

}  // namespace

// ---------------------------------------------------------------- time selection

TEST_F(SelectFixture, DraggingSelectsInResolutionSteps) {
    V->SetOnSelectionChanged([&](TObject*, TDateTime S, TDateTime E) {
        Log.push_back(FormatDateTime("hh:nn", S) + "-" + FormatDateTime("hh:nn", E));
    });
    // A press selects the whole step under the pointer. With the half-hour step in force here,
    // 9:40 lies in 9:30 to 10:00, and both ends are set before the mouse has moved.
    Press(At(0, T(9, 40)));
    ExpectTime(kMonday + T(9, 30), kMonday + T(10));
    EXPECT_TRUE(V->GetTimeSelecting());
    // The pressed step stays selected in both directions. Dragging up to 8:10 rounds the start
    // down to 8:00 and keeps the end at 10:00; dragging down to 11:10 puts the start back at 9:30
    // and rounds the end up to 11:30.
    Move(At(0, T(8, 10)));
    ExpectTime(kMonday + T(8), kMonday + T(10));
    Move(At(0, T(11, 10)));
    ExpectTime(kMonday + T(9, 30), kMonday + T(11, 30));
    Release(At(0, T(11, 10)));
    EXPECT_FALSE(V->GetTimeSelecting());
    // Three entries for one press and two moves: the event fires as the range changes, and the
    // release adds no fourth call.
    EXPECT_EQ(Log, (std::vector<std::string>{"09:30-10:00", "08:00-10:00", "09:30-11:30"}));
    Move(At(0, T(15)));  // after the release the selection stays
    ExpectTime(kMonday + T(9, 30), kMonday + T(11, 30));
}

TEST_F(SelectFixture, SelectionStaysInItsDayUnlessSeveralDaysMay) {
    ASSERT_TRUE(V->GetOptions().Contains(tvoMutipleDaySelection));  // on by default
    V->SetOptions(V->GetOptions() - tvoMutipleDaySelection);
    Press(At(0, T(9, 40)));
    Move(At(2, T(11, 10)));
    ExpectTime(kMonday + T(9, 30), kMonday + T(11, 30));  // the first day's date, the pointer's time
    Release(At(2, T(11, 10)));
    V->SetOptions(V->GetOptions() + tvoMutipleDaySelection);
    Press(At(0, T(9, 40)));
    // The same drag as before, now with the option on: the end takes the date of the day under the
    // pointer, so the range runs from Monday 9:30 to Wednesday 11:30.
    Move(At(2, T(11, 10)));
    ExpectTime(kMonday + T(9, 30), kMonday + 2 + T(11, 30));
    Release(At(2, T(11, 10)));
    V->SetOptions(V->GetOptions() - tvoMutipleDaySelection);
    Press(At(0, T(9, 40)));
    // Only the X of At(0, 0) is used here. The Y is the first pixel past the last row, where the
    // end of the day has to come out as the next midnight and not as 0:00 of the same day.
    Move(TPoint(At(0, 0).X, V->GetGridTop() + V->GetDayHeight()));  // the grid bottom
    EXPECT_EQ(V->GetSelectedTimeEnd(), kMonday + 1);                    // exactly 24:00
    Release(At(0, T(12)));
    // A step below one minute is stored as 1, so both 0 and -30 read back as 1.
    V->SetSelectResolution(0);
    EXPECT_EQ(V->GetSelectResolution(), 1);
    V->SetSelectResolution(-30);
    EXPECT_EQ(V->GetSelectResolution(), 1);
}

// At most one of the three selections, time range, day range and item, is in force at a time. The
// value -1 stands for no selection, and both ends are expected to go back to it together.
TEST_F(SelectFixture, SelectionsClearEachOther) {
    TQXTimeViewItem* item = Timed(1, T(14), T(15));
    Click(AllDay(0));
    EXPECT_EQ(V->GetAllDaySelectedStart(), kMonday);
    Click(At(0, T(9)));
    EXPECT_EQ(V->GetAllDaySelectedStart(), -1);
    EXPECT_NE(V->GetSelectedTimeStart(), -1);
    Click(At(1, T(14, 30)));
    EXPECT_EQ(V->GetSelectedItem(), item);
    EXPECT_EQ(V->GetSelectedTimeStart(), -1);
    EXPECT_EQ(V->GetSelectedTimeEnd(), -1);
    Click(AllDay(2));
    EXPECT_EQ(V->GetSelectedItem(), nullptr);
    // The end of a day selection is the last selected day itself, so a click on one day gives the
    // same date for start and end.
    EXPECT_EQ(V->GetAllDaySelectedEnd(), kMonday + 2);
    // From code: a negative or non-finite bound clears both.
    V->SelectTime(kMonday + T(1), kMonday + T(2));
    // A valid range is set just before, so the two -1 results show that the bad call cleared it
    // and did not merely leave an empty selection empty.
    V->SelectTime(kMonday, std::nan(""));
    EXPECT_EQ(V->GetSelectedTimeStart(), -1);
    EXPECT_EQ(V->GetSelectedTimeEnd(), -1);
    V->SelectAllDay(-3, kMonday);
    EXPECT_EQ(V->GetAllDaySelectedEnd(), -1);
    V->SetOptions(V->GetOptions() - tvoTimeSelection);
    Click(At(0, T(9)));
    EXPECT_EQ(V->GetSelectedTimeStart(), -1);
}

TEST_F(SelectFixture, DaySelectionAndTypingMakeAnAllDayItem) {
    V->SetOptions(V->GetOptions() + tvoMutipleDaySelection);
    Press(AllDay(0));
    EXPECT_TRUE(V->GetAllDaySelecting());
    Move(AllDay(2));
    Release(AllDay(2));
    EXPECT_EQ(V->GetAllDaySelectedStart(), kMonday);
    EXPECT_EQ(V->GetAllDaySelectedEnd(), kMonday + 2);
    std::vector<std::string> asked;
    // Allow comes in as true, so a handler that does nothing permits the item. The handler is told
    // the selection's own bounds, with the last day included.
    V->SetOnCreateOnType([&](TObject*, TDateTime S, TDateTime E, bool AllDayItem, bool& Allow) {
        EXPECT_TRUE(Allow);
        asked.push_back(DateToStr(S) + " " + DateToStr(E) + (AllDayItem ? " all day" : ""));
    });
    TQXTimeViewItem* made = nullptr;
    V->SetOnCreatedOnType([&](TObject*, TQXTimeViewItem* I) { made = I; });
    // The key code and the typed text are passed separately; the text is what ends up in the new
    // item's editor.
    InputKey(V, 'M', {}, "m");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(asked, std::vector<std::string>{DateToStr(kMonday) + " " + DateToStr(kMonday + 2) + " all day"});
    EXPECT_TRUE(made->GetAllDay());
    EXPECT_EQ(made->GetStartTime(), kMonday);
    // The selection includes its last day while an item's end is exclusive. Monday to Wednesday
    // therefore becomes an item that ends at midnight on Thursday, kMonday + 3.
    EXPECT_EQ(made->GetEndTime(), kMonday + 3);  // three whole days
    EXPECT_TRUE(made->CreatedOnType);
    EXPECT_EQ(V->GetAllDaySelectedStart(), -1);
    ASSERT_NE(V->GetEditor(), nullptr);
    EXPECT_EQ(V->GetEditor()->GetText(), "m");
    // The caret stands behind the first character, so the next key adds to it. With the text
    // selected or the caret at 0, typing on would replace or precede the first letter.
    EXPECT_EQ(V->GetEditor()->GetSelStart(), 1);
    EXPECT_EQ(V->GetEditedItem(), made);
}

// The rows that create nothing carry text too, so it is the character that decides and not whether
// there is text. Control characters and 0x7F are turned down, while the two UTF-8 bytes of the
// accented letter are accepted although its key code is 0.
TEST_F(SelectFixture, OnlyPrintableCharactersCreateItems) {
    struct Case {
        const char* Name;
        uint16_t Key;
        std::string Text;
        bool Creates;
    } cases[] = {
        {"Enter", VK_RETURN, "\r", false}, {"Escape", VK_ESCAPE, "\x1b", false}, {"line feed", 'J', "\n", false},
        {"Backspace", VK_BACK, "\b", false}, {"Delete", VK_DELETE, "\x7f", false}, {"space", VK_SPACE, " ", true},
        {"letter", 'Q', "q", true},         {"e acute", 0, "\xC3\xA9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Closes the editor left by the previous row before Clear deletes the item it is editing.
        V->HideItemEditor(true);
        Items->Clear();
        // Selected anew for each row, because creating an item uses the selection up; without it
        // the later rows would have no range to create from.
        V->SelectTime(kMonday + T(9), kMonday + T(10));
        InputKey(V, c.Key, {}, c.Text);
        EXPECT_EQ(Items->GetCount(), c.Creates ? 1 : 0);
        if (!c.Creates) continue;
        ASSERT_NE(V->GetEditor(), nullptr);
        EXPECT_EQ(V->GetEditor()->GetText(), c.Text);
        TQXTimeViewItem* item = Items->GetItem(0);
        EXPECT_EQ(item->GetStartTime(), kMonday + T(9));
        EXPECT_EQ(item->GetEndTime(), kMonday + T(10));
        EXPECT_EQ(V->GetSelectedTimeStart(), -1);
    }
}

// One gate is closed at a time and opened again before the next: the handler's Allow,
// CreateOnType, then ReadOnly. Each zero count thus speaks for a single gate.
TEST_F(SelectFixture, TypeToCreateAsksAndCanBeRefused) {
    V->SelectTime(kMonday + T(9), kMonday + T(10));
    V->SetOnCreateOnType([](TObject*, TDateTime, TDateTime, bool, bool& Allow) { Allow = false; });
    InputKey(V, 'A', {}, "a");
    EXPECT_EQ(Items->GetCount(), 0);
    V->SetOnCreateOnType(nullptr);
    V->SetCreateOnType(false);
    InputKey(V, 'A', {}, "a");
    EXPECT_EQ(Items->GetCount(), 0);
    V->SetCreateOnType(true);
    V->SetReadOnly(true);
    InputKey(V, 'A', {}, "a");
    EXPECT_EQ(Items->GetCount(), 0);
    V->SetReadOnly(false);
    // A selection set by code on no shown day: nothing made, nobody asked.
    int asked = 0;
    V->SetOnCreateOnType([&](TObject*, TDateTime, TDateTime, bool, bool&) { ++asked; });
    // Ten days after Monday lies outside the three shown days, so there would be no day to place
    // the editor on. The check comes before the event, which is why asked stays 0.
    V->SelectTime(kMonday + 10 + T(9), kMonday + 10 + T(10));
    InputKey(V, 'A', {}, "a");
    V->SelectTime(kMonday + T(11), kMonday + T(10));  // ends before it starts
    InputKey(V, 'A', {}, "a");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Items->GetCount(), 0);
    // Starting before the first day: edited on the first day it appears on.
    V->SelectTime(kMonday - 1 + T(22), kMonday + T(2));
    InputKey(V, 'A', {}, "a");
    EXPECT_EQ(asked, 1);
    ASSERT_NE(V->GetEditor(), nullptr);
    EXPECT_EQ(V->GetEditor()->GetParent(), V);
    // The range runs from Sunday 22:00 to Monday 2:00, and Sunday is not shown, so the item
    // appears on Monday and is edited there.
    EXPECT_EQ(Day(0)->GetCount(), 1);
    // When editing is refused, the new item goes again.
    V->HideItemEditor(true);
    std::vector<std::string> deleted;
    V->SetOnDeletion([&](TObject*, TQXTimeViewItem* I) { deleted.push_back(I->GetCaption() + "!"); });
    V->SetOnEditingItem([](TObject*, TQXTimeViewItem*, bool& CanEdit) { CanEdit = false; });
    V->SelectTime(kMonday + T(9), kMonday + T(10));
    InputKey(V, 'B', {}, "b");
    // The one item left is the earlier one; the item made for this key has been removed again.
    EXPECT_EQ(Items->GetCount(), 1);
    // The handler adds an exclamation mark to the caption, so a bare one means the removed item
    // had an empty caption: the typed letter had gone to no item yet.
    EXPECT_EQ(deleted, std::vector<std::string>{"!"});
    V->SetOnEditingItem(nullptr);
    // This handler holds a reference to the local counter, and TearDown does not unhook this
    // event, so it is removed here while the counter still exists.
    V->SetOnCreateOnType(nullptr);
}

// ---------------------------------------------------------------- zones

TEST_F(SelectFixture, ZonesAndCursorsUnderThePointer) {
    TQXTimeViewItem* timed = Timed(1, T(10), T(12));
    TQXTimeViewItem* all = Items->Add("all", kMonday, kMonday + 1, true);
    Day(2)->SetShowWorkingHours(true);
    TRect t = Day(1)->GetItemRect(timed), a = Day(0)->GetItemRect(all);
    const int g = V->GetGridTop();
    struct Case {
        const char* Name;
        TPoint P;
        bool (TQXTimeView::*Flag)() const;
        TCursor Cursor;
        TQXTimeViewItem* Hot;
    } cases[] = {
        {"timed start edge", {t.Left + 20, t.Top + 3}, &TQXTimeView::GetOverItemStart, crSizeNS, timed},
        {"timed end edge", {t.Left + 20, t.Bottom - 3}, &TQXTimeView::GetOverItemEnd, crSizeNS, timed},
        {"timed body", {t.Left + 20, t.Top + 20}, &TQXTimeView::GetOverItemBody, crDefault, timed},
        {"all-day left edge", {a.Left + 2, a.Top + 5}, &TQXTimeView::GetOverItemStart, crSizeWE, all},
        {"all-day right edge", {a.Right - 2, a.Top + 5}, &TQXTimeView::GetOverItemEnd, crSizeWE, all},
        {"all-day body", {a.Left + 30, a.Top + 5}, &TQXTimeView::GetOverItemBody, crDefault, all},
        {"working hours begin", {Day(2)->Left + 30, V->TimeToPos(T(8), 1) + 2}, &TQXTimeView::GetOverBeginWork,
         crSizeNS, nullptr},
        {"working hours end", {Day(2)->Left + 30, V->TimeToPos(T(17, 30), 1) - 3}, &TQXTimeView::GetOverEndWork,
         crSizeNS, nullptr},
        {"time area", {Day(2)->Left + 30, g + 300}, &TQXTimeView::GetOverTimeArea, crDefault, nullptr},
        {"all-day area", {Day(2)->Left + 30, g - 5}, &TQXTimeView::GetOverAllDayArea, crDefault, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        InputMouseMove(V, c.P.X, c.P.Y);
        // Flag is a pointer to one of the view's zone getters, so a row names the zone it expects
        // and the loop calls it on V.
        EXPECT_TRUE((V->*c.Flag)());
        // The cast asks for TControl's cursor, the one that follows the zone under the pointer.
        EXPECT_EQ(static_cast<TControl*>(V)->GetCursor(), c.Cursor);
        EXPECT_EQ(V->GetHotItem(), c.Hot);
    }
    InputMouseMove(V, Day(2)->Left + 30, 5);  // the caption row: nothing
    EXPECT_FALSE(V->GetOverTimeArea() || V->GetOverAllDayArea() || V->GetOverItemBody());
    // Without the edge options, or read-only, edges are bodies and lines are grid.
    V->SetDragOptions(V->GetDragOptions() - doItemStart);
    InputMouseMove(V, t.Left + 20, t.Top + 3);
    EXPECT_TRUE(V->GetOverItemBody());
    V->SetReadOnly(true);
    InputMouseMove(V, t.Left + 20, t.Bottom - 3);
    EXPECT_TRUE(V->GetOverItemBody());
    EXPECT_EQ(static_cast<TControl*>(V)->GetCursor(), crDefault);
    InputMouseMove(V, Day(2)->Left + 30, V->TimeToPos(T(8), 1) + 2);
    EXPECT_TRUE(V->GetOverTimeArea());
    V->SetReadOnly(false);
    V->SetCursor(crHandPoint);  // the resting cursor shows off the zones
    InputMouseMove(V, Day(2)->Left + 30, g + 300);
    EXPECT_EQ(static_cast<TControl*>(V)->GetCursor(), crHandPoint);
}

TEST(TimeViewZones, AWorkingHoursLineScrolledUnderTheAllDayAreaIsNotHit) {
    // The view is only 300 pixels high, so the day does not fit and the grid can be scrolled.
    THosted<TQXTimeView> h = Host<TQXTimeView>(400, 300);
    TQXTimeView* v = h.Control;
    v->SetDateRange(kMonday, 1);
    v->GetDay(0)->SetShowWorkingHours(true);
    v->ShowTime(T(8) + 1.0 / 1440 * 3);  // 08:00 just above the grid top, under the all-day area
    int b = v->TimeToPos(T(8), 1);
    int g = v->GetGridTop();
    // These two checks guard the setup: the 8:00 line has to be at or above the grid top, yet less
    // than 4 pixels from it. Further away the pointer would miss the line anyway, and the test
    // would pass without showing anything.
    ASSERT_LE(b, g);
    ASSERT_GT(b, g - 4);
    InputMouseMove(v, v->GetDay(0)->Left + 30, b);
    EXPECT_FALSE(v->GetOverBeginWork());
    EXPECT_TRUE(v->GetOverAllDayArea());
    // The press must agree with the hover and start a day selection, not a drag of the working
    // hours line.
    InputMouseDown(v, v->GetDay(0)->Left + 30, b);
    EXPECT_TRUE(v->GetAllDaySelecting());
    InputMouseUp(v, v->GetDay(0)->Left + 30, b);
}

// ---------------------------------------------------------------- clicks

TEST_F(SelectFixture, ClickEditsAfterTheDelayAndDoubleClickDoesNot) {
    TQXTimeViewItem* item = Timed(0, T(9), T(11));
    V->SetOnItemClick([&](TObject*, TQXTimeViewItem* I) { Log.push_back("click " + I->GetCaption()); });
    V->SetOnItemDblClick([&](TObject*, TQXTimeViewItem* I) { Log.push_back("dblclick " + I->GetCaption()); });
    V->SetOnDblClick([&](TObject*) { Log.push_back("view dblclick"); });
    V->SetOnDragItem([&](TObject*, TQXTimeViewItem*, TQXTVDragMode M) { Log.push_back("drag " + std::to_string(M)); });
    TPoint p = At(0, T(10));
    // The timer ticks after the release: editing at once.
    Click(p);
    EXPECT_EQ(V->GetSelectedItem(), item);
    // The click only starts the delay. GetEditTimer gives the id of the running timer, the same 2
    // that FireTimer is given, and 0 when none runs.
    EXPECT_EQ(V->GetEditTimer(), 2u);
    EXPECT_EQ(V->GetEditor(), nullptr);
    FireTimer(V, 2);
    ASSERT_NE(V->GetEditor(), nullptr);
    EXPECT_EQ(V->GetEditedItem(), item);
    EXPECT_EQ(V->GetEditTimer(), 0u);
    // The timer ticks while the button is down: editing at the release.
    Press(p);  // the press closes the editor
    EXPECT_EQ(V->GetEditor(), nullptr);
    FireTimer(V, 2);
    // With the button down the tick may not open the editor, since the press could still become a
    // drag. It only leaves a note, which the release then acts on.
    EXPECT_TRUE(V->GetEditPending());
    EXPECT_EQ(V->GetEditor(), nullptr);
    Release(p);
    ASSERT_NE(V->GetEditor(), nullptr);
    // A double click stops the timer and asks the item's own event.
    V->HideItemEditor(true);
    Log.clear();
    Press(p);
    Release(p);
    // A double click arrives as press, release, double click, release. The first click has already
    // started the edit timer, so the double click has to stop it.
    InputDblClick(V, p.X, p.Y);
    Release(p);
    EXPECT_EQ(V->GetEditTimer(), 0u);
    FireTimer(V, 2);  // a tick that was already on its way does not edit either
    EXPECT_EQ(V->GetEditor(), nullptr);
    // The press reports the drag event with mode 0, the first release reports the click, and the
    // last release adds no second click.
    EXPECT_EQ(Log, (std::vector<std::string>{"drag 0", "click item", "dblclick item"}));
    // Off the items the view's own double click fires.
    Log.clear();
    TPoint empty = At(2, T(15));
    Click(empty);
    InputDblClick(V, empty.X, empty.Y);
    Release(empty);
    EXPECT_EQ(Log, std::vector<std::string>{"view dblclick"});
    V->SetClickToEdit(false);
    Click(p);
    FireTimer(V, 2);
    EXPECT_EQ(V->GetEditor(), nullptr);
}

TEST_F(SelectFixture, OnlyALeftReleaseEndsAndALostCaptureEndsWithoutAClick) {
    Timed(0, T(9), T(11));
    int clicks = 0;
    V->SetOnItemClick([&](TObject*, TQXTimeViewItem*) { ++clicks; });
    TPoint p = At(0, T(10));
    Press(p);
    // The tick comes during the press, so an edit is pending. The right button's press and release
    // must then leave both the left press and this pending edit alone.
    FireTimer(V, 2);
    InputMouseDown(V, p.X, p.Y, mbRight);
    InputMouseUp(V, p.X, p.Y, mbRight);
    EXPECT_TRUE(V->GetItemPressed());
    EXPECT_TRUE(V->GetEditPending());
    ReleaseCapture();  // a dialog takes the mouse
    EXPECT_FALSE(V->GetItemPressed());
    EXPECT_FALSE(V->GetEditPending());
    // The late release finds no press to finish, so it neither counts as a click nor opens the
    // editor.
    Release(p);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(V->GetEditor(), nullptr);
    Press(At(1, T(9)));
    EXPECT_TRUE(V->GetTimeSelecting());
    ReleaseCapture();
    EXPECT_FALSE(V->GetTimeSelecting());
    Release(At(1, T(9)));
}

// Handlers here destroy an object that the view is still working with, so after each event the
// view has to check what is left before it goes on.
TEST_F(SelectFixture, HandlersDeletingWhatTheyAreToldAbout) {
    Timed(0, T(9), T(11));
    TPoint p = At(0, T(10));
    // Deleted as its press is told: no press, no timer, nothing dangling.
    V->SetOnDragItem([&](TObject*, TQXTimeViewItem* I, TQXTVDragMode) { I->Delete(); });
    Press(p);
    EXPECT_FALSE(V->GetItemPressed());
    EXPECT_EQ(V->GetSelectedItem(), nullptr);
    EXPECT_EQ(V->GetHotItem(), nullptr);
    Release(p);
    // A tick for the deleted item must find nothing to edit.
    FireTimer(V, 2);
    V->SetOnDragItem(nullptr);
    // Deleted by the click: the pending edit goes with it.
    Timed(0, T(9), T(11));
    V->SetOnItemClick([&](TObject*, TQXTimeViewItem* I) { I->Delete(); });
    // Press and tick leave an edit pending before the release. The click event comes before the
    // editor would open, so an item deleted in its handler must take the pending edit with it.
    Press(p);
    FireTimer(V, 2);
    Release(p);
    EXPECT_EQ(V->GetEditor(), nullptr);
    EXPECT_EQ(Items->GetCount(), 0);
    V->SetOnItemClick(nullptr);
    // The days rebuilt by a selection handler: the press lands on no freed day.
    V->SetOnSelectionChanged([&](TObject*, TDateTime, TDateTime) { V->SetDateRange(kMonday + 7, 3); });
    Press(At(0, T(10)));
    // At reads the positions from the days as rebuilt during the press, so the drag goes on over
    // new day objects.
    Move(At(1, T(12)));
    Release(At(1, T(12)));
    V->SetOnSelectionChanged(nullptr);
    EXPECT_EQ(V->GetDay(0)->GetDate(), kMonday + 7);
}

// ---------------------------------------------------------------- hints

TEST_F(SelectFixture, SelectionHintsShowTheHandlersTexts) {
    V->SetHintsOptions({hoSelection, hoAllDaySelection});
    // The hint object lives through the whole test; only its window handle comes and goes, which
    // is why the pointer can still be asked after hiding.
    TQXTimeViewHintWindow* hint = V->GetHintWindow();
    Press(At(0, T(9, 40)));
    Move(At(0, T(11, 10)));
    EXPECT_FALSE(hint->HandleAllocated() && hint->IsHintShowing());  // no event: no hint
    Release(At(0, T(11, 10)));
    int width = 0;
    // The handler gets an empty text and a width of 100 and may change both. It reads width by
    // reference, and the 0 in it tests a width below 1.
    V->SetOnSelectionHint([&](TObject*, TDateTime S, TDateTime E, std::string& Hint, int& HintWidth) {
        EXPECT_EQ(Hint, "");
        EXPECT_EQ(HintWidth, 100);
        Hint = FormatDateTime("hh:nn", S) + " - " + FormatDateTime("hh:nn", E);
        HintWidth = width;
    });
    Press(At(0, T(9, 40)));
    TPoint p = At(0, T(11, 10));
    Move(p);
    ASSERT_TRUE(hint->IsHintShowing());
    EXPECT_EQ(hint->GetHintText(), "09:30 - 11:30");
    TRect wanted = hint->CalcHintRect(100, "09:30 - 11:30", nullptr);  // a width below 1 counts as 100
    TPoint s = V->ClientToScreen(p);
    // Centres the hint on a box 16 pixels wide at the pointer and puts it 16 pixels below. A hint
    // 76 wide moves by (16 - 76) / 2 = -30, so it reaches from 30 left of the pointer to 46 right
    // of it.
    OffsetRect(wanted, s.X + (16 - wanted.Width()) / 2, s.Y + 16);
    wanted.Bottom += 4;
    EXPECT_EQ(hint->GetBoundsRect(), wanted);
    Release(p);
    EXPECT_FALSE(hint->HandleAllocated());  // the end of the selection hides it
    V->SetOnSelectionHint([](TObject*, TDateTime, TDateTime, std::string&, int&) {});  // left empty: hidden
    Press(At(0, T(9, 40)));
    Move(p);
    EXPECT_FALSE(hint->HandleAllocated());
    Release(p);
    V->SetOnAllDaySelectionHint([](TObject*, TDateTime S, TDateTime E, std::string& Hint, int&) {
        Hint = DateToStr(S) + " " + DateToStr(E);
    });
    Press(AllDay(1));
    Move(AllDay(2));
    EXPECT_TRUE(hint->IsHintShowing());
    EXPECT_EQ(hint->GetHintText(), DateToStr(kMonday + 1) + " " + DateToStr(kMonday + 2));
    Release(AllDay(2));
    EXPECT_FALSE(hint->HandleAllocated());
}

TEST(TimeViewEmbedding, TypingAndEditingInsideAPlainQtLayout) {
    QWidget container;
    auto* layout = new QVBoxLayout(&container);
    layout->setContentsMargins(0, 0, 0, 0);
    TOwned<TQXTimeView> view(new TQXTimeView(nullptr));
    view->SetDateRange(kMonday, 2);
    layout->addWidget(static_cast<QWidget*>(view->NativeWidget()));
    container.resize(450, 1200);
    container.show();
    // The layout sizes the view's widget while events are processed, so this has to happen before
    // any positions are read.
    QApplication::processEvents();
    TQXTimeviewDay* d = view->GetDay(1);
    TPoint p(d->Left + 30, view->TimeToPos(T(14), 1) + 1);
    InputMouseDown(view.get(), p.X, p.Y);
    InputMouseUp(view.get(), p.X, p.Y);
    EXPECT_NEAR(view->GetSelectedTimeStart(), kMonday + 1 + T(14), 1e-9);
    InputKey(view.get(), 'X', {}, "x");
    ASSERT_NE(view->GetEditor(), nullptr);
    // This key goes to the editor, not the view. The caption comes out as "xy" because the caret
    // stands behind the letter that opened the editor.
    InputKey(view->GetEditor(), 'Y', {}, "y");
    InputKey(view->GetEditor(), VK_RETURN, {}, "\r");
    Pump();
    EXPECT_EQ(view->GetEditor(), nullptr);
    ASSERT_EQ(view->GetItems()->GetCount(), 1);
    EXPECT_EQ(view->GetItems()->GetItem(0)->GetCaption(), "xy");
    // addWidget made the container the widget's Qt parent, and removeWidget does not undo that. A
    // QWidget deletes its children, so the view is destroyed first, while the container still
    // stands; the other order would take the widget from under it.
    layout->removeWidget(static_cast<QWidget*>(view->NativeWidget()));
    view.reset();
}
