/*
 * Sets up tables and cards for the contacts tests and reads the captions back as one string. A
 * single card is reported with Update once its lines are in; a batch is bracketed by BeginUpdate
 * and EndUpdate instead, so its cards get no Update of their own here.
 */
#include "contactstest.h"

THosted<TQXContactsTable> MakeTable(int ClientWidth, int ClientHeight) {
    THosted<TQXContactsTable> h = Host<TQXContactsTable>(ClientWidth, ClientHeight);
    h->SetName("Table1");
    return h;
}

TQXContactsTableItem* AddCard(TQXContactsTable* Table, const std::string& Caption,
                              std::initializer_list<std::string> Lines) {
    TQXContactsTableItem* item = Table->GetItems()->Add(Caption);
    for (const std::string& line : Lines) item->GetSubItems()->Add(line);
    item->Update();
    return item;
}

void AddCards(TQXContactsTable* Table, int N, int Lines) {
    TQXContactsTableItems* items = Table->GetItems();
    items->BeginUpdate();
    for (int i = 0; i < N; ++i) {
        TQXContactsTableItem* item = items->Add("C" + std::to_string(i));
        // With Lines = 2, each card holds "L0=v0" and "L1=v1".
        for (int k = 0; k < Lines; ++k) item->GetSubItems()->Add("L" + std::to_string(k) + "=v" + std::to_string(k));
    }
    items->EndUpdate();
}

std::string Captions(TQXContactsTable* Table) {
    std::string s;
    TQXContactsTableItems* items = Table->GetItems();
    for (int i = 0; i < items->GetCount(); ++i) s += (i ? " " : "") + items->GetItemFromIndex(i)->GetText();
    return s;
}
