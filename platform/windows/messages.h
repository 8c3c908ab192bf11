// Window messages and their parameters.
#pragma once

#include "core/types.h"

#include <cstdint>

// One message on its way through WndProc. Result starts at 0 and carries the answer back: RouteKey
// and RouteChar take any other value to mean that the control swallowed the key.
struct TMessage {
    uint32_t Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

inline constexpr uint16_t LoWord(uintptr_t v) { return uint16_t(v & 0xFFFF); }
inline constexpr uint16_t HiWord(uintptr_t v) { return uint16_t((v >> 16) & 0xFFFF); }
// Packs two signed 16-bit numbers. The uint16_t casts drop the sign extension, or a negative lo
// would fill the high half with ones. (-5, 10) gives 0x000AFFFB, which PointFromLParam turns back
// into (-5, 10). Values outside -32768..32767 wrap.
inline constexpr intptr_t MakeLParam(int32_t lo, int32_t hi) {
    return intptr_t(uint32_t(uint16_t(lo)) | (uint32_t(uint16_t(hi)) << 16));
}
// The signed client position packed into a mouse message.
inline constexpr TPoint PointFromLParam(intptr_t l) {
    // The int16_t casts restore the sign; a captured mouse left of or above its control has
    // negative coordinates.
    return TPoint(int16_t(LoWord(uintptr_t(l))), int16_t(HiWord(uintptr_t(l))));
}

// Window messages.
inline constexpr uint32_t WM_NULL = 0x0000;
inline constexpr uint32_t WM_CREATE = 0x0001;
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_MOVE = 0x0003;
// LParam holds the client width and height, packed by MakeLParam. Layout sends it when that size
// has changed.
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_ACTIVATE = 0x0006;
// WParam is the control that loses the focus, or 0; in WM_KILLFOCUS it is the one that gains it.
inline constexpr uint32_t WM_SETFOCUS = 0x0007;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr uint32_t WM_ENABLE = 0x000A;
inline constexpr uint32_t WM_SETTEXT = 0x000C;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_SHOWWINDOW = 0x0018;
inline constexpr uint32_t WM_CANCELMODE = 0x001F;
inline constexpr uint32_t WM_SETCURSOR = 0x0020;
inline constexpr uint32_t WM_NCPAINT = 0x0085;
inline constexpr uint32_t WM_GETDLGCODE = 0x0087;
// RouteKey passes the virtual key in WParam and the shift state's bits in LParam; its WM_KEYUP
// leaves LParam at 0.
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
// WParam is a single byte of typed text.
inline constexpr uint32_t WM_CHAR = 0x0102;
// A typed character beyond ASCII: WParam is its code point.
inline constexpr uint32_t WM_UNICHAR = 0x0109;
// WParam is the identifier given to SetTimer, not Qt's timer id.
inline constexpr uint32_t WM_TIMER = 0x0113;
// The scroll code is in the low word of WParam and the position in the high word, so a position
// keeps just its low 16 bits; WM_VSCROLL is packed alike.
inline constexpr uint32_t WM_HSCROLL = 0x0114;
inline constexpr uint32_t WM_VSCROLL = 0x0115;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
// Sent for controls with csDoubleClicks or in design mode; for others RouteMouse repeats the
// button-down message.
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
// The high word of WParam is the signed wheel delta. LParam is a screen position, while the button
// and move messages carry a client position.
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
// LParam is the new capture window, or 0 when there is none or the new capture control has no
// window of its own.
inline constexpr uint32_t WM_CAPTURECHANGED = 0x0215;
inline constexpr uint32_t WM_USER = 0x0400;

// Control messages of the platform's control framework.
inline constexpr uint32_t CM_BASE = 0xB000;
// The offsets have gaps and are not in strict order: CM_RELEASE (33) and CM_CHANGED (37) close the
// list. Check the whole list before giving a new message an offset.
inline constexpr uint32_t CM_ACTIVATE = CM_BASE + 0;
inline constexpr uint32_t CM_DEACTIVATE = CM_BASE + 1;
inline constexpr uint32_t CM_DIALOGKEY = CM_BASE + 5;
inline constexpr uint32_t CM_DIALOGCHAR = CM_BASE + 6;
inline constexpr uint32_t CM_FOCUSCHANGED = CM_BASE + 7;
inline constexpr uint32_t CM_PARENTFONTCHANGED = CM_BASE + 8;
inline constexpr uint32_t CM_PARENTCOLORCHANGED = CM_BASE + 9;
inline constexpr uint32_t CM_HITTEST = CM_BASE + 10;
inline constexpr uint32_t CM_VISIBLECHANGED = CM_BASE + 11;
inline constexpr uint32_t CM_ENABLEDCHANGED = CM_BASE + 12;
inline constexpr uint32_t CM_COLORCHANGED = CM_BASE + 13;
inline constexpr uint32_t CM_FONTCHANGED = CM_BASE + 14;
inline constexpr uint32_t CM_CURSORCHANGED = CM_BASE + 15;
inline constexpr uint32_t CM_CTL3DCHANGED = CM_BASE + 16;
inline constexpr uint32_t CM_PARENTCTL3DCHANGED = CM_BASE + 17;
inline constexpr uint32_t CM_TEXTCHANGED = CM_BASE + 18;
// TrackMouseControl sends this after the old control's CM_MOUSELEAVE.
inline constexpr uint32_t CM_MOUSEENTER = CM_BASE + 19;
inline constexpr uint32_t CM_MOUSELEAVE = CM_BASE + 20;
inline constexpr uint32_t CM_MENUCHANGED = CM_BASE + 21;
inline constexpr uint32_t CM_APPKEYDOWN = CM_BASE + 22;
inline constexpr uint32_t CM_BUTTONPRESSED = CM_BASE + 24;
inline constexpr uint32_t CM_SHOWINGCHANGED = CM_BASE + 25;
inline constexpr uint32_t CM_ENTER = CM_BASE + 26;
inline constexpr uint32_t CM_EXIT = CM_BASE + 27;
inline constexpr uint32_t CM_DESIGNHITTEST = CM_BASE + 28;
inline constexpr uint32_t CM_SHOWHINTCHANGED = CM_BASE + 32;
inline constexpr uint32_t CM_CANCELMODE = CM_BASE + 34;
inline constexpr uint32_t CM_HINTSHOW = CM_BASE + 48;
// WParam is the virtual key. A nonzero answer keeps the key for the control, ahead of the form's
// dialog handling.
inline constexpr uint32_t CM_WANTSPECIALKEY = CM_BASE + 54;
inline constexpr uint32_t CM_BIDIMODECHANGED = CM_BASE + 60;
inline constexpr uint32_t CM_PARENTBIDIMODECHANGED = CM_BASE + 61;
inline constexpr uint32_t CM_MOUSEWHEEL = CM_BASE + 67;
inline constexpr uint32_t CM_RELEASE = CM_BASE + 33;
inline constexpr uint32_t CM_CHANGED = CM_BASE + 37;

// Mouse message key flags (WParam).
inline constexpr uintptr_t MK_LBUTTON = 0x0001;
// These flags are combined into one mask, so each needs a bit of its own.
inline constexpr uintptr_t MK_RBUTTON = 0x0002;
inline constexpr uintptr_t MK_SHIFT = 0x0004;
inline constexpr uintptr_t MK_CONTROL = 0x0008;
inline constexpr uintptr_t MK_MBUTTON = 0x0010;
inline constexpr uintptr_t MK_ALT = 0x1000;  // this platform reports Alt in mouse messages too

// WM_GETDLGCODE answers.
inline constexpr intptr_t DLGC_WANTARROWS = 0x0001;
inline constexpr intptr_t DLGC_WANTTAB = 0x0002;
inline constexpr intptr_t DLGC_WANTALLKEYS = 0x0004;
// Shares its bit with DLGC_WANTALLKEYS, so a test for either matches both.
inline constexpr intptr_t DLGC_WANTMESSAGE = 0x0004;
inline constexpr intptr_t DLGC_HASSETSEL = 0x0008;
inline constexpr intptr_t DLGC_WANTCHARS = 0x0080;

// Scroll bars and their codes.
inline constexpr int SB_HORZ = 0;
// SB_HORZ and SB_VERT also index the per-bar arrays of TWindowHandle and bound the loops over
// them, so they must stay 0 and 1.
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
// ShowScrollBar accepts this; SetScrollInfo and GetScrollInfo refuse it.
inline constexpr int SB_BOTH = 3;
inline constexpr int SB_LINEUP = 0;
// Horizontal and vertical names share their values; the message, WM_HSCROLL or WM_VSCROLL, tells
// the direction.
inline constexpr int SB_LINELEFT = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_LINERIGHT = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGELEFT = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_PAGERIGHT = 3;
// Sent once when the thumb is let go, followed by SB_ENDSCROLL; SB_THUMBTRACK comes while it is
// dragged.
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_LEFT = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_RIGHT = 7;
inline constexpr int SB_ENDSCROLL = 8;

// Virtual key codes.
inline constexpr uint16_t VK_LBUTTON = 0x01;
inline constexpr uint16_t VK_RBUTTON = 0x02;
inline constexpr uint16_t VK_BACK = 0x08;
inline constexpr uint16_t VK_TAB = 0x09;
inline constexpr uint16_t VK_RETURN = 0x0D;
inline constexpr uint16_t VK_SHIFT = 0x10;
inline constexpr uint16_t VK_CONTROL = 0x11;
inline constexpr uint16_t VK_MENU = 0x12;
inline constexpr uint16_t VK_PAUSE = 0x13;
inline constexpr uint16_t VK_CAPITAL = 0x14;
inline constexpr uint16_t VK_ESCAPE = 0x1B;
inline constexpr uint16_t VK_SPACE = 0x20;
inline constexpr uint16_t VK_PRIOR = 0x21;
inline constexpr uint16_t VK_NEXT = 0x22;
inline constexpr uint16_t VK_END = 0x23;
inline constexpr uint16_t VK_HOME = 0x24;
inline constexpr uint16_t VK_LEFT = 0x25;
inline constexpr uint16_t VK_UP = 0x26;
inline constexpr uint16_t VK_RIGHT = 0x27;
inline constexpr uint16_t VK_DOWN = 0x28;
inline constexpr uint16_t VK_INSERT = 0x2D;
inline constexpr uint16_t VK_DELETE = 0x2E;
// The function keys follow on without gaps, and the key translation counts on it: VK_F1 + 9 is
// 0x79, VK_F10.
inline constexpr uint16_t VK_F1 = 0x70;
inline constexpr uint16_t VK_F2 = 0x71;
inline constexpr uint16_t VK_F10 = 0x79;
// Letters and digits are their upper-case ASCII codes ('A' = 0x41, '0' = 0x30).
