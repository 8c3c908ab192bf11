// Painting and printing: node boxes with their labels and images, expand
// buttons, connector lines, the line joining the roots, and the whole chart
// onto any canvas.
#include "qxtreeview.h"

#include <climits>

#include <algorithm>
#include <typeinfo>

// ---------------------------------------------------------------- one node

void TQXTreeNode::Draw() {
    // Nothing is drawn until the node is added, nor during an update batch or while the tree is
    // being destroyed.
    TCustomQXTreeView* tv = GetTreeView();
    if (!tv || !FAdded || FOwner->FUpdateCount > 0 || tv->TreeDestroying()) return;
    // A paint walks visible nodes only; a setter's redraw checks.
    if (!tv->FPainting && !GetIsVisible()) return;
    // Handlers may delete this node.
    TQXNodeWatch self(FOwner, this);
    // The handler may change FImageIndex, so it runs before Reaches, which counts the image's
    // extent only when the index is not -1.
    tv->GetImageIndex(this);
    if (!self) return;
    // The events come for every node; pixels only where the paint can show them.
    const bool shows = !tv->FPainting || Reaches(tv->FPaintClip);
    // A custom handler replaces the box, label and image only; button and lines still follow
    // below. It is called even for a node outside the clip, and gets a copy of the rectangle,
    // which outlives the node if the handler deletes it.
    if (tv->FOnDrawNode && !tv->FDefaultDrawing) {
        const TRect box = FDisplayRect;
        tv->FOnDrawNode(tv, this, box);
        if (!self) return;
    } else if (shows) {
        InternalDraw();
        InternalDrawImage();
    }
    if (!shows) return;
    InternalDrawButton();
    InternalDrawLines();
}

TQXTreeNode::TExtent TQXTreeNode::DrawExtent(bool AnyImage) const {
    TCustomQXTreeView* tv = GetTreeView();
    const TRect& r = FDisplayRect;
    TExtent e{r.Left, r.Top, r.Right, r.Bottom};
    auto add = [&](int64_t L, int64_t T, int64_t R, int64_t B) {
        e.Left = std::min(e.Left, std::min(L, R));
        e.Right = std::max(e.Right, std::max(L, R));
        e.Top = std::min(e.Top, std::min(T, B));
        e.Bottom = std::max(e.Bottom, std::max(T, B));
    };
    const int64_t half = tv->FVertSpacing / 2, x = (int64_t(r.Left) + r.Right) / 2;
    add(x, r.Top, x, int64_t(r.Top) - half - 1);  // the stub above
    if (FHasChildren) {
        const TRect b = ButtonRect();
        add(b.Left, b.Top, b.Right, b.Bottom);
        if (FFirstChild && GetExpanded()) {
            const TRect& first = FFirstChild->FDisplayRect;
            const TRect& last = FLastChild->FDisplayRect;
            add((int64_t(first.Left) + first.Right) / 2, int64_t(r.Bottom) + half,
                (int64_t(last.Left) + last.Right) / 2, int64_t(r.Bottom) + half);
        }
    }
    if ((AnyImage || FImageIndex != -1) && tv->FImages) {
        const int64_t w = tv->FImages->GetWidth(), h = tv->FImages->GetHeight();
        add(int64_t(r.Left) + 5, int64_t(r.Bottom) - h - 5, int64_t(r.Right) + w, int64_t(r.Bottom));
        add(int64_t(r.Right) - w - 5, int64_t(r.Bottom) - h - 5, int64_t(r.Left) + w + 5, int64_t(r.Bottom));
    }
    return e;
}

int32_t TQXTreeNode::DrawMargin(TCanvas* Canvas) {
    // The shadow, and room for a pen a custom drawing may have left wider.
    return 2 + std::max(1, Canvas->GetPen()->GetWidth());
}

bool TQXTreeNode::Reaches(const TRect& Clip) const {
    const TExtent e = DrawExtent(false);
    const int64_t margin = DrawMargin(GetTreeView()->GetCanvas());
    return e.Left - margin < Clip.Right && e.Right + margin > Clip.Left && e.Top - margin < Clip.Bottom &&
           e.Bottom + margin > Clip.Top;
}

void TQXTreeNode::InternalDraw() {
    TCustomQXTreeView* tv = GetTreeView();
    TCanvas* c = tv->GetCanvas();
    c->GetPen()->SetColor(tv->FNodePenColor);
    c->GetPen()->SetStyle(psSolid);
    TColor fill = FUseTreeColor ? tv->FNodeColor : FColor;
    // Selection overrides the node's own colour. Without focus the hidden-selection colour is
    // used, unless FHideSelection is set, and then the node keeps its ordinary fill.
    if (GetSelected()) {
        // The node under edit stays marked while its editor has the focus.
        if (tv->Focused() || this == tv->FEditingNode) fill = tv->FSelectedNodeColor;
        else if (!tv->FHideSelection) fill = tv->FHiddenSelectedNodeColor;
    }
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(fill);
    const TRect& r = FDisplayRect;
    // Rectangle leaves out the right and bottom coordinates: with Right at 140 and a one-pixel pen
    // the border is at 139, and the shadow takes columns 140 and 141.
    c->Rectangle(r);
    if (tv->FNodeStyle == nsShadowed) {
        // Two black pixels along the right and bottom edges.
        c->GetPen()->SetColor(clBlack);
        // One past the edges, saturated: a box may end at the coordinate limit.
        auto next = [](int32_t V) { return V == INT32_MAX ? V : V + 1; };
        c->MoveTo(next(r.Right), next(r.Top));
        c->LineTo(next(r.Right), next(r.Bottom));
        c->LineTo(next(r.Left), next(r.Bottom));
        c->MoveTo(r.Right, r.Top);
        c->LineTo(r.Right, r.Bottom);
        c->LineTo(r.Left, r.Bottom);
    }
    // An event handler may have left another font on the canvas, so it is compared for each node
    // and set only when it differs.
    if (!c->GetFont()->SameAs(*tv->GetFont())) c->SetFont(tv->GetFont());
    // A node being edited keeps its box and shadow but gets no label.
    if (FState.Contains(nsEdited)) return;
    TRect text = DisplayRect(true);
    DrawText(c, FText, text, DT_CENTER | DT_END_ELLIPSIS | (tv->FRightToLeft ? DT_RTLREADING : 0));
}

void TQXTreeNode::InternalDrawImage() {
    TCustomQXTreeView* tv = GetTreeView();
    TCustomImageList* images = tv->FImages;
    if (FImageIndex == -1 || !images) return;
    const TRect& r = FDisplayRect;
    // The image sits 5 pixels in from the chosen side and from the bottom. For a box from 100 to
    // 180 and a 16-pixel image, x is 105 on the left or 159 on the right.
    const int64_t x = tv->FNodeImageSide == nisLeft ? int64_t(r.Left) + 5 : int64_t(r.Right) - images->GetWidth() - 5;
    const int64_t y = int64_t(r.Bottom) - images->GetHeight() - 5;
    images->Draw(tv->GetCanvas(), int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
                 int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)), FImageIndex, true);
}

void TQXTreeNode::InternalDrawButton() {
    TCustomQXTreeView* tv = GetTreeView();
    // FHasChildren decides, not FFirstChild, so a node flagged as having children shows a button
    // even while none exist.
    if (!FHasChildren || !tv->FShowButtons) return;
    TCanvas* c = tv->GetCanvas();
    const TRect r = ButtonRect();
    c->GetPen()->SetColor(tv->FNodePenColor);
    c->GetPen()->SetStyle(psSolid);
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(tv->FButtonColor);
    c->Rectangle(r);
    const int32_t ym = int32_t((int64_t(r.Top) + r.Bottom) / 2);
    // The bar stops short of the border on both sides. For a button from 10 to 19 it covers pixels
    // 12 to 16, as LineTo omits its end point, and the middle is 14.
    c->MoveTo(ClampCoord(int64_t(r.Left) + 2), ym);
    c->LineTo(ClampCoord(int64_t(r.Right) - 2), ym);
    // A collapsed node gets the upright stroke as well, turning the minus into a plus.
    if (!GetExpanded()) {
        const int32_t xm = int32_t((int64_t(r.Right) + r.Left) / 2);
        c->MoveTo(xm, ClampCoord(int64_t(r.Top) + 2));
        c->LineTo(xm, ClampCoord(int64_t(r.Bottom) - 2));
    }
    if (tv->FNodeStyle == nsShadowed) {
        // From the height of the box's bottom edge down and along.
        c->GetPen()->SetColor(clBlack);
        c->MoveTo(r.Right, ClampCoord(int64_t(r.Top) + tv->FButtonSize));
        c->LineTo(r.Right, r.Bottom);
        c->LineTo(ClampCoord(int64_t(r.Left) + 1), r.Bottom);
    }
}

namespace {

// Connector lines in the line pen; a styled pen's gaps show what is below.
struct TLinePen {
    TCanvas* Canvas;
    int OldMode;
    // SetBkMode returns the previous mode, which the destructor puts back. Pen colour and style
    // are not restored; the box and button routines set their own.
    TLinePen(TCanvas* C, TColor Color, TPenStyle Style) : Canvas(C), OldMode(C->SetBkMode(TRANSPARENT)) {
        C->GetPen()->SetColor(Color);
        C->GetPen()->SetStyle(Style);
    }
    ~TLinePen() { Canvas->SetBkMode(OldMode); }
};

// The sum needs 64 bits, but the average lies between the two edges and so fits 32 again.
int32_t Centre(const TRect& R) { return int32_t((int64_t(R.Left) + R.Right) / 2); }

}  // namespace

void TQXTreeNode::InternalDrawLines() {
    TCustomQXTreeView* tv = GetTreeView();
    if (!tv->FShowLines) return;
    TCanvas* c = tv->GetCanvas();
    TLinePen pen(c, tv->FLineColor, tv->FLineStyle);
    const TRect& r = FDisplayRect;
    const int32_t x = Centre(r), half = tv->FVertSpacing / 2;
    // A root gets a stub only with FShowRoot, the same condition under which InternalDrawRootLine
    // draws the line it leads to.
    if (FParent || tv->FShowRoot) {
        c->MoveTo(x, r.Top);
        // LineTo omits its end point, hence the extra 1: with Top at 100 and a spacing of 20 the
        // last pixel is 90, level with the cross line of a parent whose bottom is 80.
        c->LineTo(x, ClampCoord(int64_t(r.Top) - half - 1));
    }
    if (FHasChildren && FFirstChild && GetExpanded()) {
        // With buttons shown the trunk starts FButtonSize below the box, leaving that space to the
        // button.
        const int32_t y0 = ClampCoord(int64_t(r.Bottom) + (tv->FShowButtons ? tv->FButtonSize : 0));
        const int32_t ym = ClampCoord(int64_t(r.Bottom) + half);
        c->MoveTo(x, y0);
        c->LineTo(x, ym + 1);
        c->MoveTo(Centre(FFirstChild->FDisplayRect), ym);
        c->LineTo(Centre(FLastChild->FDisplayRect), ym);
    }
}

// ---------------------------------------------------------------- the chart

void TCustomQXTreeView::GetImageIndex(TQXTreeNode* Node) {
    // Without a handler the node keeps the index it has.
    if (FOnGetImageIndex) FOnGetImageIndex(this, Node);
}

void TCustomQXTreeView::InternalDrawRootLine() {
    TQXTreeNode* first = FTreeNodes->GetFirstNode();
    if (!FShowLines || !FShowRoot || !first) return;
    TCanvas* c = GetCanvas();
    TLinePen pen(c, FLineColor, FLineStyle);
    // Half a spacing above FYOffset: with 30 and a spacing of 20 the line is at 20, where the stub
    // of a root whose top is 30 ends.
    const int32_t y = ClampCoord(int64_t(FYOffset) - FVertSpacing / 2);
    c->MoveTo(ClampCoord(int64_t(FXOffset) + first->FXPos), y);
    c->LineTo(ClampCoord(int64_t(FXOffset) + FTreeNodes->GetLastNode()->FXPos), y);
}

bool TCustomQXTreeView::DrawingUnobserved() {
    if (FOnGetImageIndex || (FOnDrawNode && !FDefaultDrawing) || FTreeNodes->FCustomNodes) return false;
    // A derived chart may hear every node through GetImageIndex.
    const std::type_info& type = typeid(*this);
    return type == typeid(TQXTreeView) || type == typeid(TCustomQXTreeView);
}

void TCustomQXTreeView::Paint() {
    TCanvas* canvas = GetCanvas();
    if (FPrinting) {
        // A print has no window to erase it: the whole inner area takes Color.
        canvas->GetBrush()->SetStyle(bsSolid);
        canvas->GetBrush()->SetColor(GetColor());
        canvas->FillRect(TRect(0, 0, FPrintWidth - 2, FPrintHeight - 2));
    }
    UpdateLayout();
    // Handlers drawing on Canvas find the control's font there.
    if (!canvas->GetFont()->SameAs(*GetFont())) canvas->SetFont(GetFont());
    FPaintClip = canvas->GetClipRect();
    struct TPainting {
        bool& Flag;
        explicit TPainting(bool& F) : Flag(F) { Flag = true; }
        ~TPainting() { Flag = false; }
    } painting(FPainting);
    if (!FPrinting && DrawingUnobserved()) {
        // Nobody hears which nodes are drawn: only the runs of the walk whose
        // drawing can meet the area are looked into, in the walk's order.
        UpdateHitIndex();
        const int64_t margin = TQXTreeNode::DrawMargin(canvas);
        const TRect clip = FPaintClip;
        size_t stack[130];
        size_t top = 0;
        if (!FHitNodes.empty()) stack[top++] = 1;
        while (top) {
            const size_t k = stack[--top];
            const THitBounds& b = FHitBounds[k];
            if (b.Left - margin >= clip.Right || b.Right + margin <= clip.Left || b.Top - margin >= clip.Bottom ||
                b.Bottom + margin <= clip.Top)
                continue;
            if (k < FHitLeaves) {
                stack[top++] = 2 * k + 1;
                stack[top++] = 2 * k;
            } else if (k - FHitLeaves < FHitNodes.size()) {
                FHitNodes[k - FHitLeaves]->Draw();
            }
        }
    } else {
        TQXNodeWatch at(FTreeNodes.get(), FTreeNodes->GetFirstNode());
        while (at) {
            TQXTreeNode* n = at.Get();
            n->Draw();
            if (!at) {
                // A handler deleted the node being drawn: the layout is stale.
                Invalidate();
                return;
            }
            at.Set(n->NextVisibleFrom());
        }
    }
    InternalDrawRootLine();
}

// ---------------------------------------------------------------- printing

void TCustomQXTreeView::PrintTo(TCanvas* Canvas, int32_t X, int32_t Y, int32_t AWidth, int32_t AHeight,
                                int32_t ANodeWidth, int32_t ANodeHeight, int32_t AHorzSpacing,
                                int32_t AVertSpacing, int32_t AButtonSize, int32_t AFontHeight) {
    if (!Canvas) return;
    // The six values go back on every path, the font's parent link with them;
    // then the screen is painted afresh with its own layout.
    struct TRestore {
        TCustomQXTreeView* Tree;
        int32_t NodeWidth, NodeHeight, HorzSpacing, VertSpacing, ButtonSize, FontHeight;
        bool ParentFont;
        ~TRestore() {
            Tree->FNodeWidth = NodeWidth;
            Tree->FNodeHeight = NodeHeight;
            Tree->FHorzSpacing = HorzSpacing;
            Tree->FVertSpacing = VertSpacing;
            Tree->FButtonSize = ButtonSize;
            Tree->FPrinting = false;
            Tree->FTreeNodes->ShapeChanged();
            try {
                Tree->GetFont()->SetHeight(FontHeight);
                Tree->SetParentFont(ParentFont);
                Tree->Invalidate();
            } catch (...) {
            }
        }
    } restore{this,         FNodeWidth, FNodeHeight,           FHorzSpacing, FVertSpacing,
              FButtonSize, GetFont()->GetHeight(), GetParentFont()};
    FNodeWidth = ANodeWidth;
    FNodeHeight = ANodeHeight;
    FHorzSpacing = AHorzSpacing;
    FVertSpacing = AVertSpacing;
    FButtonSize = AButtonSize;
    FTreeNodes->ShapeChanged();
    FPrintWidth = AWidth;
    FPrintHeight = AHeight;
    GetFont()->SetHeight(AFontHeight);
    FPrinting = true;

    struct TState {
        TCanvas* Canvas;
        int Saved;
        ~TState() { RestoreDC(Canvas, Saved); }
    } state{Canvas, SaveDC(Canvas)};
    OffsetViewportOrgEx(Canvas, X, Y);
    IntersectClipRect(Canvas, 0, 0, std::max(AWidth, 0), std::max(AHeight, 0));
    TRect frame(0, 0, AWidth, AHeight);
    DrawEdge(Canvas, frame, BDR_OUTER, BF_RECT | BF_FLAT | BF_ADJUST);
    OffsetViewportOrgEx(Canvas, 1, 1);
    IntersectClipRect(Canvas, 0, 0, std::max(AWidth - 2, 0), std::max(AHeight - 2, 0));
    PaintOn(Canvas);
}
