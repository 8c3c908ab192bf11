// The tree control: construction, the collection, selection and focus,
// expansion events and the published property table.
#include "filer/filer.h"
#include "qxtreeview.h"

using namespace QXTreeViewConsts;

TCustomQXTreeView::TCustomQXTreeView(TComponent* AOwner) : TCustomControl(AOwner) {
    FTreeNodes = std::make_unique<TQXTreeNodes>(this);
}

TCustomQXTreeView::~TCustomQXTreeView() {
    FDestroying = true;
    // The collection clears itself first, so every node's OnDeletion fires.
    FTreeNodes.reset();
}

TQXTreeNode* TCustomQXTreeView::CreateNode() {
    TQXTreeNodes* nodes = FTreeNodes.get();
    auto* node = new (nodes->AllocateNode()) TQXTreeNode(nodes);
    node->FPooled = true;
    return node;
}

void TCustomQXTreeView::SetTreeNodes(TQXTreeNodes* Value) { FTreeNodes->Assign(Value); }

void TCustomQXTreeView::RefreshTree() {
    if (!TreeDestroying()) Refresh();
}

void TCustomQXTreeView::Loaded() {
    TCustomControl::Loaded();
    if (IsDesigning()) FullExpand();
}

// ---------------------------------------------------------------- events

bool TCustomQXTreeView::CanExpand(TQXTreeNode* Node) {
    bool allow = true;
    if (FOnExpanding) FOnExpanding(this, Node, allow);
    return allow;
}

void TCustomQXTreeView::Expand(TQXTreeNode* Node) {
    if (FOnExpanded) FOnExpanded(this, Node);
}

bool TCustomQXTreeView::CanCollapse(TQXTreeNode* Node) {
    bool allow = true;
    if (FOnCollapsing) FOnCollapsing(this, Node, allow);
    return allow;
}

void TCustomQXTreeView::Collapse(TQXTreeNode* Node) {
    if (FOnCollapsed) FOnCollapsed(this, Node);
}

bool TCustomQXTreeView::CanChange(TQXTreeNode* Node) {
    bool allow = true;
    if (FOnChanging) FOnChanging(this, Node, allow);
    return allow;
}

void TCustomQXTreeView::Change(TQXTreeNode* Node) {
    if (FOnChange) FOnChange(this, Node);
}

void TCustomQXTreeView::NodeDeleting(TQXTreeNode*) {}

void TCustomQXTreeView::NodeFreed(TQXTreeNode* Node) {
    if (FSelected == Node) FSelected = nullptr;
    if (FFocusedNode == Node) FFocusedNode = nullptr;
}

// ---------------------------------------------------------------- selection and focus

void TCustomQXTreeView::SelectNode(TQXTreeNode* Node) {
    if (Node == FSelected) return;
    if (Node && Node->FOwner != FTreeNodes.get()) throw EQXTreeViewError(SForeignNode);
    // Handlers may delete either node; the watches follow them.
    TQXNodeWatch target(FTreeNodes.get(), Node);
    const uint32_t serial = FSelectSerial;
    if (FSelected) {
        TQXNodeWatch old(FTreeNodes.get(), FSelected);
        if (!CanChange(old.Get())) return;
        if (FSelectSerial != serial) return;
        if (old && FSelected == old.Get()) {
            old->FState.Exclude(nsSelected);
            old->Draw();
        }
    }
    if (target) {
        target->FState.Include(nsSelected);
        Change(target.Get());
        if (target) target->Draw();
    }
    if (FSelectSerial != serial) {
        // A handler selected another node meanwhile: its choice stands.
        if (target && target.Get() != FSelected && target->GetSelected()) {
            target->FState.Exclude(nsSelected);
            target->Draw();
        }
        return;
    }
    ++FSelectSerial;
    FSelected = target.Get();
    if (FSelected) ScrollInView(FSelected);
}

void TCustomQXTreeView::SelectedDeleted(TQXTreeNode* Node) {
    CanChange(Node);
    if (FSelected != Node) return;
    Node->FState.Exclude(nsSelected);
    Node->Draw();
    FSelected = nullptr;
}

void TCustomQXTreeView::FocusNode(TQXTreeNode* Node) {
    if (Node == FFocusedNode) return;
    if (Node && Node->FOwner != FTreeNodes.get()) throw EQXTreeViewError(SForeignNode);
    if (TQXTreeNode* old = FFocusedNode) {
        old->FState.Exclude(nsFocused);
        old->Draw();
    }
    if (Node) {
        Node->FState.Include(nsFocused);
        Node->Draw();
    }
    FFocusedNode = Node;
}

void TCustomQXTreeView::FullExpand() {
    for (TQXNodeWatch r(FTreeNodes.get(), FTreeNodes->GetFirstNode()); r; r.Set(r->GetNextSibling())) {
        r->Expand(true);
        if (!r) break;
    }
}

void TCustomQXTreeView::FullCollapse() {
    for (TQXNodeWatch r(FTreeNodes.get(), FTreeNodes->GetFirstNode()); r; r.Set(r->GetNextSibling())) {
        r->Collapse(true);
        if (!r) break;
    }
}

void TCustomQXTreeView::ScrollInView(TQXTreeNode*) {}

// ---------------------------------------------------------------- published

QX_PUBLISHED(TQXTreeNodes, TPersistent) {}

QX_PUBLISHED(TCustomQXTreeView, TCustomControl) {}

QX_PUBLISHED(TQXTreeView, TCustomQXTreeView) {
    P.Object("Items", &TQXTreeView::GetItems);
    P.Event("OnExpanding", &TQXTreeView::GetOnExpanding, &TQXTreeView::SetOnExpanding);
    P.Event("OnExpanded", &TQXTreeView::GetOnExpanded, &TQXTreeView::SetOnExpanded);
    P.Event("OnCollapsing", &TQXTreeView::GetOnCollapsing, &TQXTreeView::SetOnCollapsing);
    P.Event("OnCollapsed", &TQXTreeView::GetOnCollapsed, &TQXTreeView::SetOnCollapsed);
    P.Event("OnChanging", &TQXTreeView::GetOnChanging, &TQXTreeView::SetOnChanging);
    P.Event("OnChange", &TQXTreeView::GetOnChange, &TQXTreeView::SetOnChange);
    P.Event("OnDeletion", &TQXTreeView::GetOnDeletion, &TQXTreeView::SetOnDeletion);
}
