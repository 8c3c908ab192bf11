// The tree chart: a forest of nodes drawn as an organisation chart of boxes.
// Nodes and their collection with the selection, expansion and deletion
// events, the binary and indented-text tree files, the chart's layout,
// painting and printing, its scroll bars, hit tests, mouse and keys, and the
// in-place label editor.
#pragma once

#include "core/classes.h"
#include "core/streams.h"
#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "graphics/imagelist.h"
#include "stdctrls/inplaceedit.h"
#include "stdctrls/stdctrls.h"
#include "windows/controls.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TCustomQXTreeView;
class TQXTreeNodes;
class TQXTreeNode;
class TQXTVEdit;
class TQXNodeWatch;

// ---------------------------------------------------------------- types

enum TQXTNAddMode { taAddFirst, taAdd, taInsert };
enum TQXTVNodeStyle { nsSimple, nsShadowed };
enum TQXTVNodeImageSide { nisLeft, nisRight };
enum TQXTVHitTest { htAbove, htBelow, htNowhere, htOnItem, htOnButton, htOnIcon, htOnIndent, htOnLabel, htOnRight,
                    htOnStateIcon, htToLeft, htToRight };
using TQXTVHitTests = TSet<TQXTVHitTest, uint16_t>;

enum TQXTNNodeState { nsCut, nsDropHilited, nsFocused, nsSelected, nsExpanded, nsEdited, nsHiddenSelected };
using TQXTNNodeStates = TSet<TQXTNNodeState, uint8_t>;

QX_DECLARE_EXCEPTION(EQXTreeViewError, Exception)

namespace QXTreeViewConsts {
inline constexpr const char* SInvalidIndex = "Invalid Index";
inline constexpr const char* SListIndexError = "List index out of bounds";
inline constexpr const char* SInvalidLevelStr = "Invalid level %d with string %s";
inline constexpr const char* SInvalidLevel = "Invalid Level";
// Anchors the collection refuses before changing anything.
inline constexpr const char* SForeignNode = "Node belongs to another tree";
inline constexpr const char* SDeletingNode = "Node is being deleted";
}  // namespace QXTreeViewConsts

using TQXTVNodeNotifyEvent = std::function<void(TObject* Sender, TQXTreeNode* Node)>;
using TQXTVExpandingEvent = std::function<void(TObject* Sender, TQXTreeNode* Node, bool& AllowExpansion)>;
using TQXTVCollapsingEvent = std::function<void(TObject* Sender, TQXTreeNode* Node, bool& AllowCollapse)>;
using TQXTVChangingEvent = std::function<void(TObject* Sender, TQXTreeNode* Node, bool& AllowChange)>;
using TQXTVDrawNodeEvent = std::function<void(TObject* Sender, TQXTreeNode* Node, const TRect& NodeRect)>;
using TQXTVEditingEvent = std::function<void(TObject* Sender, TQXTreeNode* Node, bool& AllowEdit)>;
using TQXTVEditedEvent = std::function<void(TObject* Sender, TQXTreeNode* Node, std::string& S)>;

// Value names for form files, by ordinal.
extern const std::vector<std::string> TQXTVNodeStyleNames;
extern const std::vector<std::string> TQXTVNodeImageSideNames;
extern const std::vector<std::string> TQXTVPenStyleNames;

// The node record's fixed part in the binary node stream.
struct TQXNodeInfo {
    int32_t ImageIndex = -1;
    int32_t Data = 0;
    int32_t IntData = 0;
    int32_t ChildCount = 0;
};

// ---------------------------------------------------------------- the collection

// Owns every node of one control. Item[i] is node i in pre-order.
class TQXTreeNodes : public TPersistent {
    QX_CLASS(TQXTreeNodes)
public:
    explicit TQXTreeNodes(TCustomQXTreeView* AOwner = nullptr);
    ~TQXTreeNodes() override;
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;
    TPersistent* GetOwner() override;

    TCustomQXTreeView* GetTreeView() const { return FOwner; }
    int32_t GetCount() const { return FCount; }
    TQXTreeNode* GetFirstNode() const { return FFirstNode; }
    TQXTreeNode* GetLastNode() const { return FLastNode; }
    // Raise "Invalid Index" outside 0..Count-1; walks the forest from the start.
    TQXTreeNode* GetNodeFromIndex(int Index) const;
    TQXTreeNode* GetItem(int Index) const { return GetNodeFromIndex(Index); }
    TQXTreeNode* operator[](int Index) const { return GetNodeFromIndex(Index); }
    void SetItem(int Index, TQXTreeNode* Node);

    TQXTreeNode* Add(TQXTreeNode* Node, const std::string& S);
    TQXTreeNode* AddObject(TQXTreeNode* Node, const std::string& S, void* Ptr);
    TQXTreeNode* AddFirst(TQXTreeNode* Node, const std::string& S);
    TQXTreeNode* AddObjectFirst(TQXTreeNode* Node, const std::string& S, void* Ptr);
    TQXTreeNode* AddChild(TQXTreeNode* Node, const std::string& S);
    TQXTreeNode* AddChildObject(TQXTreeNode* Node, const std::string& S, void* Ptr);
    TQXTreeNode* AddChildFirst(TQXTreeNode* Node, const std::string& S);
    TQXTreeNode* AddChildObjectFirst(TQXTreeNode* Node, const std::string& S, void* Ptr);
    TQXTreeNode* Insert(TQXTreeNode* Node, const std::string& S);
    TQXTreeNode* InsertObject(TQXTreeNode* Node, const std::string& S, void* Ptr);
    void Delete(TQXTreeNode* Node);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    int32_t GetUpdateCount() const { return FUpdateCount; }
    // The control's window, none without a control or before it has one.
    HWND GetHandle() const;

    // The binary node stream ("Data" in form files).
    void ReadData(TStream* Stream);
    void WriteData(TStream* Stream);

protected:
    TQXTreeNode* InternalAddObject(TQXTreeNode* Node, const std::string& S, void* Ptr, TQXTNAddMode AddMode);
    void AddedNode(TQXTreeNode* Node);

private:
    friend class TQXTreeNode;
    friend class TCustomQXTreeView;
    friend class TQXNodeWatch;
    friend class TQXTreeStrings;
    TQXTreeNode* NewNode();
    // Refuses anchors of another tree and nodes on their way out.
    void CheckAnchor(TQXTreeNode* Node) const;
    void RefreshControl();
    // Gathers the repaints of a recursive expand or collapse into one at its
    // end, instead of one for each node that changes.
    class TRefreshBatch;
    // A node's expansion changed: a repaint now, or at the batch's end.
    void ExpansionChanged();
    bool HasData(TFiler* Filer);
    // A freed node is no longer watched by anyone.
    void NodeFreed(TQXTreeNode* Node);
    // Node memory comes in blocks kept while the collection lives, so that
    // clearing and reloading a large tree does not hand its memory back to
    // the system and fault it in again node by node.
    void* AllocateNode();
    void ReleaseNode(TQXTreeNode* Node);

    TQXTreeNode* FFirstNode = nullptr;
    TQXTreeNode* FLastNode = nullptr;
    int32_t FCount = 0;
    TCustomQXTreeView* FOwner = nullptr;
    int32_t FUpdateCount = 0;
    // Counts changes to what the hit tests see: links, expansion, buttons,
    // boxes and the settings that shape them.
    uint64_t FShapeSerial = 0;
    void ShapeChanged() { ++FShapeSerial; }
    // Nodes a derived chart made, whose drawing may differ from the default.
    size_t FCustomNodes = 0;
    int32_t FRefreshBatch = 0;
    bool FRefreshPending = false;
    std::vector<TQXNodeWatch*> FWatches;
    // Node memory: blocks that grow to a few megabytes each, in address order.
    struct TNodeBlock {
        unsigned char* Memory;
        size_t Nodes;
        TNodeBlock(unsigned char* AMemory, size_t ANodes) : Memory(AMemory), Nodes(ANodes) {}
        TNodeBlock(TNodeBlock&& Other) noexcept
            : Memory(std::exchange(Other.Memory, nullptr)), Nodes(Other.Nodes) {}
        TNodeBlock& operator=(TNodeBlock&&) = delete;
        ~TNodeBlock();
    };
    std::vector<TNodeBlock> FBlocks;
    void* FFreeNodes = nullptr;
    // Slots never used since the collection was last empty are handed out
    // in address order.
    size_t FFreshBlock = 0;
    size_t FFreshSlot = 0;
};

// Holds a node pointer that becomes null when the node is freed, for walks
// that call handlers which may delete nodes.
class TQXNodeWatch {
public:
    TQXNodeWatch(TQXTreeNodes* Nodes, TQXTreeNode* Node);
    ~TQXNodeWatch();
    TQXNodeWatch(const TQXNodeWatch&) = delete;
    TQXNodeWatch& operator=(const TQXNodeWatch&) = delete;
    TQXTreeNode* Get() const { return FNode; }
    TQXTreeNode* operator->() const { return FNode; }
    explicit operator bool() const { return FNode != nullptr; }
    void Set(TQXTreeNode* Node) { FNode = Node; }
    // The collection watched, none once it has been freed.
    TQXTreeNodes* GetNodes() const { return FNodes; }
private:
    friend class TQXTreeNodes;
    TQXTreeNodes* FNodes;
    TQXTreeNode* FNode;
};

class TQXTreeNodes::TRefreshBatch {
public:
    explicit TRefreshBatch(TQXTreeNodes* Nodes);
    ~TRefreshBatch() noexcept(false);
    TRefreshBatch(const TRefreshBatch&) = delete;
    TRefreshBatch& operator=(const TRefreshBatch&) = delete;
private:
    TQXNodeWatch FAlive;
    int FExceptions;
};

// ---------------------------------------------------------------- nodes

class TQXTreeNode : public TPersistent {
    QX_CLASS(TQXTreeNode)
public:
    explicit TQXTreeNode(TQXTreeNodes* AOwner);
    ~TQXTreeNode() override;
    void Assign(TPersistent* Source) override;
    TQXTreeNodes* GetOwner() override { return FOwner; }
    bool IsEqual(TQXTreeNode* Node) const;

    // Navigation.
    TQXTreeNode* GetParent() const { return FParent; }
    int32_t GetLevel() const { return FLevel; }
    TQXTreeNode* GetNextSibling() const { return FNextSibling; }
    TQXTreeNode* GetPrevSibling() const { return FPrevSibling; }
    TQXTreeNode* GetFirstChild() const { return FFirstChild; }
    TQXTreeNode* GetLastChild() const { return FLastChild; }
    TQXTreeNode* GetNextChild(TQXTreeNode* Child) const { return Child ? Child->FNextSibling : nullptr; }
    TQXTreeNode* GetPrevChild(TQXTreeNode* Child) const { return Child ? Child->FPrevSibling : nullptr; }
    // Pre-order successor and predecessor over the whole forest.
    TQXTreeNode* GetNext() const;
    TQXTreeNode* GetPrev() const;
    TQXTreeNode* GetNextVisible() const;
    TQXTreeNode* GetPrevVisible() const;
    // True for none; a node is not its own parent.
    bool HasAsParent(const TQXTreeNode* Node) const;
    int IndexOf(const TQXTreeNode* Child) const;
    int GetIndex() const;
    int GetCount() const;
    // Child Index; a negative Index gives the first child. Raises "List index
    // out of bounds" past the last one.
    TQXTreeNode* GetItem(int Index) const;
    TQXTreeNode* operator[](int Index) const { return GetItem(Index); }
    void SetItem(int Index, TQXTreeNode* Node);
    int GetAbsoluteIndex() const;
    bool GetIsVisible() const;
    TCustomQXTreeView* GetTreeView() const;
    HWND GetHandle() const;

    // State.
    TQXTNNodeStates GetState() const { return FState; }
    bool GetExpanded() const { return FState.Contains(nsExpanded); }
    void SetExpanded(bool Value);
    bool GetSelected() const { return FState.Contains(nsSelected); }
    void SetSelected(bool Value);
    bool GetFocused() const { return FState.Contains(nsFocused); }
    void SetFocused(bool Value);
    void Expand(bool Recurse);
    void Collapse(bool Recurse);
    void MakeVisible();
    bool GetHasChildren() const { return FHasChildren; }
    void SetHasChildren(bool Value);

    // Data.
    const std::string& GetText() const { return FText; }
    void SetText(const std::string& Value);
    int32_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    bool GetUseTreeColor() const { return FUseTreeColor; }
    void SetUseTreeColor(bool Value);
    void* GetData() const { return FData; }
    void SetData(void* Value) { FData = Value; }
    // A second string and an integer, carried, copied and stored, never shown.
    const std::string& GetStringData() const { return FStringData; }
    void SetStringData(const std::string& Value) { FStringData = Value; }
    int32_t GetIntData() const { return FIntData; }
    void SetIntData(int32_t Value) { FIntData = Value; }

    void Delete();
    void DeleteChildren();

    // The box of the last layout; TextOnly: the label area, 5 pixels inside.
    TRect DisplayRect(bool TextOnly) const;
    // Opens the label editor on this node; true.
    bool EditText();
    void EndEdit(bool Cancel);

    // Draws the node: at once at its last box when called outside a paint.
    virtual void Draw();
    // The expand button, centred on the middle of the box's bottom edge.
    TRect ButtonRect() const;

    // Layout of this node's subtree: positions (post-order), then boxes
    // around X, the parent's centre (the horizontal offset for a root).
    void CalcSubTreePos();
    void CalcDisplayRect(int32_t X);

    // One node record with its subtree, through a caller's Info buffer.
    void ReadData(TStream* Stream, TQXNodeInfo* Info);
    void WriteData(TStream* Stream, TQXNodeInfo* Info);

protected:
    void ExpandNode(bool Expand, bool Recurse);
    bool DoCanExpand(bool Expand);
    void DoExpand(bool Expand);
    void InternalDraw();
    void InternalDrawImage();
    void InternalDrawButton();
    void InternalDrawLines();

private:
    friend class TQXTreeNodes;
    friend class TCustomQXTreeView;
    void Link(TQXTreeNode* Parent, TQXTNAddMode Mode, TQXTreeNode* Before);
    // Takes the node out of its sibling list (or the root list).
    void Unlink();
    // Lets go of a node that an outer deletion still owns, when a handler
    // deletes one of its ancestors.
    void Detach();
    // Deletion in two halves, run on an explicit stack so that deep trees
    // never recurse: Begin fires the events; Finish frees the node once its
    // children are gone. Handlers' errors are kept for the end.
    void BeginDelete(bool Outermost, std::exception_ptr& Error);
    void FinishDelete(std::exception_ptr& Error);
    static void RunDeletion(std::vector<TQXTreeNode*>& Stack, std::exception_ptr& Error);
    // One record's own fields, into this node and the shared Info buffer.
    void ReadRecord(TStream* Stream, TQXNodeInfo* Info);
    // Pre-order successor inside Root's subtree, none past its end.
    TQXTreeNode* NextInSubtree(const TQXTreeNode* Root) const;
    // The next visible node after this one, which is visible.
    TQXTreeNode* NextVisibleFrom() const;
    // Lays its children out: has them, shows them and holds one.
    bool LaysOutChildren() const { return FHasChildren && GetExpanded() && FFirstChild; }
    // Whether the default drawing of this node can put pixels in Clip.
    bool Reaches(const TRect& Clip) const;
    // What the default drawing covers, before the margin for shadows and
    // pens; with AnyImage, room for an image whatever the image index.
    struct TExtent {
        int64_t Left, Top, Right, Bottom;
    };
    TExtent DrawExtent(bool AnyImage) const;
    // The pixels beyond DrawExtent a drawing with the canvas's pen may touch.
    static int32_t DrawMargin(TCanvas* Canvas);

    // What a layout pass reads and writes comes first, in as few cache lines
    // as it fits: the links it follows, the level, the state and the places.
    TQXTreeNode* FParent = nullptr;
    TQXTreeNode* FNextSibling = nullptr;
    TQXTreeNode* FFirstChild = nullptr;
    TQXTreeNode* FLastChild = nullptr;
    int32_t FLevel = 0;
    int32_t FXPos = 0;
    int32_t FLeftExtent = 0;
    int32_t FRightExtent = 0;
    TQXTNNodeStates FState;
    bool FHasChildren = false;
    bool FDeleting = false;
    bool FAdded = false;
    TRect FDisplayRect;
    TQXTreeNodes* FOwner;
    TQXTreeNode* FPrevSibling = nullptr;
    TColor FColor = clYellow;
    bool FUseTreeColor = true;
    // Let go by an ancestor deleted from a handler while this node was on its
    // way out: no longer in any list.
    bool FDetached = false;
    // Made in the collection's own node memory (the default CreateNode).
    bool FPooled = false;
    int32_t FImageIndex = -1;
    int32_t FIntData = 0;
    void* FData = nullptr;
    std::string FText;
    std::string FStringData;
};

// ---------------------------------------------------------------- text lines

// The forest as indented lines: line i is Item[i], Level TABs then Text.
class TQXTreeStrings : public TStrings {
    QX_CLASS(TQXTreeStrings)
public:
    explicit TQXTreeStrings(TQXTreeNodes* AOwner);
    int GetCount() const override;
    std::string Get(int Index) const override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    void Clear() override;
    void Delete(int Index) override;
    // S is the text, taken whole.
    void Insert(int Index, const std::string& S) override;
    // Appends a node by the line's indentation.
    int Add(const std::string& S) override;
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) const override;
    void LoadTreeFromStream(TStream* Stream);
    void SaveTreeToStream(TStream* Stream) const;
protected:
    void SetUpdateState(bool Updating) override;
private:
    TQXTreeNodes* FOwner;
};

// ---------------------------------------------------------------- scroll bars

// One of the chart's two scroll bars: the extent of the drawing along its
// axis, the scrolled position, and the window's bar that shows them.
class TQXTVScrollBar : public TPersistent {
    QX_CLASS(TQXTVScrollBar)
public:
    TQXTVScrollBar(TCustomQXTreeView* AControl, TScrollBarKind AKind);
    // Visible, Position and Increment of another bar.
    void Assign(TPersistent* Source) override;

    TScrollBarKind GetKind() const { return FKind; }
    int32_t GetIncrement() const { return FIncrement; }
    void SetIncrement(int32_t Value) { FIncrement = Value; }
    int32_t GetRange() const { return FRange; }
    void SetRange(int32_t Value);
    int32_t GetPosition() const { return FPosition; }
    void SetPosition(int32_t Value);
    // The largest position the drawing allows.
    int32_t GetCalcRange() const { return FCalcRange; }
    uint16_t GetMargin() const { return FMargin; }
    void SetMargin(uint16_t Value) { FMargin = Value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    bool GetTracking() const { return FTracking; }
    void SetTracking(bool Value) { FTracking = Value; }
    // Position when the bar may show, else 0.
    int32_t GetScrollPos() const { return FVisible ? FPosition : 0; }

    // The client's extent along this axis; unless ControlSB, adjusted for the
    // other bar: less its thickness when AssumeSB and it is hidden, more when
    // not AssumeSB and it shows.
    int32_t ControlSize(bool ControlSB, bool AssumeSB);
    bool NeedsScrollBarVisible();
    void Update(bool ControlSB, bool AssumeSB);
    void ScrollMessage(TMessage& Msg);

private:
    int Bar() const { return FKind == sbVertical ? SB_VERT : SB_HORZ; }
    TCustomQXTreeView* FControl;
    TScrollBarKind FKind;
    int32_t FIncrement = 8;
    int32_t FPosition = 0;
    int32_t FRange = 0;
    int32_t FCalcRange = 0;
    uint16_t FMargin = 0;
    bool FVisible = true;
    bool FTracking = false;
};

// ---------------------------------------------------------------- the label editor

// A flat single-line edit over a node's label, owned and parented by the chart.
class TQXTVEdit : public TInplaceEdit {
    QX_CLASS(TQXTVEdit)
public:
    explicit TQXTVEdit(TComponent* AOwner);
    // The chart it edits for; none once the chart has gone.
    TCustomQXTreeView* GetTreeView() const;
protected:
    void CreateParams(TCreateParams& Params) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    // Every change of the text keeps the editor centred on the label, wide
    // enough for the text and three more letters.
    void Change() override;
    void CMWantSpecialKey(TMessage& Message) override;
private:
    friend class TCustomQXTreeView;
    void AdjustWidth();
};

// ---------------------------------------------------------------- the control

class TCustomQXTreeView : public TCustomControl {
    QX_CLASS(TCustomQXTreeView)
public:
    explicit TCustomQXTreeView(TComponent* AOwner);
    ~TCustomQXTreeView() override;
    bool DescribeAccessible(TAccessNode& Root) override;

    TQXTreeNodes* GetItems() const { return FTreeNodes.get(); }
    void SetTreeNodes(TQXTreeNodes* Value);
    void SetItems(TQXTreeNodes* Value) { SetTreeNodes(Value); }
    TQXTreeNode* GetSelected() const { return FSelected; }
    void SetSelected(TQXTreeNode* Value) { SelectNode(Value); }
    // The node holding the focus mark (no effect on painting).
    TQXTreeNode* GetFocusedNode() const { return FFocusedNode; }

    void SelectNode(TQXTreeNode* Node);
    void FocusNode(TQXTreeNode* Node);
    void FullExpand();
    void FullCollapse();

    // Indented text files.
    void SaveToStream(TStream* Stream);
    void LoadFromStream(TStream* Stream);
    void SaveToFile(const std::string& FileName);
    void LoadFromFile(const std::string& FileName);

    void ScrollInView(TQXTreeNode* Node);
    void UpdateScrollBars();
    void Loaded() override;

    // Hit tests: [], [htOnItem] or [htOnButton], and the node hit.
    TQXTVHitTests GetHitTestInfoAt(int X, int Y);
    TQXTVHitTests InternalGetHitTestInfoAt(int X, int Y, TQXTreeNode*& Node);
    TQXTreeNode* GetNodeAt(int X, int Y);

    // The label editor.
    void EditNode(TQXTreeNode* Node);
    void HideNodeEditor(bool Accept);
    bool IsEditing() const { return FEditor != nullptr; }
    TQXTVEdit* GetEditor() const { return FEditor; }
    TQXTreeNode* GetEditingNode() const { return FEditingNode; }
    // Blocks the click-and-wait editing gesture only.
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }

    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void WndProc(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Layout settings.
    int32_t GetNodeWidth() const { return FNodeWidth; }
    void SetNodeWidth(int32_t Value);
    int32_t GetNodeHeight() const { return FNodeHeight; }
    void SetNodeHeight(int32_t Value);
    int32_t GetHorzSpacing() const { return FHorzSpacing; }
    void SetHorzSpacing(int32_t Value);
    int32_t GetVertSpacing() const { return FVertSpacing; }
    void SetVertSpacing(int32_t Value);
    // Half the button's size, kept within 2 ... 20.
    int32_t GetButtonSize() const { return FButtonSize; }
    void SetButtonSize(int32_t Value);
    bool GetShowRoot() const { return FShowRoot; }
    void SetShowRoot(bool Value);
    bool GetRightToLeft() const { return FRightToLeft; }
    void SetRightToLeft(bool Value);

    // Appearance.
    TColor GetNodeColor() const { return FNodeColor; }
    void SetNodeColor(TColor Value);
    TColor GetNodePenColor() const { return FNodePenColor; }
    void SetNodePenColor(TColor Value);
    TQXTVNodeStyle GetNodeStyle() const { return FNodeStyle; }
    void SetNodeStyle(TQXTVNodeStyle Value);
    TQXTVNodeImageSide GetNodeImageSide() const { return FNodeImageSide; }
    void SetNodeImageSide(TQXTVNodeImageSide Value);
    TColor GetButtonColor() const { return FButtonColor; }
    void SetButtonColor(TColor Value);
    TColor GetSelectedNodeColor() const { return FSelectedNodeColor; }
    void SetSelectedNodeColor(TColor Value);
    TColor GetHiddenSelectedNodeColor() const { return FHiddenSelectedNodeColor; }
    void SetHiddenSelectedNodeColor(TColor Value);
    TPenStyle GetLineStyle() const { return FLineStyle; }
    void SetLineStyle(TPenStyle Value);
    TColor GetLineColor() const { return FLineColor; }
    void SetLineColor(TColor Value);
    bool GetShowLines() const { return FShowLines; }
    void SetShowLines(bool Value);
    bool GetShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool Value);
    bool GetHideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    bool GetDefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value);
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);

    // The layout of the last paint (or print).
    void CalcSubTreesPos();
    void CalcDisplayRect();
    int32_t GetMaxLevel() const { return FMaxLevel; }
    int32_t GetTreeWidth() const { return FTreeWidth; }
    int32_t GetTreeHeight() const { return FTreeHeight; }
    int32_t GetXOffset() const { return FXOffset; }
    int32_t GetYOffset() const { return FYOffset; }
    bool GetPrinting() const { return FPrinting; }
    int32_t GetPrintWidth() const { return FPrintWidth; }
    int32_t GetPrintHeight() const { return FPrintHeight; }
    TQXTVScrollBar* GetHorzScrollBar() const { return FHorzScrollBar.get(); }
    TQXTVScrollBar* GetVertScrollBar() const { return FVertScrollBar.get(); }

    // Draws the chart framed in AWidth x AHeight at (X, Y) of Canvas, with
    // node size, spacings, button size and font height in Canvas's units.
    void PrintTo(TCanvas* Canvas, int32_t X, int32_t Y, int32_t AWidth, int32_t AHeight, int32_t ANodeWidth,
                 int32_t ANodeHeight, int32_t AHorzSpacing, int32_t AVertSpacing, int32_t AButtonSize,
                 int32_t AFontHeight);

    // Events.
    TQXTVExpandingEvent GetOnExpanding() const { return FOnExpanding; }
    void SetOnExpanding(TQXTVExpandingEvent Value) { FOnExpanding = std::move(Value); }
    TQXTVNodeNotifyEvent GetOnExpanded() const { return FOnExpanded; }
    void SetOnExpanded(TQXTVNodeNotifyEvent Value) { FOnExpanded = std::move(Value); }
    TQXTVCollapsingEvent GetOnCollapsing() const { return FOnCollapsing; }
    void SetOnCollapsing(TQXTVCollapsingEvent Value) { FOnCollapsing = std::move(Value); }
    TQXTVNodeNotifyEvent GetOnCollapsed() const { return FOnCollapsed; }
    void SetOnCollapsed(TQXTVNodeNotifyEvent Value) { FOnCollapsed = std::move(Value); }
    TQXTVChangingEvent GetOnChanging() const { return FOnChanging; }
    void SetOnChanging(TQXTVChangingEvent Value) { FOnChanging = std::move(Value); }
    TQXTVNodeNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TQXTVNodeNotifyEvent Value) { FOnChange = std::move(Value); }
    TQXTVNodeNotifyEvent GetOnDeletion() const { return FOnDeletion; }
    void SetOnDeletion(TQXTVNodeNotifyEvent Value) { FOnDeletion = std::move(Value); }
    TQXTVDrawNodeEvent GetOnDrawNode() const { return FOnDrawNode; }
    void SetOnDrawNode(TQXTVDrawNodeEvent Value) { FOnDrawNode = std::move(Value); }
    TQXTVNodeNotifyEvent GetOnGetImageIndex() const { return FOnGetImageIndex; }
    void SetOnGetImageIndex(TQXTVNodeNotifyEvent Value) { FOnGetImageIndex = std::move(Value); }
    TQXTVEditingEvent GetOnEditing() const { return FOnEditing; }
    void SetOnEditing(TQXTVEditingEvent Value) { FOnEditing = std::move(Value); }
    TQXTVEditedEvent GetOnEdited() const { return FOnEdited; }
    void SetOnEdited(TQXTVEditedEvent Value) { FOnEdited = std::move(Value); }

protected:
    void Paint() override;
    void CreateParams(TCreateParams& Params) override;
    void CMColorChanged(TMessage& Message) override;
    void CMCtl3DChanged(TMessage& Message) override;
    void InternalDrawRootLine();
    virtual void GetImageIndex(TQXTreeNode* Node);
    virtual void ImagesChanged(TObject* Sender);
    virtual bool CanEdit(TQXTreeNode* Node);
    void WMPaint(TMessage& Message) override;
    void WMLButtonDown(TMessage& Message) override;
    void WMLButtonDblClk(TMessage& Message) override;
    void WMTimer(TMessage& Message) override;
    void WMSize(TMessage& Message) override;
    void WMHScroll(TMessage& Message) override;
    void WMVScroll(TMessage& Message) override;
    // Unless an OnMouseWheel handler took it: the wheel scrolls the chart
    // three lines a notch, across with Shift.
    void WMMouseWheel(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void CMWantSpecialKey(TMessage& Message) override;
    void CMExit(TMessage& Message) override;
    // Every add and insert takes its node from here.
    virtual TQXTreeNode* CreateNode();
    virtual bool CanExpand(TQXTreeNode* Node);
    virtual void Expand(TQXTreeNode* Node);
    virtual bool CanCollapse(TQXTreeNode* Node);
    virtual void Collapse(TQXTreeNode* Node);
    virtual bool CanChange(TQXTreeNode* Node);
    virtual void Change(TQXTreeNode* Node);
    // A node is about to be deleted (before its OnDeletion).
    virtual void NodeDeleting(TQXTreeNode* Node);
    // A node is being freed: nothing may keep pointing at it.
    virtual void NodeFreed(TQXTreeNode* Node);
    // An immediate full repaint, unless the control is going away.
    void RefreshTree();
    bool TreeDestroying() const { return FDestroying || IsDestroying(); }

private:
    friend class TQXTreeNodes;
    friend class TQXTreeNode;
    friend class TQXTVScrollBar;
    friend class TQXTVEdit;
    // The press handling: focus, editor, button, selection and the edit timer.
    void Press(int X, int Y, bool Automatic);
    void StopEditTimer();
    // The pixels moved by a scroll; the laid-out boxes move with them.
    void Scrolled(int32_t DX, int32_t DY);
    // False where a coordinate was held at the limit: the move is not exact.
    bool ShiftLayout(int32_t DX, int32_t DY);
    // The index's bounds moved with the boxes; false where it cannot be exact.
    bool ShiftHitIndex(int32_t DX, int32_t DY);
    // The nodes a hit test or a paint walks, in its order, under a binary
    // tree of bounds over runs of them (each leaf all a node's default
    // drawing covers, its box and button among it), so that a test or a
    // paint looks only into runs whose bounds meet the point or the area and
    // keeps the walk's order. Built on the first use after the shape changed.
    struct THitBounds {
        int32_t Left, Top, Right, Bottom;
    };
    void UpdateHitIndex();
    // Whether the last layout is what a new one would give: nothing that
    // shapes it changed since.
    struct TLayoutKey {
        uint64_t Serial;
        int32_t ClientWidth, ClientHeight, HorzPosition, VertPosition;
        int32_t NodeWidth, NodeHeight, HorzSpacing, VertSpacing;
        bool operator==(const TLayoutKey&) const = default;
    };
    TLayoutKey LayoutKey();
    bool LayoutKept() { return FLayoutValid && LayoutKey() == FKeptLayout; }
    // Lays out unless the last layout stands; keeps it when it settled.
    void UpdateLayout();
    // Whether a paint may leave out the nodes it cannot show: nobody can
    // tell which nodes were drawn.
    bool DrawingUnobserved();
    TLayoutKey FKeptLayout{};
    bool FLayoutValid = false;
    int32_t FHitImageWidth = -1;
    int32_t FHitImageHeight = -1;
    // The first node of the walk, in its order, for which Hit says yes,
    // looking only at those whose leaf holds the point.
    template <class F> TQXTreeNode* FirstHit(int X, int Y, F Hit);
    std::vector<TQXTreeNode*> FHitNodes;
    std::vector<THitBounds> FHitBounds;
    size_t FHitLeaves = 0;
    uint64_t FHitSerial = ~uint64_t(0);
    // Frees a closed editor, or lets it go once its key handling returns.
    // The selected node is being deleted: OnChanging is heard, but the
    // selection goes whatever it answers, and no OnChange follows.
    void SelectedDeleted(TQXTreeNode* Node);

    std::unique_ptr<TQXTreeNodes> FTreeNodes;
    TQXTreeNode* FSelected = nullptr;
    TQXTreeNode* FFocusedNode = nullptr;
    // Counts selections made, so that one made by a handler inside another wins.
    uint32_t FSelectSerial = 0;
    bool FDestroying = false;
    // The node whose label is in the editor.
    TQXTreeNode* FEditingNode = nullptr;

    // Stores a setting and refreshes when it changed.
    template <class T> void Setting(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        FTreeNodes->ShapeChanged();
        RefreshTree();
    }
    void RecreateWindow();

    int32_t FNodeWidth = 60;
    int32_t FNodeHeight = 30;
    int32_t FHorzSpacing = 20;
    int32_t FVertSpacing = 20;
    int32_t FButtonSize = 5;
    bool FShowRoot = true;
    bool FRightToLeft = false;
    TColor FNodeColor = clYellow;
    TColor FNodePenColor = clGray;
    TQXTVNodeStyle FNodeStyle = nsShadowed;
    TQXTVNodeImageSide FNodeImageSide = nisLeft;
    TColor FButtonColor = clWhite;
    TColor FSelectedNodeColor = clRed;
    TColor FHiddenSelectedNodeColor = clBtnFace;
    TPenStyle FLineStyle = psSolid;
    TColor FLineColor = clBlue;
    bool FShowLines = true;
    bool FShowButtons = true;
    bool FHideSelection = true;
    bool FDefaultDrawing = true;
    TCustomImageList* FImages = nullptr;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    TBorderStyle FBorderStyle = bsSingle;

    // Layout state.
    int32_t FMaxLevel = 0;
    int32_t FTreeWidth = 0;
    int32_t FTreeHeight = 0;
    int32_t FXOffset = 0;
    int32_t FYOffset = 0;
    bool FPrinting = false;
    int32_t FPrintWidth = 0;
    int32_t FPrintHeight = 0;
    std::unique_ptr<TQXTVScrollBar> FHorzScrollBar;
    std::unique_ptr<TQXTVScrollBar> FVertScrollBar;
    int FWheelDelta = 0;  // a line is a third of a notch; finer wheels add up
    // Set while Paint draws the visible nodes, which are known to be visible.
    bool FPainting = false;
    // The drawing rectangle of the paint in progress, to skip nodes outside it.
    TRect FPaintClip;
    // The last screen layout placed the drawing by the scroll position on
    // this axis (it did not fit).
    bool FScrolledX = false;
    bool FScrolledY = false;
    bool FUpdatingScrollBars = false;

    // Interaction.
    bool FReadOnly = false;
    bool FEditTimerActive = false;
    bool FFocusedByClick = false;
    TQXTVEdit* FEditor = nullptr;
    // Set while OnEdited runs: the editor neither opens nor closes then.
    bool FInEdited = false;

    TQXTVExpandingEvent FOnExpanding;
    TQXTVNodeNotifyEvent FOnExpanded;
    TQXTVCollapsingEvent FOnCollapsing;
    TQXTVNodeNotifyEvent FOnCollapsed;
    TQXTVChangingEvent FOnChanging;
    TQXTVNodeNotifyEvent FOnChange;
    TQXTVNodeNotifyEvent FOnDeletion;
    TQXTVDrawNodeEvent FOnDrawNode;
    TQXTVNodeNotifyEvent FOnGetImageIndex;
    TQXTVEditingEvent FOnEditing;
    TQXTVEditedEvent FOnEdited;
};

class TQXTreeView : public TCustomQXTreeView {
    QX_CLASS(TQXTreeView)
public:
    explicit TQXTreeView(TComponent* AOwner) : TCustomQXTreeView(AOwner) {}

    // Pictures of the whole chart as laid out now (every expanded node, the
    // custom drawing, the chart's colours and fonts), drawn as PrintTo draws
    // it. SVG and PDF keep text as text; the PNG is the chart's size times
    // Scale. A file that cannot be written raises EFCreateError (EPrinter
    // for the PDF); a bad scale or a picture too large for memory raises
    // EInvalidGraphic.
    void ExportToSVG(const std::string& FileName);
    void ExportToPDF(const std::string& FileName);
    void ExportToPNG(const std::string& FileName, double Scale = 1.0);
    // The picture's size at a scale: the tree, a spacing around it and the frame.
    TPoint GetChartExtent(double Scale = 1.0);
private:
    void DrawChart(TCanvas* Canvas, int32_t Width, int32_t Height, double Scale);
};
