// The tree chart demonstration program's main form, created headless.
#include "MainDemoForm.h"
#include "controltest.h"
#include "headless.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// Pixels read back from a grabbed picture are plain RGB values, so the symbolic window colour is
// resolved once here before it is compared with them.
const TColor kWhite = ColorToRGB(clWindow);

struct Demo {
    THeadlessDialogs Headless;
    TOwned<TMainDemo> Form;
    Demo() {
        Form.reset(CreateForm<TMainDemo>(nullptr));
        Form->Show();
    }
    TQXTreeView* Tree() const { return Form->TreeView; }
    // Walks the nodes in GetNext order, which also passes through collapsed ones, and returns the
    // first match. An unknown text gives nullptr, and the tests dereference the result unchecked,
    // so a node must exist before it is asked for.
    TQXTreeNode* Node(const std::string& Text) const {
        for (TQXTreeNode* n = Tree()->GetItems()->GetFirstNode(); n; n = n->GetNext())
            if (n->GetText() == Text) return n;
        return nullptr;
    }
};

// Goes through the Qt widget so that the form's own click handling runs. The cast is unchecked: it
// relies on the native widget being a QPushButton.
void Click(TButton* b) { static_cast<QPushButton*>(b->NativeWidget())->click(); }
// Flips the box rather than setting it, so the result depends on its present state and a second
// call undoes the first.
void Toggle(TCheckBox* c) { static_cast<QCheckBox*>(c->NativeWidget())->click(); }

// The user picks Color from the list: the entry above it, then one down.
void Pick(TColorComboBox* Combo, TColor Color) {
    // Stays -1 when the list lacks the colour.
    int index = -1;
    for (int i = 0; i < Combo->GetItems()->Count(); ++i)
        if (Combo->GetColor(i) == Color) index = i;
    // Refuses both a missing colour (-1) and the first entry (0), which has no entry above it to
    // start from. A failed ASSERT leaves only this function, so the caller carries on.
    ASSERT_GT(index, 0);
    // For a colour at index 5 this selects 4, and the Down key then moves to 5. The choice thus
    // arrives by keyboard and not by a direct assignment.
    Combo->SetItemIndex(index - 1);
    Combo->SetFocus();
    InputKey(Combo, VK_DOWN);
    ASSERT_EQ(Combo->GetValue(), Color);
}

// Integer division rounds an odd sum down for the positive coordinates used here: edges 10 and 51
// give 30.
TPoint Centre(const TRect& R) { return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }

}  // namespace

TEST(TreeViewDemo, TheFormFileBuildsTheWindowAndItsNodes) {
    Demo d;
    TMainDemo* f = d.Form.get();
    EXPECT_EQ(f->GetCaption(), "QXTreeView Demo - tree chart component");
    EXPECT_EQ(f->GetWidth(), 577);
    EXPECT_EQ(f->GetHeight(), 512);
    EXPECT_EQ(f->WebPanel->GetHeight(), 41);
    EXPECT_EQ(f->PropertiesPanel->GetWidth(), 357);
    EXPECT_EQ(f->RichEdit1->GetHeight(), 93);
    EXPECT_TRUE(f->RichEdit1->GetReadOnly());
    EXPECT_EQ(d.Tree()->GetWidth(), 212);
    EXPECT_EQ(d.Tree()->GetHeight(), 351);
    EXPECT_EQ(d.Tree()->GetImages(), f->TreeImageList);
    EXPECT_EQ(f->TreeImageList->GetCount(), 3);
    EXPECT_TRUE(f->Label11->GetFont()->GetStyle().Contains(fsUnderline));
    EXPECT_EQ(f->TreeFontDialog->GetFont()->GetName(), "MS Sans Serif");
    EXPECT_EQ(f->TreeFontDialog->GetFont()->GetHeight(), -11);

    // Item1(Item2 Item3(Item4 Item5)), with their images, all collapsed.
    struct TExpect {
        const char* Text;
        const char* Parent;
        int Image;
    };
    // Listed in GetNext order, parents before children. An empty Parent marks a root, and images 0
    // to 2 index the three pictures counted above, while -1 stands for none.
    const TExpect nodes[] = {
        {"Item1", "", 0}, {"Item2", "Item1", 1}, {"Item3", "Item1", 2}, {"Item4", "Item3", 0}, {"Item5", "Item3", -1},
    };
    // Stops here on a wrong count, since the loop below visits just as many nodes as the table has
    // rows and would not notice an extra one.
    ASSERT_EQ(d.Tree()->GetItems()->GetCount(), 5);
    TQXTreeNode* n = d.Tree()->GetItems()->GetFirstNode();
    for (const TExpect& e : nodes) {
        SCOPED_TRACE(e.Text);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->GetText(), e.Text);
        EXPECT_EQ(n->GetParent() ? n->GetParent()->GetText() : "", e.Parent);
        EXPECT_EQ(n->GetImageIndex(), e.Image);
        EXPECT_FALSE(n->GetExpanded());
        n = n->GetNext();
    }

    // The window shows Item1 alone, as a box with a plus button below it.
    const std::unique_ptr<TBitmap> shot = Grab(d.Tree());
    const TRect box = d.Node("Item1")->DisplayRect(false);
    // Sampled near the top right corner, as the node image sits on the left at the start and the
    // label lies further in.
    EXPECT_EQ(shot->GetPixel(box.Right - 3, box.Top + 3), clYellow);
    // Its parent is collapsed, so the node exists in the list but has no box on show.
    EXPECT_FALSE(d.Node("Item2")->GetIsVisible());
    const TRect button = d.Node("Item1")->ButtonRect();
    const TPoint c = Centre(button);
    // A minus has the bar but no upright, so this pixel is what tells a collapsed node's button
    // from an expanded one's.
    EXPECT_EQ(shot->GetPixel(c.X, button.Top + 2), clGray);  // the plus's upright
    EXPECT_EQ(shot->GetPixel(button.Left + 2, c.Y), clGray);  // and its bar
}

// Every start value in the form file is the tree's own, so nothing the
// handlers ignored while the form was read is lost.
TEST(TreeViewDemo, ControlsStartAtTheTreesValues) {
    Demo d;
    TMainDemo* f = d.Form.get();
    TQXTreeView* t = d.Tree();
    EXPECT_EQ(f->NodeWidthTrackBar->GetPosition(), t->GetNodeWidth());
    EXPECT_EQ(f->NodeHeightTrackBar->GetPosition(), t->GetNodeHeight());
    EXPECT_EQ(f->VertSpacingTrackBar->GetPosition(), t->GetVertSpacing());
    EXPECT_EQ(f->HorzSpacingTrackBar->GetPosition(), t->GetHorzSpacing());
    EXPECT_EQ(f->ButtonSizeTrackBar->GetPosition(), t->GetButtonSize());
    // Despite the control's name, a checked box means default drawing is on; clearing it is what
    // switches to custom drawing.
    EXPECT_EQ(f->CustomDrawingCheckBox->GetChecked(), t->GetDefaultDrawing());
    EXPECT_EQ(f->ShowButtonsCheckBox->GetChecked(), t->GetShowButtons());
    EXPECT_EQ(f->ShowLinesCheckBox->GetChecked(), t->GetShowLines());
    EXPECT_EQ(f->ShowRootCheckBox->GetChecked(), t->GetShowRoot());
    EXPECT_EQ(f->NodeStyleRadioGroup->GetItemIndex(), 1);
    EXPECT_EQ(t->GetNodeStyle(), nsShadowed);
    EXPECT_EQ(f->ImageSideRadioGroup->GetItemIndex(), 0);
    EXPECT_EQ(t->GetNodeImageSide(), nisLeft);
    EXPECT_EQ(f->LineStyleRadioGroup->GetItemIndex(), 0);
    EXPECT_EQ(t->GetLineStyle(), psSolid);
    EXPECT_EQ(f->NodeColorComboBox->GetValue(), t->GetNodeColor());
    EXPECT_EQ(f->NodePenColorComboBox->GetValue(), t->GetNodePenColor());
    // Either side may be a symbolic system colour while the other is its RGB value, so both are
    // resolved before comparing.
    EXPECT_EQ(ColorToRGB(f->TreeColorComboBox->GetValue()), ColorToRGB(t->GetColor()));
    EXPECT_EQ(f->LineColorComboBox->GetValue(), t->GetLineColor());
    struct TRange {
        TTrackBar* Bar;
        int Min, Max;
    };
    // Positions set elsewhere in these tests stay within these limits, some right on them, such as
    // width 20 and 100 or button size 8.
    for (const TRange& r : {TRange{f->NodeWidthTrackBar, 20, 100}, TRange{f->NodeHeightTrackBar, 10, 50},
                            TRange{f->VertSpacingTrackBar, 10, 30}, TRange{f->HorzSpacingTrackBar, 10, 30},
                            TRange{f->ButtonSizeTrackBar, 2, 8}}) {
        EXPECT_EQ(r.Bar->GetMin(), r.Min) << r.Bar->GetName();
        EXPECT_EQ(r.Bar->GetMax(), r.Max) << r.Bar->GetName();
    }
}

// All cases share one form and run in table order, so each starts from what the one before left
// behind. Moving or removing a row can change what a later row proves.
TEST(TreeViewDemo, EachControlSetsItsProperty) {
    Demo d;
    TMainDemo* f = d.Form.get();
    TQXTreeView* t = d.Tree();
    TFont font;
    font.SetName("DejaVu Serif");
    font.SetHeight(-15);
    font.SetStyle({fsBold});
    struct TCase {
        const char* Name;
        std::function<void()> Act;
        std::function<bool()> Check;
    };
    // Order matters in several rows. "simple" comes before "shadow" because the group starts at
    // index 1, and setting 1 first would change nothing. "no item" expects index -1 to leave the
    // psDashDotDot of the row above in place, and "font cancelled" expects the font chosen just
    // before it. The lambdas capture by reference, so f, t and font must outlive the table.
    const TCase cases[] = {
        {"default drawing", [&] { Toggle(f->CustomDrawingCheckBox); }, [&] { return !t->GetDefaultDrawing(); }},
        {"buttons", [&] { Toggle(f->ShowButtonsCheckBox); }, [&] { return !t->GetShowButtons(); }},
        {"lines", [&] { Toggle(f->ShowLinesCheckBox); }, [&] { return !t->GetShowLines(); }},
        {"root", [&] { Toggle(f->ShowRootCheckBox); }, [&] { return !t->GetShowRoot(); }},
        {"root again", [&] { Toggle(f->ShowRootCheckBox); }, [&] { return t->GetShowRoot(); }},
        {"simple", [&] { f->NodeStyleRadioGroup->SetItemIndex(0); }, [&] { return t->GetNodeStyle() == nsSimple; }},
        {"shadow", [&] { f->NodeStyleRadioGroup->SetItemIndex(1); }, [&] { return t->GetNodeStyle() == nsShadowed; }},
        {"right", [&] { f->ImageSideRadioGroup->SetItemIndex(1); }, [&] { return t->GetNodeImageSide() == nisRight; }},
        {"left", [&] { f->ImageSideRadioGroup->SetItemIndex(0); }, [&] { return t->GetNodeImageSide() == nisLeft; }},
        {"dash", [&] { f->LineStyleRadioGroup->SetItemIndex(1); }, [&] { return t->GetLineStyle() == psDash; }},
        {"dot", [&] { f->LineStyleRadioGroup->SetItemIndex(2); }, [&] { return t->GetLineStyle() == psDot; }},
        {"dash dot", [&] { f->LineStyleRadioGroup->SetItemIndex(3); }, [&] { return t->GetLineStyle() == psDashDot; }},
        {"dash dot dot", [&] { f->LineStyleRadioGroup->SetItemIndex(4); },
         [&] { return t->GetLineStyle() == psDashDotDot; }},
        {"no item", [&] { f->LineStyleRadioGroup->SetItemIndex(-1); },
         [&] { return t->GetLineStyle() == psDashDotDot; }},
        {"solid", [&] { f->LineStyleRadioGroup->SetItemIndex(0); }, [&] { return t->GetLineStyle() == psSolid; }},
        {"width", [&] { f->NodeWidthTrackBar->SetPosition(85); }, [&] { return t->GetNodeWidth() == 85; }},
        {"height", [&] { f->NodeHeightTrackBar->SetPosition(12); }, [&] { return t->GetNodeHeight() == 12; }},
        {"vertical", [&] { f->VertSpacingTrackBar->SetPosition(30); }, [&] { return t->GetVertSpacing() == 30; }},
        {"horizontal", [&] { f->HorzSpacingTrackBar->SetPosition(11); }, [&] { return t->GetHorzSpacing() == 11; }},
        {"button size", [&] { f->ButtonSizeTrackBar->SetPosition(8); }, [&] { return t->GetButtonSize() == 8; }},
        {"node colour", [&] { Pick(f->NodeColorComboBox, clAqua); }, [&] { return t->GetNodeColor() == clAqua; }},
        {"pen colour", [&] { Pick(f->NodePenColorComboBox, clMaroon); },
         [&] { return t->GetNodePenColor() == clMaroon; }},
        {"tree colour", [&] { Pick(f->TreeColorComboBox, clSilver); }, [&] { return t->GetColor() == clSilver; }},
        {"line colour", [&] { Pick(f->LineColorComboBox, clRed); }, [&] { return t->GetLineColor() == clRed; }},
        {"font",
         [&] {
             // The answer is queued before the click, because the click itself opens the dialog
             // and needs the answer waiting.
             TDialogAnswers::PushFont(font);
             Click(f->SetTreeFontButton);
         },
         [&] {
             return t->GetFont()->GetName() == "DejaVu Serif" && t->GetFont()->GetHeight() == -15 &&
                    t->GetFont()->GetStyle().Contains(fsBold);
         }},
        {"font cancelled",
         [&] {
             // Cancelling must leave the tree with the font from the previous case.
             TDialogAnswers::PushCancel();
             Click(f->SetTreeFontButton);
         },
         [&] { return t->GetFont()->GetName() == "DejaVu Serif"; }},
    };
    for (const TCase& c : cases) {
        c.Act();
        // EXPECT keeps the loop going after a failure, and the name tells which row it was. Later
        // rows may then start from an unexpected state.
        EXPECT_TRUE(c.Check()) << c.Name;
    }
}

TEST(TreeViewDemo, CustomDrawingByLevelAroundWhichTheTreeStillDrawsButtonsAndLines) {
    Demo d;
    TMainDemo* f = d.Form.get();
    TQXTreeView* t = d.Tree();
    f->NodeWidthTrackBar->SetPosition(40);  // the opened chart fits the window
    // Item1 is level 0, Item2 and Item3 level 1, Item4 and Item5 level 2. Adding the node before
    // FullExpand lets the expansion open Item4 as well.
    t->GetItems()->AddChild(d.Node("Item4"), "Deep");  // level 3: its label alone
    t->FullExpand();
    // Item5 shares Item4's level, so its red against Item4's olive shows that selection overrides
    // the level's colour.
    t->SetSelected(d.Node("Item5"));
    f->SetTreeFontButton->SetFocus();  // the selection shows red without the focus too
    ASSERT_FALSE(t->Focused());
    Toggle(f->CustomDrawingCheckBox);
    ASSERT_FALSE(t->GetDefaultDrawing());
    // Inside the shape above the label, and in the box's corner.
    struct TExpect {
        const char* Text;
        TColor Inside, Corner;
    };
    // The two samples together tell the shapes apart: a rectangle fills the corner too, while an
    // ellipse or a diamond leaves it in the background colour.
    const TExpect expected[] = {
        {"Item1", clYellow, kWhite},  // an ellipse
        {"Item2", clGreen, clGreen},  // a rectangle
        {"Item3", clGreen, clGreen},
        {"Item4", clOlive, kWhite},   // a diamond
        {"Item5", clRed, kWhite},     // selected
        {"Deep", kWhite, kWhite},     // no shape
    };
    {
        const std::unique_ptr<TBitmap> shot = Grab(t);
        for (const TExpect& e : expected) {
            SCOPED_TRACE(e.Text);
            const TRect r = d.Node(e.Text)->DisplayRect(false);
            EXPECT_EQ(shot->GetPixel(Centre(r).X, r.Top + 4), e.Inside);
            EXPECT_EQ(shot->GetPixel(r.Left + 2, r.Top + 2), e.Corner);
        }
        // The tree's own button below Item1 and the stubs above the children.
        const TRect button = d.Node("Item1")->ButtonRect();
        // The left edge at mid-height belongs to the button's outline, so this holds whether the
        // button shows a plus or a minus.
        EXPECT_EQ(shot->GetPixel(button.Left, Centre(button).Y), clGray);
        for (const char* child : {"Item2", "Item3", "Item4", "Item5", "Deep"}) {
            const TRect r = d.Node(child)->DisplayRect(false);
            // The vertical spacing is at least 10, the track bar's minimum, so three pixels above
            // a child still falls in the gap where its line comes down.
            EXPECT_EQ(shot->GetPixel(Centre(r).X, r.Top - 3), clBlue) << child;
        }
    }
    {
        // Without buttons Deep follows Item4's olive diamond straight away:
        // its label leaves the background be.
        Toggle(f->ShowButtonsCheckBox);
        // A fresh picture is needed, and the rectangle is asked for again, because hiding the
        // buttons changes where the nodes lie.
        const std::unique_ptr<TBitmap> shot = Grab(t);
        const TRect deep = d.Node("Deep")->DisplayRect(false);
        int coloured = 0;
        for (int y = deep.Top; y < deep.Bottom; ++y)
            for (int x = deep.Left; x < deep.Right; ++x) {
                const TColor p = shot->GetPixel(x, y);
                // Adds one for a pixel in any of the four shape colours, so one stray pixel from a
                // neighbouring shape is enough to fail.
                coloured += p == clOlive || p == clRed || p == clGreen || p == clYellow;
            }
        EXPECT_EQ(coloured, 0);
        Toggle(f->ShowButtonsCheckBox);
    }
    // Second toggle, back to default drawing. Both corners sampled below were white under custom
    // drawing and must now be filled by the plain box.
    Toggle(f->CustomDrawingCheckBox);
    const std::unique_ptr<TBitmap> shot = Grab(t);
    for (const char* text : {"Item1", "Item4"}) {
        const TRect r = d.Node(text)->DisplayRect(false);
        EXPECT_EQ(shot->GetPixel(r.Left + 2, r.Top + 2), clYellow) << text;
    }
}

TEST(TreeViewDemo, AWiderNodeWidensEveryBoxAndTheTreeStaysCentred) {
    Demo d;
    TMainDemo* f = d.Form.get();
    TQXTreeView* t = d.Tree();
    f->NodeWidthTrackBar->SetPosition(100);
    // The picture itself is dropped; grabbing makes the tree paint, so the rectangle is read after
    // it was drawn at the new width.
    Grab(t);
    const TRect r = d.Node("Item1")->DisplayRect(false);
    EXPECT_EQ(r.Width(), 100);
    // Compares the left margin with the right one. An odd remainder cannot be split evenly, hence
    // the tolerance: 101 spare pixels give 50 and 51.
    EXPECT_NEAR(r.Left, t->GetClientWidth() - r.Right, 1);
    // Opened, the wider chart no longer fits and scrolls; each box stays 100 wide.
    d.Node("Item1")->Expand(false);
    // The bar already stands at 100, so setting that again would change nothing. Going through 20
    // makes the widening happen with the chart open.
    f->NodeWidthTrackBar->SetPosition(20);
    f->NodeWidthTrackBar->SetPosition(100);
    Grab(t);
    // Item2 and Item3 side by side need 200 pixels plus a gap of at least 10, in a control 212
    // wide overall.
    for (const char* text : {"Item1", "Item2", "Item3"}) EXPECT_EQ(d.Node(text)->DisplayRect(false).Width(), 100);
    EXPECT_TRUE(t->GetHorzScrollBar()->GetVisible());
}

TEST(TreeViewDemo, DotDrawsTheConnectorLinesDotted) {
    Demo d;
    TMainDemo* f = d.Form.get();
    TQXTreeView* t = d.Tree();
    d.Node("Item1")->Expand(false);
    // Index 2 is psDot.
    f->LineStyleRadioGroup->SetItemIndex(2);
    const std::unique_ptr<TBitmap> shot = Grab(t);
    // The bar over Item2 and Item3, half the vertical spacing below Item1.
    const int y = d.Node("Item1")->DisplayRect(false).Bottom + t->GetVertSpacing() / 2;
    // The bar is read between the two children's centres, where their own stubs meet it.
    const int from = Centre(d.Node("Item2")->DisplayRect(false)).X, to = Centre(d.Node("Item3")->DisplayRect(false)).X;
    int lit = 0, changes = 0;
    for (int x = from; x < to; ++x) {
        const TColor p = shot->GetPixel(x, y);
        // Only pure line or background colour may occur, with no blended shades, so that counting
        // the blue pixels is exact.
        EXPECT_TRUE(p == clBlue || p == kWhite) << x;
        lit += p == clBlue;
        // The first pixel has no left neighbour in the range, so it is left out of the comparison.
        changes += x > from && p != shot->GetPixel(x - 1, y);
    }
    // For a bar of 80 pixels, 21 to 59 must be blue and the colour must change more than 10 times.
    // A solid line fails with 80 blue and no changes, a missing one with 0 blue. A single
    // half-length stroke passes the blue count but not the changes.
    EXPECT_GT(lit, (to - from) / 4);
    EXPECT_LT(lit, (to - from) * 3 / 4);
    EXPECT_GT(changes, (to - from) / 8);
}

TEST(TreeViewDemo, HintsAreShownWithTheirTexts) {
    Demo d;
    TMainDemo* f = d.Form.get();
    const std::pair<TControl*, const char*> hints[] = {
        {f->CustomDrawingCheckBox,
         "Enable or diable default drawing on the tree.\r\nWith custom drawing you can get any look\r\nyou need."},
        {f->ShowButtonsCheckBox, "Show or hide the expanding buttons on the nodes"},
        {f->ShowLinesCheckBox, "Show or hide the line connecting nodes"},
        {f->ShowRootCheckBox, "Show or hide the line connecting root nodes"},
        {f->NodeStyleRadioGroup, "Change the style of the node"},
        {f->ImageSideRadioGroup, "Place the image on the node to the\r\nleft or to the right"},
        {f->LineStyleRadioGroup, "Change the style of the connecting\r\nlines between the tree nodes"},
    };
    for (const auto& [control, hint] : hints) {
        // Compared to the letter, line breaks included, so rewording a hint in the form file means
        // changing it here too.
        EXPECT_EQ(control->GetHint(), hint) << control->GetName();
        // The text alone is not enough: a control displays its hint only while ShowHint is on.
        EXPECT_TRUE(control->GetShowHint()) << control->GetName();
    }
}

// Whatever height the font dialog returns, the labels stay inside their boxes.
TEST(TreeViewDemo, AHugeFontIsDrawnClippedToTheBoxes) {
    Demo d;
    TMainDemo* f = d.Form.get();
    TQXTreeView* t = d.Tree();
    d.Node("Item1")->Expand(false);
    // Default drawing comes first because the form starts with it; the single toggle in the second
    // round then switches to custom drawing.
    for (bool custom : {false, true}) {
        SCOPED_TRACE(custom);
        if (custom) Toggle(f->CustomDrawingCheckBox);
        TFont font;
        // Taller than the whole tree, which is 351 high, so an unclipped label would spill out of
        // its box.
        font.SetHeight(-400);
        // Purple marks the text: the scan below counts each purple pixel as part of a label.
        font.SetColor(clPurple);
        TDialogAnswers::PushFont(font);
        Click(f->SetTreeFontButton);
        // The height must arrive unreduced, or the clipping would not be put to the test.
        ASSERT_EQ(t->GetFont()->GetHeight(), -400);
        const std::unique_ptr<TBitmap> shot = Grab(t);
        int outside = 0;
        for (int y = 0; y < shot->GetHeight(); ++y)
            for (int x = 0; x < shot->GetWidth(); ++x) {
                if (shot->GetPixel(x, y) != clPurple) continue;
                bool in = false;
                // Any visible node's box may hold the pixel. Hidden nodes are skipped, as they
                // have no box on screen to account for it.
                for (TQXTreeNode* n = t->GetItems()->GetFirstNode(); n; n = n->GetNext())
                    in = in || (n->GetIsVisible() && PtInRect(n->DisplayRect(false), TPoint(x, y)));
                outside += !in;
            }
        EXPECT_EQ(outside, 0);
    }
}

TEST(TreeViewDemo, ExportWritesThePictureTheExtensionNames) {
    Demo d;
    TempDir dir;
    for (const char* ext : {".svg", ".pdf", ".png"}) {
        SCOPED_TRACE(ext);
        const std::string file = dir.File(std::string("chart") + ext);
        TDialogAnswers::PushFileName(file);
        Click(d.Form->ExportButton);
        ASSERT_TRUE(std::filesystem::exists(file));
        // Binary mode keeps the bytes as written, which matters for the PNG signature.
        std::ifstream in(file, std::ios::binary);
        // Eight bytes cover the longest signature compared, and a shorter file leaves zeros behind
        // that cannot match.
        std::string head(8, '\0');
        in.read(head.data(), 8);
        // ext is a char pointer, so it is compared through std::string to match the characters and
        // not the addresses.
        const std::string magic = ext == std::string(".svg") ? "<?xml" : ext == std::string(".pdf") ? "%PDF" : "\x89PNG";
        EXPECT_EQ(head.substr(0, magic.size()), magic);
    }
    // An extension the export does not know must write no file and end in a message, which is why
    // the last entry of the dialog log is checked.
    TDialogAnswers::PushFileName(dir.File("chart.txt"));
    Click(d.Form->ExportButton);
    EXPECT_FALSE(std::filesystem::exists(dir.File("chart.txt")));
    EXPECT_EQ(TDialogAnswers::Log().back().Kind, "ShowMessage");
}
