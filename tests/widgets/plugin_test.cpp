// The Qt Designer plugin as Qt's own tools load it: the collection through
// QPluginLoader, and a .ui form of all six widgets through QUiLoader. Like
// Designer, the test knows the widgets only through the plugin: by class
// name and Qt properties.
#include <QColor>
#include <QDate>
#include <QFile>

#include <QFile>
#include <QPluginLoader>
#include <QUiLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DesignerPlugin, OffersTheSixWidgetsInTheirGroup) {
    QPluginLoader loader(QStringLiteral(QX_DESIGNER_PLUGIN));
    ASSERT_TRUE(loader.load()) << loader.errorString().toStdString();
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
    ASSERT_NE(collection, nullptr);
    const QList<QDesignerCustomWidgetInterface*> widgets = collection->customWidgets();
    QStringList names;
    for (QDesignerCustomWidgetInterface* w : widgets) {
        SCOPED_TRACE(w->name().toStdString());
        names.append(w->name());
        EXPECT_EQ(w->group(), "Pellmora");
        EXPECT_FALSE(w->icon().isNull());
        EXPECT_FALSE(w->toolTip().isEmpty());
        EXPECT_FALSE(w->whatsThis().isEmpty());
        const QString header = w->includeFile();
        EXPECT_TRUE(header.startsWith("qxcomponents/widgets/"));
        EXPECT_TRUE(w->domXml().contains("class=\"" + w->name() + "\""));
        std::unique_ptr<QWidget> made(w->createWidget(nullptr));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(QString::fromLatin1(made->metaObject()->className()), w->name());
        EXPECT_TRUE(QString::fromLatin1(made->metaObject()->className()).toLower() + ".h" == header.section('/', -1));
    }
    EXPECT_EQ(names, QStringList({"QXBarWidget", "QXCalendarWidget", "QXTimeViewWidget", "QXTreeViewWidget",
                                  "QXContactsTableWidget", "QXCTButtonsBarWidget"}));
}

// The example's form, loaded at run time: every widget is there with the
// values the form gives it, collections included.
TEST(DesignerPlugin, UiLoaderBuildsAFormOfTheWidgets) {
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(QX_DESIGNER_PLUGIN_DIR));
    for (const char* name : {"QXBarWidget", "QXCalendarWidget", "QXTimeViewWidget", "QXTreeViewWidget",
                             "QXContactsTableWidget", "QXCTButtonsBarWidget"})
        EXPECT_TRUE(loader.availableWidgets().contains(name)) << name;
    QFile file(QStringLiteral(QX_EXAMPLE_FORM));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::unique_ptr<QWidget> form(loader.load(&file));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();

    // A widget of the form by name, of the class the plugin made.
    auto widget = [&](const char* Name, const char* Class) -> QWidget* {
        QWidget* w = form->findChild<QWidget*>(Name);
        EXPECT_NE(w, nullptr) << Name;
        if (w) {
            EXPECT_STREQ(w->metaObject()->className(), Class);
        }
        return w;
    };
    QWidget* bar = widget("shortcuts", "QXBarWidget");
    QWidget* calendar = widget("calendar", "QXCalendarWidget");
    QWidget* planner = widget("planner", "QXTimeViewWidget");
    QWidget* chart = widget("chart", "QXTreeViewWidget");
    QWidget* contacts = widget("contacts", "QXContactsTableWidget");
    QWidget* letters = widget("letters", "QXCTButtonsBarWidget");
    ASSERT_TRUE(bar && calendar && planner && chart && contacts && letters);
    EXPECT_EQ(bar->property("groupCaptionHeight").toInt(), 22);
    EXPECT_STREQ(bar->property("animationStyle").toByteArray(), "asLinear");
    EXPECT_EQ(calendar->property("firstWeekDay").toInt(), 1);  // fwdMonday
    EXPECT_EQ(calendar->property("selectionColor").value<QColor>(), QColor(0, 120, 215));
    EXPECT_EQ(planner->property("date").toDate(), QDate(2024, 3, 4));
    EXPECT_EQ(planner->property("daysCount").toInt(), 2);
    EXPECT_EQ(chart->property("nodeWidth").toInt(), 90);
    EXPECT_EQ(contacts->property("noItemsText").toString(), "No contacts");
    // The collections came in through data, and read back as they were stored.
    QFile again(QStringLiteral(QX_EXAMPLE_FORM));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(again.readAll());
    for (QWidget* w : {bar, chart, contacts}) {
        const QString data = w->property("data").toString();
        EXPECT_GT(data.size(), 16);
        EXPECT_TRUE(text.contains("<string>" + data + "</string>")) << w->objectName().toStdString();
    }
    EXPECT_EQ(letters->property("contactsTable").toString(), "contacts");
    form->show();
}

}  // namespace
