/*
 * Drives a dialog that edits a working copy of contact cards held in its own table, leaving the
 * designed items alone until Apply, or until the caller copies them back after OK. Selecting a
 * card fills the caption, hint and line fields, and each change in those fields goes straight back
 * to the selected card. The line list mirrors the card's lines row for row, and most line edits
 * change a row first and then rewrite the card's lines from the rows. Handlers are taken away
 * while the code fills fields itself, so that filling is not mistaken for typing. The caller sets
 * the target items and calls WatchTarget before showing the dialog, so that the target is dropped
 * if its table is freed meanwhile.
 */
#include "QXContactsTableItemsEditorFormUnit.h"

#include <functional>
#include <vector>

namespace {

// Takes change handlers away while the form fills its own fields, so that
// filling them is no edit; gives them back when it goes (or on Release),
// also when an exception passes.
class TQuietFields {
public:
    TQuietFields() = default;
    // A copy would hold the same restore steps and run them a second time, perhaps after someone
    // had set another handler, so copying is ruled out.
    TQuietFields(const TQuietFields&) = delete;
    TQuietFields& operator=(const TQuietFields&) = delete;
    ~TQuietFields() { Release(); }

    // Each of these returns the object itself, so several fields can be silenced in one chained
    // statement.
    TQuietFields& Edit(TCustomEdit* E) {
        Hold<TNotifyEvent>(E->GetOnChange(), [E](TNotifyEvent H) { E->SetOnChange(std::move(H)); });
        return *this;
    }
    TQuietFields& Check(TCheckBox* C) {
        Hold<TNotifyEvent>(C->GetOnClick(), [C](TNotifyEvent H) { C->SetOnClick(std::move(H)); });
        return *this;
    }
    TQuietFields& List(TCustomListView* L) {
        Hold<TLVChangeEvent>(L->GetOnChange(), [L](TLVChangeEvent H) { L->SetOnChange(std::move(H)); });
        return *this;
    }
    // Restores in reverse order, and takes each step off the list before running it, so a second
    // Release or the destructor finds nothing left to do. Guards on the same field may nest: the
    // inner one saves an already empty handler and puts that back, and the outer one then restores
    // the real handler.
    void Release() {
        while (!FRestore.empty()) {
            std::function<void()> restore = std::move(FRestore.back());
            FRestore.pop_back();
            restore();
        }
    }

private:
    // The caller has read the handler before this runs, so clearing it first loses nothing; the
    // closure keeps the copy that is put back later.
    template <class E> void Hold(E Handler, std::function<void(E)> Set) {
        Set(nullptr);
        FRestore.push_back([Set, Handler] { Set(Handler); });
    }
    std::vector<std::function<void()>> FRestore;
};

// A line of a card as a row of the list: a pair's name and value in two
// columns, a plain line whole in the first.
void FillRow(TListItem* Row, const TQXContactsTableItem* Item, int Index) {
    const std::string& line = Item->GetSubItems()->Get(Index);
    if (Item->IsSubItemNameAndValue(Index)) {
        // Splits at the first '=' only, so a value may contain more of them: "Note=a=b" becomes
        // "Note" and "a=b".
        const size_t eq = line.find('=');
        Row->SetCaption(line.substr(0, eq));
        Row->GetSubItems()->Add(line.substr(eq + 1));
    } else {
        Row->SetCaption(line);
    }
}

// Tells a pair from a plain line by the presence of the second column, not by its text: a line
// "Phone=" still has a column, holding an empty string, and is written back as "Phone=".
bool HasValueColumn(TListItem* Row) { return Row->GetSubItems()->Count() > 0; }

}  // namespace

TQXContactsTableItemsEditorForm::TQXContactsTableItemsEditorForm(TComponent* AOwner) : TForm(AOwner) {
    using T = TQXContactsTableItemsEditorForm;
    // Ties each name to the member that holds the control. The compiler does not check these
    // strings against the members, so a rename has to change both.
    BindField("BannerPanel", BannerPanel);
    BindField("BannerLabel", BannerLabel);
    BindField("Table", Table);
    BindField("QXCTButtonsBar1", QXCTButtonsBar1);
    BindField("NewItemButton", NewItemButton);
    BindField("DeleteItemButton", DeleteItemButton);
    BindField("ClearButton", ClearButton);
    BindField("TextLabel", TextLabel);
    BindField("TextEdit", TextEdit);
    BindField("HintLabel", HintLabel);
    BindField("HintEdit", HintEdit);
    BindField("ShowHintCheckBox", ShowHintCheckBox);
    BindField("SubItemsGroupBox", SubItemsGroupBox);
    BindField("SubItemsListView", SubItemsListView);
    BindField("SubItemLabel", SubItemLabel);
    BindField("SubItemEdit", SubItemEdit);
    BindField("ValueLabel", ValueLabel);
    BindField("SubItemValueEdit", SubItemValueEdit);
    BindField("NewSubitemButton", NewSubitemButton);
    BindField("DeleteSubItemButton", DeleteSubItemButton);
    BindField("ImportVCardButton", ImportVCardButton);
    BindField("ExportVCardButton", ExportVCardButton);
    BindField("SaveToFileButton", SaveToFileButton);
    BindField("LoadFromFileButton", LoadFromFileButton);
    BindField("OKButton", OKButton);
    BindField("CancelButton", CancelButton);
    BindField("ApplyButton", ApplyButton);
    BindField("OpenDialog", OpenDialog);
    BindField("SaveDialog", SaveDialog);
    BindField("VCardOpenDialog", VCardOpenDialog);
    BindField("VCardSaveDialog", VCardSaveDialog);

    // Handlers are bound by name in the same way; a handler without an entry here cannot be found
    // by its name.
    BindMethod("TableChange", &T::TableChange);
    BindMethod("NewItemButtonClick", &T::NewItemButtonClick);
    BindMethod("DeleteItemButtonClick", &T::DeleteItemButtonClick);
    BindMethod("ClearButtonClick", &T::ClearButtonClick);
    BindMethod("TextEditChange", &T::TextEditChange);
    BindMethod("HintEditChange", &T::HintEditChange);
    BindMethod("ShowHintCheckBoxClick", &T::ShowHintCheckBoxClick);
    BindMethod("SubItemsListViewChange", &T::SubItemsListViewChange);
    BindMethod("SubItemsListViewMouseDown", &T::SubItemsListViewMouseDown);
    BindMethod("NewSubitemButtonClick", &T::NewSubitemButtonClick);
    BindMethod("SubItemEditChange", &T::SubItemEditChange);
    BindMethod("SubItemValueEditChange", &T::SubItemValueEditChange);
    BindMethod("DeleteSubItemButtonClick", &T::DeleteSubItemButtonClick);
    BindMethod("TableEditedSubItem", &T::TableEditedSubItem);
    BindMethod("SaveToFileButtonClick", &T::SaveToFileButtonClick);
    BindMethod("LoadFromFileButtonClick", &T::LoadFromFileButtonClick);
    BindMethod("ImportVCardButtonClick", &T::ImportVCardButtonClick);
    BindMethod("ExportVCardButtonClick", &T::ExportVCardButtonClick);
    BindMethod("ApplyButtonClick", &T::ApplyButtonClick);
    BindMethod("FormDestroy", &T::FormDestroy);
}

// ---------------------------------------------------------------- the selected card

void TQXContactsTableItemsEditorForm::TableChange(TObject*, TQXContactsTableItem* Item) {
    // Item only decides between filling and emptying; UpdateItemInfo asks the table itself for the
    // selected card.
    if (Item) UpdateItemInfo();
    else DisableItemInfo();
}

void TQXContactsTableItemsEditorForm::UpdateItemInfo() {
    TQXContactsTableItem* item = Table->GetSelected();
    if (!item) {
        DisableItemInfo();
        return;
    }
    // With live handlers, setting the caption would run TextEditChange, which would write to the
    // card, scroll the table and mark the copy as modified merely because a card was selected.
    TQuietFields quiet;
    quiet.Edit(TextEdit).Edit(HintEdit).Check(ShowHintCheckBox).List(SubItemsListView);
    TextEdit->SetEnabled(true);
    TextEdit->SetText(item->GetText());
    HintEdit->SetEnabled(true);
    HintEdit->SetText(item->GetHint());
    ShowHintCheckBox->SetEnabled(true);
    ShowHintCheckBox->SetChecked(item->GetShowHint());
    DeleteItemButton->SetEnabled(true);

    TListItems* rows = SubItemsListView->GetItems();
    rows->BeginUpdate();
    try {
        rows->Clear();
        // Row i stands for line i of the card. UpdateSubItems and TableEditedSubItem rely on this,
        // so no line may be left out or reordered here.
        for (int i = 0; i < item->GetSubItems()->Count(); ++i) FillRow(rows->Add(), item, i);
    } catch (...) {
        rows->EndUpdate();
        throw;
    }
    rows->EndUpdate();
    SubItemsListView->SetEnabled(true);
    NewSubitemButton->SetEnabled(true);
    // The rows are new and the list's change handler is silenced, so nothing else would empty the
    // edits of a row that is gone.
    DisableSubItemInfo();
}

void TQXContactsTableItemsEditorForm::DisableItemInfo() {
    // Silenced because emptying TextEdit while a card is still selected would otherwise store an
    // empty caption in that card.
    TQuietFields quiet;
    quiet.Edit(TextEdit).Edit(HintEdit).Check(ShowHintCheckBox).List(SubItemsListView);
    TextEdit->SetEnabled(false);
    TextEdit->SetText("");
    HintEdit->SetEnabled(false);
    HintEdit->SetText("");
    ShowHintCheckBox->SetEnabled(false);
    ShowHintCheckBox->SetChecked(false);
    DeleteItemButton->SetEnabled(false);
    SubItemsListView->GetItems()->Clear();
    SubItemsListView->SetEnabled(false);
    NewSubitemButton->SetEnabled(false);
    DisableSubItemInfo();
}

void TQXContactsTableItemsEditorForm::DisableSubItemInfo() {
    // Silenced for the same reason one level down: with a row still selected, blanking the edits
    // would blank the row and rewrite the card's lines.
    TQuietFields quiet;
    quiet.Edit(SubItemEdit).Edit(SubItemValueEdit);
    SubItemEdit->SetText("");
    SubItemEdit->SetEnabled(false);
    SubItemValueEdit->SetText("");
    SubItemValueEdit->SetEnabled(false);
    DeleteSubItemButton->SetEnabled(false);
}

void TQXContactsTableItemsEditorForm::SetModified() {
    // Apply turns the button off again but leaves this flag set, so it tells whether anything was
    // changed since the dialog was created.
    Modified = true;
    ApplyButton->SetEnabled(true);
}

void TQXContactsTableItemsEditorForm::ItemsReplaced() {
    SetModified();
    DisableItemInfo();
}

// ---------------------------------------------------------------- cards

void TQXContactsTableItemsEditorForm::NewItemButtonClick(TObject*) {
    TQXContactsTableItems* items = Table->GetItems();
    TQXContactsTableItem* selected = Table->GetSelected();
    // The sorted table puts the new card in its place.
    TQXContactsTableItem* item = selected ? items->Insert(selected->GetIndex() + 1, "New Item") : items->Add("New Item");
    Table->SetSelected(item);
    Table->SetFocused(Table->GetSelected());
    // The caption is selected and focused last, so that the first key typed replaces the
    // placeholder text.
    SetModified();
    TextEdit->SelectAll();
    TextEdit->SetFocus();
}

void TQXContactsTableItemsEditorForm::DeleteItemButtonClick(TObject*) {
    if (TQXContactsTableItem* selected = Table->GetSelected()) selected->Delete();
    SetModified();
}

void TQXContactsTableItemsEditorForm::ClearButtonClick(TObject*) {
    // Clearing tells no one that the selection went.
    if (Table->GetItems()->GetCount() > 0) Table->GetItems()->Clear();
    // Empties the fields by hand, since no selection change will arrive to do it.
    ItemsReplaced();
}

void TQXContactsTableItemsEditorForm::TextEditChange(TObject*) {
    // Runs on every change of the text, so the working card follows the typing and there is no
    // separate step to accept it.
    TQXContactsTableItem* selected = Table->GetSelected();
    if (!selected) return;
    selected->SetText(TextEdit->GetText());
    // The card may have moved to its new place in the order: keep it in sight.
    Table->ScrollInView(selected);
    SetModified();
}

void TQXContactsTableItemsEditorForm::HintEditChange(TObject*) {
    TQXContactsTableItem* selected = Table->GetSelected();
    if (!selected) return;
    selected->SetHint(HintEdit->GetText());
    SetModified();
}

void TQXContactsTableItemsEditorForm::ShowHintCheckBoxClick(TObject*) {
    TQXContactsTableItem* selected = Table->GetSelected();
    if (!selected) return;
    selected->SetShowHint(ShowHintCheckBox->GetChecked());
    SetModified();
}

// ---------------------------------------------------------------- lines

void TQXContactsTableItemsEditorForm::SubItemsListViewChange(TObject*, TListItem*, TItemChange Change) {
    // Only state changes such as selection matter. SubItemEditChange sets the caption of the
    // selected row, and reacting to that text change would refill the edit while the user is
    // typing in it.
    if (Change != ctState) return;
    // The selection is read from the list rather than from the reported item, because a change is
    // also reported for a row that loses its selection.
    TListItem* row = SubItemsListView->GetSelected();
    if (!row) {
        DisableSubItemInfo();
        return;
    }
    TQuietFields quiet;
    quiet.Edit(SubItemEdit).Edit(SubItemValueEdit);
    SubItemEdit->SetText(row->GetCaption());
    SubItemValueEdit->SetText(HasValueColumn(row) ? row->GetSubItems()->Get(0) : std::string());
    SubItemEdit->SetEnabled(true);
    SubItemValueEdit->SetEnabled(true);
    DeleteSubItemButton->SetEnabled(true);
}

void TQXContactsTableItemsEditorForm::SubItemsListViewMouseDown(TObject*, TMouseButton Button, TShiftState, int X,
                                                                 int Y) {
    // A press on a row is left to the list's own selection handling.
    if (Button != mbLeft || SubItemsListView->GetItemAt(X, Y)) return;
    // A press on empty space leaves no row to edit.
    SubItemsListView->ClearSelection();
    DisableSubItemInfo();
}

void TQXContactsTableItemsEditorForm::NewSubitemButtonClick(TObject*) {
    TQXContactsTableItem* item = Table->GetSelected();
    if (!item) return;
    // Keeps both edits silent until the row and the card's line both exist. An edit handler
    // running in between would rewrite the card from the rows, new one included, and the Add below
    // would then store the line twice.
    TQuietFields edits;
    edits.Edit(SubItemEdit).Edit(SubItemValueEdit);
    TListItem* row = nullptr;
    {
        // This inner guard ends before the row is selected, so adding the row is silent while
        // selecting it still reaches SubItemsListViewChange and fills the edits.
        TQuietFields list;
        list.List(SubItemsListView);
        row = SubItemsListView->GetItems()->Add();
        row->SetCaption("New SubItem");
        row->GetSubItems()->Add("New Value");
    }
    // Selected as well as focused: the name and value edits work on the selected row.
    SubItemsListView->SetSelected(row);
    SubItemsListView->SetItemFocused(row);
    row->MakeVisible(false);
    // Appended at the end, just as the row was, which keeps rows and lines in step.
    item->GetSubItems()->Add("New SubItem=New Value");
    item->Update();
    edits.Release();
    SubItemEdit->SelectAll();
    SubItemEdit->SetFocus();
    SetModified();
}

void TQXContactsTableItemsEditorForm::SubItemEditChange(TObject*) {
    TListItem* row = SubItemsListView->GetSelected();
    if (!row || !Table->GetSelected()) return;
    // The row is changed first because UpdateSubItems builds the card's lines from the rows.
    row->SetCaption(SubItemEdit->GetText());
    UpdateSubItems();
    SetModified();
}

void TQXContactsTableItemsEditorForm::SubItemValueEditChange(TObject*) {
    TListItem* row = SubItemsListView->GetSelected();
    if (!row || !Table->GetSelected()) return;
    const std::string text = SubItemValueEdit->GetText();
    // An emptied value removes the column, so "Phone=5" becomes the plain line "Phone"; typing 7
    // afterwards finds no column, adds one and gives "Phone=7".
    TStrings* columns = row->GetSubItems();
    if (text.empty()) columns->Clear();  // a plain line: the name alone
    else if (HasValueColumn(row)) columns->Put(0, text);
    else columns->Add(text);
    UpdateSubItems();
    SetModified();
}

// Rewrites all lines of the selected card from the rows. The rows themselves are not rebuilt, so
// the selected row and the cursor in the edits survive each keystroke.
void TQXContactsTableItemsEditorForm::UpdateSubItems() {
    TQXContactsTableItem* item = Table->GetSelected();
    if (!item) return;
    TListItems* rows = SubItemsListView->GetItems();
    TStrings* lines = item->GetSubItems();
    // Groups the clearing and refilling into one change; the matching EndUpdate must also run when
    // an exception passes, or the list would stay locked in its update state.
    lines->BeginUpdate();
    try {
        lines->Clear();
        for (int i = 0; i < rows->Count(); ++i) {
            TListItem* row = rows->GetItem(i);
            // The reverse of FillRow: "Phone" and "555" become "Phone=555", and a row without a
            // value column gives its caption alone.
            lines->Add(HasValueColumn(row) ? row->GetCaption() + "=" + row->GetSubItems()->Get(0) : row->GetCaption());
        }
    } catch (...) {
        lines->EndUpdate();
        throw;
    }
    lines->EndUpdate();
    item->Update();
}

void TQXContactsTableItemsEditorForm::DeleteSubItemButtonClick(TObject*) {
    TListItem* row = SubItemsListView->GetSelected();
    if (!row) return;
    // The row has to go before UpdateSubItems runs, as the card keeps exactly the lines that still
    // have a row.
    row->Delete();
    UpdateSubItems();
    DisableSubItemInfo();
    SetModified();
}

void TQXContactsTableItemsEditorForm::TableEditedSubItem(TObject*, TQXContactsTableItem* Item, int SubItem,
                                                         std::string& NewText) {
    // An in-place edit never takes a pair away.
    if (NewText.empty()) NewText = "<none>";
    // Only the list is brought in line here; the card's own lines are not written. A card other
    // than the selected one has no rows on show, and the index is checked against both rows and
    // lines before either is used.
    TListItems* rows = SubItemsListView->GetItems();
    if (Item == Table->GetSelected() && SubItem >= 0 && SubItem < rows->Count() &&
        SubItem < Item->GetSubItems()->Count()) {
        TListItem* row = rows->GetItem(SubItem);
        // For a pair the edited text is the value and the name stays; for a plain line it is the
        // whole line.
        if (Item->IsSubItemNameAndValue(SubItem)) {
            if (HasValueColumn(row)) row->GetSubItems()->Put(0, NewText);
            else row->GetSubItems()->Add(NewText);
        } else {
            row->SetCaption(NewText);
        }
        // The edits show the row they stand for.
        if (row == SubItemsListView->GetSelected()) SubItemsListViewChange(SubItemsListView, row, ctState);
    }
    SetModified();
}

// ---------------------------------------------------------------- files

void TQXContactsTableItemsEditorForm::SaveToFileButtonClick(TObject*) {
    // Writes the working copy, so the file includes changes that have not been applied to the
    // designed items.
    if (SaveDialog->Execute()) Table->SaveToFile(SaveDialog->GetFileName());
}

void TQXContactsTableItemsEditorForm::LoadFromFileButtonClick(TObject*) {
    if (!OpenDialog->Execute()) return;
    // The open error must be caught ahead of the general handler, since only in that case do the
    // fields still match the cards. Both handlers rethrow, so the failure still reaches the user
    // after the form has been put in order.
    try {
        Table->LoadFromFile(OpenDialog->GetFileName());
    } catch (const EFOpenError&) {
        throw;  // nothing was read: the working copy is as it was
    } catch (...) {
        // The working copy was cleared and holds what was read.
        ItemsReplaced();
        throw;
    }
    ItemsReplaced();
}

void TQXContactsTableItemsEditorForm::ImportVCardButtonClick(TObject*) {
    if (!VCardOpenDialog->Execute()) return;
    // A file that is not vCard raises before anything changes.
    int added = Table->LoadFromVCard(VCardOpenDialog->GetFileName());
    // With nothing added the copy is unchanged, so the fields stay filled and Apply is not turned
    // on.
    if (added > 0) ItemsReplaced();
    const TQXContactsTable::TVCardReport& report = Table->GetVCardReport();
    if (report.Skipped > 0 || !report.Reasons.empty()) {
        // For 12 added and 2 skipped this reads "12 cards imported, 2 skipped.", followed by each
        // reason on a line of its own. A clean import shows no message.
        std::string text = IntToStr(added) + " cards imported, " + IntToStr(report.Skipped) + " skipped.";
        for (const std::string& r : report.Reasons) text += "\n" + r;
        ShowMessage(text);
    }
}

void TQXContactsTableItemsEditorForm::ExportVCardButtonClick(TObject*) {
    // Filter indexes count from 1: the second filter writes vCard 3.0, and any other choice writes
    // 4.0.
    if (VCardSaveDialog->Execute())
        Table->SaveToVCard(VCardSaveDialog->GetFileName(), VCardSaveDialog->GetFilterIndex() == 2 ? 3 : 4);
}

// ---------------------------------------------------------------- the designed items

void TQXContactsTableItemsEditorForm::ApplyButtonClick(TObject*) {
    // The items are copied before the designer is told, so that it reads the new ones. The working
    // copy stays as it is, and editing can go on.
    if (TargetItems) TargetItems->Assign(Table->GetItems());
    if (Designer) Designer->Modified();
    ApplyButton->SetEnabled(false);
}

void TQXContactsTableItemsEditorForm::WatchTarget() {
    // Items without a table give null here, and then there is nothing to watch.
    TQXContactsTable* table = TargetItems ? TargetItems->GetTable() : nullptr;
    // Calling this again for the same table changes nothing; for another table the old
    // registration is dropped first, so at most one is held.
    if (table == FWatched) return;
    if (FWatched) FWatched->RemoveFreeNotification(this);
    FWatched = table;
    if (FWatched) FWatched->FreeNotification(this);
}

void TQXContactsTableItemsEditorForm::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    // The null test matters: with nothing watched, a null component would otherwise compare equal
    // to FWatched and clear a valid target.
    if (Operation == opRemove && AComponent && AComponent == FWatched) {
        FWatched = nullptr;
        // From here on Apply skips the copy, and the caller that sees OK finds no target and
        // reports no change.
        TargetItems = nullptr;
    }
}

void TQXContactsTableItemsEditorForm::FormDestroy(TObject*) {
    // Freeing the table's cards and the controls must not call back into a
    // form that is going away.
    Table->SetOnChange(nullptr);
    // These handlers are cleared for good, unlike those held by TQuietFields. A further handler
    // that can fire while controls are being freed needs its own line here.
    Table->SetOnEditedSubItem(nullptr);
    TextEdit->SetOnChange(nullptr);
    HintEdit->SetOnChange(nullptr);
    ShowHintCheckBox->SetOnClick(nullptr);
    SubItemsListView->SetOnChange(nullptr);
    SubItemsListView->SetOnMouseDown(nullptr);
    SubItemEdit->SetOnChange(nullptr);
    SubItemValueEdit->SetOnChange(nullptr);
}
