// The tree nodes editor and the tree chart's design-time editors, answered
// headless: the editor form is driven through its buttons, edits and chart
// while it runs modally, with a designer that records what it hears.
#include "QXTVDesignTime.h"
#include "QXTreeNodesEditorUnit.h"
#include "controltest.h"
#include "headless.h"
#include "quietdesigner.h"
#include "design/designintf.h"
#include "graphics/imagelist.h"
#include "qxtreeview.h"
#include "registration.h"
#include "stdctrls/dialogs.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// A component that is no chart and publishes a collection of nodes.
class TNodesHolder : public TComponent {
    QX_CLASS(TNodesHolder)
public:
    using TComponent::TComponent;
    // The pointer goes to a member of the holder, so it is valid only while the holder lives, and
    // the caller must not free it.
    TQXTreeNodes* GetNodes() { return &FNodes; }
private:
    // Held by value and tied to no chart, which lets the tests show that the property editor works
    // on a bare collection of nodes.
    TQXTreeNodes FNodes;
};

// Adds nothing to its base. It exists so a test can ask whether a class derived from the chart
// gets the same component editor.
class TMyTreeView : public TQXTreeView {
    QX_CLASS(TMyTreeView)
public:
    using TQXTreeView::TQXTreeView;
};

// The forest as lines: Level dots, then the text.
std::vector<std::string> Lines(TQXTreeNodes* Nodes) {
    std::vector<std::string> lines;
    // The walk goes through the whole forest depth first, children of collapsed nodes included. A
    // (B, C) and D become "A", ".B", ".C", "D". A node without text still gives a line: "." for a
    // child of a root, "" for a root.
    for (TQXTreeNode* n = Nodes->GetFirstNode(); n; n = n->GetNext())
        lines.push_back(std::string(size_t(n->GetLevel()), '.') + n->GetText());
    return lines;
}
using TLines = std::vector<std::string>;

// Hears the modified notices and what the edited nodes held at each.
class TRecordingDesigner : public TQuietDesigner {
public:
    // Not owned. It has to point at the edited nodes before the editor runs; while it is null each
    // notice is recorded as an empty list.
    TQXTreeNodes* Watched = nullptr;
    // One entry for each notice, so the size counts the notices and the content tells whether the
    // nodes had already been written when the notice came.
    std::vector<TLines> Heard;
    // The lines are copied during the call, so later changes to the nodes do not alter what was
    // heard.
    void Modified() override { Heard.push_back(Watched ? Lines(Watched) : TLines{}); }
};

struct TRegistered {
    // The registration sits in a constructor so that a static object can run it exactly once.
    TRegistered() { QXTVDesignTime::Register(); }
};

// Every test answers its dialogs headless and starts from the registered
// editors.
class TreeEditor : public testing::Test {
protected:
    // The function static is built by the first test that gets here and is shared by the later
    // ones, so the editors are registered once per process and not once per test.
    void SetUp() override { static TRegistered registered; }

    // Declared before the form, so it is constructed first and destroyed last, and covers the
    // whole life of the form and its chart.
    THeadlessDialogs Answers;
    // A chart on a form with A (B, C) and D, B with data of every kind.
    TOwned<TForm> Form = MakeTestForm(300, 200);
    // The initializer calls MakeTree, which uses Form, so this member must stay below Form. The
    // pointer is not owning: the chart is created with the form as its owner.
    TQXTreeView* Tree = MakeTree();
    TRecordingDesigner Designer;

    TQXTreeView* MakeTree() {
        auto* t = new TQXTreeView(Form.get());
        t->SetParent(Form.get());
        t->SetBounds(0, 0, 300, 200);
        TQXTreeNodes* items = t->GetItems();
        // A null first argument to Add makes a root, here and for D below. AddChild appends under
        // the given node, which gives the order A, B, C, D.
        TQXTreeNode* a = items->Add(nullptr, "A");
        TQXTreeNode* b = items->AddChild(a, "B");
        // The three values differ from those of a plain node (-1, an empty string and 0), so a
        // field that gets lost on the way through the editor shows up in a comparison.
        b->SetImageIndex(2);
        b->SetStringData("bee");
        b->SetIntData(7);
        items->AddChild(a, "C");
        items->Add(nullptr, "D");
        return t;
    }

    // Runs the component editor's Edit with Drive answering the form.
    void EditTree(TCustomQXTreeView* T, std::function<void(TQXTreeNodesEditor* E)> Drive) {
        // Set before Edit, because the designer may be told while the form is still open, as Apply
        // does.
        Designer.Watched = T->GetItems();
        // The answer is queued first, since Edit runs the form modally and returns only once it is
        // closed. Drive is captured by reference, which holds because the answer runs inside the
        // Edit call below.
        TDialogAnswers::PushModal([&](TCustomForm* F) {
            auto* e = dynamic_cast<TQXTreeNodesEditor*>(F);
            // A failed assertion leaves only this lambda, so Drive is not called with a null form.
            ASSERT_NE(e, nullptr);
            Drive(e);
        });
        // The editor is looked up through the registration instead of being constructed directly,
        // so each test that uses this helper also depends on the chart being registered.
        std::unique_ptr<TComponentEditor> editor = CreateComponentEditor(T, &Designer);
        ASSERT_NE(dynamic_cast<TQXTreeNodesComponentEditor*>(editor.get()), nullptr);
        editor->Edit();
    }
};

// What a user does: presses a button, types into an edit.
void Press(TButton* Button) { InputKey(Button, VK_SPACE, {}, " "); }
void Type(TEdit* Edit, const std::string& Text) {
    // The key code is the upper case character while the text keeps its case: 'b' is sent as key
    // 'B' with the text "b". The cast to uint8_t keeps toupper defined for characters with a
    // negative value. Each character is its own key press, so the edit passes through "B" on its
    // way to "Bo".
    for (char c : Text) InputKey(Edit, uint16_t(std::toupper(uint8_t(c))), {}, std::string(1, c));
}
// Replaces the whole text by typing over it.
void Retype(TEdit* Edit, const std::string& Text) {
    // With everything selected, the incoming text replaces the old one instead of being inserted
    // into it.
    Edit->SelectAll();
    // The whole text comes with a single key press, so a change handler sees "abc" and not "a",
    // "ab", "abc"; the tests that expect exactly one message depend on that. The key code is a
    // mere carrier. An empty Text inserts nothing, so clearing an edit also takes a Delete key.
    InputKey(Edit, 'A', {}, Text);
}
// Collects the texts of the message boxes in the order they were shown. File dialogs go into the
// same log and are filtered out by kind. The log keeps growing until a test clears it, so a caller
// that counts messages must clear it first.
std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (const TDialogRecord& r : TDialogAnswers::Log())
        if (r.Kind == "MessageDlg") shown.push_back(r.Text);
    return shown;
}
// Gives the first match in depth-first order, or null. The fixture's texts are distinct, so there
// the match is unambiguous.
TQXTreeNode* Find(TQXTreeNodes* Nodes, const std::string& Text) {
    for (TQXTreeNode* n = Nodes->GetFirstNode(); n; n = n->GetNext())
        if (n->GetText() == Text) return n;
    return nullptr;
}

}  // namespace

// Publishing the collection under the name "Nodes" is what lets GetPropInfo find it and a property
// editor be created for it.
QX_PUBLISHED(TNodesHolder, TComponent) { P.Object("Nodes", &TNodesHolder::GetNodes); }
QX_PUBLISHED(TMyTreeView, TQXTreeView) {}

// ---------------------------------------------------------------- the form

TEST_F(TreeEditor, TheFormComesFromItsFormFile) {
    // Created without an owner, so TOwned is what frees the form.
    TOwned<TQXTreeNodesEditor> e(CreateForm<TQXTreeNodesEditor>(nullptr));
    EXPECT_EQ(e->GetCaption(), "QXTreeNodesEditor");
    EXPECT_EQ(e->GetBoundsRect(), Bounds(200, 112, 456, 289));
    EXPECT_EQ(e->GetColor(), clBtnFace);
    EXPECT_EQ(e->GetFont()->GetName(), "MS Sans Serif");
    EXPECT_EQ(e->GetFont()->GetHeight(), -11);
    EXPECT_EQ(e->GetOwner(), nullptr);

    // Caption is compared with GetText, so for an edit it is the initial text and for a button or
    // panel its caption.
    struct TPlace {
        TControl* Control;
        TRect Bounds;
        const char* Caption;
        bool Enabled;
    };
    // The numbers fit together: the chart's width of 227 and the commands panel's 221 make the 448
    // of the buttons panel, which starts at 229, where both of them end. Positions are relative to
    // the parent, so the buttons start again near zero.
    const TPlace places[] = {
        {e->ButtonsPanel, Bounds(0, 229, 448, 33), "", true},
        {e->OKButton, Bounds(4, 4, 77, 25), "&OK", true},
        {e->CancelButton, Bounds(84, 4, 77, 25), "&Cancel", true},
        {e->ApplyButton, Bounds(164, 4, 77, 25), "&Apply", false},
        {e->CommandsPanel, Bounds(227, 0, 221, 229), "", true},
        {e->NewNodeButton, Bounds(8, 136, 77, 25), "New Node", true},
        {e->DeleteNodeButton, Bounds(92, 136, 77, 25), "Delete", false},
        {e->NewSubnodeButton, Bounds(8, 164, 77, 25), "New Subnode", true},
        {e->SaveToFileButton, Bounds(8, 196, 77, 25), "Save to file", true},
        {e->LoadFromFileButton, Bounds(92, 196, 77, 25), "Load from file", true},
        {e->GroupBox1, Bounds(8, 8, 205, 121), " Node properties ", true},
        {e->TextEdit, Bounds(40, 20, 153, 21), "", true},
        {e->ImageIndexSpinEdit, Bounds(76, 44, 117, 21), "-1", true},
        {e->StringDataEdit, Bounds(76, 68, 117, 21), "", true},
        {e->IntDataEdit, Bounds(76, 92, 117, 21), "", true},
        {e->TreeView, Bounds(0, 0, 227, 229), "", true},
    };
    for (const TPlace& p : places) {
        // Stops before the control is used; a control the form file did not connect would be null
        // here.
        ASSERT_NE(p.Control, nullptr);
        SCOPED_TRACE(p.Control->GetName());
        EXPECT_EQ(p.Control->GetBoundsRect(), p.Bounds);
        EXPECT_EQ(p.Control->GetText(), p.Caption);
        EXPECT_EQ(p.Control->GetEnabled(), p.Enabled);
    }
    const std::pair<TLabel*, const char*> labels[] = {{e->TextLabel, "Text:"},
                                                       {e->ImageIndexLabel, "Image Index:"},
                                                       {e->Label1, "String data:"},
                                                       {e->IntDataLabel, "Integer data:"}};
    for (auto [label, caption] : labels) {
        EXPECT_EQ(label->GetCaption(), caption);
        EXPECT_EQ(label->GetLeft(), 8);
        EXPECT_EQ(label->GetParent(), e->GroupBox1);
    }
    EXPECT_EQ(e->TextLabel->GetTop(), 24);
    EXPECT_EQ(e->IntDataLabel->GetTop(), 96);
    EXPECT_EQ(e->ButtonsPanel->GetAlign(), alBottom);
    EXPECT_EQ(e->CommandsPanel->GetAlign(), alRight);
    EXPECT_EQ(e->ButtonsPanel->GetBevelOuter(), bvNone);
    EXPECT_EQ(e->CommandsPanel->GetBevelOuter(), bvNone);
    EXPECT_EQ(e->OKButton->GetModalResult(), mrOk);
    EXPECT_EQ(e->CancelButton->GetModalResult(), mrCancel);
    EXPECT_TRUE(e->NewNodeButton->GetDefault());
    EXPECT_EQ(e->OpenDialog->GetTitle(), "Load tree from file");
    // The sets are compared whole, so an additional option fails the test as well as a missing
    // one.
    EXPECT_EQ(e->OpenDialog->GetOptions(),
              (TOpenOptions{ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing}));
    EXPECT_EQ(e->SaveDialog->GetTitle(), "Save tree to file");
    // The cast gives both list elements one type, which the braced list needs for its element type
    // to be deduced.
    for (TOpenDialog* d : {e->OpenDialog, static_cast<TOpenDialog*>(e->SaveDialog)})
        EXPECT_EQ(d->GetFilter(), "All Files (*.*)|*.*");
    // Creating the form connects it to nothing. Nodes and Designer are filled in by the editor
    // that opens it, before it is shown.
    EXPECT_EQ(e->Nodes, nullptr);
    EXPECT_EQ(e->Designer, nullptr);
    // The handlers are wired by the form file.
    for (TButton* b : {e->ApplyButton, e->NewNodeButton, e->DeleteNodeButton, e->NewSubnodeButton,
                       e->SaveToFileButton, e->LoadFromFileButton})
        EXPECT_TRUE(b->GetOnClick()) << b->GetName();
    for (TEdit* edit : {e->TextEdit, e->ImageIndexSpinEdit, e->StringDataEdit, e->IntDataEdit})
        EXPECT_TRUE(edit->GetOnChange()) << edit->GetName();
    EXPECT_TRUE(e->TreeView->GetOnChange());
    EXPECT_TRUE(e->TreeView->GetOnKeyDown());
    EXPECT_TRUE(e->TreeView->GetOnEdited());
    EXPECT_TRUE(e->GetOnDestroy());
    // Called directly so that its effect, taking the chart's change handler off, can be seen while
    // the form still exists.
    e->FormDestroy(e.get());
    EXPECT_FALSE(e->TreeView->GetOnChange());

    // The chart keeps every setting at its default.
    TQXTreeView fresh(nullptr);
    // Both charts are read through the property editors, so a published setting added later is
    // compared without any change here.
    std::vector<std::unique_ptr<TPropertyEditor>> mine = GetComponentProperties(nullptr, e->TreeView);
    std::vector<std::unique_ptr<TPropertyEditor>> theirs = GetComponentProperties(nullptr, &fresh);
    // The loop below uses one index for both lists, so they must have the same length.
    ASSERT_EQ(mine.size(), theirs.size());
    for (size_t i = 0; i < mine.size(); ++i) {
        const std::string name = mine[i]->GetName();
        // Left out are the settings the form has to change: placement, name and handlers. rfind
        // with position 0 is a prefix test, so "OnChange" is skipped.
        if (name == "Left" || name == "Top" || name == "Width" || name == "Height" || name == "Align" ||
            name == "TabOrder" || name.rfind("On", 0) == 0 || name == "Name")
            continue;
        EXPECT_EQ(mine[i]->GetValue(), theirs[i]->GetValue()) << name;
    }
}

TEST_F(TreeEditor, RegisteredForEveryNodesPropertyAndEveryChart) {
    TOwned<TNodesHolder> holder(new TNodesHolder(nullptr));
    for (TPersistent* owner : {static_cast<TPersistent*>(holder.get()), static_cast<TPersistent*>(Tree)}) {
        const TPropInfo* prop = GetPropInfo(owner, owner == Tree ? "Items" : "Nodes");
        ASSERT_NE(prop, nullptr);
        std::unique_ptr<TPropertyEditor> editor = CreatePropertyEditor(&Designer, {owner}, prop);
        EXPECT_NE(dynamic_cast<TQXTreeNodesPropertyEditor*>(editor.get()), nullptr);
        EXPECT_EQ(editor->GetValue(), "(TQXTreeNodes)");
        EXPECT_EQ(editor->GetAttributes(), TPropertyAttributes{paDialog});
    }
    // The editor was registered for the chart class, so finding it for this class shows that the
    // lookup follows the base classes.
    TMyTreeView mine(nullptr);
    for (TComponent* c : {static_cast<TComponent*>(Tree), static_cast<TComponent*>(&mine)}) {
        std::unique_ptr<TComponentEditor> editor = CreateComponentEditor(c, &Designer);
        ASSERT_NE(dynamic_cast<TQXTreeNodesComponentEditor*>(editor.get()), nullptr);
        EXPECT_EQ(editor->GetVerbCount(), 1);
        EXPECT_EQ(editor->GetVerb(0), "&Items Editor");
        // There is one verb, so index 1 is past the end and gives an empty string.
        EXPECT_EQ(editor->GetVerb(1), "");
    }
    // The cast gives null both when there is no editor and when there is one of another class, so
    // either answer passes. The temporary editor lives until the end of the full expression, long
    // enough for the cast.
    EXPECT_EQ(dynamic_cast<TQXTreeNodesComponentEditor*>(CreateComponentEditor(holder.get(), &Designer).get()),
              nullptr);
}

// ---------------------------------------------------------------- editing

TEST_F(TreeEditor, OpensCollapsedOnACopyAndOKWritesItBack) {
    // The chart's own root is expanded first; otherwise finding the copy collapsed would prove
    // nothing.
    Tree->GetItems()->GetFirstNode()->Expand(false);
    EditTree(Tree, [&](TQXTreeNodesEditor* e) {
        EXPECT_EQ(e->Nodes, Tree->GetItems());
        EXPECT_EQ(e->Designer, &Designer);
        EXPECT_EQ(Lines(e->TreeView->GetItems()), (TLines{"A", ".B", ".C", "D"}));
        EXPECT_FALSE(e->TreeView->GetItems()->GetFirstNode()->GetExpanded());
        EXPECT_EQ(e->TreeView->GetSelected(), nullptr);
        EXPECT_FALSE(e->ApplyButton->GetEnabled());
        e->TreeView->SetSelected(Find(e->TreeView->GetItems(), "D"));
        Retype(e->TextEdit, "Dee");
        EXPECT_EQ(Lines(Tree->GetItems()), (TLines{"A", ".B", ".C", "D"})) << "nothing reaches the chart yet";
        Press(e->OKButton);
    });
    EXPECT_EQ(Lines(Tree->GetItems()), (TLines{"A", ".B", ".C", "Dee"}));
    // One notice, and its snapshot already holds "Dee", so the designer was told after the nodes
    // had been written back.
    EXPECT_EQ(Designer.Heard, (std::vector<TLines>{{"A", ".B", ".C", "Dee"}}));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(TreeEditor, NewNodeOnAnEmptyTreeMakesARootTypingRenamesItLive) {
    Tree->GetItems()->Clear();
    EditTree(Tree, [&](TQXTreeNodesEditor* e) {
        EXPECT_EQ(e->TreeView->GetItems()->GetCount(), 0);
        Press(e->NewNodeButton);
        TQXTreeNode* root = e->TreeView->GetItems()->GetFirstNode();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(e->TreeView->GetSelected(), root);
        // The focus moves to the text field, so a user can name the new node straight away.
        EXPECT_EQ(GetFocus(), e->TextEdit);
        EXPECT_TRUE(e->ApplyButton->GetEnabled());
        EXPECT_TRUE(e->DeleteNodeButton->GetEnabled());
        Type(e->TextEdit, "Bo");
        EXPECT_EQ(root->GetText(), "Bo");
        // The earlier text stays and the letter is added at the caret: "Bo" becomes "Bob", and the
        // node follows.
        Type(e->TextEdit, "b");
        EXPECT_EQ(root->GetText(), "Bob");
        // New Node adds a sibling of the selection: another root.
        Press(e->NewNodeButton);
        // The outcome is "Eve" and not "BobEve" because selecting the new node refilled the field.
        Type(e->TextEdit, "Eve");
        EXPECT_EQ(Lines(e->TreeView->GetItems()), (TLines{"Bob", "Eve"}));
        Press(e->OKButton);
    });
    EXPECT_EQ(Lines(Tree->GetItems()), (TLines{"Bob", "Eve"}));
}

TEST_F(TreeEditor, NewSubnodeAddsALastChildAndExpandsItsParentWithoutASelectionARoot) {
    EditTree(Tree, [&](TQXTreeNodesEditor* e) {
        TQXTreeNodes* items = e->TreeView->GetItems();
        Press(e->NewSubnodeButton);
        EXPECT_EQ(items->GetLastNode()->GetLevel(), 0) << "nothing selected: a new last root";
        EXPECT_EQ(e->TreeView->GetSelected(), items->GetLastNode());
        Type(e->TextEdit, "E");
        TQXTreeNode* a = items->GetFirstNode();
        e->TreeView->SetSelected(a);
        Press(e->NewSubnodeButton);
        EXPECT_TRUE(a->GetExpanded());
        EXPECT_EQ(e->TreeView->GetSelected(), a->GetLastChild());
        EXPECT_EQ(GetFocus(), e->TextEdit);
        Type(e->TextEdit, "F");
        EXPECT_EQ(Lines(items), (TLines{"A", ".B", ".C", ".F", "D", "E"}));
        Press(e->OKButton);
    });
    EXPECT_EQ(Lines(Tree->GetItems()), (TLines{"A", ".B", ".C", ".F", "D", "E"}));
}

TEST_F(TreeEditor, SelectingFillsTheFourFieldsWithoutEnablingApply) {
    EditTree(Tree, [&](TQXTreeNodesEditor* e) {
        TQXTreeNodes* items = e->TreeView->GetItems();
        struct TCase {
            const char* Node;
            const char* Text;
            const char* Image;
            const char* String;
            const char* Int;
        };
        // B comes first with a value in every field and D follows with none, so anything of B's
        // left behind in an edit would be noticed.
        const TCase cases[] = {{"B", "B", "2", "bee", "7"}, {"D", "D", "-1", "", "0"}};
        for (const TCase& c : cases) {
            e->TreeView->SetSelected(Find(items, c.Node));
            EXPECT_EQ(e->TextEdit->GetText(), c.Text);
            EXPECT_EQ(e->ImageIndexSpinEdit->GetText(), c.Image);
            EXPECT_EQ(e->StringDataEdit->GetText(), c.String);
            EXPECT_EQ(e->IntDataEdit->GetText(), c.Int);
            EXPECT_TRUE(e->DeleteNodeButton->GetEnabled());
            // Filling the edits changes their text just as typing does, yet it must not count as a
            // change to the nodes.
            EXPECT_FALSE(e->ApplyButton->GetEnabled()) << c.Node;
        }
        // A click on a box selects the same way.
        TQXTreeNode* a = items->GetFirstNode();
        // The press lands 10 pixels in from the box's top left corner, which is well within the
        // node.
        const TRect box = a->DisplayRect(false);
        InputMouseDown(e->TreeView, box.Left + 10, box.Top + 10);
        InputMouseUp(e->TreeView, box.Left + 10, box.Top + 10);
        EXPECT_EQ(e->TreeView->GetSelected(), a);
        EXPECT_EQ(e->TextEdit->GetText(), "A");
        EXPECT_FALSE(e->ApplyButton->GetEnabled());
    });
    // The driver returns without pressing a button and the form still closes, which counts as
    // Cancel here.
    EXPECT_EQ(Designer.Heard.size(), 1u) << "the component editor tells after Cancel too";
}

TEST_F(TreeEditor, TheFieldsSetTheSelectedNodesData) {
    EditTree(Tree, [&](TQXTreeNodesEditor* e) {
        TQXTreeNodes* items = e->TreeView->GetItems();
        TQXTreeNode* d = Find(items, "D");
        e->TreeView->SetSelected(d);
        Retype(e->ImageIndexSpinEdit, "3");
        Retype(e->StringDataEdit, "dee");
        Retype(e->IntDataEdit, "-12");
        EXPECT_EQ(d->GetImageIndex(), 3);
        EXPECT_EQ(d->GetStringData(), "dee");
        EXPECT_EQ(d->GetIntData(), -12);
        EXPECT_TRUE(e->ApplyButton->GetEnabled());
        Press(e->OKButton);
    });
    // Looked up again in the chart, because the node used above belongs to the form's working
    // copy.
    TQXTreeNode* d = Find(Tree->GetItems(), "D");
    EXPECT_EQ(d->GetImageIndex(), 3);
    EXPECT_EQ(d->GetStringData(), "dee");
    EXPECT_EQ(d->GetIntData(), -12);
}

TEST_F(TreeEditor, ABadImageIndexIsShownAndRefocusedABadIntegerStoresZero) {
    EditTree(Tree, [&](TQXTreeNodesEditor* e) {
        TQXTreeNodes* items = e->TreeView->GetItems();
        TQXTreeNode* b = Find(items, "B");
        // Three ways to fail: not a number, a number beyond the 32-bit limit of 2147483647, and no
        // text at all.
        for (const char* bad : {"abc", "99999999999", ""}) {
            SCOPED_TRACE(bad);
            // Cleared in each round, so the list compared below holds this round's message alone.
            TDialogAnswers::Log().clear();
            e->TreeView->SetSelected(b);
            // The focus is put elsewhere first, so finding it on the edit afterwards is the work
            // of the error handling.
            e->TreeView->SetFocus();
            Retype(e->ImageIndexSpinEdit, bad);
            // Retype with an empty text only leaves the old text selected; Delete then removes it,
            // and the field becomes empty.
            if (*bad == 0) InputKey(e->ImageIndexSpinEdit, VK_DELETE);
            EXPECT_EQ(Shown(), TLines{"'" + std::string(bad) + "' is not a valid integer value"});
            EXPECT_EQ(TDialogAnswers::Log().back().DlgType, mtError);
            EXPECT_EQ(GetFocus(), e->ImageIndexSpinEdit);
            EXPECT_EQ(b->GetImageIndex(), 2) << "the node keeps its index";
        }
        // Without a selection the text is still checked.
        e->TreeView->SetSelected(nullptr);
        TDialogAnswers::Log().clear();
        e->TreeView->SetFocus();
        Retype(e->ImageIndexSpinEdit, "x");
        EXPECT_EQ(Shown(), TLines{"'x' is not a valid integer value"});
        EXPECT_EQ(GetFocus(), e->ImageIndexSpinEdit);

        e->TreeView->SetSelected(b);
        Retype(e->IntDataEdit, "abc");
        EXPECT_EQ(b->GetIntData(), 0);
        // The log was not cleared since the "x" message, so an unchanged list shows that neither
        // refilling the fields nor the bad integer raised a message.
        EXPECT_EQ(Shown(), TLines{"'x' is not a valid integer value"}) << "no message for the integer";
        Press(e->OKButton);
    });
    TQXTreeNode* b = Find(Tree->GetItems(), "B");
    EXPECT_EQ(b->GetImageIndex(), 2);
    EXPECT_EQ(b->GetIntData(), 0);
}

TEST_F(TreeEditor, ApplyCopiesAndTellsTheDesignerCancelKeepsWhatWasApplied) {
    EditTree(Tree, [&](TQXTreeNodesEditor* e) {
        e->TreeView->SetSelected(Find(e->TreeView->GetItems(), "C"));
        Retype(e->TextEdit, "Cee");
        Press(e->ApplyButton);
        EXPECT_FALSE(e->ApplyButton->GetEnabled());
        EXPECT_EQ(Lines(Tree->GetItems()), (TLines{"A", ".B", ".Cee", "D"}));
        // Checked while the form is still open: Apply tells the designer itself, and does so after
        // the copy.
        EXPECT_EQ(Designer.Heard, (std::vector<TLines>{{"A", ".B", ".Cee", "D"}}));
        Retype(e->TextEdit, "lost");
        Press(e->CancelButton);
    });
    EXPECT_EQ(Lines(Tree->GetItems()), (TLines{"A", ".B", ".Cee", "D"}));
    // Once for Apply, once after Cancel.
    EXPECT_EQ(Designer.Heard.size(), 2u);
}

TEST_F(TreeEditor, ColoursUseTreeColorAndExpansionDoNotSurviveTheRoundTrip) {
    TQXTreeNode* a = Tree->GetItems()->GetFirstNode();
    a->SetColor(clAqua);
    a->Expand(false);
    Find(Tree->GetItems(), "B")->SetUseTreeColor(false);
    EditTree(Tree, [&](TQXTreeNodesEditor* e) { Press(e->OKButton); });
    // Fetched again because OK rewrites the chart's nodes, and a pointer taken before that need
    // not be valid any more.
    a = Tree->GetItems()->GetFirstNode();
    EXPECT_EQ(Lines(Tree->GetItems()), (TLines{"A", ".B", ".C", "D"}));
    // The aqua set above is gone. The working copy carries text, image index, string and integer
    // data, so OK resets the colour settings of every node, even when nothing was edited.
    EXPECT_EQ(a->GetColor(), clYellow);
    EXPECT_TRUE(a->GetUseTreeColor());
    EXPECT_FALSE(a->GetExpanded());
    TQXTreeNode* b = Find(Tree->GetItems(), "B");
    EXPECT_TRUE(b->GetUseTreeColor());
    // The data does.
    EXPECT_EQ(b->GetImageIndex(), 2);
    EXPECT_EQ(b->GetStringData(), "bee");
    EXPECT_EQ(b->GetIntData(), 7);
}

TEST_F(TreeEditor, DeleteEmptiesTheFieldsInsertAddsAHiddenChildBothEnableApply) {
    EditTree(Tree, [&](TQXTreeNodesEditor* e) {
        TQXTreeNodes* items = e->TreeView->GetItems();
        e->TreeView->SetSelected(Find(items, "B"));
        Press(e->DeleteNodeButton);
        EXPECT_EQ(Lines(items), (TLines{"A", ".C", "D"}));
        EXPECT_EQ(e->TreeView->GetSelected(), nullptr);
        EXPECT_FALSE(e->DeleteNodeButton->GetEnabled());
        EXPECT_EQ(e->TextEdit->GetText(), "");
        // This field goes back to "-1" and not to an empty text, which would be reported as an
        // invalid integer. The integer field below can be emptied, as it reports nothing.
        EXPECT_EQ(e->ImageIndexSpinEdit->GetText(), "-1");
        EXPECT_EQ(e->StringDataEdit->GetText(), "");
        EXPECT_EQ(e->IntDataEdit->GetText(), "");
        EXPECT_TRUE(e->ApplyButton->GetEnabled());
        // Applying turns the button off again, so the later check shows that Insert alone turns it
        // on.
        Press(e->ApplyButton);
        EXPECT_TRUE(Shown().empty());

        // Insert: a last child of the selection, nothing selected or expanded.
        TQXTreeNode* a = items->GetFirstNode();
        e->TreeView->SetSelected(a);
        e->TreeView->SetFocus();
        InputKey(e->TreeView, VK_INSERT);
        // The line "." is the new node: one level deep and without text, placed after C as the
        // last child of A.
        EXPECT_EQ(Lines(items), (TLines{"A", ".C", ".", "D"}));
        EXPECT_EQ(e->TreeView->GetSelected(), a);
        EXPECT_FALSE(a->GetExpanded());
        EXPECT_TRUE(e->ApplyButton->GetEnabled());
        // With nothing selected, a last root.
        e->TreeView->SetSelected(nullptr);
        InputKey(e->TreeView, VK_INSERT);
        // The last line is empty because the new root has neither dots nor text.
        EXPECT_EQ(Lines(items), (TLines{"A", ".C", ".", "D", ""}));
        Press(e->OKButton);
    });
    EXPECT_EQ(Lines(Tree->GetItems()), (TLines{"A", ".C", ".", "D", ""}));
}

TEST_F(TreeEditor, AnInPlaceLabelEditShowsInTheTextFieldAndEnablesApply) {
    EditTree(Tree, [&](TQXTreeNodesEditor* e) {
        TQXTreeNode* d = Find(e->TreeView->GetItems(), "D");
        e->TreeView->SetSelected(d);
        e->TreeView->EditNode(d);
        ASSERT_TRUE(e->TreeView->IsEditing());
        e->TreeView->GetEditor()->SetText("Delta");
        InputKey(e->TreeView->GetEditor(), VK_RETURN, {}, "\r");
        Pump();
        EXPECT_EQ(d->GetText(), "Delta");
        // Here the change travels from the chart to the field, the opposite way to typing into the
        // field.
        EXPECT_EQ(e->TextEdit->GetText(), "Delta");
        EXPECT_TRUE(e->ApplyButton->GetEnabled());
        Press(e->OKButton);
    });
    EXPECT_EQ(Lines(Tree->GetItems()), (TLines{"A", ".B", ".C", "Delta"}));
}

// ---------------------------------------------------------------- files

TEST_F(TreeEditor, SavesAndLoadsTheIndentedText) {
    TempDir dir;
    const std::string file = dir.File("tree.txt");
    EditTree(Tree, [&](TQXTreeNodesEditor* e) {
        // Queued before the press, because the file dialog opens and is answered while the button
        // is handled.
        TDialogAnswers::PushFileName(file);
        Press(e->SaveToFileButton);
        EXPECT_EQ(TDialogAnswers::Log().back().Text, "Save tree to file");
        EXPECT_FALSE(e->ApplyButton->GetEnabled()) << "saving changes nothing";
        Press(e->CancelButton);
    });
    std::ifstream in(file, std::ios::binary);
    // Read in binary so the line ends are compared as written: one tab for each level, CR LF after
    // every line, the last one included.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "A\r\n\tB\r\n\tC\r\nD\r\n");

    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded. It has bare LF line ends and none after Z, and both must load.
    std::ofstream(file, std::ios::binary) << "X\n\tY\nZ";
    EditTree(Tree, [&](TQXTreeNodesEditor* e) {
        // A selection is made first so that loading has one to drop; the empty field and the
        // disabled Delete button below depend on that.
        e->TreeView->SetSelected(Find(e->TreeView->GetItems(), "B"));
        TDialogAnswers::PushFileName(file);
        Press(e->LoadFromFileButton);
        EXPECT_EQ(TDialogAnswers::Log().back().Text, "Load tree from file");
        EXPECT_EQ(Lines(e->TreeView->GetItems()), (TLines{"X", ".Y", "Z"}));
        EXPECT_EQ(Lines(Tree->GetItems()), (TLines{"A", ".B", ".C", "D"})) << "nothing reaches the chart yet";
        EXPECT_TRUE(e->ApplyButton->GetEnabled());
        EXPECT_FALSE(e->DeleteNodeButton->GetEnabled());
        EXPECT_EQ(e->TextEdit->GetText(), "");
        Press(e->OKButton);
    });
    EXPECT_EQ(Lines(Tree->GetItems()), (TLines{"X", ".Y", "Z"}));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(TreeEditor, FileErrorsAreShownAndReachNothingUntilOK) {
    TempDir dir;
    const std::string bad = dir.File("bad.txt");
    // Q is at level 1, so the next line may be at level 2 at most, but R has three tabs. Reading
    // stops there: P and Q are kept, and S is not reached.
    std::ofstream(bad, std::ios::binary) << "P\r\n\tQ\r\n\t\t\tR\r\nS\r\n";
    struct TCase {
        const char* Name;
        bool Save;
        std::string File;
        std::string Message;
        // What the form's copy holds after the error. A file that cannot be opened leaves it as it
        // was, while one that fails midway has already replaced the nodes, which is why only that
        // case enables Apply.
        TLines Working;
        bool Modified;
    };
    const TCase cases[] = {
        {"too deep", false, bad, "Invalid level 3 with string R", {"P", ".Q"}, true},
        {"missing", false, dir.File("none.txt"), "Cannot open file " + dir.File("none.txt"),
         {"A", ".B", ".C", "D"}, false},
        {"unwritable", true, dir.File("no/such/folder.txt"), "Cannot create file " + dir.File("no/such/folder.txt"),
         {"A", ".B", ".C", "D"}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDialogAnswers::Log().clear();
        EditTree(Tree, [&](TQXTreeNodesEditor* e) {
            TDialogAnswers::PushFileName(c.File);
            Press(c.Save ? e->SaveToFileButton : e->LoadFromFileButton);
            EXPECT_EQ(Shown(), TLines{c.Message});
            EXPECT_EQ(Lines(e->TreeView->GetItems()), c.Working);
            EXPECT_EQ(e->ApplyButton->GetEnabled(), c.Modified);
            EXPECT_EQ(Lines(Tree->GetItems()), (TLines{"A", ".B", ".C", "D"}));
            Press(e->CancelButton);
        });
        // Cancel leaves the chart as it was, so the next case starts from the same nodes.
        EXPECT_EQ(Lines(Tree->GetItems()), (TLines{"A", ".B", ".C", "D"}));
    }
}

// ---------------------------------------------------------------- the editors

TEST_F(TreeEditor, TheComponentEditorTellsTheDesignerAfterOKAndAfterCancel) {
    EditTree(Tree, [&](TQXTreeNodesEditor* e) { Press(e->CancelButton); });
    EXPECT_EQ(Designer.Heard.size(), 1u);
    // Emptied so that the comparison at the end counts only what the verb causes.
    Designer.Heard.clear();
    // The verb runs the same editor.
    Designer.Watched = Tree->GetItems();
    TDialogAnswers::PushModal([&](TCustomForm* F) {
        auto* e = static_cast<TQXTreeNodesEditor*>(F);
        e->TreeView->SetSelected(e->TreeView->GetItems()->GetFirstNode());
        Retype(e->TextEdit, "Alpha");
        Press(e->OKButton);
    });
    // The temporary editor lives until the end of this statement, and so through the whole modal
    // run.
    CreateComponentEditor(Tree, &Designer)->ExecuteVerb(0);
    EXPECT_EQ(Designer.Heard, (std::vector<TLines>{{"Alpha", ".B", ".C", "D"}}));
}

TEST_F(TreeEditor, APropertyOfAnyComponentIsEditedWithoutImagesAndToldAfterTheCopy) {
    TOwned<TNodesHolder> holder(new TNodesHolder(nullptr));
    // The holder gets its own copy of the nodes, so the edits below leave the chart alone.
    holder->GetNodes()->Assign(Tree->GetItems());
    Designer.Watched = holder->GetNodes();
    std::unique_ptr<TPropertyEditor> editor =
        CreatePropertyEditor(&Designer, {holder.get()}, GetPropInfo(holder.get(), "Nodes"));
    TDialogAnswers::PushModal([&](TCustomForm* F) {
        auto* e = static_cast<TQXTreeNodesEditor*>(F);
        EXPECT_EQ(e->Nodes, holder->GetNodes());
        // The holder is no chart, so there is no image list to borrow.
        EXPECT_EQ(e->TreeView->GetImages(), nullptr);
        EXPECT_EQ(Lines(e->TreeView->GetItems()), (TLines{"A", ".B", ".C", "D"}));
        e->TreeView->SetSelected(Find(e->TreeView->GetItems(), "D"));
        Press(e->NewSubnodeButton);
        Type(e->TextEdit, "E");
        Press(e->OKButton);
    });
    editor->Edit();
    EXPECT_EQ(Lines(holder->GetNodes()), (TLines{"A", ".B", ".C", "D", ".E"}));
    EXPECT_EQ(Designer.Heard, (std::vector<TLines>{{"A", ".B", ".C", "D", ".E"}})) << "told once, after the copy";

    // Cancel tells nothing.
    Designer.Heard.clear();
    TDialogAnswers::PushModal([&](TCustomForm* F) { Press(static_cast<TQXTreeNodesEditor*>(F)->CancelButton); });
    editor->Edit();
    // The property editor differs from the component editor here, which tells the designer after
    // Cancel too.
    EXPECT_TRUE(Designer.Heard.empty());
    EXPECT_EQ(Lines(holder->GetNodes()), (TLines{"A", ".B", ".C", "D", ".E"}));
}

TEST_F(TreeEditor, TheWorkingChartBorrowsTheChartsImagesAndLetsGoOfThem) {
    auto* images = new TImageList(Form.get());
    images->SetWidth(16);
    images->SetHeight(16);
    Tree->SetImages(images);
    std::unique_ptr<TPropertyEditor> editor = CreatePropertyEditor(&Designer, {Tree}, GetPropInfo(Tree, "Items"));
    TDialogAnswers::PushModal([&](TCustomForm* F) {
        // Only the borrowing is checked; the form then closes without a button being pressed.
        EXPECT_EQ(static_cast<TQXTreeNodesEditor*>(F)->TreeView->GetImages(), images);
    });
    editor->Edit();
    // The form is gone: changing and freeing the list reaches nothing of it.
    TBitmap picture;
    picture.SetWidth(16);
    picture.SetHeight(16);
    // Adding a picture changes the list and so notifies whoever is still linked to it; a link left
    // by the destroyed form would be followed here.
    images->Add(&picture, nullptr);
    FreeObject(images);
    // The chart that was given the list drops its pointer when the list is freed, so none is left
    // dangling.
    EXPECT_EQ(Tree->GetImages(), nullptr);
}
