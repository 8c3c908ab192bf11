/*
 * Draws shapes, text, bitmaps and classic control edges on a canvas through QPainter. A drawing
 * call obtains its painter from CanvasImpl::Begin, which opens it on first use and brings origin
 * and clip up to date; the call then draws and passes the affected box to Touched. The painter
 * stays open between calls, so its state carries over: dirty flags in TCanvasDevice tell which of
 * pen, font and clip must be selected again, and code that sets one of these directly has to raise
 * its flag. Callers use canvas coordinates, which the device origin and viewport offset map to
 * target pixels. Fonts with their measured string widths are cached per canvas address until the
 * canvas is destroyed.
 */
#include "graphics/canvas.h"

#include "graphics/canvasimpl.h"
#include "graphics/qtplatform.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

// ---------------------------------------------------------------- painter access

namespace {

// One font as a canvas uses it, with the widths of recent strings: controls
// measure and draw the same captions over and over, and shaping dominates the
// cost of text.
struct FontEntry {
    // The key of the entry: Metrics and Widths hold for exactly this font.
    QFont Font;
    // Held by pointer because QFontMetrics has no default constructor and can only be built once
    // the font is known.
    std::unique_ptr<QFontMetrics> Metrics;
    // Advance width in pixels for each whole string measured so far.
    QHash<QString, int> Widths;
};

// A canvas switches between a few fonts while it paints (captions, labels,
// items): each keeps its widths while another is in use.
struct FontCache {
    // Held by pointer so that an entry keeps its address when the list is reordered; Current and
    // the references handed out by CacheOf depend on that.
    std::vector<std::unique_ptr<FontEntry>> Recent;  // most recent first
    // Null after a font change, which makes CacheOf search again; otherwise it points at the front
    // entry of Recent.
    FontEntry* Current = nullptr;
};

// A fifth font pushes out the one unused for longest, together with its widths.
constexpr size_t kFontsKept = 4;
// The limit applies to each font separately; TextWidth empties the table when it is reached.
constexpr int kWidthsKept = 16384;

// Canvases live on the user-interface thread (workers draw through
// synchronised calls), so one table serves them all.
std::unordered_map<const TCanvas*, FontCache>& FontCaches() {
    // Map elements stay in place when the table grows, so a reference to one canvas's cache
    // survives the arrival of other canvases.
    static std::unordered_map<const TCanvas*, FontCache> caches;
    return caches;
}

// Finds the entry for the canvas's present font, moving it to the front or building it. The
// returned reference lasts until later font switches push the entry out or Forget erases the
// canvas.
FontEntry& CacheOf(TCanvas* Canvas) {
    FontCache& c = FontCaches()[Canvas];
    // The shortcut skips building and comparing fonts, so it is right only as long as every font
    // change goes through FontChanged.
    if (c.Current) return *c.Current;
    QFont font = ToQFont(*Canvas->GetFont());
    auto it = std::find_if(c.Recent.begin(), c.Recent.end(), [&](const std::unique_ptr<FontEntry>& e) {
        // The pixel size is compared on its own as well: an entry of another size would hand back
        // wrong widths.
        return e->Font == font && e->Font.pixelSize() == font.pixelSize();
    });
    std::unique_ptr<FontEntry> entry;
    if (it != c.Recent.end()) {
        entry = std::move(*it);
        // The slot just moved from holds null and has to go, since the search above dereferences
        // each element.
        c.Recent.erase(it);
    } else {
        entry = std::make_unique<FontEntry>();
        entry->Font = font;
        entry->Metrics = std::make_unique<QFontMetrics>(font);
    }
    c.Recent.insert(c.Recent.begin(), std::move(entry));
    // Cuts from the back, so the entry just put in front is never the one dropped.
    if (c.Recent.size() > kFontsKept) c.Recent.resize(kFontsKept);
    c.Current = c.Recent.front().get();
    return *c.Current;
}

}  // namespace

namespace {

// Qt ignores an empty clip region while clipping is off; an empty rectangle
// always clips everything away.
void SetClip(QPainter* P, const QRegion& R) {
    if (R.isEmpty()) P->setClipRect(QRect());
    else P->setClipRegion(R);
}

}  // namespace

// Returns a painter set to canvas coordinates and the canvas clip, or null when there is no
// target, the target is empty or Qt cannot paint on it; callers must check. Pen and font are not
// selected here, only flagged when the painter is new, so they still need SelectPen and
// SelectFont.
QPainter* CanvasImpl::Begin(TCanvas* Canvas) {
    TCanvasDevice& D = Canvas->Device();
    // Runs before Target is read, so the hook can still set or replace it.
    if (D.Prepare) D.Prepare(D);
    if (!D.Target) return nullptr;
    if (!D.Painter || !D.Painter->isActive()) {
        // An empty picture has nothing to draw on (and Qt would complain).
        if (D.Target->width() <= 0 || D.Target->height() <= 0) return nullptr;
        D.Painter = std::make_unique<QPainter>();
        if (!D.Painter->begin(D.Target)) {
            D.Painter.reset();
            return nullptr;
        }
        // A new painter starts with Qt's default pen, font and no clip, whatever was selected into
        // the previous one.
        D.ClipDirty = D.PenDirty = D.BrushDirty = D.FontDirty = true;
    }
    QPainter* p = D.Painter.get();
    const QTransform& t = p->worldTransform();
    const QPoint origin = D.Total();
    // Anything beyond a translation, or a translation other than the device's present origin, is
    // replaced.
    if (t.type() > QTransform::TxTranslate || t.dx() != origin.x() || t.dy() != origin.y()) {
        p->setWorldTransform(QTransform::fromTranslate(origin.x(), origin.y()));
        // Qt reads a clip region through the transform in force when it is set, so a moved origin
        // needs the clip set again.
        D.ClipDirty = true;
    }
    if (D.ClipDirty) {
        QRegion r;
        // Clip regions are kept with the viewport offset included, while the painter works in
        // canvas coordinates: with an offset of 4, a clip starting at x = 10 is set as starting at
        // 6.
        if (D.EffectiveClip(r)) SetClip(p, r.translated(-D.Offset));
        else p->setClipping(false);
        D.ClipDirty = false;
    }
    return p;
}

// Tells the device's listener which target pixels may have changed. R is in canvas coordinates; an
// empty box or a device without a listener reports nothing.
void CanvasImpl::Touched(TCanvas* Canvas, const QRect& R) {
    TCanvasDevice& D = Canvas->Device();
    if (!D.Drawn || R.isEmpty()) return;
    // Translated in 64 bits: a shape may lie at the end of the coordinate range.
    const QPoint t = D.Total();
    D.Drawn(QRect(QPoint(ClampCoord(int64_t(R.left()) + t.x()), ClampCoord(int64_t(R.top()) + t.y())),
                  QPoint(ClampCoord(int64_t(R.right()) + t.x()), ClampCoord(int64_t(R.bottom()) + t.y()))));
}

// This reference and the one from Metrics point into the font cache, so they should not be kept
// across font changes.
const QFont& CanvasImpl::Font(TCanvas* Canvas) { return CacheOf(Canvas).Font; }
const QFontMetrics& CanvasImpl::Metrics(TCanvas* Canvas) { return *CacheOf(Canvas).Metrics; }

// Measures a string once per font and then answers from the cache. The result is the advance
// width, so the ink of slanted glyphs may reach past it.
int CanvasImpl::TextWidth(TCanvas* Canvas, const QString& S) {
    FontEntry& c = CacheOf(Canvas);
    auto it = c.Widths.constFind(S);
    if (it != c.Widths.constEnd()) return it.value();
    // The table is emptied whole rather than entry by entry; strings still in use are simply
    // measured again.
    if (c.Widths.size() >= kWidthsKept) c.Widths.clear();
    const int w = c.Metrics->horizontalAdvance(S);
    c.Widths.insert(S, w);
    return w;
}

// The painter keeps its font between calls, so it is set only when flagged. Text code has to call
// this after Begin, which may have raised the flag by opening a new painter.
void CanvasImpl::SelectFont(TCanvas* Canvas, QPainter* P) {
    TCanvasDevice& D = Canvas->Device();
    if (D.FontDirty) {
        P->setFont(Font(Canvas));
        D.FontDirty = false;
    }
}

// Drops only the shortcut to the current entry. The entries stay, so a canvas that switches back
// to an earlier font finds its widths again.
void CanvasImpl::FontChanged(TCanvas* Canvas) {
    auto it = FontCaches().find(Canvas);
    // Looked up with find, so a canvas that has never measured text does not gain a cache here.
    if (it != FontCaches().end()) it->second.Current = nullptr;
    Canvas->Device().FontDirty = true;
}

// The table is keyed by address: without this, a new canvas at the same address would start with
// the old one's Current font.
void CanvasImpl::Forget(TCanvas* Canvas) { FontCaches().erase(Canvas); }

using namespace CanvasImpl;

namespace {

// Clips the painter to R within the canvas's own clip until the next call
// re-applies the canvas clip.
void ClipTo(TCanvasDevice& D, QPainter* p, const QRect& R) {
    QRegion eff;
    // Both regions must be in canvas coordinates before they are intersected, hence the same shift
    // by the offset as in Begin.
    if (D.EffectiveClip(eff)) SetClip(p, eff.translated(-D.Offset).intersected(R));
    else p->setClipRect(R);
    // Makes the next Begin put the canvas clip back; without it the narrower clip would hold for
    // later drawing too.
    D.ClipDirty = true;
}

// Accepts the corners in any order and treats the larger coordinates as exclusive: (5, 5) and (2,
// 1) give x from 2 to 4 and y from 1 to 4. Equal coordinates give an empty rectangle.
QRect NormRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    if (X2 < X1) std::swap(X1, X2);
    if (Y2 < Y1) std::swap(Y1, Y2);
    return QRect(X1, Y1, X2 - X1, Y2 - Y1);
}

// Symmetric around zero, so a line and its mirror image step alike: 5 / 2 gives 3 and -5 / 2 gives
// -3. The arguments are 64 bits wide because callers multiply a distance by a step count.
int RoundDiv(int64_t a, int64_t b) {
    // b > 0; rounds halves away from zero
    return int(a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b)));
}

// Black and white modes end in the default branch, because PenDrawColor has already turned them
// into a colour that is painted normally.
QPainter::CompositionMode PenComposition(TPenMode Mode) {
    switch (Mode) {
        case pmXor: return QPainter::RasterOp_SourceXorDestination;
        case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
        case pmNot: return QPainter::RasterOp_NotDestination;
        case pmMerge: return QPainter::RasterOp_SourceOrDestination;
        case pmMask: return QPainter::RasterOp_SourceAndDestination;
        case pmNotCopy: return QPainter::RasterOp_NotSource;
        default: return QPainter::CompositionMode_SourceOver;
    }
}

QColor PenDrawColor(TPen* Pen) {
    switch (Pen->GetMode()) {
        case pmBlack: return Qt::black;
        case pmWhite: return Qt::white;
        default: return ToQColor(Pen->GetColor());
    }
}

// Sets the painter's pen to the canvas pen (one-pixel, square-capped so that
// both ends of a drawn segment are covered; callers shorten segments).
void SelectPen(TCanvas* C, QPainter* p) {
    TCanvasDevice& D = C->Device();
    // Callers may ask for the pen each time; the painter is touched only after a pen change, a new
    // painter or SetPainterPen.
    if (!D.PenDirty) return;
    TPen* pen = C->GetPen();
    if (pen->GetStyle() == psClear) {
        p->setPen(Qt::NoPen);
    } else {
        QPen qp(PenDrawColor(pen));
        int w = pen->GetWidth();
        if (w <= 1) {
            // A cosmetic pen of width 0 is one device pixel wide under any transform.
            qp.setWidth(0);
            qp.setCosmetic(true);
            qp.setCapStyle(Qt::SquareCap);
        } else {
            qp.setWidth(w);
            qp.setCapStyle(Qt::RoundCap);
            qp.setJoinStyle(Qt::RoundJoin);
        }
        // Qt's dash styles serve wide pens and the outlines of round shapes; styled one-pixel
        // segments are stepped by PenLine instead.
        switch (pen->GetStyle()) {
            case psDash: qp.setStyle(Qt::DashLine); break;
            case psDot: qp.setStyle(Qt::DotLine); break;
            case psDashDot: qp.setStyle(Qt::DashDotLine); break;
            case psDashDotDot: qp.setStyle(Qt::DashDotDotLine); break;
            default: break;
        }
        p->setPen(qp);
    }
    D.PenDirty = false;
}

// For pens that are not the canvas pen, such as the text colour or no pen at all. The raised flag
// makes the next SelectPen bring the canvas pen back.
void SetPainterPen(TCanvas* C, QPainter* p, const QPen& Pen) {
    p->setPen(Pen);
    C->Device().PenDirty = true;
}

// The canvas brush as Qt draws it; false for a clear brush. A hatched brush in
// opaque mode also reports its background colour.
bool MakeBrush(TCanvas* C, QBrush& Out, QColor* HatchBack) {
    TBrush* b = C->GetBrush();
    // An invalid colour tells the caller that no background has to be laid under the brush.
    if (HatchBack) *HatchBack = QColor();
    // A bitmap pattern wins over the brush style, even over bsClear.
    if (TBitmap* pat = b->GetBitmap()) {
        const QImage& src = std::as_const(*pat).Image().Image;
        if (pat->GetMonochrome()) {
            // One-bit patterns take the text and background colours.
            QRgb fore = ToQColor(C->GetFont()->GetColor()).rgb();
            QRgb back = ToQColor(C->GetBkColor()).rgb();
            QImage img(src.size(), QImage::Format_RGB32);
            for (int y = 0; y < src.height(); ++y) {
                // Whole pixels are read as QRgb, so the pattern image needs a format of 32 bits
                // per pixel.
                const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
                auto* d = reinterpret_cast<QRgb*>(img.scanLine(y));
                // The image is split at mid-grey: a level of 127 takes the text colour and 128 the
                // background colour.
                for (int x = 0; x < src.width(); ++x) d[x] = qGray(s[x]) < 128 ? fore : back;
            }
            Out = QBrush(img);
        } else {
            Out = QBrush(src);
        }
        return true;
    }
    QColor col = ToQColor(b->GetColor());
    switch (b->GetStyle()) {
        // Out is left untouched, so callers must stop here instead of painting with it.
        case bsClear: return false;
        case bsSolid: Out = QBrush(col); return true;
        case bsHorizontal: Out = QBrush(col, Qt::HorPattern); break;
        case bsVertical: Out = QBrush(col, Qt::VerPattern); break;
        // The two diagonals map crosswise, here and in the next case; pairing them by name would
        // mirror both hatches.
        case bsFDiagonal: Out = QBrush(col, Qt::BDiagPattern); break;
        case bsBDiagonal: Out = QBrush(col, Qt::FDiagPattern); break;
        case bsCross: Out = QBrush(col, Qt::CrossPattern); break;
        case bsDiagCross: Out = QBrush(col, Qt::DiagCrossPattern); break;
    }
    // Only hatched styles get this far. Qt leaves the gaps of a hatch unpainted, so the caller has
    // to lay this colour down first.
    if (HatchBack && C->GetBkMode() == OPAQUE) *HatchBack = ToQColor(C->GetBkColor());
    return true;
}

// Paints with the canvas brush only, never with the pen. A clear brush paints nothing, and a solid
// one takes a shorter way without building a QBrush.
void FillRectBrush(TCanvas* C, QPainter* p, const QRect& R) {
    if (R.isEmpty()) return;
    TBrush* b = C->GetBrush();
    if (!b->GetBitmap() && b->GetStyle() == bsSolid) {
        p->fillRect(R, ToQColor(b->GetColor()));
        return;
    }
    QBrush qb;
    QColor back;
    if (!MakeBrush(C, qb, &back)) return;
    // The background goes first, as the hatch would otherwise be hidden under it.
    if (back.isValid()) p->fillRect(R, back);
    p->fillRect(R, qb);
}

// Fills a shape that Qt draws with its current brush and pen.
template <class DrawFn>
void FillShape(TCanvas* C, QPainter* p, DrawFn Draw) {
    // Draw is called once, or twice for a hatch on an opaque background. It must therefore only
    // issue painter calls and keep no state of its own.
    QBrush qb;
    QColor back;
    if (!MakeBrush(C, qb, &back)) return;
    // Without a pen the fill leaves the outline to the caller, which draws it afterwards with its
    // own composition mode.
    SetPainterPen(C, p, Qt::NoPen);
    if (back.isValid()) {
        p->setBrush(back);
        Draw();
    }
    p->setBrush(qb);
    Draw();
    // Later outline drawing on the same painter would otherwise fill its shape again with this
    // brush.
    p->setBrush(Qt::NoBrush);
}

// Runs of equally coloured pixels, merged along rows or columns.
class PixelRuns {
public:
    // Each run becomes a single fillRect, so a long dash costs one painter call instead of one per
    // pixel.
    explicit PixelRuns(QPainter* p) : FPainter(p) {}
    // The last run is painted only here or by Flush, so the object must be gone before the caller
    // restores the composition mode; PenLine keeps it as a local for that.
    ~PixelRuns() { Flush(); }
    // A single pixel may grow in either direction; the second pixel then fixes whether the run is
    // a row or a column. Pixels (3, 5), (4, 5) and (5, 5) merge into one 3 by 1 rectangle, and (6,
    // 6) paints it and starts a new run.
    void Add(int x, int y, const QColor& c) {
        if (!FRun.isEmpty() && c == FColor) {
            if (FRun.height() == 1 && y == FRun.top() && (x == FRun.right() + 1 || x == FRun.left() - 1)) {
                FRun |= QRect(x, y, 1, 1);
                return;
            }
            if (FRun.width() == 1 && x == FRun.left() && (y == FRun.bottom() + 1 || y == FRun.top() - 1)) {
                FRun |= QRect(x, y, 1, 1);
                return;
            }
        }
        Flush();
        FRun = QRect(x, y, 1, 1);
        FColor = c;
    }
    void Flush() {
        if (!FRun.isEmpty()) FPainter->fillRect(FRun, FColor);
        // Emptied so that a second Flush, as from the destructor, paints nothing twice.
        FRun = QRect();
    }
private:
    QPainter* FPainter;
    QRect FRun;
    QColor FColor;
};

// Dash patterns of one-pixel styled pens, alternating on and off lengths.
const std::vector<int>& StylePattern(TPenStyle Style) {
    // Even positions are drawn and odd ones are gaps: a dash is 18 pixels on and 6 off, repeating
    // every 24.
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
    switch (Style) {
        case psDash: return dash;
        case psDot: return dot;
        case psDashDot: return dashDot;
        default: return dashDotDot;
    }
}

// One segment with the pen: covers A, never B. Returns the touched box.
QRect PenLine(TCanvas* C, QPainter* p, QPoint A, QPoint B) {
    // Ends held within the coordinate range, so that lengths and one-past
    // ends still fit.
    A = QPoint(ClampCoord(A.x()), ClampCoord(A.y()));
    B = QPoint(ClampCoord(B.x()), ClampCoord(B.y()));
    TPen* pen = C->GetPen();
    TPenStyle style = pen->GetStyle();
    // As B is never painted, a segment from a point to itself covers nothing.
    if (style == psClear || A == B) return QRect();
    const int dx = B.x() - A.x(), dy = B.y() - A.y();
    QRect box = QRect(A, B).normalized();
    const int w = pen->GetWidth();
    if (w > 1) {
        SelectPen(C, p);
        p->drawLine(A, B);
        // Round caps reach half the pen's width past both ends; a full width on each side is sure
        // to hold them.
        return box.adjusted(-w, -w, w, w);
    }
    const bool styled = style == psDash || style == psDot || style == psDashDot || style == psDashDotDot;
    const QColor color = PenDrawColor(pen);
    if (!styled) {
        if (dy == 0) {
            // When drawn leftwards the run starts one past B: from x = 5 to x = 2 it covers 3, 4
            // and 5, so A is painted and B is not.
            p->fillRect(dx > 0 ? A.x() : B.x() + 1, A.y(), std::abs(dx), 1, color);
            return box;
        }
        if (dx == 0) {
            p->fillRect(A.x(), dy > 0 ? A.y() : B.y() + 1, 1, std::abs(dy), color);
            return box;
        }
        const int steps = std::max(std::abs(dx), std::abs(dy));
        // Shortening a segment of one step leaves only its start, which is painted directly.
        if (steps == 1) {
            p->fillRect(A.x(), A.y(), 1, 1, color);
            return box;
        }
        // Qt covers both ends of a square-capped cosmetic line: stop one
        // pixel short of B along the major axis.
        QPoint q(A.x() + RoundDiv(int64_t(dx) * (steps - 1), steps), A.y() + RoundDiv(int64_t(dy) * (steps - 1), steps));
        // From (0, 0) to (10, 4) the line drawn ends at (9, 4), since 4 * 9 / 10 = 3.6 rounds to
        // 4.
        SelectPen(C, p);
        p->drawLine(A, q);
        return box;
    }
    // Styled one-pixel pens: our own stepping, so the pattern and the end
    // point rule hold in every direction; gaps take the background colour
    // when the background mode is opaque.
    const std::vector<int>& pat = StylePattern(style);
    const bool opaque = C->GetBkMode() == OPAQUE;
    const QColor back = ToQColor(C->GetBkColor());
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // The longer axis advances by one pixel per step, which leaves no holes; the shorter one
    // follows by rounding.
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    // Pixel i lies at A + round(i * d / steps); only the steps that can land
    // on the target are walked, the pattern keeping its phase.
    int first = 0, last = steps;
    TCanvasDevice& D = C->Device();
    if (D.Target) {
        // The target's area in canvas coordinates, widened by a pixel so that rounding cannot lose
        // a border pixel.
        const QRect area = QRect(-D.Total(), QSize(D.Target->width(), D.Target->height())).adjusted(-1, -1, 1, 1);
        const int a0 = xMajor ? A.x() : A.y();
        const int d = xMajor ? dx : dy;
        const int lo = xMajor ? area.left() : area.top(), hi = xMajor ? area.right() : area.bottom();
        // Solves the position along the major axis for i. A line going right from x = -100 with lo
        // = -1 starts at step 99; the + 1 makes the end exclusive, and for a falling coordinate
        // the two limits change places.
        const int i0 = d > 0 ? lo - a0 : a0 - hi, i1 = d > 0 ? hi - a0 + 1 : a0 - lo + 1;
        first = std::clamp(i0, 0, steps);
        last = std::clamp(i1, 0, steps);
    }
    int period = 0;
    for (int n : pat) period += n;
    PixelRuns runs(p);
    for (int i = first; i < last; ++i) {
        // The phase comes from i and not from the first visible step, so dashes stay put when part
        // of the line is off the target. For a dotted pen step 4 leaves 1 after the first length
        // of 3, which puts it in the gap.
        int phase = i % period, seg = 0;
        while (phase >= pat[size_t(seg)]) phase -= pat[size_t(seg++)];
        const bool on = (seg % 2) == 0;
        // With a transparent background the gaps keep what is already there.
        if (!on && !opaque) continue;
        const int x = A.x() + RoundDiv(int64_t(dx) * i, steps);
        const int y = A.y() + RoundDiv(int64_t(dy) * i, steps);
        runs.Add(x, y, on ? color : back);
    }
    return box;
}

// Has to be paired with ResetComposition: the painter stays open, and fills and text count on
// plain painting.
void SetCompositionForPen(TCanvas* C, QPainter* p) {
    QPainter::CompositionMode m = PenComposition(C->GetPen()->GetMode());
    if (p->compositionMode() != m) p->setCompositionMode(m);
}

void ResetComposition(QPainter* p) {
    if (p->compositionMode() != QPainter::CompositionMode_SourceOver)
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Leading is left out; DrawText adds it when asked with DT_EXTERNALLEADING.
int LineHeight(const QFontMetrics& fm) { return fm.ascent() + fm.descent(); }

// Text with its cell's top-left corner at (X, Y), turned by the font's
// escapement; returns the touched box.
QRect DrawTextCell(TCanvas* C, QPainter* p, int X, int Y, const QString& S, int Width, const QRect* OpaqueRect) {
    const QFontMetrics& fm = Metrics(C);
    const int h = LineHeight(fm);
    SelectFont(C, p);
    // Both conditions count: a clear brush keeps text transparent even if the mode was set to
    // OPAQUE afterwards.
    const bool opaque = C->GetBkMode() == OPAQUE && C->GetBrush()->GetStyle() != bsClear;
    const QColor back = ToQColor(C->GetBkColor());
    SetPainterPen(C, p, QPen(ToQColor(C->GetFont()->GetColor())));
    const int esc = C->GetFont()->GetEscapement();
    // The escapement is in tenths of a degree, so every multiple of 3600 is upright text and needs
    // no transform.
    if (esc % 3600 == 0) {
        // TextRect passes its whole rectangle to be filled here; plain text fills only its own
        // cell.
        if (opaque) p->fillRect(OpaqueRect ? *OpaqueRect : QRect(X, Y, Width, h), back);
        // Qt places text by its baseline, whereas callers give the top of the cell, so the ascent
        // is added.
        p->drawText(QPoint(X, Y + fm.ascent()), S);
        return OpaqueRect ? OpaqueRect->united(QRect(X, Y, Width, h)) : QRect(X, Y, Width, h);
    }
    // The restore below brings back the plain translation that Begin compares against.
    p->save();
    p->translate(X, Y);
    // Qt turns clockwise for positive angles, so the sign flips: an escapement of 900 makes the
    // text run straight up.
    p->rotate(-esc / 10.0);
    if (opaque) p->fillRect(QRect(0, 0, Width, h), back);
    p->drawText(QPoint(0, fm.ascent()), S);
    p->restore();
    // The turn is repeated without the device origin, since Touched adds that origin itself.
    QTransform t;
    t.translate(X, Y);
    t.rotate(-esc / 10.0);
    return t.mapRect(QRect(0, 0, Width, h)).adjusted(-1, -1, 1, 1);
}

}  // namespace

// ---------------------------------------------------------------- TCanvas

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()),
      FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>()),
      FDevice(std::make_unique<TCanvasDevice>()) {
    // Edits made directly on the font, pen or brush reach the canvas through these hooks; without
    // them the painter would go on using the old settings.
    FFont->OnChange = [this](TObject*) { FontChanged(this); };
    FPen->OnChange = [this](TObject*) { Device().PenDirty = true; };
    FBrush->OnChange = [this](TObject*) { BrushChanged(); };
    // Set by hand because BrushChanged has not run for the initial brush.
    FBkColor = FBrush->GetColor();
}

TCanvas::~TCanvas() {
    // Done first, while both canvases are intact, so that the borrowed device has its objects
    // flagged for fresh selection.
    DrawOn(nullptr);
    // A QPainter has to end before its paint device goes away.
    FDevice->End();
    Forget(this);
}

// Acts on the canvas's own device, not on one borrowed through DrawOn.
void TCanvas::ReleaseDevice() { FDevice->End(); }

// Makes this canvas paint on Other's device; null returns it to its own.
void TCanvas::DrawOn(TCanvas* Other) {
    // A canvas pointing at itself would send HandleAllocated into endless recursion.
    if (Other == this) Other = nullptr;
    if (Other == FDrawOn) return;
    // The painter holds whichever canvas's objects were selected last: both
    // sides select theirs afresh.
    auto dirty = [](TCanvasDevice& D) { D.PenDirty = D.BrushDirty = D.FontDirty = true; };
    // Device() follows FDrawOn, so the same call flags the old device here and the new one after
    // the assignment.
    dirty(Device());
    FDrawOn = Other;
    dirty(Device());
}

// The methods that raise events call this before Begin, and Changed once drawing is over, even
// when there was no painter. DrawFocusRect and the free functions such as DrawText and BitBlt
// raise neither.
void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

// Selecting a brush sets the background the way the original platform does:
// a clear brush draws text and pen gaps transparently, any other opaquely on
// the brush colour.
void TCanvas::BrushChanged() {
    Device().BrushDirty = true;
    const bool clear = FBrush->GetStyle() == bsClear && !FBrush->GetBitmap();
    FBkMode = clear ? TRANSPARENT : OPAQUE;
    // Clear and hatched brushes keep the earlier background colour. For a hatch the brush colour
    // is that of its lines, and the gaps would otherwise vanish.
    if (FBrush->GetBitmap() || FBrush->GetStyle() == bsSolid) FBkColor = FBrush->GetColor();
}

// Returns the previous mode, so a caller can put it back. Unknown values change nothing, and the
// next brush change overrides the setting.
int TCanvas::SetBkMode(int Mode) {
    int old = FBkMode;
    if (Mode == TRANSPARENT || Mode == OPAQUE) FBkMode = Mode;
    return old;
}

void TCanvas::LineTo(int32_t X, int32_t Y) {
    Changing();
    if (QPainter* p = Begin(this)) {
        SetCompositionForPen(this, p);
        QRect r = PenLine(this, p, QPoint(FPenPos.X, FPenPos.Y), QPoint(X, Y));
        ResetComposition(p);
        Touched(this, r.adjusted(0, 0, 1, 1));
    }
    // The position moves even if nothing could be drawn, so the next LineTo starts from the right
    // point.
    FPenPos = {X, Y};
    Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
    // Fewer than two points make no segment, and no event is raised either.
    if (Points.size() < 2) return;
    Changing();
    if (QPainter* p = Begin(this)) {
        SetCompositionForPen(this, p);
        QRect box;
        // Each segment leaves out its end and the next one starts there, so a one-pixel pen paints
        // a joint once, which matters in the inverting modes. The last point stays unpainted, and
        // FPenPos does not move.
        for (size_t i = 0; i + 1 < Points.size(); ++i)
            box |= PenLine(this, p, QPoint(Points[i].X, Points[i].Y), QPoint(Points[i + 1].X, Points[i + 1].Y));
        ResetComposition(p);
        Touched(this, box.adjusted(0, 0, 1, 1));
    }
    Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
    if (Points.size() < 2) return;
    Changing();
    if (QPainter* p = Begin(this)) {
        QPolygon poly;
        for (const TPoint& pt : Points) poly << QPoint(pt.X, pt.Y);
        FillShape(this, p, [&] { p->drawPolygon(poly); });
        SetCompositionForPen(this, p);
        // The remainder closes the outline by joining the last point to the first. This runs after
        // the fill, which would otherwise cover the inner part of the line.
        for (int i = 0; i < poly.size(); ++i) PenLine(this, p, poly[i], poly[(i + 1) % poly.size()]);
        ResetComposition(p);
        int w = std::max(1, FPen->GetWidth());
        Touched(this, poly.boundingRect().adjusted(-w, -w, w + 1, w + 1));
    }
    Changed();
}

void TCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    Changing();
    QRect r = NormRect(X1, Y1, X2, Y2);
    // An empty rectangle gets no painter but still raises both events.
    QPainter* p = r.isEmpty() ? nullptr : Begin(this);
    if (p) {
        if (FPen->GetStyle() == psClear) {
            // Without a pen the fill stops one pixel short on the right and bottom.
            FillRectBrush(this, p, r.adjusted(0, 0, -1, -1));
        } else {
            const int w = std::max(1, FPen->GetWidth());
            // Only the inside is filled, so an inverting pen works on what was there before and
            // not on the fresh fill. From 0 to 10 with a pen of width 1 the fill covers 1 to 8; a
            // very wide pen leaves nothing to fill.
            FillRectBrush(this, p, r.adjusted(w, w, -w, -w));
            SetCompositionForPen(this, p);
            const bool styled = FPen->GetStyle() != psSolid && FPen->GetStyle() != psInsideFrame;
            if (w == 1 && styled) {
                // Going round in one direction gives each corner to the segment that starts there,
                // as PenLine never paints its end point.
                const QPoint a = r.topLeft(), b(r.right(), r.top()), c = r.bottomRight(), d(r.left(), r.bottom());
                PenLine(this, p, a, b);
                PenLine(this, p, b, c);
                PenLine(this, p, c, d);
                PenLine(this, p, d, a);
                // In a rectangle one pixel wide or high opposite sides fall on each other, so the
                // strip is painted solid.
                if (r.width() == 1 || r.height() == 1) p->fillRect(r, PenDrawColor(FPen.get()));
            } else {
                const QColor col = PenDrawColor(FPen.get());
                // Bars are held to the size of the rectangle: a pen of width 5 on a rectangle 3
                // wide gives bars of 3, and nothing spills outside.
                const int bw = std::min(w, r.width()), bh = std::min(w, r.height());
                p->fillRect(QRect(r.left(), r.top(), r.width(), bh), col);
                p->fillRect(QRect(r.left(), r.bottom() - bh + 1, r.width(), bh), col);
                p->fillRect(QRect(r.left(), r.top(), bw, r.height()), col);
                p->fillRect(QRect(r.right() - bw + 1, r.top(), bw, r.height()), col);
            }
            ResetComposition(p);
        }
        Touched(this, r);
    }
    Changed();
}

void TCanvas::FillRect(const TRect& R) {
    // Empty and inverted rectangles are ignored without events; corners are not swapped here as
    // they are in Rectangle.
    if (R.Right <= R.Left || R.Bottom <= R.Top) return;
    Changing();
    if (QPainter* p = Begin(this)) {
        QRect r = ToQRect(R);
        FillRectBrush(this, p, r);
        Touched(this, r);
    }
    Changed();
}

// Draws a one-pixel frame just inside R with the brush; the pen plays no part.
void TCanvas::FrameRect(const TRect& R) {
    if (R.Right <= R.Left || R.Bottom <= R.Top) return;
    Changing();
    if (QPainter* p = Begin(this)) {
        QRect r = ToQRect(R);
        FillRectBrush(this, p, QRect(r.left(), r.top(), r.width(), 1));
        FillRectBrush(this, p, QRect(r.left(), r.bottom(), r.width(), 1));
        // The side columns leave out the corners that the two rows have already painted. At a
        // height of 1 or 2 the rows cover everything.
        if (r.height() > 2) {
            FillRectBrush(this, p, QRect(r.left(), r.top() + 1, 1, r.height() - 2));
            FillRectBrush(this, p, QRect(r.right(), r.top() + 1, 1, r.height() - 2));
        }
        Touched(this, r);
    }
    Changed();
}

namespace {

// Ellipses and rounded rectangles inside the box (L..R-1 x T..B-1): Qt's
// aliased outline covers x..x+width, so the shape's rectangle is one smaller.
template <class DrawFn>
void DrawRoundShape(TCanvas* C, const QRect& Box, DrawFn Draw) {
    if (Box.width() < 1 || Box.height() < 1) return;
    QPainter* p = Begin(C);
    if (!p) return;
    // A box 10 pixels wide gives a shape of width 9, whose outline covers exactly those 10 pixels.
    const QRect shape(Box.left(), Box.top(), Box.width() - 1, Box.height() - 1);
    FillShape(C, p, [&] { Draw(p, shape); });
    if (C->GetPen()->GetStyle() != psClear) {
        // Must follow FillShape, which leaves the painter without a pen and flags it.
        SelectPen(C, p);
        SetCompositionForPen(C, p);
        // The second drawing adds only the outline.
        p->setBrush(Qt::NoBrush);
        Draw(p, shape);
        ResetComposition(p);
    }
    Touched(C, Box);
}

}  // namespace

void TCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    Changing();
    DrawRoundShape(this, NormRect(X1, Y1, X2, Y2), [](QPainter* p, const QRect& r) { p->drawEllipse(r); });
    Changed();
}

void TCanvas::RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3) {
    Changing();
    // X3 and Y3 are the full width and height of the corner ellipse, while Qt takes radii. The
    // sign does not matter.
    const double rx = std::abs(X3) / 2.0, ry = std::abs(Y3) / 2.0;
    DrawRoundShape(this, NormRect(X1, Y1, X2, Y2),
                   [rx, ry](QPainter* p, const QRect& r) { p->drawRoundedRect(r, rx, ry, Qt::AbsoluteSize); });
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& R) {
    if (R.Right <= R.Left || R.Bottom <= R.Top) return;
    QPainter* p = Begin(this);
    if (!p) return;
    // Every other pixel of the frame, inverted; a second call restores them.
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor white(Qt::white);
    auto dot = [&](int x, int y) {
        // The choice depends on the coordinates alone, so a second call with the same rectangle
        // meets the same pixels and inverts them back.
        if (((x + y) & 1) == 0) p->fillRect(x, y, 1, 1, white);
    };
    // Walk only the part of the frame that can land on the target.
    TCanvasDevice& D = Device();
    // Target can be used without a check because Begin has succeeded.
    const QRect area = QRect(-D.Total(), QSize(D.Target->width(), D.Target->height()));
    const int x0 = std::max(R.Left, area.left()), x1 = std::min(R.Right, area.right() + 1);
    // The columns skip the top and bottom rows: a corner visited twice would be inverted back and
    // disappear.
    const int y0 = std::max(R.Top + 1, area.top()), y1 = std::min(R.Bottom - 1, area.bottom() + 1);
    for (int x = x0; x < x1; ++x) {
        dot(x, R.Top);
        // In a rectangle one pixel high a second pass over the same row would cancel the first.
        if (R.Bottom - 1 > R.Top) dot(x, R.Bottom - 1);
    }
    for (int y = y0; y < y1; ++y) {
        dot(R.Left, y);
        if (R.Right - 1 > R.Left) dot(R.Right - 1, y);
    }
    ResetComposition(p);
    Touched(this, ToQRect(R));
}

void TCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
    Changing();
    const QString s = QString::fromStdString(Text);
    // Measured before a painter is asked for, because the pen position below moves by the width
    // even when nothing can be drawn.
    const int w = CanvasImpl::TextWidth(this, s);
    if (QPainter* p = Begin(this)) Touched(this, DrawTextCell(this, p, X, Y, s, w, nullptr));
    FPenPos = {X + w, Y};
    Changed();
}

void TCanvas::TextRect(const TRect& R, int32_t X, int32_t Y, const std::string& Text) {
    Changing();
    const QString s = QString::fromStdString(Text);
    const int w = CanvasImpl::TextWidth(this, s);
    if (QPainter* p = Begin(this)) {
        const QRect r = ToQRect(R).normalized();
        // Has to come after Begin, which may put the canvas clip in place and would undo the
        // narrower one.
        ClipTo(Device(), p, r);
        DrawTextCell(this, p, X, Y, s, w, &r);
        Touched(this, r);
    }
    Changed();
}

int32_t TCanvas::TextWidth(const std::string& Text) { return CanvasImpl::TextWidth(this, QString::fromStdString(Text)); }

// The height comes from the font alone; the text is not looked at, so line breaks do not add to
// it.
int32_t TCanvas::TextHeight(const std::string&) { return LineHeight(Metrics(this)); }

TSize TCanvas::TextExtent(const std::string& Text) { return TSize{TextWidth(Text), TextHeight(Text)}; }

namespace {

// Null for an empty bitmap and for graphics that are not a TBitmap, which DrawGraphic then skips.
const QImage* GraphicImage(TGraphic* Graphic) {
    auto* b = dynamic_cast<TBitmap*>(Graphic);
    if (!b || b->GetEmpty()) return nullptr;
    return &std::as_const(*b).Image().Image;
}

// A transparent bitmap leaves its transparent colour out: the one named, or
// that of its bottom-left pixel.
QImage MaskedImage(TBitmap* B, const QImage& Src) {
    // Reading the bottom-left pixel needs a non-empty image, which GraphicImage ensures.
    QRgb key = B->GetTransparentColor() == clDefault ? Src.pixel(0, Src.height() - 1)
                                                     : ToQColor(B->GetTransparentColor()).rgb();
    // Alpha is forced to full here and in the comparison below, so only the colours are compared.
    key |= 0xFF000000u;
    QImage out = Src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
    }
    return out;
}

void DrawGraphic(TCanvas* C, const QRect& Dest, TGraphic* Graphic, bool Stretch) {
    const QImage* img = GraphicImage(Graphic);
    if (!img || Dest.isEmpty()) return;
    QPainter* p = Begin(C);
    if (!p) return;
    // Needs no check: GraphicImage returned an image, which it does only for a TBitmap.
    auto* b = static_cast<TBitmap*>(Graphic);
    if (b->GetTransparent()) {
        QImage masked = MaskedImage(b, *img);
        if (Stretch) p->drawImage(Dest, masked);
        else p->drawImage(Dest.topLeft(), masked);
    } else if (Stretch) {
        p->drawImage(Dest, *img);
    } else {
        // Without stretching the image keeps its own size, and only the top-left corner of Dest
        // counts.
        p->drawImage(Dest.topLeft(), *img);
    }
    Touched(C, Dest);
}

// Gives access to the pixels behind a canvas, or null if it has no target or one that is not a
// QImage. The pointer belongs to the source's device, and Origin receives the pixel at which
// canvas coordinates start.
QImage* SourceImage(TCanvas* Source, QPoint& Origin) {
    if (!Source) return nullptr;
    TCanvasDevice& S = Source->Device();
    // Called directly because reading needs no painter, yet the target still has to be brought up
    // to date.
    if (S.Prepare) S.Prepare(S);
    if (!S.Target || S.Target->devType() != QInternal::Image) return nullptr;
    Origin = S.Total();
    return static_cast<QImage*>(S.Target);
}

// Copies or combines a block of pixels according to the raster operation. False means a missing
// canvas, an unreadable source or no painter; an empty or negative destination counts as success
// with nothing drawn.
bool Blit(TCanvas* Dest, const QRect& DR, TCanvas* Source, const QRect& SR, uint32_t Rop) {
    if (!Dest) return false;
    if (DR.width() <= 0 || DR.height() <= 0) return true;
    QPainter::CompositionMode mode;
    bool needsSource = true;
    switch (Rop) {
        case cmSrcCopy: mode = QPainter::CompositionMode_Source; break;
        case cmSrcPaint: mode = QPainter::RasterOp_SourceOrDestination; break;
        case cmSrcAnd: mode = QPainter::RasterOp_SourceAndDestination; break;
        case cmSrcInvert: mode = QPainter::RasterOp_SourceXorDestination; break;
        case 0x00330008: mode = QPainter::RasterOp_NotSource; break;  // NOTSRCCOPY
        case cmDstInvert: mode = QPainter::RasterOp_NotDestination; needsSource = false; break;
        case cmBlackness:
        case cmWhiteness:
        case cmPatCopy: mode = QPainter::CompositionMode_Source; needsSource = false; break;
        // Unknown operations are treated as a plain copy.
        default: mode = QPainter::CompositionMode_Source; break;
    }
    QImage piece;
    if (needsSource) {
        QPoint so;
        // SR is in the source's canvas coordinates and is shifted by its origin before the copy.
        // Parts of it outside the image arrive as zero pixels.
        QImage* src = SourceImage(Source, so);
        if (!src) return false;
        // A copy, so a canvas may copy onto itself.
        piece = src->copy(SR.translated(so));
    }
    QPainter* p = Begin(Dest);
    if (!p) return false;
    p->setCompositionMode(mode);
    if (!needsSource) {
        if (Rop == cmBlackness) p->fillRect(DR, Qt::black);
        else if (Rop == cmWhiteness) p->fillRect(DR, Qt::white);
        else if (Rop == cmDstInvert) p->fillRect(DR, Qt::black);
        else {
            // Back to normal painting first: in Source mode the gaps of a hatch would overwrite
            // the destination instead of leaving it alone.
            ResetComposition(p);
            FillRectBrush(Dest, p, DR);
        }
    } else if (DR.size() == SR.size()) {
        p->drawImage(DR.topLeft(), piece);
    } else {
        p->drawImage(DR, piece);
    }
    ResetComposition(p);
    Touched(Dest, DR);
    return true;
}

}  // namespace

void TCanvas::Draw(int32_t X, int32_t Y, TGraphic* Graphic) {
    if (!Graphic || Graphic->GetEmpty()) return;
    Changing();
    DrawGraphic(this, QRect(X, Y, Graphic->GetWidth(), Graphic->GetHeight()), Graphic, false);
    Changed();
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
    if (!Graphic || Graphic->GetEmpty()) return;
    Changing();
    DrawGraphic(this, ToQRect(R), Graphic, true);
    Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Source, const TRect& Src) {
    Changing();
    // The result is not passed on, so the events are raised even if the source could not be read.
    Blit(this, ToQRect(Dest), Source, ToQRect(Src), FCopyMode);
    Changed();
}

// Returns -1 when the target is not an image or the point lies outside it. The clip has no
// influence on reading.
TColor TCanvas::GetPixel(int32_t X, int32_t Y) {
    TCanvasDevice& D = Device();
    if (D.Prepare) D.Prepare(D);
    if (!D.Target || D.Target->devType() != QInternal::Image) return -1;
    const auto* img = static_cast<const QImage*>(D.Target);
    const QPoint pt = QPoint(X, Y) + D.Total();
    if (!img->rect().contains(pt)) return -1;
    return FromQColor(QColor(img->pixel(pt)));
}

void TCanvas::SetPixel(int32_t X, int32_t Y, TColor Color) {
    Changing();
    if (QPainter* p = Begin(this)) {
        p->fillRect(X, Y, 1, 1, ToQColor(Color));
        Touched(this, QRect(X, Y, 1, 1));
    }
    Changed();
}

TRect TCanvas::GetClipRect() {
    TCanvasDevice& D = Device();
    QRect bounds;
    // The target's area in canvas coordinates; without a target it stays null and only the clip
    // counts.
    if (D.Target) bounds = QRect(-D.Total(), QSize(D.Target->width(), D.Target->height()));
    QRegion clip;
    if (D.EffectiveClip(clip)) {
        QRect r = clip.boundingRect().translated(-D.Offset);
        return FromQRect(bounds.isNull() ? r : r.intersected(bounds));
    }
    return FromQRect(bounds);
}

// Follows the chain of DrawOn. It looks at Target without running Prepare, so asking does not
// change the device.
bool TCanvas::HandleAllocated() const {
    return FDrawOn ? FDrawOn->HandleAllocated() : FDevice->Target != nullptr;
}

// ---------------------------------------------------------------- text

namespace {

// One laid-out line. Text may later be shortened with an ellipsis, while Start and End keep their
// places in the full text; the underline and the modified string are worked out from them.
struct TextLine {
    QString Text;
    int Start = 0;  // index of the line's first character in the display text
    int End = 0;    // index just past its last character
};

bool IsBreakSpace(QChar c) { return c == u' ' || c == u'\t'; }

// Greedy word wrapping of one paragraph; with CharBreak a word longer than a
// line is cut between characters.
void WrapParagraph(const QString& S, int From, int To, int MaxWidth, bool CharBreak, TCanvas* Canvas,
                   std::vector<TextLine>& Out) {
    // An empty paragraph still yields a line, so blank lines keep their height.
    if (From == To) {
        Out.push_back({QString(), From, To});
        return;
    }
    int pos = From;
    while (pos < To) {
        // lineEnd is where the visible text stops, and next is where the following line begins,
        // past the spaces between.
        int lineEnd = pos, next = pos;
        bool any = false;
        int i = pos;
        while (i < To) {
            int j = i;
            while (j < To && !IsBreakSpace(S[j])) ++j;
            int k = j;
            while (k < To && IsBreakSpace(S[k])) ++k;
            // Measures the whole line up to this word and not the word alone; the spaces after it
            // do not count. If "one two three" has room for "one two", lineEnd is 7 and next is 8,
            // and "three" starts the second line.
            int w = CanvasImpl::TextWidth(Canvas, S.mid(pos, j - pos));
            if (w <= MaxWidth) {
                lineEnd = j;
                next = k;
                any = true;
                i = k;
                continue;
            }
            // Reached only when the first word of a line is too wide by itself: it is either cut
            // or left whole to overflow.
            if (!any) {
                if (CharBreak) {
                    // The longest start of the word that fits, one character at least.
                    int m = pos + 1;
                    while (m < j && CanvasImpl::TextWidth(Canvas, S.mid(pos, m + 1 - pos)) <= MaxWidth) ++m;
                    // Keeps the two halves of a surrogate pair together, even if the line then
                    // becomes slightly too wide.
                    if (m < j && S[m - 1].isHighSurrogate()) ++m;
                    lineEnd = m;
                    next = m;
                } else {
                    lineEnd = j;
                    next = k;
                }
                any = true;
            }
            break;
        }
        Out.push_back({S.mid(pos, lineEnd - pos), pos, lineEnd});
        if (next <= pos) next = pos + 1;  // never stall
        pos = next;
        // Spaces that ended a line do not start the next one.
        while (pos < To && IsBreakSpace(S[pos]) && pos != From) ++pos;
    }
}

// The longest start of S that fits MaxWidth with an ellipsis after it.
QString ForceEllipsis(const QString& S, int MaxWidth, TCanvas* Canvas) {
    const QString dots(QChar(0x2026));
    // Widths grow with the length: halve the search instead of trying every length.
    int lo = 0, hi = int(S.size());
    while (lo < hi) {
        // Rounds up so that lo always advances: with lo = 3 and hi = 4, rounding down would try 3
        // for ever.
        int mid = (lo + hi + 1) / 2;
        if (CanvasImpl::TextWidth(Canvas, S.left(mid) + dots) <= MaxWidth) lo = mid;
        else hi = mid - 1;
    }
    int n = lo;
    // Does not leave half of a surrogate pair in front of the ellipsis. If nothing fits, the
    // result is the ellipsis alone.
    if (n > 0 && S[n - 1].isHighSurrogate()) --n;
    return S.left(n) + dots;
}

}  // namespace

// Lays out text in a rectangle and draws it, or only measures it with DT_CALCRECT, the one case in
// which R changes. Markers are stripped first, then tabs expanded, lines split, hidden lines
// dropped and long ones shortened; only then is a painter needed. Returns the height of the
// remaining lines, or 0 without a canvas or text.
int DrawText(TCanvas* Canvas, const std::string& Text, TRect& R, uint32_t Format, std::string* Modified) {
    if (!Canvas) return 0;
    const QFontMetrics& fm = Metrics(Canvas);
    int lineH = LineHeight(fm);
    if (Format & DT_EXTERNALLEADING) lineH += std::max(0, fm.leading());

    // Prefix characters: "&x" underlines x, "&&" shows "&".
    QString src = QString::fromStdString(Text);
    QString s;
    // Index into s, not into the source text; -1 means no underline.
    int underline = -1;
    if (Format & DT_NOPREFIX) {
        s = src;
    } else {
        s.reserve(src.size());
        for (int i = 0; i < src.size(); ++i) {
            if (src[i] == u'&') {
                if (i + 1 < src.size() && src[i + 1] == u'&') {
                    s += u'&';
                    ++i;
                } else if (i + 1 < src.size()) {
                    // Only the first marker counts: "E&xit" becomes "Exit" with the underline at
                    // 1. An ampersand at the very end is dropped.
                    if (underline < 0 && !(Format & DT_HIDEPREFIX)) underline = int(s.size());
                }
                continue;
            }
            s += src[i];
        }
    }
    if (Format & DT_EXPANDTABS) {
        QString t;
        for (QChar c : s) {
            if (c == u'\t') {
                // Counts back to the last line break, as stops lie every 8 characters from the
                // start of a line: after "ab" a tab becomes 6 spaces.
                int col = 0;
                for (int k = int(t.size()) - 1; k >= 0 && t[k] != u'\n' && t[k] != u'\r'; --k) ++col;
                t += QString(8 - col % 8, u' ');
            } else {
                t += c;
            }
        }
        s = t;
        // Expanded tabs move the characters after them, so the index no longer fits and is given
        // up with this flag.
        underline = -1;
    }

    const bool single = Format & DT_SINGLELINE;
    const int maxW = R.Right - R.Left;
    std::vector<TextLine> lines;
    if (single) {
        // Breaks are replaced one for one, so the length and the underline index stay valid.
        for (auto& c : s)
            if (c == u'\r' || c == u'\n') c = u' ';
        lines.push_back({s, 0, int(s.size())});
    } else {
        int start = 0;
        const int n = int(s.size());
        // Runs one past the last character so that the text after the final break is stored too.
        for (int i = 0; i <= n; ++i) {
            if (i < n && s[i] != u'\r' && s[i] != u'\n') continue;
            if (Format & DT_WORDBREAK) WrapParagraph(s, start, i, maxW, Format & DT_EDITCONTROL, Canvas, lines);
            else lines.push_back({s.mid(start, i - start), start, i});
            // A carriage return with its line feed is one break, not two.
            if (i < n && s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    // The loop above stores one empty line even for empty text; without it the height is 0.
    if (s.isEmpty()) lines.clear();

    const bool calc = Format & DT_CALCRECT;
    const bool ellipsis = Format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS);
    bool shortened = false;
    if (!calc && !single && !lines.empty()) {
        // Lines below the rectangle: an edit control shows no partly visible
        // last line (but always its first one).
        const int h = R.Bottom - R.Top;
        size_t shown = lines.size();
        // An edit control counts whole lines and other text rounds up: with a height of 50 and
        // lines of 16 they show 3 and 4.
        if (Format & DT_EDITCONTROL) shown = size_t(std::max(1, h / std::max(1, lineH)));
        else if (ellipsis || !(Format & DT_NOCLIP)) shown = size_t(std::max(1, (h + lineH - 1) / std::max(1, lineH)));
        if (shown < lines.size()) {
            // Taken before the resize and still valid after it, because shrinking a vector does
            // not move its elements.
            TextLine& last = lines[shown - 1];
            // A hidden line that starts at the end of the text is empty, as after a trailing
            // break, and calls for no ellipsis.
            const bool remains = lines[shown].Start < int(s.size());
            lines.resize(shown);
            if (ellipsis && remains) {
                last.Text = ForceEllipsis(last.Text, maxW, Canvas);
                shortened = true;
            }
        }
    }
    if (ellipsis) {
        // Also runs when only measuring, so DT_CALCRECT reports the width of the shortened lines.
        for (TextLine& l : lines) {
            if (CanvasImpl::TextWidth(Canvas, l.Text) <= maxW) continue;
            if (!l.Text.endsWith(QChar(0x2026))) {
                l.Text = fm.elidedText(l.Text, Qt::ElideRight, std::max(0, maxW));
                shortened = true;
            } else {
                // The line already carries an ellipsis: the old one is taken off first so that it
                // does not end in two.
                l.Text = ForceEllipsis(l.Text.chopped(1), maxW, Canvas);
            }
        }
    }
    if (Modified && (Format & DT_MODIFYSTRING)) {
        if (shortened && !lines.empty()) {
            // The modified string is built from the displayed text, without prefix characters, up
            // to the start of the last line, plus that line as shortened.
            const TextLine& last = lines.back();
            *Modified = (s.left(last.Start) + last.Text).toStdString();
        } else {
            *Modified = Text;
        }
    }

    const int total = int(lines.size()) * lineH;
    std::vector<int> widths;
    widths.reserve(lines.size());
    int widest = 0;
    for (const TextLine& l : lines) {
        widths.push_back(CanvasImpl::TextWidth(Canvas, l.Text));
        widest = std::max(widest, widths.back());
    }
    // Returns before a painter is asked for, so measuring works without a target.
    if (calc) {
        // Wrapped text keeps the width it was given and only its height is reported.
        if (single || !(Format & DT_WORDBREAK)) R.Right = R.Left + widest;
        R.Bottom = R.Top + total;
        return total;
    }
    if (lines.empty()) return 0;

    QPainter* p = Begin(Canvas);
    if (!p) return total;
    int y = R.Top;
    if (single) {
        // Vertical alignment applies to single lines only: a line of 16 in a height of 30 starts 7
        // below the top.
        if (Format & DT_VCENTER) y = R.Top + (R.Bottom - R.Top - lineH) / 2;
        else if (Format & DT_BOTTOM) y = R.Bottom - lineH;
    }
    const QRect rect = ToQRect(R);
    QRect box;
    std::vector<QPoint> origins;
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = R.Left;
        if (Format & DT_CENTER) x = R.Left + (maxW - widths[i]) / 2;
        else if (Format & DT_RIGHT) x = R.Right - widths[i];
        origins.emplace_back(x, y + int(i) * lineH);
        box |= QRect(origins.back(), QSize(std::max(1, widths[i]), lineH));
    }
    TCanvasDevice& D = Canvas->Device();
    // Glyphs may reach past their advance box; clip only when that might
    // cross the rectangle, as clipping costs.
    const int overhang = std::max({2, -fm.minLeftBearing(), -fm.minRightBearing()});
    const QRect inkBox = box.adjusted(-overhang, 0, overhang, 0);
    if (!(Format & DT_NOCLIP) && !rect.contains(inkBox)) {
        // Replaces the clip for this call only; the next Begin restores the canvas clip.
        ClipTo(D, p, rect);
        box &= rect;
    }
    SelectFont(Canvas, p);
    const QColor fore = ToQColor(Canvas->GetFont()->GetColor());
    SetPainterPen(Canvas, p, QPen(fore));
    // Right-to-left reading orders right-to-left scripts; a line of
    // left-to-right text keeps its own order (and a trailing ellipsis).
    const bool rtl = Format & DT_RTLREADING;
    const bool opaque = Canvas->GetBkMode() == OPAQUE && Canvas->GetBrush()->GetStyle() != bsClear;
    const QColor back = ToQColor(Canvas->GetBkColor());
    for (size_t i = 0; i < lines.size(); ++i) {
        p->setLayoutDirection(rtl && lines[i].Text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        const QPoint o = origins[i];
        // Each line fills only its own width, so the rest of the rectangle keeps its background.
        if (opaque) p->fillRect(QRect(o, QSize(widths[i], lineH)), back);
        p->drawText(QPoint(o.x(), o.y() + fm.ascent()), lines[i].Text);
        const TextLine& l = lines[i];
        // The marked character must belong to this line and must not have been cut off by
        // shortening.
        if (underline >= l.Start && underline < l.End && underline - l.Start < l.Text.size()) {
            const int off = underline - l.Start;
            // The underline is placed by the width of the text before the character, measured from
            // the line's start.
            const int ux = o.x() + fm.horizontalAdvance(l.Text.left(off));
            const int uw = fm.horizontalAdvance(l.Text.mid(off, 1));
            p->fillRect(QRect(ux, o.y() + fm.ascent() + std::max(1, fm.underlinePos()), uw,
                              std::max(1, fm.lineWidth())),
                        fore);
        }
    }
    // The painter stays open, so the direction must not carry over to other text.
    p->setLayoutDirection(Qt::LeftToRight);
    Touched(Canvas, box);
    return total;
}

// ---------------------------------------------------------------- edges and frames

namespace {

// One ring of an edge on the chosen sides: the top-left colour owns the top
// row and left column, the bottom-right colour the bottom row and right column
// including both of their corners.
void EdgeRing(QPainter* p, QRect& r, const QColor& tl, const QColor& br, uint32_t sides) {
    // An empty rectangle is neither drawn on nor made any smaller.
    if (r.width() <= 0 || r.height() <= 0) return;
    // Without a painter the rectangle still shrinks, so callers get the right inner area even if
    // nothing can be drawn.
    if (p) {
        const int L = r.left(), T = r.top(), W = r.width(), H = r.height();
        // The top row stops a pixel short only if a right side is drawn as well; otherwise no one
        // else would paint that corner.
        if (sides & BF_TOP) p->fillRect(L, T, (sides & BF_RIGHT) ? W - 1 : W, 1, tl);
        if (sides & BF_LEFT) p->fillRect(L, T, 1, (sides & BF_BOTTOM) ? H - 1 : H, tl);
        if (sides & BF_BOTTOM) p->fillRect(L, T + H - 1, W, 1, br);
        if (sides & BF_RIGHT) p->fillRect(L + W - 1, T, 1, H, br);
    }
    // Only the chosen sides move inwards, which places the next ring directly inside this one.
    r.adjust((sides & BF_LEFT) ? 1 : 0, (sides & BF_TOP) ? 1 : 0, (sides & BF_RIGHT) ? -1 : 0,
             (sides & BF_BOTTOM) ? -1 : 0);
}

QColor SysQ(TColor c) { return ToQColor(c); }

void FillTriangleRows(QPainter* p, const QRect& clip, int cx, int cy, int rows, uint32_t dir, const QColor& col) {
    // rows of a solid arrow pointing in dir, its apex row narrowest
    const int half = rows / 2;
    // Row k is 2k + 1 pixels long. With 4 rows an upward arrow has its tip at cy - 2 and a base of
    // 7 pixels at cy + 1.
    for (int k = 0; k < rows; ++k) {
        QRect line;
        switch (dir) {
            case DFCS_SCROLLUP: line = QRect(cx - k, cy - half + k, 2 * k + 1, 1); break;
            case DFCS_SCROLLDOWN: line = QRect(cx - k, cy + half - k, 2 * k + 1, 1); break;
            case DFCS_SCROLLLEFT: line = QRect(cx - half + k, cy - k, 1, 2 * k + 1); break;
            default: line = QRect(cx + half - k, cy - k, 1, 2 * k + 1); break;
        }
        // Keeps the arrow off the border on small buttons.
        line &= clip;
        if (!line.isEmpty()) p->fillRect(line, col);
    }
}

}  // namespace

// Draws up to two rings and, with BF_MIDDLE, the area inside. The painter may be null: the
// rectangle is still worked out for BF_ADJUST, and the result is true for any canvas.
bool DrawEdge(TCanvas* Canvas, TRect& R, uint32_t Edge, uint32_t Flags) {
    if (!Canvas) return false;
    QPainter* p = Begin(Canvas);
    QRect r = ToQRect(R);
    const QRect whole = r;
    const uint32_t sides = Flags & BF_RECT;
    QColor otl, obr, itl, ibr;
    if (Flags & BF_MONO) {
        otl = obr = SysQ(clWindowFrame);
        itl = ibr = SysQ(clWindow);
    } else if (Flags & BF_FLAT) {
        otl = obr = SysQ(clBtnShadow);
        itl = ibr = SysQ(clBtnFace);
    } else {
        if (Edge & BDR_RAISEDOUTER) {
            otl = SysQ(cl3DLight);
            obr = SysQ(cl3DDkShadow);
        } else if (Edge & BDR_SUNKENOUTER) {
            otl = SysQ(clBtnShadow);
            obr = SysQ(clBtnHighlight);
        }
        if (Edge & BDR_RAISEDINNER) {
            itl = SysQ(clBtnHighlight);
            ibr = SysQ(clBtnShadow);
        } else if (Edge & BDR_SUNKENINNER) {
            itl = SysQ(cl3DDkShadow);
            ibr = SysQ(cl3DLight);
        }
    }
    // Outer before inner, because EdgeRing shrinks r and the second ring goes into what is left.
    if (Edge & BDR_OUTER) EdgeRing(p, r, otl, obr, sides);
    if (Edge & BDR_INNER) EdgeRing(p, r, itl, ibr, sides);
    if (p && (Flags & BF_MIDDLE) && r.width() > 0 && r.height() > 0)
        p->fillRect(r, SysQ((Flags & BF_MONO) ? clWindow : clBtnFace));
    if (p) Touched(Canvas, whole);
    // If the rings used up more than there was, the caller gets an empty rectangle and not an
    // inverted one.
    if (Flags & BF_ADJUST) R = FromQRect(r.width() >= 0 && r.height() >= 0 ? r : QRect(r.topLeft(), QSize(0, 0)));
    return true;
}

// Supports scroll arrows and buttons and returns false for other types. R changes only with
// DFCS_ADJUSTRECT, and that happens even without a painter.
bool DrawFrameControl(TCanvas* Canvas, TRect& R, uint32_t Type, uint32_t State) {
    if (!Canvas) return false;
    if (Type != DFC_SCROLL && Type != DFC_BUTTON) return false;
    const QRect whole = ToQRect(R).normalized();
    // A checked push button looks pressed, while a checked box or radio button shows its mark
    // instead.
    const bool pushed = State & (DFCS_PUSHED | ((Type == DFC_BUTTON && (State & DFCS_BUTTONPUSH)) ? DFCS_CHECKED : 0));
    const bool flat = State & (DFCS_FLAT | DFCS_MONO);
    QPainter* p = whole.isEmpty() ? nullptr : Begin(Canvas);
    QRect inner = whole;
    if (Type == DFC_BUTTON && !(State & DFCS_BUTTONPUSH)) {
        // Check boxes and radio buttons: a sunken box with its mark.
        if (p) {
            // The box is at most 13 pixels wide, shrinks with a smaller rectangle and is centred
            // in it.
            const int side = std::min({whole.width(), whole.height(), 13});
            QRect box(whole.left() + (whole.width() - side) / 2, whole.top() + (whole.height() - side) / 2, side, side);
            TRect b = FromQRect(box);
            // DrawEdge calls Begin again, which hands back the same open painter. With BF_ADJUST,
            // b returns as the area inside the edge.
            DrawEdge(Canvas, b, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT | BF_ADJUST | (flat ? BF_FLAT : 0));
            QRect in = ToQRect(b);
            p->fillRect(in, SysQ((State & (DFCS_INACTIVE | DFCS_PUSHED)) ? clBtnFace : clWindow));
            if (State & DFCS_CHECKED) {
                const QColor mark = SysQ((State & DFCS_INACTIVE) ? clGrayText : clWindowText);
                if (State & DFCS_BUTTONRADIO) {
                    // The mark is the middle third: 3 by 3 pixels in an inner area of 9.
                    p->fillRect(in.adjusted(in.width() / 3, in.height() / 3, -in.width() / 3, -in.height() / 3), mark);
                } else {
                    // a tick: down to the lowest point, then up to the right
                    const int n = std::max(1, in.width() - 2);
                    // One column of three pixels per step. In an inner area of 9, n is 7 and n / 3
                    // is 2: the centres go from 4 below the top down to 6 at k = 2, then climb to
                    // 2 at k = 6.
                    for (int k = 0; k < n; ++k) {
                        int x = in.left() + 1 + k;
                        int yb = k < n / 3 ? in.top() + in.height() / 2 + k : in.top() + in.height() / 2 + n / 3 - (k - n / 3);
                        QRect dot = QRect(x, yb - 1, 1, 3) & in;
                        if (!dot.isEmpty()) p->fillRect(dot, mark);
                    }
                }
            }
            Touched(Canvas, whole);
        }
        if (State & DFCS_ADJUSTRECT) R = FromQRect(whole.adjusted(2, 2, -2, -2));
        return true;
    }
    if (p) {
        p->fillRect(whole, SysQ(clBtnFace));
        TRect e = FromQRect(whole);
        if (flat) {
            DrawEdge(Canvas, e, BDR_OUTER, BF_RECT | BF_FLAT | BF_ADJUST);
        } else if (pushed) {
            // A pressed scroll button gets a single flat ring, which the adjustment at the end has
            // to match with 1 instead of 2.
            if (Type == DFC_SCROLL) DrawEdge(Canvas, e, BDR_OUTER, BF_RECT | BF_FLAT | BF_ADJUST);
            else DrawEdge(Canvas, e, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        } else {
            DrawEdge(Canvas, e, EDGE_RAISED, BF_RECT | BF_ADJUST);
        }
        inner = ToQRect(e);
        if (Type == DFC_SCROLL) {
            // The two lowest bits of State select the direction.
            const uint32_t dir = State & 0x3;
            const int s = std::min(whole.width(), whole.height());
            // The arrow has a quarter as many rows as the shorter side has pixels, so 16 pixels
            // give 4 rows; there is at least one.
            const int rows = std::clamp(s / 4, 1, 1024);
            int cx = whole.left() + (whole.width() - 1) / 2;
            int cy = whole.top() + (whole.height() - 1) / 2;
            // A pressed button shifts its arrow by one pixel down and to the right.
            if (pushed) {
                ++cx;
                ++cy;
            }
            // A control so small that its edge uses up everything still shows its arrow, clipped
            // to the whole area.
            const QRect clip = inner.isEmpty() ? whole : inner;
            if (State & DFCS_INACTIVE) {
                // The light copy goes first, a pixel lower and further right, so the dark arrow on
                // top looks engraved.
                FillTriangleRows(p, clip, cx + 1, cy + 1, rows, dir, SysQ(clBtnHighlight));
                FillTriangleRows(p, clip, cx, cy, rows, dir, SysQ(clBtnShadow));
            } else {
                FillTriangleRows(p, clip, cx, cy, rows, dir, Qt::black);
            }
        }
        Touched(Canvas, whole);
    }
    if (State & DFCS_ADJUSTRECT) {
        // The width of the border drawn above: one ring for flat controls and pressed scroll
        // buttons, two otherwise.
        const int d = flat || (pushed && Type == DFC_SCROLL) ? 1 : 2;
        R = FromQRect(whole.adjusted(d, d, -d, -d));
    }
    return true;
}

// Draws Width nested one-pixel rings and leaves Rect as the area inside them.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
    if (!Canvas) return;
    QPainter* p = Begin(Canvas);
    const QColor top = ToQColor(TopColor), bottom = ToQColor(BottomColor);
    // Kept because the loop shrinks Rect, while Touched needs the original area.
    const QRect whole = ToQRect(Rect);
    for (int i = 0; i < Width; ++i) {
        const int L = Rect.Left, T = Rect.Top, W = Rect.Right - Rect.Left, H = Rect.Bottom - Rect.Top;
        if (p && W > 0 && H > 0) {
            // the top colour owns the bottom-left corner, the bottom colour the top-right one
            p->fillRect(L, T, std::max(0, W - 1), 1, top);
            p->fillRect(L, T, 1, H, top);
            p->fillRect(L + W - 1, T, 1, std::max(0, H - 1), bottom);
            p->fillRect(L + 1, T + H - 1, std::max(0, W - 1), 1, bottom);
        }
        // Runs without a painter too, so callers can rely on the reduced rectangle for their
        // layout.
        InflateRect(Rect, -1, -1);
    }
    if (p) Touched(Canvas, whole);
}

// ---------------------------------------------------------------- clipping and copies

struct TRegion {
    // What an HRGN points to.
    QRegion Region;
};

// The caller owns the region and frees it with DeleteObject. The corners may come in any order.
HRGN CreateRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    return new TRegion{QRegion(NormRect(Left, Top, Right, Bottom))};
}

HRGN CreateRectRgnIndirect(const TRect& R) { return CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom); }

// The handle may be deleted while selected, since SelectClipRgn takes a copy of the region.
bool DeleteObject(HRGN Region) {
    if (!Region) return false;
    delete Region;
    return true;
}

namespace {

// Describes the effective clip and not the user's region alone. No clip at all counts as a simple
// region.
int ClipKind(TCanvasDevice& D) {
    QRegion r;
    if (!D.EffectiveClip(r)) return SIMPLEREGION;
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

// The region is taken as it is, without adding the viewport offset that IntersectClipRect adds to
// its rectangle. Null removes the user clip.
int SelectClipRgn(TCanvas* Canvas, HRGN Region) {
    if (!Canvas) return RGN_ERROR;
    TCanvasDevice& D = Canvas->Device();
    if (Region) {
        D.UserClip = Region->Region;
        D.HasUserClip = true;
    } else {
        D.UserClip = QRegion();
        D.HasUserClip = false;
    }
    D.ClipDirty = true;
    return ClipKind(D);
}

// Returns 1 with the user clip copied into Region, 0 if there is none, leaving Region as it was,
// and -1 for a null argument.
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
    // The rectangle comes in canvas coordinates and the user clip includes the offset: with an
    // offset of 4, a left edge of 6 is stored as 10.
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
    // Subtraction needs something to start from: the base clip, else the whole target, else a
    // large square around the origin.
    if (!D.HasUserClip) {
        if (D.HasBaseClip) D.UserClip = D.BaseClip;
        else if (D.Target) D.UserClip = QRegion(QRect(-D.Origin, QSize(D.Target->width(), D.Target->height())));
        else D.UserClip = QRegion(QRect(-(1 << 20), -(1 << 20), 1 << 21, 1 << 21));
        D.HasUserClip = true;
    }
    D.UserClip = D.UserClip.subtracted(NormRect(Left, Top, Right, Bottom).translated(D.Offset));
    D.ClipDirty = true;
    return ClipKind(D);
}

// Saves the viewport offset and the user clip; pen, brush and font are not included. The result is
// the depth, counted from 1, for RestoreDC.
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
    // Negative values count back from the newest: at depth 3, -1 means level 3 and -2 level 2.
    // Zero falls outside the range at depth 0 and above, and is refused.
    const int level = SavedDC < 0 ? depth + SavedDC + 1 : SavedDC;
    if (level < 1 || level > depth) return false;
    // A copy, because the next line removes this entry together with those saved after it.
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
    // Reports the offset from before the move, so the caller can undo it.
    if (Old) *Old = TPoint(D.Offset.x(), D.Offset.y());
    D.Offset += QPoint(DX, DY);
    // The clip region stays in place on the target; only its canvas coordinates change, so the
    // painter needs it set again.
    D.ClipDirty = true;
    return true;
}

bool GetViewportOrgEx(TCanvas* Canvas, TPoint& Origin) {
    if (!Canvas) return false;
    const QPoint o = Canvas->Device().Offset;
    Origin = TPoint(o.x(), o.y());
    return true;
}

// Source and destination have the same size, so this never stretches.
bool BitBlt(TCanvas* Dest, int32_t X, int32_t Y, int32_t Width, int32_t Height, TCanvas* Source, int32_t XSrc,
            int32_t YSrc, uint32_t Rop) {
    return Blit(Dest, QRect(X, Y, Width, Height), Source, QRect(XSrc, YSrc, Width, Height), Rop);
}

int SetBkMode(TCanvas* Canvas, int Mode) { return Canvas ? Canvas->SetBkMode(Mode) : 0; }

// ---------------------------------------------------------------- metrics

int GetSystemMetrics(int Index) {
    switch (Index) {
        case SM_CXSCREEN:
        case SM_CYSCREEN: {
            // Screens exist only with a QGuiApplication. Without one, as in a console program,
            // fixed sizes are returned.
            QScreen* s = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                                    : nullptr;
            if (!s) return Index == SM_CXSCREEN ? 1024 : 768;
            return Index == SM_CXSCREEN ? s->geometry().width() : s->geometry().height();
        }
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB: return 16;
        case SM_CYCAPTION: return 19;
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;
        case SM_CXEDGE:
        case SM_CYEDGE: return 2;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR: return 32;
        case SM_CXDRAG:
        case SM_CYDRAG: return 4;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return 4;
        // An index that is not listed gives 0.
        default: return 0;
    }
}
