// Private to the platform's own sources: the Qt objects behind canvases,
// bitmaps and fonts. Never included by control code.
#pragma once

#include "graphics/canvas.h"
#include "graphics/graphics.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QString>

#include <functional>
#include <string_view>
#include <memory>
#include <vector>

// The pixels of a TBitmap: 32-bit RGB (alpha unused and kept opaque).
struct TBitmapImage {
    QImage Image;
    TPixelFormat Format = pfDevice;
};

// Where a canvas draws: a bitmap's image, a window's surface or a printer
// page. Canvas coordinates are target coordinates minus Origin; what is drawn
// at a point p lands on canvas point p + Offset (the moved drawing origin).
struct TWindowHandle;

struct TCanvasDevice {
    TCanvasDevice() = default;
    TCanvasDevice(const TCanvasDevice&) = delete;
    TCanvasDevice& operator=(const TCanvasDevice&) = delete;
    ~TCanvasDevice();
    QPaintDevice* Target = nullptr;
    // The drawing origin as moved by the device-context calls, and the states
    // saved by SaveDC (origin and user clip).
    QPoint Offset;
    struct TSavedState {
        QPoint Offset;
        bool HasUserClip = false;
        QRegion UserClip;
    };
    std::vector<TSavedState> Saved;
    // The window whose surface this device draws on while it holds the
    // surface's one painter (several canvases share a window's surface).
    TWindowHandle* Claimer = nullptr;
    QPoint Origin;
    // Clipping in canvas coordinates: the part the owner allows (a window's
    // client area, the area being painted) and the part the user selected.
    bool HasBaseClip = false;
    QRegion BaseClip;
    bool HasUserClip = false;
    QRegion UserClip;
    // Told (in target coordinates) what was drawn, so a window can show it.
    std::function<void(const QRect&)> Drawn;
    // Asked before drawing, so the owner can bind or refresh the target.
    std::function<void(TCanvasDevice&)> Prepare;

    std::unique_ptr<QPainter> Painter;
    // Painter state that no longer matches the canvas's objects.
    bool ClipDirty = true;
    bool PenDirty = true;
    bool BrushDirty = true;
    bool FontDirty = true;

    // Ends the painter; the next drawing call begins a new one.
    void End() {
        if (Painter) {
            if (Painter->isActive()) Painter->end();
            Painter.reset();
        }
        ClipDirty = PenDirty = BrushDirty = FontDirty = true;
    }
    // Points the canvas somewhere else (or nowhere).
    void Retarget(QPaintDevice* NewTarget, QPoint NewOrigin = QPoint()) {
        End();
        Target = NewTarget;
        Origin = NewOrigin;
    }
    void SetBaseClip(const QRegion& R) {
        BaseClip = R;
        HasBaseClip = true;
        ClipDirty = true;
    }
    void ClearBaseClip() {
        HasBaseClip = false;
        BaseClip = QRegion();
        ClipDirty = true;
    }
    // Where drawing coordinates start on the target.
    QPoint Total() const { return Origin + Offset; }
    // The effective clip in canvas coordinates (empty optional: none).
    bool EffectiveClip(QRegion& Out) const {
        if (HasBaseClip && HasUserClip) Out = BaseClip.intersected(UserClip);
        else if (HasBaseClip) Out = BaseClip;
        else if (HasUserClip) Out = UserClip;
        else return false;
        return true;
    }
};

// Text as shown: the platform's strings are UTF-8; bytes that are not (8-bit
// text from another code page, read from a file) show as Windows-1252, which
// covers Latin-1, rather than as replacement characters.
QString ToQString(std::string_view Bytes);

// Colour, font and rectangle conversions.
QColor ToQColor(TColor Color);
TColor FromQColor(const QColor& Color);
// Pixel size = -Height for a negative height; face names map onto installed faces.
QFont ToQFont(const TFont& Font);
void FromQFont(const QFont& QtFont, TFont& Font);
// Any rectangle converts: its edges are held within the coordinate range
// first, so its width and height cannot overflow on the way.
inline QRect ToQRect(const TRect& R) {
    return QRect(QPoint(ClampCoord(R.Left), ClampCoord(R.Top)),
                 QPoint(ClampCoord(R.Right) - 1, ClampCoord(R.Bottom) - 1));
}
inline TRect FromQRect(const QRect& R) { return TRect(R.left(), R.top(), R.left() + R.width(), R.top() + R.height()); }

// The Qt image behind a bitmap, for platform code.
QImage& BitmapQImage(TBitmap* Bitmap);
