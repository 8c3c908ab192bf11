// Painting: the ruler and its marks, then each day from its gap strip to its
// caption. Nothing is clipped: the order alone hides what scrolls above the
// grid, since the all-day area and the captions are drawn last.
#include "qxtimeview.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds by the current floating-point mode, which by default sends halves to the even neighbour:
// 2.5 becomes 2 and 3.5 becomes 4.
int Round(double V) { return int(std::nearbyint(V)); }
// The fraction of the day in [0, 1): 45000.75 gives 0.75. A whole date gives 0, so a caller that
// means the end of a day has to pass 1 itself.
TDateTime TimeOfDay(TDateTime T) { return T - std::floor(T); }

// Undoes pen and brush styles left by earlier drawing or by a handler. The colours stay as they
// were, so each user sets its own afterwards.
void Prepare(TCanvas* C) {
    C->GetPen()->SetStyle(psSolid);
    C->GetPen()->SetWidth(1);
    C->GetBrush()->SetStyle(bsSolid);
}

}  // namespace

void TQXTimeView::FillRect(TCanvas* Canvas, const TRect& R, TColor Color) {
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(Color);
    Canvas->FillRect(R);
}

// Sets the pen's colour only; width and style are whatever Prepare or the last user left. LineTo
// leaves out the end pixel, so callers pass an end one past the last pixel wanted.
void TQXTimeView::Line(TCanvas* Canvas, int X1, int Y1, int X2, int Y2, TColor Color) {
    Canvas->GetPen()->SetColor(Color);
    Canvas->MoveTo(X1, Y1);
    Canvas->LineTo(X2, Y2);
}

void TQXTimeView::Paint() {
    TCanvas* c = GetCanvas();
    Prepare(c);
    // Double-buffered windows get no background: the days' is our colour.
    FillRect(c, GetClientRect(), GetColor());
    // A handler changing items or days mid-way ends this paint; the next
    // one draws the new state.
    const uint64_t changes = Changes();
    // Decided once per paint, so that every day follows the same path. DrawItems,
    // PaintSelectedItems and PaintAllDayItems read it to choose between the indexes and a walk
    // through the list.
    FPaintSkips = ItemDrawingUnobserved();
    // A day painted outside a paint (by a caller of its own) draws every item.
    struct TPainting {
        // A reference to the view's flag, so the destructor clears it however Paint is left, an
        // exception from a handler included.
        bool& Skips;
        ~TPainting() { Skips = false; }
    } painting{FPaintSkips};
    PaintRuler();
    // The counter is compared before each day is touched, since a handler may have altered FDays.
    // A change made by the ruler's handler already stops the loop before the first day.
    for (size_t i = 0; i < FDays.size() && Changes() == changes; ++i) FDays[i]->Paint();
    if (Changes() != changes) Invalidate();
}

// ---------------------------------------------------------------- ruler

void TQXTimeView::PaintRuler() {
    if (!FShowRuler) return;
    TCanvas* c = GetCanvas();
    const bool hours24 = FRulerTimeFormat == tf24Hours || (FRulerTimeFormat == tfLocaleDefault && Is24HourLocale());
    const int g = GetGridTop(), off = FVScrollOffset, h = FRulerMarkHeight, rw = FRulerWidth;
    const int ch = GetClientHeight();
    // The handler replaces the whole ruler: the marks for hidden items and the strip beside the
    // captions are then not drawn here either.
    if (FCustomDrawOptions.Contains(cdoRuler) && FOnDrawRuler) {
        FOnDrawRuler(this, c, TRect(0, 0, rw, ch), off);
        return;
    }
    Prepare(c);
    FillRect(c, TRect(0, g, rw, ch), FRulerColor);
    c->SetFont(FRulerFont.get());
    c->SetBkMode(TRANSPARENT);
    const int mw = c->TextWidth("MM");
    const std::string& am = FormatSettings().TimeAMString;
    const std::string& pm = FormatSettings().TimePMString;
    // Rows wholly outside the window draw nothing there.
    auto visible = [&](int top, int bottom) { return bottom >= 0 && top <= ch; };
    if (FRulerMarkMinutes == rmm60Minutes) {
        // Runs to 24 inclusive, so that a last line closes the day. That row reads "24:00" on a
        // 24-hour clock and "12:00" otherwise, as 24 - 12 is 12; hour 13 reads "01:00".
        for (int i = 0; i <= 24; ++i) {
            int y = g + i * h - off;
            if (!visible(y - 1, y + h)) continue;
            Line(c, 4, y - 1, rw - 4, y - 1, FRulerMarksColor);
            std::string label;
            if (hours24) label = Format("%2.2d:00", {int64_t(i)});
            else if (i == 0) label = "12 " + am;
            else if (i == 12) label = "12 " + pm;
            else label = Format("%2.2d:00", {int64_t(i > 11 ? i - 12 : i)});
            TRect r(4, y + 1, rw - 4, y + h - 3);
            DrawText(c, label, r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        }
    } else {
        // With marks shorter than an hour the ruler has two columns: large hour figures on the
        // left and, in a column mw wide on the right, the minutes or the AM/PM text.
        const int hh = FDayHeight / 24;
        // Copied again at each paint, so the hour font follows changes to FRulerFont; only the
        // height differs, at twice the size.
        FHourFont->Assign(FRulerFont.get());
        FHourFont->SetHeight(FRulerFont->GetHeight() * 2);
        c->SetFont(FHourFont.get());
        for (int i = 0; i < 24; ++i) {
            int y = g + i * hh - off;
            // The hour figure's box is two marks tall, so the row counts as visible until both
            // have left the window.
            if (!visible(y - 1, y + 2 * h)) continue;
            Line(c, 4, y - 1, rw - 4, y - 1, FRulerMarksColor);
            std::string label;
            if (hours24) label = Format("%2.2d", {int64_t(i)});
            else if (i == 0 || i == 12) label = "12";
            else label = Format("%2.2d", {int64_t(i > 11 ? i - 12 : i)});
            TRect r(2, y + 1, rw - mw - 8, y + 2 * h - 3);
            DrawText(c, label, r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        }
        c->SetFont(FRulerFont.get());
        for (int i = 0; i < 24; ++i) {
            int y = g + i * hh - off;
            if (!visible(y, y + h)) continue;
            // True for the first hour whose top is not scrolled above the grid, so the half of the
            // day can still be read once midnight is out of sight. With hh = 40 and off = 100,
            // hour 3 qualifies: 120 - 100 is 20, while hour 2 gives 80 - 100 = -20.
            bool firstVisible = i * hh - off >= 0 && (i - 1) * hh - off < 0;
            std::string label = "00";
            if (!hours24) {
                if (firstVisible) label = i < 12 ? am : pm;
                else if (i == 0) label = am;
                else if (i == 12) label = pm;
            }
            TRect r(rw - mw - 4, y + 1, rw - 4, y + h - 1);
            DrawText(c, label, r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        }
        // Short marks under the minutes column only; the hour loop has drawn the full-width lines.
        // The step h has to be positive, or k would never reach FDayHeight.
        for (int k = 0; k < FDayHeight; k += h) {
            int y = g + k - off - 1;
            if (y >= 0 && y <= ch) Line(c, rw - mw - 4, y, rw - 4, y, FRulerMarksColor);
        }
    }
    // The marks for hidden items go over the ruler's labels, hence after them. The strip filled
    // next ends at g, where the upper mark begins, so it covers rows scrolled above the grid but
    // not the mark.
    PaintItemsMark();
    FillRect(c, TRect(0, 0, rw, g), FRulerColor);
    Line(c, 4, g - 1, rw - 4, g - 1, FRulerMarksColor);
}

// Shows a picture at the ruler's edge when some timed item lies wholly above the grid or below the
// window. All-day items don't count, and a side whose option is off or whose picture is empty is
// not shown.
void TQXTimeView::PaintItemsMark() {
    const bool wantAbove = FOptions.Contains(tvoItemsAboveMark) && !FItemsAboveMark->GetEmpty();
    const bool wantBelow = FOptions.Contains(tvoItemsBelowMark) && !FItemsBelowMark->GetEmpty();
    if (!wantAbove && !wantBelow) return;
    const int g = GetGridTop(), ch = GetClientHeight();
    bool above = false, below = false;
    // The start indexes are used only with a finished layout and no update open; otherwise each
    // item's rectangle is asked for.
    if (FLaidOut && FItems->GetUpdateCount() == 0) {
        // Through the start indexes: the earliest starts for the one, the latest for the other.
        for (TQXTimeviewDay* day : FDays) {
            above = above || (wantAbove && day->TimedItemAbove(g));
            below = below || (wantBelow && day->TimedItemBelow(ch));
            if ((above || !wantAbove) && (below || !wantBelow)) break;
        }
    } else for (TQXTimeviewDay* day : FDays) {
        for (TQXTimeViewItem* item : day->Items()) {
            if (item->GetAllDay()) continue;
            TRect r = day->GetItemRect(item);
            // Unlike the indexed branch, this one records both sides whether wanted or not, which
            // is why the drawing below tests wantAbove and wantBelow again.
            above = above || r.Bottom <= g;
            below = below || r.Top > ch;
        }
        if ((above || !wantAbove) && (below || !wantBelow)) break;
    }
    TCanvas* c = GetCanvas();
    if (above && wantAbove) c->Draw(FRulerWidth - FItemsAboveMark->GetWidth(), g, FItemsAboveMark.get());
    if (below && wantBelow)
        c->Draw(FRulerWidth - FItemsBelowMark->GetWidth(), ch - FItemsBelowMark->GetHeight(), FItemsBelowMark.get());
}

// Only an item handler hears which items a paint draws: the days, captions
// and ruler are drawn whole either way, and no derived class draws an item.
bool TQXTimeView::ItemDrawingUnobserved() const {
    // Besides the absence of an item handler, the layout must be current and no update open,
    // because skipping items relies on the start indexes.
    return !(FCustomDrawOptions.Contains(cdoItems) && FOnDrawItem) && FLaidOut && FItems->GetUpdateCount() == 0;
}

// ---------------------------------------------------------------- days

void TQXTimeviewDay::KeepIndexByStart() {
    if (FByStartEpoch == FView->FLayoutEpoch) return;
    IndexByStart(nullptr);
    FByStartEpoch = FView->FLayoutEpoch;
}

// An item draws within its rectangle, grown by the gap width for the
// selection bands and the gap cover, and never left of its day's gap strip
// by more than that: a few pixels more on every side keep the choice safe.
void TQXTimeviewDay::TimedItemsReaching(std::vector<uint32_t>& Places) {
    // Fills Places with the positions in FItems of the timed items that may touch the painted
    // area. It may include some that don't; it must not miss one that does.
    TQXTimeView* v = FView;
    Places.clear();
    const int margin = std::abs(v->FDaysGapWidth) + 4;
    // The painted area within reach of the day's items, from the region
    // itself: a paint of the ruler and one day leaves the days between out.
    TCanvas* c = v->GetCanvas();
    // The clip is narrowed to this day just long enough to read its bounds, then restored, so that
    // later drawing is not confined to the day.
    const int saved = SaveDC(c);
    IntersectClipRect(c, Left - margin, 0, Left + Width + margin, v->GetClientHeight());
    const TRect clip = c->GetClipRect();
    RestoreDC(c, saved);
    if (IsRectEmpty(clip)) return;
    const int top = clip.Top - margin, bottom = clip.Bottom + margin;
    KeepIndexByStart();
    if (FByStart.empty()) return;
    // The minutes of the day at those heights, a little wider than the
    // rounding of the positions; an item starts within its length before the
    // first one and no later than the last.
    size_t first = 0, last = 1440;
    // With no day height, positions can't be turned into minutes, and the whole range 0 to 1440 is
    // kept.
    if (v->FDayHeight > 0) {
        const int g = v->GetGridTop(), off = v->FVScrollOffset;
        auto minuteAt = [&](int Y) { return double(Y - g + off) * 1440.0 / v->FDayHeight; };
        // FLongest is a fraction of a day. With FDayHeight 960, g 60, no scrolling and top 288,
        // the height is minute 342; if the longest item lasts 0.125 day, or 180 minutes, the
        // search starts at 342 - 180 - 2 = 160.
        const double from = minuteAt(top) - FLongest * 1440 - 2, to = minuteAt(bottom) + 2;
        first = from <= 0 ? 0 : size_t(std::min(1440.0, std::floor(from)));
        last = to <= 0 ? 0 : size_t(std::min(1440.0, std::ceil(to)));
    }
    // The last index is included, so an index that isn't empty needs 1441 entries, for minutes 0
    // to 1440.
    for (size_t m = first; m <= last; ++m)
        for (TQXTimeViewItem* item : FByStart[m])
            if (!item->GetAllDay()) Places.push_back(PlaceOf(item));
    // The index yields items by start time. Sorting their positions brings back list order, which
    // decides which of two overlapping items lies on top.
    std::sort(Places.begin(), Places.end());
}

// The start index by minute of the day holds the tops of the items in
// order, a minute either way for the rounding of their positions.
bool TQXTimeviewDay::TimedItemAbove(int G) {
    KeepIndexByStart();
    for (size_t m = 0; m < FByStart.size(); ++m) {
        // An item's bottom is not above its top, so once minute m - 1 lies below G, neither this
        // entry nor a later one can hold a match. Entry 0 has no minute before it and is always
        // examined.
        if (m > 0 && FView->TimeToPos(double(m - 1) / 1440, 1) > G) break;
        for (TQXTimeViewItem* item : FByStart[m])
            if (!item->GetAllDay() && GetItemRect(item).Bottom <= G) return true;
    }
    return false;
}

bool TQXTimeviewDay::TimedItemBelow(int Bottom) {
    KeepIndexByStart();
    // The decrement inside the condition lets an unsigned index run down to 0 and skips the loop
    // for an empty index.
    for (size_t m = FByStart.size(); m-- > 0;) {
        // The same cut-off from the other end: if even minute m + 2 is not below the window, no
        // earlier start is. The time is held at 1.0, the end of the day, for the last entries.
        if (FView->TimeToPos(std::min(1.0, double(m + 2) / 1440), 1) <= Bottom) break;
        for (TQXTimeViewItem* item : FByStart[m])
            if (!item->GetAllDay() && GetItemRect(item).Top > Bottom) return true;
    }
    return false;
}

// Draws the day from back to front and stops once a handler has changed the view's state. The test
// goes through the local v, not through the day, which such a change may have affected. The steps
// from the gap to the time lines call no handler and need no test between them.
void TQXTimeviewDay::Paint() {
    TQXTimeView* v = FView;
    if (!v) return;
    const uint64_t changes = v->Changes();
    auto same = [&] { return v->Changes() == changes; };
    PaintDay();
    if (!same()) return;
    PaintGap();
    PaintWorkingHours();
    PaintTimeSelection();
    PaintTimeLines();
    PaintItems();
    if (!same()) return;
    PaintSelectedItems();
    if (!same()) return;
    PaintTopSpace();
    if (!same()) return;
    PaintAllDayItems();
    if (!same()) return;
    PaintCaption();
    if (!same()) return;
    PaintBottomSpace();
}

// Only a handler draws here; the plain background comes from the view's own fill. The gap, working
// hours, selection, lines and items are painted over whatever the handler leaves.
void TQXTimeviewDay::PaintDay() {
    TQXTimeView* v = FView;
    if (v->FCustomDrawOptions.Contains(cdoDays) && v->FOnDrawDay)
        v->FOnDrawDay(v, v->GetCanvas(), this, TRect(Left, v->GetGridTop(), Left + Width, v->GetClientHeight()),
                      v->FVScrollOffset);
}

void TQXTimeviewDay::PaintGap() {
    TQXTimeView* v = FView;
    TCanvas* c = v->GetCanvas();
    const int g = v->GetGridTop(), off = v->FVScrollOffset, gw = v->FDaysGapWidth;
    // The strip covers the full day height, moved up by the scroll offset; the part above the grid
    // is covered later by the top space and the caption.
    TRect r(Left, g - off, Left + gw, g + v->FDayHeight - off);
    v->FillRect(c, r, v->FDaysGapColor);
    v->Line(c, Left, r.Top, Left, r.Bottom, clBlack);
    v->Line(c, Left + gw - 1, r.Top, Left + gw - 1, r.Bottom, clBlack);
}

void TQXTimeviewDay::PaintWorkingHours() {
    if (!FShowWorkingHours) return;
    TQXTimeView* v = FView;
    v->FillRect(v->GetCanvas(),
                TRect(Left + v->FDaysGapWidth, v->TimeToPos(FBeginWork, 1), Left + Width, v->TimeToPos(FEndWork, 1)),
                v->FWorkingHoursColor);
}

void TQXTimeviewDay::PaintTimeSelection() {
    TQXTimeView* v = FView;
    const TDateTime s = v->FSelectedTimeStart, e = v->FSelectedTimeEnd;
    // A -1 at either end means no selection. The date tests are written as negations, so a NaN
    // bound also ends here.
    if (s == -1 || e == -1 || !(s < FDate + 1) || !(e >= FDate)) return;
    // Cuts a selection over several days down to this one. From 100.75 to 102.25, day 100 is
    // filled from 0.75 to 1, day 101 from 0 to 1 and day 102 from 0 to 0.25.
    TDateTime from = s >= FDate ? TimeOfDay(s) : 0;
    // An end exactly at the next midnight takes the 1 here; TimeOfDay would give 0 and turn the
    // rectangle upside down.
    TDateTime to = e < FDate + 1 ? TimeOfDay(e) : 1;
    v->FillRect(v->GetCanvas(),
                TRect(Left + v->FDaysGapWidth, v->TimeToPos(from, 1), Left + Width, v->TimeToPos(to, 1)),
                v->FTimeSelectionColor);
}

void TQXTimeviewDay::PaintTimeLines() {
    TQXTimeView* v = FView;
    if (!v->FShowTimeLines) return;
    TCanvas* c = v->GetCanvas();
    const int g = v->GetGridTop(), off = v->FVScrollOffset, h = v->FRulerMarkHeight, ch = v->GetClientHeight();
    c->GetPen()->SetColor(v->FTimeLinesColor);
    for (int k = 0; k < v->FDayHeight; k += h) {
        // The last pixel row of each mark, level with the ruler's short lines: with g = 60, h = 20
        // and no scrolling, both fall on y = 79.
        int y = g + k + h - off - 1;
        if (y < 0 || y > ch) continue;
        c->MoveTo(Left + v->FDaysGapWidth, y);
        c->LineTo(Left + Width, y);
    }
}

// Draws the items Pick accepts, in list order, and returns false as soon as drawing one has
// changed the view. Timed promises that Pick accepts no all-day items, as the indexed path never
// offers them.
template <class F> bool TQXTimeviewDay::DrawItems(F Pick, bool Timed) {
    const uint64_t changes = FView->Changes();
    if (Timed && FView->FPaintSkips) {
        // Nobody hears which items are drawn: those whose drawing misses the
        // painted area are left out, the rest drawn in list order as ever.
        std::vector<uint32_t>& places = FView->FPaintPlaces;
        // The buffer belongs to the view and is refilled for each day, so its contents hold only
        // for this call.
        TimedItemsReaching(places);
        for (uint32_t place : places) {
            TQXTimeViewItem* item = FItems[place];
            if (!item || !Pick(item)) continue;
            DrawItem(item);
            if (FView->Changes() != changes) return false;
        }
        return true;
    }
    const std::vector<TQXTimeViewItem*>& list = Items();
    for (size_t i = 0; i < list.size(); ++i) {
        TQXTimeViewItem* item = list[i];
        if (!Pick(item)) continue;
        DrawItem(item);
        // Checked before the list is touched again, since a handler may have added or removed
        // items.
        if (FView->Changes() != changes) return false;
    }
    return true;
}

void TQXTimeviewDay::PaintItems() {
    // Selected items wait for PaintSelectedItems. An item being dragged is left out here and
    // appears only if it is selected too.
    DrawItems([](TQXTimeViewItem* i) { return !i->GetSelected() && !i->Dragging && !i->GetAllDay(); }, true);
}

// The selected item comes last so that it lies on top.
void TQXTimeviewDay::PaintSelectedItems() {
    TQXTimeViewItem* selected = FView->FSelectedItem;
    // Tests the view's one selected item instead of walking each day's list; Contains keeps it to
    // the days that hold it. Both paths agree only while no other timed item has its selected flag
    // set.
    if (FView->FPaintSkips) {
        if (selected && !selected->GetAllDay() && selected->GetSelected() && Contains(selected)) DrawItem(selected);
        return;
    }
    DrawItems([](TQXTimeViewItem* i) { return i->GetSelected() && !i->GetAllDay(); }, false);
}

void TQXTimeviewDay::PaintTopSpace() {
    TQXTimeView* v = FView;
    TCanvas* c = v->GetCanvas();
    const int ch = v->FCaptionHeight;
    TRect r(Left, ch, Left + Width, ch + v->GetTopSpace());
    if (v->FCustomDrawOptions.Contains(cdoTopSpace) && v->FOnDrawTopSpace) {
        v->FOnDrawTopSpace(v, c, this, r);
        return;
    }
    // Both ends of the all-day selection are included: a range from 101 to 103 marks three days.
    bool selected = v->FAllDaySelectedStart <= FDate && FDate <= v->FAllDaySelectedEnd;
    v->FillRect(c, r, selected ? v->FAllDaySelectionColor : v->FTopSpaceColor);
    v->Line(c, r.Left, r.Top, r.Left, r.Bottom, clBlack);
    // Starts one pixel in, so the black line down the left edge stays whole.
    v->Line(c, r.Left + 1, r.Bottom - 1, r.Right, r.Bottom - 1, v->FRulerMarksColor);
}

// An item over several days is drawn by each of them, the last one on top.
void TQXTimeviewDay::PaintAllDayItems() {
    if (FView->FPaintSkips) {
        // The same items in the same order, found without walking the list.
        KeepIndexByStart();
        const uint64_t changes = FView->Changes();
        for (TQXTimeViewItem* item : FAllDayIndexed) {
            DrawItem(item);
            // Returning at once matters here: after a change the iterators into FAllDayIndexed may
            // no longer be valid.
            if (FView->Changes() != changes) return;
        }
        return;
    }
    DrawItems([](TQXTimeViewItem* i) { return i->GetAllDay(); }, false);
}

void TQXTimeviewDay::PaintCaption() {
    TQXTimeView* v = FView;
    TCanvas* c = v->GetCanvas();
    TRect r(Left, 0, Left + Width, v->FCaptionHeight - 1);
    if (v->FCustomDrawOptions.Contains(cdoCaptions) && v->FOnDrawCaption) {
        v->FOnDrawCaption(v, c, r, this);
        return;
    }
    Prepare(c);
    v->FillRect(c, r, clBtnFace);
    // A raised edge drawn as one continuous path: light from the top right to the left and down,
    // then shadow on from there along the bottom and up the right side. The colour changes midway
    // without a new MoveTo.
    c->GetPen()->SetColor(clBtnHighlight);
    c->MoveTo(r.Right - 1, r.Top);
    c->LineTo(r.Left, r.Top);
    c->LineTo(r.Left, r.Bottom - 1);
    c->GetPen()->SetColor(clBtnShadow);
    c->LineTo(r.Right - 1, r.Bottom - 1);
    c->LineTo(r.Right - 1, r.Top - 1);
    v->Line(c, r.Left, r.Bottom, r.Right, r.Bottom, cl3DDkShadow);
    TRect t(r.Left + 2, r.Top + 1, r.Right - 2, r.Bottom - 1);
    c->SetFont(v->GetFont());
    c->SetBkMode(TRANSPARENT);
    std::string text = FormatDateTime(v->FLongCaptionFormat, FDate);
    // Tries the long date, then the medium, then the short. The short one is not measured; if it
    // doesn't fit either, DT_END_ELLIPSIS cuts it.
    if (c->TextWidth(text) > t.Width()) {
        text = FormatDateTime(v->FMediumCaptionFormat, FDate);
        if (c->TextWidth(text) > t.Width()) text = FormatDateTime(v->FShortCaptionFormat, FDate);
    }
    DrawText(c, text, t,
             v->DrawTextBiDiModeFlags(DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX));
}

// Draws one item: selection bands, body, gap covers, caption, then pictures. Later parts overlap
// earlier ones on purpose, so the order matters.
void TQXTimeviewDay::DrawItem(TQXTimeViewItem* Item) {
    TQXTimeView* v = FView;
    if (!Item || !v || !v->HandleAllocated()) return;
    TCanvas* c = v->GetCanvas();
    const int gw = v->FDaysGapWidth;
    const bool allDay = Item->GetAllDay();
    const TRect r = GetItemRect(Item);
    // Wholly outside the window, bands included: the same pixels either way.
    if (!allDay && (r.Bottom + gw < 0 || r.Top - gw > v->GetClientHeight())) return;
    Prepare(c);
    c->GetPen()->SetColor(clBlack);
    const TColor fill = allDay ? (Item->GetSelected() ? v->FAllDayItemSelectionColor : Item->GetAllDayColor())
                               : Item->GetColor();
    c->GetBrush()->SetColor(fill);
    // The handler finds a black pen and the item's fill colour already set, and replaces
    // everything below, the selection bands and pictures included.
    if (v->FCustomDrawOptions.Contains(cdoItems) && v->FOnDrawItem) {
        v->FOnDrawItem(v, c, Item, r);
        return;
    }
    if (!allDay && Item->GetSelected()) {
        c->GetBrush()->SetColor(v->FItemSelectionColor);
        // Each band overlaps the item by one pixel row, so the two share a border. With r.Top =
        // 100 and gw = 6 the band covers rows 94 to 100, and the body drawn next starts at row
        // 100.
        c->Rectangle(r.Left - gw + 1, r.Top - gw, r.Right, r.Top + 1);
        c->Rectangle(r.Left - gw + 1, r.Bottom - 1, r.Right, r.Bottom + gw);
    }
    c->GetBrush()->SetColor(fill);
    c->Rectangle(r);
    if (!allDay) {
        c->GetBrush()->SetColor(v->FDaysGapCoverColor);
        int d = GetIndex();
        // The cover at the item's own left edge is for items outside column 0 on this day, and
        // only with the option set. GetIndex may be negative, so d is tested before it is used as
        // an index. The cover over the day's gap strip is drawn for every timed item.
        if (v->FOptions.Contains(tvoShowDaysGapCover) && d >= 0 && Item->DayColumns[d] != 0)
            c->Rectangle(r.Left - gw + 1, r.Top, r.Left + 1, r.Bottom);
        c->Rectangle(Left, r.Top, Left + gw, r.Bottom);
    }
    c->GetBrush()->SetColor(fill);

    TRect t = r;
    t.Left = r.Left + gw - 1;
    const bool reminder = Item->GetReminderImageExists();
    const bool priv = Item->GetPrivateImageExists();
    const bool rightToLeft = v->GetBiDiMode() == bdRightToLeft;
    HRGN clip = nullptr;
    int iw = 0, ih = 0;
    if (reminder || priv) {
        iw = v->FImages->GetWidth();
        ih = v->FImages->GetHeight();
        if (!rightToLeft) {
            // Makes room for the picture, but never past the right edge in a narrow item. With
            // r.Left = 100, gw = 6 and iw = 16, the text area moves from 105 to 123, and the
            // picture drawn at 107 ends exactly there.
            t.Left = std::min(t.Left + iw + 2, t.Right);
            // Keeps the pictures inside a low or narrow item; stopping at r.Bottom - 1 spares the
            // bottom border.
            clip = CreateRectRgn(r.Left, r.Top, t.Left, r.Bottom - 1);
        } else {
            t.Right = std::max(t.Right - iw - 2, t.Left);
            clip = CreateRectRgn(t.Right, r.Top, r.Right, r.Bottom - 1);
        }
    }
    InflateRect(t, -3, -2);
    if (!c->GetFont()->SameAs(*v->GetFont())) c->SetFont(v->GetFont());
    c->SetBkMode(TRANSPARENT);
    // Drawn before the clip region is selected, which would otherwise cut the caption down to the
    // picture's strip.
    DrawText(c, Item->GetCaption(), t,
             v->DrawTextBiDiModeFlags(DT_WORDBREAK | DT_END_ELLIPSIS | DT_EDITCONTROL | (allDay ? DT_CENTER : 0)));
    const int x = rightToLeft ? r.Right - iw - 2 : r.Left + gw + 1;
    if (reminder) {
        SelectClipRgn(c, clip);
        v->FImages->Draw(c, x, r.Top + 2, v->FReminderImageIndex, true);
    }
    if (priv) {
        SelectClipRgn(c, clip);
        // Sits below the reminder picture when both are shown: with ih = 16, at r.Top + 19 instead
        // of r.Top + 2.
        v->FImages->Draw(c, x, r.Top + 2 + (reminder ? ih + 1 : 0), v->FPrivateImageIndex, true);
    }
    if (clip) {
        // SelectClipRgn works with a copy, so the region remains ours to delete. The clip is
        // lifted first so that the next item is not confined to this one's strip.
        SelectClipRgn(c, nullptr);
        DeleteObject(clip);
    }
}

// ---------------------------------------------------------------- clock

void TQXTimeView::DrawClock(TCanvas* Canvas, const TRect& Rect, TDateTime Time) {
    // An empty or inverted rectangle has no inside to draw in.
    if (!Canvas || IsRectEmpty(Rect) || !std::isfinite(Time)) return;
    const int cx = (Rect.Left + Rect.Right) / 2, cy = (Rect.Top + Rect.Bottom) / 2;
    // The radius comes from the width alone, so ticks and hands fit the ellipse only in a roughly
    // square rectangle.
    const int half = (Rect.Right - Rect.Left) / 2;
    Prepare(Canvas);
    Canvas->GetBrush()->SetColor(clBlack);
    Canvas->GetPen()->SetColor(clBlack);
    Canvas->Ellipse(Rect);
    Canvas->GetPen()->SetColor(clWhite);
    const float pi = 3.14159265358979f;
    // The limits at zero keep a tiny clock from getting negative radii, which would put the ticks
    // on the opposite side.
    const int r = std::max(half - 1, 0);
    const int inner = std::max(r - 1, 0);
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * pi / 6;
        Canvas->MoveTo(cx + Round(r * std::cos(a)), cy - Round(r * std::sin(a)));
        Canvas->LineTo(cx + Round(inner * std::cos(a)), cy - Round(inner * std::sin(a)));
    }
    int h, m, s, ms;
    DecodeTime(Time, h, m, s, ms);
    if (h >= 12) h -= 12;
    // Angles grow clockwise because both terms are subtracted: pi / 2 points straight up, and pi,
    // reached at minute 15, points right.
    auto hand = [&](float a, int length) {
        length = std::max(length, 0);
        Canvas->MoveTo(cx, cy);
        Canvas->LineTo(cx - Round(length * std::cos(a)), cy - Round(length * std::sin(a)));
    };
    hand(float(m) * pi / 30 + pi / 2, half - 1);
    // The hour hand moves on with the minutes, half a degree for each. At 3:30 it stands at 90 +
    // 15 = 105 degrees from the top.
    hand(float(h) * pi / 6 + float(m) * pi / 360 + pi / 2, half - 3);
}
