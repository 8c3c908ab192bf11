// Month pages: cell placement, neighbour days, week numbers, visible range,
// the clamping writers, the events and failure at the ends of the date range.
#include "calendartest.h"

#include "filer/filer.h"

#include <vector>

namespace {

// A calendar without a form is moved to known months, and the tests read the page data it
// computes: 6 rows of 7 cells with date, text and flags, plus the start and number of each week.
// Show sets the month, Cell and HiddenCount look into one page, and GetPointFromDate gives the
// cell a day should be in. Setting a property recomputes the pages at once, so tests can read them
// right after a setter. The later tests cover when the events fire around such a change and what
// remains when it fails. The last two use a window or a form instead, for painting and for
// streaming.
struct PagesTest : ::testing::Test {
    TOwned<TQXCalendar> Owned{new TQXCalendar(nullptr)};
    TQXCalendar* Cal = Owned.get();
    // Through a month that every year has, so no step leaves the date range.
    void Show(int Year, int Month) {
        Cal->SetMonth(6);
        Cal->SetYear(Year);
        Cal->SetMonth(Month);
    }
    // The first index of Days is the column and the second the row, the reverse of reading order.
    const TQXCDayCell& Cell(int I, int J, int C = 0, int R = 0) { return Cal->MonthData(C, R).Days[I][J]; }
    int HiddenCount(int C = 0, int R = 0) {
        int n = 0;
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 7; ++i) n += (Cell(i, j, C, R).Flags & dcShown) ? 0 : 1;
        return n;
    }
};

TEST_F(PagesTest, ConstructorShowsTheCurrentMonthOnOneWhitePage) {
    int y, m, d;
    DecodeDate(Date(), y, m, d);
    EXPECT_EQ(Cal->GetYear(), y);
    EXPECT_EQ(Cal->GetMonth(), m);
    EXPECT_EQ(Cal->MonthData(0, 0).Month, m);
    EXPECT_EQ(Cal->GetColor(), clWhite);
    EXPECT_TRUE(Cal->GetDoubleBuffered());
    // The visible range starts at the 1st, even when the first row begins with hidden days of the
    // month before.
    EXPECT_EQ(Cal->GetFirstVisibleDate(), D(y, m, 1));
}

TEST_F(PagesTest, September1998WithSundayFirst) {
    Show(1998, 9);
    const TQXMonthData& p = Cal->MonthData(0, 0);
    // Weekdays count from Sunday as 1, so 3 is Tuesday, and with Sunday first the 1st falls in
    // column 3 - 1 = 2.
    EXPECT_EQ(p.FirstDayOfWeek, 3);
    EXPECT_EQ(p.DayCount, 30);
    EXPECT_EQ(p.LastDate, D(1998, 9, 30));
    EXPECT_EQ(p.PrevMonthDayCount, 31);
    // 30 and 31 August are hidden in columns 0 and 1; 1 September follows.
    EXPECT_EQ(Cell(0, 0).Flags, 0);
    // A hidden cell has two spaces as its text, not an empty string, so it cannot be read as a
    // number.
    EXPECT_STREQ(Cell(0, 0).Text, "  ");
    EXPECT_EQ(Cell(1, 0).Flags, 0);
    // Week starts are set even when the day itself is hidden.
    EXPECT_EQ(p.WeekStarts[0], D(1998, 8, 30));
    for (int i = 2; i < 7; ++i) {
        EXPECT_EQ(Cell(i, 0).Flags & dcShown, dcShown);
        // Column 2 holds day 1, so the day is the column less one.
        EXPECT_EQ(Cell(i, 0).Date, D(1998, 9, i - 1));
        EXPECT_EQ(Cell(i, 0).Text, std::to_string(i - 1));
    }
    // Row 4 ends with 1..3 October, row 5 holds 4..10 October, all hidden.
    EXPECT_EQ(Cell(3, 4).Date, D(1998, 9, 30));
    for (int i = 4; i < 7; ++i) EXPECT_EQ(Cell(i, 4).Flags, 0);
    EXPECT_EQ(p.WeekStarts[5], D(1998, 10, 4));
    // Two days before the 1st, three at the end of row 4 and seven in row 5: 42 cells less 30
    // days.
    EXPECT_EQ(HiddenCount(), 12);
    // A row with no shown day gets no week number.
    EXPECT_EQ(p.WeekNumbers[5], "");

    Cal->SetShowPrevMonth(true);
    Cal->SetShowNextMonth(true);
    EXPECT_EQ(HiddenCount(), 0);
    EXPECT_EQ(Cell(0, 0).Flags, dcShown | dcPrevMonth);
    EXPECT_STREQ(Cell(0, 0).Text, "30");
    EXPECT_EQ(Cell(0, 0).TextLength, 2);
    EXPECT_EQ(Cell(0, 0).Date, D(1998, 8, 30));
    EXPECT_EQ(Cell(6, 5).Flags, dcShown | dcNextMonth);
    EXPECT_STREQ(Cell(6, 5).Text, "10");
    EXPECT_EQ(Cell(6, 5).Date, D(1998, 10, 10));
}

TEST_F(PagesTest, September1998WithMondayFirst) {
    Show(1998, 9);
    Cal->SetFirstWeekDay(fwdMonday);
    // The 1st is a Tuesday, one column after Monday, so row 0 now has a single day from August.
    EXPECT_EQ(Cell(1, 0).Date, D(1998, 9, 1));
    EXPECT_EQ(Cell(0, 0).Flags, 0);
    EXPECT_EQ(Cal->MonthData(0, 0).WeekStarts[0], D(1998, 8, 31));
    EXPECT_EQ(Cal->GetPointFromDate(1, 0, 0), TPoint(1, 0));
}

// Where day 1 lands against the first week day.
TEST_F(PagesTest, DayOneColumn) {
    struct Case {
        int Year, Month;
        TQXCFirstWeekDay First;
        int Column;
    };
    // The column is the number of days from the first week day to the 1st, wrapped into 0..6.
    // Friday with Saturday first is 6 days on, and Sunday with Monday first is also 6, never -1.
    const Case cases[] = {
        {1998, 11, fwdSunday, 0},    // 1 November 1998 is a Sunday: row 0 starts with it
        {1998, 11, fwdMonday, 6},    // the day before the first week day: last column
        {1999, 1, fwdSaturday, 6},   // a Friday with Saturday first
        {1999, 1, fwdFriday, 0},
        {2000, 2, fwdWednesday, 6},  // 1 February 2000 is a Tuesday
    };
    for (const Case& c : cases) {
        Cal->SetFirstWeekDay(c.First);
        Show(c.Year, c.Month);
        SCOPED_TRACE(std::to_string(c.Year) + "-" + std::to_string(c.Month) + " first " + std::to_string(c.First));
        EXPECT_EQ(Cell(c.Column, 0).Date, D(c.Year, c.Month, 1));
        EXPECT_EQ(Cell(c.Column, 0).Flags, dcShown);
        EXPECT_EQ(Cal->GetPointFromDate(1, 0, 0), TPoint(c.Column, 0));
    }
}

// A row takes its number from its leftmost shown day. With December hidden, row 0 of January 1999
// starts at the 1st and is week 1. Once December is shown it starts at 27 December 1998, 52 weeks
// after the Sunday row holding 1 January 1998, and so becomes 53. Row 1 starts on 3 January either
// way and stays 2.
TEST_F(PagesTest, WeekNumbersCountBlocksFromTheLeftmostShownDaysYear) {
    Show(1999, 1);
    const TQXMonthData& p = Cal->MonthData(0, 0);
    EXPECT_EQ(Cell(6, 0).Date, D(1999, 1, 2));
    EXPECT_EQ(p.WeekNumbers[0], "1");
    EXPECT_EQ(p.WeekNumbers[1], "2");
    Cal->SetShowPrevMonth(true);
    EXPECT_EQ(Cell(0, 0).Date, D(1998, 12, 27));
    EXPECT_EQ(Cal->MonthData(0, 0).WeekNumbers[0], "53");
    EXPECT_EQ(Cal->MonthData(0, 0).WeekNumbers[1], "2");
}

TEST_F(PagesTest, NeighbourDaysOnlyOnTheCornerPages) {
    Show(1998, 9);
    Cal->SetShowPrevMonth(true);
    Cal->SetShowNextMonth(true);
    Cal->SetMonthsInWidth(2);
    Cal->SetMonthsInHeight(2);
    struct Page {
        int C, R, Month;
        bool Prev, Next;
    };
    // Pages run left to right, then down. Days of the month before appear on the first page and
    // days of the month after on the last; elsewhere they would repeat days that a neighbouring
    // page already has.
    const Page pages[] = {{0, 0, 9, true, false}, {1, 0, 10, false, false}, {0, 1, 11, false, false},
                          {1, 1, 12, false, true}};
    for (const Page& pg : pages) {
        SCOPED_TRACE("page " + std::to_string(pg.C) + "," + std::to_string(pg.R));
        const TQXMonthData& p = Cal->MonthData(pg.C, pg.R);
        EXPECT_EQ(p.Month, pg.Month);
        bool prev = false, next = false;
        int days = 0;
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 7; ++i) {
                uint16_t f = p.Days[i][j].Flags;
                prev |= (f & dcPrevMonth) != 0;
                next |= (f & dcNextMonth) != 0;
                // An exact comparison, so neighbour days, which carry a further flag, are left
                // out, and the total must match the length of the month.
                days += f == dcShown;
            }
        EXPECT_EQ(prev, pg.Prev);
        EXPECT_EQ(next, pg.Next);
        EXPECT_EQ(days, p.DayCount);
    }
    EXPECT_EQ(Cal->MonthData(1, 1).Year, 1998);
}

TEST_F(PagesTest, WritersClamp) {
    Show(1998, 9);
    struct Case {
        const char* Name;
        std::function<void(int)> Set;
        std::function<int()> Get;
        int Value, Expected;
    };
    const Case cases[] = {
        {"MonthsInWidth", [&](int v) { Cal->SetMonthsInWidth(v); }, [&] { return Cal->GetMonthsInWidth(); }, 0, 1},
        {"MonthsInWidth", [&](int v) { Cal->SetMonthsInWidth(v); }, [&] { return Cal->GetMonthsInWidth(); }, 25, 10},
        {"MonthsInHeight", [&](int v) { Cal->SetMonthsInHeight(v); }, [&] { return Cal->GetMonthsInHeight(); }, -3, 1},
        {"MonthsInHeight", [&](int v) { Cal->SetMonthsInHeight(v); }, [&] { return Cal->GetMonthsInHeight(); }, 11, 10},
        {"Month", [&](int v) { Cal->SetMonth(v); }, [&] { return Cal->GetMonth(); }, 13, 12},
        {"Month", [&](int v) { Cal->SetMonth(v); }, [&] { return Cal->GetMonth(); }, 0, 1},
        {"Year", [&](int v) { Cal->SetYear(v); }, [&] { return Cal->GetYear(); }, 0, 1},
        {"Year", [&](int v) { Cal->SetYear(v); }, [&] { return Cal->GetYear(); }, 12000, 9999},
        {"MaxSelections", [&](int v) { Cal->SetMaxSelections(v); }, [&] { return Cal->GetMaxSelections(); }, -4, 0},
        {"PopupListDays", [&](int v) { Cal->SetPopupListDays(v); }, [&] { return Cal->GetPopupListDays(); }, -2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " := " + std::to_string(c.Value));
        // Each row starts again from one page in September 1998, because an earlier row may have
        // left ten pages or a year at the edge of the range.
        Cal->SetMonthsInWidth(1);
        Cal->SetMonthsInHeight(1);
        Show(1998, 9);
        c.Set(c.Value);
        EXPECT_EQ(c.Get(), c.Expected);
    }
}

TEST_F(PagesTest, VisibleRangeSpansAllPages) {
    Show(1998, 11);
    Cal->SetMonthsInWidth(3);
    EXPECT_EQ(Cal->GetFirstVisibleDate(), D(1998, 11, 1));
    EXPECT_EQ(Cal->GetLastVisibleDate(), D(1999, 1, 31));
    EXPECT_EQ(Cal->MonthData(2, 0).Month, 1);
    EXPECT_EQ(Cal->MonthData(2, 0).Year, 1999);
    Cal->SetMonthsInHeight(5);  // 15 pages: November 1998 .. January 2000
    // Fifteen pages reach 14 months past November 1998, which is January 2000.
    EXPECT_EQ(Cal->GetLastVisibleDate(), D(2000, 1, 31));
}

TEST_F(PagesTest, IndexesFromDate) {
    Show(1998, 11);
    Cal->SetMonthsInWidth(3);
    Cal->SetMonthsInHeight(2);
    struct Case {
        int Month, Year, Col, Row;
    };
    // Two rows of three pages cover November 1998 to April 1999. An earlier month gives -1 for
    // both indexes, and a later one gives the page counts themselves, 3 and 2, one past the last
    // valid index. February 1999 is the fourth month, so it wraps to column 0 of row 1.
    const Case cases[] = {
        {10, 1998, -1, -1}, {11, 1998, 0, 0}, {1, 1999, 2, 0}, {2, 1999, 0, 1}, {4, 1999, 2, 1}, {5, 1999, 3, 2},
        {11, 1997, -1, -1}, {1, 2000, 3, 2},
    };
    for (const Case& c : cases) {
        // Neither result can be 99, so an index the call fails to set shows up.
        int col = 99, row = 99;
        Cal->IndexesFromDate(c.Month, c.Year, col, row);
        EXPECT_EQ(col, c.Col) << c.Month << "/" << c.Year;
        EXPECT_EQ(row, c.Row) << c.Month << "/" << c.Year;
    }
}

TEST_F(PagesTest, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(Cal->IsLeapYear(2000));
    EXPECT_TRUE(Cal->IsLeapYear(1996));
    EXPECT_FALSE(Cal->IsLeapYear(1900));
    EXPECT_FALSE(Cal->IsLeapYear(1999));
    EXPECT_EQ(Cal->DaysInMonth(2, 2000), 29);
    // 2100 divides by 100 but not by 400, so it is not a leap year.
    EXPECT_EQ(Cal->DaysInMonth(2, 2100), 28);
    EXPECT_EQ(Cal->DaysInMonth(4, 2001), 30);
    EXPECT_EQ(Cal->DaysInMonth(12, 2001), 31);
}

// Every day of every month from 1900 to 2100, with every first week day, sits
// exactly once in the cell GetPointFromDate names, and rows step by a week.
TEST_F(PagesTest, SweepEveryMonthAndFirstWeekDay) {
    // Stops the sweep after five failures. One fault could otherwise be reported for most of the 7
    // * 201 * 12 = 16884 pages.
    int failures = 0;
    for (int f = fwdSunday; f <= fwdSaturday && failures < 5; ++f) {
        Cal->SetFirstWeekDay(TQXCFirstWeekDay(f));
        for (int y = 1900; y <= 2100 && failures < 5; ++y)
            for (int m = 1; m <= 12 && failures < 5; ++m) {
                Show(y, m);
                const TQXMonthData& p = Cal->MonthData(0, 0);
                const std::string where = std::to_string(y) + "-" + std::to_string(m) + " first " + std::to_string(f);
                // Indexed by day number, so 32 places cover 1 to 31 and place 0 stays unused.
                std::vector<int> seen(32, 0);
                for (int j = 0; j < 6; ++j)
                    for (int i = 0; i < 7; ++i) {
                        const TQXCDayCell& c = p.Days[i][j];
                        // The flag test has to come first, because the text of a hidden cell is
                        // blank and stoi would throw on it.
                        if (c.Flags & dcShown) ++seen[size_t(std::stoi(c.Text))];
                        // Checked once per row, at column 0, against the row above it.
                        if (i == 0 && j > 0 && p.WeekStarts[j] - p.WeekStarts[j - 1] != 7) {
                            ADD_FAILURE() << where << ": WeekStarts row " << j;
                            ++failures;
                        }
                    }
                for (int day = 1; day <= p.DayCount; ++day) {
                    TPoint pt = Cal->GetPointFromDate(day, 0, 0);
                    // The range test on the point guards the array access that follows. A count of
                    // 1 rules out a day that is missing and one that is drawn twice.
                    bool ok = pt.X >= 0 && pt.X < 7 && pt.Y >= 0 && pt.Y < 6 && seen[size_t(day)] == 1;
                    if (ok) {
                        const TQXCDayCell& c = p.Days[pt.X][pt.Y];
                        // Today and marked flags may be present, but a neighbour-month flag fails
                        // the comparison. The date and text are compared only once the cell is
                        // known to be shown.
                        ok = c.Flags == (dcShown | (c.Flags & (dcToday | dcMarked))) && c.Date == D(y, m, day) &&
                             std::stoi(c.Text) == day;
                    }
                    if (!ok) {
                        ADD_FAILURE() << where << ": day " << day << " at " << pt.X << "," << pt.Y;
                        if (++failures >= 5) break;
                    }
                }
                // The 1st must lie within the seven days that row 0 begins, so the grid never
                // starts with a full week of the previous month.
                if (p.WeekStarts[0] > p.FirstDate || p.WeekStarts[0] + 7 <= p.FirstDate) {
                    ADD_FAILURE() << where << ": row 0 misses the 1st";
                    ++failures;
                }
            }
    }
}

TEST_F(PagesTest, OnMarkIsAskedOnAssignmentForEveryShownDayInOrder) {
    Show(1998, 9);
    Cal->SetMonthsInWidth(2);
    std::vector<TDateTime> asked;
    int datesChanged = 0;
    Cal->SetOnDatesChanged([&](TObject*, TDate, TDate) { ++datesChanged; });
    Cal->SetOnMark([&](TObject* Sender, TDate Day, bool& Mark) {
        EXPECT_EQ(Sender, Cal);
        EXPECT_FALSE(Mark);
        asked.push_back(Day);
        Mark = Day == D(1998, 9, 15) || Day == D(1998, 10, 3);
    });
    // Assigning the handler is enough to have it called, once per shown day: 30 for September and
    // 31 for October. Hidden neighbour days are not asked about.
    ASSERT_EQ(asked.size(), 30u + 31u);
    EXPECT_EQ(asked.front(), D(1998, 9, 1));
    // Steps of exactly one day also cover the change of page, from 30 September to 1 October.
    for (size_t i = 1; i < asked.size(); ++i) EXPECT_EQ(asked[i] - asked[i - 1], 1) << i;
    EXPECT_EQ(datesChanged, 0);
    TPoint p = Cal->GetPointFromDate(15, 0, 0);
    EXPECT_TRUE(Cal->MonthData(0, 0).Days[p.X][p.Y].Flags & dcMarked);
    p = Cal->GetPointFromDate(16, 0, 0);
    EXPECT_FALSE(Cal->MonthData(0, 0).Days[p.X][p.Y].Flags & dcMarked);
    p = Cal->GetPointFromDate(3, 1, 0);
    EXPECT_TRUE(Cal->MonthData(1, 0).Days[p.X][p.Y].Flags & dcMarked);

    // Marks are snapshots: UpdateChanges asks again, nothing else does.
    asked.clear();
    // Switching week numbers on keeps the marks already gathered and does not call the handler.
    Cal->SetShowWeekNumbers(true);
    EXPECT_TRUE(asked.empty());
    Cal->UpdateChanges();
    EXPECT_EQ(asked.size(), 61u);
    EXPECT_EQ(datesChanged, 0);
    Cal->SetOnMark(nullptr);
    // Removing the handler clears the marks it had set.
    p = Cal->GetPointFromDate(15, 0, 0);
    EXPECT_FALSE(Cal->MonthData(0, 0).Days[p.X][p.Y].Flags & dcMarked);
}

TEST_F(PagesTest, TodayIsFlaggedWhenShown) {
    int y, m, d;
    DecodeDate(Date(), y, m, d);
    // Shows the current month, so the day is on the page whatever date the test runs on.
    Show(y, m);
    TPoint p = Cal->GetPointFromDate(d, 0, 0);
    EXPECT_EQ(Cal->MonthData(0, 0).Days[p.X][p.Y].Flags & dcToday, dcToday);
    int flagged = 0;
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 7; ++i) flagged += (Cal->MonthData(0, 0).Days[i][j].Flags & dcToday) ? 1 : 0;
    EXPECT_EQ(flagged, 1);
}

TEST_F(PagesTest, DatesChangedFiresFromTheWritersBeforeThePagesChange) {
    Show(1998, 9);
    struct Fired {
        TDateTime Start, End;
        int PageMonthSeen;
    };
    std::vector<Fired> fired;
    Cal->SetOnDatesChanged([&](TObject*, TDate Start, TDate End) {
        fired.push_back({Start, End, Cal->MonthData(0, 0).Month});
    });
    Cal->SetMonth(10);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].Start, D(1998, 10, 1));
    EXPECT_EQ(fired[0].End, D(1998, 10, 31));
    EXPECT_EQ(fired[0].PageMonthSeen, 9);  // the handler still sees the previous pages

    struct Step {
        const char* Name;
        std::function<void()> Do;
        bool Fires;
    };
    // The steps share one calendar and build on each other, so "Year unchanged" relies on the year
    // set just before it. Changing the first week day or the page count raises the event, while
    // the neighbour-day switches, marks and reloads do not. The last step stays within May 2001,
    // so there is no new month to report.
    const Step steps[] = {
        {"Year", [&] { Cal->SetYear(1999); }, true},
        {"Year unchanged", [&] { Cal->SetYear(1999); }, false},
        {"FirstWeekDay", [&] { Cal->SetFirstWeekDay(fwdMonday); }, true},
        {"MonthsInWidth", [&] { Cal->SetMonthsInWidth(2); }, true},
        {"MonthsInHeight", [&] { Cal->SetMonthsInHeight(2); }, true},
        {"ShowPrevMonth", [&] { Cal->SetShowPrevMonth(true); }, false},
        {"ShowNextMonth", [&] { Cal->SetShowNextMonth(true); }, false},
        {"UpdateChanges", [&] { Cal->UpdateChanges(); }, false},
        {"OnMark", [&] { Cal->SetOnMark([](TObject*, TDate, bool&) {}); }, false},
        {"Loaded", [&] { Cal->Loaded(); }, false},
        {"GotoNextMonth", [&] { Cal->GotoNextMonth(); }, true},
        {"GotoPrevMonth", [&] { Cal->GotoPrevMonth(); }, true},
        {"GotoDate", [&] { Cal->GotoDate(D(2001, 5, 17)); }, true},
        {"GotoDate same month", [&] { Cal->GotoDate(D(2001, 5, 2)); }, false},
    };
    for (const Step& s : steps) {
        // Cleared before each step, so the count belongs to that step alone.
        fired.clear();
        s.Do();
        EXPECT_EQ(fired.size(), s.Fires ? 1u : 0u) << s.Name;
    }
}

// The handler sees the new visible range; whatever it does to the calendar
// wins, and the pages always show the calendar's month.
TEST_F(PagesTest, DatesChangedHandlersThatRecomputeOrNavigate) {
    struct Case {
        const char* Name;
        std::function<void(TQXCalendar*)> Handler;
        int Clicks;
        int Year, Month;
    };
    // Three clicks from September reach December. The pinning handler gets there in one: the move
    // to October calls it, and its SetMonth(12) calls it again from inside. That inner call writes
    // values already in place, which raises no event, and so the recursion ends.
    const Case cases[] = {
        {"reloads the marks", [](TQXCalendar* C) { C->UpdateChanges(); }, 3, 1998, 12},
        {"pins December 1998",
         [](TQXCalendar* C) {
             C->SetYear(1998);
             C->SetMonth(12);
         },
         1, 1998, 12},
        {"does nothing", [](TQXCalendar*) {}, 3, 1998, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Show(1998, 9);
        std::vector<std::string> seen;
        int marks = 0;
        Cal->SetOnMark([&](TObject*, TDate, bool&) { ++marks; });
        Cal->SetOnDatesChanged([&](TObject* Sender, TDate Start, TDate End) {
            auto* cal = static_cast<TQXCalendar*>(Sender);
            // The event's own arguments are joined with what the getters return at that moment, to
            // show that inside the handler the calendar already reports the new range.
            seen.push_back(DateText(Start) + " " + DateText(cal->GetFirstVisibleDate()) + " " +
                           DateText(End) + " " + DateText(cal->GetLastVisibleDate()));
            c.Handler(cal);
        });
        for (int i = 0; i < c.Clicks; ++i) Cal->GotoNextMonth();
        EXPECT_EQ(seen.front(), "1998-10-01 1998-10-01 1998-10-31 1998-10-31");
        EXPECT_EQ(Cal->GetYear(), c.Year);
        EXPECT_EQ(Cal->GetMonth(), c.Month);
        EXPECT_EQ(Cal->MonthData(0, 0).Year, c.Year);
        EXPECT_EQ(Cal->MonthData(0, 0).Month, c.Month);
        EXPECT_EQ(Cal->GetFirstVisibleDate(), D(c.Year, c.Month, 1));
        // And navigation keeps working afterwards.
        Cal->SetOnDatesChanged(nullptr);
        Cal->GotoToday();
        int y, m, d;
        DecodeDate(Date(), y, m, d);
        EXPECT_EQ(Cal->MonthData(0, 0).Month, m);
        EXPECT_EQ(Cal->MonthData(0, 0).Year, y);
        EXPECT_GT(marks, 0);
        // The handler refers to this pass's local counter, so it is removed before that counter
        // goes out of scope.
        Cal->SetOnMark(nullptr);
    }
}

// Pages that need a date outside years 1..9999 raise the date-encoding error;
// the calendar keeps its month and pages and still paints.
TEST_F(PagesTest, FailureAtTheEndsOfTheDateRange) {
    struct Case {
        const char* Name;
        int Year, Month;
        TQXCFirstWeekDay First;
        std::function<void()> Do;
    };
    // A page has all 42 cells, so its hidden days need dates too. December 9999 would need days of
    // January 10000. 1 January of year 1 is a Monday, so with Sunday first the cell before it
    // would belong to year 0. Two pages from November 9999 fail because the second one is
    // December.
    const Case cases[] = {
        {"December 9999", 9999, 11, fwdSunday, [&] { Cal->SetMonth(12); }},
        {"next month past November 9999", 9999, 11, fwdSunday, [&] { Cal->GotoNextMonth(); }},
        {"pages past 9999", 9999, 11, fwdSunday, [&] { Cal->SetMonthsInWidth(2); }},
        {"year 9999 in December", 9998, 12, fwdSunday, [&] { Cal->SetYear(9999); }},
        {"January 1 with days of year 0", 1, 2, fwdSunday, [&] { Cal->SetMonth(1); }},
        {"previous month of February 1", 1, 2, fwdSunday, [&] { Cal->GotoPrevMonth(); }},
        {"Sunday first in January 1", 1, 1, fwdMonday, [&] { Cal->SetFirstWeekDay(fwdSunday); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Cal->SetMonthsInWidth(1);
        // Set before Show, because the last row can reach January of year 1 only with Monday
        // first.
        Cal->SetFirstWeekDay(c.First);
        Show(c.Year, c.Month);
        // The state before the attempt, compared afterwards to show that a failed change leaves
        // nothing half done.
        const TDateTime first = Cal->GetFirstVisibleDate(), last = Cal->GetLastVisibleDate();
        const TDateTime firstCell = Cal->MonthData(0, 0).WeekStarts[0];
        const int width = Cal->GetMonthWidth();
        int fired = 0;
        Cal->SetOnDatesChanged([&](TObject*, TDate, TDate) { ++fired; });
        try {
            c.Do();
            // Reached only when the change did not raise.
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), "Invalid argument to date encode");
        }
        Cal->SetOnDatesChanged(nullptr);
        // The pages have to be computable before the event is sent, so a handler never hears of a
        // month that could not be shown.
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(Cal->GetYear(), c.Year);
        EXPECT_EQ(Cal->GetMonth(), c.Month);
        EXPECT_EQ(Cal->GetFirstWeekDay(), c.First);
        EXPECT_EQ(Cal->GetMonthsInWidth(), 1);
        EXPECT_EQ(Cal->GetMonthWidth(), width);
        EXPECT_EQ(Cal->GetFirstVisibleDate(), first);
        EXPECT_EQ(Cal->GetLastVisibleDate(), last);
        EXPECT_EQ(Cal->MonthData(0, 0).Month, c.Month);
        EXPECT_EQ(Cal->MonthData(0, 0).WeekStarts[0], firstCell);
    }
    // January of year 1 is fine when its first row needs no earlier day.
    Cal->SetFirstWeekDay(fwdMonday);
    Show(1, 1);
    EXPECT_EQ(Cal->MonthData(0, 0).Days[0][0].Date, D(1, 1, 1));
}

TEST_F(CalendarFixture, FailedChangeLeavesAPaintableCalendar) {
    Show(9999, 11);
    EXPECT_THROW(Cal->GotoNextMonth(), EConvertError);
    // Painting after the error would fail if the pages had been left half built. The width of 132
    // is that of one page.
    auto b = Grab(Cal);
    EXPECT_EQ(b->GetWidth(), 132);
    EXPECT_EQ(Cal->GetMonth(), 11);
}

// Form files keep the declared stream defaults apart from the constructor's values.
TEST(CalendarFormFile, PublishedPropertiesRoundTrip) {
    TOwned<TForm> form = MakeTestForm(300, 300);
    form->SetName("Form1");
    auto* cal = new TQXCalendar(form.get());
    cal->SetName("Cal");
    cal->SetParent(form.get());
    cal->SetYear(1998);
    cal->SetMonth(9);
    std::string text = WriteComponentText(form.get());
    // Cut to the calendar's own part, so that properties of the form around it cannot match the
    // searches.
    text = text.substr(text.find("object Cal"));
    // September 1998 is the declared default and is therefore left out of the text, although a new
    // calendar starts at the current month.
    EXPECT_EQ(text.find("Year ="), std::string::npos) << text;
    EXPECT_EQ(text.find("Month ="), std::string::npos) << text;
    // The leading space keeps this from matching a property whose name merely ends in Color.
    EXPECT_EQ(text.find(" Color ="), std::string::npos) << text;
    // These are written even at False, so they have to appear although nothing here has set them.
    for (const char* always : {"ShowWeekNumbers = False", "MultiSelect = False", "FlatBorder = False",
                               "CustomCellsDraw = False", "CustomCaptionsDraw = False", "CustomTitlesDraw = False",
                               "WeekNumbersFont."})
        EXPECT_NE(text.find(always), std::string::npos) << always << "\n" << text;

    cal->SetYear(1999);
    cal->SetMonth(11);
    cal->SetSelectionKind(skFree);
    cal->SetFirstWeekDay(fwdMonday);
    cal->SetColor(clYellow);
    cal->SetMonthsInWidth(2);
    text = WriteComponentText(form.get());
    // The search uses the calendar's part, while the whole text is kept, since reading it back
    // needs the form as well.
    const std::string own = text.substr(text.find("object Cal"));
    for (const char* written : {"Year = 1999", "Month = 11", "SelectionKind = skFree", "FirstWeekDay = fwdMonday",
                                "Color = clYellow", "MonthsInWidth = 2"})
        EXPECT_NE(own.find(written), std::string::npos) << written << "\n" << own;

    TOwned<TForm> copy = MakeTestForm(300, 300);
    ReadComponentText(copy.get(), text);
    // Reading creates the calendar inside the second form, so it is looked up by the name it was
    // saved with.
    auto* read = dynamic_cast<TQXCalendar*>(copy->FindComponent("Cal"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetYear(), 1999);
    EXPECT_EQ(read->GetMonth(), 11);
    EXPECT_EQ(read->GetSelectionKind(), skFree);
    EXPECT_EQ(read->GetColor(), clYellow);
    // The pages must follow the values read in, without any further call to refresh them.
    EXPECT_EQ(read->MonthData(0, 0).Month, 11);
    EXPECT_EQ(read->MonthData(1, 0).Month, 12);
    EXPECT_EQ(read->MonthData(0, 0).Days[0][0].Date, D(1999, 11, 1));  // Monday first
}

}  // namespace
