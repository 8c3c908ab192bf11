// Controls: the message path (Perform, WndProc, Dispatch), mouse buttons,
// moves and the wheel, clicks, capture, the drag hand-offs, and keys on
// their way to the focused control.
#include "windows/controls.h"

#include "windows/dragdrop.h"
#include "windows/forms.h"
#include "windows/windowimpl.h"

#include <QGuiApplication>

// Carries input messages to the event handlers and turns their packed flags into shift states.
// Perform builds a message, WndProc may divert it to the form designer or into a drag, and
// Dispatch picks the handler that unpacks the parameters and raises the event. TWinControl adds
// focus, keys and the wheel, and passes the rest down to TControl. A form with key preview sees
// keys before the focused control, and a handler consumes a key by setting it to zero. A click
// spans two messages, joined by the csClicked state.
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

// Reads the keys and buttons as they are now, for callers whose message does not carry them all.
TShiftState KeyboardStateToShiftState() {
    return QtShiftState(QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons());
}

// ---------------------------------------------------------------- TControl

bool TControl::GetMouseCapture() const { return GetCaptureControl() == this; }

// Switching off releases the capture only if this control holds it, so it cannot take it away from
// another one.
void TControl::SetMouseCapture(bool Value) {
    if (Value) SetCaptureControl(this);
    else if (GetCaptureControl() == this) ReleaseCapture();
}

// Runs the message at once, without a queue. Result starts at 0, which is also what the caller
// gets if no handler sets it.
intptr_t TControl::Perform(uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    WndProc(m);
    return m.Result;
}

namespace {
// Relies on the standard Windows numbering, where the button messages follow WM_MOUSEMOVE without
// a gap. WM_MOUSEWHEEL comes after WM_MBUTTONDBLCLK and so falls outside the range.
bool IsMouseOrKeyMessage(uint32_t Msg) {
    return (Msg >= WM_MOUSEMOVE && Msg <= WM_MBUTTONDBLCLK) || (Msg >= WM_KEYDOWN && Msg <= WM_CHAR);
}
}  // namespace

void TControl::WndProc(TMessage& Message) {
    // In the form designer the designer sees the mouse and the keys first.
    if (IsDesigning() && IsMouseOrKeyMessage(Message.Msg))
        if (TCustomForm* form = GetParentForm(); form && form->GetDesigner())
            if (form->GetDesigner()->IsDesignMsg(this, Message)) return;
    // With automatic dragging the press goes to the drag manager and ends here: WMLButtonDown does
    // not run for it, so csClicked is not set and FOnMouseDown is not raised by this message.
    if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && !IsDesigning() &&
        FDragMode == dmAutomatic && FDragKind == dkDrag) {
        BeginDrag(false);
        return;
    }
    Dispatch(Message);
}

// Double clicks of the right and middle buttons share the handlers of a plain press, so they
// arrive without ssDouble. An unlisted message goes to DefaultHandler, which leaves Result alone.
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

// Shift adds what the message's flags cannot express, such as ssDouble.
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

// The capture brings the release here even if the pointer has left the control by then. csClicked
// records that the press began here, and WMLButtonUp raises no Click without it.
void TControl::WMLButtonDown(TMessage& Message) {
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
    DoMouseDown(Message, mbLeft, {});
}

// Leaves csClicked unset, so the release that follows raises no further Click: press, release,
// double press, release gives one Click and one DblClick.
void TControl::WMLButtonDblClk(TMessage& Message) {
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    DoMouseDown(Message, mbLeft, {ssDouble});
    if (FControlStyle.Contains(csClickEvents)) DblClick();
}

// Click needs both a press that began here and a release inside the client area: on a control of
// 80 x 25, letting go at 90, 10 only clears the flag. The flag goes before Click runs, so a
// message handled inside the handler cannot click again. FOnMouseUp comes after FOnClick.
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
    // The menu needs the screen position, while the handler below gets the point in client
    // coordinates. A handler that sets handled keeps the menu from showing.
    TPoint p = ClientToScreen(PointFromLParam(Message.LParam));
    bool handled = false;
    if (FOnContextPopup) FOnContextPopup(this, PointFromLParam(Message.LParam), handled);
    if (handled) return;
    // The nearest control up the parent chain that has a popup menu shows it.
    for (TControl* c = this; c; c = c->GetParent()) {
        // The search ends at the first menu found, even if no hook is installed to show it. The
        // hook gets the control that supplied the menu, which may be a parent of the one clicked.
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

// A cancel sent to a control that does not hold the capture changes nothing.
void TControl::WMCancelMode(TMessage&) {
    if (GetMouseCapture()) ReleaseCapture();
}

// Answers yes for whatever point is asked, so a plain control is hit over its whole area.
void TControl::CMHitTest(TMessage& Message) { Message.Result = 1; }
void TControl::CMDesignHitTest(TMessage& Message) { Message.Result = 0; }

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FOnMouseDown) FOnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (FOnMouseMove) FOnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FOnMouseUp) FOnMouseUp(this, Button, Shift, X, Y);
}

// An assigned handler takes precedence, and the action runs only in its absence and outside the
// designer.
void TControl::Click() {
    if (FOnClick) FOnClick(this);
    else if (FAction && GActionExecuteHook && !IsDesigning()) GActionExecuteHook(FAction, this);
}

void TControl::DblClick() {
    if (FOnDblClick) FOnDblClick(this);
}

// The general handler is asked first. If it leaves the turn unhandled, the sign picks the
// direction: 120 goes to DoMouseWheelUp, -120 to DoMouseWheelDown, and 0 stays unhandled.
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

void TControl::BeginDrag(bool Immediate, int Threshold) {
    // A negative threshold stands for the general drag threshold.
    if (Threshold < 0) Threshold = DragThreshold();
    TDragManager::Begin(this, Immediate, Threshold);
}

// Does nothing unless this control is the source, so it cannot end a drag begun by another
// control.
void TControl::EndDrag(bool Drop) {
    if (Dragging()) TDragManager::End(Drop);
}

bool TControl::Dragging() const { return TDragManager::Source() == this; }

void TControl::DoStartDrag(TDragObject*& DragObject) {
    if (FOnStartDrag) FOnStartDrag(this, DragObject);
}

// Without a handler the drop is refused. With one, Accept starts as true, so a handler that leaves
// it alone accepts.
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

// ---------------------------------------------------------------- TWinControl

void TWinControl::WMTimer(TMessage&) {}
void TWinControl::WMHScroll(TMessage&) {}
void TWinControl::WMVScroll(TMessage&) {}
void TWinControl::WMSetFocus(TMessage&) {}
void TWinControl::WMKillFocus(TMessage&) {}
void TWinControl::WMCaptureChanged(TMessage&) {}
void TWinControl::WMGetDlgCode(TMessage& Message) { Message.Result = 0; }
// The wheel message carries the signed delta in the high word, the keys and
// buttons held in the low word, and the pointer's screen position.
void TWinControl::WMMouseWheel(TMessage& Message) {
    // The cast restores the sign: a high word of 0xFF88 reads as 65416 unsigned, but as -120 here.
    int delta = int16_t(HiWord(Message.WParam));
    TPoint pos = PointFromLParam(Message.LParam);
    // The flags in the message are joined with the live state, so a key or button counts if either
    // reports it.
    if (DoMouseWheel(KeysToShiftState(LoWord(Message.WParam)) + KeyboardStateToShiftState(), delta, pos))
        Message.Result = 1;
}

// Returns true once a handler has consumed the key. A previewing form goes first and can keep the
// key from the control altogether; the test against this stops the form from previewing itself
// without end.
bool TWinControl::DoKeyDown(TMessage& Message) {
    TCustomForm* form = GetParentForm();
    if (form && form != this && form->GetKeyPreview() && static_cast<TWinControl*>(form)->DoKeyDown(Message)) return true;
    if (FControlStyle.Contains(csNoStdEvents)) return false;
    uint16_t key = uint16_t(Message.WParam);
    KeyDown(key, TShiftState::FromBits(uint64_t(Message.LParam)));
    // Written back so that a key changed by the form's handler is the one the control then sees.
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
    TCustomForm* form = GetParentForm();
    if (form && form != this && form->GetKeyPreview() && static_cast<TWinControl*>(form)->DoKeyUp(Message)) return true;
    if (FControlStyle.Contains(csNoStdEvents)) return false;
    uint16_t key = uint16_t(Message.WParam);
    // Unlike DoKeyDown, which reads the shift state from LParam, this one asks for the state at
    // the moment of handling.
    KeyUp(key, KeyboardStateToShiftState());
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
    TCustomForm* form = GetParentForm();
    if (form && form != this && form->GetKeyPreview() && static_cast<TWinControl*>(form)->DoKeyPress(Message)) return true;
    if (FControlStyle.Contains(csNoStdEvents)) return false;
    // Only the low byte is taken, so a handler sees one char at a time; WMUniChar handles code
    // points from 0x80 up as text.
    char ch = char(Message.WParam);
    KeyPress(ch);
    // The cast through uint8_t stops sign extension: where char is signed, 0xE9 would otherwise
    // fill the upper bits of WParam with ones.
    Message.WParam = uint8_t(ch);
    return ch == 0;
}

// Result 1 reports that the key was consumed; otherwise Result is left as it came.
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
    // Leaves out what this path does not encode: ASCII, the surrogate halves and values beyond the
    // Unicode range.
    if (cp < 0x80 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return;
    std::string text;
    if (cp < 0x800) {
        text += char(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        // Builds UTF-8 from the top bits down. For 0x20AC the lead byte is 0xE0 | 2 = 0xE2, the
        // next is 0x80 | 2 = 0x82, and the shared last line adds 0x80 | 0x2C = 0xAC.
        text += char(0xE0 | (cp >> 12));
        text += char(0x80 | ((cp >> 6) & 0x3F));
    } else {
        text += char(0xF0 | (cp >> 18));
        text += char(0x80 | ((cp >> 12) & 0x3F));
        text += char(0x80 | ((cp >> 6) & 0x3F));
    }
    text += char(0x80 | (cp & 0x3F));
    KeyPressText(text);
    // A handler consumes the text by emptying it. The base KeyPressText leaves it alone, so the
    // message then stays unhandled.
    if (text.empty()) Message.Result = 1;
}

void TWinControl::CMWantSpecialKey(TMessage& Message) { Message.Result = 0; }

void TWinControl::CMDialogKey(TMessage& Message) {
    // Offered to every child: a default or cancel button takes Enter or Escape.
    std::vector<TControl*> controls = FControls;
    // Walks a copy, because a child's handler may add or remove controls and so change FControls
    // during the loop.
    for (TControl* c : controls) {
        if (!c->GetVisible() || !c->GetEnabled()) continue;
        // A windowed child passes the message on to its own children in the same way, so the
        // search goes down the tree. Skipping a hidden or disabled container skips everything in
        // it, and the first nonzero Result ends the walk.
        c->WndProc(Message);
        if (Message.Result) return;
    }
}

// The walk is shared but Msg stays CM_DIALOGCHAR, so each windowed child comes back through its
// own CMDialogChar.
void TWinControl::CMDialogChar(TMessage& Message) { CMDialogKey(Message); }

void TWinControl::WndProc(TMessage& Message) {
    if (Message.Msg == WM_SETFOCUS) {
        TCustomForm* form = GetParentForm();
        // The form is asked before the control learns of the focus. If it refuses, the message
        // ends here and WMSetFocus does not run.
        if (form && !form->SetFocusedControl(this)) return;
    }
    TControl::WndProc(Message);
}

// Handles the messages that need a window and leaves the others, mouse buttons and moves included,
// to TControl::Dispatch.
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
