// The example's main window: the form designed in plannerwindow.ui, its
// widgets linked by signals.
#pragma once

#include "ui_plannerwindow.h"

#include <QMainWindow>

class PlannerWindow : public QMainWindow {
    Q_OBJECT
public:
    PlannerWindow();
    Ui::PlannerWindow ui;
    // The vCard buttons' work, through the contacts control: the import
    // appends the cards and says how many came and were skipped.
    int importVCard(const QString& fileName);
    void exportVCard(const QString& fileName);
};
