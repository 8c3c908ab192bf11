/*
 * Keeps a combo box's items and a parallel vector of colours in step, so that the item at index i
 * has its colour at FColors[i]. BuildList fills both from fixed tables, and SetValue turns a
 * colour into an item index, appending one extra entry when the colour is not there. FillNative
 * then paints a swatch beside each native row from the same vector. Code that changes the items
 * has to change FColors in the same order, or names and swatches drift apart.
 */
#include "stdctrls/colorcombo.h"

#include "filer/filer.h"
#include "windows/windowimpl.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmap>

namespace {
struct TNamedColor {
    TColor Color;
    const char* Name;
};
// The order here is the item order, so Black is index 0 and White index 15; system colours follow
// from 16 when they are shown.
constexpr TNamedColor kStandardColors[] = {
    {clBlack, "Black"}, {clMaroon, "Maroon"}, {clGreen, "Green"},   {clOlive, "Olive"},
    {clNavy, "Navy"},   {clPurple, "Purple"}, {clTeal, "Teal"},     {clGray, "Gray"},
    {clSilver, "Silver"}, {clRed, "Red"},     {clLime, "Lime"},     {clYellow, "Yellow"},
    {clBlue, "Blue"},   {clFuchsia, "Fuchsia"}, {clAqua, "Aqua"},   {clWhite, "White"},
};
constexpr TNamedColor kSystemColors[] = {
    {clScrollBar, "ScrollBar"},
    {clBackground, "Background"},
    {clActiveCaption, "ActiveCaption"},
    {clInactiveCaption, "InactiveCaption"},
    {clMenu, "Menu"},
    {clWindow, "Window"},
    {clWindowFrame, "WindowFrame"},
    {clMenuText, "MenuText"},
    {clWindowText, "WindowText"},
    {clCaptionText, "CaptionText"},
    {clActiveBorder, "ActiveBorder"},
    {clInactiveBorder, "InactiveBorder"},
    {clAppWorkSpace, "AppWorkSpace"},
    {clHighlight, "Highlight"},
    {clHighlightText, "HighlightText"},
    {clBtnFace, "BtnFace"},
    {clBtnShadow, "BtnShadow"},
    {clGrayText, "GrayText"},
    {clBtnText, "BtnText"},
    {clInactiveCaptionText, "InactiveCaptionText"},
    {clBtnHighlight, "BtnHighlight"},
    {clInfoText, "InfoText"},
    {clInfoBk, "InfoBk"},
};
constexpr const char* kCustomName = "Custom";
// Looked up by position, so the order must follow the style enumerators.
const std::vector<std::string> kComboStyleNames = {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                                                   "csOwnerDrawVariable"};
}  // namespace

TColorComboBox::TColorComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
    SetStyle(csDropDownList);
    BuildList();
    SetValue(clBlack);
}

TColorComboBox::~TColorComboBox() = default;

// Clears both sides together, which also drops any custom entry and the selection. Callers must
// set the value again afterwards, as the constructor and SetShowSysColors do.
void TColorComboBox::BuildList() {
    FColors.clear();
    TStrings* items = GetItems();
    items->BeginUpdate();
    items->Clear();
    for (const TNamedColor& c : kStandardColors) {
        FColors.push_back(c.Color);
        items->Add(c.Name);
    }
    if (FShowSysColors)
        for (const TNamedColor& c : kSystemColors) {
            FColors.push_back(c.Color);
            items->Add(c.Name);
        }
    items->EndUpdate();
}

TColor TColorComboBox::GetColor(int Index) const {
    if (Index < 0 || Index >= int(FColors.size())) TList::Error(Index);
    return FColors[size_t(Index)];
}

// With no item selected the last colour given to SetValue is returned instead.
TColor TColorComboBox::GetValue() const {
    int i = GetItemIndex();
    return i >= 0 && i < int(FColors.size()) ? FColors[size_t(i)] : FValue;
}

void TColorComboBox::SetValue(TColor Value) {
    FValue = Value;
    auto it = std::find(FColors.begin(), FColors.end(), Value);
    if (it == FColors.end()) {
        // One custom entry at the end holds the colour the list lacks.
        TStrings* items = GetItems();
        // Reuses the custom entry if it is already last. With 16 standard colours, a first unknown
        // colour becomes index 16 and a second one overwrites index 16 rather than adding index
        // 17. The name stays the same, so FillNative is called to repaint the swatch.
        if (!FColors.empty() && items->Count() == int(FColors.size()) && items->Get(items->Count() - 1) == kCustomName) {
            FColors.back() = Value;
            FillNative();
        } else {
            FColors.push_back(Value);
            items->Add(kCustomName);
        }
        SetItemIndex(int(FColors.size()) - 1);
        return;
    }
    SetItemIndex(int(it - FColors.begin()));
}

void TColorComboBox::SetShowSysColors(bool Value) {
    if (FShowSysColors == Value) return;
    FShowSysColors = Value;
    // Read before BuildList empties the list. A system colour chosen while they were shown
    // survives their removal as the custom entry.
    TColor v = GetValue();
    BuildList();
    SetValue(v);
}

void TColorComboBox::FillNative() {
    TCustomComboBox::FillNative();
    auto* b = static_cast<QComboBox*>(NativeCombo());
    if (!b) return;
    // A font 16 pixels high gives a swatch of 24 by 12; tiny fonts stop at 16 by 8.
    int h = std::max(8, b->fontMetrics().height() - 4);
    QSize size(h * 2, h);
    b->setIconSize(size);
    for (int i = 0; i < b->count() && i < int(FColors.size()); ++i) {
        QPixmap swatch(size);
        swatch.fill(ToQColor(FColors[size_t(i)]));
        QPainter p(&swatch);
        p.setPen(Qt::black);
        // A one-pixel outline covers one pixel more than the given size, hence the minus one to
        // keep the right and bottom edges inside the pixmap.
        p.drawRect(0, 0, size.width() - 1, size.height() - 1);
        // Painting has to end before the pixmap is copied into the icon.
        p.end();
        b->setItemIcon(i, QIcon(swatch));
    }
}

void TColorComboBox::Loaded() {
    TCustomComboBox::Loaded();
    // The value may have been read before the system colours were switched on.
    SetValue(FValue);
}

QX_PUBLISHED(TColorComboBox, TCustomComboBox) {
    // Items, ItemIndex and Text all follow from Value and ShowSysColors, so they are not stored.
    P.Object("Items", &TColorComboBox::GetItems).Stored([](TColorComboBox*) { return false; });
    P.Int("ItemIndex", &TColorComboBox::GetItemIndex, &TColorComboBox::SetItemIndex)
        .Stored([](TColorComboBox*) { return false; });
    P.String("Text", &TColorComboBox::GetText, &TColorComboBox::SetText).Stored([](TColorComboBox*) {
        return false;
    });
    P.Enum("Style", kComboStyleNames, &TColorComboBox::GetStyle, &TColorComboBox::SetStyle, csDropDownList);
    P.Bool("ShowSysColors", &TColorComboBox::GetShowSysColors, &TColorComboBox::SetShowSysColors, false);
    P.Color("Value", &TColorComboBox::GetValue, &TColorComboBox::SetValue, clBlack);
}
