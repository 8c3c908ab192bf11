// Painting: captions in their three states, backgrounds, items, scroll
// buttons and the insert mark.
#include "qxbar.h"

#include <algorithm>
#include <cmath>

namespace {

// Needs at least one point, where the pen is set down. LineTo leaves out its end point, so the
// last point is not drawn but remains the pen position.
void Line(TCanvas* Canvas, TColor Color, std::initializer_list<TPoint> Points) {
    Canvas->GetPen()->SetColor(Color);
    auto it = Points.begin();
    Canvas->MoveTo(it->X, it->Y);
    for (++it; it != Points.end(); ++it) Canvas->LineTo(it->X, it->Y);
}

// Continues from the pen position.
void LineOn(TCanvas* Canvas, TColor Color, std::initializer_list<TPoint> Points) {
    // The first segment begins with the very pixel that the preceding call left out, so the two
    // colours join without a gap.
    Canvas->GetPen()->SetColor(Color);
    for (const TPoint& p : Points) Canvas->LineTo(p.X, p.Y);
}

// A clipping region selected for the lifetime of the guard.
class TClipGuard {
public:
    TClipGuard(TCanvas* Canvas, const TRect& R) : FCanvas(Canvas), FRegion(CreateRectRgnIndirect(R)) {
        SelectClipRgn(FCanvas, FRegion);
    }
    ~TClipGuard() {
        // Removes clipping altogether instead of restoring an earlier region, so guards on the
        // same canvas do not nest.
        SelectClipRgn(FCanvas, nullptr);
        DeleteObject(FRegion);
    }
    // A copy would delete the same region a second time.
    TClipGuard(const TClipGuard&) = delete;
    TClipGuard& operator=(const TClipGuard&) = delete;
private:
    TCanvas* FCanvas;
    HRGN FRegion;
};

uint8_t Channel(float V) { return uint8_t(std::clamp(std::nearbyint(V), 0.0f, 255.0f)); }

}  // namespace

// ---------------------------------------------------------------- the bar

void TQXBar::Paint() {
    TCanvas* canvas = GetCanvas();
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(GetColor());
    canvas->FillRect(GetClientRect());
    // Comes last because a custom-draw handler may free the bar; nothing here touches it
    // afterwards.
    FGroups->Paint(canvas);
}

// ---------------------------------------------------------------- groups

void TQXBarGroup::Paint(TCanvas* Canvas) {
    if (!FBar) return;
    // A local copy, since FBar can no longer be read once a handler has freed this group.
    TQXBar* bar = FBar;
    int i = GetIndex();
    int v = FBar->FVisibleGroup, t = FBar->FTargetGroup;
    // During a switch two groups count as open, the one shown and the one being opened.
    bool open = i == v || i == t;
    if (FBar->FAnimating && open) {
        // While the animation runs, the prepared image stands for the whole group, caption
        // included, moved to its current place. Without an image nothing is drawn.
        TBitmap* image = i == v ? FBar->FVisibleGroupImage.get() : FBar->FTargetGroupImage.get();
        if (image) {
            TRect b = BoundsAt(i);
            if (FBar->FAlignment == baHorizontal) Canvas->Draw(b.Left, 0, image);
            else Canvas->Draw(0, b.Top, image);
        }
        return;
    }
    // Custom-draw handlers run inside; one that frees this group, or the
    // whole bar, ends its painting at once.
    bar->FPaintingGroups.push_back(this);
    // The position is remembered because a nested paint may push further groups on top, so the
    // last entry need not be this one.
    const size_t slot = bar->FPaintingGroups.size() - 1;
    TComponentWatch life(bar);
    struct TDone {
        std::vector<TQXBarGroup*>& Groups;
        const TComponentWatch& Life;
        ~TDone() {
            // If the bar is gone, its vector is gone too and must not be popped.
            if (Life) Groups.pop_back();
        }
    } done{bar->FPaintingGroups, life};
    // The watch is tested first, because the vector may be read only while the bar exists. The
    // comparison uses just the address of this group, not its content.
    auto alive = [&] { return life && bar->FPaintingGroups[slot] == this; };
    if (open) {
        PaintClientRect(Canvas);
        // Checked after each of the two calls that may run a custom-draw handler.
        if (!alive()) return;
        PaintItems(Canvas);
        PaintButtons(Canvas);
    }
    PaintCaption(Canvas);
    if (!alive()) return;
    // Painted last so that it lies on top of items and background.
    PaintInsertMark(Canvas);
}

void TQXBarGroup::PaintCaption(TCanvas* Canvas) {
    if (!FBar) return;
    TRect R = GetCaptionRect();
    TQXBGroupState state = GetState();
    if (FBar->FCustomDrawGroupCaption && FBar->FOnDrawGroupCaption) {
        // The handler replaces the whole caption. It may also free the group, so return without
        // touching a member.
        FBar->FOnDrawGroupCaption(FBar, Canvas, this, R, state);
        return;
    }
    TBrush* brush = Canvas->GetBrush();
    TPen* pen = Canvas->GetPen();
    brush->SetStyle(bsSolid);
    brush->SetColor(FCaptionColor);
    Canvas->FillRect(R);
    pen->SetWidth(1);
    pen->SetStyle(psSolid);
    switch (state) {
    case gsNormal:
        // A raised edge: shadow at the right and bottom, then highlight at the top and left. The
        // highlight comes second and takes the top right corner, which both lines cover.
        Line(Canvas, clBtnShadow, {{R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1}});
        Line(Canvas, clBtnHighlight, {{R.Right - 1, R.Top}, {R.Left, R.Top}, {R.Left, R.Bottom - 1}});
        break;
    case gsOver:
        // Two nested frames. LineOn carries on from the point where Line stopped, so the order of
        // these four calls matters.
        Line(Canvas, clBtnShadow, {{R.Right, R.Top}, {R.Left, R.Top}, {R.Left, R.Bottom - 1}});
        LineOn(Canvas, cl3DDkShadow, {{R.Right - 1, R.Bottom - 1}, {R.Right - 1, R.Top}});
        Line(Canvas, clBtnHighlight, {{R.Right - 2, R.Top + 1}, {R.Left + 1, R.Top + 1}, {R.Left + 1, R.Bottom - 2}});
        LineOn(Canvas, clBtnShadow, {{R.Right - 2, R.Bottom - 2}, {R.Right - 2, R.Top + 1}});
        break;
    case gsPressed:
        // A clear brush makes Rectangle draw the outline only and keeps the caption colour already
        // filled in.
        brush->SetStyle(bsClear);
        pen->SetColor(cl3DDkShadow);
        Canvas->Rectangle(R.Left, R.Top, R.Right, R.Bottom);
        pen->SetColor(clBtnShadow);
        // Begins one pixel further in but shares the right and bottom edges, so there the second
        // colour replaces the first.
        Canvas->Rectangle(R.Left + 1, R.Top + 1, R.Right, R.Bottom);
        break;
    }
    Canvas->SetFont(FBar->FGroupsFont.get());
    SetBkMode(Canvas, TRANSPARENT);
    uint32_t flags = FBar->DrawTextBiDiModeFlags(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (FBar->FAlignment == baVertical) {
        TRect r = R;
        InflateRect(r, -3, -2);
        // Only the left and top edges move, so the centred text shifts by half of that: between 3
        // and 97 the centre is 50, between 5 and 97 it is 51.
        if (state == gsPressed) {
            r.Left += 2;
            r.Top += 2;
        }
        DrawText(Canvas, FCaption, r, flags);
    } else {
        // The text runs along the height of the caption, so it is measured in a rectangle with the
        // sides exchanged: a caption 20 wide and 100 high gives 98 by 20.
        TRect r2(R.Left, R.Top, R.Left + (R.Bottom - R.Top) - 2, R.Top + (R.Right - R.Left));
        // Height and width are both measured with the upright font, before the rotated one is
        // selected.
        int th = Canvas->TextHeight(FCaption);
        std::string text = FCaption.substr(0, 255);
        std::string shown = text;
        // DT_CALCRECT draws nothing; it fits r2 to the text, and shown receives the text as
        // shortened with an ellipsis.
        DrawText(Canvas, text, r2, flags | DT_CALCRECT | DT_MODIFYSTRING, &shown);
        int tw = r2.Right - r2.Left - 1;
        Canvas->SetFont(FBar->FRotatedFont.get());
        // The text starts near the bottom and runs upwards. With a height of 100 and a text length
        // of 60 it starts 20 above the bottom, which leaves 20 free at the top too.
        Canvas->TextOut(R.Left + (R.Right - R.Left - th) / 2, R.Bottom - (R.Bottom - R.Top - tw) / 2, shown);
    }
    SetBkMode(Canvas, OPAQUE);
}

void TQXBarGroup::PaintClientRect(TCanvas* Canvas) {
    if (!FBar) return;
    TRect C = GetClientRect();
    if (FBar->FCustomDrawGroup && FBar->FOnDrawGroup) {
        // The handler takes the place of the background only; Paint goes on with the items if the
        // group still exists.
        FBar->FOnDrawGroup(FBar, Canvas, this, C);
        return;
    }
    switch (FStyle) {
    case gbColor:
        Canvas->GetBrush()->SetStyle(bsSolid);
        Canvas->GetBrush()->SetColor(FColor);
        Canvas->FillRect(C);
        break;
    case gbGradient:
        PaintGradient(Canvas, C);
        break;
    case gbBitmap:
        PaintTiles(Canvas, C);
        break;
    }
}

void TQXBarGroup::PaintGradient(TCanvas* Canvas, const TRect& C) {
    uint32_t start = uint32_t(ColorToRGB(FStartColor)), end = uint32_t(ColorToRGB(FEndColor));
    bool vertical = FBar->FAlignment == baVertical;
    // One step fewer than there are lines, so the last line reaches the end colour: 101 lines give
    // 100 steps, and a channel going from 0 to 200 rises by 2 per line. The minimum of 1 avoids a
    // division by zero.
    int n = vertical ? C.Bottom - C.Top - 1 : C.Right - C.Left - 1;
    if (n <= 0) n = 1;
    float r = GetRValue(start), g = GetGValue(start), b = GetBValue(start);
    float dr = (float(GetRValue(end)) - r) / float(n);
    float dg = (float(GetGValue(end)) - g) / float(n);
    float db = (float(GetBValue(end)) - b) / float(n);
    Canvas->GetBrush()->SetStyle(bsSolid);
    TPen* pen = Canvas->GetPen();
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    int from = vertical ? C.Top : C.Left, to = vertical ? C.Bottom : C.Right;
    // Only the lines that can land are drawn: a group may reach far beyond
    // the window.
    TRect clip = Canvas->GetClipRect();
    // The colour still belongs to the distance from the group's edge, so the lines skipped before
    // first have to be accounted for below.
    int first = std::max(from, vertical ? clip.Top : clip.Left), last = std::min(to, vertical ? clip.Bottom : clip.Right);
    // Lines skipped within a window's reach step their colour line by line,
    // as drawing them would; only a group reaching far beyond jumps.
    if (int64_t(first) - from > 2 * kMaxWindowSide) {
        float skipped = float(int64_t(first) - from);
        r += dr * skipped;
        g += dg * skipped;
        b += db * skipped;
    } else {
        // Repeated addition rounds differently from one multiplication; stepping keeps the colours
        // the same whichever part of the group is repainted.
        for (int p = from; p < first; ++p) r += dr, g += dg, b += db;
    }
    for (int p = first; p < last; ++p) {
        pen->SetColor(TColor(RGB(Channel(r), Channel(g), Channel(b))));
        if (vertical) {
            Canvas->MoveTo(C.Left, p);
            Canvas->LineTo(C.Right, p);
        } else {
            Canvas->MoveTo(p, C.Top);
            Canvas->LineTo(p, C.Bottom);
        }
        r += dr;
        g += dg;
        b += db;
    }
}

void TQXBarGroup::PaintTiles(TCanvas* Canvas, const TRect& C) {
    TBitmap* bitmap = FBitmap.get();
    // The bitmap style without a picture falls back to the plain colour.
    if (!bitmap || bitmap->GetEmpty()) {
        Canvas->GetBrush()->SetStyle(bsSolid);
        Canvas->GetBrush()->SetColor(FColor);
        Canvas->FillRect(C);
        return;
    }
    int bw = bitmap->GetWidth(), bh = bitmap->GetHeight();
    TRect area;  // the part of the group that can land: tiles elsewhere are skipped
    if (!IntersectRect(area, C, Canvas->GetClipRect())) return;
    // Tiles at the border reach beyond the group, and the clipping cuts them off there until this
    // method returns.
    TClipGuard clip(Canvas, C);
    // Tiles start at a multiple of the bitmap size from the anchor.
    auto firstTile = [](int From, int Anchor, int Size) {
        int64_t k = (int64_t(From) - Anchor) / Size;
        // Integer division rounds towards zero, but a tile to the left or above is needed for
        // negative distances. From -5 with size 16 the quotient 0 becomes -1, and the tile at -16
        // covers the point; -16 itself divides evenly and stays -1.
        if (int64_t(From) - Anchor < 0 && (int64_t(From) - Anchor) % Size != 0) --k;
        return k;
    };
    // A fixed bitmap is laid out from the canvas origin, so its pattern stays in place when the
    // group moves. Otherwise it moves with the group's corner.
    const int ax = FFixedBitmap ? 0 : C.Left, ay = FFixedBitmap ? 0 : C.Top;
    for (int64_t row = firstTile(area.Top, ay, bh); ay + row * bh < area.Bottom; ++row)
        for (int64_t col = firstTile(area.Left, ax, bw); ax + col * bw < area.Right; ++col)
            Canvas->Draw(int(ax + col * bw), int(ay + row * bh), bitmap);
}

void TQXBarGroup::PaintItems(TCanvas* Canvas) { FItems->Paint(Canvas); }

void TQXBarGroup::PaintButtons(TCanvas* Canvas) {
    if (!FBar) return;
    bool vertical = FBar->FAlignment == baVertical;
    if (GetPrevButtonVisible()) {
        TRect r = GetPrevButtonRect();
        uint32_t state = (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | DFCS_FLAT;
        // The button looks pushed only while the pointer is on it, so it pops up when the pointer
        // slides off with the button held.
        if (FBar->FPrevButtonPressed && FBar->FPointerOnPrevButton) state |= DFCS_PUSHED;
        DrawFrameControl(Canvas, r, DFC_SCROLL, state);
    }
    if (GetNextButtonVisible()) {
        TRect r = GetNextButtonRect();
        uint32_t state = (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | DFCS_FLAT;
        if (FBar->FNextButtonPressed && FBar->FPointerOnNextButton) state |= DFCS_PUSHED;
        DrawFrameControl(Canvas, r, DFC_SCROLL, state);
    }
}

void TQXBarGroup::PaintInsertMark(TCanvas* Canvas) {
    // An index of -1 means that there is no mark, and only the open group shows one.
    if (!FBar || FBar->FInsertIndex == -1 || !GetVisible()) return;
    TColor color = FBar->FInsertMarkColor;
    TPen* pen = Canvas->GetPen();
    pen->SetColor(color);
    pen->SetWidth(1);
    pen->SetStyle(psSolid);
    Canvas->GetBrush()->SetColor(color);
    Canvas->GetBrush()->SetStyle(bsSolid);
    TRect C = GetClientRect();
    // The arrowheads reach from a to b, so their size follows the item spacing: 6 gives 3 and 6,
    // and 7 does too.
    int a = FBar->FItemSpacing / 2, b = 2 * a;
    int n = FBar->FInsertIndex, s = FStartItem, count = FItems->GetCount();
    // Before the first and after the last item the arrowheads lose their outer half and point to
    // one side only.
    bool flatFirst = n == 0;
    bool flatLast = n == count && count > 0;
    if (FBar->FAlignment == baVertical) {
        int p = GetItemHeight() + FBar->FItemSpacing;
        // The middle of the gap before item n, counted from the first shown item. With items 20
        // high, a spacing of 6, n = 3 and s = 1 this is Top + 3 + 26 * 2, or Top + 55.
        int y = C.Top + a + p * (n - s);
        int y1 = flatFirst ? y : y - a, y2 = flatLast ? y : y + a;
        Canvas->MoveTo(C.Left + a, y);
        Canvas->LineTo(C.Right - a, y);
        Canvas->Polygon({{C.Left + a, y1}, {C.Left + b, y}, {C.Left + a, y2}});
        Canvas->Polygon({{C.Right - a, y1}, {C.Right - b, y}, {C.Right - a, y2}});
    } else {
        int p = GetItemWidth() + FBar->FItemSpacing;
        int x = C.Left + a + p * (n - s);
        int x1 = flatFirst ? x : x - a, x2 = flatLast ? x : x + a;
        Canvas->MoveTo(x, C.Top + a);
        Canvas->LineTo(x, C.Bottom - a);
        Canvas->Polygon({{x1, C.Top + a}, {x, C.Top + b}, {x2, C.Top + a}});
        Canvas->Polygon({{x1, C.Bottom - a}, {x, C.Bottom - b}, {x2, C.Bottom - a}});
    }
}

// ---------------------------------------------------------------- items

void TQXBarItems::Paint(TCanvas* Canvas) {
    if (!FGroup || !FBar) return;
    bool vertical = FBar->FAlignment == baVertical;
    int bottom = FBar->GetClientRect().Bottom;
    for (int i = std::max(FGroup->FStartItem, 0); i < GetCount(); ++i) {
        TQXBarItem* item = FList[size_t(i)];
        // In a vertical bar an item's text lies below its image, so once an
        // image starts below the client area every later item misses it too.
        if (vertical && item->ImageRectAt(i).Top - 2 >= bottom) break;
        // The index is passed on because Paint would search the list again for each item.
        item->PaintAt(Canvas, i);
    }
}

void TQXBarItem::Paint(TCanvas* Canvas) { PaintAt(Canvas, GetIndex()); }

void TQXBarItem::PaintAt(TCanvas* Canvas, int Index) {
    if (!FBar || !FGroup) return;
    TRect I = ImageRectAt(Index);
    TRect T = TextRectAt(Index, I);
    TRect client, clip;
    UnionRect(client, I, T);
    InflateRect(client, 2, 2);
    // Items whose image and text, with the 2-pixel margin of the frame, miss the client area are
    // skipped.
    if (!IntersectRect(clip, client, FBar->GetClientRect())) return;
    // FHotItem is an index within the open group, so the same index in another group must not
    // light up.
    bool hot = FGroup->GetVisible() && Index == FBar->FHotItem;
    if (TCustomImageList* images = FGroup->GetImages())
        images->Draw(Canvas, I.Left, I.Top, hot ? FOverImageIndex : FImageIndex, true);
    // Large images have their text centred and wrapped, small ones a single line that is centred
    // vertically.
    uint32_t flags = FGroup->FImageSize == isLarge
                         ? DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_END_ELLIPSIS
                         : DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS;
    flags = FBar->DrawTextBiDiModeFlags(flags);
    Canvas->SetFont(FBar->GetFont());
    SetBkMode(Canvas, TRANSPARENT);
    // The caption is left out while the item is being edited, so that it does not show along with
    // the editor's text.
    if (FBar->FEditedItem != this) DrawText(Canvas, FCaption, T, flags);
    SetBkMode(Canvas, OPAQUE);
    if (hot) {
        InflateRect(I, 2, 2);
        // Exchanging the two colours turns the raised frame into a sunken one while the item is
        // pressed.
        bool sunken = FBar->FItemPressed;
        TColor first = sunken ? FBar->FFrameShadowColor : FBar->FFrameHighlightColor;
        TColor second = sunken ? FBar->FFrameHighlightColor : FBar->FFrameShadowColor;
        Canvas->GetPen()->SetWidth(1);
        Canvas->GetPen()->SetStyle(psSolid);
        Line(Canvas, first, {{I.Right - 1, I.Top}, {I.Left, I.Top}, {I.Left, I.Bottom - 1}});
        Line(Canvas, second, {{I.Right - 1, I.Top}, {I.Right - 1, I.Bottom - 1}, {I.Left, I.Bottom - 1}});
    }
}
