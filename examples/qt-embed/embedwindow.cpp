/*
 * Builds a Qt main window that mixes the component controls with ordinary Qt widgets. Each control
 * is created without an owner, filled with sample data and handed to a Qt layout, splitter or tab
 * through its QXWidget. Events run both ways: LogControlEvents turns control events into lines of
 * the list, while the Qt buttons call methods of the calendar and the bar. The constructor makes
 * the connections last, when the objects they use exist.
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

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A QPointer becomes null when its widget is deleted, so an event that arrives after the list has
// gone is dropped.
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
    // Calendar can be captured as a plain pointer because the handler belongs to that same
    // calendar and runs from its event.
    Calendar->SetOnSelectionChange([log, Calendar](TObject*) {
        AddLine(log, "OnSelectionChange " + FormatDateTime("yyyy-mm-dd", Calendar->GetSelectionFromDate()) + ", " +
                         std::to_string(Calendar->GetDaysSelected()) + " day(s)");
    });
}

// In each row the first string is the group's caption and the other three are its items, so the
// inner loop starts at 1.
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
    // Adding the widget gives it a Qt parent, which is what frees the control later, as it has no
    // owner.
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
    column->addLayout(row);

    Calendar = new TQXCalendar(nullptr);
    Calendar->SetMonthsInWidth(2);
    Calendar->SetFixedSize(false);  // day cells follow the layout
    Calendar->SetTabStop(true);  // Tab from the caption field lands here
    // The 3 here and the 2 given to the tabs below share out the column's height, about three
    // fifths to the calendar.
    column->addWidget(QXWidget(Calendar), 3);

    auto* tabs = new QTabWidget(right);
    Log = new QListWidget(tabs);
    tabs->addTab(Log, "Events");

    TimeView = new TQXTimeView(nullptr);
    TimeView->SetDateRange(Date(), 3);
    // Whole numbers are days and fractions are times of day: 9.0 / 24 is 9:00 and 10.5 / 24 is
    // 10:30. The second entry adds 1 and so falls on tomorrow, within the three days shown.
    TimeView->GetItems()->Add("Planning", Date() + 9.0 / 24, Date() + 10.5 / 24, false);
    TimeView->GetItems()->Add("Review", Date() + 1 + 14.0 / 24, Date() + 1 + 15.0 / 24, false);
    tabs->addTab(QXWidget(TimeView), "Planner");

    TreeView = new TQXTreeView(nullptr);
    // The null parent makes this a root node; the three names become its children.
    TQXTreeNode* board = TreeView->GetItems()->Add(nullptr, "Board");
    for (const char* s : {"Sales", "Engineering", "Support"}) TreeView->GetItems()->AddChild(board, s);
    tabs->addTab(QXWidget(TreeView), "Chart");

    auto* contacts = new QWidget(tabs);
    auto* contactsRow = new QHBoxLayout(contacts);
    contactsRow->setContentsMargins(0, 0, 0, 0);
    Contacts = new TQXContactsTable(nullptr);
    for (const char* name : {"Adams", "Baker", "Clark", "Miller", "Young"}) {
        TQXContactsTableItem* item = Contacts->GetItems()->Add(name);
        item->GetSubItems()->Add("Phone=555-0100");
    }
    Letters = new TQXCTButtonsBar(nullptr);
    // The table must exist before it is linked here, although the buttons bar is placed to its
    // left.
    Letters->SetContactsTable(Contacts);
    contactsRow->addWidget(QXWidget(Letters));
    contactsRow->addWidget(QXWidget(Contacts), 1);
    tabs->addTab(contacts, "Contacts");
    column->addWidget(tabs, 2);

    splitter->addWidget(right);
    // Index 1 is the right-hand pane, as the bar was added first; it takes the extra width when
    // the window grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 520});
    // Qt orders only widgets of the same window, so this has to follow the layout calls that put
    // both into it. The calendar then comes before the two buttons created after the caption
    // field.
    QWidget::setTabOrder(GroupCaption, QXWidget(Calendar));

    LogControlEvents(Bar, Calendar, Log);
    // Qt drives the controls.
    connect(Today, &QPushButton::clicked, this, [this] { Calendar->GotoToday(); });
    // A blank caption, also one of spaces only, becomes "New group". The group gets its item
    // before it is opened, and its index is read from the group itself.
    connect(AddGroup, &QPushButton::clicked, this, [this] {
        std::string caption = GroupCaption->text().trimmed().toStdString();
        TQXBarGroup* group = Bar->GetGroups()->Add(caption.empty() ? "New group" : caption);
        group->GetItems()->Add("First item", -1);
        Bar->SetVisibleGroup(group->GetIndex());
        GroupCaption->clear();
    });
    resize(760, 560);
}
