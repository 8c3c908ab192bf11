// Published properties of the standard controls, menus, actions and dialogs.
#include "actions.h"
#include "dialogs.h"
#include "extctrls.h"
#include "filer.h"
#include "imagelist.h"
#include "menus.h"
#include "stdctrls.h"

// Registers, class by class, the properties and events that can be reached by name: each block
// names a class and its base, and ties a text name to a getter, mostly a setter, and often a
// default value. Enum and set properties also take a table of names. A block lists what its class
// adds, and the base named beside it accounts for the rest, which is why several blocks are empty.
// Where a value can come from elsewhere, such as a parent or a linked action, a Stored predicate
// decides from the live object whether the property's own value counts.
const std::vector<std::string>& AlignmentNames();
const std::vector<std::string>& BorderStyleNames();

namespace {
// The tables hold text alone, so position is the one link between a name and its enumerator. Order
// must follow the enum declaration: "tlCenter" sits at index 1 and has to mean the enumerator with
// value 1. Inserting a name in the middle shifts the meaning of those after it.
const std::vector<std::string> kLayoutNames = {"tlTop", "tlCenter", "tlBottom"};
const std::vector<std::string> kCheckStateNames = {"cbUnchecked", "cbChecked", "cbGrayed"};
const std::vector<std::string> kComboStyleNames = {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                                                   "csOwnerDrawVariable"};
const std::vector<std::string> kScrollKindNames = {"sbHorizontal", "sbVertical"};
const std::vector<std::string> kBevelCutNames = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};
const std::vector<std::string> kResizeStyleNames = {"rsNone", "rsLine", "rsUpdate", "rsPattern"};
// Shape and style names share the bs prefix but belong to different enums, so they stay in
// separate tables. Index 0 is bsBox here and bsLowered in the style table.
const std::vector<std::string> kBevelShapeNames = {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine",
                                                   "bsRightLine", "bsSpacer"};
const std::vector<std::string> kBevelStyleNames = {"bsLowered", "bsRaised"};
const std::vector<std::string> kPopupAlignNames = {"paLeft", "paRight", "paCenter"};
// Used for a set rather than a single value, so a name's position identifies a member of the set:
// fdEffects, the one member in the default, is at index 2.
const std::vector<std::string> kFontDialogOptionNames = {
    "fdAnsiOnly", "fdTrueTypeOnly", "fdEffects", "fdFixedPitchOnly", "fdForceFontExist", "fdNoFaceSel",
    "fdNoOEMFonts", "fdNoSimulations", "fdNoSizeSel", "fdNoStyleSel", "fdNoVectorFonts", "fdShowHelp",
    "fdWysiwyg", "fdLimitSize", "fdScalableOnly", "fdApplyButton"};
// Twenty names in set order. The two members of the default set, ofHideReadOnly and
// ofEnableSizing, sit at indexes 2 and 19, so a name dropped between them would make the second
// one read as its neighbour.
const std::vector<std::string> kOpenOptionNames = {
    "ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp", "ofNoValidate",
    "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist", "ofCreatePrompt",
    "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate", "ofNoNetworkButton", "ofNoLongNames",
    "ofOldStyleDialog", "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing"};
}  // namespace

// The last argument of a value property is its default. It is written here separately from the
// constructor, so a change to a starting value in the class has to be repeated in this block.
QX_PUBLISHED(TCustomLabel, TGraphicControl) {
    P.Enum("Alignment", AlignmentNames(), &TCustomLabel::GetAlignment, &TCustomLabel::SetAlignment, taLeftJustify);
    P.Bool("AutoSize", &TCustomLabel::GetAutoSize, &TCustomLabel::SetAutoSize, true);
    P.String("Caption", &TCustomLabel::GetCaption, &TCustomLabel::SetCaption, std::string());
    // A reference to another component takes no default; the template argument limits what may be
    // linked to windowed controls, since a plain graphic control cannot take focus.
    P.Component<TWinControl>("FocusControl", &TCustomLabel::GetFocusControl, &TCustomLabel::SetFocusControl);
    P.Enum("Layout", kLayoutNames, &TCustomLabel::GetLayout, &TCustomLabel::SetLayout, tlTop);
    P.Bool("ShowAccelChar", &TCustomLabel::GetShowAccelChar, &TCustomLabel::SetShowAccelChar, true);
    P.Bool("Transparent", &TCustomLabel::GetTransparent, &TCustomLabel::SetTransparent, false);
    P.Bool("WordWrap", &TCustomLabel::GetWordWrap, &TCustomLabel::SetWordWrap, false);
}
// Adds nothing of its own, but still has to be registered so that the concrete class is tied to
// the properties of its base.
QX_PUBLISHED(TLabel, TCustomLabel) {}

QX_PUBLISHED(TButton, TWinControl) {
    P.Bool("Cancel", &TButton::GetCancel, &TButton::SetCancel, false);
    P.String("Caption", &TButton::GetCaption, &TButton::SetCaption, std::string());
    P.Bool("Default", &TButton::GetDefault, &TButton::SetDefault, false);
    // Kept as a plain integer with no name table, so values outside any predefined set of results
    // can be used; 0 is the default.
    P.Int("ModalResult", &TButton::GetModalResult, &TButton::SetModalResult, 0);
    P.Bool("TabStop", &TButton::GetTabStop, &TButton::SetTabStop, true);
}

QX_PUBLISHED(TCheckBox, TWinControl) {
    P.Bool("AllowGrayed", &TCheckBox::GetAllowGrayed, &TCheckBox::SetAllowGrayed, false);
    P.String("Caption", &TCheckBox::GetCaption, &TCheckBox::SetCaption, std::string());
    // Checked can express two states and State three, so a grayed box can be described through
    // State but not through Checked.
    P.Bool("Checked", &TCheckBox::GetChecked, &TCheckBox::SetChecked, false);
    P.Enum("State", kCheckStateNames, &TCheckBox::GetState, &TCheckBox::SetState, cbUnchecked);
    P.Bool("TabStop", &TCheckBox::GetTabStop, &TCheckBox::SetTabStop, true);
}

// Unlike the button and check box blocks, this one registers no TabStop with a default of its own.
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
    // Object properties have a getter and no setter: the control keeps its own list, and its
    // contents are changed in place instead of the list being replaced.
    P.Object("Items", &TCustomComboBox::GetItems);
    // The default of -1 lies outside the valid indexes, which start at 0, and so stands for no
    // selection.
    P.Int("ItemIndex", &TCustomComboBox::GetItemIndex, &TCustomComboBox::SetItemIndex, -1);
    P.Bool("Sorted", &TCustomComboBox::GetSorted, &TCustomComboBox::SetSorted, false);
    P.Enum("Style", kComboStyleNames, &TCustomComboBox::GetStyle, &TCustomComboBox::SetStyle, csDropDown);
    P.Bool("TabStop", &TCustomComboBox::GetTabStop, &TCustomComboBox::SetTabStop, true);
    P.String("Text", &TCustomComboBox::GetText, &TCustomComboBox::SetText, std::string());
    P.Event("OnChange", &TCustomComboBox::GetOnChange, &TCustomComboBox::SetOnChange);
}
QX_PUBLISHED(TComboBox, TCustomComboBox) {}

// The defaults describe a horizontal bar running from 0 to 100, standing at 0 and moving by 1 for
// both the small and the large step.
QX_PUBLISHED(TScrollBar, TWinControl) {
    P.Enum("Kind", kScrollKindNames, &TScrollBar::GetKind, &TScrollBar::SetKind, sbHorizontal);
    P.Int("LargeChange", &TScrollBar::GetLargeChange, &TScrollBar::SetLargeChange, 1);
    P.Int("Max", &TScrollBar::GetMax, &TScrollBar::SetMax, 100);
    P.Int("Min", &TScrollBar::GetMin, &TScrollBar::SetMin, 0);
    P.Int("PageSize", &TScrollBar::GetPageSize, &TScrollBar::SetPageSize, 0);
    P.Int("Position", &TScrollBar::GetPosition, &TScrollBar::SetPosition, 0);
    P.Int("SmallChange", &TScrollBar::GetSmallChange, &TScrollBar::SetSmallChange, 1);
    P.Event("OnChange", &TScrollBar::GetOnChange, &TScrollBar::SetOnChange);
    P.Event("OnScroll", &TScrollBar::GetOnScroll, &TScrollBar::SetOnScroll);
}

QX_PUBLISHED(TCustomPanel, TCustomControl) {
    P.Enum("Alignment", AlignmentNames(), &TCustomPanel::GetAlignment, &TCustomPanel::SetAlignment, taCenter);
    // Both bevels use the same name table but differ in default: no inner bevel and a raised outer
    // one, which together give a panel its plain raised edge.
    P.Enum("BevelInner", kBevelCutNames, &TCustomPanel::GetBevelInner, &TCustomPanel::SetBevelInner, bvNone);
    P.Enum("BevelOuter", kBevelCutNames, &TCustomPanel::GetBevelOuter, &TCustomPanel::SetBevelOuter, bvRaised);
    P.Int("BevelWidth", &TCustomPanel::GetBevelWidth, &TCustomPanel::SetBevelWidth, 1);
    P.Int("BorderWidth", &TCustomPanel::GetBorderWidth, &TCustomPanel::SetBorderWidth, 0);
    P.Enum("BorderStyle", BorderStyleNames(), &TCustomPanel::GetBorderStyle, &TCustomPanel::SetBorderStyle, bsNone);
    P.String("Caption", &TCustomPanel::GetCaption, &TCustomPanel::SetCaption, std::string());
    // A colour taken from the parent is not the panel's own, so it is left out while ParentColor
    // is on. TControl::SetColor turns ParentColor off, so a colour set explicitly passes this
    // test, even if the parent happens to have the same one.
    P.Color("Color", &TCustomPanel::GetColor, &TCustomPanel::SetColor, clBtnFace)
        .Stored([](TCustomPanel* p) { return !p->GetParentColor(); });
}
QX_PUBLISHED(TPanel, TCustomPanel) {}

QX_PUBLISHED(TSplitter, TGraphicControl) {
    P.Bool("AutoSnap", &TSplitter::GetAutoSnap, &TSplitter::SetAutoSnap, true);
    P.Bool("Beveled", &TSplitter::GetBeveled, &TSplitter::SetBeveled, false);
    P.Int("MinSize", &TSplitter::GetMinSize, &TSplitter::SetMinSize, 30);
    P.Enum("ResizeStyle", kResizeStyleNames, &TSplitter::GetResizeStyle, &TSplitter::SetResizeStyle, rsPattern);
    P.Event("OnCanResize", &TSplitter::GetOnCanResize, &TSplitter::SetOnCanResize);
    P.Event("OnMoved", &TSplitter::GetOnMoved, &TSplitter::SetOnMoved);
}

// The caption comes from TCustomGroupBox, so just the button list and its layout are added here.
// An ItemIndex of -1 means that no button is chosen.
QX_PUBLISHED(TCustomRadioGroup, TCustomGroupBox) {
    P.Int("Columns", &TCustomRadioGroup::GetColumns, &TCustomRadioGroup::SetColumns, 1);
    P.Int("ItemIndex", &TCustomRadioGroup::GetItemIndex, &TCustomRadioGroup::SetItemIndex, -1);
    P.Object("Items", &TCustomRadioGroup::GetItems);
}
QX_PUBLISHED(TRadioGroup, TCustomRadioGroup) {}

QX_PUBLISHED(TBevel, TGraphicControl) {
    P.Enum("Shape", kBevelShapeNames, &TBevel::GetShape, &TBevel::SetShape, bsBox);
    P.Enum("Style", kBevelStyleNames, &TBevel::GetStyle, &TBevel::SetStyle, bsLowered);
}

// Properties that a linked action also has are stored while the item has no action. With one, the
// action supplies them, and a stored copy could override it with an outdated value. AutoCheck,
// RadioItem, GroupIndex and OnClick carry no such test and belong to the item in either case.
QX_PUBLISHED(TMenuItem, TComponent) {
    P.Component<TBasicAction>("Action", &TMenuItem::GetAction, &TMenuItem::SetAction);
    P.Bool("AutoCheck", &TMenuItem::GetAutoCheck, &TMenuItem::SetAutoCheck, false);
    // The predicate looks at the link itself and does not compare values: a caption that differs
    // from the action's is still left out as long as Action is set.
    P.String("Caption", &TMenuItem::GetCaption, &TMenuItem::SetCaption, std::string())
        .Stored([](TMenuItem* i) { return !i->GetAction(); });
    P.Bool("Checked", &TMenuItem::GetChecked, &TMenuItem::SetChecked, false)
        .Stored([](TMenuItem* i) { return !i->GetAction(); });
    P.Bool("Enabled", &TMenuItem::GetEnabled, &TMenuItem::SetEnabled, true)
        .Stored([](TMenuItem* i) { return !i->GetAction(); });
    // Carries no Stored test although TCustomAction publishes a GroupIndex too, so the item's own
    // number is kept even when an action is linked.
    P.Int("GroupIndex", &TMenuItem::GetGroupIndex, &TMenuItem::SetGroupIndex, 0);
    P.String("Hint", &TMenuItem::GetHint, &TMenuItem::SetHint, std::string())
        .Stored([](TMenuItem* i) { return !i->GetAction(); });
    P.Int("ImageIndex", &TMenuItem::GetImageIndex, &TMenuItem::SetImageIndex, -1)
        .Stored([](TMenuItem* i) { return !i->GetAction(); });
    P.Bool("RadioItem", &TMenuItem::GetRadioItem, &TMenuItem::SetRadioItem, false);
    P.Int("ShortCut", &TMenuItem::GetShortCut, &TMenuItem::SetShortCut, 0)
        .Stored([](TMenuItem* i) { return !i->GetAction(); });
    P.Bool("Visible", &TMenuItem::GetVisible, &TMenuItem::SetVisible, true)
        .Stored([](TMenuItem* i) { return !i->GetAction(); });
    P.Event("OnClick", &TMenuItem::GetOnClick, &TMenuItem::SetOnClick);
}

QX_PUBLISHED(TMenu, TComponent) {
    // The image list is registered on the shared base, so main and popup menus both have it, and
    // the ImageIndex of a menu item can refer to it.
    P.Component<TCustomImageList>("Images", &TMenu::GetImages, &TMenu::SetImages);
}
QX_PUBLISHED(TMainMenu, TMenu) {}

QX_PUBLISHED(TPopupMenu, TMenu) {
    P.Enum("Alignment", kPopupAlignNames, &TPopupMenu::GetAlignment, &TPopupMenu::SetAlignment, paLeft);
    P.Bool("AutoPopup", &TPopupMenu::GetAutoPopup, &TPopupMenu::SetAutoPopup, true);
    P.Event("OnPopup", &TPopupMenu::GetOnPopup, &TPopupMenu::SetOnPopup);
}

QX_PUBLISHED(TContainedAction, TComponent) {
    P.String("Category", &TContainedAction::GetCategory, &TContainedAction::SetCategory, std::string());
}

// Caption, Checked, Enabled, Hint, ImageIndex, ShortCut and Visible have the same defaults here as
// in TMenuItem. Keep the two blocks in step, because a menu item leaves these seven to its action
// once they are linked.
QX_PUBLISHED(TCustomAction, TContainedAction) {
    P.String("Caption", &TCustomAction::GetCaption, &TCustomAction::SetCaption, std::string());
    P.Bool("Checked", &TCustomAction::GetChecked, &TCustomAction::SetChecked, false);
    P.Bool("Enabled", &TCustomAction::GetEnabled, &TCustomAction::SetEnabled, true);
    P.Int("GroupIndex", &TCustomAction::GetGroupIndex, &TCustomAction::SetGroupIndex, 0);
    P.Int("HelpContext", &TCustomAction::GetHelpContext, &TCustomAction::SetHelpContext, 0);
    P.String("Hint", &TCustomAction::GetHint, &TCustomAction::SetHint, std::string());
    P.Int("ImageIndex", &TCustomAction::GetImageIndex, &TCustomAction::SetImageIndex, -1);
    P.Int("ShortCut", &TCustomAction::GetShortCut, &TCustomAction::SetShortCut, 0);
    P.Bool("Visible", &TCustomAction::GetVisible, &TCustomAction::SetVisible, true);
    P.Event("OnExecute", &TCustomAction::GetOnExecute, &TCustomAction::SetOnExecute);
    P.Event("OnUpdate", &TCustomAction::GetOnUpdate, &TCustomAction::SetOnUpdate);
}
QX_PUBLISHED(TAction, TCustomAction) {}

// OnExecute and OnUpdate exist on the list as well as on each action, so they can be handled for
// the whole list or for a single action.
QX_PUBLISHED(TCustomActionList, TComponent) {
    P.Component<TCustomImageList>("Images", &TCustomActionList::GetImages, &TCustomActionList::SetImages);
    P.Event("OnExecute", &TCustomActionList::GetOnExecute, &TCustomActionList::SetOnExecute);
    P.Event("OnUpdate", &TCustomActionList::GetOnUpdate, &TCustomActionList::SetOnUpdate);
}
QX_PUBLISHED(TActionList, TCustomActionList) {}

QX_PUBLISHED(TColorDialog, TComponent) {
    // Has no Stored test, unlike the panel's colour, because a dialog has no parent to take a
    // colour from.
    P.Color("Color", &TColorDialog::GetColor, &TColorDialog::SetColor, clBlack);
    P.Object("CustomColors", &TColorDialog::GetCustomColors);
}

QX_PUBLISHED(TFontDialog, TComponent) {
    P.Object("Font", &TFontDialog::GetFont);
    // The default is a whole set, so the comparison is between sets: turning fdEffects off differs
    // from the default just as adding another option does.
    P.Set("Options", kFontDialogOptionNames, &TFontDialog::GetOptions, &TFontDialog::SetOptions,
          TFontDialogOptions{fdEffects});
}

QX_PUBLISHED(TOpenDialog, TComponent) {
    P.String("DefaultExt", &TOpenDialog::GetDefaultExt, &TOpenDialog::SetDefaultExt, std::string());
    P.String("FileName", &TOpenDialog::GetFileName, &TOpenDialog::SetFileName, std::string());
    P.String("Filter", &TOpenDialog::GetFilter, &TOpenDialog::SetFilter, std::string());
    // Filters are counted from 1, as in the Windows common dialogs, so the default of 1 picks the
    // first filter and not the second.
    P.Int("FilterIndex", &TOpenDialog::GetFilterIndex, &TOpenDialog::SetFilterIndex, 1);
    P.String("InitialDir", &TOpenDialog::GetInitialDir, &TOpenDialog::SetInitialDir, std::string());
    P.Set("Options", kOpenOptionNames, &TOpenDialog::GetOptions, &TOpenDialog::SetOptions,
          TOpenOptions{ofHideReadOnly, ofEnableSizing});
    P.String("Title", &TOpenDialog::GetTitle, &TOpenDialog::SetTitle, std::string());
}
// Saving and picture dialogs share the open dialog's full property list, including its default
// options; a default changed there changes for these two as well.
QX_PUBLISHED(TSaveDialog, TOpenDialog) {}
QX_PUBLISHED(TOpenPictureDialog, TOpenDialog) {}
