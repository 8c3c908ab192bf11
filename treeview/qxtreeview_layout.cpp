// Layout: each laid-out node's place in the organisation chart, the size of
// the drawing, the scroll ranges and the offsets that centre or scroll it.
// The sizes and spacings are held to the window side by their setters; what
// adds them up over a forest is computed in 64 bits and brought back within
// the coordinate limit, so that no forest overflows and the difference of two
// coordinates still fits; every halving truncates toward zero.
#include "qxtreeview.h"

#include <algorithm>

namespace {

int32_t Sat(int64_t V) { return ClampCoord(V); }

}  // namespace

void TQXTreeNode::CalcSubTreePos() {
    TCustomQXTreeView* tv = GetTreeView();
    if (!tv) return;
    // The places change: a kept layout no longer stands.
    FOwner->ShapeChanged();
    const int64_t nw = tv->FNodeWidth, hs = tv->FHorzSpacing;
    auto width = [](const TQXTreeNode* N) { return int64_t(N->FRightExtent) - N->FLeftExtent; };
    // Post-order without recursion: a parent is placed once its children are.
    TQXTreeNode* n = this;
    while (n->LaysOutChildren()) n = n->FFirstChild;
    for (;;) {
        __builtin_prefetch(reinterpret_cast<const char*>(n) + 4096);
        tv->FMaxLevel = std::max(tv->FMaxLevel, n->FLevel);
        n->FXPos = 0;
        if (!n->LaysOutChildren()) {
            n->FLeftExtent = Sat(-nw / 2);
            n->FRightExtent = Sat(-int64_t(n->FLeftExtent));
        } else {
            // Each child's subtree gets a slot of its width plus the spacing;
            // the row is centred under the parent, whose own box never widens it.
            int64_t sum = 0;
            for (TQXTreeNode* c = n->FFirstChild; c; c = c->FNextSibling) sum += width(c) + hs;
            int64_t a = -((sum - hs) / 2);
            for (TQXTreeNode* c = n->FFirstChild; c; c = c->FNextSibling) {
                c->FXPos = Sat(a + width(c) / 2);
                a += width(c) + hs;
            }
            n->FLeftExtent = Sat(int64_t(n->FFirstChild->FXPos) - width(n->FFirstChild) / 2);
            n->FRightExtent = Sat(int64_t(n->FLastChild->FXPos) + width(n->FLastChild) / 2);
        }
        if (n == this) break;
        if (n->FNextSibling) {
            n = n->FNextSibling;
            while (n->LaysOutChildren()) n = n->FFirstChild;
        } else {
            n = n->FParent;
        }
    }
}

void TQXTreeNode::CalcDisplayRect(int32_t X) {
    TCustomQXTreeView* tv = GetTreeView();
    if (!tv || !GetIsVisible()) return;
    FOwner->ShapeChanged();
    const int64_t nw = tv->FNodeWidth, nh = tv->FNodeHeight, row = nh + tv->FVertSpacing;
    const int64_t yOffset = tv->FYOffset;
    // Pre-order; the running centre follows each step down, across and up.
    TQXTreeNode* n = this;
    int64_t centre = int64_t(X) + n->FXPos;
    for (;;) {
        __builtin_prefetch(reinterpret_cast<const char*>(n) + 4096, 1);
        const int64_t left = centre - nw / 2, top = row * n->FLevel + yOffset;
        n->FDisplayRect = TRect(Sat(left), Sat(top), Sat(left + nw), Sat(top + nh));
        if (n->LaysOutChildren()) {
            n = n->FFirstChild;
            centre += n->FXPos;
            continue;
        }
        while (n != this && !n->FNextSibling) {
            centre -= n->FXPos;
            n = n->FParent;
        }
        if (n == this) break;
        centre -= n->FXPos;
        n = n->FNextSibling;
        centre += n->FXPos;
    }
}

TRect TQXTreeNode::ButtonRect() const {
    TCustomQXTreeView* tv = GetTreeView();
    const int64_t bs = tv ? tv->FButtonSize : 0;
    const TRect& box = FDisplayRect;
    const int64_t c = (int64_t(box.Left) + box.Right) / 2;
    return TRect(Sat(c - bs), Sat(box.Bottom - bs), Sat(c + bs - 1), Sat(box.Bottom + bs - 1));
}

void TCustomQXTreeView::CalcSubTreesPos() {
    FMaxLevel = 0;
    TQXTreeNode* first = FTreeNodes->GetFirstNode();
    TQXTreeNode* last = FTreeNodes->GetLastNode();
    for (TQXTreeNode* r = first; r; r = r->FNextSibling) r->CalcSubTreePos();
    auto width = [](const TQXTreeNode* N) { return int64_t(N->FRightExtent) - N->FLeftExtent; };
    const int64_t hs = FHorzSpacing, vs = FVertSpacing;
    int64_t s = 0;
    for (TQXTreeNode* r = first; r; r = r->FNextSibling) {
        r->FXPos = Sat(s + width(r) / 2);
        s += width(r) + hs;
    }
    int64_t treeWidth = 0, treeHeight = 0;
    if (first) {
        treeWidth = (int64_t(last->FXPos) + width(last) / 2) - (int64_t(first->FXPos) - width(first) / 2);
        treeHeight = (int64_t(FMaxLevel) + 1) * (int64_t(FNodeHeight) + vs) - vs;
    }
    FTreeWidth = Sat(treeWidth);
    FTreeHeight = Sat(treeHeight);
    if (FPrinting) {
        // A drawing that does not fit the page starts at its corner, with no margin.
        FYOffset = FPrintHeight < 2 * vs + FTreeHeight ? 0 : Sat((int64_t(FPrintHeight) - FTreeHeight) / 2);
        FXOffset = FPrintWidth < 2 * hs + FTreeWidth ? 0 : Sat((int64_t(FPrintWidth) - FTreeWidth) / 2);
        return;
    }
    // Both ranges first: they may show or hide a bar, which changes the client size.
    FHorzScrollBar->SetRange(Sat(2 * hs + FTreeWidth));
    FVertScrollBar->SetRange(Sat(2 * vs + FTreeHeight));
    const int64_t clientHeight = GetClientHeight(), clientWidth = GetClientWidth();
    FScrolledY = clientHeight < 2 * vs + FTreeHeight;
    FScrolledX = clientWidth < 2 * hs + FTreeWidth;
    FYOffset = FScrolledY ? Sat(vs - FVertScrollBar->GetPosition()) : Sat((clientHeight - FTreeHeight) / 2);
    FXOffset = FScrolledX ? Sat(hs - FHorzScrollBar->GetPosition()) : Sat((clientWidth - FTreeWidth) / 2);
}

void TCustomQXTreeView::CalcDisplayRect() {
    for (TQXTreeNode* r = FTreeNodes->GetFirstNode(); r; r = r->FNextSibling) r->CalcDisplayRect(FXOffset);
}

TCustomQXTreeView::TLayoutKey TCustomQXTreeView::LayoutKey() {
    return TLayoutKey{FTreeNodes->FShapeSerial,       GetClientWidth(), GetClientHeight(),
                      FHorzScrollBar->GetPosition(), FVertScrollBar->GetPosition(),
                      FNodeWidth,                    FNodeHeight,      FHorzSpacing,
                      FVertSpacing};
}

void TCustomQXTreeView::UpdateLayout() {
    if (!FPrinting && LayoutKept()) return;
    FLayoutValid = false;
    TLayoutKey before = FPrinting ? TLayoutKey{} : LayoutKey();
    CalcSubTreesPos();
    CalcDisplayRect();
    if (FPrinting) return;
    // Kept only where the layout settled: a scroll bar it showed or hid, or
    // a position it clamped, is an input that changed under it.
    const TLayoutKey after = LayoutKey();
    before.Serial = after.Serial;
    FKeptLayout = after;
    FLayoutValid = before == after;
}
