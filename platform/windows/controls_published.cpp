// Published properties of the control classes and forms.
#include "filer/filer.h"
#include "windows/controls.h"
#include "windows/forms.h"

namespace {
// Each name stands at the index of its enumerator in controls_types.h: alClient is 5 and so is
// "alClient" here. An enumerator added or moved there needs the same change here, or names and
// values drift apart.
const std::vector<std::string> kAlignNames = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"};
// The sides run left, top, right, bottom here, unlike the top, bottom, left, right of the
// alignments. Each table follows its own enum, so the two orders must not be made alike.
const std::vector<std::string> kAnchorNames = {"akLeft", "akTop", "akRight", "akBottom"};
const std::vector<std::string> kBiDiNames = {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign",
                                             "bdRightToLeftReadingOnly"};
const std::vector<std::string> kDragModeNames = {"dmManual", "dmAutomatic"};
const std::vector<std::string> kDragKindNames = {"dkDrag", "dkDock"};
// Also handed out through BorderStyleNames for controls that publish a border style. Those use
// just the first two values, bsNone and bsSingle.
const std::vector<std::string> kBorderStyleNames = {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow",
                                                    "bsSizeToolWin"};
const std::vector<std::string> kPositionNames = {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                                 "poScreenCenter", "poDesktopCenter", "poMainFormCenter",
                                                 "poOwnerFormCenter"};
const std::vector<std::string> kBorderIconNames = {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"};
const std::vector<std::string> kFormStyleNames = {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"};
const std::vector<std::string> kWindowStateNames = {"wsNormal", "wsMinimized", "wsMaximized"};
// Right comes before center, as in TAlignment: taRightJustify is 1 and taCenter is 2.
const std::vector<std::string> kAlignmentNames = {"taLeftJustify", "taRightJustify", "taCenter"};
const std::vector<std::string> kImeModeNames = {"imDisable", "imClose",  "imOpen", "imDontCare",
                                                "imSAlpha",  "imAlpha",  "imHira", "imSKata",
                                                "imKata",    "imChinese", "imSHanguel", "imHanguel"};
}  // namespace

// These two return references to the tables above, so property tables in other units share one
// copy and needn't repeat the order of the names.
const std::vector<std::string>& AlignmentNames() { return kAlignmentNames; }
const std::vector<std::string>& BorderStyleNames() { return kBorderStyleNames; }

QX_PUBLISHED(TSizeConstraints, TPersistent) {
    // The limits are plain public fields, so small lambdas stand in for getters and setters.
    // Writing one changes the number alone; nothing here resizes the control it belongs to. Zero
    // is the default for all four.
    P.Int("MaxHeight", [](TSizeConstraints* c) { return c->MaxHeight; },
          [](TSizeConstraints* c, int v) { c->MaxHeight = v; }, 0).Pixels();
    P.Int("MaxWidth", [](TSizeConstraints* c) { return c->MaxWidth; },
          [](TSizeConstraints* c, int v) { c->MaxWidth = v; }, 0).Pixels();
    P.Int("MinHeight", [](TSizeConstraints* c) { return c->MinHeight; },
          [](TSizeConstraints* c, int v) { c->MinHeight = v; }, 0).Pixels();
    P.Int("MinWidth", [](TSizeConstraints* c) { return c->MinWidth; },
          [](TSizeConstraints* c, int v) { c->MinWidth = v; }, 0).Pixels();
}

QX_PUBLISHED(TControl, TComponent) {
    // These entries are the base for both windowed and graphic controls, whose tables below name
    // TControl as their parent and add only what is their own.
    P.Component<TBasicAction>("Action", &TControl::GetAction, &TControl::SetAction);
    // Position and size are given no default value, unlike Align or Enabled, since no one number
    // is the usual one for them.
    P.Int("Left", &TControl::GetLeft, &TControl::SetLeft).Pixels();
    P.Int("Top", &TControl::GetTop, &TControl::SetTop).Pixels();
    P.Int("Width", &TControl::GetWidth, &TControl::SetWidth).Pixels();
    P.Int("Height", &TControl::GetHeight, &TControl::SetHeight).Pixels();
    P.Enum("Align", kAlignNames, &TControl::GetAlign, &TControl::SetAlign, alNone);
    // The default is the pair left and top, not the empty set, so a control with no anchors at all
    // differs from the default.
    P.Set("Anchors", kAnchorNames, &TControl::GetAnchors, &TControl::SetAnchors, TAnchors{akLeft, akTop});
    // BiDiMode, Color, Font and ShowHint share one pattern: the value is stored only while the
    // matching Parent flag is off. With ParentColor true the predicate gives false and Color is
    // left out, as it comes from the parent; with it false, Color is the control's own and is
    // stored.
    P.Enum("BiDiMode", kBiDiNames, &TControl::GetBiDiMode, &TControl::SetBiDiMode)
        .Stored([](TControl* c) { return !c->GetParentBiDiMode(); });
    // An object property with a getter and no setter: the control keeps its own TSizeConstraints,
    // and the values inside are reached through that class's table above.
    P.Object("Constraints", &TControl::GetConstraints);
    P.Color("Color", &TControl::GetColor, &TControl::SetColor)
        .Stored([](TControl* c) { return !c->GetParentColor(); });
    P.Cursor("Cursor", &TControl::GetCursor, &TControl::SetCursor, crDefault);
    // The default differs from Cursor's: crDrag is -12, while crDefault is 0.
    P.Cursor("DragCursor", &TControl::GetDragCursor, &TControl::SetDragCursor, crDrag);
    P.Enum("DragKind", kDragKindNames, &TControl::GetDragKind, &TControl::SetDragKind, dkDrag);
    P.Enum("DragMode", kDragModeNames, &TControl::GetDragMode, &TControl::SetDragMode, dmManual);
    P.Bool("Enabled", &TControl::GetEnabled, &TControl::SetEnabled, true);
    P.Object("Font", &TControl::GetFont).Stored([](TControl* c) { return !c->GetParentFont(); });
    P.String("Hint", &TControl::GetHint, &TControl::SetHint, std::string());
    // The four Parent flags default to true, so in a control left at its defaults the predicates
    // above leave out BiDiMode, Color, Font and ShowHint.
    P.Bool("ParentBiDiMode", &TControl::GetParentBiDiMode, &TControl::SetParentBiDiMode, true);
    P.Bool("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor, true);
    P.Bool("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont, true);
    P.Bool("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint, true);
    // The menu class is given by its name as text, and the getter asks for a plain TComponent, so
    // this table doesn't need the definition of TPopupMenu. The compiler can't check the text: if
    // the class is renamed, it must be changed here by hand.
    P.ComponentNamed(
        "PopupMenu", "TPopupMenu", [](TControl* c) { return c->GetPopupMenu<TComponent>(); }, &TControl::SetPopupMenu);
    P.Bool("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint)
        .Stored([](TControl* c) { return !c->GetParentShowHint(); });
    // TCustomForm registers Visible again under the same name, with a getter of its own.
    P.Bool("Visible", &TControl::GetVisible, &TControl::SetVisible, true);
    // Events have a getter and a setter but no default and no Stored predicate.
    P.Event("OnCanResize", &TControl::GetOnCanResize, &TControl::SetOnCanResize);
    P.Event("OnClick", &TControl::GetOnClick, &TControl::SetOnClick);
    P.Event("OnConstrainedResize", &TControl::GetOnConstrainedResize, &TControl::SetOnConstrainedResize);
    P.Event("OnContextPopup", &TControl::GetOnContextPopup, &TControl::SetOnContextPopup);
    P.Event("OnDblClick", &TControl::GetOnDblClick, &TControl::SetOnDblClick);
    P.Event("OnDragDrop", &TControl::GetOnDragDrop, &TControl::SetOnDragDrop);
    P.Event("OnDragOver", &TControl::GetOnDragOver, &TControl::SetOnDragOver);
    // OnEndDock and OnStartDock are here for the sake of form files that name handlers for them,
    // like the other docking events in the TWinControl table.
    P.Event("OnEndDock", &TControl::GetOnEndDock, &TControl::SetOnEndDock);
    P.Event("OnEndDrag", &TControl::GetOnEndDrag, &TControl::SetOnEndDrag);
    P.Event("OnMouseDown", &TControl::GetOnMouseDown, &TControl::SetOnMouseDown);
    P.Event("OnMouseMove", &TControl::GetOnMouseMove, &TControl::SetOnMouseMove);
    P.Event("OnMouseUp", &TControl::GetOnMouseUp, &TControl::SetOnMouseUp);
    P.Event("OnMouseWheel", &TControl::GetOnMouseWheel, &TControl::SetOnMouseWheel);
    P.Event("OnMouseWheelDown", &TControl::GetOnMouseWheelDown, &TControl::SetOnMouseWheelDown);
    P.Event("OnMouseWheelUp", &TControl::GetOnMouseWheelUp, &TControl::SetOnMouseWheelUp);
    P.Event("OnResize", &TControl::GetOnResize, &TControl::SetOnResize);
    P.Event("OnStartDock", &TControl::GetOnStartDock, &TControl::SetOnStartDock);
    P.Event("OnStartDrag", &TControl::GetOnStartDrag, &TControl::SetOnStartDrag);
}

QX_PUBLISHED(TWinControl, TControl) {
    // Follows the same rule as Color: stored only while ParentCtl3D, which is true by default, is
    // off.
    P.Bool("Ctl3D", &TWinControl::GetCtl3D, &TWinControl::SetCtl3D)
        .Stored([](TWinControl* c) { return !c->GetParentCtl3D(); });
    P.Bool("DockSite", &TWinControl::GetDockSite, &TWinControl::SetDockSite, false);
    // The default is imDontCare, which is 3. It has to be spelled out, because the zero value is
    // imDisable.
    P.Enum("ImeMode", kImeModeNames, &TWinControl::GetImeMode, &TWinControl::SetImeMode, imDontCare);
    P.String("ImeName", &TWinControl::GetImeName, &TWinControl::SetImeName, std::string());
    P.Bool("ParentCtl3D", &TWinControl::GetParentCtl3D, &TWinControl::SetParentCtl3D, true);
    // TabOrder and TabStop have neither a default nor a predicate, so no value of theirs is
    // singled out as the usual one.
    P.Int("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    P.Bool("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop);
    P.Bool("UseDockManager", &TWinControl::GetUseDockManager, &TWinControl::SetUseDockManager, false);
    P.Event("OnDockDrop", &TWinControl::GetOnDockDrop, &TWinControl::SetOnDockDrop);
    P.Event("OnDockOver", &TWinControl::GetOnDockOver, &TWinControl::SetOnDockOver);
    P.Event("OnEnter", &TWinControl::GetOnEnter, &TWinControl::SetOnEnter);
    P.Event("OnExit", &TWinControl::GetOnExit, &TWinControl::SetOnExit);
    P.Event("OnGetSiteInfo", &TWinControl::GetOnGetSiteInfo, &TWinControl::SetOnGetSiteInfo);
    P.Event("OnKeyDown", &TWinControl::GetOnKeyDown, &TWinControl::SetOnKeyDown);
    P.Event("OnKeyPress", &TWinControl::GetOnKeyPress, &TWinControl::SetOnKeyPress);
    P.Event("OnKeyUp", &TWinControl::GetOnKeyUp, &TWinControl::SetOnKeyUp);
    P.Event("OnUnDock", &TWinControl::GetOnUnDock, &TWinControl::SetOnUnDock);
}

// Adds no properties, but gives the class its place in the chain, so tables of derived controls
// can name it as their parent.
QX_PUBLISHED(TCustomControl, TWinControl) {}

// Hangs from TControl and not from TWinControl, so graphic controls don't publish window
// properties such as TabStop, Ctl3D or the key events.
QX_PUBLISHED(TGraphicControl, TControl) {}

// Reached through the form's HorzScrollBar and VertScrollBar, which are object properties without
// setters. Unlike sizes, Position and Range are not marked with Pixels.
QX_PUBLISHED(TControlScrollBar, TPersistent) {
    P.Int("Position", [](TControlScrollBar* s) { return s->Position; },
          [](TControlScrollBar* s, int v) { s->Position = v; }, 0);
    P.Int("Range", [](TControlScrollBar* s) { return s->Range; }, [](TControlScrollBar* s, int v) { s->Range = v; },
          0);
    P.Bool("Tracking", [](TControlScrollBar* s) { return s->Tracking; },
           [](TControlScrollBar* s, bool v) { s->Tracking = v; }, false);
    P.Bool("Visible", [](TControlScrollBar* s) { return s->Visible; },
           [](TControlScrollBar* s, bool v) { s->Visible = v; }, true);
}

QX_PUBLISHED(TCustomForm, TWinControl) {
    P.Component<TWinControl>("ActiveControl", &TCustomForm::GetActiveControl, &TCustomForm::SetActiveControl);
    // The default set has three icons; biHelp is a valid member that has to be asked for.
    P.Set("BorderIcons", kBorderIconNames, &TCustomForm::GetBorderIcons, &TCustomForm::SetBorderIcons,
          TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    P.Enum("BorderStyle", kBorderStyleNames, &TCustomForm::GetBorderStyle, &TCustomForm::SetBorderStyle, bsSizeable);
    P.String("Caption", &TCustomForm::GetCaption, &TCustomForm::SetCaption, std::string());
    // The predicate is false in every case, so ClientHeight and ClientWidth are never stored,
    // while the setters still let a value be given. The outer size is published by TControl as
    // Width and Height.
    P.Int("ClientHeight", &TCustomForm::GetClientHeight, &TCustomForm::SetClientHeight)
        .Pixels()
        .Stored([](TCustomForm*) { return false; });
    P.Int("ClientWidth", &TCustomForm::GetClientWidth, &TCustomForm::SetClientWidth)
        .Pixels()
        .Stored([](TCustomForm*) { return false; });
    P.Enum("FormStyle", kFormStyleNames, &TCustomForm::GetFormStyle, &TCustomForm::SetFormStyle, fsNormal);
    P.Object("HorzScrollBar", &TCustomForm::GetHorzScrollBar);
    P.Bool("KeyPreview", &TCustomForm::GetKeyPreview, &TCustomForm::SetKeyPreview, false);
    // Names its class as text for the same reason as PopupMenu in the TControl table.
    P.ComponentNamed(
        "Menu", "TMainMenu", [](TCustomForm* f) { return f->GetMenu<TComponent>(); }, &TCustomForm::SetMenu);
    // OldCreateOrder, PixelsPerInch and TextHeight are handled like the client size: they can be
    // set by name but are not stored.
    P.Bool("OldCreateOrder", &TCustomForm::GetOldCreateOrder, &TCustomForm::SetOldCreateOrder)
        .Stored([](TCustomForm*) { return false; });
    P.Int("PixelsPerInch", &TCustomForm::GetPixelsPerInch, &TCustomForm::SetPixelsPerInch)
        .Stored([](TCustomForm*) { return false; });
    P.Enum("Position", kPositionNames, &TCustomForm::GetPosition, &TCustomForm::SetPosition, poDesigned);
    P.Bool("Scaled", &TCustomForm::GetScaled, &TCustomForm::SetScaled, true);
    P.Int("TextHeight", &TCustomForm::GetTextHeight, &TCustomForm::SetTextHeight)
        .Stored([](TCustomForm*) { return false; });
    P.Object("VertScrollBar", &TCustomForm::GetVertScrollBar);
    // What the form file holds, also while the designer shows the window.
    P.Bool("Visible", &TCustomForm::GetDesignedVisible,
           [](TCustomForm* f, bool v) { static_cast<TControl*>(f)->SetVisible(v); }, true);
    P.Enum("WindowState", kWindowStateNames, &TCustomForm::GetWindowState, &TCustomForm::SetWindowState, wsNormal);
    P.Event("OnActivate", &TCustomForm::GetOnActivate, &TCustomForm::SetOnActivate);
    P.Event("OnClose", &TCustomForm::GetOnClose, &TCustomForm::SetOnClose);
    P.Event("OnCloseQuery", &TCustomForm::GetOnCloseQuery, &TCustomForm::SetOnCloseQuery);
    P.Event("OnCreate", &TCustomForm::GetOnCreate, &TCustomForm::SetOnCreate);
    P.Event("OnDeactivate", &TCustomForm::GetOnDeactivate, &TCustomForm::SetOnDeactivate);
    P.Event("OnDestroy", &TCustomForm::GetOnDestroy, &TCustomForm::SetOnDestroy);
    P.Event("OnHide", &TCustomForm::GetOnHide, &TCustomForm::SetOnHide);
    P.Event("OnShow", &TCustomForm::GetOnShow, &TCustomForm::SetOnShow);
}

// Adds nothing of its own; a form's properties come down the chain from TComponent through
// TControl, TWinControl and TCustomForm.
QX_PUBLISHED(TForm, TCustomForm) {}

