// Reads a form file the way a program built from it does (the control units
// linked in, no designer) and tells what came out: a line for each
// component read, then the form written back.
//   qxdesign_formreader FILE
#include "../formreader.h"
#include "qxbar.h"
#include "qxcalendar.h"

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
    return RunFormReader(argc, argv, [](TForm* Form) {
        for (int i = 0; i < Form->ComponentCount(); ++i) std::cout << Describe(Form->Components(i)) << "\n";
        std::cout << WriteComponentText(Form);
    });
}
