/*
 * Turns Qt's accessibility objects and events into short text lines that tests can compare. A
 * control's interface is fetched through its native widget, then either walked depth-first or
 * followed along a path of child indexes, and the same formatter writes the line in both cases.
 * Events take another way: while a log object lives, a handler installed in Qt appends to it
 * through a file-wide pointer.
 */
#include "accesstest.h"

#include "windows/qxwidget.h"

#include <QAccessible>
#include <QWidget>

namespace {

std::string RoleName(QAccessible::Role R) {
    switch (R) {
        case QAccessible::Client: return "Client";
        case QAccessible::Grouping: return "Grouping";
        case QAccessible::PushButton: return "Button";
        case QAccessible::PageTabList: return "PageTabList";
        case QAccessible::PageTab: return "PageTab";
        case QAccessible::List: return "List";
        case QAccessible::ListItem: return "ListItem";
        case QAccessible::Table: return "Table";
        case QAccessible::Cell: return "Cell";
        case QAccessible::Column: return "Column";
        case QAccessible::Tree: return "Tree";
        case QAccessible::TreeItem: return "TreeItem";
        case QAccessible::StaticText: return "StaticText";
        // Other roles appear by number, so an unexpected one still shows up in a comparison.
        default: return "Role" + std::to_string(int(R));
    }
}

std::string Line(QAccessibleInterface* I) {
    std::string s = RoleName(I->role()) + " '" + I->text(QAccessible::Name).toStdString() + "'";
    QAccessible::State st = I->state();
    if (st.selected) s += " selected";
    if (st.focused) s += " focused";
    if (st.checked) s += " checked";
    if (st.expanded) s += " expanded";
    if (st.collapsed) s += " collapsed";
    if (st.invisible) s += " invisible";
    std::string d = I->text(QAccessible::Description).toStdString();
    if (!d.empty()) s += " -- " + d;
    return s;
}

// A child index may yield no interface; such a child is left out together with whatever is below
// it.
void Walk(QAccessibleInterface* I, int Depth, std::vector<std::string>& Out) {
    Out.push_back(std::string(size_t(Depth) * 2, ' ') + Line(I));
    for (int i = 0; i < I->childCount(); ++i)
        if (QAccessibleInterface* c = I->child(i)) Walk(c, Depth + 1, Out);
}

QAccessibleInterface* Root(TWinControl* Control) {
    // The native widget must exist before Qt can be asked for its interface.
    Control->HandleNeeded();
    return QAccessible::queryAccessibleInterface(QXWidget(Control));
}

}  // namespace

std::vector<std::string> AccessibleTree(TWinControl* Control) {
    std::vector<std::string> out;
    if (QAccessibleInterface* r = Root(Control)) Walk(r, 0, out);
    return out;
}

std::string AccessiblePart(TWinControl* Control, const std::vector<int>& Path) {
    QAccessibleInterface* i = Root(Control);
    // Once a step finds no child, i stays null for the rest of the path and the result is
    // "(none)". An empty path gives the control's own line.
    for (int k : Path) i = i ? i->child(k) : nullptr;
    return i ? Line(i) : "(none)";
}

namespace {
// Qt takes a plain function as its handler, so Record finds the log here. There is one slot, so
// only one log can record at a time.
TAccessEventLog* gLog = nullptr;

void Record(QAccessibleEvent* E) {
    if (!gLog) return;
    const char* kind = E->type() == QAccessible::Focus             ? "Focus"
                       : E->type() == QAccessible::Selection       ? "Selection"
                       : E->type() == QAccessible::SelectionRemove ? "SelectionRemove"
                       : E->type() == QAccessible::StateChanged    ? "StateChanged"
                                                                   : nullptr;
    if (!kind) return;
    QAccessibleInterface* i = E->accessibleInterface();
    std::string line = std::string(kind) + " '" + (i ? i->text(QAccessible::Name).toStdString() : "") + "'";
    if (E->type() == QAccessible::StateChanged) {
        // These flags say which states changed, not their new values: "checked" is also written
        // when a check mark is removed.
        const QAccessible::State s = static_cast<QAccessibleStateChangeEvent*>(E)->changedStates();
        if (s.selected) line += " selected";
        if (s.checked) line += " checked";
        // Expanding and collapsing are both written as "expanded".
        if (s.expanded || s.collapsed) line += " expanded";
    }
    gLog->Events.push_back(line);
}
}  // namespace

TAccessEventLog::TAccessEventLog() {
    gLog = this;
    QAccessible::installUpdateHandler(Record);
    QAccessible::setActive(true);
}

TAccessEventLog::~TAccessEventLog() {
    QAccessible::setActive(false);
    // The handler is removed before the pointer is cleared and the log's list is destroyed.
    QAccessible::installUpdateHandler(nullptr);
    gLog = nullptr;
}
