// Forms, the application object and the screen.
#pragma once

#include "windows/controls.h"

#include <any>
#include <functional>
#include <map>
#include <string>

class TMainMenu;
class THintWindow;

enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
                 poMainFormCenter, poOwnerFormCenter };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
// The buttons of a form's title bar.
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TControlScrollBar : public TPersistent {
    QX_CLASS(TControlScrollBar)
public:
    bool Tracking = false;
    bool Visible = true;
    int32_t Range = 0;
    int32_t Position = 0;
    void Assign(TPersistent* Source) override;
};

class TCustomForm : public TWinControl {
    QX_CLASS(TCustomForm)
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;
    void BeforeDestruction() override;
    // Reads the form file named after the class (if the program holds one),
    // then fires OnCreate. Called once the object is fully constructed.
    virtual void AfterConstruction();

    TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TBorderIcons GetBorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value);
    TPosition GetPosition() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TFormStyle GetFormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    TWindowState GetWindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value) { FWindowState = Value; }
    bool GetKeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    TModalResult GetModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    TControlScrollBar* GetHorzScrollBar() { return &FHorzScrollBar; }
    TControlScrollBar* GetVertScrollBar() { return &FVertScrollBar; }
    // The form designer of a form opened in it; none at run time.
    IDesignerNotify* GetDesigner() const { return FDesigner; }
    void SetDesigner(IDesignerNotify* Value) { FDesigner = Value; }
    // The main menu is a TMainMenu, a class of the standard controls layer
    // above this one; the form keeps it as the component it is.
    template <class M = TMainMenu> M* GetMenu() const { return static_cast<M*>(FMenu); }
    // The menu's bar sits at the top of the window, above the client area.
    void SetMenu(TComponent* Value);
    void UpdateMenuBar();
    int MenuHeight() const;
    // Runs the menu item or action whose shortcut the key is; true when one ran.
    bool IsShortCut(uint16_t Key, TShiftState Shift);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    int32_t GetPixelsPerInch() const { return 96; }
    void SetPixelsPerInch(int32_t) {}
    int32_t GetTextHeight() const { return FTextHeight; }
    void SetTextHeight(int32_t Value) { FTextHeight = Value; }
    bool GetScaled() const { return FScaled; }
    void SetScaled(bool Value) { FScaled = Value; }
    bool GetOldCreateOrder() const { return false; }
    void SetOldCreateOrder(bool) {}

    void Show();
    void Hide();
    // Shows the window of a form being designed, for the designer. Until it
    // goes, Visible is only the value the form file holds: setting it moves
    // no window, and showing the window did not change it.
    void ShowDesigned();
    // Visible as the form file holds it.
    bool GetDesignedVisible() const { return FDesignShown ? FDesignVisible : GetVisible(); }
    // A form being designed whose controls reach past its client area shows
    // scroll bars that scroll its controls into view; its designer calls this
    // when the controls change. How far they are scrolled: (0, 0) is where
    // the form file has them.
    void UpdateDesignScrollBars();
    TPoint GetDesignScroll() const { return FDesignScroll; }
    // Moves the controls to the given scroll (clamped to what there is to see).
    void SetDesignScroll(TPoint Value);
    void Close();
    // Runs a nested event loop until ModalResult is set; returns it.
    virtual TModalResult ShowModal();
    void Release();
    bool GetActive() const;
    void BringToFront();

    // The control that has the focus inside the form.
    TWinControl* GetActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Control);
    // Hands the focus over to Control; a form may refuse (returns false).
    virtual bool SetFocusedControl(TWinControl* Control);
    void FocusControl(TWinControl* Control);
    void DefocusControl(TWinControl* Control, bool Removing);

    void SetClientSize(int32_t W, int32_t H) override;
    TRect GetClientRect() override;
    TPoint GetClientOrigin() override;
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

    // Reads a form file (text) into this form.
    void ReadFormText(const std::string& Text);
    // The name of the form resource, by default the class name.
    virtual std::string FormResourceName() const { return ClassName(); }

    TNotifyEvent GetOnCreate() const { return FOnCreate; }
    void SetOnCreate(TNotifyEvent Value) { FOnCreate = std::move(Value); }
    TNotifyEvent GetOnDestroy() const { return FOnDestroy; }
    void SetOnDestroy(TNotifyEvent Value) { FOnDestroy = std::move(Value); }
    TNotifyEvent GetOnShow() const { return FOnShow; }
    void SetOnShow(TNotifyEvent Value) { FOnShow = std::move(Value); }
    TNotifyEvent GetOnHide() const { return FOnHide; }
    void SetOnHide(TNotifyEvent Value) { FOnHide = std::move(Value); }
    TNotifyEvent GetOnActivate() const { return FOnActivate; }
    void SetOnActivate(TNotifyEvent Value) { FOnActivate = std::move(Value); }
    TNotifyEvent GetOnDeactivate() const { return FOnDeactivate; }
    void SetOnDeactivate(TNotifyEvent Value) { FOnDeactivate = std::move(Value); }
    TCloseEvent GetOnClose() const { return FOnClose; }
    void SetOnClose(TCloseEvent Value) { FOnClose = std::move(Value); }
    TCloseQueryEvent GetOnCloseQuery() const { return FOnCloseQuery; }
    void SetOnCloseQuery(TCloseQueryEvent Value) { FOnCloseQuery = std::move(Value); }

    // Keyboard input that reaches the form before its controls.
    bool DialogKey(uint16_t Key, TShiftState Shift);

    // Non-client frame the window system adds around the client area.
    TRect FrameMetrics() const;

    void Activate();
    void Deactivate();
protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual bool CloseQuery();
    void Loaded() override;
    void SetVisible(bool Value) override;
    void WMSize(TMessage& Message) override;
    void WMHScroll(TMessage& Message) override;
    void WMVScroll(TMessage& Message) override;
    void CMDialogKey(TMessage& Message) override;
    void CMTextChanged(TMessage& Message) override;
    void PaintWindow(TCanvas* DC) override;
public:
    void WndProc(TMessage& Message) override;
protected:
    friend class TApplication;
    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
private:
    void PlaceOnScreen();
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons = {biSystemMenu, biMinimize, biMaximize};
    TPosition FPosition = poDesigned;
    TFormStyle FFormStyle = fsNormal;
    TWindowState FWindowState = wsNormal;
    bool FKeyPreview = false;
    bool FScaled = true;
    bool FCreated = false;
    bool FModal = false;
    bool FShownOnce = false;
    bool FDesignShown = false, FDesignVisible = false;
    TPoint FDesignScroll;
    bool FUpdatingScroll = false;
    TPoint DesignExtent() const;
    void DesignScrollMessage(int Bar, TMessage& Message);
    int32_t FTextHeight = 13;
    TModalResult FModalResult = mrNone;
    TControlScrollBar FHorzScrollBar, FVertScrollBar;
    TComponent* FMenu = nullptr;
    IDesignerNotify* FDesigner = nullptr;
    TNotifyEvent FOnCreate, FOnDestroy, FOnShow, FOnHide, FOnActivate, FOnDeactivate;
    TCloseEvent FOnClose;
    TCloseQueryEvent FOnCloseQuery;
};

class TForm : public TCustomForm {
    QX_CLASS(TForm)
public:
    using TCustomForm::TCustomForm;
};

// Creates a form the way the application does: constructs it, reads its form
// file, fires OnCreate.
template <class T> T* CreateForm(TComponent* Owner) {
    T* f = new T(Owner);
    try {
        f->AfterConstruction();
    } catch (...) {
        FreeObject(f);
        throw;
    }
    return f;
}

class TApplication : public TComponent {
    QX_CLASS(TApplication)
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    void Initialize();
    template <class T> void CreateForm(T*& Reference) {
        Reference = ::CreateForm<T>(this);
        if (!FMainForm) FMainForm = Reference;
    }
    // Shows the main form and runs the event loop until it closes.
    void Run();
    void Terminate();
    bool GetTerminated() const { return FTerminated; }
    // Handles the events that are waiting, then returns.
    void ProcessMessages();
    // Handles pending events until none are left or Ms milliseconds passed.
    void ProcessMessagesFor(int Ms);
    void HandleException(const std::exception& E);

    const std::string& GetTitle() const { return FTitle; }
    void SetTitle(const std::string& Value);
    TCustomForm* GetMainForm() const { return FMainForm; }
    int GetHintPause() const { return FHintPause; }
    void SetHintPause(int Value) { FHintPause = Value; }
    int GetHintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(int Value) { FHintHidePause = Value; }
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    TColor GetHintColor() const { return FHintColor; }
    void SetHintColor(TColor Value) { FHintColor = Value; }
    void CancelHint();
    // The window the application shows control hints in; none before the first.
    THintWindow* GetHintWindow() const { return FHintWindow; }
    // Hints: called by the mouse router for the control under the pointer.
    void HintMouseMessage(TControl* Control, TPoint ScreenPos);
    // A control going away is forgotten by the hint machinery.
    void ControlDestroyed(TControl* Control);

    TNotifyEvent OnIdle;
    // An exception that left an event handler; without a handler it is shown
    // in an error message box.
    std::function<void(TObject* Sender, const std::exception& E)> OnException;
    // Runs the actions' update handlers (and OnIdle).
    void Idle();

    // A screenshot request from the command line ("--screenshot file.png").
    static std::string ScreenshotRequest(int argc, char** argv);
    // The test hook ("--test-hook" on the command line) lets an end-to-end
    // test that drives the program through the window system ask what it
    // shows: each line read from the standard input is a command answered on
    // the standard output. "state" lists the windows and controls (name,
    // class, screen position, size, visibility, focus), an open popup menu or
    // modal dialog, and the lines OnTestState adds, then "end"; "quit" closes
    // the main form.
    static bool TestHookRequested(int argc, char** argv);
    void EnableTestHook();
    std::function<void(std::vector<std::string>& Lines)> OnTestState;
    // When set, Run shows the main form, writes a PNG of it there and returns.
    void SetScreenshotFile(const std::string& FileName) { FScreenshotFile = FileName; }
private:
    friend class TCustomForm;
    std::string FScreenshotFile;
    void ShowHintFor(TControl* Control);
    std::string FTitle;
    TCustomForm* FMainForm = nullptr;
    bool FTerminated = false;
    bool FInIdle = false;
    int FHintPause = 500;
    int FHintHidePause = 2500;
    bool FShowHint = true;
    TColor FHintColor = clInfoBk;
    TControl* FHintControl = nullptr;
    THintWindow* FHintWindow = nullptr;
    struct HintTimer;
    std::unique_ptr<HintTimer> FHintTimer;
};

class TScreen : public TComponent {
    QX_CLASS(TScreen)
public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    TCustomForm* GetActiveForm() const { return FActiveForm; }
    TWinControl* GetActiveControl() const;
    int FormCount() const { return int(FForms.size()); }
    TCustomForm* Forms(int Index) const { return FForms.at(size_t(Index)); }
    // The global cursor override (crDefault: none).
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    // The cursor table: an application registers its own cursors under
    // numbers of its choice, for example from a cursor resource.
    void SetCursors(TCursor Index, const std::string& ResourceName);
    bool HasCursor(TCursor Index) const;
    // Platform side: the cursor shape for a number (a QCursor*), or none.
    const void* CursorShape(TCursor Index) const;
    int32_t GetPixelsPerInch() const { return 96; }

    void AddForm(TCustomForm* Form);
    void RemoveForm(TCustomForm* Form);
    void SetActiveForm(TCustomForm* Form);
private:
    std::vector<TCustomForm*> FForms;
    TCustomForm* FActiveForm = nullptr;
    TCursor FCursor = crDefault;
    std::map<TCursor, std::shared_ptr<void>> FCursors;
};

extern TApplication* Application;
// Set by the standard controls layer: runs a modal form its own way (a
// scripted or headless answer) and gives its result; false to show it for real.
extern bool (*GModalHook)(TCustomForm* Form, TModalResult& Result);
// Run when the application is idle (the actions' update handlers).
extern void (*GIdleHook)();
extern TScreen* Screen;

// Creates the application object and the screen on first use.
void EnsureApplication();
// Hands out a platform cursor resource's image (a hot spot and a picture).
bool LoadCursorResource(const std::string& ResourceName, TBitmap* Image, TPoint& HotSpot);
