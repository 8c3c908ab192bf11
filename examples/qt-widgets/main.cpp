// A window designed in Qt Designer, compiled by uic, with the controls as
// ordinary Qt widgets: properties from the form, signals connected in code.
#include "plannerwindow.h"

#include <QApplication>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// CHECK adds to this count, and RunSelfCheck turns anything above zero into exit code 1.
int gFailures = 0;

// A failed check is printed and counted but does not return, so the checks after it still run. The
// do/while (0) makes the macro a single statement that can stand under an if without braces.
#define CHECK(cond)                                                                       \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++gFailures;                                                                  \
        }                                                                                 \
    } while (0)

// The form's values arrived, the links the window makes work, and the
// buttons bar found its table by name.
int RunSelfCheck() {
    PlannerWindow window;
    Ui::PlannerWindow& ui = window.ui;
    CHECK(ui.shortcuts->groupCaptionHeight() == 22);
    CHECK(ui.shortcuts->animationStyle() == QXBarWidget::asLinear);
    CHECK(ui.shortcuts->control()->GetGroups()->GetCount() == 2);
    CHECK(ui.planner->date() == QDate(2024, 3, 4));
    CHECK(ui.planner->daysCount() == 2);
    CHECK(ui.planner->rulerTimeFormat() == QXTimeViewWidget::tf24Hours);
    CHECK(ui.calendar->firstWeekDay() == QXCalendarWidget::fwdMonday);
    CHECK(ui.calendar->selectionColor() == QColor(0, 120, 215));
    CHECK(ui.chart->control()->GetItems()->GetCount() == 3);
    CHECK(ui.chart->nodeStyle() == QXTreeViewWidget::nsSimple);
    CHECK(ui.contacts->control()->GetItems()->GetCount() == 4);
    CHECK(ui.contacts->noItemsText() == "No contacts");

    window.show();
    CHECK(QTest::qWaitForWindowExposed(&window));
    CHECK(ui.letters->contactsTableWidget() == ui.contacts);

    // Selecting these dates runs the window's selectionChange handler: 11 and 13 March are two
    // days apart, plus one gives the three days checked below.
    ui.calendar->selectDates(QDate(2024, 3, 11), QDate(2024, 3, 13));
    CHECK(ui.planner->date() == QDate(2024, 3, 11));
    CHECK(ui.planner->daysCount() == 3);

    ui.pages->setCurrentIndex(2);
    QTest::qWait(20);
    // The index counts from zero and the window's change handler adds one, hence "Card 2".
    ui.contacts->setSelected(1);
    CHECK(ui.status->currentMessage() == "Card 2");

    // The vCard buttons' work: the four cards out and back, appended.
    QTemporaryDir dir;
    const QString file = dir.filePath("contacts.vcf");
    window.exportVCard(file);
    CHECK(ui.status->currentMessage() == "4 cards exported");
    CHECK(window.importVCard(file) == 4);
    CHECK(ui.status->currentMessage() == "4 cards imported, 0 skipped");
    CHECK(ui.contacts->control()->GetItems()->GetCount() == 8);
    // The missing file must end as a return of 0 from importVCard, not as an exception that leaves
    // it.
    CHECK(window.importVCard(dir.filePath("missing.vcf")) == 0);
    std::printf(gFailures ? "self-check: %d failure(s)\n" : "self-check passed\n", gFailures);
    return gFailures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        // The check builds widgets, so it can run only once the QApplication above exists.
        if (std::strcmp(argv[i], "--self-check") == 0) return RunSelfCheck();
        // Without a path after it, --screenshot is ignored and the window opens as usual.
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) screenshot = argv[++i];
    }
    PlannerWindow window;
    window.show();
    if (!screenshot.empty()) {
        // No display: a picture of the window instead.
        QTimer::singleShot(300, &window, [&] {
            // Capturing by reference works here because window, app and screenshot live in main
            // until exec returns. The exit code set below becomes exec's result and so the
            // program's.
            bool ok = window.grab().save(QString::fromStdString(screenshot), "PNG");
            std::printf(ok ? "Screenshot written to %s\n" : "Could not write the screenshot %s\n", screenshot.c_str());
            app.exit(ok ? 0 : 1);
        });
    }
    return app.exec();
}
