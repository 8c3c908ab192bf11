// The bar as assistive technology sees it: its groups as page tabs, the open
// group's items as a list, and the open group's scroll buttons.
#include "qxbar.h"

// Builds the accessible tree from the bar's current state. Each group becomes a tab directly under
// the root, whether open or not. Only when a group is open do a list of its items and its visible
// scroll buttons follow, as siblings of the tabs. Rectangles come from the groups' and items' own
// geometry methods, so they follow scrolling and resizing.
bool TQXBar::DescribeAccessible(TAccessNode& Root) {
    Root.Role = arPageTabList;
    Root.Name = GetName();
    Root.Bounds = GetClientRect();
    Root.States = asFocusable | (Focused() ? asFocused : 0);
    TQXBarGroups* groups = GetGroups();
    TQXBarGroup* open = GetVisibleGroupObject();
    for (int i = 0; i < groups->GetCount(); ++i) {
        TQXBarGroup* g = groups->GetGroup(i);
        TAccessStates states = asSelectable | (g == open ? asSelected : 0);
        if (g == open && Focused()) states |= asFocused;
        Root.Add(arPageTab, g->GetCaption(), g->GetCaptionRect(), states);
    }
    if (!open) return true;
    TAccessNode& list = Root.Add(arList, open->GetCaption(), open->GetClientRect());
    TQXBarItems* items = open->GetItems();
    for (int i = 0; i < items->GetCount(); ++i) {
        TQXBarItem* item = items->GetItem(i);
        TRect r = item->GetClientRect();
        // Items scrolled out of view stay in the list but are marked invisible: with StartItem 2
        // and 3 visible items, indexes 2 to 4 count as shown.
        bool shown = i >= open->GetStartItem() && i < open->GetStartItem() + open->GetVisibleItems();
        list.Add(arListItem, item->GetCaption(), r, shown ? 0 : asInvisible).Description = item->GetHint();
    }
    if (open->GetPrevButtonVisible()) Root.Add(arButton, "Scroll back", open->GetPrevButtonRect());
    if (open->GetNextButtonVisible()) Root.Add(arButton, "Scroll forward", open->GetNextButtonRect());
    return true;
}
