/*
 * Builds a Qt main window with a bar on the left and, on the right, a row of inputs over a
 * calendar and a set of tabs. Each control is made without a parent and handed to a Qt layout,
 * splitter or tab through QXWidget, which gives the widget that Qt places. Traffic runs both ways:
 * control events end up as lines in the log list, while Qt signals call methods on the controls.
 * The vCard methods sit apart from the file dialogs, so they can also be called directly with a
 * file name. The controls and the log must exist before LogControlEvents hooks them up.
 */
#include "embedwindow.h"

#include "core/sysutils.h"
#include "qxbar.h"
#include "qxcalendar.h"
#include "qxcontactstable.h"
#include "qxctbuttonsbar.h"
#include "qxtimeview.h"
#include "qxtreeview.h"
#include "windows/qxwidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Log turns null by itself once the list widget is destroyed; the line is then dropped. Scrolling
// after the append keeps the newest line in view.
void AddLine(const QPointer<QListWidget>& Log, const std::string& Line) {
    if (!Log) return;
    Log->addItem(QString::fromStdString(Line));
    Log->scrollToBottom();
}

}  // namespace

void LogControlEvents(TQXBar* Bar, TQXCalendar* Calendar, QListWidget* Log) {
    // The log may go before the controls when the window closes.
    QPointer<QListWidget> log(Log);
    Bar->SetOnGroupClick([log](TObject*, TQXBarGroup* Group) { AddLine(log, "OnGroupClick " + Group->GetCaption()); });
    Bar->SetOnItemClick([log](TObject*, TQXBarItem* Item) { AddLine(log, "OnItemClick " + Item->GetCaption()); });
    // Calendar can be captured as a plain pointer because the handler is set on that same control.
    // The line gives the first selected day and the length of the selection, ending for example in
    // ", 3 day(s)".
    Calendar->SetOnSelectionChange([log, Calendar](TObject*) {
        AddLine(log, "OnSelectionChange " + FormatDateTime("yyyy-mm-dd", Calendar->GetSelectionFromDate()) + ", " +
                         std::to_string(Calendar->GetDaysSelected()) + " day(s)");
    });
}

namespace {

QPalette MakeDarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::AlternateBase, QColor(50, 50, 54));
    p.setColor(QPalette::Text, QColor(235, 235, 235));
    p.setColor(QPalette::Button, QColor(60, 60, 64));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Light, QColor(90, 90, 96));
    p.setColor(QPalette::Midlight, QColor(75, 75, 80));
    p.setColor(QPalette::Mid, QColor(50, 50, 54));
    p.setColor(QPalette::Dark, QColor(35, 35, 38));
    p.setColor(QPalette::Shadow, QColor(10, 10, 10));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(60, 60, 40));
    p.setColor(QPalette::ToolTipText, QColor(240, 240, 240));
    p.setColor(QPalette::Link, QColor(100, 170, 255));
    // The calls above name no colour group and so set the active, inactive and disabled colours
    // alike. These three must come after them, or the grey of disabled text would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    return p;
}

}  // namespace

// In each row the first string is the group's caption and the other three are its items. The
// self-check clicks the second group and its first item and expects "Folders" and "Projects" in
// the log.
void FillBar(TQXBar* Bar) {
    const char* groups[][4] = {{"Shortcuts", "Inbox", "Outbox", "Drafts"},
                               {"Folders", "Projects", "Archive", "Deleted items"},
                               {"Other", "Notes", "Tasks", "Journal"}};
    for (auto& g : groups) {
        TQXBarGroup* group = Bar->GetGroups()->Add(g[0]);
        for (int i = 1; i < 4; ++i) group->GetItems()->Add(g[i], -1);
    }
}

EmbedWindow::EmbedWindow() {
    setWindowTitle("QXComponents in a Qt application");
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    setCentralWidget(splitter);

    // Parentless controls: the Qt layouts give them their place and size.
    Bar = new TQXBar(nullptr);
    FillBar(Bar);
    splitter->addWidget(QXWidget(Bar));

    auto* right = new QWidget(splitter);
    auto* column = new QVBoxLayout(right);
    auto* row = new QHBoxLayout();
    GroupCaption = new QLineEdit(right);
    GroupCaption->setPlaceholderText("New group caption");
    AddGroup = new QPushButton("Add group", right);
    Today = new QPushButton("Today", right);
    row->addWidget(GroupCaption, 1);
    row->addWidget(AddGroup);
    row->addWidget(Today);
    DarkPalette = new QCheckBox("Dark palette", right);
    row->addWidget(DarkPalette);
    column->addLayout(row);

    Calendar = new TQXCalendar(nullptr);
    Calendar->SetMonthsInWidth(2);
    Calendar->SetFixedSize(false);  // day cells follow the layout
    Calendar->SetTabStop(true);  // Tab from the caption field lands here
    // The calendar's page and lines default to fixed colours; system colours
    // follow the application's palette (the classic ones look the same).
    Calendar->SetColor(clWindow);
    Calendar->SetLinesColor(clWindowText);
    Calendar->SetCaptionsColor(clBtnText);
    Calendar->SetTitlesColor(clWindowText);
    // Spare height is shared 3 to 2 with the tabs added below: of 500 pixels to share, the
    // calendar gets 300 and the tabs 200.
    column->addWidget(QXWidget(Calendar), 3);

    auto* tabs = new QTabWidget(right);
    Log = new QListWidget(tabs);
    tabs->addTab(Log, "Events");

    TimeView = new TQXTimeView(nullptr);
    TimeView->SetDateRange(Date(), 3);
    // Times are fractions of a day added to a date: 9.0 / 24 is 0.375, or 09:00, and 10.5 / 24 is
    // 0.4375, or 10:30. The 1 in the next call moves that entry to tomorrow.
    TimeView->GetItems()->Add("Planning", Date() + 9.0 / 24, Date() + 10.5 / 24, false);
    TimeView->GetItems()->Add("Review", Date() + 1 + 14.0 / 24, Date() + 1 + 15.0 / 24, false);
    tabs->addTab(QXWidget(TimeView), "Planner");

    TreeView = new TQXTreeView(nullptr);
    TQXTreeNode* board = TreeView->GetItems()->Add(nullptr, "Board");
    for (const char* s : {"Sales", "Engineering", "Support"}) TreeView->GetItems()->AddChild(board, s);
    tabs->addTab(QXWidget(TreeView), "Chart");

    auto* contacts = new QWidget(tabs);
    auto* contactsRow = new QHBoxLayout(contacts);
    contactsRow->setContentsMargins(0, 0, 0, 0);
    Contacts = new TQXContactsTable(nullptr);
    Contacts->SetColor(clWindow);
    Contacts->SetCaptionColor(clBtnFace);
    // The self-check relies on these five names and on the phone being each one's first sub-item.
    for (const char* name : {"Adams", "Baker", "Clark", "Miller", "Young"}) {
        TQXContactsTableItem* item = Contacts->GetItems()->Add(name);
        item->GetSubItems()->Add("Phone=555-0100");
    }
    Letters = new TQXCTButtonsBar(nullptr);
    Letters->SetContactsTable(Contacts);
    contactsRow->addWidget(QXWidget(Letters));
    contactsRow->addWidget(QXWidget(Contacts), 1);
    auto* files = new QVBoxLayout();
    ImportVCard = new QPushButton("Import vCard\u2026", contacts);
    ExportVCard = new QPushButton("Export vCard\u2026", contacts);
    files->addWidget(ImportVCard);
    files->addWidget(ExportVCard);
    files->addStretch(1);
    contactsRow->addLayout(files);
    tabs->addTab(contacts, "Contacts");
    column->addWidget(tabs, 2);

    splitter->addWidget(right);
    // Pane 1 is the right-hand side: it takes the extra width when the window grows, while the bar
    // keeps its own.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 520});
    // Tab order can only link widgets of the same window, so this waits until both are placed.
    // Without it Tab would go from the caption field to the Add group button, which was created
    // next.
    QWidget::setTabOrder(GroupCaption, QXWidget(Calendar));

    LogControlEvents(Bar, Calendar, Log);
    // Qt drives the controls.
    connect(Today, &QPushButton::clicked, this, [this] { Calendar->GotoToday(); });
    // The style name and palette are copied here, while the window is being built, so unticking
    // the box brings back the look the application had then. A name is kept, not a pointer,
    // because setStyle deletes the style it replaces.
    connect(DarkPalette, &QCheckBox::toggled, this, [style = QApplication::style()->name(),
                                                      palette = QApplication::palette()](bool Dark) {
        QApplication::setStyle(QStyleFactory::create(Dark ? QString("Fusion") : style));
        QApplication::setPalette(Dark ? MakeDarkPalette() : palette);
    });
    connect(AddGroup, &QPushButton::clicked, this, [this] {
        // Surrounding blanks are cut, so "  Work " becomes "Work", and a field of blanks alone
        // falls back to "New group".
        std::string caption = GroupCaption->text().trimmed().toStdString();
        TQXBarGroup* group = Bar->GetGroups()->Add(caption.empty() ? "New group" : caption);
        group->GetItems()->Add("First item", -1);
        Bar->SetVisibleGroup(group->GetIndex());
        GroupCaption->clear();
    });
    connect(ImportVCard, &QPushButton::clicked, this, [this] {
        QString file = QFileDialog::getOpenFileName(this, "Import vCard", QString(), "vCard files (*.vcf);;All files (*)");
        // The dialog returns an empty name when the user cancels.
        if (!file.isEmpty()) ImportVCardFile(file);
    });
    connect(ExportVCard, &QPushButton::clicked, this, [this] {
        QString file = QFileDialog::getSaveFileName(this, "Export vCard", "contacts.vcf", "vCard files (*.vcf)");
        if (!file.isEmpty()) ExportVCardFile(file);
    });
    resize(760, 560);
}

// Returns the number of cards added. A failure gives 0 as well, so only the log tells it from a
// file that added none. Catching here also keeps the exception from passing through Qt's signal
// delivery, which does not support it.
int EmbedWindow::ImportVCardFile(const QString& FileName) {
    try {
        int added = Contacts->LoadFromVCard(FileName.toStdString());
        // The report is read straight after the load it describes; each reason becomes a log line
        // of its own.
        const TQXContactsTable::TVCardReport& report = Contacts->GetVCardReport();
        Log->addItem(QString("vCard: %1 cards imported, %2 skipped").arg(added).arg(report.Skipped));
        for (const std::string& reason : report.Reasons) Log->addItem(QString::fromStdString("vCard: " + reason));
        return added;
    } catch (const std::exception& e) {
        Log->addItem(QString("vCard: ") + e.what());
        return 0;
    }
}

void EmbedWindow::ExportVCardFile(const QString& FileName) {
    try {
        Contacts->SaveToVCard(FileName.toStdString());
        // Reached only when the save did not throw, so a failed export logs the error and no
        // count.
        Log->addItem(QString("vCard: %1 cards exported").arg(Contacts->GetItems()->GetCount()));
    } catch (const std::exception& e) {
        Log->addItem(QString("vCard: ") + e.what());
    }
}
