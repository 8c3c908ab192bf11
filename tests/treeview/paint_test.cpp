// Painting: boxes, selection colours, buttons, lines, images, custom drawing,
// redraw counts, printing and embedding.
#include "testsupport.h"
#include "treeviewtest.h"

#include "graphics/printers.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Pixels read back are plain RGB values, so the system colours are resolved once here before they
// are compared with them.
const TColor kWhite = ColorToRGB(clWindow);
const TColor kGray = clGray;
const TColor kFace = ColorToRGB(clBtnFace);

// "R(A B C)" with R expanded on a 400 x 300 client: R (170, 110, 230, 140),
// A (90, 160, 150, 190), B (170, 160, 230, 190), C (250, 160, 310, 190).
THosted<TQXTreeView> Chart() {
    auto h = HostTree(400, 300, "R(A B C)");
    Find(h->GetItems(), "R")->Expand(false);
    return h;
}

// Gives a list of one 16 x 16 image in a single colour, so a test can find the image by counting
// 256 pixels of that colour. Owner receives the list, which is why the tests never delete it
// except to check what happens then.
TImageList* SolidImages(TComponent* Owner, TColor Color) {
    auto* list = new TImageList(Owner, 16, 16);
    TBitmap b(16, 16);
    b.GetCanvas()->GetBrush()->SetColor(Color);
    b.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
    list->Add(&b);
    return list;
}

}  // namespace

// ---------------------------------------------------------------- boxes

TEST(TreePaint, ADefaultNodeIsAYellowBoxWithAGreyOutlineAShadowAndItsLabel) {
    // Checks single pixels around R's box and then the label of A. Because Right and Bottom lie
    // just past the box, its outline ends at x = 229 and y = 139, and the shadow takes the next
    // two columns and rows, starting one pixel in from the top and left corners.
    auto h = Chart();
    h->GetFont()->SetColor(clBlack);
    TShot s(h.Control, "paint_default");
    struct TPixel {
        int X, Y;
        TColor Color;
    };
    const TPixel pixels[] = {
        {171, 138, clYellow}, {228, 111, clYellow},                   // fill
        {170, 110, kGray},    {229, 139, kGray},   {170, 139, kGray}, // outline L..R-1, T..B-1
        {230, 111, clBlack},  {231, 120, clBlack}, {180, 140, clBlack}, {180, 141, clBlack},  // shadow
        {230, 110, clBlack},  {231, 110, kWhite},  {170, 140, kWhite}, {171, 141, kWhite},
    };
    for (const TPixel& p : pixels) EXPECT_EQ(s.At(p.X, p.Y), p.Color) << p.X << "," << p.Y;
    // The label: ink in the label area, centred, and none between it and the outline.
    const TRect label = Find(h->GetItems(), "A")->DisplayRect(true);
    // Ink is counted as whatever is not the fill colour, so smoothed edges of the letter count too
    // and no exact glyph shape is needed.
    const int ink = label.Width() * label.Height() - s.Count(clYellow, label);
    EXPECT_GT(ink, 10);
    // The row band between outline and label must be pure fill: from x = 91 to 148 that is 58
    // pixels per row.
    EXPECT_EQ(s.Count(clYellow, TRect(91, 161, 149, label.Top)), 58 * (label.Top - 161));
    EXPECT_EQ(s.Count(clYellow, TRect(91, label.Bottom, 149, 189)), 58 * (189 - label.Bottom));
    // The label's outer 20 columns on either side hold no ink, so the single letter has to lie in
    // the strip between them, which is what shows that it is centred.
    EXPECT_EQ(s.Count(clYellow, TRect(label.Left, label.Top, label.Left + 20, label.Bottom)), 20 * label.Height());
    EXPECT_EQ(s.Count(clYellow, TRect(label.Right - 20, label.Top, label.Right, label.Bottom)), 20 * label.Height());
}

TEST(TreePaint, SimpleStyleHasNoShadow) {
    auto h = Chart();
    h->SetNodeStyle(nsSimple);
    TShot s(h.Control, "paint_simple");
    EXPECT_EQ(s.At(230, 120), kWhite);
    EXPECT_EQ(s.At(231, 120), kWhite);
    EXPECT_EQ(s.At(172, 141), kWhite);
}

// The selected node takes the selection colour while the chart has the focus, whatever
// HideSelection says. Without the focus it goes back to its normal fill if the selection is
// hidden, and otherwise takes the hidden-selection colour.
TEST(TreePaint, SelectionColoursFollowTheFocusAndHideSelection) {
    auto h = Chart();
    // A second control on the same form, placed below the chart, exists only to take the focus
    // away from it.
    auto* other = new TQXTreeView(h.Form.get());
    other->SetParent(h.Form.get());
    other->SetBounds(0, 330, 50, 30);
    TQXTreeNode* a = Find(h->GetItems(), "A");
    a->SetSelected(true);
    struct TCase {
        const char* Name;
        bool ChartFocused, HideSelection;
        TColor Fill;
    };
    const TCase cases[] = {
        {"focused", true, true, clRed},
        {"unfocused, hiding", false, true, clYellow},
        {"unfocused, showing", false, false, kFace},
        {"focused, showing", true, false, clRed},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.ChartFocused) h->SetFocus();
        else other->SetFocus();
        h->SetHideSelection(c.HideSelection);
        TShot s(h.Control, std::string("paint_selection_") + c.Name);
        // (92, 187) lies in the lower left of A's box, inside the outline and clear of the label,
        // so it shows the fill alone. (172, 187) is the same spot in B.
        EXPECT_EQ(s.At(92, 187), c.Fill);
        EXPECT_EQ(s.At(172, 187), clYellow);  // B, not selected
    }
    h->SetSelectedNodeColor(clLime);
    h->SetHiddenSelectedNodeColor(clAqua);
    h->SetFocus();
    EXPECT_EQ(TShot(h.Control, "paint_selection_lime").At(92, 187), clLime);
    other->SetFocus();
    // This relies on the last case above, which left HideSelection off; with it on, the unfocused
    // chart would show A in yellow.
    EXPECT_EQ(TShot(h.Control, "paint_selection_aqua").At(92, 187), clAqua);
}

TEST(TreePaint, ANodesOwnColourUntilItUsesTheTreesAgain) {
    auto h = Chart();
    TQXTreeNode* b = Find(h->GetItems(), "B");
    // Setting a node's own colour also detaches it from the tree's, so the later change of
    // NodeColor passes B by until UseTreeColor is set again.
    b->SetColor(clGreen);
    EXPECT_EQ(TShot(h.Control, "paint_own_colour").At(172, 187), clGreen);
    h->SetNodeColor(clAqua);
    EXPECT_EQ(TShot(h.Control, "paint_node_colour").At(172, 187), clGreen);
    b->SetUseTreeColor(true);
    TShot s(h.Control, "paint_tree_colour");
    EXPECT_EQ(s.At(172, 187), clAqua);
    EXPECT_EQ(s.At(92, 187), clAqua);
}

// ---------------------------------------------------------------- buttons and lines

TEST(TreePaint, ButtonsShowPlusOrMinusWithTheirShadow) {
    auto h = Chart();
    // White sets the button's face apart from the yellow box it overlaps.
    h->SetButtonColor(clWhite);
    // R's button: (195, 135) to (204, 144), drawn over L..R-1 x T..B-1.
    {
        TShot s(h.Control, "paint_minus");
        EXPECT_EQ(s.At(195, 135), kGray);
        EXPECT_EQ(s.At(203, 143), kGray);
        // The bar runs from x = 197 to 201; the end point of the line is not drawn, so 202 still
        // shows the face.
        EXPECT_EQ(s.At(197, 139), kGray);  // the minus, y = (135 + 144) / 2
        EXPECT_EQ(s.At(201, 139), kGray);
        EXPECT_EQ(s.At(202, 139), clWhite);
        EXPECT_EQ(s.At(199, 137), clWhite);  // no plus bar
        EXPECT_EQ(s.At(204, 140), clBlack);   // shadow from the box's bottom edge down
        EXPECT_EQ(s.At(204, 143), clBlack);
        EXPECT_EQ(s.At(200, 144), clBlack);
        EXPECT_EQ(s.At(197, 144), clBlack);
        // Above the box's bottom edge at y = 140 the button casts no shadow, and the box's own
        // fill shows right beside it.
        EXPECT_EQ(s.At(204, 138), clYellow);
    }
    Find(h->GetItems(), "R")->Collapse(false);
    // Collapsed, R is centred alone: box (170, 135, 230, 165), button (195, 160, 204, 169).
    TShot s(h.Control, "paint_plus");
    // The plus adds an upright from y = 162 to 166, centred on the bar at (160 + 169) / 2 = 164.
    EXPECT_EQ(s.At(199, 162), kGray);
    EXPECT_EQ(s.At(199, 166), kGray);
    EXPECT_EQ(s.At(197, 164), kGray);
    EXPECT_EQ(s.At(199, 167), clWhite);
    // Leaves have no button.
    Find(h->GetItems(), "R")->Expand(false);
    h->SetShowButtons(false);
    TShot none(h.Control, "paint_no_buttons");
    EXPECT_EQ(none.At(195, 135), clYellow);
    // With the button on, this point lies under its face. Without it, the line down to the
    // children has to begin at the box itself, or a gap would show here.
    EXPECT_EQ(none.At(200, 142), clBlue);  // the stub starts at the box
}

// Each level's bar runs half a vertical gap above its boxes: y = 160 - 10 = 150 over the children
// and 110 - 10 = 100 over R. A stub joins every box to its bar.
TEST(TreePaint, StubsBarsAndTheRootLine) {
    struct TCase {
        const char* Name;
        bool ShowButtons, ShowRoot;
        std::vector<std::pair<TPoint, TColor>> Pixels;
    };
    const TCase cases[] = {
        {"with buttons",
         true,
         true,
         {{{200, 105}, clBlue},   // above R, up to the root line's height
          {{200, 100}, clBlue},
          {{200, 99}, kWhite},
          {{200, 145}, clBlue},   // below R's button
          {{200, 150}, clBlue},
          {{120, 150}, clBlue},   // the bar over the children, centre to centre
          {{279, 150}, clBlue},
          {{281, 150}, kWhite},
          {{119, 150}, kWhite},
          {{120, 155}, clBlue},   // A's stub up to the bar
          {{120, 160}, clBlue}}},
        {"without buttons", false, true, {{{200, 141}, clBlue}, {{200, 144}, clBlue}}},
        {"without the root", true, false, {{{200, 105}, kWhite}, {{200, 109}, kWhite}, {{120, 155}, clBlue}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new chart for each case, so no setting carries over from the one before.
        auto h = Chart();
        h->SetShowButtons(c.ShowButtons);
        h->SetShowRoot(c.ShowRoot);
        TShot s(h.Control, std::string("paint_lines_") + c.Name);
        for (const auto& [p, color] : c.Pixels) EXPECT_EQ(s.At(p.X, p.Y), color) << p.X << "," << p.Y;
    }
    // The root line joins the roots' stubs at VS / 2 above them.
    auto h = HostTree(400, 300, "R S");
    TShot s(h.Control, "paint_root_line");
    // Two roots have their centres at 130 + 30 = 160 and 210 + 30 = 240, and their line lies at y
    // = 135 - 10 = 125.
    EXPECT_EQ(s.At(160, 125), clBlue);
    EXPECT_EQ(s.At(239, 125), clBlue);
    EXPECT_EQ(s.At(200, 125), clBlue);
    EXPECT_EQ(s.At(241, 125), kWhite);
    EXPECT_EQ(s.At(159, 125), kWhite);
    h->SetShowLines(false);
    // With lines off nothing blue may be left anywhere in the client, which covers stubs and bars
    // as well as the root line.
    EXPECT_EQ(TShot(h.Control, "paint_no_lines").Count(clBlue, TRect(0, 0, 400, 300)), 0);
}

TEST(TreePaint, DottedLinesLeaveGapsOfTheBackground) {
    auto h = Chart();
    h->SetLineStyle(psDot);
    h->SetLineColor(clPurple);
    TShot s(h.Control, "paint_dotted");
    // The bar is 280 - 120 = 160 pixels long. The bounds accept a pattern with roughly half of
    // them lit, without fixing its exact phase.
    const int lit = s.Count(clPurple, TRect(120, 150, 280, 151));
    EXPECT_GT(lit, 60);
    EXPECT_LT(lit, 100);
    // Lit pixels and white ones must add up to the full length, so a gap cannot show any third
    // colour.
    EXPECT_EQ(s.Count(clPurple, TRect(120, 150, 280, 151)) + s.Count(kWhite, TRect(120, 150, 280, 151)), 160);
    // A leaf's stub: gaps show the white background, not the leaf's yellow.
    EXPECT_EQ(s.Count(clYellow, TRect(120, 150, 121, 160)), 0);
}

// ---------------------------------------------------------------- images

TEST(TreePaint, ImagesSitInTheLowerCornerOfEitherSide) {
    auto h = Chart();
    h->SetImages(SolidImages(h.Form.get(), clGreen));
    TQXTreeNode* a = Find(h->GetItems(), "A");
    a->SetImageIndex(0);
    Find(h->GetItems(), "B")->SetImageIndex(7);  // not in the list: nothing
    {
        TShot s(h.Control, "paint_image_left");
        EXPECT_EQ(s.Count(clGreen, TRect(95, 169, 111, 185)), 256);
        // The count over the whole client equals that of the one image, so B drew nothing for its
        // index and A drew no second copy.
        EXPECT_EQ(s.Count(clGreen, TRect(0, 0, 400, 300)), 256);
    }
    h->SetNodeImageSide(nisRight);
    TShot s(h.Control, "paint_image_right");
    EXPECT_EQ(s.Count(clGreen, TRect(129, 169, 145, 185)), 256);
    EXPECT_EQ(s.Count(clGreen, TRect(0, 0, 400, 300)), 256);
}

TEST(TreePaint, ImageListsAreFollowedAndForgotten) {
    auto h = Chart();
    TImageList* list = SolidImages(h.Form.get(), clGreen);
    h->SetImages(list);
    Find(h->GetItems(), "A")->SetImageIndex(0);
    TShot(h.Control, "paint_list");
    int paints = 0;
    // The handler is called once for each node drawn and so counts the redraw: R, A, B and C make
    // 4. Setting the handler must not repaint by itself, or the count would be higher.
    h->SetOnGetImageIndex([&](TObject*, TQXTreeNode*) { ++paints; });
    TBitmap red(16, 16);
    red.GetCanvas()->GetBrush()->SetColor(clRed);
    red.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
    list->Replace(0, &red);  // a change refreshes the chart at once
    EXPECT_EQ(paints, 4);
    // Freeing the list while the chart still refers to it must clear the chart's Images, so that
    // the next paint does not reach for a deleted object.
    FreeObject(list);
    EXPECT_EQ(h->GetImages(), nullptr);
    TShot s(h.Control, "paint_list_gone");
    EXPECT_EQ(s.Count(clRed, TRect(0, 0, 400, 300)), 0);
    // The handler holds a reference to paints, which is destroyed before h at the end of the test.
    // A paint during the form's teardown would otherwise write to a dead variable.
    h->SetOnGetImageIndex(nullptr);
}

// ---------------------------------------------------------------- custom drawing

TEST(TreePaint, CustomDrawingReplacesTheBoxButNotTheButtonOrLines) {
    auto h = Chart();
    std::vector<std::string> drawn;
    h->SetOnDrawNode([&](TObject* Sender, TQXTreeNode* N, const TRect& R) {
        drawn.push_back(N->GetText());
        TCanvas* c = static_cast<TQXTreeView*>(Sender)->GetCanvas();
        c->GetBrush()->SetColor(clGreen);
        c->GetPen()->SetColor(clGreen);
        c->Ellipse(R);
    });
    EXPECT_EQ(TShot(h.Control, "paint_custom_default").At(172, 187), clYellow);  // DefaultDrawing still on
    EXPECT_TRUE(drawn.empty());
    h->SetDefaultDrawing(false);  // repaints at once
    EXPECT_EQ(drawn, (std::vector<std::string>{"R", "A", "B", "C"}));
    // Cleared because the setter has already caused a full paint; the next expectation is about
    // the shot alone.
    drawn.clear();
    TShot s(h.Control, "paint_custom");
    EXPECT_EQ(drawn, (std::vector<std::string>{"R", "A", "B", "C"}));
    EXPECT_EQ(s.At(200, 125), clGreen);     // the ellipse
    EXPECT_EQ(s.At(171, 111), kWhite);      // its corner: no box
    EXPECT_EQ(s.At(231, 120), kWhite);      // no shadow
    EXPECT_EQ(s.At(195, 136), kGray);       // R's button
    EXPECT_EQ(s.At(120, 155), clBlue);      // A's stub
    EXPECT_EQ(s.Count(clYellow, TRect(0, 0, 400, 300)), 0);
    h->SetOnDrawNode(nullptr);
    // With DefaultDrawing off and no handler set, the chart falls back to its standard boxes
    // instead of leaving the nodes blank.
    EXPECT_EQ(TShot(h.Control, "paint_custom_none").At(172, 187), clYellow);
}

// An exception from a handler travels out through the paint to the caller. The paints after it
// must be complete again, which is checked for both kinds of handler.
TEST(TreePaint, HandlerErrorsInAPaintLeaveTheChartUsable) {
    auto h = Chart();
    bool fail = true;
    h->SetOnGetImageIndex([&](TObject*, TQXTreeNode* N) {
        // Fails at B, the third node in the drawing order, so the paint is broken off with part of
        // the chart already drawn.
        if (fail && N->GetText() == "B") throw EQXTreeViewError("image");
    });
    EXPECT_THROW(Grab(h.Control), EQXTreeViewError);
    fail = false;
    EXPECT_EQ(TShot(h.Control, "paint_after_error").At(172, 187), clYellow);
    h->SetOnGetImageIndex(nullptr);
    h->SetDefaultDrawing(false);
    h->SetOnDrawNode([&](TObject*, TQXTreeNode*, const TRect&) { throw EQXTreeViewError("draw"); });
    EXPECT_THROW(Grab(h.Control), EQXTreeViewError);
    h->SetOnDrawNode(nullptr);
    TShot s(h.Control, "paint_after_draw_error");
    EXPECT_EQ(s.At(172, 187), clYellow);
    // A corner far from the nodes shows that the background is painted in full again after the
    // error.
    EXPECT_EQ(s.At(5, 5), kWhite);
}

// The handler deletes the very node it is called for, so the walk in progress must not go on using
// A after the call.
TEST(TreePaint, AHandlerDeletingNodesDuringAPaint) {
    auto h = Chart();
    h->SetOnGetImageIndex([&](TObject*, TQXTreeNode* N) {
        if (N->GetText() == "A") N->Delete();
    });
    TShot(h.Control, "paint_deleting");
    h->SetOnGetImageIndex(nullptr);
    EXPECT_EQ(Outline(h->GetItems()), "R(B C)");
    Pump();
    TShot s(h.Control, "paint_after_deleting");
    // Two children remain, 60 + 20 + 60 = 140 wide, so B moves to (400 - 140) / 2 = 130.
    EXPECT_EQ(Find(h->GetItems(), "B")->DisplayRect(false).Left, 130);
}

// ---------------------------------------------------------------- redraw counts

TEST(TreePaint, SettersRedrawOneNodeInsertNoneAndUpdatesOneRefresh) {
    auto h = Chart();
    std::vector<std::string> drawn;
    // Records names rather than a count, since a redraw of the wrong node would give the right
    // number.
    h->SetOnGetImageIndex([&](TObject*, TQXTreeNode* N) { drawn.push_back(N->GetText()); });
    TShot(h.Control, "paint_counts");
    EXPECT_EQ(drawn.size(), 4u);
    TQXTreeNodes* nodes = h->GetItems();
    struct TCase {
        const char* Name;
        std::function<void()> Do;
        std::vector<std::string> Drawn;
    };
    const TCase cases[] = {
        {"text", [&] { Find(nodes, "A")->SetText("A2"); }, {"A2"}},
        {"same text", [&] { Find(nodes, "A2")->SetText("A2"); }, {}},
        {"image index", [&] { Find(nodes, "B")->SetImageIndex(3); }, {"B"}},
        {"colour", [&] { Find(nodes, "B")->SetColor(clGreen); }, {"B"}},
        {"hidden node", [&] { nodes->AddChild(Find(nodes, "C"), "D")->SetText("D2"); }, {"C"}},
        {"insert", [&] { nodes->Insert(Find(nodes, "B"), "N"); }, {}},
        {"add refreshes", [&] { nodes->Add(Find(nodes, "B"), "M"); }, {"R", "A2", "N", "B", "C", "M"}},
        {"update", [&] {
             // Three changes that would each draw something on their own end in a single pass at
             // EndUpdate. The list includes D2, as C is expanded within the bracket.
             nodes->BeginUpdate();
             Find(nodes, "A2")->SetText("A3");
             nodes->Add(nullptr, "S");
             Find(nodes, "C")->Expand(false);
             nodes->EndUpdate();
         },
         {"R", "A3", "N", "B", "C", "D2", "M", "S"}},
        {"setting", [&] { h->SetNodeColor(clAqua); }, {"R", "A3", "N", "B", "C", "D2", "M", "S"}},
        {"same setting", [&] { h->SetNodeColor(clAqua); }, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        drawn.clear();
        c.Do();
        EXPECT_EQ(drawn, c.Drawn);
    }
    h->SetOnGetImageIndex(nullptr);
}

// A recursive expand or collapse outside an update bracket repaints once at
// its end, not once for each node it changes; one that changes nothing does
// not repaint.
TEST(TreePaint, RecursiveExpansionRepaintsOnceAtTheEnd) {
    auto h = HostTree(400, 300, "R(A(B C) D(E)) S(T)");
    TShot(h.Control, "paint_expand_once");
    TQXTreeNodes* nodes = h->GetItems();
    std::vector<std::string> drawn;
    h->SetOnGetImageIndex([&](TObject*, TQXTreeNode* N) { drawn.push_back(N->GetText()); });
    struct TCase {
        const char* Name;
        std::function<void()> Do;
        std::vector<std::string> Drawn;
    };
    const TCase cases[] = {
        {"expand", [&] { Find(nodes, "R")->Expand(true); }, {"R", "A", "B", "C", "D", "E", "S"}},
        {"expand again", [&] { Find(nodes, "R")->Expand(true); }, {}},
        {"collapse", [&] { Find(nodes, "R")->Collapse(true); }, {"R", "S"}},
        {"full expand", [&] { h->FullExpand(); }, {"R", "A", "B", "C", "D", "E", "S", "T"}},
        {"full collapse", [&] { h->FullCollapse(); }, {"R", "S"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        drawn.clear();
        c.Do();
        EXPECT_EQ(drawn, c.Drawn);
    }
    // The boxes of the one repaint are those of a fresh layout.
    Find(nodes, "R")->Expand(true);
    // Keeps E's box as the repaint at the end of the expansion left it, to compare with a full
    // paint after Invalidate. A walk that laid the chart out too early would leave a different
    // box.
    const TRect box = Find(nodes, "E")->DisplayRect(false);
    h->Invalidate();
    TShot(h.Control, "paint_expand_once_again");
    EXPECT_EQ(Find(nodes, "E")->DisplayRect(false), box);
    // A handler's error stops the walk; what did change is painted later.
    h->FullCollapse();
    // Raises once the walk reaches A. R is open by then, so A and D are drawn below, but B, C and
    // E are not among the drawn nodes.
    h->SetOnExpanded([](TObject*, TQXTreeNode* N) {
        if (N->GetText() == "A") throw EQXTreeViewError("expanded");
    });
    // The error must reach the caller of Expand and not be swallowed by the walk.
    EXPECT_EQ(Message([&] { Find(nodes, "R")->Expand(true); }), "expanded");
    h->SetOnExpanded(nullptr);
    drawn.clear();
    TShot(h.Control, "paint_expand_error");
    EXPECT_EQ(drawn, (std::vector<std::string>{"R", "A", "D", "S"}));
    h->SetOnGetImageIndex(nullptr);
}

// A paint clipped to a strip draws there what a whole paint draws, whichever
// part of a node (box, shadow, image, button, stub, bar) meets the strip,
// and still asks about every node.
TEST(TreePaint, AClippedPaintDrawsItsStripAsAWholePaintDoes) {
    auto h = Chart();
    h->SetImages(SolidImages(h.Form.get(), clGreen));
    Find(h->GetItems(), "A")->SetImageIndex(0);
    TShot whole(h.Control, "paint_clip_whole");
    std::vector<std::string> asked;
    h->SetOnGetImageIndex([&](TObject*, TQXTreeNode* N) { asked.push_back(N->GetText()); });
    const TRect strips[] = {
        {95, 175, 100, 180},   // inside A's image
        {231, 112, 233, 139},  // R's shadow
        {192, 140, 208, 146},  // R's button below its box
        {260, 149, 300, 152},  // the bar's right end
        {119, 153, 122, 158},  // A's stub
        {0, 0, 40, 40},        // nothing
    };
    for (const TRect& strip : strips) {
        SCOPED_TRACE(testing::Message() << strip.Left << "," << strip.Top);
        // The bitmap has the size of the client, so the same coordinates name the same point in it
        // and in the whole shot.
        TBitmap b(400, 300);
        b.GetCanvas()->GetBrush()->SetColor(kWhite);
        b.GetCanvas()->FillRect(TRect(0, 0, 400, 300));
        IntersectClipRect(b.GetCanvas(), strip.Left, strip.Top, strip.Right, strip.Bottom);
        asked.clear();
        h->PaintOn(b.GetCanvas());
        // With a handler set, all four nodes are asked for their image even when the strip touches
        // none of them.
        EXPECT_EQ(asked, (std::vector<std::string>{"R", "A", "B", "C"}));
        int differ = 0;
        for (int y = strip.Top; y < strip.Bottom; ++y)
            for (int x = strip.Left; x < strip.Right; ++x) differ += b.GetPixel(x, y) != whole.At(x, y);
        EXPECT_EQ(differ, 0);
        // Each strip but the last holds some of the drawing.
        EXPECT_EQ(whole.Count(kWhite, strip) == strip.Width() * strip.Height(), strip.Left == 0);
        if (differ) SavePng(&b, "paint_clip_strip");
    }
    h->SetOnGetImageIndex(nullptr);
}

// ---------------------------------------------------------------- the kept layout

namespace {

// 100 expanded roots of 99 children each: 10,000 nodes, of which a 640 x 480
// client shows a few dozen.
THosted<TQXTreeView> WideChart() {
    auto h = HostTree(640, 480);
    TQXTreeNodes* nodes = h->GetItems();
    nodes->BeginUpdate();
    for (int r = 0; r < 100; ++r) {
        TQXTreeNode* root = nodes->AddChild(nullptr, "Root " + std::to_string(r));
        for (int c = 0; c < 99; ++c) nodes->AddChild(root, "Child " + std::to_string(c));
        root->Expand(false);
    }
    nodes->EndUpdate();
    return h;
}

// Paints the chart on a fresh white bitmap with the clip set first. What lies outside Clip stays
// white, so two renders of the same area can be compared over the whole bitmap.
std::unique_ptr<TBitmap> Render(TQXTreeView* Tree, const TRect& Clip) {
    auto b = std::make_unique<TBitmap>(640, 480);
    b->GetCanvas()->GetBrush()->SetColor(kWhite);
    b->GetCanvas()->FillRect(TRect(0, 0, 640, 480));
    IntersectClipRect(b->GetCanvas(), Clip.Left, Clip.Top, Clip.Right, Clip.Bottom);
    Tree->PaintOn(b->GetCanvas());
    return b;
}

}  // namespace

// A paint that nobody can hear leaves out the nodes whose drawing misses the
// painted area; the pixels are those of the paint that draws every node, as
// one that an OnGetImageIndex handler hears does.
TEST(TreePaint, LeavingOutUnseenNodesKeepsEveryPixel) {
    auto h = WideChart();
    TQXTreeNodes* nodes = h->GetItems();
    struct TCase {
        const char* Name;
        std::function<void()> Set;
    } cases[] = {
        {"at the start", [] {}},
        {"scrolled across", [&] { h->GetHorzScrollBar()->SetPosition(400000); }},
        {"scrolled down a little", [&] { h->GetVertScrollBar()->SetPosition(15); }},
        {"images, a drawn-node handler that keeps the default drawing",
         [&] {
             h->SetImages(SolidImages(h.Form.get(), clGreen));
             // Gives -1, no image, to nodes with an even index and 0 to those with an odd one, so
             // both kinds stand next to each other.
             for (TQXTreeNode* n = nodes->GetFirstNode(); n; n = n->GetNext()) n->SetImageIndex(n->GetIndex() % 2 - 1);
             // DefaultDrawing is on, so this handler must never run; if it does, the test fails.
             // Merely having it set must not change the pixels either.
             h->SetOnDrawNode([](TObject*, TQXTreeNode*, const TRect&) { ADD_FAILURE() << "not custom drawn"; });
         }},
        {"simple boxes, dotted lines, images on the right",
         [&] {
             h->SetNodeStyle(nsSimple);
             h->SetLineStyle(psDot);
             h->SetNodeImageSide(nisRight);
         }},
        {"the selection", [&] { h->SetSelected(Find(nodes, "Root 50")); }},
    };
    // The whole client, a block inside it, a column 6 pixels wide and a row 4 pixels high. The
    // narrow ones cut through boxes and lines.
    const TRect areas[] = {{0, 0, 640, 480}, {100, 40, 300, 120}, {317, 0, 323, 480}, {0, 60, 640, 64}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Changes add up from case to case: the images set in one are still there when the boxes
        // turn simple and when the selection is made.
        c.Set();
        Pump();
        int drawn = 0;
        for (const TRect& area : areas) {
            SCOPED_TRACE(testing::Message() << area.Left << "," << area.Top);
            auto skipping = Render(h.Control, area);
            // An empty handler is enough to make the chart go through every node, since it cannot
            // know that the handler ignores the calls. It is removed again at once, so that the
            // next area starts with the skipping paint.
            h->SetOnGetImageIndex([](TObject*, TQXTreeNode*) {});
            auto walking = Render(h.Control, area);
            h->SetOnGetImageIndex(nullptr);
            int differ = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    differ += skipping->GetPixel(x, y) != walking->GetPixel(x, y);
                    drawn += walking->GetPixel(x, y) != kWhite;
                }
            EXPECT_EQ(differ, 0);
            if (differ) {
                SavePng(skipping.get(), "paint_skipping");
                SavePng(walking.get(), "paint_walking");
            }
        }
        // Guards against a pass by emptiness: two blank renders would also be equal. The count
        // runs over the four areas together, as a single one may miss the drawing.
        EXPECT_GT(drawn, 0);
    }
}

namespace {

// Hears the image index of every node drawn, as a derived chart may.
class TListeningTree : public TQXTreeView {
public:
    using TQXTreeView::TQXTreeView;
    std::vector<std::string> Heard;
protected:
    void GetImageIndex(TQXTreeNode* Node) override {
        Heard.push_back(Node->GetText());
        TQXTreeView::GetImageIndex(Node);
    }
};

// Makes nodes that draw themselves their own way.
std::vector<std::string>* gOwnDrawn = nullptr;
class TOwnNode : public TQXTreeNode {
public:
    using TQXTreeNode::TQXTreeNode;
    // Notes the name before drawing, then draws as usual, so only the fact of the call is added.
    void Draw() override {
        if (gOwnDrawn) gOwnDrawn->push_back(GetText());
        TQXTreeNode::Draw();
    }
};
// Replaces the factory method through which the chart makes its nodes, so Build fills it with
// TOwnNode objects without knowing of them.
class TOwnNodesTree : public TQXTreeView {
public:
    using TQXTreeView::TQXTreeView;
protected:
    TQXTreeNode* CreateNode() override { return new TOwnNode(GetItems()); }
};

}  // namespace

// Whoever can hear the drawing (an image index handler, a drawn-node handler
// that replaces the box, a derived chart, nodes of a derived class) hears
// every visible node in the walk's order on every paint, as the chart goes
// on keeping its layout between the paints.
TEST(TreePaint, EveryoneWhoCanHearTheDrawingHearsEveryVisibleNode) {
    enum TListener { lImageIndex, lDrawNode, lDerivedChart, lOwnNodes };
    for (TListener listener : {lImageIndex, lDrawNode, lDerivedChart, lOwnNodes}) {
        SCOPED_TRACE(int(listener));
        THosted<TQXTreeView> h;
        TListeningTree* derived = nullptr;
        // The host of the derived type is taken apart: the form moves into h, which keeps the
        // control alive, and Control becomes a base pointer. The derived pointer is kept aside to
        // reach Heard.
        if (listener == lDerivedChart) {
            auto d = Host<TListeningTree>(400, 300);
            derived = d.Control;
            h.Form = std::move(d.Form);
            h.Control = derived;
        } else if (listener == lOwnNodes) {
            auto d = Host<TOwnNodesTree>(400, 300);
            h.Form = std::move(d.Form);
            h.Control = d.Control;
        } else {
            h = HostTree(400, 300);
        }
        // 60 children under R, most beyond the client; D hidden under C.
        std::string outline = "R(";
        for (int i = 0; i < 60; ++i) outline += "N" + std::to_string(i) + " ";
        outline += "C(D)) S";
        // The nodes are built only now, after the chart exists, so that all four variants share
        // one outline and the chart of TOwnNode makes them through its own CreateNode.
        Build(h->GetItems(), outline);
        Find(h->GetItems(), "R")->Expand(false);
        // R, N0 to N59, C and S: 63 names in drawing order. D is left out because C stays
        // collapsed.
        std::vector<std::string> expected{"R"};
        for (int i = 0; i < 60; ++i) expected.push_back("N" + std::to_string(i));
        expected.push_back("C");
        expected.push_back("S");
        std::vector<std::string> heard;
        switch (listener) {
        case lImageIndex: h->SetOnGetImageIndex([&](TObject*, TQXTreeNode* N) { heard.push_back(N->GetText()); }); break;
        case lDrawNode:
            // Without this the draw handler would not be called at all, as it runs only in place
            // of the default box.
            h->SetDefaultDrawing(false);
            h->SetOnDrawNode([&](TObject*, TQXTreeNode* N, const TRect&) { heard.push_back(N->GetText()); });
            break;
        case lDerivedChart: break;
        case lOwnNodes: gOwnDrawn = &heard; break;
        }
        for (int paint = 0; paint < 2; ++paint) {
            heard.clear();
            if (derived) derived->Heard.clear();
            TShot(h.Control, "paint_heard");
            // The derived chart keeps its own list, while the other three ways write to heard.
            EXPECT_EQ(derived ? derived->Heard : heard, expected) << "paint " << paint;
        }
        // A paint of a small area is heard the same way.
        heard.clear();
        if (derived) derived->Heard.clear();
        // A 10 x 10 corner meets hardly any of the chart, yet the same 63 names are expected,
        // since skipping is allowed only when nobody listens.
        Render(h.Control, TRect(0, 0, 10, 10));
        EXPECT_EQ(derived ? derived->Heard : heard, expected);
        // Reset before heard is destroyed at the end of this pass, or a later draw of a TOwnNode
        // would write through a dangling pointer.
        gOwnDrawn = nullptr;
    }
}

// The layout a paint keeps is the one a fresh layout gives, after whatever
// changed since: the boxes, the drawing's size and offsets, and the hit tests.
TEST(TreeLayout, AKeptLayoutIsTheOneAFreshLayoutGives) {
    auto h = HostTree(400, 300, "R(A B(C D) E) F(G)");
    TQXTreeNodes* nodes = h->GetItems();
    Find(nodes, "R")->Expand(false);
    // Five numbers for the drawing, then four for each node. GetNext also visits nodes under a
    // collapsed parent, so the boxes that hidden nodes hold on to are compared as well.
    auto snapshot = [&] {
        std::vector<int32_t> v{h->GetTreeWidth(), h->GetTreeHeight(), h->GetXOffset(), h->GetYOffset(),
                               h->GetMaxLevel()};
        for (TQXTreeNode* n = nodes->GetFirstNode(); n; n = n->GetNext()) {
            const TRect r = n->DisplayRect(false);
            v.insert(v.end(), {r.Left, r.Top, r.Right, r.Bottom});
        }
        return v;
    };
    struct TCase {
        const char* Name;
        std::function<void()> Change;
    } cases[] = {
        {"nothing", [] {}},
        {"an expansion", [&] { Find(nodes, "B")->Expand(false); }},
        {"a collapse", [&] { Find(nodes, "R")->Collapse(false); }},
        {"a setting", [&] { h->SetHorzSpacing(35); }},
        {"the client size", [&] { h->SetClientSize(300, 250); }},
        {"a wider drawing, scrolled across", [&] {
             // The client is 300 wide by now. With gaps of 35 the drawing takes 150 + 35 + 335 +
             // 35 + 150 + 35 + 150 = 890, where 335 is B's subtree, so there is room to scroll to
             // 120.
             Find(nodes, "R")->Expand(true);
             h->SetNodeWidth(150);
             Pump();
             h->GetHorzScrollBar()->SetPosition(120);
         }},
        {"scrolled back a little", [&] { h->GetHorzScrollBar()->SetPosition(40); }},
        {"a taller drawing, scrolled down", [&] {
             // Three levels with gaps of 150 are 3 * 30 + 2 * 150 = 390 high, more than the 250 of
             // the client, so the chart can scroll down too.
             h->SetVertSpacing(150);
             Pump();
             h->GetVertScrollBar()->SetPosition(90);
         }},
        {"scrolled up without a paint between", [&] {
             h->GetVertScrollBar()->SetPosition(60);
             h->GetHorzScrollBar()->SetPosition(70);
         }},
        {"a node added", [&] { nodes->AddChild(Find(nodes, "E"), "H"); Find(nodes, "E")->Expand(false); }},
        {"a node deleted", [&] { Find(nodes, "A")->Delete(); }},
        {"the text", [&] { Find(nodes, "F")->SetText("Longer"); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Change();
        Pump();
        h->Repaint();
        const std::vector<int32_t> kept = snapshot();
        std::vector<std::pair<TQXTreeNode*, TRect>> boxes;
        // Goes through the visible nodes only, since a hidden node's old box may lie where another
        // node is now drawn and the hit test would rightly find that one.
        for (TQXTreeNode* n = nodes->GetFirstNode(); n; n = n->GetNextVisible()) boxes.push_back({n, n->DisplayRect(false)});
        for (const auto& [node, box] : boxes) {
            // One pixel in from the corner is certain to be inside the box. Boxes scrolled out of
            // the client are tested too, so the hit test must work beyond its edges.
            EXPECT_EQ(h->GetNodeAt(box.Left + 1, box.Top + 1), node) << node->GetText();
            EXPECT_TRUE(h->GetHitTestInfoAt(box.Left + 1, box.Top + 1).Contains(htOnItem));
        }
        EXPECT_EQ(h->GetNodeAt(-5, -5), nullptr);
        // These two calls lay the chart out again from the nodes. The result has to match the kept
        // snapshot in every number, the boxes of hidden nodes included.
        h->CalcSubTreesPos();
        h->CalcDisplayRect();
        EXPECT_EQ(kept, snapshot());
    }
}

// ---------------------------------------------------------------- printing

TEST(TreePrint, FramesCentresAndRestoresTheSettings) {
    auto h = Chart();
    // Printing uses a font height of its own, here -20. Both the old height and the link to the
    // parent's font must be back afterwards.
    h->SetParentFont(true);
    const int32_t fontHeight = h->GetFont()->GetHeight();
    TBitmap page(1300, 1100);
    // Lime is used by nothing in the chart, so any drawing outside the frame would show.
    page.GetCanvas()->GetBrush()->SetColor(clLime);
    page.GetCanvas()->FillRect(TRect(0, 0, 1300, 1100));
    h->PrintTo(page.GetCanvas(), 100, 100, 1000, 800, 60, 30, 20, 20, 5, -20);
    const TColor frame = ColorToRGB(clBtnShadow);
    for (int y : {100, 500, 899}) {
        EXPECT_EQ(page.GetPixel(100, y), frame) << y;
        EXPECT_EQ(page.GetPixel(1099, y), frame) << y;
    }
    for (int x : {100, 600, 1099}) {
        EXPECT_EQ(page.GetPixel(x, 100), frame) << x;
        EXPECT_EQ(page.GetPixel(x, 899), frame) << x;
    }
    EXPECT_EQ(page.GetPixel(99, 500), clLime);
    EXPECT_EQ(page.GetPixel(1100, 500), clLime);
    EXPECT_EQ(page.GetPixel(600, 99), clLime);
    EXPECT_EQ(page.GetPixel(600, 900), clLime);
    EXPECT_EQ(page.GetPixel(101, 101), kWhite);    // the inner area takes Color
    EXPECT_EQ(page.GetPixel(1098, 898), kWhite);
    // Centred: the drawing's 220 x 80 sits in the middle of the page.
    int left = 2000, right = -1, top = 2000, bottom = -1;
    for (int y = 101; y < 899; ++y)
        for (int x = 101; x < 1099; ++x)
            if (page.GetPixel(x, y) != kWhite) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // The tolerance leaves room for the shadow, which widens the drawing to the right only.
    EXPECT_NEAR((left + right) / 2.0, 600, 2);
    EXPECT_NEAR(left, 101 + 390, 1);
    // The drawing's 80 rows start at (800 - 80) / 2 = 360 within the page, and the stub above R
    // rises another 20 / 2 = 10.
    EXPECT_EQ(top, 101 + 360 - 10);  // the root's stub
    EXPECT_EQ(h->GetNodeWidth(), 60);
    EXPECT_EQ(h->GetFont()->GetHeight(), fontHeight);
    EXPECT_TRUE(h->GetParentFont());
    if (testing::Test::HasFailure()) SavePng(&page, "print_page");
}

// The values passed to PrintTo all differ from the chart's own, so a property that is not restored
// after the exception shows up by its number: a node width of 99 instead of 70, for example.
TEST(TreePrint, ValuesComeBackWhenCustomDrawingRaises) {
    auto h = Chart();
    h->SetNodeWidth(70);
    h->SetButtonSize(6);
    h->GetFont()->SetHeight(-13);
    h->SetDefaultDrawing(false);
    // Noted in the handler just before it raises, to show that the print's font was really in
    // force and had to be put back.
    int32_t printedHeight = 0;
    h->SetOnDrawNode([&](TObject* Sender, TQXTreeNode*, const TRect&) {
        printedHeight = static_cast<TQXTreeView*>(Sender)->GetCanvas()->GetFont()->GetHeight();
        throw EQXTreeViewError("draw");
    });
    TBitmap page(500, 400);
    EXPECT_THROW(h->PrintTo(page.GetCanvas(), 10, 10, 400, 300, 99, 44, 33, 22, 11, -30), EQXTreeViewError);
    EXPECT_EQ(printedHeight, -30);
    EXPECT_EQ(h->GetNodeWidth(), 70);
    EXPECT_EQ(h->GetNodeHeight(), 30);
    EXPECT_EQ(h->GetHorzSpacing(), 20);
    EXPECT_EQ(h->GetVertSpacing(), 20);
    EXPECT_EQ(h->GetButtonSize(), 6);
    EXPECT_EQ(h->GetFont()->GetHeight(), -13);
    // The chart was given its own font height above, so ParentFont was already off before the
    // print and must not be switched on by the restoring.
    EXPECT_FALSE(h->GetParentFont());
    EXPECT_FALSE(h->GetPrinting());
    // The page's canvas has its own origin and clipping back.
    page.GetCanvas()->GetBrush()->SetColor(clRed);
    // (0, 0) lies outside the printed area, which starts at (10, 10). The fill reaches it only if
    // both the shift of the origin and the clipping are gone.
    page.GetCanvas()->FillRect(TRect(0, 0, 1, 1));
    EXPECT_EQ(page.GetPixel(0, 0), clRed);
    EXPECT_EQ(page.GetCanvas()->GetClipRect(), TRect(0, 0, 500, 400));
    h->SetOnDrawNode(nullptr);
}

// A width or height of zero or less must leave the page untouched, and the smallest areas consist
// of their frame alone: 1 x 1 gives one pixel, 2 x 2 gives four.
TEST(TreePrint, EmptyOrNegativeAreasDrawNothingAndTheScreenComesBack) {
    auto h = Chart();
    TBitmap page(100, 100);
    // Counts the pixels that are no longer white. The page is filled white again before every
    // case, so the count belongs to that print alone.
    auto inked = [&] {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) n += page.GetPixel(x, y) != clWhite;
        return n;
    };
    struct TCase {
        int W, H, Inked;
    };
    // One or two pixels are all frame.
    for (TCase c : {TCase{0, 0, 0}, TCase{-50, 40, 0}, TCase{40, -1, 0}, TCase{1, 1, 1}, TCase{2, 2, 4}}) {
        page.GetCanvas()->GetBrush()->SetColor(clWhite);
        page.GetCanvas()->FillRect(TRect(0, 0, 100, 100));
        h->PrintTo(page.GetCanvas(), 10, 10, c.W, c.H, 60, 30, 20, 20, 5, -11);
        EXPECT_EQ(inked(), c.Inked) << c.W << "x" << c.H;
    }
    // Printing into such areas must not spoil the layout on the screen: B is back in its usual
    // place.
    EXPECT_EQ(TShot(h.Control, "print_then_screen").At(172, 187), clYellow);
}

TEST(TreePrint, OntoThePdfPrinterAsOnePage) {
    TempDir dir;
    auto h = Chart();
    TPrinter* printer = Printer();
    printer->SetOutputFileName(dir.File("tree.pdf"));
    printer->BeginDoc();
    h->PrintTo(printer->GetCanvas(), 100, 100, printer->GetPageWidth() - 200, printer->GetPageHeight() - 200, 300,
               150, 100, 100, 25, -60);
    // The document is read only after EndDoc has finished it.
    printer->EndDoc();
    std::ifstream f(dir.File("tree.pdf"), std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_GT(pdf.size(), 100u);
    int pages = 0;
    // "/Type /Page" is also the beginning of "/Type /Pages", the entry of the page tree. Comparing
    // 12 characters tells them apart, so only real pages are counted.
    for (size_t p = pdf.find("/Type /Page"); p != std::string::npos; p = pdf.find("/Type /Page", p + 1))
        pages += pdf.compare(p, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 1);
}

// ---------------------------------------------------------------- window and embedding

TEST(TreeWindow, BorderTabStopAndRecreatedWindows) {
    // The 404 pixels of width are the 400 of the client and an edge of 2 on either side. The steps
    // below turn the edge off in two ways, by the 3-D look and by the border style, and the client
    // grows to 404 both times.
    auto h = Chart();
    EXPECT_TRUE(h->GetTabStop());
    EXPECT_EQ(h->GetColor(), clWindow);
    EXPECT_FALSE(h->GetParentColor());
    EXPECT_EQ(h->GetClientWidth(), 400);
    EXPECT_EQ(h->GetWidth(), 404);  // a sunken client edge
    h->SetCtl3D(false);
    EXPECT_EQ(h->GetClientWidth(), 404);  // single without 3-D look: no border at all
    h->SetCtl3D(true);
    h->SetBorderStyle(bsNone);
    EXPECT_EQ(h->GetClientWidth(), 404);
    h->SetBorderStyle(bsSingle);
    EXPECT_EQ(h->GetClientWidth(), 400);
    h->SetColor(clAqua);
    EXPECT_EQ(TShot(h.Control, "window_colour").At(5, 5), clAqua);
}

TEST(TreeWindow, EmbeddedInAQtLayoutItCentresOnResize) {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    // Without margins the chart fills the host exactly, so 404 x 304 outside leaves a client of
    // 400 x 300 within the edge.
    layout->setContentsMargins(0, 0, 0, 0);
    // The chart has no owner, so TOwned holds it. It is declared after the host and therefore
    // released before it.
    TOwned<TQXTreeView> tree(new TQXTreeView(nullptr));
    Build(tree->GetItems(), "R(A B C)");
    Find(tree->GetItems(), "R")->Expand(false);
    layout->addWidget(static_cast<QWidget*>(tree->NativeWidget()));
    host.resize(404, 304);
    host.show();
    // The new size reaches the chart through Qt's events, so they are processed before the shot;
    // the same is done after the second resize.
    QApplication::processEvents();
    TShot(tree.get(), "embedded_small");
    EXPECT_EQ(tree->GetXOffset(), 90);
    host.resize(604, 304);
    QApplication::processEvents();
    TShot s(tree.get(), "embedded_large");
    // The client is now 600 wide: (600 - 220) / 2 = 190. A starts at that offset, so (192, 187) is
    // inside its box.
    EXPECT_EQ(tree->GetXOffset(), 190);
    EXPECT_EQ(s.At(192, 187), clYellow);
}

// A layout or paint that called itself once per level would go 100,000 calls deep here and could
// exhaust the stack.
TEST(TreeWindow, ADeepExpandedChainLaysOutAndPaints) {
    auto h = HostTree(400, 300);
    TQXTreeNode* leaf = BuildChain(h->GetItems(), 100000);
    // Opens the whole chain above the leaf, so every node in it takes part in the layout and the
    // deepest level shown is 99,999, counting from 0.
    leaf->MakeVisible();
    TShot s(h.Control, "deep_chain");
    EXPECT_EQ(h->GetMaxLevel(), 99999);
    // Each level takes 30 for its box and 20 for the gap, and the last has no gap below it:
    // 4,999,980 in all.
    EXPECT_EQ(h->GetTreeHeight(), 100000 * 50 - 20);
    EXPECT_EQ(s.At(200 - 28, 22), clYellow);
}
