// The contacts table's editors as the designer gets them: from the package,
// with the items editor's form file among the package's resources.
#include "core/resources.h"
#include "design/designintf.h"
#include "headless.h"
#include "stdctrls/dialogs.h"
#include "stdctrls/stdctrls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(PackageContactsEditors, ATableGetsTheItemsEditorsAndTheirFormFromThePackage) {
    LoadPackage(QX_PACKAGE_FILE);
    EXPECT_TRUE(ResourceExists("TQXContactsTableItemsEditorForm"));
    TComponentFactory create = FindComponentClass("TQXContactsTable");
    ASSERT_TRUE(create);
    std::unique_ptr<TComponent, void (*)(TObject*)> table(create(nullptr), FreeObject);

    std::unique_ptr<TPropertyEditor> property =
        CreatePropertyEditor(nullptr, {table.get()}, GetPropInfo(table.get(), "Items"));
    EXPECT_EQ(property->GetValue(), "(TQXContactsTableItems)");
    EXPECT_EQ(property->GetAttributes(), TPropertyAttributes{paDialog});
    std::unique_ptr<TComponentEditor> component = CreateComponentEditor(table.get(), nullptr);
    ASSERT_EQ(component->GetVerbCount(), 1);
    EXPECT_EQ(component->GetVerb(0), "&Items Editor");

    // The verb and the property open the form read from that file.
    std::string caption, newItem;
    int opened = 0;
    {
        THeadlessDialogs headless;
        TDialogAnswers::PushModal([&](TCustomForm* Form) {
            caption = Form->GetCaption();
            if (auto* b = dynamic_cast<TButton*>(Form->FindComponent("NewItemButton"))) newItem = b->GetCaption();
        });
        component->ExecuteVerb(0);
        TDialogAnswers::PushModal([&](TCustomForm*) { ++opened; });
        property->Edit();
    }
    EXPECT_EQ(caption, "QXContactsTable V2.10 Items Editor");
    EXPECT_EQ(newItem, "&New item");
    EXPECT_EQ(opened, 1);
}
