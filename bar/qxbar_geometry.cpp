// Rectangles and hit tests of groups, items and scroll buttons, in the bar's
// client coordinates.
#include "qxbar.h"

namespace {

// Height a one-line measurement of "W" takes in the bar's item font.
int LineHeight(TCanvas* Canvas) {
    TRect r(0, 0, 0, 0);
    return DrawText(Canvas, "W", r, DT_SINGLELINE | DT_NOPREFIX | DT_CENTER | DT_CALCRECT);
}

}  // namespace

// ---------------------------------------------------------------- groups

TRect TQXBarGroup::BoundsAt(int i) {
    if (!FBar || !FGroups) return {};
    TRect client = FBar->GetClientRect();
    int W = client.Right, H = client.Bottom;
    int N = FGroups->GetCount();
    int CH = FBar->FGroupCaptionHeight;
    int v = FBar->FVisibleGroup;
    bool vertical = FBar->FAlignment == baVertical;
    int E = vertical ? H : W;
    int length = E - (N - 1) * CH;
    int P;
    if (PaintAtOrigin) P = 0;
    else if (i <= v) P = i * CH + AnimOffset;
    else P = E - (N - i) * CH + AnimOffset;
    return vertical ? TRect(0, P, W, P + length) : TRect(P, 0, P + length, H);
}

TRect TQXBarGroup::ClientAt(int i) {
    TRect r = BoundsAt(i);
    if (!FBar) return r;
    if (FBar->FAlignment == baVertical) r.Top += FBar->FGroupCaptionHeight;
    else r.Left += FBar->FGroupCaptionHeight;
    return r;
}

TRect TQXBarGroup::GetBoundsRect() { return BoundsAt(GetIndex()); }

TRect TQXBarGroup::GetCaptionRect() {
    TRect r = GetBoundsRect();
    if (!FBar) return r;
    if (FBar->FAlignment == baVertical) r.Bottom = r.Top + FBar->FGroupCaptionHeight;
    else r.Right = r.Left + FBar->FGroupCaptionHeight;
    return r;
}

TRect TQXBarGroup::GetClientRect() { return ClientAt(GetIndex()); }

int32_t TQXBarGroup::GetItemHeight() {
    int32_t h = GetImagesHeight();
    if (FImageSize == isSmall) return h;
    int32_t L = FBar ? -2 * FBar->GetFont()->GetHeight() : 0;
    return h + L + 2;
}

int32_t TQXBarGroup::GetItemWidth() {
    int32_t w = GetImagesWidth();
    if (FImageSize == isLarge) return 2 * w;
    if (FBar && FBar->FAlignment == baHorizontal) return 4 * w;
    return (FBar ? FBar->GetClientWidth() : 0) - 2 * w;
}

int32_t TQXBarGroup::GetVisibleItems() {
    if (!FBar || !FBar->HandleAllocated()) return 0;
    TRect c = GetClientRect();
    int S = FBar->FItemSpacing;
    int step, space;
    if (FBar->FAlignment == baVertical) {
        step = GetItemHeight() + S;
        space = c.Bottom - c.Top - S;
    } else {
        step = GetItemWidth() + S;
        space = c.Right - c.Left - S;
    }
    return step > 0 ? space / step : 0;
}

bool TQXBarGroup::GetPrevButtonVisible() { return FStartItem >= 1; }

bool TQXBarGroup::GetNextButtonVisible() {
    return FBar && GetVisibleItems() < FItems->GetCount() - FStartItem;
}

TRect TQXBarGroup::GetPrevButtonRect() {
    if (!FBar || !GetPrevButtonVisible()) return {};
    TRect c = GetClientRect();
    int S = FBar->FItemSpacing;
    int bw = GetSystemMetrics(SM_CXVSCROLL), bh = GetSystemMetrics(SM_CYVSCROLL);
    if (FBar->FAlignment == baVertical) return Bounds(c.Right - S - bw, c.Top + S, bw, bh);
    return Bounds(c.Left + S, c.Top + S, bw, bh);
}

TRect TQXBarGroup::GetNextButtonRect() {
    if (!FBar || !GetNextButtonVisible()) return {};
    TRect c = GetClientRect();
    int S = FBar->FItemSpacing;
    int bw = GetSystemMetrics(SM_CXVSCROLL), bh = GetSystemMetrics(SM_CYVSCROLL);
    if (FBar->FAlignment == baVertical) return Bounds(c.Right - S - bw, c.Bottom - S - bh, bw, bh);
    return Bounds(c.Right - S - bw, c.Top + S, bw, bh);
}

int TQXBarGroup::GetOnItem(int X, int Y) {
    if (!FBar) return -1;
    TPoint p(X, Y);
    for (int i = 0; i < FItems->GetCount(); ++i) {
        TQXBarItem* item = FItems->FList[size_t(i)];
        TRect image = item->ImageRectAt(i);
        TRect text = item->TextRectAt(i, image);
        if (FImageSize == isLarge) {
            text.Top -= 2;
        } else {
            text.Left -= 3;
            text.Right += 3;
        }
        if (PtInRect(text, p) || PtInRect(image, p)) return i;
    }
    return -1;
}

TQXBGroupState TQXBarGroup::GetState() {
    if (!FBar || FBar->IsDesigning()) return gsNormal;
    int i = GetIndex();
    if (i == FBar->FPressedGroup && FBar->FCaptionPressed)
        return FBar->FPointerOnPressedCaption ? gsPressed : gsOver;
    if (i == FBar->FHotGroup) return gsOver;
    return gsNormal;
}

// ---------------------------------------------------------------- items

TRect TQXBarItem::ImageRectAt(int Index) {
    if (!FBar || !FGroup) return {};
    TRect c = FGroup->GetClientRect();
    int S = FBar->FItemSpacing;
    int w = FGroup->GetImagesWidth(), h = FGroup->GetImagesHeight();
    int L = -2 * FBar->GetFont()->GetHeight();
    int k = Index - FGroup->FStartItem;
    bool rtl = FBar->GetBiDiMode() == bdRightToLeft;
    int left, top;
    if (FBar->FAlignment == baVertical) {
        if (FGroup->FImageSize == isLarge) {
            left = (c.Right - c.Left - w) / 2;
            top = c.Top + S + k * (h + L + S + 2);
        } else {
            left = rtl ? c.Right - S - w : c.Left + S;
            top = c.Top + S + k * (h + S);
        }
    } else {
        if (FGroup->FImageSize == isLarge) {
            left = c.Left + S + w / 2 + k * (2 * w + S);
            top = (c.Bottom - c.Top - h - L - 2) / 2;
        } else {
            left = c.Left + S + k * (4 * w + S) + (rtl ? 3 * w : 0);
            top = (c.Bottom - c.Top - h) / 2;
        }
    }
    return TRect(left, top, left + w, top + h);
}

TRect TQXBarItem::TextRectAt(int Index, const TRect& I) {
    (void)Index;
    if (!FBar || !FGroup) return {};
    TRect c = FGroup->GetClientRect();
    int S = FBar->FItemSpacing;
    int w = FGroup->GetImagesWidth();
    int L = -2 * FBar->GetFont()->GetHeight();
    bool rtl = FBar->GetBiDiMode() == bdRightToLeft;
    TCanvas* canvas = FBar->FMeasure.get();
    canvas->SetFont(FBar->GetFont());
    TRect t;
    if (FBar->FAlignment == baVertical) {
        if (FGroup->FImageSize == isLarge) {
            int tw = canvas->TextWidth(FCaption);
            int lh = LineHeight(canvas);
            int cw = c.Right - c.Left;
            if (tw < cw - 2 * S) {
                t.Left = (cw - tw) / 2;
                t.Right = t.Left + tw;
                t.Top = I.Bottom + 2;
                t.Bottom = t.Top + lh;
            } else {
                t.Left = c.Left + S;
                t.Right = c.Right - S;
                t.Top = I.Bottom + 2;
                t.Bottom = t.Top + 2 * lh;
            }
        } else if (!rtl) {
            t = TRect(I.Right + 3, I.Top, c.Right - S, I.Bottom);
        } else {
            t = TRect(c.Left + S, I.Top, I.Left - 3, I.Bottom);
        }
    } else {
        if (FGroup->FImageSize == isLarge) {
            t.Left = I.Left - w / 2;
            t.Right = I.Right + w / 2;
            t.Top = I.Bottom + 2;
            t.Bottom = t.Top + L;
        } else if (!rtl) {
            t.Left = I.Right + 3;
            t.Right = t.Left + 3 * w;
            t.Top = I.Top;
            t.Bottom = I.Bottom;
        } else {
            t.Right = I.Left - 3;
            t.Left = t.Right - 3 * w;
            t.Top = I.Top;
            t.Bottom = I.Bottom;
        }
    }
    return t;
}

TRect TQXBarItem::GetImageRect() { return ImageRectAt(GetIndex()); }

TRect TQXBarItem::GetTextRect() {
    int i = GetIndex();
    return TextRectAt(i, ImageRectAt(i));
}

TRect TQXBarItem::GetClientRect() {
    if (!FBar || !FGroup) return {};
    int i = GetIndex();
    TRect image = ImageRectAt(i);
    TRect r;
    UnionRect(r, image, TextRectAt(i, image));
    InflateRect(r, 2, 2);
    return r;
}

// ---------------------------------------------------------------- the bar

int TQXBar::GetOnGroup(int X, int Y) {
    if (FAnimating) return -1;
    TPoint p(X, Y);
    for (int i = 0; i < FGroups->GetCount(); ++i)
        if (PtInRect(FGroups->GetGroup(i)->GetCaptionRect(), p)) return i;
    return -1;
}

TQXBarItem* TQXBar::GetItemUnderCurosr() {
    TQXBarGroup* group = GetVisibleGroupObject();
    // The hot index may be stale after items were removed.
    if (!group || FHotItem < 0 || FHotItem >= group->GetItems()->GetCount()) return nullptr;
    return group->GetItems()->GetItem(FHotItem);
}

TQXBarGroup* TQXBar::GetGroupUnderCurosr() {
    if (!GetVisibleGroupObject() || FHotGroup < 0 || FHotGroup >= FGroups->GetCount()) return nullptr;
    return FGroups->GetGroup(FHotGroup);
}
