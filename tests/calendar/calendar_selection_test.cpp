// The single-range store, the multi-day list, their limits and the event.
#include "calendartest.h"

#include <cmath>
#include <vector>

namespace {

// The calendar gets no owner and no form, so these tests work on its selection state alone. The
// handler counts events in Changes; a test sets it back to 0 before steps whose events it counts
// apart from the setup.
struct SelectionTest : ::testing::Test {
    TOwned<TQXCalendar> Owned{new TQXCalendar(nullptr)};
    TQXCalendar* Cal = Owned.get();
    int Changes = 0;
    void SetUp() override {
        Cal->SetOnSelectionChange([this](TObject* Sender) {
            EXPECT_EQ(Sender, Cal);
            ++Changes;
        });
    }
    // Walks the selection as a caller would: GetFirstSelected fills d, then GetNextSelected takes
    // the day in d and moves it to the following selected one. The cap of 400 ends the loop if the
    // iteration never reports its end.
    std::vector<TDateTime> Selected() {
        std::vector<TDateTime> days;
        TDateTime d = 0;
        if (Cal->GetFirstSelected(d)) {
            do days.push_back(d);
            while (Cal->GetNextSelected(d) && days.size() < 400);
        }
        return days;
    }
    // Both ends are included, so Days(d, d + 4) holds five dates; a From after To gives an empty
    // list. Whole days are exact in a TDateTime, which makes stepping by 1 and comparing with ==
    // reliable.
    static std::vector<TDateTime> Days(TDateTime From, TDateTime To) {
        std::vector<TDateTime> v;
        for (TDateTime d = From; d <= To; d += 1) v.push_back(d);
        return v;
    }
};

TEST_F(SelectionTest, RangeOperations) {
    struct Step {
        const char* Name;
        TDateTime D1, D2;
        TDateTime From, To;  // the range afterwards
        bool Fires;
    };
    const TDateTime m5 = D(1999, 3, 5), m10 = D(1999, 3, 10), m12 = D(1999, 3, 12);
    // The rows run in order on one calendar, each starting from the range the row before left
    // behind. "same range" is quiet because "reversed" already stored 5 to 10 March, and a zero at
    // either end clears both.
    const Step steps[] = {
        {"clearing nothing", 0, m10, 0, 0, false},
        {"reversed", m10, m5, m5, m10, true},
        {"same range", m5, m10, m5, m10, false},
        {"one day", m12, m12, m12, m12, true},
        {"cleared by a zero end", m12, 0, 0, 0, true},
        {"again", m5, m10, m5, m10, true},
        {"cleared by a zero start", 0, m5, 0, 0, true},
    };
    for (const Step& s : steps) {
        Changes = 0;
        Cal->SelectDates(s.D1, s.D2);
        EXPECT_EQ(Cal->GetSelectionFromDate(), s.From) << s.Name;
        EXPECT_EQ(Cal->GetSelectionToDate(), s.To) << s.Name;
        EXPECT_EQ(Changes, s.Fires ? 1 : 0) << s.Name;
    }
}

TEST_F(SelectionTest, RangeEndWriters) {
    const TDateTime d = D(1999, 3, 10);
    Cal->SetSelectionFromDate(d);  // the other end is 0: both stay 0
    EXPECT_EQ(Cal->GetSelectionFromDate(), 0);
    EXPECT_EQ(Changes, 0);
    Cal->SelectDates(d, d + 2);
    Cal->SetSelectionToDate(d + 5);
    EXPECT_EQ(Cal->GetSelectionToDate(), d + 5);
    Cal->SetSelectionFromDate(d + 7);  // past the other end: the pair is ordered
    EXPECT_EQ(Cal->GetSelectionFromDate(), d + 5);
    EXPECT_EQ(Cal->GetSelectionToDate(), d + 7);
    EXPECT_EQ(Changes, 3);
}

TEST_F(SelectionTest, MaxSelectionsLimitsRangeAndList) {
    const TDateTime d = D(1999, 3, 1);
    Cal->SetMaxSelections(7);
    Cal->SelectDates(d, d + 2);
    Changes = 0;
    Cal->SelectDates(d, d + 7);  // 8 days: refused, the old range stays
    EXPECT_EQ(Cal->GetSelectionToDate(), d + 2);
    EXPECT_EQ(Changes, 0);
    // The reversed pair is put in order before it is counted: d + 1 to d + 7 is seven days with
    // both ends, exactly the limit, and passes.
    Cal->SelectDates(d + 7, d + 1);  // 7 days
    EXPECT_EQ(Cal->GetSelectionFromDate(), d + 1);
    EXPECT_EQ(Cal->GetSelectionToDate(), d + 7);
    EXPECT_EQ(Changes, 1);

    Cal->SetMultiSelect(true);
    Cal->AddSelection(d, d + 4);
    ASSERT_EQ(Cal->GetDaysSelected(), 5);
    Changes = 0;
    // d + 3 and d + 4 are listed already and do not count. The call is refused whole: d + 5 and d
    // + 6 would still fit but are not added.
    Cal->AddSelection(d + 3, d + 7);  // 3 new days would make 8
    EXPECT_EQ(Cal->GetDaysSelected(), 5);
    EXPECT_EQ(Changes, 0);
    Cal->AddSelection(d + 4, d + 6);  // 2 new days make 7
    EXPECT_EQ(Selected(), Days(d, d + 6));
    EXPECT_EQ(Changes, 1);
    // A replacement is measured by its own length, not on top of the seven listed days, and is
    // refused before the old list is dropped.
    Cal->SetSelection(d + 10, d + 17);  // 8 days: refused, the list stays
    EXPECT_EQ(Cal->GetDaysSelected(), 7);
    // Lowering the limit trims nothing.
    Cal->SetMaxSelections(2);
    EXPECT_EQ(Cal->GetDaysSelected(), 7);
}

TEST_F(SelectionTest, ListKeepsSortedDistinctDays) {
    Cal->SetMultiSelect(true);
    const TDateTime d = D(2000, 2, 27);
    Cal->AddSelection(d + 4, d + 2);
    Cal->AddSelection(d, d);
    Cal->AddSelection(d + 3, d + 5);
    // The first call stores d + 2 to d + 4, the second goes in before them, and the third overlaps
    // on two days and adds just d + 5.
    EXPECT_EQ(Selected(), (std::vector<TDateTime>{d, d + 2, d + 3, d + 4, d + 5}));
    EXPECT_TRUE(Cal->DoesSelectionExist(d + 2));
    EXPECT_FALSE(Cal->DoesSelectionExist(d + 1));
    EXPECT_EQ(Changes, 3);
    Changes = 0;
    Cal->AddSelection(d + 2, d + 3);  // nothing new
    EXPECT_EQ(Changes, 0);
    Cal->RemoveSelection(d + 4, d + 1);
    EXPECT_EQ(Selected(), (std::vector<TDateTime>{d, d + 5}));
    Cal->RemoveSelection(d + 1, d + 3);  // nothing there
    EXPECT_EQ(Changes, 1);
    Cal->SetSelection(d + 10, d + 8);
    EXPECT_EQ(Selected(), Days(d + 8, d + 10));
    Cal->ClearSelections();  // no event
    EXPECT_EQ(Cal->GetDaysSelected(), 0);
    EXPECT_EQ(Changes, 2);
}

TEST_F(SelectionTest, CanSelectFiltersListDaysOnly) {
    std::vector<TDateTime> asked;
    Cal->SetOnCanSelect([&](TObject*, TDate Day, bool& Can) {
        EXPECT_TRUE(Can);
        asked.push_back(Day);
        // DayOfWeek counts from 1 for Sunday to 7 for Saturday.
        int dow = DayOfWeek(Day);
        Can = dow != 1 && dow != 7;
    });
    // 1..14 March 1999: Monday to Sunday twice.
    const TDateTime d = D(1999, 3, 1);
    Cal->SetMultiSelect(true);
    Cal->SetSelection(d, d + 13);
    std::vector<TDateTime> weekdays;
    for (TDateTime x = d; x <= d + 13; x += 1)
        if (DayOfWeek(x) != 1 && DayOfWeek(x) != 7) weekdays.push_back(x);
    EXPECT_EQ(Selected(), weekdays);
    // Asked once for each of the 14 days, refused ones included, while the ten accepted days share
    // a single event.
    EXPECT_EQ(asked.size(), 14u);
    EXPECT_EQ(Changes, 1);

    // Refusing every day empties the list and fires nothing.
    Changes = 0;
    Cal->SetOnCanSelect([](TObject*, TDate, bool& Can) { Can = false; });
    Cal->SetSelection(d, d + 3);
    EXPECT_EQ(Cal->GetDaysSelected(), 0);
    EXPECT_EQ(Changes, 0);

    // The range store does not ask.
    Cal->SetMultiSelect(false);
    // 6 and 7 March, a weekend, with the refusing handler still set.
    Cal->SelectDates(d + 5, d + 6);
    EXPECT_EQ(Cal->GetDaysSelected(), 2);
}

TEST_F(SelectionTest, DaysSelectedAndIteration) {
    const TDateTime d = D(1998, 12, 30);
    EXPECT_EQ(Cal->GetDaysSelected(), 0);
    EXPECT_TRUE(Selected().empty());
    Cal->SelectDates(d, d);
    EXPECT_EQ(Cal->GetDaysSelected(), 1);
    Cal->SelectDates(d, d + 4);
    EXPECT_EQ(Cal->GetDaysSelected(), 5);
    EXPECT_EQ(Selected(), Days(d, d + 4));
    TDateTime outside = d + 4;
    EXPECT_FALSE(Cal->GetNextSelected(outside));
    EXPECT_TRUE(Cal->IsDaySelected(d + 2));
    EXPECT_FALSE(Cal->IsDaySelected(d + 5));

    Cal->SetMultiSelect(true);
    EXPECT_EQ(Cal->GetDaysSelected(), 0);  // the list is empty; the range stays behind
    EXPECT_FALSE(Cal->IsDaySelected(d + 2));
    Cal->AddSelection(d + 10, d + 10);
    Cal->AddSelection(d + 20, d + 20);
    EXPECT_EQ(Selected(), (std::vector<TDateTime>{d + 10, d + 20}));
    TDateTime notListed = d + 15;
    // The argument has to be a selected day: from d + 15 the walk does not skip ahead to d + 20,
    // and the variable keeps its value.
    EXPECT_FALSE(Cal->GetNextSelected(notListed));
    EXPECT_EQ(notListed, d + 15);
    EXPECT_EQ(Cal->GetDaysSelected(), 2);

    Cal->SetMultiSelect(false);  // switching converts nothing
    EXPECT_EQ(Cal->GetSelectionFromDate(), d);
    EXPECT_EQ(Cal->GetSelectionToDate(), d + 4);
    EXPECT_EQ(Cal->GetDaysSelected(), 5);
}

TEST_F(SelectionTest, InMonthOf) {
    EXPECT_TRUE(Cal->InMonthOf(D(1999, 2, 1), D(1999, 2, 28)));
    // Neighbouring days do not match across a month end, nor does February across two years: month
    // and year both count.
    EXPECT_FALSE(Cal->InMonthOf(D(1999, 2, 28), D(1999, 3, 1)));
    EXPECT_FALSE(Cal->InMonthOf(D(1999, 2, 1), D(2000, 2, 1)));
}

// Dates outside years 1..9999, or no number at all, raise the date error and
// leave the selection and the pages as they were.
TEST_F(SelectionTest, DatesOutsideTheEncodableYearsRaise) {
    // Fills both stores, three days in the range and two in the list, so that each can be checked
    // for damage after a failed call.
    const TDateTime d = D(2001, 1, 1);
    Cal->SelectDates(d, d + 2);
    Cal->SetMultiSelect(true);
    Cal->AddSelection(d, d + 1);
    Cal->SetMultiSelect(false);
    Changes = 0;
    const int year = Cal->GetYear(), month = Cal->GetMonth();
    // NaN has its own place here because each ordered comparison with it is false: a check written
    // as below the minimum or above the maximum would let it pass.
    for (double bad : {1e17, -1e300, std::nan(""), -693594.0}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Cal->SelectDates(bad, bad), EConvertError);
        EXPECT_THROW(Cal->SetSelectionToDate(bad), EConvertError);
        EXPECT_THROW(Cal->GotoDate(bad), EConvertError);
        Cal->SetMultiSelect(true);
        EXPECT_THROW(Cal->AddSelection(d, bad), EConvertError);
        EXPECT_THROW(Cal->SetSelection(bad, d), EConvertError);
        EXPECT_THROW(Cal->RemoveSelection(bad, bad), EConvertError);
        EXPECT_EQ(Cal->GetDaysSelected(), 2);
        Cal->SetMultiSelect(false);
        EXPECT_EQ(Cal->GetSelectionFromDate(), d);
        EXPECT_EQ(Cal->GetSelectionToDate(), d + 2);
    }
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(Cal->GetYear(), year);
    EXPECT_EQ(Cal->GetMonth(), month);
}

// Descendants may replace CanSelect without a handler.
struct OddDaysCalendar : TQXCalendar {
    using TQXCalendar::TQXCalendar;
    bool CanSelect(TDateTime Day) override { return int(Day) % 2 != 0; }
};

TEST(SelectionOverride, CanSelectIsVirtual) {
    TOwned<OddDaysCalendar> cal(new OddDaysCalendar(nullptr));
    cal->SetMultiSelect(true);
    const TDateTime d = D(2001, 1, 1);
    cal->AddSelection(d, d + 5);
    // Six days in a row hold three odd day numbers whatever d is, and no handler is set, so the
    // count can come from the override alone.
    EXPECT_EQ(cal->GetDaysSelected(), 3);
}

}  // namespace
