#include "qxcomponents/widgets/qxctbuttonsbarwidget.h"

#include "qxcomponents/widgets/qxcontactstablewidget.h"

QXCTButtonsBarWidget::QXCTButtonsBarWidget(QWidget* parent) : QXControlWidget(new QXLinked<TQXCTButtonsBar>(nullptr), parent) {
    control()->SetOnButtonClick([this](TObject*, int Index, std::string Caption) {
        emit buttonClick(Index, toQString(Caption));
    });
}

QXCTButtonsBarWidget::~QXCTButtonsBarWidget() { releaseControl(); }

void QXCTButtonsBarWidget::setContactsTable(const QString& Name) {
    FContactsTableName = Name;
    resolveContactsTable(true);
}

void QXCTButtonsBarWidget::setContactsTable(QXContactsTableWidget* Table) {
    FContactsTableName = Table ? Table->objectName() : QString();
    link(Table);
}

void QXCTButtonsBarWidget::showEvent(QShowEvent* event) {
    // A form sets the name before the table it names exists: look again now
    // that the window is built.
    resolveContactsTable(false);
    QXControlWidget::showEvent(event);
}

void QXCTButtonsBarWidget::resolveContactsTable(bool Unlink) {
    if (FContactsTableName.isEmpty()) {
        link(nullptr);
        return;
    }
    QXContactsTableWidget* found = nullptr;
    if (QWidget* top = window()) {
        found = top->objectName() == FContactsTableName ? qobject_cast<QXContactsTableWidget*>(top) : nullptr;
        if (!found) found = top->findChild<QXContactsTableWidget*>(FContactsTableName);
    }
    // A name not (yet) found: a new name drops the old link; showing keeps it.
    if (found || Unlink) link(found);
}

void QXCTButtonsBarWidget::link(QXContactsTableWidget* Table) {
    FContactsTable = Table;
    // The bar's own link is cleared by the table's destruction.
    control()->SetContactsTable(Table ? Table->control() : nullptr);
}
