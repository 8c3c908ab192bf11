#include "plannerwindow.h"

PlannerWindow::PlannerWindow() {
    ui.setupUi(this);
    // The planner shows the days selected in the calendar.
    connect(ui.calendar, &QXCalendarWidget::selectionChange, this, [this] {
        const QDate from = ui.calendar->selectionFromDate();
        const QDate to = ui.calendar->selectionToDate();
        ui.planner->setDate(from);
        ui.planner->setDaysCount(int(from.daysTo(to)) + 1);
    });
    // The time selected in the planner.
    connect(ui.planner, &QXTimeViewWidget::selectionChanged, this, [this](QDateTime start, QDateTime end) {
        ui.status->showMessage(tr("Selected %1 to %2").arg(start.toString("ddd d MMM hh:mm"), end.toString("hh:mm")));
    });
    // The shortcuts open the pages.
    connect(ui.shortcuts, &QXBarWidget::itemClick, this, [this](int group, int item) {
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
}
