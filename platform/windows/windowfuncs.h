// Window functions: window timers, posted and sent messages, the cursor,
// capture and focus, finding controls by position, invalidation, window
// placement, the whole-window canvas, the drag threshold, and synthetic input
// that takes the window system's path.
#pragma once

#include "windows/controls_types.h"

#include <cstdint>
#include <string>

class TCanvas;

// Window timers: Identifier is the control's own; the timer message carries it.
bool SetTimer(HWND Wnd, uintptr_t Identifier, uint32_t Elapse);
bool KillTimer(HWND Wnd, uintptr_t Identifier);
// Delivered later through the event loop. A message for a window that is
// destroyed before delivery is dropped.
bool PostMessage(HWND Wnd, uint32_t Msg, uintptr_t WParam, intptr_t LParam);
intptr_t SendMessage(HWND Wnd, uint32_t Msg, uintptr_t WParam, intptr_t LParam);
// Runs posted messages and other pending events now.
void ProcessPostedMessages();

bool GetCursorPos(TPoint& P);
bool SetCursorPos(int X, int Y);
HWND SetCapture(HWND Wnd);
bool ReleaseCapture();
HWND GetCapture();
// The control that has the mouse capture (a control without a window may hold it).
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
HWND GetFocus();
HWND WindowFromPoint(TPoint ScreenPoint);
// The deepest visible control under a screen point, or none.
TControl* FindDragTarget(TPoint ScreenPoint, bool AllowDisabled);
TControl* FindControl(HWND Handle);
bool IsWindowVisible(HWND Wnd);
bool InvalidateRect(HWND Wnd, const TRect* R, bool Erase);
bool UpdateWindow(HWND Wnd);


inline constexpr HWND HWND_TOP = nullptr;
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(intptr_t(-1));
inline constexpr uint32_t SWP_NOSIZE = 0x0001;
inline constexpr uint32_t SWP_NOMOVE = 0x0002;
inline constexpr uint32_t SWP_NOZORDER = 0x0004;
inline constexpr uint32_t SWP_NOACTIVATE = 0x0010;
inline constexpr uint32_t SWP_SHOWWINDOW = 0x0040;
inline constexpr uint32_t SWP_HIDEWINDOW = 0x0080;
// Makes a child window top-level (NewParent none) or a child of NewParent.
bool SetParentWindow(HWND Child, HWND NewParent);
bool SetWindowPos(HWND Wnd, HWND InsertAfter, int X, int Y, int CX, int CY, uint32_t Flags);
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNA = 8;
bool ShowWindow(HWND Wnd, int Cmd);

// A whole-window canvas (border included) for non-client painting; valid
// while the window exists. Release it with ReleaseWindowCanvas.
TCanvas* GetWindowCanvas(HWND Wnd);
void ReleaseWindowCanvas(HWND Wnd, TCanvas* Canvas);

// The drag threshold of the platform, in pixels.
int DragThreshold();

// Synthetic input that takes the same path as the window system's: mouse
// positions are in Control's client coordinates; buttons stay held from a
// press until its release.
void InputMouseDown(TControl* Control, int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
void InputMouseMove(TControl* Control, int X, int Y, TShiftState Shift = {});
void InputMouseUp(TControl* Control, int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
// The second press of a double click (then release it with InputMouseUp).
void InputDblClick(TControl* Control, int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
// The wheel turned over a client point: Delta in eighths of a degree (120 a
// notch, less for the fine steps of a touchpad, Pixels).
void InputMouseWheel(TControl* Control, int X, int Y, int Delta, TShiftState Shift = {}, bool Pixels = false);
// The pointer leaves the control's window.
void InputMouseLeave(TControl* Control);
// A key pressed and released on Control as if it had the focus; Text is the
// character the key produces, if any ("\r" for Enter, "a" for A, ...).
void InputKey(TWinControl* Control, uint16_t Key, TShiftState Shift = {}, const std::string& Text = {});
