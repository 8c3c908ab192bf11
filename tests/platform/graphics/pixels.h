// Pixel helpers for the drawing tests: a white bitmap to draw on and the
// boxes that colours cover on it.
#pragma once

#include "graphics/canvas.h"
#include "graphics/graphics.h"

#include <memory>
#include <string>

inline std::unique_ptr<TBitmap> WhiteBitmap(int W, int H) {
    auto b = std::make_unique<TBitmap>(W, H);
    return b;
}

// The smallest rectangle holding every pixel that differs from Background
// (all zero when there is none).
inline TRect InkBox(const TBitmap& B, TColor Background = clWhite) {
    TRect r(1 << 30, 1 << 30, -1, -1);
    bool any = false;
    for (int y = 0; y < B.GetHeight(); ++y)
        for (int x = 0; x < B.GetWidth(); ++x)
            if (B.GetPixel(x, y) != Background) {
                any = true;
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return any ? r : TRect();
}

inline int CountColor(const TBitmap& B, TColor Color, const TRect& Area) {
    int n = 0;
    for (int y = Area.Top; y < Area.Bottom; ++y)
        for (int x = Area.Left; x < Area.Right; ++x)
            if (B.GetPixel(x, y) == Color) ++n;
    return n;
}

inline int CountColor(const TBitmap& B, TColor Color) {
    return CountColor(B, Color, TRect(0, 0, B.GetWidth(), B.GetHeight()));
}

inline bool Inside(const TRect& Inner, const TRect& Outer) {
    return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
           Inner.Bottom <= Outer.Bottom;
}

inline std::string RectText(const TRect& R) {
    return "(" + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
           std::to_string(R.Bottom) + ")";
}
