#include "design/formdesigner.h"

#include "stdctrls/menus.h"

#include <algorithm>

// Hears when a component the designer points at goes away.
class TFormDesigner::TWatch : public TComponent {
public:
    explicit TWatch(TFormDesigner* Designer) : TComponent(nullptr), FDesigner(Designer) {}
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove) FDesigner->Forget(AComponent);
    }
private:
    TFormDesigner* FDesigner;
};

TFormDesigner::TFormDesigner(TCustomForm* Root) : FRoot(Root), FWatch(std::make_unique<TWatch>(this)) {
    FRoot->SetDesigning(true);
    FRoot->SetDesigner(this);
    FWatch->FreeNotification(FRoot);
}

TFormDesigner::~TFormDesigner() {
    if (FRoot && FRoot->GetDesigner() == this) FRoot->SetDesigner(nullptr);
}

void TFormDesigner::Forget(TPersistent* Instance) {
    std::erase(FSelection, Instance);
    if (FPassing == Instance) FPassing = nullptr;
    if (FMoving == Instance) FMoving = nullptr;
    if (Instance == FRoot) FRoot = nullptr;
}

void TFormDesigner::Modified() {
    if (!FRoot || FRoot->IsLoading() || FRoot->IsDestroying()) return;
    ++FModifiedCount;
    // A control dropped, moved or resized past the form's edge can be scrolled to.
    FRoot->UpdateDesignScrollBars();
    if (OnModified) OnModified();
}

void TFormDesigner::SelectComponent(TPersistent* Instance) {
    FSelection.clear();
    if (Instance) {
        FSelection.push_back(Instance);
        if (auto* c = dynamic_cast<TComponent*>(Instance)) FWatch->FreeNotification(c);
    }
    if (OnSelectionChanged) OnSelectionChanged();
}

std::string TFormDesigner::UniqueName(const std::string& ClassName) const {
    const std::string base = ClassName.size() > 1 && ClassName[0] == 'T' ? ClassName.substr(1) : ClassName;
    if (!FRoot) return base + "1";
    // One pass over the names: the numbers taken after this base.
    std::vector<bool> taken(size_t(FRoot->ComponentCount()) + 2);
    auto mark = [&](const std::string& Name) {
        if (Name.size() <= base.size() || !SameText(Name.substr(0, base.size()), base)) return;
        const std::string digits = Name.substr(base.size());
        if (digits[0] == '0' || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return;
        const size_t n = size_t(std::stoul(digits));
        if (n < taken.size()) taken[n] = true;
    };
    mark(FRoot->GetName());
    for (int i = 0; i < FRoot->ComponentCount(); ++i) mark(FRoot->Components(i)->GetName());
    size_t n = 1;
    while (taken[n]) ++n;
    return base + IntToStr(int(n));
}

TComponent* TFormDesigner::CreateComponent(const std::string& ClassName, TWinControl* Parent, const TRect& Bounds) {
    if (!FRoot) throw EInvalidOperation("No form to design");
    TComponentFactory factory = FindComponentClass(ClassName);
    if (!factory) throw EPackageError("Class " + ClassName + " is not registered");
    TComponent* c = factory(FRoot);
    try {
        c->SetName(UniqueName(c->ClassName()));
        if (auto* control = dynamic_cast<TControl*>(c)) {
            control->SetParent(Parent ? Parent : FRoot);
            if (!IsRectEmpty(Bounds)) control->SetBoundsRect(Bounds);
            else control->SetBounds(Bounds.Left, Bounds.Top, control->GetWidth(), control->GetHeight());
        }
    } catch (...) {
        FreeObject(c);
        throw;
    }
    SelectComponent(c);
    Modified();
    return c;
}

void TFormDesigner::DeleteSelection() {
    std::vector<TComponent*> doomed;
    for (TPersistent* p : FSelection)
        if (auto* c = dynamic_cast<TComponent*>(p); c && c != FRoot && c->Owner() == FRoot) doomed.push_back(c);
    if (doomed.empty()) return;
    SelectComponent(FRoot);
    for (TComponent* c : doomed) FreeObject(c);
    Modified();
}

TControl* TFormDesigner::Designed(TControl* Sender) const {
    TControl* c = Sender;
    while (c && c != FRoot && c->Owner() != FRoot) c = c->GetParent();
    return c ? c : Sender;
}

void TFormDesigner::PopupVerbs(TComponent* Component, TPoint Screen) {
    std::unique_ptr<TComponentEditor> editor = CreateComponentEditor(Component, this);
    const int count = editor->GetVerbCount();
    if (count <= 0) return;
    TPopupMenu menu(nullptr);
    for (int i = 0; i < count; ++i) {
        auto* item = new TMenuItem(&menu);
        item->SetCaption(editor->GetVerb(i));
        item->SetOnClick([&editor, i](TObject*) { editor->ExecuteVerb(i); });
        menu.GetItems()->Add(item);
    }
    menu.Popup(Screen.X, Screen.Y);
}

bool TFormDesigner::IsDesignMsg(TControl* Sender, TMessage& Message) {
    if (!FRoot) return false;
    TControl* target = Designed(Sender);
    const TPoint at = PointFromLParam(Message.LParam);
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        // A control that answers its design hit test with 1 takes the press
        // itself (a bar's caption switches groups), and what follows it.
        if (target != FRoot && Sender->Perform(CM_DESIGNHITTEST, Message.WParam, Message.LParam) == 1) {
            FPassing = Sender;
            FWatch->FreeNotification(Sender);
            return false;
        }
        SelectComponent(target);
        FMoving = target != FRoot ? target : nullptr;
        if (FMoving) {
            FWatch->FreeNotification(FMoving);
            FMoveFrom = Sender->ClientToScreen(at);
            FMoveStart = FMoving->GetBoundsRect();
            FMoved = false;
            SetCaptureControl(Sender);
        }
        return true;
    case WM_MOUSEMOVE:
        if (FPassing == Sender) return false;
        if (FMoving && (Message.WParam & MK_LBUTTON)) {
            const TPoint now = Sender->ClientToScreen(at);
            const int dx = now.X - FMoveFrom.X, dy = now.Y - FMoveFrom.Y;
            if (dx || dy || FMoved) {
                FMoving->SetBounds(FMoveStart.Left + dx, FMoveStart.Top + dy, FMoveStart.Width(), FMoveStart.Height());
                FMoved = true;
            }
        }
        return true;
    case WM_LBUTTONUP:
        if (FPassing == Sender) {
            FPassing = nullptr;
            return false;
        }
        if (FMoving) {
            if (GetCaptureControl() == Sender) ReleaseCapture();
            const bool moved = FMoved;
            FMoving = nullptr;
            FMoved = false;
            if (moved) Modified();
        }
        return true;
    case WM_LBUTTONDBLCLK:
        if (FPassing == Sender) return false;
        SelectComponent(target);
        if (auto* c = dynamic_cast<TComponent*>(target); c && c != FRoot) CreateComponentEditor(c, this)->Edit();
        return true;
    case WM_RBUTTONDOWN:
        SelectComponent(target);
        return true;
    case WM_RBUTTONUP:
        if (target != FRoot) PopupVerbs(target, Sender->ClientToScreen(at));
        return true;
    case WM_KEYDOWN:
        if (Message.WParam == VK_DELETE) DeleteSelection();
        return true;
    default:
        // Nothing else of the mouse or the keys reaches a designed control.
        return true;
    }
}
