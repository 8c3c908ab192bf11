// Drag and drop of items, and in-place editing of item and group captions.
#include "qxbar.h"
#include "windows/forms.h"

#include <algorithm>
#include <utility>

namespace {
// Both ids are repeated in bar/qxbar_interact.cpp, where WMTimer compares the incoming id with
// them. A change here must be made there too, or the ticks started by DragOver would match no
// branch.
constexpr uintptr_t kButtonTimer = 1;
constexpr uintptr_t kHoverTimer = 2;
constexpr uint32_t kHoverDelay = 300;
}  // namespace

// ---------------------------------------------------------------- drag and drop

void TQXBar::DoStartDrag(TDragObject*& DragObject) {
    // The pressed item is still known here: MouseMove clears FItemPressed before BeginDrag but
    // leaves FPressedItem set. The object is filled before the inherited call, which thus receives
    // it complete.
    auto* drag = new TQXBarDragItem();
    drag->Item = FPressedItem;
    DragObject = drag;
    TCustomControl::DoStartDrag(DragObject);
}

// Dragging borrows the pressed flags and the button timer of ordinary mouse scrolling, so both
// have to be reset or WMTimer would go on scrolling after the drag. There is no repaint here;
// DragOver and DragDrop call RepaintBar themselves afterwards.
void TQXBar::ClearDragState() {
    FInsertIndex = -1;
    FHotGroup = -1;
    FHotItem = -1;
    FPrevButtonPressed = false;
    FNextButtonPressed = false;
    FPointerOnPrevButton = false;
    FPointerOnNextButton = false;
    StopTimer(kHoverTimer, FHoverTimer);
    StopTimer(kButtonTimer, FButtonTimer);
}

// Tests for -1 first, so that a pointer moving along a caption or scroll button doesn't redraw the
// bar on every move.
void TQXBar::ForgetInsertIndex() {
    if (FInsertIndex == -1) return;
    FInsertIndex = -1;
    RepaintBar();
}

// Tests the pointer against captions, then scroll buttons, then items, and takes what remains as a
// gap to insert into. Captions and buttons accept the drag although nothing lands there:
// FInsertIndex is -1 over them, and DragDrop then declines.
void TQXBar::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    TCustomControl::DragOver(Source, X, Y, State, Accept);
    TQXBarGroup* open = GetVisibleGroupObject();
    auto* drag = dynamic_cast<TQXBarDragItem*>(Source);
    if (!drag || !open) return;
    // When the leave precedes a drop inside the bar, the method goes on as for a plain move and
    // works out the position again from X and Y.
    if (State == dsDragLeave) {
        // A leave comes also just before a drop, with the pointer still over
        // the bar: only then does the insert position stay, for the drop. A
        // cancel, a release the bar refused or a move elsewhere clears it all.
        TPoint pointer;
        GetCursorPos(pointer);
        if (!drag->GetDropped() || !PtInRect(GetClientRect(), ScreenToClient(pointer))) {
            ClearDragState();
            RepaintBar();
            return;
        }
    }
    TRect C = open->GetClientRect();
    FHotGroup = GetOnGroup(X, Y);
    if (FHotGroup != -1) {
        // A caption opens its group after a rest; nothing lands on it.
        ForgetInsertIndex();
        // The flag keeps later moves from setting the timer anew, so the wait of 300 runs on while
        // the pointer moves within a caption. FHotGroup is refreshed on each move, and WMTimer
        // opens whichever caption is hot when the tick comes.
        if (!FHoverTimer && HandleAllocated()) {
            SetTimer(this, kHoverTimer, kHoverDelay);
            FHoverTimer = true;
        }
        Accept = true;
        return;
    }
    StopTimer(kHoverTimer, FHoverTimer);
    TPoint p(X, Y);
    bool overPrev = open->GetPrevButtonVisible() && PtInRect(open->GetPrevButtonRect(), p);
    bool overNext = !overPrev && open->GetNextButtonVisible() && PtInRect(open->GetNextButtonRect(), p);
    if (overPrev || overNext) {
        ForgetInsertIndex();
        FPrevButtonPressed = overPrev;
        FNextButtonPressed = overNext;
        // The other button's pointer flag may still be true from earlier. That does no scrolling,
        // because WMTimer also asks for the pressed flag, and the lines above leave that true for
        // one button at most.
        if (overPrev) FPointerOnPrevButton = true;
        else FPointerOnNextButton = true;
        // The ticks reach WMTimer, which scrolls as if the mouse button were held down on the
        // scroll button.
        if (!FButtonTimer && HandleAllocated()) {
            SetTimer(this, kButtonTimer, uint32_t(FButtonClickDelay));
            FButtonTimer = true;
        }
        Accept = true;
        return;
    }
    FPrevButtonPressed = false;
    FNextButtonPressed = false;
    StopTimer(kButtonTimer, FButtonTimer);
    int item = open->GetOnItem(X, Y);
    // Directly on an item there is no gap to drop into: the insert position goes, the item turns
    // hot and the drag is refused.
    if (item != -1) {
        FInsertIndex = -1;
        FHotItem = item;
        RepaintBar();
        Accept = false;
        return;
    }
    FHotItem = -1;
    int position;
    // Adding half an item before the division rounds to the nearest gap. With h = 40, spacing 10
    // and C.Top = 100, Y = 125 gives 45 / 50 = 0, the gap before the first item shown, and Y = 145
    // gives 65 / 50 = 1, the next one.
    if (FAlignment == baVertical) {
        int h = open->GetItemHeight();
        position = (h / 2 + Y - C.Top) / (h + FItemSpacing);
    } else {
        int w = open->GetItemWidth();
        position = (w / 2 + X - C.Left) / (w + FItemSpacing);
    }
    // So far the position counts from the first item shown; adding the start item makes it an
    // index into the whole list. With start item 3, gap 1 becomes 4. The upper limit is the count
    // itself, not count - 1, since it stands for the place after the last item.
    position += open->GetStartItem();
    if (position < 0) position = 0;
    if (position > open->GetItems()->GetCount()) position = open->GetItems()->GetCount();
    Accept = true;
    if (position != FInsertIndex) {
        FInsertIndex = position;
        RepaintBar();
    }
}

// The target is the FInsertIndex left by the last DragOver; X and Y serve the inherited call
// alone.
void TQXBar::DragDrop(TObject* Source, int X, int Y) {
    TCustomControl::DragDrop(Source, X, Y);
    auto* drag = dynamic_cast<TQXBarDragItem*>(Source);
    if (!drag) return;
    StopTimer(kHoverTimer, FHoverTimer);
    TQXBarItem* item = drag->Item;
    TQXBarGroup* group = GetVisibleGroupObject();
    if (FInsertIndex != -1 && item && group) {
        TQXBarItems* items = group->GetItems();
        int n = FInsertIndex;
        // An empty group has no item to be placed beside, so its list takes the item directly. In
        // a group of three, n = 3 goes after the last item and n = 1 before the item at index 1.
        if (items->GetCount() == 0) items->Move(item, 0);
        else if (n >= items->GetCount()) item->MoveTo(items->GetLastItem(), false);
        else item->MoveTo(items->GetItem(n), true);
    } else {
        // Tells the destructor of the drag object that the drop placed nothing, so an item that
        // belongs to no list is deleted there although the drag counts as dropped.
        drag->FDeclined = true;
    }
    // A drop over a scroll button must not leave the button scrolling.
    ClearDragState();
    RepaintBar();
}

// ---------------------------------------------------------------- editing

bool TQXBar::CanEditItem(TQXBarItem* Item) {
    // Editing is allowed unless the handler says otherwise, so a bar without a handler permits it.
    bool canEdit = true;
    if (FOnEditingItem) FOnEditingItem(this, Item, canEdit);
    return canEdit;
}

bool TQXBar::CanEditGroup(TQXBarGroup* Group) {
    bool canEdit = true;
    if (FOnEditingGroup) FOnEditingGroup(this, Group, canEdit);
    return canEdit;
}

// A running edit is closed and its text stored first, even if this call then returns false for a
// null or refused item.
bool TQXBar::EditItem(TQXBarItem* Item) {
    HideEditor(true);
    if (!Item || !CanEditItem(Item)) return false;
    // These two fields must be set before the editor gets its window: CreateParams reads the
    // edited item through EditsLargeItem to choose between a wrapping and a one-line box.
    FEditedItem = Item;
    FEditingGroup = false;
    FEditor = NewEditor();
    FEditor->SetColor(clWindow);
    FEditor->SetFont(GetFont());
    FEditor->GetFont()->SetColor(clBtnText);
    TRect r = Item->GetTextRect();
    // Widens the text rectangle by 3 on the left and right and 2 above and below, so 50 by 16
    // becomes 56 by 20. A custom handler starts from this widened rectangle.
    InflateRect(r, 3, 2);
    if (FCustomItemEditing && FOnGetItemEditRect) FOnGetItemEditRect(this, Item, r);
    FEditor->SetBoundsRect(r);
    FEditor->SetText(Item->GetCaption());
    FEditor->SetParent(this);
    FEditor->SelectAll();
    if (FEditor->CanFocus()) FEditor->SetFocus();
    // For a large item this fits the box to the starting caption rather than waiting for the first
    // keystroke. It comes after SetParent because Change does nothing until the editor has a
    // window.
    FEditor->Change();
    FEditorShown = true;
    RepaintBar();
    return true;
}

// Follows the steps of EditItem with the font of the captions, but without the call to Change: a
// caption's box keeps the rectangle it is given here.
bool TQXBar::EditGroup(TQXBarGroup* Group) {
    HideEditor(true);
    if (!Group || !CanEditGroup(Group)) return false;
    FEditedGroup = Group;
    FEditingGroup = true;
    FEditor = NewEditor();
    FEditor->SetColor(clWindow);
    FEditor->SetFont(FGroupsFont.get());
    FEditor->GetFont()->SetColor(clBtnText);
    TRect r = Group->GetCaptionRect();
    if (FCustomGroupEditing && FOnGetGroupEditRect) FOnGetGroupEditRect(this, Group, r);
    FEditor->SetBoundsRect(r);
    FEditor->SetText(Group->GetCaption());
    FEditor->SetParent(this);
    FEditor->SelectAll();
    if (FEditor->CanFocus()) FEditor->SetFocus();
    FEditorShown = true;
    return true;
}

// The group is added and returned even if the handler forbids editing it; it then simply keeps S
// as its caption.
TQXBarGroup* TQXBar::EditNewGroup(const std::string& S) {
    TQXBarGroup* group = FGroups->Add(S);
    EditGroup(group);
    return group;
}

TQXBEditor* TQXBar::NewEditor() { return new TQXBEditor(this); }

// Reads the text and empties FEditor before any handler runs. A handler that calls back into
// HideEditor therefore finds no editor and can't store the same text twice.
void TQXBar::HideEditor(bool Accept) {
    FEditorShown = false;
    if (!FEditor) return;
    std::string text = FEditor->GetText();
    TInplaceEdit::Release(std::exchange(FEditor, nullptr));
    // The edited reference goes also when a handler raises, so the caption is
    // drawn again; an edit the handler opened keeps its own.
    TComponentWatch self(this);
    // Its destructor runs on each way out below, the plain cancel included. It is declared after
    // self, so it is destroyed first and can still ask self whether the bar lives.
    struct TClear {
        TQXBar* Bar;
        const TComponentWatch& Self;
        ~TClear() {
            if (!Self) return;  // a handler freed the bar
            if (!Bar->FEditor) {
                Bar->FEditedItem = nullptr;
                Bar->FEditedGroup = nullptr;
            }
            Bar->FStoringItem = nullptr;
            Bar->FStoringGroup = nullptr;
        }
    } clear{this, self};
    if (!Accept) {
        RepaintBar();
        return;
    }
    // The handler may delete what was edited, which forgets it, or open
    // another editor, after which the text still goes where it was typed.
    // Each handler runs from a copy, which outlives a handler that frees the bar.
    if (FEditingGroup) {
        // Two references are kept on purpose: Forget clears FStoringGroup if the handler deletes
        // the group, while the local pointer stays for comparison. The caption is set only if both
        // still agree.
        TQXBarGroup* group = FStoringGroup = FEditedGroup;
        if (group && FOnEditedGroup) {
            TQXBEditedGroupEvent handler = FOnEditedGroup;
            handler(this, group, text);
            if (!self) return;
        }
        if (group && FStoringGroup == group) group->SetCaption(text);
    } else {
        TQXBarItem* item = FStoringItem = FEditedItem;
        if (item && FOnEditedItem) {
            TQXBEditedItemEvent handler = FOnEditedItem;
            handler(this, item, text);
            if (!self) return;
        }
        if (item && FStoringItem == item) item->SetCaption(text);
    }
}

void TQXBar::WndProc(TMessage& Message) {
    if (Message.Msg == WM_QXBHIDEEDITOR) {
        // A request posted by an editor that another edit has replaced since
        // closes nothing.
        if (FEditor && FEditor->IsFor(Message)) HideEditor(Message.WParam != 0);
        return;
    }
    TCustomControl::WndProc(Message);
}

// ---------------------------------------------------------------- the editor

TQXBEditor::TQXBEditor(TComponent* AOwner) : TInplaceEdit(dynamic_cast<TWinControl*>(AOwner)) {}

// Gives null when the host is not a TQXBar, so callers have to test the result.
TQXBar* TQXBEditor::Bar() const { return dynamic_cast<TQXBar*>(GetHost()); }

namespace {
// Decides both the window style in CreateParams and the growing in Change, which keeps the two in
// step. It is false while a group caption is edited.
bool EditsLargeItem(TQXBar* Bar) {
    if (!Bar || Bar->GetEditedGroup() || !Bar->GetEditedItem()) return false;
    TQXBarGroup* group = Bar->GetEditedItem()->GetGroup();
    return group && group->GetImageSize() == isLarge;
}
}  // namespace

void TQXBEditor::CreateParams(TCreateParams& Params) {
    TInplaceEdit::CreateParams(Params);
    TQXBar* bar = Bar();
    if (bar && bar->UseRightToLeftReading()) Params.ExStyle |= WS_EX_RTLREADING;
    if (EditsLargeItem(bar)) {
        // Without ES_AUTOHSCROLL a multi-line edit control wraps at its right edge instead of
        // scrolling sideways, which Change counts on when it measures wrapped text.
        Params.Style |= ES_MULTILINE | ES_CENTER;
        Params.Style &= ~ES_AUTOHSCROLL;
    } else {
        Params.Style |= ES_AUTOHSCROLL;
    }
}

void TQXBEditor::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (Key == VK_ESCAPE) {
        PostClose(false);
        Key = 0;
        return;
    }
    TInplaceEdit::KeyDown(Key, Shift);
}

void TQXBEditor::KeyPress(char& Key) {
    TQXBar* bar = Bar();
    // Enter is zeroed so that the box takes no line break, but the method goes on: the inherited
    // call and the bar's key handler still run, with a Key of 0.
    if (Key == '\r' || Key == '\n') {
        PostClose(true);
        Key = 0;
    }
    TInplaceEdit::KeyPress(Key);
    if (bar && bar->GetOnKeyPress()) bar->GetOnKeyPress()(bar, Key);
}

void TQXBEditor::Change() {
    TInplaceEdit::Change();
    TQXBar* bar = Bar();
    if (!HandleAllocated() || !EditsLargeItem(bar)) return;
    TCanvas* canvas = bar->FMeasure.get();
    canvas->SetFont(bar->GetFont());
    // The three extra letters reserve room for what is typed next. If the client width is 100 and
    // the spacing 5, the limit is 90: text measuring 130 is cut to 90 and wrapped, and DrawText
    // then returns the height needed without drawing.
    std::string text = GetText() + "WWW";
    int a = canvas->TextWidth(text);
    int limit = bar->GetClientWidth() - 2 * bar->GetItemSpacing();
    if (a > limit) a = limit;
    TRect r(0, 0, a, 0);
    int h = DrawText(canvas, text, r, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL);
    // Centred over the item's column: the whole width of a vertical bar, the
    // item's own column in a horizontal one.
    int centre = bar->GetClientWidth() / 2;
    if (bar->GetAlignment() == baHorizontal) {
        TRect item = bar->GetEditedItem()->GetClientRect();
        centre = (item.Left + item.Right) / 2;
    }
    // With a centre of 50 and a = 90 the left edge is 5. A font height given as a negative number,
    // say -12, makes the subtraction add 6 to the height.
    SetBounds(centre - a / 2, GetTop(), a, h - bar->GetFont()->GetHeight() / 2);
}

// The list is created on first use, so it doesn't depend on the order in which static objects are
// set up.
std::vector<TQXBarDragItem*>& TQXBarDragItem::Alive() {
    static std::vector<TQXBarDragItem*> alive;
    return alive;
}

TQXBarDragItem::TQXBarDragItem() { Alive().push_back(this); }

TQXBarDragItem::~TQXBarDragItem() {
    auto& alive = Alive();
    // The search must succeed, as erasing the end iterator is undefined; the constructor's entry
    // for this object ensures that.
    alive.erase(std::find(alive.begin(), alive.end(), this));
    // An item that sits in a list is left to it, so cancelling the drag of an existing item
    // deletes nothing. An item without a list goes unless a drop took it.
    if (Item && !Item->GetItems() && (!GetDropped() || FDeclined)) delete Item;
}
