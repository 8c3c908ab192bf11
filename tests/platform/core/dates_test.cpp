#include "core/sysutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

TEST(Dates, EncodeDecodeKnownDates) {
    struct Case {
        int y, m, d;
        double serial;
        // Runs from 1 for Sunday to 7 for Saturday. Day 0 is a Saturday; for serials below zero a
        // plain C++ remainder is negative, which the row for year 1 (-693593, a Monday) would
        // expose.
        int dow;
    } cases[] = {
        {1899, 12, 30, 0, 7},      {1899, 12, 31, 1, 1},    {1900, 1, 1, 2, 2},
        {1998, 9, 1, 36039, 3},    {1999, 1, 1, 36161, 6},  {2000, 2, 29, 36585, 3},
        {1, 1, 1, -693593, 2},     {9999, 12, 31, 2958465, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
        int y, m, d;
        DecodeDate(c.serial, y, m, d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
        EXPECT_EQ(DayOfWeek(c.serial), c.dow) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(Dates, EncodeRejectsImpossibleDates) {
    // One case for each rule: year below 1, year above 9999, 29 February in a common year, month
    // 13, the 31st of a 30-day month, and day 0.
    struct Case { int y, m, d; } bad[] = {{0, 12, 31}, {10000, 1, 1}, {1999, 2, 29}, {1999, 13, 1}, {1999, 4, 31}, {1999, 1, 0}};
    for (const auto& c : bad) {
        try {
            EncodeDate(c.y, c.m, c.d);
            // Records the failure without leaving the test, so the remaining dates are still
            // tried.
            ADD_FAILURE() << c.y << "-" << c.m << "-" << c.d;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
}

// Values outside the years dates encode raise the date error instead of
// being converted to integers they do not fit (or naming month -1).
TEST(Dates, ValuesOutsideTheEncodableYearsRaise) {
    // The last three values sit just outside the range: -693594 is the day before 1 January of
    // year 1, and 2958466 the day after 31 December 9999. NaN compares false with both limits, so
    // a check for "below or above" alone would let it pass.
    const double bad[] = {1e17, -1e17, 1e300, -1e300, std::nan(""), HUGE_VAL, -HUGE_VAL,
                          -693594, -693594.5, 2958466};
    for (double v : bad) {
        SCOPED_TRACE(v);
        int y, m, d;
        EXPECT_THROW(DecodeDate(v, y, m, d), EConvertError);
        EXPECT_THROW(DayOfWeek(v), EConvertError);
        EXPECT_THROW(FormatDateTime("mmmm d, yyyy", v), EConvertError);
        EXPECT_THROW(IncMonth(v, 1), EConvertError);
    }
    // The day is the part before the point, cut towards zero: -693593.75 is still day -693593.
    // Rounding down would give -693594 and raise.
    EXPECT_EQ(FormatDateTime("mmm d yyyy", -693593.75), "Jan 1 0001");
    EXPECT_EQ(FormatDateTime("mmm d yyyy", 2958465.75), "Dec 31 9999");
    EXPECT_THROW(IncMonth(2958465, 1), EConvertError);
}

TEST(Dates, DecodeEveryDayOfFourCenturiesRoundTrips) {
    double first = EncodeDate(1800, 1, 1), last = EncodeDate(2200, 12, 31);
    // The day before the first one, so the first round passes the new-year branch of the check
    // below.
    int py = 1799, pm = 12, pd = 31;
    for (double d = first; d <= last; d += 1) {
        int y, m, dd;
        DecodeDate(d, y, m, dd);
        // ASSERT stops at the first bad day; the loop covers about 146,000 of them.
        ASSERT_EQ(EncodeDate(y, m, dd), d);
        // The round trip alone would hold if both routines were wrong in the same way, so each
        // date must also be the successor of the one before.
        bool next = (y == py && m == pm && dd == pd + 1) || (y == py && m == pm + 1 && dd == 1) ||
                    (y == py + 1 && m == 1 && dd == 1);
        ASSERT_TRUE(next) << y << "-" << m << "-" << dd;
        py = y;
        pm = m;
        pd = dd;
    }
}

TEST(Dates, TimeEncoding) {
    TDateTime t = EncodeTime(13, 45, 30, 500);
    int h, m, s, ms;
    // Adding a day number costs the fraction some low bits, so the sum may lie just under 500 ms;
    // cutting instead of rounding could then give 499.
    DecodeTime(t + 36000, h, m, s, ms);
    EXPECT_EQ(h, 13);
    EXPECT_EQ(m, 45);
    EXPECT_EQ(s, 30);
    EXPECT_EQ(ms, 500);
    EXPECT_DOUBLE_EQ(EncodeTime(0, 1, 0, 0), 1.0 / 1440);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
}

TEST(Dates, IncMonthClampsTheDay) {
    // The fifth row goes back 13 months from March 1999 to February 1998, where day 31 is cut to
    // 28.
    struct Case { int y, m, d, n, ey, em, ed; } cases[] = {
        {1999, 1, 31, 1, 1999, 2, 28}, {2000, 1, 31, 1, 2000, 2, 29}, {1998, 12, 15, 1, 1999, 1, 15},
        {1999, 1, 15, -1, 1998, 12, 15}, {1999, 3, 31, -13, 1998, 2, 28}, {1998, 9, 1, 24, 2000, 9, 1},
    };
    for (const auto& c : cases) {
        int y, m, d;
        DecodeDate(IncMonth(EncodeDate(c.y, c.m, c.d), c.n), y, m, d);
        EXPECT_EQ(std::make_tuple(y, m, d), std::make_tuple(c.ey, c.em, c.ed)) << c.y << "-" << c.m << "+" << c.n;
    }
    // The time of day survives.
    TDateTime t = EncodeDate(1999, 5, 5) + 0.25;
    EXPECT_DOUBLE_EQ(IncMonth(t, 1), EncodeDate(1999, 6, 5) + 0.25);
}

TEST(Dates, TodayHasNoTime) {
    TDateTime today = Date();
    EXPECT_EQ(today, double(int64_t(today)));
    EXPECT_GE(Now(), today);
    EXPECT_LT(Now(), today + 1);
}

// Today follows the time zone at once, also within the second it was last
// asked in: 26 hours apart, two zones never share a date.
TEST(Dates, TodayFollowsATimeZoneChange) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    auto use = [](const char* Zone) {
        setenv("TZ", Zone, 1);
        tzset();
    };
    use("UTC-14");
    const TDateTime east = Date();
    use("UTC+12");
    const TDateTime west = Date();
    use("UTC-14");
    const TDateTime eastAgain = Date();
    if (old) use(saved.c_str());
    else {
        unsetenv("TZ");
        tzset();
    }
    EXPECT_GE(east - west, 1);
    EXPECT_LE(east - west, 2);
    EXPECT_LE(eastAgain - east, 1);  // only midnight in between moves it
    EXPECT_GE(eastAgain, east);
}

TEST(DateFormat, CodesWithEnglishNames) {
    SetPlatformLocale("en_US");
    TDateTime dt = EncodeDate(1998, 9, 3) + EncodeTime(14, 5, 9, 0);
    // The meaning of mm depends on what precedes it: after h it is the minutes (05), elsewhere the
    // month (09). Either am/pm code turns h into a twelve-hour value, so 14 prints as 2. Quoted
    // text is copied as it stands, even when it holds a code.
    struct Case { const char* fmt; const char* out; } cases[] = {
        {"d/m/yy", "3/9/98"},
        {"dd.mm.yyyy", "03.09.1998"},
        {"ddd dddd", "Thu Thursday"},
        {"mmm mmmm", "Sep September"},
        {"mmmm yyyy", "September 1998"},
        {"hh:nn:ss", "14:05:09"},
        {"h:mm", "14:05"},
        {"h:nn ampm", "2:05 PM"},
        {"h am/pm", "2 pm"},
        {"'Week' d", "Week 3"},
        {"\"mm\" mm", "mm 09"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.fmt, dt), c.out) << c.fmt;
    EXPECT_EQ(FormatDateTime("yyyy yy", EncodeDate(1, 1, 1)), "0001 01");  // four digits, as every year has
    // The name arrays start at 0 while DayOfWeek starts at 1, so Sunday is index 0 here and day 1
    // there.
    EXPECT_EQ(FormatSettings().LongMonthNames[0], "January");
    EXPECT_EQ(FormatSettings().ShortDayNames[0], "Sun");
    EXPECT_EQ(FormatSettings().TimeAMString, "AM");
    EXPECT_FALSE(Is24HourLocale());
    SetPlatformLocale("de_DE");
    // The month is spelled alike in both languages; the day name below is what proves the switch.
    EXPECT_EQ(FormatDateTime("mmmm", dt), "September");
    EXPECT_EQ(FormatSettings().LongDayNames[0], "Sonntag");
    EXPECT_TRUE(Is24HourLocale());
    SetPlatformLocale("en_US");
}
