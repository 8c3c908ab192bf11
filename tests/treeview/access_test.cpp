// The chart's accessible tree: shown nodes as tree items.
#include "accesstest.h"
#include "treeviewtest.h"

#include <gtest/gtest.h>

TEST(TreeAccessible, ShownNodesAreTreeItemsWithExpandedCollapsedAndSelected) {
    auto h = HostTree(300, 200, "R(A B(C)) D");
    h->SetName("Chart");
    TQXTreeNodes* nodes = h->GetItems();
    Find(nodes, "R")->SetExpanded(true);
    Find(nodes, "B")->SetExpanded(false);
    h->SelectNode(Find(nodes, "A"));
    EXPECT_EQ(AccessibleTree(h.Control), (std::vector<std::string>{
                                             "Tree 'Chart'",
                                             "  TreeItem 'R' expanded",
                                             "    TreeItem 'A' selected",
                                             "    TreeItem 'B' collapsed",
                                             "  TreeItem 'D'",
                                         }));
    Find(nodes, "B")->SetExpanded(true);
    EXPECT_EQ(AccessiblePart(h.Control, {0, 1, 0}), "TreeItem 'C'");
    Find(nodes, "R")->SetExpanded(false);
    // Collapsing hands the selection of a hidden node to its parent.
    EXPECT_EQ(AccessiblePart(h.Control, {0}), "TreeItem 'R' selected collapsed");
    EXPECT_EQ(AccessiblePart(h.Control, {0, 0}), "(none)");
}
