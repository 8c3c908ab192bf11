// Geometry: the time scale, day columns, item columns and rows, hit tests,
// scrolling, auto-scrolling and the time scale's setters.
#include "limitstest.h"
#include "timeviewtest.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <limits>
#include <random>

namespace {

// Tall enough for the whole day: no scroll bar, no scrolling.
struct LayoutFixture : ::testing::Test {
    THosted<TQXTimeView> H = Host<TQXTimeView>(400, 1100);
    TQXTimeView* V = H.Control;
    TQXTimeViewItems* Items = V->GetItems();
    void SetUp() override {
        V->SetDateRange(kMonday, 3);
        V->SetClientSize(400, 1100);  // again: the scroll bar has gone since
    }
    TQXTimeviewDay* Day(int I) { return V->GetDay(I); }
    int G() { return V->GetGridTop(); }
    // Every day's column count, every item's rectangle and all-day row, and
    // the top space: what a layout decides.
    std::vector<int> LayoutSnapshot() {
        std::vector<int> v;
        for (int d = 0; d < V->GetDaysCount(); ++d) {
            v.push_back(Day(d)->ColumnsCount);
            for (TQXTimeViewItem* item : Day(d)->Items()) {
                TRect r = Day(d)->GetItemRect(item);
                v.insert(v.end(), {r.Left, r.Top, r.Right, r.Bottom, item->AllDayRow});
            }
        }
        v.push_back(V->GetTopSpace());
        return v;
    }
    // Every day's column count and every item's column in it.
    std::vector<int> Columns() {
        std::vector<int> v;
        for (int d = 0; d < V->GetDaysCount(); ++d) {
            v.push_back(Day(d)->ColumnsCount);
            for (TQXTimeViewItem* item : Day(d)->Items()) v.push_back(item->DayColumns[d]);
        }
        return v;
    }
    TQXTimeViewItem* Timed(const char* Caption, int Day, TDateTime Start, TDateTime End) {
        return Items->Add(Caption, kMonday + Day + Start, kMonday + Day + End, false);
    }
};

// Shorter than the day: the grid scrolls.
struct ScrollFixture : ::testing::Test {
    THosted<TQXTimeView> H = Host<TQXTimeView>(400, 300);
    TQXTimeView* V = H.Control;
    void SetUp() override { V->SetDateRange(kMonday, 2); }
    // The part of the day that does not fit below the grid top. With a client height of 300 and a
    // grid top of 62, 238 pixels are visible, which gives 960 - 238 = 722.
    int MaxPosition() { return V->GetDayHeight() - (V->GetClientHeight() - V->GetGridTop()); }
};

}  // namespace

// ---------------------------------------------------------------- time scale

TEST_F(LayoutFixture, TimeAndPixelsMapBothWays) {
    // 22 pixels lie above the all-day rows, and the empty all-day area takes two rows of 20.
    EXPECT_EQ(G(), 22 + 40);
    // Two half-hour marks an hour, 20 pixels each, for 24 hours. That makes one pixel 1.5 minutes,
    // which the numbers below rely on.
    EXPECT_EQ(V->GetDayHeight(), 960);
    // Noon is 720 / 1.5 = 480 pixels down, and TimeToPos answers one pixel above that. PosToTime
    // has no such shift, so a round trip has to add 1 to the position first.
    EXPECT_EQ(V->TimeToPos(T(12), 1), G() + 479);
    EXPECT_DOUBLE_EQ(V->PosToTime(G() + 480, 1, false), T(12));
    EXPECT_EQ(V->TimeToPos(T(23, 59) + 59.5 / 86400, 1), G() + 959);  // within a second of 24:00
    EXPECT_EQ(V->TimeToPos(1, 1), G() + 959);
    EXPECT_EQ(V->TimeToPos(T(23, 59) + 58.0 / 86400, 1), G() + 958);  // seconds dropped: 23:59
    EXPECT_EQ(V->PosToTime(G() + 960, 1, false), 1.0);
    EXPECT_EQ(V->PosToTime(G() + 5000, 30, true), 1.0);
    EXPECT_EQ(V->PosToTime(0, 30, true), 0.0);
    // Out of range and not a number: clamped, never converted.
    EXPECT_EQ(V->TimeToPos(-3, 1), G() - 1);
    // Not a number falls to the start of the day like a negative time, while infinity goes to its
    // end.
    EXPECT_EQ(V->TimeToPos(std::numeric_limits<double>::quiet_NaN(), 1), G() - 1);
    EXPECT_EQ(V->TimeToPos(std::numeric_limits<double>::infinity(), 1), G() + 959);
    // Resolutions: down to the step, or to the nearest one.
    EXPECT_EQ(V->TimeToPos(T(9, 40), 30), V->TimeToPos(T(9, 30), 1));
    // The minute is rounded before the step: 365 * 1.5 = 547.5 becomes 548, which is 7 minutes
    // from 09:15 and 8 from 09:00. Without that first rounding the pixel would lie exactly between
    // the two quarters.
    EXPECT_DOUBLE_EQ(V->PosToTime(G() + 365, 15, true), T(9, 15));  // 09:08 to the nearest quarter
    EXPECT_DOUBLE_EQ(V->PosToTime(G() + 364, 15, true), T(9, 0));   // 09:06
    // 09:40 is pixel 386.67, rounded to 387. Back again that is minute 580.5, rounded to 580, and
    // the 30-minute step takes it down to 570, or 09:30.
    EXPECT_DOUBLE_EQ(V->PosToTime(V->TimeToPos(T(9, 40), 1) + 1, 30, false), T(9, 30));
    // A resolution of 0 counts as one minute.
    EXPECT_DOUBLE_EQ(V->PosToTime(G() + 100, 0, false), V->PosToTime(G() + 100, 1, false));
}

TEST_F(LayoutFixture, HalfPixelsRoundToEven) {
    // 1.5 minutes per pixel: pixel 1 is minute 1.5 (to 2), pixel 3 minute 4.5 (to 4).
    EXPECT_DOUBLE_EQ(V->PosToTime(G() + 1, 1, false), T(0, 2));
    EXPECT_DOUBLE_EQ(V->PosToTime(G() + 3, 1, false), T(0, 4));
    // One pixel an hour: 00:30 is pixel 0.5 (to 0), 01:30 pixel 1.5 (to 2).
    V->SetRulerMarkMinutes(rmm60Minutes);
    V->SetRulerMarkHeight(1);
    EXPECT_EQ(V->GetDayHeight(), 24);
    // The first number is the rounded pixel, and the -1 is the shift that TimeToPos applies to
    // each position.
    EXPECT_EQ(V->TimeToPos(T(0, 30), 1), G() + 0 - 1);
    EXPECT_EQ(V->TimeToPos(T(1, 30), 1), G() + 2 - 1);
}

TEST_F(LayoutFixture, DayHeightPerMarkSize) {
    // Each height is marks per hour times 20 pixels times 24 hours: five-minute marks give 12 * 20
    // * 24 = 5760.
    const std::pair<TQXTVRulerMarkMinutes, int> cases[] = {{rmm5Minutes, 12 * 20 * 24},  {rmm6Minutes, 10 * 20 * 24},
                                                           {rmm10Minutes, 6 * 20 * 24},  {rmm15Minutes, 4 * 20 * 24},
                                                           {rmm30Minutes, 2 * 20 * 24},  {rmm60Minutes, 20 * 24}};
    for (auto [marks, height] : cases) {
        V->SetRulerMarkMinutes(marks);
        EXPECT_EQ(V->GetDayHeight(), height);
    }
    V->SetRulerMarkMinutes(TQXTVRulerMarkMinutes(7));  // within the type's range, not a member: counts as 30
    EXPECT_EQ(V->GetMarksMinutes(), 30);
}

TEST_F(LayoutFixture, SettersLimitTheirValues) {
    // Mark heights are held within 1 to 1000. A height of 0 would leave a day without pixels to
    // map times onto.
    V->SetRulerMarkHeight(0);
    EXPECT_EQ(V->GetRulerMarkHeight(), 1);
    V->SetRulerMarkHeight(5000);
    EXPECT_EQ(V->GetRulerMarkHeight(), 1000);
    EXPECT_EQ(V->GetDayHeight(), 2 * 1000 * 24);
    // These four may be 0 but not negative; a negative value is stored as 0 instead of being
    // refused.
    V->SetCaptionHeight(-4);
    V->SetRulerWidth(-1);
    V->SetDaysGapWidth(-2);
    V->SetBottomSpace(-9);
    EXPECT_EQ(V->GetCaptionHeight(), 0);
    EXPECT_EQ(V->GetRulerWidth(), 0);
    EXPECT_EQ(V->GetDaysGapWidth(), 0);
    EXPECT_EQ(V->GetBottomSpace(), 0);
}

// The pixel properties against the window side; VScrollPosition is left out:
// it is a distance into a day that may be taller than a window.
TEST(TimeViewLimits, GeometryPropertiesHoldToTheWindowSide) {
    ExpectGeometryHeldToTheWindowSide(
        "TQXTimeView",
        {{"RulerMarkHeight", 1, 1000}, {"CaptionHeight", 0}, {"RulerWidth", 0}, {"DaysGapWidth", 0}},
        [](TForm* Form) {
            auto* v = new TQXTimeView(Form);
            v->SetParent(Form);
            v->SetBounds(0, 0, 300, 200);
            v->SetDateRange(kMonday, 3);
            TQXTimeViewItems* items = v->GetItems();
            items->Add("a", kMonday + T(9), kMonday + T(11), false);
            items->Add("b", kMonday + T(10), kMonday + T(12), false);
            items->Add("c", kMonday + 1 + T(0), kMonday + 1 + T(24), false);
            items->Add("all day", kMonday, kMonday + 2, true);
            return v;
        });
}

TEST_F(LayoutFixture, TimeScaleAdjustsTheResolutionsAndTellsOnce) {
    int told = 0;
    V->SetOnTimeScaleChanged([&](TObject* Sender) {
        EXPECT_EQ(Sender, V);
        ++told;
    });
    // With tvoAutoTimeScaleAdjust on, a change from 30 to 15 minutes takes the two resolutions and
    // both minimum lengths along.
    V->SetRulerMarkMinutes(rmm15Minutes);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(V->GetSelectResolution(), 15);
    EXPECT_EQ(V->GetItemDragResolution(), 15);
    EXPECT_EQ(V->GetMinItemLength(), 15);
    EXPECT_EQ(V->GetMinWorkingHours(), 15);
    // Setting the value it already has is no change, so the handler stays quiet.
    V->SetRulerMarkMinutes(rmm15Minutes);
    V->SetRulerMarkHeight(25);
    EXPECT_EQ(told, 1);  // only the marks' minutes tell
    // With the option off, the handler is still told of new marks, but the resolutions stay at 15.
    V->SetOptions(V->GetOptions() - tvoAutoTimeScaleAdjust);
    V->SetRulerMarkMinutes(rmm5Minutes);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(V->GetSelectResolution(), 15);
    // Compares the low 16 bits as a whole, so that clearing this one option is seen to leave the
    // others as they were.
    EXPECT_EQ(V->GetOptions().Bits() & 0xFFFF, 415u - (1u << tvoAutoTimeScaleAdjust));
}

// ---------------------------------------------------------------- columns

TEST_F(LayoutFixture, SevenDaysShareAnOddWidth) {
    V->SetDateRange(kMonday, 7);
    ASSERT_EQ(V->GetClientWidth(), 400);
    // 50 pixels of ruler and 703 for seven days, or 100.43 a day, which cannot be shared out
    // evenly.
    V->SetClientSize(50 + 703, V->GetClientHeight());
    // Each edge is rounded from its exact place, so errors do not add up: day 2 starts at 50 +
    // 200.86, rounded to 251. Widths are the differences between neighbouring edges, hence the mix
    // of 100 and 101, and they sum to 703.
    const int lefts[] = {50, 150, 251, 351, 452, 552, 653};
    const int widths[] = {100, 101, 100, 101, 100, 101, 100};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Day(i)->Left, lefts[i]) << i;
        EXPECT_EQ(Day(i)->Width, widths[i]) << i;
    }
    // Without the ruler the columns start at 0 and share the full 753 pixels.
    V->SetShowRuler(false);
    EXPECT_EQ(Day(0)->Left, 0);
    EXPECT_EQ(Day(6)->Left + Day(6)->Width, 753);
    // Narrower than the ruler: empty columns.
    V->SetShowRuler(true);
    // 30 pixels are less than the ruler's 50; the width left for the days stops at 0 and does not
    // go negative.
    V->SetClientSize(30, V->GetClientHeight());
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Day(i)->Width, 0);
}

TEST_F(LayoutFixture, OverlappingItemsTakeColumnsInAttachOrder) {
    // Going in attach order, an item takes the lowest column in which it overlaps no earlier item.
    // In the last case the third item fits back into column 0 after 10:00, but the fourth meets
    // the first two at 09:00 and needs column 2. Columns holds the expected column per item, Count
    // the number of columns on the day.
    struct Case {
        const char* Name;
        std::vector<std::pair<TDateTime, TDateTime>> Items;
        std::vector<int> Columns;
        int Count;
    } cases[] = {
        {"touching at 10:00", {{T(9), T(10)}, {T(9, 30), T(11)}, {T(10), T(10, 30)}}, {0, 1, 0}, 2},
        {"within a minute", {{T(9), T(10)}, {T(9, 59) + 30.0 / 86400, T(11)}}, {0, 0}, 1},
        {"two minutes", {{T(9), T(10)}, {T(9, 58), T(11)}}, {0, 1}, 2},
        {"attach order, not time order", {{T(10), T(11)}, {T(9), T(12)}, {T(9), T(9, 30)}}, {0, 1, 0}, 2},
        {"three deep", {{T(9), T(12)}, {T(9), T(12)}, {T(9), T(12)}, {T(12), T(13)}}, {0, 1, 2, 0}, 3},
        {"a gap reused", {{T(9), T(10)}, {T(9), T(12)}, {T(10, 30), T(11)}, {T(9), T(9, 30)}}, {0, 1, 0, 2}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Columns depend on the items attached before, so each case has to start from an empty
        // list.
        Items->Clear();
        std::vector<TQXTimeViewItem*> made;
        for (auto [s, e] : c.Items) made.push_back(Timed("x", 1, s, e));
        // DayColumns is indexed by the day's place in the view, as an item over several days may
        // have a different column on each. These items are on day 1.
        for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->DayColumns[1], c.Columns[i]) << i;
        EXPECT_EQ(Day(1)->ColumnsCount, c.Count);
    }
}

// Random days, attached in time order and shuffled, against the rule taken
// literally: each item gets the lowest column no earlier overlapping item
// holds. Times fall on five minutes, so "more than a minute" is never close;
// empty items overlap what runs across them, touching ones share a column.
TEST_F(LayoutFixture, ColumnsMatchTheGreedyRuleInEveryAttachOrder) {
    std::mt19937 random(44);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const int count = 40 + 20 * round;
        std::vector<std::pair<int, int>> spans;  // in five minutes from 08:00
        for (int i = 0; i < count; ++i) {
            int s = int(random() % 96), len = int(random() % 10);
            spans.push_back({s, s + (random() % 4 == 0 ? 0 : len + 1)});
        }
        if (round % 2 == 0)
            std::stable_sort(spans.begin(), spans.end(), [](auto a, auto b) { return a.first < b.first; });
        std::vector<int> expected(spans.size(), 0);
        int columns = 1;
        for (size_t k = 0; k < spans.size(); ++k) {
            std::vector<bool> used(spans.size() + 1);
            for (size_t j = 0; j < k; ++j)
                if (spans[j].second > spans[k].first && spans[k].second > spans[j].first) used[size_t(expected[j])] = true;
            int c = 0;
            while (used[size_t(c)]) ++c;
            expected[k] = c;
            columns = std::max(columns, c + 1);
        }
        Items->Clear();
        std::vector<TQXTimeViewItem*> made;
        Items->BeginUpdate();
        for (auto [s, e] : spans) made.push_back(Timed("x", 1, T(8) + s * 5 * (1.0 / 1440), T(8) + e * 5 * (1.0 / 1440)));
        Items->EndUpdate();
        for (size_t i = 0; i < made.size(); ++i) ASSERT_EQ(made[i]->DayColumns[1], expected[i]) << i;
        EXPECT_EQ(Day(1)->ColumnsCount, columns);
    }
}

// The layout keeps a few words per item, never one per overlapping pair.
TEST_F(LayoutFixture, ColumnLayoutMemoryGrowsWithTheItemsNotThePairs) {
    struct Case {
        const char* Name;
        int Count;
        int SecondsEarlierEach;  // later items start earlier: out of time order
    } cases[] = {{"later ones start earlier", 3000, 1}, {"one slot", 20000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Items->Clear();
        std::vector<TQXTimeViewItem*> made;
        Items->BeginUpdate();
        for (int i = 0; i < c.Count; ++i)
            made.push_back(Timed("x", 1, T(9) - i * c.SecondsEarlierEach / 86400.0, T(10)));
        Items->EndUpdate();
        EXPECT_EQ(Day(1)->ColumnsCount, c.Count);
        for (int i = 0; i < c.Count; i += 997) EXPECT_EQ(made[size_t(i)]->DayColumns[1], i);
        EXPECT_LE(V->GetLayoutScratchBytes(), size_t(c.Count) * 48);
    }
}

// An item added outside an update bracket is laid out on the spot: every
// rectangle and column count right after the addition is what a full layout
// then gives, whatever mix of items came before.
TEST_F(LayoutFixture, AnAddedItemIsLaidOutAsAFullLayoutWould) {
    std::mt19937 random(48);
    for (int i = 0; i < 80; ++i) {
        SCOPED_TRACE(i);
        int day = int(random() % 3), s = 100 + int(random() % 40), len = int(random() % 4) * int(random() % 20);
        bool allDay = random() % 9 == 0;
        TDateTime start = kMonday + day + s * 5 * (1.0 / 1440);
        if (allDay) Items->Add("all day", kMonday + day, kMonday + day + 1 + random() % 2, true);
        else Items->Add("x", start, start + len * 5 * (1.0 / 1440), false);
        if (i == 40) Items->GetItem(3)->Dragging = true, V->CalcDisplay();
        std::vector<int> added = LayoutSnapshot();
        V->CalcDisplay();
        ASSERT_EQ(added, LayoutSnapshot());
    }
    Items->GetItem(3)->Dragging = false;
}

// Moving, resizing or deleting a timed item lays out again only the days it
// was and is on: every rectangle right after the change is what a full
// layout then gives, over random changes among timed and all-day items.
TEST_F(LayoutFixture, AChangedOrDeletedItemIsLaidOutAsAFullLayoutWould) {
    V->SetDateRange(kMonday, 5);
    std::mt19937 random(44);
    auto at = [&](int Day, int Minutes) { return kMonday + Day + Minutes * (1.0 / 1440); };
    for (int i = 0; i < 60; ++i) {
        int s = 480 + int(random() % 600);
        if (random() % 8 == 0)
            Items->Add("all day", kMonday + random() % 5, kMonday + 2 + random() % 3, true);
        else
            Items->Add("x", at(int(random() % 5), s), at(int(random() % 5), s) + (1 + random() % 240) / 1440.0, false);
    }
    V->CalcDisplay();
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        TQXTimeViewItem* item = Items->GetItem(int(random() % unsigned(Items->GetCount())));
        int day = int(random() % 5), s = 300 + int(random() % 900);
        switch (random() % 6) {
        case 0: item->MoveTo(at(day, s)); break;                                    // maybe to another day
        case 1: item->SetEndTime(item->GetStartTime() + (1 + random() % 2000) / 1440.0); break;  // maybe across midnight
        case 2: item->SetStartTime(item->GetEndTime() - (1 + random() % 300) / 1440.0); break;
        case 3: item->SetStartEnd(at(day, s), at(day, s + 1 + int(random() % 120))); break;
        case 4: Items->Delete(item); break;
        default: Items->Add("x", at(day, s), at(day, s + int(random() % 90)), false); break;
        }
        std::vector<int> changed = LayoutSnapshot();
        V->CalcDisplay();
        ASSERT_EQ(changed, LayoutSnapshot());
    }
}

// A deletion moves the later items whose earlier overlapping items changed,
// and those only: deleting from the middle of crowded days, one item at a
// time, leaves every column what a full layout then gives.
TEST_F(LayoutFixture, DeletionsFromCrowdedDaysAreLaidOutAsAFullLayoutWould) {
    struct Case {
        const char* Name;
        int Count;
        std::function<std::pair<int, int>(int)> Span;  // minutes from midnight
    } cases[] = {
        {"one slot", 120, [](int) { return std::pair{540, 600}; }},
        {"a staircase", 120, [](int i) { return std::pair{480 + 7 * i, 480 + 7 * i + 30}; }},
        {"later ones start earlier", 120, [](int i) { return std::pair{900 - 3 * i, 960}; }},
        {"touching and across midnight", 120,
         [](int i) { return i % 9 == 0 ? std::pair{1380, 1500} : std::pair{60 * (i % 23), 60 * (i % 23) + 60 + i % 3}; }},
    };
    std::mt19937 random(51);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Items->Clear();
        {
            TQXTimeViewItems::TUpdateScope update(Items);
            for (int i = 0; i < c.Count; ++i) {
                auto [s, e] = c.Span(i);
                Timed("x", 1, s / 1440.0, e / 1440.0);
            }
        }
        while (Items->GetCount() > 1) {
            SCOPED_TRACE(Items->GetCount());
            Items->Delete(Items->GetItem(int(random() % unsigned(Items->GetCount()))));
            // Every other deletion follows the last on the index it kept.
            if (Items->GetCount() % 2) continue;
            std::vector<int> deleted = Columns();
            V->CalcDisplay();
            ASSERT_EQ(deleted, Columns());
        }
    }
}

// Additions one after another, with no full layout between them, each find
// the columns a full layout gives: long items from earlier days, items across
// midnight, touching and barely overlapping ones, and now and then a move
// or a deletion between them.
TEST_F(LayoutFixture, AdditionsInARowAreLaidOutAsAFullLayoutWould) {
    std::mt19937 random(7);
    auto at = [&](int Day, int Minutes) { return kMonday + Day + Minutes * (1.0 / 1440); };
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 150; ++i) {
            int day = int(random() % 3) - (random() % 10 == 0 ? 1 : 0), s = 480 + int(random() % 120);
            int len = random() % 20 == 0 ? 1500 + int(random() % 1500) : int(random() % 4) * 30 + int(random() % 3) - 1;
            Items->Add("x", at(std::max(day, 0), s) - (day < 0 ? 0.5 : 0), at(std::max(day, 0), s + std::max(len, 0)), false);
            if (i % 50 == 49) Items->GetItem(int(random() % unsigned(Items->GetCount())))->MoveTo(at(1, s));
            if (i % 70 == 69) Items->Delete(Items->GetItem(int(random() % unsigned(Items->GetCount()))));
        }
        std::vector<int> added = Columns();
        V->CalcDisplay();
        ASSERT_EQ(added, Columns());
    }
}

// Items added and deleted one at a time outside an update bracket leave the
// view as one given the same items in a bracket shows it: the same pixels,
// the same item under every point, asked right after the last change.
TEST(TimeViewChanges, ChangesOneByOneShowWhatABracketedBuildShows) {
    auto one = Host<TQXTimeView>(520, 700);
    auto bracketed = Host<TQXTimeView>(520, 700);
    for (TQXTimeView* v : {one.Control, bracketed.Control}) {
        v->SetDateRange(kMonday, 3);
        v->SetClientSize(520, 700);
        v->SetVScrollPosition(300);
    }
    struct TSpan {
        int Day, Start, Length;
        bool AllDay;
    };
    std::mt19937 random(52);
    std::vector<TSpan> spans;
    for (int i = 0; i < 90; ++i)
        spans.push_back({int(random() % 3), 420 + int(random() % 600), int(random() % 5 == 0 ? 900 : 20 + random() % 150),
                         random() % 15 == 0});
    auto add = [&](TQXTimeView* V, size_t I) {
        const TSpan& s = spans[I];
        TDateTime start = kMonday + s.Day + s.Start / 1440.0;
        return s.AllDay ? V->GetItems()->Add("all " + std::to_string(I), kMonday + s.Day, kMonday + s.Day + 1, true)
                        : V->GetItems()->Add("item " + std::to_string(I), start, start + s.Length / 1440.0, false);
    };
    std::vector<TQXTimeViewItem*> made;
    for (size_t i = 0; i < spans.size(); ++i) made.push_back(add(one.Control, i));
    for (size_t i = 1; i < spans.size(); i += 4) made[i]->Delete();
    {
        TQXTimeViewItems::TUpdateScope update(bracketed->GetItems());
        for (size_t i = 0; i < spans.size(); ++i)
            if (i % 4 != 1) add(bracketed.Control, i);
    }
    const int w = one->GetClientWidth(), h = one->GetClientHeight();
    for (int y = 0; y < h; y += 3)
        for (int x = 0; x < w; x += 3) {
            TQXTimeviewDay* a = one->GetOverDay(x, y);
            TQXTimeviewDay* b = bracketed->GetOverDay(x, y);
            TQXTimeViewItem* p = a->GetItemAt(x, y);
            TQXTimeViewItem* q = b->GetItemAt(x, y);
            ASSERT_EQ(p ? p->GetCaption() : "", q ? q->GetCaption() : "") << x << "," << y;
        }
    auto pa = Grab(one.Control), pb = Grab(bracketed.Control);
    ASSERT_EQ(pa->GetWidth(), pb->GetWidth());
    for (int y = 0; y < pa->GetHeight(); ++y)
        for (int x = 0; x < pa->GetWidth(); ++x) ASSERT_EQ(pa->GetPixel(x, y), pb->GetPixel(x, y)) << x << "," << y;
}

// The other days are not laid out again; an all-day change still is.
TEST(TimeViewChanges, AChangedTimedItemLaysOutOnlyItsDays) {
    THosted<TCountingView> h = Host<TCountingView>(700, 1100);
    TCountingView* v = h.Control;
    v->SetDateRange(kMonday, 7);
    v->SetClientSize(700, 1100);
    TQXTimeViewItem* a = v->GetItems()->Add("a", kMonday + 1 + T(9), kMonday + 1 + T(10), false);
    TQXTimeViewItem* b = v->GetItems()->Add("b", kMonday + 1 + T(9), kMonday + 1 + T(11), false);
    v->GetItems()->Add("c", kMonday + 4 + T(9), kMonday + 4 + T(11), false);
    const int layouts = v->Layouts;
    a->MoveTo(kMonday + 3 + T(9, 30));
    a->SetEndTime(kMonday + 3 + T(12));
    EXPECT_EQ(b->DayColumns[1], 0);
    EXPECT_EQ(v->GetDay(1)->ColumnsCount, 1);
    EXPECT_EQ(v->GetDay(3)->ColumnsCount, 1);
    b->Delete();
    EXPECT_EQ(v->Layouts, layouts);
    // An all-day item changes the rows of every day: the full layout.
    v->GetItems()->GetItem(0)->SetAllDay(true);
    EXPECT_EQ(v->Layouts, layouts + 1);
}

TEST_F(LayoutFixture, DraggedAndAllDayItemsTakeNoColumn) {
    TQXTimeViewItem* a = Timed("a", 0, T(9), T(10));
    TQXTimeViewItem* b = Timed("b", 0, T(9), T(10));
    Items->Add("all day", kMonday, kMonday + 1, true);
    // Item a holds column 0, so b gets 1; the all-day item between them in time is not counted.
    EXPECT_EQ(b->DayColumns[0], 1);
    // Setting the field alone moves nothing; CalcDisplay has to run before b can take over column
    // 0.
    a->Dragging = true;
    V->CalcDisplay();
    EXPECT_EQ(b->DayColumns[0], 0);
    EXPECT_EQ(Day(0)->ColumnsCount, 1);
    // Carried over its own view, an item covers the whole day.
    TRect r = Day(0)->GetItemRect(a);
    EXPECT_EQ(r.Left, Day(0)->Left + 5);
    EXPECT_EQ(r.Right, Day(0)->Left + Day(0)->Width - 6);
    a->Dragging = false;
}

TEST_F(LayoutFixture, ItemRectanglesInColumns) {
    TQXTimeViewItem* a = Timed("a", 1, T(9), T(10));
    TQXTimeViewItem* b = Timed("b", 1, T(9, 30), T(11));
    TQXTimeviewDay* d = Day(1);
    ASSERT_EQ(d->Width, 116);  // from x = 166.67 to 283.33
    // Two columns of 58 pixels, each inset by 5 on the left and 6 on the right: a runs from Left +
    // 5 to Left + 52, b from Left + 63 to Left + 110. Vertically, 09:00 is 540 / 1.5 = 360 less
    // TimeToPos's one pixel, so 359.
    float cw = d->Width / 2.0f;
    EXPECT_EQ(d->GetItemRect(a), TRect(d->Left + 5, G() + 359, d->Left + int(std::nearbyint(cw)) - 6, G() + 399));
    EXPECT_EQ(d->GetItemRect(b), TRect(d->Left + int(std::nearbyint(cw)) + 5, G() + 379, d->Left + d->Width - 6,
                                       G() + 439));
    // The inset of 5 on the left belongs to the gap cover and goes away with that option.
    V->SetOptions(V->GetOptions() - tvoShowDaysGapCover);
    EXPECT_EQ(d->GetItemRect(a).Left, d->Left);
    // Over midnight: each day shows its own part.
    TQXTimeViewItem* late = Timed("late", 0, T(22), 1 + T(2));
    // The first day's part ends at 24:00 and the second day's starts at 00:00, the two ends of the
    // grid.
    EXPECT_EQ(Day(0)->GetItemRect(late).Bottom, G() + 959);
    EXPECT_EQ(Day(1)->GetItemRect(late).Top, G() - 1);
    // None, another view's item, nothing without a window.
    EXPECT_EQ(d->GetItemRect(nullptr), TRect());
    TOwned<TQXTimeView> other(new TQXTimeView(nullptr));
    EXPECT_EQ(d->GetItemRect(other->GetItems()->Add("o", kMonday, kMonday + 1, false)), TRect());
    EXPECT_EQ(other->GetDay(0)->GetItemRect(other->GetItems()->GetItem(0)), TRect());
    EXPECT_EQ(other->GetDay(0)->GetItemsRect(), TRect());
    // The rectangle around the day's items: its top comes from the late item's part at 00:00, its
    // bottom from b ending at 11:00.
    TRect all = d->GetItemsRect();
    EXPECT_EQ(all.Top, G() - 1);
    EXPECT_EQ(all.Bottom, G() + 439);
}

TEST_F(LayoutFixture, AllDayRowsAndTheAreaAboveTheGrid) {
    V->SetDateRange(kMonday, 5);
    EXPECT_EQ(V->GetTopSpace(), 40);  // two rows: none used, one free
    // The count is 1 even without all-day items. The space is one row more than the count, 20
    // pixels each: (1 + 1) * 20 = 40 here, (3 + 1) * 20 = 80 below.
    EXPECT_EQ(V->GetAllDayRowsCount(), 1);
    // The end is exclusive: kMonday + 4 is midnight after the fourth day, so the item covers
    // indexes 1 to 3.
    TQXTimeViewItem* span = Items->Add("span", kMonday + 1, kMonday + 4, true);  // days 2 to 4
    TRect r = Day(1)->GetItemRect(span);
    // One rectangle runs across all the columns the item covers, inset by 3 on the left and 2 on
    // the right.
    EXPECT_EQ(r, TRect(Day(1)->Left + 3, 22 + 2, Day(3)->Left + Day(3)->Width - 2, 22 + 20));
    EXPECT_EQ(Day(3)->GetItemRect(span), r);  // whichever day is asked
    // A second one overlaps on days 3 and 4 and keeps row 1 on day 5 too.
    TQXTimeViewItem* second = Items->Add("second", kMonday + 2, kMonday + 5, true);
    EXPECT_EQ(span->AllDayRow, 0);
    EXPECT_EQ(second->AllDayRow, 1);
    Items->Add("third", kMonday + 2, kMonday + 3, true);
    EXPECT_EQ(V->GetAllDayRowsCount(), 3);
    EXPECT_EQ(V->GetTopSpace(), 80);  // four rows
    EXPECT_EQ(G(), 22 + 80);
    V->SetShowTopSpace(false);
    EXPECT_EQ(V->GetTopSpace(), 0);
    EXPECT_EQ(Day(2)->GetItemRect(span).Top, 24);  // all-day rectangles do not move
    // The view shows five days from kMonday, so an item 20 days on has no rectangle.
    TQXTimeViewItem* away = Items->Add("away", kMonday + 20, kMonday + 21, true);
    EXPECT_EQ(Day(0)->GetItemRect(away), TRect());
}

TEST_F(LayoutFixture, ItemsUnderThePointByBand) {
    TQXTimeViewItem* a = Timed("a", 1, T(9), T(10));
    TQXTimeViewItem* all = Items->Add("all", kMonday + 1, kMonday + 2, true);
    TQXTimeviewDay* d = Day(1);
    TRect r = d->GetItemRect(a);
    int x = r.Left + 10;
    // A timed item can be hit four pixels above and below its rectangle. The lower edge is
    // exclusive, so Bottom + 3 still hits and Bottom + 4 misses. There is no such margin at the
    // right, where r.Right itself misses.
    const std::pair<int, TQXTimeViewItem*> cases[] = {
        {r.Top - 4, a}, {r.Top - 5, nullptr}, {r.Bottom + 3, a}, {r.Bottom + 4, nullptr}, {r.Top + 10, a}};
    for (auto [y, want] : cases) EXPECT_EQ(d->GetItemAt(x, y), want) << y;
    EXPECT_EQ(d->GetItemAt(r.Right, r.Top + 10), nullptr);
    TRect ra = d->GetItemRect(all);
    EXPECT_EQ(d->GetItemAt(ra.Left + 5, ra.Top + 5), all);
    // Grown four pixels down, the all-day item still reaches only up to the grid top.
    EXPECT_EQ(d->GetItemAt(ra.Left + 5, G()), nullptr);
    EXPECT_EQ(d->GetItemAt(ra.Left + 5, G() + 1), nullptr);  // the timed band at y > G
}

TEST_F(LayoutFixture, DayUnderThePointAtTheEdges) {
    // Points over the ruler or left of the view count as the first day, points beyond the right
    // edge as the last. A column's right edge still belongs to it; the next day begins one pixel
    // further on.
    const std::pair<int, int> cases[] = {{-10, 0}, {0, 0}, {49, 0}, {50, 0},
                                         {Day(0)->Left + Day(0)->Width, 0}, {Day(1)->Left + 1, 1},
                                         {399, 2}, {400, 2}, {5000, 2}};
    for (auto [x, want] : cases) EXPECT_EQ(V->GetOverDay(x, 0), Day(want)) << x;
}

// ---------------------------------------------------------------- scrolling

TEST_F(LayoutFixture, AFittingDayHasNoRangeAndNoOffset) {
    TScrollInfo info;
    ASSERT_TRUE(GetScrollInfo(V, SB_VERT, info));
    EXPECT_EQ(info.nMax, 0);
    V->SetVScrollPosition(200);  // limited to nothing while the day fits
    EXPECT_EQ(V->GetVScrollOffset(), 0);
    EXPECT_EQ(V->GetVScrollPosition(), 0);
}

TEST_F(ScrollFixture, PositionsAreLimitedAndSmoothOrInSteps) {
    TScrollInfo info;
    ASSERT_TRUE(GetScrollInfo(V, SB_VERT, info));
    EXPECT_EQ(info.nMax, 960);
    // The largest position a scroll bar reaches is nMax - nPage + 1. The extra 1 in the page makes
    // that exactly the day height less the visible height, the same as MaxPosition.
    EXPECT_EQ(int(info.nPage), V->GetClientHeight() - V->GetGridTop() + 1);
    V->SetVScrollPosition(45);
    EXPECT_EQ(V->GetVScrollOffset(), 45);
    V->SetSmoothScroll(false);
    V->SetVScrollPosition(75);
    // 75 pixels are 3.75 marks of 20; rounded down to 3 marks, that is 60.
    EXPECT_EQ(V->GetVScrollOffset(), 60);  // whole marks
    EXPECT_EQ(V->GetVScrollPosition(), 75);  // the bar keeps the exact position
    V->SetVScrollPosition(-5);
    EXPECT_EQ(V->GetVScrollPosition(), 0);
    V->SetVScrollPosition(100000);
    EXPECT_EQ(V->GetVScrollPosition(), MaxPosition());
    EXPECT_EQ(V->TimeToPos(0, 1), V->GetGridTop() - V->GetVScrollOffset() - 1);
}

TEST_F(ScrollFixture, EveryScrollCode) {
    // A line is one mark of 20 pixels and a page is 60. Results stop at 0 and at the largest
    // position, so a line up from 10 gives 0, and From 5000 is already limited before the page
    // down.
    struct Case {
        int Code, Pos, From, Want;  // Want -1: the largest position
    } cases[] = {
        {SB_LINEDOWN, 0, 100, 120},  {SB_LINEUP, 0, 100, 80},       {SB_LINEUP, 0, 10, 0},
        {SB_PAGEDOWN, 0, 100, 160},  {SB_PAGEUP, 0, 100, 40},       {SB_THUMBTRACK, 333, 0, 333},
        {SB_THUMBPOSITION, 222, 0, 222}, {SB_TOP, 0, 300, 0},       {SB_BOTTOM, 0, 0, -1},
        {SB_ENDSCROLL, 0, 150, 150}, {SB_PAGEDOWN, 0, 5000, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        V->SetVScrollPosition(c.From);
        // The message carries the scroll code in the low word and the thumb's position in the high
        // word.
        V->Perform(WM_VSCROLL, uintptr_t(c.Code) | (uintptr_t(c.Pos) << 16), 0);
        EXPECT_EQ(V->GetVScrollPosition(), c.Want < 0 ? MaxPosition() : c.Want);
        EXPECT_EQ(V->GetVScrollOffset(), V->GetVScrollPosition());
    }
}

TEST_F(ScrollFixture, ShowTimeBringsATimeToTheTop) {
    V->ShowTime(T(4));
    // 04:00 is 240 minutes, or 160 pixels at 1.5 minutes each.
    EXPECT_EQ(V->GetVScrollPosition(), 160);
    EXPECT_EQ(V->TimeToPos(T(4), 1), V->GetGridTop() - 1);
    V->ShowTime(T(23, 59) + 59.5 / 86400);  // 24:00, limited
    EXPECT_EQ(V->GetVScrollPosition(), MaxPosition());
    V->ShowTime(std::numeric_limits<double>::quiet_NaN());  // ignored
    EXPECT_EQ(V->GetVScrollPosition(), MaxPosition());
}

TEST_F(ScrollFixture, ANewTimeScaleKeepsTheTimeAtTheTop) {
    struct Step {
        TQXTVRulerMarkMinutes Minutes;
        int MarkHeight;
        bool Smooth;
    };
    // Each step from the one before; 04:00 stays at the grid's top.
    const Step steps[] = {
        {rmm5Minutes, 20, true}, {rmm60Minutes, 20, true}, {rmm15Minutes, 20, true},
        {rmm15Minutes, 33, true}, {rmm10Minutes, 20, false}, {rmm30Minutes, 20, false},
    };
    V->ShowTime(T(4));
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "minutes " << int(s.Minutes) << ", height " << s.MarkHeight);
        V->SetSmoothScroll(s.Smooth);
        V->SetRulerMarkMinutes(s.Minutes);
        V->SetRulerMarkHeight(s.MarkHeight);
        EXPECT_NEAR(V->PosToTime(V->GetGridTop(), 1, true), T(4), 1e-9);
        EXPECT_EQ(V->TimeToPos(T(4), 1), V->GetGridTop() - 1);
        EXPECT_EQ(V->GetVScrollPosition(), V->GetVScrollOffset());
    }
    // Near the end of the day the new scale may not reach that far: the grid
    // shows its bottom.
    V->SetRulerMarkMinutes(rmm5Minutes);
    V->ShowTime(T(20));
    V->SetRulerMarkMinutes(rmm60Minutes);
    EXPECT_EQ(V->GetVScrollPosition(), MaxPosition());
}

TEST_F(ScrollFixture, ScrollInViewMovesOnlyWhatIsOutside) {
    TQXTimeViewItems* items = V->GetItems();
    TQXTimeviewDay* d = V->GetDay(0);
    int g = V->GetGridTop(), h = V->GetClientHeight();
    TQXTimeViewItem* early = items->Add("early", kMonday + T(1), kMonday + T(2), false);
    TQXTimeViewItem* late = items->Add("late", kMonday + T(20), kMonday + T(21), false);
    TQXTimeViewItem* tall = items->Add("tall", kMonday + T(3), kMonday + T(20), false);
    // Puts the early item, at pixels 40 to 80 of the day, above the visible part and the late one,
    // at 800 to 840, below it.
    V->SetVScrollPosition(300);
    V->ScrollInView(early, d);
    // The rectangle starts one pixel above its time, so the position becomes 39 and not 40.
    EXPECT_EQ(d->GetItemRect(early).Top, g);
    V->ScrollInView(early, d);  // already in view
    EXPECT_EQ(d->GetItemRect(early).Top, g);
    V->ScrollInView(late, d);
    // Only as far as needed: the item's lower edge meets the bottom of the window.
    EXPECT_EQ(d->GetItemRect(late).Bottom, h);
    V->ScrollInView(tall, d);  // taller than the window: its top comes to the grid top
    EXPECT_EQ(d->GetItemRect(tall).Top, g);
    // Taken after the last real move. An all-day item lies outside the scrolled grid and null is
    // no item, so neither call may change it.
    int before = V->GetVScrollPosition();
    V->ScrollInView(items->Add("all", kMonday, kMonday + 1, true), d);
    V->ScrollInView(nullptr, d);
    EXPECT_EQ(V->GetVScrollPosition(), before);
}

TEST(TimeViewScroll, APositionSetBeforeTheWindowWaitsForIt) {
    TOwned<TForm> form = MakeTestForm(500, 400);
    auto* v = new TQXTimeView(form.get());
    // Without a window there is no height to limit by, so 5000 is kept as given. Getting a parent
    // and bounds then cuts it to the largest position.
    v->SetVScrollPosition(5000);
    EXPECT_EQ(v->GetVScrollPosition(), 5000);
    v->SetParent(form.get());
    v->SetBounds(0, 0, 300, 300);
    EXPECT_EQ(v->GetVScrollPosition(), v->GetDayHeight() - (v->GetClientHeight() - v->GetGridTop()));
}

namespace {
// Stands in for a running operation such as a drag: it records the points the ticks pass on, and
// its answer decides whether scrolling goes on.
class TStepView : public TQXTimeView {
public:
    using TQXTimeView::TQXTimeView;
    std::vector<TPoint> Steps;
    bool Running = true;
protected:
    bool AutoScrollStep(int X, int Y) override {
        Steps.push_back(TPoint(X, Y));
        return Running;
    }
};
}  // namespace

TEST(TimeViewScroll, AutoScrollTicksCallTheOperationUntilNoneIsLeft) {
    THosted<TStepView> h = Host<TStepView>(400, 300);
    TStepView* v = h.Control;
    v->SetVScrollPosition(200);
    // The first call scrolls one mark at once, from 200 to 220, and starts the timer for the rest.
    v->HandleAutoScrolling(10, v->GetClientHeight() - 5);  // within half a mark of the bottom
    EXPECT_EQ(v->GetVScrollPosition(), 220);
    EXPECT_TRUE(v->GetAutoScrolling());
    v->HandleAutoScrolling(10, v->GetClientHeight() - 2);  // already running: no extra step
    EXPECT_EQ(v->GetVScrollPosition(), 220);
    FireTimer(v, 1);
    EXPECT_EQ(v->GetVScrollPosition(), 240);
    // Only the tick has called AutoScrollStep; the immediate step at the start did not.
    ASSERT_EQ(v->Steps.size(), 1u);
    // While the timer runs this only turns the direction; the next tick does the scrolling, from
    // 240 back to 220.
    v->HandleAutoScrolling(10, v->GetGridTop() + 3);  // near the grid top: upwards
    FireTimer(v, 1);
    EXPECT_EQ(v->GetVScrollPosition(), 220);
    // The tick that gets the answer false still scrolls its mark, from 220 to 200, and then no
    // more follow.
    v->Running = false;
    FireTimer(v, 1);
    EXPECT_FALSE(v->GetAutoScrolling());
    EXPECT_EQ(v->GetVScrollPosition(), 200);
    FireTimer(v, 1);  // a late tick after the stop does nothing
    EXPECT_EQ(v->GetVScrollPosition(), 200);
    v->HandleAutoScrolling(10, v->GetClientHeight() - 5);
    v->HandleAutoScrolling(10, 150);  // back in the middle: stops
    EXPECT_FALSE(v->GetAutoScrolling());
}

TEST(TimeViewEmbedding, WorksInsideAPlainQtLayout) {
    QWidget container;
    auto* layout = new QVBoxLayout(&container);
    layout->setContentsMargins(0, 0, 0, 0);
    // No owner and no form: the test holds the view itself, and only its native widget goes into
    // the layout.
    TOwned<TQXTimeView> view(new TQXTimeView(nullptr));
    view->SetDateRange(kMonday, 2);
    layout->addWidget(static_cast<QWidget*>(view->NativeWidget()));
    container.resize(450, 1200);
    container.show();
    // Qt hands the new size down through events, so the view's width is not up to date until they
    // are processed.
    QApplication::processEvents();
    EXPECT_GT(view->GetClientWidth(), 400);
    EXPECT_EQ(view->GetDay(1)->Left + view->GetDay(1)->Width, view->GetClientWidth());
    container.resize(650, 1200);
    QApplication::processEvents();
    EXPECT_EQ(view->GetDay(1)->Left + view->GetDay(1)->Width, view->GetClientWidth());
    EXPECT_GT(view->GetClientWidth(), 600);
    view->GetItems()->Add("in a layout", kMonday + T(9), kMonday + T(10), false);
    auto shot = Grab(view.get());
    TRect r = view->GetDay(0)->GetItemRect(view->GetItems()->GetItem(0));
    // Three pixels in from the lower right corner lies the item's background, clear of the frame.
    EXPECT_EQ(shot->GetPixel(r.Right - 3, r.Bottom - 3), ColorToRGB(clWindow));
    EXPECT_EQ(shot->GetPixel(r.Left + 20, r.Top), 0);  // the black frame
    // The view goes while the container still exists. A QWidget deletes its children, so the other
    // order would take the native widget away from under the view.
    layout->removeWidget(static_cast<QWidget*>(view->NativeWidget()));
    view.reset();
}
