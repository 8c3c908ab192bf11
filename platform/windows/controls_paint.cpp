// Controls: repainting, painting a window on its surface (client area,
// border, graphic children), rendering into bitmaps, and the custom and
// graphic controls that draw themselves in Paint.
#include "windows/controls.h"

#include "windows/windowimpl.h"

// ---------------------------------------------------------------- TControl

void TControl::Invalidate() {
    // A control of this kind has no window of its own, so its area is invalidated in the parent,
    // in the parent's client coordinates. While it is hidden or has no parent, the call does
    // nothing.
    if (FParent && FVisible) {
        TRect r = GetBoundsRect();
        FParent->InvalidateRect(&r, true);
    }
}

void TControl::Update() {
    if (FParent) FParent->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

// ---------------------------------------------------------------- TWinControl

void TWinControl::Invalidate() {
    if (FHandle) FHandle->InvalidateAll();
}

// A null R stands for the whole client area. InvalidateClient takes coordinates relative to the
// client area, while ClientRect gives its place within the window, so only the size is used: a
// client area at (2, 2) of 100 by 50 becomes (0, 0, 100, 50). The bool is ignored.
void TWinControl::InvalidateRect(const TRect* R, bool) {
    if (!FHandle) return;
    if (!R) {
        QRect c = FHandle->ClientRect();
        FHandle->InvalidateClient(QRect(0, 0, c.width(), c.height()));
    } else {
        FHandle->InvalidateClient(ToQRect(*R));
    }
}

void TWinControl::Update() {
    if (FHandle) FHandle->PaintNow();
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::PaintHandler() {
    if (FHandle) FHandle->PaintNow();
}

void TWinControl::PaintTo(TBitmap* Bitmap) {
    // Creates the window if needed, then invalidates and paints it at once, so the bitmap gets the
    // current look and not what an earlier paint left.
    HandleNeeded();
    QRect c = FHandle->ClientRect();
    Bitmap->SetSize(c.width(), c.height());
    FHandle->EnsureSurface(true);
    FHandle->InvalidateAll();
    FHandle->PaintNow();
    // The surface starts at SurfaceOrigin in window coordinates, so the client rectangle is
    // shifted back by that much before copying: client (2, 2) with origin (2, 2) is read from (0,
    // 0). A native widget has its picture grabbed instead.
    if (!FHandle->Native)
        BitmapQImage(Bitmap) = FHandle->Surface.copy(c.translated(-FHandle->SurfaceOrigin)).convertToFormat(QImage::Format_RGB32);
    else BitmapQImage(Bitmap) = FHandle->Widget->grab().toImage().copy(c).convertToFormat(QImage::Format_RGB32);
}

void TWinControl::PaintWindowTo(TBitmap* Bitmap) {
    HandleNeeded();
    QSize size = FHandle->WindowSize();
    Bitmap->SetSize(size.width(), size.height());
    FHandle->EnsureSurface(true);
    FHandle->InvalidateAll();
    FHandle->PaintNow();
    QImage img = FHandle->Native ? FHandle->Widget->grab().toImage() : FHandle->Surface;
    // The picture taken need not have the size WindowSize gave, so the bitmap is sized again to
    // match it.
    Bitmap->SetSize(img.width(), img.height());
    BitmapQImage(Bitmap) = img.convertToFormat(QImage::Format_RGB32);
}

// The result is in window coordinates, and is empty while there is no window or no surface yet.
TRect TWinControl::GetSurfaceRect() const {
    if (!FHandle || FHandle->Surface.isNull()) return TRect();
    return FromQRect(QRect(FHandle->SurfaceOrigin, FHandle->Surface.size()));
}

TCanvas* TWinControl::PaintCanvas() {
    if (!FHandle) return nullptr;
    // Created on first use and bound once; the binding looks up the handle at each Prepare, so it
    // survives a recreated window.
    if (!FPaintCanvas) {
        FPaintCanvas = std::make_unique<TCanvas>();
        BindClientCanvas(FPaintCanvas.get());
    }
    return FPaintCanvas.get();
}

// Points a canvas at this window's client area on its surface.
void TWinControl::BindClientCanvas(TCanvas* Canvas) {
    TCanvasDevice& d = Canvas->Device();
    d.Prepare = [this](TCanvasDevice& dev) {
        TWindowHandle* h = FHandle.get();
        // Without a usable surface the device is detached, so it doesn't keep an old target.
        if (!h || h->Native || !h->SurfaceReady()) {
            if (dev.Target) dev.Retarget(nullptr);
            return;
        }
        QRect client = h->ClientRect();
        QPoint origin = h->SurfacePoint(client.topLeft());
        if (dev.Target != &h->Surface || dev.Origin != origin) dev.Retarget(&h->Surface, origin);
        h->Claim(dev);
        // Outside a paint the canvas may draw on the whole client area. During one the clip is
        // left alone, or the invalid region set by WMPaint would be widened.
        if (!h->Painting) {
            QRegion full(0, 0, client.width(), client.height());
            if (!dev.HasBaseClip || dev.BaseClip != full) dev.SetBaseClip(full);
        }
    };
    d.Drawn = [this](const QRect& r) {
        if (FHandle) FHandle->Show(r);
    };
}

void TWinControl::PaintWindow(TCanvas*) {}

void TWinControl::WMPaint(TMessage&) {
    if (!FHandle || FHandle->Native) return;
    // The region is taken and cleared before drawing, so whatever Paint code invalidates meanwhile
    // is kept for the next paint.
    QRegion region = FHandle->Invalid;
    FHandle->Invalid = QRegion();
    if (region.isEmpty()) return;
    TCanvas* dc = PaintCanvas();
    if (!dc) return;
    TCanvasDevice& d = dc->Device();
    // Prepare goes before SetBaseClip because it can set a full client clip itself, which would
    // replace the region.
    if (d.Prepare) d.Prepare(d);
    d.SetBaseClip(region);
    d.HasUserClip = false;
    d.UserClip = QRegion();
    if (!FControlStyle.Contains(csOpaque) && !FDoubleBuffered) {
        dc->GetBrush()->SetColor(GetColor());
        dc->GetBrush()->SetStyle(bsSolid);
        // QRect's right and bottom are the last pixels inside, TRect's lie one past them: x 10
        // with width 20 gives right() 29 and a TRect right of 30.
        QRect b = region.boundingRect();
        dc->FillRect(TRect(b.left(), b.top(), b.right() + 1, b.bottom() + 1));
    }
    try {
        PaintWindow(dc);
        // Graphic children come after the window's own drawing, and so lie on top of it.
        PaintControls(TPaintRegion{region});
    } catch (...) {
        d.HasUserClip = false;
        d.ClearBaseClip();
        throw;
    }
    d.HasUserClip = false;
    d.UserClip = QRegion();
    d.ClearBaseClip();
}

void TWinControl::PaintControls(const TPaintRegion& Region) {
    // Windowed children are skipped, as they have surfaces of their own. Later entries draw over
    // earlier ones, each only where it meets the region: region (0, 0, 50, 50) and a 20 by 20
    // control at (40, 40) leave a 10 by 10 part.
    for (TControl* c : FControls) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (!g || !g->GetVisible()) continue;
        QRect b = ToQRect(g->GetBoundsRect());
        QRegion part = Region.R.intersected(b);
        if (part.isEmpty()) continue;
        g->PaintIn(TPaintRegion{part});
    }
}

void TWinControl::WMNCPaint(TMessage&) {
    if (!FHandle || FHandle->Native || FHandle->Frame) return;
    TCanvas* c = GetWindowCanvas(this);
    if (!c) return;
    QSize ws = FHandle->WindowSize();
    TRect r(0, 0, ws.width(), ws.height());
    if (FHandle->Border >= 2) {
        DrawEdge(c, r, EDGE_SUNKEN, BF_RECT);
    } else if (FHandle->Border == 1) {
        c->GetBrush()->SetColor(clWindowFrame);
        c->GetBrush()->SetStyle(bsSolid);
        c->FrameRect(r);
    }
    // With both bars showing, neither covers the square where they meet, so it is filled here, on
    // the side of the vertical bar.
    if (FHandle->BarVisible[SB_HORZ] && FHandle->BarVisible[SB_VERT]) {
        QRect cr = FHandle->ClientRect();
        int sb = GetSystemMetrics(SM_CXVSCROLL);
        c->GetBrush()->SetColor(clBtnFace);
        c->GetBrush()->SetStyle(bsSolid);
        int x = FHandle->LeftScrollBar() ? FHandle->Border : cr.right() + 1;
        c->FillRect(TRect(x, cr.bottom() + 1, x + sb, cr.bottom() + 1 + sb));
    }
    ReleaseWindowCanvas(this, c);
}

// ---------------------------------------------------------------- TCustomControl

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
    FCanvas = std::make_unique<TCanvas>();
    BindClientCanvas(FCanvas.get());
}

// The window goes while FCanvas and this class still exist; the base destructor would run too late
// for that.
TCustomControl::~TCustomControl() { DestroyHandle(); }

TCanvas* TCustomControl::PaintCanvas() { return FCanvas.get(); }

void TCustomControl::Paint() {}

// The argument can be ignored because PaintCanvas hands WMPaint this same FCanvas.
void TCustomControl::PaintWindow(TCanvas*) { Paint(); }

void TCustomControl::WMPaint(TMessage& Message) {
    // While Canvas draws elsewhere the window's invalid area waits for later.
    if (FCanvas->GetDrawingOn()) return;
    TWinControl::WMPaint(Message);
}

void TCustomControl::PaintOn(TCanvas* Target) {
    if (!Target || Target == FCanvas.get() || FCanvas->GetDrawingOn()) return;
    // A guard object, so the canvas is switched back even when Paint throws.
    struct TBack {
        TCustomControl* Control;
        ~TBack() {
            Control->FCanvas->DrawOn(nullptr);
            // A paint the window asked for meanwhile runs now.
            if (TWindowHandle* h = Control->FHandle.get(); h && h->Widget && !h->Invalid.isEmpty()) h->Widget->update();
        }
    } back{this};
    FCanvas->DrawOn(Target);
    Paint();
}

// ---------------------------------------------------------------- TGraphicControl

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
    FCanvas = std::make_unique<TCanvas>();
    TCanvasDevice& d = FCanvas->Device();
    d.Prepare = [this](TCanvasDevice& dev) {
        TWinControl* p = GetParent();
        TWindowHandle* h = p ? p->WindowHandle() : nullptr;
        if (!h || h->Native || !h->SurfaceReady()) {
            if (dev.Target) dev.Retarget(nullptr);
            return;
        }
        // The parent's surface is shared, with the origin moved to this control: client area at
        // (2, 2) and control at (10, 20) give window point (12, 22).
        QPoint origin = h->SurfacePoint(h->ClientRect().topLeft() + QPoint(FLeft, FTop));
        if (dev.Target != &h->Surface || dev.Origin != origin) dev.Retarget(&h->Surface, origin);
        h->Claim(dev);
        if (!FPainting) {
            QRegion full(0, 0, FWidth, FHeight);
            if (!dev.HasBaseClip || dev.BaseClip != full) dev.SetBaseClip(full);
        }
    };
    d.Drawn = [this](const QRect& r) {
        if (TWinControl* p = GetParent(); p && p->WindowHandle()) p->WindowHandle()->Show(r);
    };
}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Paint() {}

void TGraphicControl::PaintOn(TCanvas*) { PaintIn(TPaintRegion{QRegion(FLeft, FTop, FWidth, FHeight)}); }

void TGraphicControl::PaintIn(const TPaintRegion& Area) {
    const QRegion& ParentRegion = Area.R;
    TCanvasDevice& d = FCanvas->Device();
    // Prepare runs while FPainting is still false and may set the full clip; the narrower one
    // follows, and FPainting then keeps further Prepare calls from widening it.
    if (d.Prepare) d.Prepare(d);
    FPainting = true;
    // Moves the region from parent to control coordinates: a part at (40, 40) for a control at
    // (40, 40) becomes (0, 0).
    d.SetBaseClip(ParentRegion.translated(-FLeft, -FTop).intersected(QRect(0, 0, FWidth, FHeight)));
    d.HasUserClip = false;
    try {
        Paint();
    } catch (...) {
        FPainting = false;
        d.ClearBaseClip();
        throw;
    }
    FPainting = false;
    d.ClearBaseClip();
}
