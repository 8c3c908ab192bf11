// Nodes and their collection: navigation, adding and inserting, expansion,
// deletion with its events, copying.
#include "qxtreeview.h"

#include "core/bulkmemory.h"

#include <algorithm>
#include <exception>

using namespace QXTreeViewConsts;

namespace {

// Runs a step whose handlers may raise, keeping the first exception for
// later, so that a deletion always completes and the tree stays whole.
template <class F> void Guarded(std::exception_ptr& Error, F Step) {
    try {
        Step();
    } catch (...) {
        if (!Error) Error = std::current_exception();
    }
}

}  // namespace

// ---------------------------------------------------------------- watches

TQXNodeWatch::TQXNodeWatch(TQXTreeNodes* Nodes, TQXTreeNode* Node) : FNodes(Nodes), FNode(Node) {
    // A watch joins the end of the collection's list while it lives. With a null collection it is
    // not listed, so nothing clears its node.
    if (FNodes) FNodes->FWatches.push_back(this);
}

TQXNodeWatch::~TQXNodeWatch() {
    if (!FNodes) return;
    auto& w = FNodes->FWatches;
    // Watches are mostly locals in nested scopes, so the one going away tends to be near the end;
    // the search runs from the back.
    auto it = std::find(w.rbegin(), w.rend(), this);
    // base() of a reverse iterator points one past the element it names. Stepping on first makes
    // it name the watch itself: for the last of three, base() of the next position is index 2.
    if (it != w.rend()) w.erase(std::next(it).base());
}

// FinishDelete calls this before the memory is released, and it is how code that has run a handler
// learns that its node is gone. Several watches may stand on one node, as root and at do when
// ExpandNode starts, so the loop does not stop at a match.
void TQXTreeNodes::NodeFreed(TQXTreeNode* Node) {
    for (TQXNodeWatch* w : FWatches)
        if (w->FNode == Node) w->FNode = nullptr;
}

// ---------------------------------------------------------------- TQXTreeNode

TQXTreeNode::TQXTreeNode(TQXTreeNodes* AOwner) : FOwner(AOwner) {}

TQXTreeNode::~TQXTreeNode() = default;

TCustomQXTreeView* TQXTreeNode::GetTreeView() const { return FOwner ? FOwner->GetTreeView() : nullptr; }

HWND TQXTreeNode::GetHandle() const { return FOwner ? FOwner->GetHandle() : nullptr; }

// One step in pre-order: the first child, or else the next sibling of the nearest node on the way
// up that has one. With root A holding B, B holding C, and a second root D, the step from C climbs
// past B to A and gives D.
TQXTreeNode* TQXTreeNode::GetNext() const {
    if (FFirstChild) return FFirstChild;
    for (const TQXTreeNode* n = this; n; n = n->FParent)
        if (n->FNextSibling) return n->FNextSibling;
    return nullptr;
}

// The reverse of GetNext: the last, deepest descendant of the previous sibling, or the parent when
// this is a first child. The first root has neither and gives null.
TQXTreeNode* TQXTreeNode::GetPrev() const {
    if (!FPrevSibling) return FParent;
    TQXTreeNode* n = FPrevSibling;
    while (n->FLastChild) n = n->FLastChild;
    return n;
}

// Differs from GetNext in that the climb stops at Root before Root's siblings are looked at. Root
// must be this node or one of its ancestors, otherwise the walk runs on into the rest of the
// forest.
TQXTreeNode* TQXTreeNode::NextInSubtree(const TQXTreeNode* Root) const {
    if (FFirstChild) return FFirstChild;
    for (const TQXTreeNode* n = this; n && n != Root; n = n->FParent)
        if (n->FNextSibling) return n->FNextSibling;
    return nullptr;
}

// Expects a visible node. The climb needs no further test, because the siblings of a visible node,
// and of its ancestors, are visible as well.
TQXTreeNode* TQXTreeNode::NextVisibleFrom() const {
    if (GetExpanded() && FFirstChild) return FFirstChild;
    for (const TQXTreeNode* n = this; n; n = n->FParent)
        if (n->FNextSibling) return n->FNextSibling;
    return nullptr;
}

TQXTreeNode* TQXTreeNode::GetNextVisible() const {
    // From a visible node the next visible one is found without entering
    // collapsed subtrees; from a hidden one, step until one shows.
    if (GetIsVisible()) return NextVisibleFrom();
    TQXTreeNode* n = GetNext();
    while (n && !n->GetIsVisible()) n = n->GetNext();
    return n;
}

TQXTreeNode* TQXTreeNode::GetPrevVisible() const {
    TQXTreeNode* n = GetPrev();
    while (n && !n->GetIsVisible()) n = n->GetPrev();
    return n;
}

// A null Node stands for the level above the roots, so it counts as a parent of any node. A node
// is not its own parent.
bool TQXTreeNode::HasAsParent(const TQXTreeNode* Node) const {
    if (!Node) return true;
    for (const TQXTreeNode* p = FParent; p; p = p->FParent)
        if (p == Node) return true;
    return false;
}

int TQXTreeNode::IndexOf(const TQXTreeNode* Child) const {
    int i = 0;
    for (const TQXTreeNode* c = FFirstChild; c; c = c->FNextSibling, ++i)
        if (c == Child) return i;
    return -1;
}

int TQXTreeNode::GetIndex() const {
    int i = 0;
    for (const TQXTreeNode* n = FPrevSibling; n; n = n->FPrevSibling) ++i;
    return i;
}

int TQXTreeNode::GetCount() const {
    int i = 0;
    for (const TQXTreeNode* c = FFirstChild; c; c = c->FNextSibling) ++i;
    return i;
}

// Nothing is indexed, so the list is walked: item 2 takes two sibling steps, and a loop over all
// items costs quadratic time. An index equal to the count, or an empty list, ends at null and
// raises.
TQXTreeNode* TQXTreeNode::GetItem(int Index) const {
    TQXTreeNode* n = FFirstChild;
    while (n && Index > 0) {
        n = n->FNextSibling;
        --Index;
    }
    if (!n) throw EQXTreeViewError(SListIndexError);
    return n;
}

void TQXTreeNode::SetItem(int Index, TQXTreeNode* Node) { GetItem(Index)->Assign(Node); }

// The position in pre-order over the whole forest, the first root being 0. GetNodeFromIndex goes
// the other way.
int TQXTreeNode::GetAbsoluteIndex() const {
    int i = 0;
    for (const TQXTreeNode* n = GetPrev(); n; n = n->GetPrev()) ++i;
    return i;
}

bool TQXTreeNode::GetIsVisible() const {
    // A detached node has lost its parent link, so the loop below would take it for a root and
    // call it visible.
    if (FDetached) return false;
    for (const TQXTreeNode* n = this; n->FParent; n = n->FParent)
        if (!n->FParent->GetExpanded()) return false;
    return true;
}

// ---------------------------------------------------------------- state

void TQXTreeNode::SetExpanded(bool Value) {
    if (Value == GetExpanded()) return;
    if (Value) Expand(false);
    else Collapse(false);
}

void TQXTreeNode::SetSelected(bool Value) {
    TCustomQXTreeView* tv = GetTreeView();
    if (!tv) return;
    // Clearing acts only when this node holds the selection; otherwise setting false here would
    // take it from another node.
    if (Value) tv->SelectNode(this);
    else if (GetSelected()) tv->SelectNode(nullptr);
}

void TQXTreeNode::SetFocused(bool Value) {
    TCustomQXTreeView* tv = GetTreeView();
    if (!tv) return;
    if (Value) tv->FocusNode(this);
    else if (GetFocused()) tv->FocusNode(nullptr);
}

bool TQXTreeNode::DoCanExpand(bool Expand) {
    // The flag is kept apart from the child list, so the chart may also be asked about a node
    // marked as having children while none is linked yet.
    if (!FHasChildren) return false;
    TCustomQXTreeView* tv = GetTreeView();
    if (!tv) return true;
    return Expand ? tv->CanExpand(this) : tv->CanCollapse(this);
}

void TQXTreeNode::DoExpand(bool Expand) {
    if (!FHasChildren) return;
    TCustomQXTreeView* tv = GetTreeView();
    if (!tv) return;
    if (Expand) tv->Expand(this);
    else tv->Collapse(this);
}

void TQXTreeNode::ExpandNode(bool Expand, bool Recurse) {
    if (Recurse) {
        // This node, then its descendants in pre-order, hidden ones included.
        // Handlers may delete nodes: the walk ends when the node it stands on
        // (or this one) goes away.
        TQXNodeWatch root(FOwner, this), at(FOwner, this);
        // Expansion changes in the walk only leave a pending mark, and the batch refreshes once
        // when it goes out of scope.
        TQXTreeNodes::TRefreshBatch batch(FOwner);
        while (at) {
            at->ExpandNode(Expand, false);
            // Both watches matter: at is the node to step from, and root is the address at which
            // NextInSubtree must stop.
            if (!at || !root) break;
            at.Set(at->NextInSubtree(this));
        }
        return;
    }
    TQXNodeWatch self(FOwner, this);
    // The question goes to handlers that may free this node, so the watch is read after the call
    // and before any member is touched.
    if (!DoCanExpand(Expand) || !self) return;
    DoExpand(Expand);
    if (!self) return;
    // Read after the handlers, which may have changed the state themselves. The layout is marked
    // stale in either case, but a refresh follows only a real change.
    const bool was = GetExpanded();
    if (Expand) FState.Include(nsExpanded);
    else FState.Exclude(nsExpanded);
    FOwner->ShapeChanged();
    if (was != GetExpanded()) FOwner->ExpansionChanged();
}

void TQXTreeNode::Expand(bool Recurse) { ExpandNode(true, Recurse); }

void TQXTreeNode::Collapse(bool Recurse) {
    TQXNodeWatch self(FOwner, this);
    ExpandNode(false, Recurse);
    if (!self) return;
    // A selection that has gone out of sight comes up to this node.
    TCustomQXTreeView* tv = GetTreeView();
    // HasAsParent leaves out the node itself, so a selected node that collapses keeps its
    // selection untouched.
    if (tv && tv->FSelected && tv->FSelected->HasAsParent(this)) {
        SetFocused(true);
        // The watch is read again because moving the focus may have cost this node its life.
        if (self) SetSelected(true);
    }
}

// Opens the ancestors by setting their state directly, without the questions and events of Expand,
// so nothing can refuse or free a node during the climb.
void TQXTreeNode::MakeVisible() {
    if (GetIsVisible()) return;
    for (TQXTreeNode* p = FParent; p; p = p->FParent) {
        p->FHasChildren = true;
        p->FState.Include(nsExpanded);
    }
    FOwner->ShapeChanged();
    if (FOwner->FUpdateCount == 0) FOwner->RefreshControl();
}

void TQXTreeNode::SetHasChildren(bool Value) {
    if (FHasChildren == Value) return;
    FHasChildren = Value;
    FOwner->ShapeChanged();
    // During an update the single refresh in EndUpdate covers this, so the node is not drawn on
    // its own.
    if (FOwner->FUpdateCount == 0) Draw();
}

// ---------------------------------------------------------------- data

void TQXTreeNode::SetText(const std::string& Value) {
    if (FText == Value) return;
    FText = Value;
    Draw();
}

void TQXTreeNode::SetImageIndex(int32_t Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    Draw();
}

// There is no early return for an equal colour, because the call also switches the node from the
// tree's colour to its own.
void TQXTreeNode::SetColor(TColor Value) {
    FUseTreeColor = false;
    FColor = Value;
    Draw();
}

void TQXTreeNode::SetUseTreeColor(bool Value) {
    if (FUseTreeColor == Value) return;
    FUseTreeColor = Value;
    Draw();
}

TRect TQXTreeNode::DisplayRect(bool TextOnly) const {
    TRect r = FDisplayRect;
    // The text area lies 5 inside the box on each side: a box from 10,10 to 110,40 gives 15,15 to
    // 105,35.
    if (TextOnly) InflateRect(r, -5, -5);
    return r;
}

void TQXTreeNode::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TQXTreeNode*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    // Only values are copied. Parent, siblings, children and expansion stay as they are.
    FText = src->FText;
    FData = src->FData;
    FStringData = src->FStringData;
    FIntData = src->FIntData;
    FImageIndex = src->FImageIndex;
    FColor = src->FColor;
    FUseTreeColor = src->FUseTreeColor;
    // Goes through the setter so that the chart takes part: this node takes the focus if the
    // source has it, and gives it up if the source does not.
    SetFocused(src->GetFocused());
    FHasChildren = src->FHasChildren;
    FOwner->ShapeChanged();
}

// Image, colour and place in the tree do not count, and FData is compared as a pointer, not by
// what it points to.
bool TQXTreeNode::IsEqual(TQXTreeNode* Node) const {
    return Node && FText == Node->FText && FData == Node->FData && FStringData == Node->FStringData &&
           FIntData == Node->FIntData;
}

// ---------------------------------------------------------------- linking

void TQXTreeNode::Link(TQXTreeNode* Parent, TQXTNAddMode Mode, TQXTreeNode* Before) {
    // References to the end pointers of the right list, so roots and children share the code below
    // and its stores update the parent or the collection directly.
    TQXTreeNode*& first = Parent ? Parent->FFirstChild : FOwner->FFirstNode;
    TQXTreeNode*& last = Parent ? Parent->FLastChild : FOwner->FLastNode;
    // The mode only settles which node comes after; the one before follows from it. In an empty
    // list both are null, so first and last both become this node. For an insert, Before must
    // already be in Parent's list.
    TQXTreeNode* next = Mode == taAddFirst ? first : Mode == taAdd ? nullptr : Before;
    TQXTreeNode* prev = next ? next->FPrevSibling : last;
    FPrevSibling = prev;
    FNextSibling = next;
    if (prev) prev->FNextSibling = this;
    else first = this;
    if (next) next->FPrevSibling = this;
    else last = this;
    FParent = Parent;
    // Taken from the parent once, at linking, so the parent's own level must be set by then.
    FLevel = Parent ? Parent->FLevel + 1 : 0;
    FOwner->ShapeChanged();
}

void TQXTreeNode::Unlink() {
    // FParent picks the list whose ends are mended, so it must still be set here; Detach clears it
    // afterwards.
    TQXTreeNode*& first = FParent ? FParent->FFirstChild : FOwner->FFirstNode;
    TQXTreeNode*& last = FParent ? FParent->FLastChild : FOwner->FLastNode;
    if (FPrevSibling) FPrevSibling->FNextSibling = FNextSibling;
    else first = FNextSibling;
    if (FNextSibling) FNextSibling->FPrevSibling = FPrevSibling;
    else last = FPrevSibling;
    FPrevSibling = FNextSibling = nullptr;
    FOwner->ShapeChanged();
}

// The node leaves the tree but stays alive, because the deletion that marked it will still free
// it. FDetached then keeps FinishDelete from unlinking it again: with parent and siblings null, a
// second Unlink would set both ends of the root list to null.
void TQXTreeNode::Detach() {
    Unlink();
    FParent = nullptr;
    FDetached = true;
}

// ---------------------------------------------------------------- deletion

void TQXTreeNode::BeginDelete(bool Outermost, std::exception_ptr& Error) {
    // Marked first, so that a handler deleting this node again, or adding
    // to it, cannot start a second deletion of it.
    FDeleting = true;
    TCustomQXTreeView* tv = GetTreeView();
    if (tv) {
        // Each call has a guard of its own, so an exception from one does not keep the next from
        // running.
        Guarded(Error, [&] { tv->NodeDeleting(this); });
        if (tv->FOnDeletion) Guarded(Error, [&] { tv->FOnDeletion(tv, this); });
    }
    // Only the outermost deletion collapses: each node of the subtree hears
    // its collapse events once.
    if (Outermost) Guarded(Error, [&] { Collapse(true); });
}

void TQXTreeNode::FinishDelete(std::exception_ptr& Error) {
    TCustomQXTreeView* tv = GetTreeView();
    FFirstChild = FLastChild = nullptr;
    FOwner->ShapeChanged();
    Guarded(Error, [&] { SetHasChildren(false); });
    // Lowered before ReleaseNode, which reads the count to decide whether the pool starts over.
    --FOwner->FCount;
    if (tv) {
        if (tv->FSelected == this) Guarded(Error, [&] { tv->SelectedDeleted(this); });
        if (tv->FFocusedNode == this) Guarded(Error, [&] { tv->FocusNode(nullptr); });
    }
    // A child of a node on its way out leaves quietly; so does one already
    // let go of.
    TQXTreeNode* parent = FParent;
    const bool quiet = FDetached || (parent && parent->FDeleting);
    // Worked out while the node is still linked; the refresh at the end needs the answer when the
    // node no longer exists.
    const bool wasVisible = !quiet && GetIsVisible();
    if (!FDetached) Unlink();
    FData = nullptr;
    if (tv) tv->NodeFreed(this);
    FOwner->NodeFreed(this);
    // Copied to a local because no member may be read after ReleaseNode.
    TQXTreeNodes* owner = FOwner;
    owner->ReleaseNode(this);
    if (quiet) return;
    // The parent has lost its last child. Its flag and state are set directly, so no collapse
    // events come for it.
    if (parent && !parent->FFirstChild) {
        parent->FHasChildren = false;
        parent->FState.Exclude(nsExpanded);
        owner->ShapeChanged();
    }
    if (owner->FUpdateCount != 0) return;
    Guarded(Error, [&] {
        // A root or visible node leaving shifts the layout, so everything is refreshed. A hidden
        // one can only affect its parent's button, and drawing the parent is enough.
        if (!parent || wasVisible) owner->RefreshControl();
        else parent->Draw();
    });
}

void TQXTreeNode::RunDeletion(std::vector<TQXTreeNode*>& Stack, std::exception_ptr& Error) {
    // Depth first without recursion: a node's children go before it. A
    // child is taken out of its list as it is freed, so the first child is
    // always the next one to go.
    while (!Stack.empty()) {
        // For A with children B and C, B is pushed and freed, then C, and A goes last, although A
        // was the first to have its deletion announced.
        TQXTreeNode* n = Stack.back();
        if (TQXTreeNode* c = n->FFirstChild) {
            // Were it left linked, this loop would meet the same first child for ever.
            if (c->FDeleting) {
                // An outer deletion, further up the call stack, owns it.
                c->Detach();
                continue;
            }
            Stack.push_back(c);
            c->BeginDelete(false, Error);
            continue;
        }
        Stack.pop_back();
        n->FinishDelete(Error);
    }
}

void TQXTreeNode::Delete() {
    if (FDeleting) return;
    std::exception_ptr error;
    std::vector<TQXTreeNode*> stack{this};
    BeginDelete(true, error);
    RunDeletion(stack, error);
    // The whole subtree has been freed by now, this node included, so only locals may be used
    // here.
    if (error) std::rethrow_exception(error);
}

void TQXTreeNode::DeleteChildren() {
    TQXNodeWatch self(FOwner, this);
    // Collapsing comes first, while the children are still there to hear it. It is not guarded: if
    // a handler raises, the call ends before any child is deleted.
    Collapse(true);
    if (!self) return;
    std::exception_ptr error;
    std::vector<TQXTreeNode*> stack;
    while (self && FFirstChild) {
        TQXTreeNode* c = FFirstChild;
        if (c->FDeleting) {
            c->Detach();
            continue;
        }
        stack.push_back(c);
        c->BeginDelete(false, error);
        // The stack is empty again afterwards and serves the next child. The first child is read
        // anew each time, so children added by handlers meanwhile are deleted too.
        RunDeletion(stack, error);
    }
    if (self) {
        FFirstChild = FLastChild = nullptr;
        FOwner->ShapeChanged();
        Guarded(error, [&] { SetHasChildren(false); });
    }
    if (error) std::rethrow_exception(error);
}

// ---------------------------------------------------------------- editing

bool TQXTreeNode::EditText() {
    if (TCustomQXTreeView* tv = GetTreeView()) tv->EditNode(this);
    return true;
}

void TQXTreeNode::EndEdit(bool Cancel) {
    if (TCustomQXTreeView* tv = GetTreeView()) tv->HideNodeEditor(!Cancel);
}

// ---------------------------------------------------------------- TQXTreeNodes

TQXTreeNodes::TQXTreeNodes(TCustomQXTreeView* AOwner) : FOwner(AOwner) {}

TQXTreeNodes::~TQXTreeNodes() {
    try {
        Clear();
    } catch (...) {
        // A handler's error cannot leave a destructor; the nodes are gone.
    }
    // Watches outliving the collection (its chart freed by a handler) let go.
    for (TQXNodeWatch* w : FWatches) {
        // With a null collection the watch's destructor returns at once instead of searching a
        // list that is gone.
        w->FNodes = nullptr;
        w->FNode = nullptr;
    }
}

namespace {
constexpr size_t kNodeSize = (sizeof(TQXTreeNode) + alignof(TQXTreeNode) - 1) / alignof(TQXTreeNode) *
                             alignof(TQXTreeNode);
// Blocks double from a small first one up to a few megabytes, so that a large
// forest lies in few huge pages and a pass over it misses little in address
// translation, while a small one takes little memory.
constexpr size_t kFirstBlockNodes = 128;
// With slots of 256 bytes this would be 16384 nodes, and doubling from 128 would reach it at the
// eighth block.
constexpr size_t kLargestBlockNodes = (size_t(4) << 20) / kNodeSize;
}  // namespace

// The size must match the one requested in AllocateNode. No node destructors run here, so the
// nodes must have been released before.
TQXTreeNodes::TNodeBlock::~TNodeBlock() { FreeBulkMemory(Memory, kNodeSize * Nodes); }

void* TQXTreeNodes::AllocateNode() {
    if (void* slot = FFreeNodes) {
        // A free slot holds the address of the next free one in its first bytes, so the list needs
        // no memory of its own. The slot freed last is used first.
        FFreeNodes = *static_cast<void**>(slot);
        return slot;
    }
    // A full block leads to the next one. After the pool has started over that may be a block kept
    // from before, and a new one is allocated only past the last.
    if (FFreshBlock < FBlocks.size() && FFreshSlot == FBlocks[FFreshBlock].Nodes) {
        ++FFreshBlock;
        FFreshSlot = 0;
    }
    if (FFreshBlock == FBlocks.size()) {
        static_assert(alignof(TQXTreeNode) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        const size_t nodes = FBlocks.empty() ? kFirstBlockNodes
                                             : std::min(FBlocks.back().Nodes * 2, kLargestBlockNodes);
        FBlocks.emplace_back(static_cast<unsigned char*>(AllocateBulkMemory(kNodeSize * nodes)), nodes);
    }
    return FBlocks[FFreshBlock].Memory + kNodeSize * FFreshSlot++;
}

void TQXTreeNodes::ReleaseNode(TQXTreeNode* Node) {
    if (!Node->FPooled) {
        --FCustomNodes;
        delete Node;
        return;
    }
    // The destructor must run first, because the link written next overwrites the start of the
    // object.
    Node->~TQXTreeNode();
    void* slot = Node;
    *static_cast<void**>(slot) = FFreeNodes;
    FFreeNodes = slot;
    if (FCount == 0) {
        // Nothing is left: the next nodes go in address order again.
        FFreeNodes = nullptr;
        FFreshBlock = FFreshSlot = 0;
    }
}

TPersistent* TQXTreeNodes::GetOwner() { return FOwner; }

HWND TQXTreeNodes::GetHandle() const { return FOwner && FOwner->HandleAllocated() ? FOwner : nullptr; }

void TQXTreeNodes::RefreshControl() {
    if (FOwner) FOwner->RefreshTree();
}

// An update repaints at its end and a batch when it closes, so only a change outside both is shown
// at once.
void TQXTreeNodes::ExpansionChanged() {
    if (FUpdateCount > 0) return;
    if (FRefreshBatch > 0) FRefreshPending = true;
    else RefreshControl();
}

// The number of exceptions in flight is noted here so that the destructor can tell one raised
// during the batch from one already under way.
TQXTreeNodes::TRefreshBatch::TRefreshBatch(TQXTreeNodes* Nodes)
    : FAlive(Nodes, nullptr), FExceptions(std::uncaught_exceptions()) {
    ++Nodes->FRefreshBatch;
}

// Destructors are noexcept by default, and an error from the refresh would then end the program,
// so this one is allowed to throw.
TQXTreeNodes::TRefreshBatch::~TRefreshBatch() noexcept(false) {
    // The collection may have gone with its chart, freed by a handler.
    TQXTreeNodes* nodes = FAlive.GetNodes();
    // Batches nest by count, and only the outermost goes on. The exchange reads the pending mark
    // and clears it in one step.
    if (!nodes || --nodes->FRefreshBatch > 0 || !std::exchange(nodes->FRefreshPending, false)) return;
    if (nodes->FUpdateCount > 0 || !nodes->FOwner) return;
    // Unwinding from a handler's error: the repaint waits for the next paint.
    if (std::uncaught_exceptions() > FExceptions) nodes->FOwner->Invalidate();
    else nodes->RefreshControl();
}

TQXTreeNode* TQXTreeNodes::GetNodeFromIndex(int Index) const {
    // A negative index starts at null and so meets the same error as one past the end.
    TQXTreeNode* n = Index < 0 ? nullptr : FFirstNode;
    while (n && Index > 0) {
        n = n->GetNext();
        --Index;
    }
    if (!n) throw EQXTreeViewError(SInvalidIndex);
    return n;
}

void TQXTreeNodes::SetItem(int Index, TQXTreeNode* Node) { GetNodeFromIndex(Index)->Assign(Node); }

void TQXTreeNodes::CheckAnchor(TQXTreeNode* Node) const {
    if (!Node) return;
    if (Node->FOwner != this) throw EQXTreeViewError(SForeignNode);
    // Refusing new nodes under one being deleted lets its child list shrink until it is empty,
    // which RunDeletion relies on.
    if (Node->FDeleting) throw EQXTreeViewError(SDeletingNode);
}

TQXTreeNode* TQXTreeNodes::NewNode() {
    TQXTreeNode* n = FOwner ? FOwner->CreateNode() : new TQXTreeNode(this);
    // ReleaseNode lowers this count again. While it is above zero, DrawingUnobserved returns false
    // and Paint visits the visible nodes one by one.
    if (!n->FPooled) ++FCustomNodes;
    n->FAdded = true;
    return n;
}

void TQXTreeNodes::AddedNode(TQXTreeNode* Node) {
    if (Node) Node->SetHasChildren(true);
}

TQXTreeNode* TQXTreeNodes::InternalAddObject(TQXTreeNode* Node, const std::string& S, void* Ptr,
                                             TQXTNAddMode AddMode) {
    // Checked before NewNode, so that a refusal leaves no unlinked node behind.
    CheckAnchor(Node);
    TQXTreeNode* n = NewNode();
    n->FData = Ptr;
    n->FText = S;
    n->Link(Node, AddMode, nullptr);
    ++FCount;
    AddedNode(Node);
    // A node added under a collapsed one changes nothing on show; the parent's button is seen to
    // by AddedNode.
    if (FUpdateCount == 0 && n->GetIsVisible()) RefreshControl();
    return n;
}

TQXTreeNode* TQXTreeNodes::Add(TQXTreeNode* Node, const std::string& S) { return AddObject(Node, S, nullptr); }

TQXTreeNode* TQXTreeNodes::AddObject(TQXTreeNode* Node, const std::string& S, void* Ptr) {
    // Node is a sibling here, and the new node goes to the end of its list, not right after it.
    // The check comes first because Node's parent is read on the next line.
    CheckAnchor(Node);
    return InternalAddObject(Node ? Node->FParent : nullptr, S, Ptr, taAdd);
}

TQXTreeNode* TQXTreeNodes::AddFirst(TQXTreeNode* Node, const std::string& S) {
    return AddObjectFirst(Node, S, nullptr);
}

TQXTreeNode* TQXTreeNodes::AddObjectFirst(TQXTreeNode* Node, const std::string& S, void* Ptr) {
    CheckAnchor(Node);
    return InternalAddObject(Node ? Node->FParent : nullptr, S, Ptr, taAddFirst);
}

TQXTreeNode* TQXTreeNodes::AddChild(TQXTreeNode* Node, const std::string& S) {
    // Here Node is the parent itself, and null adds a root.
    return InternalAddObject(Node, S, nullptr, taAdd);
}

TQXTreeNode* TQXTreeNodes::AddChildObject(TQXTreeNode* Node, const std::string& S, void* Ptr) {
    return InternalAddObject(Node, S, Ptr, taAdd);
}

TQXTreeNode* TQXTreeNodes::AddChildFirst(TQXTreeNode* Node, const std::string& S) {
    return InternalAddObject(Node, S, nullptr, taAddFirst);
}

TQXTreeNode* TQXTreeNodes::AddChildObjectFirst(TQXTreeNode* Node, const std::string& S, void* Ptr) {
    return InternalAddObject(Node, S, Ptr, taAddFirst);
}

TQXTreeNode* TQXTreeNodes::Insert(TQXTreeNode* Node, const std::string& S) { return InsertObject(Node, S, nullptr); }

TQXTreeNode* TQXTreeNodes::InsertObject(TQXTreeNode* Node, const std::string& S, void* Ptr) {
    CheckAnchor(Node);
    // The parent may already be on its way out while Node is not yet marked, so both are checked.
    if (Node) CheckAnchor(Node->FParent);
    TQXTreeNode* n = NewNode();
    // Plain stores: the node is in no list yet, and an insert draws nothing.
    n->FData = Ptr;
    n->FText = S;
    if (Node) n->Link(Node->FParent, taInsert, Node);
    else n->Link(nullptr, taAdd, nullptr);
    ++FCount;
    AddedNode(n->FParent);
    return n;
}

void TQXTreeNodes::Delete(TQXTreeNode* Node) {
    if (!Node) return;
    if (Node->FOwner != this) throw EQXTreeViewError(SForeignNode);
    Node->Delete();
}

void TQXTreeNodes::Clear() {
    // Holds back repainting, so that clearing many nodes ends in the one refresh of EndUpdate.
    BeginUpdate();
    std::exception_ptr error;
    while (FFirstNode) {
        TQXTreeNode* n = FFirstNode;
        if (n->FDeleting) {
            n->Detach();
            continue;
        }
        try {
            // Delete raises only after its node has been freed, so the first root has moved on and
            // the loop still comes to an end.
            n->Delete();
        } catch (...) {
            if (!error) error = std::current_exception();
        }
    }
    EndUpdate();
    if (error) std::rethrow_exception(error);
}

void TQXTreeNodes::BeginUpdate() { ++FUpdateCount; }

void TQXTreeNodes::EndUpdate() {
    // A call without a matching BeginUpdate is ignored, which keeps the count from going below
    // zero.
    if (FUpdateCount <= 0) return;
    if (--FUpdateCount == 0) RefreshControl();
}

void TQXTreeNodes::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TQXTreeNodes*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    if (src == this) return;
    TMemoryStream stream;
    src->WriteData(&stream);
    // Writing leaves the position at the end, so it goes back to the start for reading.
    stream.SetPosition(0);
    // The loop below pairs the nodes of both forests by their place in pre-order, so it depends on
    // the nodes being read back in the order they were written.
    ReadData(&stream);
    // The stream keeps 32 bits of Data; the application's values go whole.
    for (TQXTreeNode *a = src->FFirstNode, *b = FFirstNode; a && b; a = a->GetNext(), b = b->GetNext())
        b->FData = a->FData;
}
