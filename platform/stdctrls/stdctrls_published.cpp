// Published properties of the standard controls: edits, memos, list boxes,
// labels, buttons, check and radio buttons, group and combo boxes, scroll bars.
#include "filer/filer.h"
#include "stdctrls/stdctrls.h"

namespace {
// P.Enum gets a list of names and no numbers to go with them, so a name's position is its only
// link to an enum value: "ecUpperCase" stands at index 1 and has to be the second value of its
// enum. The lists below follow the same rule, so a new name goes where the enum has the new value,
// never simply where it reads well. Being defined above the blocks that use them, they are also
// constructed before later objects of this file.
const std::vector<std::string> kCharCaseNames = {"ecNormal", "ecUpperCase", "ecLowerCase"};
// Used for the memo's ScrollBars, where ssNone at index 0 is the default.
const std::vector<std::string> kScrollStyleNames = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
const std::vector<std::string> kListBoxStyleNames = {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable"};
const std::vector<std::string> kLayoutNames = {"tlTop", "tlCenter", "tlBottom"};
const std::vector<std::string> kCheckStateNames = {"cbUnchecked", "cbChecked", "cbGrayed"};
// This order differs from the Win32 combo styles, where CBS_SIMPLE is 1 and CBS_DROPDOWN is 2, so
// an index here can't serve as a window style bit.
const std::vector<std::string> kComboStyleNames = {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                                                   "csOwnerDrawVariable"};
const std::vector<std::string> kScrollKindNames = {"sbHorizontal", "sbVertical"};
}  // namespace

// The properties are declared on the custom class, and the second macro argument names the
// ancestor. TLabel further down can therefore keep an empty block and still lead back to this one.
QX_PUBLISHED(TCustomLabel, TGraphicControl) {
    P.Enum("Alignment", AlignmentNames(), &TCustomLabel::GetAlignment, &TCustomLabel::SetAlignment, taLeftJustify);
    P.Bool("AutoSize", &TCustomLabel::GetAutoSize, &TCustomLabel::SetAutoSize, true);
    P.String("Caption", &TCustomLabel::GetCaption, &TCustomLabel::SetCaption, std::string());
    // This is a reference to another component, typed as TWinControl, and it takes no default
    // argument as the plain values around it do.
    P.Component<TWinControl>("FocusControl", &TCustomLabel::GetFocusControl, &TCustomLabel::SetFocusControl);
    P.Enum("Layout", kLayoutNames, &TCustomLabel::GetLayout, &TCustomLabel::SetLayout, tlTop);
    P.Bool("ShowAccelChar", &TCustomLabel::GetShowAccelChar, &TCustomLabel::SetShowAccelChar, true);
    P.Bool("Transparent", &TCustomLabel::GetTransparent, &TCustomLabel::SetTransparent, false);
    P.Bool("WordWrap", &TCustomLabel::GetWordWrap, &TCustomLabel::SetWordWrap, false);
}
// Entries added here would belong to TLabel alone; what other descendants of TCustomLabel should
// share goes in the block above.
QX_PUBLISHED(TLabel, TCustomLabel) {}

QX_PUBLISHED(TButton, TWinControl) {
    P.Bool("Cancel", &TButton::GetCancel, &TButton::SetCancel, false);
    P.String("Caption", &TButton::GetCaption, &TButton::SetCaption, std::string());
    P.Bool("Default", &TButton::GetDefault, &TButton::SetDefault, false);
    P.Int("ModalResult", &TButton::GetModalResult, &TButton::SetModalResult, 0);
    // The default is stated as true here for the button itself; the check box and combo box blocks
    // do the same.
    P.Bool("TabStop", &TButton::GetTabStop, &TButton::SetTabStop, true);
}

QX_PUBLISHED(TCheckBox, TWinControl) {
    P.Bool("AllowGrayed", &TCheckBox::GetAllowGrayed, &TCheckBox::SetAllowGrayed, false);
    P.String("Caption", &TCheckBox::GetCaption, &TCheckBox::SetCaption, std::string());
    P.Bool("Checked", &TCheckBox::GetChecked, &TCheckBox::SetChecked, false);
    // Checked is a Bool and can tell only two states apart, so cbGrayed can be expressed through
    // State alone.
    P.Enum("State", kCheckStateNames, &TCheckBox::GetState, &TCheckBox::SetState, cbUnchecked);
    P.Bool("TabStop", &TCheckBox::GetTabStop, &TCheckBox::SetTabStop, true);
}

// Unlike the button and check box blocks, this one has no TabStop entry of its own.
QX_PUBLISHED(TRadioButton, TWinControl) {
    P.String("Caption", &TRadioButton::GetCaption, &TRadioButton::SetCaption, std::string());
    P.Bool("Checked", &TRadioButton::GetChecked, &TRadioButton::SetChecked, false);
}

QX_PUBLISHED(TCustomGroupBox, TCustomControl) {
    P.String("Caption", &TCustomGroupBox::GetCaption, &TCustomGroupBox::SetCaption, std::string());
}
QX_PUBLISHED(TGroupBox, TCustomGroupBox) {}

QX_PUBLISHED(TCustomComboBox, TWinControl) {
    P.Int("DropDownCount", &TCustomComboBox::GetDropDownCount, &TCustomComboBox::SetDropDownCount, 8);
    // There is a getter and no setter, so users of this property work on the object GetItems hands
    // out and can't put another in its place.
    P.Object("Items", &TCustomComboBox::GetItems);
    // Listed after Items although the value properties otherwise run alphabetically: an index
    // refers to a position in that list. The default of -1 lies below the first position, 0.
    P.Int("ItemIndex", &TCustomComboBox::GetItemIndex, &TCustomComboBox::SetItemIndex, -1);
    P.Bool("Sorted", &TCustomComboBox::GetSorted, &TCustomComboBox::SetSorted, false);
    P.Enum("Style", kComboStyleNames, &TCustomComboBox::GetStyle, &TCustomComboBox::SetStyle, csDropDown);
    P.Bool("TabStop", &TCustomComboBox::GetTabStop, &TCustomComboBox::SetTabStop, true);
    P.String("Text", &TCustomComboBox::GetText, &TCustomComboBox::SetText, std::string());
    P.Event("OnChange", &TCustomComboBox::GetOnChange, &TCustomComboBox::SetOnChange);
}
QX_PUBLISHED(TComboBox, TCustomComboBox) {}

QX_PUBLISHED(TScrollBar, TWinControl) {
    P.Enum("Kind", kScrollKindNames, &TScrollBar::GetKind, &TScrollBar::SetKind, sbHorizontal);
    P.Int("LargeChange", &TScrollBar::GetLargeChange, &TScrollBar::SetLargeChange, 1);
    P.Int("Max", &TScrollBar::GetMax, &TScrollBar::SetMax, 100);
    P.Int("Min", &TScrollBar::GetMin, &TScrollBar::SetMin, 0);
    P.Int("PageSize", &TScrollBar::GetPageSize, &TScrollBar::SetPageSize, 0);
    // A position has meaning only within Min and Max, which are listed before it; the defaults put
    // it at the lower end of 0 to 100.
    P.Int("Position", &TScrollBar::GetPosition, &TScrollBar::SetPosition, 0);
    P.Int("SmallChange", &TScrollBar::GetSmallChange, &TScrollBar::SetSmallChange, 1);
    P.Event("OnChange", &TScrollBar::GetOnChange, &TScrollBar::SetOnChange);
    P.Event("OnScroll", &TScrollBar::GetOnScroll, &TScrollBar::SetOnScroll);
}

// Both TEdit and TCustomMemo name this class as ancestor, so a change to an entry or default here
// concerns single-line edits and memos alike.
QX_PUBLISHED(TCustomEdit, TWinControl) {
    P.Bool("AutoSelect", &TCustomEdit::GetAutoSelect, &TCustomEdit::SetAutoSelect, true);
    P.Bool("AutoSize", &TCustomEdit::GetAutoSize, &TCustomEdit::SetAutoSize, true);
    P.Enum("BorderStyle", BorderStyleNames(), &TCustomEdit::GetBorderStyle, &TCustomEdit::SetBorderStyle, bsSingle);
    P.Enum("CharCase", kCharCaseNames, &TCustomEdit::GetCharCase, &TCustomEdit::SetCharCase, ecNormal);
    P.Bool("HideSelection", &TCustomEdit::GetHideSelection, &TCustomEdit::SetHideSelection, true);
    P.Int("MaxLength", &TCustomEdit::GetMaxLength, &TCustomEdit::SetMaxLength, 0);
    P.Bool("ReadOnly", &TCustomEdit::GetReadOnly, &TCustomEdit::SetReadOnly, false);
    P.String("Text", &TCustomEdit::GetText, &TCustomEdit::SetText, std::string());
    P.Event("OnChange", &TCustomEdit::GetOnChange, &TCustomEdit::SetOnChange);
}

QX_PUBLISHED(TEdit, TCustomEdit) {}

QX_PUBLISHED(TCustomMemo, TCustomEdit) {
    P.Enum("Alignment", AlignmentNames(), &TCustomMemo::GetAlignment, &TCustomMemo::SetAlignment, taLeftJustify);
    // Read-only as a property, like the Items of the combo box: the lines are changed through the
    // object, not by assigning a new one.
    P.Object("Lines", &TCustomMemo::GetLines);
    P.Enum("ScrollBars", kScrollStyleNames, &TCustomMemo::GetScrollBars, &TCustomMemo::SetScrollBars, ssNone);
    P.Bool("WantReturns", &TCustomMemo::GetWantReturns, &TCustomMemo::SetWantReturns, true);
    P.Bool("WantTabs", &TCustomMemo::GetWantTabs, &TCustomMemo::SetWantTabs, false);
    // The default is true here but false for TCustomLabel, so the two entries can't be copied from
    // one another.
    P.Bool("WordWrap", &TCustomMemo::GetWordWrap, &TCustomMemo::SetWordWrap, true);
}

QX_PUBLISHED(TMemo, TCustomMemo) {}

QX_PUBLISHED(TCustomListBox, TCustomControl) {
    P.Enum("BorderStyle", BorderStyleNames(), &TCustomListBox::GetBorderStyle, &TCustomListBox::SetBorderStyle,
           bsSingle);
    // No default is passed, unlike the other Int entries in this file, so no fixed height is
    // declared as the normal one.
    P.Int("ItemHeight", &TCustomListBox::GetItemHeight, &TCustomListBox::SetItemHeight);
    P.Object("Items", &TCustomListBox::GetItems);
    P.Bool("Sorted", &TCustomListBox::GetSorted, &TCustomListBox::SetSorted, false);
    P.Enum("Style", kListBoxStyleNames, &TCustomListBox::GetStyle, &TCustomListBox::SetStyle, lbStandard);
    P.Event("OnDrawItem", &TCustomListBox::GetOnDrawItem, &TCustomListBox::SetOnDrawItem);
}

QX_PUBLISHED(TListBox, TCustomListBox) {}
