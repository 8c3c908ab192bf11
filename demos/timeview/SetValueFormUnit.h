// The small dialog that sets one of the planner's sizes with a scroll bar,
// live while the bar moves.
#pragma once

#include "stdctrls/stdctrls.h"
#include "windows/forms.h"

class TSetValueForm : public TForm {
    QX_CLASS(TSetValueForm)
public:
    explicit TSetValueForm(TComponent* AOwner);

    TLabel* Label1 = nullptr;
    TLabel* ValueLabel = nullptr;
    TScrollBar* ValueScrollBar = nullptr;
    TButton* CloseButton = nullptr;

    // The value edited: 1 ruler width, 2 days gap width, 3 ruler mark height,
    // 4 caption height.
    int GetValueToSet() const { return FValueToSet; }
    // Takes the value to edit with its range and current number; the planner
    // is left as it is.
    void EditValue(int Which, int Min, int Max, int Value);
    void ValueScrollBarChange(TObject* Sender);

private:
    int FValueToSet = 0;
};

extern TSetValueForm* SetValueForm;
