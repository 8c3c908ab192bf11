// Reads a form file the way a program built from it does (the tree chart's
// unit linked in, no designer) and lists the nodes of each chart on it, one
// line a node: Level dots, the text, then image index, string and integer data.
//   qxdesign_tvformreader FILE
#include "formreader.h"
#include "qxtreeview.h"

int main(int argc, char** argv) {
    return RunFormReader(argc, argv, [](TForm* Form) {
        for (int i = 0; i < Form->ComponentCount(); ++i) {
            auto* tree = dynamic_cast<TQXTreeView*>(Form->Components(i));
            if (!tree) continue;
            std::cout << tree->GetName() << "\n";
            for (TQXTreeNode* n = tree->GetItems()->GetFirstNode(); n; n = n->GetNext())
                std::cout << std::string(size_t(n->GetLevel()), '.') << n->GetText() << " " << n->GetImageIndex()
                          << " '" << n->GetStringData() << "' " << n->GetIntData() << "\n";
        }
    });
}
