// Selection, focus and the mouse.
#include "qxcontactstable.h"

// ---------------------------------------------------------------- selection

void TQXContactsTable::SetSelected(TQXContactsTableItem* Item) {
    if (Item == FSelected) return;
    CheckOwn(Item);
    bool allow = true;
    if (FOnChanging) FOnChanging(this, Item, allow);
    if (!allow) return;
    TQXContactsTableItem* old = FSelected;
    FSelected = Item;
    if (old) old->Invalidate();
    if (Item) Item->Invalidate();
    ScrollInView(Item);
    if (FOnChange) FOnChange(this, FSelected);
}

void TQXContactsTable::SetFocused(TQXContactsTableItem* Item) {
    if (Item == FFocused) return;
    CheckOwn(Item);
    TQXContactsTableItem* old = FFocused;
    FFocused = Item;
    if (old) old->Invalidate();
    if (Item) Item->Invalidate();
}

void TQXContactsTable::Forget(TQXContactsTableItem* Item) {
    if (Item->FEdited) HideItemEditor(false);
}

// ---------------------------------------------------------------- mouse

void TQXContactsTable::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Shift.Contains(ssDouble)) return;
    if (FOverDivider && Button == mbLeft) FSizing = true;
}

void TQXContactsTable::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (FSizing) {
        SizeColumns(X);
        return;
    }
    TrackDivider(X);
    TControl::SetCursor(FOverDivider ? crHSplit : crDefault);
}

void TQXContactsTable::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (FSizing) {
        FSizing = false;
        if (FOnColumnSized) FOnColumnSized(this, FColumnWidth);
    }
}

// ---------------------------------------------------------------- editing

bool TQXContactsTable::EditSubItem(TQXContactsTableItem* Item, int SubItem) {
    CheckOwn(Item);
    if (Item && (SubItem < 0 || SubItem >= Item->FSubItems.GetCount())) throw Exception("Index out of range");
    return false;
}

void TQXContactsTable::HideItemEditor(bool) { FEditing = false; }
