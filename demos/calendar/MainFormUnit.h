// The calendar demonstration program's main form: a month calendar beside
// controls that each set one of its properties.
#pragma once

#include "qxcalendar.h"
#include "stdctrls/comctrls.h"
#include "stdctrls/dialogs.h"
#include "stdctrls/extctrls.h"
#include "stdctrls/spin.h"
#include "stdctrls/stdctrls.h"
#include "windows/forms.h"

// The pointers start as null and are bound by name in the constructor. The handlers use them
// without a null check, so they may run only once the form's controls exist. The class declares no
// destructor and does not delete the controls itself.
class TMainForm : public TForm {
    QX_CLASS(TMainForm)
public:
    explicit TMainForm(TComponent* AOwner);

    // The target of the handlers' setters; the other controls only supply values, start an action
    // or group their neighbours.
    TQXCalendar* Calendar = nullptr;
    TPanel* CommandsPanel = nullptr;
    TGroupBox* NavGroupBox = nullptr;
    TButton* GotoPrevButton = nullptr;
    TButton* GotoTodayButton = nullptr;
    TButton* GotoNextButton = nullptr;
    TCheckBox* ShowNavButtonsCheckBox = nullptr;
    TCheckBox* AllowNavListCheckBox = nullptr;
    TGroupBox* SelectionGroupBox = nullptr;
    // The order of its items matters, because the item index is cast directly to
    // TQXCSelectionKind.
    TRadioGroup* SelectionKindRadioGroup = nullptr;
    TCheckBox* SideWeekSelectCheckBox = nullptr;
    TCheckBox* MultiSelectCheckBox = nullptr;
    TRichEdit* RichEdit1 = nullptr;
    TPanel* Panel1 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TButton* ColorButton = nullptr;
    TButton* FontButton = nullptr;
    TButton* CaptionColorButton = nullptr;
    TButton* TitlesColorButton = nullptr;
    TSpinEdit* DayWidthSpinEdit = nullptr;
    TSpinEdit* DayHeightSpinEdit = nullptr;
    TSpinEdit* CaptionHeightSpinEdit = nullptr;
    // Number of months across; HeightSpinEdit holds the number down. Neither is a size in pixels.
    TSpinEdit* WidthSpinEdit = nullptr;
    TSpinEdit* HeightSpinEdit = nullptr;
    TCheckBox* ShowTodayCheckBox = nullptr;
    TCheckBox* ShowLinesCheckBox = nullptr;
    TCheckBox* ShowDividersCheckBox = nullptr;
    TCheckBox* ShowPrevMonthCheckBox = nullptr;
    TCheckBox* ShowNextMonthCheckBox = nullptr;
    TCheckBox* FlatLookCheckBox = nullptr;
    TRadioGroup* DayAlignmentRadioGroup = nullptr;
    TCheckBox* MarkDaysCheckBox = nullptr;
    TFontDialog* FontDialog = nullptr;
    // Shared by the three colour buttons, so its colour is valid for a button only right after
    // that button's own Execute.
    TColorDialog* ColorDialog = nullptr;

    // What the end-to-end tests read back through the test hook.
    void DescribeState(std::vector<std::string>& Lines);
    // The handlers from here on ignore Sender and read their named control instead. Calling one
    // from code therefore has the same effect as a click, whatever is passed.
    void GotoPrevButtonClick(TObject* Sender);
    void GotoTodayButtonClick(TObject* Sender);
    void GotoNextButtonClick(TObject* Sender);
    void ShowNavButtonsCheckBoxClick(TObject* Sender);
    void AllowNavListCheckBoxClick(TObject* Sender);
    void SelectionKindRadioGroupClick(TObject* Sender);
    void SideWeekSelectCheckBoxClick(TObject* Sender);
    void MultiSelectCheckBoxClick(TObject* Sender);
    void ColorButtonClick(TObject* Sender);
    void FontButtonClick(TObject* Sender);
    void CaptionColorButtonClick(TObject* Sender);
    void TitlesColorButtonClick(TObject* Sender);
    void DayWidthSpinEditChange(TObject* Sender);
    void DayHeightSpinEditChange(TObject* Sender);
    void CaptionHeightSpinEditChange(TObject* Sender);
    void WidthSpinEditChange(TObject* Sender);
    void HeightSpinEditChange(TObject* Sender);
    void ShowTodayCheckBoxClick(TObject* Sender);
    void ShowLinesCheckBoxClick(TObject* Sender);
    void ShowDividersCheckBoxClick(TObject* Sender);
    void ShowPrevMonthCheckBoxClick(TObject* Sender);
    void ShowNextMonthCheckBoxClick(TObject* Sender);
    void FlatLookCheckBoxClick(TObject* Sender);
    void DayAlignmentRadioGroupClick(TObject* Sender);
    // Attaches CalendarMark to the calendar when ticked and clears the calendar's callback when
    // not.
    void MarkDaysCheckBoxClick(TObject* Sender);
    // Marks tomorrow, the day after and the fifth day from today.
    void CalendarMark(TObject* Sender, TDate Day, bool& Mark);
};
