// Items and their collection: setters and their guards, appearance on days,
// attach order, updates, assignment and deletion.
#include "timeviewtest.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// NaN makes an ordered comparison false, so a guard of the form "end <= start" does not catch it
// by itself. Infinity as an end passes such a guard too, hence separate cases for both.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Members are initialised in declaration order, so View must stay above Items, which is only a
// borrowed pointer into it. SetUp shows three days from Monday, which makes Day(0) to Day(2) the
// usable indexes.
struct ItemsFixture : ::testing::Test {
    TOwned<TCountingView> View{new TCountingView(nullptr)};
    TQXTimeViewItems* Items = View->GetItems();
    void SetUp() override { View->SetDateRange(kMonday, 3); }
    TQXTimeviewDay* Day(int I) { return View->GetDay(I); }
};

}  // namespace

// ---------------------------------------------------------------- setters

struct SetterCase {
    const char* Name;
    std::function<void(TQXTimeViewItem*)> Apply;
    // Offsets are in days, as TDateTime counts them: T(10) is ten hours as a fraction of a day,
    // and 1 + T(23, 30) is Tuesday 23:30.
    TDateTime Start, End;  // relative to Monday
};

// A refused value is ignored without an exception: both ends keep their old values and no layout
// runs. The first twelve cases expect 10:00 to 11:00 unchanged, the last four expect an accepted
// change.
TEST_F(ItemsFixture, SettersKeepTheStartBeforeTheEnd) {
    const TDateTime m = kMonday;
    const SetterCase cases[] = {
        {"start at the end", [&](auto* i) { i->SetStartTime(m + T(11)); }, T(10), T(11)},
        {"start after the end", [&](auto* i) { i->SetStartTime(m + T(12)); }, T(10), T(11)},
        {"start not a number", [&](auto* i) { i->SetStartTime(kNaN); }, T(10), T(11)},
        {"end at the start", [&](auto* i) { i->SetEndTime(m + T(10)); }, T(10), T(11)},
        {"end before the start", [&](auto* i) { i->SetEndTime(m + T(9)); }, T(10), T(11)},
        {"end infinite", [&](auto* i) { i->SetEndTime(kInf); }, T(10), T(11)},
        {"both inverted", [&](auto* i) { i->SetStartEnd(m + T(11), m + T(10)); }, T(10), T(11)},
        {"both equal", [&](auto* i) { i->SetStartEnd(m + T(10), m + T(10)); }, T(10), T(11)},
        {"duration zero", [&](auto* i) { i->SetDuration(0); }, T(10), T(11)},
        {"duration negative", [&](auto* i) { i->SetDuration(-T(1)); }, T(10), T(11)},
        {"duration not a number", [&](auto* i) { i->SetDuration(kNaN); }, T(10), T(11)},
        {"move to no number", [&](auto* i) { i->MoveTo(kNaN); }, T(10), T(11)},
        {"start earlier", [&](auto* i) { i->SetStartTime(m + T(9)); }, T(9), T(11)},
        {"end later", [&](auto* i) { i->SetEndTime(m + T(13)); }, T(10), T(13)},
        {"two hours long", [&](auto* i) { i->SetDuration(T(2)); }, T(10), T(12)},
        {"moved keeps its length", [&](auto* i) { i->MoveTo(m + 1 + T(23, 30)); }, 1 + T(23, 30), 2 + T(0, 30)},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TQXTimeViewItem* item = Items->Add("A", m + T(10), m + T(11), false);
        // Reset after Add, so that only layouts caused by the setter under test are counted.
        View->Layouts = 0;
        c.Apply(item);
        EXPECT_DOUBLE_EQ(item->GetStartTime(), m + c.Start);
        EXPECT_DOUBLE_EQ(item->GetEndTime(), m + c.End);
        // Whether a layout is due follows from the expected times. "Two hours long" expects an end
        // of T(12) instead of T(11), so one layout; a refused case expects the starting times, so
        // none. A setter that changes both ends, such as MoveTo, still lays out once.
        bool changed = c.Start != T(10) || c.End != T(11);
        EXPECT_EQ(View->Layouts, changed ? 1 : 0);
        // The next case starts from an empty collection again, so no earlier item shares its day.
        item->Delete();
    }
}

TEST_F(ItemsFixture, MoveAcrossDaysReattaches) {
    // Two hours across midnight, so the item is listed on both Monday and Tuesday. MoveTo keeps
    // that length: started on Wednesday at 10:00 it ends at 12:00 and touches one day only.
    TQXTimeViewItem* late = Items->Add("late", kMonday + T(23), kMonday + 1 + T(1), false);
    EXPECT_EQ(Captions(Day(0)), std::vector<std::string>{"late"});
    EXPECT_EQ(Captions(Day(1)), std::vector<std::string>{"late"});
    late->MoveTo(kMonday + 2 + T(10));
    EXPECT_TRUE(Captions(Day(0)).empty());
    EXPECT_TRUE(Captions(Day(1)).empty());
    EXPECT_EQ(Captions(Day(2)), std::vector<std::string>{"late"});
    EXPECT_EQ(late->GetFirstAppearingDay(), Day(2));
    EXPECT_EQ(late->GetLastAppearingDay(), Day(2));
    // A week on lies outside the three shown days. The move is accepted, but no day holds the
    // item, so its first appearing day is null.
    late->MoveTo(kMonday + 7);
    EXPECT_EQ(late->GetFirstAppearingDay(), nullptr);
}

// The end is exclusive: an item ending exactly at Tuesday 00:00 is not on Tuesday, while one
// ending at 00:01 is. The items here belong to no collection, so the answer comes from their own
// times.
TEST(TimeViewItem, AppearsOnDay) {
    struct Case {
        const char* Name;
        TDateTime Start, End;
        bool Before, On, After;  // the day before, the day itself, the day after
    } cases[] = {
        {"09:00 to 24:00", T(9), 1, false, true, false},
        {"starting at midnight", 0, T(1), false, true, false},
        {"22:00 to 02:00 next day", T(22), 1 + T(2), false, true, true},
        {"whole day", 0, 1, false, true, false},
        {"ending at 00:01 next day", T(23), 1 + T(0, 1), false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TQXTimeViewItem item;
        item.SetStartEnd(kMonday + c.Start, kMonday + c.End);
        EXPECT_EQ(item.AppearsOnDay(kMonday - 1), c.Before);
        EXPECT_EQ(item.AppearsOnDay(kMonday), c.On);
        EXPECT_EQ(item.AppearsOnDay(kMonday + 1), c.After);
    }
}

// Adding reports bad times by an exception, unlike the setters, which ignore them. A negative or
// non-finite value in either position is enough, and the refusal must leave no half-added item in
// the collection.
TEST_F(ItemsFixture, AddObjectRefusesNegativeAndNonFiniteTimes) {
    const TDateTime bad[][2] = {{-1, T(1)}, {T(1), -T(1)}, {kNaN, T(1)}, {T(1), kInf}};
    for (const auto& b : bad) {
        try {
            Items->Add("bad", b[0], b[1], false);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Invalid time range");
        }
    }
    EXPECT_EQ(Items->GetCount(), 0);
    // Only negative values are refused: an end before the start is stored.
    int x = 7;
    // SetStartEnd would ignore this same pair. The data pointer is compared by address only, and
    // the item still counts as attached although its end lies before its start.
    TQXTimeViewItem* inverted = Items->AddObject("inverted", kMonday + T(11), kMonday + T(10), true, &x);
    EXPECT_DOUBLE_EQ(inverted->GetStartTime(), kMonday + T(11));
    EXPECT_DOUBLE_EQ(inverted->GetEndTime(), kMonday + T(10));
    EXPECT_TRUE(inverted->GetAllDay());
    EXPECT_EQ(inverted->GetData(), &x);
    EXPECT_TRUE(inverted->GetAttached());
}

// A day lists its items in the order they were attached, not by start time. Moving within a day
// leaves the list alone; leaving and coming back counts as a new arrival.
TEST_F(ItemsFixture, AttachOrderKeepsPlacesAndAppendsNewcomers) {
    TQXTimeViewItem* a = Items->Add("A", kMonday + T(9), kMonday + T(10), false);
    TQXTimeViewItem* b = Items->Add("B", kMonday + 1 + T(9), kMonday + 1 + T(10), false);
    Items->Add("C", kMonday + T(11), kMonday + T(12), false);
    EXPECT_EQ(Captions(Day(0)), (std::vector<std::string>{"A", "C"}));
    a->MoveTo(kMonday + T(13));  // stays on Monday: keeps its place
    EXPECT_EQ(Captions(Day(0)), (std::vector<std::string>{"A", "C"}));
    b->MoveTo(kMonday + T(8));  // a newcomer goes to the end
    EXPECT_EQ(Captions(Day(0)), (std::vector<std::string>{"A", "C", "B"}));
    // A trip to Tuesday and back costs A its first place: Monday goes from A, C, B to C, B and
    // then to C, B, A, although A starts at 08:00. Tuesday must be left with no stale entry.
    a->MoveTo(kMonday + 1 + T(8));
    a->MoveTo(kMonday + T(8));
    EXPECT_EQ(Captions(Day(0)), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(Captions(Day(1)), std::vector<std::string>{});
}

// Updates nest by a counter: the inner EndUpdate only lowers it, and the layout runs when the
// outermost one brings it to zero, once for both additions.
TEST_F(ItemsFixture, NestedUpdatesAndClearLayOutOnce) {
    View->Layouts = 0;
    Items->BeginUpdate();
    Items->BeginUpdate();
    Items->Add("A", kMonday + T(9), kMonday + T(10), false);
    Items->Add("B", kMonday + T(9), kMonday + T(10), false);
    Items->EndUpdate();
    EXPECT_EQ(View->Layouts, 0);
    Items->EndUpdate();
    EXPECT_EQ(View->Layouts, 1);

    View->Layouts = 0;
    // Outside an update, Clear still groups its deletions: two items go and one layout follows.
    // The days' lists must be emptied as well as the collection, or they would point at destroyed
    // items.
    Items->Clear();
    EXPECT_EQ(View->Layouts, 1);
    EXPECT_EQ(Items->GetCount(), 0);
    EXPECT_EQ(Day(0)->GetCount(), 0);
    View->Layouts = 0;
    Items->Clear();  // empty: still one layout
    EXPECT_EQ(View->Layouts, 1);
    Items->EndUpdate();  // unbalanced: nothing happens, no update left open
    EXPECT_EQ(Items->GetUpdateCount(), 0);
}

// The copied fields are the start, end, caption, colour, data, all-day flag, all-day colour,
// reminder and private flags, UserIndex, UserText, UserFlag and DayColumns. UserValue, AllDayRow,
// Dragging and CreatedOnType stay with the target.
TEST_F(ItemsFixture, ItemAssignCopiesThirteenFields) {
    TQXTimeViewItem source;
    int data = 0;
    source.SetStartEnd(kMonday + 1 + T(7), kMonday + 1 + T(8));
    source.SetCaption("copied");
    source.SetColor(clRed);
    source.SetData(&data);
    source.SetAllDay(true);
    source.SetAllDayColor(clLime);
    source.SetShowReminder(true);
    source.SetPrivateItem(true);
    source.UserIndex = 5;
    source.UserText = "text";
    source.UserFlag = true;
    source.UserValue = 99;
    source.DayColumns[3] = 2;
    source.AllDayRow = 4;
    source.Dragging = true;
    source.CreatedOnType = true;

    TQXTimeViewItem* item = Items->Add("x", kMonday + T(9), kMonday + T(10), false);
    // A value different from the source's 4, so that copying the row by mistake would show.
    item->AllDayRow = -1;
    View->Layouts = 0;
    item->Assign(&source);
    // IsEqual looks at seven fields only, so the other copied ones are checked one by one below.
    EXPECT_TRUE(item->IsEqual(&source));
    EXPECT_EQ(item->GetAllDayColor(), clLime);
    EXPECT_TRUE(item->GetPrivateItem());
    EXPECT_EQ(item->UserIndex, 5);
    EXPECT_EQ(item->UserText, "text");
    EXPECT_TRUE(item->UserFlag);
    EXPECT_EQ(item->DayColumns[3], 2);
    EXPECT_EQ(item->UserValue, 0);
    EXPECT_EQ(item->AllDayRow, -1);
    EXPECT_FALSE(item->Dragging);
    EXPECT_FALSE(item->CreatedOnType);
    // Copying many fields counts as a single change, not as one layout per setter.
    EXPECT_EQ(View->Layouts, 1);
    EXPECT_EQ(Captions(Day(1)), std::vector<std::string>{"copied"});  // re-attached

    // A collection is not an item, and neither is null; both are reported by the same conversion
    // error.
    TQXTimeViewItems other;
    EXPECT_THROW(item->Assign(&other), EConvertError);
    EXPECT_THROW(item->Assign(nullptr), EConvertError);
}

// Fields that Assign copies are not necessarily compared: differing user fields, private flag and
// all-day colour still leave two items equal.
TEST(TimeViewItem, IsEqualComparesSevenFields) {
    TQXTimeViewItem a, b;
    b.UserText = "differs";
    b.UserIndex = 3;
    b.SetPrivateItem(true);
    b.SetAllDayColor(clRed);
    EXPECT_TRUE(a.IsEqual(&b));
    // Each change touches one compared field of a fresh item. The two time changes work only while
    // the default times let the setters accept them: 07:00 must lie before the default end and
    // 11:00 after the default start.
    const std::function<void(TQXTimeViewItem&)> changes[] = {
        [](auto& i) { i.SetCaption("c"); }, [](auto& i) { i.SetData(&i); }, [](auto& i) { i.SetColor(clRed); },
        [](auto& i) { i.SetStartTime(T(7)); }, [](auto& i) { i.SetEndTime(T(11)); },
        [](auto& i) { i.SetAllDay(true); }, [](auto& i) { i.SetShowReminder(true); },
    };
    for (const auto& change : changes) {
        TQXTimeViewItem c;
        change(c);
        EXPECT_FALSE(a.IsEqual(&c));
    }
    EXPECT_FALSE(a.IsEqual(nullptr));
}

// ---------------------------------------------------------------- deletion

TEST_F(ItemsFixture, DeletionRunsItsStepsAndClearsTheSelection) {
    TQXTimeViewItem* a = Items->Add("A", kMonday + T(9), kMonday + T(10), false);
    TQXTimeViewItem* b = Items->Add("B", kMonday + T(9), kMonday + T(10), false);
    View->SetSelectedItem(a);
    std::vector<std::string> seen;
    // The handler fixes the order of a deletion: the selection is dropped first, then the event
    // runs, and only then does the item leave the collection. The nested Delete must not raise a
    // second event, so "A" is seen once.
    View->SetOnDeletion([&](TObject* Sender, TQXTimeViewItem* Item) {
        EXPECT_EQ(Sender, View.get());
        EXPECT_EQ(View->GetSelectedItem(), nullptr);  // cleared before the event
        EXPECT_EQ(Items->GetCount(), 2);               // still listed while it is told
        seen.push_back(Item->GetCaption());
        Item->Delete();  // already going: nothing happens
    });
    View->Layouts = 0;
    Items->Delete(a);
    EXPECT_EQ(seen, std::vector<std::string>{"A"});
    EXPECT_EQ(Items->GetCount(), 1);
    EXPECT_EQ(Captions(Day(0)), std::vector<std::string>{"B"});
    EXPECT_EQ(View->Layouts, 1);
    // The selection is not passed on to the remaining neighbour.
    EXPECT_FALSE(b->GetSelected());

    // Deleting null is ignored, but an item of another collection raises an error and leaves this
    // one unchanged.
    Items->Delete(nullptr);
    EXPECT_EQ(Items->GetCount(), 1);
    TQXTimeViewItems foreign;
    TQXTimeViewItem* stranger = foreign.Add("S", kMonday, kMonday + 1, false);
    try {
        Items->Delete(stranger);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Index out of range");
    }
    // One item is left, so index 1 is the first past the end.
    EXPECT_THROW(Items->GetItem(1), EListError);
    EXPECT_THROW(Items->GetItem(-1), EListError);
    View->SetSelectedItem(stranger);  // another collection's item is not taken
    EXPECT_EQ(View->GetSelectedItem(), nullptr);
    // The handler refers to locals of this test, while View lives on until the fixture is
    // destroyed and would still report the remaining item B.
    View->SetOnDeletion(nullptr);
}

// Clear has to cope with a list that shrinks under it. While I1 is reported, the last item, I5, is
// deleted and reported at once. While I2 is reported, the inner Clear takes I3 and I4, and the
// outer one finds nothing more to report.
TEST_F(ItemsFixture, HandlersDeletingDuringClearLeaveNothingBehind) {
    for (int i = 0; i < 6; ++i) Items->Add("I" + std::to_string(i), kMonday + T(9), kMonday + T(10), false);
    std::vector<std::string> seen;
    View->SetOnDeletion([&](TObject*, TQXTimeViewItem* Item) {
        seen.push_back(Item->GetCaption());
        if (Item->GetCaption() == "I1") Items->GetLastItem()->Delete();  // another one
        if (Item->GetCaption() == "I2") Items->Clear();                  // a clear inside the clear
    });
    Items->Clear();
    EXPECT_EQ(seen, (std::vector<std::string>{"I0", "I1", "I5", "I2", "I3", "I4"}));
    EXPECT_EQ(Items->GetCount(), 0);
    EXPECT_EQ(Day(0)->GetCount(), 0);
}

TEST(TimeViewItems, DestroyingTheViewTellsEveryItemWithoutLayingOut) {
    auto* view = new TCountingView(nullptr);
    view->SetDateRange(kMonday, 2);
    // The items span two days, so they are attached to both, yet the expected count is three: one
    // event per item, not per day.
    for (int i = 0; i < 3; ++i) view->GetItems()->Add("I", kMonday + T(9), kMonday + 1 + T(10), false);
    view->SetSelectedItem(view->GetItems()->GetItem(1));
    int told = 0;
    view->Layouts = 0;
    // The counter lives inside the view and cannot be read after FreeObject, so the handler copies
    // it out. The initial -1 tells "handler never ran" from "no layouts".
    int* layouts = &view->Layouts;
    int seenLayouts = -1;
    view->SetOnDeletion([&](TObject*, TQXTimeViewItem*) {
        ++told;
        seenLayouts = *layouts;
    });
    FreeObject(view);
    EXPECT_EQ(told, 3);
    EXPECT_EQ(seenLayouts, 0);
}

// These dates lie past the three shown days, so no day object holds the items. Timed and all-day
// items are asked for separately, and the all-day end is exclusive: days 20 to 22 cover 20 and 21
// but not 22.
TEST_F(ItemsFixture, ItemsOnDatesShownOrNot) {
    Items->Add("timed", kMonday + 10 + T(9), kMonday + 10 + T(10), false);
    Items->Add("all day", kMonday + 20, kMonday + 22, true);
    EXPECT_TRUE(View->ItemExistOnDay(kMonday + 10));
    EXPECT_FALSE(View->AllDayItemExistOnDay(kMonday + 10));
    EXPECT_FALSE(View->ItemExistOnDay(kMonday + 21));
    EXPECT_TRUE(View->AllDayItemExistOnDay(kMonday + 21));
    EXPECT_FALSE(View->AllDayItemExistOnDay(kMonday + 22));
}
