// In-place editing of a card's line: the editor, opening it over the line and
// storing what was typed.
#include "qxcontactstable.h"
#include "windows/forms.h"

#include <algorithm>
#include <utility>

// ---------------------------------------------------------------- the editor

TQXCTEditor::TQXCTEditor(TComponent* AOwner) : TInplaceEdit(dynamic_cast<TWinControl*>(AOwner)) {
    SetBorderStyle(bsNone);
}

TQXContactsTable* TQXCTEditor::Table() const { return dynamic_cast<TQXContactsTable*>(GetHost()); }

void TQXCTEditor::CreateParams(TCreateParams& Params) {
    TInplaceEdit::CreateParams(Params);
    Params.ExStyle &= ~WS_EX_RTLREADING;
    if (TQXContactsTable* table = Table(); table && table->UseRightToLeftReading()) Params.ExStyle |= WS_EX_RTLREADING;
}

void TQXCTEditor::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (Key == VK_ESCAPE) {
        // Closed from the message loop, once this key is done with.
        PostClose(false);
        Key = 0;
        return;
    }
    TInplaceEdit::KeyDown(Key, Shift);
}

void TQXCTEditor::KeyPress(char& Key) {
    TQXContactsTable* table = Table();
    if (Key == '\r') {
        PostClose(true);
        Key = 0;
        return;
    }
    TInplaceEdit::KeyPress(Key);
    if (table && table->GetOnKeyPress()) table->GetOnKeyPress()(table, Key);
}

void TQXCTEditor::CMWantSpecialKey(TMessage& Message) {
    if (Message.WParam == VK_ESCAPE || Message.WParam == VK_RETURN) Message.Result = 1;
    else TInplaceEdit::CMWantSpecialKey(Message);
}

// ---------------------------------------------------------------- opening and closing

bool TQXContactsTable::CanEdit(TQXContactsTableItem* Item, int SubItem) {
    bool canEdit = true;
    if (FOnEditingSubItem) FOnEditingSubItem(this, Item, SubItem, canEdit);
    return canEdit;
}

TQXCTEditor* TQXContactsTable::NewEditor() { return new TQXCTEditor(this); }

void TQXContactsTable::SetReadOnly(bool Value) {
    FReadOnly = Value;
    HideItemEditor(false);
}

void TQXContactsTable::PlaceEditor() {
    if (!FEditor || !FEditItem || FEditSubItemIndex >= FEditItem->FSubItems.GetCount()) return;
    TRect e = FEditItem->GetSubItemEditRect(FEditSubItemIndex);
    FEditor->SetBounds(e.Left - 2, e.Top + 1, e.Width() + 1, e.Height() - 2);
}

bool TQXContactsTable::EditSubItem(TQXContactsTableItem* Item, int SubItem) {
    // Called back from OnEditedSubItem: the edit being stored stays the only one.
    if (FInEditedHandler) return false;
    CheckOwn(Item);
    if (Item && (SubItem < 0 || SubItem >= Item->FSubItems.GetCount())) throw Exception("Index out of range");
    HideItemEditor(true);
    // Storing the last edit may have deleted the card or its line.
    if (!Item || FItems->IndexOf(Item) < 0 || SubItem >= Item->FSubItems.GetCount()) return false;
    if (!CanEdit(Item, SubItem) || FItems->IndexOf(Item) < 0 || SubItem >= Item->FSubItems.GetCount()) return false;
    if (!CanFocus()) return false;
    ScrollInView(Item);
    FEditItem = Item;
    FEditSubItemIndex = SubItem;
    Item->FEdited = true;
    TQXCTEditor* editor = NewEditor();
    FEditor = editor;
    editor->SetColor(HostDefault(GetColor(), clWhite, clWindow));
    editor->SetFont(GetFont());
    PlaceEditor();
    std::string line = Item->FSubItems.Get(SubItem);
    size_t eq = line.find('=');
    // A pair's value is its own line's, also when a name repeats.
    editor->SetText(eq != std::string::npos && eq > 0 ? line.substr(eq + 1) : line);
    editor->SetParent(this);
    editor->SetFocus();
    if (HandleAllocated()) DrawFocusRect(Item->GetSubItemRect(SubItem));
    FEditing = true;
    return true;
}

void TQXContactsTable::HideItemEditor(bool Accept) {
    // Called back from OnEditedSubItem: the edit is already being stored.
    if (FInEditedHandler) return;
    FEditing = false;
    if (!FEditor) return;
    TQXCTEditor* editor = FEditor;
    TQXContactsTableItem* item = FEditItem;
    const int index = FEditSubItemIndex;
    std::string text = editor->GetText();
    const bool hadFocus = editor->Focused();
    // The editor is closed before OnEditedSubItem runs, so a handler that
    // deletes the card, opens another editor or frees the table meets no
    // half-closed one; the text to store is kept aside.
    FEditor = nullptr;
    FEditItem = nullptr;
    FEditSubItemIndex = -1;
    item->FEdited = false;
    TInplaceEdit::Release(editor);
    // The table takes back the focus its editor had.
    if (hadFocus && !FDestroying && CanFocus()) SetFocus();
    if (!Accept || FDestroying) {
        item->Invalidate();
        return;
    }
    FStoreItem = item;
    if (FOnEditedSubItem) {
        // Run from a copy, which outlives a handler that frees the table.
        TQXCTEditedSubItemEvent handler = FOnEditedSubItem;
        TComponentWatch self(this);
        FInEditedHandler = true;
        try {
            handler(this, item, index, text);
        } catch (...) {
            if (self) {
                FInEditedHandler = false;
                FStoreItem = nullptr;
            }
            throw;
        }
        if (!self) return;
        FInEditedHandler = false;
    }
    // The handler may have deleted the card.
    if (FStoreItem == item) StoreEdit(item, index, text);
    FStoreItem = nullptr;
}

void TQXContactsTable::StoreEdit(TQXContactsTableItem* Item, int Index, const std::string& Text) {
    TStrings* lines = &Item->FSubItems;
    // A line that no longer exists takes nothing.
    if (Index >= lines->GetCount()) {
        Item->Invalidate();
        return;
    }
    std::string line = lines->Get(Index);
    size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) {
        lines->Put(Index, Text);
    } else if (!Text.empty()) {
        lines->Put(Index, line.substr(0, eq + 1) + Text);
    } else {
        // An emptied value takes its pair line away; the cards move up.
        lines->Delete(Index);
        Item->Update();
        return;
    }
    Item->Invalidate();
}

void TQXContactsTable::WMHideEditor(TMessage& Message) {
    // A request posted by an editor that another edit has replaced since
    // closes nothing.
    if (FEditor && FEditor->IsFor(Message)) HideItemEditor(Message.WParam != 0);
}

void TQXContactsTable::WndProc(TMessage& Message) {
    if (Message.Msg == WM_QXCTHIDEEDITOR) {
        WMHideEditor(Message);
        return;
    }
    TCustomControl::WndProc(Message);
}
