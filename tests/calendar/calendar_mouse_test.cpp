// Gestures of each selection kind, week selection from the border, the month
// buttons' repeat, the cursor and GetDate.
#include "calendartest.h"

#include "windows/forms.h"

#include <string>
#include <vector>

namespace {

// Drives the calendar with simulated mouse input and checks the selection, the month shown, the
// events and the cursor. Every MouseTest starts at September 1998 with Changes counting selection
// events. A gesture is a Press, any number of Moves and a Release; Range() then reads the range
// store and List() walks the selected days one by one. The last tests check the cursor resource by
// itself and the wheel on the plain fixture.
struct MouseTest : CalendarFixture {
    int Changes = 0;
    void SetUp() override {
        Show(1998, 9);  // 1 September 1998 is a Tuesday: column 2 of row 0
        // Attached after Show, so nothing raised by the setup is counted. A test that sets its own
        // OnSelectionChange replaces this handler, and Changes then stands still.
        Cal->SetOnSelectionChange([this](TObject*) { ++Changes; });
    }
    void Press(TPoint P, TShiftState Shift = {}) { InputMouseDown(Cal, P.X, P.Y, mbLeft, Shift); }
    void Move(TPoint P, TShiftState Shift = {}) { InputMouseMove(Cal, P.X, P.Y, Shift + TShiftState{ssLeft}); }
    void Release(TPoint P, TShiftState Shift = {}) { InputMouseUp(Cal, P.X, P.Y, mbLeft, Shift); }
    std::string Range() {
        if (Cal->GetSelectionFromDate() == 0) return "none";
        return DateText(Cal->GetSelectionFromDate()) + ".." + DateText(Cal->GetSelectionToDate());
    }
    std::string List() {
        std::string s;
        TDateTime d;
        // GetNextSelected takes the day just read and puts the next selected one in its place, so
        // d is both cursor and result. Only day numbers are written: 2 and 3 October give "2 3",
        // and the month needs its own check.
        if (Cal->GetFirstSelected(d)) {
            do s += (s.empty() ? "" : " ") + FormatDateTime("d", d);
            while (Cal->GetNextSelected(d));
        }
        return s;
    }
};

// One step of a gesture and the range expected after it.
struct GestureStep {
    enum Kind { Press, Move, Release } What;
    TPoint At;
    std::string Expect;
};

// Steps must not be empty: the event count at the end is worked out from the first step's Expect.
struct GestureCase {
    const char* Name;
    TQXCSelectionKind Kind;
    std::vector<GestureStep> Steps;
};

TEST_F(MouseTest, GesturesOfEachKind) {
    auto day = [&](int d) { return DatePoint(D(1998, 9, d)); };
    // Row 1 holds 6 to 12 September. A press there anchors the whole week: dragging to row 3 ends
    // on 26, and to row 0 starts on 30 August but still ends on 12. A drag begun on day 16 gives
    // 16 to 26 at row 3, and 6 to 22 at row 1, the end being 16 plus six days.
    auto border = [&](int row) { return BorderPoint(0, 0, row); };
    using S = GestureStep;
    // Progressive selection keeps up to seven days as dragged and takes the whole month beyond
    // that: 10 to 16 is seven days, 10 to 17 is eight and gives 1 to 30. Moving back to 12 returns
    // to a plain range, so each move is measured from the pressed day, not from the range last
    // shown.
    const GestureCase cases[] = {
        {"progressive",
         skProgressive,
         {{S::Press, day(10), "1998-09-10..1998-09-10"},
          {S::Move, day(16), "1998-09-10..1998-09-16"},
          {S::Move, day(17), "1998-09-01..1998-09-30"},
          {S::Move, day(12), "1998-09-10..1998-09-12"},
          {S::Move, day(4), "1998-09-04..1998-09-10"},
          {S::Move, day(3), "1998-09-01..1998-09-30"},
          {S::Release, day(3), "1998-09-01..1998-09-30"}}},
        {"free", skFree, {{S::Press, day(10), "1998-09-10..1998-09-10"}, {S::Move, day(25), "1998-09-10..1998-09-25"},
                          {S::Move, day(2), "1998-09-02..1998-09-10"}, {S::Release, day(2), "1998-09-02..1998-09-10"}}},
        {"single day", skSingleDay,
         {{S::Press, day(10), "1998-09-10..1998-09-10"}, {S::Move, day(12), "1998-09-10..1998-09-10"},
          {S::Release, day(12), "1998-09-10..1998-09-10"}}},
        {"week on a day cell", skWeek,
         {{S::Press, day(16), "1998-09-13..1998-09-19"}, {S::Move, day(24), "1998-09-13..1998-09-19"},
          {S::Release, day(24), "1998-09-13..1998-09-19"}}},
        {"week drag from the border", skProgressive,
         {{S::Press, border(1), "1998-09-06..1998-09-12"}, {S::Move, border(3), "1998-09-06..1998-09-26"},
          {S::Move, day(30), "1998-09-06..1998-10-03"}, {S::Move, border(0), "1998-08-30..1998-09-12"},
          {S::Release, border(0), "1998-08-30..1998-09-12"}}},
        {"day drag into the border", skFree,
         {{S::Press, day(16), "1998-09-16..1998-09-16"}, {S::Move, border(3), "1998-09-16..1998-09-26"},
          {S::Move, border(1), "1998-09-06..1998-09-22"}, {S::Release, border(1), "1998-09-06..1998-09-22"}}},
        {"none", skNone, {{S::Press, day(10), "none"}, {S::Move, day(12), "none"}, {S::Release, day(12), "none"}}},
        {"hidden cell", skFree, {{S::Press, CellPoint(0, 0, 0, 0), "none"}, {S::Release, day(1), "none"}}},
        {"right border", skFree,
         {{S::Press, TPoint(127, day(10).Y), "none"}, {S::Release, TPoint(127, day(10).Y), "none"}}},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Cal->SelectDates(0, 0);
        Cal->SetSelectionKind(c.Kind);
        Changes = 0;
        for (const GestureStep& s : c.Steps) {
            if (s.What == S::Press) Press(s.At);
            else if (s.What == S::Move) Move(s.At);
            else Release(s.At);
            EXPECT_EQ(Range(), s.Expect) << "step at " << s.At.X << "," << s.At.Y;
            // The range already follows the drag, but the event waits for the release.
            if (s.What != S::Release) {
                EXPECT_EQ(Changes, 0);
            }
        }
        // One event when a gesture ends, changed or not; none when none began.
        EXPECT_EQ(Changes, c.Steps.front().Expect == "none" ? 0 : 1);
        EXPECT_EQ(Cal->GetMonth(), 9);
    }
}

// The border selects weeks if SideWeekSelect is on or the kind is skWeek. With neither, a press
// there begins no gesture, so the release raises no event; with skWeek, row 2 gives 13 to 19.
TEST_F(MouseTest, SideWeekSelectOffMakesTheBorderInert) {
    Cal->SetSideWeekSelect(false);
    Press(BorderPoint(0, 0, 2));
    Release(BorderPoint(0, 0, 2));
    EXPECT_EQ(Range(), "none");
    EXPECT_EQ(Changes, 0);
    Cal->SetSelectionKind(skWeek);  // a week kind still selects from there
    Press(BorderPoint(0, 0, 2));
    Release(BorderPoint(0, 0, 2));
    EXPECT_EQ(Range(), "1998-09-13..1998-09-19");
}

TEST_F(MouseTest, CanSelectAnotherFalseKeepsTheGestureInItsMonth) {
    Cal->SetMonthsInWidth(2);
    Cal->SetShowNextMonth(true);
    Cal->SetCanSelectAnother(false);
    Cal->SetSelectionKind(skFree);
    Press(DatePoint(D(1998, 9, 10)));
    Move(DatePoint(D(1998, 9, 12)));
    // The move onto the October page is ignored but does not end the gesture, so the later move to
    // 14 still extends the range from 10.
    Move(DatePoint(D(1998, 10, 5), 1, 0));   // another page
    EXPECT_EQ(Range(), "1998-09-10..1998-09-12");
    Move(DatePoint(D(1998, 9, 14)));
    Release(DatePoint(D(1998, 9, 14)));
    EXPECT_EQ(Range(), "1998-09-10..1998-09-14");
    Cal->SetCanSelectAnother(true);
    Press(DatePoint(D(1998, 9, 28)));
    Move(DatePoint(D(1998, 10, 2), 1, 0));
    Release(DatePoint(D(1998, 10, 2), 1, 0));
    EXPECT_EQ(Range(), "1998-09-28..1998-10-02");
}

TEST_F(MouseTest, CanSelectRefusesAPress) {
    // Only 10 September is refused. The refusal falls on the press, so no gesture begins, and the
    // move onto the permitted 12 must not start one.
    Cal->SetOnCanSelect([](TObject*, TDate Day, bool& Can) { Can = Day != D(1998, 9, 10); });
    Press(DatePoint(D(1998, 9, 10)));
    Move(DatePoint(D(1998, 9, 12)));
    Release(DatePoint(D(1998, 9, 12)));
    EXPECT_EQ(Range(), "none");
    EXPECT_EQ(Changes, 0);
}

TEST_F(MouseTest, CtrlAddsOrRemovesWithMultiSelect) {
    Cal->SetMultiSelect(true);
    Cal->SetSelectionKind(skFree);
    const TShiftState ctrl{ssCtrl};
    struct Step {
        int From, To;
        bool Ctrl;
        const char* Expect;
    };
    // The steps build on each other, so their order matters. The drag from 22 to 20 starts on a
    // selected day and therefore removes throughout: 20 and 22 go, and 21, removed one step
    // earlier, is not brought back.
    const Step steps[] = {
        {10, 10, false, "10"},
        {12, 14, true, "10 12 13 14"},        // Ctrl on an unselected day adds
        {20, 20, false, "20"},                 // without Ctrl the list is replaced
        {21, 22, true, "20 21 22"},
        {21, 21, true, "20 22"},               // Ctrl on a selected day removes
        {22, 20, true, "none"},                // and removing follows the drag
        {3, 5, false, "3 4 5"},
    };
    for (const Step& s : steps) {
        Changes = 0;
        Press(DatePoint(D(1998, 9, s.From)), s.Ctrl ? ctrl : TShiftState{});
        Move(DatePoint(D(1998, 9, s.To)), s.Ctrl ? ctrl : TShiftState{});
        Release(DatePoint(D(1998, 9, s.To)), s.Ctrl ? ctrl : TShiftState{});
        std::string list = List();
        EXPECT_EQ(list.empty() ? "none" : list, s.Expect) << s.From << ".." << s.To;
        EXPECT_EQ(Changes, 1);
    }
    // A week from the border with Ctrl adds the whole row.
    Press(BorderPoint(0, 0, 2), ctrl);
    Release(BorderPoint(0, 0, 2), ctrl);
    EXPECT_EQ(List(), "3 4 5 13 14 15 16 17 18 19");
    EXPECT_EQ(Range(), "none");  // the range store was never touched
}

TEST_F(MouseTest, GestureEndingOnNeighbourDaysMovesTheCalendar) {
    Cal->SetShowNextMonth(true);
    Cal->SetShowPrevMonth(true);
    std::vector<std::string> order;
    // Both events go into one list to check their order: the selection event has to come while
    // month 9 is still shown, and the calendar moves after it.
    Cal->SetOnSelectionChange([&](TObject*) { order.push_back("change month " + std::to_string(Cal->GetMonth())); });
    Cal->SetOnDatesChanged([&](TObject*, TDate, TDate) { order.push_back("dates"); });
    Press(CellPoint(0, 0, 6, 4));  // 3 October, a next-month day
    Release(CellPoint(0, 0, 6, 4));
    EXPECT_EQ(Range(), "1998-10-03..1998-10-03");
    EXPECT_EQ(Cal->GetMonth(), 10);
    EXPECT_EQ(order, (std::vector<std::string>{"change month 9", "dates"}));

    Press(CellPoint(0, 0, 0, 0));  // 27 September, shown before October
    Release(CellPoint(0, 0, 0, 0));
    EXPECT_EQ(Range(), "1998-09-27..1998-09-27");
    EXPECT_EQ(Cal->GetMonth(), 9);

    // A range reaching into the month shown stays put.
    Press(DatePoint(D(1998, 9, 29)));
    Move(CellPoint(0, 0, 5, 4));  // 2 October
    Release(CellPoint(0, 0, 5, 4));
    EXPECT_EQ(Cal->GetMonth(), 9);
}

// List() gives day numbers without a month, so the month check is what shows that the days are
// October's. Row 4 begins with 27 September, which puts 2 and 3 October in columns 5 and 6.
TEST_F(MouseTest, MultiSelectMovesByTheGesturesDates) {
    Cal->SetMultiSelect(true);
    Cal->SetShowNextMonth(true);
    Press(CellPoint(0, 0, 5, 4));  // 2 and 3 October
    Move(CellPoint(0, 0, 6, 4));
    Release(CellPoint(0, 0, 6, 4));
    EXPECT_EQ(List(), "2 3");
    EXPECT_EQ(Cal->GetMonth(), 10);
}

TEST_F(MouseTest, RefusedWeekPressLeavesTheCalendarWhereItIs) {
    Cal->SetShowNextMonth(true);
    // A week has seven days, more than the three allowed, so nothing is selected. The gesture
    // still runs to its end and raises its one event, but the calendar must not follow the October
    // days pressed.
    Cal->SetMaxSelections(3);
    Press(BorderPoint(0, 0, 5));  // the week of 4..10 October
    Release(BorderPoint(0, 0, 5));
    EXPECT_EQ(Range(), "none");
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Cal->GetMonth(), 9);
}

TEST_F(MouseTest, RightButtonDoesNothing) {
    int downs = 0;
    Cal->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; });
    TPoint p = DatePoint(D(1998, 9, 10));
    InputMouseDown(Cal, p.X, p.Y, mbRight);
    InputMouseUp(Cal, p.X, p.Y, mbRight);
    InputMouseDown(Cal, 5, 5, mbRight);  // not even the month button
    InputMouseUp(Cal, 5, 5, mbRight);
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(Range(), "none");
    EXPECT_EQ(Cal->GetMonth(), 9);
    EXPECT_EQ(Changes, 0);
    // A left press reaches the same handler, so downs stayed at 0 because of the button and not
    // for want of a working handler.
    Press(p);
    Release(p);
    EXPECT_EQ(downs, 1);
}

TEST_F(MouseTest, CaptureLossEndsTheGestureOnce) {
    Cal->SetSelectionKind(skFree);
    Press(DatePoint(D(1998, 9, 10)));
    Move(DatePoint(D(1998, 9, 11)));
    ASSERT_TRUE(Cal->GetSelecting());
    // Losing the mouse capture ends the gesture: the range dragged so far stays and the event
    // comes now. The release that follows must not raise a second one.
    ReleaseCapture();
    EXPECT_FALSE(Cal->GetSelecting());
    EXPECT_EQ(Changes, 1);
    Move(DatePoint(D(1998, 9, 20)));  // no longer selecting
    Release(DatePoint(D(1998, 9, 20)));
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Range(), "1998-09-10..1998-09-11");
}

TEST_F(MouseTest, MonthButtonsRepeatOnTimerMessages) {
    struct Case {
        const char* Name;
        TPoint At;
        std::vector<int> Months;  // at the press, then after each timer message
    };
    const Case cases[] = {
        {"previous", TPoint(5, 5), {8, 7, 6, 5}},
        {"next", TPoint(126, 10), {10, 11, 12, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Show(1998, 9);
        int datesChanged = 0;
        Cal->SetOnDatesChanged([&](TObject*, TDate, TDate) { ++datesChanged; });
        // The press steps one month at once and each timer message one more: from 9 the previous
        // button gives 8, then 7, 6 and 5. That makes four date events, one for each entry in
        // Months.
        Press(c.At);
        EXPECT_EQ(Cal->GetMonth(), c.Months[0]);
        for (size_t i = 1; i < c.Months.size(); ++i) {
            FireTimer(Cal, TQXCalendar::RepeatTimerId);
            EXPECT_EQ(Cal->GetMonth(), c.Months[i]);
        }
        EXPECT_EQ(datesChanged, int(c.Months.size()));
        Release(c.At);
        FireTimer(Cal, TQXCalendar::RepeatTimerId);  // a late tick after release steps no more
        EXPECT_EQ(Cal->GetMonth(), c.Months.back());
        EXPECT_EQ(Changes, 0);
        // The handler refers to datesChanged, which ends with this pass. Left attached, it could
        // be called by the next Show with a dead reference.
        Cal->SetOnDatesChanged(nullptr);
    }
    EXPECT_EQ(Cal->GetYear(), 1999);
}

TEST_F(MouseTest, ButtonsOffMakeTheCornersPartOfTheCaption) {
    Cal->SetPrevMonthButton(false);
    Cal->SetNextMonthButton(false);
    Cal->SetEnableCaptionPopup(false);
    Press(TPoint(5, 5));
    Release(TPoint(5, 5));
    Press(TPoint(126, 5));
    Release(TPoint(126, 5));
    EXPECT_EQ(Cal->GetMonth(), 9);
}

// Going to another month is not a selection: the range stays on days of 1998 that are no longer on
// screen, and Changes stays 0.
TEST_F(MouseTest, NavigationKeepsTheSelection) {
    Cal->SelectDates(D(1998, 9, 3), D(1998, 9, 4));
    Changes = 0;
    Cal->GotoNextMonth();
    Cal->GotoNextMonth();
    EXPECT_EQ(Cal->GetMonth(), 11);
    Cal->GotoPrevMonth();
    EXPECT_EQ(Cal->GetMonth(), 10);
    Cal->GotoDate(D(2003, 7, 19));
    EXPECT_EQ(Cal->GetYear(), 2003);
    EXPECT_EQ(Cal->GetMonth(), 7);
    EXPECT_EQ(Range(), "1998-09-03..1998-09-04");
    EXPECT_EQ(Changes, 0);
    // A month already shown on another page still becomes the first page.
    Cal->SetMonthsInWidth(2);
    Cal->GotoDate(D(2003, 8, 1));
    EXPECT_EQ(Cal->GetMonth(), 8);
}

TEST_F(MouseTest, GotoTodaySelectsTodayInTheRangeStore) {
    int y, m, d;
    DecodeDate(Date(), y, m, d);
    // With multi-select on, today is still expected in the range store, which the two date getters
    // read. The start in September 1998 makes the first call change the month as well.
    Cal->SetMultiSelect(true);
    int datesChanged = 0;
    Cal->SetOnDatesChanged([&](TObject*, TDate, TDate) { ++datesChanged; });
    Cal->GotoToday();
    EXPECT_EQ(Cal->GetYear(), y);
    EXPECT_EQ(Cal->GetMonth(), m);
    EXPECT_EQ(Cal->GetSelectionFromDate(), Date());
    EXPECT_EQ(Cal->GetSelectionToDate(), Date());
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(datesChanged, 1);
    Cal->GotoToday();  // already visible and selected: nothing to do
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(datesChanged, 1);
}

TEST_F(MouseTest, GetDate) {
    Cal->SetShowNextMonth(true);
    Cal->SetMonthsInWidth(2);
    struct Case {
        const char* Name;
        TPoint At;
        bool Found;
        TDateTime Date;
    };
    // Next-month days belong to the last page only. Row 4, column 4 of the September page would be
    // 1 October, which the second page shows itself, so it is not found; row 5, column 6 of the
    // October page is 7 November.
    const TPoint d10 = DatePoint(D(1998, 9, 10));
    const Case cases[] = {
        {"a day", d10, true, D(1998, 9, 10)},
        {"a day on the second page", DatePoint(D(1998, 10, 14), 1, 0), true, D(1998, 10, 14)},
        {"a next-month day on the last page", CellPoint(1, 0, 6, 5), true, D(1998, 11, 7)},
        {"a hidden cell", CellPoint(0, 0, 4, 4), false, 0},  // 1 October on the first page
        {"the left border", TPoint(5, d10.Y), false, 0},
        {"the border's last pixel", TPoint(10, d10.Y), false, 0},
        {"the right border", TPoint(125, d10.Y), false, 0},
        {"a caption", TPoint(60, 8), false, 0},
        {"the titles", TPoint(60, 24), false, 0},
        {"below the cells", TPoint(60, 130), false, 0},
        {"outside the pages", TPoint(300, 60), false, 0},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a true result that left got unset would fail the comparison.
        TDateTime got = -1;
        EXPECT_EQ(Cal->GetDate(c.At.X, c.At.Y, got), c.Found) << c.Name;
        if (c.Found) {
            EXPECT_EQ(got, c.Date) << c.Name;
        }
    }
}

TEST_F(MouseTest, WeekCursorOverTheLeftBorder) {
    ASSERT_NE(Screen, nullptr);
    EXPECT_TRUE(Screen->HasCursor(34));
    TControl* asControl = Cal;
    Cal->SetCursor(crHandPoint);
    // The week cursor belongs to the part of the border beside the day rows, as at y = 60. Beside
    // the titles, at y = 20, there is no week to pick and the calendar's own cursor stays.
    InputMouseMove(Cal, 5, 60);
    EXPECT_EQ(asControl->GetCursor(), 34);
    InputMouseMove(Cal, 60, 60);
    EXPECT_EQ(asControl->GetCursor(), crHandPoint);
    InputMouseMove(Cal, 5, 20);  // beside the titles
    EXPECT_EQ(asControl->GetCursor(), crHandPoint);
    Cal->SetSideWeekSelect(false);
    InputMouseMove(Cal, 5, 60);
    EXPECT_EQ(asControl->GetCursor(), crHandPoint);
    EXPECT_EQ(Cal->GetCursor(), crHandPoint);
}

TEST(CalendarCursorResource, RightArrowLoadsWithItsHotSpotAtTheTip) {
    TBitmap image;
    TPoint hot;
    ASSERT_TRUE(LoadCursorResource("RIGHTARROW", &image, hot));
    EXPECT_EQ(image.GetWidth(), 32);
    EXPECT_EQ(image.GetHeight(), 32);
    EXPECT_EQ(hot, TPoint(27, 15));
    // The tip is the rightmost drawn pixel of its row.
    EXPECT_EQ(image.GetPixel(27, 15), clBlack);
    SavePng(&image, "calendar_cursor");
}

}  // namespace

// ---------------------------------------------------------------- the wheel

TEST_F(CalendarFixture, TheWheelTurnsAMonthANotchUnlessAHandlerTakesIt) {
    Show(2027, 1);
    auto at = [&] { return Cal->GetYear() * 100 + Cal->GetMonth(); };
    InputMouseWheel(Cal, 60, 60, -120);
    EXPECT_EQ(at(), 202702);
    // A notch is 120 and turning up goes back: 360 is three notches, from February 2027 to
    // November 2026.
    InputMouseWheel(Cal, 60, 60, 360);
    EXPECT_EQ(at(), 202611);
    // Three turns of -40 add up to one notch of -120, and so to a single month.
    for (int i = 0; i < 3; ++i) InputMouseWheel(Cal, 60, 60, -40, {}, true);  // a touchpad's fine turns
    EXPECT_EQ(at(), 202612);
    bool take = true;
    Cal->SetOnMouseWheel([&](TObject*, TShiftState, int, TPoint, bool& Handled) { Handled = take; });
    InputMouseWheel(Cal, 60, 60, -120);
    EXPECT_EQ(at(), 202612);
    take = false;
    InputMouseWheel(Cal, 60, 60, -120);
    EXPECT_EQ(at(), 202701);
    // The handler refers to the local take, and the fixture's calendar outlives this body, so it
    // is detached here.
    Cal->SetOnMouseWheel(nullptr);
}
