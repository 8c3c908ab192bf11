// Reads a form file the way a program built from it does (the control units
// linked in, no designer) and tells what came out: a line for each
// component read, then the form written back.
//   qxdesign_formreader FILE
#include "filer/filer.h"
#include "qxbar.h"
#include "qxcalendar.h"
#include "windows/forms.h"
#include "windows/platform.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

std::string Describe(TComponent* C) {
    std::string line = C->GetName() + ": " + C->ClassName();
    if (auto* calendar = dynamic_cast<TQXCalendar*>(C))
        line += " pages " + IntToStr(calendar->GetMonthsInWidth() * calendar->GetMonthsInHeight());
    if (auto* bar = dynamic_cast<TQXBar*>(C)) {
        line += " groups";
        for (int i = 0; i < bar->GetGroups()->GetCount(); ++i) {
            TQXBarGroup* g = bar->GetGroups()->GetGroup(i);
            line += " '" + g->GetCaption() + "'(" + IntToStr(g->GetItems()->GetCount()) + ")";
        }
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: qxdesign_formreader FILE\n";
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
        for (int i = 0; i < form->ComponentCount(); ++i) std::cout << Describe(form->Components(i)) << "\n";
        std::cout << WriteComponentText(form);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        rc = 1;
    }
    FreeObject(form);
    return rc;
}
