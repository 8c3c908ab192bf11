// The Qt windows behind windowed controls, input routing, focus, capture,
// timers, posted messages and scroll bars.
#include "core/threads.h"
#include "windows/windowimpl.h"

#include "windows/dragdrop.h"
#include "windows/forms.h"
#include "windows/qxwidget.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cstring>


namespace {
uintptr_t MouseKeys(TShiftState s);

// The pointer's place in screen coordinates, as the last routed mouse event or SetCursorPos left
// it. GetCursorPos answers from here and not from Qt, so synthetic input moves the pointer as far
// as the controls can tell.
TPoint gCursorPos;
// The control that receives the mouse wherever the pointer is. Not owned: ForgetControl must clear
// it before the control's memory goes, as it does for gMouseControl and gLastMoveTarget.
TControl* gCapture = nullptr;
// The focused window as the controls know it. Qt keeps a focus of its own; SetWindowFocus and the
// focus events of InputTranslator keep the two in step.
TWinControl* gFocus = nullptr;
// The control that was last told the pointer entered it, with or without a window of its own; it
// is owed a CM_MOUSELEAVE.
TControl* gMouseControl = nullptr;
// Where the last mouse move went: a press that finds the pointer elsewhere
// (after a menu or a drag took the mouse away) is preceded by a move there.
TControl* gLastMoveTarget = nullptr;
TPoint gLastMovePos;
// Top-level windows from back to front: RaiseTopLevel moves a window to the end, and
// FindDragTarget searches from the end.
std::vector<TWinControl*> gTopLevel;

// Set while a window is being destroyed: Qt then moves its focus elsewhere,
// which is no focus change of ours.
int gDestroyingWindow = 0;


// Whether a control still has the window it had when a handler was called:
// the handler may have freed the control (whose widget Qt may still hold
// for a while) or made it a new window.
class TWindowWatch {
public:
    explicit TWindowWatch(TWinControl* Control)
        : FControl(Control), FWatch(Control), FWidget(WidgetOf(Control)) {}
    explicit operator bool() const { return FWatch && FWidget && WidgetOf(FControl) == FWidget.data(); }
private:
    static QWidget* WidgetOf(TWinControl* C) {
        return C && C->WindowHandle() ? C->WindowHandle()->Widget.data() : nullptr;
    }
    TWinControl* FControl;
    TComponentWatch FWatch;
    QPointer<QWidget> FWidget;
};


// The control window of a parentless control that the application put into a
// Qt layout of its own, or null.
TWindowHandle* EmbeddedWindowOf(TWinControl* Control) {
    // The layout holds the window of the outermost parent, so the search starts there. A root
    // without a handle gives null; none is created for the question.
    TControl* top = Control;
    while (top->GetParent()) top = top->GetParent();
    auto* w = static_cast<TWinControl*>(top);
    TWindowHandle* h = w->HandleAllocated() ? w->WindowHandle() : nullptr;
    return h && h->TopLevel && h->Embedded && !h->Frame ? h : nullptr;
}

// A widget of ours: a control's window, a wrapped widget or a part of one.
bool IsPlatformWidget(const QWidget* Widget);

// A window whose control has gone, waiting for Qt to finish the delivery
// that destroyed it: it takes no further input.
class QxDeafWindow : public QObject {
public:
    using QObject::QObject;
protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::ContextMenu:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
            e->accept();
            return true;
        default:
            return false;
        }
    }
};

// Posted messages and window timers of one window.
class QxReceiver : public QObject {
public:
    // Lives as a child of the widget, while H points to the handle. ~TWindowHandle clears H, so an
    // event that arrives later, when the widget's deletion was put off, finds null and is dropped.
    explicit QxReceiver(TWindowHandle* h, QObject* parent) : QObject(parent), H(h) {}
    TWindowHandle* H;
protected:
    bool event(QEvent* e) override {
        if (e->type() == TPostedMessageEvent::EventType()) {
            if (!H) return true;
            auto* m = static_cast<TPostedMessageEvent*>(e);
            TQtDelivery delivery;
            ReportExceptions([&] { H->Control->Perform(m->Msg, m->WParam, m->LParam); });
            return true;
        }
        bool result = true;
        ReportExceptions([&] { result = QObject::event(e); });
        return result;
    }
    void timerEvent(QTimerEvent* e) override {
        if (!H) return;
        auto it = H->TimersByQt.find(e->timerId());
        if (it == H->TimersByQt.end()) return;
        TQtDelivery delivery;
        H->Control->Perform(WM_TIMER, it->second, 0);
    }
};

// False for the extra buttons some mice have; the caller then routes nothing for them.
bool ToButton(Qt::MouseButton qb, TMouseButton& b) {
    switch (qb) {
    case Qt::LeftButton: b = mbLeft; return true;
    case Qt::RightButton: b = mbRight; return true;
    case Qt::MiddleButton: b = mbMiddle; return true;
    default: return false;
    }
}

// Translates a widget's Qt input into the control's messages.
struct InputTranslator {
    // Qt gave the widget the focus (a click, Tab): the window system's focus
    // follows, unless we set it ourselves or the window is going away.
    static void FocusIn(TWindowHandle* h) {
        if (h->SettingFocus || gDestroyingWindow || h->Control->IsDestroying()) return;
        SetWindowFocus(h->Control);
    }
    // Qt moved the focus from a control in an application's layout to one of
    // the application's own widgets: the control loses the focus, as it
    // would to another control. Focus going to a window of ours is handed
    // over by that window's focus-in; a popup or another active window
    // leaves the focused window as it is.
    static void FocusOut(TWindowHandle* h, Qt::FocusReason reason) {
        if (h->SettingFocus || gDestroyingWindow || h->Control->IsDestroying()) return;
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return;
        if (!EmbeddedWindowOf(h->Control) || IsPlatformWidget(QApplication::focusWidget())) return;
        if (!gFocus || !h->Control->ContainsControl(gFocus)) return;
        SetWindowFocus(nullptr);
    }
    // Tab in a control of an application's layout that does not take Tab
    // itself moves the focus along the application's focus chain (the
    // caller lets the key travel on to the parent widgets).
    static bool TabToHost(TWindowHandle* h, QKeyEvent* e) {
        if (e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab) return false;
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        if (TDragManager::Active() || !EmbeddedWindowOf(h->Control)) return false;
        TWinControl* c = h->Control;
        return c->Perform(CM_WANTSPECIALKEY, VK_TAB, 0) == 0 && (c->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB) == 0;
    }
    static bool Mouse(TWindowHandle* h, QMouseEvent* e, TMouseKind kind) {
        TMouseButton b = mbLeft;
        if (kind != TMouseKind::Move && !ToButton(e->button(), b)) return false;
        RouteMouse(h->Control, kind, b, e->globalPosition().toPoint(), e->buttons(), e->modifiers());
        return true;
    }
    static bool Key(TWindowHandle* h, QKeyEvent* e, bool release) {
        uint16_t vk = QtKeyToVirtualKey(e->key());
        QString text = e->text();
        if (!vk) {
            // A key without a virtual key of its own may still type a
            // character (an accented letter): that character arrives alone.
            if (release || (e->modifiers() & Qt::ControlModifier)) return false;
            uint32_t cp = SingleCodePoint(text.toStdString());
            if (!cp) return false;
            return RouteChar(h->Control, cp);
        }
        return RouteKey(h->Control, vk, QtShiftState(e->modifiers(), QApplication::mouseButtons()),
                        text.toStdString(), release);
    }
};

// An owner-drawn window.
class QxWindow : public QWidget {
public:
    QxWindow(TWindowHandle* h, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), H(h) {
        // With these two attributes Qt does not clear the widget before paintEvent, which copies
        // finished pixels from the surface; clearing first would flicker.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        // Qt otherwise sends moves just while a button is down, and the hover messages and hints
        // need them all the time.
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
    }
    // The application's widget that holds a parentless control's window is
    // going away with its children: the control goes with it. Its handle
    // lets go of the widget first, which is being destroyed already.
    ~QxWindow() override {
        // When the control itself ends the window, ~TWindowHandle has cleared H before the delete
        // and nothing is left to do here. The rest runs when Qt deletes the widget first.
        if (!H || !H->TopLevel || !H->Embedded || H->Control->IsDestroying()) return;
        TWinControl* control = H->Control;
        // With Widget null, ~TWindowHandle returns before it reaches its own delete, so the widget
        // is not destroyed twice.
        H->Widget = nullptr;
        H = nullptr;
        ++gDestroyingWindow;
        FreeObject(control);
        --gDestroyingWindow;
    }
    TWindowHandle* H;
    // In an application's layout a control would like its own size: the one
    // it was given before it went in, and then what the layout made it.
    QSize sizeHint() const override {
        if (H && H->TopLevel && H->Embedded) return QSize(H->Control->GetWidth(), H->Control->GetHeight());
        return QWidget::sizeHint();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!H) return;
        H->PaintNow();
        if (!H || H->Surface.isNull()) return;
        QPainter p(this);
        QRect shown = e->rect() & QRect(H->SurfaceOrigin, H->Surface.size());
        if (!shown.isEmpty()) p.drawImage(shown, H->Surface, shown.translated(-H->SurfaceOrigin));
    }
    void resizeEvent(QResizeEvent*) override {
        if (H) H->Control->SyncFromWidget();
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ParentChange && H) {
            H->Embedded = parentWidget() != nullptr;
            H->ApplyFocusPolicy();
        }
        // The host's palette changed: the whole window repaints with the
        // system colours it now gives.
        if ((e->type() == QEvent::ApplicationPaletteChange || e->type() == QEvent::PaletteChange) && H &&
            GetSysColorSource() == scsHostPalette)
            H->Control->Invalidate();
        TQtDelivery delivery;
        bool result = true;
        ReportExceptions([&] { result = QWidget::event(e); });
        return result;
    }
    void moveEvent(QMoveEvent*) override {
        if (H) H->Control->SyncFromWidget();
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (H) InputTranslator::Mouse(H, e, TMouseKind::Down);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (H) InputTranslator::Mouse(H, e, TMouseKind::Up);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (H) InputTranslator::Mouse(H, e, TMouseKind::DblClick);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (H) InputTranslator::Mouse(H, e, TMouseKind::Move);
    }
    void leaveEvent(QEvent*) override {
        if (!H) return;
        RouteMouseLeave(H->Control);
    }
    // Keys belong to the focused window alone: never passed on to the
    // parent, except Tab leaving a control in an application's layout.
    void keyPressEvent(QKeyEvent* e) override {
        if (H && InputTranslator::TabToHost(H, e)) {
            e->ignore();
            return;
        }
        if (H) InputTranslator::Key(H, e, false);
        e->accept();
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        if (H) InputTranslator::Key(H, e, true);
        e->accept();
    }
    void focusInEvent(QFocusEvent*) override {
        if (H) InputTranslator::FocusIn(H);
    }
    void focusOutEvent(QFocusEvent* e) override {
        if (H) InputTranslator::FocusOut(H, e->reason());
    }
    void wheelEvent(QWheelEvent* e) override {
        if (!H) return;
        int delta = e->angleDelta().y();
        const uintptr_t keys = MouseKeys(QtShiftState(e->modifiers(), e->buttons()));
        H->Control->Perform(WM_MOUSEWHEEL, uintptr_t(uint16_t(int16_t(delta))) << 16 | (keys & 0xFFFF),
                            MakeLParam(int(e->globalPosition().x()), int(e->globalPosition().y())));
    }
    void closeEvent(QCloseEvent* e) override {
        if (!H) return;
        if (auto* form = dynamic_cast<TCustomForm*>(H->Control)) {
            e->ignore();
            form->Close();
        }
    }
    bool focusNextPrevChild(bool) override { return false; }  // Tab is the form's business
};

// Input of wrapped Qt widgets: the control's messages first, then the widget.
class QxFilter : public QObject {
public:
    // Sits on a wrapped widget and is its child, so it goes when the widget does. H is cleared by
    // ~TWindowHandle, as in QxReceiver.
    explicit QxFilter(TWindowHandle* h, QObject* parent) : QObject(parent), H(h) {}
    TWindowHandle* H;
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        TQtDelivery delivery;
        bool result = true;
        ReportExceptions([&] { result = Filter(o, e); });
        return result;
    }

private:
    bool Filter(QObject* o, QEvent* e) {
        if (!H || !H->Widget) return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(e);
            TMouseKind kind = e->type() == QEvent::MouseButtonPress     ? TMouseKind::Down
                              : e->type() == QEvent::MouseButtonRelease ? TMouseKind::Up
                              : e->type() == QEvent::MouseButtonDblClick ? TMouseKind::DblClick
                                                                        : TMouseKind::Move;
            // A control in the form designer: its widget never sees the mouse.
            bool foreign = TDragManager::Active() || (gCapture && gCapture != H->Control) || H->Control->IsDesigning();
            QPointer<QObject> alive(o);
            TWindowHandle* h = H;
            InputTranslator::Mouse(h, me, kind);
            // A handler that freed the control leaves the widget nothing to do.
            return foreign || !alive || !H;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            QPointer<QObject> alive(o);
            bool swallowed = InputTranslator::Key(H, static_cast<QKeyEvent*>(e), e->type() == QEvent::KeyRelease) ||
                             (H && H->Control->IsDesigning());
            // The widget itself handles what was not swallowed; the key never
            // travels on to the parent window.
            if (!swallowed && alive && H) o->event(e);
            e->accept();
            return true;
        }
        case QEvent::FocusIn:
            InputTranslator::FocusIn(H);
            return false;
        case QEvent::FocusOut:
            InputTranslator::FocusOut(H, static_cast<QFocusEvent*>(e)->reason());
            return false;
        case QEvent::Leave: {
            RouteMouseLeave(H->Control);
            return false;
        }
        default:
            return false;
        }
    }
};


// Climbs from Widget through its parents. An owner-drawn window is known by its class, a wrapped
// widget by the QxFilter among its children, and a part of either, such as the edit field inside a
// spin box, by its ancestor. Null gives false.
bool IsPlatformWidget(const QWidget* Widget) {
    for (const QWidget* w = Widget; w; w = w->parentWidget()) {
        if (dynamic_cast<const QxWindow*>(w)) return true;
        for (const QObject* child : w->children())
            if (dynamic_cast<const QxFilter*>(child)) return true;
    }
    return false;
}

}  // namespace

QEvent::Type TPostedMessageEvent::EventType() {
    // Registered on first use and then kept: the sender and QxReceiver must compare the same
    // number.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// ---------------------------------------------------------------- TWindowHandle

TCanvasDevice::~TCanvasDevice() {
    // Takes the device out of the handle that records it as active; Claim and ReleaseCanvases
    // would otherwise follow a dead pointer.
    if (Claimer && Claimer->Active == this) Claimer->Active = nullptr;
    End();
}

// Makes Device the one canvas that paints on the surface. A QImage takes one active painter at a
// time, so the previous holder is ended first. Claiming again by the current holder costs nothing,
// which allows a call before each drawing.
void TWindowHandle::Claim(TCanvasDevice& Device) {
    if (Active == &Device) return;
    if (Active) {
        Active->End();
        Active->Claimer = nullptr;
    }
    Active = &Device;
    Device.Claimer = this;
}

bool TWindowHandle::GoesWithItsParent(QWidget* W) const {
    TWinControl* parent = Control->GetParent();
    return !TopLevel && parent && parent->IsDestroying() && parent->FHandle && parent->FHandle->Widget &&
           W->parentWidget() == parent->FHandle->Widget.data();
}

TWindowHandle::~TWindowHandle() {
    KillAllTimers();
    ReleaseCanvases();
    if (auto* r = dynamic_cast<QxReceiver*>(Receiver)) r->H = nullptr;
    QWidget* w = Widget.data();
    if (!w) return;
    if (auto* qx = dynamic_cast<QxWindow*>(w)) qx->H = nullptr;
    // Filters sit on parts of the widget too (a multi-line edit's viewport).
    for (const QPointer<QObject>& f : Filters)
        if (f) static_cast<QxFilter*>(f.data())->H = nullptr;
    // Windows of child controls were destroyed already; anything else goes
    // with this widget.
    ++gDestroyingWindow;
    w->hide();
    if (TQtDelivery::Active()) {
        w->setParent(nullptr);
        auto* deaf = new QxDeafWindow(w);
        w->installEventFilter(deaf);
        w->blockSignals(true);  // its control's handlers are gone
        for (QWidget* part : w->findChildren<QWidget*>()) part->installEventFilter(deaf);
        w->deleteLater();
    } else if (GoesWithItsParent(w)) {
        // Left hidden and deaf to the parent's window, which is on its way out
        // and frees its children in one pass: freed one by one, last first,
        // each would first be searched for from the front of the parent's
        // child list (the square of the count for a large form).
        w->blockSignals(true);
    } else {
        delete w;
    }
    --gDestroyingWindow;
}

void TWindowHandle::ApplyFocusPolicy() {
    if (Native || !Widget) return;
    // In an application's layout Tab reaches a tab stop through Qt's focus
    // chain; elsewhere Tab is the form's business and a click gives focus.
    bool tab = TopLevel && Embedded && !Frame && Control->GetTabStop();
    // StrongFocus adds Tab to the click. Depends on TopLevel, Embedded, Frame and the tab stop,
    // and has to be applied again when one of them changes.
    Widget->setFocusPolicy(tab ? Qt::StrongFocus : Qt::ClickFocus);
}

QSize TWindowHandle::WindowSize() const { return Widget ? Widget->size() : QSize(); }

bool TWindowHandle::LeftScrollBar() const {
    return Control->UseRightToLeftScrollBar() || (Params.ExStyle & WS_EX_LEFTSCROLLBAR);
}

// The client area in widget coordinates. A 200 by 100 widget with a border of 2, no top inset and
// a vertical bar 16 wide gives 180 by 96 at (2, 2), or at (18, 2) with the bar on the left. A
// widget too small for its border gives 0, never a negative size.
QRect TWindowHandle::ClientRect() const {
    QSize ws = WindowSize();
    const int bar = BarVisible[SB_VERT] ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    int w = ws.width() - 2 * Border - bar;
    int h = ws.height() - 2 * Border - TopInset - (BarVisible[SB_HORZ] ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    return QRect(Border + (LeftScrollBar() ? bar : 0), Border + TopInset, std::max(0, w), std::max(0, h));
}

void TWindowHandle::ReleaseCanvases() {
    // Whichever canvas holds the surface's painter now (the control's own, a
    // child without a window of its own, a canvas a handler asked for) lets
    // go of it before the surface is replaced or goes away.
    if (Active) {
        Active->End();
        Active->Claimer = nullptr;
        Active = nullptr;
    }
    if (WindowCanvas) WindowCanvas->ReleaseDevice();
    if (ClientCanvas) ClientCanvas->ReleaseDevice();
    // The control's own paint canvas draws on the surface too.
    if (TCanvas* paint = Control->MadePaintCanvas()) paint->ReleaseDevice();
}

// Empties both maps along with Qt's timers; TimersById and TimersByQt mirror each other and must
// change together.
void TWindowHandle::KillAllTimers() {
    if (Receiver)
        for (auto& [qt, id] : TimersByQt) Receiver->killTimer(qt);
    TimersById.clear();
    TimersByQt.clear();
}

void TWindowHandle::ApplyParams() {
    // The first match wins: a client edge takes precedence over a plain or static border, and
    // wrapped widgets and windows with a Frame get none.
    if (Native || Frame) Border = 0;
    else if (Params.ExStyle & WS_EX_CLIENTEDGE) Border = GetSystemMetrics(SM_CXEDGE);
    else if ((Params.Style & WS_BORDER) || (Params.ExStyle & WS_EX_STATICEDGE)) Border = 1;
    else Border = 0;
    NcInvalid = true;
    // A new window takes the control's bounds before its client area is
    // measured, so its first WM_SIZE reports the area those bounds leave.
    Control->UpdateBounds();
    // Children sit inside the client area, which may have moved.
    for (TControl* c : Control->FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->UpdateBounds();
    if (Widget) Widget->update();
}

// Places the scroll bars, drops a surface that no longer fits and reports a new client size. Runs
// after changes of size or of a bar's visibility; with nothing changed it sends no message.
void TWindowHandle::Layout() {
    if (!Widget) return;
    QSize ws = WindowSize();
    QRect client = ClientRect();
    int sb = GetSystemMetrics(SM_CXVSCROLL);
    for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
        QScrollBar* b = Bars[bar];
        if (!b) continue;
        if (!BarVisible[bar]) {
            b->hide();
            continue;
        }
        bool left = LeftScrollBar();
        if (bar == SB_VERT) {
            // Both bars keep inside the border and end where the client area does, so the corner
            // between two visible bars stays free. The vertical bar begins at Border.
            int x = left ? Border : ws.width() - Border - sb;
            b->setGeometry(x, Border, sb, client.height());
        } else {
            b->setGeometry(client.left(), ws.height() - Border - sb, client.width(), sb);
        }
        b->show();
    }
    // Reached when the window has shrunk past part of its surface. Growth needs nothing here, as
    // EnsureSurface makes a larger surface at the next paint.
    if (!Native && !Surface.isNull() && !QRect(QPoint(0, 0), ws).contains(QRect(SurfaceOrigin, Surface.size()))) {
        ReleaseCanvases();
        Surface = QImage();
        NcInvalid = true;
        Invalid = QRegion(0, 0, client.width(), client.height());
    }
    if (client.size() != LastClientSize) {
        // Stored before WM_SIZE goes out: a handler that changes scroll bars comes back into
        // Layout, and the nested call must compare with the new size or the messages would not
        // end.
        LastClientSize = client.size();
        Invalid = QRegion(0, 0, client.width(), client.height());
        NcInvalid = true;
        Widget->update();
        Control->Perform(WM_SIZE, 0, MakeLParam(client.width(), client.height()));
    }
}

// The part of the window that can be seen, in its own coordinates. It limits the surface, so a
// very tall panel in a scrolling parent needs memory for its visible rows alone.
QRect TWindowHandle::VisibleRect() const {
    if (!Widget) return QRect();
    QRect r(QPoint(0, 0), WindowSize());
    const QWidget* w = Widget.data();
    QPoint offset;  // of our window in w
    while (!w->isWindow() && w->parentWidget()) {
        offset += w->pos();
        w = w->parentWidget();
        // Shifting by -offset puts the ancestor's area into our coordinates. A child 380 by 1000
        // at (10, -300) in a 400 by 200 parent sees it at (-10, 300), which leaves rows 300 to
        // 499.
        r &= QRect(-offset, w->size());
    }
    // mapToGlobal(offset) is our corner on the screen, so the opposite shift puts the whole
    // desktop, over all its screens, into our coordinates.
    if (const QScreen* screen = w->screen()) r &= screen->virtualGeometry().translated(-w->mapToGlobal(offset));
    return r;
}

// Makes sure that the surface covers the visible part, or the whole window on request. True means
// there is a surface to draw on. May replace it, so pointers to its pixels do not survive the
// call.
bool TWindowHandle::EnsureSurface(bool Whole) {
    if (Native || !Widget) return false;
    QRect want = Whole ? QRect(QPoint(0, 0), WindowSize()) : VisibleRect();
    // Nothing is visible, so nothing is allocated; an earlier surface stays in use.
    if (want.isEmpty()) return !Surface.isNull();
    // A surface larger than needed is kept, so small moves inside a scrolling parent do not
    // allocate again.
    if (!Surface.isNull() && QRect(SurfaceOrigin, Surface.size()).contains(want)) return true;
    // Painters must end before the image under them is replaced.
    ReleaseCanvases();
    QImage fresh(want.size(), QImage::Format_RGB32);
    if (fresh.isNull()) return false;  // out of memory: nothing is drawn
    fresh.fill(ToQColor(Control->GetColor()));
    Surface = std::move(fresh);
    SurfaceOrigin = want.topLeft();
    QRect client = ClientRect();
    // The new image holds just the background colour, so frame and client area are both due for
    // painting.
    NcInvalid = true;
    Invalid = QRegion(0, 0, client.width(), client.height());
    return true;
}

void TWindowHandle::InvalidateClient(const QRect& R) {
    ++Generation;
    if (Native || !Widget) {
        if (Widget) Widget->update();
        return;
    }
    QRect client = ClientRect();
    QRect r = R.intersected(QRect(0, 0, client.width(), client.height()));
    if (r.isEmpty()) return;
    Invalid += r;
    Widget->update(r.translated(client.topLeft()));
}

void TWindowHandle::InvalidateAll() {
    ++Generation;
    if (!Widget) return;
    QRect client = ClientRect();
    Invalid = QRegion(0, 0, client.width(), client.height());
    NcInvalid = true;
    Widget->update();
}

// Sends the paint messages that are due. Painting stops a nested call when a paint handler causes
// another paint, and nothing is sent while neither frame nor client area is invalid.
void TWindowHandle::PaintNow() {
    if (Native || Painting || !Widget || !EnsureSurface()) return;
    if (!NcInvalid && Invalid.isEmpty()) return;
    Painting = true;
    TWinControl* c = Control;
    try {
        if (NcInvalid) {
            // Cleared before the message, so an invalidation made by the handler itself is kept
            // for the next paint.
            NcInvalid = false;
            c->Perform(WM_NCPAINT, 0, 0);
        }
        if (!Invalid.isEmpty()) c->Perform(WM_PAINT, 0, 0);
    } catch (...) {
        Painting = false;
        // Forgets the damage after an exception, or a handler that always fails would be called
        // and reported again with each paint.
        Invalid = QRegion();
        throw;
    }
    Painting = false;
}

void TWindowHandle::Show(const QRect& R) {
    // R is in widget coordinates. While painting, no request is needed, because paintEvent copies
    // the surface after the handlers return.
    if (Widget && !Painting) Widget->update(R);
}

// ---------------------------------------------------------------- handle creation

void InstallInputFilter(TWindowHandle* Handle, QObject* Watched) {
    auto* f = new QxFilter(Handle, Watched);
    Handle->Filters.emplace_back(f);
    Watched->installEventFilter(f);
}

QWidget* QXWidget(TWinControl* Control) { return Control ? static_cast<QWidget*>(Control->NativeWidget()) : nullptr; }

TWinControl* SurfaceControl(QObject* Object) {
    auto* qx = dynamic_cast<QxWindow*>(Object);
    return qx && qx->H ? qx->H->Control : nullptr;
}

QWidget* CreateSurfaceWidget(TWindowHandle* Handle, QWidget* Parent, Qt::WindowFlags Flags) {
    InstallAccessibleFactory();
    return new QxWindow(Handle, Parent, Flags);
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
    auto h = std::make_unique<TWindowHandle>(this);
    h->Params = Params;
    h->TopLevel = (Params.Style & WS_POPUP) || !Params.WndParent;
    QWidget* parentWidget = nullptr;
    if (!h->TopLevel && Params.WndParent && Params.WndParent->FHandle)
        parentWidget = Params.WndParent->FHandle->Widget.data();
    Qt::WindowFlags flags;
    if (h->TopLevel) {
        flags = Qt::Tool | Qt::FramelessWindowHint;
        if (Params.ExStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
        if (Params.ExStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) flags |= Qt::WindowDoesNotAcceptFocus;
    }
    // Also for controls a Qt program puts into its own layouts, with no form
    // of ours around them.
    InstallAccessibleFactory();
    auto* w = new QxWindow(h.get(), parentWidget, flags);
    if (h->TopLevel) w->setAttribute(Qt::WA_ShowWithoutActivating);
    h->Widget = w;
    FHandle = std::move(h);
}

void TWinControl::AttachWindow() {
    TWindowHandle* h = FHandle.get();
    if (!h->Receiver) h->Receiver = new QxReceiver(h, h->Widget.data());
    if (h->Native) InstallInputFilter(h, h->Widget.data());
    if (h->TopLevel) TopLevelWindows().push_back(this);
    h->Widget->setEnabled(GetEnabled());
    h->Widget->setCursor(CursorFor(GetCursor()));
    if (h->Native && !h->OwnLook) ApplyNativeLook(h->Widget.data(), *GetFont(), GetColor(), FParentColor);
    h->ApplyParams();
}

void ApplyNativeLook(QWidget* Widget, const TFont& Font, TColor Color, bool ParentColor) {
    Widget->setFont(ToQFont(Font));
    QPalette pal = Widget->palette();
    QColor text = ToQColor(Font.GetColor());
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::ButtonText, text);
    // With ParentColor the background roles keep what the widget's palette already has; the text
    // colour is set either way.
    if (!ParentColor) {
        pal.setColor(QPalette::Base, ToQColor(Color));
        pal.setColor(QPalette::Window, ToQColor(Color));
    }
    Widget->setPalette(pal);
}

// Wraps an existing Qt widget in place of creating one. The handle takes the widget over and
// deletes it in the end. Native keeps it away from the surface and the paint messages, since the
// widget paints itself.
void TWinControl::AdoptNativeWindow(void* QtWidget, const TCreateParams& Params) {
    auto h = std::make_unique<TWindowHandle>(this);
    h->Params = Params;
    h->Native = true;
    h->TopLevel = (Params.Style & WS_POPUP) || !Params.WndParent;
    // The pointer must have been a QWidget* when it was turned into void*: this cast does not
    // adjust a pointer to another base class.
    auto* w = static_cast<QWidget*>(QtWidget);
    if (!h->TopLevel && Params.WndParent && Params.WndParent->FHandle)
        w->setParent(Params.WndParent->FHandle->Widget.data());
    h->Widget = w;
    FHandle = std::move(h);
}

// ---------------------------------------------------------------- routing

std::vector<TWinControl*>& TopLevelWindows() { return gTopLevel; }

void RaiseWidget(QWidget* Widget) {
    if (!Widget) return;
    if (Widget->isWindow() && QGuiApplication::platformName() == "offscreen") return;
    Widget->raise();
}

void RaiseTopLevel(TWinControl* Window) {
    auto it = std::find(gTopLevel.begin(), gTopLevel.end(), Window);
    // A window that is not in the list is ignored and not added.
    if (it == gTopLevel.end()) return;
    gTopLevel.erase(it);
    gTopLevel.push_back(Window);
}

TControl* MouseControl() { return gMouseControl; }

TShiftState QtShiftState(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
    TShiftState s;
    if (m & Qt::ShiftModifier) s.Include(ssShift);
    if (m & Qt::ControlModifier) s.Include(ssCtrl);
    if (m & Qt::AltModifier) s.Include(ssAlt);
    if (b & Qt::LeftButton) s.Include(ssLeft);
    if (b & Qt::RightButton) s.Include(ssRight);
    if (b & Qt::MiddleButton) s.Include(ssMiddle);
    return s;
}

namespace {
// The key flags for WParam. ssDouble has no flag, as the message number tells a double click.
uintptr_t MouseKeys(TShiftState s) {
    uintptr_t k = 0;
    if (s.Contains(ssLeft)) k |= MK_LBUTTON;
    if (s.Contains(ssRight)) k |= MK_RBUTTON;
    if (s.Contains(ssMiddle)) k |= MK_MBUTTON;
    if (s.Contains(ssShift)) k |= MK_SHIFT;
    if (s.Contains(ssCtrl)) k |= MK_CONTROL;
    if (s.Contains(ssAlt)) k |= MK_ALT;
    return k;
}

// Moves the hover from one control to another. Disabled controls take part, so they cover what
// lies beneath them.
void TrackMouseControl(TPoint global) {
    TControl* under = FindDragTarget(global, true);
    if (under == gMouseControl) return;
    TControl* old = gMouseControl;
    // Changed before either message, so a handler that asks MouseControl gets the new answer.
    gMouseControl = under;
    if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
    // The leave handler may have destroyed the new control, which clears gMouseControl, or caused
    // another move; the enter message is then no longer due.
    if (under && gMouseControl == under) under->Perform(CM_MOUSEENTER, 0, 0);
}
}  // namespace

void RouteMouse(TWinControl* Window, TMouseKind Kind, TMouseButton Button, QPoint Global, Qt::MouseButtons Buttons,
                Qt::KeyboardModifiers Modifiers) {
    TPoint global(Global.x(), Global.y());
    gCursorPos = global;
    TShiftState shift = QtShiftState(Modifiers, Buttons);
    if (Kind == TMouseKind::DblClick) shift.Include(ssDouble);
    if (TDragManager::Mouse(Kind, Global, shift)) return;

    TControl* target = gCapture;
    if (!target) {
        target = Window;
        // A windowed child gets its own events; only graphic children are ours to route.
        TControl* child = Window->ControlAtPos(Window->ScreenToClient(global), false);
        if (child && !dynamic_cast<TWinControl*>(child)) target = child;
    }
    // A press hears of the pointer's place first when no move told the
    // control (the window system sends none after a popup menu closes), so
    // hover state is never stale under a press.
    if ((Kind == TMouseKind::Down || Kind == TMouseKind::DblClick) && !gCapture &&
        (target != gLastMoveTarget || global != gLastMovePos)) {
        TWindowWatch alive(Window);
        const Qt::MouseButton pressed = Button == mbLeft    ? Qt::LeftButton
                                        : Button == mbRight ? Qt::RightButton
                                                            : Qt::MiddleButton;
        RouteMouse(Window, TMouseKind::Move, Button, Global, Buttons & ~pressed, Modifiers);
        if (!alive || gCapture || TDragManager::Active()) return;
    }
    if (Kind == TMouseKind::Move) {
        gLastMoveTarget = target;
        gLastMovePos = global;
        TrackMouseControl(global);
        if (Application) Application->HintMouseMessage(target, global);
        if (!dynamic_cast<TWinControl*>(target) && Window->WindowHandle() && Window->WindowHandle()->Widget)
            Window->WindowHandle()->Widget->setCursor(CursorFor(target->GetCursor()));
    } else if (Application) {
        Application->CancelHint();
    }

    TPoint p = target->ScreenToClient(global);
    intptr_t lp = MakeLParam(p.X, p.Y);
    uintptr_t keys = MouseKeys(shift);
    uint32_t msg = WM_MOUSEMOVE;
    switch (Kind) {
    case TMouseKind::Move: msg = WM_MOUSEMOVE; break;
    case TMouseKind::Down:
        msg = Button == mbLeft ? WM_LBUTTONDOWN : Button == mbRight ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
        break;
    case TMouseKind::Up: msg = Button == mbLeft ? WM_LBUTTONUP : Button == mbRight ? WM_RBUTTONUP : WM_MBUTTONUP; break;
    case TMouseKind::DblClick:
        // A designed control's double click is the designer's, whatever its style.
        if (!target->GetControlStyle().Contains(csDoubleClicks) && !target->IsDesigning())
            msg = Button == mbLeft ? WM_LBUTTONDOWN : Button == mbRight ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
        else
            msg = Button == mbLeft ? WM_LBUTTONDBLCLK : Button == mbRight ? WM_RBUTTONDBLCLK : WM_MBUTTONDBLCLK;
        break;
    }
    TWindowWatch alive(Window);
    target->Perform(msg, keys, lp);
    if (Kind != TMouseKind::Move && alive) AccessibleInputDone(Window);
}

void RouteMouseLeave(TWinControl* Window) {
    // A control that heard the pointer leave hears where it is again with the next press.
    gLastMoveTarget = nullptr;
    TControl* c = gMouseControl;
    if (!c) return;
    // Concerns the window itself and its direct children without a window. A windowed child is
    // left out by the next test, since its own widget reports when the pointer leaves it.
    if (c != Window && c->GetParent() != Window) return;
    if (c != Window && dynamic_cast<TWinControl*>(c)) return;
    // Cleared before the message, so a handler that causes another leave does not send it twice.
    gMouseControl = nullptr;
    c->Perform(CM_MOUSELEAVE, 0, 0);
}

// Several Qt keys share one virtual key: Return and Enter, Tab and Backtab. The shift state, which
// travels separately, still tells the latter two apart.
uint16_t QtKeyToVirtualKey(int Key) {
    if (Key >= Qt::Key_A && Key <= Qt::Key_Z) return uint16_t('A' + (Key - Qt::Key_A));
    if (Key >= Qt::Key_0 && Key <= Qt::Key_9) return uint16_t('0' + (Key - Qt::Key_0));
    if (Key >= Qt::Key_F1 && Key <= Qt::Key_F24) return uint16_t(VK_F1 + (Key - Qt::Key_F1));
    switch (Key) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    default: break;
    }
    if (Key > 0 && Key < 0x7F) return uint16_t(Key);  // punctuation keeps its character code
    // Zero sends InputTranslator::Key to its other path, where the typed character may still be
    // delivered without a key.
    return 0;
}

bool RouteKey(TWinControl* Target, uint16_t VirtualKey, TShiftState Shift, const std::string& Text, bool Release) {
    if (!Target || !Target->HandleAllocated()) return false;
    if (Release) {
        TMessage m{WM_KEYUP, VirtualKey, 0, 0};
        Target->WndProc(m);
        return m.Result != 0;
    }
    if (TDragManager::Key(VirtualKey)) return true;
    if (Application) Application->CancelHint();
    TWindowWatch alive(Target);
    if (TCustomForm* form = Target->GetParentForm(); form && form->IsShortCut(VirtualKey, Shift)) return true;
    if (!alive) return true;
    // The keys a dialog handles unless the control asks for them: Tab by
    // DLGC_WANTTAB, the arrows by DLGC_WANTARROWS, Enter and Escape by
    // DLGC_WANTALLKEYS (a multi-line edit wants every key but Tab).
    intptr_t mask = 0;
    switch (VirtualKey) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_ESCAPE: mask = DLGC_WANTALLKEYS; break;
    default: break;
    }
    // A designed form's keys are the designer's: it sees Tab and the arrows
    // before the form's own focus handling would take them.
    if (mask && Target->IsDesigning())
        if (TCustomForm* form = Target->GetParentForm(); form && form->GetDesigner()) mask = 0;
    if (mask) {
        bool wanted = Target->Perform(CM_WANTSPECIALKEY, VirtualKey, 0) != 0 ||
                      (Target->Perform(WM_GETDLGCODE, 0, 0) & mask) != 0;
        if (!wanted) {
            TCustomForm* form = Target->GetParentForm();
            if (form && form->DialogKey(VirtualKey, Shift)) return true;
        }
        if (!alive) return true;
    }
    TMessage down{WM_KEYDOWN, VirtualKey, intptr_t(Shift.Bits()), 0};
    Target->WndProc(down);
    bool swallowed = down.Result != 0;
    if (!alive) return true;
    // A key that produces one character also arrives as that character, even
    // when the key-down handling swallowed the key.
    if (Text.size() == 1 && !Shift.Contains(ssCtrl)) {
        TMessage ch{WM_CHAR, uintptr_t(uint8_t(Text[0])), 0, 0};
        if (Target->HandleAllocated()) Target->WndProc(ch);
        swallowed = swallowed || ch.Result != 0;
        if (!alive) return true;
    } else if (uint32_t cp = SingleCodePoint(Text); cp && !Shift.Contains(ssCtrl)) {
        swallowed = RouteChar(Target, cp) || swallowed;
        if (!alive) return true;
    }
    AccessibleInputDone(Target);
    return swallowed;
}

// Returns the character of a text that consists of one printable code point beyond ASCII, and 0
// for anything else. The two UTF-8 bytes of an e with acute accent give 0xE9; "a" gives 0, because
// ASCII travels as WM_CHAR.
uint32_t SingleCodePoint(const std::string& Text) {
    QString s = QString::fromStdString(Text);
    QList<uint> points = s.toUcs4();
    if (points.size() != 1 || points[0] < 0x80 || !QChar::isPrint(char32_t(points[0]))) return 0;
    return points[0];
}

bool RouteChar(TWinControl* Target, uint32_t CodePoint) {
    if (!Target || !Target->HandleAllocated()) return false;
    TMessage ch{WM_UNICHAR, uintptr_t(CodePoint), 0, 0};
    Target->WndProc(ch);
    return ch.Result != 0;
}

// ---------------------------------------------------------------- focus

void SetWindowFocus(TWinControl* Control) {
    if (gFocus == Control) return;
    TWinControl* old = gFocus;
    // Changed before WM_KILLFOCUS, so that the old control's handler sees the new state and can
    // itself move the focus elsewhere.
    gFocus = Control;
    if (old && old->HandleAllocated()) old->Perform(WM_KILLFOCUS, uintptr_t(Control), 0);
    // A kill-focus handler may have chosen another window; that nested call has then done the
    // work, and going on would take the focus back. Null ends here too, with the focus cleared.
    if (gFocus != Control || !Control || !Control->HandleAllocated()) return;
    TWindowHandle* h = Control->WindowHandle();
    if (h->Widget && !h->Widget->hasFocus()) {
        // Qt answers setFocus with focus events at once. The flag makes FocusIn and FocusOut
        // ignore them, as this function sends the messages itself.
        h->SettingFocus = true;
        h->Widget->setFocus(Qt::OtherFocusReason);
        h->SettingFocus = false;
    }
    Control->Perform(WM_SETFOCUS, uintptr_t(old), 0);
}

// Drops the window from focus and stacking order without any message. SetParentWindow uses it as
// well when a top-level window becomes a child.
void ForgetWindow(TWinControl* Control) {
    if (gFocus == Control) gFocus = nullptr;
    auto it = std::find(gTopLevel.begin(), gTopLevel.end(), Control);
    if (it != gTopLevel.end()) gTopLevel.erase(it);
}

HWND GetFocus() { return gFocus; }

// ---------------------------------------------------------------- capture and cursor

TControl* GetCaptureControl() { return gCapture; }

void SetCaptureControl(TControl* Control) {
    if (gCapture == Control) return;
    TControl* old = gCapture;
    // Changed before the message, so the old control's handler already finds the new capture and
    // may set another.
    gCapture = Control;
    if (old) {
        // Null when the new capture control has no window of its own; the old one then merely
        // learns that it lost the capture.
        HWND newHandle = dynamic_cast<TWinControl*>(Control);
        old->Perform(WM_CAPTURECHANGED, 0, intptr_t(newHandle));
    }
}

HWND SetCapture(HWND Wnd) {
    // Null also when a control without a window held the capture, whereas GetCapture would name
    // that control's parent window.
    HWND old = dynamic_cast<TWinControl*>(gCapture);
    SetCaptureControl(Wnd);
    return old;
}

bool ReleaseCapture() {
    SetCaptureControl(nullptr);
    return true;
}

HWND GetCapture() {
    TControl* c = gCapture;
    while (c && !dynamic_cast<TWinControl*>(c)) c = c->GetParent();
    return static_cast<TWinControl*>(c);
}

// Clears the plain pointers to a control that is going away. No leave or capture message is sent,
// because the control can no longer handle one.
void ForgetControl(TControl* Control) {
    if (gCapture == Control) gCapture = nullptr;
    if (gMouseControl == Control) gMouseControl = nullptr;
    if (gLastMoveTarget == Control) gLastMoveTarget = nullptr;
    TDragManager::ControlDestroyed(Control);
}

bool GetCursorPos(TPoint& P) {
    P = gCursorPos;
    return true;
}

bool SetCursorPos(int X, int Y) {
    // Stored in any case, so GetCursorPos returns the new place at once, also offscreen, where
    // Qt's cursor is not moved.
    gCursorPos = TPoint(X, Y);
    if (QGuiApplication::platformName() != "offscreen") QCursor::setPos(X, Y);
    return true;
}

QCursor CursorFor(TCursor Cursor) {
    if (Screen) {
        // A shape that the Screen object holds for this number comes before the built-in ones, so
        // a program can replace a standard cursor. The pointer must refer to a QCursor.
        if (const void* shape = Screen->CursorShape(Cursor)) return *static_cast<const QCursor*>(shape);
    }
    switch (Cursor) {
    case crNone: return QCursor(Qt::BlankCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS: return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE: return QCursor(Qt::SizeHorCursor);
    case crUpArrow: return QCursor(Qt::UpArrowCursor);
    case crHourGlass: return QCursor(Qt::WaitCursor);
    case crDrag: return QCursor(Qt::DragMoveCursor);
    case crNoDrop:
    case crNo: return QCursor(Qt::ForbiddenCursor);
    case crHSplit: return QCursor(Qt::SplitHCursor);
    case crVSplit: return QCursor(Qt::SplitVCursor);
    case crMultiDrag: return QCursor(Qt::DragCopyCursor);
    case crAppStart: return QCursor(Qt::BusyCursor);
    case crHelp: return QCursor(Qt::WhatsThisCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    default: return QCursor(Qt::ArrowCursor);
    }
}

// ---------------------------------------------------------------- finding windows

TControl* FindDragTarget(TPoint ScreenPoint, bool AllowDisabled) {
    // From front to back: the first visible window that contains the point decides, and those
    // behind it are not looked at.
    for (auto it = gTopLevel.rbegin(); it != gTopLevel.rend(); ++it) {
        TWinControl* w = *it;
        if (!w->HandleAllocated() || !w->WindowHandle()->Widget || !w->WindowHandle()->Widget->isVisible()) continue;
        if (!AllowDisabled && !w->GetEnabled()) continue;
        TPoint p = w->ScreenToClient(ScreenPoint);
        TWindowHandle* h = w->WindowHandle();
        QRect cr = h->ClientRect();
        // The whole window in client coordinates, like p. With a border of 2 it begins at (-2,
        // -2), so a point on the border still hits the window.
        QRect whole(-cr.left(), -cr.top(), h->WindowSize().width(), h->WindowSize().height());
        if (!whole.contains(p.X, p.Y)) continue;
        TControl* c = w;
        // Goes down one level at a time to the innermost child. It stops at a control without a
        // window, which has no children, or where no child lies under the point; the window itself
        // is then the answer.
        for (;;) {
            auto* wc = dynamic_cast<TWinControl*>(c);
            if (!wc) break;
            TControl* child = wc->ControlAtPos(wc->ScreenToClient(ScreenPoint), AllowDisabled);
            if (!child) break;
            c = child;
        }
        return c;
    }
    return nullptr;
}

HWND WindowFromPoint(TPoint ScreenPoint) {
    TControl* c = FindDragTarget(ScreenPoint, true);
    while (c && !dynamic_cast<TWinControl*>(c)) c = c->GetParent();
    return static_cast<TWinControl*>(c);
}

// A window handle is the control's pointer, so there is nothing to look up.
TControl* FindControl(HWND Handle) { return Handle; }

bool IsWindowVisible(HWND Wnd) {
    return Wnd && Wnd->HandleAllocated() && Wnd->WindowHandle()->Widget && Wnd->WindowHandle()->Widget->isVisible();
}

// ---------------------------------------------------------------- timers and messages

bool SetTimer(HWND Wnd, uintptr_t Identifier, uint32_t Elapse) {
    if (!Wnd || !Wnd->HandleAllocated()) return false;
    TWindowHandle* h = Wnd->WindowHandle();
    // A timer set again under the same identifier replaces the old one; otherwise both would run
    // and one could no longer be stopped by name.
    KillTimer(Wnd, Identifier);
    // At least one millisecond: Qt fires a timer of 0 each time the event loop has nothing else to
    // do.
    int qt = h->Receiver->startTimer(int(std::max<uint32_t>(Elapse, 1)));
    if (!qt) return false;
    h->TimersById[Identifier] = qt;
    // One map serves KillTimer, which knows the identifier, the other timerEvent, which knows Qt's
    // id.
    h->TimersByQt[qt] = Identifier;
    return true;
}

bool KillTimer(HWND Wnd, uintptr_t Identifier) {
    if (!Wnd || !Wnd->HandleAllocated()) return false;
    TWindowHandle* h = Wnd->WindowHandle();
    auto it = h->TimersById.find(Identifier);
    if (it == h->TimersById.end()) return false;
    h->Receiver->killTimer(it->second);
    h->TimersByQt.erase(it->second);
    h->TimersById.erase(it);
    return true;
}

bool PostMessage(HWND Wnd, uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
    if (!Wnd || !Wnd->HandleAllocated()) return false;
    // Goes to the receiver, not to the widget, and Qt owns the event from here on. Qt discards
    // events still waiting for an object when that object is destroyed, so no message reaches a
    // dead window.
    QCoreApplication::postEvent(Wnd->WindowHandle()->Receiver, new TPostedMessageEvent(Msg, WParam, LParam));
    return true;
}

intptr_t SendMessage(HWND Wnd, uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
    if (!Wnd || !Wnd->HandleAllocated()) return 0;
    return Wnd->Perform(Msg, WParam, LParam);
}

void ProcessPostedMessages() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Carries out the deletions that ~TWindowHandle put off, which processEvents leaves waiting
    // for the main loop. Do not call this function from a handler whose own widget may be among
    // them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CheckSynchronize(0);
}

bool InvalidateRect(HWND Wnd, const TRect* R, bool Erase) {
    if (!Wnd || !Wnd->HandleAllocated()) return false;
    Wnd->InvalidateRect(R, Erase);
    return true;
}

bool UpdateWindow(HWND Wnd) {
    if (!Wnd || !Wnd->HandleAllocated()) return false;
    Wnd->Update();
    return true;
}

// ---------------------------------------------------------------- scroll bars

namespace {
// Translates Qt's slider actions. The vertical names serve both bars because the horizontal codes
// have equal values; -1 stands for an action that sends nothing.
int ScrollCode(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return -1;
    }
}

void SendScroll(TWindowHandle* h, int bar, int code, int pos) {
    uint32_t msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    // The message has room for 16 bits of position: 70000 arrives as 4464. A control with a longer
    // range reads nTrackPos through GetScrollInfo.
    h->Control->Perform(msg, uintptr_t(uint16_t(code)) | (uintptr_t(uint16_t(pos)) << 16), 0);
}

// Applies the stored information to the Qt scroll bar without it talking back.
void SyncBar(TWindowHandle* h, int bar) {
    QScrollBar* b = h->Bars[bar];
    if (!b) return;
    const TScrollInfo& i = h->Info[bar];
    // While this is set, the bar's signal handler returns at once, so a change made by the program
    // is not reported as the user's.
    h->ApplyingBar = true;
    const int64_t page = i.nPage;
    // Qt's maximum is the last position of the thumb's start, while nMax is the last line shown. A
    // range of 0 to 99 with a page of 10 gives 90. Never below nMin, and in 64 bits because the
    // difference may not fit in 32.
    const int max = int(std::max<int64_t>(i.nMin, int64_t(i.nMax) - std::max<int64_t>(page - 1, 0)));
    b->setRange(i.nMin, max);
    b->setPageStep(int(std::clamp<int64_t>(page, 1, INT32_MAX)));
    b->setSingleStep(1);
    b->setSliderPosition(i.nPos);
    b->setValue(i.nPos);
    h->ApplyingBar = false;
}

// Creates the bar on first use, hidden, as a child of the widget. Layout shows it once BarVisible
// says so.
QScrollBar* EnsureBar(TWindowHandle* h, int bar) {
    if (h->Bars[bar]) return h->Bars[bar];
    auto* b = new QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, h->Widget.data());
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    h->Bars[bar] = b;
    QObject::connect(b, &QAbstractSlider::actionTriggered, b, [h, b, bar](int action) {
        if (h->ApplyingBar) return;
        int code = ScrollCode(action);
        if (code < 0) return;
        // Qt emits actionTriggered after moving the slider position but before changing the value,
        // so the step can be read here and still be taken back.
        int pos = b->sliderPosition();
        h->Info[bar].nTrackPos = pos;
        if (code != SB_THUMBTRACK) {
            // The window decides the position, as the window system's bars do.
            h->ApplyingBar = true;
            // An arrow click at 20 moves the slider to 21. The control is told SB_LINEDOWN while
            // the slider returns to 20, and it moves when the control sets the new position. A
            // dragged thumb is exempt and stays under the pointer.
            b->setSliderPosition(h->Info[bar].nPos);
            h->ApplyingBar = false;
        }
        ReportExceptions([&] { SendScroll(h, bar, code, pos); });
    });
    // The end of a drag: first the final position, then the end code, in the order a scroll
    // handler expects.
    QObject::connect(b, &QAbstractSlider::sliderReleased, b, [h, b, bar] {
        int pos = b->sliderPosition();
        ReportExceptions([&] {
            SendScroll(h, bar, SB_THUMBPOSITION, pos);
            SendScroll(h, bar, SB_ENDSCROLL, 0);
        });
    });
    return b;
}
}  // namespace

int SetScrollInfo(HWND Wnd, int Bar, const TScrollInfo& Info, bool Redraw) {
    if (!Wnd || !Wnd->HandleAllocated() || (Bar != SB_HORZ && Bar != SB_VERT)) return 0;
    TWindowHandle* h = Wnd->WindowHandle();
    TScrollInfo& i = h->Info[Bar];
    // Just the fields named in fMask are taken over; the others keep their stored values.
    if (Info.fMask & SIF_RANGE) {
        i.nMin = Info.nMin;
        i.nMax = Info.nMax;
    }
    if (Info.fMask & SIF_PAGE) i.nPage = Info.nPage;
    if (Info.fMask & SIF_POS) i.nPos = Info.nPos;
    // In 64 bits: a range may span the whole of int32.
    const int64_t range = int64_t(i.nMax) - i.nMin + 1;
    // A page cannot be larger than the range, and a reversed range leaves a page of 0.
    if (int64_t(i.nPage) > std::max<int64_t>(range, 0)) i.nPage = uint32_t(std::max<int64_t>(range, 0));
    const int64_t maxPos = int64_t(i.nMax) - std::max<int64_t>(int64_t(i.nPage) - 1, 0);
    // The last position still shows a full page: with 0 to 99 and a page of 10, position 95
    // becomes 90. The inner max keeps the upper limit from falling below nMin, which clamp
    // requires.
    i.nPos = int32_t(std::clamp<int64_t>(i.nPos, i.nMin, std::max<int64_t>(i.nMin, maxPos)));
    // Whether there is nothing to scroll. With a page, the page must cover the range (0 to 9 with
    // a page of 10); without one, the range must be a single position or empty.
    bool fits = i.nPage > 0 ? int64_t(i.nPage) >= range : i.nMax <= i.nMin;
    // SIF_DISABLENOSCROLL keeps a bar that is not needed in place, greyed out, so the client area
    // does not change its width.
    bool visible = !fits || (Info.fMask & SIF_DISABLENOSCROLL);
    QScrollBar* b = EnsureBar(h, Bar);
    b->setEnabled(!fits);
    SyncBar(h, Bar);
    if (visible != h->BarVisible[Bar]) {
        // Stored before Layout, whose WM_SIZE may lead the control to set its scroll information
        // again; the nested call then finds the bar as it should be.
        h->BarVisible[Bar] = visible;
        h->NcInvalid = true;
        h->Layout();
    }
    (void)Redraw;
    // The position after clamping, which may differ from the one asked for.
    return i.nPos;
}

bool GetScrollInfo(HWND Wnd, int Bar, TScrollInfo& Info) {
    if (!Wnd || !Wnd->HandleAllocated() || (Bar != SB_HORZ && Bar != SB_VERT)) return false;
    const TScrollInfo& i = Wnd->WindowHandle()->Info[Bar];
    // An empty mask asks for everything.
    uint32_t mask = Info.fMask ? Info.fMask : SIF_ALL;
    if (mask & SIF_RANGE) {
        Info.nMin = i.nMin;
        Info.nMax = i.nMax;
    }
    if (mask & SIF_PAGE) Info.nPage = i.nPage;
    if (mask & SIF_POS) Info.nPos = i.nPos;
    if (mask & SIF_TRACKPOS) Info.nTrackPos = i.nTrackPos;
    return true;
}

int SetScrollPos(HWND Wnd, int Bar, int Pos, bool Redraw) {
    if (!Wnd || !Wnd->HandleAllocated()) return 0;
    // Returns the position before the change, unlike SetScrollInfo, which returns the new one.
    int old = GetScrollPos(Wnd, Bar);
    TScrollInfo i;
    i.fMask = SIF_POS;
    i.nPos = Pos;
    SetScrollInfo(Wnd, Bar, i, Redraw);
    return old;
}

int GetScrollPos(HWND Wnd, int Bar) {
    if (!Wnd || !Wnd->HandleAllocated() || (Bar != SB_HORZ && Bar != SB_VERT)) return 0;
    return Wnd->WindowHandle()->Info[Bar].nPos;
}

// Sets the visibility directly. It lasts until the next SetScrollInfo for that bar, which works it
// out again from range and page.
bool ShowScrollBar(HWND Wnd, int Bar, bool Show) {
    if (!Wnd || !Wnd->HandleAllocated()) return false;
    TWindowHandle* h = Wnd->WindowHandle();
    for (int b = SB_HORZ; b <= SB_VERT; ++b) {
        if (Bar != b && Bar != SB_BOTH) continue;
        EnsureBar(h, b);
        if (h->BarVisible[b] != Show) {
            h->BarVisible[b] = Show;
            h->NcInvalid = true;
        }
    }
    h->Layout();
    return true;
}

namespace {

// Moves the pixels of Source by (DX, DY) within the image, in one pass: rows
// are taken in the order that reads each before it is overwritten. Pixels
// that would come from or go to outside the image are not moved.
void MovePixels(QImage& Image, const QRect& Source, int DX, int DY) {
    // Keeps the pixels that lie inside the image both before and after the move. With 100 rows and
    // a DY of -10 these are rows 10 to 99.
    const QRect s = Source & Image.rect() & Image.rect().translated(-DX, -DY);
    if (s.isEmpty()) return;
    if (Image.depth() != 32) {
        const QImage moved = Image.copy(s);
        QPainter p(&Image);
        p.drawImage(s.translated(DX, DY), moved);
        return;
    }
    const size_t bytes = size_t(s.width()) * 4;
    auto row = [&](int Y) {
        const uchar* from = Image.constScanLine(Y) + size_t(s.left()) * 4;
        uchar* to = Image.scanLine(Y + DY) + size_t(s.left() + DX) * 4;
        // For a purely horizontal move, source and target overlap within the same row, which
        // memmove allows and memcpy does not.
        std::memmove(to, from, bytes);
    };
    if (DY > 0)
        for (int y = s.bottom(); y >= s.top(); --y) row(y);
    else
        for (int y = s.top(); y <= s.bottom(); ++y) row(y);
}

}  // namespace

bool ScrollWindow(HWND Wnd, int DX, int DY, const TRect* Rect, const TRect* ClipRect) {
    if (!Wnd || !Wnd->HandleAllocated()) return false;
    TWindowHandle* h = Wnd->WindowHandle();
    // A wrapped widget has no surface whose pixels could be moved, so it is painted anew as a
    // whole.
    if (h->Native) {
        h->Widget->update();
        return true;
    }
    QRect client = h->ClientRect();
    QRect area = Rect ? ToQRect(*Rect) : QRect(0, 0, client.width(), client.height());
    if (ClipRect) area &= ToQRect(*ClipRect);
    area &= QRect(0, 0, client.width(), client.height());
    if (area.isEmpty()) return true;
    // Ends any painter on the surface before its pixels are changed directly.
    h->ReleaseCanvases();
    // The pixels that stay inside the area. In a client area of 100 rows with a DY of -10 these
    // are rows 10 to 99, which move to 0 to 89 and leave 90 to 99 to be painted.
    QRect src = area.translated(-DX, -DY) & area;
    if (!h->Surface.isNull()) MovePixels(h->Surface, src.translated(h->SurfacePoint(client.topLeft())), DX, DY);
    // The strip the move uncovered is painted anew, and so is what came from
    // outside the surface, which held no pixels there.
    QRegion uncovered = QRegion(area) - QRegion(src.translated(DX, DY));
    // The surface's extent in client coordinates. It may cover less than the client area, as it
    // follows what is visible.
    const QRect held(h->SurfaceOrigin - client.topLeft(), h->Surface.size());
    uncovered += QRegion(src.translated(DX, DY)) - QRegion((src & held).translated(DX, DY));
    // Parts already waiting to be painted travel with their outdated pixels; otherwise those would
    // stay on the screen at their new place.
    h->Invalid = h->Invalid.translated(DX, DY) + uncovered;
    h->Widget->update(area.translated(client.topLeft()));
    return true;
}

// ---------------------------------------------------------------- window position

bool SetWindowPos(HWND Wnd, HWND InsertAfter, int X, int Y, int CX, int CY, uint32_t Flags) {
    if (!Wnd) return false;
    Wnd->HandleNeeded();
    TWindowHandle* h = Wnd->WindowHandle();
    // Starts from the present bounds, so SWP_NOMOVE and SWP_NOSIZE can each leave their half
    // unchanged.
    int l = Wnd->GetLeft(), t = Wnd->GetTop(), w = Wnd->GetWidth(), hh = Wnd->GetHeight();
    if (!(Flags & SWP_NOMOVE)) {
        l = X;
        t = Y;
    }
    if (!(Flags & SWP_NOSIZE)) {
        w = CX;
        hh = CY;
    }
    Wnd->SetBounds(l, t, w, hh);
    if (!(Flags & SWP_NOZORDER) && h->Widget) {
        // InsertAfter is compared with HWND_TOPMOST alone; with another value the window is simply
        // raised to the front.
        if (InsertAfter == HWND_TOPMOST && h->TopLevel) h->Widget->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        RaiseWidget(h->Widget.data());
        if (h->TopLevel) RaiseTopLevel(Wnd);
    }
    // After the bounds are set, so the window appears in its final place.
    if (Flags & SWP_SHOWWINDOW) ShowWindow(Wnd, (Flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (Flags & SWP_HIDEWINDOW) ShowWindow(Wnd, SW_HIDE);
    return true;
}

bool ShowWindow(HWND Wnd, int Cmd) {
    if (!Wnd) return false;
    Wnd->HandleNeeded();
    TWindowHandle* h = Wnd->WindowHandle();
    if (!h->Widget) return false;
    // The return value tells whether the window was visible before, not whether the call
    // succeeded.
    bool was = h->Widget->isVisible();
    if (Cmd == SW_HIDE) {
        h->Widget->hide();
    } else {
        if (Cmd == SW_SHOWNA || Cmd == SW_SHOWNOACTIVATE) h->Widget->setAttribute(Qt::WA_ShowWithoutActivating);
        h->Widget->show();
        if (h->TopLevel) {
            // Qt's stacking and our own list are raised together, since FindDragTarget relies on
            // the list.
            RaiseWidget(h->Widget.data());
            RaiseTopLevel(Wnd);
        }
    }
    return was;
}

bool SetParentWindow(HWND Child, HWND NewParent) {
    if (!Child || !Child->HandleAllocated()) return false;
    TWindowHandle* h = Child->WindowHandle();
    QWidget* w = h->Widget.data();
    // Qt hides a widget when its parent changes, so the state is remembered here and restored at
    // the end.
    bool visible = w->isVisible();
    if (!NewParent) {
        if (h->TopLevel) return true;
        // The place on the screen, worked out while the old parent still applies, so a detached
        // window stays where the user sees it.
        TPoint origin = Child->GetParent() ? Child->GetParent()->ClientToScreen(TPoint(Child->GetLeft(), Child->GetTop()))
                                           : TPoint(Child->GetLeft(), Child->GetTop());
        Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
        if (h->Params.ExStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
        if (h->Params.ExStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) flags |= Qt::WindowDoesNotAcceptFocus;
        w->setParent(nullptr, flags);
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        h->TopLevel = true;
        TopLevelWindows().push_back(Child);
        Child->SetBounds(origin.X, origin.Y, Child->GetWidth(), Child->GetHeight());
    } else {
        if (!NewParent->HandleAllocated()) return false;
        w->setParent(NewParent->WindowHandle()->Widget.data(), Qt::Widget);
        h->TopLevel = false;
        // Takes the child out of the top-level list, where mouse searches would find it as a
        // window of its own; its focus is dropped too.
        ForgetWindow(Child);
        Child->SetBounds(Child->GetLeft(), Child->GetTop(), Child->GetWidth(), Child->GetHeight());
    }
    if (visible) w->show();
    return true;
}

// ---------------------------------------------------------------- window canvas

TCanvas* GetWindowCanvas(HWND Wnd) {
    if (!Wnd || !Wnd->HandleAllocated()) return nullptr;
    TWindowHandle* h = Wnd->WindowHandle();
    if (h->Native) return nullptr;
    // One painter at a time on the surface: the client canvas lets go first.
    h->ReleaseCanvases();
    if (!h->WindowCanvas) {
        h->WindowCanvas = std::make_unique<TCanvas>();
        TCanvasDevice& d = h->WindowCanvas->Device();
        d.Prepare = [h](TCanvasDevice& dev) {
            if (!h->SurfaceReady()) {
                if (dev.Target) dev.Retarget(nullptr);
                return;
            }
            QPoint origin = h->SurfacePoint(QPoint(0, 0));
            if (dev.Target != &h->Surface || dev.Origin != origin) dev.Retarget(&h->Surface, origin);
            h->Claim(dev);
        };
        d.Drawn = [h](const QRect& r) { h->Show(r); };
    }
    return h->WindowCanvas.get();
}

void ReleaseWindowCanvas(HWND Wnd, TCanvas* Canvas) {
    // Ends the painting but does not delete the canvas, which belongs to the handle and serves the
    // next call.
    if (Canvas) Canvas->ReleaseDevice();
    if (Wnd && Wnd->HandleAllocated() && Wnd->WindowHandle()->Widget) Wnd->WindowHandle()->Widget->update();
}

int DragThreshold() { return 5; }

void ReportCurrentException() {
    try {
        // Throws the exception in progress again to learn its type, so this must be called from
        // inside a catch block; elsewhere a bare throw ends the program.
        throw;
    } catch (const std::exception& E) {
        if (Application) Application->HandleException(E);
    } catch (...) {
        if (Application) Application->HandleException(Exception("Unknown error"));
    }
}
