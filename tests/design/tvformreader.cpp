// Reads a form file the way a program built from it does (the tree chart's
// unit linked in, no designer) and lists the nodes of each chart on it, one
// line a node: Level dots, the text, then image index, string and integer data.
//   qxdesign_tvformreader FILE
#include "filer/filer.h"
#include "qxtreeview.h"
#include "windows/forms.h"
#include "windows/platform.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: qxdesign_tvformreader FILE\n";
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
            auto* tree = dynamic_cast<TQXTreeView*>(form->Components(i));
            if (!tree) continue;
            std::cout << tree->GetName() << "\n";
            for (TQXTreeNode* n = tree->GetItems()->GetFirstNode(); n; n = n->GetNext())
                std::cout << std::string(size_t(n->GetLevel()), '.') << n->GetText() << " " << n->GetImageIndex()
                          << " '" << n->GetStringData() << "' " << n->GetIntData() << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        rc = 1;
    }
    FreeObject(form);
    return rc;
}
