// Interaction: the two scroll bars and scrolling a node into view, hit tests,
// presses, double clicks and the click-and-wait edit gesture, arrow keys,
// focus, and the in-place label editor.
#include "qxtreeview.h"
#include "windows/forms.h"

#include <algorithm>
#include <climits>
#include <utility>

using namespace QXTreeViewConsts;

namespace {

// The window timer of the click-and-wait edit gesture.
constexpr uintptr_t kEditTimer = 0;
constexpr uint32_t kEditDelay = 500;

int32_t Sat(int64_t V) { return int32_t(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); }

// A press the editor posts for Enter carries the editor's serial above the
// key flags; the window system's own presses never do.
constexpr int kPosterShift = 16;
uint32_t Poster(const TMessage& M) { return uint32_t(uint64_t(M.WParam) >> kPosterShift); }

}  // namespace

// ---------------------------------------------------------------- scroll bars

TQXTVScrollBar::TQXTVScrollBar(TCustomQXTreeView* AControl, TScrollBarKind AKind) : FControl(AControl), FKind(AKind) {}

void TQXTVScrollBar::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TQXTVScrollBar*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    SetVisible(src->FVisible);
    SetPosition(src->FPosition);
    FIncrement = src->FIncrement;
}

int32_t TQXTVScrollBar::ControlSize(bool ControlSB, bool AssumeSB) {
    int32_t size = FKind == sbVertical ? FControl->GetClientHeight() : FControl->GetClientWidth();
    if (ControlSB) return size;
    // Is the other bar shown? The window shows a bar whose page is shorter
    // than its range.
    bool otherShown = false;
    if (FControl->HandleAllocated()) {
        TScrollInfo info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        GetScrollInfo(FControl, FKind == sbVertical ? SB_HORZ : SB_VERT, info);
        otherShown = info.nMax > info.nMin && int64_t(info.nPage) <= int64_t(info.nMax) - info.nMin;
    }
    const int32_t thickness = GetSystemMetrics(FKind == sbVertical ? SM_CYHSCROLL : SM_CXVSCROLL);
    TCreateParams params;
    FControl->CreateParams(params);
    const int32_t border = (params.Style & (WS_BORDER | WS_THICKFRAME)) ? 1 : 0;
    if (AssumeSB && !otherShown) size -= thickness - border;
    else if (!AssumeSB && otherShown) size += thickness - border;
    return size;
}

bool TQXTVScrollBar::NeedsScrollBarVisible() { return ControlSize(false, false) < FRange; }

void TQXTVScrollBar::Update(bool ControlSB, bool AssumeSB) {
    const int32_t size = ControlSize(ControlSB, AssumeSB);
    FCalcRange = 0;
    if (FVisible) FCalcRange = Sat(std::max<int64_t>(int64_t(FRange) - size, 0));
    if (FControl->HandleAllocated()) {
        // A bar whose page covers its range is hidden by the window.
        TScrollInfo info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = FCalcRange > 0 ? FRange : 0;
        info.nPage = uint32_t(std::max<int64_t>(int64_t(size) + 1, 0));
        info.nPos = FPosition;
        SetScrollInfo(FControl, Bar(), info, true);
    }
    SetPosition(FPosition);
}

void TQXTVScrollBar::SetPosition(int32_t Value) {
    if (FControl->IsLoading()) {
        FPosition = Value;
        return;
    }
    Value = std::clamp(Value, 0, FCalcRange);
    if (Value != FPosition) {
        const int32_t old = FPosition;
        FPosition = Value;
        const int32_t delta = Sat(int64_t(old) - Value);
        if (FKind == sbVertical) FControl->Scrolled(0, delta);
        else FControl->Scrolled(delta, 0);
    }
    if (FControl->HandleAllocated() && ::GetScrollPos(FControl, Bar()) != FPosition)
        SetScrollPos(FControl, Bar(), FPosition, true);
}

void TQXTVScrollBar::SetRange(int32_t Value) {
    FRange = std::max(Value, 0);
    FControl->UpdateScrollBars();
}

void TQXTVScrollBar::SetVisible(bool Value) {
    FVisible = Value;
    FControl->UpdateScrollBars();
}

void TQXTVScrollBar::ScrollMessage(TMessage& Msg) {
    // Thumb positions come from the bar's 32-bit track position: the
    // message's 16-bit field wraps on long drawings.
    auto track = [this] {
        TScrollInfo info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(FControl, Bar(), info);
        return int64_t(info.nTrackPos);
    };
    int64_t pos = FPosition;
    switch (int(LoWord(Msg.WParam))) {
    case SB_LINEUP: pos -= FIncrement; break;
    case SB_LINEDOWN: pos += FIncrement; break;
    case SB_PAGEUP: pos -= ControlSize(true, false); break;
    case SB_PAGEDOWN: pos += ControlSize(true, false); break;
    case SB_THUMBPOSITION: pos = track(); break;
    case SB_THUMBTRACK:
        if (!FTracking) return;
        pos = track();
        break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = FCalcRange; break;
    default: return;
    }
    SetPosition(Sat(pos));
}

void TCustomQXTreeView::UpdateScrollBars() {
    if (FUpdatingScrollBars) return;
    struct TGuard {
        bool& Flag;
        explicit TGuard(bool& F) : Flag(F) { Flag = true; }
        ~TGuard() { Flag = false; }
    } guard(FUpdatingScrollBars);
    // The bar that must show goes last, measured without the other's space.
    TQXTVScrollBar *h = FHorzScrollBar.get(), *v = FVertScrollBar.get();
    if (v->NeedsScrollBarVisible()) {
        h->Update(false, true);
        v->Update(true, false);
    } else if (h->NeedsScrollBarVisible()) {
        v->Update(false, true);
        h->Update(true, false);
    } else {
        v->Update(false, false);
        h->Update(true, false);
    }
}

void TCustomQXTreeView::Scrolled(int32_t DX, int32_t DY) {
    if (HandleAllocated()) ScrollWindow(this, DX, DY, nullptr, nullptr);
    // A kept layout moved along an axis that follows the position is still
    // the one a new layout would give, unless a coordinate met the limit.
    TLayoutKey before = LayoutKey();
    before.HorzPosition = Sat(int64_t(before.HorzPosition) + DX);
    before.VertPosition = Sat(int64_t(before.VertPosition) + DY);
    const bool kept = FLayoutValid && before == FKeptLayout && (!DX || FScrolledX) && (!DY || FScrolledY);
    const bool indexed = kept && FHitSerial == FTreeNodes->FShapeSerial;
    // The boxes follow at once, so that hit tests and another scroll into
    // view before the repaint see where the nodes now are. An axis the last
    // layout centred does not follow the position: paint it afresh.
    const bool exact = ShiftLayout(FScrolledX ? DX : 0, FScrolledY ? DY : 0);
    if (kept && exact) {
        FKeptLayout = LayoutKey();
        if (indexed && ShiftHitIndex(FScrolledX ? DX : 0, FScrolledY ? DY : 0)) FHitSerial = FTreeNodes->FShapeSerial;
    } else {
        FLayoutValid = false;
    }
    if ((DX && !FScrolledX) || (DY && !FScrolledY)) Invalidate();
}

bool TCustomQXTreeView::ShiftLayout(int32_t DX, int32_t DY) {
    if (!DX && !DY) return true;
    // Exact where no coordinate was held at the limit before the move.
    bool exact = true;
    auto move = [&](int32_t& V, int32_t D) {
        if (!D) return;
        exact = exact && V != INT32_MIN && V != INT32_MAX;
        V = Sat(int64_t(V) + D);
    };
    move(FXOffset, DX);
    move(FYOffset, DY);
    FTreeNodes->ShapeChanged();
    for (TQXTreeNode* n = FTreeNodes->GetFirstNode(); n; n = n->NextVisibleFrom()) {
        TRect& r = n->FDisplayRect;
        move(r.Left, DX);
        move(r.Right, DX);
        move(r.Top, DY);
        move(r.Bottom, DY);
    }
    return exact;
}

bool TCustomQXTreeView::ShiftHitIndex(int32_t DX, int32_t DY) {
    for (THitBounds& b : FHitBounds) {
        if (b.Left > b.Right) continue;  // holds nothing
        for (int32_t v : {b.Left, b.Top, b.Right, b.Bottom})
            if (v == INT32_MIN || v == INT32_MAX) return false;
        b = THitBounds{Sat(int64_t(b.Left) + DX), Sat(int64_t(b.Top) + DY), Sat(int64_t(b.Right) + DX),
                       Sat(int64_t(b.Bottom) + DY)};
    }
    return true;
}

void TCustomQXTreeView::ScrollInView(TQXTreeNode* Node) {
    if (!HandleAllocated() || FTreeNodes->GetUpdateCount() > 0 || !Node || !Node->GetIsVisible()) return;
    const TRect& box = Node->FDisplayRect;
    int64_t left = int64_t(box.Left) - FHorzSpacing, right = int64_t(box.Right) + FHorzSpacing;
    int64_t top = int64_t(box.Top) - FVertSpacing, bottom = int64_t(box.Bottom) + FVertSpacing;
    // A node larger than the client area (with its margins) is aligned at its
    // left or top.
    auto delta = [](int64_t low, int64_t high, int64_t client) -> int64_t {
        if (low < 0) return low;
        if (client < high) {
            if (client < high - low) high = client + low;
            return high - client;
        }
        return 0;
    };
    const int64_t dx = delta(left, right, GetClientWidth());
    const int64_t dy = delta(top, bottom, GetClientHeight());
    FHorzScrollBar->SetPosition(Sat(FHorzScrollBar->GetPosition() + dx));
    FVertScrollBar->SetPosition(Sat(FVertScrollBar->GetPosition() + dy));
}

void TCustomQXTreeView::WMSize(TMessage& Message) {
    TCustomControl::WMSize(Message);
    if (FHorzScrollBar->GetVisible() || FVertScrollBar->GetVisible()) UpdateScrollBars();
}

void TCustomQXTreeView::WMHScroll(TMessage& Message) {
    HideNodeEditor(true);
    // A separate scroll bar control's messages are not the chart's.
    if (Message.LParam != 0 || !FHorzScrollBar->GetVisible()) TCustomControl::WMHScroll(Message);
    else FHorzScrollBar->ScrollMessage(Message);
}

void TCustomQXTreeView::WMVScroll(TMessage& Message) {
    HideNodeEditor(true);
    if (Message.LParam != 0 || !FVertScrollBar->GetVisible()) TCustomControl::WMVScroll(Message);
    else FVertScrollBar->ScrollMessage(Message);
}

void TCustomQXTreeView::WMMouseWheel(TMessage& Message) {
    // The application's handlers may free the control.
    TComponentWatch watch(this);
    TCustomControl::WMMouseWheel(Message);
    if (!watch || Message.Result) return;
    Message.Result = 1;
    const bool across = KeysToShiftState(LoWord(Message.WParam)).Contains(ssShift);
    FWheelDelta += int16_t(HiWord(Message.WParam));
    // Each line as the scroll bar's arrow scrolls it.
    while (FWheelDelta >= 40 || FWheelDelta <= -40) {
        const bool back = FWheelDelta > 0;
        FWheelDelta += back ? -40 : 40;
        const uintptr_t code = across ? (back ? SB_LINELEFT : SB_LINERIGHT) : (back ? SB_LINEUP : SB_LINEDOWN);
        Perform(across ? WM_HSCROLL : WM_VSCROLL, code, 0);
        if (!watch) return;
    }
}

void TCustomQXTreeView::WMPaint(TMessage& Message) {
    // A layout may show or hide a scroll bar, which changes the client area:
    // settle the bars first, so that the paint covers the final client area.
    if (!FPrinting && !GetCanvas()->GetDrawingOn() && !LayoutKept()) CalcSubTreesPos();
    TCustomControl::WMPaint(Message);
}

// ---------------------------------------------------------------- hit tests

void TCustomQXTreeView::UpdateHitIndex() {
    // A leaf holds room for an image on every node, so that image indexes
    // may change without a rebuild; the image size may not.
    const int32_t imageWidth = FImages ? FImages->GetWidth() : -1;
    const int32_t imageHeight = FImages ? FImages->GetHeight() : -1;
    if (FHitSerial == FTreeNodes->FShapeSerial && FHitImageWidth == imageWidth && FHitImageHeight == imageHeight)
        return;
    FHitNodes.clear();
    for (TQXTreeNode* n = FTreeNodes->GetFirstNode(); n; n = n->NextVisibleFrom()) FHitNodes.push_back(n);
    size_t leaves = 1;
    while (leaves < FHitNodes.size()) leaves *= 2;
    FHitLeaves = leaves;
    // Unused leaves hold nothing.
    FHitBounds.assign(2 * leaves, THitBounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN});
    // Brought within the coordinate limit: a test against a point or an area
    // inside it answers as the unclamped bounds would, or takes one more node.
    for (size_t i = 0; i < FHitNodes.size(); ++i) {
        const TQXTreeNode::TExtent e = FHitNodes[i]->DrawExtent(true);
        FHitBounds[leaves + i] = THitBounds{ClampCoord(e.Left), ClampCoord(e.Top), ClampCoord(e.Right),
                                            ClampCoord(e.Bottom)};
    }
    for (size_t k = leaves - 1; k >= 1; --k) {
        const THitBounds &a = FHitBounds[2 * k], &c = FHitBounds[2 * k + 1];
        FHitBounds[k] = THitBounds{std::min(a.Left, c.Left), std::min(a.Top, c.Top), std::max(a.Right, c.Right),
                                   std::max(a.Bottom, c.Bottom)};
    }
    FHitSerial = FTreeNodes->FShapeSerial;
    FHitImageWidth = imageWidth;
    FHitImageHeight = imageHeight;
}

template <class F> TQXTreeNode* TCustomQXTreeView::FirstHit(int X, int Y, F Hit) {
    UpdateHitIndex();
    if (FHitNodes.empty()) return nullptr;
    // Depth first, the earlier half first; a path is at most 64 deep.
    size_t stack[130];
    size_t top = 0;
    stack[top++] = 1;
    while (top) {
        const size_t k = stack[--top];
        const THitBounds& b = FHitBounds[k];
        if (X < b.Left || X >= b.Right || Y < b.Top || Y >= b.Bottom) continue;
        if (k >= FHitLeaves) {
            if (k - FHitLeaves >= FHitNodes.size()) continue;
            TQXTreeNode* n = FHitNodes[k - FHitLeaves];
            if (Hit(n)) return n;
            continue;
        }
        stack[top++] = 2 * k + 1;
        stack[top++] = 2 * k;
    }
    return nullptr;
}

TQXTVHitTests TCustomQXTreeView::InternalGetHitTestInfoAt(int X, int Y, TQXTreeNode*& Node) {
    const TPoint p(X, Y);
    // The button first: its upper half lies over the box.
    bool button = false;
    Node = FirstHit(X, Y, [&](TQXTreeNode* N) {
        button = N->FHasChildren && FShowButtons && PtInRect(N->ButtonRect(), p);
        return button || PtInRect(N->FDisplayRect, p);
    });
    if (!Node) return {};
    return button ? TQXTVHitTests{htOnButton} : TQXTVHitTests{htOnItem};
}

TQXTVHitTests TCustomQXTreeView::GetHitTestInfoAt(int X, int Y) {
    TQXTreeNode* node;
    return InternalGetHitTestInfoAt(X, Y, node);
}

TQXTreeNode* TCustomQXTreeView::GetNodeAt(int X, int Y) {
    const TPoint p(X, Y);
    return FirstHit(X, Y, [&](TQXTreeNode* N) { return PtInRect(N->FDisplayRect, p); });
}

// ---------------------------------------------------------------- mouse

void TCustomQXTreeView::WndProc(TMessage& Message) {
    if (Message.Msg == WM_LBUTTONDOWN && Poster(Message)) {
        // Enter's press closes its editor: never the start of a drag.
        Dispatch(Message);
        return;
    }
    if (Message.Msg == WM_LBUTTONDOWN && GetDragMode() == dmAutomatic && GetDragKind() == dkDrag && !IsDesigning()) {
        // The platform begins the drag; the chart still answers the press.
        TCustomControl::WndProc(Message);
        const TPoint p = PointFromLParam(Message.LParam);
        Press(p.X, p.Y, true);
        return;
    }
    TCustomControl::WndProc(Message);
}

void TCustomQXTreeView::WMLButtonDown(TMessage& Message) {
    const uint32_t poster = Poster(Message);
    TCustomControl::WMLButtonDown(Message);
    if (poster) {
        // Closes only the editor that posted it.
        if (FEditor && FEditor->GetSerial() == poster) {
            if (CanFocus()) SetFocus();
            HideNodeEditor(true);
        }
        return;
    }
    const TPoint p = PointFromLParam(Message.LParam);
    Press(p.X, p.Y, false);
}

void TCustomQXTreeView::Press(int X, int Y, bool Automatic) {
    if (CanFocus()) SetFocus();
    if (FEditor) {
        HideNodeEditor(true);
        return;
    }
    TQXTreeNode* node;
    const TQXTVHitTests hit = InternalGetHitTestInfoAt(X, Y, node);
    if (hit.Contains(htOnButton)) {
        StopEditTimer();
        node->SetExpanded(!node->GetExpanded());
        return;
    }
    if (Automatic) {
        // Dragging owns the press: the node is chosen, no edit is timed.
        StopEditTimer();
        if (hit.Contains(htOnItem)) {
            TQXNodeWatch watch(FTreeNodes.get(), node);
            node->SetFocused(true);
            if (watch) node->SetSelected(true);
        }
        TPoint cursor;
        GetCursorPos(cursor);
        cursor = ScreenToClient(cursor);
        Perform(WM_LBUTTONUP, 0, MakeLParam(cursor.X, cursor.Y));
        return;
    }
    if (hit.Contains(htOnItem)) {
        // A second click on the selected node, with the focus already here,
        // opens the editor if no double click follows.
        if (node == FSelected && !FFocusedByClick && !FReadOnly && HandleAllocated()) {
            FEditTimerActive = SetTimer(this, kEditTimer, kEditDelay);
        } else {
            StopEditTimer();
        }
        TQXNodeWatch watch(FTreeNodes.get(), node);
        node->SetFocused(true);
        if (watch) node->SetSelected(true);
    } else {
        StopEditTimer();
    }
    FFocusedByClick = false;
}

void TCustomQXTreeView::WMLButtonDblClk(TMessage& Message) {
    TCustomControl::WMLButtonDblClk(Message);
    StopEditTimer();
    const TPoint p = PointFromLParam(Message.LParam);
    TQXTreeNode* node;
    const TQXTVHitTests hit = InternalGetHitTestInfoAt(p.X, p.Y, node);
    if (hit.Contains(htOnItem)) {
        TQXNodeWatch watch(FTreeNodes.get(), node);
        node->SetFocused(true);
        if (watch) node->SetSelected(true);
        if (watch && node->GetHasChildren()) node->SetExpanded(!node->GetExpanded());
    } else if (hit.Contains(htOnButton)) {
        node->SetExpanded(!node->GetExpanded());
    }
}

void TCustomQXTreeView::StopEditTimer() {
    if (!FEditTimerActive) return;
    FEditTimerActive = false;
    if (HandleAllocated()) KillTimer(this, kEditTimer);
}

void TCustomQXTreeView::WMTimer(TMessage& Message) {
    if (Message.WParam != kEditTimer) {
        TCustomControl::WMTimer(Message);
        return;
    }
    // One-shot; a tick of a timer stopped meanwhile opens nothing.
    const bool active = FEditTimerActive;
    StopEditTimer();
    TCustomControl::WMTimer(Message);
    if (active && Focused() && FSelected) EditNode(FSelected);
}

// ---------------------------------------------------------------- keys

void TCustomQXTreeView::CMWantSpecialKey(TMessage& Message) {
    // Arrows, Enter and Esc come here; Tab stays with the dialog.
    Message.Result = Message.WParam != VK_TAB ? 1 : 0;
}

void TCustomQXTreeView::KeyDown(uint16_t& Key, TShiftState Shift) {
    TQXTreeNode* s = FSelected;
    bool consumed = true;
    switch (Key) {
    case VK_TAB:
        HideNodeEditor(true);
        consumed = false;
        break;
    case VK_ESCAPE:
        HideNodeEditor(false);
        consumed = false;
        break;
    case VK_LEFT:
        if (s && s->FPrevSibling) SelectNode(s->FPrevSibling);
        break;
    case VK_RIGHT:
        if (s && s->FNextSibling) SelectNode(s->FNextSibling);
        break;
    case VK_UP:
        // The conditions are read once: one press collapses or moves.
        if (s) {
            if (s->FHasChildren && s->GetExpanded()) s->Collapse(false);
            else if (s->FParent) SelectNode(s->FParent);
        }
        break;
    case VK_DOWN:
        if (s) {
            const bool children = s->FHasChildren, expanded = s->GetExpanded();
            TQXTreeNode* first = s->FFirstChild;
            if (children && !expanded) s->Expand(false);
            else if (children && expanded && first) SelectNode(first);
        }
        break;
    default: consumed = false; break;
    }
    if (consumed) {
        Key = 0;
        return;
    }
    // Last: OnKeyDown may free the chart.
    TCustomControl::KeyDown(Key, Shift);
}

// ---------------------------------------------------------------- focus

void TCustomQXTreeView::WMSetFocus(TMessage& Message) {
    TCustomControl::WMSetFocus(Message);
    // The focus coming in makes the next click select only, unless it comes
    // back from the editor.
    auto* from = dynamic_cast<TQXTVEdit*>(reinterpret_cast<TWinControl*>(Message.WParam));
    FFocusedByClick = !(from && from->GetTreeView() == this);
    if (FSelected) FSelected->Draw();
}

void TCustomQXTreeView::WMKillFocus(TMessage& Message) {
    TCustomControl::WMKillFocus(Message);
    StopEditTimer();
    if (FEditor) {
        if (reinterpret_cast<TWinControl*>(Message.WParam) == FEditor) return;
        HideNodeEditor(true);
    }
    if (FSelected) FSelected->Draw();
}

void TCustomQXTreeView::CMExit(TMessage& Message) {
    TComponentWatch self(this);
    TCustomControl::CMExit(Message);
    if (self) HideNodeEditor(true);  // unless OnExit freed the chart
}

// ---------------------------------------------------------------- editing

bool TCustomQXTreeView::CanEdit(TQXTreeNode* Node) {
    bool allow = true;
    if (FOnEditing) FOnEditing(this, Node, allow);
    return allow;
}

void TCustomQXTreeView::EditNode(TQXTreeNode* Node) {
    // OnEdited may not open an editor: the one it hears of is still closing.
    if (FInEdited || TreeDestroying()) return;
    HideNodeEditor(true);
    if (!Node || Node == FEditingNode) return;
    if (Node->FOwner != FTreeNodes.get()) throw EQXTreeViewError(SForeignNode);
    if (!Node->GetIsVisible() || !CanFocus()) return;
    TQXNodeWatch watch(FTreeNodes.get(), Node);
    if (!CanEdit(Node) || !watch || FEditor) return;
    FEditingNode = Node;
    Node->FState.Include(nsEdited);
    auto* editor = new TQXTVEdit(this);
    FEditor = editor;
    editor->SetFont(GetFont());
    const TRect label = Node->DisplayRect(true);
    editor->SetBounds(label.Left, label.Top, label.Width(), label.Height());
    editor->AdjustWidth();
    editor->SetText(Node->GetText());
    editor->AdjustWidth();
    editor->SetParent(this);
    editor->SetFocus();
}

void TCustomQXTreeView::HideNodeEditor(bool Accept) {
    if (!FEditor || FInEdited) return;
    // A chart going away drops the edit without asking anyone.
    if (TreeDestroying()) Accept = false;
    TComponentWatch self(this);
    TQXNodeWatch node(FTreeNodes.get(), FEditingNode);
    // The editor closes whatever OnEdited does, also when it raises; an
    // OnEdited that frees the chart took the editor with it.
    struct TClose {
        TCustomQXTreeView* Tree;
        const TComponentWatch& Self;
        TQXNodeWatch& Node;
        ~TClose() {
            if (!Self) return;
            Tree->FInEdited = false;
            if (TQXTVEdit* editor = std::exchange(Tree->FEditor, nullptr)) {
                // The focus goes back to the chart rather than nowhere.
                if (GetFocus() == editor && Tree->CanFocus() && !Tree->TreeDestroying()) Tree->SetFocus();
                TInplaceEdit::Release(editor);
            }
            Tree->FEditingNode = nullptr;
            if (Node) {
                Node->FState.Exclude(nsEdited);
                try {
                    Node->Draw();
                } catch (...) {
                }
            }
        }
    } close{this, self, node};
    if (Accept && node) {
        std::string text = FEditor->GetText();
        FInEdited = true;
        if (FOnEdited) {
            TQXTVEditedEvent handler = FOnEdited;  // outlives a handler that frees the chart
            handler(this, node.Get(), text);
            if (!self) return;
        }
        FInEdited = false;
        if (node) node->FText = text;
    }
}

// ---------------------------------------------------------------- the editor

TQXTVEdit::TQXTVEdit(TComponent* AOwner) : TInplaceEdit(dynamic_cast<TWinControl*>(AOwner)) {
    SetBorderStyle(bsSingle);
}

TCustomQXTreeView* TQXTVEdit::GetTreeView() const { return dynamic_cast<TCustomQXTreeView*>(GetHost()); }

void TQXTVEdit::CreateParams(TCreateParams& Params) {
    TInplaceEdit::CreateParams(Params);
    if (TCustomQXTreeView* tree = GetTreeView(); tree && tree->GetRightToLeft()) {
        Params.Style |= ES_RIGHT;
        Params.ExStyle |= WS_EX_RTLREADING;
    }
}

void TQXTVEdit::CMWantSpecialKey(TMessage& Message) {
    // Enter and Esc end the edit rather than pressing a dialog's buttons.
    if (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE) Message.Result = 1;
    else TInplaceEdit::CMWantSpecialKey(Message);
}

void TQXTVEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (Key == VK_ESCAPE) {
        // The chart's own Esc: cancels, and its OnKeyDown hears it.
        if (TCustomQXTreeView* tree = GetTreeView()) tree->KeyDown(Key, Shift);
        Key = 0;
        return;
    }
    if (TCustomQXTreeView* tree = GetTreeView())
        if (TKeyEvent onKeyDown = tree->GetOnKeyDown()) onKeyDown(tree, Key, Shift);
    TInplaceEdit::KeyDown(Key, Shift);
}

void TQXTVEdit::KeyPress(char& Key) {
    if ((Key == '\r' || Key == '\n') && GetTreeView() && !GetClosed()) {
        // A press at the chart's corner, handled later, accepts the edit.
        PostMessage(GetTreeView(), WM_LBUTTONDOWN, uintptr_t(GetSerial()) << kPosterShift, MakeLParam(0, 0));
        PostMessage(GetTreeView(), WM_LBUTTONUP, 0, MakeLParam(0, 0));
    }
    TInplaceEdit::KeyPress(Key);
    if (TCustomQXTreeView* tree = GetTreeView())
        if (TKeyPressEvent onKeyPress = tree->GetOnKeyPress()) onKeyPress(tree, Key);
}

void TQXTVEdit::Change() {
    TInplaceEdit::Change();
    AdjustWidth();
}

void TQXTVEdit::AdjustWidth() {
    TCustomQXTreeView* tree = GetTreeView();
    if (!tree || !tree->FEditingNode || tree->FEditor != this) return;
    // Measured in the chart's font, whatever the canvas last drew with.
    TCanvas* canvas = tree->GetCanvas();
    if (!canvas->GetFont()->SameAs(*tree->GetFont())) canvas->SetFont(tree->GetFont());
    const int64_t width = canvas->TextWidth(GetText() + "WWW");
    const TRect label = tree->FEditingNode->DisplayRect(true);
    const int64_t left = int64_t(label.Left) + (int64_t(label.Right) - label.Left - width) / 2;
    SetBounds(Sat(left), GetTop(), Sat(width), GetHeight());
}
