// The windows floor (windows/), above graphics/: controls and the window
// behind each, messages, input, focus, timers, scroll bars, the drag manager,
// the hint window, forms and the application object. Menus, actions and
// dialogs live a floor higher and plug in through hooks declared here and in
// the windows' private header.
//
// This header: the control classes (controls and windowed, custom and graphic
// controls) and the hooks of the layer above. It brings in the rest of what
// a control's code uses: the controls' types, scroll bars, window functions,
// the timer and the hint window.
#pragma once

#include "core/classes.h"
#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "windows/controls_types.h"
#include "windows/messages.h"
#include "windows/scrollbars.h"
#include "windows/windowfuncs.h"
#include "windows/accessible.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// ---------------------------------------------------------------- TControl

class TControl : public TComponent {
    QX_CLASS(TControl)
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    // Bounds, relative to the parent's client area.
    int32_t GetLeft() const { return FLeft; }
    int32_t GetTop() const { return FTop; }
    int32_t GetWidth() const { return FWidth; }
    int32_t GetHeight() const { return FHeight; }
    void SetLeft(int32_t Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int32_t Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int32_t Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int32_t Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    TRect GetBoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    // The client area, (0, 0, ClientWidth, ClientHeight).
    virtual TRect GetClientRect();
    int32_t GetClientWidth() { return GetClientRect().Right; }
    int32_t GetClientHeight() { return GetClientRect().Bottom; }
    void SetClientWidth(int32_t Value);
    void SetClientHeight(int32_t Value);
    virtual void SetClientSize(int32_t W, int32_t H);
    // Screen position of the client area's top-left corner.
    virtual TPoint GetClientOrigin();
    TPoint ClientToScreen(TPoint P);
    TPoint ScreenToClient(TPoint P);

    TWinControl* GetParent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    TAlign GetAlign() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors GetAnchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);
    TSizeConstraints* GetConstraints() { return FConstraints.get(); }
    void SetConstraints(TSizeConstraints* Value) { FConstraints->Assign(Value); }

    bool GetVisible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible here and in every parent.
    bool IsShowing() const;
    bool GetEnabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);

    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    bool GetParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    TFont* GetFont() { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    bool GetParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    TBiDiMode GetBiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode Value);
    bool GetParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool Value);
    bool UseRightToLeftAlignment() const;
    bool UseRightToLeftReading() const;
    bool UseRightToLeftScrollBar() const;
    // Swaps DT_LEFT and DT_RIGHT for right-to-left alignment and adds
    // DT_RTLREADING for right-to-left reading.
    uint32_t DrawTextBiDiModeFlags(uint32_t Flags) const;
    uint32_t DrawTextBiDiModeFlagsReadingOnly() const;

    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    TCursor GetDragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor Value) { FDragCursor = Value; }
    TDragMode GetDragMode() const { return FDragMode; }
    void SetDragMode(TDragMode Value) { FDragMode = Value; }
    TDragKind GetDragKind() const { return FDragKind; }
    void SetDragKind(TDragKind Value) { FDragKind = Value; }
    const std::string& GetHint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    bool GetParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value);
    // The popup menu is a TPopupMenu, a class of the standard controls layer
    // above this one; the control keeps it as the component it is.
    template <class M = TPopupMenu> M* GetPopupMenu() const { return static_cast<M*>(FPopupMenu); }
    void SetPopupMenu(TComponent* Value);
    // Caption and Text are the same string.
    std::string GetText() const { return GetTextBuf(); }
    void SetText(const std::string& Value);
    std::string GetCaption() const { return GetText(); }
    void SetCaption(const std::string& Value) { SetText(Value); }
    TBasicAction* GetAction() const { return FAction; }
    void SetAction(TBasicAction* Value);
    // The linked action changed; its caption, hint, enabled and visible state
    // are taken before this runs (descendants take more).
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);

    TControlStyle GetControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
    TControlState GetControlState() const { return FControlState; }
    void SetControlState(TControlState Value) { FControlState = Value; }
    bool GetMouseCapture() const;
    void SetMouseCapture(bool Value);

    // Repainting.
    virtual void Invalidate();
    virtual void Update();
    virtual void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();

    // Messages: Perform delivers at once through WndProc.
    intptr_t Perform(uint32_t Msg, uintptr_t WParam, intptr_t LParam);
    virtual void WndProc(TMessage& Message);
    virtual void Dispatch(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);

    // Drag and drop.
    void BeginDrag(bool Immediate, int Threshold = -1);
    void EndDrag(bool Drop);
    bool Dragging() const;
    virtual void DragDrop(TObject* Source, int X, int Y);

    TCustomForm* GetParentForm() const;

    // Events.
    TNotifyEvent GetOnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
    TNotifyEvent GetOnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(TNotifyEvent Value) { FOnDblClick = std::move(Value); }
    TMouseEvent GetOnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TMouseEvent Value) { FOnMouseDown = std::move(Value); }
    TMouseEvent GetOnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TMouseEvent Value) { FOnMouseUp = std::move(Value); }
    TMouseMoveEvent GetOnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(TMouseMoveEvent Value) { FOnMouseMove = std::move(Value); }
    TDragOverEvent GetOnDragOver() const { return FOnDragOver; }
    void SetOnDragOver(TDragOverEvent Value) { FOnDragOver = std::move(Value); }
    TDragDropEvent GetOnDragDrop() const { return FOnDragDrop; }
    void SetOnDragDrop(TDragDropEvent Value) { FOnDragDrop = std::move(Value); }
    TStartDragEvent GetOnStartDrag() const { return FOnStartDrag; }
    void SetOnStartDrag(TStartDragEvent Value) { FOnStartDrag = std::move(Value); }
    TEndDragEvent GetOnEndDrag() const { return FOnEndDrag; }
    void SetOnEndDrag(TEndDragEvent Value) { FOnEndDrag = std::move(Value); }
    TNotifyEvent GetOnResize() const { return FOnResize; }
    void SetOnResize(TNotifyEvent Value) { FOnResize = std::move(Value); }
    TCanResizeEvent GetOnCanResize() const { return FOnCanResize; }
    void SetOnCanResize(TCanResizeEvent Value) { FOnCanResize = std::move(Value); }
    TContextPopupEvent GetOnContextPopup() const { return FOnContextPopup; }
    TConstrainedResizeEvent GetOnConstrainedResize() const { return FOnConstrainedResize; }
    void SetOnConstrainedResize(TConstrainedResizeEvent Value) { FOnConstrainedResize = std::move(Value); }
    TMouseWheelEvent GetOnMouseWheel() const { return FOnMouseWheel; }
    void SetOnMouseWheel(TMouseWheelEvent Value) { FOnMouseWheel = std::move(Value); }
    TMouseWheelUpDownEvent GetOnMouseWheelDown() const { return FOnMouseWheelDown; }
    void SetOnMouseWheelDown(TMouseWheelUpDownEvent Value) { FOnMouseWheelDown = std::move(Value); }
    TMouseWheelUpDownEvent GetOnMouseWheelUp() const { return FOnMouseWheelUp; }
    void SetOnMouseWheelUp(TMouseWheelUpDownEvent Value) { FOnMouseWheelUp = std::move(Value); }
    TStartDockEvent GetOnStartDock() const { return FOnStartDock; }
    void SetOnStartDock(TStartDockEvent Value) { FOnStartDock = std::move(Value); }
    TEndDragEvent GetOnEndDock() const { return FOnEndDock; }
    void SetOnEndDock(TEndDragEvent Value) { FOnEndDock = std::move(Value); }
    void SetOnContextPopup(TContextPopupEvent Value) { FOnContextPopup = std::move(Value); }

    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Form files nest a control inside its parent's block.
    bool HasParent() const override;
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

    // Platform side: the window that shows this control (its own or, for a
    // control without one, none).
    virtual TWindowHandle* WindowHandle() { return nullptr; }

    // The drag manager and the mouse router call these.
    virtual void DoStartDrag(TDragObject*& DragObject);
    virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    virtual void DoEndDrag(TObject* Target, int X, int Y);
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void Click();
    virtual void DblClick();

protected:
    virtual std::string GetTextBuf() const { return FText; }
    virtual void SetTextBuf(const std::string& Value);
    virtual void Resize();
    virtual bool CanResize(int& NewWidth, int& NewHeight);
    // The size limits for a change of bounds; OnConstrainedResize may move them.
    virtual void ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight);
    // The wheel turned over the control (MousePos in screen coordinates):
    // OnMouseWheel, then, unless handled, OnMouseWheelDown or OnMouseWheelUp.
    // True when a handler took it.
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
    virtual void Changed();
    // Called when the window (if any) should follow the bounds.
    virtual void BoundsChanged() {}
    virtual void VisibleChanging() {}
    void ParentFontChanged();
    void ParentColorChanged();
    virtual void FontChanged();
    void RequestAlign();
    virtual TComponent* GetPopupMenuForContext() { return FPopupMenu; }

    // Message handlers; "inherited" is the base class's handler.
    virtual void WMLButtonDown(TMessage& Message);
    virtual void WMLButtonUp(TMessage& Message);
    virtual void WMLButtonDblClk(TMessage& Message);
    virtual void WMRButtonDown(TMessage& Message);
    virtual void WMRButtonUp(TMessage& Message);
    virtual void WMMButtonDown(TMessage& Message);
    virtual void WMMButtonUp(TMessage& Message);
    virtual void WMMouseMove(TMessage& Message);
    virtual void WMCancelMode(TMessage& Message);
    virtual void CMMouseEnter(TMessage& Message);
    virtual void CMMouseLeave(TMessage& Message);
    virtual void CMFontChanged(TMessage& Message);
    virtual void CMColorChanged(TMessage& Message);
    virtual void CMEnabledChanged(TMessage& Message);
    virtual void CMVisibleChanged(TMessage& Message);
    virtual void CMTextChanged(TMessage& Message);
    virtual void CMParentFontChanged(TMessage& Message);
    virtual void CMParentColorChanged(TMessage& Message);
    virtual void CMBiDiModeChanged(TMessage& Message);
    virtual void CMParentBiDiModeChanged(TMessage& Message);
    virtual void CMHitTest(TMessage& Message);
    virtual void CMDesignHitTest(TMessage& Message);
    virtual void CMCursorChanged(TMessage& Message);

    friend class TWinControl;
    friend struct TWindowHandle;
    friend class TDragManager;

    TWinControl* FParent = nullptr;
    int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TControlStyle FControlStyle;
    TControlState FControlState;
    TColor FColor = clWindow;
    bool FDesktopFont = false;
    std::string FText;

private:
    void DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift);
    void DoMouseUp(TMessage& Message, TMouseButton Button);
    void FontChangedHandler(TObject* Sender);
    void UpdateAnchorRules();

    TAlign FAlign = alNone;
    TAnchors FAnchors = {akLeft, akTop};
    TPoint FAnchorOrigin;       // parent client size when the anchors were taken
    TRect FAnchorBounds;        // bounds when the anchors were taken
    bool FAnchorsValid = false;
    std::unique_ptr<TSizeConstraints> FConstraints;
    bool FVisible = true;
    bool FEnabled = true;
    bool FParentColor = true;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    bool FUpdatingParentFont = false;
    TBiDiMode FBiDiMode = bdLeftToRight;
    bool FParentBiDiMode = true;
    TCursor FCursor = crDefault;
    TCursor FDragCursor = crDrag;
    TDragMode FDragMode = dmManual;
    TDragKind FDragKind = dkDrag;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TComponent* FPopupMenu = nullptr;
    TBasicAction* FAction = nullptr;
    std::unique_ptr<TObject> FActionLink;

    TNotifyEvent FOnClick, FOnDblClick, FOnResize;
    TMouseEvent FOnMouseDown, FOnMouseUp;
    TMouseMoveEvent FOnMouseMove;
    TDragOverEvent FOnDragOver;
    TDragDropEvent FOnDragDrop;
    TStartDragEvent FOnStartDrag;
    TEndDragEvent FOnEndDrag;
    TCanResizeEvent FOnCanResize;
    TContextPopupEvent FOnContextPopup;
    TConstrainedResizeEvent FOnConstrainedResize;
    TMouseWheelEvent FOnMouseWheel;
    TMouseWheelUpDownEvent FOnMouseWheelDown, FOnMouseWheelUp;
    TStartDockEvent FOnStartDock;
    TEndDragEvent FOnEndDock;
};

// ---------------------------------------------------------------- TWinControl

class TWinControl : public TControl {
    QX_CLASS(TWinControl)
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;
    void BeforeDestruction() override;

    // The window: created on demand (when the control gets a parent that has
    // one, when shown, or when the handle is asked for).
    HWND GetHandle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded();
    void DestroyHandle();
    // Destroys and creates the window again, taking CreateParams anew.
    void RecreateWnd();
    TWindowHandle* WindowHandle() override { return FHandle.get(); }

    int ControlCount() const { return int(FControls.size()); }
    TControl* Controls(int Index) const { return FControls.at(size_t(Index)); }
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    bool ContainsControl(TControl* Control) const;
    // The deepest visible child at a client point, or none.
    TControl* ControlAtPos(TPoint Pos, bool AllowDisabled);

    TRect GetClientRect() override;
    TPoint GetClientOrigin() override;
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    void Invalidate() override;
    void Update() override;
    void Repaint() override;
    // Marks part of the client area for repainting; Erase is kept for callers
    // that distinguish it, the whole area is always repainted from Paint.
    void InvalidateRect(const TRect* R, bool Erase);

    virtual bool CanFocus() const;
    bool Focused() const;
    // Fills Root with the control's parts for assistive technology; false
    // when the control has nothing beyond what its window says by itself.
    virtual bool DescribeAccessible(TAccessNode& Root);
    virtual void SetFocus();
    bool GetTabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    int GetTabOrder() const;
    void SetTabOrder(int Value);
    void GetTabOrderList(std::vector<TWinControl*>& List);
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

    bool GetCtl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);
    bool GetParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool Value);
    bool GetDoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
    bool GetDockSite() const { return FDockSite; }
    void SetDockSite(bool Value) { FDockSite = Value; }
    bool GetUseDockManager() const { return FUseDockManager; }
    TImeMode GetImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode Value) { FImeMode = Value; }
    const TImeName& GetImeName() const { return FImeName; }
    void SetImeName(const TImeName& Value) { FImeName = Value; }
    void SetUseDockManager(bool Value) { FUseDockManager = Value; }

    // Re-runs the alignment of the child controls.
    void Realign();
    void DisableAlign();
    void EnableAlign();
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    virtual void AdjustClientRect(TRect& Rect);

    void SetVisible(bool Value) override;
    void SetEnabled(bool Value) override;
    void ScaleBy(int M, int D);

    // Keys reach the focused control through these.
    virtual void KeyDown(uint16_t& Key, TShiftState Shift);
    virtual void KeyUp(uint16_t& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    // A typed character beyond ASCII, as its UTF-8 text (KeyPress takes the
    // one-byte ones); emptying Text swallows it.
    virtual void KeyPressText(std::string& Text);

    TKeyEvent GetOnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(TKeyEvent Value) { FOnKeyDown = std::move(Value); }
    TKeyEvent GetOnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(TKeyEvent Value) { FOnKeyUp = std::move(Value); }
    TKeyPressEvent GetOnKeyPress() const { return FOnKeyPress; }
    void SetOnKeyPress(TKeyPressEvent Value) { FOnKeyPress = std::move(Value); }
    TNotifyEvent GetOnEnter() const { return FOnEnter; }
    void SetOnEnter(TNotifyEvent Value) { FOnEnter = std::move(Value); }
    TNotifyEvent GetOnExit() const { return FOnExit; }
    void SetOnExit(TNotifyEvent Value) { FOnExit = std::move(Value); }
    TDockDropEvent GetOnDockDrop() const { return FOnDockDrop; }
    void SetOnDockDrop(TDockDropEvent Value) { FOnDockDrop = std::move(Value); }
    TDockOverEvent GetOnDockOver() const { return FOnDockOver; }
    void SetOnDockOver(TDockOverEvent Value) { FOnDockOver = std::move(Value); }
    TGetSiteInfoEvent GetOnGetSiteInfo() const { return FOnGetSiteInfo; }
    void SetOnGetSiteInfo(TGetSiteInfoEvent Value) { FOnGetSiteInfo = std::move(Value); }
    TUnDockEvent GetOnUnDock() const { return FOnUnDock; }
    void SetOnUnDock(TUnDockEvent Value) { FOnUnDock = std::move(Value); }

    void Dispatch(TMessage& Message) override;
    void WndProc(TMessage& Message) override;

    // Paints the window into its surface now (non-client part, then the
    // invalid part of the client area).
    void PaintHandler();
    // Renders the whole client area into a bitmap of its size.
    void PaintTo(TBitmap* Bitmap);
    // Renders the whole window, border included.
    void PaintWindowTo(TBitmap* Bitmap);
    // The part of the window (window coordinates) that its drawing surface
    // holds now: empty before anything was drawn, and never more than can be
    // seen, unless the whole window was asked for (PaintTo).
    TRect GetSurfaceRect() const;

    // Platform side: the native widget behind the window, for embedding the
    // control in an application's own layouts (a QWidget*).
    void* NativeWidget();
    // Platform side: the window system moved or resized the window.
    void SyncFromWidget();
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

protected:
    virtual void CreateParams(TCreateParams& Params);
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& Params);
    virtual void DestroyWnd();
    virtual void CreateHandle();
    // Connects a freshly created window to this control.
    void AttachWindow();
    // For CreateWindowHandle of a control wrapping one of the platform's
    // native widgets (a QWidget*): makes it this control's window.
    void AdoptNativeWindow(void* QtWidget, const TCreateParams& Params);
    void UpdateBounds();
    // The canvas WM_PAINT draws with (the control's own, for custom controls).
    virtual TCanvas* PaintCanvas();
    // That canvas when it has been made: a window going releases it, and
    // makes none for that.
    virtual TCanvas* MadePaintCanvas() { return FPaintCanvas.get(); }
    void BindClientCanvas(TCanvas* Canvas);
    void PaintControls(const TPaintRegion& Region);
    void BoundsChanged() override;
    void VisibleChanging() override;
    virtual void DoEnter();
    virtual void DoExit();
    virtual bool DoKeyDown(TMessage& Message);
    virtual bool DoKeyPress(TMessage& Message);
    virtual bool DoKeyUp(TMessage& Message);
    virtual void PaintWindow(TCanvas* DC);
    void FontChanged() override;
    void NotifyControls(uint32_t Msg);

    virtual void WMPaint(TMessage& Message);
    virtual void WMNCPaint(TMessage& Message);
    virtual void WMSize(TMessage& Message);
    virtual void WMTimer(TMessage& Message);
    virtual void WMHScroll(TMessage& Message);
    virtual void WMVScroll(TMessage& Message);
    virtual void WMSetFocus(TMessage& Message);
    virtual void WMKillFocus(TMessage& Message);
    virtual void WMCaptureChanged(TMessage& Message);
    virtual void WMGetDlgCode(TMessage& Message);
    virtual void WMKeyDown(TMessage& Message);
    virtual void WMKeyUp(TMessage& Message);
    virtual void WMChar(TMessage& Message);
    virtual void WMUniChar(TMessage& Message);
    virtual void WMMouseWheel(TMessage& Message);
    virtual void CMCtl3DChanged(TMessage& Message);
    virtual void CMParentCtl3DChanged(TMessage& Message);
    virtual void CMWantSpecialKey(TMessage& Message);
    virtual void CMDialogKey(TMessage& Message);
    virtual void CMDialogChar(TMessage& Message);
    virtual void CMEnter(TMessage& Message);
    virtual void CMExit(TMessage& Message);
    void CMFontChanged(TMessage& Message) override;
    void CMColorChanged(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;
    void CMBiDiModeChanged(TMessage& Message) override;

    friend class TControl;
    friend struct TWindowHandle;
    friend class TCustomForm;
    std::unique_ptr<TWindowHandle> FHandle;
    std::vector<TControl*> FControls;     // in z order, first at the bottom
    std::vector<TWinControl*> FTabList;   // windowed children in tab order
    // This control's place in its parent's FTabList, kept up by every change
    // to that list: a form's inspector and writer ask every control's
    // TabOrder, which a search would make quadratic.
    int FTabIndex = -1;
    void RenumberTabList(size_t From, size_t To);
    bool FTabStop = false;
    bool FCtl3D = true;
    bool FParentCtl3D = true;
    bool FDoubleBuffered = false;
    bool FDockSite = false;
    bool FUseDockManager = false;
    int FAlignLevel = 0;
    bool FAligning = false;
    bool FSyncing = false;
    std::unique_ptr<TCanvas> FPaintCanvas;

private:
    TKeyEvent FOnKeyDown, FOnKeyUp;
    TKeyPressEvent FOnKeyPress;
    TNotifyEvent FOnEnter, FOnExit;
    TImeMode FImeMode = imDontCare;
    TImeName FImeName;
    TDockDropEvent FOnDockDrop;
    TDockOverEvent FOnDockOver;
    TGetSiteInfoEvent FOnGetSiteInfo;
    TUnDockEvent FOnUnDock;
};

// A windowed control that draws itself on its canvas in Paint.
class TCustomControl : public TWinControl {
    QX_CLASS(TCustomControl)
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    TCanvas* GetCanvas() { return FCanvas.get(); }
    // Runs Paint with the control's own Canvas drawing on Target, through
    // Target's drawing origin and clipping, so that everything Paint and the
    // handlers it calls draw on Canvas lands there. The window's own painting
    // waits meanwhile; Canvas draws on the window again afterwards, also when
    // Paint raises.
    void PaintOn(TCanvas* Target);
protected:
    virtual void Paint();
    void PaintWindow(TCanvas* DC) override;
    void WMPaint(TMessage& Message) override;
    TCanvas* PaintCanvas() override;
    TCanvas* MadePaintCanvas() override { return FCanvas.get(); }
private:
    std::unique_ptr<TCanvas> FCanvas;
};

// A control without a window of its own, drawn on its parent's surface.
class TGraphicControl : public TControl {
    QX_CLASS(TGraphicControl)
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* GetCanvas() { return FCanvas.get(); }
    // The parent paints its graphic children through these, in z order.
    void PaintOn(TCanvas* ParentCanvas);
    void PaintIn(const TPaintRegion& ParentRegion);
protected:
    virtual void Paint();
private:
    std::unique_ptr<TCanvas> FCanvas;
    bool FPainting = false;
};

// Hooks the standard controls layer fills in when it loads: linking a control
// to an action (and showing the action's state on it), running an action for
// a control's click, and popping up a control's popup menu.
extern void (*GActionLinkHook)(TControl* Control, TBasicAction* Action);
extern void (*GActionExecuteHook)(TBasicAction* Action, TControl* Control);
extern void (*GPopupMenuHook)(TComponent* Menu, TControl* Control, int ScreenX, int ScreenY);

// The timer and the hint window need the classes above.
#include "windows/hintwindow.h"
#include "windows/timer.h"
