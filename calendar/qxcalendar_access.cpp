// The calendar as assistive technology sees it: each month page a table of
// day cells named by their long dates, and the month buttons.
#include "qxcalendar.h"

// Describes the calendar to assistive technology as a tree: the root takes the control's name,
// client area and focus state, each page in use becomes a table, and each shown day a cell of its
// table. It reads the computed pages and the selection without changing them, and takes cell
// rectangles from DayCellRect, so they match what is painted. The month buttons come last, as
// children of the root.
bool TQXCalendar::DescribeAccessible(TAccessNode& Root) {
    Root.Role = arGrouping;
    Root.Name = GetName();
    Root.Bounds = GetClientRect();
    Root.States = asFocusable | (Focused() ? asFocused : 0);
    const TFormatSettings& fs = FormatSettings();
    for (int row = 0; row < FMonthsInHeight; ++row)
        for (int col = 0; col < FMonthsInWidth; ++col) {
            const TQXMonthData& page = MonthData(col, row);
            const int originX = col * FMonthWidth, originY = row * FMonthHeight;
            TAccessNode& table =
                Root.Add(arTable, fs.LongMonthNames[page.Month - 1] + " " + std::to_string(page.Year),
                         TRect(originX, originY, originX + FMonthWidth, originY + FMonthHeight));
            for (int j = 0; j < 6; ++j)
                for (int i = 0; i < 7; ++i) {
                    const TQXCDayCell& cell = page.Days[i][j];
                    // Blank cells get no node, so a table may have fewer children than its 42
                    // slots and a child's position is not its slot.
                    if (!(cell.Flags & dcShown)) continue;
                    TAccessStates states = asSelectable | asCheckable;
                    if (IsDaySelected(cell.Date)) states |= asSelected;
                    // The day the selection last moved to is where the keyboard is.
                    if (Focused() && cell.Date == FSelectionToDate && !(cell.Flags & (dcPrevMonth | dcNextMonth)))
                        states |= asFocused;
                    if (cell.Flags & dcMarked) states |= asChecked;
                    TAccessNode& day = table.Add(arCell, FormatDateTime(fs.LongDateFormat, cell.Date),
                                                 DayCellRect(col, row, i, j), states);
                    if (cell.Flags & dcToday) day.Description = "today";
                }
        }
    const int cw = GetClientWidth();
    if (FPrevMonthButton) Root.Add(arButton, "Previous month", TRect(0, 0, FCaptionHeight, FCaptionHeight));
    // The same caption-high square that MouseDown tests for a press.
    if (FNextMonthButton) Root.Add(arButton, "Next month", TRect(cw - FCaptionHeight, 0, cw, FCaptionHeight));
    return true;
}
