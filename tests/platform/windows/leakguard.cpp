// Loses memory on purpose inside a posted-message handler, the way a handler
// of ours could. The sanitizer build's leak check must catch it: the test
// that runs this program expects the report, so a suppression list that
// names whole libraries (and with them every handler Qt's event loop calls)
// cannot slip back in.
#include "windows/controls.h"
#include "windows/forms.h"
#include "windows/platform.h"

namespace {

char* volatile gLost = nullptr;

class TLeakingControl : public TWinControl {
public:
    using TWinControl::TWinControl;

protected:
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_USER) {
            gLost = new char[4096];
            gLost = nullptr;
            return;
        }
        TWinControl::WndProc(Message);
    }
};

}  // namespace

int main(int argc, char** argv) {
    InitPlatform(argc, argv);
    auto* form = new TForm(nullptr);
    auto* control = new TLeakingControl(form);
    control->SetParent(form);
    if (!PostMessage(control->GetHandle(), WM_USER, 0, 0)) return 2;
    ProcessPostedMessages();
    FreeObject(form);
    return 0;
}
