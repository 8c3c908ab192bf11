// 3-D edges, frame controls (scroll arrows, push buttons) and 3-D frames in
// the classic look.
#include "graphics/canvas.h"

#include "graphics/canvasimpl.h"
#include "graphics/qtplatform.h"

#include <algorithm>

using namespace CanvasImpl;

namespace {

// One ring of an edge on the chosen sides: the top-left colour owns the top
// row and left column, the bottom-right colour the bottom row and right column
// including both of their corners.
void EdgeRing(QPainter* p, QRect& r, const QColor& tl, const QColor& br, uint32_t sides) {
    // An empty rectangle is left as it is, so once one ring has used up the space, a second ring
    // neither draws nor shrinks it further.
    if (r.width() <= 0 || r.height() <= 0) return;
    // Only the painting depends on a painter; the shrinking below happens without one, so adjusted
    // rectangles come out the same.
    if (p) {
        const int L = r.left(), T = r.top(), W = r.width(), H = r.height();
        if (sides & BF_TOP) p->fillRect(L, T, (sides & BF_RIGHT) ? W - 1 : W, 1, tl);
        if (sides & BF_LEFT) p->fillRect(L, T, 1, (sides & BF_BOTTOM) ? H - 1 : H, tl);
        if (sides & BF_BOTTOM) p->fillRect(L, T + H - 1, W, 1, br);
        if (sides & BF_RIGHT) p->fillRect(L + W - 1, T, 1, H, br);
    }
    // Only the drawn sides move in, so a second ring still reaches the outer edge on a side that
    // was left out.
    r.adjust((sides & BF_LEFT) ? 1 : 0, (sides & BF_TOP) ? 1 : 0, (sides & BF_RIGHT) ? -1 : 0,
             (sides & BF_BOTTOM) ? -1 : 0);
}

QColor SysQ(TColor c) { return ToQColor(c); }

// Row k is 2k + 1 pixels long and centred on the axis: 4 rows give lengths 1, 3, 5 and 7. For an
// up arrow they lie from cy - 2 to cy + 1.
void FillTriangleRows(QPainter* p, const QRect& clip, int cx, int cy, int rows, uint32_t dir, const QColor& col) {
    // rows of a solid arrow pointing in dir, its apex row narrowest
    const int half = rows / 2;
    for (int k = 0; k < rows; ++k) {
        QRect line;
        switch (dir) {
            case DFCS_SCROLLUP: line = QRect(cx - k, cy - half + k, 2 * k + 1, 1); break;
            case DFCS_SCROLLDOWN: line = QRect(cx - k, cy + half - k, 2 * k + 1, 1); break;
            case DFCS_SCROLLLEFT: line = QRect(cx - half + k, cy - k, 1, 2 * k + 1); break;
            default: line = QRect(cx + half - k, cy - k, 1, 2 * k + 1); break;
        }
        line &= clip;
        if (!line.isEmpty()) p->fillRect(line, col);
    }
}

}  // namespace

// Picks an outer and an inner colour pair, then lets EdgeRing draw up to two rings on the same r,
// which shrinks after each; what is left is the middle. BF_MONO wins over BF_FLAT, and a raised
// bit wins over a sunken one of the same ring.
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
    if (Edge & BDR_OUTER) EdgeRing(p, r, otl, obr, sides);
    if (Edge & BDR_INNER) EdgeRing(p, r, itl, ibr, sides);
    if (p && (Flags & BF_MIDDLE) && r.width() > 0 && r.height() > 0)
        p->fillRect(r, SysQ((Flags & BF_MONO) ? clWindow : clBtnFace));
    if (p) Touched(Canvas, whole);
    // A ring on a rectangle one pixel wide leaves a width of -1; R then gets a zero size instead
    // of crossed edges.
    if (Flags & BF_ADJUST) R = FromQRect(r.width() >= 0 && r.height() >= 0 ? r : QRect(r.topLeft(), QSize(0, 0)));
    return true;
}

bool DrawFrameControl(TCanvas* Canvas, TRect& R, uint32_t Type, uint32_t State) {
    if (!Canvas) return false;
    if (Type != DFC_SCROLL && Type != DFC_BUTTON) return false;
    const QRect whole = ToQRect(R).normalized();
    // A checked push button looks pressed; for a scroll arrow the checked bit changes nothing.
    const bool pushed = State & (DFCS_PUSHED | ((Type == DFC_BUTTON && (State & DFCS_BUTTONPUSH)) ? DFCS_CHECKED : 0));
    const bool flat = State & (DFCS_FLAT | DFCS_MONO);
    QPainter* p = whole.isEmpty() ? nullptr : Begin(Canvas);
    QRect inner = whole;
    if (Type == DFC_BUTTON && !(State & DFCS_BUTTONPUSH)) {
        // Check boxes and radio buttons: a sunken box with its mark.
        if (p) {
            // The box is a centred square of at most 13 pixels: in 20 by 16 it starts 3 pixels in
            // and 1 down.
            const int side = std::min({whole.width(), whole.height(), 13});
            QRect box(whole.left() + (whole.width() - side) / 2, whole.top() + (whole.height() - side) / 2, side, side);
            TRect b = FromQRect(box);
            // BF_ADJUST turns b into the box's interior, from which the mark is sized: 13 pixels
            // become 9 with the sunken edge, 11 with the flat one.
            DrawEdge(Canvas, b, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT | BF_ADJUST | (flat ? BF_FLAT : 0));
            QRect in = ToQRect(b);
            p->fillRect(in, SysQ((State & (DFCS_INACTIVE | DFCS_PUSHED)) ? clBtnFace : clWindow));
            if (State & DFCS_CHECKED) {
                const QColor mark = SysQ((State & DFCS_INACTIVE) ? clGrayText : clWindowText);
                if (State & DFCS_BUTTONRADIO) {
                    p->fillRect(in.adjusted(in.width() / 3, in.height() / 3, -in.width() / 3, -in.height() / 3), mark);
                } else {
                    // a tick: down to the lowest point, then up to the right
                    const int n = std::max(1, in.width() - 2);
                    // With an interior 9 wide, n is 7 and the turn comes at k = 2: the centre of
                    // the stroke goes from 4 down to 6, then up to 2. Each step is a dot 3 pixels
                    // high.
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
            // A pressed scroll arrow gets a single flat ring, not the two sunken rings of a push
            // button.
            if (Type == DFC_SCROLL) DrawEdge(Canvas, e, BDR_OUTER, BF_RECT | BF_FLAT | BF_ADJUST);
            else DrawEdge(Canvas, e, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        } else {
            DrawEdge(Canvas, e, EDGE_RAISED, BF_RECT | BF_ADJUST);
        }
        inner = ToQRect(e);
        if (Type == DFC_SCROLL) {
            const uint32_t dir = State & 0x3;
            const int s = std::min(whole.width(), whole.height());
            // A 17-pixel button gets 4 rows, so an arrow 7 pixels across at its base; the lower
            // bound keeps at least one pixel on tiny buttons.
            const int rows = std::clamp(s / 4, 1, 1024);
            int cx = whole.left() + (whole.width() - 1) / 2;
            int cy = whole.top() + (whole.height() - 1) / 2;
            if (pushed) {
                ++cx;
                ++cy;
            }
            // On a button of 4 by 4 the raised edge takes all the space, so the arrow is clipped
            // to the whole button instead of vanishing.
            const QRect clip = inner.isEmpty() ? whole : inner;
            // The highlight copy, one pixel down and right, must come first: the shadow arrow then
            // covers all but its rim, which gives the engraved look.
            if (State & DFCS_INACTIVE) {
                FillTriangleRows(p, clip, cx + 1, cy + 1, rows, dir, SysQ(clBtnHighlight));
                FillTriangleRows(p, clip, cx, cy, rows, dir, SysQ(clBtnShadow));
            } else {
                FillTriangleRows(p, clip, cx, cy, rows, dir, Qt::black);
            }
        }
        Touched(Canvas, whole);
    }
    if (State & DFCS_ADJUSTRECT) {
        // The depth must match the number of rings drawn above. It is taken from the whole
        // rectangle, as inner is not updated when there is no painter.
        const int d = flat || (pushed && Type == DFC_SCROLL) ? 1 : 2;
        R = FromQRect(whole.adjusted(d, d, -d, -d));
    }
    return true;
}

// Each pass draws one ring on the caller's Rect and then shrinks it, so Rect ends up Width smaller
// on every side even where nothing was left to paint. A Width of zero or less leaves it alone.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
    if (!Canvas) return;
    QPainter* p = Begin(Canvas);
    const QColor top = ToQColor(TopColor), bottom = ToQColor(BottomColor);
    // Kept before the loop, since Rect no longer covers the painted area afterwards.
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
        InflateRect(Rect, -1, -1);
    }
    if (p) Touched(Canvas, whole);
}
