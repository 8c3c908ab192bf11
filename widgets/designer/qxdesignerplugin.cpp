/*
 * Presents six widgets to Qt Designer. The plugin's constructor fills a table of descriptions and
 * wraps each in a QXDesignerWidget, which answers Designer's questions from that description
 * alone, calling its Create function for live widgets and for the default size in domXml(). The
 * first initialize() on a form editor also registers the task-menu factory there, so the order in
 * which Designer initializes the widgets does not matter.
 */
#include "qxdesignerplugin.h"

#include "qxdesignertaskmenu.h"

#include "qxcomponents/widgets/qxbarwidget.h"
#include "qxcomponents/widgets/qxcalendarwidget.h"
#include "qxcomponents/widgets/qxcontactstablewidget.h"
#include "qxcomponents/widgets/qxctbuttonsbarwidget.h"
#include "qxcomponents/widgets/qxtimeviewwidget.h"
#include "qxcomponents/widgets/qxtreeviewwidget.h"

#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QExtensionManager>

#include <QIcon>
#include <QPixmap>

QXDesignerWidget::QXDesignerWidget(TInfo Info, QObject* Parent) : QObject(Parent), FInfo(std::move(Info)) {}

QString QXDesignerWidget::group() const { return QStringLiteral("Pellmora"); }

void QXDesignerWidget::initialize(QDesignerFormEditorInterface* Core) {
    // Set even when Core is null. The flag is not tested here, so a later call with another form
    // editor still gets its factory.
    FInitialized = true;
    // One factory per form editor serves the widgets that have an editor form
    // (the plugin's instance is one per process, a form editor need not be).
    QExtensionManager* manager = Core ? Core->extensionManager() : nullptr;
    // All six widgets arrive here with the same manager: the first registers, the other five find
    // its factory and leave.
    if (!manager || manager->findChild<QXDesignerTaskMenuFactory*>()) return;
    // The manager must be the parent: that is what the findChild() test above relies on, and it
    // ends the factory's life with the manager's.
    manager->registerExtensions(new QXDesignerTaskMenuFactory(manager), Q_TYPEID(QDesignerTaskMenuExtension));
}

QIcon QXDesignerWidget::icon() const { return QIcon(QPixmap(":/qxdesigner/" + FInfo.Icon)); }

QString QXDesignerWidget::domXml() const {
    // A new widget on a form takes the control's default size.
    std::unique_ptr<QWidget> sample(FInfo.Create(nullptr));
    // The sample has no parent and is never shown; the unique_ptr frees it on return.
    const QSize size = sample->sizeHint();
    // Only one letter is lowered, so QXCTButtonsBarWidget becomes cTButtonsBarWidget. The class
    // name needs at least three characters, or name[0] has nothing to refer to.
    QString name = FInfo.ClassName.mid(2);  // QXBarWidget -> barWidget
    name[0] = name[0].toLower();
    // The two strings fill %1 and %2 in one pass, then the numbers take %3 and %4 in turn.
    return QStringLiteral(
               "<ui language=\"c++\"><widget class=\"%1\" name=\"%2\">"
               "<property name=\"geometry\"><rect><x>0</x><y>0</y><width>%3</width><height>%4</height></rect>"
               "</property></widget></ui>")
        .arg(FInfo.ClassName, name)
        .arg(size.width())
        .arg(size.height());
}

namespace {
// W needs a constructor taking a QWidget*, which may be null.
template <class W>
std::function<QWidget*(QWidget*)> Creator() {
    return [](QWidget* Parent) -> QWidget* { return new W(Parent); };
}
}  // namespace

QXDesignerPlugin::QXDesignerPlugin(QObject* Parent) : QObject(Parent) {
    const QXDesignerWidget::TInfo infos[] = {
        {"QXBarWidget", "qxcomponents/widgets/qxbarwidget.h", "TQXBAR.bmp", "Group bar",
         "A bar of groups, one open at a time, each showing its items as large or small icons.",
         Creator<QXBarWidget>()},
        {"QXCalendarWidget", "qxcomponents/widgets/qxcalendarwidget.h", "TQXCALENDAR.bmp", "Month calendar",
         "One or more months side by side, with day, week and range selection.", Creator<QXCalendarWidget>()},
        {"QXTimeViewWidget", "qxcomponents/widgets/qxtimeviewwidget.h", "TQXTIMEVIEW.bmp", "Day planner",
         "Days side by side on a time scale, with items to place, drag and edit.", Creator<QXTimeViewWidget>()},
        {"QXTreeViewWidget", "qxcomponents/widgets/qxtreeviewwidget.h", "TQXTREEVIEW.bmp", "Tree chart",
         "A tree drawn as a chart of boxes joined by lines.", Creator<QXTreeViewWidget>()},
        {"QXContactsTableWidget", "qxcomponents/widgets/qxcontactstablewidget.h", "TQXCONTACTSTABLE.bmp",
         "Contacts table", "Contact cards in columns, with selection and in-place editing.",
         Creator<QXContactsTableWidget>()},
        {"QXCTButtonsBarWidget", "qxcomponents/widgets/qxctbuttonsbarwidget.h", "TQXCTBUTTONSBAR.bmp",
         "Contacts letter buttons",
         "Letter buttons that move a contacts table (named by its contactsTable property) to a letter.",
         Creator<QXCTButtonsBarWidget>()},
    };
    // Each entry is copied. The plugin, as parent, deletes the widgets' descriptions.
    for (const auto& info : infos) FWidgets.append(new QXDesignerWidget(info, this));
}
