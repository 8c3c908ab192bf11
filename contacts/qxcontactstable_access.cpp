// The contacts table as assistive technology sees it: a list of cards, each
// named by its caption, its lines read as the description.
#include "qxcontactstable.h"

bool TQXContactsTable::DescribeAccessible(TAccessNode& Root) {
    Root.Role = arList;
    Root.Name = GetName();
    const TRect client = GetClientRect();
    Root.Bounds = client;
    Root.States = asFocusable | (Focused() ? asFocused : 0);
    TQXContactsTableItems* items = GetItems();
    for (int i = 0; i < items->GetCount(); ++i) {
        TQXContactsTableItem* item = items->GetItemFromIndex(i);
        const TRect r = GetItemClientRect(item);
        const bool shown = r.Right > client.Left && r.Left < client.Right && r.Bottom > client.Top &&
                           r.Top < client.Bottom;
        TAccessStates states = asSelectable | asFocusable;
        if (item->GetSelected()) states |= asSelected;
        if (item->GetFocused() && Focused()) states |= asFocused;
        if (!shown) states |= asInvisible;
        TAccessNode& card = Root.Add(arListItem, item->GetText(), r, states);
        const TStrings* lines = item->GetSubItems();
        for (int k = 0; k < lines->Count(); ++k) {
            if (k) card.Description += "\n";
            // A "Name=Value" line reads as "Name: Value".
            std::string line = lines->Strings(k);
            size_t eq = line.find('=');
            if (eq != std::string::npos && eq > 0) line = line.substr(0, eq) + ": " + line.substr(eq + 1);
            card.Description += line;
        }
    }
    return true;
}
