#include "qxdesignertaskmenu.h"

#include "QXBarDesignTime.h"
#include "QXCTDesignTime.h"
#include "QXTVDesignTime.h"
#include "qxcomponents/widgets/qxbarwidget.h"
#include "qxcomponents/widgets/qxcontactstablewidget.h"
#include "qxcomponents/widgets/qxtreeviewwidget.h"

#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>

QXDesignerTaskMenu::QXDesignerTaskMenu(QWidget* Widget, std::unique_ptr<TComponentEditor> Editor, QObject* Parent)
    : QObject(Parent), FWidget(Widget), FEditor(std::move(Editor)) {
    // The verbs use the same mnemonic marker as Qt.
    FAction = new QAction(QString::fromStdString(FEditor->GetVerb(0)), this);
    connect(FAction, &QAction::triggered, this, &QXDesignerTaskMenu::Edit);
}

QXDesignerTaskMenu::~QXDesignerTaskMenu() = default;

void QXDesignerTaskMenu::Edit() {
    if (!FWidget) return;
    // The editor form copies its result straight into the control (on OK, and
    // on Apply even when the form is then cancelled). Designer must see the
    // change as a property edit of its own, for the undo stack and the
    // form's modified mark: the old value goes back and the new one is set
    // through the form window's cursor.
    const QVariant before = FWidget->property("data");
    FEditor->ExecuteVerb(0);
    if (!FWidget) return;
    const QVariant after = FWidget->property("data");
    if (after == before) return;
    QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(FWidget);
    if (!form) return;  // a widget outside a form keeps what the editor made
    FWidget->setProperty("data", before);
    form->cursor()->setWidgetProperty(FWidget, QStringLiteral("data"), after);
}

QObject* QXDesignerTaskMenuFactory::createExtension(QObject* Object, const QString& Iid, QObject* Parent) const {
    if (Iid != Q_TYPEID(QDesignerTaskMenuExtension)) return nullptr;
    // The designer interface of the package's editors is the form designer's
    // own; here Designer is told through the cursor instead.
    std::unique_ptr<TComponentEditor> editor;
    QWidget* widget = qobject_cast<QWidget*>(Object);
    if (auto* bar = qobject_cast<QXBarWidget*>(Object))
        editor = std::make_unique<TQXBarComponentEditor>(bar->control(), nullptr);
    else if (auto* table = qobject_cast<QXContactsTableWidget*>(Object))
        editor = std::make_unique<TQXContactsTableItemsComponentEditor>(table->control(), nullptr);
    else if (auto* tree = qobject_cast<QXTreeViewWidget*>(Object))
        editor = std::make_unique<TQXTreeNodesComponentEditor>(tree->control(), nullptr);
    if (!editor) return nullptr;
    return new QXDesignerTaskMenu(widget, std::move(editor), Parent);
}
