// Geometry: the time scale, the layout of days and items, hit tests,
// scrolling and auto-scrolling.
#include "qxtimeview.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// WMTimer receives the ticks of both timers and tells them apart by these numbers alone, so they
// must stay distinct.
constexpr uintptr_t kAutoScrollTimer = 1;
constexpr uintptr_t kEditTimer = 2;
constexpr uint32_t kAutoScrollPeriod = 50;
// A TDateTime counts days, so a minute is 1/1440 and a second 1/86400.
constexpr TDateTime kMinute = 1.0 / 1440;
constexpr TDateTime kSecond = 1.0 / 86400;

// Halves go to the even neighbour.
int Round(double V) { return int(std::nearbyint(V)); }

// Minutes since midnight of a time of day clamped to 0 .. 1; 24:00 within a
// second of the end. Seconds are dropped.
int MinutesOf(TDateTime Time) {
    // A NaN would pass through the clamp unchanged, so it counts as midnight.
    if (std::isnan(Time)) Time = 0;
    Time = std::clamp(Time, 0.0, 1.0);
    // The end of the day has to be caught before decoding, where a whole day has no time part left
    // and would read as 0:00.
    if (std::fabs(Time - 1) <= kSecond) return 1440;
    int h, m, s, ms;
    DecodeTime(Time, h, m, s, ms);
    return h * 60 + m;
}

TDateTime TimeOfDay(TDateTime T) { return T - std::floor(T); }

// Two items must share more than a minute to overlap. One from 9:00 to 10:00 and one from 10:00 to
// 11:00 only touch and can use the same column.
bool Overlap(const TQXTimeViewItem* P, const TQXTimeViewItem* Q) {
    return Q->GetEndTime() > P->GetStartTime() + kMinute && Q->GetStartTime() < P->GetEndTime() - kMinute;
}

// Whether two items overlap as the time-ordered sweep judges them: First,
// starting no later, is still running when Second starts.
bool Meets(const TQXTimeViewItem* First, const TQXTimeViewItem* Second) {
    return First->GetEndTime() > Second->GetStartTime() + kMinute && Overlap(First, Second);
}

}  // namespace

// ---------------------------------------------------------------- time scale

int TQXTimeView::GetMarksMinutes() const {
    switch (FRulerMarkMinutes) {
    case rmm5Minutes: return 5;
    case rmm6Minutes: return 6;
    case rmm10Minutes: return 10;
    case rmm15Minutes: return 15;
    case rmm30Minutes: return 30;
    case rmm60Minutes: return 60;
    }
    return 30;
}

// Each possible mark length divides 60, so the division loses nothing. 30-minute marks 20 pixels
// high give 2 * 20 * 24 = 960.
void TQXTimeView::CalcDayHeight() { FDayHeight = (60 / GetMarksMinutes()) * FRulerMarkHeight * 24; }

// Rounds down to a multiple of Resolution first. With a day height of 960, 9:40 at resolution 30
// becomes 570 minutes, which is 380 pixels into the day before the scroll offset is taken off.
int TQXTimeView::TimeToPos(TDateTime Time, int Resolution) const {
    if (Resolution < 1) Resolution = 1;
    int m = MinutesOf(Time) / Resolution * Resolution;
    return GetGridTop() + Round(double(m) * FDayHeight / 1440) - FVScrollOffset - 1;
}

// With a day height of 960, 390 pixels into the day is minute 585. At resolution 30, rounding to
// nearest gives 600, so 10:00, and rounding down gives 570, so 9:30.
TDateTime TQXTimeView::PosToTime(int Y, int Resolution, bool RoundToNearest) const {
    if (Resolution < 1) Resolution = 1;
    int m = Round(double(Y - GetGridTop() + FVScrollOffset) * 1440 / FDayHeight);
    // Positions above or below the day give 0:00 and 24:00, so callers can pass a pointer that has
    // left the grid.
    m = std::clamp(m, 0, 1440);
    if (RoundToNearest) m = (m + Resolution / 2) / Resolution * Resolution;
    else m = m / Resolution * Resolution;
    // Hour 24 cannot be encoded, so the end of the day is returned as 1. Rounding can also pass
    // it: 1440 at resolution 7 becomes 1442.
    if (m / 60 >= 24) return 1.0;
    return EncodeTime(m / 60, m % 60, 0, 0);
}

void TQXTimeView::SetRulerMarkMinutes(TQXTVRulerMarkMinutes Value) {
    if (FRulerMarkMinutes == Value) return;
    FRulerMarkMinutes = Value;
    const int oldHeight = FDayHeight;
    CalcDayHeight();
    KeepTopTime(oldHeight);
    if (FOptions.Contains(tvoAutoTimeScaleAdjust)) {
        int m = GetMarksMinutes();
        FSelectResolution = m;
        FItemDragResolution = m;
        FMinItemLength = m;
        FMinWorkingHours = m;
    }
    UpdateVScrollBar();
    FollowEditor();
    Invalidate();
    if (FOnTimeScaleChanged) FOnTimeScaleChanged(this);
}

void TQXTimeView::SetRulerMarkHeight(int Value) {
    // Zero would divide by zero; huge heights overflow the day's height.
    Value = std::clamp(Value, 1, 1000);
    if (FRulerMarkHeight == Value) return;
    FRulerMarkHeight = Value;
    const int oldHeight = FDayHeight;
    CalcDayHeight();
    KeepTopTime(oldHeight);
    CalcDisplay();
    UpdateVScrollBar();
    Invalidate();
}

void TQXTimeView::SetCaptionHeight(int Value) {
    Value = std::clamp(Value, 0, kMaxWindowSide);
    if (FCaptionHeight == Value) return;
    FCaptionHeight = Value;
    CalcDisplay();
    UpdateVScrollBar();
    Invalidate();
}

void TQXTimeView::SetShowTopSpace(bool Value) {
    if (FShowTopSpace == Value) return;
    FShowTopSpace = Value;
    CalcDisplay();
    UpdateVScrollBar();
    Invalidate();
}

void TQXTimeView::SetShowRuler(bool Value) {
    if (FShowRuler == Value) return;
    FShowRuler = Value;
    CalcDisplay();
    if (Live()) Repaint();
}

void TQXTimeView::SetRulerWidth(int Value) {
    Value = std::clamp(Value, 0, kMaxWindowSide);
    if (FRulerWidth == Value) return;
    FRulerWidth = Value;
    CalcDisplay();
    if (Live()) Repaint();
}

void TQXTimeView::SetDaysGapWidth(int Value) {
    Value = std::clamp(Value, 0, kMaxWindowSide);
    if (FDaysGapWidth == Value) return;
    FDaysGapWidth = Value;
    CalcDisplay();
    Invalidate();
}

// Once a layout can run, CalcDisplay replaces this value with the height it works out from the
// all-day rows.
void TQXTimeView::SetTopSpace(int Value) {
    if (FTopSpace == Value) return;
    FTopSpace = Value;
    UpdateVScrollBar();
    CalcDisplay();
    Invalidate();
}

void TQXTimeView::SetBottomSpace(int Value) {
    Value = std::max(Value, 0);
    if (FBottomSpace == Value) return;
    FBottomSpace = Value;
    UpdateVScrollBar();
    CalcDisplay();
    Invalidate();
}

// ---------------------------------------------------------------- layout

void TQXTimeView::CalcDisplay() {
    ++FLayoutEpoch;
    if (!Live() || !HandleAllocated() || FItems->GetUpdateCount() > 0) {
        FLaidOut = false;
        return;
    }
    int x0 = FShowRuler ? FRulerWidth : 0;
    // Single precision, as the columns have always been measured; a window
    // narrower than the ruler leaves the columns empty.
    float w = FDays.empty() ? 0.0f : std::max(0.0f, float(GetClientWidth() - x0) / float(FDays.size()));
    float x = float(x0);
    FAllDayRowsCount = 0;
    for (TQXTimeViewItem* item : FItems->FList) item->AllDayRow = -1;
    for (TQXTimeviewDay* day : FDays) {
        day->Left = Round(x);
        x += w;
        day->Width = Round(x) - day->Left;
        day->CalcItemsDisplay();
        FAllDayRowsCount = std::max(FAllDayRowsCount, day->AllDayCount);
    }
    if (FAllDayRowsCount < 1) FAllDayRowsCount = 1;
    // Set directly: SetTopSpace would lay out again from inside the layout.
    int top = (FAllDayRowsCount + 1) * FRulerMarkHeight;
    if (top != FTopSpace) {
        FTopSpace = top;
        UpdateVScrollBar();
    }
    FollowEditor();
    FLaidOut = true;
}

// A timed item added last to a laid-out view: the columns depend only on
// earlier items, so every other item keeps its own, the day widths and the
// all-day rows stay, and only the newcomer's column on each of its days is
// found, among the items that overlap it.
bool TQXTimeView::LayOutAddedItem(TQXTimeViewItem* Item, uint64_t Epoch) {
    if (!FLaidOut || !Live() || !HandleAllocated() || FItems->GetUpdateCount() > 0) return false;
    if (Item->GetAllDay() || Item->Dragging) return false;
    const TDateTime start = Item->GetStartTime(), end = Item->GetEndTime();
    for (TQXTimeviewDay* day : FDays) {
        // The newcomer is last whatever holes earlier removals left: the
        // list is not closed up for it.
        const std::vector<TQXTimeViewItem*>& list = day->FItems;
        if (list.empty() || list.back() != Item) {
            // Untouched by the addition: an index that held before still does.
            if (day->FByStartEpoch == Epoch) day->FByStartEpoch = ~uint64_t(0) - 1;
            continue;
        }
        const size_t n = list.size();
        const int d = day->GetIndex();
        if (day->FByStartEpoch != Epoch) day->IndexByStart(Item);
        const uint32_t mark = NextColumnMark(n + 1);
        // Whichever starts first, an item overlapping the newcomer ends after
        // start + 1 minute and starts no later than start or before end - 1
        // minute: minutes past that, and minutes whose items all end by
        // then, hold none.
        const TDateTime reach = start + kMinute;
        const size_t from = day->StartMinute(start - day->FLongest);
        const size_t to = day->StartMinute(std::max(start, end - kMinute));
        for (size_t m = from > 0 ? from - 1 : 0; m <= to; ++m) {
            if (!(day->FByStartLatestEnd[m] > reach)) continue;
            for (TQXTimeViewItem* other : day->FByStart[m]) {
                if (other->Dragging || other->GetAllDay()) continue;
                // The pair is judged as the time-ordered sweep would: the one
                // starting first (the earlier one on a tie) is still running.
                bool overlaps = other->GetStartTime() <= start ? Meets(other, Item) : Meets(Item, other);
                if (overlaps) FAddedStamp[size_t(other->DayColumns[d])] = mark;
            }
        }
        size_t c = 0;
        while (c < n && FAddedStamp[c] == mark) ++c;
        if (c == n) c = 0;
        Item->DayColumns[d] = int32_t(c);
        day->ColumnsCount = std::max(day->ColumnsCount, int32_t(c) + 1);
        const size_t minute = day->StartMinute(start);
        day->FByStart[minute].push_back(Item);
        day->FByStartLatestEnd[minute] = std::max(day->FByStartLatestEnd[minute], end);
        day->FLongest = std::max(day->FLongest, end - start);
        day->FByStartEpoch = ~uint64_t(0) - 1;
    }
    // Every index the addition kept up to date holds for the next one.
    for (TQXTimeviewDay* day : FDays)
        if (day->FByStartEpoch == ~uint64_t(0) - 1) day->FByStartEpoch = FLayoutEpoch;
    Item->AllDayRow = -1;
    // More columns narrow the day's other items: an open editor follows its own.
    FollowEditor();
    return true;
}

uint32_t TQXTimeView::NextColumnMark(size_t Columns) {
    if (++FColumnMark == 0) {
        FAddedStamp.assign(FAddedStamp.size(), 0);
        FColumnMark = 1;
    }
    if (FAddedStamp.size() < Columns) FAddedStamp.resize(Columns, 0);
    return FColumnMark;
}

void TQXTimeviewDay::IndexByStart(const TQXTimeViewItem* Except) {
    FByStart.assign(1441, {});
    FByStartLatestEnd.assign(1441, -std::numeric_limits<TDateTime>::infinity());
    FAllDayIndexed.clear();
    FLongest = 0;
    for (TQXTimeViewItem* other : Items()) {
        if (other == Except) continue;
        if (other->GetAllDay()) FAllDayIndexed.push_back(other);
        const size_t minute = StartMinute(other->GetStartTime());
        FByStart[minute].push_back(other);
        FByStartLatestEnd[minute] = std::max(FByStartLatestEnd[minute], other->GetEndTime());
        FLongest = std::max(FLongest, other->GetEndTime() - other->GetStartTime());
    }
}

uint32_t TQXTimeviewDay::PlaceOf(const TQXTimeViewItem* Item) const {
    return *const_cast<TQXTimeViewItem*>(Item)->SlotIn(this);
}

bool TQXTimeView::LayOutLeavingItem(TQXTimeViewItem* Item, const std::vector<TQXTimeviewDay*>& Days) {
    if (!FLaidOut || !Live() || !HandleAllocated() || FItems->GetUpdateCount() > 0) return false;
    if (Item->GetAllDay() || Item->Dragging) return false;
    for (TQXTimeviewDay* day : Days)
        if (day->GetIndex() < 0) return false;
    FLeavingEpoch = FLayoutEpoch;
    for (TQXTimeviewDay* day : Days) day->LayOutWithout(Item, FLeavingEpoch);
    return true;
}

void TQXTimeView::FinishLeaving(const std::vector<TQXTimeviewDay*>& Days) {
    // The indexes kept through the removal hold at the epoch it moved to.
    for (TQXTimeviewDay* day : FDays)
        if (day->FByStartEpoch == FLeavingEpoch) day->FByStartEpoch = FLayoutEpoch;
    for (TQXTimeviewDay* day : Days) {
        const int d = day->GetIndex();
        int32_t columns = 1;
        for (TQXTimeViewItem* item : day->Items()) columns = std::max(columns, item->DayColumns[d] + 1);
        day->ColumnsCount = columns;
    }
    FollowEditor();
    InvalidateDays(Days);
}

// Items that overlap nothing of another run of the time order (a stretch
// that no earlier item still runs into) take their columns from their own
// run alone: the leaving item's run is found around it through the index,
// widened until nothing outside can reach it, and only that run is laid out
// again without it.
void TQXTimeviewDay::LayOutWithout(TQXTimeViewItem* Gone, uint64_t Epoch) {
    if (FByStartEpoch != Epoch) IndexByStart(nullptr);
    FByStartEpoch = Epoch;
    const std::vector<TQXTimeViewItem*>& list = Items();  // places are list indexes from here
    const uint32_t gone = PlaceOf(Gone);
    auto& run = FView->FSorted;
    // Sorted with their starts beside them: the items themselves lie far apart.
    auto& keyed = FView->FKeyed;
    auto minuteTime = [&](size_t M) { return FDate + double(M) / 1440; };
    size_t first = StartMinute(Gone->GetStartTime() - FLongest), last = StartMinute(std::max(Gone->GetStartTime(), Gone->GetEndTime()));
    first = first > 0 ? first - 1 : 0;
    last = std::min<size_t>(last + 1, 1440);
    size_t lo = 0, hi = 0;
    for (size_t step = 60;; step *= 2) {
        keyed.clear();
        for (size_t m = first; m <= last; ++m)
            for (TQXTimeViewItem* other : FByStart[m])
                if (!other->Dragging && !other->GetAllDay()) keyed.emplace_back(other->GetStartTime(), PlaceOf(other));
        std::sort(keyed.begin(), keyed.end());
        run.resize(keyed.size());
        for (size_t i = 0; i < keyed.size(); ++i) run[i] = keyed[i].second;
        // The stretch of the time order holding the leaving item.
        const size_t at = size_t(std::find(run.begin(), run.end(), gone) - run.begin());
        TDateTime end = 0;
        lo = 0;
        hi = run.size();
        for (size_t i = 0; i < run.size(); ++i) {
            if (i > lo && end <= list[run[i]]->GetStartTime() + kMinute) {
                if (i > at) {
                    hi = i;
                    break;
                }
                lo = i;
            }
            end = i == lo ? list[run[i]]->GetEndTime() : std::max(end, list[run[i]]->GetEndTime());
        }
        // Items starting before the window end by then; those after it start too late.
        const bool leftHolds = first == 0 || minuteTime(first) + FLongest <= list[run[lo]]->GetStartTime();
        const bool rightHolds = last == 1440 || end <= minuteTime(last + 1);
        if (leftHolds && rightHolds) break;
        first = first > step ? first - step : 0;
        last = std::min<size_t>(last + step, 1440);
    }
    auto& bucket = FByStart[StartMinute(Gone->GetStartTime())];
    if (auto it = std::find(bucket.begin(), bucket.end(), Gone); it != bucket.end()) bucket.erase(it);
    run.erase(std::remove(run.begin() + ptrdiff_t(lo), run.begin() + ptrdiff_t(hi), gone), run.begin() + ptrdiff_t(hi));
    LayOutRuns(run.data() + lo, hi - 1 - lo);
}

size_t TQXTimeviewDay::StartMinute(TDateTime Time) const {
    if (!(Time > FDate)) return 0;
    return size_t(std::min(1440.0, std::floor((Time - FDate) * 1440)));
}

// A timed item that changed or went: the columns of a day depend only on
// that day's items, and the day widths and all-day rows only on the days and
// the all-day items, so only the days it was and is on are laid out again.
bool TQXTimeView::LayOutChangedDays(const std::vector<TQXTimeviewDay*>& Days) {
    if (!FLaidOut || !Live() || !HandleAllocated() || FItems->GetUpdateCount() > 0) return false;
    for (size_t i = 0; i < Days.size(); ++i) {
        TQXTimeviewDay* day = Days[i];
        if (std::find(Days.begin(), Days.begin() + ptrdiff_t(i), day) != Days.begin() + ptrdiff_t(i)) continue;
        if (day->GetIndex() < 0) return false;
        day->CalcColumns();
    }
    FollowEditor();
    InvalidateDays(Days);
    return true;
}

void TQXTimeView::InvalidateDays(const std::vector<TQXTimeviewDay*>& Days) {
    if (!Live() || FItems->GetUpdateCount() > 0 || !HandleAllocated()) return;
    if (FShowRuler) {
        TRect r(0, 0, FRulerWidth, GetClientHeight());
        InvalidateRect(&r, false);
    }
    for (TQXTimeviewDay* day : Days) day->Invalidate();
}

void TQXTimeviewDay::CalcItemsDisplay() {
    const std::vector<TQXTimeViewItem*>& list = Items();
    AllDayCount = 0;
    for (TQXTimeViewItem* item : list) {
        if (!item->GetAllDay()) continue;
        ++AllDayCount;
        if (item->AllDayRow == -1) item->AllDayRow = FindFreeIndexForItem(item);
    }
    CalcColumns();
}

void TQXTimeviewDay::CalcColumns() {
    const std::vector<TQXTimeViewItem*>& list = Items();
    const size_t n = list.size();
    const int d = GetIndex();
    for (TQXTimeViewItem* item : list) item->DayColumns[d] = 0;
    std::vector<std::vector<TQXTimeViewItem*>>().swap(FByStart);
    std::vector<TDateTime>().swap(FByStartLatestEnd);
    FAllDayIndexed.clear();
    FByStartEpoch = ~uint64_t(0);
    ColumnsCount = 1;
    if (n < 2) return;

    // The greedy assignment runs in list order: each item takes the lowest
    // column no earlier overlapping item holds. Nothing per pair is kept, so
    // the memory grows with the items alone.
    auto& timed = FView->FTimed;
    timed.clear();
    bool inTimeOrder = true;
    for (size_t k = 0; k < n; ++k) {
        if (list[k]->Dragging || list[k]->GetAllDay()) continue;
        if (!timed.empty() && list[k]->GetStartTime() < list[timed.back()]->GetStartTime()) inTimeOrder = false;
        timed.push_back(uint32_t(k));
    }
    if (inTimeOrder) {
        CalcColumnsInTimeOrder(timed.data(), timed.size());
        return;
    }
    auto& sorted = FView->FSorted;
    sorted.assign(timed.begin(), timed.end());
    std::sort(sorted.begin(), sorted.end(), [&](uint32_t a, uint32_t b) {
        TDateTime sa = list[a]->GetStartTime(), sb = list[b]->GetStartTime();
        return sa < sb || (sa == sb && a < b);
    });
    LayOutRuns(sorted.data(), sorted.size());
}

// Items that overlap no item of another run of the time order cannot take
// columns from it: each run where no earlier item is still running is laid
// out alone, by the sweep when its own items came in time order.
void TQXTimeviewDay::LayOutRuns(const uint32_t* Sorted, size_t Count) {
    const std::vector<TQXTimeViewItem*>& list = Items();
    // The marks of a run are its list indexes: none is left from before.
    FView->FColumnStamp.assign(list.size() + 1, 0);
    size_t from = 0;
    bool runInOrder = true;
    TDateTime runEnd = 0;
    for (size_t i = 0; i <= Count; ++i) {
        if (i == Count || (i > from && runEnd <= list[Sorted[i]]->GetStartTime() + kMinute)) {
            if (runInOrder) CalcColumnsInTimeOrder(Sorted + from, i - from);
            else CalcColumnsInAnyOrder(Sorted + from, i - from);
            if (i == Count) break;
            from = i;
            runInOrder = true;
        }
        if (i > from && Sorted[i] < Sorted[i - 1]) runInOrder = false;
        TDateTime e = list[Sorted[i]]->GetEndTime();
        runEnd = i == from ? e : std::max(runEnd, e);
    }
}

// The items were attached in time order, so list order is sweep order: the
// earlier overlapping items of the next one are among those still running.
// When all of those overlap it (the usual case, checked against the earliest
// end) the lowest column none of them holds comes from a heap of freed
// columns; otherwise the running items are looked at one by one.
void TQXTimeviewDay::CalcColumnsInTimeOrder(const uint32_t* Order, size_t Count) {
    const std::vector<TQXTimeViewItem*>& list = Items();
    const size_t n = Count;
    const int d = GetIndex();
    TQXTimeView* v = FView;
    auto endsLater = [&](uint32_t a, uint32_t b) { return list[a]->GetEndTime() > list[b]->GetEndTime(); };
    auto& running = v->FRunning;
    auto& holders = v->FColumnHolders;
    auto& freed = v->FFreeColumns;
    auto& stamp = v->FColumnStamp;
    running.clear();
    freed.clear();
    holders.assign(n, 0);
    stamp.assign(n + 1, 0);
    uint32_t fresh = 0;  // columns from here on were never held
    for (const uint32_t* at = Order; at != Order + Count; ++at) {
        const uint32_t q = *at;
        TQXTimeViewItem* item = list[q];
        TDateTime start = item->GetStartTime(), end = item->GetEndTime();
        while (!running.empty() && list[running.front()]->GetEndTime() <= start + kMinute) {
            std::pop_heap(running.begin(), running.end(), endsLater);
            uint32_t c = uint32_t(list[running.back()]->DayColumns[d]);
            running.pop_back();
            if (--holders[c] == 0) {
                freed.push_back(c);
                std::push_heap(freed.begin(), freed.end(), std::greater<uint32_t>());
            }
        }
        uint32_t c;
        if (running.empty() || (end > start + kMinute && start < list[running.front()]->GetEndTime() - kMinute)) {
            while (!freed.empty() && holders[freed.front()] != 0) {
                std::pop_heap(freed.begin(), freed.end(), std::greater<uint32_t>());
                freed.pop_back();
            }
            if (!freed.empty()) {
                c = freed.front();
                std::pop_heap(freed.begin(), freed.end(), std::greater<uint32_t>());
                freed.pop_back();
            } else {
                c = fresh;
            }
        } else {
            const uint32_t mark = q + 1;
            for (uint32_t p : running)
                if (Overlap(list[p], item)) stamp[size_t(list[p]->DayColumns[d])] = mark;
            c = 0;
            while (c < n && stamp[c] == mark) ++c;
            if (c == n) c = 0;
        }
        if (c >= fresh) fresh = c + 1;
        ++holders[c];
        item->DayColumns[d] = int32_t(c);
        ColumnsCount = std::max(ColumnsCount, int32_t(c) + 1);
        running.push_back(q);
        std::push_heap(running.begin(), running.end(), endsLater);
    }
}

// Attached out of time order: the earlier overlapping items of each one are
// found around its place in time order, backwards as far as an earlier item
// may still run (the running maximum of the ends says where to stop) and
// forwards until the starts pass its end.
void TQXTimeviewDay::CalcColumnsInAnyOrder(const uint32_t* Sorted, size_t Count) {
    const std::vector<TQXTimeViewItem*>& list = Items();
    const size_t n = list.size();
    const int d = GetIndex();
    TQXTimeView* v = FView;
    auto& timed = v->FRunning;  // the run in list order
    timed.assign(Sorted, Sorted + Count);
    std::sort(timed.begin(), timed.end());
    const uint32_t* sorted = Sorted;
    auto& place = v->FColumnHolders;  // list index -> place in time order
    if (place.size() < n) place.resize(n);
    auto& maxEnd = v->FMaxEnds;
    maxEnd.resize(Count);
    for (size_t i = 0; i < Count; ++i) {
        place[sorted[i]] = uint32_t(i);
        TDateTime e = list[sorted[i]]->GetEndTime();
        maxEnd[i] = i == 0 ? e : std::max(maxEnd[i - 1], e);
    }
    // Marks are list indexes plus one: another run's never match.
    auto& stamp = v->FColumnStamp;
    stamp.resize(n + 1, 0);
    for (uint32_t k : timed) {
        TQXTimeViewItem* item = list[k];
        const TDateTime start = item->GetStartTime(), end = item->GetEndTime();
        const uint32_t mark = k + 1;
        const size_t at = place[k];
        for (size_t i = at; i-- > 0;) {
            if (maxEnd[i] <= start + kMinute) break;
            uint32_t a = sorted[i];
            if (a < k && list[a]->GetEndTime() > start + kMinute && Overlap(list[a], item))
                stamp[size_t(list[a]->DayColumns[d])] = mark;
        }
        for (size_t j = at + 1; j < Count; ++j) {
            uint32_t b = sorted[j];
            if (!(end > list[b]->GetStartTime() + kMinute)) break;
            if (b < k && Overlap(item, list[b])) stamp[size_t(list[b]->DayColumns[d])] = mark;
        }
        size_t c = 0;
        while (c < n && stamp[c] == mark) ++c;
        if (c == n) c = 0;
        item->DayColumns[d] = int32_t(c);
        ColumnsCount = std::max(ColumnsCount, int32_t(c) + 1);
    }
}

size_t TQXTimeView::GetLayoutScratchBytes() const {
    return FTimed.capacity() * sizeof(uint32_t) + FRunning.capacity() * sizeof(uint32_t) +
           FColumnHolders.capacity() * sizeof(uint32_t) + FFreeColumns.capacity() * sizeof(uint32_t) +
           FColumnStamp.capacity() * sizeof(uint32_t) + FAddedStamp.capacity() * sizeof(uint32_t) + FMaxEnds.capacity() * sizeof(TDateTime) +
           FSorted.capacity() * sizeof(uint32_t) + FKeyed.capacity() * sizeof(FKeyed[0]);
}

// Returns the lowest gap: rows 0 and 2 taken give 1, none taken gives 0. Items still without a row
// are passed over, so those earlier in the list choose first.
int TQXTimeviewDay::FindFreeIndexForItem(TQXTimeViewItem* Item) const {
    std::vector<bool> used;
    for (TQXTimeViewItem* other : Items()) {
        if (other == Item || !other->GetAllDay() || other->AllDayRow < 0) continue;
        if (size_t(other->AllDayRow) >= used.size()) used.resize(size_t(other->AllDayRow) + 1);
        used[size_t(other->AllDayRow)] = true;
    }
    size_t r = 0;
    while (r < used.size() && used[r]) ++r;
    return int(r);
}

TRect TQXTimeviewDay::GetItemRect(TQXTimeViewItem* Item) const {
    TQXTimeView* v = FView;
    if (!v || !Item || !v->Owns(Item) || !v->HandleAllocated()) return TRect();
    const int gw = v->FDaysGapWidth;
    const bool cover = v->FOptions.Contains(tvoShowDaysGapCover);
    // The bar is the same whichever of its days is asked, and it ignores the scroll offset. With
    // caption and mark heights of 20, row 1 runs from 42 to 60.
    if (Item->GetAllDay()) {
        TQXTimeviewDay* first = Item->GetFirstAppearingDay();
        TQXTimeviewDay* last = Item->GetLastAppearingDay();
        if (!first || !last) return TRect();
        int h = v->FRulerMarkHeight, ch = v->FCaptionHeight;
        return TRect(first->Left + 3, ch + h * Item->AllDayRow + 2, last->Left + last->Width - 2,
                     ch + h * (Item->AllDayRow + 1));
    }
    // The item is cut to this day. One ending exactly at the next midnight fails the second test
    // and gets 1, where its time of day would be 0 and put the bottom above the top.
    TDateTime s = Item->GetStartTime() >= FDate ? TimeOfDay(Item->GetStartTime()) : 0;
    TDateTime e = Item->GetEndTime() < FDate + 1 ? TimeOfDay(Item->GetEndTime()) : 1;
    TRect r;
    r.Top = v->TimeToPos(s, 1);
    r.Bottom = v->TimeToPos(e, 1);
    // A dragged item has no column of its own and spans the whole day.
    if (Item->Dragging) {
        r.Left = Left + (cover ? gw - 1 : 0);
        r.Right = Left + Width - gw;
        return r;
    }
    float cw = float(Width) / float(std::max(ColumnsCount, 1));
    int d = GetIndex();
    // A day that is not among the view's days has no index to look up, so column 0 is used.
    int c = d >= 0 ? Item->DayColumns[d] : 0;
    r.Left = Left + Round(double(float(c) * cw)) + (cover ? gw - 1 : 0);
    r.Right = Left + Round(double(float(c + 1) * cw)) - gw;
    return r;
}

TRect TQXTimeviewDay::GetItemsRect() const {
    TRect result;
    if (!FView || !FView->HandleAllocated()) return result;
    // An all-day item contributes its full bar, so the result can reach beyond this day's column.
    for (TQXTimeViewItem* item : Items()) UnionRect(result, result, GetItemRect(item));
    return result;
}

TQXTimeViewItem* TQXTimeviewDay::GetItemAt(int X, int Y) const {
    if (!FView) return nullptr;
    // The grid's top line itself belongs to the all-day band, the same split
    // HandleDraggingItemBody makes.
    bool allDayBand = Y <= FView->GetGridTop();
    for (TQXTimeViewItem* item : Items()) {
        if (item->GetAllDay() != allDayBand) continue;
        TRect r = GetItemRect(item);
        // Hits count up to 4 pixels above and below the item. Where the margins of two items meet,
        // the one earlier in the list wins.
        r.Top -= 4;
        r.Bottom += 4;
        if (PtInRect(r, TPoint(X, Y))) return item;
    }
    return nullptr;
}

// Null comes back only when there are no days; a pointer left or right of the columns gets the
// first or last day. On an edge shared by two days the left one wins.
TQXTimeviewDay* TQXTimeView::GetOverDay(int X, int) const {
    if (FDays.empty()) return nullptr;
    int x0 = FShowRuler ? FRulerWidth : 0;
    if (X < x0) return FDays.front();
    if (X >= const_cast<TQXTimeView*>(this)->GetClientWidth()) return FDays.back();
    for (TQXTimeviewDay* day : FDays)
        if (day->Left <= X && X <= day->Left + day->Width) return day;
    return FDays.back();
}

// ---------------------------------------------------------------- scrolling

void TQXTimeView::UpdateVScrollBar() {
    if (!Live() || !HandleAllocated()) return;
    int v = GetClientHeight() - GetGridTop();
    TScrollInfo info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    // Windows lets the thumb travel to nMax - nPage + 1. With a day of 960 and 400 visible, a page
    // of 401 gives 560, which is what MaxScrollPosition returns.
    info.nPage = uint32_t(std::max(v + 1, 0));
    if (v < FDayHeight) {
        info.nMax = FDayHeight;
        FVScrollOffset = std::min(FVScrollOffset, FDayHeight);
    } else {
        info.nMax = 0;
        FVScrollOffset = 0;
    }
    SetScrollInfo(this, SB_VERT, info, true);
    // Brings the offset within the new limit, which the minimum above does not do in full.
    SetVScrollPosition(FVScrollOffset);
}

int TQXTimeView::MaxScrollPosition() {
    int v = GetClientHeight() - GetGridTop();
    return v < FDayHeight ? FDayHeight - v : 0;
}

int TQXTimeView::GetVScrollPosition() const {
    return HandleAllocated() ? GetScrollPos(const_cast<TQXTimeView*>(this), SB_VERT) : FScrollPosition;
}

void TQXTimeView::SetVScrollPosition(int Value) {
    int p = std::max(Value, 0);
    // Without a window the position waits for the first scroll bar update.
    if (HandleAllocated()) p = std::min(p, MaxScrollPosition());
    int offset = FSmoothScroll ? p : FRulerMarkHeight * (p / FRulerMarkHeight);
    FScrollPosition = p;
    if (offset != FVScrollOffset) {
        FVScrollOffset = offset;
        FollowEditor();
        Invalidate();
    }
    if (HandleAllocated() && p != GetScrollPos(this, SB_VERT)) SetScrollPos(this, SB_VERT, p, true);
}

// A new time scale keeps the time at the top of the grid where it was; the
// scroll bar takes the new position when it is next updated.
void TQXTimeView::KeepTopTime(int OldDayHeight) {
    if (OldDayHeight <= 0 || OldDayHeight == FDayHeight) return;
    const int p = Round(double(GetVScrollPosition()) * FDayHeight / OldDayHeight);
    FScrollPosition = p;
    FVScrollOffset = FSmoothScroll ? p : FRulerMarkHeight * (p / FRulerMarkHeight);
}

void TQXTimeView::ScrollBy(int Delta) { SetVScrollPosition(GetVScrollPosition() + Delta); }

void TQXTimeView::WMVScroll(TMessage& Message) {
    if (CanFocus()) SetFocus();
    // The editor is a child window placed at the item's old position, so its text is accepted and
    // it is closed before the grid moves.
    HideItemEditor(true);
    int code = LoWord(Message.WParam);
    // The message holds 16 bits of the position; the track position holds
    // all of them.
    int pos = HiWord(Message.WParam);
    TScrollInfo info;
    info.fMask = SIF_TRACKPOS;
    // Position 70000 arrives in the message as 4464. The full value is used only when its low 16
    // bits agree with the message.
    if (GetScrollInfo(this, SB_VERT, info) && uint16_t(info.nTrackPos) == uint16_t(pos)) pos = info.nTrackPos;
    switch (code) {
    case SB_LINEUP: SetVScrollPosition(FVScrollOffset - FRulerMarkHeight); break;
    case SB_LINEDOWN: SetVScrollPosition(FVScrollOffset + FRulerMarkHeight); break;
    case SB_PAGEUP: SetVScrollPosition(FVScrollOffset - 3 * FRulerMarkHeight); break;
    case SB_PAGEDOWN: SetVScrollPosition(FVScrollOffset + 3 * FRulerMarkHeight); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: SetVScrollPosition(pos); break;
    case SB_TOP: SetVScrollPosition(0); break;
    case SB_BOTTOM: SetVScrollPosition(FDayHeight + FCaptionHeight + GetTopSpace() - GetClientHeight()); break;
    default: break;
    }
}

void TQXTimeView::WMSize(TMessage& Message) {
    TCustomControl::WMSize(Message);
    UpdateVScrollBar();
    CalcDisplay();
}

void TQXTimeView::ShowTime(TDateTime Time) {
    // Without this test, a NaN or an infinity would scroll to one end of the day.
    if (!std::isfinite(Time)) return;
    SetVScrollPosition(Round(double(MinutesOf(Time)) * FDayHeight / 1440));
}

void TQXTimeView::ScrollInView(TQXTimeViewItem* Item, TQXTimeviewDay* Day) {
    if (!Item || !Day || Item->GetAllDay()) return;
    TRect r = Day->GetItemRect(Item);
    int g = GetGridTop(), h = GetClientHeight();
    // An item taller than the window is aligned by its top, so that its start shows; otherwise the
    // view moves just far enough.
    if (r.Top < g) ScrollBy(r.Top - g);
    else if (r.Bottom > h) ScrollBy(r.Height() > h ? r.Top - g : r.Bottom - h);
}

// ---------------------------------------------------------------- auto-scrolling

void TQXTimeView::HandleAutoScrolling(int, int Y) {
    int h = FRulerMarkHeight;
    // The zones reach half a mark inside the grid. With mark height 20, grid top 60 and client
    // height 500, scrolling starts above 70 and below 490.
    int direction = Y > GetClientHeight() - h / 2 ? 1 : Y < GetGridTop() + h / 2 ? -1 : 0;
    if (direction == 0) {
        KillAutoScrolling();
        return;
    }
    // Stored even while the timer runs, so a pointer that changes sides reverses the next tick.
    FAutoScrollDirection = direction;
    if (FAutoScrolling || !HandleAllocated()) return;
    // The first step is taken at once and the timer does the rest. Later mouse moves return above,
    // so they do not speed up the scrolling.
    ScrollBy(direction * h);
    FAutoScrolling = SetTimer(this, kAutoScrollTimer, kAutoScrollPeriod);
}

void TQXTimeView::KillAutoScrolling() {
    if (FAutoScrolling && HandleAllocated()) KillTimer(this, kAutoScrollTimer);
    FAutoScrolling = false;
}

void TQXTimeView::WMTimer(TMessage& Message) {
    TCustomControl::WMTimer(Message);
    if (Message.WParam == kEditTimer) {
        EditTimerTick();
        return;
    }
    if (Message.WParam != kAutoScrollTimer) return;
    // A tick already queued when the timer was stopped can still arrive; it must not scroll.
    if (!FAutoScrolling) {
        KillTimer(this, kAutoScrollTimer);
        return;
    }
    // Scrolling comes before the drag step, so that the step reads times from the new offset. The
    // pointer may be resting with no mouse messages coming, so its position is fetched here.
    ScrollBy(FAutoScrollDirection * FRulerMarkHeight);
    TPoint p;
    GetCursorPos(p);
    p = ScreenToClient(p);
    if (!AutoScrollStep(p.X, p.Y)) KillAutoScrolling();
}
