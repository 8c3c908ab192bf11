// The group bar's editor form and its design-time editors, driven headless:
// the form runs modally under queued answers, on a bar dropped in a designed
// form whose designer records what it is told.
#include "QXBarDesignTime.h"
#include "QXBarEditorFormUnit.h"
#include "controltest.h"
#include "design/formdesigner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A designer that keeps what it was told, in order.
class TRecordingDesigner : public TFormDesigner {
public:
    using TFormDesigner::TFormDesigner;
    void Modified() override {
        Log.push_back("Modified");
        TFormDesigner::Modified();
    }
    void SelectComponent(TPersistent* Instance) override {
        Log.push_back("Select " + (Instance ? Instance->GetNamePath() : std::string("none")));
        TFormDesigner::SelectComponent(Instance);
    }
    std::vector<std::string> Log;
};

struct TDesignedBar {
    TOwned<TForm> Form = MakeTestForm(300, 300);
    TRecordingDesigner Designer{Form.get()};
    TQXBar* Bar = nullptr;
    TDesignedBar() {
        Form->SetName("Form1");
        Bar = static_cast<TQXBar*>(Designer.CreateComponent("TQXBar", nullptr, Bounds(10, 10, 100, 250)));
        Bar->SetAnimationStyle(asNone);
        Designer.Log.clear();
        TDialogAnswers::Clear();
    }
    ~TDesignedBar() { TDialogAnswers::Clear(); }
};

}  // namespace

TEST(BarEditorForm, Shows) {
    TDesignedBar d;
    d.Bar->GetGroups()->Add("Inbox")->GetItems()->Add("Mail", 0);
    d.Bar->GetGroups()->Add("Outbox");
    TDialogAnswers::PushModal([](TCustomForm* Form) {
        auto* f = static_cast<TQXBarEditorForm*>(Form);
        SavePng(Grab(f).get(), "bareditor_form");
    });
    EditQXBarGroups(d.Bar, &d.Designer);
}
