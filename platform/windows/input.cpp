// Synthetic input for tests and automation, through the window system's path.
#include "windows/windowimpl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace {
// Turns calls made by a program into mouse and keyboard input for a control. Positions are in the
// control's own client coordinates and are converted to screen ones; the input then goes to the
// nearest windowed control. Presses, moves and releases go through the mouse router, while wheel
// turns and keys are sent to the native widget as Qt events. The set of held buttons outlives each
// call, so a press needs its matching release or later moves still count as a drag.
Qt::MouseButtons gHeld;

Qt::MouseButton QtButtonOf(TMouseButton b) {
    return b == mbLeft ? Qt::LeftButton : b == mbRight ? Qt::RightButton : Qt::MiddleButton;
}

Qt::KeyboardModifiers Modifiers(TShiftState s) {
    Qt::KeyboardModifiers m;
    if (s.Contains(ssShift)) m |= Qt::ShiftModifier;
    if (s.Contains(ssCtrl)) m |= Qt::ControlModifier;
    if (s.Contains(ssAlt)) m |= Qt::AltModifier;
    return m;
}

TWinControl* WindowOf(TControl* c) {
    while (c && !dynamic_cast<TWinControl*>(c)) c = c->GetParent();
    // The loop stops only at null or at a windowed control, so the plain cast is enough; null
    // means no window was found.
    auto* w = static_cast<TWinControl*>(c);
    if (w) w->HandleNeeded();
    return w;
}

void Send(TControl* Control, TMouseKind Kind, TMouseButton Button, int X, int Y, TShiftState Shift) {
    TWinControl* w = WindowOf(Control);
    if (!w) return;
    TPoint g = Control->ClientToScreen(TPoint(X, Y));
    // A copy, so buttons named in Shift count for this event only. After a left press, a move with
    // an empty Shift still reports the left button held.
    Qt::MouseButtons held = gHeld;
    if (Shift.Contains(ssLeft)) held |= Qt::LeftButton;
    if (Shift.Contains(ssRight)) held |= Qt::RightButton;
    if (Shift.Contains(ssMiddle)) held |= Qt::MiddleButton;
    RouteMouse(w, Kind, Button, QPoint(g.X, g.Y), held, Modifiers(Shift));
}
}  // namespace

void InputMouseDown(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift) {
    // Added before sending, because Qt counts the pressed button among those held during its own
    // press event.
    gHeld |= QtButtonOf(Button);
    Send(Control, TMouseKind::Down, Button, X, Y, Shift);
}

void InputDblClick(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift) {
    gHeld |= QtButtonOf(Button);
    Send(Control, TMouseKind::DblClick, Button, X, Y, Shift);
}

void InputMouseMove(TControl* Control, int X, int Y, TShiftState Shift) {
    Send(Control, TMouseKind::Move, mbLeft, X, Y, Shift);
}

void InputMouseUp(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift) {
    // Removed before sending, because a Qt release event no longer lists the released button as
    // held.
    gHeld &= ~QtButtonOf(Button);
    Send(Control, TMouseKind::Up, Button, X, Y, Shift);
}

void InputMouseWheel(TControl* Control, int X, int Y, int Delta, TShiftState Shift, bool Pixels) {
    TWinControl* w = WindowOf(Control);
    if (!w) return;
    auto* widget = static_cast<QWidget*>(w->NativeWidget());
    if (!widget) return;
    TPoint g = Control->ClientToScreen(TPoint(X, Y));
    // The event goes straight to the widget, so its local position must be relative to that
    // widget, which may belong to a parent of Control.
    QPoint local = widget->mapFromGlobal(QPoint(g.X, g.Y));
    // A touchpad reports pixels as well as its fine angle.
    QPoint pixels = Pixels ? QPoint(0, Delta) : QPoint();
    QWheelEvent e(QPointF(local), QPointF(g.X, g.Y), pixels, QPoint(0, Delta), gHeld, Modifiers(Shift), Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(widget, &e);
}

void InputMouseLeave(TControl* Control) {
    if (TWinControl* w = WindowOf(Control)) RouteMouseLeave(w);
}

namespace {
int VirtualKeyToQtKey(uint16_t Key, TShiftState Shift) {
    if (Key >= 'A' && Key <= 'Z') return Qt::Key_A + (Key - 'A');
    if (Key >= '0' && Key <= '9') return Qt::Key_0 + (Key - '0');
    // Covers F1 to F24 by offset: VK_F1 + 4 gives Key_F5.
    if (Key >= VK_F1 && Key < VK_F1 + 24) return Qt::Key_F1 + (Key - VK_F1);
    switch (Key) {
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_RETURN: return Qt::Key_Return;
    // Qt reports Shift+Tab as a key of its own.
    case VK_TAB: return Shift.Contains(ssShift) ? Qt::Key_Backtab : Qt::Key_Tab;
    case VK_BACK: return Qt::Key_Backspace;
    case VK_SPACE: return Qt::Key_Space;
    case VK_LEFT: return Qt::Key_Left;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_UP: return Qt::Key_Up;
    case VK_DOWN: return Qt::Key_Down;
    case VK_HOME: return Qt::Key_Home;
    case VK_END: return Qt::Key_End;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_SHIFT: return Qt::Key_Shift;
    case VK_CONTROL: return Qt::Key_Control;
    case VK_MENU: return Qt::Key_Alt;
    default: return Key;
    }
}
}  // namespace

// Control must not be null. Text holds the characters typed, in UTF-8, and is not derived from
// Key, so a caller that wants a character inserted passes both.
void InputKey(TWinControl* Control, uint16_t Key, TShiftState Shift, const std::string& Text) {
    Control->HandleNeeded();
    QWidget* w = Control->WindowHandle()->Widget.data();
    if (!w) return;
    // A real key event, so a wrapped widget that is not swallowed the key
    // handles it as it would a typed one.
    QPointer<QWidget> alive(w);
    int qtKey = VirtualKeyToQtKey(Key, Shift);
    QKeyEvent press(QEvent::KeyPress, qtKey, Modifiers(Shift), QString::fromStdString(Text));
    QApplication::sendEvent(w, &press);
    // The press is handled before sendEvent returns and may destroy the widget, for example by
    // closing its form; the guarded pointer is then null and no release is sent.
    if (alive) {
        QKeyEvent release(QEvent::KeyRelease, qtKey, Modifiers(Shift), QString::fromStdString(Text));
        QApplication::sendEvent(w, &release);
    }
}
