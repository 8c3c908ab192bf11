// Private to the platform: the Qt window behind a windowed control, and the
// routing of Qt input into the controls' message path.
#pragma once

#include "graphics/qtplatform.h"
#include "windows/controls.h"

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QScrollBar;

// Marks Qt delivering an event to a widget of ours (or to anything, from the
// application's notify). Qt keeps plain pointers to the receiver and its
// parents for the whole delivery (a right press is followed by a context
// menu event to the same receiver), so a window destroyed meanwhile is only
// hidden and let go of, and deleted once the event loop has it back.
struct TQtDelivery {
    TQtDelivery() { ++Depth; }
    ~TQtDelivery() { --Depth; }
    TQtDelivery(const TQtDelivery&) = delete;
    TQtDelivery& operator=(const TQtDelivery&) = delete;
    static bool Active() { return Depth > 0; }
private:
    static inline int Depth = 0;
};

// An exception that leaves a handler must never unwind through Qt's frames
// (their cleanups would not run) nor reach Qt's event loop (a host's
// QApplication has no notify of ours to catch it). Every call from Qt into
// the controls' code, an event or a signal, runs its body through
// ReportExceptions, which shows what it raised the application's way.
// False when Body threw.
void ReportCurrentException();  // inside a catch block
template <class F> bool ReportExceptions(F&& Body) {
    try {
        Body();
        return true;
    } catch (...) {
        ReportCurrentException();
    }
    return false;
}

struct TPaintRegion {
    QRegion R;
};

enum class TMouseKind { Move, Down, Up, DblClick };

// The window of a windowed control. Owner-drawn windows keep a surface: an
// image of the window (border and client area) that paint messages draw into
// and that is shown on the screen in one copy. It is made when something is
// first drawn, and covers only the part of the window that can be seen
// (inside its parents and the screen), so a window of the largest size costs
// no more than its visible part. Wrapped windows are Qt widgets that paint
// themselves (buttons, edits, ...).
struct TWindowHandle {
    explicit TWindowHandle(TWinControl* Control) : Control(Control) {}
    ~TWindowHandle();
    bool GoesWithItsParent(QWidget* W) const;

    TWinControl* Control;
    QPointer<QWidget> Widget;
    QObject* Receiver = nullptr;  // posted messages and timers; child of Widget
    // The input filters on the widget and its parts (a multi-line edit's
    // viewport), told when the window goes.
    std::vector<QPointer<QObject>> Filters;
    bool Native = false;
    // A native window whose control gives it its font and colours itself,
    // all at once: the generic native look would only set them twice.
    bool OwnLook = false;
    bool TopLevel = false;
    // A top-level window that the application put inside a widget of its own
    // (a layout of its own window): its place comes from that widget.
    bool Embedded = false;
    bool Frame = false;  // top-level window decorated by the window system (forms)
    TCreateParams Params;
    int Border = 0;
    // Space at the top of the widget that is not client area (a form's menu bar).
    int TopInset = 0;

    // Scroll bars of the window itself.
    QScrollBar* Bars[2] = {nullptr, nullptr};
    TScrollInfo Info[2];
    bool BarVisible[2] = {false, false};
    bool ApplyingBar = false;

    QImage Surface;
    QPoint SurfaceOrigin;  // window coordinates of the surface's first pixel
    QRegion Invalid;  // client coordinates
    // Counts the invalidations: whatever a control shows differently it
    // invalidates, so a description taken before is stale once this moved.
    uint64_t Generation = 0;
    bool NcInvalid = true;
    bool Painting = false;
    QSize LastClientSize{-1, -1};
    std::map<uintptr_t, int> TimersById;
    std::map<int, uintptr_t> TimersByQt;
    std::unique_ptr<TCanvas> WindowCanvas;
    TCanvas* ClientCanvas = nullptr;  // the control's own canvas, bound to the surface
    // The canvas device drawing on the surface now: a surface takes one
    // painter at a time, so a canvas about to draw claims it first.
    TCanvasDevice* Active = nullptr;
    void Claim(TCanvasDevice& Device);
    bool SettingFocus = false;
    // Follows Embedded and the control's TabStop.
    void ApplyFocusPolicy();

    // The client area inside the widget.
    QRect ClientRect() const;
    // The vertical bar sits on the left: right-to-left scroll-bar mode, or
    // the left-scroll-bar style.
    bool LeftScrollBar() const;
    QSize WindowSize() const;
    // Applies the style of Params: border, scroll bars, window flags.
    void ApplyParams();
    // Places scroll bars, lets go of a surface of the old size, delivers
    // WM_SIZE when the client size changed.
    void Layout();
    // The part of the window (window coordinates) that can be seen.
    QRect VisibleRect() const;
    // Makes sure the surface covers the visible part, or the whole window
    // when Whole is set; a new surface is painted afresh. False when there is
    // nothing to draw on.
    bool EnsureSurface(bool Whole = false);
    // EnsureSurface for a canvas about to draw. A paint made the surface
    // ready when it began, and nothing in it moves the window: drawing calls
    // within it do not ask again (the visible part costs a walk up the
    // parents and a screen query, a third of a repaint when asked per line).
    bool SurfaceReady() { return Painting ? !Surface.isNull() : EnsureSurface(); }
    // Where a canvas drawing at Offset (window coordinates) puts its origin
    // on the surface.
    QPoint SurfacePoint(QPoint Offset) const { return Offset - SurfaceOrigin; }
    void InvalidateClient(const QRect& R);
    void InvalidateAll();
    // Draws what is invalid into the surface.
    void PaintNow();
    // Shows surface pixels (target coordinates) without repainting them.
    void Show(const QRect& R);
    void ReleaseCanvases();
    void KillAllTimers();
};

// An owner-drawn window's widget for a handle.
QWidget* CreateSurfaceWidget(TWindowHandle* Handle, QWidget* Parent, Qt::WindowFlags Flags);


// Puts the owner-drawn windows' accessibility factory in place (once).
void InstallAccessibleFactory();

// The control of an owner-drawn window's widget, else none.
TWinControl* SurfaceControl(QObject* Object);

// Routes a wrapped widget's (or one of its parts') input into the control's messages.
void InstallInputFilter(TWindowHandle* Handle, QObject* Watched);

// What the standard controls layer plugs into the forms when it loads: a
// form's menu bar (a QMenuBar*) filled from its main menu, the shortcuts of
// its main menu and of its action lists, and the error box shown for an
// exception that left an event handler.
extern void (*GMenuBarHook)(void* QtMenuBar, TComponent* Menu);
extern bool (*GMenuShortCutHook)(TComponent* Menu, uint16_t Key, TShiftState Shift);
extern bool (*GActionShortCutHook)(TCustomForm* Form, uint16_t Key, TShiftState Shift);
extern void (*GShowExceptionHook)(const std::exception& E);

// A posted window message.
class TPostedMessageEvent : public QEvent {
public:
    static QEvent::Type EventType();
    TPostedMessageEvent(uint32_t Msg, uintptr_t WParam, intptr_t LParam)
        : QEvent(EventType()), Msg(Msg), WParam(WParam), LParam(LParam) {}
    uint32_t Msg;
    uintptr_t WParam;
    intptr_t LParam;
};

// Input routing, shared by real Qt events and the test toolkit.
void RouteMouse(TWinControl* Window, TMouseKind Kind, TMouseButton Button, QPoint Global, Qt::MouseButtons Buttons,
                Qt::KeyboardModifiers Modifiers);
void RouteMouseLeave(TWinControl* Window);
// Returns true when the key was swallowed (a wrapped widget must not see it).
bool RouteKey(TWinControl* Target, uint16_t VirtualKey, TShiftState Shift, const std::string& Text, bool Release);
// The code point of a text that is one printable character beyond ASCII, else 0.
uint32_t SingleCodePoint(const std::string& Text);
// Delivers a typed character beyond ASCII; true when the control swallowed it.
bool RouteChar(TWinControl* Target, uint32_t CodePoint);
uint16_t QtKeyToVirtualKey(int Key);
TShiftState QtShiftState(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);

// Window focus (the window system's SetFocus): kill-focus to the old window,
// set-focus to the new one.
void SetWindowFocus(TWinControl* Control);
void ForgetWindow(TWinControl* Control);
// A control going away: drops the capture, the hover state and any drag it runs.
void ForgetControl(TControl* Control);
TControl* MouseControl();

// The wrapped Qt widget of a control, when it has its window and it is of that kind.
template <class W> W* NativeWidgetOf(TWinControl* Control) {
    return Control->HandleAllocated() ? dynamic_cast<W*>(Control->WindowHandle()->Widget.data()) : nullptr;
}

// Font, text colour and (unless taken from the parent) background of a wrapped widget.
void ApplyNativeLook(QWidget* Widget, const TFont& Font, TColor Color, bool ParentColor);

// Brings a widget to the front (top-level windows only where the window
// system supports it).
void RaiseWidget(QWidget* Widget);

// Top-level windows in z order (last is topmost).
std::vector<TWinControl*>& TopLevelWindows();
void RaiseTopLevel(TWinControl* Window);

// The cursor shape for a control's cursor number.
QCursor CursorFor(TCursor Cursor);

// The drag manager's side of the input routing.
class TDragManager {
public:
    static bool Active();
    static void Begin(TControl* Control, bool Immediate, int Threshold);
    // Returns true when the drag manager took the message.
    static bool Mouse(TMouseKind Kind, QPoint Global, TShiftState Shift);
    static bool Key(uint16_t VirtualKey);
    static void Cancel();
    // Ends the running drag, dropping on the current target when Drop is set.
    static void End(bool Drop);
    static void ControlDestroyed(TControl* Control);
    static TControl* Source();
    static TDragObject* Object();
    static bool Dragging();  // past the threshold
};

