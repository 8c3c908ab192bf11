// Interaction: scroll bars, scrolling into view, hit tests, mouse sequences,
// keys, focus and the label editor, driven through the platform's messages.
#include "treeviewtest.h"

#include "stdctrls/stdctrls.h"

#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace {

// "R(A B C)" with R expanded on a 400 x 300 client, and an edit to move the
// focus to: R (170, 110, 230, 140) with its button (195, 135, 204, 144),
// A (90, 160, 150, 190), B (170, 160, 230, 190), C (250, 160, 310, 190).
struct TChart {
    // H holds the form and the chart. Tree, Nodes and Other are plain pointers into what H keeps
    // alive, so they are of use only while H's form and chart exist.
    THosted<TQXTreeView> H;
    TEdit* Other;
    TQXTreeView* Tree;
    TQXTreeNodes* Nodes;
    explicit TChart(const std::string& Outline = "R(A B C)", int Width = 400, int Height = 300)
        : H(HostTree(Width, Height, Outline)) {
        Tree = H.Control;
        Nodes = Tree->GetItems();
        // Outlines without an "R", such as those made by Roots or the C0 chains, leave nothing to
        // expand here; such tests expand their nodes themselves.
        if (TQXTreeNode* r = Find(Nodes, "R")) r->Expand(false);
        // The form is the owner and the parent, so the edit goes with the form and needs no delete
        // here.
        Other = new TEdit(H.Form.get());
        Other->SetParent(H.Form.get());
        // Placed 25 pixels below the client height, clear of the chart, so that clicks aimed at
        // the chart cannot land on it.
        Other->SetBounds(0, Height + 25, 60, 20);
        Grab(Tree);
    }
    TQXTreeNode* operator[](const char* Text) const { return Find(Nodes, Text); }
    void Click(int X, int Y) {
        InputMouseDown(Tree, X, Y);
        InputMouseUp(Tree, X, Y);
    }
    // Looks through the chart's native widget for the first Qt scroll bar of the given
    // orientation. The result is null when there is none, so callers assert on it before use.
    QScrollBar* Bar(Qt::Orientation O) const {
        for (QScrollBar* b : static_cast<QWidget*>(Tree->NativeWidget())->findChildren<QScrollBar*>())
            if (b->orientation() == O) return b;
        return nullptr;
    }
};

TScrollInfo Info(TWinControl* C, int Bar) {
    TScrollInfo i;
    // The mask has to be set before the call, because it tells GetScrollInfo which fields to fill
    // in; SIF_ALL asks for range, page and position together.
    i.fMask = SIF_ALL;
    GetScrollInfo(C, Bar, i);
    return i;
}

// Roots side by side: N of them make a drawing 80 N - 20 wide.
std::string Roots(int N) {
    std::string s;
    // A space goes before every name but the first, so Roots(3) gives "N0 N1 N2" and Roots(0) an
    // empty outline.
    for (int i = 0; i < N; ++i) s += (i ? " N" : "N") + std::to_string(i);
    return s;
}

}  // namespace

// ---------------------------------------------------------------- scroll bars

TEST(TreeScrollBars, ShowWhenTheDrawingOutgrowsTheClientInEitherOrder) {
    // HCalc and VCalc are the furthest positions the bars can reach, and HPage and VPage the
    // expected page sizes. A zero page stands for a bar the case does not need, and its page is
    // then not looked at.
    struct TCase {
        const char* Name;
        std::string Outline;
        int ClientW, ClientH;
        int HCalc, HPage, VCalc, VPage;
        TPoint FirstBox;  // a pixel inside the first root's box
    };
    // Ten roots are 780 wide (range 820); a chain of eight levels is 380
    // high (range 420).
    const std::string chain = "C0(C1(C2(C3(C4(C5(C6(C7)))))))";
    // A bar takes 16 pixels off the other direction, a range is the drawing plus a margin of 20 on
    // each side, and the furthest position is the range less the client. With both bars that gives
    // 820 - 384 = 436 and 420 - 284 = 136. The pages are the client size plus one, as in 384 + 1 =
    // 385. In the vertical case the box starts at (384 - 60) / 2 = 162, so x = 164 lies in it;
    // centred on the full 400 it would start at 170 and miss the pixel.
    const TCase cases[] = {
        {"horizontal only", Roots(10), 400, 284, 420, 401, 0, 0, {22, 155}},
        {"vertical only", chain, 384, 300, 0, 0, 120, 301, {164, 48}},
        {"both", chain + " " + Roots(9), 384, 284, 436, 385, 136, 285, {22, 48}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TChart t(c.Outline);
        t.Tree->FullExpand();
        // The shot is taken before any size is read, so the sizes checked below are the ones this
        // paint left behind.
        TShot s(t.Tree, std::string("scroll_") + c.Name);
        // One paint, drawn for the client area the bars leave.
        EXPECT_EQ(s.At(c.FirstBox.X, c.FirstBox.Y), clYellow);
        EXPECT_EQ(s.B->GetWidth(), c.ClientW);
        EXPECT_EQ(t.Tree->GetClientWidth(), c.ClientW);
        EXPECT_EQ(t.Tree->GetClientHeight(), c.ClientH);
        EXPECT_EQ(t.Tree->GetHorzScrollBar()->GetCalcRange(), c.HCalc);
        EXPECT_EQ(t.Tree->GetVertScrollBar()->GetCalcRange(), c.VCalc);
        if (c.HPage) {
            EXPECT_EQ(Info(t.Tree, SB_HORZ).nPage, uint32_t(c.HPage));
        }
        if (c.VPage) {
            EXPECT_EQ(Info(t.Tree, SB_VERT).nPage, uint32_t(c.VPage));
        }
        // Nothing needs scrolling any more: both go.
        t.Tree->FullCollapse();
        // Deletes the roots from the back until the first one is left. The previous sibling is
        // read before Delete, since the node cannot be asked afterwards.
        for (TQXTreeNode* n = t.Nodes->GetLastNode(); n && n != t.Nodes->GetFirstNode();) {
            TQXTreeNode* prev = n->GetPrevSibling();
            n->Delete();
            n = prev;
        }
        Grab(t.Tree);
        EXPECT_EQ(t.Tree->GetClientWidth(), 400);
        EXPECT_EQ(t.Tree->GetClientHeight(), 300);
        EXPECT_EQ(t.Tree->GetHorzScrollBar()->GetCalcRange(), 0);
    }
}

// The rows build on each other: each code starts from the position the row before it left. A line
// is 8 and a page is the client width of 400, so 8 + 400 = 408, and the next page down stops at
// 820 - 400 = 420. Going back, 420 - 400 = 20, then 12, 4, and 0 instead of -4. SB_ENDSCROLL and
// the unknown code 99 leave the position alone.
TEST(TreeScrollBars, ScrollCodesMoveThePosition) {
    TChart t(Roots(10));
    TQXTVScrollBar* bar = t.Tree->GetHorzScrollBar();
    EXPECT_EQ(bar->GetIncrement(), 8);
    EXPECT_TRUE(bar->GetTracking());
    struct TCase {
        int Code;
        int Expected;
    };
    const TCase cases[] = {
        {SB_LINEDOWN, 8}, {SB_LINEDOWN, 16}, {SB_LINEUP, 8},  {SB_PAGEDOWN, 408}, {SB_PAGEDOWN, 420},
        {SB_PAGEUP, 20},  {SB_LINEUP, 12},   {SB_LINEUP, 4},  {SB_LINEUP, 0},     {SB_BOTTOM, 420},
        {SB_ENDSCROLL, 420}, {99, 420},      {SB_TOP, 0},
    };
    for (const TCase& c : cases) {
        t.Tree->Perform(WM_HSCROLL, uintptr_t(c.Code), 0);
        EXPECT_EQ(bar->GetPosition(), c.Expected) << c.Code;
        // The chart's own bar object and the platform's bar have to agree after every message.
        EXPECT_EQ(GetScrollPos(t.Tree, SB_HORZ), c.Expected) << c.Code;
    }
    // Messages of a separate scroll bar control are not the chart's.
    t.Tree->Perform(WM_HSCROLL, SB_BOTTOM, 1);
    EXPECT_EQ(bar->GetPosition(), 0);
    // Positions set from code are held to the same limits as the messages: below zero gives 0, and
    // far too large gives the furthest position, 420.
    bar->SetPosition(-5);
    EXPECT_EQ(bar->GetPosition(), 0);
    bar->SetPosition(1 << 30);
    EXPECT_EQ(bar->GetPosition(), 420);
    // The vertical bar takes its own messages: nothing to scroll here.
    t.Tree->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(t.Tree->GetVertScrollBar()->GetPosition(), 0);
}

// The furthest position here is 47,980 + 40 - 400 = 47,620. Both 40,000 and 35,000 are within it
// but above 32,767, so a position cut to a signed 16-bit value would come out wrong.
TEST(TreeScrollBars, TheThumbTracksWithTrackingAndReadsThirtyTwoBits) {
    TChart t(Roots(600));  // 47,980 wide
    QScrollBar* qbar = t.Bar(Qt::Horizontal);
    ASSERT_NE(qbar, nullptr);
    TQXTVScrollBar* bar = t.Tree->GetHorzScrollBar();
    qbar->setSliderPosition(40000);
    // SliderMove is the action Qt reports while the handle is dragged, so triggering it stands in
    // for a drag with the mouse.
    qbar->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(bar->GetPosition(), 40000);
    bar->SetTracking(false);
    qbar->setSliderPosition(100);
    qbar->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(bar->GetPosition(), 40000);  // no live tracking
    // With tracking off, a move during the drag is not followed. Clearing the down state makes Qt
    // report the release, and the position reached by then, 35,000, is taken over.
    qbar->setSliderDown(true);
    qbar->setSliderPosition(35000);
    qbar->triggerAction(QAbstractSlider::SliderMove);
    qbar->setSliderDown(false);  // released: the thumb position counts
    EXPECT_EQ(bar->GetPosition(), 35000);
}

TEST(TreeScrollBars, ThePixelsAndTheBoxesMoveWithThePosition) {
    TChart t(Roots(10));
    TQXTreeNode* n2 = t["N2"];
    const TRect before = n2->DisplayRect(false);
    // N2 is the third root: a margin of 20 plus two steps of 80, each made of a box of 60 and a
    // gap of 20.
    EXPECT_EQ(before.Left, 20 + 160);
    {
        TShot s(t.Tree, "scroll_before");
        // One pixel in from the left edge and near the bottom of the box, where the fill shows.
        EXPECT_EQ(s.At(before.Left + 1, before.Bottom - 2), clYellow);
    }
    t.Tree->GetHorzScrollBar()->SetPosition(8);
    // At once, before any repaint: hit tests see the new place.
    EXPECT_EQ(n2->DisplayRect(false).Left, before.Left - 8);
    EXPECT_EQ(t.Tree->GetNodeAt(before.Left - 7, before.Top + 1), n2);
    t.Tree->Update();
    TShot s(t.Tree, "scroll_after");
    // The box now starts at 180 - 8 = 172. Pixel 173 is therefore just inside it, and pixel 171 in
    // the next check just outside, in the gap after N1.
    EXPECT_EQ(s.At(before.Left - 7, before.Bottom - 2), clYellow);
    EXPECT_EQ(s.At(before.Left - 9, before.Bottom - 2), ColorToRGB(clWindow));
    EXPECT_EQ(n2->DisplayRect(false).Left, before.Left - 8);
}

TEST(TreeScrollBars, RightToLeftPutsTheVerticalBarOnTheLeft) {
    TChart t("C0(C1(C2(C3(C4(C5(C6(C7)))))))");
    t.Tree->FullExpand();
    t.Tree->SetRightToLeft(true);
    Grab(t.Tree);
    QScrollBar* v = t.Bar(Qt::Vertical);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    // The chart is about 400 wide, so a bar on the right would start far beyond 10.
    EXPECT_LT(v->geometry().left(), 10);
}

// ---------------------------------------------------------------- scrolling into view

TEST(TreeScrollInView, NodesComeIntoViewWithTheirMargins) {
    // N6 covers 500 to 560 in the drawing. Selecting it scrolls just far enough to show it with
    // its spacing on the right: 560 + 20 - 400 = 180. Selecting N0 then needs 20 - 20 = 0, its
    // left edge less the spacing.
    TChart t(Roots(10));
    TQXTreeNode* n6 = t["N6"];
    EXPECT_EQ(n6->DisplayRect(false).Left, 20 + 480);
    t.Tree->SetSelected(n6);
    EXPECT_EQ(n6->DisplayRect(false).Right + t.Tree->GetHorzSpacing(), t.Tree->GetClientWidth());
    const int position = t.Tree->GetHorzScrollBar()->GetPosition();
    t.Tree->ScrollInView(n6);  // already in view: nothing moves
    EXPECT_EQ(t.Tree->GetHorzScrollBar()->GetPosition(), position);
    t.Tree->SetSelected(t["N0"]);
    EXPECT_EQ(t.Tree->GetHorzScrollBar()->GetPosition(), 0);
    // Inside an update nothing scrolls.
    t.Nodes->BeginUpdate();
    t.Tree->ScrollInView(t["N9"]);
    EXPECT_EQ(t.Tree->GetHorzScrollBar()->GetPosition(), 0);
    t.Nodes->EndUpdate();
}

// A box of 500 x 400 cannot show both of its sides in a 400 x 300 client, so the left and top
// edges win, each with its spacing. N1 starts at 20 + 500 + 20 = 540, and the position that puts
// it at 20 is 520.
TEST(TreeScrollInView, ANodeLargerThanTheClientIsAlignedLeftAndTop) {
    TChart t("N0 N1");
    t.Tree->SetNodeWidth(500);
    t.Tree->SetNodeHeight(400);
    Grab(t.Tree);
    TQXTreeNode* n1 = t["N1"];
    t.Tree->ScrollInView(n1);
    EXPECT_EQ(n1->DisplayRect(false).Left, t.Tree->GetHorzSpacing());
    EXPECT_EQ(n1->DisplayRect(false).Top, t.Tree->GetVertSpacing());
}

// ---------------------------------------------------------------- hit tests

TEST(TreeHitTests, ButtonBeforeBoxAndHiddenNodesAreNotThere) {
    TChart t;
    struct TCase {
        int X, Y;
        TQXTVHitTests Hit;
        const char* Node;
    };
    // The points sit on the borders on purpose. Left and top belong to a rectangle, right and
    // bottom do not: (229, 139) is still R's box, while x = 230 is outside. At y = 136 the button
    // and the box overlap and the button wins; y = 142 is below the box, on the button alone.
    // (160, 170) falls in the gap between A and B.
    const TCase cases[] = {
        {200, 136, {htOnButton}, "R"},  // the button's upper half, over the box
        {200, 142, {htOnButton}, "R"},
        {180, 120, {htOnItem}, "R"},    {229, 139, {htOnItem}, "R"},
        {230, 120, {}, nullptr},        {100, 170, {htOnItem}, "A"},
        {10, 10, {}, nullptr},          {160, 170, {}, nullptr},
    };
    for (const TCase& c : cases) {
        TQXTreeNode* node = nullptr;
        EXPECT_EQ(t.Tree->InternalGetHitTestInfoAt(c.X, c.Y, node), c.Hit) << c.X << "," << c.Y;
        EXPECT_EQ(t.Tree->GetHitTestInfoAt(c.X, c.Y), c.Hit);
        EXPECT_EQ(node, c.Node ? t[c.Node] : nullptr) << c.X << "," << c.Y;
    }
    EXPECT_EQ(t.Tree->GetNodeAt(200, 142), nullptr);  // the button's lower half is not the box
    // GetNodeAt looks at boxes only, so the point that the hit test reports as the button still
    // gives R here.
    EXPECT_EQ(t.Tree->GetNodeAt(200, 136), t["R"]);
    t["R"]->Collapse(false);
    Grab(t.Tree);
    EXPECT_EQ(t.Tree->GetNodeAt(100, 170), nullptr);  // A's old place
    EXPECT_EQ(t.Tree->GetHitTestInfoAt(100, 170), TQXTVHitTests{});
    // R alone is centred at (170, 135, 230, 165) and its button starts at (195, 160). The point
    // (200, 160) is in both, so with the buttons hidden the box is what remains to be hit.
    t.Tree->SetShowButtons(false);
    EXPECT_EQ(t.Tree->GetHitTestInfoAt(200, 160), TQXTVHitTests{htOnItem});
}

namespace {

// The hit tests as a plain walk over every node a walk of the visible nodes
// reaches, in its order.
std::pair<TQXTVHitTests, TQXTreeNode*> WalkHit(TQXTreeView* Tree, int X, int Y) {
    const TPoint p(X, Y);
    // The first match in walk order decides. Where boxes overlap, the box of an earlier node
    // therefore beats the button of a later one; the button comes before the box only within the
    // same node.
    for (TQXTreeNode* n = Tree->GetItems()->GetFirstNode(); n; n = n->GetNextVisible()) {
        if (n->GetHasChildren() && Tree->GetShowButtons() && PtInRect(n->ButtonRect(), p))
            return {{htOnButton}, n};
        if (PtInRect(n->DisplayRect(false), p)) return {{htOnItem}, n};
    }
    return {{}, nullptr};
}

// The counterpart for GetNodeAt: the same walk with the buttons left out, so a point on the part
// of a button below its box finds nothing unless another box lies there.
TQXTreeNode* WalkNodeAt(TQXTreeView* Tree, int X, int Y) {
    for (TQXTreeNode* n = Tree->GetItems()->GetFirstNode(); n; n = n->GetNextVisible())
        if (PtInRect(n->DisplayRect(false), TPoint(X, Y))) return n;
    return nullptr;
}

}  // namespace

// Random forests, laid out, then changed without a new layout: nodes
// expanded and collapsed, nodes added (no box yet) and deleted, and expanded
// nodes whose HasChildren is cleared, whose children the next layout leaves
// at their old boxes over other nodes. The hit tests answer at every point
// as a walk over every visible node does.
TEST(TreeHitTests, AnswerAsAWalkOverEveryVisibleNodeOnRandomForests) {
    TChart t("", 600, 400);
    // The fixed seed gives the same number sequence on every run, so a failing round can be
    // repeated.
    std::mt19937 random(44);
    // Gives 0 to N - 1. N must be above zero, because the remainder by zero is undefined.
    auto pick = [&](int N) { return int(random() % unsigned(N)); };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        t.Nodes->Clear();
        std::vector<TQXTreeNode*> all;
        const int count = 20 + pick(120);
        for (int i = 0; i < count; ++i) {
            // The empty test comes first, so that pick is not asked to choose from no nodes. After
            // the first node, about one in six becomes a new root and the others hang under a
            // random earlier node.
            TQXTreeNode* parent = all.empty() || pick(6) == 0 ? nullptr : all[size_t(pick(int(all.size())))];
            all.push_back(t.Nodes->AddChild(parent, "N" + std::to_string(i)));
        }
        // Expands about two nodes in three, so that each forest is likely to mix visible and
        // hidden branches.
        for (TQXTreeNode* n : all)
            if (pick(3)) n->Expand(false);
        t.Tree->SetButtonSize(2 + pick(19));
        t.Tree->SetShowButtons(pick(4) != 0);
        // The layout is run by hand, without waiting for a paint, so the test decides at which
        // stages the boxes are fresh and at which they are left over from before a change.
        auto layout = [&] {
            t.Tree->CalcSubTreesPos();
            t.Tree->CalcDisplayRect();
        };
        // Compares the chart's answers with the plain walks at a fixed set of critical points and
        // at 400 random ones, in whatever state the forest is in at that moment.
        auto check = [&](const char* Stage) {
            SCOPED_TRACE(Stage);
            std::vector<TPoint> points;
            // GetNext also reaches nodes under collapsed parents. Their old boxes are probed as
            // well, where a hidden node could wrongly be found.
            for (TQXTreeNode* n = t.Nodes->GetFirstNode(); n; n = n->GetNext()) {
                for (const TRect& r : {n->DisplayRect(false), n->ButtonRect()})
                    for (int dx : {-1, 0, 1})
                        for (int dy : {-1, 0, 1}) {
                            // The nine points around the top left corner and the nine around the
                            // bottom right one cover just outside, on and just inside each edge:
                            // 18 points a rectangle, 36 a node.
                            points.emplace_back(r.Left + dx, r.Top + dy);
                            points.emplace_back(r.Right + dx, r.Bottom + dy);
                        }
            }
            const int w = t.Tree->GetTreeWidth() + 200, h = t.Tree->GetTreeHeight() + 200;
            // The random points reach 100 pixels beyond the drawing on every side. The added 200
            // also keeps the argument of pick above zero for an empty drawing.
            for (int i = 0; i < 400; ++i) points.emplace_back(pick(w) - 100, pick(h) - 100);
            for (const TPoint& p : points) {
                TQXTreeNode* node = nullptr;
                const TQXTVHitTests hit = t.Tree->InternalGetHitTestInfoAt(p.X, p.Y, node);
                const auto expected = WalkHit(t.Tree, p.X, p.Y);
                // A failed ASSERT returns from this lambda only, so the later stages and rounds
                // still run and report under their own traces.
                ASSERT_EQ(hit, expected.first) << p.X << "," << p.Y;
                ASSERT_EQ(node, expected.second) << p.X << "," << p.Y;
                ASSERT_EQ(t.Tree->GetNodeAt(p.X, p.Y), WalkNodeAt(t.Tree, p.X, p.Y)) << p.X << "," << p.Y;
            }
        };
        layout();
        check("laid out");
        // Expanded nodes that no longer say they have children.
        for (TQXTreeNode* n : all)
            if (n->GetExpanded() && n->GetFirstChild() && pick(3) == 0) n->SetHasChildren(false);
        layout();
        check("stale children");
        // No layout follows, so the boxes are those of the old state while the set of visible
        // nodes has changed.
        for (int i = 0; i < 5; ++i) {
            TQXTreeNode* n = all[size_t(pick(int(all.size())))];
            if (n->GetExpanded()) n->Collapse(false);
            else n->Expand(false);
        }
        check("expansion changed");
        t.Nodes->AddChild(all[size_t(pick(int(all.size())))], "New");
        t.Nodes->Add(nullptr, "New root");
        check("added");
        TQXTreeNode* gone = all[size_t(pick(int(all.size())))];
        // Deleting a node takes its descendants with it, so some pointers in the vector are now
        // dead. From here to the end of the round nodes are found through the chart's own list
        // instead.
        gone->Delete();
        check("deleted");
        // Picks a size that differs from the current one in every case, 2 if it is already 20 and
        // 20 otherwise, so the setter has a real change to deal with.
        t.Tree->SetButtonSize(t.Tree->GetButtonSize() == 20 ? 2 : 20);
        check("button size");
        // The same changes with no repaint between them.
        t.Nodes->BeginUpdate();
        for (int i = 0; i < 5; ++i) {
            TQXTreeNode* n = t.Nodes->GetFirstNode();
            // Steps forward a random number of nodes and stops at the last one, since the deletion
            // may have left fewer nodes than count.
            for (int k = pick(count); k > 0 && n->GetNext(); --k) n = n->GetNext();
            if (n->GetExpanded()) n->Collapse(false);
            else n->Expand(false);
            check("expansion changed in an update");
        }
        TQXTreeNode* last = t.Nodes->GetLastNode();
        t.Nodes->AddChild(last, "Newer");
        last->Expand(false);
        check("added in an update");
        t.Nodes->GetFirstNode()->Delete();
        check("deleted in an update");
        t.Nodes->GetLastNode()->SetHasChildren(!t.Nodes->GetLastNode()->GetHasChildren());
        check("has children changed in an update");
        t.Nodes->EndUpdate();
        layout();
        check("laid out again");
    }
}

// ---------------------------------------------------------------- mouse

TEST(TreeMouse, TheClickAndWaitGesture) {
    // Each row plays a gesture on a fresh chart. The edit timer is then fired by hand, and Editor
    // says whether the label editor should be open afterwards.
    struct TCase {
        const char* Name;
        std::function<void(TChart&)> Do;
        bool Editor;
    };
    const TCase cases[] = {
        {"a click selects", [](TChart& t) { t.Click(100, 170); }, false},
        {"a second click, then the timer", [](TChart& t) {
             // The first click selects A and focuses the chart. Only a click on a node that is
             // already selected, in a chart that already has the focus, starts the wait for the
             // editor.
             t.Click(100, 170);
             t.Click(100, 170);
         },
         true},
        {"a double click toggles and opens nothing", [](TChart& t) {
             t.Click(180, 120);
             t.Click(180, 120);  // R is selected and the chart focused: the timer runs
             // The double click has to cancel the wait that the second click started, or the timer
             // would open the editor on top of the toggle.
             InputDblClick(t.Tree, 180, 120);
             InputMouseUp(t.Tree, 180, 120);
             EXPECT_FALSE(t["R"]->GetExpanded());
         },
         false},
        {"the first click into an unfocused chart", [](TChart& t) {
             // A is selected already, so only the missing focus tells this click from one that
             // starts the wait. It brings the focus back and does no more.
             t.Tree->SetSelected(t["A"]);
             t.Other->SetFocus();
             t.Click(100, 170);
             EXPECT_TRUE(t.Tree->Focused());
         },
         false},
        {"read only", [](TChart& t) {
             t.Tree->SetReadOnly(true);
             t.Click(100, 170);
             t.Click(100, 170);
         },
         false},
        {"the focus leaves before the timer", [](TChart& t) {
             t.Click(100, 170);
             t.Click(100, 170);
             t.Other->SetFocus();
             // Getting the focus back does not revive the wait that its loss ended.
             t.Tree->SetFocus();
         },
         false},
        {"a click elsewhere stops the timer", [](TChart& t) {
             t.Click(100, 170);
             t.Click(100, 170);
             // The point (10, 10) hits no node. The wait ends, and the selection stays on A, as
             // the check below expects.
             t.Click(10, 10);
         },
         false},
        {"a refused edit", [](TChart& t) {
             // The timer gets as far as asking the handler, which says no, so no editor appears.
             t.Tree->SetOnEditing([](TObject*, TQXTreeNode*, bool& Allow) { Allow = false; });
             t.Click(100, 170);
             t.Click(100, 170);
         },
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TChart t;
        c.Do(t);
        FireTimer(t.Tree, 0);
        EXPECT_EQ(t.Tree->IsEditing(), c.Editor);
        if (c.Editor) {
            EXPECT_EQ(t.Tree->GetEditingNode(), t["A"]);
            EXPECT_EQ(GetFocus(), t.Tree->GetEditor());
        }
        // The double click is the one gesture aimed at R; all the others end with A selected.
        EXPECT_EQ(t.Tree->GetSelected(), std::string(c.Name) == "a double click toggles and opens nothing" ? t["R"]
                                                                                                               : t["A"]);
        t.Tree->SetOnEditing(nullptr);
    }
}

TEST(TreeMouse, ButtonsToggleWithoutSelecting) {
    TChart t;
    t.Tree->SetSelected(t["R"]);
    // The point is on the upper half of the button, where R's box lies under it. The button takes
    // the click, so the box neither selects nor starts an edit.
    t.Click(200, 138);
    EXPECT_FALSE(t["R"]->GetExpanded());
    EXPECT_EQ(t.Tree->GetSelected(), t["R"]);
    // Collapsed and centred alone, R's button is at (195, 160).
    t.Click(199, 163);
    EXPECT_TRUE(t["R"]->GetExpanded());
    EXPECT_EQ(t.Tree->GetSelected(), t["R"]);
    // The selection is moved off R so that the check at the end can tell that the double click on
    // the box selected it.
    t.Tree->SetSelected(t["A"]);
    // A double click on the button: the press collapses R, which moves it, and
    // the second press of the double click finds its box and expands it again.
    InputMouseDown(t.Tree, 200, 138);
    InputMouseUp(t.Tree, 200, 138);
    EXPECT_FALSE(t["R"]->GetExpanded());
    InputDblClick(t.Tree, 200, 138);
    InputMouseUp(t.Tree, 200, 138);
    EXPECT_TRUE(t["R"]->GetExpanded());
    EXPECT_EQ(t.Tree->GetSelected(), t["R"]);
    // Neither the press on the button nor the double click may leave an edit waiting.
    FireTimer(t.Tree, 0);
    EXPECT_FALSE(t.Tree->IsEditing());
}

TEST(TreeMouse, PlatformEventsFireFirstAndAutomaticDraggingSelects) {
    TChart t;
    std::vector<std::string> log;
    // The handler writes down the selection it finds. "nil" in the first entry shows that it runs
    // before the chart selects the node under the press.
    t.Tree->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int X, int Y) {
        log.push_back("down " + std::to_string(X) + "," + std::to_string(Y) + " selected " +
                      (t.Tree->GetSelected() ? t.Tree->GetSelected()->GetText() : "nil"));
    });
    t.Tree->SetOnMouseUp([&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); });
    t.Click(100, 170);
    EXPECT_EQ(log, (std::vector<std::string>{"down 100,170 selected nil", "up"}));
    t.Tree->SetDragMode(dmAutomatic);
    log.clear();
    // With automatic dragging the press alone has to select the node and take the focus, which is
    // why both are checked before the button is released.
    InputMouseDown(t.Tree, 180, 120);
    EXPECT_EQ(t.Tree->GetSelected(), t["R"]);
    EXPECT_TRUE(t.Tree->Focused());
    InputMouseUp(t.Tree, 180, 120);
    FireTimer(t.Tree, 0);
    EXPECT_FALSE(t.Tree->IsEditing());
    InputMouseDown(t.Tree, 200, 138);  // buttons still toggle
    InputMouseUp(t.Tree, 200, 138);
    EXPECT_FALSE(t["R"]->GetExpanded());
    t.Tree->SetDragMode(dmManual);
}

// ---------------------------------------------------------------- keys

TEST(TreeKeys, ArrowsMoveBetweenSiblingsAndLevels) {
    TChart t("R(A(X) B C) S");
    t.Tree->SetFocus();
    // Collects the keys that get as far as OnKeyDown. The arrows are used up by the chart, even
    // when they change nothing, so the list is still empty after the steps.
    std::vector<uint16_t> heard;
    t.Tree->SetOnKeyDown([&](TObject*, uint16_t& Key, TShiftState) { heard.push_back(Key); });
    InputKey(t.Tree, VK_DOWN);  // no selection: nothing
    EXPECT_EQ(t.Tree->GetSelected(), nullptr);
    t.Tree->SetSelected(t["A"]);
    struct TStep {
        uint16_t Key;
        const char* Selected;
        bool AExpanded;
    };
    // Each step starts from the selection and expansion the one before it left. Down first expands
    // A and only then enters it; Up on the way back first leaves X, then collapses A, then moves
    // on to R. Left and Right stop at the ends of a level instead of wrapping round.
    const TStep steps[] = {
        {VK_LEFT, "A", false},   // the first sibling
        {VK_RIGHT, "B", false},  {VK_RIGHT, "C", false}, {VK_RIGHT, "C", false},  // the last
        {VK_LEFT, "B", false},   {VK_LEFT, "A", false},
        {VK_DOWN, "A", true},    // collapsed with children: expands
        {VK_DOWN, "X", true},    // expanded: the first child
        {VK_DOWN, "X", true},    // a leaf: nothing
        {VK_UP, "A", true},      // a leaf: its parent
        {VK_UP, "A", false},     // expanded: collapses
        {VK_UP, "R", false},     {VK_UP, "R", false},   {VK_RIGHT, "S", false},
    };
    for (const TStep& s : steps) {
        InputKey(t.Tree, s.Key);
        EXPECT_EQ(t.Tree->GetSelected()->GetText(), s.Selected) << s.Key;
        EXPECT_EQ(t["A"]->GetExpanded(), s.AExpanded) << s.Key;
    }
    EXPECT_TRUE(heard.empty());
    // Keys the chart has no use for are passed on, among them Esc while no editor is open.
    InputKey(t.Tree, 'Q', {}, "q");
    InputKey(t.Tree, VK_ESCAPE);
    EXPECT_EQ(heard, (std::vector<uint16_t>{'Q', VK_ESCAPE}));
    t.Tree->SetOnKeyDown(nullptr);
}

// ---------------------------------------------------------------- editing

TEST(TreeEditing, TheEditorSitsOnTheLabelAndGrowsWithItsText) {
    TChart t;
    TQXTreeNode* a = t["A"];
    a->SetText("Ab");
    a->EditText();
    TQXTVEdit* editor = t.Tree->GetEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetText(), "Ab");
    EXPECT_FALSE(editor->GetTabStop());
    EXPECT_FALSE(editor->GetCtl3D());
    const TRect label = a->DisplayRect(true);
    TCanvas* measure = t.Tree->GetCanvas();
    // The editor is as wide as its text plus three W, leaving room for the next letters, and is
    // centred on the label. When it is wider than the label the offset turns negative: for a label
    // 50 wide and an editor 70 wide it starts 10 pixels further left and sticks out equally on
    // both sides.
    auto expectCentred = [&](const std::string& Text) {
        const int w = measure->TextWidth(Text + "WWW");
        EXPECT_EQ(editor->GetWidth(), w) << Text;
        EXPECT_EQ(editor->GetLeft(), label.Left + (label.Width() - w) / 2) << Text;
        EXPECT_EQ(editor->GetTop(), label.Top);
        EXPECT_EQ(editor->GetHeight(), label.Height());
    };
    expectCentred("Ab");
    const int before = editor->GetWidth();
    // The letters go through the key input one by one, so the width has to follow the typing and
    // not just a text set from code.
    for (int i = 0; i < 6; ++i) InputKey(editor, 'W', {ssShift}, "W");
    EXPECT_EQ(editor->GetText(), "AbWWWWWW");
    expectCentred("AbWWWWWW");
    EXPECT_GT(editor->GetWidth(), before);
    EXPECT_GT(editor->GetWidth(), label.Width());  // past the box
    // The node under edit stays marked while the editor has the focus.
    t.Tree->SetSelected(a);
    TShot s(t.Tree, "edit_red");
    // A's box starts at (90, 160), so this pixel is two in from its corner. The chart itself has
    // no focus at this point, as the next check shows.
    EXPECT_EQ(s.At(92, 162), clRed);
    EXPECT_FALSE(t.Tree->Focused());
}

// Every row opens the editor on A, puts "typed" into it and ends the edit in its own way. Text is
// what A must hold afterwards: "typed" where the edit is accepted, "A" where it is cancelled.
TEST(TreeEditing, EveryWayToAcceptOrCancel) {
    struct TCase {
        const char* Name;
        std::function<void(TChart&)> Do;
        const char* Text;
    };
    const TCase cases[] = {
        {"Enter", [](TChart& t) {
             InputKey(t.Tree->GetEditor(), VK_RETURN, {}, "\r");
             EXPECT_TRUE(t.Tree->IsEditing());  // the posted press closes it later
             Pump();
         },
         "typed"},
        {"Esc", [](TChart& t) { InputKey(t.Tree->GetEditor(), VK_ESCAPE); }, "A"},
        {"a press in the chart", [](TChart& t) { t.Click(10, 10); }, "typed"},
        {"scrolling", [](TChart& t) { t.Tree->Perform(WM_VSCROLL, SB_LINEDOWN, 0); }, "typed"},
        {"the focus going elsewhere", [](TChart& t) { t.Other->SetFocus(); }, "typed"},
        {"EndEdit", [](TChart& t) { t.Tree->GetEditingNode()->EndEdit(false); }, "typed"},
        {"EndEdit cancelling", [](TChart& t) { t.Tree->GetEditingNode()->EndEdit(true); }, "A"},
        {"another edit", [](TChart& t) { t["B"]->EditText(); }, "typed"},
        {"Tab", [](TChart& t) { InputKey(t.Tree->GetEditor(), VK_TAB); }, "typed"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TChart t;
        std::vector<std::string> edited;
        // The entry joins the node's text and the new text, so "A>typed" also proves that the node
        // still has its old label while the handler runs.
        t.Tree->SetOnEdited([&](TObject*, TQXTreeNode* N, std::string& S) { edited.push_back(N->GetText() + ">" + S); });
        TQXTreeNode* a = t["A"];
        a->EditText();
        TQXTVEdit* editor = t.Tree->GetEditor();
        ASSERT_NE(editor, nullptr);
        editor->SetText("typed");
        c.Do(t);
        // Lets posted messages through before the checks, since not every way of closing finishes
        // within the call.
        Pump();
        EXPECT_EQ(a->GetText(), c.Text);
        // Accepting asks the handler exactly once, and cancelling does not ask it at all.
        EXPECT_EQ(edited, std::string(c.Text) == "typed" ? std::vector<std::string>{"A>typed"}
                                                         : std::vector<std::string>{});
        EXPECT_FALSE(a->GetState().Contains(nsEdited));
        if (std::string(c.Name) != "another edit") {
            EXPECT_FALSE(t.Tree->IsEditing());
        } else {
            // Opening an edit on B accepts the one on A first, so here the chart is still editing,
            // but another node.
            EXPECT_EQ(t.Tree->GetEditingNode(), t["B"]);
        }
        // The vector was declared after the chart and so is destroyed before it. Clearing the
        // handler keeps the chart from writing to it during its own destruction.
        t.Tree->SetOnEdited(nullptr);
    }
}

TEST(TreeEditing, OnEditedMayChangeTheTextAndRefusesNestedEdits) {
    TChart t;
    t.Tree->SetOnEdited([&](TObject* Sender, TQXTreeNode* N, std::string& S) {
        // S is passed by reference, and what the handler leaves in it becomes the label: "new" is
        // stored as "[new]".
        S = "[" + S + "]";
        auto* tree = static_cast<TQXTreeView*>(Sender);
        tree->EditNode(t["B"]);  // nothing while the edit closes
        tree->HideNodeEditor(false);
        // During the handler the edit counts as open and the node keeps its old text. Both calls
        // above are ignored, which the count of one OnEditing call confirms later.
        EXPECT_TRUE(tree->IsEditing());
        EXPECT_EQ(N->GetText(), "A");
    });
    int editing = 0;
    t.Tree->SetOnEditing([&](TObject*, TQXTreeNode*, bool&) { ++editing; });
    TQXTreeNode* a = t["A"];
    a->EditText();
    t.Tree->GetEditor()->SetText("new");
    // True accepts the text and false drops it.
    t.Tree->HideNodeEditor(true);
    EXPECT_EQ(a->GetText(), "[new]");
    EXPECT_EQ(editing, 1);
    EXPECT_FALSE(t.Tree->IsEditing());
    t.Tree->SetOnEdited(nullptr);
    // Programmatic editing works on a read-only chart, and not on hidden nodes.
    t.Tree->SetReadOnly(true);
    a->EditText();
    EXPECT_TRUE(t.Tree->IsEditing());
    t.Tree->HideNodeEditor(false);
    t["R"]->Collapse(false);
    a->EditText();
    EXPECT_FALSE(t.Tree->IsEditing());
    // The edit on the read-only chart asked the handler a second time. The one on A, hidden under
    // the collapsed R, was turned down before asking, so the count stays at 2.
    EXPECT_EQ(editing, 2);
    t.Tree->SetOnEditing(nullptr);
}

TEST(TreeEditing, DeletingTheEditedNodeOrItsAncestorCancels) {
    // A is the node under edit and R its parent, whose deletion takes A along.
    for (const char* victim : {"A", "R"}) {
        SCOPED_TRACE(victim);
        TChart t;
        bool editedHeard = false;
        t.Tree->SetOnEdited([&](TObject*, TQXTreeNode*, std::string&) { editedHeard = true; });
        // Starts as true, so the check below also fails if OnDeletion is not called at all.
        bool editorOpenAtDeletion = true;
        t.Tree->SetOnDeletion([&](TObject* Sender, TQXTreeNode*) {
            editorOpenAtDeletion = static_cast<TQXTreeView*>(Sender)->IsEditing();
        });
        t["A"]->EditText();
        t.Tree->GetEditor()->SetText("lost");
        t[victim]->Delete();
        EXPECT_FALSE(t.Tree->IsEditing());
        EXPECT_FALSE(editorOpenAtDeletion);
        EXPECT_FALSE(editedHeard);
        EXPECT_EQ(t.Tree->GetEditingNode(), nullptr);
        // Handles what is still queued and draws the chart once more, so that anything that still
        // refers to the deleted node would be used here.
        Pump();
        Grab(t.Tree);
        t.Tree->SetOnEdited(nullptr);
        t.Tree->SetOnDeletion(nullptr);
    }
}

// Several of these blocks check little or nothing by value: what counts is that the calls and the
// Pump after them get through once the objects are gone.
TEST(TreeEditing, HandlersThatFreeTheChartOrItsNodesLeaveNothingDangling) {
    {
        // Esc, heard by the chart's OnKeyDown, frees the chart from inside the
        // editor's key handling.
        TChart t;
        t["A"]->EditText();
        TQXTVEdit* editor = t.Tree->GetEditor();
        TQXTreeView* tree = t.Tree;
        tree->SetOnKeyDown([&](TObject*, uint16_t& Key, TShiftState) {
            if (Key == VK_ESCAPE) FreeObject(tree);
        });
        InputKey(editor, VK_ESCAPE);
        Pump();
    }
    {
        // The chart goes with its editor open and its edit timer running,
        // dropping the edit without asking OnEdited.
        TChart t;
        bool editedHeard = false;
        t.Tree->SetOnEdited([&](TObject*, TQXTreeNode*, std::string&) { editedHeard = true; });
        // The two clicks leave the edit timer running for A, and the edit on B is then opened from
        // code, so the chart is freed with both in place.
        t.Click(100, 170);
        t.Click(100, 170);
        t["B"]->EditText();
        t.Tree->GetEditor()->SetText("changed");
        FreeObject(t.Tree);
        Pump();
        EXPECT_FALSE(editedHeard);
    }
    {
        // An exit heard while the owner is freeing the chart cancels the edit.
        TChart t;
        bool editedHeard = false;
        t.Tree->SetOnEdited([&](TObject*, TQXTreeNode*, std::string&) { editedHeard = true; });
        t["B"]->EditText();
        t.Tree->GetEditor()->SetText("changed");
        t.Tree->Destroying();
        // CM_EXIT normally accepts the text. Destroying has been called first, so the edit is
        // cancelled: no OnEdited, and B keeps its label.
        t.Tree->Perform(CM_EXIT, 0, 0);
        EXPECT_FALSE(editedHeard);
        EXPECT_EQ(t["B"]->GetText(), "B");
        // Frees the form and its chart before Pump, so that messages still queued are handled
        // after both are gone.
        t.H.Form.reset();
        Pump();
    }
    {
        // An Enter whose press arrives after the chart is gone.
        TChart t;
        t["A"]->EditText();
        InputKey(t.Tree->GetEditor(), VK_RETURN, {}, "\r");
        // Enter only posts the press that closes the editor. The chart is freed while that press
        // is still waiting.
        FreeObject(t.Tree);
        Pump();
    }
    {
        // A second Enter's press finds no editor: only the platform's handling.
        TChart t;
        int downs = 0;
        t.Tree->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; });
        t["A"]->EditText();
        TQXTVEdit* editor = t.Tree->GetEditor();
        InputKey(editor, VK_RETURN, {}, "\r");
        InputKey(editor, VK_RETURN, {}, "\r");
        // B is selected while both presses are still queued. A press treated as a normal click
        // could move the selection or toggle R, and the checks below would show it.
        t.Tree->SetSelected(t["B"]);
        Pump();
        // Both presses reach OnMouseDown. The first closes the editor, and the second changes
        // nothing in the chart.
        EXPECT_EQ(downs, 2);
        EXPECT_FALSE(t.Tree->IsEditing());
        EXPECT_EQ(t.Tree->GetSelected(), t["B"]);
        EXPECT_TRUE(t["R"]->GetExpanded());
        t.Tree->SetOnMouseDown(nullptr);
    }
}

TEST(TreeEditing, TheFormMayRefuseTheEditorsFocus) {
    struct TRefusingForm : TForm {
        using TForm::TForm;
        bool Refuse = false;
        bool SetFocusedControl(TWinControl* Control) override {
            // Refuses the focus to the chart alone; other controls go through the base class as
            // usual.
            if (Refuse && dynamic_cast<TQXTreeView*>(Control)) return false;
            return TForm::SetFocusedControl(Control);
        }
    };
    TOwned<TRefusingForm> form(CreateForm<TRefusingForm>(nullptr));
    form->SetClientSize(420, 320);
    form->Show();
    auto* tree = new TQXTreeView(form.get());
    tree->SetParent(form.get());
    tree->SetBounds(0, 0, 404, 304);
    Build(tree->GetItems(), "R(A)");
    tree->FullExpand();
    Grab(tree);
    // Set only after the form is shown and the chart drawn, so that the setup itself is not
    // refused.
    form->Refuse = true;
    tree->GetItems()->GetFirstNode()->EditText();
    ASSERT_TRUE(tree->IsEditing());
    // The editor opens all the same, but the form has no active control.
    EXPECT_EQ(form->GetActiveControl(), nullptr);
    form->Refuse = false;
    tree->HideNodeEditor(false);
}

// ---------------------------------------------------------------- the wheel

TEST(TreeWheel, ANotchScrollsThreeLinesDownAndAcrossWithShift) {
    // This chart needs 80 + 40 = 120 pixels of height and has 40, so it scrolls vertically only.
    // The wide one has a single row of ten roots and scrolls horizontally only.
    TChart t("R(A B C)", 1200, 40);
    TChart wide(Roots(10));
    TQXTVScrollBar* v = t.Tree->GetVertScrollBar();
    TQXTVScrollBar* h = wide.Tree->GetHorzScrollBar();
    ASSERT_TRUE(v->GetVisible());
    ASSERT_TRUE(h->GetVisible());
    const int line = v->GetIncrement();
    InputMouseWheel(t.Tree, 50, 20, -120);
    EXPECT_EQ(v->GetPosition(), 3 * line);
    EXPECT_EQ(GetScrollPos(t.Tree, SB_VERT), 3 * line);
    // A third of a notch the other way is one line back, from three lines to two.
    InputMouseWheel(t.Tree, 50, 20, 40);
    EXPECT_EQ(v->GetPosition(), 2 * line);
    // Five turns of 8 add up to 40, again one line. A single one is too small to move a line, so
    // the remainders have to be carried from turn to turn.
    for (int i = 0; i < 5; ++i) InputMouseWheel(t.Tree, 50, 20, 8, {}, true);  // a touchpad's fine turns
    EXPECT_EQ(v->GetPosition(), line);
    // Shift turns it into a horizontal scroll; the other direction stays.
    InputMouseWheel(wide.Tree, 50, 50, -120, {ssShift});
    EXPECT_EQ(h->GetPosition(), 3 * h->GetIncrement());
    // Without Shift the turn is vertical. This chart has nothing to scroll that way, and the turn
    // does not fall through to the horizontal bar.
    InputMouseWheel(wide.Tree, 50, 50, -120);
    EXPECT_EQ(h->GetPosition(), 3 * h->GetIncrement());
}

TEST(TreeWheel, AHandlerThatTakesTheTurnStopsIt) {
    TChart t("R(A B C)", 1200, 40);
    bool take = true;
    // The handler captures take by reference, so the same handler first claims the turn and then
    // lets an equal one pass.
    t.Tree->SetOnMouseWheel([&](TObject*, TShiftState, int, TPoint, bool& Handled) { Handled = take; });
    InputMouseWheel(t.Tree, 50, 20, -120);
    EXPECT_EQ(t.Tree->GetVertScrollBar()->GetPosition(), 0);
    take = false;
    InputMouseWheel(t.Tree, 50, 20, -120);
    EXPECT_GT(t.Tree->GetVertScrollBar()->GetPosition(), 0);
    t.Tree->SetOnMouseWheel(nullptr);
}
