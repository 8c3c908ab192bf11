// Items and their collection, the days, and the view's date range.
#include "qxtimeview.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps a two-way link between items and the days they fall on: each item holds pairs of day and
// position, and each day holds the item pointers at those positions. Adding, retiming or
// destroying an item updates both sides first, then lays out just the affected days where the view
// can do so, or the whole view otherwise. Changing the set of days goes the other way, matching
// the items to the new days before the layout. The collection's update count holds back the layout
// of single changes until the outermost bracket closes. Dates are day counts with the time as the
// fraction, and a day covers its midnight up to, but not including, the next.
[[noreturn]] void IndexError() { throw Exception("Index out of range"); }
[[noreturn]] void DateError() { throw Exception("Invalid date"); }

// 31 December 9999, the last date the platform encodes.
constexpr TDateTime kLastDate = 2958465;

// The finite test turns away NaN and infinities. Times on the last day still pass: 2958465.75 is
// valid, 2958466 is not.
bool ValidDate(TDateTime D) { return std::isfinite(D) && D >= 0 && D < kLastDate + 1; }


}  // namespace

// ---------------------------------------------------------------- TQXTimeViewItem

namespace {
// An item's times until it is given its own.
const TDateTime kDefaultStart = EncodeTime(8, 0, 0, 0), kDefaultEnd = EncodeTime(10, 0, 0, 0);
}  // namespace

// A new item knows its collection but is in no list yet; AddObject lists it and sets FAttached.
// Until then the setters store values without touching the view.
TQXTimeViewItem::TQXTimeViewItem(TQXTimeViewItems* AOwner)
    : FOwner(AOwner), FStartTime(kDefaultStart), FEndTime(kDefaultEnd) {}

// Undoes the links in a fixed order: the view forgets the item, the days drop it, the collection
// unlinks it, and only then is the view laid out again, so that the layout no longer meets it.
TQXTimeViewItem::~TQXTimeViewItem() {
    // Set before any handler can run, so that a nested Delete does nothing and a nested Clear
    // passes over this item.
    FDestroying = true;
    TQXTimeViewItemDragObject::ItemGone(this);
    if (!FAttached || !FOwner) return;
    TQXTimeView* view = FOwner->FView;
    // A destructor must not throw: a failing handler cannot stop the deletion.
    if (view) {
        try {
            view->ForgetItem(this);
        } catch (...) {
        }
        // Has its own try block, so an exception from ForgetItem does not skip this call.
        try {
            view->Delete(this);
        } catch (...) {
        }
    }
    // Only a laid-out view outside an update bracket lays out the days alone:
    // a clear or a load frees its items without gathering them.
    std::vector<TQXTimeviewDay*> days;
    // The days are gathered here because DeleteFromDays empties FSlots, and afterwards nothing
    // would tell which days had held the item.
    const bool timed = !FAllDay && !Dragging && view && view->FLaidOut && FOwner->GetUpdateCount() == 0;
    if (timed)
        for (auto& slot : FSlots) days.push_back(const_cast<TQXTimeviewDay*>(slot.first));
    // Its days are laid out without it while it still holds its places.
    const bool alone = timed && view->LayOutLeavingItem(this, days);
    // Must run while FAttached is still true, as DeleteFromDays returns at once for an unattached
    // item.
    DeleteFromDays();
    FOwner->Remove(this);
    FAttached = false;
    if (view && view->Live()) {
        if (alone) {
            view->FinishLeaving(days);
            return;
        }
        // When the days were not laid out ahead of the removal, they are tried again now that the
        // item is gone; the full layout below is the last resort.
        if (timed && view->LayOutChangedDays(days)) return;
        view->CalcDisplay();
        view->Invalidate();
    }
}

// Does nothing once destruction has begun, so a handler that deletes the item again cannot free it
// twice.
void TQXTimeViewItem::Delete() {
    if (!FDestroying) FreeObject(this);
}

TQXTimeView* TQXTimeViewItem::GetTimeView() const { return FOwner ? FOwner->FView : nullptr; }

// Brings days and layout in line after a change of times or kind. The partial layout needs the
// days the item left as well as those it joined, so slots are gathered both before and after
// reattaching. An item moved from day 100 to day 101 yields both; one that stays on day 100 yields
// that day twice.
void TQXTimeViewItem::Changed(bool TimesOnly) {
    if (!FAttached) return;
    if (TQXTimeView* view = GetTimeView()) ++view->FLayoutEpoch;
    std::vector<TQXTimeviewDay*> days;
    TQXTimeView* owner = GetTimeView();
    const bool timed = TimesOnly && !FAllDay && !Dragging && owner && owner->FLaidOut &&
                       FOwner->GetUpdateCount() == 0;
    if (timed)
        for (auto& slot : FSlots) days.push_back(const_cast<TQXTimeviewDay*>(slot.first));
    // Runs even when no layout follows, so the day lists match the item's times inside an update
    // bracket too.
    ReattachToDays();
    if (TQXTimeView* view = GetTimeView(); view && view->Live()) {
        if (timed) {
            for (auto& slot : FSlots) days.push_back(const_cast<TQXTimeviewDay*>(slot.first));
            if (view->LayOutChangedDays(days)) return;
        }
        view->CalcDisplay();
        view->Invalidate();
    }
}

// For changes that affect neither the item's days nor its place: the view is redrawn without a new
// layout.
void TQXTimeViewItem::Repaint() {
    if (!FAttached) return;
    if (TQXTimeView* view = GetTimeView(); view && view->Live()) view->Invalidate();
}

// Non-finite times are ignored: they would reach an integer conversion when drawn.
void TQXTimeViewItem::SetStartTime(TDateTime Value) {
    // A start at or past the current end is dropped silently. To move an 8:00 to 10:00 item to
    // 11:00 to 12:00, set both times at once with SetStartEnd; setting the start first would be
    // ignored.
    if (!std::isfinite(Value) || Value == FStartTime || Value >= FEndTime) return;
    FStartTime = Value;
    Changed(true);
}

void TQXTimeViewItem::SetEndTime(TDateTime Value) {
    if (!std::isfinite(Value) || Value == FEndTime || Value <= FStartTime) return;
    FEndTime = Value;
    Changed(true);
}

// Checks the two new times against each other, not against the old ones, and causes one layout
// instead of two.
void TQXTimeViewItem::SetStartEnd(TDateTime StartTime, TDateTime EndTime) {
    if (!std::isfinite(StartTime) || !std::isfinite(EndTime)) return;
    if ((StartTime == FStartTime && EndTime == FEndTime) || StartTime >= EndTime) return;
    FStartTime = StartTime;
    FEndTime = EndTime;
    Changed(true);
}

// Keeps the start and moves the end, so SetEndTime does the storing and the layout.
void TQXTimeViewItem::SetDuration(TDateTime Value) {
    if (!std::isfinite(Value) || Value == GetDuration() || Value <= 0) return;
    SetEndTime(FStartTime + Value);
}

// The duration is read before either time changes, so the item keeps its length: 9:00 to 10:30
// moved to 14:00 ends at 15:30.
void TQXTimeViewItem::MoveTo(TDateTime NewStart) {
    if (!std::isfinite(NewStart) || NewStart == FStartTime) return;
    SetStartEnd(NewStart, NewStart + GetDuration());
}

void TQXTimeViewItem::SetCaption(const std::string& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    Repaint();
}

void TQXTimeViewItem::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    if (!FAttached) return;
    if (TQXTimeView* view = GetTimeView()) view->ItemColorChanged(this);
    Repaint();
}

void TQXTimeViewItem::SetAllDay(bool Value) {
    if (FAllDay == Value) return;
    FAllDay = Value;
    Changed();
}

void TQXTimeViewItem::SetAllDayColor(TColor Value) {
    if (FAllDayColor == Value) return;
    FAllDayColor = Value;
    Repaint();
}

void TQXTimeViewItem::SetPrivateItem(bool Value) {
    if (FPrivateItem == Value) return;
    FPrivateItem = Value;
    Repaint();
}

void TQXTimeViewItem::SetShowReminder(bool Value) {
    if (FShowReminder == Value) return;
    FShowReminder = Value;
    Repaint();
}

// Both comparisons are strict, so touching a midnight does not count. For day 100, an item from
// 99.9 to 100.0 is not on it, nor is one starting at 101.0, while one from 99.9 to 100.1 is on
// days 99 and 100.
bool TQXTimeViewItem::AppearsOnDay(TDateTime Date) const { return Date + 1 > FStartTime && Date < FEndTime; }

// Searches the shown days in the view's order and gives null when the item falls on none of them.
TQXTimeviewDay* TQXTimeViewItem::GetFirstAppearingDay() const {
    if (TQXTimeView* view = GetTimeView())
        for (TQXTimeviewDay* day : view->FDays)
            if (AppearsOnDay(day->GetDate())) return day;
    return nullptr;
}

TQXTimeviewDay* TQXTimeViewItem::GetLastAppearingDay() const {
    if (TQXTimeView* view = GetTimeView())
        for (auto it = view->FDays.rbegin(); it != view->FDays.rend(); ++it)
            if (AppearsOnDay((*it)->GetDate())) return *it;
    return nullptr;
}

bool TQXTimeViewItem::GetPrivateImageExists() const {
    TQXTimeView* view = GetTimeView();
    return FAttached && view && view->HasImage(view->GetPrivateImageIndex()) && FPrivateItem;
}

bool TQXTimeViewItem::GetReminderImageExists() const {
    TQXTimeView* view = GetTimeView();
    return FAttached && view && view->HasImage(view->GetReminderImageIndex()) && FShowReminder;
}

bool TQXTimeViewItem::GetEdited() const {
    TQXTimeView* view = GetTimeView();
    return FAttached && view && view->FEditedItem == this;
}

bool TQXTimeViewItem::GetSelected() const {
    TQXTimeView* view = GetTimeView();
    return FAttached && view && view->FSelectedItem == this;
}

// Compares caption, data, colour, times, the all-day flag and the reminder flag. Assign copies
// more than this, so equal items may still differ in, say, their user text or privacy. FData is
// compared as a pointer, not by what it points to.
bool TQXTimeViewItem::IsEqual(TQXTimeViewItem* Other) const {
    return Other && FCaption == Other->FCaption && FData == Other->FData && FColor == Other->FColor &&
           FStartTime == Other->FStartTime && FEndTime == Other->FEndTime && FAllDay == Other->FAllDay &&
           FShowReminder == Other->FShowReminder;
}

// Writes the fields directly and calls Changed once, so the pair of times is never checked against
// a half-copied state and there is one layout for the whole copy. The owner, the attachment and
// the day slots stay this item's own.
void TQXTimeViewItem::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TQXTimeViewItem*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    std::copy(std::begin(s->DayColumns), std::end(s->DayColumns), std::begin(DayColumns));
    UserIndex = s->UserIndex;
    FCaption = s->FCaption;
    FColor = s->FColor;
    FStartTime = s->FStartTime;
    FEndTime = s->FEndTime;
    FData = s->FData;
    FAllDay = s->FAllDay;
    FAllDayColor = s->FAllDayColor;
    FShowReminder = s->FShowReminder;
    FPrivateItem = s->FPrivateItem;
    UserText = s->UserText;
    UserFlag = s->UserFlag;
    Changed();
}

bool TQXTimeViewItem::Edit(TQXTimeviewDay* Day) {
    TQXTimeView* view = GetTimeView();
    return view ? view->EditItem(this, Day) : false;
}

// Only the editor of this item: another item's stays open.
void TQXTimeViewItem::EndEdit(bool Accept) {
    if (GetEdited()) GetTimeView()->HideItemEditor(Accept);
}

// Finds the item's position in the day's list, or null when it is not on that day. The pointer
// leads into FSlots, so it must not be used after a slot is added or dropped.
uint32_t* TQXTimeViewItem::SlotIn(const TQXTimeviewDay* Day) {
    for (auto& slot : FSlots)
        if (slot.first == Day) return &slot.second;
    return nullptr;
}

// Fills the gap with the last pair, so the order of FSlots means nothing and must not be relied
// on.
void TQXTimeViewItem::DropSlot(const TQXTimeviewDay* Day) {
    for (auto& slot : FSlots)
        if (slot.first == Day) {
            slot = FSlots.back();
            FSlots.pop_back();
            return;
        }
}

// Applies only the differences: a day that still shows the item keeps it at its old position, and
// days are appended to or removed from where needed. Append does not look for duplicates, so the
// listed test here is what keeps an item from being on a day twice. All-day items are listed like
// the others.
void TQXTimeViewItem::ReattachToDays() {
    if (!FAttached) return;
    TQXTimeView* view = GetTimeView();
    if (!view) return;
    for (TQXTimeviewDay* day : view->FDays) {
        const TDateTime date = day->GetDate();
        bool appears = date + 1 > FStartTime && date < FEndTime;
        bool listed = !FSlots.empty() && SlotIn(day) != nullptr;
        if (appears && !listed) day->Append(this);
        else if (!appears && listed) day->Remove(this);
    }
}

// Ends because Remove drops the slot it was called for, shortening FSlots by one each time. Going
// by slots instead of the view's days also reaches a day that is no longer shown.
void TQXTimeViewItem::DeleteFromDays() {
    if (!FAttached) return;
    while (!FSlots.empty()) const_cast<TQXTimeviewDay*>(FSlots.back().first)->Remove(this);
}

// ---------------------------------------------------------------- TQXTimeViewItems

TQXTimeViewItems::TQXTimeViewItems(TQXTimeView* AView) : FView(AView) {}

// Must clear here, while the list still exists, because each item's destructor calls back into
// Remove.
TQXTimeViewItems::~TQXTimeViewItems() { Clear(); }

TPersistent* TQXTimeViewItems::GetOwner() { return FView; }

HWND TQXTimeViewItems::GetHandle() const { return FView ? FView->GetHandle() : nullptr; }

// Creates, lists and places an item that the collection then owns. The times are checked before
// the allocation, so a rejected call leaves nothing behind.
TQXTimeViewItem* TQXTimeViewItems::AddObject(const std::string& Caption, TDateTime StartTime, TDateTime EndTime,
                                             bool AllDay, void* Data) {
    if (!std::isfinite(StartTime) || !std::isfinite(EndTime) || StartTime < 0 || EndTime < 0)
        throw Exception("Invalid time range");
    auto* item = new TQXTimeViewItem(this);
    // Read before the item is placed, so that LayOutAddedItem is given the epoch from before this
    // addition.
    const uint64_t epoch = FView ? FView->FLayoutEpoch : 0;
    FList.push_back(item);
    item->FAttached = true;
    // The fields are set directly because the setters would compare against the default times: a
    // start of 45000.4 lies past the default end of about 0.417 and would be ignored.
    item->FCaption = Caption;
    item->FStartTime = StartTime;
    item->FEndTime = EndTime;
    item->FAllDay = AllDay;
    item->FData = Data;
    item->ReattachToDays();
    if (FView && FView->Live()) {
        FView->ItemsChanged();
        if (FView->LayOutAddedItem(item, epoch)) {
            std::vector<TQXTimeviewDay*> days;
            for (auto& slot : item->FSlots) days.push_back(const_cast<TQXTimeviewDay*>(slot.first));
            FView->InvalidateDays(days);
        } else {
            FView->CalcDisplay();
            FView->Invalidate();
        }
    }
    return item;
}

TQXTimeViewItem* TQXTimeViewItems::Add(const std::string& Caption, TDateTime StartTime, TDateTime EndTime,
                                       bool AllDay) {
    return AddObject(Caption, StartTime, EndTime, AllDay, nullptr);
}

// Null is ignored, while an item of another collection, or one not attached, raises an error
// instead of being freed.
void TQXTimeViewItems::Delete(TQXTimeViewItem* Item) {
    if (!Item) return;
    if (Item->FOwner != this || !Item->FAttached) IndexError();
    Item->Delete();
}

// Only unlinks the item and does not free it; the item's destructor calls this as part of its own
// cleanup.
void TQXTimeViewItems::Remove(TQXTimeViewItem* Item) {
    // Clearing takes the items from the front, so that end is looked at first.
    if (!FList.empty() && FList.front() == Item) FList.pop_front();
    else if (!FList.empty() && FList.back() == Item) FList.pop_back();
    else if (auto it = std::find(FList.begin(), FList.end(), Item); it != FList.end()) FList.erase(it);
    if (FView) FView->ItemsChanged();
}

void TQXTimeViewItems::Clear() {
    TQXTimeViewItems::TUpdateScope update(this);
    // Items already being destroyed (a handler clearing from OnDeletion) are
    // left to their own destruction.
    size_t i = 0;
    // The size is read anew on each pass, since freeing an item shortens the list. With A being
    // destroyed and B and C after it, A moves i to 1, B is freed, C slides into position 1 and is
    // freed next, and the loop ends with only A left.
    while (i < FList.size()) {
        TQXTimeViewItem* item = FList[i];
        if (item->FDestroying) ++i;
        else FreeObject(item);
    }
}

void TQXTimeViewItems::BeginUpdate() { ++FUpdateCount; }

// Only the call that brings the count to zero lays out and redraws. An extra call without a
// matching BeginUpdate is ignored, so the count cannot wrap below zero.
void TQXTimeViewItems::EndUpdate() {
    if (FUpdateCount == 0) return;
    if (--FUpdateCount > 0) return;
    if (FView && FView->Live()) {
        FView->CalcDisplay();
        FView->Invalidate();
    }
}

TQXTimeViewItem* TQXTimeViewItems::GetItem(int Index) const {
    if (Index < 0 || Index >= GetCount()) TList::Error(Index);
    return FList[size_t(Index)];
}

// Copies the contents of Item into the item already at Index; the caller's object is not put in
// the list.
void TQXTimeViewItems::SetItem(int Index, TQXTimeViewItem* Item) { GetItem(Index)->Assign(Item); }

void TQXTimeViewItems::ReattachToDays() {
    for (TQXTimeViewItem* item : FList) item->ReattachToDays();
}

// ---------------------------------------------------------------- TQXTimeviewDay

TQXTimeviewDay::TQXTimeviewDay(TQXTimeView* AView)
    : FView(AView), FBeginWork(EncodeTime(8, 0, 0, 0)), FEndWork(EncodeTime(17, 30, 0, 0)) {}

// Makes the items drop their slots for this day, which would otherwise point to freed memory.
TQXTimeviewDay::~TQXTimeviewDay() { Empty(); }

// The time part is cut off before the comparison, so moving from 45000 to 45000.6 changes nothing.
// A day not yet among the view's days only stores its date.
void TQXTimeviewDay::SetDate(TDateTime Value) {
    if (!ValidDate(Value)) DateError();
    Value = std::floor(Value);
    if (Value == FDate) return;
    FDate = Value;
    if (FView && GetIndex() >= 0) FView->DaysChanged();
}

void TQXTimeviewDay::SetShowWorkingHours(bool Value) {
    if (FShowWorkingHours == Value) return;
    FShowWorkingHours = Value;
    Invalidate();
}

// The start must stay before the end of work, so moving both later means setting the end first.
void TQXTimeviewDay::SetBeginWork(TDateTime Value) {
    if (!std::isfinite(Value) || Value == FBeginWork || Value >= FEndWork) return;
    FBeginWork = Value;
    Invalidate();
    if (FView && FView->FOnChangeBeginWork) FView->FOnChangeBeginWork(FView, this);
}

void TQXTimeviewDay::SetEndWork(TDateTime Value) {
    if (!std::isfinite(Value) || Value == FEndWork || Value <= FBeginWork) return;
    FEndWork = Value;
    Invalidate();
    if (FView && FView->FOnChangeEndWork) FView->FOnChangeEndWork(FView, this);
}

// Redraws only this day's column. Inside an update bracket it does nothing, since closing the
// bracket redraws the whole view.
void TQXTimeviewDay::Invalidate() {
    if (!FView || !FView->Live() || FView->FItems->GetUpdateCount() > 0 || !FView->HandleAllocated()) return;
    TRect r = GetClientRect();
    FView->InvalidateRect(&r, false);
}

TRect TQXTimeviewDay::GetClientRect() const {
    return TRect(Left, 0, Left + Width, FView ? FView->GetClientHeight() : 0);
}

int TQXTimeviewDay::GetIndex() const {
    if (!FView) return -1;
    auto it = std::find(FView->FDays.begin(), FView->FDays.end(), this);
    return it == FView->FDays.end() ? -1 : int(it - FView->FDays.begin());
}

// Closes the holes left by Remove, keeps the order and rewrites the slots of the items. [A, null,
// C] becomes [A, C], and C's slot goes from 2 to 1.
void TQXTimeviewDay::Compact() const {
    if (FHoles == 0) return;
    size_t n = 0;
    for (TQXTimeViewItem* item : FItems) {
        if (!item) continue;
        *item->SlotIn(this) = uint32_t(n);
        // The write position never passes the one being read, so the list can be packed in place
        // while it is walked.
        FItems[n++] = item;
    }
    FItems.resize(n);
    FHoles = 0;
}

// The way to read the list from outside: it holds no nulls after this call. The reference shows
// later changes, so a Remove during a walk over it can leave a null or shift the items.
const std::vector<TQXTimeViewItem*>& TQXTimeviewDay::Items() const {
    Compact();
    return FItems;
}

// Subtracts the holes, so counting needs no compaction.
int TQXTimeviewDay::GetCount() const { return int(FItems.size() - FHoles); }

TQXTimeViewItem* TQXTimeviewDay::GetItem(int Index) const {
    const auto& items = Items();
    if (Index < 0 || Index >= int(items.size())) IndexError();
    return items[size_t(Index)];
}

void TQXTimeviewDay::SetItem(int Index, TQXTimeViewItem* Item) { GetItem(Index)->Assign(Item); }

bool TQXTimeviewDay::Contains(TQXTimeViewItem* Item) const { return Item->SlotIn(this) != nullptr; }

// The slot takes the list's full length, holes included, because that is the position where
// push_back puts the item.
void TQXTimeviewDay::Append(TQXTimeViewItem* Item) {
    Item->FSlots.emplace_back(this, uint32_t(FItems.size()));
    FItems.push_back(Item);
    if (FView) FView->ItemsChanged();
}

// Leaves a hole instead of erasing, so the positions held by the other items stay right.
// Compaction waits until there are more than 64 holes and they make up over half the list: 65
// holes in 100 entries trigger it, 65 in 200 do not.
void TQXTimeviewDay::Remove(TQXTimeViewItem* Item) {
    uint32_t* slot = Item->SlotIn(this);
    if (!slot) return;
    // The position must be used before DropSlot, which overwrites or removes the pair that slot
    // points to.
    FItems[*slot] = nullptr;
    ++FHoles;
    Item->DropSlot(this);
    if (FView) FView->ItemsChanged();
    // Keep the holes from outgrowing the items when nothing reads the list.
    if (FHoles > 64 && FHoles * 2 > FItems.size()) Compact();
}

void TQXTimeviewDay::Empty() {
    for (TQXTimeViewItem* item : FItems)
        if (item) item->DropSlot(this);
    FItems.clear();
    FHoles = 0;
}

// Gives the earliest start with anything before the day cut to its midnight, or -1 for an empty
// day. On day 100, starts of 99.5 and 100.25 give 100.
TDateTime TQXTimeviewDay::GetItemsStart() const {
    TDateTime result = -1;
    for (TQXTimeViewItem* item : Items()) {
        TDateTime s = std::max(item->GetStartTime(), FDate);
        if (result < 0 || s < result) result = s;
    }
    return result;
}

// Gives the latest end, cut to the next midnight, or -1 for an empty day. On day 100, ends of
// 100.5 and 101.2 give 101.
TDateTime TQXTimeviewDay::GetItemsEnd() const {
    TDateTime result = -1;
    for (TQXTimeViewItem* item : Items()) {
        TDateTime e = std::min(item->GetEndTime(), FDate + 1);
        if (result < 0 || e > result) result = e;
    }
    return result;
}

// ---------------------------------------------------------------- the view's days

void TQXTimeView::FreeDays() {
    std::vector<TQXTimeviewDay*> days;
    // The view's list is emptied before any day is deleted, so nothing reached from ForgetDay can
    // find a day there that is already freed.
    days.swap(FDays);
    ++FDaysGeneration;
    for (TQXTimeviewDay* day : days) {
        ForgetDay(day);
        delete day;
    }
}

// Days added, removed, replaced or redated one by one may still be exactly the
// run a range would build; only then is asking for that range again a no-op.
bool TQXTimeView::DaysRunFromDate() const {
    // With FDate 100, days 100, 101 and 103 fail at the third, where 102 is expected.
    for (size_t i = 0; i < FDays.size(); ++i)
        if (FDays[i]->FDate != FDate + double(i)) return false;
    return true;
}

// Items are matched to the days even when the view is not live, and always before the layout,
// which reads the day lists. The new generation tells SetDateRange's walk that the days have
// changed.
void TQXTimeView::DaysChanged() {
    ++FDaysGeneration;
    FItems->ReattachToDays();
    if (!Live()) return;
    CalcDisplay();
    UpdateVScrollBar();
    Invalidate();
}

void TQXTimeView::SetDateRange(TDateTime ADate, int ADaysCount) {
    int count = std::clamp(ADaysCount, 1, QXTVMaxRangeDays);
    // The last day of the range must be encodable too: starting at 2958465, one day is accepted
    // and two raise an error. This is tested before anything changes, so a refused range leaves
    // the view as it was.
    if (!ValidDate(ADate) || std::floor(ADate) + count - 1 > kLastDate) DateError();
    if (ADate == FDate && count == GetDaysCount() && DaysRunFromDate()) return;
    // Closes the editor, accepting its text, while the old days still exist.
    HideItemEditor(true);
    FDate = std::floor(ADate);
    {
        // The bracket holds the layout back until the days are rebuilt and the items attached; its
        // end, before the new-day handlers run, brings the single layout.
        TQXTimeViewItems::TUpdateScope update(FItems.get());
        FreeDays();
        for (int i = 0; i < count; ++i) {
            auto* day = new TQXTimeviewDay(this);
            day->FDate = FDate + i;
            FDays.push_back(day);
        }
        FItems->ReattachToDays();
    }
    if (!FOnNewDay) return;
    // A handler that rebuilds the days ends the walk over the old ones.
    uint32_t generation = FDaysGeneration;
    for (size_t i = 0; i < FDays.size() && generation == FDaysGeneration; ++i) FOnNewDay(this, FDays[i]);
}

void TQXTimeView::SetDate(TDate Value) {
    if (Value != FDate) SetDateRange(Value, GetDaysCount());
}

void TQXTimeView::SetDaysCount(int Value) { SetDateRange(FDate, Value); }

// Returns null when the date is already shown or the view is full. The day goes in before the
// first later one, so adding 101 to 100 and 103 puts it between them. The handler runs last, when
// the day already has its items.
TQXTimeviewDay* TQXTimeView::AddDate(TDateTime ADate) {
    if (!ValidDate(ADate)) DateError();
    TDateTime date = std::floor(ADate);
    if (DayExists(date) || GetDaysCount() >= QXTVMaxDays) return nullptr;
    auto* day = new TQXTimeviewDay(this);
    day->FDate = date;
    auto at = std::find_if(FDays.begin(), FDays.end(), [&](TQXTimeviewDay* d) { return d->FDate > date; });
    FDays.insert(at, day);
    DaysChanged();
    if (FOnNewDay) FOnNewDay(this, day);
    return day;
}

// The last remaining day is never deleted. The date must match exactly, so a value with a time
// part finds nothing.
void TQXTimeView::DeleteDate(TDateTime ADate) {
    if (FDays.size() < 2) return;
    auto it = std::find_if(FDays.begin(), FDays.end(), [&](TQXTimeviewDay* d) { return d->FDate == ADate; });
    if (it == FDays.end()) return;
    TQXTimeviewDay* day = *it;
    FDays.erase(it);
    ForgetDay(day);
    delete day;
    DaysChanged();
}

bool TQXTimeView::DayExists(TDateTime ADate) const {
    return std::any_of(FDays.begin(), FDays.end(), [&](TQXTimeviewDay* d) { return d->FDate == ADate; });
}

void TQXTimeView::AddDatesRange(TDateTime StartDate, TDateTime EndDate) {
    // Stops once the view is full: the rest could only return none.
    for (TDateTime d = StartDate; d <= EndDate && GetDaysCount() < QXTVMaxDays; d += 1) AddDate(d);
}

void TQXTimeView::DeleteDatesRange(TDateTime StartDate, TDateTime EndDate) {
    // Only shown dates can go: walk those instead of every date of the range,
    // in ascending order as a walk over the range would meet them.
    std::vector<TDateTime> dates;
    for (TQXTimeviewDay* day : FDays) {
        TDateTime d = day->FDate;
        if (d < StartDate || d > EndDate) continue;
        TDateTime steps = d - StartDate;
        // Keeps only dates a walk in whole days from StartDate would hit: from 100.5, day 101 is
        // 0.5 steps away and stays. The second test drops dates that rounding in the subtraction
        // would let through.
        if (steps == std::floor(steps) && StartDate + steps == d) dates.push_back(d);
    }
    std::sort(dates.begin(), dates.end());
    // Works from the collected dates because DeleteDate changes FDays. If the range covers all of
    // 100 to 102, then 100 and 101 go and 102 stays, since DeleteDate keeps one day.
    for (TDateTime d : dates) DeleteDate(d);
}

// Accepts a time within the day, so 100.99 finds day 100. A date that is not shown gives null,
// while a negative or non-finite one raises an error.
TQXTimeviewDay* TQXTimeView::GetDayFromDate(TDateTime ADate) const {
    if (!std::isfinite(ADate) || ADate < 0) DateError();
    for (TQXTimeviewDay* day : FDays)
        if (day->FDate <= ADate && ADate < day->FDate + 1) return day;
    return nullptr;
}

TQXTimeviewDay* TQXTimeView::GetDay(int Index) const {
    if (Index < 0 || Index >= GetDaysCount()) IndexError();
    return FDays[size_t(Index)];
}

// Puts the given object itself in place, unlike the SetItem methods, which copy. It must have been
// created for this view and not be shown already. The replaced day is unlinked but not deleted
// here.
void TQXTimeView::SetDay(int Index, TQXTimeviewDay* Day) {
    TQXTimeviewDay* old = GetDay(Index);
    if (Day == old) return;
    if (!Day || Day->FView != this || std::find(FDays.begin(), FDays.end(), Day) != FDays.end())
        throw EInvalidOperation("Invalid day");
    ForgetDay(old);
    // DaysChanged only visits the shown days, so without this the items would keep their slots for
    // the replaced day.
    old->Empty();
    FDays[size_t(Index)] = Day;
    DaysChanged();
}

// Searches the whole collection instead of a day's list, so it also answers for dates that are not
// shown.
bool TQXTimeView::ItemExistOnDay(TDateTime ADate) const {
    for (TQXTimeViewItem* item : FItems->FList)
        if (!item->GetAllDay() && item->AppearsOnDay(ADate)) return true;
    return false;
}

bool TQXTimeView::AllDayItemExistOnDay(TDateTime ADate) const {
    for (TQXTimeViewItem* item : FItems->FList)
        if (item->GetAllDay() && item->AppearsOnDay(ADate)) return true;
    return false;
}

// Values below 5 are raised to 5; the new value is stored without a layout or redraw.
void TQXTimeView::SetMinWorkingHours(int Value) {
    if (Value < 5) Value = 5;
    FMinWorkingHours = Value;
}
