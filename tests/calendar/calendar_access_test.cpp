// The calendar's accessible tree: month tables, day cells by long date.
#include "accesstest.h"
#include "calendartest.h"

#include <algorithm>

namespace {

// Walks the calendar's accessible tree as lines of text and checks what is told about months, days
// and month buttons. A test sets the calendar up first and takes the tree afterwards, since the
// lines are a snapshot of that moment. Cell() takes a fresh snapshot on each call and looks a day
// up by its long date.
struct CalendarAccess : CalendarFixture {
    // The line of the cell named Name, searched in the whole tree.
    std::string Cell(const std::string& Name) {
        for (const std::string& l : AccessibleTree(Cal))
            if (l.find("Cell '" + Name + "'") != std::string::npos) return l;
        // No expected line equals this text, nor does it hold "-- today", so a missing cell fails
        // the test and shows up in its message.
        return "(none)";
    }
};

TEST_F(CalendarAccess, PagesAreTablesAndDaysCellsWithSelectedAndMarkedStates) {
    Cal->SetName("Cal");
    Show(2027, 1);
    Cal->SetOnMark([](TObject*, TDate Day, bool& Mark) { Mark = Day == D(2027, 1, 4); });
    Cal->SelectDates(D(2027, 1, 5), D(2027, 1, 6));
    std::vector<std::string> tree = AccessibleTree(Cal);
    ASSERT_GE(tree.size(), 3u);
    EXPECT_EQ(tree[0], "Grouping 'Cal'");
    EXPECT_EQ(tree[1], "  Table 'January 2027'");
    // January has 31 days; the neighbouring months' days are not shown here and must add no cells.
    EXPECT_EQ(std::count_if(tree.begin(), tree.end(), [](auto& l) { return l.find("Cell") != std::string::npos; }),
              31);
    const std::pair<const char*, const char*> cases[] = {
        {"Sunday, January 10, 2027", "    Cell 'Sunday, January 10, 2027'"},
        {"Monday, January 4, 2027", "    Cell 'Monday, January 4, 2027' checked"},
        {"Tuesday, January 5, 2027", "    Cell 'Tuesday, January 5, 2027' selected"},
        {"Wednesday, January 6, 2027", "    Cell 'Wednesday, January 6, 2027' selected"},
    };
    for (auto& [name, line] : cases) EXPECT_EQ(Cell(name), line);
}

TEST_F(CalendarAccess, TodayIsSaidInTheDescriptionAndTheMonthButtonsAreButtons) {
    TDateTime today = Date();
    int y, m, d;
    DecodeDate(today, y, m, d);
    Show(y, m);
    EXPECT_NE(Cell(FormatDateTime(FormatSettings().LongDateFormat, today)).find("-- today"), std::string::npos);
    Cal->SetPrevMonthButton(true);
    Cal->SetNextMonthButton(true);
    std::vector<std::string> tree = AccessibleTree(Cal);
    EXPECT_EQ(tree[tree.size() - 2], "  Button 'Previous month'");
    EXPECT_EQ(tree.back(), "  Button 'Next month'");
}

}  // namespace
