// A combo box of colours.
#pragma once

#include "stdctrls/stdctrls.h"

#include <vector>

// A drop-down list of colours, each shown with a swatch and its name: the
// sixteen standard colours and, when ShowSysColors is on, the system colours.
// Setting a colour the list does not hold adds it as "Custom". OnChange fires
// when the user picks a colour.
class TColorComboBox : public TCustomComboBox {
    QX_CLASS(TColorComboBox)
public:
    explicit TColorComboBox(TComponent* AOwner);
    ~TColorComboBox() override;

    // The chosen colour; clBlack when nothing is chosen.
    TColor GetValue() const;
    void SetValue(TColor Value);
    bool GetShowSysColors() const { return FShowSysColors; }
    void SetShowSysColors(bool Value);
    // The colour of the item at Index; raises EListError outside the items.
    TColor GetColor(int Index) const;
protected:
    void FillNative() override;
    void Loaded() override;
private:
    void BuildList();
    std::vector<TColor> FColors;
    bool FShowSysColors = false;
    TColor FValue = clBlack;
};
