// The contacts table's design-time unit: its palette entry and the editors
// that open the items editor.
#include "QXCTDesignTime.h"

#include "QXContactsTableItemsEditorFormUnit.h"
#include "qxcontactstable.h"
#include "registration.h"

#include <memory>

namespace {

struct TFormDeleter {
    void operator()(TObject* O) const { FreeObject(O); }
};

// Runs the items editor on Items: the dialog works on a sorted copy and
// copies it back on OK. True when it did.
bool EditItems(TQXContactsTableItems* Items, IDesigner* Designer) {
    // Without an owner: owned by the designed form, it would be designed too.
    std::unique_ptr<TQXContactsTableItemsEditorForm, TFormDeleter> form(
        CreateForm<TQXContactsTableItemsEditorForm>(nullptr));
    form->TargetItems = Items;
    form->Table->GetItems()->Assign(Items);
    form->Designer = Designer;
    // A collection on its own has no table: left to right then.
    if (TQXContactsTable* table = Items->GetTable()) form->Table->SetBiDiMode(table->GetBiDiMode());
    form->WatchTarget();
    if (form->ShowModal() != mrOk || !form->TargetItems) return false;
    form->TargetItems->Assign(form->Table->GetItems());
    return true;
}

}  // namespace

// ---------------------------------------------------------------- property editor

TPropertyAttributes TQXContactsTableItemsPropertyEditor::GetAttributes() { return {paDialog}; }

std::string TQXContactsTableItemsPropertyEditor::GetValue() { return "(TQXContactsTableItems)"; }

void TQXContactsTableItemsPropertyEditor::Edit() {
    auto* items = dynamic_cast<TQXContactsTableItems*>(GetObjectValue());
    if (!items) return;
    // The designer hears once the items are back, so it reads the new ones.
    if (EditItems(items, GetDesigner())) Modified();
}

// ---------------------------------------------------------------- component editor

void TQXContactsTableItemsComponentEditor::Edit() {
    auto* table = dynamic_cast<TQXContactsTable*>(GetComponent());
    if (!table) return;
    if (EditItems(table->GetItems(), GetDesigner()) && GetDesigner()) GetDesigner()->Modified();
}

void TQXContactsTableItemsComponentEditor::ExecuteVerb(int Index) {
    if (Index == 0) Edit();
}

std::string TQXContactsTableItemsComponentEditor::GetVerb(int Index) { return Index == 0 ? "&Items Editor" : ""; }

int TQXContactsTableItemsComponentEditor::GetVerbCount() { return 1; }

// ---------------------------------------------------------------- registration

namespace QXCTDesignTime {

void Register() {
    RegisterComponents<TQXContactsTable>("Pellmora");
    RegisterPropertyEditor(TQXContactsTableItems::StaticClassName(), "", "",
                           PropertyEditor<TQXContactsTableItemsPropertyEditor>());
    RegisterComponentEditor<TQXContactsTable>(ComponentEditor<TQXContactsTableItemsComponentEditor>());
}

}  // namespace QXCTDesignTime
