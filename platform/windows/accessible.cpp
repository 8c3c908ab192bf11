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

QAccessible::UpdateHandler InstalledHandler();

// Qt drops events while no desktop bridge is active; a program's own update
// handler still hears them.
void Deliver(QAccessibleEvent* E) {
    if (QAccessible::isActive()) QAccessible::updateAccessibility(E);
    else if (QAccessible::UpdateHandler h = InstalledHandler()) h(E);
}

// A state-change event for the states named.
void DeliverStateChange(QAccessibleInterface* Target, TAccessStates Which) {
    QAccessible::State st;
    ApplyStates(st, Which);
    QAccessibleStateChangeEvent e(Target, st);
    Deliver(&e);
}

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
    // The window's own questions take the tree anew (its name changes with
    // no repaint); its parts' answers last until the next invalidation.
    const TAccessNode* NodeAt(const TAccessPath& Path) {
        if (Path.empty() || Stale()) Refresh();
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

    // Tells what the last input changed: a focus event for the part that
    // has the focus now, selection and state events for each part whose
    // selection changed since the last time.
    // Takes the tree anew and tells what changed since the last look.
    void Announce() {
        if (Refresh()) AnnounceTree();
    }
    // Tells against the tree just taken.
    void AnnounceTree();

private:
    void Flatten(const TAccessNode& N, TAccessPath& Path, std::map<TAccessPath, TAccessStates>& Out,
                 TAccessPath& Focus) {
        for (size_t i = 0; i < N.Children.size(); ++i) {
            Path.push_back(int(i));
            const TAccessNode& c = N.Children[i];
            Out[Path] = c.States;
            if (c.States & asFocused) Focus = Path;
            Flatten(c, Path, Out, Focus);
            Path.pop_back();
        }
    }
    std::map<TAccessPath, TAccessStates> FAnnounced;
    TAccessPath FAnnouncedFocus;
    std::string FAnnouncedFocusName;
    bool FHasAnnounced = false;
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

// A program's own update handler (asked by putting it back at once).
QAccessible::UpdateHandler InstalledHandler() {
    QAccessible::UpdateHandler h = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(h);
    return h;
}

// Someone listens: the desktop's bridge, or a program's own update handler.
bool Listening() { return QAccessible::isActive() || InstalledHandler(); }

QAccessibleInterface* Factory(const QString&, QObject* Object) {
    TWinControl* c = SurfaceControl(Object);
    if (!c) return nullptr;
    // The tree that says whether the control describes itself at all is
    // the one later input changes are told against: taken once.
    auto* a = new TWindowAccessible(static_cast<QWidget*>(Object));
    if (!a->Refresh()) {
        delete a;
        return nullptr;
    }
    a->AnnounceTree();
    return a;
}

void TWindowAccessible::AnnounceTree() {
    std::map<TAccessPath, TAccessStates> now;
    TAccessPath path, focus;
    Flatten(FTree, path, now, focus);
    const TAccessNode* focused = focus.empty() ? nullptr : NodeAt(focus);
    const std::string focusName = focused ? focused->Name : std::string();
    const bool first = !FHasAnnounced;
    std::vector<std::pair<TAccessPath, TAccessStates>> changed;
    std::vector<TAccessPath> selected, deselected;
    for (auto& [p, states] : now) {
        auto old = FAnnounced.find(p);
        const TAccessStates before = old == FAnnounced.end() ? 0 : old->second;
        if (TAccessStates diff = (states ^ before) & (asSelected | asChecked | asExpanded | asCollapsed))
            changed.emplace_back(p, diff);
        if ((states & asSelected) && !(before & asSelected)) selected.push_back(p);
        if (!(states & asSelected) && (before & asSelected)) deselected.push_back(p);
    }
    const bool focusMoved = focused && (focus != FAnnouncedFocus || focusName != FAnnouncedFocusName);
    FAnnounced = std::move(now);
    FAnnouncedFocus = focus;
    FAnnouncedFocusName = focusName;
    FHasAnnounced = true;
    // The first look only takes the state in: nothing changed yet.
    if (first) return;
    // One event per kind of change: the desktop bridge reports only the
    // first state it knows of an event, so a mask of all four would tell an
    // expanded node as "checked".
    for (const auto& [p, diff] : changed) {
        if (diff & asChecked) DeliverStateChange(Part(p), asChecked);
        if (diff & (asExpanded | asCollapsed)) DeliverStateChange(Part(p), asExpanded | asCollapsed);
        if (diff & asSelected) DeliverStateChange(Part(p), asSelected);
    }
    for (const TAccessPath& p : deselected) {
        QAccessibleEvent e(Part(p), QAccessible::SelectionRemove);
        Deliver(&e);
    }
    for (const TAccessPath& p : selected) {
        QAccessibleEvent e(Part(p), QAccessible::Selection);
        Deliver(&e);
    }
    if (focusMoved) {
        QAccessibleEvent e(Part(focus), QAccessible::Focus);
        Deliver(&e);
    }
}

}  // namespace

void AccessibleInputDone(TWinControl* Window) {
    if (!Window || !Window->HandleAllocated() || !Listening()) return;
    QWidget* w = Window->WindowHandle()->Widget.data();
    if (!w || !SurfaceControl(w)) return;
    if (auto* a = dynamic_cast<TWindowAccessible*>(QAccessible::queryAccessibleInterface(w))) a->Announce();
}

// The newest factory is asked first, and the widgets module installs its own
// with the application object: ours goes in after it, with the first window.
void InstallAccessibleFactory() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(Factory);
}

void NotifyAccessible(TWinControl* Control, TAccessEvent Event, const TAccessPath& Path) {
    if (!Control || !Control->HandleAllocated() || !Listening()) return;
    QWidget* w = Control->WindowHandle()->Widget.data();
    auto* window = w ? dynamic_cast<TWindowAccessible*>(QAccessible::queryAccessibleInterface(w)) : nullptr;
    if (!window || !window->Refresh()) return;
    QAccessibleInterface* target = window->Part(Path);
    if (!target || !target->isValid()) return;
    switch (Event) {
        case aeFocus: {
            QAccessibleEvent e(target, QAccessible::Focus);
            Deliver(&e);
            break;
        }
        case aeSelection: {
            QAccessibleEvent e(target, QAccessible::Selection);
            Deliver(&e);
            QAccessible::State changed;
            changed.selected = true;
            QAccessibleStateChangeEvent s(target, changed);
            Deliver(&s);
            break;
        }
        case aeStateChanged:
            DeliverStateChange(target, asChecked);
            DeliverStateChange(target, asExpanded | asCollapsed);
            DeliverStateChange(target, asSelected);
            break;
        case aeNameChanged: {
            QAccessibleEvent e(target, QAccessible::NameChanged);
            Deliver(&e);
            break;
        }
        case aeReorder: {
            QAccessibleEvent e(target, QAccessible::ObjectReorder);
            Deliver(&e);
            break;
        }
    }
}
