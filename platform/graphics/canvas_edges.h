// 3-D edges, frame controls and 3-D frames.
#pragma once

#include "graphics/graphics.h"

#include <cstdint>

class TCanvas;

inline constexpr uint32_t BDR_RAISEDOUTER = 0x1;
inline constexpr uint32_t BDR_SUNKENOUTER = 0x2;
inline constexpr uint32_t BDR_RAISEDINNER = 0x4;
inline constexpr uint32_t BDR_SUNKENINNER = 0x8;
inline constexpr uint32_t BDR_OUTER = 0x3;
inline constexpr uint32_t BDR_INNER = 0xC;
inline constexpr uint32_t EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr uint32_t EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr uint32_t EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr uint32_t EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;

inline constexpr uint32_t BF_LEFT = 0x1;
inline constexpr uint32_t BF_TOP = 0x2;
inline constexpr uint32_t BF_RIGHT = 0x4;
inline constexpr uint32_t BF_BOTTOM = 0x8;
inline constexpr uint32_t BF_TOPLEFT = BF_TOP | BF_LEFT;
inline constexpr uint32_t BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
inline constexpr uint32_t BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
inline constexpr uint32_t BF_MIDDLE = 0x800;
inline constexpr uint32_t BF_SOFT = 0x1000;
inline constexpr uint32_t BF_ADJUST = 0x2000;
inline constexpr uint32_t BF_FLAT = 0x4000;
inline constexpr uint32_t BF_MONO = 0x8000;

// Draws the chosen sides of a 3-D edge inside R (never outside it); with
// BF_ADJUST, R shrinks by the edge's thickness.
bool DrawEdge(TCanvas* Canvas, TRect& R, uint32_t Edge, uint32_t Flags);

inline constexpr uint32_t DFC_CAPTION = 1;
inline constexpr uint32_t DFC_MENU = 2;
inline constexpr uint32_t DFC_SCROLL = 3;
inline constexpr uint32_t DFC_BUTTON = 4;
inline constexpr uint32_t DFCS_SCROLLUP = 0x0;
inline constexpr uint32_t DFCS_SCROLLDOWN = 0x1;
inline constexpr uint32_t DFCS_SCROLLLEFT = 0x2;
inline constexpr uint32_t DFCS_SCROLLRIGHT = 0x3;
inline constexpr uint32_t DFCS_BUTTONCHECK = 0x0;
inline constexpr uint32_t DFCS_BUTTONRADIO = 0x4;
inline constexpr uint32_t DFCS_BUTTONPUSH = 0x10;
inline constexpr uint32_t DFCS_INACTIVE = 0x100;
inline constexpr uint32_t DFCS_PUSHED = 0x200;
inline constexpr uint32_t DFCS_CHECKED = 0x400;
inline constexpr uint32_t DFCS_ADJUSTRECT = 0x2000;
inline constexpr uint32_t DFCS_FLAT = 0x4000;
inline constexpr uint32_t DFCS_MONO = 0x8000;

// Scroll-bar arrow buttons and push buttons in the classic look, inside R.
// With DFCS_ADJUSTRECT, R shrinks to the face's interior.
bool DrawFrameControl(TCanvas* Canvas, TRect& R, uint32_t Type, uint32_t State);
// Lines of the given colours around Rect, Width deep; Rect shrinks by Width.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);
