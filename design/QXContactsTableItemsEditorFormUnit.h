// The contacts table's items editor: a modal dialog with a table and alphabet
// bar of its own, fed with a copy of the designed items. A card's caption,
// hint and lines are edited beside the table; OK or Apply copies the items
// back to the designed table.
#pragma once

#include "design/designintf.h"
#include "qxcontactstable.h"
#include "qxctbuttonsbar.h"
#include "stdctrls/comctrls.h"
#include "stdctrls/dialogs.h"
#include "stdctrls/extctrls.h"
#include "stdctrls/stdctrls.h"
#include "windows/forms.h"

#include <string>

class TQXContactsTableItemsEditorForm : public TForm {
    QX_CLASS(TQXContactsTableItemsEditorForm)
public:
    explicit TQXContactsTableItemsEditorForm(TComponent* AOwner);

    TPanel* BannerPanel = nullptr;
    TLabel* BannerLabel = nullptr;
    TQXContactsTable* Table = nullptr;
    TQXCTButtonsBar* QXCTButtonsBar1 = nullptr;
    TButton* NewItemButton = nullptr;
    TButton* DeleteItemButton = nullptr;
    TButton* ClearButton = nullptr;
    TLabel* TextLabel = nullptr;
    TEdit* TextEdit = nullptr;
    TLabel* HintLabel = nullptr;
    TEdit* HintEdit = nullptr;
    TCheckBox* ShowHintCheckBox = nullptr;
    TGroupBox* SubItemsGroupBox = nullptr;
    TListView* SubItemsListView = nullptr;
    TLabel* SubItemLabel = nullptr;
    TEdit* SubItemEdit = nullptr;
    TLabel* ValueLabel = nullptr;
    TEdit* SubItemValueEdit = nullptr;
    TButton* NewSubitemButton = nullptr;
    TButton* DeleteSubItemButton = nullptr;
    TButton* ImportVCardButton = nullptr;
    TButton* ExportVCardButton = nullptr;
    TButton* SaveToFileButton = nullptr;
    TButton* LoadFromFileButton = nullptr;
    TButton* OKButton = nullptr;
    TButton* CancelButton = nullptr;
    TButton* ApplyButton = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    TSaveDialog* SaveDialog = nullptr;
    TOpenDialog* VCardOpenDialog = nullptr;
    TSaveDialog* VCardSaveDialog = nullptr;

    // The items being designed (not owned); cleared when their table goes
    // away while the dialog is open.
    TQXContactsTableItems* TargetItems = nullptr;
    // Told when Apply changed the designed form.
    IDesigner* Designer = nullptr;
    bool Modified = false;

    void TableChange(TObject* Sender, TQXContactsTableItem* Item);
    void UpdateItemInfo();
    void DisableItemInfo();
    void SetModified();
    void NewItemButtonClick(TObject* Sender);
    void DeleteItemButtonClick(TObject* Sender);
    void ClearButtonClick(TObject* Sender);
    void TextEditChange(TObject* Sender);
    void HintEditChange(TObject* Sender);
    void ShowHintCheckBoxClick(TObject* Sender);
    void SubItemsListViewChange(TObject* Sender, TListItem* Item, TItemChange Change);
    void SubItemsListViewMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void NewSubitemButtonClick(TObject* Sender);
    void SubItemEditChange(TObject* Sender);
    void SubItemValueEditChange(TObject* Sender);
    void UpdateSubItems();
    void DeleteSubItemButtonClick(TObject* Sender);
    void TableEditedSubItem(TObject* Sender, TQXContactsTableItem* Item, int SubItem, std::string& NewText);
    void SaveToFileButtonClick(TObject* Sender);
    void LoadFromFileButtonClick(TObject* Sender);
    // vCard files: the import appends the cards and tells of any it skipped;
    // the export writes 4.0 or 3.0 by the filter chosen.
    void ImportVCardButtonClick(TObject* Sender);
    void ExportVCardButtonClick(TObject* Sender);
    void ApplyButtonClick(TObject* Sender);
    void FormDestroy(TObject* Sender);

    // Watches the designed table so that TargetItems never outlives it.
    void WatchTarget();
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // The sub-item edits and buttons without a row to work on.
    void DisableSubItemInfo();
    // The working copy was replaced (cleared or loaded): nothing is selected.
    void ItemsReplaced();
    TQXContactsTable* FWatched = nullptr;
};
