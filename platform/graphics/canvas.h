// The canvas and the window system's drawing calls, with its pixel rules:
// a line covers its start point but not its end point, in every direction;
// filled and framed rectangles cover Left..Right-1 x Top..Bottom-1; no
// antialiasing for shapes.
//
// This header: the canvas and the system metrics. It brings in the drawing
// calls beside it: text with format flags, edges and frame controls, and
// clipping and copies.
#pragma once

#include "graphics/canvas_clip.h"
#include "graphics/canvas_edges.h"
#include "graphics/canvas_text.h"
#include "graphics/graphics.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TCanvasDevice;  // where the canvas draws, private to the platform

enum TCanvasStates { csHandleValid, csFontValid, csPenValid, csBrushValid };
enum TCopyMode : uint32_t { cmSrcCopy = 0x00CC0020, cmSrcPaint = 0x00EE0086, cmSrcAnd = 0x008800C6,
                            cmSrcInvert = 0x00660046, cmDstInvert = 0x00550009, cmBlackness = 0x00000042,
                            cmWhiteness = 0x00FF0062, cmPatCopy = 0x00F00021 };
inline constexpr uint32_t SRCCOPY = cmSrcCopy;

// Background modes of text and patterned lines.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

class TCanvas : public TPersistent {
    QX_CLASS(TCanvas)
public:
    TCanvas();
    ~TCanvas() override;

    TFont* GetFont() { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TPen* GetPen() { return FPen.get(); }
    void SetPen(TPen* Value) { FPen->Assign(Value); }
    TBrush* GetBrush() { return FBrush.get(); }
    void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
    TCopyMode GetCopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }

    TPoint GetPenPos() const { return FPenPos; }
    void SetPenPos(TPoint Value) { FPenPos = Value; }
    void MoveTo(int32_t X, int32_t Y) { FPenPos = {X, Y}; }
    void LineTo(int32_t X, int32_t Y);
    void Polyline(const std::vector<TPoint>& Points);
    void Polygon(const std::vector<TPoint>& Points);
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void FillRect(const TRect& R);
    void FrameRect(const TRect& R);
    void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
    void RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3);
    // Inverts the pixels of a dotted frame; drawing it twice restores them.
    void DrawFocusRect(const TRect& R);

    // Text with its top-left corner at (X, Y), in the font's colour; the
    // background is filled with the brush unless the brush is clear or the
    // background mode is transparent. Moves the pen position past the text.
    void TextOut(int32_t X, int32_t Y, const std::string& Text);
    // The same, clipped to R.
    void TextRect(const TRect& R, int32_t X, int32_t Y, const std::string& Text);
    int32_t TextWidth(const std::string& Text);
    int32_t TextHeight(const std::string& Text);
    TSize TextExtent(const std::string& Text);

    void Draw(int32_t X, int32_t Y, TGraphic* Graphic);
    void StretchDraw(const TRect& R, TGraphic* Graphic);
    // Copies a rectangle of another canvas (or this one) with the copy mode.
    void CopyRect(const TRect& Dest, TCanvas* Source, const TRect& Src);

    TColor GetPixel(int32_t X, int32_t Y);
    void SetPixel(int32_t X, int32_t Y, TColor Color);

    // The area drawing is limited to, in canvas coordinates.
    TRect GetClipRect();
    bool HandleAllocated() const;

    // Device-context state below the canvas's objects.
    int GetBkMode() const { return FBkMode; }
    int SetBkMode(int Mode);
    TColor GetBkColor() const { return FBkColor; }
    void SetBkColor(TColor Color) { FBkColor = Color; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

    // Draws on Other's target, through Other's painter, drawing origin and
    // clipping, until DrawOn(nullptr); the canvas keeps its own pen, brush
    // and font. Lets code that draws on one canvas land on another.
    void DrawOn(TCanvas* Other);
    TCanvas* GetDrawingOn() const { return FDrawOn; }

    // Platform side: what the canvas draws on.
    TCanvasDevice& Device() { return FDrawOn ? FDrawOn->Device() : *FDevice; }
    // Ends any drawing in progress on the canvas's own device (before it is
    // resized or shown).
    void ReleaseDevice();
protected:
    void Changing();
    void Changed();
private:
    void BrushChanged();
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TCanvasDevice> FDevice;
    TCanvas* FDrawOn = nullptr;
    TPoint FPenPos;
    TCopyMode FCopyMode = cmSrcCopy;
    int FBkMode = OPAQUE;
    TColor FBkColor = clWhite;
};

// ---------------------------------------------------------------- metrics

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CYVTHUMB = 9;
inline constexpr int SM_CXHTHUMB = 10;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;

// Sizes in pixels: scroll bars are 16 thick with 16 x 16 arrow buttons.
int GetSystemMetrics(int Index);
