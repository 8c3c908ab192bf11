// The planner as assistive technology sees it: its days as columns of
// items named by caption and time, the time selection in the description.
#include "qxtimeview.h"

namespace {

std::string TimeText(TDateTime T) { return FormatDateTime(FormatSettings().ShortTimeFormat, T); }

// "caption, 09:00–10:00", or "caption, all day".
std::string ItemName(const TQXTimeViewItem* Item) {
    if (Item->GetAllDay()) return Item->GetCaption() + ", all day";
    return Item->GetCaption() + ", " + TimeText(Item->GetStartTime()) + "\u2013" + TimeText(Item->GetEndTime());
}

}  // namespace

bool TQXTimeView::DescribeAccessible(TAccessNode& Root) {
    Root.Role = arGrouping;
    Root.Name = GetName();
    Root.Bounds = GetClientRect();
    Root.States = asFocusable | (Focused() ? asFocused : 0);
    const TDateTime from = GetSelectedTimeStart(), to = GetSelectedTimeEnd();
    if (from >= 0 && to > from)
        Root.Description =
            FormatDateTime(GetLongCaptionFormat(), from) + ", " + TimeText(from) + "\u2013" + TimeText(to);
    for (int d = 0; d < GetDaysCount(); ++d) {
        TQXTimeviewDay* day = GetDay(d);
        TAccessNode& column =
            Root.Add(arColumn, FormatDateTime(GetLongCaptionFormat(), day->GetDate()), day->GetClientRect());
        for (TQXTimeViewItem* item : day->Items()) {
            TAccessStates states = asSelectable | asFocusable | (item->GetSelected() ? asSelected : 0);
            if (item == GetSelectedItem() && Focused()) states |= asFocused;
            column.Add(arListItem, ItemName(item), day->GetItemRect(item), states);
        }
    }
    return true;
}
