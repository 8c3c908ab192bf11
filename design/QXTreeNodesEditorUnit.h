// The tree nodes editor: a working copy of a tree chart's nodes in a chart
// of its own, the selected node's fields, and buttons to add, delete, save
// and load nodes. The design-time editors open it modally.
#pragma once

#include "design/designintf.h"
#include "qxtreeview.h"
#include "stdctrls/dialogs.h"
#include "stdctrls/extctrls.h"
#include "stdctrls/stdctrls.h"
#include "windows/forms.h"

#include <cstdint>
#include <functional>
#include <string>

class TQXTreeNodesEditor : public TForm {
    QX_CLASS(TQXTreeNodesEditor)
public:
    explicit TQXTreeNodesEditor(TComponent* AOwner);

    TPanel* ButtonsPanel = nullptr;
    TButton* OKButton = nullptr;
    TButton* CancelButton = nullptr;
    TButton* ApplyButton = nullptr;
    TPanel* CommandsPanel = nullptr;
    TButton* NewNodeButton = nullptr;
    TButton* DeleteNodeButton = nullptr;
    TButton* NewSubnodeButton = nullptr;
    TButton* SaveToFileButton = nullptr;
    TButton* LoadFromFileButton = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TLabel* TextLabel = nullptr;
    TEdit* TextEdit = nullptr;
    TLabel* ImageIndexLabel = nullptr;
    TEdit* ImageIndexSpinEdit = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* StringDataEdit = nullptr;
    TLabel* IntDataLabel = nullptr;
    TEdit* IntDataEdit = nullptr;
    TQXTreeView* TreeView = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    TSaveDialog* SaveDialog = nullptr;

    // The collection being edited (the designer's component owns it) and the
    // designer that Apply tells of the change.
    TQXTreeNodes* Nodes = nullptr;
    IDesigner* Designer = nullptr;

    void Modified();
    void ApplyButtonClick(TObject* Sender);
    void NewNodeButtonClick(TObject* Sender);
    void NewSubnodeButtonClick(TObject* Sender);
    void DeleteNodeButtonClick(TObject* Sender);
    void SaveToFileButtonClick(TObject* Sender);
    void LoadFromFileButtonClick(TObject* Sender);
    void TextEditChange(TObject* Sender);
    void ImageIndexSpinEditChange(TObject* Sender);
    void StringDataEditChange(TObject* Sender);
    void IntDataEditChange(TObject* Sender);
    void TreeViewChange(TObject* Sender, TQXTreeNode* Node);
    void TreeViewKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void TreeViewEdited(TObject* Sender, TQXTreeNode* Node, std::string& S);
    void FormDestroy(TObject* Sender);

private:
    // Fills the four node fields without their change handlers hearing it.
    void FillNodeFields(const std::string& Text, const std::string& ImageIndex, const std::string& StringData,
                        const std::string& IntData);
    // Nothing is selected any more: empty fields, nothing to delete.
    void ClearNodeFields();
    // A load replaced the working nodes, whole or in part.
    void NodesReplaced();
    // A field's change applied to the selected node, if any, marks the form modified.
    void ChangeSelected(const std::function<void(TQXTreeNode* Node)>& Change);
    // A new node made by the buttons: selected, with the cursor in its text.
    void NodeAdded(TQXTreeNode* Node);
};

// Runs the editor on Nodes: the working copy shows the images of the chart
// that owns Nodes, if any; Apply tells Designer. On OK the working copy is
// copied back and true returned; Cancel leaves Nodes as the last Apply left it.
bool EditTreeNodes(TQXTreeNodes* Nodes, IDesigner* Designer);
