// Clipping regions and rectangles, saved device states, the drawing origin
// and the background mode, as window-system calls on a canvas. Copies
// between canvases are drawn with the primitives.
#include "graphics/canvas.h"

#include "graphics/canvasimpl.h"
#include "graphics/qtplatform.h"

using namespace CanvasImpl;

TRect TCanvas::GetClipRect() {
    TCanvasDevice& D = Device();
    QRect bounds;
    // The clip and the target must both be in canvas coordinates before they are intersected. The
    // target's top-left corner lies at -Total() there; the stored clip is kept without the drawing
    // offset, so it is moved back by Offset.
    if (D.Target) bounds = QRect(-D.Total(), QSize(D.Target->width(), D.Target->height()));
    QRegion clip;
    if (D.EffectiveClip(clip)) {
        QRect r = clip.boundingRect().translated(-D.Offset);
        // Without a target, bounds is null and an intersection with it would always be empty, so
        // the clip's own box is returned.
        return FromQRect(bounds.isNull() ? r : r.intersected(bounds));
    }
    return FromQRect(bounds);
}

// ---------------------------------------------------------------- clipping and copies

struct TRegion {
    QRegion Region;
};

HRGN CreateRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    // The caller owns the new region and frees it with DeleteObject.
    return new TRegion{QRegion(NormRect(Left, Top, Right, Bottom))};
}

HRGN CreateRectRgnIndirect(const TRect& R) { return CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom); }

bool DeleteObject(HRGN Region) {
    if (!Region) return false;
    delete Region;
    return true;
}

namespace {

// Having no clip at all counts as a simple region. A hole cut in the middle of a rectangle leaves
// several rectangles, which gives COMPLEXREGION.
int ClipKind(TCanvasDevice& D) {
    QRegion r;
    if (!D.EffectiveClip(r)) return SIMPLEREGION;
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

int SelectClipRgn(TCanvas* Canvas, HRGN Region) {
    if (!Canvas) return RGN_ERROR;
    TCanvasDevice& D = Canvas->Device();
    if (Region) {
        D.UserClip = Region->Region;
        // The flag, not the region, tells whether a clip is set: an empty region with the flag on
        // is still a clip.
        D.HasUserClip = true;
    } else {
        D.UserClip = QRegion();
        D.HasUserClip = false;
    }
    D.ClipDirty = true;
    return ClipKind(D);
}

int GetClipRgn(TCanvas* Canvas, HRGN Region) {
    if (!Canvas || !Region) return -1;
    const TCanvasDevice& D = Canvas->Device();
    if (!D.HasUserClip) return 0;
    Region->Region = D.UserClip;
    return 1;
}

int IntersectClipRect(TCanvas* Canvas, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    if (!Canvas) return RGN_ERROR;
    TCanvasDevice& D = Canvas->Device();
    // Stored clips do not follow the drawing origin, so the offset is added here once. With the
    // origin at (10, 20), a rectangle starting at (0, 0) is kept as one starting at (10, 20).
    const QRect r = NormRect(Left, Top, Right, Bottom).translated(D.Offset);
    if (D.HasUserClip) D.UserClip = D.UserClip.intersected(r);
    else D.UserClip = QRegion(r);
    D.HasUserClip = true;
    D.ClipDirty = true;
    return ClipKind(D);
}

int ExcludeClipRect(TCanvas* Canvas, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    if (!Canvas) return RGN_ERROR;
    TCanvasDevice& D = Canvas->Device();
    if (!D.HasUserClip) {
        // Subtracting needs an area to start from: the base clip, else the whole target, else a
        // square reaching from -1048576 to 1048575 both ways.
        if (D.HasBaseClip) D.UserClip = D.BaseClip;
        else if (D.Target) D.UserClip = QRegion(QRect(-D.Origin, QSize(D.Target->width(), D.Target->height())));
        else D.UserClip = QRegion(QRect(-(1 << 20), -(1 << 20), 1 << 21, 1 << 21));
        D.HasUserClip = true;
    }
    D.UserClip = D.UserClip.subtracted(NormRect(Left, Top, Right, Bottom).translated(D.Offset));
    D.ClipDirty = true;
    return ClipKind(D);
}

int SaveDC(TCanvas* Canvas) {
    if (!Canvas) return 0;
    TCanvasDevice& D = Canvas->Device();
    D.Saved.push_back({D.Offset, D.HasUserClip, D.UserClip});
    return int(D.Saved.size());
}

bool RestoreDC(TCanvas* Canvas, int SavedDC) {
    if (!Canvas) return false;
    TCanvasDevice& D = Canvas->Device();
    const int depth = int(D.Saved.size());
    // Negative values count back from the latest save. With three saved states, -1 gives level 3
    // and -3 gives level 1; -4 gives 0 and is refused.
    const int level = SavedDC < 0 ? depth + SavedDC + 1 : SavedDC;
    if (level < 1 || level > depth) return false;
    // Taken as a copy, because the resize below destroys this entry along with all later ones.
    const TCanvasDevice::TSavedState state = D.Saved[size_t(level - 1)];
    D.Saved.resize(size_t(level - 1));
    D.Offset = state.Offset;
    D.HasUserClip = state.HasUserClip;
    D.UserClip = state.UserClip;
    D.ClipDirty = true;
    return true;
}

bool OffsetViewportOrgEx(TCanvas* Canvas, int32_t DX, int32_t DY, TPoint* Old) {
    if (!Canvas) return false;
    TCanvasDevice& D = Canvas->Device();
    if (Old) *Old = TPoint(D.Offset.x(), D.Offset.y());
    D.Offset += QPoint(DX, DY);
    D.ClipDirty = true;
    return true;
}

bool GetViewportOrgEx(TCanvas* Canvas, TPoint& Origin) {
    if (!Canvas) return false;
    const QPoint o = Canvas->Device().Offset;
    Origin = TPoint(o.x(), o.y());
    return true;
}

int SetBkMode(TCanvas* Canvas, int Mode) { return Canvas ? Canvas->SetBkMode(Mode) : 0; }
