// Layout: node boxes, the drawing's size, ranges and offsets, buttons.
#include "limitstest.h"
#include "treeviewtest.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The box a test expects for one node. Left and Top lie inside the box, Right and Bottom just past
// it, so (170, 110, 230, 140) is 60 wide and 30 high.
struct TBox {
    const char* Node;
    TRect Box;
};

// Reads the current boxes of the nodes that Expected names, in that order, and joins them into one
// string, so a mismatch shows the whole set at once. The Box values in Expected are not read here.
std::string Boxes(TQXTreeNodes* Nodes, const std::vector<TBox>& Expected) {
    std::string s;
    for (const TBox& b : Expected) {
        TRect r = Find(Nodes, b.Node)->DisplayRect(false);
        s += std::string(b.Node) + "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
             std::to_string(r.Right) + "," + std::to_string(r.Bottom) + ") ";
    }
    return s;
}

// Must write exactly the same format as the overload above, since the tests compare the two
// strings; a changed separator in one would make equal boxes differ.
std::string Boxes(const std::vector<TBox>& Expected) {
    std::string s;
    for (const TBox& b : Expected)
        s += std::string(b.Node) + "(" + std::to_string(b.Box.Left) + "," + std::to_string(b.Box.Top) + "," +
             std::to_string(b.Box.Right) + "," + std::to_string(b.Box.Bottom) + ") ";
    return s;
}

}  // namespace

// The rows assume nodes of 60 x 30 with gaps of 20 both ways. Three leaves under a root give 3 *
// 60 + 2 * 20 = 220 by 2 * 30 + 20 = 80, centred in 400 x 300 at (400 - 220) / 2 = 90 and (300 -
// 80) / 2 = 110.
TEST(TreeLayout, Table) {
    struct TCase {
        const char* Name;
        const char* Outline;
        std::function<void(TQXTreeView*)> Setup;
        int Width, Height;
        int TreeWidth, TreeHeight, XOffset, YOffset;
        std::vector<TBox> Expected;
    };
    auto expandR = [](TQXTreeView* T) { Find(T->GetItems(), "R")->Expand(false); };
    const std::vector<TCase> cases = {
        {"one root and three leaves", "R(A B C)", expandR, 400, 300, 220, 80, 90, 110,
         {{"R", {170, 110, 230, 140}}, {"A", {90, 160, 150, 190}}, {"B", {170, 160, 230, 190}},
          {"C", {250, 160, 310, 190}}}},
        {"right to left lays out the same", "R(A B C)",
         [&](TQXTreeView* T) {
             T->SetRightToLeft(true);
             expandR(T);
         },
         400, 300, 220, 80, 90, 110, {{"R", {170, 110, 230, 140}}, {"A", {90, 160, 150, 190}}}},
        {"two roots", "R S", nullptr, 400, 300, 140, 30, 130, 135, {{"R", {130, 135, 190, 165}}, {"S", {210, 135, 270, 165}}}},
        {"a deeper subtree keeps its slot", "R(A(X Y) B)",
         [](TQXTreeView* T) { T->FullExpand(); }, 400, 300, 220, 130, 90, 85,
         // A's subtree is 140 wide, B's 60: A at -40, B at 80 from R's centre.
         {{"R", {170, 85, 230, 115}}, {"A", {130, 135, 190, 165}}, {"B", {250, 135, 310, 165}},
          {"X", {90, 185, 150, 215}}, {"Y", {170, 185, 230, 215}}}},
        {"a narrow client keeps the margin at position 0", "R(A B C)", expandR, 150, 300, 220, 80, 20, -1,
         {{"A", {20, -1, 80, -1}}}},
        {"an odd node width", "R(A B)",
         [&](TQXTreeView* T) {
             // Half of 61 truncates to 30, and the layout counts twice that half: 60 + 20 + 60 =
             // 140 wide, not 142. The box itself keeps its 61 pixels, from 170 to 231.
             T->SetNodeWidth(61);
             expandR(T);
         },
         400, 300, 140, 80, 130, 110, {{"R", {170, 110, 231, 140}}, {"A", {130, 160, 191, 190}}}},
        {"an empty chart", "", nullptr, 400, 300, 0, 0, 200, 150, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto h = HostTree(c.Width, c.Height, c.Outline);
        TQXTreeView* tree = h.Control;
        if (c.Setup) c.Setup(tree);
        // The chart is painted before the getters are read, because the sizes, offsets and boxes
        // they return come from the layout of the latest paint.
        TShot shot(tree, std::string("layout_") + c.Name);
        EXPECT_EQ(tree->GetTreeWidth(), c.TreeWidth);
        EXPECT_EQ(tree->GetTreeHeight(), c.TreeHeight);
        EXPECT_EQ(tree->GetXOffset(), c.XOffset);
        if (c.YOffset >= 0) {
            EXPECT_EQ(tree->GetYOffset(), c.YOffset);
        }
        // The scroll range covers the drawing plus a margin of one spacing at either end, so even
        // an empty chart has a range of 40.
        EXPECT_EQ(tree->GetHorzScrollBar()->GetRange(), 2 * 20 + c.TreeWidth);
        EXPECT_EQ(tree->GetVertScrollBar()->GetRange(), 2 * 20 + c.TreeHeight);
        // A copy, because the cases are const and the -1 entries are filled in below. A filled
        // entry takes the actual value and so cannot fail the comparison.
        std::vector<TBox> expected = c.Expected;
        for (TBox& b : expected) {
            // -1 stands for a value this case does not fix.
            TRect got = Find(tree->GetItems(), b.Node)->DisplayRect(false);
            if (b.Box.Top == -1) b.Box.Top = got.Top;
            if (b.Box.Bottom == -1) b.Box.Bottom = got.Bottom;
        }
        EXPECT_EQ(Boxes(tree->GetItems(), expected), Boxes(expected));
    }
}

TEST(TreeLayout, HiddenNodesKeepTheirLastBoxAndMaxLevelCountsShownOnes) {
    auto h = HostTree(400, 300, "R(A B C)");
    TQXTreeView* tree = h.Control;
    TQXTreeNodes* nodes = tree->GetItems();
    Find(nodes, "R")->Expand(false);
    // Paints the expanded chart, whose boxes for A and C are expected unchanged after the
    // collapse.
    TShot(tree, "layout_expanded");
    Find(nodes, "R")->Collapse(false);
    TShot shot(tree, "layout_collapsed");
    EXPECT_EQ(tree->GetTreeWidth(), 60);
    EXPECT_EQ(tree->GetTreeHeight(), 30);
    EXPECT_EQ(tree->GetMaxLevel(), 0);
    // R is now laid out alone, centred at (400 - 60) / 2 = 170 and (300 - 30) / 2 = 135, while A
    // and C below still report places from the expanded layout.
    EXPECT_EQ(Find(nodes, "R")->DisplayRect(false), TRect(170, 135, 230, 165));
    EXPECT_EQ(Find(nodes, "A")->DisplayRect(false), TRect(90, 160, 150, 190));
    EXPECT_EQ(Find(nodes, "C")->DisplayRect(false), TRect(250, 160, 310, 190));
    // With true the result is the label's area, here the box less 5 pixels on every side.
    EXPECT_EQ(Find(nodes, "R")->DisplayRect(true), TRect(175, 140, 225, 160));
}

TEST(TreeLayout, ButtonSizeIsClampedAndSpansTheBoxBottom) {
    auto h = HostTree(400, 300, "R(A)");
    TQXTreeView* tree = h.Control;
    TQXTreeNode* r = Find(tree->GetItems(), "R");
    struct TCase {
        int Set, Stored;
    };
    // One value below the range 2 to 20, one above it and one inside, which is stored as given.
    for (TCase c : {TCase{1, 2}, TCase{30, 20}, TCase{7, 7}}) {
        tree->SetButtonSize(c.Set);
        EXPECT_EQ(tree->GetButtonSize(), c.Stored);
        TShot shot(tree, "layout_button");
        const TRect box = r->DisplayRect(false);
        const int cx = (box.Left + box.Right) / 2;
        // For a size of 7 and the box (170, 135, 230, 165), the centre is 200 and the button is
        // (193, 158, 206, 171): half above the box's bottom edge, half below.
        EXPECT_EQ(r->ButtonRect(), TRect(cx - c.Stored, box.Bottom - c.Stored, cx + c.Stored - 1, box.Bottom + c.Stored - 1));
    }
}

TEST(TreeLayout, HalvingTruncatesTowardZeroOnNegativeCoordinates) {
    // Negative spacing packs 40 roots tighter than the client, so the drawing
    // starts at the (negative) margin and the first box lies left of zero.
    std::string outline = "R(A)";
    for (int i = 0; i < 39; ++i) outline += " S" + std::to_string(i);
    auto h = HostTree(400, 300, outline);
    TQXTreeView* tree = h.Control;
    tree->SetNodeWidth(61);
    tree->SetHorzSpacing(-31);
    TShot shot(tree, "layout_negative");
    TQXTreeNode* r = Find(tree->GetItems(), "R");
    // The margin is one horizontal spacing, here -31. The 40 roots stand 60 - 31 = 29 apart, which
    // makes 39 * 29 + 60 = 1191 pixels, so the drawing is not centred in the 400 wide client but
    // starts at its margin.
    EXPECT_EQ(tree->GetXOffset(), -31);
    EXPECT_EQ(r->DisplayRect(false).Left, -31);
    EXPECT_EQ(r->DisplayRect(false).Right, 30);
    // (-31 + 30) / 2 is 0, not -1.
    EXPECT_EQ(r->ButtonRect().Left, -5);
    EXPECT_EQ(r->ButtonRect().Right, 4);
}

TEST(TreeLayout, GeometryPropertiesHoldToTheWindowSide) {
    // ButtonSize is listed with its own limits of 2 and 20; the other properties carry no limits
    // of their own in this list.
    ExpectGeometryHeldToTheWindowSide(
        "TQXTreeView", {{"NodeWidth"}, {"NodeHeight"}, {"HorzSpacing"}, {"VertSpacing"}, {"ButtonSize", 2, 20}},
        [](TForm* Form) {
            auto* tree = new TQXTreeView(Form);
            tree->SetParent(Form);
            tree->SetBounds(0, 0, 300, 200);
            Build(tree->GetItems(), "R(A(B C) D) S(E)");
            tree->FullExpand();
            return tree;
        });
}

// Sizes held to the window side still add up past 32 bits over a wide
// forest: the drawing's size saturates at the coordinate limit, so that the
// difference of two coordinates still fits.
TEST(TreeLayout, AForestWiderThanThirtyTwoBitsSaturates) {
    auto h = HostTree(400, 300, "R(A B)");
    TQXTreeView* tree = h.Control;
    // An Add outside an update bracket refreshes the chart, so 20,000 of them are bracketed to
    // refresh once at EndUpdate.
    tree->GetItems()->BeginUpdate();
    for (int i = 0; i < 20000; ++i) tree->GetItems()->Add(nullptr, "S");
    tree->GetItems()->EndUpdate();
    tree->FullExpand();
    tree->SetNodeWidth(kMaxWindowSide);
    tree->SetHorzSpacing(kMaxWindowSide);
    tree->SetVertSpacing(-kMaxWindowSide);
    tree->SetNodeHeight(kMaxWindowSide);
    TShot shot(tree, "layout_huge");
    EXPECT_EQ(tree->GetTreeWidth(), kMaxCoord);
    EXPECT_EQ(tree->GetHorzScrollBar()->GetRange(), kMaxCoord);
    // Two levels of height H with a gap of -H make a drawing H high. Two margins of -H bring the
    // range to -H, which is held at 0.
    EXPECT_EQ(tree->GetVertScrollBar()->GetRange(), 0);
    // Scrolls to the far end, where coordinates are most at risk of overflowing. The shot that
    // follows has no expectation of its own; the paint has to complete.
    tree->Perform(WM_HSCROLL, SB_RIGHT, 0);
    TShot right(tree, "layout_huge_right");
}

TEST(TreeLayout, PrintingCentresInThePageOrStartsAtItsCorner) {
    auto h = HostTree(400, 300, "R(A B C)");
    TQXTreeView* tree = h.Control;
    Find(tree->GetItems(), "R")->Expand(false);
    TBitmap page(1200, 1000);
    // After the canvas come left, top, width and height of the page area, then node width and
    // height, horizontal and vertical spacing, button size and font height.
    tree->PrintTo(page.GetCanvas(), 0, 0, 1000, 800, 60, 30, 20, 20, 5, -11);
    EXPECT_EQ(tree->GetXOffset(), (1000 - 220) / 2);
    EXPECT_EQ(tree->GetYOffset(), (800 - 80) / 2);
    // The boxes describe the print until the next paint.
    EXPECT_EQ(Find(tree->GetItems(), "R")->DisplayRect(false).Left, 390 + 110 - 30);
    // The drawing's 220 x 80 would fit in 250 x 100, but with its margins it needs 260 x 120, so
    // it starts at the corner instead of being centred at 15 and 10.
    tree->PrintTo(page.GetCanvas(), 0, 0, 250, 100, 60, 30, 20, 20, 5, -11);
    EXPECT_EQ(tree->GetXOffset(), 0);
    EXPECT_EQ(tree->GetYOffset(), 0);
    EXPECT_FALSE(tree->GetPrinting());
    // A screen paint lays the chart out for the client again: (400 - 220) / 2 = 90.
    TShot shot(tree, "layout_after_print");
    EXPECT_EQ(tree->GetXOffset(), 90);
}
