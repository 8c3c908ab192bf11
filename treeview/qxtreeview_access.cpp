// The tree chart as assistive technology sees it: a tree of its shown
// nodes, each with its level, expanded or collapsed, and selected.
#include "qxtreeview.h"

namespace {

void Describe(TQXTreeNode* First, TAccessNode& Parent, bool HasFocus) {
    for (TQXTreeNode* n = First; n; n = n->GetNextSibling()) {
        TAccessStates states = asSelectable | asFocusable | (n->GetSelected() ? asSelected : 0);
        if (HasFocus && n->GetSelected()) states |= asFocused;
        if (n->GetHasChildren()) states |= asExpandable | (n->GetExpanded() ? asExpanded : asCollapsed);
        TAccessNode& item = Parent.Add(arTreeItem, n->GetText(), n->DisplayRect(false), states);
        item.Level = n->GetLevel() + 1;
        if (n->GetExpanded()) Describe(n->GetFirstChild(), item, HasFocus);
    }
}

}  // namespace

bool TCustomQXTreeView::DescribeAccessible(TAccessNode& Root) {
    Root.Role = arTree;
    Root.Name = GetName();
    Root.Bounds = GetClientRect();
    Root.States = asFocusable | (Focused() ? asFocused : 0);
    Describe(GetItems()->GetFirstNode(), Root, Focused());
    return true;
}
