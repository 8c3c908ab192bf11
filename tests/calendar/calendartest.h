// Helpers shared by the calendar tests.
#pragma once

#include "controltest.h"
#include "qxcalendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

inline TDateTime D(int Year, int Month, int Day) { return EncodeDate(Year, Month, Day); }

inline std::string DateText(TDateTime Date) { return FormatDateTime("yyyy-mm-dd", Date); }

// A calendar on a form at a fixed month, its window created.
struct CalendarFixture : ::testing::Test {
    THosted<TQXCalendar> Host_ = Host<TQXCalendar>(132, 131);
    TQXCalendar* Cal = Host_.Control;

    void Show(int Year, int Month) {
        Cal->SetMonth(6);
        Cal->SetYear(Year);
        Cal->SetMonth(Month);
    }
    // The client point in the middle of day cell (I, J) of page (C, R).
    TPoint CellPoint(int C, int R, int I, int J) const {
        return TPoint(C * Cal->GetMonthWidth() + Cal->GetBorderWidth() + I * Cal->GetDayWidth() + Cal->GetDayWidth() / 2,
                      R * Cal->GetMonthHeight() + Cal->GetCaptionHeight() + Cal->GetTitlesHeight() + 1 +
                          J * Cal->GetDayHeight() + Cal->GetDayHeight() / 2);
    }
    // The middle of the day cell showing Date on page (C, R).
    TPoint DatePoint(TDateTime Date, int C = 0, int R = 0) const {
        int y, m, d;
        DecodeDate(Date, y, m, d);
        TPoint cell = Cal->GetPointFromDate(d, C, R);
        return CellPoint(C, R, cell.X, cell.Y);
    }
    // The middle of the left border beside row J of page (C, R).
    TPoint BorderPoint(int C, int R, int J) const {
        TPoint p = CellPoint(C, R, 0, J);
        return TPoint(C * Cal->GetMonthWidth() + Cal->GetBorderWidth() / 2, p.Y);
    }
};
