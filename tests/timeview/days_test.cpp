// Days: the date range, days added and removed one by one, replaced days,
// working hours and their events, and the errors.
#include "timeviewtest.h"

#include <limits>

namespace {

// Ordered comparisons with NaN are false, so a check such as b < 0 lets it pass; a setter has to
// turn it away by some other test.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Starts from Monday to Wednesday, 4 to 6 March 2024. NewDays logs the dates OnNewDay is called
// for, which tells a rebuild from a call that changed nothing.
struct DaysFixture : ::testing::Test {
    TOwned<TCountingView> View{new TCountingView(nullptr)};
    std::vector<TDateTime> NewDays;
    void SetUp() override {
        View->SetDateRange(kMonday, 3);
        View->SetOnNewDay([this](TObject*, TQXTimeviewDay* Day) { NewDays.push_back(Day->GetDate()); });
    }
    std::vector<TDateTime> Dates() {
        std::vector<TDateTime> v;
        for (int i = 0; i < View->GetDaysCount(); ++i) v.push_back(View->GetDay(i)->GetDate());
        return v;
    }
};

// Runs Action and compares the text of the Exception it throws. Returning normally is a failure
// too; an exception of another type passes through and fails the test by itself.
void ExpectMessage(const std::function<void()>& Action, const std::string& Message) {
    try {
        Action();
        ADD_FAILURE() << "no exception, expected " << Message;
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), Message);
    }
}

}  // namespace

TEST(TimeViewDays, OneDayTodayAtConstruction) {
    TOwned<TQXTimeView> view(new TQXTimeView(nullptr));
    ASSERT_EQ(view->GetDaysCount(), 1);
    EXPECT_EQ(view->GetDate(), Date());
    EXPECT_EQ(view->GetDay(0)->GetDate(), Date());
    EXPECT_EQ(view->GetWidth(), 100);
    EXPECT_EQ(view->GetHeight(), 100);
}

TEST_F(DaysFixture, DaysCountIsClamped) {
    // Below 1 becomes 1 and above 31 becomes 31. The last day's date is checked along with the
    // count: 40 gives 31 days, the last at kMonday + 30.
    const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {1, 1}, {31, 31}, {32, 31}, {40, 31}, {7, 7}};
    for (auto [asked, got] : cases) {
        SCOPED_TRACE(asked);
        View->SetDaysCount(asked);
        EXPECT_EQ(View->GetDaysCount(), got);
        EXPECT_EQ(View->GetDay(got - 1)->GetDate(), kMonday + got - 1);
    }
}

TEST_F(DaysFixture, SameRangeDoesNothingButATimeOfDayRebuilds) {
    TQXTimeviewDay* first = View->GetDay(0);
    // A mark that a rebuilt day would not have, used below to tell the two calls apart.
    first->SetShowWorkingHours(true);
    View->SetDateRange(kMonday, 3);
    EXPECT_EQ(View->GetDay(0), first);
    EXPECT_TRUE(NewDays.empty());

    View->SetDate(kMonday + T(15));  // differs from the whole date: rebuilt
    EXPECT_EQ(View->GetDate(), kMonday);
    EXPECT_EQ(NewDays, (std::vector<TDateTime>{kMonday, kMonday + 1, kMonday + 2}));
    EXPECT_FALSE(View->GetDay(0)->GetShowWorkingHours());
}

// Days added or removed one by one: the same date and count rebuild only when
// the days shown are not the run Date, Date + 1, ...
TEST_F(DaysFixture, SameRangeAfterSingleDayChangesRebuildsOnlyABrokenRun) {
    // change alters the three days, count is how many are shown afterwards, and rebuilds says
    // whether asking for that same count must make new days.
    struct Case {
        const char* name;
        std::function<void(TQXTimeView*)> change;
        int count;
        bool rebuilds;
    };
    // With kMonday + 5 added the view shows Monday, Tuesday, Wednesday and Saturday: four days,
    // but not the four from Monday on, so they are rebuilt. With kMonday + 3 added they are Monday
    // to Thursday and stay. The earlier day breaks the run because Date still names Monday while
    // the first day shown is Sunday.
    const Case cases[] = {
        {"last day deleted", [](TQXTimeView* v) { v->DeleteDate(kMonday + 2); }, 2, false},
        {"next day added", [](TQXTimeView* v) { v->AddDate(kMonday + 3); }, 4, false},
        {"middle day deleted", [](TQXTimeView* v) { v->DeleteDate(kMonday + 1); }, 2, true},
        {"later day added", [](TQXTimeView* v) { v->AddDate(kMonday + 5); }, 4, true},
        {"earlier day added", [](TQXTimeView* v) { v->AddDate(kMonday - 1); }, 4, true},
        {"last day redated", [](TQXTimeView* v) { v->GetDay(2)->SetDate(kMonday + 4); }, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Going 40 days away and back gives three new days, free of the marks and changes of the
        // case before.
        View->SetDateRange(kMonday + 40, 1);
        View->SetDateRange(kMonday, 3);
        c.change(View.get());
        ASSERT_EQ(View->GetDaysCount(), c.count);
        TQXTimeviewDay* first = View->GetDay(0);
        first->SetBeginWork(T(9));
        first->SetShowWorkingHours(true);
        // The range calls above, and the changes that add a day, have logged dates of their own.
        NewDays.clear();
        // Asks for the count already shown, so a rebuild can come only from the dates.
        View->SetDaysCount(c.count);
        std::vector<TDateTime> run;
        for (int i = 0; i < c.count; ++i) run.push_back(kMonday + i);
        EXPECT_EQ(Dates(), run);
        EXPECT_EQ(NewDays.size(), c.rebuilds ? size_t(c.count) : 0u);
        EXPECT_EQ(View->GetDay(0)->GetShowWorkingHours(), !c.rebuilds);
        EXPECT_DOUBLE_EQ(View->GetDay(0)->GetBeginWork(), c.rebuilds ? T(8) : T(9));
    }
}

TEST_F(DaysFixture, WorkingHoursReturnToTheirDefaultsUnlessNewDaySetsThem) {
    View->GetDay(1)->SetBeginWork(T(9));
    View->GetDay(1)->SetShowWorkingHours(true);
    // Runs while the range is being set, after the day has its defaults: the third day keeps the
    // 16:00 given here, while the other two show 17:30.
    View->SetOnNewDay([](TObject*, TQXTimeviewDay* Day) {
        if (Day->GetIndex() == 2) Day->SetEndWork(T(16));
    });
    View->SetDateRange(kMonday + 7, 3);
    for (int i = 0; i < 3; ++i) {
        TQXTimeviewDay* day = View->GetDay(i);
        EXPECT_FALSE(day->GetShowWorkingHours());
        EXPECT_DOUBLE_EQ(day->GetBeginWork(), T(8));
        EXPECT_DOUBLE_EQ(day->GetEndWork(), i == 2 ? T(16) : T(17, 30));
    }
}

TEST_F(DaysFixture, InvalidDatesChangeNothing) {
    View->GetItems()->Add("A", kMonday + T(9), kMonday + T(10), false);
    TQXTimeviewDay* first = View->GetDay(0);
    const TDateTime inf = std::numeric_limits<double>::infinity();
    // The last range reaches past 31 December 9999.
    for (TDateTime b : {-1.0, kNaN, inf, D(9999, 12, 30)})
        ExpectMessage([&] { View->SetDateRange(b, 3); }, "Invalid date");
    for (TDateTime b : {-1.0, kNaN, inf, D(9999, 12, 31) + 1})
        ExpectMessage([&] { View->AddDate(b); }, "Invalid date");
    ExpectMessage([&] { View->SetDate(-2); }, "Invalid date");
    ExpectMessage([&] { View->GetDayFromDate(-0.5); }, "Invalid date");
    ExpectMessage([&] { first->SetDate(-3); }, "Invalid date");
    // Same day object, same dates, no OnNewDay: a refused date is caught before anything is
    // touched.
    EXPECT_EQ(View->GetDay(0), first);
    EXPECT_EQ(Dates(), (std::vector<TDateTime>{kMonday, kMonday + 1, kMonday + 2}));
    EXPECT_TRUE(NewDays.empty());
    View->SetDateRange(D(9999, 12, 29), 3);  // the last three days there are
    EXPECT_EQ(View->GetDaysCount(), 3);
}

TEST_F(DaysFixture, AddDateInsertsInOrderAndStopsAtThirtyFive) {
    TQXTimeviewDay* added = View->AddDate(kMonday - 2 + T(13));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetDate(), kMonday - 2);
    EXPECT_EQ(View->GetDay(0), added);
    EXPECT_EQ(View->GetDate(), kMonday);  // Date still names the old first day
    EXPECT_EQ(NewDays, std::vector<TDateTime>{kMonday - 2});
    // A date already shown gives nullptr and adds nothing, as does a new date once the view is
    // full.
    EXPECT_EQ(View->AddDate(kMonday + 1), nullptr);
    View->AddDate(kMonday + 1.5);  // an existing day
    EXPECT_EQ(View->GetDaysCount(), 4);
    View->AddDate(kMonday - 1);
    EXPECT_EQ(Dates(), (std::vector<TDateTime>{kMonday - 2, kMonday - 1, kMonday, kMonday + 1, kMonday + 2}));

    View->AddDatesRange(kMonday + 10, kMonday + 9);  // reversed: nothing
    EXPECT_EQ(View->GetDaysCount(), 5);
    View->AddDatesRange(kMonday + 10, kMonday + 10);  // equal: one day
    EXPECT_EQ(View->GetDaysCount(), 6);
    // Six days are shown, so 29 more are added before the limit ends the walk.
    View->AddDatesRange(kMonday + 100, 1e9);  // a huge range stops at 35 days
    EXPECT_EQ(View->GetDaysCount(), QXTVMaxDays);
    EXPECT_EQ(View->AddDate(kMonday + 500), nullptr);
    EXPECT_EQ(View->GetDaysCount(), QXTVMaxDays);
}

TEST_F(DaysFixture, DeleteDateTakesExactDatesAndKeepsTheLastDay) {
    View->DeleteDate(kMonday + 1 + T(12));  // a time of day matches no day
    EXPECT_EQ(View->GetDaysCount(), 3);
    View->DeleteDate(kMonday + 9);
    EXPECT_EQ(View->GetDaysCount(), 3);
    View->DeleteDate(kMonday + 1);
    EXPECT_EQ(Dates(), (std::vector<TDateTime>{kMonday, kMonday + 2}));
    EXPECT_EQ(View->GetDate(), kMonday);
    EXPECT_TRUE(NewDays.empty());

    View->DeleteDatesRange(kMonday + T(1), kMonday + 5);  // a time of day on the start deletes nothing
    EXPECT_EQ(View->GetDaysCount(), 2);
    // Both days are in the range: Monday goes, and Wednesday, by then the last one, stays.
    View->DeleteDatesRange(kMonday - 1e8, kMonday + 1e8);  // walks the shown days only
    EXPECT_EQ(Dates(), std::vector<TDateTime>{kMonday + 2});
    View->DeleteDate(kMonday + 2);  // the last day stays
    EXPECT_EQ(View->GetDaysCount(), 1);
    EXPECT_TRUE(View->DayExists(kMonday + 2));
    EXPECT_FALSE(View->DayExists(kMonday + 2.5));
}

TEST_F(DaysFixture, DaysFollowTheirItems) {
    TQXTimeViewItems* items = View->GetItems();
    // Crosses midnight, so Tuesday and Wednesday both list it.
    items->Add("late", kMonday + 1 + T(22), kMonday + 2 + T(2), false);
    View->AddDate(kMonday + 3);
    items->Add("thursday", kMonday + 3 + T(9), kMonday + 3 + T(10), false);
    EXPECT_EQ(Captions(View->GetDay(3)), std::vector<std::string>{"thursday"});
    View->DeleteDate(kMonday + 2);
    EXPECT_EQ(Captions(View->GetDay(1)), std::vector<std::string>{"late"});
    // The lookup ignores the time of day, unlike DayExists and DeleteDate, which need the exact
    // date.
    EXPECT_EQ(View->GetDayFromDate(kMonday + 1 + T(23)), View->GetDay(1));
    EXPECT_EQ(View->GetDayFromDate(kMonday + 2), nullptr);
    // The items stay in the view's list while days come and go; the new Wednesday lists "late"
    // again although its earlier day was deleted.
    View->SetDateRange(kMonday + 2, 2);
    EXPECT_EQ(Captions(View->GetDay(0)), std::vector<std::string>{"late"});
    EXPECT_EQ(Captions(View->GetDay(1)), std::vector<std::string>{"thursday"});
}

TEST_F(DaysFixture, WorkingHoursSettersGuardAndTell) {
    std::vector<std::string> told;
    View->SetOnChangeBeginWork([&](TObject* Sender, TQXTimeviewDay* Day) {
        EXPECT_EQ(Sender, View.get());
        told.push_back("begin " + std::to_string(Day->GetIndex()));
    });
    View->SetOnChangeEndWork([&](TObject*, TQXTimeviewDay* Day) { told.push_back("end " + std::to_string(Day->GetIndex())); });
    TQXTimeviewDay* day = View->GetDay(1);
    // Begin must stay before end. With 08:00 to 17:30 in force, 17:30 and 18:00 are refused as a
    // begin and 08:00 and 07:00 as an end, all without an event.
    day->SetBeginWork(day->GetEndWork());  // not before the end: ignored
    day->SetBeginWork(T(18));
    day->SetBeginWork(T(8));  // unchanged
    day->SetBeginWork(kNaN);
    day->SetEndWork(T(8));
    day->SetEndWork(T(7));
    EXPECT_TRUE(told.empty());
    day->SetBeginWork(T(9));
    day->SetEndWork(T(18));
    EXPECT_EQ(told, (std::vector<std::string>{"begin 1", "end 1"}));
    EXPECT_DOUBLE_EQ(day->GetBeginWork(), T(9));
    EXPECT_DOUBLE_EQ(day->GetEndWork(), T(18));

    // A length in minutes with a floor of 5.
    View->SetMinWorkingHours(2);
    EXPECT_EQ(View->GetMinWorkingHours(), 5);
    View->SetMinWorkingHours(45);
    EXPECT_EQ(View->GetMinWorkingHours(), 45);
}

TEST_F(DaysFixture, NewDayHandlerRebuildingTheDaysEndsTheWalk) {
    int calls = 0;
    View->SetOnNewDay([&](TObject*, TQXTimeviewDay* Day) {
        ++calls;
        // The date check matches one day, so the inner range, whose days are kMonday + 20 and +
        // 21, does not start another.
        if (Day->GetDate() == kMonday + 10) View->SetDateRange(kMonday + 20, 2);
    });
    View->SetDateRange(kMonday + 10, 4);
    // The first call rebuilt the days (two calls for the new ones); the old
    // days were not walked further.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(Dates(), (std::vector<TDateTime>{kMonday + 20, kMonday + 21}));
}

TEST_F(DaysFixture, SetDayReplacesAndHandsTheOldDayBack) {
    View->GetItems()->Add("tuesday", kMonday + 1 + T(9), kMonday + 1 + T(10), false);
    View->GetItems()->Add("friday", kMonday + 4 + T(9), kMonday + 4 + T(10), false);
    TQXTimeviewDay* old = View->GetDay(1);
    TOwned<TQXTimeView> otherView(new TQXTimeView(nullptr));
    TOwned<TQXTimeviewDay> foreign(new TQXTimeviewDay(otherView.get()));
    // No day, a day made for another view, and a day this view already shows at another index.
    for (TQXTimeviewDay* bad : {static_cast<TQXTimeviewDay*>(nullptr), foreign.get(), View->GetDay(2)}) {
        try {
            View->SetDay(1, bad);
            ADD_FAILURE() << "no exception";
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(e.Message(), "Invalid day");
        }
    }
    ExpectMessage([&] { View->SetDay(3, old); }, "Index out of range");
    ExpectMessage([&] { View->GetDay(-1); }, "Index out of range");
    View->SetDay(1, old);  // the same day: nothing
    EXPECT_EQ(View->GetDay(1), old);

    // Made for this view but not among its days yet; SetDay takes it over, and the time of day
    // given next is dropped.
    auto* friday = new TQXTimeviewDay(View.get());
    friday->SetDate(kMonday + 4 + T(6));
    // Zeroed so that the count below covers the replacement alone: one layout.
    View->Layouts = 0;
    View->SetDay(1, friday);
    EXPECT_EQ(View->GetDay(1), friday);
    EXPECT_EQ(friday->GetDate(), kMonday + 4);
    EXPECT_EQ(Captions(friday), std::vector<std::string>{"friday"});
    EXPECT_EQ(old->GetCount(), 0);  // emptied and detached
    EXPECT_EQ(old->GetIndex(), -1);
    EXPECT_EQ(View->Layouts, 1);
    FreeObject(old);  // the caller's to free
    EXPECT_EQ(Captions(View->GetDay(1)), std::vector<std::string>{"friday"});
    View->SetDateRange(kMonday, 2);  // rebuilt: the view frees its days, the given one too
    // Tuesday's item was never lost: it stayed in the view's list while no day showed it.
    EXPECT_EQ(Captions(View->GetDay(1)), std::vector<std::string>{"tuesday"});
}

TEST_F(DaysFixture, DayItemsAndTheirExtent) {
    TQXTimeviewDay* day = View->GetDay(1);
    EXPECT_EQ(day->GetItemsStart(), -1);
    EXPECT_EQ(day->GetItemsEnd(), -1);
    ExpectMessage([&] { day->GetItem(0); }, "Index out of range");
    TQXTimeViewItems* items = View->GetItems();
    // Monday 20:00 to Tuesday 03:00, the first of the day's three items; its start counts as
    // Tuesday's midnight in the extent.
    items->Add("overnight", kMonday + T(20), kMonday + 1 + T(3), false);
    items->Add("noon", kMonday + 1 + T(12), kMonday + 1 + T(13), false);
    items->Add("evening", kMonday + 1 + T(18), kMonday + 1 + T(19), false);
    EXPECT_DOUBLE_EQ(day->GetItemsStart(), kMonday + 1);  // clipped to the day
    EXPECT_DOUBLE_EQ(day->GetItemsEnd(), kMonday + 1 + T(19));
    ExpectMessage([&] { day->GetItem(3); }, "Index out of range");
    ExpectMessage([&] { day->SetItem(-1, items->GetItem(0)); }, "Index out of range");
    // The item at this place in the day is kept and takes the caption of the one given, which the
    // view's own list then shows.
    day->SetItem(1, items->GetItem(2));  // "noon" takes "evening"'s values
    EXPECT_EQ(items->GetItem(1)->GetCaption(), "evening");
    EXPECT_EQ(day->GetIndex(), 1);
}
