// The planner demonstration program's main form: the planner beside a month
// calendar whose selected days it shows, with menus, a tool bar and a
// context menu reaching its options and item commands.
#pragma once

#include "graphics/imagelist.h"
#include "qxcalendar.h"
#include "qxtimeview.h"
#include "stdctrls/actions.h"
#include "stdctrls/dialogs.h"
#include "stdctrls/extctrls.h"
#include "stdctrls/menus.h"
#include "stdctrls/stdctrls.h"
#include "stdctrls/toolbar.h"
#include "windows/forms.h"

#include <string>
#include <vector>

// Posted to the form after an item is deleted: the calendar's marks are
// brought up to date once the item is gone.
inline constexpr uint32_t WM_UPDATEMARKS = WM_USER + 1;

class TMainForm : public TForm {
    QX_CLASS(TMainForm)
public:
    explicit TMainForm(TComponent* AOwner);

    TToolBar* ToolBar1 = nullptr;
    TQXTimeView* QXTimeView = nullptr;
    TSplitter* VertSplitter = nullptr;
    TPanel* CalendarPanel = nullptr;
    TQXCalendar* QXCalendar = nullptr;
    TSplitter* HorzSplitter = nullptr;
    TPanel* TextPanel = nullptr;
    TLabel* DemoTextLabel = nullptr;
    TMainMenu* MainMenu = nullptr;
    TPopupMenu* MainPopupMenu = nullptr;
    TActionList* MainActionList = nullptr;
    TAction* ItemNewAction = nullptr;
    TAction* ItemChangeColorAction = nullptr;
    TAction* ItemDeleteAction = nullptr;
    TAction* ItemReminderAction = nullptr;
    TAction* ItemPrivateAction = nullptr;
    TAction* MarkWorkingHoursAction = nullptr;
    TAction* HideWorkingHoursAction = nullptr;
    TAction* FileOpenAction = nullptr;
    TAction* FileSaveAction = nullptr;
    TAction* AboutAction = nullptr;
    TColorDialog* ColorDialog = nullptr;
    TFontDialog* FontDialog = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    TSaveDialog* SaveDialog = nullptr;
    TOpenDialog* ICalendarOpenDialog = nullptr;
    TSaveDialog* ICalendarSaveDialog = nullptr;
    TImageList* ManiImageList = nullptr;
    TImageList* BGImageList = nullptr;
    // Menu entries the handlers check and uncheck.
    TMenuItem* HintsItemStartMI = nullptr;
    TMenuItem* HintsItemEndMI = nullptr;
    TMenuItem* HintsSelectionMI = nullptr;
    TMenuItem* TopSpaceMI = nullptr;
    TMenuItem* RulerMI = nullptr;
    TMenuItem* TimeLinesMI = nullptr;
    TMenuItem* SmoothScrollMI = nullptr;
    TMenuItem* CustomDrawItemsMI = nullptr;
    TMenuItem* CustomDrawCaptionsMI = nullptr;
    TMenuItem* CustomDrawDaysMI = nullptr;
    TMenuItem* LeftToRightMI = nullptr;
    TMenuItem* RightToLeftMI = nullptr;

    void FormShow(TObject* Sender);
    void QXCalendarSelectionChange(TObject* Sender);
    void QXCalendarMark(TObject* Sender, TDate Day, bool& Mark);
    void QXTimeViewCreatedOnType(TObject* Sender, TQXTimeViewItem* Item);
    void QXTimeViewDragItem(TObject* Sender, TQXTimeViewItem* Item, TQXTVDragMode Mode);
    void QXTimeViewDragItemStart(TObject* Sender, TQXTimeViewItem* Item, TQXTVDragMode Mode);
    void QXTimeViewDragItemEnd(TObject* Sender, TQXTimeViewItem* Item, TQXTVDragMode Mode);
    void QXTimeViewDeletion(TObject* Sender, TQXTimeViewItem* Item);
    void QXTimeViewItemStartDragHint(TObject* Sender, TQXTimeViewItem* Item, TDateTime StartTime,
                                     TDateTime EndTime, std::string& Hint, int& HintWidth);
    void QXTimeViewItemEndDragHint(TObject* Sender, TQXTimeViewItem* Item, TDateTime StartTime, TDateTime EndTime,
                                   std::string& Hint, int& HintWidth);
    void QXTimeViewSelectionHint(TObject* Sender, TDateTime StartTime, TDateTime EndTime, std::string& Hint,
                                 int& HintWidth);
    void QXTimeViewDrawItem(TObject* Sender, TCanvas* Canvas, TQXTimeViewItem* Item, const TRect& Rect);
    void QXTimeViewDrawCaption(TObject* Sender, TCanvas* Canvas, const TRect& Rect, TQXTimeviewDay* Day);
    void QXTimeViewDrawDay(TObject* Sender, TCanvas* Canvas, TQXTimeviewDay* Day, const TRect& Rect, int YOffset);
    void HorzSplitterCanResize(TObject* Sender, int& NewSize, bool& Accept);
    void VertSplitterCanResize(TObject* Sender, int& NewSize, bool& Accept);

    void ItemNewActionExecute(TObject* Sender);
    void ItemNewActionUpdate(TObject* Sender);
    void ItemChangeColorActionExecute(TObject* Sender);
    void ItemSelectedUpdate(TObject* Sender);
    void ItemDeleteActionExecute(TObject* Sender);
    void ItemReminderActionExecute(TObject* Sender);
    void ItemReminderActionUpdate(TObject* Sender);
    void ItemPrivateActionExecute(TObject* Sender);
    void ItemPrivateActionUpdate(TObject* Sender);
    void MarkWorkingHoursActionExecute(TObject* Sender);
    void HideWorkingHoursActionExecute(TObject* Sender);
    void FileOpenActionExecute(TObject* Sender);
    void FileSaveActionExecute(TObject* Sender);
    void AboutActionExecute(TObject* Sender);
    void AlwaysEnabledUpdate(TObject* Sender);

    void ExitMIClick(TObject* Sender);
    void ImportICalendarMIClick(TObject* Sender);
    void ExportICalendarMIClick(TObject* Sender);
    void TimeScaleMinutesMIClick(TObject* Sender);
    void HintsItemStartMIClick(TObject* Sender);
    void HintsItemEndMIClick(TObject* Sender);
    void HintsSelectionMIClick(TObject* Sender);
    void RulerWidthMIClick(TObject* Sender);
    void DaysGapWidthMIClick(TObject* Sender);
    void RulerMarksHeightMIClick(TObject* Sender);
    void DaysCaptionsHeightMIClick(TObject* Sender);
    void TopSpaceMIClick(TObject* Sender);
    void RulerMIClick(TObject* Sender);
    void TimeLinesMIClick(TObject* Sender);
    void MainFontMIClick(TObject* Sender);
    void RulerFontMIClick(TObject* Sender);
    void MainColorMIClick(TObject* Sender);
    void RulerColorMIClick(TObject* Sender);
    void SelectionColorMIClick(TObject* Sender);
    void TimeLinesColorMIClick(TObject* Sender);
    void TopSpaceColorMIClick(TObject* Sender);
    void RulerMarksColorMIClick(TObject* Sender);
    void WorkingHoursColorMIClick(TObject* Sender);
    void SmoothScrollMIClick(TObject* Sender);
    void CustomDrawItemsMIClick(TObject* Sender);
    void CustomDrawCaptionsMIClick(TObject* Sender);
    void CustomDrawDaysMIClick(TObject* Sender);
    void LeftToRightMIClick(TObject* Sender);
    void RightToLeftMIClick(TObject* Sender);

    // What the end-to-end tests read back through the test hook.
    void DescribeState(std::vector<std::string>& Lines);

protected:
    void WndProc(TMessage& Message) override;

private:
    bool TimeSelected() const;
    // The check actions of the selected item: the action's check flips and
    // the item takes it; the update shows the item's flag.
    template <class S> void ToggleItemFlag(TAction* Action, S Set);
    template <class G> void ShowItemFlag(TAction* Action, G Get);
    void ToggleHint(TMenuItem* Item, TQXTVHintsOption Option);
    void ToggleCustomDraw(TMenuItem* Item, TQXTVCustomDrawOption Option);
    // Runs the colour dialog from Value; true with the choice in Value.
    bool PickColor(TColor& Value);
    // The same for one of the planner's colours, through its getter and setter.
    template <class G, class S> void PickViewColor(G Get, S Set);
    void PickFont(TFont* Font);
    // Opens SetValueForm for one of the planner's sizes.
    void EditSize(int Which, int Min, int Max, int Value);
    // The splitters snap to whole month pages: Pages pages of Page pixels.
    static int SnapToPages(int& NewSize, int Page);
    bool FMarksPending = false;
};

extern TMainForm* MainForm;
