// Column layout, card geometry, horizontal scrolling and column sizing.
#include "qxcontactstable.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Deep enough for the scroll bar to come or go once while a size message is
// handled; a handler whose heights follow the client size cannot loop.
constexpr int kMaxSizeDepth = 4;
}  // namespace

// The handler gets the default height and may change it; whatever it leaves is used as it is.
// Layout, hit testing and painting each ask again, so a handler has to give one card the same
// height until the next layout, or its rectangle no longer fits the place it was given.
int TQXContactsTable::ItemHeight(TQXContactsTableItem* Item) {
    int height = Item->GetDefaultHeight();
    if (FCustomDrawing && FOnItemHeight) FOnItemHeight(this, Item, height);
    return height;
}

void TQXContactsTable::CalcItemsPos() {
    if (!HandleAllocated()) return;
    const int64_t border = FBorderWidth;
    const int64_t bottom = int64_t(GetClientHeight()) - border;
    // A height handler may delete cards: the pass then starts over on the
    // list as it now stands, never touching the card it was handed.
    for (bool done = false; !done;) {
        const uint32_t changes = FListChanges;
        int64_t y = border;
        int64_t column = 0;
        const int count = FItems->GetCount();
        done = true;
        for (int i = 0; i < count; ++i) {
            TQXContactsTableItem* item = FItems->At(i);
            int64_t h = ItemHeight(item);
            if (FListChanges != changes) {
                done = false;
                break;
            }
            // A card that does not fit below the last one starts a column, but a
            // column always takes at least one card, however tall.
            if (y > border && y + h > bottom) {
                y = border;
                ++column;
            }
            item->FColumn = SaturateInt32(column);
            item->FTop = SaturateInt32(y);
            y = std::clamp<int64_t>(y + h + border, INT32_MIN, INT32_MAX);
        }
        if (done) FColumnCount = count ? SaturateInt32(column + 1) : 0;
    }
    FLaidOutChanges = FListChanges;
    FLaidOutCardChanges = FCardChanges;
    FLaidOutHeight = GetClientHeight();
    PlaceEditor();
}

// Each card is placed below the one before it, so a card added last to a
// laid-out list goes on from where the last one ends; the heights come from
// the cards alone while no height handler is asked.
bool TQXContactsTable::PlaceAddedItem(TQXContactsTableItem* Item) {
    if (FDestroying || !HandleAllocated() || (FCustomDrawing && FOnItemHeight)) return false;
    const int count = FItems->GetCount();
    if (count < 2 || FItems->At(count - 1) != Item || FListChanges != FLaidOutChanges + 1 ||
        FCardChanges != FLaidOutCardChanges || FLaidOutHeight != GetClientHeight())
        return false;
    TQXContactsTableItem* last = FItems->At(count - 2);
    if (last->FColumn == INT32_MAX) return false;
    const int64_t border = FBorderWidth;
    const int64_t bottom = int64_t(FLaidOutHeight) - border;
    int64_t y = std::clamp<int64_t>(int64_t(last->FTop) + ItemHeight(last) + border, INT32_MIN, INT32_MAX);
    int64_t column = last->FColumn;
    const int64_t h = ItemHeight(Item);
    if (y > border && y + h > bottom) {
        y = border;
        ++column;
    }
    Item->FColumn = SaturateInt32(column);
    Item->FTop = SaturateInt32(y);
    FColumnCount = SaturateInt32(column + 1);
    FLaidOutChanges = FListChanges;
    PlaceEditor();
    // Most cards land in the last column: the content width, and so the
    // scroll bar, stay as they were.
    const int clientWidth = GetClientWidth();
    if (ContentWidthFor(FColumnCount, clientWidth) != FContentWidth || FScrollBarClientWidth != clientWidth ||
        FScrollBarWindow != GetHandle())
        RecalcDimensions();
    if (!FAddedRepaintPending) {
        Invalidate();
        FAddedRepaintPending = true;
    }
    return true;
}

int TQXContactsTable::ContentWidthFor(int Columns, int ClientWidth) {
    int64_t width = 2 * int64_t(FBorderWidth) * (int64_t(Columns) + 1) + int64_t(Columns) * FColumnWidth;
    return SaturateInt32(std::max<int64_t>(width, ClientWidth));
}

void TQXContactsTable::RecalcDimensions() {
    if (!HandleAllocated()) return;
    int old = FContentWidth;
    FScrollBarClientWidth = GetClientWidth();
    FContentWidth = ContentWidthFor(FColumnCount, FScrollBarClientWidth);
    FScrollBarWindow = GetHandle();
    UpdateHScrollBar(SaturateInt32(int64_t(FContentWidth) - old));
}

TRect TQXContactsTable::GetItemClientRect(TQXContactsTableItem* Item) {
    if (!Item) return TRect();
    CheckOwn(Item);
    const int64_t pitch = 2 * int64_t(FBorderWidth) + FColumnWidth;
    int64_t left = UseRightToLeftAlignment()
                       ? int64_t(FBorderWidth) + FContentWidth - (int64_t(Item->FColumn) + 1) * pitch - FHScrollPosition
                       : int64_t(FBorderWidth) + int64_t(Item->FColumn) * pitch - FHScrollPosition;
    const int32_t top = Item->FTop;
    // The height handler may delete the card: nothing of it is read after.
    const int64_t height = ItemHeight(Item);
    return TRect(SaturateInt32(left), top, SaturateInt32(left + FColumnWidth), SaturateInt32(int64_t(top) + height));
}

TQXContactsTableItem* TQXContactsTable::GetItemAt(int X, int Y) {
    const TPoint p(X, Y);
    const uint32_t changes = FListChanges;
    for (int i = 0; i < FItems->GetCount(); ++i) {
        TQXContactsTableItem* item = FItems->At(i);
        const bool hit = PtInRect(GetItemClientRect(item), p);
        // The height handler changed the cards: look again among those left.
        if (FListChanges != changes) return GetItemAt(X, Y);
        if (hit) return item;
    }
    return nullptr;
}

int TQXContactsTable::GetSubItemAt(TQXContactsTableItem* Item, int, int Y) {
    if (!Item) return -1;
    CheckOwn(Item);
    int64_t below = int64_t(Y) - Item->FTop - FCaptionHeight;
    if (below < 0) return -1;
    int64_t k = below / FItemLineHeight;
    return k < Item->FSubItems.GetCount() ? int(k) : -1;
}

// Index runs from 1. The divider lies in the middle of the gap after its column: with a pitch of
// 210 and a border of 5, divider 1 is at 210, between a card ending at 205 and one starting at
// 215.
int TQXContactsTable::DividerX(int Index) const {
    const int64_t pitch = 2 * int64_t(FBorderWidth) + FColumnWidth;
    int64_t x = UseRightToLeftAlignment() ? int64_t(FContentWidth) - Index * pitch - FHScrollPosition
                                          : Index * pitch - FHScrollPosition;
    return SaturateInt32(x);
}

// ---------------------------------------------------------------- scrolling

void TQXContactsTable::UpdateHScrollBar(int Delta) {
    if (!HandleAllocated()) return;
    TScrollInfo info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    bool scrolls = GetClientWidth() < FContentWidth;
    if (scrolls) {
        info.nMax = FContentWidth;
        // The range counts both of its ends, so the extra 1 makes the bar's last position equal
        // the limit in SetHScrollPosition: for content 640 and client 400, 640 - 401 + 1 = 240.
        info.nPage = uint32_t(GetClientWidth()) + 1;
    }
    // Showing or hiding the bar changes the client height, and the size
    // message that follows lays the cards out again (applying its own
    // change of width); what is read below is that layout's result.
    SetScrollInfo(this, SB_HORZ, info, true);
    int64_t h = FHScrollPosition;
    if (GetClientWidth() < FContentWidth) h = std::min<int64_t>(h, FContentWidth);
    else h = 0;
    // Right to left, the view keeps its distance from the right end.
    if (UseRightToLeftAlignment()) h += Delta;
    SetHScrollPosition(SaturateInt32(h));
}

// The upper limit is applied before zero, so content that fits the client always ends at 0. The
// thumb is set even when the position stays, as the bar may show another one after a drag.
void TQXContactsTable::SetHScrollPosition(int Position) {
    int64_t p = std::min<int64_t>(Position, int64_t(FContentWidth) - GetClientWidth());
    p = std::max<int64_t>(p, 0);
    if (p != FHScrollPosition) {
        FHScrollPosition = int(p);
        PlaceEditor();
        Invalidate();
    }
    if (HandleAllocated()) SetScrollPos(this, SB_HORZ, FHScrollPosition, true);
}

void TQXContactsTable::WMHScroll(TMessage& Message) {
    // True keeps what was typed, as EndEdit does when it is not cancelling.
    HideItemEditor(true);
    int64_t h = FHScrollPosition;
    switch (LoWord(Message.WParam)) {
    case SB_LINELEFT: h -= FColumnWidth / 5; break;
    case SB_LINERIGHT: h += FColumnWidth / 5; break;
    case SB_PAGELEFT: h -= int64_t(FColumnWidth) + FBorderWidth; break;
    case SB_PAGERIGHT: h += int64_t(FColumnWidth) + FBorderWidth; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        TScrollInfo info;
        // The scroll message itself carries only 16 bits of position; asking the bar gives all 32
        // for wide contents.
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(this, SB_HORZ, info);
        h = info.nTrackPos;
        break;
    }
    case SB_LEFT: h = 0; break;
    case SB_RIGHT: h = int64_t(FContentWidth) - GetClientWidth(); break;
    default: return;
    }
    SetHScrollPosition(SaturateInt32(h));
}

// Moves the view by the least that shows the card with its border. In a client of 400, a card from
// 325 to 525 with a border of 5 reaches 530, so the view moves by 130. Nothing is done while an
// update is open, since the card positions may be out of date then.
void TQXContactsTable::ScrollInView(TQXContactsTableItem* Item) {
    if (!GetParent() || FItems->FUpdateCount > 0 || !Item) return;
    CheckOwn(Item);
    const TRect card = GetItemClientRect(Item);
    // With its border, in 64 bits: a card may reach the end of int32.
    const int64_t left = int64_t(card.Left) - FBorderWidth, right0 = int64_t(card.Right) + FBorderWidth;
    const int client = GetClientWidth();
    int64_t by = 0;
    if (left < 0) {
        by = left;
    } else if (right0 > client) {
        int64_t right = right0;
        // A card wider than the client is shown from its left edge.
        if (right0 - left > client) right = left + client;
        by = right - client;
    }
    if (by != 0) SetHScrollPosition(SaturateInt32(FHScrollPosition + by));
}

void TQXContactsTable::WMSize(TMessage& Message) {
    if (FSizeDepth < kMaxSizeDepth) {
        ++FSizeDepth;
        try {
            CalcItemsPos();
            RecalcDimensions();
        } catch (...) {
            // Without this, handlers that throw would use up the depth for good and later size
            // messages would no longer lay out the cards.
            --FSizeDepth;
            throw;
        }
        --FSizeDepth;
    }
    TCustomControl::WMSize(Message);
}

// ---------------------------------------------------------------- column sizing

void TQXContactsTable::TrackDivider(int X) {
    FOverDivider = false;
    if (FAllowSizing)
        for (int i = 1; i <= FColumnCount; ++i)
            if (std::abs(int64_t(X) - DividerX(i)) < 4) {
                // Three pixels to either side count as a hit, and if two dividers are in reach the
                // later one wins. With no hit FSizingColumn keeps its old value, so FOverDivider
                // has to be asked first.
                FSizingColumn = i;
                FOverDivider = true;
            }
}

// The reverse of DividerX: as all columns share one width, dragging divider N shares the distance
// among N columns. With a border of 5, divider 2 dragged to 440 gives (440 - 20) / 2 = 210, which
// puts that divider at 2 * 220 = 440 again.
void TQXContactsTable::SizeColumns(int X) {
    if (FSizingColumn <= 0) return;
    const int64_t borders = int64_t(FSizingColumn) * 2 * FBorderWidth;
    int64_t width = UseRightToLeftAlignment() ? (int64_t(FContentWidth) - borders - X - FHScrollPosition) / FSizingColumn
                                              : (int64_t(X) + FHScrollPosition - borders) / FSizingColumn;
    SetColumnWidth(SaturateInt32(width));
}
