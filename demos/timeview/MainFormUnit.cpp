/*
 * Ties a month calendar to a day planner: the days selected in the calendar become the planner's
 * date range, and changes to the planner's items make the calendar ask again which days to mark.
 * The constructor binds components and handlers by name, and from then on the work is driven by
 * events. A deletion is reported while the item is still in place, so its refresh travels through
 * a posted message that WndProc picks up. Menu handlers switch a check mark and copy it to the
 * planner, so the menu holds the state that the next click reverses. Colour, font and size
 * commands start from the planner's current value.
 */
#include "MainFormUnit.h"

#include "AboutFormUnit.h"
#include "SetValueFormUnit.h"

#include <algorithm>
#include <cmath>

TMainForm* MainForm = nullptr;

namespace {

// The most month pages the calendar shows across or down.
constexpr int kMaxPages = 10;

// A date-time counts days, with the time as the fraction: 2.75 gives 0.75, which is 18:00.
// Midnight gives 0, so an end at midnight needs separate handling by the caller.
TDateTime TimeOfDay(TDateTime T) { return T - std::floor(T); }

// A pen one pixel wide and solid: what every drawing handler leaves behind.
void PlainPen(TCanvas* Canvas, TColor Color) {
    Canvas->GetPen()->SetColor(Color);
    Canvas->GetPen()->SetWidth(1);
    Canvas->GetPen()->SetStyle(psSolid);
}

}  // namespace

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner) {
    // Each name is paired with the member that receives the component. The handlers use most of
    // these members without a null test, so a new component needs its entry here before a handler
    // touches it.
    BindField("ToolBar1", ToolBar1);
    BindField("QXTimeView", QXTimeView);
    BindField("VertSplitter", VertSplitter);
    BindField("CalendarPanel", CalendarPanel);
    BindField("QXCalendar", QXCalendar);
    BindField("HorzSplitter", HorzSplitter);
    BindField("TextPanel", TextPanel);
    BindField("DemoTextLabel", DemoTextLabel);
    BindField("MainMenu", MainMenu);
    BindField("MainPopupMenu", MainPopupMenu);
    BindField("MainActionList", MainActionList);
    BindField("ItemNewAction", ItemNewAction);
    BindField("ItemChangeColorAction", ItemChangeColorAction);
    BindField("ItemDeleteAction", ItemDeleteAction);
    BindField("ItemReminderAction", ItemReminderAction);
    BindField("ItemPrivateAction", ItemPrivateAction);
    BindField("MarkWorkingHoursAction", MarkWorkingHoursAction);
    BindField("HideWorkingHoursAction", HideWorkingHoursAction);
    BindField("FileOpenAction", FileOpenAction);
    BindField("FileSaveAction", FileSaveAction);
    BindField("AboutAction", AboutAction);
    BindField("ColorDialog", ColorDialog);
    BindField("FontDialog", FontDialog);
    BindField("OpenDialog", OpenDialog);
    BindField("SaveDialog", SaveDialog);
    BindField("ICalendarOpenDialog", ICalendarOpenDialog);
    BindField("ICalendarSaveDialog", ICalendarSaveDialog);
    BindField("ManiImageList", ManiImageList);
    BindField("BGImageList", BGImageList);
    BindField("HintsItemStartMI", HintsItemStartMI);
    BindField("HintsItemEndMI", HintsItemEndMI);
    BindField("HintsSelectionMI", HintsSelectionMI);
    BindField("TopSpaceMI", TopSpaceMI);
    BindField("RulerMI", RulerMI);
    BindField("TimeLinesMI", TimeLinesMI);
    BindField("SmoothScrollMI", SmoothScrollMI);
    BindField("CustomDrawItemsMI", CustomDrawItemsMI);
    BindField("CustomDrawCaptionsMI", CustomDrawCaptionsMI);
    BindField("CustomDrawDaysMI", CustomDrawDaysMI);
    BindField("LeftToRightMI", LeftToRightMI);
    BindField("RightToLeftMI", RightToLeftMI);

    // Handlers are registered by name too. Some, such as ItemSelectedUpdate and
    // TimeScaleMinutesMIClick, act on the Sender they get and cast it without a check, so they
    // must be attached only to components of the fitting kind.
    BindMethod("FormShow", &TMainForm::FormShow);
    BindMethod("QXCalendarSelectionChange", &TMainForm::QXCalendarSelectionChange);
    BindMethod("QXCalendarMark", &TMainForm::QXCalendarMark);
    BindMethod("QXTimeViewCreatedOnType", &TMainForm::QXTimeViewCreatedOnType);
    BindMethod("QXTimeViewDragItem", &TMainForm::QXTimeViewDragItem);
    BindMethod("QXTimeViewDragItemStart", &TMainForm::QXTimeViewDragItemStart);
    BindMethod("QXTimeViewDragItemEnd", &TMainForm::QXTimeViewDragItemEnd);
    BindMethod("QXTimeViewDeletion", &TMainForm::QXTimeViewDeletion);
    BindMethod("QXTimeViewItemStartDragHint", &TMainForm::QXTimeViewItemStartDragHint);
    BindMethod("QXTimeViewItemEndDragHint", &TMainForm::QXTimeViewItemEndDragHint);
    BindMethod("QXTimeViewSelectionHint", &TMainForm::QXTimeViewSelectionHint);
    BindMethod("QXTimeViewDrawItem", &TMainForm::QXTimeViewDrawItem);
    BindMethod("QXTimeViewDrawCaption", &TMainForm::QXTimeViewDrawCaption);
    BindMethod("QXTimeViewDrawDay", &TMainForm::QXTimeViewDrawDay);
    BindMethod("HorzSplitterCanResize", &TMainForm::HorzSplitterCanResize);
    BindMethod("VertSplitterCanResize", &TMainForm::VertSplitterCanResize);
    BindMethod("ItemNewActionExecute", &TMainForm::ItemNewActionExecute);
    BindMethod("ItemNewActionUpdate", &TMainForm::ItemNewActionUpdate);
    BindMethod("ItemChangeColorActionExecute", &TMainForm::ItemChangeColorActionExecute);
    BindMethod("ItemSelectedUpdate", &TMainForm::ItemSelectedUpdate);
    BindMethod("ItemDeleteActionExecute", &TMainForm::ItemDeleteActionExecute);
    BindMethod("ItemReminderActionExecute", &TMainForm::ItemReminderActionExecute);
    BindMethod("ItemReminderActionUpdate", &TMainForm::ItemReminderActionUpdate);
    BindMethod("ItemPrivateActionExecute", &TMainForm::ItemPrivateActionExecute);
    BindMethod("ItemPrivateActionUpdate", &TMainForm::ItemPrivateActionUpdate);
    BindMethod("MarkWorkingHoursActionExecute", &TMainForm::MarkWorkingHoursActionExecute);
    BindMethod("HideWorkingHoursActionExecute", &TMainForm::HideWorkingHoursActionExecute);
    BindMethod("FileOpenActionExecute", &TMainForm::FileOpenActionExecute);
    BindMethod("FileSaveActionExecute", &TMainForm::FileSaveActionExecute);
    BindMethod("AboutActionExecute", &TMainForm::AboutActionExecute);
    BindMethod("AlwaysEnabledUpdate", &TMainForm::AlwaysEnabledUpdate);
    BindMethod("ExitMIClick", &TMainForm::ExitMIClick);
    BindMethod("ImportICalendarMIClick", &TMainForm::ImportICalendarMIClick);
    BindMethod("ExportICalendarMIClick", &TMainForm::ExportICalendarMIClick);
    BindMethod("TimeScaleMinutesMIClick", &TMainForm::TimeScaleMinutesMIClick);
    BindMethod("HintsItemStartMIClick", &TMainForm::HintsItemStartMIClick);
    BindMethod("HintsItemEndMIClick", &TMainForm::HintsItemEndMIClick);
    BindMethod("HintsSelectionMIClick", &TMainForm::HintsSelectionMIClick);
    BindMethod("RulerWidthMIClick", &TMainForm::RulerWidthMIClick);
    BindMethod("DaysGapWidthMIClick", &TMainForm::DaysGapWidthMIClick);
    BindMethod("RulerMarksHeightMIClick", &TMainForm::RulerMarksHeightMIClick);
    BindMethod("DaysCaptionsHeightMIClick", &TMainForm::DaysCaptionsHeightMIClick);
    BindMethod("TopSpaceMIClick", &TMainForm::TopSpaceMIClick);
    BindMethod("RulerMIClick", &TMainForm::RulerMIClick);
    BindMethod("TimeLinesMIClick", &TMainForm::TimeLinesMIClick);
    BindMethod("MainFontMIClick", &TMainForm::MainFontMIClick);
    BindMethod("RulerFontMIClick", &TMainForm::RulerFontMIClick);
    BindMethod("MainColorMIClick", &TMainForm::MainColorMIClick);
    BindMethod("RulerColorMIClick", &TMainForm::RulerColorMIClick);
    BindMethod("SelectionColorMIClick", &TMainForm::SelectionColorMIClick);
    BindMethod("TimeLinesColorMIClick", &TMainForm::TimeLinesColorMIClick);
    BindMethod("TopSpaceColorMIClick", &TMainForm::TopSpaceColorMIClick);
    BindMethod("RulerMarksColorMIClick", &TMainForm::RulerMarksColorMIClick);
    BindMethod("WorkingHoursColorMIClick", &TMainForm::WorkingHoursColorMIClick);
    BindMethod("SmoothScrollMIClick", &TMainForm::SmoothScrollMIClick);
    BindMethod("CustomDrawItemsMIClick", &TMainForm::CustomDrawItemsMIClick);
    BindMethod("CustomDrawCaptionsMIClick", &TMainForm::CustomDrawCaptionsMIClick);
    BindMethod("CustomDrawDaysMIClick", &TMainForm::CustomDrawDaysMIClick);
    BindMethod("LeftToRightMIClick", &TMainForm::LeftToRightMIClick);
    BindMethod("RightToLeftMIClick", &TMainForm::RightToLeftMIClick);
}

void TMainForm::WndProc(TMessage& Message) {
    if (Message.Msg == WM_UPDATEMARKS) {
        // The flag is cleared before the update, so an item deleted while the calendar refreshes
        // can post a new message. The message is private to this form and does not go on to the
        // base class.
        FMarksPending = false;
        QXCalendar->UpdateChanges();
        return;
    }
    TForm::WndProc(Message);
}

// ---------------------------------------------------------------- calendar and planner

void TMainForm::FormShow(TObject*) { QXCalendar->GotoToday(); }

void TMainForm::QXCalendarSelectionChange(TObject*) {
    // No selection at all: the planner keeps its days rather than jump to 1899.
    const TDateTime from = QXCalendar->GetSelectionFromDate();
    if (from <= 0) return;
    // The range is a first day and a count: selecting the 10th to the 12th passes the 10th and 3.
    QXTimeView->SetDateRange(from, QXCalendar->GetDaysSelected());
}

// The answer comes from the planner's items at the moment of asking, which is why code that adds,
// moves or removes items has to call UpdateChanges afterwards.
void TMainForm::QXCalendarMark(TObject*, TDate Day, bool& Mark) { Mark = QXTimeView->ItemExistOnDay(Day); }

void TMainForm::QXTimeViewCreatedOnType(TObject*, TQXTimeViewItem*) { QXCalendar->UpdateChanges(); }

// Only the end of a drag refreshes the marks; the steps in between would redo the calendar for
// positions that do not last. Dragging an item's start or end follows the same rule in the next
// two handlers.
void TMainForm::QXTimeViewDragItem(TObject*, TQXTimeViewItem*, TQXTVDragMode Mode) {
    if (Mode == dmEndDrag) QXCalendar->UpdateChanges();
}

void TMainForm::QXTimeViewDragItemStart(TObject*, TQXTimeViewItem*, TQXTVDragMode Mode) {
    if (Mode == dmEndDrag) QXCalendar->UpdateChanges();
}

void TMainForm::QXTimeViewDragItemEnd(TObject*, TQXTimeViewItem*, TQXTVDragMode Mode) {
    if (Mode == dmEndDrag) QXCalendar->UpdateChanges();
}

void TMainForm::QXTimeViewDeletion(TObject*, TQXTimeViewItem*) {
    // The item is still in its days now; the marks are asked once it is gone.
    if (FMarksPending || IsDestroying() || !HandleAllocated()) return;
    // Further deletions before the message arrives find the flag set, so removing ten items in a
    // row costs one refresh. Nothing is posted during destruction or without a window handle, as
    // no window could receive it.
    FMarksPending = true;
    PostMessage(GetHandle(), WM_UPDATEMARKS, 0, 0);
}

void TMainForm::QXTimeViewItemStartDragHint(TObject*, TQXTimeViewItem* Item, TDateTime, TDateTime,
                                            std::string& Hint, int& HintWidth) {
    // The text uses the item's own start time rather than the two times passed in, which stay
    // unnamed. The end hint works alike with the end time.
    HintWidth = 80;
    Hint = FormatDateTime("tt", Item->GetStartTime());
}

void TMainForm::QXTimeViewItemEndDragHint(TObject*, TQXTimeViewItem* Item, TDateTime, TDateTime, std::string& Hint,
                                          int& HintWidth) {
    HintWidth = 80;
    Hint = FormatDateTime("tt", Item->GetEndTime());
}

void TMainForm::QXTimeViewSelectionHint(TObject*, TDateTime StartTime, TDateTime EndTime, std::string& Hint,
                                        int& HintWidth) {
    // A selection has no item to ask, so both times come from the arguments, and the hint is wider
    // to hold the pair.
    HintWidth = 100;
    Hint = FormatDateTime("tt", StartTime) + " to " + FormatDateTime("tt", EndTime);
}

// ---------------------------------------------------------------- custom drawing

void TMainForm::QXTimeViewDrawItem(TObject*, TCanvas* Canvas, TQXTimeViewItem* Item, const TRect& Rect) {
    TRect r = Rect;
    // The shadow, then the item over it 5 pixels further in.
    PlainPen(Canvas, clGray);
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(clGray);
    // For a rectangle from 0,0 to 100,60 the shadow covers 0,0 to 95,55 and the item 5,5 to
    // 100,60. Both have the same size, and the shadow shows along the left and top.
    Canvas->RoundRect(r.Left, r.Top, r.Right - 5, r.Bottom - 5, 40, 40);
    r.Left += 5;
    r.Top += 5;
    Canvas->GetBrush()->SetColor(Item->GetColor());
    // Selection shows as a red outline three pixels wide. Otherwise the width of 1 set by PlainPen
    // still holds and only the colour changes.
    if (Item->GetSelected()) {
        Canvas->GetPen()->SetColor(clRed);
        Canvas->GetPen()->SetWidth(3);
    } else {
        Canvas->GetPen()->SetColor(clBlack);
    }
    Canvas->RoundRect(r.Left, r.Top, r.Right, r.Bottom, 40, 40);
    // The thick red pen must not carry over into whatever is drawn next on this canvas.
    PlainPen(Canvas, clBlack);

    Canvas->SetFont(QXTimeView->GetFont());
    const int oldMode = SetBkMode(Canvas, TRANSPARENT);
    // The text area starts inside the outline. Each DrawText gets a fresh copy of it: the caption
    // is centred, and the times go 10 pixels further in at the top left.
    InflateRect(r, -5, -5);
    TRect text = r;
    DrawText(Canvas, Item->GetCaption(), text, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
    text = r;
    text.Left += 10;
    text.Top += 10;
    DrawText(Canvas, FormatDateTime("tt", Item->GetStartTime()) + " - " + FormatDateTime("tt", Item->GetEndTime()),
             text, DT_SINGLELINE | DT_END_ELLIPSIS);
    SetBkMode(Canvas, oldMode);
}

void TMainForm::QXTimeViewDrawCaption(TObject*, TCanvas* Canvas, const TRect& Rect, TQXTimeviewDay* Day) {
    // Only the rounded top of a taller shape shows: clip to the caption,
    // then give back the clip that was there before.
    HRGN before = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn fills a region that must already exist and returns 1 only when a clip was set.
    // The flag is needed because an untouched empty region would otherwise be restored as a clip
    // that hides everything.
    const bool hadClip = GetClipRgn(Canvas, before) == 1;
    IntersectClipRect(Canvas, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom + 1);
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(clWhite);
    // The fill and the rounded shape below both reach past the caption, and the clip cuts them one
    // pixel below its bottom. The shape's lower corners lie well outside, so its sides seem to run
    // straight down.
    Canvas->FillRect(TRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom + 20));
    PlainPen(Canvas, clSilver);
    Canvas->GetBrush()->SetColor(clSilver);
    Canvas->RoundRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom + 41, 20, 20);
    // A null region removes the clip when there was none before. Windows copies the region it is
    // given, so the handle can be deleted right after, and must be, or each painted caption would
    // leak one.
    SelectClipRgn(Canvas, hadClip ? before : nullptr);
    DeleteObject(before);

    Canvas->SetFont(QXTimeView->GetFont());
    const int oldMode = SetBkMode(Canvas, TRANSPARENT);
    TRect text = Rect;
    DrawText(Canvas, FormatDateTime("mmm d, yyyy", Day->GetDate()), text,
             DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
    SetBkMode(Canvas, oldMode);
    PlainPen(Canvas, clBlack);
}

void TMainForm::QXTimeViewDrawDay(TObject*, TCanvas* Canvas, TQXTimeviewDay*, const TRect& Rect, int) {
    // With no picture in the list there is nothing to tile, so the handler draws nothing.
    if (BGImageList->GetCount() == 0) return;
    // The loops step by these sizes, so a width or height of zero would never reach the far edge.
    const int w = std::max(1, BGImageList->GetWidth());
    const int h = std::max(1, BGImageList->GetHeight());
    // The last column and row of tiles stop at the day's edges.
    SaveDC(Canvas);
    IntersectClipRect(Canvas, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    // Tiling starts at the day's top left corner. A day 100 pixels wide with tiles of 48 gets
    // columns at 0, 48 and 96, the last cut to 4 pixels by the clip.
    for (int x = Rect.Left; x < Rect.Right; x += w)
        for (int y = Rect.Top; y < Rect.Bottom; y += h) BGImageList->Draw(Canvas, x, y, 0);
    // The argument -1 returns to the most recent SaveDC, which also brings back the earlier clip.
    // The two calls have to stay paired.
    RestoreDC(Canvas, -1);
}

// ---------------------------------------------------------------- splitters

int TMainForm::SnapToPages(int& NewSize, int Page) {
    // Rounds to the nearest whole number of pages, from 1 to 10. With a page of 180, a wish for
    // 300 gives (300 + 90) / 180 = 2 pages and a size of 364, while 2000 is held at 10 pages and
    // 1804. A page size of zero or less skips the division and counts as one page.
    const int pages = Page > 0 ? std::clamp((NewSize + Page / 2) / Page, 1, kMaxPages) : 1;
    NewSize = pages * Page + 4;
    return pages;
}

void TMainForm::HorzSplitterCanResize(TObject*, int& NewSize, bool& Accept) {
    // The helper rewrites NewSize and returns the month count in one call, so calendar and
    // splitter agree. The size is already corrected by then, so the move is accepted without
    // condition.
    QXCalendar->SetMonthsInHeight(SnapToPages(NewSize, QXCalendar->GetMonthHeight()));
    Accept = true;
}

void TMainForm::VertSplitterCanResize(TObject*, int& NewSize, bool& Accept) {
    QXCalendar->SetMonthsInWidth(SnapToPages(NewSize, QXCalendar->GetMonthWidth()));
    Accept = true;
}

// ---------------------------------------------------------------- actions

bool TMainForm::TimeSelected() const {
    // Equal start and end times mean that no stretch of time is selected.
    return QXTimeView->GetSelectedTimeStart() != QXTimeView->GetSelectedTimeEnd();
}

void TMainForm::ItemNewActionExecute(TObject*) {
    // The selected times are used unchecked here; ItemNewActionUpdate disables the action while
    // start and end are equal.
    QXTimeView->GetItems()->Add("New meeting", QXTimeView->GetSelectedTimeStart(), QXTimeView->GetSelectedTimeEnd(),
                                false);
    QXCalendar->UpdateChanges();
}

void TMainForm::ItemNewActionUpdate(TObject* Sender) {
    static_cast<TCustomAction*>(Sender)->SetEnabled(TimeSelected());
}

void TMainForm::ItemChangeColorActionExecute(TObject*) {
    TQXTimeViewItem* item = QXTimeView->GetSelectedItem();
    if (!item) return;
    // The dialog works on a local copy, so cancelling leaves the item's colour alone.
    TColor color = item->GetColor();
    if (PickColor(color)) item->SetColor(color);
}

void TMainForm::ItemSelectedUpdate(TObject* Sender) {
    static_cast<TCustomAction*>(Sender)->SetEnabled(QXTimeView->GetSelectedItem() != nullptr);
}

void TMainForm::ItemDeleteActionExecute(TObject*) {
    // The item pointer lives only within this statement, so nothing can use it after Delete.
    if (TQXTimeViewItem* item = QXTimeView->GetSelectedItem()) item->Delete();
    QXCalendar->UpdateChanges();
}

// Set is a pointer to one of the item's bool setters, so the reminder and private commands share
// this code.
template <class S> void TMainForm::ToggleItemFlag(TAction* Action, S Set) {
    TQXTimeViewItem* item = QXTimeView->GetSelectedItem();
    if (!item) return;
    // An open editor covers the whole item, its images too: the edit ends,
    // keeping the text, so the item shows its new image at once.
    if (item->GetEdited()) {
        QXTimeView->HideItemEditor(true);
        // Closing the editor may change the selection or remove the item, so the old pointer is
        // dropped and the selected item is asked for again.
        item = QXTimeView->GetSelectedItem();
        if (!item) return;
    }
    // The new value is the reverse of the action's check mark, not of the item's own flag. This
    // depends on ShowItemFlag having copied the item's flag into the action beforehand.
    Action->SetChecked(!Action->GetChecked());
    (item->*Set)(Action->GetChecked());
}

template <class G> void TMainForm::ShowItemFlag(TAction* Action, G Get) {
    TQXTimeViewItem* item = QXTimeView->GetSelectedItem();
    Action->SetEnabled(item != nullptr);
    // With no item the test stops before the getter is called, and the action ends up both
    // disabled and unchecked.
    Action->SetChecked(item && (item->*Get)());
}

void TMainForm::ItemReminderActionExecute(TObject*) {
    ToggleItemFlag(ItemReminderAction, &TQXTimeViewItem::SetShowReminder);
}

void TMainForm::ItemReminderActionUpdate(TObject*) {
    ShowItemFlag(ItemReminderAction, &TQXTimeViewItem::GetShowReminder);
}

void TMainForm::ItemPrivateActionExecute(TObject*) {
    ToggleItemFlag(ItemPrivateAction, &TQXTimeViewItem::SetPrivateItem);
}

void TMainForm::ItemPrivateActionUpdate(TObject*) { ShowItemFlag(ItemPrivateAction, &TQXTimeViewItem::GetPrivateItem); }

void TMainForm::MarkWorkingHoursActionExecute(TObject*) {
    const TDateTime start = QXTimeView->GetSelectedTimeStart(), end = QXTimeView->GetSelectedTimeEnd();
    // Only the day on which the selection starts is changed, even when the selection covers
    // several. No day is returned when the planner has none for that date.
    TQXTimeviewDay* day = QXTimeView->GetDayFromDate(start);
    if (!day) return;
    // A selection ending on a later day (down to the grid's bottom, or over
    // several days) works until midnight.
    const TDateTime begin = TimeOfDay(start);
    // A selection from 18:00 to midnight ends at the start of the next day, where the time of day
    // is 0. Taking 1.0 instead keeps the end after the beginning.
    const TDateTime finish = std::floor(end) > std::floor(start) ? 1.0 : TimeOfDay(end);
    // The day keeps its begin before its end at every step.
    if (begin >= day->GetEndWork()) {
        // Going from 8:00-17:00 to 18:00-20:00, the end moves to 20:00 first. Setting the
        // beginning first would put 18:00 after the old end of 17:00.
        day->SetEndWork(finish);
        day->SetBeginWork(begin);
    } else {
        // Going from 8:00-17:00 to 6:00-7:00, the beginning moves first. Setting the end first
        // would put 7:00 before the old beginning of 8:00.
        day->SetBeginWork(begin);
        day->SetEndWork(finish);
    }
    day->SetShowWorkingHours(true);
}

void TMainForm::HideWorkingHoursActionExecute(TObject*) {
    // Only the display is switched off, and only for the first day of the selection; the day's
    // begin and end of work are not touched here.
    if (TQXTimeviewDay* day = QXTimeView->GetDayFromDate(QXTimeView->GetSelectedTimeStart()))
        day->SetShowWorkingHours(false);
}

void TMainForm::FileOpenActionExecute(TObject*) {
    if (!OpenDialog->Execute()) return;
    try {
        QXTimeView->LoadFromFile(OpenDialog->GetFileName());
    } catch (const std::exception& E) {
        // What was read before the fault stays, and the marks show it.
        QXCalendar->UpdateChanges();
        // The calendar has been refreshed by now, so its marks already match the planner when the
        // error is reported.
        Application->HandleException(E);
        return;
    }
    QXCalendar->UpdateChanges();
}

// Saving changes no items, so the calendar needs no refresh. An error goes to the application's
// handler instead of leaving the event.
void TMainForm::FileSaveActionExecute(TObject*) {
    if (!SaveDialog->Execute()) return;
    try {
        QXTimeView->SaveToFile(SaveDialog->GetFileName());
    } catch (const std::exception& E) {
        Application->HandleException(E);
    }
}

void TMainForm::ImportICalendarMIClick(TObject*) {
    if (!ICalendarOpenDialog->Execute()) return;
    // The calendar's selected days, or a year around today.
    TDateTime from = QXCalendar->GetSelectionFromDate(), to = QXCalendar->GetSelectionToDate() + 1;
    // The end is the day after the last selected one: the 10th to the 12th gives from the 10th and
    // to the 13th. Without a usable selection the range becomes today less 182 to today plus 183,
    // which is 365 days.
    if (from <= 0 || to <= from) {
        from = Date() - 182;
        to = Date() + 183;
    }
    try {
        QXTimeView->LoadFromICalendar(ICalendarOpenDialog->GetFileName(), from, to);
    } catch (const std::exception& E) {
        Application->HandleException(E);
        // Leaving here means the report below is read only after an import that ran to its end.
        return;
    }
    QXCalendar->UpdateChanges();
    const TQXTimeView::TICalReport& r = QXTimeView->GetICalendarReport();
    // An import that took everything in stays silent; the message appears only when something was
    // left out.
    if (r.Skipped == 0 && r.Ignored == 0) return;
    std::string msg = IntToStr(r.Added) + " items added, " + IntToStr(r.Skipped) + " events skipped, " +
                      IntToStr(r.Ignored) + " tasks, journal entries and free/busy times ignored.";
    // Each reason goes on a line of its own below the totals.
    for (const std::string& why : r.Reasons) msg += "\n" + why;
    ShowMessage(msg);
}

void TMainForm::ExportICalendarMIClick(TObject*) {
    if (!ICalendarSaveDialog->Execute()) return;
    try {
        QXTimeView->SaveToICalendar(ICalendarSaveDialog->GetFileName());
    } catch (const std::exception& E) {
        Application->HandleException(E);
    }
}

void TMainForm::AboutActionExecute(TObject*) { AboutForm->ShowModal(); }

void TMainForm::AlwaysEnabledUpdate(TObject* Sender) { static_cast<TCustomAction*>(Sender)->SetEnabled(true); }

// ---------------------------------------------------------------- menus

void TMainForm::ExitMIClick(TObject*) { Close(); }

void TMainForm::TimeScaleMinutesMIClick(TObject* Sender) {
    auto* item = static_cast<TMenuItem*>(Sender);
    const int tag = int(item->GetTag());
    // The item's tag is the enum value itself, so the menu's tags have to match the enum's
    // numbers. A tag outside the range is ignored before the cast could make an invalid value of
    // it.
    if (tag < rmm5Minutes || tag > rmm60Minutes) return;
    QXTimeView->SetRulerMarkMinutes(TQXTVRulerMarkMinutes(tag));
    item->SetChecked(true);
}

// The planner's whole set is read, one option is changed to match the new check mark, and the set
// is written back. The other hints therefore keep their state.
void TMainForm::ToggleHint(TMenuItem* Item, TQXTVHintsOption Option) {
    Item->SetChecked(!Item->GetChecked());
    TQXTVHintsOptions options = QXTimeView->GetHintsOptions();
    if (Item->GetChecked()) options.Include(Option);
    else options.Exclude(Option);
    QXTimeView->SetHintsOptions(options);
}

void TMainForm::HintsItemStartMIClick(TObject*) { ToggleHint(HintsItemStartMI, hoItemStartDrag); }
void TMainForm::HintsItemEndMIClick(TObject*) { ToggleHint(HintsItemEndMI, hoItemEndDrag); }
void TMainForm::HintsSelectionMIClick(TObject*) { ToggleHint(HintsSelectionMI, hoSelection); }

// The dialog has to be given its range and value before it is shown, because ShowModal does not
// return until it closes. No result is read back here.
void TMainForm::EditSize(int Which, int Min, int Max, int Value) {
    SetValueForm->EditValue(Which, Min, Max, Value);
    SetValueForm->ShowModal();
}

// The first argument tells the dialog which of the four sizes is edited, so these numbers must
// agree with what it expects. The next two are the lowest and highest value offered, here 45 and
// 100.
void TMainForm::RulerWidthMIClick(TObject*) { EditSize(1, 45, 100, QXTimeView->GetRulerWidth()); }
void TMainForm::DaysGapWidthMIClick(TObject*) { EditSize(2, 1, 30, QXTimeView->GetDaysGapWidth()); }
void TMainForm::RulerMarksHeightMIClick(TObject*) { EditSize(3, 10, 40, QXTimeView->GetRulerMarkHeight()); }
void TMainForm::DaysCaptionsHeightMIClick(TObject*) { EditSize(4, 10, 100, QXTimeView->GetCaptionHeight()); }

// The check mark is switched first and then passed on, so the menu and the planner end with the
// same value. The ruler and time line commands work in the same way.
void TMainForm::TopSpaceMIClick(TObject*) {
    TopSpaceMI->SetChecked(!TopSpaceMI->GetChecked());
    QXTimeView->SetShowTopSpace(TopSpaceMI->GetChecked());
}

void TMainForm::RulerMIClick(TObject*) {
    RulerMI->SetChecked(!RulerMI->GetChecked());
    QXTimeView->SetShowRuler(RulerMI->GetChecked());
}

void TMainForm::TimeLinesMIClick(TObject*) {
    TimeLinesMI->SetChecked(!TimeLinesMI->GetChecked());
    QXTimeView->SetShowTimeLines(TimeLinesMI->GetChecked());
}

// Font is the planner's own object and is changed in place, so no setter is called. The dialog
// starts from the current font, and a cancel leaves that font alone.
void TMainForm::PickFont(TFont* Font) {
    FontDialog->SetFont(Font);
    if (FontDialog->Execute()) Font->Assign(FontDialog->GetFont());
}

void TMainForm::MainFontMIClick(TObject*) { PickFont(QXTimeView->GetFont()); }
void TMainForm::RulerFontMIClick(TObject*) { PickFont(QXTimeView->GetRulerFont()); }

// Value is both the dialog's starting colour and the result. It is written only when the dialog
// was confirmed, which the return value tells the caller.
bool TMainForm::PickColor(TColor& Value) {
    ColorDialog->SetColor(Value);
    if (!ColorDialog->Execute()) return false;
    Value = ColorDialog->GetColor();
    return true;
}

// Get and Set are member pointers to one colour property of the planner, which lets each colour
// command be a single call. The setter is not called after a cancel.
template <class G, class S> void TMainForm::PickViewColor(G Get, S Set) {
    TColor c = (QXTimeView->*Get)();
    if (PickColor(c)) (QXTimeView->*Set)(c);
}

void TMainForm::MainColorMIClick(TObject*) { PickViewColor(&TQXTimeView::GetColor, &TQXTimeView::SetColor); }

void TMainForm::RulerColorMIClick(TObject*) {
    PickViewColor(&TQXTimeView::GetRulerColor, &TQXTimeView::SetRulerColor);
}

void TMainForm::SelectionColorMIClick(TObject*) {
    PickViewColor(&TQXTimeView::GetTimeSelectionColor, &TQXTimeView::SetTimeSelectionColor);
}

void TMainForm::TimeLinesColorMIClick(TObject*) {
    PickViewColor(&TQXTimeView::GetTimeLinesColor, &TQXTimeView::SetTimeLinesColor);
}

void TMainForm::TopSpaceColorMIClick(TObject*) {
    PickViewColor(&TQXTimeView::GetTopSpaceColor, &TQXTimeView::SetTopSpaceColor);
}

void TMainForm::RulerMarksColorMIClick(TObject*) {
    PickViewColor(&TQXTimeView::GetRulerMarksColor, &TQXTimeView::SetRulerMarksColor);
}

void TMainForm::WorkingHoursColorMIClick(TObject*) {
    PickViewColor(&TQXTimeView::GetWorkingHoursColor, &TQXTimeView::SetWorkingHoursColor);
}

void TMainForm::SmoothScrollMIClick(TObject*) {
    SmoothScrollMI->SetChecked(!SmoothScrollMI->GetChecked());
    QXTimeView->SetSmoothScroll(SmoothScrollMI->GetChecked());
}

// As with the hints, one option is changed within the full set, so items, captions and days can be
// custom drawn in any combination.
void TMainForm::ToggleCustomDraw(TMenuItem* Item, TQXTVCustomDrawOption Option) {
    Item->SetChecked(!Item->GetChecked());
    TQXTVCustomDrawOptions options = QXTimeView->GetCustomDrawOptions();
    if (Item->GetChecked()) options.Include(Option);
    else options.Exclude(Option);
    QXTimeView->SetCustomDrawOptions(options);
}

void TMainForm::CustomDrawItemsMIClick(TObject*) { ToggleCustomDraw(CustomDrawItemsMI, cdoItems); }

void TMainForm::CustomDrawCaptionsMIClick(TObject*) {
    // The switch comes first because the height is chosen from the new check mark: 50 when on, 22
    // when off. Either way it replaces a height chosen earlier through the caption height command.
    ToggleCustomDraw(CustomDrawCaptionsMI, cdoCaptions);
    // The custom captions need room for their rounded tops.
    QXTimeView->SetCaptionHeight(CustomDrawCaptionsMI->GetChecked() ? 50 : 22);
}

void TMainForm::CustomDrawDaysMIClick(TObject*) { ToggleCustomDraw(CustomDrawDaysMI, cdoDays); }

void TMainForm::LeftToRightMIClick(TObject*) {
    // The item is checked outright rather than switched, so choosing the current direction again
    // does not clear its mark.
    LeftToRightMI->SetChecked(true);
    QXTimeView->SetBiDiMode(bdLeftToRight);
}

void TMainForm::RightToLeftMIClick(TObject*) {
    RightToLeftMI->SetChecked(true);
    QXTimeView->SetBiDiMode(bdRightToLeft);
}

// ---------------------------------------------------------------- test hook

void TMainForm::DescribeState(std::vector<std::string>& Lines) {
    // Appends one line of space-separated name=value pairs and leaves the lines already there. The
    // selection is reported as 1 or 0, not as the item itself.
    Lines.push_back("timeview days=" + std::to_string(QXTimeView->GetDaysCount()) +
                    " date=" + FormatDateTime("yyyy-mm-dd", QXTimeView->GetDate()) +
                    " items=" + std::to_string(QXTimeView->GetItems()->GetCount()) +
                    " selected=" + (QXTimeView->GetSelectedItem() ? "1" : "0"));
}
