// The group bar's design-time editors as the designer gets them: from the
// package, in a program that links no control unit, with the editor form
// read from the package's own resource.
#include "core/resources.h"
#include "design/designintf.h"
#include "design/formdesigner.h"
#include "headless.h"
#include "stdctrls/dialogs.h"
#include "stdctrls/stdctrls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using V = std::vector<std::string>;

V Values(IDesigner* Designer, TComponent* Bar, const std::string& Property) {
    V v;
    CreatePropertyEditor(Designer, {Bar}, GetPropInfo(Bar, Property))->GetValues([&](const std::string& S) {
        v.push_back(S);
    });
    return v;
}

}  // namespace

TEST(BarEditorPackage, TheVerbsOpenTheFormFromThePackage) {
    LoadPackage(QX_PACKAGE_FILE);
    EXPECT_TRUE(ResourceExists("TQXBarEditorForm"));
    auto form = std::unique_ptr<TForm, void (*)(TObject*)>(CreateForm<TForm>(nullptr), FreeObject);
    form->SetName("Form1");
    TFormDesigner designer(form.get());
    TComponent* bar = designer.CreateComponent("TQXBar", nullptr, Bounds(8, 8, 100, 240));
    auto editor = CreateComponentEditor(bar, &designer);
    ASSERT_EQ(editor->GetVerbCount(), 3);
    EXPECT_EQ(editor->GetVerb(2), "Add Group");
    editor->ExecuteVerb(2);
    EXPECT_EQ(Values(&designer, bar, "VisibleGroupObject"), V{"New Group"});
    EXPECT_EQ(CreatePropertyEditor(&designer, {bar}, GetPropInfo(bar, "Groups"))->GetValue(), "TQXBarGroups");

    // "Edit groups...": a group added by the form's button, named in place.
    {
        THeadlessDialogs headless;
        TDialogAnswers::PushModal([](TCustomForm* Editor) {
            ASSERT_EQ(std::string(Editor->ClassName()), "TQXBarEditorForm");
            EXPECT_EQ(Editor->GetCaption(), "QXBar Editor");
            static_cast<TButton*>(Editor->FindComponent("NewGroupButton"))->Click();
            TComponent* working = Editor->FindComponent("Bar");
            ASSERT_NE(working, nullptr);
            TCustomEdit* inPlace = nullptr;
            for (int i = 0; i < working->ComponentCount(); ++i)
                if (auto* e = dynamic_cast<TCustomEdit*>(working->Components(i))) inPlace = e;
            ASSERT_NE(inPlace, nullptr);
            inPlace->SetText("Typed");
            InputKey(inPlace, VK_RETURN, {}, "\r");
            ProcessPostedMessages();
            static_cast<TButton*>(Editor->FindComponent("OKButton"))->Click();
        });
        designer.ResetModified();
        editor->ExecuteVerb(0);
    }
    EXPECT_EQ(Values(&designer, bar, "VisibleGroupObject"), (V{"New Group", "Typed"}));
    EXPECT_EQ(designer.GetModifiedCount(), 2);  // the copy back, then the verb
}
