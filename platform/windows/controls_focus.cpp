// Controls: focus, entering and leaving a windowed control, and tab order.
#include "windows/controls.h"

#include "windows/forms.h"
#include "windows/windowimpl.h"

#include <algorithm>

// ---------------------------------------------------------------- focus and tab order

bool TWinControl::CanFocus() const {
    // On a form, or in a parentless control's window that an application put
    // into its own layout.
    const TControl* top = this;
    while (top->GetParent()) top = top->GetParent();
    // The cast relies on the top of the chain being either this control or a parent, and parents
    // are windowed controls.
    auto* window = static_cast<const TWinControl*>(top);
    bool embedded = window->FHandle && window->FHandle->TopLevel && window->FHandle->Embedded;
    if (!GetParentForm() && !embedded) return false;
    // A hidden or disabled ancestor rules out the focus just as the control's own state does.
    for (const TControl* c = this; c; c = c->GetParent())
        if (!c->GetVisible() || !c->GetEnabled()) return false;
    return true;
}

bool TWinControl::Focused() const { return GetFocus() == this; }

// On a form the form moves the focus. Without one, the handle has to exist before the window can
// receive it.
void TWinControl::SetFocus() {
    if (TCustomForm* form = GetParentForm()) {
        form->FocusControl(this);
    } else {
        HandleNeeded();
        SetWindowFocus(this);
    }
}

void TWinControl::SetTabStop(bool Value) {
    FTabStop = Value;
    if (FHandle) FHandle->ApplyFocusPolicy();
}

// FTabIndex is only a remembered position, so it counts only if that slot of the parent's list
// really holds this control.
int TWinControl::GetTabOrder() const {
    if (!FParent) return -1;
    auto& v = FParent->FTabList;
    if (FTabIndex < 0 || size_t(FTabIndex) >= v.size() || v[size_t(FTabIndex)] != this) return -1;
    return FTabIndex;
}

void TWinControl::SetTabOrder(int Value) {
    const int current = GetTabOrder();
    if (current < 0) return;
    auto& v = FParent->FTabList;
    // Value is the final position after removal and insertion. Only the slots between the old and
    // new places shift: moving from 1 to 3 renumbers 1 up to, not including, 4.
    Value = std::clamp(Value, 0, int(v.size()) - 1);
    if (Value == current) return;
    v.erase(v.begin() + current);
    v.insert(v.begin() + Value, this);
    FParent->RenumberTabList(size_t(std::min(Value, current)), size_t(std::max(Value, current)) + 1);
}

void TWinControl::RenumberTabList(size_t From, size_t To) {
    for (size_t i = From; i < To; ++i) FTabList[i]->FTabIndex = int(i);
}

// Lists each control directly before its own descendants.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
    for (TWinControl* c : FTabList) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    int n = int(list.size());
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (list[size_t(i)] == CurControl) start = i;
    // For an unknown CurControl the start is chosen so that the first step lands on index 0 going
    // forward, or on the last index going back.
    if (start < 0) start = GoForward ? n - 1 : 0;
    int i = start;
    for (int k = 0; k < n; ++k) {
        i = GoForward ? (i + 1) % n : (i - 1 + n) % n;
        TWinControl* c = list[size_t(i)];
        // The search wraps round to CurControl in its last step, so it is returned only if no
        // other control qualifies.
        if (c == CurControl && k < n - 1) continue;
        if (CheckTabStop && !c->FTabStop) continue;
        if (CheckParent && c->FParent != this) continue;
        if (c->CanFocus()) return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, false)) next->SetFocus();
}

void TWinControl::CMEnter(TMessage&) { DoEnter(); }
void TWinControl::CMExit(TMessage&) { DoExit(); }

void TWinControl::DoEnter() {
    if (FOnEnter) FOnEnter(this);
}

void TWinControl::DoExit() {
    if (FOnExit) FOnExit(this);
}
