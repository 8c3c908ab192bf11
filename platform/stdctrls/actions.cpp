/*
 * Connects actions with the controls that show them, the lists that hold them and the form's
 * keyboard shortcuts. A static object installs hooks through which other code links controls,
 * executes actions, offers key presses and reports idle time. Executing or updating an action asks
 * its list's handler first and falls back to the action itself. An action and its list point at
 * each other, and AddAction and RemoveAction change both sides together. Idle time refreshes the
 * actions of every registered list that is neither loading nor being designed.
 */
#include "stdctrls/actions.h"

#include "graphics/imagelist.h"
#include "stdctrls/menus.h"
#include "windows/forms.h"
#include "windows/windowimpl.h"

#include <algorithm>

namespace {
// The living action lists, entered by the constructor and removed by the destructor. Being a
// function's static, the vector exists on first use, whatever the order of static initialization.
std::vector<TCustomActionList*>& AllLists() {
    static std::vector<TCustomActionList*> lists;
    return lists;
}

// A control linked to an action shows the action's caption, hint, enabled
// and visible state, and runs it when clicked.
void LinkControl(TControl* Control, TBasicAction* Action) {
    // Holds at most one action per control, so linking again first unsubscribes the control from
    // its former action.
    static std::map<TControl*, TBasicAction*> links;
    auto it = links.find(Control);
    if (it != links.end()) {
        // An action on its way out has let go of its clients already.
        if (!it->second->IsDestroying()) it->second->UnregisterClient(Control);
        links.erase(it);
    }
    auto* action = dynamic_cast<TCustomAction*>(Action);
    // A null action ends here too, so linking to null simply unlinks the control.
    if (!action) return;
    links[Control] = action;
    // Copies the whole state each time, so values set directly on the control are overwritten.
    auto apply = [Control, action] {
        Control->SetCaption(action->GetCaption());
        Control->SetHint(action->GetHint());
        Control->SetEnabled(action->GetEnabled());
        Control->SetVisible(action->GetVisible());
        Control->ActionChange(action, false);
    };
    action->RegisterClient(Control, apply);
    // Run once at linking, so the control matches the action without waiting for a change.
    apply();
}

// The constructor runs during static initialization through gHooks, so no explicit setup call is
// needed.
struct Hooks {
    Hooks() {
        GActionLinkHook = [](TControl* Control, TBasicAction* Action) { LinkControl(Control, Action); };
        GActionExecuteHook = [](TBasicAction* Action, TControl*) {
            if (Action) Action->Execute();
        };
        GIdleHook = [] { TCustomActionList::UpdateAll(); };
        // Searches the action lists the form owns directly, in component order, and runs the first
        // matching action that is enabled and visible. A disabled match does not stop the search:
        // if two actions share a shortcut and the first is disabled, the second runs.
        GActionShortCutHook = [](TCustomForm* Form, uint16_t Key, TShiftState Shift) {
            TShortCut sc = ShortCut(Key, Shift);
            for (int i = 0; i < Form->ComponentCount(); ++i) {
                auto* list = dynamic_cast<TCustomActionList*>(Form->Components(i));
                if (!list) continue;
                for (int j = 0; j < list->ActionCount(); ++j) {
                    auto* a = dynamic_cast<TCustomAction*>(list->Actions(j));
                    if (!a || a->GetShortCut() != sc) continue;
                    // Update handlers may change Enabled or Visible, so they run before both are
                    // tested.
                    a->Update();
                    if (a->GetEnabled() && a->GetVisible()) {
                        a->Execute();
                        // The key counts as used whatever Execute returned.
                        return true;
                    }
                }
            }
            return false;
        };
    }
} gHooks;
}  // namespace

// ---------------------------------------------------------------- TContainedAction

TContainedAction::TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}

// Leaves the list, which would otherwise keep a pointer to a destroyed action.
TContainedAction::~TContainedAction() {
    if (FActionList) FActionList->RemoveAction(this);
}

// Leaves the old list before joining the new one, so an action is never in two lists this way.
// Null only detaches it.
void TContainedAction::SetActionList(TCustomActionList* Value) {
    if (FActionList == Value) return;
    if (FActionList) FActionList->RemoveAction(this);
    if (Value) Value->AddAction(this);
}

TComponent* TContainedAction::GetParentComponent() const { return FActionList; }

void TContainedAction::SetParentComponent(TComponent* Value) {
    // A parent that is not an action list, null included, leaves the present list unchanged.
    if (auto* list = dynamic_cast<TCustomActionList*>(Value)) SetActionList(list);
}

// Found by searching, so it follows insertions and removals; -1 means the action is in no list.
int TContainedAction::GetIndex() const {
    if (!FActionList) return -1;
    for (int i = 0; i < FActionList->ActionCount(); ++i)
        if (FActionList->Actions(i) == this) return i;
    return -1;
}

bool TContainedAction::Execute() {
    // A list handler that reports the action as handled keeps the action's own execution from
    // running.
    if (FActionList && FActionList->ExecuteAction(this)) return true;
    return TBasicAction::Execute();
}

bool TContainedAction::Update() {
    if (FActionList && FActionList->UpdateAction(this)) return true;
    return TBasicAction::Update();
}

// ---------------------------------------------------------------- TCustomAction

TCustomAction::TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

void TCustomAction::SetCaption(const std::string& Value) {
    // Like the setters below, returns early on an equal value, so Change runs only for a real
    // difference.
    if (FCaption == Value) return;
    FCaption = Value;
    Change();
}

void TCustomAction::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    Change();
}

void TCustomAction::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    Change();
}

void TCustomAction::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    Change();
}

void TCustomAction::SetHint(const std::string& Value) {
    if (FHint == Value) return;
    FHint = Value;
    Change();
}

void TCustomAction::SetImageIndex(int Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    Change();
}

// No key table needs updating, because the shortcut hook compares this value at each key press.
void TCustomAction::SetShortCut(TShortCut Value) {
    if (FShortCut == Value) return;
    FShortCut = Value;
    Change();
}

// ---------------------------------------------------------------- TCustomActionList

TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner) { AllLists().push_back(this); }

TCustomActionList::~TCustomActionList() {
    auto& lists = AllLists();
    // Unregistered first, so UpdateAll cannot reach a list being torn down. The actions are then
    // detached, not deleted; each SetActionList(nullptr) removes the last entry, which ends the
    // loop.
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
    while (!FActions.empty()) FActions.back()->SetActionList(nullptr);
}

void TCustomActionList::SetImages(TCustomImageList* Value) {
    FImages = Value;
    // The image list is not owned; this request lets Notification clear the pointer when it is
    // destroyed.
    if (Value) FreeNotification(Value);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

// Adding an action twice has no effect. This does not take it out of another list; SetActionList
// does that beforehand.
void TCustomActionList::AddAction(TContainedAction* Action) {
    if (std::find(FActions.begin(), FActions.end(), Action) != FActions.end()) return;
    FActions.push_back(Action);
    Action->FActionList = this;
}

void TCustomActionList::RemoveAction(TContainedAction* Action) {
    auto it = std::find(FActions.begin(), FActions.end(), Action);
    if (it == FActions.end()) return;
    FActions.erase(it);
    Action->FActionList = nullptr;
}

bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
    // Stays false without a handler, so the action's own Execute goes ahead.
    bool handled = false;
    if (FOnExecute) FOnExecute(Action, handled);
    return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
    bool handled = false;
    if (FOnUpdate) FOnUpdate(Action, handled);
    return handled;
}

void TCustomActionList::UpdateActions() {
    // Update handlers may add or remove actions, so the loop walks a copy and looks each one up in
    // FActions before using it. If the first action's handler deletes the second, the second's
    // destructor has removed it from FActions and it is skipped. Actions added meanwhile wait for
    // the next pass.
    std::vector<TContainedAction*> actions = FActions;
    for (TContainedAction* a : actions)
        if (std::find(FActions.begin(), FActions.end(), a) != FActions.end()) a->Update();
}

void TCustomActionList::UpdateAll() {
    // Copied for the same reason: a handler may create or destroy whole lists. The lookup comes
    // before the IsLoading and IsDesigning calls, so a destroyed list is not touched.
    std::vector<TCustomActionList*> lists = AllLists();
    for (TCustomActionList* l : lists)
        if (std::find(AllLists().begin(), AllLists().end(), l) != AllLists().end() && !l->IsLoading() &&
            !l->IsDesigning())
            l->UpdateActions();
}

void TCustomActionList::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
    // Actions held here but owned by another component are not reported as children for this root.
    for (TContainedAction* a : FActions)
        if (a->Owner() == Root) Proc(a);
}

// ---------------------------------------------------------------- published properties

QX_PUBLISHED(TContainedAction, TComponent) {
    P.String("Category", &TContainedAction::GetCategory, &TContainedAction::SetCategory, std::string());
}

QX_PUBLISHED(TCustomAction, TContainedAction) {
    P.String("Caption", &TCustomAction::GetCaption, &TCustomAction::SetCaption, std::string());
    P.Bool("Checked", &TCustomAction::GetChecked, &TCustomAction::SetChecked, false);
    P.Bool("Enabled", &TCustomAction::GetEnabled, &TCustomAction::SetEnabled, true);
    P.Int("GroupIndex", &TCustomAction::GetGroupIndex, &TCustomAction::SetGroupIndex, 0);
    P.Int("HelpContext", &TCustomAction::GetHelpContext, &TCustomAction::SetHelpContext, 0);
    P.String("Hint", &TCustomAction::GetHint, &TCustomAction::SetHint, std::string());
    // -1 is an index no image list holds, so drawing it shows no picture.
    P.Int("ImageIndex", &TCustomAction::GetImageIndex, &TCustomAction::SetImageIndex, -1);
    P.Int("ShortCut", &TCustomAction::GetShortCut, &TCustomAction::SetShortCut, 0);
    P.Bool("Visible", &TCustomAction::GetVisible, &TCustomAction::SetVisible, true);
    P.Event("OnExecute", &TCustomAction::GetOnExecute, &TCustomAction::SetOnExecute);
    P.Event("OnUpdate", &TCustomAction::GetOnUpdate, &TCustomAction::SetOnUpdate);
}
QX_PUBLISHED(TAction, TCustomAction) {}

QX_PUBLISHED(TCustomActionList, TComponent) {
    P.Component<TCustomImageList>("Images", &TCustomActionList::GetImages, &TCustomActionList::SetImages);
    P.Event("OnExecute", &TCustomActionList::GetOnExecute, &TCustomActionList::SetOnExecute);
    P.Event("OnUpdate", &TCustomActionList::GetOnUpdate, &TCustomActionList::SetOnUpdate);
}
QX_PUBLISHED(TActionList, TCustomActionList) {}
