/*
 * Links the widgets of a designed form so that a choice in one shows in another or in the status
 * bar. The constructor builds the form, then connects the widgets' signals to lambdas that read or
 * change their neighbours. The two vCard buttons only ask for a file name and pass it to
 * importVCard or exportVCard, which can also be called directly without a dialog. Both work on the
 * control behind the contacts widget and report success or a caught exception in the status bar.
 */
#include "plannerwindow.h"

#include "qxcontactstable.h"

#include <QFileDialog>

PlannerWindow::PlannerWindow() {
    // Creates the widgets that the ui pointers name, so it must come before the first connect.
    ui.setupUi(this);
    // The planner shows the days selected in the calendar.
    connect(ui.calendar, &QXCalendarWidget::selectionChange, this, [this] {
        const QDate from = ui.calendar->selectionFromDate();
        const QDate to = ui.calendar->selectionToDate();
        ui.planner->setDate(from);
        // Both ends count: the same day twice gives 0 + 1, one day.
        ui.planner->setDaysCount(int(from.daysTo(to)) + 1);
    });
    // The time selected in the planner.
    connect(ui.planner, &QXTimeViewWidget::selectionChanged, this, [this](QDateTime start, QDateTime end) {
        ui.status->showMessage(tr("Selected %1 to %2").arg(start.toString("ddd d MMM hh:mm"), end.toString("hh:mm")));
    });
    // The shortcuts open the pages.
    connect(ui.shortcuts, &QXBarWidget::itemClick, this, [this](int group, int item) {
        // Only the first group changes the page, and the item number is used as the page number,
        // so both must keep the same order.
        if (group == 0) ui.pages->setCurrentIndex(item);
        ui.status->showMessage(tr("Shortcut %1 of group %2").arg(item + 1).arg(group + 1));
    });
    connect(ui.letters, &QXCTButtonsBarWidget::buttonClick, this,
            [this](int, QString caption) { ui.status->showMessage(tr("Contacts under %1").arg(caption)); });
    connect(ui.contacts, &QXContactsTableWidget::change, this,
            [this](int card) { ui.status->showMessage(tr("Card %1").arg(card + 1)); });
    connect(ui.chart, &QXTreeViewWidget::change, this, [this](TQXTreeNode* node) {
        if (node) ui.status->showMessage(QString::fromStdString(node->GetText()));
    });
    connect(ui.importVCard, &QPushButton::clicked, this, [this] {
        QString file = QFileDialog::getOpenFileName(this, tr("Import vCard"), QString(), tr("vCard files (*.vcf);;All files (*)"));
        if (!file.isEmpty()) importVCard(file);
    });
    connect(ui.exportVCard, &QPushButton::clicked, this, [this] {
        QString file = QFileDialog::getSaveFileName(this, tr("Export vCard"), "contacts.vcf", tr("vCard files (*.vcf)"));
        if (!file.isEmpty()) exportVCard(file);
    });
}

int PlannerWindow::importVCard(const QString& fileName) {
    try {
        TQXContactsTable* table = ui.contacts->control();
        int added = table->LoadFromVCard(fileName.toStdString());
        ui.status->showMessage(tr("%1 cards imported, %2 skipped").arg(added).arg(table->GetVCardReport().Skipped));
        return added;
    } catch (const std::exception& e) {
        ui.status->showMessage(QString::fromUtf8(e.what()));
        return 0;
    }
}

void PlannerWindow::exportVCard(const QString& fileName) {
    try {
        ui.contacts->control()->SaveToVCard(fileName.toStdString());
        ui.status->showMessage(tr("%1 cards exported").arg(ui.contacts->control()->GetItems()->GetCount()));
    } catch (const std::exception& e) {
        ui.status->showMessage(QString::fromUtf8(e.what()));
    }
}
