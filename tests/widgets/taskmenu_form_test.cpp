// The task menu on a widget of a real Designer form window (Designer's own
// form editor, run headless): the editor's result is a property change of
// the form, which marks it modified and which undo takes back.
#include "headless.h"
#include "qxbar.h"
#include "qxcomponents/widgets/qxbarwidget.h"
#include "stdctrls/stdctrls.h"

#include <QAction>
#include <QCoreApplication>
#include <QUndoStack>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerIntegration>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionManager>
#include <QtDesigner/qdesigner_components.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DesignerTaskMenu, InAFormTheEditIsAnUndoablePropertyChange) {
    // Designer finds its plugins in the designer folder of the library paths.
    QCoreApplication::addLibraryPath(QStringLiteral(QX_PLUGIN_ROOT));
    QDesignerComponents::initializeResources();
    std::unique_ptr<QDesignerFormEditorInterface> core(QDesignerComponents::createFormEditor(nullptr));
    QDesignerComponents::initializePlugins(core.get());
    new QDesignerIntegration(core.get(), core.get());  // registers itself with the core
    std::unique_ptr<QDesignerFormWindowInterface> form(core->formWindowManager()->createFormWindow());
    ASSERT_NE(form, nullptr);
    form->setContents(QStringLiteral(R"(<ui version="4.0"><class>Form</class>
<widget class="QWidget" name="Form">
 <widget class="QXBarWidget" name="bar"/>
</widget></ui>)"));
    auto* bar = form->mainContainer() ? form->mainContainer()->findChild<QXBarWidget*>("bar") : nullptr;
    ASSERT_NE(bar, nullptr) << "the plugin's widget is not on the form";
    form->setDirty(false);
    auto* menu = qt_extension<QDesignerTaskMenuExtension*>(core->extensionManager(), bar);
    ASSERT_NE(menu, nullptr);
    const QString before = bar->property("data").toString();

    {
        THeadlessDialogs headless;
        TDialogAnswers::PushModal([](TCustomForm* Editor) {
            static_cast<TQXBar*>(Editor->FindComponent("Bar"))->GetGroups()->Add("Outbox");
            static_cast<TButton*>(Editor->FindComponent("OKButton"))->Click();
        });
        menu->preferredEditAction()->trigger();
    }
    const QString after = bar->property("data").toString();
    EXPECT_NE(after, before);
    EXPECT_EQ(bar->control()->GetGroups()->GetCount(), 1);
    EXPECT_TRUE(form->isDirty());

    QUndoStack* history = form->commandHistory();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(history->canUndo());
    history->undo();
    EXPECT_EQ(bar->property("data").toString(), before);
    EXPECT_EQ(bar->control()->GetGroups()->GetCount(), 0);
    history->redo();
    EXPECT_EQ(bar->property("data").toString(), after);
    form.reset();
}

}  // namespace
