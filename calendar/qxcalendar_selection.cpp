// The two selection stores: one date range, and a sorted list of single days.
#include "qxcalendar.h"

#include <algorithm>
#include <cmath>

namespace {
TDateTime WholeDay(TDateTime D) { return std::floor(D); }

// Dates the application hands in must be dates: one outside years 1..9999
// (or no number at all) raises the date error before anything changes.
void CheckDates(TDateTime D1, TDateTime D2) {
    // The decoded parts are thrown away; the calls matter only for the error they raise on a bad
    // date.
    int y, m, d;
    DecodeDate(D1, y, m, d);
    DecodeDate(D2, y, m, d);
}
}  // namespace

// ---------------------------------------------------------------- the range

bool TQXCalendar::InternalSelectDates(TDateTime D1, TDateTime D2) {
    if (D1 > D2) std::swap(D1, D2);
    // Zero stands for "no date", so one zero end empties the whole range. The empty range has a
    // span of 1 in the limit check below, so a positive limit never blocks clearing.
    if (D1 == 0 || D2 == 0) D1 = D2 = 0;
    if (D1 == FSelectionFromDate && D2 == FSelectionToDate) return false;
    // Both ends count: 100 to 104 is 4 + 1 = 5 days, refused when the limit is 4. A limit of 0
    // means unlimited.
    if (FMaxSelections > 0 && FMaxSelections < std::fabs(D2 - D1) + 1) return false;
    FSelectionFromDate = D1;
    FSelectionToDate = D2;
    Invalidate();
    return true;
}

void TQXCalendar::SelectDates(TDateTime D1, TDateTime D2) {
    CheckDates(D1, D2);
    if (InternalSelectDates(D1, D2) && FOnSelectionChange) FOnSelectionChange(this);
}

// Moving one end past the other swaps them: with 10 to 20 selected, setting 25 here gives 20 to
// 25.
void TQXCalendar::SetSelectionFromDate(TDateTime Value) {
    if (Value != FSelectionFromDate) SelectDates(Value, FSelectionToDate);
}

void TQXCalendar::SetSelectionToDate(TDateTime Value) {
    if (Value != FSelectionToDate) SelectDates(FSelectionFromDate, Value);
}

// ---------------------------------------------------------------- the list

void TQXCalendar::InternalAddSelection(TQXCSelection* Selection) {
    std::unique_ptr<TQXCSelection> owned(Selection);
    auto later = std::upper_bound(
        FSelections.begin(), FSelections.end(), Selection->Date,
        [](TDateTime d, const std::unique_ptr<TQXCSelection>& s) { return d < s->Date; });
    FSelections.insert(later, std::move(owned));
}

bool TQXCalendar::InternalAddSelections(TDateTime D1, TDateTime D2) {
    if (D1 > D2) std::swap(D1, D2);
    if (FMaxSelections > 0) {
        int fresh = 0;
        for (TDateTime d = D1; d <= D2; d += 1)
            if (!DoesSelectionExist(d)) ++fresh;
        if (fresh + int(FSelections.size()) > FMaxSelections) return false;
    }
    bool added = false;
    // Time parts are dropped because lookups compare dates exactly: 100.75 to 102.25 visits 100,
    // 101 and 102.
    for (TDateTime d = WholeDay(D1); d <= WholeDay(D2); d += 1) {
        if (DoesSelectionExist(d)) continue;
        if (FMaxSelections != 0 && int(FSelections.size()) >= FMaxSelections) continue;
        // A refused day is skipped alone; the rest of the span is still tried.
        if (!CanSelect(d)) continue;
        InternalAddSelection(new TQXCSelection(d));
        added = true;
    }
    if (added) Invalidate();
    return added;
}

bool TQXCalendar::InternalRemoveSelection(TDateTime D1, TDateTime D2) {
    if (D1 > D2) std::swap(D1, D2);
    // Both ends are inclusive. remove_if keeps the remaining items in order, so the list needs no
    // new sort.
    auto gone = std::remove_if(FSelections.begin(), FSelections.end(),
                               [&](const std::unique_ptr<TQXCSelection>& s) { return s->Date >= D1 && s->Date <= D2; });
    if (gone == FSelections.end()) return false;
    FSelections.erase(gone, FSelections.end());
    Invalidate();
    return true;
}

bool TQXCalendar::InternalSetSelections(TDateTime D1, TDateTime D2) {
    // Tested before clearing, so a span over the limit leaves the old selection intact.
    if (FMaxSelections > 0 && FMaxSelections < std::fabs(D2 - D1) + 1) return false;
    ClearSelections();
    return InternalAddSelections(D1, D2);
}

void TQXCalendar::AddSelection(TDateTime D1, TDateTime D2) {
    CheckDates(D1, D2);
    if (InternalAddSelections(D1, D2) && FOnSelectionChange) FOnSelectionChange(this);
}

void TQXCalendar::RemoveSelection(TDateTime D1, TDateTime D2) {
    CheckDates(D1, D2);
    if (InternalRemoveSelection(D1, D2) && FOnSelectionChange) FOnSelectionChange(this);
}

void TQXCalendar::SetSelection(TDateTime D1, TDateTime D2) {
    CheckDates(D1, D2);
    if (InternalSetSelections(D1, D2) && FOnSelectionChange) FOnSelectionChange(this);
}

// Repaints but fires no event, and leaves the date range untouched.
void TQXCalendar::ClearSelections() {
    FSelections.clear();
    Invalidate();
}

// ---------------------------------------------------------------- queries

bool TQXCalendar::DoesSelectionExist(TDateTime Day) const {
    auto it = std::lower_bound(FSelections.begin(), FSelections.end(), Day,
                               [](const std::unique_ptr<TQXCSelection>& s, TDateTime d) { return s->Date < d; });
    // lower_bound yields the first date not before Day, which may be a later one, hence the
    // equality test.
    return it != FSelections.end() && (*it)->Date == Day;
}

bool TQXCalendar::IsDaySelected(TDateTime Day) const {
    if (FMultiSelect) return DoesSelectionExist(Day);
    return FSelectionFromDate <= Day && Day <= FSelectionToDate;
}

bool TQXCalendar::CanSelect(TDateTime Day) {
    // Days are selectable unless a handler is assigned and says otherwise.
    bool result = true;
    if (FOnCanSelect) FOnCanSelect(this, Day, result);
    return result;
}

bool TQXCalendar::InMonthOf(TDateTime D1, TDateTime D2) const {
    int y1, m1, d1, y2, m2, d2;
    DecodeDate(D1, y1, m1, d1);
    DecodeDate(D2, y2, m2, d2);
    return y1 == y2 && m1 == m2;
}

int TQXCalendar::GetDaysSelected() const {
    if (FMultiSelect) return int(FSelections.size());
    // Without this test the empty range would count as one day by the formula below.
    if (FSelectionFromDate == 0 && FSelectionToDate == 0) return 0;
    return int(std::lround(FSelectionToDate - FSelectionFromDate)) + 1;
}

bool TQXCalendar::GetFirstSelected(TDateTime& Day) const {
    if (FMultiSelect) {
        if (FSelections.empty()) return false;
        Day = FSelections.front()->Date;
        return true;
    }
    if (FSelectionFromDate != 0 && FSelectionToDate != 0) {
        Day = FSelectionFromDate;
        return true;
    }
    return false;
}

// Steps on from the Day that GetFirstSelected or the previous call returned. For a range of 10 to
// 12, Day goes 10, 11, 12, then the result is false and Day stays 12.
bool TQXCalendar::GetNextSelected(TDateTime& Day) const {
    if (FMultiSelect) {
        auto it = std::lower_bound(FSelections.begin(), FSelections.end(), Day,
                                   [](const std::unique_ptr<TQXCSelection>& s, TDateTime d) { return s->Date < d; });
        // In list mode Day must itself still be selected, so removing the current day during a
        // walk ends it.
        if (it == FSelections.end() || (*it)->Date != Day || it + 1 == FSelections.end()) return false;
        Day = (*(it + 1))->Date;
        return true;
    }
    if (FSelectionFromDate != 0 && FSelectionToDate != 0 && FSelectionFromDate <= Day && Day < FSelectionToDate) {
        Day = Day + 1;
        return true;
    }
    return false;
}

void TQXCalendar::SetMaxSelections(int Value) {
    if (Value == FMaxSelections) return;
    FMaxSelections = Value;
    // Negative limits are stored as 0, meaning unlimited. Days already selected are not trimmed to
    // a new limit.
    if (FMaxSelections < 0) FMaxSelections = 0;
}
