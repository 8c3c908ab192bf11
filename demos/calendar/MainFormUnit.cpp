/*
 * Lets the user try a month calendar's settings live. The check box, spin edit and radio group
 * handlers read their own control's current value and pass it to a setter on Calendar, so the form
 * keeps no second copy of the settings. The constructor must first register the controls and
 * handlers under their names, since the handlers use the field pointers unchecked. Colours and
 * fonts pass through a modal dialog and change only when it is confirmed. Day marking works by
 * callback: the check box attaches or detaches it, and the calendar then asks about one day at a
 * time.
 */
#include "MainFormUnit.h"

// Ties text names to fields and handlers. The compiler checks that the field or method exists, but
// not the spelling inside the quotes, so a renamed control or handler needs its string changed
// here as well.
TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner) {
    BindField("Calendar", Calendar);
    BindField("CommandsPanel", CommandsPanel);
    BindField("NavGroupBox", NavGroupBox);
    BindField("GotoPrevButton", GotoPrevButton);
    BindField("GotoTodayButton", GotoTodayButton);
    BindField("GotoNextButton", GotoNextButton);
    BindField("ShowNavButtonsCheckBox", ShowNavButtonsCheckBox);
    BindField("AllowNavListCheckBox", AllowNavListCheckBox);
    BindField("SelectionGroupBox", SelectionGroupBox);
    BindField("SelectionKindRadioGroup", SelectionKindRadioGroup);
    BindField("SideWeekSelectCheckBox", SideWeekSelectCheckBox);
    BindField("MultiSelectCheckBox", MultiSelectCheckBox);
    BindField("RichEdit1", RichEdit1);
    BindField("Panel1", Panel1);
    BindField("GroupBox1", GroupBox1);
    BindField("ColorButton", ColorButton);
    BindField("FontButton", FontButton);
    BindField("CaptionColorButton", CaptionColorButton);
    BindField("TitlesColorButton", TitlesColorButton);
    BindField("DayWidthSpinEdit", DayWidthSpinEdit);
    BindField("DayHeightSpinEdit", DayHeightSpinEdit);
    BindField("CaptionHeightSpinEdit", CaptionHeightSpinEdit);
    BindField("WidthSpinEdit", WidthSpinEdit);
    BindField("HeightSpinEdit", HeightSpinEdit);
    BindField("ShowTodayCheckBox", ShowTodayCheckBox);
    BindField("ShowLinesCheckBox", ShowLinesCheckBox);
    BindField("ShowDividersCheckBox", ShowDividersCheckBox);
    BindField("ShowPrevMonthCheckBox", ShowPrevMonthCheckBox);
    BindField("ShowNextMonthCheckBox", ShowNextMonthCheckBox);
    BindField("FlatLookCheckBox", FlatLookCheckBox);
    BindField("DayAlignmentRadioGroup", DayAlignmentRadioGroup);
    BindField("MarkDaysCheckBox", MarkDaysCheckBox);
    BindField("FontDialog", FontDialog);
    BindField("ColorDialog", ColorDialog);

    BindMethod("GotoPrevButtonClick", &TMainForm::GotoPrevButtonClick);
    BindMethod("GotoTodayButtonClick", &TMainForm::GotoTodayButtonClick);
    BindMethod("GotoNextButtonClick", &TMainForm::GotoNextButtonClick);
    BindMethod("ShowNavButtonsCheckBoxClick", &TMainForm::ShowNavButtonsCheckBoxClick);
    BindMethod("AllowNavListCheckBoxClick", &TMainForm::AllowNavListCheckBoxClick);
    BindMethod("SelectionKindRadioGroupClick", &TMainForm::SelectionKindRadioGroupClick);
    BindMethod("SideWeekSelectCheckBoxClick", &TMainForm::SideWeekSelectCheckBoxClick);
    BindMethod("MultiSelectCheckBoxClick", &TMainForm::MultiSelectCheckBoxClick);
    BindMethod("ColorButtonClick", &TMainForm::ColorButtonClick);
    BindMethod("FontButtonClick", &TMainForm::FontButtonClick);
    BindMethod("CaptionColorButtonClick", &TMainForm::CaptionColorButtonClick);
    BindMethod("TitlesColorButtonClick", &TMainForm::TitlesColorButtonClick);
    BindMethod("DayWidthSpinEditChange", &TMainForm::DayWidthSpinEditChange);
    BindMethod("DayHeightSpinEditChange", &TMainForm::DayHeightSpinEditChange);
    BindMethod("CaptionHeightSpinEditChange", &TMainForm::CaptionHeightSpinEditChange);
    BindMethod("WidthSpinEditChange", &TMainForm::WidthSpinEditChange);
    BindMethod("HeightSpinEditChange", &TMainForm::HeightSpinEditChange);
    BindMethod("ShowTodayCheckBoxClick", &TMainForm::ShowTodayCheckBoxClick);
    BindMethod("ShowLinesCheckBoxClick", &TMainForm::ShowLinesCheckBoxClick);
    BindMethod("ShowDividersCheckBoxClick", &TMainForm::ShowDividersCheckBoxClick);
    BindMethod("ShowPrevMonthCheckBoxClick", &TMainForm::ShowPrevMonthCheckBoxClick);
    BindMethod("ShowNextMonthCheckBoxClick", &TMainForm::ShowNextMonthCheckBoxClick);
    BindMethod("FlatLookCheckBoxClick", &TMainForm::FlatLookCheckBoxClick);
    BindMethod("DayAlignmentRadioGroupClick", &TMainForm::DayAlignmentRadioGroupClick);
    BindMethod("MarkDaysCheckBoxClick", &TMainForm::MarkDaysCheckBoxClick);
    BindMethod("CalendarMark", &TMainForm::CalendarMark);
}

void TMainForm::GotoPrevButtonClick(TObject*) { Calendar->GotoPrevMonth(); }
void TMainForm::GotoTodayButtonClick(TObject*) { Calendar->GotoToday(); }
void TMainForm::GotoNextButtonClick(TObject*) { Calendar->GotoNextMonth(); }

void TMainForm::ShowNavButtonsCheckBoxClick(TObject*) {
    // One check box feeds both setters, so after a click the two buttons are in the same state.
    Calendar->SetPrevMonthButton(ShowNavButtonsCheckBox->GetChecked());
    Calendar->SetNextMonthButton(ShowNavButtonsCheckBox->GetChecked());
}

void TMainForm::AllowNavListCheckBoxClick(TObject*) {
    Calendar->SetEnableCaptionPopup(AllowNavListCheckBox->GetChecked());
}

void TMainForm::SelectionKindRadioGroupClick(TObject*) {
    // The item index is cast straight to the enum with no range check: index 0 becomes the kind
    // with value 0, index 1 the kind with value 1. The radio items must therefore stand in the
    // order of the enum's values.
    Calendar->SetSelectionKind(TQXCSelectionKind(SelectionKindRadioGroup->GetItemIndex()));
}

void TMainForm::SideWeekSelectCheckBoxClick(TObject*) {
    Calendar->SetSideWeekSelect(SideWeekSelectCheckBox->GetChecked());
}

void TMainForm::MultiSelectCheckBoxClick(TObject*) { Calendar->SetMultiSelect(MultiSelectCheckBox->GetChecked()); }

void TMainForm::ColorButtonClick(TObject*) {
    // The colour is read only when Execute returns true, so a cancelled dialog leaves the calendar
    // alone. The caption and title buttons use the same dialog object, which is why the colour is
    // taken from it at once.
    if (ColorDialog->Execute()) Calendar->SetColor(ColorDialog->GetColor());
}

void TMainForm::FontButtonClick(TObject*) {
    // As with the colours, the font is passed on only after the dialog is confirmed.
    if (FontDialog->Execute()) Calendar->SetFont(FontDialog->GetFont());
}

void TMainForm::CaptionColorButtonClick(TObject*) {
    if (ColorDialog->Execute()) Calendar->SetCaptionsColor(ColorDialog->GetColor());
}

void TMainForm::TitlesColorButtonClick(TObject*) {
    if (ColorDialog->Execute()) Calendar->SetTitlesColor(ColorDialog->GetColor());
}

// The value goes on as it is, without clamping; limits have to come from the spin edit or from the
// setter.
void TMainForm::DayWidthSpinEditChange(TObject*) { Calendar->SetDayWidth(DayWidthSpinEdit->GetValue()); }
void TMainForm::DayHeightSpinEditChange(TObject*) { Calendar->SetDayHeight(DayHeightSpinEdit->GetValue()); }

void TMainForm::CaptionHeightSpinEditChange(TObject*) {
    Calendar->SetCaptionHeight(CaptionHeightSpinEdit->GetValue());
}

// These two values count months rather than measure a size: 3 in width and 2 in height ask for a
// grid of six months.
void TMainForm::WidthSpinEditChange(TObject*) { Calendar->SetMonthsInWidth(WidthSpinEdit->GetValue()); }
void TMainForm::HeightSpinEditChange(TObject*) { Calendar->SetMonthsInHeight(HeightSpinEdit->GetValue()); }
void TMainForm::ShowTodayCheckBoxClick(TObject*) { Calendar->SetShowToday(ShowTodayCheckBox->GetChecked()); }
void TMainForm::ShowLinesCheckBoxClick(TObject*) { Calendar->SetShowLines(ShowLinesCheckBox->GetChecked()); }

void TMainForm::ShowDividersCheckBoxClick(TObject*) {
    Calendar->SetShowDividers(ShowDividersCheckBox->GetChecked());
}

void TMainForm::ShowPrevMonthCheckBoxClick(TObject*) {
    Calendar->SetShowPrevMonth(ShowPrevMonthCheckBox->GetChecked());
}

void TMainForm::ShowNextMonthCheckBoxClick(TObject*) {
    Calendar->SetShowNextMonth(ShowNextMonthCheckBox->GetChecked());
}

void TMainForm::FlatLookCheckBoxClick(TObject*) { Calendar->SetFlatLook(FlatLookCheckBox->GetChecked()); }

void TMainForm::DayAlignmentRadioGroupClick(TObject*) {
    // The items are Left, Right, Center: the alignment's own order.
    Calendar->SetDayAlignment(TAlignment(DayAlignmentRadioGroup->GetItemIndex()));
}

void TMainForm::MarkDaysCheckBoxClick(TObject*) {
    // The callback is attached only while the box is ticked, and nullptr takes it away again. The
    // lambda captures this form, so the form must live for as long as the calendar can call it.
    if (MarkDaysCheckBox->GetChecked())
        Calendar->SetOnMark([this](TObject* Sender, TDate Day, bool& Mark) { CalendarMark(Sender, Day, Mark); });
    else
        Calendar->SetOnMark(nullptr);
}

void TMainForm::CalendarMark(TObject*, TDate Day, bool& Mark) {
    TDate today = Date();
    // Adding a whole number to a date moves it by that many days: if today is the 10th, the 11th,
    // 12th and 15th are marked. Mark is assigned on every call, so other days get an explicit
    // false. Today is read anew each time, so the marks follow the clock whenever the calendar
    // asks again.
    Mark = Day == today + 1 || Day == today + 2 || Day == today + 5;
}

void TMainForm::DescribeState(std::vector<std::string>& Lines) {
    // Builds a single line of key=value pairs with spaces between them. The tests read this text,
    // so a changed key or order changes what they see. The monthlist value tells whether the popup
    // list's window is visible at the moment of the call, so it is 1 only while the list is open.
    Lines.push_back("calendar year=" + std::to_string(Calendar->GetYear()) +
                    " month=" + std::to_string(Calendar->GetMonth()) +
                    " monthlist=" + (IsWindowVisible(Calendar->GetPopupList()) ? "1" : "0") +
                    " captionheight=" + std::to_string(Calendar->GetCaptionHeight()) +
                    " monthwidth=" + std::to_string(Calendar->GetMonthWidth()));
}
