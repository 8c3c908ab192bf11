// Forms, the application object, the screen and application hints.
#include "windows/forms.h"

#include "core/resources.h"
#include "core/threads.h"
#include "filer/filer.h"
#include "windows/platform.h"
#include "windows/windowimpl.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenuBar>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>

// Wraps top-level windows in Qt widgets and runs the application loop, hint timing and the
// screen's list of forms and cursors. Constructing a form creates the two globals if needed,
// registers it with Screen and makes its window; AfterConstruction then reads its resource and
// fires OnCreate. Showing, closing and modal loops go through SetVisible, Close and ShowModal,
// which cooperate through FModal and FModalResult. Run shows the main form and pumps Qt events
// until the program terminates or that form is hidden, doing idle work before each sleep. Features
// outside the core, such as menus, actions and exception dialogs, are reached through global
// function pointers.
TApplication* Application = nullptr;
TScreen* Screen = nullptr;

// Makes whichever global is still null, so repeated calls are harmless. The form constructor calls
// this before it dereferences Screen.
void EnsureApplication() {
    if (!Screen) Screen = new TScreen(nullptr);
    if (!Application) Application = new TApplication(nullptr);
}

// Copies between two scroll bar objects. Any other source, null included, fails the cast and is
// left to the base class.
void TControlScrollBar::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TControlScrollBar*>(Source)) {
        Tracking = s->Tracking;
        Visible = s->Visible;
        Range = s->Range;
        Position = s->Position;
        return;
    }
    TPersistent::Assign(Source);
}

// ---------------------------------------------------------------- TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    EnsureApplication();
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // Goes straight to the base version: the form's own SetVisible would need a window and run the
    // show or hide events in the middle of construction.
    TControl::SetVisible(false);
    SetParentColor(false);
    SetColor(clBtnFace);
    SetParentFont(false);
    SetParentCtl3D(false);
    SetBounds(0, 0, 320, 240);
    Screen->AddForm(this);
    // Virtual calls made from here reach this class's versions, not the overrides of a derived
    // form, because the derived part is not constructed yet.
    CreateHandle();
}

// Drops the pointers that Screen and Application hold to this form, so neither is left pointing at
// freed memory.
TCustomForm::~TCustomForm() {
    Destroying();
    DestroyComponents();
    if (Screen) Screen->RemoveForm(this);
    if (Application && Application->FMainForm == this) Application->FMainForm = nullptr;
}

// OnDestroy runs first, while the owned components still exist and the handler can use them.
void TCustomForm::BeforeDestruction() {
    TWinControl::BeforeDestruction();
    DoDestroy();
    // Owned components go while the form is still whole: their events may
    // call the form's handlers.
    DestroyComponents();
}

// The resource is read before OnCreate fires, so the handler finds the properties and components
// already loaded. A form without a resource simply skips that step.
void TCustomForm::AfterConstruction() {
    std::string res = FormResourceName();
    if (ResourceExists(res)) ReadComponentResource(this, res);
    FCreated = true;
    DoCreate();
}

void TCustomForm::ReadFormText(const std::string& Text) { ReadComponentText(this, Text); }

void TCustomForm::DoCreate() {
    if (FOnCreate) FOnCreate(this);
}

void TCustomForm::DoDestroy() {
    if (FOnDestroy) FOnDestroy(this);
}

void TCustomForm::DoShow() {
    if (FOnShow) FOnShow(this);
}

void TCustomForm::DoHide() {
    if (FOnHide) FOnHide(this);
}

// SetActiveControl only records the control while the form is loading, so the focus it held back
// is given here if the form is already visible.
void TCustomForm::Loaded() {
    TWinControl::Loaded();
    if (FActiveControl && GetVisible()) FocusControl(FActiveControl);
}

// The TRect holds four border widths, not a rectangle. For bsSizeable the top is 4 of border plus
// 19 of caption, 23 in all. These are nominal figures for sizing and for the time before a window
// exists; the window manager's real frame may differ.
TRect TCustomForm::FrameMetrics() const {
    switch (FBorderStyle) {
    case bsNone: return TRect(0, 0, 0, 0);
    case bsSizeable: return TRect(4, 4 + 19, 4, 4);
    case bsSizeToolWin: return TRect(4, 4 + 15, 4, 4);
    case bsToolWindow: return TRect(3, 3 + 15, 3, 3);
    default: return TRect(3, 3 + 19, 3, 3);
    }
}

// A form is a top-level window, so the child style and parent set by the base class are taken out
// again.
void TCustomForm::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.Style = (Params.Style & ~WS_CHILD) | WS_CAPTION | WS_SYSMENU;
    Params.WndParent = nullptr;
}

namespace {
Qt::WindowFlags FormFlags(TFormBorderStyle Style, TFormStyle FormStyle, TBorderIcons Icons) {
    Qt::WindowFlags f = Qt::Window;
    switch (Style) {
    case bsNone: f |= Qt::FramelessWindowHint; break;
    // Assigned rather than added: Qt::Dialog and Qt::Tool are window types that already include
    // the Qt::Window bit. The flags added further down combine with whichever type was chosen.
    case bsDialog: f = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint; break;
    case bsToolWindow:
    case bsSizeToolWin: f = Qt::Tool; break;
    default: break;
    }
    // A title bar with fewer than the usual buttons names the ones it keeps.
    const bool usual = Icons.Contains(biSystemMenu) && Icons.Contains(biMinimize) && Icons.Contains(biMaximize) &&
                       !Icons.Contains(biHelp);
    // With the usual three icons Qt's default title bar is kept. Once CustomizeWindowHint is
    // given, Qt shows only what is named, so every wanted button has to be listed.
    if (Style != bsNone && !usual) {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        // The other buttons depend on the system menu: without biSystemMenu the bar has just a
        // title, even if biMinimize or biMaximize is set. A bsDialog form with only biSystemMenu
        // gets a title, a system menu and a close button.
        if (Icons.Contains(biSystemMenu)) {
            f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (Icons.Contains(biMinimize) && Style != bsDialog) f |= Qt::WindowMinimizeButtonHint;
            if (Icons.Contains(biMaximize) && Style != bsDialog) f |= Qt::WindowMaximizeButtonHint;
            if (Icons.Contains(biHelp)) f |= Qt::WindowContextHelpButtonHint;
        }
    }
    if (FormStyle == fsStayOnTop) f |= Qt::WindowStaysOnTopHint;
    return f;
}
}  // namespace

namespace {
// A window manager may draw a minimise button the form did not ask for (some
// never take buttons away); a form without one is not minimised by it.
class TNoMinimize : public QObject {
public:
    // The window's widget is passed as Parent, so Qt deletes the filter together with the widget.
    // The form pointer is only borrowed.
    TNoMinimize(TCustomForm* Form, QObject* Parent) : QObject(Parent), FForm(Form) {}
protected:
    bool eventFilter(QObject* Watched, QEvent* E) override {
        if (E->type() == QEvent::WindowStateChange && !FForm->GetBorderIcons().Contains(biMinimize))
            if (auto* w = qobject_cast<QWidget*>(Watched); w && w->isWindow() && (w->windowState() & Qt::WindowMinimized))
                QTimer::singleShot(0, w, [w] { w->setWindowState(w->windowState() & ~Qt::WindowMinimized); });
        return false;
    }
private:
    TCustomForm* FForm;
};
}  // namespace

// Fills a complete handle record and stores it in FHandle last, once the widget has its flags,
// filter and title.
void TCustomForm::CreateWindowHandle(const TCreateParams& Params) {
    auto h = std::make_unique<TWindowHandle>(this);
    h->Params = Params;
    h->TopLevel = true;
    h->Frame = true;
    QWidget* w = CreateSurfaceWidget(h.get(), nullptr, FormFlags(FBorderStyle, FFormStyle, FBorderIcons));
    w->installEventFilter(new TNoMinimize(this, w));
    w->setWindowTitle(QString::fromStdString(GetText()));
    h->Widget = w;
    FHandle = std::move(h);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
    if (FBorderStyle == Value) return;
    // The client size is read before the style changes, because the frame widths depend on the
    // style. A 312 by 213 client without a menu is 320 by 240 outside as bsSizeable and becomes
    // 318 by 238 as bsDialog.
    int32_t cw = GetClientWidth(), ch = GetClientHeight();
    FBorderStyle = Value;
    if (FHandle && FHandle->Widget) {
        // Qt hides a window whose flags change, so one that was visible has to be shown again.
        // SetBorderIcons and SetFormStyle do the same.
        bool shown = FHandle->Widget->isVisible();
        FHandle->Widget->setWindowFlags(FormFlags(FBorderStyle, FFormStyle, FBorderIcons));
        if (shown) FHandle->Widget->show();
    }
    SetClientSize(cw, ch);
}

// Unlike SetBorderStyle this needs no resizing, since FrameMetrics depends on the border style
// alone.
void TCustomForm::SetBorderIcons(TBorderIcons Value) {
    if (FBorderIcons == Value) return;
    FBorderIcons = Value;
    if (FHandle && FHandle->Widget) {
        bool shown = FHandle->Widget->isVisible();
        FHandle->Widget->setWindowFlags(FormFlags(FBorderStyle, FFormStyle, FBorderIcons));
        if (shown) FHandle->Widget->show();
    }
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
    if (FFormStyle == Value) return;
    FFormStyle = Value;
    if (FHandle && FHandle->Widget) {
        bool shown = FHandle->Widget->isVisible();
        FHandle->Widget->setWindowFlags(FormFlags(FBorderStyle, FFormStyle, FBorderIcons));
        if (shown) FHandle->Widget->show();
    }
}

// These hooks stay null until something installs them, and each call tests for that. The first
// argument here is a QMenuBar passed as void*, so an implementation must cast it back to exactly
// that type.
void (*GMenuBarHook)(void* QtMenuBar, TComponent* Menu) = nullptr;
bool (*GMenuShortCutHook)(TComponent* Menu, uint16_t Key, TShiftState Shift) = nullptr;
bool (*GActionShortCutHook)(TCustomForm* Form, uint16_t Key, TShiftState Shift) = nullptr;
void (*GShowExceptionHook)(const std::exception& E) = nullptr;

void TCustomForm::SetMenu(TComponent* Value) {
    if (FMenu == Value) return;
    FMenu = Value;
    // Asks to be told when the menu is freed; Notification then clears FMenu and removes the bar.
    if (Value) FreeNotification(Value);
    UpdateMenuBar();  // the window keeps its size; the bar takes from the client area
}

// Once there is a handle this is the inset really in use, which is 0 without a bar. Before that,
// 19 stands in for a menu, matching the smallest height UpdateMenuBar gives.
int TCustomForm::MenuHeight() const { return FHandle ? FHandle->TopInset : (FMenu ? 19 : 0); }

// Brings the bar in line with FMenu: makes it on first need, refills it through the hook, or
// deletes it when the menu is gone or the form is being destroyed. The bar is found again by its
// object name, so no pointer to it is kept.
void TCustomForm::UpdateMenuBar() {
    if (!FHandle || !FHandle->Widget) return;
    QWidget* w = FHandle->Widget.data();
    auto* bar = w->findChild<QMenuBar*>("qx_menubar", Qt::FindDirectChildrenOnly);
    int height = 0;
    if (FMenu && !IsDestroying()) {
        if (!bar) {
            bar = new QMenuBar(w);
            bar->setObjectName("qx_menubar");
        }
        if (GMenuBarHook) GMenuBarHook(bar, FMenu);
        // At least 19 high: a size hint of 24 gives 24, while an empty bar with a smaller hint
        // still gets 19.
        height = std::max(19, bar->sizeHint().height());
        bar->setGeometry(0, 0, w->width(), height);
        bar->show();
    } else if (bar) {
        delete bar;
    }
    // This also runs on each idle pass, so the window parameters are applied again only when the
    // height has really changed.
    if (FHandle->TopInset != height) {
        FHandle->TopInset = height;
        FHandle->ApplyParams();
    }
}

// Clears the pointers to a menu or active control that is going away. The bar is updated after
// FMenu is null, so the hook is not called with the departing menu.
void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMenu) {
        FMenu = nullptr;
        UpdateMenuBar();
    }
    if (Operation == opRemove && AComponent == FActiveControl) FActiveControl = nullptr;
}

// The form's menu is asked first and the actions only if it did not take the key, so one key press
// does not trigger both.
bool TCustomForm::IsShortCut(uint16_t Key, TShiftState Shift) {
    if (FMenu && GMenuShortCutHook && GMenuShortCutHook(FMenu, Key, Shift)) return true;
    return GActionShortCutHook && GActionShortCutHook(this, Key, Shift);
}

TRect TCustomForm::GetClientRect() {
    if (FHandle && FHandle->Widget) return TWinControl::GetClientRect();
    // Works the size out from the nominal frame while there is no window. A bsSizeable form of 320
    // by 240 gives 312 by 213, or 312 by 194 with a menu; a form smaller than its frame gives 0,
    // not a negative size.
    TRect f = FrameMetrics();
    return TRect(0, 0, std::max(0, FWidth - f.Left - f.Right),
                 std::max(0, FHeight - f.Top - f.Bottom - MenuHeight()));
}

TPoint TCustomForm::GetClientOrigin() {
    // Where the window system really put the window: a window manager places
    // and decorates it its own way.
    if (FHandle && FHandle->Widget && FHandle->Widget->isVisible()) {
        // The client area begins below the menu bar, which is a child of the same widget, hence
        // the inset.
        const QPoint p = FHandle->Widget->mapToGlobal(QPoint(0, FHandle->TopInset));
        return TPoint(p.x(), p.y());
    }
    // Estimate for a form that is not on screen: a bsSizeable form at 100, 50 without a menu has
    // its client origin at 104, 73.
    TRect f = FrameMetrics();
    return TPoint(FLeft + f.Left, FTop + f.Top + MenuHeight());
}

// The inverse of the calculation in GetClientRect. The sums are made in 64 bits, so a size near
// the 32-bit limit cannot overflow before ClampSide sees it.
void TCustomForm::SetClientSize(int32_t W, int32_t H) {
    TRect f = FrameMetrics();
    SetBounds(FLeft, FTop, ClampSide(int64_t(W) + f.Left + f.Right),
              ClampSide(int64_t(H) + f.Top + f.Bottom + MenuHeight()));
}

void TCustomForm::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TCustomForm::PlaceOnScreen() {
    // A form being designed stays where its file puts it.
    if (IsDesigning()) return;
    if (FPosition == poScreenCenter || FPosition == poDesktopCenter || FPosition == poMainFormCenter ||
        FPosition == poOwnerFormCenter) {
        int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        TCustomForm* center = nullptr;
        if (FPosition == poMainFormCenter && Application) center = Application->GetMainForm();
        // An owner that is not a form gives null here, and the form is then centred on the screen
        // like poScreenCenter.
        if (FPosition == poOwnerFormCenter) center = dynamic_cast<TCustomForm*>(Owner());
        // A form cannot be centred on itself, so the main form falls back to the screen. Otherwise
        // the two centres are matched: a centre form at left 100 and 800 wide puts a 320 wide form
        // at 100 + 240 = 340.
        if (center && center != this)
            SetBounds(center->GetLeft() + (center->GetWidth() - FWidth) / 2,
                      center->GetTop() + (center->GetHeight() - FHeight) / 2, FWidth, FHeight);
        else
            SetBounds((sw - FWidth) / 2, (sh - FHeight) / 2, FWidth, FHeight);
    }
}

void TCustomForm::SetVisible(bool Value) {
    // While the designer shows the form, Visible is only a recorded property value; the real
    // window stays as it is.
    if (FDesignShown) {
        FDesignVisible = Value;
        return;
    }
    // Only a real change goes on, so OnShow and OnHide fire once for each transition.
    if (GetVisible() == Value) return;
    TControl::SetVisible(Value);
    HandleNeeded();
    if (Value) {
        // Placed on the first showing only; a form hidden and shown again keeps the position it
        // had.
        if (!FShownOnce) {
            FShownOnce = true;
            PlaceOnScreen();
        }
        UpdateBounds();
        FHandle->Widget->show();
        RaiseWidget(FHandle->Widget.data());
        RaiseTopLevel(this);
        DoShow();
        Activate();
        // An active control that cannot take the focus leaves it alone. The search for the first
        // control in tab order is made only when no active control is set.
        if (FActiveControl && FActiveControl->CanFocus()) FocusControl(FActiveControl);
        else if (!FActiveControl) {
            if (TWinControl* first = FindNextControl(nullptr, true, true, false)) FocusControl(first);
        }
    } else {
        FHandle->Widget->hide();
        DoHide();
        Deactivate();
    }
}

// SetVisible does nothing for a form already visible, so raising it separately brings such a form
// forward too.
void TCustomForm::Show() {
    SetVisible(true);
    BringToFront();
}

void TCustomForm::Hide() { SetVisible(false); }

// FDesignShown is switched off for the moment so that SetVisible really shows the window instead
// of recording the value. The recorded Visible is saved first and put back afterwards, because
// showing must not alter what the designer edits.
void TCustomForm::ShowDesigned() {
    const bool designed = GetDesignedVisible();
    FDesignShown = false;
    Show();
    FDesignVisible = designed;
    FDesignShown = true;
    UpdateDesignScrollBars();
}

bool TCustomForm::CloseQuery() {
    bool can = true;
    if (FOnCloseQuery) FOnCloseQuery(this, can);
    return can;
}

// OnCloseQuery can refuse first, then OnClose chooses the action, with hiding as the default.
// caNone keeps the form open in every case.
void TCustomForm::Close() {
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    if (FOnClose) FOnClose(this, action);
    if (action == caNone) return;
    // Only ends the loop in ShowModal, which does the hiding itself. Without a chosen result the
    // answer is mrCancel, since mrNone would keep the loop running. For a modal form caFree does
    // not free it.
    if (FModal) {
        if (FModalResult == mrNone) FModalResult = mrCancel;
        return;
    }
    // Closing the main form ends the program whatever action was chosen, apart from caNone.
    if (Application && Application->GetMainForm() == this) {
        Hide();
        Application->Terminate();
        return;
    }
    if (action == caHide || action == caMinimize) Hide();
    else if (action == caFree) Release();
}

// May answer a modal form without showing it: returning true makes ShowModal hand back Result at
// once, returning false lets the normal loop run.
bool (*GModalHook)(TCustomForm* Form, TModalResult& Result) = nullptr;

TModalResult TCustomForm::ShowModal() {
    // FModal is set for the whole call, so a second ShowModal on the same form is refused until
    // the first returns.
    if (FModal) throw EInvalidOperation("Cannot make a visible window modal");
    FModal = true;
    FModalResult = mrNone;
    if (GModalHook) {
        TModalResult result = mrNone;
        bool answered = false;
        try {
            answered = GModalHook(this, result);
        } catch (...) {
            Hide();
            FModal = false;
            throw;
        }
        if (answered) {
            Hide();
            FModal = false;
            return result;
        }
    }
    Show();
    if (FHandle && FHandle->Widget) FHandle->Widget->setWindowModality(Qt::ApplicationModal);
    // Waits for a handler or Close to set FModalResult. If the application terminates first the
    // loop ends too, and the caller may then receive mrNone.
    while (FModalResult == mrNone && !(Application && Application->GetTerminated())) {
        // Sleeps until something happens: the overload with a time limit
        // never waits, and would spin while the program is idle.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        CheckSynchronize(0);
    }
    if (FHandle && FHandle->Widget) FHandle->Widget->setWindowModality(Qt::NonModal);
    Hide();
    FModal = false;
    return FModalResult;
}

// Posted instead of freeing at once, so a form can release itself from its own event handler;
// WndProc frees it when the message arrives.
void TCustomForm::Release() { PostMessage(this, CM_RELEASE, 0, 0); }

bool TCustomForm::GetActive() const { return Screen && Screen->GetActiveForm() == this; }

void TCustomForm::BringToFront() {
    if (FHandle && FHandle->Widget) {
        RaiseWidget(FHandle->Widget.data());
        RaiseTopLevel(this);
    }
}

// The screen is updated before the event, so OnActivate already sees this form as the active one.
// Deactivate goes the other way round: its handler runs while the form is still registered as
// active.
void TCustomForm::Activate() {
    if (Screen) Screen->SetActiveForm(this);
    if (FOnActivate) FOnActivate(this);
}

void TCustomForm::Deactivate() {
    if (FOnDeactivate) FOnDeactivate(this);
    // Cleared only if it is still this form, because the OnDeactivate handler may have made
    // another one active.
    if (Screen && Screen->GetActiveForm() == this) Screen->SetActiveForm(nullptr);
}

// A control from another form is refused, while null clears the active control. On a loading or
// hidden form the control is only remembered, and Loaded or SetVisible focuses it later.
void TCustomForm::SetActiveControl(TWinControl* Control) {
    if (FActiveControl == Control) return;
    if (Control && Control->GetParentForm() != this) throw EInvalidOperation("Invalid active control");
    FActiveControl = Control;
    if (!IsLoading() && Control && GetVisible() && Control->CanFocus()) FocusControl(Control);
}

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
    if (IsDestroying()) return false;
    // A designed form's active control is the one the form file names, not
    // the one the designer's clicks focus.
    if (!IsDesigning()) FActiveControl = Control;
    if (FFocusedControl == Control) return true;
    TWinControl* old = FFocusedControl;
    // Stored before the messages go out, because a CM_EXIT handler may move the focus again. The
    // check before CM_ENTER then fails, and the control that lost its turn is not told it was
    // entered.
    FFocusedControl = Control;
    if (old && old->GetParentForm() == this) old->Perform(CM_EXIT, 0, 0);
    if (Control && FFocusedControl == Control) Control->Perform(CM_ENTER, 0, 0);
    return true;
}

void TCustomForm::FocusControl(TWinControl* Control) {
    if (!Control) return;
    Control->HandleNeeded();
    SetWindowFocus(Control);
}

// Drops the focus from Control or anything inside it. Control must not be null, since the test
// calls its ContainsControl.
void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
    auto inside = [Control](TWinControl* c) { return c && (c == Control || Control->ContainsControl(c)); };
    if (inside(FActiveControl)) FActiveControl = nullptr;
    // A control being removed leaves nothing focused in the form's record; one that merely cannot
    // hold the focus passes it to its parent.
    if (inside(FFocusedControl)) FFocusedControl = Removing ? nullptr : Control->GetParent();
    if (inside(::GetFocus())) SetWindowFocus(nullptr);
}

// Packs the shift state into LParam, where CMDialogKey unpacks it, and returns true when a handler
// set Result.
bool TCustomForm::DialogKey(uint16_t Key, TShiftState Shift) {
    TMessage m{CM_DIALOGKEY, Key, intptr_t(Shift.Bits()), 0};
    WndProc(m);
    return m.Result != 0;
}

void TCustomForm::CMDialogKey(TMessage& Message) {
    TShiftState shift = TShiftState::FromBits(uint64_t(Message.LParam));
    // Tab moves to the next control and Shift+Tab to the previous one. Combinations with Ctrl or
    // Alt are left to the base class.
    if (Message.WParam == VK_TAB && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
        SelectNext(FActiveControl, !shift.Contains(ssShift), true);
        Message.Result = 1;
        return;
    }
    TWinControl::CMDialogKey(Message);
}

void TCustomForm::PaintWindow(TCanvas* DC) {
    TWinControl::PaintWindow(DC);
    // Painted after the base class so that the grid is not covered by the background.
    if (FDesigner && IsDesigning()) FDesigner->PaintGrid(DC);
}

// The bar is placed by hand, not by a layout, so it has to be stretched to the new width on each
// size change.
void TCustomForm::WMSize(TMessage& Message) {
    if (FHandle && FHandle->Widget)
        if (auto* bar = FHandle->Widget->findChild<QMenuBar*>("qx_menubar", Qt::FindDirectChildrenOnly))
            bar->setGeometry(0, 0, FHandle->Widget->width(), FHandle->TopInset);
    TWinControl::WMSize(Message);
    UpdateDesignScrollBars();
}

// ---------------------------------------------------------------- scrolling a designed form

TPoint TCustomForm::DesignExtent() const {
    // Where the controls reach, as the form file has them.
    TPoint extent;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Unowned controls (the designer's handles) are no part of the form.
        if (c->GetAlign() != alNone || !c->Owner()) continue;
        // Controls are moved by the scroll, so adding it back gives the unscrolled position. A
        // control at 500 and 100 wide, scrolled by 40, stands at 460 and still reaches 460 + 100 +
        // 40 = 600.
        extent.X = std::max(extent.X, c->GetLeft() + c->GetWidth() + FDesignScroll.X);
        extent.Y = std::max(extent.Y, c->GetTop() + c->GetHeight() + FDesignScroll.Y);
    }
    return extent;
}

void TCustomForm::UpdateDesignScrollBars() {
    // Showing or hiding a bar may resize the client area and bring WMSize back here;
    // FUpdatingScroll stops that recursion.
    if (!IsDesigning() || !FHandle || FUpdatingScroll || IsDestroying()) return;
    FUpdatingScroll = true;
    // A bar that shows takes from the client area, which may call for the
    // other one: a second pass settles both.
    for (int pass = 0; pass < 2; ++pass) {
        const TPoint extent = DesignExtent();
        const int page[2] = {GetClientWidth(), GetClientHeight()};
        const int reach[2] = {extent.X, extent.Y};
        for (int bar : {SB_HORZ, SB_VERT}) {
            TScrollInfo si;
            si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            // The range is inclusive, hence the minus one. A reach of 600 with a page of 400 gives
            // nMax 599, so the last position is 599 - 400 + 1 = 200. Controls that fit give a
            // range equal to the page and nothing to scroll.
            si.nMax = std::max(reach[bar], page[bar]) - 1;
            si.nPage = uint32_t(std::max(page[bar], 0));
            si.nPos = bar == SB_HORZ ? FDesignScroll.X : FDesignScroll.Y;
            SetScrollInfo(this, bar, si, true);
        }
    }
    FUpdatingScroll = false;
    // Controls that moved back inside, or a larger window, need less scroll.
    SetDesignScroll(FDesignScroll);
}

void TCustomForm::SetDesignScroll(TPoint Value) {
    const TPoint extent = DesignExtent();
    // The furthest scroll shows the last part of the extent: 600 wide in a 400 wide client allows
    // 0 to 200, and a form that fits allows only 0.
    Value.X = std::clamp(Value.X, 0, std::max(0, extent.X - GetClientWidth()));
    Value.Y = std::clamp(Value.Y, 0, std::max(0, extent.Y - GetClientHeight()));
    // Controls move against the scroll: going from 40 to 100 gives dx = -60, so they shift 60 to
    // the left.
    const int dx = FDesignScroll.X - Value.X, dy = FDesignScroll.Y - Value.Y;
    if (dx == 0 && dy == 0) return;
    // The stored scroll and the controls' positions must change together, since DesignExtent adds
    // one to the other; a change to only one would shift the measured extent.
    FDesignScroll = Value;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Unowned handles move too, although DesignExtent ignores them, so they stay with their
        // controls. Aligned controls keep their place.
        if (c->GetAlign() == alNone) c->SetBounds(c->GetLeft() + dx, c->GetTop() + dy, c->GetWidth(), c->GetHeight());
    }
    if (FHandle) {
        SetScrollPos(this, SB_HORZ, Value.X, true);
        SetScrollPos(this, SB_VERT, Value.Y, true);
    }
}

void TCustomForm::DesignScrollMessage(int Bar, TMessage& Message) {
    TScrollInfo si;
    si.fMask = SIF_ALL;
    if (!GetScrollInfo(this, Bar, si)) return;
    // The same limit that UpdateDesignScrollBars set up: nMax 599 and a page of 400 give 200.
    const int page = int(si.nPage), last = std::max(0, si.nMax - page + 1);
    int pos = si.nPos;
    switch (int(Message.WParam & 0xFFFF)) {
    case SB_LINEUP: pos -= 16; break;
    case SB_LINEDOWN: pos += 16; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    // The thumb position comes in the high word of WParam, so it cannot exceed 65535.
    case SB_THUMBPOSITION: pos = int((Message.WParam >> 16) & 0xFFFF); break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = last; break;
    // Other codes, such as the end of scrolling, leave the position unchanged.
    default: return;
    }
    pos = std::clamp(pos, 0, last);
    SetDesignScroll(Bar == SB_HORZ ? TPoint(pos, FDesignScroll.Y) : TPoint(FDesignScroll.X, pos));
}

void TCustomForm::WMHScroll(TMessage& Message) {
    if (IsDesigning()) DesignScrollMessage(SB_HORZ, Message);
    else TWinControl::WMHScroll(Message);
}

void TCustomForm::WMVScroll(TMessage& Message) {
    if (IsDesigning()) DesignScrollMessage(SB_VERT, Message);
    else TWinControl::WMVScroll(Message);
}

void TCustomForm::WndProc(TMessage& Message) {
    if (Message.Msg == CM_RELEASE) {
        // The form is gone after this call, so nothing may touch its members; the return keeps the
        // base class from handling the message.
        FreeObject(this);
        return;
    }
    TWinControl::WndProc(Message);
}

void TCustomForm::CMTextChanged(TMessage& Message) {
    TWinControl::CMTextChanged(Message);
    if (FHandle && FHandle->Widget) FHandle->Widget->setWindowTitle(QString::fromStdString(GetText()));
}

// ---------------------------------------------------------------- TApplication

struct TApplication::HintTimer {
    QTimer Show;
    QTimer Hide;
    // The connection Run makes for idle work, kept so that Run or the destructor can break it.
    QMetaObject::Connection Idle;
};

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner), FHintTimer(std::make_unique<HintTimer>()) {
    FHintTimer->Show.setSingleShot(true);
    FHintTimer->Hide.setSingleShot(true);
    QObject::connect(&FHintTimer->Show, &QTimer::timeout, [this] {
        // ControlDestroyed clears FHintControl, so a control that dies during the pause gets no
        // hint. ReportExceptions wraps both timers' work because an exception must not escape
        // through Qt's event delivery.
        if (FHintControl) ReportExceptions([this] { ShowHintFor(FHintControl); });
    });
    QObject::connect(&FHintTimer->Hide, &QTimer::timeout, [this] { ReportExceptions([this] { CancelHint(); }); });
}

TApplication::~TApplication() {
    FHintTimer->Show.stop();
    FHintTimer->Hide.stop();
    QObject::disconnect(FHintTimer->Idle);
}

void TApplication::Initialize() { EnsurePlatform(); }

void TApplication::SetTitle(const std::string& Value) {
    // Only ours: given to Qt as the display name, it would be appended to
    // every window's title.
    FTitle = Value;
}

namespace {

// Counts the events delivered other than timers: a round of the loop that
// delivers none has nothing posted left to handle.
class TEventCounter : public QObject {
public:
    int Count = 0;
    bool eventFilter(QObject*, QEvent* E) override {
        if (E->type() != QEvent::Timer) ++Count;
        return false;
    }
};

// Handles what the start posted (messages, Qt's show, layout and update
// events, synchronised calls) until a round finds nothing more.
void SettleStart() {
    TEventCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    // Bounded, so that a program which keeps posting events to itself cannot hold up the start for
    // ever.
    for (int round = 0; round < 1000; ++round) {
        counter.Count = 0;
        ProcessPostedMessages();
        if (counter.Count == 0) break;
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
}

}  // namespace

void TApplication::Run() {
    if (FMainForm) FMainForm->Show();
    // Inside a host's QApplication the host's exec() is the loop, and the
    // host decides when the program ends.
    if (PlatformHosted()) return;
    // Idle work (the actions' update handlers, menu bars) runs each time the
    // event loop has handled what was waiting and is about to sleep; the
    // loop sleeps until an event or a timer is due.
    FHintTimer->Idle = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                        [this] {
                                            // An idle handler may run a nested event loop, which
                                            // would signal aboutToBlock again; the flag keeps idle
                                            // work from starting inside itself.
                                            if (FInIdle) return;
                                            FInIdle = true;
                                            try {
                                                Idle();
                                            } catch (const std::exception& E) {
                                                HandleException(E);
                                            }
                                            FInIdle = false;
                                        });
    if (!FScreenshotFile.empty()) {
        // The first frame: once the start has settled, grabbing paints every
        // control of the form into the picture.
        SettleStart();
        bool ok = false;
        if (FMainForm && FMainForm->WindowHandle() && FMainForm->WindowHandle()->Widget)
            // The fastest compression: a form's picture is written in two
            // thirds of the default's time, and the file is no larger.
            ok = FMainForm->WindowHandle()->Widget->grab().save(QString::fromStdString(FScreenshotFile), "PNG", 80);
        std::printf(ok ? "Screenshot written to %s\n" : "Could not write the screenshot %s\n", FScreenshotFile.c_str());
        // A screenshot run skips the loop below but still goes through the normal teardown.
        FTerminated = true;
    }
    while (!FTerminated && FMainForm && FMainForm->GetVisible()) {
        // Sleeps until something happens: the overload with a time limit
        // never waits, and would spin while the program is idle.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        CheckSynchronize(0);
    }
    // Idle work is cut off and the hint hidden before the owned components go, so neither runs
    // against forms being destroyed.
    QObject::disconnect(FHintTimer->Idle);
    CancelHint();
    DestroyComponents();
    FMainForm = nullptr;
}

void TApplication::Terminate() {
    // A hosted platform never ends the host's program (closing a main form
    // of ours only hides it there).
    if (PlatformHosted()) return;
    FTerminated = true;
    // The event wakes a loop that sleeps in processEvents; the flag alone would go unnoticed until
    // something else happened.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::User));
}

void TApplication::ProcessMessages() { ProcessPostedMessages(); }

// Runs at least one round, even when Ms is 0.
void TApplication::ProcessMessagesFor(int Ms) {
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents leaves deferred deletions to the outer event loop, so they are sent here
        // explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CheckSynchronize(5);
    } while (t.elapsed() < Ms);
}

// The text goes to stderr in any case. An OnException handler then replaces the hook, which is
// used only when there is none.
void TApplication::HandleException(const std::exception& E) {
    std::fprintf(stderr, "%s\n", E.what());
    if (OnException) {
        OnException(this, E);
        return;
    }
    if (GShowExceptionHook) GShowExceptionHook(E);
}

void (*GIdleHook)() = nullptr;

void TApplication::Idle() {
    // Runs before the menu bars are refreshed, so item states it changes show in the same pass.
    if (GIdleHook) GIdleHook();
    // Main menu bars follow their items' captions and states.
    if (Screen)
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (Screen->Forms(i)->FMenu) Screen->Forms(i)->UpdateMenuBar();
    if (OnIdle) OnIdle(this);
}

std::string TApplication::ScreenshotRequest(int argc, char** argv) {
    // The option needs a value after it: as the last argument it is ignored. The first match wins,
    // and an empty result means no request.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0) return argv[i + 1];
    return {};
}

namespace {
// A control that takes its parent's ShowHint follows it as it is now.
bool ShowsHints(TControl* C) {
    while (C->GetParentShowHint() && C->GetParent()) C = C->GetParent();
    // C is now the nearest control that does not follow its parent, or the topmost one, and its
    // own setting decides.
    return C->GetShowHint();
}
// A control without a hint of its own shows its parent's: a radio group's
// buttons show the group's.
std::string HintOf(TControl* C) {
    for (; C; C = C->GetParent())
        if (!C->GetHint().empty()) return C->GetHint();
    return {};
}
bool ControlShowsHint(TControl* c) { return c && ShowsHints(c) && !HintOf(c).empty(); }
}  // namespace

// Movement within the same control is ignored, so it does not restart the pause. FHintControl
// survives a hint that timed out, so the hint does not come back until the pointer has been over
// another control or none.
void TApplication::HintMouseMessage(TControl* Control, TPoint) {
    if (Control == FHintControl) return;
    CancelHint();
    FHintControl = Control;
    if (FShowHint && ControlShowsHint(Control)) FHintTimer->Show.start(FHintPause);
}

void TApplication::ShowHintFor(TControl* Control) {
    // Checked again because the hint text or ShowHint may have changed during the pause.
    if (!ControlShowsHint(Control)) return;
    if (!FHintWindow) FHintWindow = new THintWindow(this);
    FHintWindow->SetColor(FHintColor);
    const std::string hint = HintOf(Control);
    TRect r = FHintWindow->CalcHintRect(300, hint, nullptr);
    TPoint p;
    GetCursorPos(p);
    // Moved 20 pixels below the pointer so that the cursor does not cover the text: at 100, 100
    // the offset is 100, 120.
    OffsetRect(r, p.X, p.Y + 20);
    FHintWindow->ActivateHint(r, hint);
    FHintTimer->Hide.start(FHintHidePause);
}

void TApplication::CancelHint() {
    FHintTimer->Show.stop();
    FHintTimer->Hide.stop();
    // Only the window handle is released; the THintWindow object is kept for the next hint.
    if (FHintWindow && FHintWindow->HandleAllocated()) FHintWindow->ReleaseHandle();
}

void TApplication::ControlDestroyed(TControl* Control) {
    if (Control == FHintControl) {
        CancelHint();
        FHintControl = nullptr;
    }
    // The hint window is itself a control. Forgetting it here lets ShowHintFor make a new one
    // instead of using a freed one.
    if (Control == FHintWindow) FHintWindow = nullptr;
}

// ---------------------------------------------------------------- TScreen

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

TScreen::~TScreen() {
    if (FCursor != crDefault) QApplication::restoreOverrideCursor();
}

int32_t TScreen::GetWidth() const { return GetSystemMetrics(SM_CXSCREEN); }
int32_t TScreen::GetHeight() const { return GetSystemMetrics(SM_CYSCREEN); }

TWinControl* TScreen::GetActiveControl() const { return FActiveForm ? FActiveForm->GetActiveControl() : nullptr; }

void TScreen::SetCursor(TCursor Value) {
    if (FCursor == Value) return;
    // Qt keeps override cursors on a stack. Taking ours off before setting the next keeps at most
    // one entry from this class, which the destructor removes.
    if (FCursor != crDefault) QApplication::restoreOverrideCursor();
    FCursor = Value;
    if (FCursor != crDefault) QApplication::setOverrideCursor(CursorFor(FCursor));
}

void TScreen::SetCursors(TCursor Index, const std::string& ResourceName) {
    TBitmap image;
    TPoint hot;
    // Throws before the table is touched, so an earlier cursor under the same index survives a
    // failed load.
    if (!LoadCursorResource(ResourceName, &image, hot)) throw EResNotFound("Resource " + ResourceName + " not found");
    QImage img = BitmapQImage(&image);
    auto cursor = std::make_shared<QCursor>(QPixmap::fromImage(img), hot.X, hot.Y);
    // The shared pointer still deletes a QCursor, although its type is erased. CursorShape hands
    // out the bare pointer, which is valid only while an entry keeps the cursor alive.
    FCursors[Index] = std::static_pointer_cast<void>(cursor);
}

bool TScreen::HasCursor(TCursor Index) const { return FCursors.count(Index) > 0; }

const void* TScreen::CursorShape(TCursor Index) const {
    auto it = FCursors.find(Index);
    return it == FCursors.end() ? nullptr : it->second.get();
}

void TScreen::AddForm(TCustomForm* Form) { FForms.push_back(Form); }

// A form that is not in the list is ignored, and the active form is cleared if it was this one.
void TScreen::RemoveForm(TCustomForm* Form) {
    auto it = std::find(FForms.begin(), FForms.end(), Form);
    if (it != FForms.end()) FForms.erase(it);
    if (FActiveForm == Form) FActiveForm = nullptr;
}

void TScreen::SetActiveForm(TCustomForm* Form) { FActiveForm = Form; }

// ---------------------------------------------------------------- cursor resources

bool LoadCursorResource(const std::string& ResourceName, TBitmap* Image, TPoint& HotSpot) {
    // A missing resource or an unreadable picture returns false with Image and HotSpot unchanged.
    if (!ResourceExists(ResourceName)) return false;
    std::string data = LoadResourceData(ResourceName);
    QImage img;
    if (!img.loadFromData(reinterpret_cast<const uchar*>(data.data()), int(data.size()))) return false;
    HotSpot = TPoint(0, 0);
    // An XPM picture carries its hot spot after the colour count: "w h n cpp x y".
    size_t q = data.find('"');
    if (data.rfind("/* XPM */", 0) == 0 && q != std::string::npos) {
        int w, h, n, cpp, x, y;
        // All six numbers must be there: "32 32 3 1 15 8" gives the hot spot 15, 8, while a header
        // with only the first four keeps 0, 0.
        if (std::sscanf(data.c_str() + q + 1, "%d %d %d %d %d %d", &w, &h, &n, &cpp, &x, &y) == 6)
            HotSpot = TPoint(x, y);
    } else if (!img.text("HotSpot").isEmpty()) {
        // Other formats may carry the hot spot as a text entry of the form "x,y": "5,7" gives 5,
        // 7. Anything but two parts keeps 0, 0.
        QStringList parts = img.text("HotSpot").split(',');
        if (parts.size() == 2) HotSpot = TPoint(parts[0].toInt(), parts[1].toInt());
    }
    Image->SetSize(img.width(), img.height());
    BitmapQImage(Image) = img.convertToFormat(QImage::Format_ARGB32);
    return true;
}
