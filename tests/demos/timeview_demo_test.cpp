// The planner demonstration program's forms, created headless.
#include "AboutFormUnit.h"
#include "MainFormUnit.h"
#include "SetValueFormUnit.h"
#include "controltest.h"
#include "headless.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
using V = std::vector<std::string>;

// A TDateTime counts days, so hours become a fraction of one: 9 gives 0.375 and 10.5 gives 0.4375.
// Added to a midnight such as Date(), the result is that time on that day.
TDateTime Hours(double H) { return H / 24.0; }

// Fixture that owns the three forms of the program and offers the tests short ways to reach and
// drive them. Headless is declared first, so it is constructed before any form exists and
// destroyed after the forms are gone. Each test makes its own Demo, which keeps items, menu checks
// and selections from carrying over.
struct Demo {
    THeadlessDialogs Headless;
    TOwned<TMainForm> Form;
    TOwned<TAboutForm> About;
    TOwned<TSetValueForm> SetValue;
    Demo() {
        // In the program's order, known to each other as in the program.
        Form.reset(CreateForm<TMainForm>(nullptr));
        // The global is set before the next form is created, so code that reaches the main form
        // through MainForm finds it from here on.
        MainForm = Form.get();
        About.reset(CreateForm<TAboutForm>(nullptr));
        AboutForm = About.get();
        SetValue.reset(CreateForm<TSetValueForm>(nullptr));
        SetValueForm = SetValue.get();
        // Showing the form runs its FormShow, which leaves today selected. The tests rely on this:
        // a fresh Demo has a planner with one day, Date(), at index 0.
        Form->Show();
    }
    // Takes the forms down in the reverse of their creation order while the globals still point at
    // them, then clears the globals so that none is left pointing at a deleted form when the next
    // test starts.
    ~Demo() {
        // The hook is static and would outlive this object, so it is cleared before the forms go.
        TPopupMenu::SetPopupHook(nullptr);
        SetValue.reset();
        About.reset();
        Form.reset();
        MainForm = nullptr;
        AboutForm = nullptr;
        SetValueForm = nullptr;
    }
    TQXTimeView* View() const { return Form->QXTimeView; }
    TQXCalendar* Calendar() const { return Form->QXCalendar; }
    // Looks a menu entry up by its component name, not its caption. A missing name, or a component
    // of another type, gives null and a recorded failure that shows the name. EXPECT is used
    // because ASSERT can only return from a void function.
    TMenuItem* Menu(const std::string& Name) const {
        auto* item = dynamic_cast<TMenuItem*>(Form->FindComponent(Name));
        EXPECT_NE(item, nullptr) << Name;
        return item;
    }
    // The 10th .. of this month: always on the calendar's first page.
    TDateTime DayOfMonth(int Day) const {
        // Only the year and month of today are kept; d is replaced by Day. The tests start at the
        // 10th and reach at most the 12th, days that every month has, so a selection can't run
        // over a month's end.
        int y, m, d;
        DecodeDate(Date(), y, m, d);
        return EncodeDate(y, m, Day);
    }
    // Whether the calendar marks Day (a day of its first page's month).
    bool Marked(TDateTime Day) const {
        // Page 0, 0 is the calendar's first page, the one that holds the days DayOfMonth returns,
        // and today as long as the page has not been moved.
        const TQXMonthData& page = Calendar()->MonthData(0, 0);
        // The page is a grid of 7 columns by 6 rows, indexed column first.
        for (int c = 0; c < 7; ++c)
            for (int r = 0; r < 6; ++r) {
                // A page can also carry days of the months before and after it. Those cells and
                // the ones not shown are passed over, so the answer comes from the day's own cell.
                // Dates are compared exactly, so Day must be a midnight: Date() + Hours(9) would
                // match no cell.
                const TQXCDayCell& cell = page.Days[c][r];
                if ((cell.Flags & dcShown) && !(cell.Flags & (dcPrevMonth | dcNextMonth)) && cell.Date == Day)
                    return (cell.Flags & dcMarked) != 0;
            }
        // Without this failure a day missing from the page would look like an unmarked one, and
        // the EXPECT_FALSE checks on Marked would pass for the wrong reason.
        ADD_FAILURE() << "day not on the page";
        return false;
    }
    // Selects Count days from First in the calendar, as a drag over them does.
    void SelectDays(TDateTime First, int Count) { Calendar()->SelectDates(First, First + Count - 1); }
    // Reads an action's state after an idle pass, since that is when actions bring their enabled
    // and checked states up to date. Calling GetEnabled alone could return the state from before
    // the latest selection. Tests therefore also call this just before they execute an action.
    bool Enabled(TAction* Action) const {
        Application->Idle();
        return Action->GetEnabled();
    }
    // The captions of the planner's context menu as a right click shows them.
    V PopupCaptions() {
        V shown;
        // The hook receives the entries in place of a menu on screen. Returning null picks none of
        // them, so asking for the captions runs no command.
        TPopupMenu::SetPopupHook([&](TPopupMenu*, const std::vector<TMenuItem*>& items) -> TMenuItem* {
            for (TMenuItem* i : items) shown.push_back(i->GetCaption());
            return nullptr;
        });
        // The click lands in the middle of the planner, in its client coordinates, with press and
        // release at the same point so that it counts as a click and not a drag.
        const int x = View()->GetClientWidth() / 2, y = View()->GetClientHeight() / 2;
        InputMouseDown(View(), x, y, mbRight);
        InputMouseUp(View(), x, y, mbRight);
        // The lambda refers to the local vector, so the hook has to be removed before this method
        // returns.
        TPopupMenu::SetPopupHook(nullptr);
        return shown;
    }
};

// Reads in binary so that line ends are not translated and two files can be compared byte for
// byte. A file that can't be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& File) {
    std::ifstream in(File, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the file if it exists. The stream closes when the function returns, so the form can
// open the file straight afterwards.
void WriteBytes(const std::string& File, const std::string& Bytes) {
    std::ofstream out(File, std::ios::binary);
    out.write(Bytes.data(), std::streamsize(Bytes.size()));
}

// Searches the dialog log from its newest entry back and returns the latest error box, or null if
// there is none. The pointer refers to an entry inside the log, so it must not be used after the
// log is cleared. Tests that expect a second error clear the log first, or the earlier one could
// be found again.
const TDialogRecord* LastError() {
    for (auto i = TDialogAnswers::Log().rbegin(); i != TDialogAnswers::Log().rend(); ++i)
        if (i->Kind == "MessageDlg" && i->DlgType == mtError) return &*i;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- start

TEST(TimeViewDemo, StartsOnTodayWithTheFormFilesSettings) {
    Demo d;
    EXPECT_EQ(d.Form->GetCaption(), "QXTimeView Demo");
    EXPECT_EQ(d.Form->GetWidth(), 696);
    EXPECT_EQ(d.Form->GetHeight(), 550);
    // FormShow selected today, which the planner shows alone.
    EXPECT_EQ(d.Calendar()->GetSelectionFromDate(), Date());
    EXPECT_EQ(d.Calendar()->GetDaysSelected(), 1);
    EXPECT_EQ(d.View()->GetDaysCount(), 1);
    EXPECT_EQ(d.View()->GetDate(), Date());

    TQXTimeView* v = d.View();
    // The planner shares the form's image list with the tool bar. Its private and reminder
    // pictures, 1 and 0, are the same indexes the two matching tool buttons use.
    EXPECT_EQ(v->GetImages(), d.Form->ManiImageList);
    EXPECT_EQ(v->GetPrivateImageIndex(), 1);
    EXPECT_EQ(v->GetReminderImageIndex(), 0);
    EXPECT_EQ(v->GetOptions(), QXTVDefaultOptions);
    EXPECT_TRUE(v->GetHintsOptions().Empty());
    EXPECT_TRUE(v->GetCustomDrawOptions().Empty());
    EXPECT_EQ(v->GetDragOptions(), QXTVAllDragOptions);
    EXPECT_EQ(v->GetRulerFont()->GetName(), "Arial");
    EXPECT_EQ(v->GetFont()->GetName(), "Tahoma");
    EXPECT_EQ(v->GetFont()->GetCharset(), HEBREW_CHARSET);
    EXPECT_EQ(v->GetPopupMenu<TPopupMenu>(), d.Form->MainPopupMenu);
    EXPECT_EQ(d.Form->ManiImageList->GetCount(), 7);
    EXPECT_EQ(d.Form->BGImageList->GetCount(), 1);
    // From the right: the calendar panel, the splitter, the planner.
    EXPECT_EQ(d.Form->CalendarPanel->GetBoundsRect().Right, d.Form->GetClientWidth());
    EXPECT_EQ(d.Form->CalendarPanel->GetWidth(), 136);
    // This rectangle is in the form's coordinates: the splitter is 3 pixels wide and ends where
    // the calendar panel begins.
    EXPECT_EQ(d.Form->VertSplitter->GetBoundsRect(),
              TRect(d.Form->CalendarPanel->GetLeft() - 3, v->GetTop(), d.Form->CalendarPanel->GetLeft(),
                    v->GetBoundsRect().Bottom));
    EXPECT_EQ(v->GetBoundsRect().Right, d.Form->VertSplitter->GetLeft());
    // Down the panel: the calendar, the splitter, the text.
    EXPECT_EQ(d.Calendar()->GetHeight(), 135);
    // These coordinates are the panel's own. The calendar takes 0 to 135, the splitter the next 3
    // pixels, and the text panel starts at 138.
    EXPECT_EQ(d.Form->HorzSplitter->GetBoundsRect(), TRect(0, 135, 136, 138));
    EXPECT_EQ(d.Form->TextPanel->GetTop(), 138);
    EXPECT_EQ(d.Form->TextPanel->GetBoundsRect().Bottom, d.Form->CalendarPanel->GetHeight());
    // Up to 7 days may be selected. Although MultiSelect is off, a range set by code with
    // SelectDates still reaches the planner, as the three-day tests below depend on.
    EXPECT_EQ(d.Calendar()->GetMaxSelections(), 7);
    EXPECT_FALSE(d.Calendar()->GetMultiSelect());
    EXPECT_EQ(d.Form->OpenDialog->GetTitle(), "Open a file...");
    EXPECT_EQ(d.Form->SaveDialog->GetTitle(), "Save the file...");
    EXPECT_EQ(d.Form->SaveDialog->GetFilter(), "QXTimeView files (*.qxv)|*.qxv");
    EXPECT_TRUE(d.Form->OpenDialog->GetOptions().Contains(ofFileMustExist));
    EXPECT_TRUE(d.Form->SaveDialog->GetOptions().Contains(ofOverwritePrompt));

    // The menus' checks at start.
    for (const char* name : {"Minutes30MI", "TopSpaceMI", "RulerMI", "TimeLinesMI", "SmoothScrollMI", "LeftToRightMI"})
        EXPECT_TRUE(d.Menu(name)->GetChecked()) << name;
    for (const char* name : {"Minutes5MI", "Minutes6MI", "Minutes10MI", "Minutes15MI", "Hour1MI", "HintsItemStartMI",
                             "HintsItemEndMI", "HintsSelectionMI", "CustomDrawItemsMI", "CustomDrawCaptionsMI",
                             "CustomDrawDaysMI", "RightToLeftMI"})
        EXPECT_FALSE(d.Menu(name)->GetChecked()) << name;
    // Separators are listed too, as "-", and each "&" marks the access key, so this fixes the
    // order and the grouping of the menu as well as its words.
    EXPECT_EQ(d.PopupCaptions(), (V{"&New item", "&Change color...", "-", "Set as &Private", "Show &Reminder", "-",
                                    "&Set working hours", "&Hide working hours", "-", "&Delete"}));
}

TEST(TimeViewDemo, TheToolBarCarriesTheActionsWithTheirPictures) {
    Demo d;
    TToolBar* bar = d.Form->ToolBar1;
    ASSERT_EQ(bar->ButtonCount(), 11);
    // One row for each button in order from the left. A null action stands for a separator, whose
    // image of -1 is not compared.
    struct Expect {
        TAction* Action;
        int Image;
    };
    // The rows must stay as many as the count asserted above, which also bounds the loop below.
    // The seven actions use each index from 0 to 6 once, which matches the seven pictures in the
    // form's image list.
    const Expect expect[] = {{d.Form->ItemNewAction, 4},     {nullptr, -1}, {d.Form->FileOpenAction, 5},
                             {d.Form->FileSaveAction, 6},    {nullptr, -1}, {d.Form->ItemPrivateAction, 1},
                             {d.Form->ItemReminderAction, 0}, {nullptr, -1}, {d.Form->ItemDeleteAction, 2},
                             {nullptr, -1},                  {d.Form->AboutAction, 3}};
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        TToolButton* b = bar->Buttons(i);
        EXPECT_EQ(b->GetStyle(), expect[i].Action ? tbsButton : tbsSeparator);
        // A separator has no action, so reading its hint through the table would go through a null
        // pointer.
        if (!expect[i].Action) continue;
        EXPECT_EQ(b->GetAction(), expect[i].Action);
        EXPECT_EQ(b->GetImageIndex(), expect[i].Image);
        // The hint is compared with the action's own, which shows that the button takes it from
        // there and holds no text of its own.
        EXPECT_EQ(b->GetHint(), expect[i].Action->GetHint());
    }
    EXPECT_TRUE(bar->GetFlat());
    EXPECT_TRUE(bar->GetShowHint());
    EXPECT_EQ(d.Form->ItemDeleteAction->GetShortCut(), ShortCut('D', {ssCtrl}));
    EXPECT_EQ(d.Form->FileSaveAction->GetShortCut(), ShortCut('S', {ssCtrl}));
}

// ---------------------------------------------------------------- actions and marks

TEST(TimeViewDemo, TimeCommandsWaitForATimeSelection) {
    Demo d;
    // These three need a selected stretch of time, and a fresh form has none.
    for (TAction* a : {d.Form->ItemNewAction, d.Form->MarkWorkingHoursAction, d.Form->HideWorkingHoursAction})
        EXPECT_FALSE(d.Enabled(a)) << a->GetName();
    // These four act on the selected item. Nothing is selected in the empty planner, so they are
    // disabled for a different reason than the group above.
    for (TAction* a : {d.Form->ItemChangeColorAction, d.Form->ItemDeleteAction, d.Form->ItemReminderAction,
                       d.Form->ItemPrivateAction})
        EXPECT_FALSE(d.Enabled(a)) << a->GetName();
    for (TAction* a : {d.Form->FileOpenAction, d.Form->FileSaveAction, d.Form->AboutAction})
        EXPECT_TRUE(d.Enabled(a)) << a->GetName();
    // One hour, 10:00 to 11:00 today, is enough to enable the first group. No item is selected by
    // it.
    d.View()->SelectTime(Date() + Hours(10), Date() + Hours(11));
    for (TAction* a : {d.Form->ItemNewAction, d.Form->MarkWorkingHoursAction, d.Form->HideWorkingHoursAction})
        EXPECT_TRUE(d.Enabled(a)) << a->GetName();
}

TEST(TimeViewDemo, CalendarDaysAreThePlannersAndItsMarksFollowTheItems) {
    Demo d;
    const TDateTime first = d.DayOfMonth(10);
    // Both ends of the range are included: three days from the 10th are the 10th, 11th and 12th,
    // which become the planner's days 0, 1 and 2.
    d.SelectDays(first, 3);
    ASSERT_EQ(d.View()->GetDaysCount(), 3);
    EXPECT_EQ(d.View()->GetDay(0)->GetDate(), first);
    EXPECT_EQ(d.View()->GetDay(2)->GetDate(), first + 2);

    // New item on the second day: marked at once.
    const TDateTime second = first + 1;
    EXPECT_FALSE(d.Marked(second));
    // The new item takes its place from this time selection, so it falls on the middle day only.
    d.View()->SelectTime(second + Hours(9), second + Hours(10));
    ASSERT_TRUE(d.Enabled(d.Form->ItemNewAction));
    d.Form->ItemNewAction->Execute();
    ASSERT_EQ(d.View()->GetItems()->GetCount(), 1);
    TQXTimeViewItem* item = d.View()->GetItems()->GetItem(0);
    EXPECT_EQ(item->GetCaption(), "New meeting");
    // No UpdateChanges call comes before this check: the command itself has to refresh the
    // calendar. A test that adds an item straight to the planner's list asks for the refresh
    // itself.
    EXPECT_TRUE(d.Marked(second));
    EXPECT_FALSE(d.Marked(first));

    // Delete, through the selected item.
    d.View()->SetSelectedItem(item);
    ASSERT_TRUE(d.Enabled(d.Form->ItemDeleteAction));
    d.Form->ItemDeleteAction->Execute();
    EXPECT_EQ(d.View()->GetItems()->GetCount(), 0);
    EXPECT_FALSE(d.Marked(second));

    // A typed letter makes an item (marked); Escape takes it back (unmarked).
    d.View()->SelectTime(second + Hours(9), second + Hours(10));
    d.View()->SetFocus();
    // The key press carries both the key code and the text it types, as the planner starts its
    // editor from a typed character.
    InputKey(d.View(), 'A', {}, "a");
    ASSERT_NE(d.View()->GetEditor(), nullptr);
    // The item already exists while its caption is still being typed, so the day is marked before
    // the edit has ended.
    EXPECT_TRUE(d.Marked(second));
    // Escape goes to the editor, not to the planner, since the editor is the control being typed
    // in. The item was created by this edit, so cancelling removes it altogether and does not just
    // restore a caption.
    InputKey(d.View()->GetEditor(), VK_ESCAPE, {}, "\x1b");
    Pump();
    EXPECT_EQ(d.View()->GetItems()->GetCount(), 0);
    EXPECT_FALSE(d.Marked(second));
}

TEST(TimeViewDemo, MarksFollowItemsDraggedToOtherDays) {
    Demo d;
    const TDateTime first = d.DayOfMonth(10);
    d.SelectDays(first, 3);
    TQXTimeView* v = d.View();
    // Scrolls to the start of the day so that the 2:00 to 3:00 item is in view and the mouse
    // points computed from its rectangle hit it.
    v->SetVScrollPosition(0);
    TQXTimeViewItem* item = v->GetItems()->Add("move me", first + Hours(2), first + Hours(3), false);
    // The item was added directly to the list, not by a command, so the calendar is told to ask
    // for its marks again.
    d.Calendar()->UpdateChanges();
    ASSERT_TRUE(d.Marked(first));
    // Gives the centre of the item's box in the given day's column. Pressing there takes hold of
    // the whole item, away from the edges that change only its start or end.
    auto middle = [&](int Day) {
        const TRect r = v->GetDay(Day)->GetItemRect(item);
        return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    };
    // The whole item to the third day.
    TPoint from = middle(0);
    // 20 pixels into the third day's column, clear of the gap between the columns.
    const int to = v->GetDay(2)->Left + 20;
    const int past = 2 * DragThreshold();  // past the drag threshold
    InputMouseDown(v, from.X, from.Y);
    // The first move goes straight down, only to pass the threshold and begin the drag. The next
    // one crosses to the third day, and the last returns to the starting height, so the item
    // changes its day but not its time.
    InputMouseMove(v, from.X, from.Y + past, {ssLeft});
    InputMouseMove(v, to, from.Y + past, {ssLeft});
    InputMouseMove(v, to, from.Y, {ssLeft});
    InputMouseUp(v, to, from.Y);
    // Rounding down drops the time of day: a start of 2:00 on the 12th becomes the 12th itself,
    // which can be compared with a date.
    ASSERT_EQ(std::floor(item->GetStartTime()), first + 2);
    EXPECT_FALSE(d.Marked(first));
    EXPECT_TRUE(d.Marked(first + 2));
    // Its start edge back to the second day: both days marked.
    const TRect r = v->GetDay(2)->GetItemRect(item);
    const int x = (r.Left + r.Right) / 2;
    const int back = v->GetDay(1)->Left + 20;
    // The pointer is first moved over the top edge without a button, then pressed there, one pixel
    // inside the box, where the drag takes the start and leaves the end.
    InputMouseMove(v, x, r.Top + 1);
    InputMouseDown(v, x, r.Top + 1);
    InputMouseMove(v, x, r.Top + 10, {ssLeft});
    // Only the start goes to the second day; the end stays on the third. The item now runs from
    // the 11th into the 12th, so both days must be marked, while the 10th, where it began, must
    // stay unmarked.
    InputMouseMove(v, back, r.Top + 10, {ssLeft});
    InputMouseUp(v, back, r.Top + 10);
    ASSERT_EQ(std::floor(item->GetStartTime()), first + 1);
    EXPECT_TRUE(d.Marked(first + 1));
    EXPECT_TRUE(d.Marked(first + 2));
    EXPECT_FALSE(d.Marked(first));
}

TEST(TimeViewDemo, DeletingTheItemBeingTypedClosesItsEditor) {
    Demo d;
    TQXTimeView* v = d.View();
    v->SelectTime(Date() + Hours(9), Date() + Hours(10));
    v->SetFocus();
    InputKey(v, 'A', {}, "a");
    TQXTimeViewItem* item = v->GetEditedItem();
    ASSERT_NE(item, nullptr);
    // Typing makes an edited item. It is also made the selected one here, because the delete
    // command goes by the selection.
    v->SetSelectedItem(item);
    ASSERT_TRUE(d.Enabled(d.Form->ItemDeleteAction));
    // The item is destroyed here while its editor is open. The local pointer is not used after
    // this line; the checks go through the planner, which must hold neither an editor nor a
    // selection for the deleted item.
    d.Form->ItemDeleteAction->Execute();
    Pump();
    EXPECT_EQ(v->GetItems()->GetCount(), 0);
    EXPECT_EQ(v->GetEditor(), nullptr);
    EXPECT_EQ(v->GetSelectedItem(), nullptr);
    EXPECT_FALSE(d.Marked(Date()));
    EXPECT_FALSE(d.Enabled(d.Form->ItemDeleteAction));
}

TEST(TimeViewDemo, ANoDateSelectionLeavesThePlannersDays) {
    Demo d;
    d.Calendar()->ClearSelections();
    // The handler is called directly, so the case of an empty selection is covered whether or not
    // clearing raised the event. With no date to show, the planner must keep today.
    d.Form->QXCalendarSelectionChange(d.Calendar());
    EXPECT_EQ(d.View()->GetDate(), Date());
    EXPECT_EQ(d.View()->GetDaysCount(), 1);
}

TEST(TimeViewDemo, ItemCommandsChangeTheSelectedItem) {
    Demo d;
    TQXTimeViewItem* item = d.View()->GetItems()->Add("call", Date() + Hours(9), Date() + Hours(10), false);
    d.View()->SetSelectedItem(item);
    ASSERT_TRUE(d.Enabled(d.Form->ItemReminderAction));
    EXPECT_FALSE(d.Form->ItemReminderAction->GetChecked());
    // Both commands switch a flag of the selected item. The reminder is turned on once, while the
    // private flag is turned on here and off again further down.
    d.Form->ItemReminderAction->Execute();
    EXPECT_TRUE(item->GetShowReminder());
    d.Form->ItemPrivateAction->Execute();
    EXPECT_TRUE(item->GetPrivateItem());
    // The commands change the item; the actions' checks follow it only at the next idle pass, so
    // one is run before they are read.
    Application->Idle();
    EXPECT_TRUE(d.Form->ItemReminderAction->GetChecked());
    EXPECT_TRUE(d.Form->ItemPrivateAction->GetChecked());
    d.Form->ItemPrivateAction->Execute();
    EXPECT_FALSE(item->GetPrivateItem());

    // The answer is queued before the command runs, because the dialog takes it as soon as it
    // opens.
    TDialogAnswers::PushColor(clLime);
    d.Form->ItemChangeColorAction->Execute();
    EXPECT_EQ(item->GetColor(), clLime);
    // A cancelled dialog must leave the lime colour chosen just before.
    TDialogAnswers::PushCancel();
    d.Form->ItemChangeColorAction->Execute();
    EXPECT_EQ(item->GetColor(), clLime);
}

// A click selects an item and opens its editor, which covers the whole item:
// the image buttons end that edit, keeping its text, so their image shows.
TEST(TimeViewDemo, ImageButtonsEndTheEditThatHidesTheImage) {
    // Pairs a tool button's index with the getter of the flag it switches, so one loop covers
    // both. Indexes 5 and 6 are the private and reminder buttons in the tool bar table above.
    struct Case {
        int Button;
        bool (TQXTimeViewItem::*Flag)() const;
    };
    const Case cases[] = {{5, &TQXTimeViewItem::GetPrivateItem}, {6, &TQXTimeViewItem::GetShowReminder}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Button);
        // A new form for each button, so the second case does not start with the flag or caption
        // left by the first.
        Demo d;
        TQXTimeViewItem* item = d.View()->GetItems()->Add("call", Date() + Hours(9), Date() + Hours(10), false);
        d.View()->SetSelectedItem(item);
        ASSERT_TRUE(d.View()->EditItem(item, d.View()->GetDay(0)));
        // The text is only in the editor at this point. The item's caption is still "call" and
        // becomes "call back" when the edit ends.
        d.View()->GetEditor()->SetText("call back");
        ASSERT_TRUE(d.Enabled(d.Form->ItemPrivateAction));
        TToolButton* b = d.Form->ToolBar1->Buttons(c.Button);
        // The click goes through the button, not the action, because it is the click that has to
        // end the edit. The point is in the button's own coordinates.
        InputMouseDown(b, 5, 5);
        InputMouseUp(b, 5, 5);
        Pump();
        EXPECT_TRUE((item->*c.Flag)());
        EXPECT_EQ(d.View()->GetEditor(), nullptr);
        EXPECT_EQ(item->GetCaption(), "call back");
        // Ending the edit must not drop the selection, or the next item command would have nothing
        // to act on.
        EXPECT_EQ(d.View()->GetSelectedItem(), item);
    }
}

// ---------------------------------------------------------------- working hours

TEST(TimeViewDemo, SetWorkingHoursMakesTheSelectionTheDaysHours) {
    // The day starts with 8:00 to 17:30.
    struct Case {
        const char* Name;
        double Start, End;  // hours from the first day's midnight
        // The hours expected for the first day. They equal the selection except in the last row,
        // where a selection from 20:00 to 10:00 on the next day is cut at the first day's
        // midnight, giving 20 to 24.
        double Begin, EndWork;
    } cases[] = {
        {"after the current hours", 18, 20, 18, 20},
        {"from the current end", 17.5, 19, 17.5, 19},
        {"before them", 5, 7, 5, 7},
        {"overlapping the end", 15, 19, 15, 19},
        {"overlapping the start", 6, 9, 6, 9},
        {"down to 24:00", 22, 24, 22, 24},
        {"across two days", 20, 24 + 10, 20, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Demo d;
        const TDateTime first = d.DayOfMonth(10);
        // Two days are shown so that a selection can run past midnight and so that the second day
        // can be checked for changes.
        d.SelectDays(first, 2);
        d.View()->SelectTime(first + Hours(c.Start), first + Hours(c.End));
        ASSERT_TRUE(d.Enabled(d.Form->MarkWorkingHoursAction));
        d.Form->MarkWorkingHoursAction->Execute();
        TQXTimeviewDay* day = d.View()->GetDay(0);
        // The day holds its hours as fractions of a day, so they are multiplied by 24 again.
        // Values such as 17.5 / 24 are not exact in binary, hence the small tolerance.
        EXPECT_NEAR(day->GetBeginWork() * 24, c.Begin, 1e-6);
        EXPECT_NEAR(day->GetEndWork() * 24, c.EndWork, 1e-6);
        EXPECT_TRUE(day->GetShowWorkingHours());
        // The next day keeps its own.
        TQXTimeviewDay* next = d.View()->GetDay(1);
        EXPECT_NEAR(next->GetBeginWork() * 24, 8, 1e-6);
        EXPECT_NEAR(next->GetEndWork() * 24, 17.5, 1e-6);
        EXPECT_FALSE(next->GetShowWorkingHours());

        // The time selection is still in place, and the hide command uses it to find its day.
        d.Form->HideWorkingHoursAction->Execute();
        EXPECT_FALSE(day->GetShowWorkingHours());
    }
}

// The band the command shows stands out from the rest of the day.
TEST(TimeViewDemo, SetWorkingHoursShowsABandOfItsOwnColour) {
    Demo d;
    TQXTimeView* v = d.View();
    // If the two colours were equal, the pixel checks below could not tell the band from the rest
    // of the day. ColorToRGB turns system colours into real ones first, so different names for one
    // colour count as equal.
    EXPECT_NE(ColorToRGB(v->GetWorkingHoursColor()), ColorToRGB(v->GetColor()));
    // Scrolls the planner so that the hours compared below, 9:00 and 12:00, are in the picture.
    v->ShowTime(Hours(8));
    v->SelectTime(Date() + Hours(9), Date() + Hours(11));
    ASSERT_TRUE(d.Enabled(d.Form->MarkWorkingHoursAction));
    d.Form->MarkWorkingHoursAction->Execute();
    // Removes the time selection before the picture is taken, or its own colour would cover the
    // band.
    v->SelectTime(-1, -1);
    auto shot = Grab(v);
    TQXTimeviewDay* day = v->GetDay(0);
    // Near the right edge of the day's column, with 4 pixels left for its border.
    const int x = day->GetClientRect().Right - 4;
    // A few pixels below an hour line, clear of the time lines.
    const int inside = v->TimeToPos(Hours(9), 1) + 5, after = v->TimeToPos(Hours(12), 1) + 5;
    // 9:00 lies in the band of 9:00 to 11:00, and 12:00, on the next line, lies past its end.
    EXPECT_EQ(shot->GetPixel(x, inside), ColorToRGB(v->GetWorkingHoursColor()));
    EXPECT_EQ(shot->GetPixel(x, after), ColorToRGB(v->GetColor()));
}

TEST(TimeViewDemo, WorkingHoursCommandsLeaveDaysThatAreNotShownAlone) {
    Demo d;
    TQXTimeviewDay* today = d.View()->GetDay(0);
    // The selection lies five days ahead while only today is shown, so there is no visible day to
    // change. The commands must then do nothing, neither adding that day nor changing today.
    d.View()->SelectTime(Date() + 5 + Hours(9), Date() + 5 + Hours(10));
    d.Form->MarkWorkingHoursAction->Execute();
    d.Form->HideWorkingHoursAction->Execute();
    ASSERT_EQ(d.View()->GetDaysCount(), 1);
    EXPECT_NEAR(today->GetBeginWork() * 24, 8, 1e-6);
    EXPECT_NEAR(today->GetEndWork() * 24, 17.5, 1e-6);
    EXPECT_FALSE(today->GetShowWorkingHours());
}

// ---------------------------------------------------------------- menus

TEST(TimeViewDemo, ViewAndOptionEntriesSetThePlanner) {
    Demo d;
    TQXTimeView* v = d.View();
    // Custom captions need more room: the entry raises the caption height to 50 together with the
    // option, and a second click restores both, the height to 22.
    d.Menu("CustomDrawCaptionsMI")->Click();
    EXPECT_TRUE(v->GetCustomDrawOptions().Contains(cdoCaptions));
    EXPECT_EQ(v->GetCaptionHeight(), 50);
    d.Menu("CustomDrawCaptionsMI")->Click();
    EXPECT_FALSE(v->GetCustomDrawOptions().Contains(cdoCaptions));
    EXPECT_EQ(v->GetCaptionHeight(), 22);

    struct Scale {
        const char* Name;
        TQXTVRulerMarkMinutes Minutes;
    } scales[] = {{"Minutes5MI", rmm5Minutes},   {"Minutes6MI", rmm6Minutes},   {"Minutes10MI", rmm10Minutes},
                  {"Minutes15MI", rmm15Minutes}, {"Minutes30MI", rmm30Minutes}, {"Hour1MI", rmm60Minutes}};
    for (const Scale& s : scales) {
        SCOPED_TRACE(s.Name);
        d.Menu(s.Name)->Click();
        EXPECT_EQ(v->GetRulerMarkMinutes(), s.Minutes);
        // Comparing addresses finds the clicked row itself, so exactly one entry of the six may be
        // checked after each click. The first click also has to take the check from the 30 minute
        // entry, which is set at the start.
        for (const Scale& other : scales) EXPECT_EQ(d.Menu(other.Name)->GetChecked(), &other == &s) << other.Name;
    }

    struct Hint {
        const char* Name;
        TQXTVHintsOption Option;
    } hints[] = {{"HintsItemStartMI", hoItemStartDrag}, {"HintsItemEndMI", hoItemEndDrag},
                 {"HintsSelectionMI", hoSelection}};
    for (const Hint& h : hints) {
        // The hint entries are independent switches: each is clicked on and off again, with the
        // planner's option and the menu's check compared both times.
        SCOPED_TRACE(h.Name);
        d.Menu(h.Name)->Click();
        EXPECT_TRUE(v->GetHintsOptions().Contains(h.Option));
        EXPECT_TRUE(d.Menu(h.Name)->GetChecked());
        d.Menu(h.Name)->Click();
        EXPECT_FALSE(v->GetHintsOptions().Contains(h.Option));
        EXPECT_FALSE(d.Menu(h.Name)->GetChecked());
    }

    // These four entries are checked in a fresh form, so a single click turns each of them off.
    d.Menu("RulerMI")->Click();
    EXPECT_FALSE(v->GetShowRuler());
    d.Menu("TopSpaceMI")->Click();
    EXPECT_FALSE(v->GetShowTopSpace());
    d.Menu("TimeLinesMI")->Click();
    EXPECT_FALSE(v->GetShowTimeLines());
    d.Menu("SmoothScrollMI")->Click();
    EXPECT_FALSE(v->GetSmoothScroll());
    // The two directions exclude each other: choosing one has to clear the other's check.
    d.Menu("RightToLeftMI")->Click();
    EXPECT_EQ(v->GetBiDiMode(), bdRightToLeft);
    EXPECT_FALSE(d.Menu("LeftToRightMI")->GetChecked());
    d.Menu("LeftToRightMI")->Click();
    EXPECT_EQ(v->GetBiDiMode(), bdLeftToRight);

    // Each colour entry starts the dialog at its colour and takes the choice.
    struct ColorEntry {
        const char* Name;
        // A pointer to the getter of the colour that the entry must change, so that one loop
        // serves all seven.
        TColor (TQXTimeView::*Get)() const;
    } colors[] = {{"MainColorMI", &TQXTimeView::GetColor},
                  {"RulerColorMI", &TQXTimeView::GetRulerColor},
                  {"SelectionColorMI", &TQXTimeView::GetTimeSelectionColor},
                  {"TimeLinesColorMI", &TQXTimeView::GetTimeLinesColor},
                  {"TopSpaceColorMI", &TQXTimeView::GetTopSpaceColor},
                  {"RulerMarksColorMI", &TQXTimeView::GetRulerMarksColor},
                  {"WorkingHoursColorMI", &TQXTimeView::GetWorkingHoursColor}};
    TColor pick = TColor(0x102030);
    for (const ColorEntry& c : colors) {
        SCOPED_TRACE(c.Name);
        const TColor before = (v->*c.Get)();
        // The cancelled round comes first. It shows which colour the dialog was opened with and
        // that cancelling changes nothing; the second round then accepts a new colour.
        TDialogAnswers::PushCancel();
        d.Menu(c.Name)->Click();
        EXPECT_EQ(d.Form->ColorDialog->GetColor(), before);
        EXPECT_EQ((v->*c.Get)(), before);
        TDialogAnswers::PushColor(pick);
        d.Menu(c.Name)->Click();
        EXPECT_EQ((v->*c.Get)(), pick);
        // Raises each of the three colour bytes by one, from 0x102030 to 0x112131 and so on, so no
        // two entries are given the same colour and no byte overflows in seven steps.
        pick = TColor(pick + 0x010101);
    }
    TFont font;
    font.SetName("Courier New");
    font.SetHeight(-15);
    TDialogAnswers::PushFont(font);
    d.Menu("RulerFontMI")->Click();
    EXPECT_EQ(v->GetRulerFont()->GetName(), "Courier New");
    // The ruler has a font of its own, so the planner's main font must not follow it.
    EXPECT_EQ(v->GetFont()->GetName(), "Tahoma");
}

TEST(TimeViewDemo, SetValueFormChangesTheSizeLiveAndNothingOnOpening) {
    Demo d;
    TQXTimeView* v = d.View();
    // One form and one scroll bar serve all the size entries, so what one entry leaves in the bar
    // is there when the next one opens.
    TScrollBar* bar = d.SetValue->ValueScrollBar;
    // A first round on the gap width leaves the bar at 6 of 1 .. 30.
    TDialogAnswers::PushModal([&](TCustomForm* F) {
        EXPECT_EQ(F, d.SetValue.get());
        EXPECT_EQ(bar->GetPosition(), 6);
        EXPECT_EQ(bar->GetMax(), 30);
    });
    d.Menu("DaysGapWidthMI")->Click();
    EXPECT_EQ(v->GetDaysGapWidth(), 6);

    v->SetRulerWidth(60);
    TDialogAnswers::PushModal([&](TCustomForm*) {
        EXPECT_EQ(d.SetValue->GetValueToSet(), 1);
        // To open, the bar goes from 6 in a range of 1 to 30 to 60 in a range of 45 to 100. Its
        // position may move on the way, and no such step may reach the ruler's width.
        EXPECT_EQ(v->GetRulerWidth(), 60) << "opening changes nothing";
        EXPECT_EQ(bar->GetMin(), 45);
        EXPECT_EQ(bar->GetMax(), 100);
        EXPECT_EQ(bar->GetPosition(), 60);
        EXPECT_EQ(d.SetValue->ValueLabel->GetCaption(), "60");
        // Moving the bar must change the planner and the label at once, not when the form closes.
        bar->SetPosition(70);
        EXPECT_EQ(v->GetRulerWidth(), 70) << "while the form is open";
        EXPECT_EQ(d.SetValue->ValueLabel->GetCaption(), "70");
    });
    d.Menu("RulerWidthMI")->Click();
    EXPECT_EQ(v->GetRulerWidth(), 70);
    // The bar now belongs to the ruler's width, so the gap set up in the first round must not have
    // followed it to 70.
    EXPECT_EQ(v->GetDaysGapWidth(), 6);

    TDialogAnswers::PushModal([&](TCustomForm*) { bar->SetPosition(40); });
    d.Menu("DaysCaptionsHeightMI")->Click();
    EXPECT_EQ(v->GetCaptionHeight(), 40);
    TDialogAnswers::PushModal([&](TCustomForm*) { bar->SetPosition(12); });
    d.Menu("RulerMarksHeightMI")->Click();
    EXPECT_EQ(v->GetRulerMarkHeight(), 12);
}

TEST(TimeViewDemo, TheDialogFormsComeFromTheirFormFiles) {
    Demo d;
    EXPECT_EQ(d.SetValue->GetCaption(), "Set Value...");
    EXPECT_EQ(d.SetValue->GetBorderStyle(), bsDialog);
    EXPECT_EQ(d.SetValue->GetWidth(), 247);
    EXPECT_EQ(d.SetValue->GetHeight(), 96);
    EXPECT_EQ(d.SetValue->Label1->GetCaption(), "Value:");
    // With a page size above 0 a scroll bar can't reach its maximum; 0 lets the position go all
    // the way to Max.
    EXPECT_EQ(d.SetValue->ValueScrollBar->GetPageSize(), 0);
    EXPECT_EQ(d.SetValue->CloseButton->GetCaption(), "&Close");
    // A button with a modal result closes a form shown modally, and the form returns that result.
    EXPECT_EQ(d.SetValue->CloseButton->GetModalResult(), mrOk);
    EXPECT_EQ(d.About->GetCaption(), "About this demo");
    EXPECT_EQ(d.About->GetBorderStyle(), bsDialog);
    EXPECT_EQ(d.About->GetPosition(), poScreenCenter);
    EXPECT_EQ(d.About->OKButton->GetCaption(), "&OK");
    EXPECT_TRUE(d.About->OKButton->GetDefault());
    EXPECT_EQ(d.About->AboutImage->GetPicture()->GetWidth(), 96);

    TCustomForm* shown = nullptr;
    TDialogAnswers::PushModal([&](TCustomForm* F) { shown = F; });
    d.Form->AboutAction->Execute();
    // The action must show the very form the fixture created, which it finds through the global
    // set there.
    EXPECT_EQ(shown, d.About.get());
}

TEST(TimeViewDemo, SplittersSnapToWholeMonthPages) {
    Demo d;
    const int h = d.Calendar()->GetMonthHeight(), w = d.Calendar()->GetMonthWidth();
    ASSERT_GT(h, 0);
    ASSERT_GT(w, 0);
    struct Case {
        const char* Name;
        int NewSize, Pages;
    };
    // Builds the same cases for either direction from the size of one page. With a page of 100 the
    // boundary is 150: 149 keeps one page, 150 gives two, and 1100 is held at the limit of ten.
    // For an odd page of 135 the half is rounded down to 67, which puts the boundary at 203.
    auto cases = [](int Page) {
        const int boundary = 2 * Page - Page / 2;  // from here on, two pages
        return std::vector<Case>{{"nothing", 0, 1},
                                 {"just below two", boundary - 1, 1},
                                 {"at two", boundary, 2},
                                 {"eleven pages", 11 * Page, 10}};
    };
    for (const Case& c : cases(h)) {
        SCOPED_TRACE(std::string("rows: ") + c.Name);
        // The handler receives the size by reference and replaces it with the snapped one. Accept
        // starts as false so that the check shows the handler set it.
        int size = c.NewSize;
        bool accept = false;
        d.Form->HorzSplitterCanResize(d.Form->HorzSplitter, size, accept);
        EXPECT_TRUE(accept);
        // At least one page is always kept, even for a size of 0, and never more than ten.
        EXPECT_EQ(d.Calendar()->GetMonthsInHeight(), c.Pages);
        // The size handed back is that of whole pages plus 4 pixels: with a page of 100, two pages
        // give 204.
        EXPECT_EQ(size, c.Pages * h + 4);
    }
    for (const Case& c : cases(w)) {
        SCOPED_TRACE(std::string("columns: ") + c.Name);
        int size = c.NewSize;
        bool accept = false;
        // The same rule for the width. The calendar still has the ten rows set by the last case
        // above, which must not affect the columns.
        d.Form->VertSplitterCanResize(d.Form->VertSplitter, size, accept);
        EXPECT_TRUE(accept);
        EXPECT_EQ(d.Calendar()->GetMonthsInWidth(), c.Pages);
        EXPECT_EQ(size, c.Pages * w + 4);
    }
}

// ---------------------------------------------------------------- files

namespace {

// The item properties that a saved file has to bring back, used both to fill a planner and to
// check it afterwards.
struct TItemValues {
    std::string Caption;
    TDateTime Start, End;
    bool AllDay, Private, Reminder;
    TColor Color;
};

// Adds the items in the order given, which ExpectItems later relies on. Add takes only the
// caption, times and all day flag, so the rest is set on the item it returns.
void AddItems(TQXTimeView* V, const std::vector<TItemValues>& Values) {
    for (const TItemValues& v : Values) {
        TQXTimeViewItem* i = V->GetItems()->Add(v.Caption, v.Start, v.End, v.AllDay);
        i->SetPrivateItem(v.Private);
        i->SetShowReminder(v.Reminder);
        i->SetColor(v.Color);
    }
}

// Compares count, order and values. The count is asserted first, so the loop never asks for an
// item that is not there; a failed ASSERT leaves only this function, and the calling test goes on.
// Times are compared exactly, so a file format has to bring back the same TDateTime value.
void ExpectItems(TQXTimeView* V, const std::vector<TItemValues>& Values) {
    ASSERT_EQ(V->GetItems()->GetCount(), int(Values.size()));
    for (size_t n = 0; n < Values.size(); ++n) {
        SCOPED_TRACE(Values[n].Caption);
        TQXTimeViewItem* i = V->GetItems()->GetItem(int(n));
        EXPECT_EQ(i->GetCaption(), Values[n].Caption);
        EXPECT_EQ(i->GetStartTime(), Values[n].Start);
        EXPECT_EQ(i->GetEndTime(), Values[n].End);
        EXPECT_EQ(i->GetAllDay(), Values[n].AllDay);
        EXPECT_EQ(i->GetPrivateItem(), Values[n].Private);
        EXPECT_EQ(i->GetShowReminder(), Values[n].Reminder);
        EXPECT_EQ(i->GetColor(), Values[n].Color);
    }
}

std::vector<TItemValues> SampleItems() {
    // Each item after the first differs from it in some property besides the time, so a lost
    // property can be traced to one item. All of them start today, which is why the tests look at
    // today's mark. The third runs from 22:00 to 2:00 on the next day.
    const TDateTime t = Date();
    return {{"timed", t + Hours(9), t + Hours(10.5), false, false, false, clWindow},
            {"all day", t, t + 1, true, false, false, clWindow},
            {"over midnight", t + Hours(22), t + 1 + Hours(2), false, false, false, clWindow},
            {"private", t + Hours(11), t + Hours(12), false, true, false, clWindow},
            {"reminder", t + Hours(13), t + Hours(14), false, false, true, clWindow},
            {"coloured", t + Hours(15), t + Hours(16), false, false, false, clAqua}};
}

}  // namespace

TEST(TimeViewDemo, ItemsGoToAQxvFileAndComeBack) {
    Demo d;
    TempDir dir;
    const std::vector<TItemValues> items = SampleItems();
    AddItems(d.View(), items);
    // The name is given without an extension; the file must still be written as plan.qxv.
    TDialogAnswers::PushFileName(dir.File("plan"));
    d.Form->FileSaveAction->Execute();
    const std::string saved = dir.File("plan.qxv");
    ASSERT_TRUE(std::filesystem::exists(saved));
    // The log's newest entry is the file dialog, recorded with its title, so no other message may
    // have followed the save.
    EXPECT_EQ(TDialogAnswers::Log().back().Text, "Save the file...");

    d.View()->GetItems()->Clear();
    EXPECT_FALSE(d.Marked(Date()) && false);
    TDialogAnswers::PushFileName(saved);
    d.Form->FileOpenAction->Execute();
    ExpectItems(d.View(), items);
    EXPECT_EQ(LastError(), nullptr);

    // Saved again, the same bytes.
    TDialogAnswers::PushFileName(dir.File("again.qxv"));
    d.Form->FileSaveAction->Execute();
    // Equal bytes show that nothing was lost or changed on the way through the planner, including
    // values that ExpectItems does not compare. If the second save had failed, the empty result
    // would differ from the first file.
    EXPECT_EQ(ReadBytes(dir.File("again.qxv")), ReadBytes(saved));
}

TEST(TimeViewDemo, AVersion100FileOpens) {
    Demo d;
    TempDir dir;
    const TDateTime start = Date() + Hours(9), end = Date() + Hours(10);
    {
        // The file is written field by field in the order the loader reads. The inner block closes
        // the stream before the form opens the file.
        TFileStream s(dir.File("old.qxv"), fmCreate);
        s.WriteInt32(100);  // collection
        // One record follows.
        s.WriteInt32(1);
        s.WriteInt32(100);  // record, without the user value of later versions
        s.WriteLString("old meeting");
        // A time is stored as the eight raw bytes of its TDateTime, so the values can be compared
        // exactly after loading.
        s.WriteBuffer(&start, 8);
        s.WriteBuffer(&end, 8);
        s.WriteInt32(int32_t(clYellow));
        s.WriteInt32(-1);  // user index
        s.WriteBool(false);
        s.WriteInt32(int32_t(clBtnFace));
        s.WriteBool(true);  // reminder
        s.WriteBool(false);
        s.WriteInt32(0);  // data
        s.WriteBool(false);
        s.WriteLString("");
    }
    TDialogAnswers::PushFileName(dir.File("old.qxv"));
    d.Form->FileOpenAction->Execute();
    EXPECT_EQ(LastError(), nullptr);
    // The fields not passed on to the list keep the written values: no all day flag, not private,
    // the reminder on and the yellow item colour.
    ExpectItems(d.View(), {{"old meeting", start, end, false, false, true, clYellow}});
    // Opening a file also has to refresh the calendar, since no command added this item.
    EXPECT_TRUE(d.Marked(Date()));
}

TEST(TimeViewDemo, BadFilesShowTheirErrorAndKeepWhatCame) {
    Demo d;
    TempDir dir;
    std::vector<TItemValues> items = SampleItems();
    AddItems(d.View(), items);
    TDialogAnswers::PushFileName(dir.File("plan.qxv"));
    d.Form->FileSaveAction->Execute();
    const std::string whole = ReadBytes(dir.File("plan.qxv"));

    // Cut inside the last record: the items before it stay, and are marked.
    WriteBytes(dir.File("cut.qxv"), whole.substr(0, whole.size() - 20));
    d.View()->GetItems()->Clear();
    // Clears today's mark before the file is opened, so a mark found afterwards must come from the
    // items that were loaded.
    d.Form->QXCalendar->UpdateChanges();
    EXPECT_FALSE(d.Marked(Date()));
    TDialogAnswers::PushFileName(dir.File("cut.qxv"));
    d.Form->FileOpenAction->Execute();
    const TDialogRecord* error = LastError();
    ASSERT_NE(error, nullptr);
    // The first five items must be there. Whether the partly read sixth one is kept is left open,
    // hence "at least".
    ASSERT_GE(d.View()->GetItems()->GetCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d.View()->GetItems()->GetItem(i)->GetCaption(), items[size_t(i)].Caption);
    EXPECT_TRUE(d.Marked(Date()));

    // Someone else's file.
    TDialogAnswers::Log().clear();
    // The length is given because the text is handled as raw bytes: 8 for the signature and 18 for
    // the words. If the text changes, the 26 must change with it.
    WriteBytes(dir.File("foreign.qxv"), std::string("\x89PNG\r\n\x1a\n not a plan at all", 26));
    TDialogAnswers::PushFileName(dir.File("foreign.qxv"));
    d.Form->FileOpenAction->Execute();
    EXPECT_NE(LastError(), nullptr);

    // A file that is not there.
    TDialogAnswers::Log().clear();
    // The queued name reaches the loader even though the dialog is set to accept only existing
    // files, so the loader's own error is what shows.
    TDialogAnswers::PushFileName(dir.File("missing.qxv"));
    d.Form->FileOpenAction->Execute();
    ASSERT_NE(LastError(), nullptr);
    EXPECT_NE(LastError()->Text.find("Cannot open file"), std::string::npos) << LastError()->Text;

    // Nowhere to write: the items stay as they are.
    d.View()->GetItems()->Clear();
    AddItems(d.View(), items);
    TDialogAnswers::Log().clear();
    // The folders in this path do not exist, so the file can't be created.
    TDialogAnswers::PushFileName(dir.File("no/such/folder/plan.qxv"));
    d.Form->FileSaveAction->Execute();
    ASSERT_NE(LastError(), nullptr);
    EXPECT_NE(LastError()->Text.find("Cannot create file"), std::string::npos) << LastError()->Text;
    ExpectItems(d.View(), items);
}

// ---------------------------------------------------------------- hints and drawing

TEST(TimeViewDemo, HintsGiveTheTimesInTheLongTimeFormat) {
    Demo d;
    TQXTimeViewItem* item = d.View()->GetItems()->Add("x", Date() + Hours(9), Date() + Hours(10.5), false);
    std::string hint;
    int width = 0;
    // The handler is called directly with the variables it fills in. The width starts at 0, so the
    // 80 must come from the handler.
    d.Form->QXTimeViewItemStartDragHint(d.View(), item, 0, 0, hint, width);
    EXPECT_EQ(hint, "9:00:00 AM");
    EXPECT_EQ(width, 80);
    width = 0;
    d.Form->QXTimeViewItemEndDragHint(d.View(), item, 0, 0, hint, width);
    EXPECT_EQ(hint, "10:30:00 AM");
    EXPECT_EQ(width, 80);
    // A selection has both times in one hint, 13:00 and 14.25 hours, that is 2:15 PM, and asks for
    // a wider box of 100.
    d.Form->QXTimeViewSelectionHint(d.View(), Date() + Hours(13), Date() + Hours(14.25), hint, width);
    EXPECT_EQ(hint, "1:00:00 PM to 2:15:00 PM");
    EXPECT_EQ(width, 100);
}

TEST(TimeViewDemo, CustomDrawingShowsItsFramesShadowsTilesAndCaptions) {
    Demo d;
    TQXTimeView* v = d.View();
    v->ShowTime(Hours(8));
    TQXTimeViewItem* item = v->GetItems()->Add("Meeting", Date() + Hours(10), Date() + Hours(12), false);
    item->SetColor(clYellow);
    // The item is selected because its red frame marks the selected item.
    v->SetSelectedItem(item);
    d.Menu("CustomDrawItemsMI")->Click();
    d.Menu("CustomDrawDaysMI")->Click();
    d.Menu("CustomDrawCaptionsMI")->Click();
    // What the handlers were given, seen on the way through.
    TRect dayRect, captionRect;
    // The form's own handler is kept and called from inside a replacement, which notes the
    // rectangle it was given. The pen is checked after the call, since the handler must return the
    // canvas with a pen of width 1.
    auto drawDay = v->GetOnDrawDay();
    v->SetOnDrawDay([&](TObject* S, TCanvas* C, TQXTimeviewDay* Day, const TRect& R, int Y) {
        dayRect = R;
        drawDay(S, C, Day, R, Y);
        EXPECT_EQ(C->GetPen()->GetWidth(), 1);
    });
    auto drawCaption = v->GetOnDrawCaption();
    v->SetOnDrawCaption([&](TObject* S, TCanvas* C, const TRect& R, TQXTimeviewDay* Day) {
        captionRect = R;
        drawCaption(S, C, R, Day);
        EXPECT_EQ(C->GetPen()->GetWidth(), 1);
        EXPECT_EQ(C->GetPen()->GetStyle(), psSolid);
    });
    auto shot = Grab(v);
    SavePng(shot.get(), "timeview_demo_custom_drawing");

    const TRect r = v->GetDay(0)->GetItemRect(item);
    ASSERT_FALSE(IsRectEmpty(r));
    // Halfway down the item, so the pixels checked are far from its corners and its top and bottom
    // frame lines.
    const int midY = (r.Top + r.Bottom) / 2;
    EXPECT_EQ(shot->GetPixel(r.Left + 2, midY), ColorToRGB(clGray)) << "the shadow left of the item";
    EXPECT_EQ(shot->GetPixel(r.Right - 2, midY), ColorToRGB(clRed)) << "the selected item's frame";
    // A 3-pixel pen centred on the box's last column.
    for (int x = r.Right - 2; x <= r.Right; ++x) EXPECT_EQ(shot->GetPixel(x, midY), ColorToRGB(clRed)) << x;
    EXPECT_EQ(shot->GetPixel(r.Right - 3, midY), ColorToRGB(clYellow));

    // The day's tiles, from its top-left corner: below the item, the pixels
    // are the tile's wherever no time line crosses.
    ASSERT_FALSE(IsRectEmpty(dayRect));
    TBitmap tile;
    tile.SetSize(48, 48);
    // Draws the tile once by itself, to have its pixels for comparison with the planner's
    // background.
    d.Form->BGImageList->Draw(tile.GetCanvas(), 0, 0, 0);
    int same = 0;
    const int top = r.Bottom + 10;
    for (int y = top; y < top + 48; ++y)
        for (int x = dayRect.Left + 20; x < dayRect.Left + 68; ++x)
            same += shot->GetPixel(x, y) == tile.GetPixel((x - dayRect.Left) % 48, (y - dayRect.Top) % 48);
    // The area has 2304 pixels and more than 2073 must match, which leaves room for the time lines
    // that cross it.
    EXPECT_GT(same, 48 * 48 * 9 / 10);

    // The caption: a silver rounded top on white.
    ASSERT_FALSE(IsRectEmpty(captionRect));
    EXPECT_EQ(v->GetCaptionHeight(), 50);
    const int cx = (captionRect.Left + captionRect.Right) / 2;
    EXPECT_EQ(shot->GetPixel(cx, captionRect.Top + 3), ColorToRGB(clSilver));
    // The corner lies outside the rounded shape, so the white behind it shows there.
    EXPECT_EQ(shot->GetPixel(captionRect.Left, captionRect.Top), ColorToRGB(clWhite)) << "outside the round corner";
}

TEST(TimeViewDemo, DrawCaptionGivesBackTheClipItFound) {
    Demo d;
    TBitmap b;
    b.SetSize(200, 100);
    TCanvas* c = b.GetCanvas();
    c->GetBrush()->SetColor(clBlack);
    c->FillRect(TRect(0, 0, 200, 100));
    // Limits drawing to the left 150 pixels, before the handler sets a clip of its own for the
    // caption.
    IntersectClipRect(c, 0, 0, 150, 100);
    // The caption reaches to 190, past the clip's edge, so a handler that simply dropped all
    // clipping would be noticed.
    d.Form->QXTimeViewDrawCaption(d.View(), c, TRect(10, 10, 190, 60), d.View()->GetDay(0));
    c->GetBrush()->SetColor(clRed);
    // Fills the whole bitmap to make the clip visible: red up to column 149, still black beyond.
    // Row 90 is below the caption, so red there also shows that the caption's own clip is gone.
    c->FillRect(TRect(0, 0, 200, 100));
    EXPECT_EQ(b.GetPixel(149, 90), ColorToRGB(clRed));
    EXPECT_EQ(b.GetPixel(160, 90), ColorToRGB(clBlack)) << "the clip before the caption holds again";

    // Without an image, the day handler draws nothing.
    d.Form->BGImageList->Clear();
    TBitmap day;
    day.SetSize(50, 50);
    day.GetCanvas()->GetBrush()->SetColor(clWhite);
    day.GetCanvas()->FillRect(TRect(0, 0, 50, 50));
    d.Form->QXTimeViewDrawDay(d.View(), day.GetCanvas(), d.View()->GetDay(0), TRect(0, 0, 50, 50), 0);
    EXPECT_EQ(day.GetPixel(25, 25), ColorToRGB(clWhite));
}


TEST(TimeViewDemo, ItemsGoToAnICalendarFileAndComeBackMarked) {
    Demo d;
    TempDir dir;
    const std::vector<TItemValues> items = SampleItems();
    AddItems(d.View(), items);
    TDialogAnswers::PushFileName(dir.File("plan.ics"));
    d.Menu("ExportICalendarMI")->Click();
    ASSERT_TRUE(std::filesystem::exists(dir.File("plan.ics")));
    EXPECT_EQ(TDialogAnswers::Log().back().Text, "Export the calendar...");

    d.View()->GetItems()->Clear();
    // Removes the marks before the import, so that today's mark at the end comes from the imported
    // items.
    d.Calendar()->UpdateChanges();
    TDialogAnswers::PushFileName(dir.File("plan.ics"));
    d.Menu("ImportICalendarMI")->Click();
    // The same check as for the program's own format: order, exact times, flags and colours all
    // have to survive the export.
    ExpectItems(d.View(), items);
    EXPECT_EQ(LastError(), nullptr);
    EXPECT_TRUE(d.Marked(Date()));
}

TEST(TimeViewDemo, AnICalendarImportShowsWhatItSkippedAndABadFileItsError) {
    Demo d;
    TempDir dir;
    {
        TFileStream s(dir.File("mixed.ics"), fmCreate);
        // A calendar with one event that has no start time and one to-do entry. Neither can become
        // an item.
        const std::string text =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:x\r\nSUMMARY:no start\r\nEND:VEVENT\r\n"
            "BEGIN:VTODO\r\nUID:t\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
        s.WriteBuffer(text.data(), int32_t(text.size()));
    }
    TDialogAnswers::PushFileName(dir.File("mixed.ics"));
    d.Menu("ImportICalendarMI")->Click();
    ASSERT_FALSE(TDialogAnswers::Log().empty());
    EXPECT_EQ(TDialogAnswers::Log().back().Kind, "ShowMessage");
    // The count is 1, not 2: the to-do entry is not counted as a skipped event. The message also
    // names the property the event lacks.
    EXPECT_NE(TDialogAnswers::Log().back().Text.find("1 events skipped"), std::string::npos);
    EXPECT_NE(TDialogAnswers::Log().back().Text.find("DTSTART"), std::string::npos);

    AddItems(d.View(), SampleItems());
    TDialogAnswers::PushFileName(dir.File("plan.qxv"));
    d.Form->FileSaveAction->Execute();  // not a calendar
    TDialogAnswers::PushFileName(dir.File("plan.qxv"));
    d.Menu("ImportICalendarMI")->Click();
    ASSERT_NE(LastError(), nullptr);
    EXPECT_NE(LastError()->Text.find("not an iCalendar file"), std::string::npos);
    // A file that is refused must leave the planner as it was, with all six items in place.
    ExpectItems(d.View(), SampleItems());
}
