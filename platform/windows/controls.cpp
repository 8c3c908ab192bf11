// Controls: their life, parents and children, the window a windowed control
// is created with, and the appearance properties (visibility, enabled state,
// fonts and colours, reading order, cursor, hint, text, action) with the
// notifications that carry a change on to the children. Bounds, painting,
// input and focus have files of their own beside this one.
#include "windows/controls.h"

#include "windows/forms.h"
#include "windows/platform.h"
#include "windows/windowimpl.h"

#include <algorithm>

// Property setters store the new value and then send the control a CM_ message. In a windowed
// control the handlers for font, colour, reading order and 3D look pass a parent-changed message
// to the children, which take the value over only while their own follow-the-parent flag is set.
// InsertControl and RemoveControl keep the parent pointer, the child list and the tab list in
// step, and the order of the child list is the stacking order, last on top. Windows are made from
// the parent down and destroyed from the children up, and a control can live without one, since
// its properties are read again when the window is created.
void (*GActionLinkHook)(TControl* Control, TBasicAction* Action) = nullptr;
void (*GActionExecuteHook)(TBasicAction* Action, TControl* Control) = nullptr;
void (*GPopupMenuHook)(TComponent* Menu, TControl* Control, int ScreenX, int ScreenY) = nullptr;

// A source of another type, or null, fails the cast and is left to the base class.
void TSizeConstraints::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TSizeConstraints*>(Source)) {
        MaxHeight = s->MaxHeight;
        MaxWidth = s->MaxWidth;
        MinHeight = s->MinHeight;
        MinWidth = s->MinWidth;
        return;
    }
    TPersistent::Assign(Source);
}

// ---------------------------------------------------------------- TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    EnsurePlatform();
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    FFont = std::make_unique<TFont>();
    // The handler captures this, so the font must not report to it once the control is going; the
    // destructor clears it.
    FFont->OnChange = [this](TObject* Sender) { FontChangedHandler(Sender); };
    FConstraints = std::make_unique<TSizeConstraints>();
}

TControl::~TControl() {
    // Goes through SetAction so that the link hook hears of the end of the link while the control
    // still exists.
    if (FAction) SetAction(nullptr);
    if (Application) Application->ControlDestroyed(this);
    ForgetControl(this);
    // Serves controls without a window of their own; a windowed one has already left its parent in
    // its own destructor.
    if (FParent) FParent->RemoveControl(this);
    // The font is a member and outlives this body, so its handler is cut before the members are
    // torn down.
    FFont->OnChange = nullptr;
}

// Drops pointers to a component being destroyed. The menu and the action announce their end
// because their setters asked for it with FreeNotification; the action is cleared through its
// setter so that the hook is told too.
void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) {
        if (AComponent == FPopupMenu) FPopupMenu = nullptr;
        if (AComponent == FAction) SetAction(nullptr);
    }
}

// Leaves the old parent before entering the new one, so the control is never in two child lists.
// Null only detaches it, and naming the present parent again keeps its place in the stacking and
// tab order.
void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    if (FParent) FParent->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

void TControl::SetParentComponent(TComponent* Value) {
    if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

void TControl::SetVisible(bool Value) {
    if (FVisible == Value) return;
    // Called while FVisible still holds the old value; the message below goes out with the new one
    // in place.
    VisibleChanging();
    FVisible = Value;
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
    if (FParent) {
        if (FAlign != alNone) FParent->Realign();
        // A control without a window is painted on its parent's surface, so the parent must
        // repaint that area both on showing and on hiding. Windowed controls show or hide their
        // widget in their own SetVisible.
        if (!dynamic_cast<TWinControl*>(this)) {
            TRect r = GetBoundsRect();
            FParent->InvalidateRect(&r, true);
        }
    }
}

// A control shows only if its ancestors do too; one without a parent answers from its own flag.
bool TControl::IsShowing() const {
    if (!FVisible) return false;
    return FParent ? FParent->IsShowing() : true;
}

void TControl::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    // A colour of its own ends following the parent. Setting the colour it already has returns
    // earlier and leaves the flag as it was.
    FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
    if (FParentColor == Value) return;
    FParentColor = Value;
    // Turning the flag on takes the parent's colour at once. Without a parent this waits for
    // InsertControl, which sends the same message; turning it off keeps the current colour.
    if (FParent && Value) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
    if (FParentFont == Value) return;
    FParentFont = Value;
    if (FParent && Value) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::FontChangedHandler(TObject*) {
    // The font reports a change whether a program edited it or CMParentFontChanged copied the
    // parent's into it. Only the first case ends following the parent, and the flag tells them
    // apart.
    if (!FUpdatingParentFont) {
        FParentFont = false;
        FDesktopFont = false;
    }
    FontChanged();
}

void TControl::FontChanged() { Perform(CM_FONTCHANGED, 0, 0); }

void TControl::ParentFontChanged() { Perform(CM_PARENTFONTCHANGED, 0, 0); }
void TControl::ParentColorChanged() { Perform(CM_PARENTCOLORCHANGED, 0, 0); }

void TControl::SetBiDiMode(TBiDiMode Value) {
    if (FBiDiMode == Value) return;
    FBiDiMode = Value;
    FParentBiDiMode = false;
    Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool Value) {
    if (FParentBiDiMode == Value) return;
    FParentBiDiMode = Value;
    if (FParent && Value) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

// The three questions differ by mode: bdRightToLeft answers yes to all of them, while
// bdRightToLeftNoAlign gives right-to-left reading and scroll bar but leaves the alignment alone.
bool TControl::UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
bool TControl::UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }
bool TControl::UseRightToLeftScrollBar() const {
    return FBiDiMode == bdRightToLeft || FBiDiMode == bdRightToLeftNoAlign;
}

uint32_t TControl::DrawTextBiDiModeFlags(uint32_t Flags) const {
    uint32_t result = Flags;
    if (UseRightToLeftAlignment()) {
        // DT_LEFT is zero in the Win32 flags, so it can't be tested as a bit: left means neither
        // right nor centre is set. Under right-to-left alignment, DT_LEFT becomes DT_RIGHT,
        // DT_RIGHT loses its bit and so becomes left, and DT_CENTER passes through unchanged.
        if ((Flags & (DT_LEFT | DT_RIGHT | DT_CENTER)) == DT_LEFT) result |= DT_RIGHT;
        else if (Flags & DT_RIGHT) result &= ~DT_RIGHT;
    }
    result |= DrawTextBiDiModeFlagsReadingOnly();
    return result;
}

uint32_t TControl::DrawTextBiDiModeFlagsReadingOnly() const { return UseRightToLeftReading() ? DT_RTLREADING : 0; }

void TControl::SetCursor(TCursor Value) {
    if (FCursor == Value) return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetShowHint(bool Value) {
    FShowHint = Value;
    FParentShowHint = false;
}

void TControl::SetParentShowHint(bool Value) {
    FParentShowHint = Value;
    // Copies the parent's setting directly, without a message; InsertControl does the same when
    // the control gets a parent later.
    if (Value && FParent) FShowHint = FParent->GetShowHint();
}

void TControl::SetPopupMenu(TComponent* Value) {
    FPopupMenu = Value;
    if (Value) FreeNotification(Value);
}

void TControl::SetText(const std::string& Value) {
    if (GetTextBuf() == Value) return;
    SetTextBuf(Value);
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetTextBuf(const std::string& Value) { FText = Value; }

void TControl::SetAction(TBasicAction* Value) {
    FAction = Value;
    if (Value) FreeNotification(Value);
    // The hook is called for null as well, so it can undo an earlier link.
    if (GActionLinkHook) GActionLinkHook(this, Value);
}

void TControl::ActionChange(TObject*, bool) {}

void TControl::BringToFront() {
    if (!FParent) return;
    auto& v = FParent->FControls;
    // The search relies on FParent and the parent's list changing together, as InsertControl and
    // RemoveControl do; erasing at end() would be undefined. Pushing to the back puts the control
    // on top, where ControlAtPos looks first.
    v.erase(std::find(v.begin(), v.end(), this));
    v.push_back(this);
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->FHandle && w->FHandle->Widget) RaiseWidget(w->FHandle->Widget.data());
    if (FAlign != alNone) FParent->Realign();
    Invalidate();
}

void TControl::SendToBack() {
    if (!FParent) return;
    auto& v = FParent->FControls;
    v.erase(std::find(v.begin(), v.end(), this));
    // The front of the list is the bottom of the stack, and the widget is lowered to match.
    v.insert(v.begin(), this);
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->FHandle && w->FHandle->Widget) w->FHandle->Widget->lower();
    if (FAlign != alNone) FParent->Realign();
    Invalidate();
}

void TControl::CMMouseEnter(TMessage&) {}
void TControl::CMMouseLeave(TMessage&) {}
void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMColorChanged(TMessage&) { Invalidate(); }
void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }
void TControl::CMVisibleChanged(TMessage&) {}
void TControl::CMTextChanged(TMessage&) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage&) {
    if (!FParentFont || !FParent) return;
    // Marks changes reported during the copy as the parent's, so FontChangedHandler keeps
    // FParentFont set while still sending CM_FONTCHANGED onward.
    FUpdatingParentFont = true;
    FFont->Assign(FParent->GetFont());
    FUpdatingParentFont = false;
}

void TControl::CMParentColorChanged(TMessage&) {
    if (!FParentColor || !FParent) return;
    if (FColor == FParent->GetColor()) return;
    // Written to the field, since SetColor would clear FParentColor and end the following. The
    // message must then be sent by hand, and it carries the colour on to this control's children.
    FColor = FParent->GetColor();
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::CMBiDiModeChanged(TMessage&) { Invalidate(); }

void TControl::CMParentBiDiModeChanged(TMessage&) {
    if (!FParentBiDiMode || !FParent) return;
    // An equal value ends the cascade here, so this control's children are not told again.
    if (FBiDiMode == FParent->GetBiDiMode()) return;
    FBiDiMode = FParent->GetBiDiMode();
    Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::CMCursorChanged(TMessage&) {
    TControl* c = this;
    while (c && !c->WindowHandle()) c = c->GetParent();
    // The walk above ends at the nearest control with a window. If that is an ancestor, its
    // widget's cursor is shared with everything painted on it, so it is changed only while the
    // mouse is over this control.
    if (c && c->WindowHandle()->Widget && (c == this || MouseControl() == this))
        c->WindowHandle()->Widget->setCursor(CursorFor(FCursor));
}

void TControl::Changed() { Perform(CM_CHANGED, 0, 0); }

// Climbs to the topmost ancestor, so a form placed inside another yields the outer one, and a form
// without a parent yields itself. Null if the top is not a form.
TCustomForm* TControl::GetParentForm() const {
    const TControl* c = this;
    while (c->FParent) c = c->FParent;
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

bool TControl::HasParent() const { return true; }
TComponent* TControl::GetParentComponent() const { return FParent; }

// ---------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    // Done first, because finding the form needs the parent chain that is taken apart below.
    if (TCustomForm* form = GetParentForm(); form && form != this) form->DefocusControl(this, true);
    // Children lose their parent (their owner frees them); windows go first.
    while (!FControls.empty()) FControls.back()->SetParent(nullptr);
    // The children's windows went with RemoveControl, apart from top-level ones, so this destroys
    // just the control's own.
    DestroyHandle();
    // Leave the parent while still a windowed control, so its tab list lets go too.
    if (FParent) FParent->RemoveControl(this);
}

// Runs before the destructors, while the object is still whole.
void TWinControl::BeforeDestruction() {
    TControl::BeforeDestruction();
    if (GetFocus() == this) ForgetWindow(this);
}

// The handle is the control's own address, so it stays the same when the window is destroyed and
// made again. Asking for it creates the window.
HWND TWinControl::GetHandle() {
    HandleNeeded();
    return this;
}

void TWinControl::HandleNeeded() {
    if (FHandle) return;
    // The parent's CreateHandle also makes its children's windows, so this control often has one
    // on return and the CreateHandle below does nothing. With form, panel and button all without
    // windows, asking the button makes all three from the form down.
    if (FParent && !FParent->FHandle) FParent->HandleNeeded();
    CreateHandle();
}

void TWinControl::CreateHandle() {
    if (FHandle) return;
    CreateWnd();
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->CreateHandle();
    // A new top-level window stays hidden without being hidden on purpose,
    // so an application's layout that takes it in shows it.
    if (FHandle && FHandle->Widget && !dynamic_cast<TCustomForm*>(this) && !FHandle->TopLevel)
        FHandle->Widget->setVisible(GetVisible());
}

void TWinControl::CreateParams(TCreateParams& Params) {
    // Starts from defaults, so whatever the caller had set before is lost.
    Params = TCreateParams();
    Params.Caption = GetText();
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (FControlStyle.Contains(csAcceptsControls)) Params.Style |= WS_CLIPCHILDREN;
    if (GetVisible()) Params.Style |= WS_VISIBLE;
    if (!GetEnabled()) Params.Style |= WS_DISABLED;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    Params.WndParent = FParent;
    // Without a parent the window can't be a child: WS_CHILD is swapped for WS_POPUP and the other
    // style bits stay.
    if (!FParent) Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP;
    if (FControlStyle.Contains(csDoubleClicks)) Params.WindowClassStyle |= CS_DBLCLKS;
    if (UseRightToLeftReading()) Params.ExStyle |= WS_EX_RTLREADING;
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    // With a window in place the parameters are only applied to it anew: the widget and the
    // children's windows stay, and AttachWindow is not run again. RecreateWnd relies on this.
    if (FHandle) {
        FHandle->Params = params;
        FHandle->ApplyParams();
        return;
    }
    CreateWindowHandle(params);
    if (FHandle) AttachWindow();
}

void TWinControl::DestroyWnd() {
    // Children go first, since a Qt widget deletes its child widgets with it. Unlike
    // RemoveControl, this takes their top-level windows as well.
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
    ForgetWindow(this);
    // The canvas must let go of its device before the window it draws on disappears.
    if (TCanvas* canvas = MadePaintCanvas()) canvas->ReleaseDevice();
    FHandle.reset();
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    DestroyWnd();
}

void TWinControl::RecreateWnd() {
    // Without a window there is nothing to refresh; the next creation reads the current
    // properties.
    if (FHandle) CreateWnd();
}

void TWinControl::VisibleChanging() {}

void TWinControl::SetVisible(bool Value) {
    if (GetVisible() == Value) return;
    TControl::SetVisible(Value);
    // Showing a control under a parent that has a window makes its own if it lacks one; otherwise
    // it waits for the parent's CreateHandle.
    if (Value && FParent && FParent->FHandle) HandleNeeded();
    if (FHandle && FHandle->Widget && !dynamic_cast<TCustomForm*>(this)) {
        if (Value && FHandle->TopLevel) {
            FHandle->Widget->show();
            RaiseWidget(FHandle->Widget.data());
            RaiseTopLevel(this);
        } else {
            FHandle->Widget->setVisible(Value);
        }
    }
    // Focus must not stay in a hidden part of the form, whether on this control or on one inside
    // it.
    if (!Value && GetFocus() && (GetFocus() == this || ContainsControl(GetFocus()))) {
        if (TCustomForm* form = GetParentForm()) form->DefocusControl(this, false);
    }
}

void TWinControl::SetEnabled(bool Value) {
    if (GetEnabled() == Value) return;
    TControl::SetEnabled(Value);
    // Qt disables the widgets inside along with this one, while the child controls' own enabled
    // flags stay as they are.
    if (FHandle && FHandle->Widget) FHandle->Widget->setEnabled(Value);
}

void TWinControl::InsertControl(TControl* AControl) {
    FControls.push_back(AControl);
    // Set before the messages below, whose handlers return at once without a parent.
    AControl->FParent = this;
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        FTabList.push_back(w);
        w->FTabIndex = int(FTabList.size()) - 1;
        if (w->FParentCtl3D) w->FCtl3D = FCtl3D;
    }
    // Takes over the parent's font, colour and reading order, but only where the control still
    // follows them.
    if (AControl->FParentFont) AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
    if (AControl->FParentColor) AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    if (AControl->FParentBiDiMode) AControl->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
    if (AControl->FParentShowHint) AControl->FShowHint = GetShowHint();
    if (auto* w = dynamic_cast<TWinControl*>(AControl); w && FHandle) {
        if (w->FHandle && w->FHandle->TopLevel) {
            // A window made top-level keeps living on its own.
        } else if (w->FHandle) {
            // Qt hides a widget when its parent changes, so visibility is set again after the
            // bounds.
            w->FHandle->Widget->setParent(FHandle->Widget.data());
            w->UpdateBounds();
            w->FHandle->Widget->setVisible(w->GetVisible());
        } else {
            w->CreateHandle();
        }
    }
    AControl->UpdateAnchorRules();
    if (AControl->FAlign != alNone) Realign();
    if (!dynamic_cast<TWinControl*>(AControl)) AControl->Invalidate();
}

void TWinControl::RemoveControl(TControl* AControl) {
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        // The form must be told while the control is still linked to its parent.
        if (TCustomForm* form = GetParentForm()) form->DefocusControl(w, true);
        if (w->FHandle && !w->FHandle->TopLevel) w->DestroyHandle();
    } else {
        // Needs the parent still set, since the area to repaint lies on the parent's surface.
        AControl->Invalidate();
    }
    // By address: a control on its way out may no longer be a windowed one.
    // From the end: the newest usually goes first (a form torn down).
    auto tab = std::find_if(FTabList.rbegin(), FTabList.rend(),
                            [AControl](TWinControl* c) { return static_cast<TControl*>(c) == AControl; });
    if (tab != FTabList.rend()) {
        // Turns the reverse iterator into an index: with five entries and a match at index 3,
        // rend() - tab is 4, less one is 3. Only the entries from there on have shifted and need
        // new numbers.
        const size_t at = size_t(FTabList.rend() - tab) - 1;
        FTabList.erase(FTabList.begin() + ptrdiff_t(at));
        RenumberTabList(at, FTabList.size());
    }
    auto it = std::find(FControls.rbegin(), FControls.rend(), AControl);
    // base() of a reverse iterator points one past its element, so it is advanced once to erase
    // the match itself.
    if (it != FControls.rend()) FControls.erase(std::next(it).base());
    AControl->FParent = nullptr;
    // Comes after the control has left the list, so the siblings are laid out without it.
    if (AControl->FAlign != alNone) Realign();
}

// A control counts as containing itself; null gives false.
bool TWinControl::ContainsControl(TControl* Control) const {
    for (TControl* c = Control; c; c = c->GetParent())
        if (c == this) return true;
    return false;
}

// Searches direct children from the top of the stack down. Hidden ones are passed over, and
// disabled ones too unless allowed, so the one beneath can be found. Top-level windows are skipped
// because they don't lie on this control's surface.
TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled) {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (!c->GetVisible() || (!AllowDisabled && !c->GetEnabled())) continue;
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->FHandle && w->FHandle->TopLevel) continue;
        if (PtInRect(c->GetBoundsRect(), Pos)) return c;
    }
    return nullptr;
}

void* TWinControl::NativeWidget() {
    HandleNeeded();
    return FHandle->Widget.data();
}

void TWinControl::SetCtl3D(bool Value) {
    if (FCtl3D == Value) return;
    FCtl3D = Value;
    FParentCtl3D = false;
    Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool Value) {
    if (FParentCtl3D == Value) return;
    FParentCtl3D = Value;
    if (FParent && Value) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TWinControl::CMCtl3DChanged(TMessage&) { NotifyControls(CM_PARENTCTL3DCHANGED); }

void TWinControl::CMParentCtl3DChanged(TMessage&) {
    if (!FParentCtl3D || !FParent) return;
    if (FCtl3D == FParent->GetCtl3D()) return;
    FCtl3D = FParent->GetCtl3D();
    Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::NotifyControls(uint32_t Msg) {
    // Works on a copy, because a handler may add, remove or reorder children and invalidate
    // iterators into FControls.
    std::vector<TControl*> controls = FControls;
    for (TControl* c : controls) c->Perform(Msg, 0, 0);
}

void TWinControl::FontChanged() { TControl::FontChanged(); }

void TWinControl::CMFontChanged(TMessage& Message) {
    TControl::CMFontChanged(Message);
    // A native widget paints itself, so the repaint asked for above is not enough: font and
    // colours are handed to it anew, unless it keeps its own look.
    if (FHandle && FHandle->Native && !FHandle->OwnLook && FHandle->Widget)
        ApplyNativeLook(FHandle->Widget.data(), *GetFont(), GetColor(), GetParentColor());
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMColorChanged(TMessage& Message) {
    TControl::CMColorChanged(Message);
    if (FHandle && FHandle->Native && !FHandle->OwnLook && FHandle->Widget)
        ApplyNativeLook(FHandle->Widget.data(), *GetFont(), GetColor(), GetParentColor());
    NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMEnabledChanged(TMessage& Message) { TControl::CMEnabledChanged(Message); }

void TWinControl::CMBiDiModeChanged(TMessage& Message) {
    TControl::CMBiDiModeChanged(Message);
    // The window is laid out for the new direction before the children hear of it.
    if (FHandle) FHandle->Layout();
    NotifyControls(CM_PARENTBIDIMODECHANGED);
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
    for (TControl* c : FControls)
        if (c->Owner() == Root) Proc(c);
    TControl::GetChildren(Proc, Root);  // a root's components without a parent follow
}
