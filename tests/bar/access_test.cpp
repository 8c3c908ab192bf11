// The bar's accessible tree and the events a screen reader hears.
#include "accesstest.h"
#include "bartest.h"
#include "windows/qxwidget.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

TEST(BarAccessible, GroupsArePageTabsAndTheOpenGroupsItemsAList) {
    auto h = MakeBar(90, 400, 3, 2);
    h->SetVisibleGroup(1);
    h->GetGroups()->GetGroup(2)->GetItems()->Add("Hidden", 0);
    EXPECT_EQ(AccessibleTree(h.Control), (Lines{
                                             "PageTabList 'Bar1'",
                                             "  PageTab 'G0'",
                                             "  PageTab 'G1' selected",
                                             "  PageTab 'G2'",
                                             "  List 'G1'",
                                             "    ListItem 'I0'",
                                             "    ListItem 'I1'",
                                         }));
}

TEST(BarAccessible, ItemsBeyondTheOpenGroupAreInvisibleAndTheScrollButtonsButtons) {
    auto h = MakeBar(90, 140, 2, 12);
    Lines tree = AccessibleTree(h.Control);
    ASSERT_GE(tree.size(), 6u);
    EXPECT_EQ(tree[3], "  List 'G0'");
    EXPECT_EQ(tree[4], "    ListItem 'I0'");
    EXPECT_EQ(tree[5], "    ListItem 'I1' invisible");
    EXPECT_EQ(tree[15], "    ListItem 'I11' invisible");
    EXPECT_EQ(tree.back(), "  Button 'Scroll forward'");
    h->GetVisibleGroupObject()->ClickNextButton();
    tree = AccessibleTree(h.Control);
    EXPECT_EQ(tree[4], "    ListItem 'I0' invisible");
    EXPECT_EQ(tree[5], "    ListItem 'I1'");
    EXPECT_EQ(tree[tree.size() - 2], "  Button 'Scroll back'");
}

TEST(BarAccessible, APartGoneFromTheBarIsInvalid) {
    auto h = MakeBar(90, 400, 2, 1);
    EXPECT_EQ(AccessiblePart(h.Control, {1}), "PageTab 'G1'");
    h->GetGroups()->Delete(h->GetGroups()->GetGroup(1));
    EXPECT_EQ(AccessiblePart(h.Control, {1}), "List 'G0'");
    EXPECT_EQ(AccessiblePart(h.Control, {2}), "(none)");
}

// An animated switch opens the group after the click: the screen reader
// hears of it when the last frame is done.
TEST(BarAccessible, AnAnimatedSwitchIsToldWhenTheGroupHasOpened) {
    auto h = MakeBar(90, 300, 2, 1);
    TQXBar* bar = h.Control;
    bar->SetAnimationStyle(asLinear);
    bar->SetFocus();
    TAccessEventLog log;
    InputKey(bar, VK_SHIFT);  // what changed from code is told with the next input
    log.Events.clear();
    const TRect cap = bar->GetGroups()->GetGroup(1)->GetCaptionRect();
    InputMouseDown(bar, 10, cap.Top + 5);
    InputMouseUp(bar, 10, cap.Top + 5);
    ASSERT_TRUE(bar->GetSwitching());
    EXPECT_EQ(log.Events, Lines{});  // nothing opened yet
    while (bar->GetSwitching())
        if (!CheckSynchronize(5000)) FAIL() << "the switch stalled";
    EXPECT_EQ(bar->GetVisibleGroup(), 1);
    EXPECT_EQ(log.Events, (Lines{"StateChanged 'G0' selected", "StateChanged 'G1' selected", "SelectionRemove 'G0'",
                                 "Selection 'G1'", "Focus 'G1'"}));
}

// A Qt program puts the control into its own layout, with no form of ours
// ever made in the process: its window still describes its parts.
TEST(BarAccessible, AControlWithNoFormAroundItDescribesItsParts) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    bar->SetName("Alone");
    bar->GetGroups()->Add("Mail");
    ASSERT_NE(QXWidget(bar.get()), nullptr);
    // Not shown: the window says so.
    EXPECT_EQ(AccessibleTree(bar.get()),
              (Lines{"PageTabList 'Alone' invisible", "  PageTab 'Mail' selected", "  List 'Mail'"}));
}
