// The planner's accessible tree: day columns, items by caption and time,
// and the time selection in the view's description.
#include "accesstest.h"
#include "controltest.h"
#include "timeviewtest.h"

#include <gtest/gtest.h>

TEST(TimeViewAccessible, DaysAreColumnsOfItemsNamedByCaptionAndTime) {
    THosted<TQXTimeView> h = Host<TQXTimeView>(400, 600);
    h->SetName("Planner");
    h->SetDateRange(kMonday, 2);
    TQXTimeViewItems* items = h->GetItems();
    items->Add("Meeting", kMonday + T(9), kMonday + T(10), false);
    // The end is the midnight that closes Tuesday, so the item fills one day and is listed under
    // that column alone.
    TQXTimeViewItem* trip = items->Add("Trip", kMonday + 1, kMonday + 2, true);
    h->SetSelectedItem(trip);
    // Comes after the item selection, and the tree must still show Trip as selected while the
    // root's description gives the selected half hour, 9:30 to 10:00.
    h->SelectTime(kMonday + T(9, 30), kMonday + T(10));
    EXPECT_EQ(AccessibleTree(h.Control),
              (std::vector<std::string>{
                  "Grouping 'Planner' -- Monday 4 March 2024, 9:30 AM\u201310:00 AM",
                  "  Column 'Monday 4 March 2024'",
                  "    ListItem 'Meeting, 9:00 AM\u201310:00 AM'",
                  "  Column 'Tuesday 5 March 2024'",
                  "    ListItem 'Trip, all day' selected",
              }));
}
