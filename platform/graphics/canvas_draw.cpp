// The canvas's drawing primitives with the platform's pixel rules: lines and
// polylines, rectangles, fills and frames, ellipses and rounded rectangles,
// the focus rectangle, text cells, pictures, copies and pixels.
#include "graphics/canvas.h"

#include "graphics/canvasimpl.h"
#include "graphics/qtplatform.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace CanvasImpl;

namespace {

// Doubling both sides puts the half into whole numbers: 5 / 2 becomes 12 / 4 = 3. Negative values
// are rounded as positive ones and negated, so -5 / 2 gives -3 and a line mirrored about its start
// gets mirrored pixels.
int RoundDiv(int64_t a, int64_t b) {
    // b > 0; rounds halves away from zero
    return int(a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b)));
}

// Pen modes that combine with the pixels below become Qt raster operations. The black and white
// modes fall to the default, since PenDrawColor already replaces their colour.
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
    // The painter keeps its pen between calls, so it is rebuilt only while PenDirty is set. A
    // change to the canvas pen that left the flag clear would go on drawing with the old one.
    if (!D.PenDirty) return;
    TPen* pen = C->GetPen();
    if (pen->GetStyle() == psClear) {
        p->setPen(Qt::NoPen);
    } else {
        QPen qp(PenDrawColor(pen));
        int w = pen->GetWidth();
        if (w <= 1) {
            // A cosmetic pen of width 0 stays one pixel wide under any painter transform.
            qp.setWidth(0);
            qp.setCosmetic(true);
            qp.setCapStyle(Qt::SquareCap);
        } else {
            qp.setWidth(w);
            qp.setCapStyle(Qt::RoundCap);
            qp.setJoinStyle(Qt::RoundJoin);
        }
        // These Qt dash styles serve wide lines and the outlines of round shapes. PenLine steps
        // through one-pixel styled lines itself and never gets here with them.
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

// The canvas brush as Qt draws it; false for a clear brush. A hatched brush in
// opaque mode also reports its background colour.
bool MakeBrush(TCanvas* C, QBrush& Out, QColor* HatchBack) {
    TBrush* b = C->GetBrush();
    if (HatchBack) *HatchBack = QColor();
    // A pattern bitmap wins over the brush's style and colour, even when the style is clear.
    if (TBitmap* pat = b->GetBitmap()) {
        const QImage& src = std::as_const(*pat).Image().Image;
        if (pat->GetMonochrome()) {
            // One-bit patterns take the text and background colours.
            QRgb fore = ToQColor(C->GetFont()->GetColor()).rgb();
            QRgb back = ToQColor(C->GetBkColor()).rgb();
            QImage img(src.size(), QImage::Format_RGB32);
            for (int y = 0; y < src.height(); ++y) {
                const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
                auto* d = reinterpret_cast<QRgb*>(img.scanLine(y));
                // Dark pattern pixels, with a grey value below 128, take the font's colour and the
                // others the background colour: black (0) becomes fore, white (255) becomes back.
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
        case bsClear: return false;
        case bsSolid: Out = QBrush(col); return true;
        case bsHorizontal: Out = QBrush(col, Qt::HorPattern); break;
        case bsVertical: Out = QBrush(col, Qt::VerPattern); break;
        case bsFDiagonal: Out = QBrush(col, Qt::BDiagPattern); break;
        case bsBDiagonal: Out = QBrush(col, Qt::FDiagPattern); break;
        case bsCross: Out = QBrush(col, Qt::CrossPattern); break;
        case bsDiagCross: Out = QBrush(col, Qt::DiagCrossPattern); break;
    }
    // Only hatched styles reach this line. For solid and bitmap brushes HatchBack stays an invalid
    // colour, which callers read as having no background to paint.
    if (HatchBack && C->GetBkMode() == OPAQUE) *HatchBack = ToQColor(C->GetBkColor());
    return true;
}

void FillRectBrush(TCanvas* C, QPainter* p, const QRect& R) {
    if (R.isEmpty()) return;
    TBrush* b = C->GetBrush();
    // A plain colour needs no QBrush, so the commonest fill takes a short way.
    if (!b->GetBitmap() && b->GetStyle() == bsSolid) {
        p->fillRect(R, ToQColor(b->GetColor()));
        return;
    }
    QBrush qb;
    QColor back;
    if (!MakeBrush(C, qb, &back)) return;
    // The background goes first, so that it shows through the gaps of the hatch painted over it.
    if (back.isValid()) p->fillRect(R, back);
    p->fillRect(R, qb);
}

// Fills a shape that Qt draws with its current brush and pen.
template <class DrawFn>
void FillShape(TCanvas* C, QPainter* p, DrawFn Draw) {
    // Draw runs twice for a hatched brush in opaque mode: once with the background colour, once
    // with the hatch. The painter is left without pen or brush, so a caller that wants an outline
    // must select its pen afterwards. A clear brush returns before the painter is touched.
    QBrush qb;
    QColor back;
    if (!MakeBrush(C, qb, &back)) return;
    SetPainterPen(C, p, Qt::NoPen);
    if (back.isValid()) {
        p->setBrush(back);
        Draw();
    }
    p->setBrush(qb);
    Draw();
    p->setBrush(Qt::NoBrush);
}

// Runs of equally coloured pixels, merged along rows or columns.
class PixelRuns {
public:
    // PenLine adds its pixels one by one and each run becomes a single fillRect: (5, 0), (6, 0)
    // and (7, 0) in one colour are painted as one 3 x 1 rectangle. The painter is borrowed and
    // must outlive this object.
    explicit PixelRuns(QPainter* p) : FPainter(p) {}
    // Paints the last run, which no later pixel pushes out. In PenLine this happens on return,
    // before the caller resets the composition mode, so the last run is still drawn in the pen's
    // mode.
    ~PixelRuns() { Flush(); }
    void Add(int x, int y, const QColor& c) {
        // A run grows only at its ends and only along its one direction. A single pixel may still
        // become a row or a column; any other pixel, or another colour, starts a new run.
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
        FRun = QRect();
    }
private:
    QPainter* FPainter;
    QRect FRun;
    QColor FColor;
};

// Dash patterns of one-pixel styled pens, alternating on and off lengths.
const std::vector<int>& StylePattern(TPenStyle Style) {
    // Each list has an even number of entries and starts with an "on" length, so an even index
    // means ink. The dot pattern repeats after 6 pixels, the others after 24.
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
    // A clear pen or a line of no length paints nothing, since the start point is covered only
    // when the line leads away from it.
    if (style == psClear || A == B) return QRect();
    const int dx = B.x() - A.x(), dy = B.y() - A.y();
    QRect box = QRect(A, B).normalized();
    const int w = pen->GetWidth();
    // Wide pens are drawn through to B, and their round caps reach about half the width past both
    // ends. The box grows by the full width on each side to take them in.
    if (w > 1) {
        SelectPen(C, p);
        p->drawLine(A, B);
        return box.adjusted(-w, -w, w, w);
    }
    const bool styled = style == psDash || style == psDot || style == psDashDot || style == psDashDotDot;
    const QColor color = PenDrawColor(pen);
    if (!styled) {
        // Running right, the fill starts at A; running left, it starts one past B. From x = 2 to 5
        // it covers 2, 3 and 4; from 5 to 2 it covers 3, 4 and 5. Both times A is in and B is out.
        if (dy == 0) {
            p->fillRect(dx > 0 ? A.x() : B.x() + 1, A.y(), std::abs(dx), 1, color);
            return box;
        }
        if (dx == 0) {
            p->fillRect(A.x(), dy > 0 ? A.y() : B.y() + 1, 1, std::abs(dy), color);
            return box;
        }
        // The longer axis sets the number of steps. From (0, 0) to (4, 2) there are 4, and the
        // last covered point is step 3: x = 3 and y = 6 / 4 rounded to 2. With a single step only
        // A is left, so it is filled directly.
        const int steps = std::max(std::abs(dx), std::abs(dy));
        if (steps == 1) {
            p->fillRect(A.x(), A.y(), 1, 1, color);
            return box;
        }
        // Qt covers both ends of a square-capped cosmetic line: stop one
        // pixel short of B along the major axis.
        QPoint q(A.x() + RoundDiv(int64_t(dx) * (steps - 1), steps), A.y() + RoundDiv(int64_t(dy) * (steps - 1), steps));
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
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    // Pixel i lies at A + round(i * d / steps); only the steps that can land
    // on the target are walked, the pattern keeping its phase.
    int first = 0, last = steps;
    TCanvasDevice& D = C->Device();
    if (D.Target) {
        // The target in canvas coordinates, one pixel larger on each side as a margin for partly
        // visible ends.
        const QRect area = QRect(-D.Total(), QSize(D.Target->width(), D.Target->height())).adjusted(-1, -1, 1, 1);
        const int a0 = xMajor ? A.x() : A.y();
        const int d = xMajor ? dx : dy;
        const int lo = xMajor ? area.left() : area.top(), hi = xMajor ? area.right() : area.bottom();
        // Each step moves exactly one pixel along the longer axis, so step numbers follow from
        // plain distances. For a line from x = -1000 to 1000 on a target covering 0..99, lo is -1
        // and hi is 100, and only steps 999 to 1100 of 2000 are walked. A line that misses the
        // target along this axis gets first equal to last and paints nothing.
        const int i0 = d > 0 ? lo - a0 : a0 - hi, i1 = d > 0 ? hi - a0 + 1 : a0 - lo + 1;
        first = std::clamp(i0, 0, steps);
        last = std::clamp(i1, 0, steps);
    }
    int period = 0;
    for (int n : pat) period += n;
    PixelRuns runs(p);
    for (int i = first; i < last; ++i) {
        // The phase comes from i and not from first, so a partly hidden line keeps its dashes in
        // place. For dash-dot, step 40 has phase 40 % 24 = 16; taking off 9 and then 6 leaves 1 in
        // entry 2, which is even and therefore ink.
        int phase = i % period, seg = 0;
        while (phase >= pat[size_t(seg)]) phase -= pat[size_t(seg++)];
        const bool on = (seg % 2) == 0;
        if (!on && !opaque) continue;
        const int x = A.x() + RoundDiv(int64_t(dx) * i, steps);
        const int y = A.y() + RoundDiv(int64_t(dy) * i, steps);
        runs.Add(x, y, on ? color : back);
    }
    return box;
}

// Callers set the pen's mode just around the outline and undo it with ResetComposition, because
// fills, text and pictures expect plain drawing from the same painter.
void SetCompositionForPen(TCanvas* C, QPainter* p) {
    QPainter::CompositionMode m = PenComposition(C->GetPen()->GetMode());
    if (p->compositionMode() != m) p->setCompositionMode(m);
}

void ResetComposition(QPainter* p) {
    if (p->compositionMode() != QPainter::CompositionMode_SourceOver)
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Text with its cell's top-left corner at (X, Y), turned by the font's
// escapement; returns the touched box.
QRect DrawTextCell(TCanvas* C, QPainter* p, int X, int Y, const QString& S, int Width, const QRect* OpaqueRect) {
    const QFontMetrics& fm = Metrics(C);
    const int h = LineHeight(fm);
    SelectFont(C, p);
    const bool opaque = C->GetBkMode() == OPAQUE && C->GetBrush()->GetStyle() != bsClear;
    const QColor back = ToQColor(C->GetBkColor());
    SetPainterPen(C, p, QPen(ToQColor(C->GetFont()->GetColor())));
    const int esc = C->GetFont()->GetEscapement();
    // Escapement is in tenths of a degree, counterclockwise, so 3600 is a full turn and 450 means
    // 45 degrees. Qt turns clockwise for positive angles, hence the negated value below.
    if (esc % 3600 == 0) {
        // TextRect passes OpaqueRect to have its whole rectangle filled and not just the text
        // cell. The turned case below ignores it and fills only the turned cell.
        if (opaque) p->fillRect(OpaqueRect ? *OpaqueRect : QRect(X, Y, Width, h), back);
        // Qt places text by its baseline, which lies the font's ascent below the top of the cell.
        DrawString(C, p, QPoint(X, Y + fm.ascent()), S);
        return OpaqueRect ? OpaqueRect->united(QRect(X, Y, Width, h)) : QRect(X, Y, Width, h);
    }
    p->save();
    p->translate(X, Y);
    p->rotate(-esc / 10.0);
    if (opaque) p->fillRect(QRect(0, 0, Width, h), back);
    p->drawText(QPoint(0, fm.ascent()), S);
    p->restore();
    // The same turn as above, built apart from the painter, gives the upright box around the
    // turned cell. The extra pixel on each side allows for rounding.
    QTransform t;
    t.translate(X, Y);
    t.rotate(-esc / 10.0);
    return t.mapRect(QRect(0, 0, Width, h)).adjusted(-1, -1, 1, 1);
}

}  // namespace
void TCanvas::LineTo(int32_t X, int32_t Y) {
    Changing();
    if (QPainter* p = Begin(this)) {
        SetCompositionForPen(this, p);
        QRect r = PenLine(this, p, QPoint(FPenPos.X, FPenPos.Y), QPoint(X, Y));
        ResetComposition(p);
        Touched(this, r.adjusted(0, 0, 1, 1));
    }
    // The pen position moves even when there was no painter to draw with, so a chain of LineTo
    // calls continues from the right point.
    FPenPos = {X, Y};
    Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
    if (Points.size() < 2) return;
    Changing();
    if (QPainter* p = Begin(this)) {
        SetCompositionForPen(this, p);
        QRect box;
        // Each segment leaves out its end, which the next one covers as its start, so with a
        // one-pixel pen a joint is painted once. That matters in the xor modes, where a second
        // pass would undo the first. The very last point stays unpainted, and the canvas's pen
        // position is not used or moved.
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
        // The fill ignores the pen mode: the pen's composition is set only after it, for the
        // outline.
        FillShape(this, p, [&] { p->drawPolygon(poly); });
        SetCompositionForPen(this, p);
        // The remainder closes the shape: with three points the last edge runs from point 2 back
        // to point 0. Every corner is the start of one edge, so leaving out the ends opens no gap.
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
    // An empty rectangle gets no painter, but Changing and Changed still run.
    QPainter* p = r.isEmpty() ? nullptr : Begin(this);
    if (p) {
        if (FPen->GetStyle() == psClear) {
            // Without a pen the fill stops one pixel short on the right and bottom.
            FillRectBrush(this, p, r.adjusted(0, 0, -1, -1));
        } else {
            const int w = std::max(1, FPen->GetWidth());
            // The fill keeps clear of the frame. For (0, 0, 10, 10) and a pen 2 wide it covers
            // 2..7 in both directions; if the frame leaves no room, the rectangle is empty and
            // nothing is filled.
            FillRectBrush(this, p, r.adjusted(w, w, -w, -w));
            SetCompositionForPen(this, p);
            const bool styled = FPen->GetStyle() != psSolid && FPen->GetStyle() != psInsideFrame;
            if (w == 1 && styled) {
                // The four edges follow each other round the frame, each covering its start corner
                // and leaving its end to the next, so together they cover all four corners.
                const QPoint a = r.topLeft(), b(r.right(), r.top()), c = r.bottomRight(), d(r.left(), r.bottom());
                PenLine(this, p, a, b);
                PenLine(this, p, b, c);
                PenLine(this, p, c, d);
                PenLine(this, p, d, a);
                if (r.width() == 1 || r.height() == 1) p->fillRect(r, PenDrawColor(FPen.get()));
            } else {
                const QColor col = PenDrawColor(FPen.get());
                // Bars are held to the rectangle's size: a pen 5 wide on a rectangle 3 wide gives
                // bars 3 wide, and the frame never reaches outside.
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
    // Empty and reversed rectangles return before Changing, so neither it nor Changed runs.
    if (R.Right <= R.Left || R.Bottom <= R.Top) return;
    Changing();
    if (QPainter* p = Begin(this)) {
        QRect r = ToQRect(R);
        FillRectBrush(this, p, r);
        Touched(this, r);
    }
    Changed();
}

void TCanvas::FrameRect(const TRect& R) {
    if (R.Right <= R.Left || R.Bottom <= R.Top) return;
    Changing();
    if (QPainter* p = Begin(this)) {
        QRect r = ToQRect(R);
        // The frame is one pixel thick and painted with the brush; the pen plays no part.
        FillRectBrush(this, p, QRect(r.left(), r.top(), r.width(), 1));
        FillRectBrush(this, p, QRect(r.left(), r.bottom(), r.width(), 1));
        // The sides leave out the top and bottom rows, already painted: with a height of 5 they
        // are 3 high, and with 2 or less nothing remains for them.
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
    const QRect shape(Box.left(), Box.top(), Box.width() - 1, Box.height() - 1);
    FillShape(C, p, [&] { Draw(p, shape); });
    if (C->GetPen()->GetStyle() != psClear) {
        // This has to follow FillShape, which leaves the painter without a pen.
        SelectPen(C, p);
        SetCompositionForPen(C, p);
        // For a clear brush FillShape returns without resetting the painter's brush, so it is
        // removed here; otherwise the outline pass could fill the shape.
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
    // X3 and Y3 are the full width and height of the corner ellipse, in pixels and with the sign
    // ignored, while Qt wants radii: 10 becomes 5.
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
        // The choice of pixels depends only on their coordinates, so a second call with the same
        // rectangle and origin hits the same ones. Exclusive-or with white inverts each of them.
        if (((x + y) & 1) == 0) p->fillRect(x, y, 1, 1, white);
    };
    // Walk only the part of the frame that can land on the target.
    TCanvasDevice& D = Device();
    const QRect area = QRect(-D.Total(), QSize(D.Target->width(), D.Target->height()));
    const int x0 = std::max(R.Left, area.left()), x1 = std::min(R.Right, area.right() + 1);
    // The columns leave out the first and last row, which the other loop covers. A corner inverted
    // twice would be back to its old colour.
    const int y0 = std::max(R.Top + 1, area.top()), y1 = std::min(R.Bottom - 1, area.bottom() + 1);
    for (int x = x0; x < x1; ++x) {
        dot(x, R.Top);
        // In a frame one pixel high the two rows are the same, and inverting twice would cancel
        // out. The column loop has the same guard for a width of one.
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
    const QString s = ToQString(Text);
    // The CanvasImpl prefix is needed, since the plain name would find the canvas's own method
    // here.
    const int w = CanvasImpl::TextWidth(this, s);
    if (QPainter* p = Begin(this)) Touched(this, DrawTextCell(this, p, X, Y, s, w, nullptr));
    // The position moves right by the text's unturned width and stays at the top of the cell, not
    // at the baseline, whether or not anything was drawn.
    FPenPos = {X + w, Y};
    Changed();
}

// Passes VisibleStart the distance from X to the right edge plus a margin for glyphs that overhang
// their cell: at least 2 pixels, more if the font's bearings ask for it. With X = 20 and a right
// edge of 100 that is at least 82. An X beyond the edge counts as distance 0. Unlike TextOut, this
// leaves the pen position alone.
void TCanvas::TextRect(const TRect& R, int32_t X, int32_t Y, const std::string& Text) {
    Changing();
    // Unturned text shows only up to the rectangle's right edge.
    const QString s = GetFont()->GetEscapement() % 3600 != 0
                          ? ToQString(Text)
                          : VisibleStart(this, Text,
                                         std::max(0, R.Right - X) +
                                             std::max({2, -Metrics(this).minLeftBearing(),
                                                       -Metrics(this).minRightBearing()}));
    const int w = CanvasImpl::TextWidth(this, s);
    if (QPainter* p = Begin(this)) {
        const QRect r = ToQRect(R).normalized();
        ClipTo(Device(), p, r);
        DrawTextCell(this, p, X, Y, s, w, &r);
        Touched(this, r);
    }
    Changed();
}

int32_t TCanvas::TextWidth(const std::string& Text) { return CanvasImpl::TextWidth(this, ToQString(Text)); }

// The height of one line, whatever the text holds; an empty string gives the same result.
int32_t TCanvas::TextHeight(const std::string&) { return LineHeight(Metrics(this)); }

TSize TCanvas::TextExtent(const std::string& Text) { return TSize{TextWidth(Text), TextHeight(Text)}; }

namespace {

// Only non-empty bitmaps have an image here; for any other graphic the result is null and
// DrawGraphic paints nothing. The image still belongs to the bitmap.
const QImage* GraphicImage(TGraphic* Graphic) {
    auto* b = dynamic_cast<TBitmap*>(Graphic);
    if (!b || b->GetEmpty()) return nullptr;
    return &std::as_const(*b).Image().Image;
}

// A transparent bitmap leaves its transparent colour out: the one named, or
// that of its bottom-left pixel.
QImage MaskedImage(TBitmap* B, const QImage& Src) {
    QRgb key = B->GetTransparentColor() == clDefault ? Src.pixel(0, Src.height() - 1)
                                                     : ToQColor(B->GetTransparentColor()).rgb();
    // Both sides are compared as fully opaque, so only red, green and blue decide. Every pixel of
    // the key colour becomes transparent, also inside the picture.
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
    // The cast holds because GraphicImage returns an image only for a TBitmap.
    auto* b = static_cast<TBitmap*>(Graphic);
    if (b->GetTransparent()) {
        QImage masked = MaskedImage(b, *img);
        if (Stretch) p->drawImage(Dest, masked);
        else p->drawImage(Dest.topLeft(), masked);
    } else if (Stretch) {
        p->drawImage(Dest, *img);
    } else {
        p->drawImage(Dest.topLeft(), *img);
    }
    Touched(C, Dest);
}

QImage* SourceImage(TCanvas* Source, QPoint& Origin) {
    if (!Source) return nullptr;
    TCanvasDevice& S = Source->Device();
    // The hook runs before Target is read, so a target it sets up is the one examined below.
    if (S.Prepare) S.Prepare(S);
    // Pixels can be read back only from an image in memory. Other targets give null, which makes
    // Blit return false.
    if (!S.Target || S.Target->devType() != QInternal::Image) return nullptr;
    Origin = S.Total();
    return static_cast<QImage*>(S.Target);
}

bool Blit(TCanvas* Dest, const QRect& DR, TCanvas* Source, const QRect& SR, uint32_t Rop) {
    if (!Dest) return false;
    // An empty or negative destination counts as done, before the source is looked at.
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
        // Codes not listed above are treated as a plain copy of the source.
        default: mode = QPainter::CompositionMode_Source; break;
    }
    QImage piece;
    // Modes that work on the destination alone accept a null Source. For the others the piece is
    // taken before painting begins, with the source's origin added: a rectangle at (5, 5) and an
    // origin of (10, 0) read from (15, 5).
    if (needsSource) {
        QPoint so;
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
            // In Source mode the empty gaps of a hatch would replace what lies below, including
            // the background just painted by FillRectBrush, so the brush needs normal drawing.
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
    // Missing or empty graphics return before Changing, so no change is announced for them.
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
    // The result is ignored, so Changed runs even when nothing could be copied. Rectangles of
    // different sizes stretch the source to fit.
    Blit(this, ToQRect(Dest), Source, ToQRect(Src), FCopyMode);
    Changed();
}

bool BitBlt(TCanvas* Dest, int32_t X, int32_t Y, int32_t Width, int32_t Height, TCanvas* Source, int32_t XSrc,
            int32_t YSrc, uint32_t Rop) {
    // Both rectangles share one size, so this never stretches. It does not run Changing and
    // Changed as CopyRect does.
    return Blit(Dest, QRect(X, Y, Width, Height), Source, QRect(XSrc, YSrc, Width, Height), Rop);
}

TColor TCanvas::GetPixel(int32_t X, int32_t Y) {
    TCanvasDevice& D = Device();
    if (D.Prepare) D.Prepare(D);
    // -1 stands for no pixel: a target that cannot be read, or a point outside it.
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
