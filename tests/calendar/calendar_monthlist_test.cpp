// The popup list of months over a page caption: opening, tracking the held
// button, auto-scrolling, drawing and choosing a month.
#include "calendartest.h"

#include "windows/forms.h"

#include <string>
#include <vector>

namespace {

// Simulated mouse input drives a calendar that starts with September and October 1998 side by
// side, and the tests read back the list's items, its chosen index, its timer and the calendar's
// month. A press goes to the calendar, the message queue then hands the held button to the list,
// and from there on moves and the release are sent to the list itself. Scrolling is stepped by
// firing the timer directly, so nothing waits for real time. TearDown ends a press that a test
// leaves open.
struct MonthListTest : CalendarFixture {
    TQXCPopupListBox* List = nullptr;
    int ItemH = 0;
    void SetUp() override {
        Show(1998, 9);
        Cal->SetMonthsInWidth(2);
        List = Cal->GetPopupList();
        ItemH = List->GetItemHeight();
    }
    void TearDown() override {
        // The point lies far outside the list, so ending a leftover press chooses no month.
        if (GetCaptureControl()) InputMouseUp(GetCaptureControl(), -500, -500);
    }
    // Presses the caption of page (C, 0) and lets the list take the mouse.
    void OpenOver(int C) {
        InputMouseDown(Cal, C * Cal->GetMonthWidth() + 60, 8);
        Pump();
    }
    std::vector<std::string> Items() {
        std::vector<std::string> v;
        for (int i = 0; i < List->GetItems()->Count(); ++i) v.push_back(List->GetItems()->Get(i));
        return v;
    }
    // Aims at the middle of an item's height, away from its edges: with 15-pixel items, index 5
    // gives y = 75 + 7 = 82.
    TPoint ItemPoint(int Index) const { return TPoint(20, Index * ItemH + ItemH / 2); }
};

TEST_F(MonthListTest, CreatedHiddenWithTheCalendarsFontMetrics) {
    EXPECT_EQ(ItemH, 11 + 4);
    EXPECT_EQ(List->GetWidth(), 110);
    EXPECT_EQ(List->GetHeight(), 15 * 7 + 2);
    EXPECT_FALSE(IsWindowVisible(List));
    EXPECT_FALSE(List->GetScrollTimer()->GetEnabled());
    EXPECT_EQ(List->GetScrollTimer()->GetInterval(), 500u);
    // The setting counts the months on each side of the middle one, so 5 gives 2 * 5 + 1 = 11
    // items and a height of 167; the 7 items above correspond to 3 on each side.
    Cal->SetPopupListDays(5);
    EXPECT_EQ(List->GetHeight(), 15 * 11 + 2);
}

TEST_F(MonthListTest, ReleaseOnAnItemShowsThatMonthOnTheClickedPage) {
    int downs = 0;
    Cal->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; });
    OpenOver(1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(Cal->GetPopupPage(), 1);
    EXPECT_TRUE(IsWindowVisible(List));
    EXPECT_EQ(GetCaptureControl(), List);  // the list follows the still-held button
    // Page 1 shows October, which lands in the middle at index 3 with three months before and
    // after it, here running over the end of the year.
    EXPECT_EQ(Items(), (std::vector<std::string>{"July 1998", "August 1998", "September 1998", "October 1998",
                                                 "November 1998", "December 1998", "January 1999"}));
    // Centred on the press point.
    const TPoint p = Cal->ClientToScreen(TPoint(132 + 60, 8));
    // The list is 110 wide and 107 high, so its corner lies 55 left of and 53 above the press.
    // That puts item 3, which covers about y 45 to 59, under the pointer from the start.
    EXPECT_EQ(List->GetLeft(), p.X - 55);
    EXPECT_EQ(List->GetTop(), p.Y - List->GetHeight() / 2);

    InputMouseMove(List, ItemPoint(2).X, ItemPoint(2).Y, {ssLeft});
    EXPECT_EQ(List->GetItemIndex(), 2);
    InputMouseMove(List, ItemPoint(5).X, ItemPoint(5).Y, {ssLeft});
    EXPECT_EQ(List->GetItemIndex(), 5);
    auto b = Grab(List);
    SavePng(b.get(), "calendar_month_list");
    // The chosen item is white on black, the others black on white.
    const TRect chosen = List->ItemRect(5), other = List->ItemRect(1);
    // One pixel in from the corner is background, not text. The counts that follow show that text
    // was drawn in the opposite colour.
    EXPECT_EQ(b->GetPixel(chosen.Left + 1, chosen.Top + 1), clBlack);
    EXPECT_EQ(b->GetPixel(other.Left + 1, other.Top + 1), clWhite);
    EXPECT_GT(CountNear(b.get(), chosen, clWhite), 20);
    EXPECT_GT(CountNear(b.get(), other, clBlack), 20);

    InputMouseUp(List, ItemPoint(5).X, ItemPoint(5).Y);
    EXPECT_FALSE(IsWindowVisible(List));
    EXPECT_EQ(Cal->GetYear(), 1998);
    // The choice applies to the page that was clicked. December goes to page 1, so the first page,
    // which GetMonth reports, becomes 12 - 1 = November.
    EXPECT_EQ(Cal->GetMonth(), 11);
    EXPECT_EQ(Cal->MonthData(1, 0).Month, 12);
}

TEST_F(MonthListTest, ReleaseOutsideChoosesNothing) {
    OpenOver(0);
    EXPECT_EQ(Items().front(), "June 1998");
    InputMouseMove(List, ItemPoint(6).X, ItemPoint(6).Y, {ssLeft});
    // The height still matches item 6, the last one tracked, but x is 30 pixels past the right
    // edge. The release point decides, not the item tracked before it.
    InputMouseUp(List, List->GetWidth() + 30, ItemPoint(6).Y);
    EXPECT_FALSE(IsWindowVisible(List));
    EXPECT_EQ(Cal->GetMonth(), 9);
    // The next opening starts afresh.
    OpenOver(0);
    EXPECT_EQ(Items().size(), 7u);
    // The index is back on the clicked month, September, instead of the 6 left by the previous
    // opening, and the items were replaced, not appended to.
    EXPECT_EQ(List->GetItemIndex(), 3);
    InputMouseMove(List, ItemPoint(0).X, ItemPoint(0).Y, {ssLeft});
    InputMouseUp(List, ItemPoint(0).X, ItemPoint(0).Y);
    EXPECT_EQ(Cal->GetMonth(), 6);
}

// The month under the pointer is the chosen one from the press on: a click
// without a move keeps the month, also when the release beats the list to
// the mouse.
TEST_F(MonthListTest, AClickOnACaptionKeepsTheMonthAndClosesTheList) {
    for (bool instant : {false, true}) {
        SCOPED_TRACE(instant ? "release before the list takes the mouse" : "release on the list");
        OpenOver(0);
        if (instant) {
            // The press the calendar posted to the list is still queued.
            InputMouseUp(Cal, 60, 8);
            EXPECT_FALSE(IsWindowVisible(List));
            // The queued press now reaches a list that is already hidden. It must not take the
            // mouse, or the capture would be held with no button down.
            Pump();
            EXPECT_NE(GetCaptureControl(), List);
        } else {
            EXPECT_EQ(List->GetItemIndex(), 3);
            // Converts the press point to the list's coordinates without moving the pointer. It
            // falls about 53 pixels down, within item 3.
            const TPoint at = List->ScreenToClient(Cal->ClientToScreen(TPoint(60, 8)));
            InputMouseUp(List, at.X, at.Y);
        }
        EXPECT_FALSE(IsWindowVisible(List));
        EXPECT_FALSE(List->GetScrollTimer()->GetEnabled());
        EXPECT_EQ(Cal->GetMonth(), 9);
        EXPECT_EQ(Cal->GetYear(), 1998);
    }
}

// Opened next to the ends of years 1..9999 the list offers only months that
// exist, scrolls no further, and never raises.
TEST_F(MonthListTest, AtTheEndsOfTheDateRange) {
    Cal->SetMonthsInWidth(1);
    Show(9999, 8);
    OpenOver(0);
    EXPECT_EQ(Items(), (std::vector<std::string>{"May 9999", "June 9999", "July 9999", "August 9999",
                                                 "September 9999", "October 9999", "November 9999"}));
    InputMouseMove(List, 20, List->GetHeight() + 3 * ItemH, {ssLeft});
    ASSERT_TRUE(List->GetScrollTimer()->GetEnabled());
    // The first tick moves the list from May..November to June..December; the other four must
    // leave it there, since a further month would be in year 10000.
    for (int i = 0; i < 5; ++i) EXPECT_NO_THROW(List->GetScrollTimer()->Fire());
    EXPECT_EQ(Items().back(), "December 9999");
    EXPECT_EQ(Items().front(), "June 9999");
    InputMouseUp(List, -50, -50);

    Show(1, 2);
    EXPECT_NO_THROW(OpenOver(0));
    ASSERT_TRUE(IsWindowVisible(List));
    // February stays at index 3, so the two places before January of year 1 are kept as empty
    // items.
    EXPECT_EQ(Items(), (std::vector<std::string>{"", "", "January 0001", "February 0001", "March 0001", "April 0001",
                                                 "May 0001"}));
    InputMouseMove(List, 20, -3 * ItemH, {ssLeft});
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(List->GetScrollTimer()->Fire());
    EXPECT_EQ(Items()[2], "January 0001");
    // An empty item or a month the pages cannot start from chooses nothing.
    for (int item : {0, 2}) {
        // The list is still open from the scrolling above for item 0. That release closes it, so
        // item 2 needs a new opening.
        if (!IsWindowVisible(List)) OpenOver(0);
        InputMouseMove(List, ItemPoint(item).X, ItemPoint(item).Y, {ssLeft});
        EXPECT_NO_THROW(InputMouseUp(List, ItemPoint(item).X, ItemPoint(item).Y));
        EXPECT_FALSE(IsWindowVisible(List));
        EXPECT_EQ(Cal->GetYear(), 1);
        EXPECT_EQ(Cal->GetMonth(), 2);
    }
}

TEST_F(MonthListTest, AutoScrollIntervalsFollowTheDistance) {
    OpenOver(0);
    struct Case {
        int Y;  // relative to the list
        bool Enabled;
        uint32_t Interval;
        bool Up;
    };
    const int h = List->GetHeight();
    // Speed depends on whole items between the pointer and the nearer edge. With 15-pixel items, 1
    // pixel is under one item (600 ms), 16 is one (400), 37 is two (200), and 47 is three, where
    // the interval stays at 50. Below the list, 2 * 15 + 1 = 31 pixels again counts as two.
    const Case cases[] = {
        {-1, true, 600, true},
        {-ItemH - 1, true, 400, true},
        {-(5 * ItemH) / 2, true, 200, true},
        {-3 * ItemH - 2, true, 50, true},
        {-8 * ItemH, true, 50, true},
        {ItemH, false, 0, false},
        {h + 1, true, 600, false},
        {h + 2 * ItemH + 1, true, 200, false},
    };
    for (const Case& c : cases) {
        InputMouseMove(List, 20, c.Y, {ssLeft});
        EXPECT_EQ(List->GetScrollTimer()->GetEnabled(), c.Enabled) << c.Y;
        // Interval and direction are not checked for a stopped timer; that row's 0 and false are
        // fillers.
        if (!c.Enabled) continue;
        EXPECT_EQ(List->GetScrollTimer()->GetInterval(), c.Interval) << c.Y;
        EXPECT_EQ(List->GetScrollUp(), c.Up) << c.Y;
        EXPECT_EQ(List->GetScrollDown(), !c.Up) << c.Y;
    }
}

TEST_F(MonthListTest, ScrollingShiftsTheMonthsAndTheChoice) {
    OpenOver(0);
    InputMouseMove(List, 20, -(5 * ItemH) / 2, {ssLeft});  // 2.5 items above: a month back every 200 ms
    ASSERT_EQ(List->GetScrollTimer()->GetInterval(), 200u);
    // Each tick shifts the items by one month, so two ticks turn June..December into
    // April..October and leave July at index 3.
    List->GetScrollTimer()->Fire();
    List->GetScrollTimer()->Fire();
    EXPECT_EQ(Items().front(), "April 1998");
    EXPECT_EQ(Items().back(), "October 1998");
    InputMouseMove(List, ItemPoint(3).X, ItemPoint(3).Y, {ssLeft});  // back inside: scrolling stops
    EXPECT_FALSE(List->GetScrollTimer()->GetEnabled());
    EXPECT_EQ(Items()[3], "July 1998");
    InputMouseUp(List, ItemPoint(3).X, ItemPoint(3).Y);
    EXPECT_EQ(Cal->GetMonth(), 7);

    OpenOver(1);
    // The pages now show July and August, so this list opens as May..November, and one tick down
    // makes it June..December.
    InputMouseMove(List, 20, List->GetHeight() + 3, {ssLeft});
    List->GetScrollTimer()->Fire();
    EXPECT_EQ(Items().front(), "June 1998");  // page (1, 0) shows August: centred on September after a tick
    InputMouseMove(List, ItemPoint(3).X, ItemPoint(3).Y, {ssLeft});
    InputMouseUp(List, ItemPoint(3).X, ItemPoint(3).Y);
    EXPECT_FALSE(List->GetScrollTimer()->GetEnabled());
    EXPECT_EQ(Cal->MonthData(1, 0).Month, 9);
    EXPECT_EQ(Cal->GetMonth(), 8);
}

TEST_F(MonthListTest, DisabledPopupLeavesTheCaptionInert) {
    Cal->SetEnableCaptionPopup(false);
    InputMouseDown(Cal, 60, 8);
    Pump();
    EXPECT_FALSE(IsWindowVisible(List));
    EXPECT_NE(GetCaptureControl(), List);
    InputMouseUp(Cal, 60, 8);
    EXPECT_EQ(Cal->GetMonth(), 9);
}

TEST_F(MonthListTest, TheCornerOpensTheListWithoutTheMonthButton) {
    Cal->SetPrevMonthButton(false);
    // This point belongs to the previous-month button when that is on. With the button off the
    // press counts as a caption press, so the list opens and the month does not step back.
    InputMouseDown(Cal, 5, 5);
    Pump();
    EXPECT_TRUE(IsWindowVisible(List));
    EXPECT_EQ(Cal->GetMonth(), 9);
    InputMouseUp(List, -40, -40);
}

}  // namespace
