// The tree chart's editors as the designer gets them: from the package, with
// the editor form's file among the package's resources.
#include "core/resources.h"
#include "design/designintf.h"
#include "headless.h"
#include "stdctrls/dialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(PackageTreeEditors, AChartGetsTheNodesEditorsAndTheirFormFromThePackage) {
    LoadPackage(QX_PACKAGE_FILE);
    EXPECT_TRUE(ResourceExists("TQXTreeNodesEditor"));
    TComponentFactory create = FindComponentClass("TQXTreeView");
    ASSERT_TRUE(create);
    std::unique_ptr<TComponent, void (*)(TObject*)> tree(create(nullptr), FreeObject);

    std::unique_ptr<TPropertyEditor> property =
        CreatePropertyEditor(nullptr, {tree.get()}, GetPropInfo(tree.get(), "Items"));
    EXPECT_EQ(property->GetValue(), "(TQXTreeNodes)");
    EXPECT_EQ(property->GetAttributes(), TPropertyAttributes{paDialog});
    std::unique_ptr<TComponentEditor> component = CreateComponentEditor(tree.get(), nullptr);
    ASSERT_EQ(component->GetVerbCount(), 1);
    EXPECT_EQ(component->GetVerb(0), "&Items Editor");

    // The verb opens the form read from that file.
    std::string caption;
    {
        THeadlessDialogs headless;
        TDialogAnswers::PushModal([&](TCustomForm* Form) { caption = Form->GetCaption(); });
        component->ExecuteVerb(0);
    }
    EXPECT_EQ(caption, "QXTreeNodesEditor");
}
