// Shared helpers of the time view tests: fixed dates, hosted views, counters.
#pragma once

#include "controltest.h"
#include "qxtimeview.h"
#include "streambytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline TDateTime D(int Year, int Month, int Day) { return EncodeDate(Year, Month, Day); }
inline TDateTime T(int Hour, int Minute = 0) {
    return Hour == 24 ? 1.0 : EncodeTime(Hour, Minute, 0, 0);
}
// A Monday; the tests never depend on today.
inline const TDateTime kMonday = EncodeDate(2024, 3, 4);

// A view that counts its layouts (the calls outside an update bracket,
// where a layout does its work).
class TCountingView : public TQXTimeView {
public:
    using TQXTimeView::TQXTimeView;
    int Layouts = 0;
    void CalcDisplay() override {
        if (GetItems()->GetUpdateCount() == 0) ++Layouts;
        TQXTimeView::CalcDisplay();
    }
};

// The captions of a day's items in list order.
inline std::vector<std::string> Captions(TQXTimeviewDay* Day) {
    std::vector<std::string> v;
    for (int i = 0; i < Day->GetCount(); ++i) v.push_back(Day->GetItem(i)->GetCaption());
    return v;
}
