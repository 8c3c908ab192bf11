// Painting: the no-items text, the cards with their captions and lines, the
// focus frame and the column dividers.
#include "qxcontactstable.h"

#include <algorithm>

namespace {
// DT_NOPREFIX lets an '&' in a name or value show as itself instead of underlining the next
// letter.
constexpr uint32_t kCellFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
}  // namespace

namespace {

// The table's page defaults to a fixed white; under the host's palette that
// default is the window colour it stands for.
TColor PageColor(TColor C) { return HostDefault(C, clWhite, clWindow); }

}  // namespace

void TQXContactsTable::Paint() {
    FAddedRepaintPending = false;
    TCanvas* c = GetCanvas();
    // Double-buffered windows are not erased by the platform.
    c->GetBrush()->SetBitmap(nullptr);
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(PageColor(GetColor()));
    c->FillRect(GetClientRect());
    if (FItems->GetCount() == 0) {
        PaintNoItemsText();
        return;
    }
    PaintItems();
    if (FShowDividers) PaintDividers();
}

void TQXContactsTable::PaintNoItemsText() {
    TCanvas* c = GetCanvas();
    c->SetFont(GetFont());
    c->GetFont()->SetColor(HostDefault(clSilver, clSilver, clGrayText));
    c->GetBrush()->SetStyle(bsClear);
    TRect r = GetClientRect();
    TRect text = r;
    DrawText(c, FNoItemsText, text, DrawTextBiDiModeFlags(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX |
                                                          DT_END_ELLIPSIS));
    if (Focused() && !FNoItemsText.empty()) {
        TSize e = c->TextExtent(FNoItemsText);
        int left = (r.Width() - e.cx) / 2;
        int top = (r.Height() - e.cy) / 2;
        TRect box(left, top, left + e.cx, top + e.cy);
        InflateRect(box, 2, 2);
        c->DrawFocusRect(box);
    }
}

void TQXContactsTable::PaintItems() {
    // Cards wholly outside the area being painted would not change a pixel;
    // with thousands of cards only the few in view are drawn.
    const TRect clip = GetCanvas()->GetClipRect();
    const int client = GetClientWidth();
    const int64_t pitch = 2 * int64_t(FBorderWidth) + FColumnWidth;
    const bool rtl = UseRightToLeftAlignment();
    // A handler deleting cards ends this paint; the next one draws what is left.
    const uint32_t changes = FListChanges;
    auto leftOf = [&](const TQXContactsTableItem* item) {
        return rtl ? int64_t(FBorderWidth) + FContentWidth - (int64_t(item->FColumn) + 1) * pitch - FHScrollPosition
                   : int64_t(FBorderWidth) + int64_t(item->FColumn) * pitch - FHScrollPosition;
    };
    // Wholly left of what is painted, or wholly right of it.
    auto leftOfView = [&](const TQXContactsTableItem* item) {
        const int64_t right = leftOf(item) + FColumnWidth;
        return right < 0 || right <= clip.Left;
    };
    auto rightOfView = [&](const TQXContactsTableItem* item) {
        const int64_t left = leftOf(item);
        return left > client || left >= clip.Right;
    };
    // A current layout numbers the columns in list order, so the cards in view
    // are one run of the list: it is found by halving instead of walking every
    // card. A stale layout (cards inserted since) is walked in full.
    int first = 0;
    const bool ordered = FLaidOutChanges == FListChanges;
    if (ordered) {
        int lo = 0, hi = FItems->GetCount();
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (rtl ? rightOfView(FItems->At(mid)) : leftOfView(FItems->At(mid))) lo = mid + 1;
            else hi = mid;
        }
        first = lo;
    }
    for (int i = first; i < FItems->GetCount() && FListChanges == changes; ++i) {
        TQXContactsTableItem* item = FItems->At(i);
        if (leftOfView(item) || rightOfView(item) || item->FTop >= clip.Bottom) {
            if (ordered && (rtl ? leftOfView(item) : rightOfView(item))) break;
            continue;
        }
        const int64_t top = item->FTop;
        if (top + ItemHeight(item) <= clip.Top || FListChanges != changes) continue;
        PaintItem(item);
    }
    if (FListChanges != changes) Invalidate();
}

void TQXContactsTable::DrawCellText(const std::string& Text, TRect R) {
    DrawText(GetCanvas(), Text, R, DrawTextBiDiModeFlags(kCellFormat));
}

void TQXContactsTable::PaintItem(TQXContactsTableItem* Item) {
    TCanvas* c = GetCanvas();
    const uint32_t changes = FListChanges;
    const TRect r = GetItemClientRect(Item);
    if (FListChanges != changes || r.Right < 0 || r.Left > GetClientWidth()) return;
    if (FCustomDrawing && FOnDrawItem) {
        FOnDrawItem(this, c, Item, r);
    } else {
        c->GetBrush()->SetBitmap(nullptr);
        c->GetBrush()->SetStyle(bsSolid);
        c->GetPen()->SetStyle(psSolid);
        c->SetFont(FCaptionFont.get());
        // The selection shows unless the table is unfocused and hides it.
        if (Item == FSelected && (Focused() || !FHideSelection)) {
            c->GetBrush()->SetColor(FSelectionColor);
            c->GetFont()->SetColor(FSelectionTextColor);
        } else {
            c->GetBrush()->SetColor(HostDefault(FCaptionColor, clSilver, clBtnFace));
        }
        TRect band(r.Left, r.Top, r.Right, SaturateInt32(int64_t(r.Top) + FCaptionHeight));
        c->FillRect(band);
        InflateRect(band, -2, 0);
        DrawCellText(Item->FText, band);

        c->SetFont(GetFont());
        c->GetBrush()->SetColor(PageColor(GetColor()));
        const TRect clip = c->GetClipRect();
        TStrings* lines = &Item->FSubItems;
        for (int k = 0; k < lines->GetCount(); ++k) {
            TRect line = Item->LineRect(k, r);
            if (line.Top >= clip.Bottom) break;
            if (line.Bottom <= clip.Top) continue;
            // A pair's value is its own line's, also when a name repeats.
            std::string s = lines->Get(k);
            size_t eq = s.find('=');
            bool pair = eq != std::string::npos && eq > 0;
            TRect name, edit;
            Item->LineParts(line, pair, name, edit);
            InflateRect(name, -3, 0);
            if (pair) {
                DrawCellText(s.substr(0, eq), name);
                DrawCellText(s.substr(eq + 1), edit);
            } else {
                DrawCellText(s, name);
            }
        }
    }
    if (Focused() && Item == FFocused) {
        TRect f = r;
        InflateRect(f, 2, 2);
        DrawFocusRect(f);
    }
    // The line being edited keeps its frame round the editor.
    if (FEditor && Item == FEditItem) DrawFocusRect(Item->GetSubItemRect(FEditSubItemIndex));
}

void TQXContactsTable::DrawFocusRect(const TRect& R) {
    TCanvas* c = GetCanvas();
    c->SetBrush(FFocusBrush.get());
    // The pattern's two kinds of pixel take these two colours.
    c->GetFont()->SetColor(GetFont()->GetColor());
    c->SetBkColor(PageColor(GetColor()));
    c->FrameRect(R);
    c->GetBrush()->SetBitmap(nullptr);
}

void TQXContactsTable::PaintDividers() {
    TCanvas* c = GetCanvas();
    TPen* pen = c->GetPen();
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    pen->SetColor(HostDefault(FDividersColor, clSilver, clBtnShadow));
    const int client = GetClientWidth();
    const int bottom = GetClientHeight() - FBorderWidth;
    for (int i = 1; i <= FColumnCount; ++i) {
        int x = DividerX(i);
        if (x < 0 || x >= client) continue;
        c->MoveTo(x, FBorderWidth);
        c->LineTo(x, bottom);
    }
}
