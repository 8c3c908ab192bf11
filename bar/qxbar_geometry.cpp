// Rectangles and hit tests of groups, items and scroll buttons, in the bar's
// client coordinates.
#include "qxbar.h"

namespace {

// Height a one-line measurement of "W" takes in the bar's item font.
int LineHeight(TCanvas* Canvas) {
    // Measures in whatever font the canvas holds, so callers set the bar's font first.
    TRect r(0, 0, 0, 0);
    return DrawText(Canvas, "W", r, DT_SINGLELINE | DT_NOPREFIX | DT_CENTER | DT_CALCRECT);
}

}  // namespace

// ---------------------------------------------------------------- groups

TRect TQXBarGroup::BoundsAt(int i) {
    // Captions up to the open group stack from the start of the bar, later ones against its end.
    // With extent 400, four captions of 20 and group 1 open, each length is 400 - 3 * 20 = 340;
    // the groups start at 0, 20, 360 and 380, and group 1 fills 20 to 360. The others overlap it
    // beyond their captions.
    if (!FBar || !FGroups) return {};
    TRect client = FBar->GetClientRect();
    int W = client.Right, H = client.Bottom;
    // Group counts are unbounded: products with them run in 64 bits.
    int64_t N = FGroups->GetCount();
    int64_t CH = FBar->FGroupCaptionHeight;
    int v = FBar->FVisibleGroup;
    bool vertical = FBar->FAlignment == baVertical;
    int64_t E = vertical ? H : W;
    int64_t length = E - (N - 1) * CH;
    int64_t P;
    // Drops both the stacked position and the animation offset but keeps the size.
    if (PaintAtOrigin) P = 0;
    else if (i <= v) P = i * CH + AnimOffset;
    else P = E - (N - i) * CH + AnimOffset;
    int32_t start = ClampCoord(P), end = ClampCoord(P + length);
    return vertical ? TRect(0, start, W, end) : TRect(start, 0, end, H);
}

TRect TQXBarGroup::ClientAt(int i) {
    TRect r = BoundsAt(i);
    if (!FBar) return r;
    // The caption takes the leading edge: bounds of 20 to 360 with a caption of 20 leave 40 to 360
    // for items.
    if (FBar->FAlignment == baVertical) r.Top = ClampCoord(int64_t(r.Top) + FBar->FGroupCaptionHeight);
    else r.Left = ClampCoord(int64_t(r.Left) + FBar->FGroupCaptionHeight);
    return r;
}

TRect TQXBarGroup::GetBoundsRect() { return BoundsAt(GetIndex()); }

TRect TQXBarGroup::GetCaptionRect() { return CaptionAt(GetIndex()); }

// Takes the index from the caller, so GetOnGroup can test captions in its loop without a GetIndex
// call for each.
TRect TQXBarGroup::CaptionAt(int i) {
    TRect r = BoundsAt(i);
    if (!FBar) return r;
    if (FBar->FAlignment == baVertical) r.Bottom = ClampCoord(int64_t(r.Top) + FBar->FGroupCaptionHeight);
    else r.Right = ClampCoord(int64_t(r.Left) + FBar->FGroupCaptionHeight);
    return r;
}

TRect TQXBarGroup::GetClientRect() { return ClientAt(GetIndex()); }

int32_t TQXBarGroup::GetItemHeight() {
    int32_t h = GetImagesHeight();
    if (FImageSize == isSmall) return h;
    // Room for two text lines, taken from the negative font height: a 32 pixel image with font
    // height -13 gives 32 + 26 + 2 = 60. Item spacing is not included; callers add it.
    int32_t L = FBar ? -2 * FBar->GetFont()->GetHeight() : 0;
    return h + L + 2;
}

int32_t TQXBarGroup::GetItemWidth() {
    int32_t w = GetImagesWidth();
    // Large items have half an image width free on either side. Small ones in a horizontal bar
    // take one image width plus three for the text.
    if (FImageSize == isLarge) return 2 * w;
    if (FBar && FBar->FAlignment == baHorizontal) return 4 * w;
    return (FBar ? FBar->GetClientWidth() : 0) - 2 * w;
}

int32_t TQXBarGroup::GetVisibleItems() {
    if (!FBar || !FBar->HandleAllocated()) return 0;
    TRect c = GetClientRect();
    int64_t S = FBar->FItemSpacing;
    int64_t step, space;
    if (FBar->FAlignment == baVertical) {
        step = GetItemHeight() + S;
        space = int64_t(c.Bottom) - c.Top - S;
    } else {
        step = GetItemWidth() + S;
        space = int64_t(c.Right) - c.Left - S;
    }
    // Counts whole items only: 320 pixels with spacing 10 and items of 40 give 310 / 50 = 6. A
    // step of zero or less yields 0 instead of a division.
    return step > 0 ? int32_t(space / step) : 0;
}

bool TQXBarGroup::GetPrevButtonVisible() { return FStartItem >= 1; }

bool TQXBarGroup::GetNextButtonVisible() {
    // Compares with the items left from the start item on: with 10 items and 6 visible the button
    // shows at start 3, where 7 remain, and goes at start 4.
    return FBar && GetVisibleItems() < int64_t(FItems->GetCount()) - FStartItem;
}

TRect TQXBarGroup::GetPrevButtonRect() {
    if (!FBar || !GetPrevButtonVisible()) return {};
    TRect c = GetClientRect();
    int S = FBar->FItemSpacing;
    int bw = GetSystemMetrics(SM_CXVSCROLL), bh = GetSystemMetrics(SM_CYVSCROLL);
    // A vertical bar keeps both buttons at the right edge, one at the top and one at the bottom; a
    // horizontal bar puts them at the two ends of the top edge.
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

bool TQXBarGroup::ItemHolds(int Index, TPoint P) {
    // Index must lie within the list; both loops in GetOnItem keep to that.
    TQXBarItem* item = FItems->FList[size_t(Index)];
    TRect image = item->ImageRectAt(Index);
    TRect text = item->TextRectAt(Index, image);
    if (FImageSize == isLarge) {
        // Closes the gap of 2 pixels that TextRectAt leaves under a large image. For small items
        // the gap is 3 pixels and lies left or right depending on reading direction, so both sides
        // are widened.
        text.Top -= 2;
    } else {
        text.Left -= 3;
        text.Right += 3;
    }
    return PtInRect(text, P) || PtInRect(image, P);
}

// Describes the item layout along the bar's axis for GetOnItem: where the first shown item sits,
// the step to the next, and how far a hit area reaches around that place. It must agree with
// ImageRectAt, TextRectAt and the margins in ItemHolds, or items would be missed. Needs a bar.
bool TQXBarGroup::ItemPitch(int64_t& Origin, int64_t& Pitch, int64_t& Lo, int64_t& Hi) {
    TRect c = GetClientRect();
    int64_t S = FBar->FItemSpacing;
    int64_t w = GetImagesWidth(), h = GetImagesHeight();
    int64_t L = -2 * int64_t(FBar->GetFont()->GetHeight());
    bool rtl = FBar->GetBiDiMode() == bdRightToLeft;
    if (FBar->FAlignment == baVertical) {
        Origin = int64_t(c.Top) + S;
        if (FImageSize == isLarge) {
            Pitch = h + L + S + 2;
            FBar->FMeasure->SetFont(FBar->GetFont());
            int64_t lh = LineHeight(FBar->FMeasure.get());
            Lo = std::min<int64_t>(0, h);
            // Allows for a caption of two lines, the tallest that TextRectAt returns here.
            Hi = std::max<int64_t>(h, h + 2 + 2 * std::max<int64_t>(lh, 0));
        } else {
            Pitch = h + S;
            Lo = 0;
            Hi = h;
        }
    } else {
        Origin = int64_t(c.Left) + S;
        if (FImageSize == isLarge) {
            Origin += w / 2;
            Pitch = 2 * w + S;
            Lo = -(w / 2);
            Hi = w + w / 2;
        } else {
            Pitch = 4 * w + S;
            // The text is three image widths long, with 3 pixels of gap and 3 of margin. For w =
            // 16 the span is 0 to 70, or -6 to 64 from right to left.
            Lo = rtl ? -6 : 0;
            Hi = rtl ? 4 * w : 4 * w + 6;
        }
    }
    return Pitch > 0 && w >= 0 && h >= 0;
}

int TQXBarGroup::GetOnItem(int X, int Y) {
    if (!FBar) return -1;
    TPoint p(X, Y);
    const int count = FItems->GetCount();
    int64_t origin, pitch, lo, hi;
    if (!ItemPitch(origin, pitch, lo, hi)) {
        // Items that overlap or run backwards: look at every one.
        for (int i = 0; i < count; ++i)
            if (ItemHolds(i, p)) return i;
        return -1;
    }
    // Items sit at a fixed pitch along the axis and each one's hit area
    // stays within [Lo, Hi) of its place, so only the few items whose span
    // covers the point need measuring, however long the group.
    auto floorDiv = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
    int64_t a = (FBar->FAlignment == baVertical ? Y : X) - origin;
    // Slot k covers the point if k * pitch + lo <= a < k * pitch + hi. With pitch 50, lo 0, hi 40
    // and start item 3, a = 120 gives first = last = 5, while a = 145 gives first 6 and last 5, a
    // gap with nothing to test.
    int64_t first = floorDiv(a - hi, pitch) + 1 + FStartItem;
    int64_t last = floorDiv(a - lo, pitch) + FStartItem;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, count - 1);
    for (int64_t i = first; i <= last; ++i)
        if (ItemHolds(int(i), p)) return int(i);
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
    // Item indexes are unbounded: positions run in 64 bits.
    int64_t S = FBar->FItemSpacing;
    int64_t w = FGroup->GetImagesWidth(), h = FGroup->GetImagesHeight();
    int64_t L = -2 * int64_t(FBar->GetFont()->GetHeight());
    // Slot relative to the first item shown; items scrolled past get a negative slot and lie
    // before the client area.
    int64_t k = int64_t(Index) - FGroup->FStartItem;
    bool rtl = FBar->GetBiDiMode() == bdRightToLeft;
    int64_t left, top;
    if (FBar->FAlignment == baVertical) {
        if (FGroup->FImageSize == isLarge) {
            left = (int64_t(c.Right) - c.Left - w) / 2;
            top = c.Top + S + k * (h + L + S + 2);
        } else {
            left = rtl ? c.Right - S - w : c.Left + S;
            top = c.Top + S + k * (h + S);
        }
    } else {
        if (FGroup->FImageSize == isLarge) {
            left = c.Left + S + w / 2 + k * (2 * w + S);
            // Centres image and text as one block: with a height of 100, h = 32 and L = 26 the
            // image starts at 20.
            top = (int64_t(c.Bottom) - c.Top - h - L - 2) / 2;
        } else {
            // From right to left the image moves to the far end of its cell, which leaves the
            // three widths before it for the text.
            left = c.Left + S + k * (4 * w + S) + (rtl ? 3 * w : 0);
            top = (int64_t(c.Bottom) - c.Top - h) / 2;
        }
    }
    return TRect(ClampCoord(left), ClampCoord(top), ClampCoord(left + w), ClampCoord(top + h));
}

TRect TQXBarItem::TextRectAt(int Index, const TRect& I) {
    (void)Index;
    if (!FBar || !FGroup) return {};
    TRect c = FGroup->GetClientRect();
    int64_t S = FBar->FItemSpacing;
    int64_t w = FGroup->GetImagesWidth();
    int64_t L = -2 * int64_t(FBar->GetFont()->GetHeight());
    bool rtl = FBar->GetBiDiMode() == bdRightToLeft;
    TCanvas* canvas = FBar->FMeasure.get();
    // The measuring canvas is shared with ItemPitch and the editor, so the font is set before each
    // use.
    canvas->SetFont(FBar->GetFont());
    int64_t left, top, right, bottom;
    if (FBar->FAlignment == baVertical) {
        if (FGroup->FImageSize == isLarge) {
            int64_t tw = canvas->TextWidth(FCaption);
            int64_t lh = LineHeight(canvas);
            int64_t cw = int64_t(c.Right) - c.Left;
            top = int64_t(I.Bottom) + 2;
            // With a client width of 120 and spacing 5, a caption of 109 pixels gets one centred
            // line; from 110 on it gets the full width and two lines.
            if (tw < cw - 2 * S) {
                left = (cw - tw) / 2;
                right = left + tw;
                bottom = top + lh;
            } else {
                left = c.Left + S;
                right = c.Right - S;
                bottom = top + 2 * lh;
            }
        } else if (!rtl) {
            left = int64_t(I.Right) + 3, top = I.Top, right = c.Right - S, bottom = I.Bottom;
        } else {
            left = c.Left + S, top = I.Top, right = int64_t(I.Left) - 3, bottom = I.Bottom;
        }
    } else {
        if (FGroup->FImageSize == isLarge) {
            left = I.Left - w / 2;
            right = I.Right + w / 2;
            top = int64_t(I.Bottom) + 2;
            bottom = top + L;
        } else if (!rtl) {
            left = int64_t(I.Right) + 3;
            right = left + 3 * w;
            top = I.Top;
            bottom = I.Bottom;
        } else {
            right = int64_t(I.Left) - 3;
            left = right - 3 * w;
            top = I.Top;
            bottom = I.Bottom;
        }
    }
    return TRect(ClampCoord(left), ClampCoord(top), ClampCoord(right), ClampCoord(bottom));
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
    // The margin of 2 pixels applies to this rectangle only; hit tests go through ItemHolds.
    InflateRect(r, 2, 2);
    return r;
}

// ---------------------------------------------------------------- the bar

int TQXBar::GetOnGroup(int X, int Y) {
    // While groups slide no caption can be hit, so callers get -1 as if the pointer were
    // elsewhere.
    if (FAnimating) return -1;
    TPoint p(X, Y);
    for (int i = 0; i < FGroups->GetCount(); ++i)
        if (PtInRect(FGroups->GetGroup(i)->CaptionAt(i), p)) return i;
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
