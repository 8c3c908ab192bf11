// Reads a form file the way a program built from it does (the contacts units
// linked in, no designer) and lists the cards of each contacts table on it,
// one line a card: the caption, then its lines after a colon, split by "|".
//   qxdesign_ctformreader FILE
#include "filer/filer.h"
#include "qxcontactstable.h"
#include "qxctbuttonsbar.h"
#include "windows/forms.h"
#include "windows/platform.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: qxdesign_ctformreader FILE\n";
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    InitPlatform(argc, argv);
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "cannot open " << argv[1] << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    TForm* form = CreateForm<TForm>(nullptr);
    int rc = 0;
    try {
        ReadComponentText(form, text.str());
        for (int i = 0; i < form->ComponentCount(); ++i) {
            auto* table = dynamic_cast<TQXContactsTable*>(form->Components(i));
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
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        rc = 1;
    }
    FreeObject(form);
    return rc;
}
