// Controls: bounds, parents, alignment, fonts and colours, painting, the
// message path of mouse and keyboard input, focus and tab order.
#include "windows/controls.h"

#include "windows/dragdrop.h"
#include "windows/forms.h"
#include "windows/platform.h"
#include "windows/windowimpl.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

void (*GActionLinkHook)(TControl* Control, TBasicAction* Action) = nullptr;
void (*GActionExecuteHook)(TBasicAction* Action, TControl* Control) = nullptr;
void (*GPopupMenuHook)(TComponent* Menu, TControl* Control, int ScreenX, int ScreenY) = nullptr;

TShiftState KeysToShiftState(uintptr_t Keys) {
    TShiftState s;
    if (Keys & MK_SHIFT) s.Include(ssShift);
    if (Keys & MK_CONTROL) s.Include(ssCtrl);
    if (Keys & MK_ALT) s.Include(ssAlt);
    if (Keys & MK_LBUTTON) s.Include(ssLeft);
    if (Keys & MK_RBUTTON) s.Include(ssRight);
    if (Keys & MK_MBUTTON) s.Include(ssMiddle);
    return s;
}

TShiftState KeyboardStateToShiftState() {
    return QtShiftState(QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons());
}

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
    FFont->OnChange = [this](TObject* Sender) { FontChangedHandler(Sender); };
    FConstraints = std::make_unique<TSizeConstraints>();
}

TControl::~TControl() {
    if (FAction) SetAction(nullptr);
    if (Application) Application->ControlDestroyed(this);
    ForgetControl(this);
    if (FParent) FParent->RemoveControl(this);
    FFont->OnChange = nullptr;
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) {
        if (AComponent == FPopupMenu) FPopupMenu = nullptr;
        if (AComponent == FAction) SetAction(nullptr);
    }
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    ALeft = ClampSide(ALeft);
    ATop = ClampSide(ATop);
    AWidth = ClampSide(AWidth);
    AHeight = ClampSide(AHeight);
    int minW = FConstraints->MinWidth, minH = FConstraints->MinHeight;
    int maxW = FConstraints->MaxWidth, maxH = FConstraints->MaxHeight;
    ConstrainedResize(minW, minH, maxW, maxH);
    if (minW > 0 && AWidth < minW) AWidth = minW;
    if (maxW > 0 && AWidth > maxW) AWidth = maxW;
    if (minH > 0 && AHeight < minH) AHeight = minH;
    if (maxH > 0 && AHeight > maxH) AHeight = maxH;
    if (AWidth < 0) AWidth = 0;
    if (AHeight < 0) AHeight = 0;
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    TRect old = GetBoundsRect();
    bool resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (!FParent || !FParent->FAligning) UpdateAnchorRules();
    BoundsChanged();
    if (FParent) {
        if (!dynamic_cast<TWinControl*>(this)) {
            FParent->InvalidateRect(&old, true);
            TRect now = GetBoundsRect();
            FParent->InvalidateRect(&now, true);
        }
        if (FAlign != alNone && !FParent->FAligning) FParent->Realign();
    }
    if (resized && !dynamic_cast<TWinControl*>(this) && !IsLoading()) Resize();
}

void TControl::UpdateAnchorRules() {
    if (!FParent) {
        FAnchorsValid = false;
        return;
    }
    TRect pc = FParent->GetClientRect();
    FAnchorOrigin = TPoint(pc.Right, pc.Bottom);
    FAnchorBounds = GetBoundsRect();
    FAnchorsValid = true;
}

TRect TControl::GetClientRect() { return TRect(0, 0, FWidth, FHeight); }

void TControl::SetClientWidth(int32_t Value) { SetClientSize(Value, GetClientHeight()); }
void TControl::SetClientHeight(int32_t Value) { SetClientSize(GetClientWidth(), Value); }

void TControl::SetClientSize(int32_t W, int32_t H) {
    TRect c = GetClientRect();
    SetBounds(FLeft, FTop, ClampSide(int64_t(FWidth) + W - c.Right), ClampSide(int64_t(FHeight) + H - c.Bottom));
}

TPoint TControl::GetClientOrigin() {
    if (!FParent) return TPoint(FLeft, FTop);
    TPoint p = FParent->GetClientOrigin();
    return TPoint(p.X + FLeft, p.Y + FTop);
}

TPoint TControl::ClientToScreen(TPoint P) {
    TPoint o = GetClientOrigin();
    return TPoint(P.X + o.X, P.Y + o.Y);
}

TPoint TControl::ScreenToClient(TPoint P) {
    TPoint o = GetClientOrigin();
    return TPoint(P.X - o.X, P.Y - o.Y);
}

void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    if (FParent) FParent->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

void TControl::SetParentComponent(TComponent* Value) {
    if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

void TControl::SetAlign(TAlign Value) {
    if (FAlign == Value) return;
    const TAlign old = FAlign;
    FAlign = Value;
    // Turning from a side to the top or bottom (or back) turns the control
    // with it: a 4 x 470 splitter on the left becomes 470 x 4 at the top,
    // and the siblings aligned after it keep their room.
    auto vertical = [](TAlign A) { return A == alLeft || A == alRight; };
    auto horizontal = [](TAlign A) { return A == alTop || A == alBottom; };
    if (!IsLoading() && ((vertical(old) && horizontal(Value)) || (horizontal(old) && vertical(Value)))) {
        FAlign = alNone;  // turn it without aligning midway
        SetBounds(FLeft, FTop, FHeight, FWidth);
        FAlign = Value;
    }
    if (FParent) FParent->Realign();
}

void TControl::SetAnchors(TAnchors Value) {
    if (FAnchors == Value) return;
    FAnchors = Value;
    UpdateAnchorRules();
}

void TControl::RequestAlign() {
    if (FParent) FParent->Realign();
}

void TControl::SetVisible(bool Value) {
    if (FVisible == Value) return;
    VisibleChanging();
    FVisible = Value;
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
    if (FParent) {
        if (FAlign != alNone) FParent->Realign();
        if (!dynamic_cast<TWinControl*>(this)) {
            TRect r = GetBoundsRect();
            FParent->InvalidateRect(&r, true);
        }
    }
}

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
    FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
    if (FParentColor == Value) return;
    FParentColor = Value;
    if (FParent && Value) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
    if (FParentFont == Value) return;
    FParentFont = Value;
    if (FParent && Value) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::FontChangedHandler(TObject*) {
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

bool TControl::UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
bool TControl::UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }
bool TControl::UseRightToLeftScrollBar() const {
    return FBiDiMode == bdRightToLeft || FBiDiMode == bdRightToLeftNoAlign;
}

uint32_t TControl::DrawTextBiDiModeFlags(uint32_t Flags) const {
    uint32_t result = Flags;
    if (UseRightToLeftAlignment()) {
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
    if (GActionLinkHook) GActionLinkHook(this, Value);
}

void TControl::ActionChange(TObject*, bool) {}

bool TControl::GetMouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool Value) {
    if (Value) SetCaptureControl(this);
    else if (GetCaptureControl() == this) ReleaseCapture();
}

void TControl::Invalidate() {
    if (FParent && FVisible) {
        TRect r = GetBoundsRect();
        FParent->InvalidateRect(&r, true);
    }
}

void TControl::Update() {
    if (FParent) FParent->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::BringToFront() {
    if (!FParent) return;
    auto& v = FParent->FControls;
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
    v.insert(v.begin(), this);
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->FHandle && w->FHandle->Widget) w->FHandle->Widget->lower();
    if (FAlign != alNone) FParent->Realign();
    Invalidate();
}

intptr_t TControl::Perform(uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    WndProc(m);
    return m.Result;
}

namespace {
bool IsMouseOrKeyMessage(uint32_t Msg) {
    return (Msg >= WM_MOUSEMOVE && Msg <= WM_MBUTTONDBLCLK) || (Msg >= WM_KEYDOWN && Msg <= WM_CHAR);
}
}  // namespace

void TControl::WndProc(TMessage& Message) {
    // In the form designer the designer sees the mouse and the keys first.
    if (IsDesigning() && IsMouseOrKeyMessage(Message.Msg))
        if (TCustomForm* form = GetParentForm(); form && form->GetDesigner())
            if (form->GetDesigner()->IsDesignMsg(this, Message)) return;
    if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && !IsDesigning() &&
        FDragMode == dmAutomatic && FDragKind == dkDrag) {
        BeginDrag(false);
        return;
    }
    Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(Message); break;
    case WM_LBUTTONUP: WMLButtonUp(Message); break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: WMRButtonDown(Message); break;
    case WM_RBUTTONUP: WMRButtonUp(Message); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: WMMButtonDown(Message); break;
    case WM_MBUTTONUP: WMMButtonUp(Message); break;
    case WM_MOUSEMOVE: WMMouseMove(Message); break;
    case WM_CANCELMODE: WMCancelMode(Message); break;
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    case CM_FONTCHANGED: CMFontChanged(Message); break;
    case CM_COLORCHANGED: CMColorChanged(Message); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); break;
    case CM_TEXTCHANGED: CMTextChanged(Message); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); break;
    case CM_BIDIMODECHANGED: CMBiDiModeChanged(Message); break;
    case CM_PARENTBIDIMODECHANGED: CMParentBiDiModeChanged(Message); break;
    case CM_HITTEST: CMHitTest(Message); break;
    case CM_DESIGNHITTEST: CMDesignHitTest(Message); break;
    case CM_CURSORCHANGED: CMCursorChanged(Message); break;
    default: DefaultHandler(Message); break;
    }
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift) {
    if (FControlStyle.Contains(csNoStdEvents)) return;
    TPoint p = PointFromLParam(Message.LParam);
    MouseDown(Button, KeysToShiftState(Message.WParam) + Shift, p.X, p.Y);
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button) {
    if (FControlStyle.Contains(csNoStdEvents)) return;
    TPoint p = PointFromLParam(Message.LParam);
    MouseUp(Button, KeysToShiftState(Message.WParam), p.X, p.Y);
}

void TControl::WMLButtonDown(TMessage& Message) {
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
    DoMouseDown(Message, mbLeft, {});
}

void TControl::WMLButtonDblClk(TMessage& Message) {
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    DoMouseDown(Message, mbLeft, {ssDouble});
    if (FControlStyle.Contains(csClickEvents)) DblClick();
}

void TControl::WMLButtonUp(TMessage& Message) {
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (FControlState.Contains(csClicked)) {
        FControlState.Exclude(csClicked);
        if (PtInRect(GetClientRect(), PointFromLParam(Message.LParam))) Click();
    }
    DoMouseUp(Message, mbLeft);
}

void TControl::WMRButtonDown(TMessage& Message) { DoMouseDown(Message, mbRight, {}); }

void TControl::WMRButtonUp(TMessage& Message) {
    DoMouseUp(Message, mbRight);
    if (IsDesigning()) return;
    TPoint p = ClientToScreen(PointFromLParam(Message.LParam));
    bool handled = false;
    if (FOnContextPopup) FOnContextPopup(this, PointFromLParam(Message.LParam), handled);
    if (handled) return;
    // The nearest control up the parent chain that has a popup menu shows it.
    for (TControl* c = this; c; c = c->GetParent()) {
        if (TComponent* menu = c->GetPopupMenuForContext()) {
            if (GPopupMenuHook) GPopupMenuHook(menu, c, p.X, p.Y);
            return;
        }
    }
}

void TControl::WMMButtonDown(TMessage& Message) { DoMouseDown(Message, mbMiddle, {}); }
void TControl::WMMButtonUp(TMessage& Message) { DoMouseUp(Message, mbMiddle); }

void TControl::WMMouseMove(TMessage& Message) {
    if (FControlStyle.Contains(csNoStdEvents)) return;
    TPoint p = PointFromLParam(Message.LParam);
    MouseMove(KeysToShiftState(Message.WParam), p.X, p.Y);
}

void TControl::WMCancelMode(TMessage&) {
    if (GetMouseCapture()) ReleaseCapture();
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
    FUpdatingParentFont = true;
    FFont->Assign(FParent->GetFont());
    FUpdatingParentFont = false;
}

void TControl::CMParentColorChanged(TMessage&) {
    if (!FParentColor || !FParent) return;
    if (FColor == FParent->GetColor()) return;
    FColor = FParent->GetColor();
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::CMBiDiModeChanged(TMessage&) { Invalidate(); }

void TControl::CMParentBiDiModeChanged(TMessage&) {
    if (!FParentBiDiMode || !FParent) return;
    if (FBiDiMode == FParent->GetBiDiMode()) return;
    FBiDiMode = FParent->GetBiDiMode();
    Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::CMHitTest(TMessage& Message) { Message.Result = 1; }
void TControl::CMDesignHitTest(TMessage& Message) { Message.Result = 0; }

void TControl::CMCursorChanged(TMessage&) {
    TControl* c = this;
    while (c && !c->WindowHandle()) c = c->GetParent();
    if (c && c->WindowHandle()->Widget && (c == this || MouseControl() == this))
        c->WindowHandle()->Widget->setCursor(CursorFor(FCursor));
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FOnMouseDown) FOnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (FOnMouseMove) FOnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FOnMouseUp) FOnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click() {
    if (FOnClick) FOnClick(this);
    else if (FAction && GActionExecuteHook && !IsDesigning()) GActionExecuteHook(FAction, this);
}

void TControl::DblClick() {
    if (FOnDblClick) FOnDblClick(this);
}

void TControl::Resize() {
    if (FOnResize) FOnResize(this);
}

void TControl::ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight) {
    if (FOnConstrainedResize) FOnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    bool handled = false;
    if (FOnMouseWheel) FOnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (handled) return true;
    if (WheelDelta < 0) return DoMouseWheelDown(Shift, MousePos);
    if (WheelDelta > 0) return DoMouseWheelUp(Shift, MousePos);
    return false;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    bool handled = false;
    if (FOnMouseWheelDown) FOnMouseWheelDown(this, Shift, MousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    bool handled = false;
    if (FOnMouseWheelUp) FOnMouseWheelUp(this, Shift, MousePos, handled);
    return handled;
}

bool TControl::CanResize(int& NewWidth, int& NewHeight) {
    bool result = true;
    if (FOnCanResize) FOnCanResize(this, NewWidth, NewHeight, result);
    return result;
}

void TControl::Changed() { Perform(CM_CHANGED, 0, 0); }

void TControl::BeginDrag(bool Immediate, int Threshold) {
    if (Threshold < 0) Threshold = DragThreshold();
    TDragManager::Begin(this, Immediate, Threshold);
}

void TControl::EndDrag(bool Drop) {
    if (Dragging()) TDragManager::End(Drop);
}

bool TControl::Dragging() const { return TDragManager::Source() == this; }

void TControl::DoStartDrag(TDragObject*& DragObject) {
    if (FOnStartDrag) FOnStartDrag(this, DragObject);
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    Accept = false;
    if (FOnDragOver) {
        Accept = true;
        FOnDragOver(this, Source, X, Y, State, Accept);
    }
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
    if (FOnDragDrop) FOnDragDrop(this, Source, X, Y);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
    if (FOnEndDrag) FOnEndDrag(this, Target, X, Y);
}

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
    if (TCustomForm* form = GetParentForm(); form && form != this) form->DefocusControl(this, true);
    // Children lose their parent (their owner frees them); windows go first.
    while (!FControls.empty()) FControls.back()->SetParent(nullptr);
    DestroyHandle();
    // Leave the parent while still a windowed control, so its tab list lets go too.
    if (FParent) FParent->RemoveControl(this);
}

void TWinControl::BeforeDestruction() {
    TControl::BeforeDestruction();
    if (GetFocus() == this) ForgetWindow(this);
}

HWND TWinControl::GetHandle() {
    HandleNeeded();
    return this;
}

void TWinControl::HandleNeeded() {
    if (FHandle) return;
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
    if (!FParent) Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP;
    if (FControlStyle.Contains(csDoubleClicks)) Params.WindowClassStyle |= CS_DBLCLKS;
    if (UseRightToLeftReading()) Params.ExStyle |= WS_EX_RTLREADING;
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    if (FHandle) {
        FHandle->Params = params;
        FHandle->ApplyParams();
        return;
    }
    CreateWindowHandle(params);
    if (FHandle) AttachWindow();
}

void TWinControl::DestroyWnd() {
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
    ForgetWindow(this);
    if (TCanvas* canvas = PaintCanvas()) canvas->ReleaseDevice();
    FHandle.reset();
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    DestroyWnd();
}

void TWinControl::RecreateWnd() {
    if (FHandle) CreateWnd();
}

void TWinControl::UpdateBounds() {
    if (!FHandle || !FHandle->Widget) return;
    QWidget* w = FHandle->Widget.data();
    QRect g;
    if (FHandle->TopLevel) {
        if (FHandle->Frame) {
            TRect f = static_cast<TCustomForm*>(this)->FrameMetrics();
            g = QRect(FLeft + f.Left, FTop + f.Top, std::max(0, FWidth - f.Left - f.Right),
                      std::max(0, FHeight - f.Top - f.Bottom));
            // The window system holds the user's resizing to the constraints too.
            const int fw = f.Left + f.Right, fh = f.Top + f.Bottom;
            auto inner = [](int Limit, int Frame, int None) { return Limit > 0 ? std::max(0, Limit - Frame) : None; };
            QSize least(inner(FConstraints->MinWidth, fw, 0), inner(FConstraints->MinHeight, fh, 0));
            QSize most(inner(FConstraints->MaxWidth, fw, QWIDGETSIZE_MAX),
                       inner(FConstraints->MaxHeight, fh, QWIDGETSIZE_MAX));
            // A border that does not size keeps the window at the size the program gave it.
            const TFormBorderStyle style = static_cast<TCustomForm*>(this)->GetBorderStyle();
            if (style == bsSingle || style == bsDialog || style == bsToolWindow) least = most = g.size();
            FSyncing = true;
            if (w->minimumSize() != least) w->setMinimumSize(least);
            if (w->maximumSize() != most) w->setMaximumSize(most);
            FSyncing = false;
        } else {
            g = QRect(FLeft, FTop, FWidth, FHeight);
        }
    } else {
        QPoint off;
        if (FParent && FParent->FHandle) off = FParent->FHandle->ClientRect().topLeft();
        g = QRect(off.x() + FLeft, off.y() + FTop, FWidth, FHeight);
    }
    FSyncing = true;
    if (w->geometry() != g) w->setGeometry(g);
    FSyncing = false;
    FHandle->Layout();
}

void TWinControl::SyncFromWidget() {
    if (FSyncing || !FHandle || !FHandle->Widget) return;
    QWidget* w = FHandle->Widget.data();
    if (FHandle->TopLevel) {
        QRect g = w->geometry();
        int32_t l = ClampSide(g.x()), t = ClampSide(g.y()), wd = ClampSide(g.width()), ht = ClampSide(g.height());
        if (FHandle->Frame) {
            TRect f = static_cast<TCustomForm*>(this)->FrameMetrics();
            l -= f.Left;
            t -= f.Top;
            wd += f.Left + f.Right;
            ht += f.Top + f.Bottom;
        }
        if (l != FLeft || t != FTop || wd != FWidth || ht != FHeight) {
            bool resized = wd != FWidth || ht != FHeight;
            FLeft = l;
            FTop = t;
            FWidth = wd;
            FHeight = ht;
            if (resized) FHandle->Layout();
        }
        return;
    }
    FHandle->Layout();
}

void TWinControl::BoundsChanged() { UpdateBounds(); }

void TWinControl::VisibleChanging() {}

void TWinControl::SetVisible(bool Value) {
    if (GetVisible() == Value) return;
    TControl::SetVisible(Value);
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
    if (!Value && GetFocus() && (GetFocus() == this || ContainsControl(GetFocus()))) {
        if (TCustomForm* form = GetParentForm()) form->DefocusControl(this, false);
    }
}

void TWinControl::SetEnabled(bool Value) {
    if (GetEnabled() == Value) return;
    TControl::SetEnabled(Value);
    if (FHandle && FHandle->Widget) FHandle->Widget->setEnabled(Value);
}

void TWinControl::InsertControl(TControl* AControl) {
    FControls.push_back(AControl);
    AControl->FParent = this;
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        FTabList.push_back(w);
        if (w->FParentCtl3D) w->FCtl3D = FCtl3D;
    }
    if (AControl->FParentFont) AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
    if (AControl->FParentColor) AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    if (AControl->FParentBiDiMode) AControl->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
    if (AControl->FParentShowHint) AControl->FShowHint = GetShowHint();
    if (auto* w = dynamic_cast<TWinControl*>(AControl); w && FHandle) {
        if (w->FHandle && w->FHandle->TopLevel) {
            // A window made top-level keeps living on its own.
        } else if (w->FHandle) {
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
        if (TCustomForm* form = GetParentForm()) form->DefocusControl(w, true);
        if (w->FHandle && !w->FHandle->TopLevel) w->DestroyHandle();
    } else {
        AControl->Invalidate();
    }
    // By address: a control on its way out may no longer be a windowed one.
    // From the end: the newest usually goes first (a form torn down).
    auto tab = std::find_if(FTabList.rbegin(), FTabList.rend(),
                            [AControl](TWinControl* c) { return static_cast<TControl*>(c) == AControl; });
    if (tab != FTabList.rend()) FTabList.erase(std::next(tab).base());
    auto it = std::find(FControls.rbegin(), FControls.rend(), AControl);
    if (it != FControls.rend()) FControls.erase(std::next(it).base());
    AControl->FParent = nullptr;
    if (AControl->FAlign != alNone) Realign();
}

bool TWinControl::ContainsControl(TControl* Control) const {
    for (TControl* c = Control; c; c = c->GetParent())
        if (c == this) return true;
    return false;
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled) {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (!c->GetVisible() || (!AllowDisabled && !c->GetEnabled())) continue;
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->FHandle && w->FHandle->TopLevel) continue;
        if (PtInRect(c->GetBoundsRect(), Pos)) return c;
    }
    return nullptr;
}

TRect TWinControl::GetClientRect() {
    if (FHandle && FHandle->Widget) {
        QRect r = FHandle->ClientRect();
        return TRect(0, 0, r.width(), r.height());
    }
    return TControl::GetClientRect();
}

TPoint TWinControl::GetClientOrigin() {
    QPoint off = FHandle ? FHandle->ClientRect().topLeft() : QPoint();
    if (FHandle && FHandle->TopLevel) {
        if (FHandle->Embedded && FHandle->Widget) {
            QPoint g = FHandle->Widget->mapToGlobal(off);
            return TPoint(g.x(), g.y());
        }
        return TPoint(FLeft + off.x(), FTop + off.y());
    }
    TPoint p = TControl::GetClientOrigin();
    return TPoint(p.X + off.x(), p.Y + off.y());
}

void TWinControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TWinControl::Invalidate() {
    if (FHandle) FHandle->InvalidateAll();
}

void TWinControl::InvalidateRect(const TRect* R, bool) {
    if (!FHandle) return;
    if (!R) {
        QRect c = FHandle->ClientRect();
        FHandle->InvalidateClient(QRect(0, 0, c.width(), c.height()));
    } else {
        FHandle->InvalidateClient(ToQRect(*R));
    }
}

void TWinControl::Update() {
    if (FHandle) FHandle->PaintNow();
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::PaintHandler() {
    if (FHandle) FHandle->PaintNow();
}

void TWinControl::PaintTo(TBitmap* Bitmap) {
    HandleNeeded();
    QRect c = FHandle->ClientRect();
    Bitmap->SetSize(c.width(), c.height());
    FHandle->EnsureSurface(true);
    FHandle->InvalidateAll();
    FHandle->PaintNow();
    if (!FHandle->Native)
        BitmapQImage(Bitmap) = FHandle->Surface.copy(c.translated(-FHandle->SurfaceOrigin)).convertToFormat(QImage::Format_RGB32);
    else BitmapQImage(Bitmap) = FHandle->Widget->grab().toImage().copy(c).convertToFormat(QImage::Format_RGB32);
}

void TWinControl::PaintWindowTo(TBitmap* Bitmap) {
    HandleNeeded();
    QSize size = FHandle->WindowSize();
    Bitmap->SetSize(size.width(), size.height());
    FHandle->EnsureSurface(true);
    FHandle->InvalidateAll();
    FHandle->PaintNow();
    QImage img = FHandle->Native ? FHandle->Widget->grab().toImage() : FHandle->Surface;
    Bitmap->SetSize(img.width(), img.height());
    BitmapQImage(Bitmap) = img.convertToFormat(QImage::Format_RGB32);
}

TRect TWinControl::GetSurfaceRect() const {
    if (!FHandle || FHandle->Surface.isNull()) return TRect();
    return FromQRect(QRect(FHandle->SurfaceOrigin, FHandle->Surface.size()));
}

void* TWinControl::NativeWidget() {
    HandleNeeded();
    return FHandle->Widget.data();
}

TCanvas* TWinControl::PaintCanvas() {
    if (!FHandle) return nullptr;
    if (!FPaintCanvas) {
        FPaintCanvas = std::make_unique<TCanvas>();
        BindClientCanvas(FPaintCanvas.get());
    }
    return FPaintCanvas.get();
}

// Points a canvas at this window's client area on its surface.
void TWinControl::BindClientCanvas(TCanvas* Canvas) {
    TCanvasDevice& d = Canvas->Device();
    d.Prepare = [this](TCanvasDevice& dev) {
        TWindowHandle* h = FHandle.get();
        if (!h || h->Native || !h->EnsureSurface()) {
            if (dev.Target) dev.Retarget(nullptr);
            return;
        }
        QRect client = h->ClientRect();
        QPoint origin = h->SurfacePoint(client.topLeft());
        if (dev.Target != &h->Surface || dev.Origin != origin) dev.Retarget(&h->Surface, origin);
        h->Claim(dev);
        if (!h->Painting) {
            QRegion full(0, 0, client.width(), client.height());
            if (!dev.HasBaseClip || dev.BaseClip != full) dev.SetBaseClip(full);
        }
    };
    d.Drawn = [this](const QRect& r) {
        if (FHandle) FHandle->Show(r);
    };
}

void TWinControl::PaintWindow(TCanvas*) {}

void TWinControl::WMPaint(TMessage&) {
    if (!FHandle || FHandle->Native) return;
    QRegion region = FHandle->Invalid;
    FHandle->Invalid = QRegion();
    if (region.isEmpty()) return;
    TCanvas* dc = PaintCanvas();
    if (!dc) return;
    TCanvasDevice& d = dc->Device();
    if (d.Prepare) d.Prepare(d);
    d.SetBaseClip(region);
    d.HasUserClip = false;
    d.UserClip = QRegion();
    if (!FControlStyle.Contains(csOpaque) && !FDoubleBuffered) {
        dc->GetBrush()->SetColor(GetColor());
        dc->GetBrush()->SetStyle(bsSolid);
        QRect b = region.boundingRect();
        dc->FillRect(TRect(b.left(), b.top(), b.right() + 1, b.bottom() + 1));
    }
    try {
        PaintWindow(dc);
        PaintControls(TPaintRegion{region});
    } catch (...) {
        d.HasUserClip = false;
        d.ClearBaseClip();
        throw;
    }
    d.HasUserClip = false;
    d.UserClip = QRegion();
    d.ClearBaseClip();
}

void TWinControl::PaintControls(const TPaintRegion& Region) {
    for (TControl* c : FControls) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (!g || !g->GetVisible()) continue;
        QRect b = ToQRect(g->GetBoundsRect());
        QRegion part = Region.R.intersected(b);
        if (part.isEmpty()) continue;
        g->PaintIn(TPaintRegion{part});
    }
}

void TWinControl::WMNCPaint(TMessage&) {
    if (!FHandle || FHandle->Native || FHandle->Frame) return;
    TCanvas* c = GetWindowCanvas(this);
    if (!c) return;
    QSize ws = FHandle->WindowSize();
    TRect r(0, 0, ws.width(), ws.height());
    if (FHandle->Border >= 2) {
        DrawEdge(c, r, EDGE_SUNKEN, BF_RECT);
    } else if (FHandle->Border == 1) {
        c->GetBrush()->SetColor(clWindowFrame);
        c->GetBrush()->SetStyle(bsSolid);
        c->FrameRect(r);
    }
    if (FHandle->BarVisible[SB_HORZ] && FHandle->BarVisible[SB_VERT]) {
        QRect cr = FHandle->ClientRect();
        int sb = GetSystemMetrics(SM_CXVSCROLL);
        c->GetBrush()->SetColor(clBtnFace);
        c->GetBrush()->SetStyle(bsSolid);
        int x = FHandle->LeftScrollBar() ? FHandle->Border : cr.right() + 1;
        c->FillRect(TRect(x, cr.bottom() + 1, x + sb, cr.bottom() + 1 + sb));
    }
    ReleaseWindowCanvas(this, c);
}

void TWinControl::WMSize(TMessage&) {
    Realign();
    if (!IsLoading()) Resize();
}

void TWinControl::WMTimer(TMessage&) {}
void TWinControl::WMHScroll(TMessage&) {}
void TWinControl::WMVScroll(TMessage&) {}
void TWinControl::WMSetFocus(TMessage&) {}
void TWinControl::WMKillFocus(TMessage&) {}
void TWinControl::WMCaptureChanged(TMessage&) {}
void TWinControl::WMGetDlgCode(TMessage& Message) { Message.Result = 0; }
// The wheel message carries the signed delta in the high word and the
// pointer's screen position.
void TWinControl::WMMouseWheel(TMessage& Message) {
    int delta = int16_t(HiWord(Message.WParam));
    TPoint pos = PointFromLParam(Message.LParam);
    if (DoMouseWheel(KeyboardStateToShiftState(), delta, pos)) Message.Result = 1;
}

bool TWinControl::DoKeyDown(TMessage& Message) {
    TCustomForm* form = GetParentForm();
    if (form && form != this && form->GetKeyPreview() && static_cast<TWinControl*>(form)->DoKeyDown(Message)) return true;
    if (FControlStyle.Contains(csNoStdEvents)) return false;
    uint16_t key = uint16_t(Message.WParam);
    KeyDown(key, TShiftState::FromBits(uint64_t(Message.LParam)));
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
    TCustomForm* form = GetParentForm();
    if (form && form != this && form->GetKeyPreview() && static_cast<TWinControl*>(form)->DoKeyUp(Message)) return true;
    if (FControlStyle.Contains(csNoStdEvents)) return false;
    uint16_t key = uint16_t(Message.WParam);
    KeyUp(key, KeyboardStateToShiftState());
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
    TCustomForm* form = GetParentForm();
    if (form && form != this && form->GetKeyPreview() && static_cast<TWinControl*>(form)->DoKeyPress(Message)) return true;
    if (FControlStyle.Contains(csNoStdEvents)) return false;
    char ch = char(Message.WParam);
    KeyPress(ch);
    Message.WParam = uint8_t(ch);
    return ch == 0;
}

void TWinControl::WMKeyDown(TMessage& Message) {
    if (DoKeyDown(Message)) Message.Result = 1;
}

void TWinControl::WMKeyUp(TMessage& Message) {
    if (DoKeyUp(Message)) Message.Result = 1;
}

void TWinControl::WMChar(TMessage& Message) {
    if (DoKeyPress(Message)) Message.Result = 1;
}

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (FOnKeyDown) FOnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
    if (FOnKeyUp) FOnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
    if (FOnKeyPress) FOnKeyPress(this, Key);
}

void TWinControl::KeyPressText(std::string&) {}

void TWinControl::WMUniChar(TMessage& Message) {
    if (FControlStyle.Contains(csNoStdEvents)) return;
    uint32_t cp = uint32_t(Message.WParam);
    if (cp < 0x80 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return;
    std::string text;
    if (cp < 0x800) {
        text += char(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        text += char(0xE0 | (cp >> 12));
        text += char(0x80 | ((cp >> 6) & 0x3F));
    } else {
        text += char(0xF0 | (cp >> 18));
        text += char(0x80 | ((cp >> 12) & 0x3F));
        text += char(0x80 | ((cp >> 6) & 0x3F));
    }
    text += char(0x80 | (cp & 0x3F));
    KeyPressText(text);
    if (text.empty()) Message.Result = 1;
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

void TWinControl::CMWantSpecialKey(TMessage& Message) { Message.Result = 0; }

void TWinControl::CMDialogKey(TMessage& Message) {
    // Offered to every child: a default or cancel button takes Enter or Escape.
    std::vector<TControl*> controls = FControls;
    for (TControl* c : controls) {
        if (!c->GetVisible() || !c->GetEnabled()) continue;
        c->WndProc(Message);
        if (Message.Result) return;
    }
}

void TWinControl::CMDialogChar(TMessage& Message) { CMDialogKey(Message); }

void TWinControl::CMEnter(TMessage&) { DoEnter(); }
void TWinControl::CMExit(TMessage&) { DoExit(); }

void TWinControl::DoEnter() {
    if (FOnEnter) FOnEnter(this);
}

void TWinControl::DoExit() {
    if (FOnExit) FOnExit(this);
}

void TWinControl::NotifyControls(uint32_t Msg) {
    std::vector<TControl*> controls = FControls;
    for (TControl* c : controls) c->Perform(Msg, 0, 0);
}

void TWinControl::FontChanged() { TControl::FontChanged(); }

void TWinControl::CMFontChanged(TMessage& Message) {
    TControl::CMFontChanged(Message);
    if (FHandle && FHandle->Native && FHandle->Widget)
        ApplyNativeLook(FHandle->Widget.data(), *GetFont(), GetColor(), GetParentColor());
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMColorChanged(TMessage& Message) {
    TControl::CMColorChanged(Message);
    if (FHandle && FHandle->Native && FHandle->Widget)
        ApplyNativeLook(FHandle->Widget.data(), *GetFont(), GetColor(), GetParentColor());
    NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMEnabledChanged(TMessage& Message) { TControl::CMEnabledChanged(Message); }

void TWinControl::CMBiDiModeChanged(TMessage& Message) {
    TControl::CMBiDiModeChanged(Message);
    if (FHandle) FHandle->Layout();
    NotifyControls(CM_PARENTBIDIMODECHANGED);
}

void TWinControl::WndProc(TMessage& Message) {
    if (Message.Msg == WM_SETFOCUS) {
        TCustomForm* form = GetParentForm();
        if (form && !form->SetFocusedControl(this)) return;
    }
    TControl::WndProc(Message);
}

void TWinControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_PAINT: WMPaint(Message); break;
    case WM_NCPAINT: WMNCPaint(Message); break;
    case WM_SIZE: WMSize(Message); break;
    case WM_TIMER: WMTimer(Message); break;
    case WM_HSCROLL: WMHScroll(Message); break;
    case WM_VSCROLL: WMVScroll(Message); break;
    case WM_SETFOCUS: WMSetFocus(Message); break;
    case WM_KILLFOCUS: WMKillFocus(Message); break;
    case WM_CAPTURECHANGED: WMCaptureChanged(Message); break;
    case WM_GETDLGCODE: WMGetDlgCode(Message); break;
    case WM_KEYDOWN: WMKeyDown(Message); break;
    case WM_KEYUP: WMKeyUp(Message); break;
    case WM_CHAR: WMChar(Message); break;
    case WM_UNICHAR: WMUniChar(Message); break;
    case WM_MOUSEWHEEL: WMMouseWheel(Message); break;
    case CM_CTL3DCHANGED: CMCtl3DChanged(Message); break;
    case CM_PARENTCTL3DCHANGED: CMParentCtl3DChanged(Message); break;
    case CM_WANTSPECIALKEY: CMWantSpecialKey(Message); break;
    case CM_DIALOGKEY: CMDialogKey(Message); break;
    case CM_DIALOGCHAR: CMDialogChar(Message); break;
    case CM_ENTER: CMEnter(Message); break;
    case CM_EXIT: CMExit(Message); break;
    default: TControl::Dispatch(Message); break;
    }
}

// ---------------------------------------------------------------- alignment

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
    if (FAlignLevel > 0 && --FAlignLevel == 0) Realign();
}

void TWinControl::Realign() {
    if (FAlignLevel > 0 || FAligning) return;
    TRect r = GetClientRect();
    AdjustClientRect(r);
    FAligning = true;
    try {
        AlignControls(nullptr, r);
    } catch (...) {
        FAligning = false;
        throw;
    }
    FAligning = false;
}

void TWinControl::AdjustClientRect(TRect&) {}

void TWinControl::AlignControls(TControl*, TRect& Rect) {
    // Anchored controls follow the parent's client size.
    TRect client = GetClientRect();
    for (TControl* c : FControls) {
        if (c->FAlign != alNone || !c->FAnchorsValid) continue;
        TAnchors a = c->FAnchors;
        int dw = client.Right - c->FAnchorOrigin.X, dh = client.Bottom - c->FAnchorOrigin.Y;
        TRect b = c->FAnchorBounds;
        int l = b.Left, t = b.Top, w = b.Width(), h = b.Height();
        if (a.Contains(akRight)) {
            if (a.Contains(akLeft)) w += dw;
            else l += dw;
        } else if (!a.Contains(akLeft)) {
            l += dw / 2;
        }
        if (a.Contains(akBottom)) {
            if (a.Contains(akTop)) h += dh;
            else t += dh;
        } else if (!a.Contains(akTop)) {
            t += dh / 2;
        }
        c->SetBounds(l, t, w, h);
    }
    auto place = [&](TAlign align) {
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->FAlign == align && c->GetVisible()) list.push_back(c);
        std::stable_sort(list.begin(), list.end(), [align](TControl* a, TControl* b) {
            switch (align) {
            case alTop: return a->FTop < b->FTop;
            case alBottom: return a->FTop + a->FHeight > b->FTop + b->FHeight;
            case alLeft: return a->FLeft < b->FLeft;
            case alRight: return a->FLeft + a->FWidth > b->FLeft + b->FWidth;
            default: return false;
            }
        });
        for (TControl* c : list) {
            int w = c->FWidth, h = c->FHeight;
            switch (align) {
            case alTop:
                c->SetBounds(Rect.Left, Rect.Top, Rect.Width(), h);
                Rect.Top += c->FHeight;
                break;
            case alBottom:
                c->SetBounds(Rect.Left, Rect.Bottom - h, Rect.Width(), h);
                Rect.Bottom -= c->FHeight;
                break;
            case alLeft:
                c->SetBounds(Rect.Left, Rect.Top, w, Rect.Height());
                Rect.Left += c->FWidth;
                break;
            case alRight:
                c->SetBounds(Rect.Right - w, Rect.Top, w, Rect.Height());
                Rect.Right -= c->FWidth;
                break;
            case alClient: c->SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()); break;
            default: break;
            }
        }
    };
    place(alTop);
    place(alBottom);
    place(alLeft);
    place(alRight);
    place(alClient);
}

void TWinControl::ScaleBy(int, int) {}

// ---------------------------------------------------------------- focus and tab order

bool TWinControl::CanFocus() const {
    // On a form, or in a parentless control's window that an application put
    // into its own layout.
    const TControl* top = this;
    while (top->GetParent()) top = top->GetParent();
    auto* window = static_cast<const TWinControl*>(top);
    bool embedded = window->FHandle && window->FHandle->TopLevel && window->FHandle->Embedded;
    if (!GetParentForm() && !embedded) return false;
    for (const TControl* c = this; c; c = c->GetParent())
        if (!c->GetVisible() || !c->GetEnabled()) return false;
    return true;
}

bool TWinControl::Focused() const { return GetFocus() == this; }

void TWinControl::SetFocus() {
    if (TCustomForm* form = GetParentForm()) {
        form->FocusControl(this);
    } else {
        HandleNeeded();
        SetWindowFocus(this);
    }
}

void TWinControl::SetTabStop(bool Value) {
    FTabStop = Value;
    if (FHandle) FHandle->ApplyFocusPolicy();
}

int TWinControl::GetTabOrder() const {
    if (!FParent) return -1;
    auto& v = FParent->FTabList;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : int(it - v.begin());
}

void TWinControl::SetTabOrder(int Value) {
    if (!FParent) return;
    auto& v = FParent->FTabList;
    // From the end: a form being read orders each control just added.
    auto found = std::find(v.rbegin(), v.rend(), this);
    if (found == v.rend()) return;
    const int current = int(v.rend() - found) - 1;
    Value = std::clamp(Value, 0, int(v.size()) - 1);
    if (Value == current) return;
    v.erase(v.begin() + current);
    v.insert(v.begin() + Value, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
    for (TWinControl* c : FTabList) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    int n = int(list.size());
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (list[size_t(i)] == CurControl) start = i;
    if (start < 0) start = GoForward ? n - 1 : 0;
    int i = start;
    for (int k = 0; k < n; ++k) {
        i = GoForward ? (i + 1) % n : (i - 1 + n) % n;
        TWinControl* c = list[size_t(i)];
        if (c == CurControl && k < n - 1) continue;
        if (CheckTabStop && !c->FTabStop) continue;
        if (CheckParent && c->FParent != this) continue;
        if (c->CanFocus()) return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, false)) next->SetFocus();
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
    for (TControl* c : FControls)
        if (c->Owner() == Root) Proc(c);
    TControl::GetChildren(Proc, Root);  // a root's components without a parent follow
}

// ---------------------------------------------------------------- TCustomControl

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
    FCanvas = std::make_unique<TCanvas>();
    BindClientCanvas(FCanvas.get());
}

TCustomControl::~TCustomControl() { DestroyHandle(); }

TCanvas* TCustomControl::PaintCanvas() { return FCanvas.get(); }

void TCustomControl::Paint() {}

void TCustomControl::PaintWindow(TCanvas*) { Paint(); }

void TCustomControl::WMPaint(TMessage& Message) {
    // While Canvas draws elsewhere the window's invalid area waits for later.
    if (FCanvas->GetDrawingOn()) return;
    TWinControl::WMPaint(Message);
}

void TCustomControl::PaintOn(TCanvas* Target) {
    if (!Target || Target == FCanvas.get() || FCanvas->GetDrawingOn()) return;
    struct TBack {
        TCustomControl* Control;
        ~TBack() {
            Control->FCanvas->DrawOn(nullptr);
            // A paint the window asked for meanwhile runs now.
            if (TWindowHandle* h = Control->FHandle.get(); h && h->Widget && !h->Invalid.isEmpty()) h->Widget->update();
        }
    } back{this};
    FCanvas->DrawOn(Target);
    Paint();
}

// ---------------------------------------------------------------- TGraphicControl

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
    FCanvas = std::make_unique<TCanvas>();
    TCanvasDevice& d = FCanvas->Device();
    d.Prepare = [this](TCanvasDevice& dev) {
        TWinControl* p = GetParent();
        TWindowHandle* h = p ? p->WindowHandle() : nullptr;
        if (!h || h->Native || !h->EnsureSurface()) {
            if (dev.Target) dev.Retarget(nullptr);
            return;
        }
        QPoint origin = h->SurfacePoint(h->ClientRect().topLeft() + QPoint(FLeft, FTop));
        if (dev.Target != &h->Surface || dev.Origin != origin) dev.Retarget(&h->Surface, origin);
        h->Claim(dev);
        if (!FPainting) {
            QRegion full(0, 0, FWidth, FHeight);
            if (!dev.HasBaseClip || dev.BaseClip != full) dev.SetBaseClip(full);
        }
    };
    d.Drawn = [this](const QRect& r) {
        if (TWinControl* p = GetParent(); p && p->WindowHandle()) p->WindowHandle()->Show(r);
    };
}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Paint() {}

void TGraphicControl::PaintOn(TCanvas*) { PaintIn(TPaintRegion{QRegion(FLeft, FTop, FWidth, FHeight)}); }

void TGraphicControl::PaintIn(const TPaintRegion& Area) {
    const QRegion& ParentRegion = Area.R;
    TCanvasDevice& d = FCanvas->Device();
    if (d.Prepare) d.Prepare(d);
    FPainting = true;
    d.SetBaseClip(ParentRegion.translated(-FLeft, -FTop).intersected(QRect(0, 0, FWidth, FHeight)));
    d.HasUserClip = false;
    try {
        Paint();
    } catch (...) {
        FPainting = false;
        d.ClearBaseClip();
        throw;
    }
    FPainting = false;
    d.ClearBaseClip();
}


// ---------------------------------------------------------------- TTimer

struct TTimer::Impl {
    QTimer Timer;
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<Impl>()) {
    QObject::connect(&FImpl->Timer, &QTimer::timeout, [this] { ReportExceptions([this] { Timer(); }); });
}

TTimer::~TTimer() { FImpl->Timer.stop(); }

void TTimer::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(uint32_t Value) {
    if (FInterval == Value) return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
    FOnTimer = std::move(Value);
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    FImpl->Timer.stop();
    if (FEnabled && FInterval > 0 && FOnTimer && !IsDesigning()) FImpl->Timer.start(int(FInterval));
}

void TTimer::Loaded() {
    TComponent::Loaded();
    UpdateTimer();
}

bool TTimer::IsRunning() const { return FImpl->Timer.isActive(); }

void TTimer::Fire() { Timer(); }

void TTimer::Timer() {
    if (FOnTimer) FOnTimer(this);
}

// ---------------------------------------------------------------- THintWindow

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    SetColor(clInfoBk);
    GetCanvas()->GetFont()->Assign(GetFont());
    GetFont()->SetColor(clInfoText);
    TControl::SetVisible(false);
}

void THintWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    Params.WndParent = nullptr;
    Params.WindowClassStyle |= CS_SAVEBITS;
}

TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& AHint, void*) {
    TRect r(0, 0, MaxWidth, 0);
    GetCanvas()->SetFont(GetFont());
    DrawText(GetCanvas(), AHint, r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DrawTextBiDiModeFlagsReadingOnly());
    r.Right += 6;
    r.Bottom += 4;  // the border and the text's top margin, so no line is cut
    return r;
}

void THintWindow::ActivateHint(TRect Rect, const std::string& AHint) {
    SetCaption(AHint);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (Rect.Bottom > sh) OffsetRect(Rect, 0, sh - Rect.Bottom);
    if (Rect.Right > sw) OffsetRect(Rect, sw - Rect.Right, 0);
    if (Rect.Left < 0) OffsetRect(Rect, -Rect.Left, 0);
    if (Rect.Top < 0) OffsetRect(Rect, 0, -Rect.Top);
    HandleNeeded();
    SetWindowPos(this, HWND_TOPMOST, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    TControl::SetVisible(true);
    Invalidate();
}

void THintWindow::ActivateHintData(TRect Rect, const std::string& AHint, void*) { ActivateHint(Rect, AHint); }

void THintWindow::ReleaseHandle() {
    TControl::SetVisible(false);
    DestroyHandle();
}

bool THintWindow::IsHintShowing() { return IsWindowVisible(this); }

void THintWindow::Paint() {
    TRect r = GetClientRect();
    r.Left += 2;
    r.Top += 2;
    TCanvas* c = GetCanvas();
    c->SetFont(GetFont());
    c->GetFont()->SetColor(clInfoText);
    c->SetBkMode(TRANSPARENT);
    DrawText(c, GetCaption(), r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK | DrawTextBiDiModeFlagsReadingOnly());
}

void THintWindow::WMNCPaint(TMessage&) {
    TCanvas* c = GetWindowCanvas(this);
    if (!c) return;
    TRect r(0, 0, GetWidth(), GetHeight());
    DrawEdge(c, r, BDR_RAISEDOUTER, BF_RECT);
    ReleaseWindowCanvas(this, c);
}
