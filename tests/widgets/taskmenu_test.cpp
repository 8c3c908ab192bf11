// The Designer plugin's task menus, run as Designer runs them: the plugin
// loaded by QPluginLoader, its widgets initialised with a form editor whose
// extension manager then hands out each widget's task menu. The editor forms
// are answered headless; without a form window around the widget, the
// editor's result stays in the widget.
#include "headless.h"
#include "qxbar.h"
#include "qxcomponents/widgets/qxbarwidget.h"
#include "qxcomponents/widgets/qxcontactstablewidget.h"
#include "qxcomponents/widgets/qxtreeviewwidget.h"
#include "qxcontactstable.h"
#include "qxtreeview.h"
#include "stdctrls/stdctrls.h"

#include <QAction>
#include <QPluginLoader>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionManager>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A form editor with nothing but an extension manager.
struct TFormEditor : QDesignerFormEditorInterface {
    // The manager gets the editor as its parent, so it is destroyed along with the editor.
    TFormEditor() { setExtensionManager(new QExtensionManager(this)); }
};

// Each test builds its own core. The constructor hands Core to every widget interface, so Core has
// to live as long as the menus fetched through its extension manager are in use.
struct TDesignerCore {
    TFormEditor Core;
    QList<QDesignerCustomWidgetInterface*> Widgets;
    TDesignerCore() {
        // The loader is local, but destroying a QPluginLoader does not unload its plugin, so the
        // interfaces kept in Widgets stay valid after the constructor returns.
        QPluginLoader loader(QStringLiteral(QX_DESIGNER_PLUGIN));
        auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
        // When the plugin fails to load, Widgets stays empty and Create gives nullptr for every
        // name. The tests then stop at their first ASSERT instead of crashing here.
        if (!collection) return;
        Widgets = collection->customWidgets();
        for (QDesignerCustomWidgetInterface* w : Widgets) w->initialize(&Core);
    }
    // The new widget has no parent, so the caller owns it; the tests put it in a unique_ptr. A
    // name that no interface carries gives nullptr.
    QWidget* Create(const QString& ClassName) {
        for (QDesignerCustomWidgetInterface* w : Widgets)
            if (w->name() == ClassName) return w->createWidget(nullptr);
        return nullptr;
    }
    // Gives nullptr when the extension manager has no task menu for the widget, which the first
    // test expects of three classes.
    QDesignerTaskMenuExtension* TaskMenu(QWidget* Widget) {
        return qt_extension<QDesignerTaskMenuExtension*>(Core.extensionManager(), Widget);
    }
};

TEST(DesignerTaskMenu, TheWidgetsWithAnEditorFormHaveOneEntry) {
    TDesignerCore designer;
    // Matches the six rows below, so a widget added to the plugin fails here until it has a row.
    ASSERT_EQ(designer.Widgets.size(), 6);
    const struct {
        const char* ClassName;
        const char* Entry;  // nullptr: no task menu
    } cases[] = {
        {"QXBarWidget", "Edit groups..."},
        {"QXContactsTableWidget", "&Items Editor"},
        {"QXTreeViewWidget", "&Items Editor"},
        {"QXCalendarWidget", nullptr},
        {"QXTimeViewWidget", nullptr},
        {"QXCTButtonsBarWidget", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ClassName);
        std::unique_ptr<QWidget> widget(designer.Create(c.ClassName));
        ASSERT_NE(widget, nullptr);
        QDesignerTaskMenuExtension* menu = designer.TaskMenu(widget.get());
        if (!c.Entry) {
            EXPECT_EQ(menu, nullptr);
            continue;
        }
        ASSERT_NE(menu, nullptr);
        // Fatal, because the next lines index the first action.
        ASSERT_EQ(menu->taskActions().size(), 1);
        EXPECT_EQ(menu->taskActions()[0]->text(), c.Entry);
        // The other tests trigger the preferred action, so it has to be the same object as the
        // listed entry.
        EXPECT_EQ(menu->preferredEditAction(), menu->taskActions()[0]);
    }
}

// Each editor form, run from the task menu: what OK brings back is in data.
struct TEditCase {
    const char* ClassName;
    const char* Form;  // the editor form's class
    // Casts the component without a check, so Working has to name a component of the class the
    // lambda expects.
    std::function<void(TComponent* Working)> Edit;  // on the form's working control
    const char* Working;
    std::function<int(QWidget*)> Count;  // members of the widget's collection
};

const TEditCase kEditCases[] = {
    {"QXBarWidget", "TQXBarEditorForm", [](TComponent* C) { static_cast<TQXBar*>(C)->GetGroups()->Add("Outbox"); },
     "Bar", [](QWidget* W) { return static_cast<QXBarWidget*>(W)->control()->GetGroups()->GetCount(); }},
    {"QXContactsTableWidget", "TQXContactsTableItemsEditorForm",
     [](TComponent* C) { static_cast<TQXContactsTable*>(C)->GetItems()->Add("Ada"); }, "Table",
     [](QWidget* W) { return static_cast<QXContactsTableWidget*>(W)->control()->GetItems()->GetCount(); }},
    {"QXTreeViewWidget", "TQXTreeNodesEditor",
     [](TComponent* C) { static_cast<TQXTreeView*>(C)->GetItems()->Add(nullptr, "Root"); }, "TreeView",
     [](QWidget* W) { return static_cast<QXTreeViewWidget*>(W)->control()->GetItems()->GetCount(); }},
};

TEST(DesignerTaskMenu, OkWritesTheEditedCollectionIntoData) {
    TDesignerCore designer;
    for (const TEditCase& c : kEditCases) {
        SCOPED_TRACE(c.ClassName);
        std::unique_ptr<QWidget> widget(designer.Create(c.ClassName));
        ASSERT_NE(widget, nullptr);
        QDesignerTaskMenuExtension* menu = designer.TaskMenu(widget.get());
        ASSERT_NE(menu, nullptr);
        // The text and the count are taken before the dialog, so the test depends on the change
        // alone and not on what a new widget starts with.
        const QString before = widget->property("data").toString();
        const int count = c.Count(widget.get());
        THeadlessDialogs headless;
        std::string shown;
        // Queued now and run when the action opens its form. It captures locals by reference, so
        // they must outlive the trigger call. A failed ASSERT in here leaves just the lambda, and
        // the checks after the trigger still run.
        TDialogAnswers::PushModal([&](TCustomForm* Form) {
            shown = Form->ClassName();
            TComponent* working = Form->FindComponent(c.Working);
            ASSERT_NE(working, nullptr);
            c.Edit(working);
            static_cast<TButton*>(Form->FindComponent("OKButton"))->Click();
        });
        menu->preferredEditAction()->trigger();
        // The name is still empty if no form was opened, so this also catches a menu action that
        // does nothing.
        EXPECT_EQ(shown, c.Form);
        EXPECT_EQ(c.Count(widget.get()), count + 1);
        const QString after = widget->property("data").toString();
        EXPECT_NE(after, before);
        // What data holds builds the same collection again.
        std::unique_ptr<QWidget> copy(designer.Create(c.ClassName));
        // A separate widget gets nothing but the text, so the matching count has to come from
        // data.
        copy->setProperty("data", after);
        EXPECT_EQ(c.Count(copy.get()), count + 1);
    }
}

TEST(DesignerTaskMenu, CancelLeavesDataAsItWas) {
    TDesignerCore designer;
    for (const TEditCase& c : kEditCases) {
        SCOPED_TRACE(c.ClassName);
        std::unique_ptr<QWidget> widget(designer.Create(c.ClassName));
        ASSERT_NE(widget, nullptr);
        const QString before = widget->property("data").toString();
        THeadlessDialogs headless;
        bool shown = false;
        TDialogAnswers::PushModal([&](TCustomForm* Form) {
            shown = true;
            // The same edit as in the OK test, so pressing OK is the one difference between the
            // two outcomes.
            c.Edit(Form->FindComponent(c.Working));  // then closed without OK
        });
        designer.TaskMenu(widget.get())->preferredEditAction()->trigger();
        // Without this check the test would also pass if the form had not opened at all.
        EXPECT_TRUE(shown);
        EXPECT_EQ(widget->property("data").toString(), before);
    }
}

}  // namespace
