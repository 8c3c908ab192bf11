// Reads a form file the way a program built from it does (the contacts units
// linked in, no designer) and lists the cards of each contacts table on it,
// one line a card: the caption, then its lines after a colon, split by "|".
//   qxdesign_ctformreader FILE
#include "formreader.h"
#include "qxcontactstable.h"
#include "qxctbuttonsbar.h"

int main(int argc, char** argv) {
    return RunFormReader(argc, argv, [](TForm* Form) {
        for (int i = 0; i < Form->ComponentCount(); ++i) {
            auto* table = dynamic_cast<TQXContactsTable*>(Form->Components(i));
            if (!table) continue;
            std::cout << table->GetName() << "\n";
            TQXContactsTableItems* items = table->GetItems();
            for (int j = 0; j < items->GetCount(); ++j) {
                TQXContactsTableItem* item = items->GetItemFromIndex(j);
                std::cout << item->GetText() << ":";
                for (int k = 0; k < item->GetSubItems()->Count(); ++k)
                    std::cout << (k ? "|" : " ") << item->GetSubItems()->Get(k);
                std::cout << "\n";
            }
        }
    });
}
