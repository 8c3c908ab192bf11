// Dragging, driven through the platform's message path and its drag manager:
// working-hours lines, item edges, whole items within a view and between
// two views, the events of each phase, hints, and handlers that delete.
#include "timeviewtest.h"

#include "stdctrls/extctrls.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

namespace {

using V = std::vector<std::string>;

// Scroll position that brings 07:00 to the top: 420 minutes at two pixels each, 840.
constexpr int kSevenOClock = 7 * 60 * 2;

std::string HM(TDateTime T) { return FormatDateTime("hh:nn", T); }

// Two pixels a minute, 07:00 at the grid's top: every minute from 07:00 to
// past 18:00 has a row of its own.
struct DragFixture : ::testing::Test {
    // Members are initialised in the order declared: View needs H, and Items needs View.
    THosted<TQXTimeView> H = Host<TQXTimeView>(400, 1500);
    TQXTimeView* View = H.Control;
    TQXTimeViewItems* Items = View->GetItems();
    V Log;
    void SetUp() override {
        View->SetDateRange(kMonday, 3);
        View->SetClientSize(400, 1500);
        View->SetRulerMarkHeight(60);
        View->SetVScrollPosition(kSevenOClock);
    }
    TQXTimeviewDay* Day(int I) { return View->GetDay(I); }
    int X(int I) { return Day(I)->Left + 40; }
    // The row one pixel below the line of Time, which is still within that minute. Mapping it back
    // must give Time again, so a point that misses its minute is reported here and not as a wrong
    // item time later. The tolerance of 1e-9 of a day is under a tenth of a millisecond.
    int Y(TDateTime Time) {
        int y = View->TimeToPos(Time, 1) + 1;
        EXPECT_NEAR(View->PosToTime(y, 1, true), Time, 1e-9) << HM(Time);
        return y;
    }
    TPoint At(int I, TDateTime Time) { return TPoint(X(I), Y(Time)); }
    // Three pixels above the top of the timed grid, in the all-day area.
    TPoint AllDay(int I) { return TPoint(X(I), View->GetCaptionHeight() + View->GetTopSpace() - 3); }
    void Press(TPoint P) { InputMouseDown(View, P.X, P.Y); }
    // Carries the left button: a move without it starts no drag.
    void Move(TPoint P) { InputMouseMove(View, P.X, P.Y, {ssLeft}); }
    void Release(TPoint P) { InputMouseUp(View, P.X, P.Y); }
    TQXTimeViewItem* Timed(int I, TDateTime Start, TDateTime End, const char* Caption = "item") {
        return Items->Add(Caption, kMonday + I + Start, kMonday + I + End, false);
    }
    // The points on an item's edges in day I.
    TPoint StartEdge(int I, TQXTimeViewItem* Item) {
        // All-day items lie across the columns, so their start and end are the left and right
        // sides; timed items have them at the top and bottom. The point is just inside the item.
        TRect r = Day(I)->GetItemRect(Item);
        return Item->GetAllDay() ? TPoint(r.Left + 1, (r.Top + r.Bottom) / 2) : TPoint((r.Left + r.Right) / 2, r.Top + 1);
    }
    TPoint EndEdge(int I, TQXTimeViewItem* Item) {
        TRect r = Day(I)->GetItemRect(Item);
        return Item->GetAllDay() ? TPoint(r.Right - 2, (r.Top + r.Bottom) / 2)
                                 : TPoint((r.Left + r.Right) / 2, r.Bottom - 2);
    }
    TPoint Middle(int I, TQXTimeViewItem* Item) {
        TRect r = Day(I)->GetItemRect(Item);
        return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    // Presses an item's body at P and moves it past the drag threshold.
    void Grab(TPoint P) {
        // Twice the threshold is enough to turn the press into a drag. The item's times are not
        // changed by this move; the next one places it.
        Press(P);
        Move(TPoint(P.X, P.Y + 2 * DragThreshold()));
        ASSERT_TRUE(IsDragging());
    }
    // Presses at From, moves through the points and releases at the last of them, or at From when
    // there are none.
    void Drag(TPoint From, std::initializer_list<TPoint> Through) {
        Press(From);
        for (TPoint p : Through) Move(p);
        Release(Through.size() ? *(Through.end() - 1) : From);
    }
};

void ExpectTimes(TQXTimeViewItem* Item, TDateTime Start, TDateTime End) {
    EXPECT_NEAR(Item->GetStartTime(), Start, 1e-9) << FormatDateTime("dd hh:nn", Item->GetStartTime());
    EXPECT_NEAR(Item->GetEndTime(), End, 1e-9) << FormatDateTime("dd hh:nn", Item->GetEndTime());
}

}  // namespace

// ---------------------------------------------------------------- settings

TEST(TimeViewDragSettings, SettersKeepTheirLimits) {
    TOwned<TQXTimeView> v(new TQXTimeView(nullptr));
    // Pairs a setter with its getter through member pointers, so one loop checks three properties.
    // Value is what is set, Stored what must come back.
    struct Case {
        void (TQXTimeView::*Set)(int);
        int (TQXTimeView::*Get)() const;
        int Value, Stored;
    } cases[] = {
        {&TQXTimeView::SetItemDragResolution, &TQXTimeView::GetItemDragResolution, 0, 1},
        {&TQXTimeView::SetItemDragResolution, &TQXTimeView::GetItemDragResolution, 61, 60},
        {&TQXTimeView::SetItemDragResolution, &TQXTimeView::GetItemDragResolution, 15, 15},
        {&TQXTimeView::SetItemsSnap, &TQXTimeView::GetItemsSnap, 0, 1},
        {&TQXTimeView::SetItemsSnap, &TQXTimeView::GetItemsSnap, -7, 1},
        {&TQXTimeView::SetItemsSnap, &TQXTimeView::GetItemsSnap, 90, 90},
        {&TQXTimeView::SetMinItemLength, &TQXTimeView::GetMinItemLength, 4, 5},
        {&TQXTimeView::SetMinItemLength, &TQXTimeView::GetMinItemLength, 45, 45},
    };
    // The values of a new view come first, before the loop overwrites them. Later tests that leave
    // them alone rely on the 30-minute step and the 15-minute snap.
    EXPECT_EQ(v->GetItemDragResolution(), 30);
    EXPECT_EQ(v->GetItemsSnap(), 15);
    EXPECT_EQ(v->GetMinItemLength(), 30);
    EXPECT_TRUE(v->GetFirstDragOver());
    for (const Case& c : cases) {
        (v.get()->*c.Set)(c.Value);
        EXPECT_EQ((v.get()->*c.Get)(), c.Stored) << c.Value;
    }
}

// ---------------------------------------------------------------- item edges

TEST_F(DragFixture, EdgesFollowTheStepTheLeastLengthAndSnap) {
    // One drag of an item's edge: Start and Stop are the item's times, To is where the pointer
    // goes, WantStart and WantEnd what must result. In steps of 15, 09:08 is nearer 09:15 and
    // 09:07 nearer 09:00. A start dragged to 10:15 would leave 15 minutes of an item ending at
    // 10:30, so a least length of 30 holds it at 10:00 and one of 5 lets it go.
    struct Case {
        const char* Name;
        bool End;
        TDateTime Start, Stop;  // the dragged item
        int Resolution, MinLength;
        bool Snap;
        TDateTime To, WantStart, WantEnd;
    } cases[] = {
        {"nearest step up", false, T(10), T(11), 15, 30, false, T(9, 8), T(9, 15), T(11)},
        {"nearest step down", false, T(10), T(11), 15, 30, false, T(9, 7), T(9), T(11)},
        {"least length holds", false, T(10), T(10, 30), 15, 30, false, T(10, 15), T(10), T(10, 30)},
        {"short least length", false, T(10), T(10, 30), 15, 5, false, T(10, 15), T(10, 15), T(10, 30)},
        {"snaps to an end", false, T(12), T(13), 5, 30, true, T(10, 55), T(11), T(13)},
        {"too far to snap", false, T(12), T(13), 5, 30, true, T(10, 40), T(10, 40), T(13)},
        {"no snap without the option", false, T(12), T(13), 5, 30, false, T(10, 55), T(10, 55), T(13)},
        {"end snaps to a start", true, T(13), T(14), 5, 30, true, T(14, 50), T(13), T(15)},
        {"end snaps to working hours", true, T(13), T(14), 5, 30, true, T(17, 20), T(13), T(17, 30)},
        {"end least length", true, T(13), T(14), 5, 30, false, T(12), T(13), T(13, 30)},
    };
    // Gives the 17:30 line that the end dragged to 17:20 snaps to, ten minutes off and within the
    // snap of 15.
    Day(0)->SetShowWorkingHours(true);
    Day(0)->SetBeginWork(T(8));
    Day(0)->SetEndWork(T(17, 30));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Fresh neighbours for each case: "other" ends at 11:00, which catches 10:55 but not
        // 10:40, 20 minutes away; "later" starts at 15:00, which catches 14:50.
        Items->Clear();
        Timed(0, T(10), T(11), "other");
        Timed(0, T(15), T(16), "later");
        TQXTimeViewItem* item = Timed(0, c.Start, c.Stop);
        View->SetItemDragResolution(c.Resolution);
        View->SetMinItemLength(c.MinLength);
        View->SetOptions(c.Snap ? View->GetOptions() + tvoSnapItemToItem + tvoSnapItemToWorkingHours
                                : View->GetOptions() - tvoSnapItemToItem - tvoSnapItemToWorkingHours);
        TPoint from = c.End ? EndEdge(0, item) : StartEdge(0, item);
        Press(from);
        // An edge drag is on from the press; it does not wait for the drag threshold as a whole
        // item does.
        EXPECT_TRUE(c.End ? View->GetDraggingItemEnd() : View->GetDraggingItemStart());
        EXPECT_EQ(View->GetSelectedItem(), item);
        Move(At(0, c.To));
        // The item follows during the move, and the release below leaves the times as they are.
        ExpectTimes(item, kMonday + c.WantStart, kMonday + c.WantEnd);
        Release(At(0, c.To));
        EXPECT_FALSE(View->GetDraggingItemStart() || View->GetDraggingItemEnd());
        ExpectTimes(item, kMonday + c.WantStart, kMonday + c.WantEnd);
    }
}

TEST_F(DragFixture, EdgesAcrossDaysAndIntoTheAllDayArea) {
    // An all-day item's right edge takes the day under the pointer in.
    TQXTimeViewItem* allDay = Items->Add("a", kMonday, kMonday + 1, true);
    // The end is the midnight after the day pointed at: Wednesday's column gives kMonday + 3.
    Drag(EndEdge(0, allDay), {AllDay(1), AllDay(2)});
    ExpectTimes(allDay, kMonday, kMonday + 3);
    Drag(StartEdge(0, allDay), {AllDay(1)});
    ExpectTimes(allDay, kMonday + 1, kMonday + 3);
    allDay->Delete();

    // Without the other-day option the end keeps the drag's day: an item
    // ending at 24:00 is resized within its own day.
    View->SetDragOptions(QXTVAllDragOptions - doItemEndToOtherDay);
    // Far past the end, so the view stops at the bottom of the day, where 22:00 to 24:00 have
    // their rows.
    View->SetVScrollPosition(1 << 20);
    TQXTimeViewItem* late = Timed(0, T(22), T(24));
    // The second point is in Tuesday's column, yet the end stays at Monday 23:00.
    Drag(EndEdge(0, late), {At(0, T(23)), At(1, T(23))});
    ExpectTimes(late, kMonday + T(22), kMonday + T(23));
    // With it the end goes to the pointer's day.
    View->SetDragOptions(QXTVAllDragOptions);
    // The same pointer position now gives Tuesday 23:00, an item of 25 hours.
    Drag(EndEdge(0, late), {At(1, T(23))});
    ExpectTimes(late, kMonday + T(22), kMonday + 1 + T(23));

    // A timed edge up into the all-day area makes the item all-day, and back.
    View->SetVScrollPosition(8 * 60 * 2);
    TQXTimeViewItem* item = Timed(2, T(10), T(11));
    Press(EndEdge(2, item));
    Move(AllDay(2));
    EXPECT_TRUE(item->GetAllDay());
    // The start keeps its 10:00 while the item is all-day, which is why the way back can restore
    // it; the end becomes the midnight after Wednesday.
    ExpectTimes(item, kMonday + 2 + T(10), kMonday + 3);
    Move(At(2, T(12)));
    EXPECT_FALSE(item->GetAllDay());
    ExpectTimes(item, kMonday + 2 + T(10), kMonday + 2 + T(12));
    Release(At(2, T(12)));
}

// ---------------------------------------------------------------- working hours

TEST_F(DragFixture, WorkingHoursLinesStopAtTheShortestDay) {
    Day(0)->SetShowWorkingHours(true);
    Day(0)->SetBeginWork(T(8));
    Day(0)->SetEndWork(T(17, 30));
    // In minutes: begin and end of work may come no closer than this.
    View->SetMinWorkingHours(30);
    View->SetOnChangeBeginWork([&](TObject*, TQXTimeviewDay* D) { Log.push_back("begin " + HM(D->GetBeginWork())); });
    View->SetOnChangeEndWork([&](TObject*, TQXTimeviewDay* D) { Log.push_back("end " + HM(D->GetEndWork())); });
    TPoint line(X(0), View->TimeToPos(T(8), 1));  // on the line
    Press(line);
    EXPECT_TRUE(View->GetDraggingBeginWork());
    EXPECT_EQ(View->GetDragDay(), Day(0));
    // 09:10 goes to 09:00 by the 30-minute step. 17:20 would go to 17:30, but the end at 17:30
    // less 30 minutes holds the line at 17:00. 17:50 is held at the same 17:00, so nothing changes
    // and no third event comes.
    Move(At(0, T(9, 10)));
    Move(At(0, T(17, 20)));
    Move(At(0, T(17, 50)));
    Release(At(0, T(17, 50)));
    EXPECT_FALSE(View->GetDraggingBeginWork());
    EXPECT_EQ(View->GetDragDay(), nullptr);
    EXPECT_EQ(Log, (V{"begin 09:00", "begin 17:00"}));
    EXPECT_NEAR(Day(0)->GetBeginWork(), T(17), 1e-9);
    // The end line mirrors it.
    Day(0)->SetBeginWork(T(8));
    Log.clear();
    Press(TPoint(X(0), View->TimeToPos(T(17, 30), 1)));
    EXPECT_TRUE(View->GetDraggingEndWork());
    // 07:30 is before the begin at 08:00, so the end stops 30 minutes after it, at 08:30.
    Move(At(0, T(7, 30)));
    Release(At(0, T(7, 30)));
    EXPECT_EQ(Log, V{"end 08:30"});
    // Without the option no zone starts it.
    View->SetDragOptions(QXTVAllDragOptions - doBeginWork);
    Press(TPoint(X(0), View->TimeToPos(T(8), 1)));
    EXPECT_FALSE(View->GetDraggingBeginWork());
    Release(TPoint(X(0), View->TimeToPos(T(8), 1)));
}

// ---------------------------------------------------------------- phases

TEST_F(DragFixture, EachDragKindTellsItsPhases) {
    auto phase = [](TQXTVDragMode M) { return std::string(M == dmStartDrag ? "start" : M == dmDragging ? "drag" : "end"); };
    View->SetOnDragBeginWork([&](TObject*, TQXTimeviewDay*, TQXTVDragMode M) { Log.push_back("begin work " + phase(M)); });
    View->SetOnDragEndWork([&](TObject*, TQXTimeviewDay*, TQXTVDragMode M) { Log.push_back("end work " + phase(M)); });
    View->SetOnDragItemStart([&](TObject*, TQXTimeViewItem*, TQXTVDragMode M) { Log.push_back("item start " + phase(M)); });
    View->SetOnDragItemEnd([&](TObject*, TQXTimeViewItem*, TQXTVDragMode M) { Log.push_back("item end " + phase(M)); });
    View->SetOnDragItem([&](TObject*, TQXTimeViewItem*, TQXTVDragMode M) { Log.push_back("item " + phase(M)); });
    Day(1)->SetShowWorkingHours(true);
    Day(1)->SetBeginWork(T(9));
    Day(1)->SetEndWork(T(17));
    TQXTimeViewItem* item = Timed(0, T(10), T(11));
    auto expect = [&](V Want) {
        EXPECT_EQ(Log, Want);
        Log.clear();
    };
    Drag(TPoint(X(1), View->TimeToPos(T(9), 1)), {At(1, T(10))});
    expect({"begin work start", "begin work drag", "begin work end"});
    Drag(TPoint(X(1), View->TimeToPos(T(17), 1)), {At(1, T(16)), At(1, T(15))});
    expect({"end work start", "end work drag", "end work drag", "end work end"});
    Drag(StartEdge(0, item), {At(0, T(9))});
    expect({"item start start", "item start drag", "item start end"});
    Drag(EndEdge(0, item), {At(0, T(12))});
    expect({"item end start", "item end drag", "item end end"});
    // Grabbed at 10:00, an hour after its start; the drag begins at 10:20;
    // entering does not move the item, the next move does.
    Drag(At(0, T(10)), {At(0, T(10, 20)), At(0, T(13))});
    expect({"item start", "item drag", "item end"});
    // The item runs from 09:00 to 12:00 by now. Held one hour below its start, it begins at 12:00
    // when the pointer is at 13:00.
    ExpectTimes(item, kMonday + T(12), kMonday + T(15));
    EXPECT_TRUE(View->GetFirstDragOver());
    EXPECT_FALSE(View->GetDraggingItemBody() || View->GetItemPressed() || View->GetAutoScrolling());
}

// ---------------------------------------------------------------- whole items

TEST_F(DragFixture, AMovedItemKeepsTheOffsetAtWhichItWasPressed) {
    // Pressed 14 minutes into the item, the threshold crossed some minutes
    // lower: back at the press point the item is back at its start, and it
    // follows the pointer in whole steps from there.
    TQXTimeViewItem* item = Timed(0, T(10), T(11));
    // Fourteen minutes below the start; that distance is taken off the pointer's time in the moves
    // below.
    const TPoint press = At(0, T(10, 14));
    Press(press);
    // The drag begins twelve pixels, or six minutes, past the threshold, but the offset comes from
    // the press.
    Move(TPoint(press.X, press.Y + DragThreshold() + 2 * 6));
    ASSERT_TRUE(IsDragging());
    Move(press);
    ExpectTimes(item, kMonday + T(10), kMonday + T(11));
    // 12:14 less 14 minutes is 12:00, in Tuesday's column.
    Move(At(1, T(12, 14)));
    ExpectTimes(item, kMonday + 1 + T(12), kMonday + 1 + T(13));
    Release(At(1, T(12, 14)));
    ExpectTimes(item, kMonday + 1 + T(12), kMonday + 1 + T(13));
}

TEST_F(DragFixture, AMovedItemKeepsItsDayWithoutTheOtherDayOption) {
    View->SetDragOptions(QXTVAllDragOptions - doItemToOtherDay);
    TQXTimeViewItem* item = Timed(0, T(10), T(11));
    Grab(At(0, T(10, 30)));
    EXPECT_TRUE(View->GetDraggingItemBody());
    EXPECT_NEAR(View->GetDragStartTime(), kMonday + T(10), 1e-9);
    // Turned off by the first drag-over the view gets, and back on when the pointer leaves or the
    // item is dropped.
    EXPECT_FALSE(View->GetFirstDragOver());
    EXPECT_TRUE(item->Dragging);
    // Tuesday's column counts for the time alone: 12:30 less the 30 minutes at which the item is
    // held, still on Monday.
    Move(At(1, T(12, 30)));
    ExpectTimes(item, kMonday + T(12), kMonday + T(13));
    View->SetVScrollPosition(1 << 20);
    // 23:50 less 30 minutes would start at 23:20 and end after midnight, so the start is held at
    // 23:00.
    Move(At(2, T(23, 50)));  // held so that it ends at 24:00
    ExpectTimes(item, kMonday + T(23), kMonday + 1);
    Release(At(2, T(23, 50)));
    EXPECT_FALSE(item->Dragging);
    ExpectTimes(item, kMonday + T(23), kMonday + 1);
    // With the option it goes to the pointer's day.
    View->SetDragOptions(QXTVAllDragOptions);
    // Held 20 minutes below the start: 20:30 less 20 minutes is 20:10, which the 30-minute step
    // takes to 20:00.
    Grab(At(0, T(23, 20)));
    Move(At(2, T(20, 30)));
    Release(At(2, T(20, 30)));
    ExpectTimes(item, kMonday + 2 + T(20), kMonday + 2 + T(21));
}

TEST_F(DragFixture, AnItemLongerThanADayDoesNotDrift) {
    View->SetDragOptions(QXTVAllDragOptions - doItemToOtherDay);
    // Monday 00:00 to Tuesday 24:00, 48 hours. No start would let it end by the day's midnight, so
    // the moves must leave it alone; several in both directions would add up a small shift.
    TQXTimeViewItem* item = Timed(0, T(0), T(24) + 1);
    Grab(At(0, T(10)));
    for (TDateTime t : {T(11), T(12), T(9), T(14)}) Move(At(1, t));
    Release(At(1, T(14)));
    ExpectTimes(item, kMonday, kMonday + 2);
}

TEST_F(DragFixture, IntoTheAllDayAreaAndBackUnlessRefused) {
    TQXTimeViewItem* item = Timed(1, T(10), T(11));
    // Taken by reference, so clearing it later makes the same handler refuse.
    bool allow = true;
    View->SetOnDragItemToAllDay([&](TObject*, TQXTimeViewItem* I, bool& CanDrag) {
        Log.push_back("to " + I->GetCaption());
        CanDrag = allow;
    });
    View->SetOnDragItemFromAllDay([&](TObject*, TQXTimeViewItem* I, bool& CanDrag) {
        Log.push_back("from " + I->GetCaption());
        EXPECT_TRUE(CanDrag);
    });
    Grab(At(1, T(10, 30)));
    Move(AllDay(1));
    EXPECT_TRUE(item->GetAllDay());
    Move(At(1, T(13)));
    EXPECT_FALSE(item->GetAllDay());
    Release(At(1, T(13)));
    EXPECT_EQ(Log, (V{"to item", "from item"}));
    allow = false;
    Grab(At(1, T(13)));
    Move(AllDay(1));
    // Refused, the item stays timed over the all-day area and also after the release.
    EXPECT_FALSE(item->GetAllDay());
    Release(AllDay(1));
    EXPECT_FALSE(item->GetAllDay());
}

TEST_F(DragFixture, OutOfTheViewAndReleasedElsewhereGoesBack) {
    // A neighbour to the right of the view, which takes the mouse there and so makes the view see
    // the pointer leave. The form owns it.
    auto* panel = new TPanel(H.Form.get());
    panel->SetParent(H.Form.get());
    panel->SetBounds(View->GetLeft() + View->GetWidth() + 10, 10, 100, 100);
    H.Form->SetClientSize(600, 1600);
    TQXTimeViewItem* item = Timed(0, T(10), T(11));
    int ends = 0;
    // Counts dmEndDrag alone; a drag that is put back must not send it.
    View->SetOnDragItem([&](TObject*, TQXTimeViewItem*, TQXTVDragMode M) { ends += M == dmEndDrag; });
    Grab(At(0, T(10, 30)));
    Move(At(1, T(14)));
    ExpectTimes(item, kMonday + 1 + T(13, 30), kMonday + 1 + T(14, 30));
    InputMouseMove(panel, 50, 50, {ssLeft});
    ExpectTimes(item, kMonday + T(10), kMonday + T(11));  // back as the pointer leaves
    EXPECT_TRUE(View->GetFirstDragOver());
    InputMouseUp(panel, 50, 50);
    EXPECT_FALSE(IsDragging());
    ExpectTimes(item, kMonday + T(10), kMonday + T(11));
    EXPECT_FALSE(item->Dragging || View->GetDraggingItemBody() || View->GetItemPressed());
    EXPECT_EQ(ends, 0);
    // Escape over the view puts it back too.
    Grab(At(0, T(10, 30)));
    Move(At(2, T(15)));
    InputKey(View, VK_ESCAPE);
    EXPECT_FALSE(IsDragging());
    ExpectTimes(item, kMonday + T(10), kMonday + T(11));
    EXPECT_EQ(ends, 0);
}

TEST_F(DragFixture, ADragCancelsClickToEditAndCountsAsAClickOnlyWhenAsked) {
    TQXTimeViewItem* item = Timed(0, T(10), T(11));
    int clicks = 0;
    View->SetOnItemClick([&](TObject*, TQXTimeViewItem* I) {
        EXPECT_EQ(I, item);
        ++clicks;
    });
    for (bool onDrag : {false, true}) {
        SCOPED_TRACE(onDrag ? "ItemClickOnDrag" : "no ItemClickOnDrag");
        clicks = 0;
        View->SetItemClickOnDrag(onDrag);
        // Worked out anew in each round, as the first one leaves the item elsewhere.
        TPoint from = Middle(0, item);
        Press(from);
        // The press on the item starts timer 2, which would open the editor; crossing the
        // threshold stops it.
        EXPECT_EQ(View->GetEditTimer(), 2u);
        Move(TPoint(from.X, from.Y + 2 * DragThreshold()));
        EXPECT_EQ(View->GetEditTimer(), 0u);
        Move(At(0, T(14)));
        Release(At(0, T(14)));
        // Sent although the timer is stopped: a late tick must not open the editor after a drag.
        FireTimer(View, 2);
        Pump();
        EXPECT_EQ(View->GetEditor(), nullptr);
        EXPECT_EQ(clicks, onDrag ? 1 : 0);
        // A move without a button afterwards starts nothing.
        InputMouseMove(View, from.X, from.Y + 40);
        EXPECT_FALSE(IsDragging());
        EXPECT_FALSE(View->GetItemPressed());
    }
    // Read-only views and views without doItem do not move items.
    for (bool readOnly : {true, false}) {
        // One obstacle in each round: first read-only with the drag options complete, then
        // writable without doItem.
        View->SetReadOnly(readOnly);
        View->SetDragOptions(readOnly ? QXTVAllDragOptions : QXTVAllDragOptions - doItem);
        TPoint from = Middle(0, item);
        Press(from);
        Move(TPoint(from.X, from.Y + 40));
        EXPECT_FALSE(IsDragging());
        Release(TPoint(from.X, from.Y + 40));
    }
}

// ---------------------------------------------------------------- hints

TEST_F(DragFixture, DragHintsComeFromTheirEventsOnly) {
    View->SetHintsOptions({hoBeginWorkDrag, hoEndWorkDrag, hoItemStartDrag, hoItemEndDrag, hoItemDrag});
    TQXTimeViewHintWindow* hint = View->GetHintWindow();
    // Guards the case of a hint window that has no handle yet.
    auto showing = [&] { return hint->HandleAllocated() && hint->IsHintShowing(); };
    TQXTimeViewItem* item = Timed(0, T(10), T(11));
    Day(1)->SetShowWorkingHours(true);
    Day(1)->SetBeginWork(T(9));
    Day(1)->SetEndWork(T(17, 30));
    // Reads the hint between the move and the release, as the release hides it.
    auto shownDuring = [&](TPoint From, TPoint To) {
        Press(From);
        Move(To);
        std::string text = showing() ? hint->GetHintText() : "";
        Release(To);
        EXPECT_FALSE(showing());  // every end hides it
        return text;
    };
    // No events: no hint.
    EXPECT_EQ(shownDuring(StartEdge(0, item), At(0, T(9))), "");
    EXPECT_EQ(shownDuring(TPoint(X(1), View->TimeToPos(T(9), 1)), At(1, T(10))), "");
    Grab(Middle(0, item));
    Move(At(0, T(12)));
    EXPECT_FALSE(showing());
    Release(At(0, T(12)));
    // Back to known times after the whole-item drag moved it; the texts expected below build on
    // 09:00 to 11:00.
    item->SetStartEnd(kMonday + T(9), kMonday + T(11));
    // Makes a handler that checks what it is handed, no text and a width of 100, and answers with
    // the kind and the times the item would have.
    auto itemHint = [](const char* Kind) {
        return [Kind](TObject*, TQXTimeViewItem*, TDateTime S, TDateTime E, std::string& Hint, int& Width) {
            EXPECT_EQ(Hint, "");
            EXPECT_EQ(Width, 100);
            Hint = std::string(Kind) + " " + HM(S) + "-" + HM(E);
        };
    };
    View->SetOnItemStartDragHint(itemHint("start"));
    View->SetOnItemEndDragHint(itemHint("end"));
    View->SetOnItemDragHint(itemHint("move"));
    View->SetOnBeginWorkDragHint([](TObject*, TTime S, TTime E, TQXTimeviewDay*, std::string& Hint, int& Width) {
        EXPECT_EQ(Hint, "");
        EXPECT_EQ(Width, 100);
        Hint = "work " + HM(S) + "-" + HM(E);
    });
    // The drags follow on from one another: the start set to 08:30 here appears in the next text,
    // and the working-hours line is picked up at 10:00, where the earlier drag left it.
    EXPECT_EQ(shownDuring(StartEdge(0, item), At(0, T(8, 30))), "start 08:30-11:00");
    EXPECT_EQ(shownDuring(EndEdge(0, item), At(0, T(13))), "end 08:30-13:00");
    EXPECT_EQ(shownDuring(TPoint(X(1), View->TimeToPos(T(10), 1)), At(1, T(11))), "work 11:00-17:30");
    EXPECT_EQ(shownDuring(TPoint(X(1), View->TimeToPos(T(17, 30), 1)), At(1, T(16))), "");  // no end-line event
    // A whole item's hint sits 16 pixels lower than the others.
    Grab(At(0, T(10)));
    TPoint p = At(0, T(8, 30));  // high enough for the hint to stay off the screen's edge
    Move(p);
    ASSERT_TRUE(showing());
    // Held at 10:00, 90 minutes below its start at 08:30: the pointer at 08:30 gives 07:00, and
    // the length of 4 hours 30 minutes gives 11:30.
    EXPECT_EQ(hint->GetHintText(), "move 07:00-11:30");
    TRect wanted = hint->CalcHintRect(100, hint->GetHintText(), nullptr);
    TPoint s = View->ClientToScreen(p);
    // Centres the hint on a 16-pixel span that begins at the pointer: for a width of 100 the left
    // side moves by (16 - 100) / 2 = -42.
    OffsetRect(wanted, s.X + (16 - wanted.Width()) / 2, s.Y + 16 + 16);
    wanted.Bottom += 4;
    EXPECT_EQ(hint->GetBoundsRect(), wanted);
    Release(p);
    EXPECT_FALSE(showing());
}

// ---------------------------------------------------------------- handlers that delete

TEST_F(DragFixture, HandlersDeletingTheDraggedItemOrRebuildingTheDays) {
    // An edge drag whose item goes ends without more events.
    TQXTimeViewItem* item = Timed(0, T(10), T(11));
    View->SetOnDragItemStart([&](TObject*, TQXTimeViewItem* I, TQXTVDragMode M) {
        Log.push_back("edge " + std::to_string(M));
        // The first dragging event deletes the item, so the second move and the release have
        // nothing to report.
        if (M == dmDragging) I->Delete();
    });
    Drag(StartEdge(0, item), {At(0, T(9)), At(0, T(8, 30))});
    EXPECT_EQ(Log, (V{"edge 0", "edge 1"}));
    EXPECT_FALSE(View->GetDraggingItemStart());
    EXPECT_EQ(Items->GetCount(), 0);
    // A whole-item drag whose item goes is cancelled.
    Log.clear();
    item = Timed(0, T(10), T(11));
    View->SetOnDragItem([&](TObject*, TQXTimeViewItem* I, TQXTVDragMode M) {
        Log.push_back("item " + std::to_string(M));
        if (M == dmDragging) I->Delete();
    });
    Grab(At(0, T(10, 30)));
    Move(At(1, T(14)));
    // Runs what is queued, so the cancelled drag is over before the checks.
    Pump();
    EXPECT_FALSE(IsDragging());
    EXPECT_EQ(Items->GetCount(), 0);
    EXPECT_EQ(Log, (V{"item 0", "item 1"}));
    EXPECT_FALSE(View->GetDraggingItemBody() || View->GetItemPressed());
    Release(At(1, T(14)));
    // Days rebuilt during a working-hours drag end it without dmEndDrag.
    Log.clear();
    Day(0)->SetShowWorkingHours(true);
    Day(0)->SetBeginWork(T(9));
    View->SetOnDragBeginWork([&](TObject*, TQXTimeviewDay*, TQXTVDragMode M) {
        Log.push_back("work " + std::to_string(M));
        // Frees the day whose line is being dragged; the drag must end here, as DragDay would
        // point at a freed day.
        if (M == dmDragging) View->SetDateRange(kMonday + 7, 3);
    });
    Drag(TPoint(X(0), View->TimeToPos(T(9), 1)), {At(0, T(10)), At(0, T(11))});
    EXPECT_EQ(Log, (V{"work 0", "work 1"}));
    EXPECT_FALSE(View->GetDraggingBeginWork());
    EXPECT_EQ(View->GetDragDay(), nullptr);
}

// ---------------------------------------------------------------- two views

namespace {
// Puts a second view beside the first with the same scale and scroll position, so times lie alike
// in both. Its days are the Monday and Tuesday a week later.
struct TTwoViews : DragFixture {
    TQXTimeView* Other = nullptr;
    void SetUp() override {
        DragFixture::SetUp();
        H.Form->SetClientSize(900, 1600);
        Other = new TQXTimeView(H.Form.get());
        Other->SetParent(H.Form.get());
        Other->SetBounds(View->GetLeft() + View->GetWidth() + 20, View->GetTop(), 400, 1500);
        Other->SetDateRange(kMonday + 7, 2);
        Other->SetRulerMarkHeight(60);
        Other->SetVScrollPosition(kSevenOClock);
    }
    TPoint OtherAt(int I, TDateTime Time) {
        return TPoint(Other->GetDay(I)->Left + 40, Other->TimeToPos(Time, 1) + 1);
    }
    void MoveOther(TPoint P) { InputMouseMove(Other, P.X, P.Y, {ssLeft}); }
};
}  // namespace

TEST_F(TTwoViews, ADropAddsACopyAndTheSourceItemReturns) {
    TQXTimeViewItem* item = Timed(0, T(10), T(11), "meeting");
    item->SetColor(clRed);
    Other->SetOnDragItem([&](TObject*, TQXTimeViewItem* I, TQXTVDragMode M) {
        Log.push_back("other " + std::to_string(M) + " " + I->GetCaption());
    });
    int drops = 0;
    Other->SetOnDragDrop([&](TObject*, TObject* Source, int, int) {
        auto* o = dynamic_cast<TQXTimeViewItemDragObject*>(Source);
        ASSERT_NE(o, nullptr);
        // The drag object still names the source item, not the copy.
        EXPECT_EQ(o->GetItem(), item);
        ++drops;
    });
    Grab(At(0, T(10, 30)));
    MoveOther(OtherAt(1, T(15)));
    // The copy is made when the pointer enters, before the drop.
    ASSERT_EQ(Other->GetItems()->GetCount(), 1);
    TQXTimeViewItem* copy = Other->GetItems()->GetItem(0);
    EXPECT_EQ(Other->GetSelectedItem(), copy);
    EXPECT_EQ(Other->GetHotItem(), copy);
    EXPECT_TRUE(copy->Dragging);
    ExpectTimes(item, kMonday + T(10), kMonday + T(11));  // left behind as the pointer left
    MoveOther(OtherAt(0, T(13)));
    // The copy starts at the pointer's 13:00, not 30 minutes earlier: the offset of the press is
    // not carried into another view.
    ExpectTimes(copy, kMonday + 7 + T(13), kMonday + 7 + T(14));
    InputMouseUp(Other, OtherAt(0, T(13)).X, OtherAt(0, T(13)).Y);
    EXPECT_FALSE(IsDragging());
    EXPECT_EQ(drops, 1);
    ASSERT_EQ(Other->GetItems()->GetCount(), 1);
    EXPECT_EQ(copy->GetCaption(), "meeting");
    EXPECT_NE(copy->GetColor(), clRed);  // only caption, times and the all-day flag come along
    EXPECT_FALSE(copy->Dragging);
    EXPECT_FALSE(Other->GetDraggingItemBody());
    ExpectTimes(item, kMonday + T(10), kMonday + T(11));
    EXPECT_EQ(Items->GetCount(), 1);
    // Mode 1 is the move to 13:00 and mode 2 the drop. Entering sends nothing, and there is no
    // start phase here, as the drag began in the other view.
    EXPECT_EQ(Log, (V{"other 1 meeting", "other 2 meeting"}));
    // A move after the drop starts nothing.
    InputMouseMove(View, At(0, T(10, 30)).X, At(0, T(12)).Y);
    InputMouseMove(Other, 50, 400);
    EXPECT_FALSE(IsDragging());
    EXPECT_EQ(Other->GetItems()->GetCount(), 1);
}

TEST_F(TTwoViews, EscapeOrLeavingLeavesNoCopy) {
    TQXTimeViewItem* item = Timed(0, T(10), T(11));
    Grab(At(0, T(10, 30)));
    MoveOther(OtherAt(1, T(15)));
    EXPECT_EQ(Other->GetItems()->GetCount(), 1);
    // Escape takes the copy out along with the hot item and the drag state that went with it.
    InputKey(Other, VK_ESCAPE);
    EXPECT_FALSE(IsDragging());
    EXPECT_EQ(Other->GetItems()->GetCount(), 0);
    EXPECT_EQ(Other->GetHotItem(), nullptr);
    EXPECT_FALSE(Other->GetDraggingItemBody());
    ExpectTimes(item, kMonday + T(10), kMonday + T(11));
    // Into the other view and back out: its copy goes; coming home the item
    // takes up the drag where it stands.
    Grab(At(0, T(10, 30)));
    MoveOther(OtherAt(1, T(15)));
    // A single move home counts as entering and does not place the item, so the release leaves it
    // at 10:00 although the pointer is at Tuesday 12:00.
    Move(At(1, T(12)));
    EXPECT_EQ(Other->GetItems()->GetCount(), 0);
    EXPECT_FALSE(View->GetFirstDragOver());
    Release(At(1, T(12)));
    ExpectTimes(item, kMonday + T(10), kMonday + T(11));
    // A refusing OnDragOver stands: the copy goes at the release.
    Other->SetOnDragOver([](TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = false; });
    Grab(At(0, T(10, 30)));
    MoveOther(OtherAt(0, T(9)));
    InputMouseUp(Other, OtherAt(0, T(9)).X, OtherAt(0, T(9)).Y);
    EXPECT_EQ(Other->GetItems()->GetCount(), 0);
    // A read-only view takes no copy.
    Other->SetOnDragOver(nullptr);
    // The refusing handler is gone, so what keeps the copy out here is the read-only state, and
    // already while hovering.
    Other->SetReadOnly(true);
    Grab(At(0, T(10, 30)));
    MoveOther(OtherAt(0, T(9)));
    EXPECT_EQ(Other->GetItems()->GetCount(), 0);
    InputMouseUp(Other, OtherAt(0, T(9)).X, OtherAt(0, T(9)).Y);
    EXPECT_EQ(Other->GetItems()->GetCount(), 0);
}

TEST(TimeViewDragEmbedding, BetweenTwoViewsInAPlainQtLayout) {
    QWidget container;
    auto* layout = new QHBoxLayout(&container);
    layout->setContentsMargins(0, 0, 0, 0);
    TOwned<TQXTimeView> a(new TQXTimeView(nullptr)), b(new TQXTimeView(nullptr));
    a->SetDateRange(kMonday, 1);
    b->SetDateRange(kMonday + 1, 1);
    layout->addWidget(static_cast<QWidget*>(a->NativeWidget()));
    layout->addWidget(static_cast<QWidget*>(b->NativeWidget()));
    container.resize(800, 1100);
    container.show();
    // Lets Qt show and lay out the container first; the points below are worked out from the
    // views' final sizes.
    QApplication::processEvents();
    a->GetItems()->Add("x", kMonday + T(10), kMonday + T(11), false);
    auto at = [](TQXTimeView* V, TDateTime Time) { return TPoint(V->GetDay(0)->Left + 30, V->TimeToPos(Time, 1) + 1); };
    TPoint p = at(a.get(), T(10, 30));
    InputMouseDown(a.get(), p.X, p.Y);
    InputMouseMove(a.get(), p.X, p.Y + 30, {ssLeft});
    ASSERT_TRUE(IsDragging());
    TPoint q = at(b.get(), T(15));
    // The first move enters the second view and makes the copy; the second puts it at 15:00.
    InputMouseMove(b.get(), q.X, q.Y - 30, {ssLeft});
    InputMouseMove(b.get(), q.X, q.Y, {ssLeft});
    InputMouseUp(b.get(), q.X, q.Y);
    EXPECT_FALSE(IsDragging());
    ASSERT_EQ(b->GetItems()->GetCount(), 1);
    EXPECT_NEAR(b->GetItems()->GetItem(0)->GetStartTime(), kMonday + 1 + T(15), 1e-9);
    EXPECT_NEAR(a->GetItems()->GetItem(0)->GetStartTime(), kMonday + T(10), 1e-9);
    layout->removeWidget(static_cast<QWidget*>(a->NativeWidget()));
    layout->removeWidget(static_cast<QWidget*>(b->NativeWidget()));
    // The container deletes the child widgets it still has when it goes, so the views are freed
    // while it is alive.
    b.reset();
    a.reset();
}

// ---------------------------------------------------------------- bad input

TEST_F(DragFixture, ObjectsWithoutAnItemAndOtherSourcesOnlyReachTheEvents) {
    TQXTimeViewItem* item = Timed(0, T(10), T(11));
    int overs = 0, drops = 0;
    View->SetOnDragDrop([&](TObject*, TObject*, int, int) { ++drops; });
    View->SetOnDragItem([&](TObject*, TQXTimeViewItem*, TQXTVDragMode) { Log.push_back("drag item"); });
    TPoint p = At(1, T(12));
    // One drag object of the planner's own kind with no item, and one of an unrelated class:
    // neither may touch the items.
    TQXTimeViewItemDragObject empty(nullptr);
    class TOtherDrag : public TDragObject {} other;
    for (TObject* source : {static_cast<TObject*>(&empty), static_cast<TObject*>(&other)}) {
        for (TDragState state : {dsDragEnter, dsDragMove, dsDragLeave}) {
            // Starts false so that a true afterwards must come from DragOver.
            bool accept = false;
            View->DragOver(source, p.X, p.Y, state, accept);
            EXPECT_TRUE(accept);  // every source is welcome without OnDragOver
            ++overs;
        }
        View->DragDrop(source, p.X, p.Y);
    }
    EXPECT_EQ(overs, 6);
    EXPECT_EQ(drops, 2);
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(Items->GetCount(), 1);
    EXPECT_FALSE(item->Dragging || View->GetDraggingItemBody());
    ExpectTimes(item, kMonday + T(10), kMonday + T(11));
    // An object forgets its item when the item goes.
    auto* carried = Timed(2, T(9), T(10));
    TQXTimeViewItemDragObject object(carried);
    // The deletion has to clear the object's pointer, which would otherwise refer to an item that
    // is gone.
    carried->Delete();
    EXPECT_EQ(object.GetItem(), nullptr);
}
