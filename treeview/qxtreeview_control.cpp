// The tree control: construction, the collection, selection and focus,
// expansion events and the published property table.
#include "filer/filer.h"
#include "qxtreeview.h"

#include <algorithm>
#include <utility>

using namespace QXTreeViewConsts;

// The three name tables are passed to P.Enum at the end of this file, so a string changed here
// changes the name under which NodeStyle, NodeImageSide or LineStyle is published.
const std::vector<std::string> TQXTVNodeStyleNames = {"nsSimple", "nsShadowed"};
const std::vector<std::string> TQXTVNodeImageSideNames = {"nisLeft", "nisRight"};
const std::vector<std::string> TQXTVPenStyleNames = {"psSolid", "psDash",  "psDot",        "psDashDot",
                                                     "psDashDotDot", "psClear", "psInsideFrame"};

TCustomQXTreeView::TCustomQXTreeView(TComponent* AOwner) : TCustomControl(AOwner) {
    FTreeNodes = std::make_unique<TQXTreeNodes>(this);
    FHorzScrollBar = std::make_unique<TQXTVScrollBar>(this, sbHorizontal);
    FVertScrollBar = std::make_unique<TQXTVScrollBar>(this, sbVertical);
    FImageChangeLink = std::make_unique<TChangeLink>();
    // The callback captures the bare control pointer. The control owns the link, and the
    // destructor calls SetImages(nullptr) to unhook it from the list.
    FImageChangeLink->OnChange = [this](TObject* Sender) { ImagesChanged(Sender); };
    FHorzScrollBar->SetTracking(true);
    FVertScrollBar->SetTracking(true);
    // Not double-buffered: the window is erased with Color before each paint.
    SetColor(clWindow);
    // Color, ParentColor and TabStop get the same values here as their defaults in the published
    // table below (clWindow, false, true); change both places together.
    SetParentColor(false);
    SetTabStop(true);
    SetWidth(121);
    SetHeight(97);
}

TCustomQXTreeView::~TCustomQXTreeView() {
    // Raised before any teardown, so that code run by the steps below can tell that the control is
    // going.
    FDestroying = true;
    // The editor goes first, without its events; one still handling a key
    // lets go of the chart and frees itself afterwards.
    TInplaceEdit::Release(std::exchange(FEditor, nullptr));
    // With both editor pointers null, a NodeDeleting call made while the collection empties itself
    // returns at once.
    FEditingNode = nullptr;
    // The collection clears itself first, so every node's OnDeletion fires.
    FTreeNodes.reset();
    // Goes through the setter so that the link is unregistered from the list while the link still
    // exists.
    SetImages(nullptr);
}

// Builds the node in place, in memory taken from the collection. FPooled records that origin, as
// such a node must not be released with a plain delete.
TQXTreeNode* TCustomQXTreeView::CreateNode() {
    TQXTreeNodes* nodes = FTreeNodes.get();
    auto* node = new (nodes->AllocateNode()) TQXTreeNode(nodes);
    node->FPooled = true;
    return node;
}

// The control keeps its own collection object and hands Value to Assign; the pointer itself is not
// adopted.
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
    // Without a handler the answer stays true; a handler refuses by clearing the flag. CanCollapse
    // and CanChange work the same way.
    bool allow = true;
    if (FOnExpanding) FOnExpanding(this, Node, allow);
    return allow;
}

// Only reports to the handler; the node's state is not touched here.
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

// Node is the one losing the selection, not the one about to gain it. SelectNode obeys the answer,
// SelectedDeleted ignores it.
bool TCustomQXTreeView::CanChange(TQXTreeNode* Node) {
    bool allow = true;
    if (FOnChanging) FOnChanging(this, Node, allow);
    return allow;
}

// SelectNode calls this before it updates FSelected, so during OnChange the new node already
// carries nsSelected while FSelected still holds the previous one.
void TCustomQXTreeView::Change(TQXTreeNode* Node) {
    if (FOnChange) FOnChange(this, Node);
}

void TCustomQXTreeView::NodeDeleting(TQXTreeNode* Node) {
    // Deleting the edited node, or one of its ancestors, cancels the edit.
    // Inner nodes of a deleted subtree were covered by its top.
    if (!FEditor || !FEditingNode) return;
    // True for a root, or when the parent is not itself being deleted. The walk up from the edited
    // node is then made once per deleted subtree: for a node with 500 descendants, the descendants
    // need only the pointer comparison.
    const bool top = !Node->FParent || !Node->FParent->FDeleting;
    if (FEditingNode == Node || (top && FEditingNode->HasAsParent(Node))) HideNodeEditor(false);
}

// Drops the control's references by comparing addresses only; it does not look into the node, draw
// or fire events.
void TCustomQXTreeView::NodeFreed(TQXTreeNode* Node) {
    if (FSelected == Node) FSelected = nullptr;
    if (FFocusedNode == Node) FFocusedNode = nullptr;
    if (FEditingNode == Node) FEditingNode = nullptr;
}

// ---------------------------------------------------------------- selection and focus

void TCustomQXTreeView::SelectNode(TQXTreeNode* Node) {
    if (Node == FSelected) return;
    // Null passes this check and means clearing the selection.
    if (Node && Node->FOwner != FTreeNodes.get()) throw EQXTreeViewError(SForeignNode);
    // Handlers may delete either node; the watches follow them.
    TQXNodeWatch target(FTreeNodes.get(), Node);
    // The serial goes up once per completed selection, which shows whether a handler made one of
    // its own. If it is 7 here and OnChanging selects another node, the nested call leaves it at 8
    // and this call gives way. SelectedDeleted does not raise it.
    const uint32_t serial = FSelectSerial;
    if (FSelected) {
        TQXNodeWatch old(FTreeNodes.get(), FSelected);
        // A refusal leaves here before any flag has changed, so the old selection stays intact.
        if (!CanChange(old.Get())) return;
        if (FSelectSerial != serial) return;
        // The handler may have deleted or deselected the old node; then there is no flag to take
        // off and the new selection still goes ahead.
        if (old && FSelected == old.Get()) {
            old->FState.Exclude(nsSelected);
            old->Draw();
        }
    }
    // Empty when the selection is being cleared or when OnChanging deleted the target; OnChange
    // does not fire in either case.
    if (target) {
        target->FState.Include(nsSelected);
        Change(target.Get());
        if (target) target->Draw();
    }
    if (FSelectSerial != serial) {
        // A handler selected another node meanwhile: its choice stands.
        if (target && target.Get() != FSelected && target->GetSelected()) {
            // The nested call took the flag off FSelected, which was still the earlier node, so
            // the target's flag must be removed here or two nodes would show as selected.
            target->FState.Exclude(nsSelected);
            target->Draw();
        }
        return;
    }
    ++FSelectSerial;
    // Becomes null if OnChange deleted the target, so no dangling pointer is kept.
    FSelected = target.Get();
    StopEditTimer();
    if (FSelected) ScrollInView(FSelected);
}

void TCustomQXTreeView::SelectedDeleted(TQXTreeNode* Node) {
    // OnChanging is told, but its answer is dropped: the deletion cannot be refused here.
    CanChange(Node);
    // The handler may have moved the selection elsewhere, and that choice is kept.
    if (FSelected != Node) return;
    Node->FState.Exclude(nsSelected);
    Node->Draw();
    FSelected = nullptr;
    StopEditTimer();
}

// Focus is kept apart from the selection: this fires neither OnChanging nor OnChange, and null
// just clears it.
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
    TQXTreeNodes::TRefreshBatch batch(FTreeNodes.get());
    // Handlers run inside Expand and may delete the current root, so the loop holds a watch
    // instead of a bare pointer.
    for (TQXNodeWatch r(FTreeNodes.get(), FTreeNodes->GetFirstNode()); r; r.Set(r->GetNextSibling())) {
        r->Expand(true);
        // The loop step would call GetNextSibling through an empty watch. Stopping here leaves the
        // roots after a deleted one as they were.
        if (!r) break;
    }
}

void TCustomQXTreeView::FullCollapse() {
    TQXTreeNodes::TRefreshBatch batch(FTreeNodes.get());
    for (TQXNodeWatch r(FTreeNodes.get(), FTreeNodes->GetFirstNode()); r; r.Set(r->GetNextSibling())) {
        r->Collapse(true);
        // Same guard as in FullExpand: OnCollapsing or OnCollapsed may have deleted this root.
        if (!r) break;
    }
}

// ---------------------------------------------------------------- settings

void TCustomQXTreeView::SetNodeWidth(int32_t Value) { Setting(FNodeWidth, ClampSide(Value)); }
void TCustomQXTreeView::SetNodeHeight(int32_t Value) { Setting(FNodeHeight, ClampSide(Value)); }
void TCustomQXTreeView::SetHorzSpacing(int32_t Value) { Setting(FHorzSpacing, ClampSide(Value)); }
void TCustomQXTreeView::SetVertSpacing(int32_t Value) { Setting(FVertSpacing, ClampSide(Value)); }
// Out-of-range sizes are adjusted, not refused: 1 becomes 2 and 50 becomes 20.
void TCustomQXTreeView::SetButtonSize(int32_t Value) { Setting(FButtonSize, std::clamp(Value, 2, 20)); }
void TCustomQXTreeView::SetShowRoot(bool Value) { Setting(FShowRoot, Value); }
void TCustomQXTreeView::SetNodeColor(TColor Value) { Setting(FNodeColor, Value); }
void TCustomQXTreeView::SetNodePenColor(TColor Value) { Setting(FNodePenColor, Value); }
void TCustomQXTreeView::SetNodeStyle(TQXTVNodeStyle Value) { Setting(FNodeStyle, Value); }
void TCustomQXTreeView::SetNodeImageSide(TQXTVNodeImageSide Value) { Setting(FNodeImageSide, Value); }
void TCustomQXTreeView::SetButtonColor(TColor Value) { Setting(FButtonColor, Value); }
void TCustomQXTreeView::SetSelectedNodeColor(TColor Value) { Setting(FSelectedNodeColor, Value); }
void TCustomQXTreeView::SetHiddenSelectedNodeColor(TColor Value) { Setting(FHiddenSelectedNodeColor, Value); }
void TCustomQXTreeView::SetLineStyle(TPenStyle Value) { Setting(FLineStyle, Value); }
void TCustomQXTreeView::SetLineColor(TColor Value) { Setting(FLineColor, Value); }
void TCustomQXTreeView::SetShowLines(bool Value) { Setting(FShowLines, Value); }
void TCustomQXTreeView::SetShowButtons(bool Value) { Setting(FShowButtons, Value); }
void TCustomQXTreeView::SetHideSelection(bool Value) { Setting(FHideSelection, Value); }
void TCustomQXTreeView::SetDefaultDrawing(bool Value) { Setting(FDefaultDrawing, Value); }

void TCustomQXTreeView::SetRightToLeft(bool Value) {
    if (FRightToLeft == Value) return;
    FRightToLeft = Value;
    RefreshTree();
    // The reading direction is turned into window styles in CreateParams, so a repaint alone would
    // not apply it.
    RecreateWindow();
}

void TCustomQXTreeView::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    RecreateWindow();
}

void TCustomQXTreeView::RecreateWindow() {
    // Without a handle there is nothing to rebuild; CreateParams reads the current settings once
    // the window is created.
    if (HandleAllocated() && !TreeDestroying()) RecreateWnd();
}

void TCustomQXTreeView::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (FBorderStyle == bsSingle && NewStyleControls && GetCtl3D()) {
        // The sunken client edge replaces the flat border; with both bits set the window would
        // have two frames.
        Params.Style &= ~WS_BORDER;
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    }
    if (FRightToLeft) Params.ExStyle |= WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;
}

void TCustomQXTreeView::CMColorChanged(TMessage& Message) {
    TCustomControl::CMColorChanged(Message);
    RecreateWindow();
}

void TCustomQXTreeView::CMCtl3DChanged(TMessage& Message) {
    TCustomControl::CMCtl3DChanged(Message);
    // CreateParams looks at Ctl3D only for bsSingle, so with another border style the window can
    // stay.
    if (FBorderStyle == bsSingle) RecreateWindow();
}

// ---------------------------------------------------------------- images

void TCustomQXTreeView::SetImages(TCustomImageList* Value) {
    if (FImages == Value) return;
    // A list going away has let go of the link already and is not reached into.
    if (FImages && FImageChangeLink->GetSender() == FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
    FImages = Value;
    if (Value) {
        Value->RegisterChanges(FImageChangeLink.get());
        // Asks to be told when the list is freed; Notification then clears FImages, which would
        // otherwise dangle.
        Value->FreeNotification(this);
    }
    if (!TreeDestroying()) Invalidate();
}

void TCustomQXTreeView::ImagesChanged(TObject*) {
    if (HandleAllocated()) RefreshTree();
}

void TCustomQXTreeView::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    // Passing null through the setter also handles the link and the repaint.
    if (Operation == opRemove && AComponent && AComponent == FImages) SetImages(nullptr);
}

// ---------------------------------------------------------------- published

QX_PUBLISHED(TQXTreeNodes, TPersistent) {}

// Empty on purpose of structure: the properties are published by TQXTreeView, so another
// descendant can choose its own set.
QX_PUBLISHED(TCustomQXTreeView, TCustomControl) {}

QX_PUBLISHED(TQXTreeView, TCustomQXTreeView) {
    // Has no setter because the nodes are streamed by the collection itself, as the binary "Data"
    // property in its DefineProperties.
    P.Object("Items", &TQXTreeView::GetItems);
    P.Int("NodeWidth", &TQXTreeView::GetNodeWidth, &TQXTreeView::SetNodeWidth, 60).Pixels();
    P.Int("NodeHeight", &TQXTreeView::GetNodeHeight, &TQXTreeView::SetNodeHeight, 30).Pixels();
    P.Int("HorzSpacing", &TQXTreeView::GetHorzSpacing, &TQXTreeView::SetHorzSpacing, 20).Pixels();
    P.Int("VertSpacing", &TQXTreeView::GetVertSpacing, &TQXTreeView::SetVertSpacing, 20).Pixels();
    P.Int("ButtonSize", &TQXTreeView::GetButtonSize, &TQXTreeView::SetButtonSize, 5).Pixels();
    P.Bool("ShowRoot", &TQXTreeView::GetShowRoot, &TQXTreeView::SetShowRoot, true);
    P.Bool("RightToLeft", &TQXTreeView::GetRightToLeft, &TQXTreeView::SetRightToLeft, false);
    P.Color("NodeColor", &TQXTreeView::GetNodeColor, &TQXTreeView::SetNodeColor, clYellow);
    P.Color("NodePenColor", &TQXTreeView::GetNodePenColor, &TQXTreeView::SetNodePenColor, clGray);
    P.Enum("NodeStyle", TQXTVNodeStyleNames, &TQXTreeView::GetNodeStyle, &TQXTreeView::SetNodeStyle, nsShadowed);
    P.Enum("NodeImageSide", TQXTVNodeImageSideNames, &TQXTreeView::GetNodeImageSide,
           &TQXTreeView::SetNodeImageSide, nisLeft);
    P.Color("ButtonColor", &TQXTreeView::GetButtonColor, &TQXTreeView::SetButtonColor, clWhite);
    P.Color("SelectedNodeColor", &TQXTreeView::GetSelectedNodeColor, &TQXTreeView::SetSelectedNodeColor, clRed);
    P.Color("HiddenSelectedNodeColor", &TQXTreeView::GetHiddenSelectedNodeColor,
            &TQXTreeView::SetHiddenSelectedNodeColor, clBtnFace);
    P.Enum("LineStyle", TQXTVPenStyleNames, &TQXTreeView::GetLineStyle, &TQXTreeView::SetLineStyle, psSolid);
    P.Color("LineColor", &TQXTreeView::GetLineColor, &TQXTreeView::SetLineColor, clBlue);
    P.Bool("ShowLines", &TQXTreeView::GetShowLines, &TQXTreeView::SetShowLines, true);
    P.Bool("ShowButtons", &TQXTreeView::GetShowButtons, &TQXTreeView::SetShowButtons, true);
    P.Bool("HideSelection", &TQXTreeView::GetHideSelection, &TQXTreeView::SetHideSelection, true);
    P.Bool("DefaultDrawing", &TQXTreeView::GetDefaultDrawing, &TQXTreeView::SetDefaultDrawing, true);
    P.Component<TCustomImageList>("Images", &TQXTreeView::GetImages, &TQXTreeView::SetImages);
    P.Enum("BorderStyle", BorderStyleNames(), &TQXTreeView::GetBorderStyle, &TQXTreeView::SetBorderStyle, bsSingle);
    // The window colour by default, not the parent's.
    P.Color("Color", &TQXTreeView::GetColor, &TQXTreeView::SetColor, clWindow)
        .Stored([](TQXTreeView* T) { return !T->GetParentColor(); });
    // Color above is stored only while this is false, so a form does not record a colour that
    // comes from the parent.
    P.Bool("ParentColor", &TQXTreeView::GetParentColor, &TQXTreeView::SetParentColor, false);
    P.Bool("TabStop", &TQXTreeView::GetTabStop, &TQXTreeView::SetTabStop, true);
    P.Bool("ReadOnly", &TQXTreeView::GetReadOnly, &TQXTreeView::SetReadOnly, false);
    // Dragging starts from code only.
    P.Unpublish("DragMode");
    P.Event("OnEditing", &TQXTreeView::GetOnEditing, &TQXTreeView::SetOnEditing);
    P.Event("OnEdited", &TQXTreeView::GetOnEdited, &TQXTreeView::SetOnEdited);
    P.Event("OnDrawNode", &TQXTreeView::GetOnDrawNode, &TQXTreeView::SetOnDrawNode);
    P.Event("OnGetImageIndex", &TQXTreeView::GetOnGetImageIndex, &TQXTreeView::SetOnGetImageIndex);
    // OnExpanding, OnCollapsing and OnChanging can refuse through their flag; OnExpanded,
    // OnCollapsed and OnChange only report.
    P.Event("OnExpanding", &TQXTreeView::GetOnExpanding, &TQXTreeView::SetOnExpanding);
    P.Event("OnExpanded", &TQXTreeView::GetOnExpanded, &TQXTreeView::SetOnExpanded);
    P.Event("OnCollapsing", &TQXTreeView::GetOnCollapsing, &TQXTreeView::SetOnCollapsing);
    P.Event("OnCollapsed", &TQXTreeView::GetOnCollapsed, &TQXTreeView::SetOnCollapsed);
    P.Event("OnChanging", &TQXTreeView::GetOnChanging, &TQXTreeView::SetOnChanging);
    P.Event("OnChange", &TQXTreeView::GetOnChange, &TQXTreeView::SetOnChange);
    // Also fires while the control is being destroyed, when the editor is already gone, so a
    // handler must not count on a fully working control.
    P.Event("OnDeletion", &TQXTreeView::GetOnDeletion, &TQXTreeView::SetOnDeletion);
}
