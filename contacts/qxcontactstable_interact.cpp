// Selection and focus, the mouse, the keyboard, entering and leaving, and
// card hints.
#include "qxcontactstable.h"
#include "windows/forms.h"

#include <cstdlib>

namespace {
// WMTimer compares with this id alone; a tick carrying another id takes the hiding path.
constexpr uintptr_t kShowHintTimer = 1;
constexpr uintptr_t kHideHintTimer = 2;
// The hint sits this far below the pointer.
constexpr int kHintOffset = 32;
constexpr int kMinHintWidth = 20;

// Upper-cases ASCII letters only, as a byte.
uint8_t Initial(char C) {
    // Worked out as an unsigned byte, so bytes from 0x80 up rank after the letters even where char
    // is signed. 'a' (97) becomes 65; '1' and 'A' pass unchanged.
    uint8_t b = uint8_t(C);
    return b >= 'a' && b <= 'z' ? uint8_t(b - 'a' + 'A') : b;
}
}  // namespace

// ---------------------------------------------------------------- selection

void TQXContactsTable::SetSelected(TQXContactsTableItem* Item) {
    // Selecting the selected card again raises no event and does not scroll.
    if (Item == FSelected) return;
    CheckOwn(Item);
    bool allow = true;
    // Asked before anything has changed, so a refusal leaves selection, painting and scroll
    // position as they were.
    if (FOnChanging) FOnChanging(this, Item, allow);
    if (!allow) return;
    // The handler may have deleted the card it was told about.
    if (Item && FItems->IndexOf(Item) < 0) return;
    // Read only after the handler has run: it may have deleted the selected card, and a pointer
    // taken earlier would dangle.
    TQXContactsTableItem* old = FSelected;
    FSelected = Item;
    if (old) old->Invalidate();
    if (Item) Item->Invalidate();
    ScrollInView(Item);
    if (FOnChange) FOnChange(this, FSelected);
}

// Moves the focus mark alone: no event is raised and the view does not scroll, unlike SetSelected.
void TQXContactsTable::SetFocused(TQXContactsTableItem* Item) {
    if (Item == FFocused) return;
    CheckOwn(Item);
    TQXContactsTableItem* old = FFocused;
    FFocused = Item;
    if (old) old->Invalidate();
    if (Item) Item->Invalidate();
}

// Clicks, navigation keys and the letter search all come through here. FSelected is read back
// instead of using Target, which OnChanging may have refused or deleted.
void TQXContactsTable::SelectAndFocus(TQXContactsTableItem* Target) {
    SetSelected(Target);
    // A refused change leaves the old card selected; with none, the focus stays.
    if (FSelected) SetFocused(FSelected);
}

// Finds the card in the neighbouring column whose top is closest to Item's, going by the FColumn
// and FTop of the last layout. Column numbers rise along the list, so only the cards before or
// after Item are searched. For a top of 100, cards at 60 and 140 are both 40 away and the strict
// comparison keeps the one at 60. Null means that there is no such column.
TQXContactsTableItem* TQXContactsTable::NearestInColumn(TQXContactsTableItem* Item, int Step) {
    if (!Item) return nullptr;
    CheckOwn(Item);
    const int count = FItems->GetCount();
    const int from = FItems->IndexOf(Item);
    // In 64 bits, since a saturated column number plus one would overflow an int.
    const int64_t column = int64_t(Item->FColumn) + Step;
    TQXContactsTableItem* best = nullptr;
    int64_t bestDistance = 0;
    // Earlier cards first, so that the earlier one wins a tie.
    const int begin = Step < 0 ? 0 : from + 1;
    const int end = Step < 0 ? from : count;
    for (int i = begin; i < end; ++i) {
        TQXContactsTableItem* c = FItems->At(i);
        if (c->FColumn != column) continue;
        int64_t d = std::abs(int64_t(c->FTop) - Item->FTop);
        if (!best || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

TQXContactsTableItem* TQXContactsTable::GetLeftItem(TQXContactsTableItem* Item) { return NearestInColumn(Item, -1); }

TQXContactsTableItem* TQXContactsTable::GetRightItem(TQXContactsTableItem* Item) { return NearestInColumn(Item, 1); }

// Takes the first card whose initial is the letter or a later one, which suits a list in
// alphabetical order. With "Adam", "carl" and "Dora", the letter b skips A and selects "carl".
// Cards without text are passed over, and when nothing qualifies the selection stays.
void TQXContactsTable::SelectByFirstLetter(char Letter) {
    const uint8_t letter = Initial(Letter);
    for (int i = 0; i < FItems->GetCount(); ++i) {
        TQXContactsTableItem* item = FItems->At(i);
        if (item->FText.empty() || Initial(item->FText[0]) < letter) continue;
        SelectAndFocus(item);
        return;
    }
}

// The card's destructor calls this first, so that no table field used for editing or hints keeps a
// pointer to it. Clearing FStoreItem is how HideItemEditor learns, after its handler returns, that
// there is no card left to store into.
void TQXContactsTable::Forget(TQXContactsTableItem* Item) {
    if (FStoreItem == Item) FStoreItem = nullptr;
    // The typed text is dropped: its card is going away.
    if (FEditItem == Item) HideItemEditor(false);
    if (FHintItem == Item) {
        HideHint();
        FHintItem = nullptr;
    }
}

// ---------------------------------------------------------------- hints

void TQXContactsTable::StopHintTimer(uintptr_t Id) {
    if (HandleAllocated()) KillTimer(this, Id);
}

// Leaves FHintItem alone. After the hint has timed out, MouseMove still sees the same card and
// does not start the show timer again; callers that want a fresh start clear the field themselves.
void TQXContactsTable::HideHint() {
    if (FHintWindow) FHintWindow->ReleaseHandle();
}

void TQXContactsTable::SetMaxItemHintWidth(int Value) {
    if (FMaxItemHintWidth == Value) return;
    // A width of 5 becomes 20. A hint already on screen keeps its size.
    FMaxItemHintWidth = std::clamp(Value, kMinHintWidth, kMaxWindowSide);
}

void TQXContactsTable::WMTimer(TMessage& Message) {
    if (Message.WParam != kShowHintTimer) {
        // Windows timers repeat until killed, so both paths stop theirs at the first tick.
        StopHintTimer(kHideHintTimer);
        HideHint();
        return;
    }
    StopHintTimer(kShowHintTimer);
    TCustomForm* form = GetParentForm();
    if (!FHintItem || FEditor || !form || !form->GetActive()) return;
    TQXContactsTableItem* card = FHintItem;
    // The handler works on copies: what it changes holds for this showing only. The card is not
    // read after the call, as the handler may have deleted it.
    std::string hint = card->FHint;
    bool show = card->FShowHint;
    int width = FMaxItemHintWidth;
    if (FOnItemHint) FOnItemHint(this, card, hint, width, show);
    if (hint.empty() || !show || !FHintWindow) return;
    width = std::max(width, kMinHintWidth);
    FHintWindow->SetBiDiMode(GetBiDiMode());
    TRect r = FHintWindow->CalcHintRect(width, hint, nullptr);
    TPoint cursor;
    GetCursorPos(cursor);
    // With the pointer at (100, 200) the rectangle moves by 100 across and 232 down.
    OffsetRect(r, cursor.X, cursor.Y + kHintOffset);
    FHintWindow->ActivateHint(r, hint);
    // A negative pause would turn into a huge unsigned delay, hence the floor of 0.
    if (HandleAllocated()) SetTimer(this, kHideHintTimer, uint32_t(std::max(Application->GetHintHidePause(), 0)));
}

void TQXContactsTable::CMMouseLeave(TMessage& Message) {
    TCustomControl::CMMouseLeave(Message);
    StopHintTimer(kHideHintTimer);
    HideHint();
    // A show tick still on its way finds no card here and does nothing.
    FHintItem = nullptr;
}

void TQXContactsTable::DestroyWnd() {
    // Both timers go before the window does: without a handle StopHintTimer does nothing.
    StopHintTimer(kShowHintTimer);
    StopHintTimer(kHideHintTimer);
    TCustomControl::DestroyWnd();
}

// ---------------------------------------------------------------- mouse

void TQXContactsTable::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    StopHintTimer(kShowHintTimer);
    HideHint();
    FHintItem = nullptr;
    // Any press on the table stores the open edit, before the inherited handler runs and the
    // selection can move.
    HideItemEditor(true);
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Shift.Contains(ssDouble)) return;
    if (CanFocus()) SetFocus();
    // FOverDivider comes from the last MouseMove. A press on a divider starts sizing and leaves
    // the selection alone.
    if (FOverDivider && Button == mbLeft) {
        FSizing = true;
        return;
    }
    if (Button == mbLeft || (Button == mbRight && FRightClickSelect)) SelectAndFocus(GetItemAt(X, Y));
}

void TQXContactsTable::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    // Dividers are not tracked while sizing, so FSizingColumn stays the one that was grabbed.
    if (FSizing) {
        SizeColumns(X);
        return;
    }
    TrackDivider(X);
    if (FOverDivider) {
        TControl::SetCursor(crHSplit);
        return;
    }
    TQXContactsTableItem* card = GetItemAt(X, Y);
    if (!card) {
        FHintItem = nullptr;
        HideHint();
        StopHintTimer(kShowHintTimer);
        TControl::SetCursor(crDefault);
        return;
    }
    // Compared before FHintItem is updated, so the pause starts once per card and moves within the
    // card do not restart it. Setting a running timer again under the same id restarts its pause
    // for the new card.
    if (card != FHintItem && FItemsHints) {
        HideHint();
        if (HandleAllocated()) SetTimer(this, kShowHintTimer, uint32_t(std::max(Application->GetHintPause(), 0)));
    }
    FHintItem = card;
    int k = GetSubItemAt(card, X, Y);
    if (k != -1) {
        bool canEdit = !FReadOnly;
        // Asked on each move over a line, not only when an edit is about to open.
        if (FOnEditingSubItem) FOnEditingSubItem(this, card, k, canEdit);
        if (canEdit) {
            TControl::SetCursor(crIBeam);
            return;
        }
    }
    TControl::SetCursor(crDefault);
}

void TQXContactsTable::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (FSizing) {
        FSizing = false;
        if (FOnColumnSized) FOnColumnSized(this, FColumnWidth);
        return;
    }
    if (!FSelected || FReadOnly || Button != mbLeft) return;
    // Only a release inside the selected card opens one of its lines.
    if (!PtInRect(GetItemClientRect(FSelected), TPoint(X, Y))) return;
    // GetSubItemAt looks at the height alone, so it relies on the rectangle test above. It gives
    // -1 over the caption.
    int k = GetSubItemAt(FSelected, X, Y);
    if (k == -1 || !EditSubItem(FSelected, k)) return;
    // The caret goes where the click was, as a click on the editor would put it.
    TQXCTEditor* editor = FEditor;
    // The click is in table coordinates and the editor wants its own: X 130 with the editor's left
    // at 108 gives 22.
    if (editor) editor->SetSelStart(editor->CharFromPos(TPoint(X - editor->GetLeft(), Y - editor->GetTop())));
}

// ---------------------------------------------------------------- keys

void TQXContactsTable::CMWantSpecialKey(TMessage& Message) {
    // A result of 1 claims the arrows for the table; the form would otherwise use them to move
    // between controls.
    switch (Message.WParam) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: Message.Result = 1; break;
    default: TCustomControl::CMWantSpecialKey(Message); break;
    }
}

void TQXContactsTable::KeyDown(uint16_t& Key, TShiftState Shift) {
    StopHintTimer(kShowHintTimer);
    HideHint();
    FHintItem = nullptr;
    TCustomControl::KeyDown(Key, Shift);
    // Counted after the inherited call, whose handler may have changed the list.
    const int count = FItems->GetCount();
    if (count == 0) return;
    // No focused card counts as one before the first.
    const int f = FFocused ? FItems->IndexOf(FFocused) : -1;
    int target = -1;
    switch (Key) {
    case VK_TAB: HideItemEditor(true); return;
    case VK_ESCAPE: HideItemEditor(false); return;
    case VK_PRIOR: target = std::max(f - 3, 0); break;
    case VK_NEXT: target = std::min(f + 3, count - 1); break;
    case VK_UP: target = std::max(f - 1, 0); break;
    case VK_DOWN: target = std::min(f + 1, count - 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    case VK_LEFT:
    case VK_RIGHT: {
        // The neighbour depends on the layout, not on the index. Without a focused card both calls
        // return null and nothing moves.
        TQXContactsTableItem* next = Key == VK_LEFT ? GetLeftItem(FFocused) : GetRightItem(FFocused);
        if (next) SelectAndFocus(next);
        return;
    }
    default: return;
    }
    SelectAndFocus(FItems->At(target));
}

// ---------------------------------------------------------------- entering and leaving

void TQXContactsTable::DoEnter() {
    TCustomControl::DoEnter();
    if (FItems->GetCount() == 0) {
        Invalidate();
        return;
    }
    if (FSelected) FSelected->Invalidate();
    if (FFocused) FFocused->Invalidate();
}

void TQXContactsTable::DoExit() {
    TComponentWatch self(this);
    TCustomControl::DoExit();
    if (!self) return;  // OnExit freed the table
    HideItemEditor(true);
    if (FItems->GetCount() == 0) {
        Invalidate();
        return;
    }
    if (FSelected) FSelected->Invalidate();
    if (FFocused) FFocused->Invalidate();
}

// ---------------------------------------------------------------- the wheel

void TQXContactsTable::WMMouseWheel(TMessage& Message) {
    // The application's handlers may free the control.
    TComponentWatch watch(this);
    TCustomControl::WMMouseWheel(Message);
    // A nonzero result means a handler has already used the turn.
    if (!watch || Message.Result) return;
    Message.Result = 1;
    // The high word is signed: 0xFF88 is -120. Turns add up across messages, so three of 40 scroll
    // once, and one of 250 scrolls twice and leaves 10.
    FWheelDelta += int16_t(HiWord(Message.WParam));
    // Turning the wheel towards the user moves on to the next column.
    while (FWheelDelta >= 120 || FWheelDelta <= -120) {
        const bool back = FWheelDelta > 0;
        FWheelDelta += back ? -120 : 120;
        // WMHScroll stores an open edit first, and that handler may free the table, so the watch
        // is checked after each step.
        Perform(WM_HSCROLL, back ? SB_PAGELEFT : SB_PAGERIGHT, 0);
        if (!watch) return;
    }
}
