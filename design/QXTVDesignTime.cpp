// The tree chart's design-time unit: its palette entry and the editors of
// its nodes.
#include "QXTVDesignTime.h"

#include "QXTreeNodesEditorUnit.h"
#include "design/designintf.h"
#include "qxtreeview.h"
#include "registration.h"

TPropertyAttributes TQXTreeNodesPropertyEditor::GetAttributes() { return {paDialog}; }

std::string TQXTreeNodesPropertyEditor::GetValue() { return "(TQXTreeNodes)"; }

void TQXTreeNodesPropertyEditor::Edit() {
    auto* nodes = dynamic_cast<TQXTreeNodes*>(GetObjectValue());
    if (!nodes) return;
    // The designer hears of the change once the nodes are in place, so that
    // what it reads back is the new tree.
    if (EditTreeNodes(nodes, GetDesigner())) Modified();
}

void TQXTreeNodesComponentEditor::Edit() {
    auto* tree = dynamic_cast<TCustomQXTreeView*>(GetComponent());
    if (!tree) return;
    EditTreeNodes(tree->GetItems(), GetDesigner());
    // Also after Cancel: an Apply may have changed the nodes before it.
    if (GetDesigner()) GetDesigner()->Modified();
}

int TQXTreeNodesComponentEditor::GetVerbCount() { return 1; }

std::string TQXTreeNodesComponentEditor::GetVerb(int Index) { return Index == 0 ? "&Items Editor" : ""; }

void TQXTreeNodesComponentEditor::ExecuteVerb(int Index) {
    if (Index == 0) Edit();
}

namespace QXTVDesignTime {

void Register() {
    RegisterComponents<TQXTreeView>("Pellmora");
    RegisterPropertyEditor(TQXTreeNodes::StaticClassName(), "", "", PropertyEditor<TQXTreeNodesPropertyEditor>());
    RegisterComponentEditor<TCustomQXTreeView>(ComponentEditor<TQXTreeNodesComponentEditor>());
}

}  // namespace QXTVDesignTime
