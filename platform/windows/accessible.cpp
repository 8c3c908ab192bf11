// The desktop's accessibility objects for owner-drawn windows: the window's
// own object holds a snapshot of the tree its control describes, and one
// object per part reads its node from that snapshot by path, so a part asked
// about after the control changed answers from the newest tree or is gone.
#include "windows/accessible.h"

#include "windows/windowimpl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <map>

bool TWinControl::DescribeAccessible(TAccessNode&) { return false; }

namespace {

QAccessible::Role QtRole(TAccessRole Role) {
    switch (Role) {
        case arGrouping: return QAccessible::Grouping;
        case arButton: return QAccessible::PushButton;
        case arPageTabList: return QAccessible::PageTabList;
        case arPageTab: return QAccessible::PageTab;
        case arList: return QAccessible::List;
        case arListItem: return QAccessible::ListItem;
        case arTable: return QAccessible::Table;
        case arCell: return QAccessible::Cell;
        case arColumn: return QAccessible::Column;
        case arTree: return QAccessible::Tree;
        case arTreeItem: return QAccessible::TreeItem;
        case arStaticText: return QAccessible::StaticText;
        case arClient: break;
    }
    return QAccessible::Client;
}

void ApplyStates(QAccessible::State& S, TAccessStates F) {
    if (F & asSelected) S.selected = true;
    if (F & asSelectable) S.selectable = true;
    if (F & asFocused) S.focused = true;
    if (F & asFocusable) S.focusable = true;
    if (F & asChecked) S.checked = true;
    if (F & asCheckable) S.checkable = true;
    if (F & asExpanded) S.expanded = true;
    if (F & asCollapsed) S.collapsed = true;
    if (F & asExpandable) S.expandable = true;
    if (F & asInvisible) S.invisible = true;
    if (F & asUnavailable) S.disabled = true;
    if (F & asPressed) S.pressed = true;
}

QString TextOf(const TAccessNode& N, QAccessible::Text T) {
    switch (T) {
        case QAccessible::Name: return QString::fromStdString(N.Name);
        case QAccessible::Description: return QString::fromStdString(N.Description);
        case QAccessible::Value: return QString::fromStdString(N.Value);
        default: return {};
    }
}

class TPartAccessible;

class TWindowAccessible : public QAccessibleWidget {
public:
    explicit TWindowAccessible(QWidget* W) : QAccessibleWidget(W, QAccessible::Client) {}
    ~TWindowAccessible() override {
        for (auto& [path, id] : FParts) QAccessible::deleteAccessibleInterface(id);
    }

    TWinControl* Control() const { return SurfaceControl(widget()); }

    // Takes the control's tree anew; false when it no longer describes one.
    bool Refresh() {
        TWinControl* c = Control();
        FTree = TAccessNode{};
        FValid = c && !c->IsDestroying() && c->DescribeAccessible(FTree);
        FGeneration = c && c->HandleAllocated() ? c->WindowHandle()->Generation : 0;
        return FValid;
    }
    bool Stale() const {
        TWinControl* c = Control();
        return !FValid || !c || !c->HandleAllocated() || c->WindowHandle()->Generation != FGeneration;
    }
    const TAccessNode* NodeAt(const TAccessPath& Path) {
        if (Stale()) Refresh();
        if (!FValid) return nullptr;
        const TAccessNode* n = &FTree;
        for (int i : Path) {
            if (i < 0 || size_t(i) >= n->Children.size()) return nullptr;
            n = &n->Children[size_t(i)];
        }
        return n;
    }
    QAccessibleInterface* Part(const TAccessPath& Path);
    QRect ScreenRect(const TRect& R) const {
        TWinControl* c = Control();
        if (!c || !c->HandleAllocated()) return {};
        QPoint origin = widget()->mapToGlobal(c->WindowHandle()->ClientRect().topLeft());
        return QRect(origin + QPoint(R.Left, R.Top), QSize(R.Width(), R.Height()));
    }
    // Children of the node at Path, shared by the window and its parts.
    int CountAt(const TAccessPath& Path) {
        const TAccessNode* n = NodeAt(Path);
        return n ? int(n->Children.size()) : 0;
    }
    QAccessibleInterface* ChildAt(const TAccessPath& Path, int Index) {
        if (Index < 0 || Index >= CountAt(Path)) return nullptr;
        TAccessPath p = Path;
        p.push_back(Index);
        return Part(p);
    }
    QAccessibleInterface* ChildAtPoint(const TAccessPath& Path, int X, int Y) {
        const TAccessNode* n = NodeAt(Path);
        if (!n) return nullptr;
        for (size_t i = n->Children.size(); i-- > 0;)
            if (ScreenRect(n->Children[i].Bounds).contains(X, Y)) return ChildAt(Path, int(i));
        return nullptr;
    }

    QAccessible::Role role() const override {
        auto* self = const_cast<TWindowAccessible*>(this);
        const TAccessNode* n = self->NodeAt({});
        return n ? QtRole(n->Role) : QAccessible::Client;
    }
    QString text(QAccessible::Text T) const override {
        auto* self = const_cast<TWindowAccessible*>(this);
        const TAccessNode* n = self->NodeAt({});
        QString s = n ? TextOf(*n, T) : QString();
        return s.isEmpty() ? QAccessibleWidget::text(T) : s;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        auto* self = const_cast<TWindowAccessible*>(this);
        if (const TAccessNode* n = self->NodeAt({})) ApplyStates(s, n->States);
        return s;
    }
    int childCount() const override {
        return const_cast<TWindowAccessible*>(this)->CountAt({});
    }
    QAccessibleInterface* child(int Index) const override {
        return const_cast<TWindowAccessible*>(this)->ChildAt({}, Index);
    }
    int indexOfChild(const QAccessibleInterface* Child) const override;
    QAccessibleInterface* childAt(int X, int Y) const override {
        return const_cast<TWindowAccessible*>(this)->ChildAtPoint({}, X, Y);
    }

private:
    TAccessNode FTree;
    bool FValid = false;
    uint64_t FGeneration = 0;
    std::map<TAccessPath, QAccessible::Id> FParts;
};

class TPartAccessible : public QAccessibleInterface {
public:
    TPartAccessible(TWindowAccessible* Window, TAccessPath Path) : FWindow(Window), FPath(std::move(Path)) {}
    const TAccessPath& Path() const { return FPath; }

    bool isValid() const override { return Node() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FWindow->window(); }
    QAccessibleInterface* parent() const override {
        if (FPath.size() == 1) return FWindow;
        return FWindow->Part(TAccessPath(FPath.begin(), FPath.end() - 1));
    }
    QAccessibleInterface* child(int Index) const override { return FWindow->ChildAt(FPath, Index); }
    int childCount() const override { return FWindow->CountAt(FPath); }
    int indexOfChild(const QAccessibleInterface* Child) const override {
        auto* p = dynamic_cast<const TPartAccessible*>(Child);
        if (!p || p->FPath.size() != FPath.size() + 1 || !std::equal(FPath.begin(), FPath.end(), p->FPath.begin()))
            return -1;
        return p->FPath.back();
    }
    QAccessibleInterface* childAt(int X, int Y) const override { return FWindow->ChildAtPoint(FPath, X, Y); }
    QString text(QAccessible::Text T) const override {
        const TAccessNode* n = Node();
        return n ? TextOf(*n, T) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const TAccessNode* n = Node();
        return n ? FWindow->ScreenRect(n->Bounds) : QRect();
    }
    QAccessible::Role role() const override {
        const TAccessNode* n = Node();
        return n ? QtRole(n->Role) : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (const TAccessNode* n = Node()) ApplyStates(s, n->States);
        else s.invalid = true;
        return s;
    }

private:
    const TAccessNode* Node() const { return FWindow->NodeAt(FPath); }
    TWindowAccessible* FWindow;
    TAccessPath FPath;
};

QAccessibleInterface* TWindowAccessible::Part(const TAccessPath& Path) {
    if (Path.empty()) return this;
    auto it = FParts.find(Path);
    if (it != FParts.end()) return QAccessible::accessibleInterface(it->second);
    auto* part = new TPartAccessible(this, Path);
    FParts[Path] = QAccessible::registerAccessibleInterface(part);
    return part;
}

int TWindowAccessible::indexOfChild(const QAccessibleInterface* Child) const {
    auto* p = dynamic_cast<const TPartAccessible*>(Child);
    return p && p->Path().size() == 1 ? p->Path().front() : QAccessibleWidget::indexOfChild(Child);
}

QAccessibleInterface* Factory(const QString&, QObject* Object) {
    TWinControl* c = SurfaceControl(Object);
    if (!c) return nullptr;
    TAccessNode probe;
    if (!c->DescribeAccessible(probe)) return nullptr;
    return new TWindowAccessible(static_cast<QWidget*>(Object));
}

}  // namespace

// The newest factory is asked first, and the widgets module installs its own
// with the application object: ours goes in after it, with the first window.
void InstallAccessibleFactory() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(Factory);
}

void NotifyAccessible(TWinControl* Control, TAccessEvent Event, const TAccessPath& Path) {
    if (!Control || !Control->HandleAllocated() || !QAccessible::isActive()) return;
    QWidget* w = Control->WindowHandle()->Widget.data();
    auto* window = w ? dynamic_cast<TWindowAccessible*>(QAccessible::queryAccessibleInterface(w)) : nullptr;
    if (!window || !window->Refresh()) return;
    QAccessibleInterface* target = window->Part(Path);
    if (!target || !target->isValid()) return;
    switch (Event) {
        case aeFocus: {
            QAccessibleEvent e(target, QAccessible::Focus);
            QAccessible::updateAccessibility(&e);
            break;
        }
        case aeSelection: {
            QAccessibleEvent e(target, QAccessible::Selection);
            QAccessible::updateAccessibility(&e);
            QAccessible::State changed;
            changed.selected = true;
            QAccessibleStateChangeEvent s(target, changed);
            QAccessible::updateAccessibility(&s);
            break;
        }
        case aeStateChanged: {
            QAccessible::State changed;
            changed.selected = changed.checked = changed.expanded = changed.collapsed = true;
            QAccessibleStateChangeEvent e(target, changed);
            QAccessible::updateAccessibility(&e);
            break;
        }
        case aeNameChanged: {
            QAccessibleEvent e(target, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&e);
            break;
        }
        case aeReorder: {
            QAccessibleEvent e(target, QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&e);
            break;
        }
    }
}
