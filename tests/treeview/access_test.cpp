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

TEST(TreeAccessible, AKeyThatMovesTheSelectionSendsSelectionAndFocusEvents) {
    auto h = HostTree(300, 200, "R(A B) D");
    TQXTreeNodes* nodes = h->GetItems();
    Find(nodes, "R")->SetExpanded(true);
    h->SetFocus();
    h->SelectNode(Find(nodes, "A"));
    TAccessEventLog log;
    InputKey(h.Control, VK_SHIFT);  // what changed from code is told with the next key
    log.Events.clear();
    InputKey(h.Control, VK_RIGHT);
    ASSERT_EQ(h->GetSelected(), Find(nodes, "B"));
    EXPECT_EQ(log.Events, (std::vector<std::string>{"StateChanged 'A' selected", "StateChanged 'B' selected",
                                                    "SelectionRemove 'A'", "Selection 'B'", "Focus 'B'"}));
    log.Events.clear();
    InputKey(h.Control, VK_SHIFT);  // nothing changes: nothing said
    EXPECT_EQ(log.Events, std::vector<std::string>{});
}

// Each kind of change is its own event: the desktop's bridge reports one
// state per event, and an expansion must not reach it as "checked".
TEST(TreeAccessible, ExpandingAndMovingDownAreToldAsExpandedAndSelected) {
    auto h = HostTree(300, 200, "R(A B) D");
    TQXTreeNodes* nodes = h->GetItems();
    h->SetFocus();
    h->SelectNode(Find(nodes, "R"));
    TAccessEventLog log;
    InputKey(h.Control, VK_SHIFT);
    log.Events.clear();
    InputKey(h.Control, VK_DOWN);
    ASSERT_TRUE(Find(nodes, "R")->GetExpanded());
    EXPECT_EQ(log.Events, std::vector<std::string>{"StateChanged 'R' expanded"});
    log.Events.clear();
    InputKey(h.Control, VK_DOWN);
    EXPECT_EQ(log.Events, (std::vector<std::string>{"StateChanged 'R' selected", "StateChanged 'A' selected",
                                                    "SelectionRemove 'R'", "Selection 'A'", "Focus 'A'"}));
}
