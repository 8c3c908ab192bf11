// The canvas and the window system's drawing calls, with its pixel rules:
// a line covers its start point but not its end point, in every direction;
// filled and framed rectangles cover Left..Right-1 x Top..Bottom-1; no
// antialiasing for shapes.
#pragma once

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

// ---------------------------------------------------------------- text

inline constexpr uint32_t DT_TOP = 0x0;
inline constexpr uint32_t DT_LEFT = 0x0;
inline constexpr uint32_t DT_CENTER = 0x1;
inline constexpr uint32_t DT_RIGHT = 0x2;
inline constexpr uint32_t DT_VCENTER = 0x4;
inline constexpr uint32_t DT_BOTTOM = 0x8;
inline constexpr uint32_t DT_WORDBREAK = 0x10;
inline constexpr uint32_t DT_SINGLELINE = 0x20;
inline constexpr uint32_t DT_EXPANDTABS = 0x40;
inline constexpr uint32_t DT_TABSTOP = 0x80;
inline constexpr uint32_t DT_NOCLIP = 0x100;
inline constexpr uint32_t DT_EXTERNALLEADING = 0x200;
inline constexpr uint32_t DT_CALCRECT = 0x400;
inline constexpr uint32_t DT_NOPREFIX = 0x800;
inline constexpr uint32_t DT_INTERNAL = 0x1000;
inline constexpr uint32_t DT_EDITCONTROL = 0x2000;
inline constexpr uint32_t DT_PATH_ELLIPSIS = 0x4000;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;
inline constexpr uint32_t DT_MODIFYSTRING = 0x10000;
inline constexpr uint32_t DT_RTLREADING = 0x20000;
inline constexpr uint32_t DT_WORD_ELLIPSIS = 0x40000;
inline constexpr uint32_t DT_HIDEPREFIX = 0x100000;

// Draws Text in R with the canvas's font and background mode and returns the
// height of the text. With DT_CALCRECT nothing is drawn and R is resized to
// the text (the width to the longest line; with DT_WORDBREAK the width stays
// and the bottom moves). With DT_MODIFYSTRING and an ellipsis flag the text
// as shortened is stored in *Modified. Without DT_NOPREFIX "&x" underlines x
// and "&&" shows "&". DT_VCENTER and DT_BOTTOM apply to single lines only.
// DT_EDITCONTROL breaks words longer than a line and never shows a partly
// visible last line.
int DrawText(TCanvas* Canvas, const std::string& Text, TRect& R, uint32_t Format,
             std::string* Modified = nullptr);

// ---------------------------------------------------------------- edges and frames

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

// ---------------------------------------------------------------- clipping and copies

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
