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
};
