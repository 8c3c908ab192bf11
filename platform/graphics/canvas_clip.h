// Clipping regions, saved device states, the drawing origin and copies
// between canvases, as window-system calls on a canvas.
#pragma once

#include "graphics/graphics.h"

#include <cstdint>

class TCanvas;

struct TRegion;
using HRGN = TRegion*;
HRGN CreateRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
HRGN CreateRectRgnIndirect(const TRect& R);
bool DeleteObject(HRGN Region);
// Makes Region (in canvas coordinates) the clipping region; none removes it.
// The canvas keeps its own copy, so the region may be deleted afterwards.
int SelectClipRgn(TCanvas* Canvas, HRGN Region);
// Copies the clipping region set on the canvas (by SelectClipRgn and the clip
// rectangle calls; the area being painted does not count) into Region, in the
// canvas's own coordinates, so SelectClipRgn(Canvas, Region) brings it back.
// Returns 1 with a region set, 0 without one (Region is left alone) and -1
// for a missing canvas or region.
int GetClipRgn(TCanvas* Canvas, HRGN Region);
int IntersectClipRect(TCanvas* Canvas, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
int ExcludeClipRect(TCanvas* Canvas, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;
inline constexpr int RGN_ERROR = 0;

// Device-context state: the drawing origin and the clipping region, saved
// and restored together. SaveDC returns the new depth; RestoreDC takes a
// depth, or a negative count back from the last save.
int SaveDC(TCanvas* Canvas);
bool RestoreDC(TCanvas* Canvas, int SavedDC);
// Moves the drawing origin by (DX, DY): what is drawn at (0, 0) afterwards
// lands where (DX, DY) was. Clip rectangles given later are in the moved
// coordinates; a clip set before stays where it was, and SelectClipRgn takes
// its region unmoved, in the canvas's own coordinates.
bool OffsetViewportOrgEx(TCanvas* Canvas, int32_t DX, int32_t DY, TPoint* Old = nullptr);
bool GetViewportOrgEx(TCanvas* Canvas, TPoint& Origin);

bool BitBlt(TCanvas* Dest, int32_t X, int32_t Y, int32_t Width, int32_t Height, TCanvas* Source, int32_t XSrc,
            int32_t YSrc, uint32_t Rop);
int SetBkMode(TCanvas* Canvas, int Mode);
