// A program that links the widgets and loads a form through QUiLoader with
// the Designer plugin: the plugin's widgets are the program's, on the
// program's platform, not a second copy of either.
#include "qxbar.h"
#include "qxcomponents/widgets/qxbarwidget.h"
#include "qxcomponents/widgets/qxctbuttonsbarwidget.h"
#include "qxcomponents/widgets/qxcontactstablewidget.h"

#include <QBuffer>
#include <QLibrary>
#include <QUiLoader>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each symbol as the plugin resolves it (itself, then what it depends on) is
// the one the program uses: a plugin carrying its own copy would resolve to
// its own.
TEST(OnePlatform, ThePluginUsesTheProgramsLibraries) {
    QLibrary plugin(QStringLiteral(QX_DESIGNER_PLUGIN));
    ASSERT_TRUE(plugin.load()) << plugin.errorString().toStdString();
    const struct {
        const char* What;
        const char* Symbol;
    } cases[] = {
        {"the platform's application object", "Application"},
        {"the platform's modal-form hook", "GModalHook"},
        {"a control's class", "_ZTV6TQXBar"},
        {"a widget's meta-object", "_ZN11QXBarWidget16staticMetaObjectE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        void* program = dlsym(RTLD_DEFAULT, c.Symbol);
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(reinterpret_cast<void*>(plugin.resolve(c.Symbol)), program);
    }
}

// Loaded through QUiLoader, the widgets are the program's own classes: cast,
// driven through their controls and linked to each other.
TEST(OnePlatform, WidgetsFromQUiLoaderAreTheProgramsClasses) {
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(QX_DESIGNER_PLUGIN_DIR));
    QByteArray ui = R"(<ui version="4.0"><class>Form</class>
<widget class="QWidget" name="Form">
 <widget class="QXBarWidget" name="bar"/>
 <widget class="QXContactsTableWidget" name="table"/>
 <widget class="QXCTButtonsBarWidget" name="letters">
  <property name="contactsTable"><string>table</string></property>
 </widget>
</widget></ui>)";
    QBuffer buffer(&ui);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    std::unique_ptr<QWidget> form(loader.load(&buffer));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();

    auto* bar = form->findChild<QXBarWidget*>("bar");
    auto* table = form->findChild<QXContactsTableWidget*>("table");
    auto* letters = form->findChild<QXCTButtonsBarWidget*>("letters");
    ASSERT_TRUE(bar && table && letters);
    EXPECT_EQ(bar->metaObject(), &QXBarWidget::staticMetaObject);
    EXPECT_NE(dynamic_cast<TQXBar*>(bar->control()), nullptr);

    // A change made through the program's copy of the control's code is what
    // the plugin-made widget reports.
    const QString before = bar->property("data").toString();
    bar->control()->GetGroups()->Add("Inbox");
    EXPECT_NE(bar->property("data").toString(), before);

    form->show();
    EXPECT_EQ(letters->control()->GetContactsTable(), table->control());
}

}  // namespace
