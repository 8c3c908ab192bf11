/*
 * Turns a scroll bar's position into one of four sizes of the main form's planner. EditValue
 * stores which size is meant and loads the bar; from then on a change of the bar reaches
 * ValueScrollBarChange, which uses the stored number to pick the planner's setter. A number
 * outside 1 to 4 moves the label and nothing else.
 */
#include "SetValueFormUnit.h"

#include "MainFormUnit.h"

TSetValueForm* SetValueForm = nullptr;

TSetValueForm::TSetValueForm(TComponent* AOwner) : TForm(AOwner) {
    BindField("Label1", Label1);
    BindField("ValueLabel", ValueLabel);
    BindField("ValueScrollBar", ValueScrollBar);
    BindField("CloseButton", CloseButton);
    BindMethod("ValueScrollBarChange", &TSetValueForm::ValueScrollBarChange);
}

void TSetValueForm::EditValue(int Which, int Min, int Max, int Value) {
    FValueToSet = Which;
    // Moving the bar into place is no change of the user's.
    TNotifyEvent change = ValueScrollBar->GetOnChange();
    ValueScrollBar->SetOnChange(nullptr);
    ValueScrollBar->SetParams(Value, Min, Max);
    ValueScrollBar->SetOnChange(change);
    // Read back from the bar, not from Value, so the label agrees with the position the bar took.
    ValueLabel->SetCaption(std::to_string(ValueScrollBar->GetPosition()));
}

void TSetValueForm::ValueScrollBarChange(TObject*) {
    const int value = ValueScrollBar->GetPosition();
    ValueLabel->SetCaption(std::to_string(value));
    if (!MainForm) return;
    TQXTimeView* view = MainForm->QXTimeView;
    switch (FValueToSet) {
    case 1: view->SetRulerWidth(value); break;
    case 2: view->SetDaysGapWidth(value); break;
    case 3: view->SetRulerMarkHeight(value); break;
    case 4: view->SetCaptionHeight(value); break;
    default: break;
    }
}
