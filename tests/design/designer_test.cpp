// The form designer: dropping, naming, selecting, the mouse of a designed
// form, and the modified notice.
#include "controltest.h"
#include "design/formdesigner.h"
#include "filer/filer.h"
#include "qxbar.h"
#include "stdctrls/menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A bare control with no behaviour of its own, so whatever happens to it in a test comes from the
// designer or from the editor registered for its class.
class TDesignPanel : public TCustomControl {
    QX_CLASS(TDesignPanel)
public:
    using TCustomControl::TCustomControl;
};

// A designed control that holds others.
class TDesignBox : public TCustomControl {
    QX_CLASS(TDesignBox)
public:
    explicit TDesignBox(TComponent* AOwner) : TCustomControl(AOwner) {
        // The style set is a local copy, so the added flag takes effect only once it is handed
        // back through SetControlStyle.
        TControlStyle s = GetControlStyle();
        s.Include(csAcceptsControls);
        SetControlStyle(s);
    }
};

// The tests never hold the TPanelEditor that runs, so it reports its calls here. TDesigned empties
// the log, which lets a test compare its whole content.
std::vector<std::string> gLog;

class TPanelEditor : public TComponentEditor {
public:
    using TComponentEditor::TComponentEditor;
    void Edit() override { gLog.push_back("edit " + GetComponent()->GetName()); }
    int GetVerbCount() override { return 3; }
    std::string GetVerb(int Index) override {
        // The bound must match this array and GetVerbCount. An index outside 0 to 2 gives an empty
        // string instead of reading past the end.
        const char* verbs[] = {"Do A", "-", "Do B"};
        return Index >= 0 && Index < 3 ? verbs[Index] : "";
    }
    void ExecuteVerb(int Index) override { gLog.push_back("verb " + std::to_string(Index)); }
};

// Form is declared before Designer because the designer is built on it. Members are destroyed in
// reverse, so the designer goes while its form still exists.
struct TDesigned {
    TOwned<TForm> Form = MakeTestForm(400, 300);
    TFormDesigner Designer{Form.get()};
    TDesigned() {
        Form->SetName("Form1");
        gLog.clear();
    }
};

}  // namespace

// Both macros stand outside the unnamed namespace, and their empty bodies add no properties to
// those of TCustomControl.
QX_PUBLISHED(TDesignPanel, TCustomControl) {}
QX_PUBLISHED(TDesignBox, TCustomControl) {}

TEST(FormDesigner, DroppedComponentsAreNamedAfterTheirClass) {
    TDesigned d;
    TComponent* a = d.Designer.CreateComponent("TQXBar", nullptr, Bounds(10, 10, 90, 200));
    TComponent* b = d.Designer.CreateComponent("TQXBar", nullptr, Bounds(110, 10, 90, 200));
    EXPECT_EQ(a->GetName(), "QXBar1");
    EXPECT_EQ(b->GetName(), "QXBar2");
    EXPECT_EQ(static_cast<TControl*>(a)->GetBoundsRect(), Bounds(10, 10, 90, 200));
    // A null parent in CreateComponent puts the new control on the form itself.
    EXPECT_EQ(static_cast<TControl*>(a)->GetParent(), d.Form.get());
    EXPECT_TRUE(a->IsDesigning());
    EXPECT_EQ(d.Designer.GetSelections(), std::vector<TPersistent*>{b});
    // Each of the two drops counts as one modification, and the second drop replaced the selection
    // instead of adding to it.
    EXPECT_EQ(d.Designer.GetModifiedCount(), 2);
    FreeObject(a);
    EXPECT_EQ(d.Designer.UniqueName("TQXBar"), "QXBar1");  // a freed name is free again
    EXPECT_THROW(d.Designer.CreateComponent("TNoSuchThing", nullptr, TRect()), EPackageError);
}

TEST(FormDesigner, ASelectedGroupNamesItselfThroughTheBar) {
    TDesigned d;
    auto* bar = static_cast<TQXBar*>(d.Designer.CreateComponent("TQXBar", nullptr, Bounds(10, 10, 90, 200)));
    bar->GetGroups()->Add("Inbox");
    d.Designer.SelectComponent(bar->GetGroups()->GetGroup(0));
    ASSERT_EQ(d.Designer.GetSelections().size(), 1u);
    // A group is no component with a name of its own, so its path is built from the bar's name,
    // the property and the index.
    EXPECT_EQ(d.Designer.GetSelections()[0]->GetNamePath(), "QXBar1.Groups[0]");
}

TEST(FormDesigner, APressOnABarsCaptionOpensItsGroupElsewhereItSelectsTheBar) {
    TDesigned d;
    auto* bar = static_cast<TQXBar*>(d.Designer.CreateComponent("TQXBar", nullptr, Bounds(10, 10, 90, 200)));
    // Without animation the open group and the caption positions can be checked straight after the
    // mouse events.
    bar->SetAnimationStyle(asNone);
    bar->GetGroups()->Add("G0")->GetItems()->Add("I0", 0);
    bar->GetGroups()->Add("G1");
    // Dropping the bar left it selected and counted as a change. Selecting the form and clearing
    // the count make the later checks show only what the press did.
    d.Designer.SelectComponent(d.Form.get());
    d.Designer.ResetModified();
    TRect caption = bar->GetGroups()->GetGroup(1)->GetCaptionRect();
    InputMouseMove(bar, caption.Left + 5, caption.Top + 5);
    InputMouseDown(bar, caption.Left + 5, caption.Top + 5);
    InputMouseUp(bar, caption.Left + 5, caption.Top + 5);
    EXPECT_EQ(bar->GetVisibleGroup(), 1);
    EXPECT_EQ(d.Designer.GetModifiedCount(), 1);
    EXPECT_EQ(d.Designer.GetSelections(), std::vector<TPersistent*>{d.Form.get()});  // the press was the bar's
    // A press on the open group selects the bar and moves nothing by itself.
    const int below = bar->GetGroups()->GetGroup(1)->GetCaptionRect().Bottom + 20;
    // The caption's rectangle was read again for this point, since opening the group can move it.
    // The point lies 20 below the caption, at half the bar's width of 90.
    InputMouseDown(bar, 45, below);
    InputMouseUp(bar, 45, below);
    EXPECT_EQ(d.Designer.GetSelections(), std::vector<TPersistent*>{bar});
    EXPECT_EQ(bar->GetBoundsRect(), Bounds(10, 10, 90, 200));
    EXPECT_EQ(d.Designer.GetModifiedCount(), 1);
}

TEST(FormDesigner, DraggingMovesDoubleClickEditsRightClickOffersTheVerbs) {
    RegisterComponentEditor<TDesignPanel>(ComponentEditor<TPanelEditor>());
    TDesigned d;
    auto* panel = static_cast<TDesignPanel*>(d.Designer.CreateComponent("TDesignPanel", nullptr, Bounds(20, 20, 80, 60)));
    d.Designer.ResetModified();
    int clicks = 0;
    panel->SetOnClick([&](TObject*) { ++clicks; });
    InputMouseMove(panel, 5, 5);
    InputMouseDown(panel, 5, 5);
    // The pointer travels 20 across and 30 down, so the panel's corner goes from 20, 20 to 40, 50
    // before snapping. 40 is already a multiple of 8, while 50 lies 2 from 48 and 6 from 56.
    InputMouseMove(panel, 25, 35, {ssLeft});
    InputMouseUp(panel, 25, 35);
    EXPECT_EQ(panel->GetBoundsRect(), Bounds(40, 48, 80, 60));  // 50 is nearer 48 on the grid
    EXPECT_EQ(d.Designer.GetModifiedCount(), 1);
    EXPECT_EQ(clicks, 0);  // nothing of the mouse reaches a designed control

    InputDblClick(panel, 10, 10);
    InputMouseUp(panel, 10, 10);
    EXPECT_EQ(gLog, std::vector<std::string>{"edit DesignPanel1"});

    std::vector<std::string> shown;
    // The hook plays the user: it records the captions offered and returns the last item as the
    // one chosen.
    TPopupMenu::SetPopupHook([&](TPopupMenu*, const std::vector<TMenuItem*>& Items) -> TMenuItem* {
        for (TMenuItem* i : Items) shown.push_back(i->GetCaption());
        return Items.back();
    });
    InputMouseDown(panel, 10, 10, mbRight);
    InputMouseUp(panel, 10, 10, mbRight);
    // The hook captures the local list by reference, so it must be removed before the test ends.
    TPopupMenu::SetPopupHook(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"Do A", "-", "Do B"}));
    // The separator counts as a verb, so "Do B" has index 2.
    EXPECT_EQ(gLog.back(), "verb 2");

    // Delete removes the selection.
    InputKey(panel, VK_DELETE);
    EXPECT_EQ(d.Form->FindComponent("DesignPanel1"), nullptr);
    EXPECT_EQ(d.Designer.GetSelections(), std::vector<TPersistent*>{d.Form.get()});
}

TEST(FormDesigner, TheGridDotsTheFormAtEveryStepAndCanBeHidden) {
    TDesigned d;
    d.Form->Show();
    // The form's colour may be a system colour, so both are turned into plain RGB before being
    // compared with pixels.
    const TColor dot = ColorToRGB(clBlack), face = ColorToRGB(d.Form->GetColor());
    // Every call grabs the form anew, so a pixel reflects the grid settings of that moment.
    auto at = [&](int X, int Y) { return Grab(d.Form.get())->GetPixel(X, Y); };
    struct TCase {
        int Step, X, Y;
        bool Dot;
    };
    // A dot needs both coordinates to be multiples of the step: 16, 24 fits a step of 8, but 16,
    // 20 does not. The point 24, 48 would carry a dot at step 8, so its absence at 16 shows that
    // the old grid is gone.
    const TCase cases[] = {{8, 0, 0, true}, {8, 16, 24, true}, {8, 17, 24, false}, {8, 16, 20, false},
                           {16, 32, 48, true}, {16, 24, 48, false}};
    for (const TCase& c : cases) {
        d.Designer.SetGridSize(c.Step);
        EXPECT_EQ(at(c.X, c.Y), c.Dot ? dot : face) << c.Step << " at " << c.X << ", " << c.Y;
    }
    d.Designer.SetShowGrid(false);
    // The step is still 16 from the last case, so 32, 48 would be a dot if the grid were shown.
    EXPECT_EQ(at(32, 48), face);
    d.Designer.SetShowGrid(true);
    EXPECT_EQ(at(32, 48), dot);
}

TEST(FormDesigner, AFormThatIsNotDesignedHasNoGrid) {
    TOwned<TForm> form = MakeTestForm(200, 100);
    form->Show();
    EXPECT_EQ(Grab(form.get())->GetPixel(16, 16), ColorToRGB(form->GetColor()));
}

TEST(FormDesigner, TabFromTheKeyboardOnADesignedFormStepsTheSelection) {
    TDesigned d;
    d.Form->Show();
    TComponent* a = d.Designer.CreateComponent("TQXBar", nullptr, Bounds(8, 8, 90, 200));
    TComponent* b = d.Designer.CreateComponent("TQXBar", nullptr, Bounds(110, 8, 90, 200));
    // The drop of the second bar left that one selected, so the first is selected again to give
    // Tab a known start.
    d.Designer.SelectComponent(a);
    InputKey(d.Form.get(), VK_TAB);
    EXPECT_TRUE(d.Designer.IsSelected(b));
    EXPECT_FALSE(d.Designer.IsSelected(a));
    InputKey(d.Form.get(), VK_TAB, {ssShift});
    EXPECT_TRUE(d.Designer.IsSelected(a));
}

TEST(FormDesigner, ReadingAFormIsNoModification) {
    auto form = TOwned<TForm>(CreateForm<TForm>(nullptr));
    TFormDesigner designer(form.get());
    auto* bar = new TQXBar(form.get());
    bar->SetAnimationStyle(asNone);
    bar->GetGroups()->Add("G0");
    bar->GetGroups()->Add("G1");
    bar->SetName("Bar1");
    bar->SetParent(form.get());
    bar->SetVisibleGroup(1);
    const std::string text = WriteComponentText(form.get());
    FreeObject(bar);
    designer.ResetModified();
    auto other = TOwned<TForm>(CreateForm<TForm>(nullptr));
    // The designer is attached before the text is read, so any change reported during reading
    // would be counted.
    TFormDesigner second(other.get());
    // Only the first line is replaced, giving the form a name; everything after the first newline,
    // the bar and its groups included, is kept.
    ReadComponentText(other.get(), "object Form2: TForm\n" + text.substr(text.find('\n') + 1));
    auto* read = static_cast<TQXBar*>(other->FindComponent("Bar1"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetVisibleGroup(), 1);
    EXPECT_EQ(second.GetModifiedCount(), 0);
}

// ---------------------------------------------------------------- the rubber band

TEST(FormDesigner, ARubberBandSelectsWhatItTouchesOnTheFormOrInsideAContainer) {
    TDesigned d;
    auto make = [&](const char* Class, TWinControl* Parent, int L, int T, int W, int H) {
        return static_cast<TControl*>(d.Designer.CreateComponent(Class, Parent, Bounds(L, T, W, H)));
    };
    TControl* a = make("TDesignPanel", nullptr, 10, 10, 40, 40);
    TControl* b = make("TDesignPanel", nullptr, 100, 10, 40, 40);
    auto* box = static_cast<TWinControl*>(make("TDesignBox", nullptr, 10, 100, 200, 150));
    // Positions are relative to the parent: this panel lies at 20, 110 on the form.
    TControl* inner1 = make("TDesignPanel", box, 10, 10, 30, 30);
    TControl* inner2 = make("TDesignPanel", box, 100, 10, 30, 30);
    // Points are relative to the control that gets the press. The left button is added to the
    // shift state only for the move made while it is held.
    auto band = [&](TControl* On, TPoint From, TPoint To, TShiftState Shift = {}) {
        InputMouseMove(On, From.X, From.Y, Shift);
        InputMouseDown(On, From.X, From.Y, mbLeft, Shift);
        InputMouseMove(On, To.X, To.Y, Shift + TShiftState{ssLeft});
        InputMouseUp(On, To.X, To.Y, mbLeft, Shift);
    };
    struct TCase {
        const char* Name;
        bool InBox;
        TPoint From, To;
        std::vector<TPersistent*> Selected;
    };
    // Touching is enough: the first band starts at 45, inside a panel that ends at 50, and stops
    // at 105, just past the other's left edge at 100. A band that touches nothing selects the form
    // or container it was drawn on.
    const std::vector<TCase> cases = {
        {"over both tops", false, TPoint(45, 5), TPoint(105, 20), {a, b}},
        {"dragged up and left", false, TPoint(120, 30), TPoint(5, 5), {a, b}},
        {"touching the box only", false, TPoint(300, 120), TPoint(205, 130), {box}},
        {"nothing", false, TPoint(300, 20), TPoint(380, 60), {d.Form.get()}},
        {"inside the box", true, TPoint(5, 5), TPoint(110, 20), {inner1, inner2}},
        {"inside the box, nothing", true, TPoint(150, 100), TPoint(190, 140), {box}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Ctrl is held inside the box because a plain drag on a designed control moves it.
        if (c.InBox) band(box, c.From, c.To, {ssCtrl});
        else band(d.Form.get(), c.From, c.To);
        EXPECT_EQ(d.Designer.GetSelections(), c.Selected);
        // Eight handles a selected control; the band itself is gone.
        const int controls = c.Selected[0] == d.Form.get() ? 0 : int(c.Selected.size());
        // The form's own children are the two panels and the box. Handles are added to the form
        // even for controls inside the box, so two selected inner panels give 3 + 16 = 19, and a
        // selected form gives 3.
        EXPECT_EQ(d.Form->ControlCount(), 3 + 8 * controls);
    }
    // A click on the form without a drag selects the form.
    band(d.Form.get(), TPoint(300, 20), TPoint(300, 20));
    // The last case left the box selected, so this result comes from the click.
    EXPECT_EQ(d.Designer.GetSelections(), std::vector<TPersistent*>{d.Form.get()});
}
