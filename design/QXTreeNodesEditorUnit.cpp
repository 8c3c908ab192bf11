/*
 * Edits a tree of nodes in a dialog that works on its own copy: EditTreeNodes fills TreeView,
 * shows the form and assigns the nodes back on OK, while Apply does so earlier. Selecting a node
 * fills the four fields through TreeViewChange, and typing in a field goes through ChangeSelected
 * to the selected node. Fields are filled with their handlers detached, so showing a node does not
 * count as editing it. Changes to the copy end in Modified, which enables Apply.
 */
#include "QXTreeNodesEditorUnit.h"

#include "core/sysutils.h"

#include <memory>
#include <utility>

namespace {

// An edit whose change handler hears nothing while the form fills it, and
// gets it back also when setting a text raises.
struct TDetached {
    TEdit* Edit;
    TNotifyEvent Handler;
    // The handler is saved in the initializer list, before the body clears it; the other way
    // round, null would be saved and put back.
    explicit TDetached(TEdit* E) : Edit(E), Handler(E->GetOnChange()) { Edit->SetOnChange(nullptr); }
    ~TDetached() { Edit->SetOnChange(std::move(Handler)); }
    // A copy would put the handler back when it went, while the original still needs it away.
    TDetached(const TDetached&) = delete;
    TDetached& operator=(const TDetached&) = delete;
};

}  // namespace

TQXTreeNodesEditor::TQXTreeNodesEditor(TComponent* AOwner) : TForm(AOwner) {
    BindField("ButtonsPanel", ButtonsPanel);
    BindField("OKButton", OKButton);
    BindField("CancelButton", CancelButton);
    BindField("ApplyButton", ApplyButton);
    BindField("CommandsPanel", CommandsPanel);
    BindField("NewNodeButton", NewNodeButton);
    BindField("DeleteNodeButton", DeleteNodeButton);
    BindField("NewSubnodeButton", NewSubnodeButton);
    BindField("SaveToFileButton", SaveToFileButton);
    BindField("LoadFromFileButton", LoadFromFileButton);
    BindField("GroupBox1", GroupBox1);
    BindField("TextLabel", TextLabel);
    BindField("TextEdit", TextEdit);
    BindField("ImageIndexLabel", ImageIndexLabel);
    BindField("ImageIndexSpinEdit", ImageIndexSpinEdit);
    BindField("Label1", Label1);
    BindField("StringDataEdit", StringDataEdit);
    BindField("IntDataLabel", IntDataLabel);
    BindField("IntDataEdit", IntDataEdit);
    BindField("TreeView", TreeView);
    BindField("OpenDialog", OpenDialog);
    BindField("SaveDialog", SaveDialog);

    BindMethod("ApplyButtonClick", &TQXTreeNodesEditor::ApplyButtonClick);
    BindMethod("NewNodeButtonClick", &TQXTreeNodesEditor::NewNodeButtonClick);
    BindMethod("NewSubnodeButtonClick", &TQXTreeNodesEditor::NewSubnodeButtonClick);
    BindMethod("DeleteNodeButtonClick", &TQXTreeNodesEditor::DeleteNodeButtonClick);
    BindMethod("SaveToFileButtonClick", &TQXTreeNodesEditor::SaveToFileButtonClick);
    BindMethod("LoadFromFileButtonClick", &TQXTreeNodesEditor::LoadFromFileButtonClick);
    BindMethod("TextEditChange", &TQXTreeNodesEditor::TextEditChange);
    BindMethod("ImageIndexSpinEditChange", &TQXTreeNodesEditor::ImageIndexSpinEditChange);
    BindMethod("StringDataEditChange", &TQXTreeNodesEditor::StringDataEditChange);
    BindMethod("IntDataEditChange", &TQXTreeNodesEditor::IntDataEditChange);
    BindMethod("TreeViewChange", &TQXTreeNodesEditor::TreeViewChange);
    BindMethod("TreeViewKeyDown", &TQXTreeNodesEditor::TreeViewKeyDown);
    BindMethod("TreeViewEdited", &TQXTreeNodesEditor::TreeViewEdited);
    BindMethod("FormDestroy", &TQXTreeNodesEditor::FormDestroy);
}

void TQXTreeNodesEditor::Modified() { ApplyButton->SetEnabled(true); }

void TQXTreeNodesEditor::ApplyButtonClick(TObject*) {
    // The nodes are in place before the designer is told, so what it reads back is the new tree.
    if (Nodes) Nodes->Assign(TreeView->GetItems());
    if (Designer) Designer->Modified();
    ApplyButton->SetEnabled(false);
}

void TQXTreeNodesEditor::NodeAdded(TQXTreeNode* Node) {
    // Selecting comes first: ChangeSelected writes to the selected node, so text typed after the
    // focus moves must already belong to the new one.
    TreeView->SetSelected(Node);
    // A control that is hidden or disabled cannot take the focus, and trying would raise an error.
    if (TextEdit->CanFocus()) TextEdit->SetFocus();
    Modified();
}

void TQXTreeNodesEditor::NewNodeButtonClick(TObject*) {
    // A null result means no node was added, and then neither the selection nor the Apply button
    // changes.
    if (TQXTreeNode* node = TreeView->GetItems()->Add(TreeView->GetSelected(), "")) NodeAdded(node);
}

void TQXTreeNodesEditor::NewSubnodeButtonClick(TObject*) {
    // With nothing selected the parent is null: AddChild gets that null, and there is nothing to
    // expand.
    TQXTreeNode* parent = TreeView->GetSelected();
    TQXTreeNode* node = TreeView->GetItems()->AddChild(parent, "");
    if (!node) return;
    if (parent) parent->Expand(false);
    NodeAdded(node);
}

void TQXTreeNodesEditor::DeleteNodeButtonClick(TObject*) {
    TQXTreeNode* node = TreeView->GetSelected();
    if (!node) return;
    TreeView->GetItems()->Delete(node);
    // A deleted selection hears no OnChange: the fields would still show it.
    ClearNodeFields();
    Modified();
}

void TQXTreeNodesEditor::SaveToFileButtonClick(TObject*) {
    // Saves the working copy, including changes not yet applied to the edited nodes.
    if (SaveDialog->Execute()) TreeView->SaveToFile(SaveDialog->GetFileName());
}

void TQXTreeNodesEditor::LoadFromFileButtonClick(TObject*) {
    if (!OpenDialog->Execute()) return;
    // The nodes are replaced, so the selection has gone, and a load that
    // fails part way keeps what it read: either way the working copy changed.
    // A file that does not open changes nothing.
    try {
        TreeView->LoadFromFile(OpenDialog->GetFileName());
    } catch (const EFOpenError&) {
        throw;
    } catch (...) {
        NodesReplaced();
        throw;
    }
    NodesReplaced();
}

// Used after a complete load and after one that failed part way, since the fields may show a node
// that is gone in both cases.
void TQXTreeNodesEditor::NodesReplaced() {
    ClearNodeFields();
    Modified();
}

// The common path of the field handlers. Without a selection Change is not called and Apply stays
// as it was.
void TQXTreeNodesEditor::ChangeSelected(const std::function<void(TQXTreeNode* Node)>& Change) {
    TQXTreeNode* node = TreeView->GetSelected();
    if (!node) return;
    Change(node);
    Modified();
}

void TQXTreeNodesEditor::TextEditChange(TObject*) {
    ChangeSelected([this](TQXTreeNode* Node) { Node->SetText(TextEdit->GetText()); });
}

void TQXTreeNodesEditor::ImageIndexSpinEditChange(TObject*) {
    // The text is checked whether or not a node is selected.
    int32_t index;
    try {
        // A text that is no number, such as an empty one or a lone "-", raises here, before the
        // node is touched: going from "12" to "12x" leaves the node at 12.
        index = StrToInt(ImageIndexSpinEdit->GetText());
    } catch (const EConvertError&) {
        if (ImageIndexSpinEdit->CanFocus()) ImageIndexSpinEdit->SetFocus();
        throw;
    }
    ChangeSelected([index](TQXTreeNode* Node) { Node->SetImageIndex(index); });
}

void TQXTreeNodesEditor::StringDataEditChange(TObject*) {
    ChangeSelected([this](TQXTreeNode* Node) { Node->SetStringData(StringDataEdit->GetText()); });
}

void TQXTreeNodesEditor::IntDataEditChange(TObject*) {
    // Unlike the image index, a text that is no number raises nothing and stores 0: "7" gives 7,
    // while "7x" and an empty field give 0.
    ChangeSelected([this](TQXTreeNode* Node) { Node->SetIntData(StrToIntDef(IntDataEdit->GetText(), 0)); });
}

void TQXTreeNodesEditor::FillNodeFields(const std::string& Text, const std::string& ImageIndex,
                                        const std::string& StringData, const std::string& IntData) {
    // All four handlers are away before the first text is set and return together at the end.
    // Otherwise filling the text field would run TextEditChange, write to the selected node and
    // enable Apply.
    TDetached text(TextEdit), image(ImageIndexSpinEdit), string(StringDataEdit), integer(IntDataEdit);
    TextEdit->SetText(Text);
    ImageIndexSpinEdit->SetText(ImageIndex);
    StringDataEdit->SetText(StringData);
    IntDataEdit->SetText(IntData);
}

void TQXTreeNodesEditor::ClearNodeFields() {
    // The image field gets a number even without a node, because its handler reads the text with
    // StrToInt, which refuses an empty one.
    FillNodeFields("", "-1", "", "");
    DeleteNodeButton->SetEnabled(false);
}

// Expects a node. When the selection disappears through a deletion or a load, ClearNodeFields does
// the opposite work.
void TQXTreeNodesEditor::TreeViewChange(TObject*, TQXTreeNode* Node) {
    FillNodeFields(Node->GetText(), IntToStr(Node->GetImageIndex()), Node->GetStringData(),
                   IntToStr(Node->GetIntData()));
    DeleteNodeButton->SetEnabled(true);
}

void TQXTreeNodesEditor::TreeViewKeyDown(TObject*, uint16_t& Key, TShiftState) {
    if (Key != VK_INSERT) return;
    // The new child is not selected here, unlike in NewSubnodeButtonClick, so the user can stay in
    // the tree and add further children to the same node.
    TreeView->GetItems()->AddChild(TreeView->GetSelected(), "");
    Modified();
}

void TQXTreeNodesEditor::TreeViewEdited(TObject*, TQXTreeNode* Node, std::string& S) {
    // S is the proposed text while the node still has its old one, so equal texts mean that
    // nothing changed.
    if (S == Node->GetText()) return;
    if (Node == TreeView->GetSelected()) {
        // The field follows the edit in the tree with its handler away, so that TextEditChange
        // does not set the node's text from inside that edit.
        TDetached text(TextEdit);
        TextEdit->SetText(S);
    }
    Modified();
}

void TQXTreeNodesEditor::FormDestroy(TObject*) {
    // The chart goes after the fields: the deletion of its nodes must call
    // no handler of the form.
    TreeView->SetOnChange(nullptr);
}

bool EditTreeNodes(TQXTreeNodes* Nodes, IDesigner* Designer) {
    struct TFree {
        void operator()(TObject* O) const { FreeObject(O); }
    };
    // The form has no owner, so this pointer frees it on every way out, including an exception.
    std::unique_ptr<TQXTreeNodesEditor, TFree> form(CreateForm<TQXTreeNodesEditor>(nullptr));
    form->Nodes = Nodes;
    form->TreeView->GetItems()->Assign(Nodes);
    // Any component may publish a collection of nodes; only a chart has images.
    if (TCustomQXTreeView* tree = Nodes->GetTreeView()) form->TreeView->SetImages(tree->GetImages());
    form->Designer = Designer;
    // False means only that OK was not chosen: nodes copied by an earlier Apply stay in place.
    if (form->ShowModal() != mrOk) return false;
    Nodes->Assign(form->TreeView->GetItems());
    return true;
}
