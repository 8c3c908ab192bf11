// Actions: named commands with a caption, hint, image, shortcut, check and
// enabled state, shared by the menu items, buttons and tool buttons linked
// to them. An action's OnUpdate runs before a menu shows it and when the
// application is idle.
#pragma once

#include "core/classes.h"
#include "windows/controls.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class TCustomActionList;
class TCustomImageList;
using TShortCut = uint16_t;

class TContainedAction : public TBasicAction {
    QX_CLASS(TContainedAction)
public:
    explicit TContainedAction(TComponent* AOwner);
    ~TContainedAction() override;
    TCustomActionList* GetActionList() const { return FActionList; }
    void SetActionList(TCustomActionList* Value);
    const std::string& GetCategory() const { return FCategory; }
    void SetCategory(const std::string& Value) { FCategory = Value; }
    int GetIndex() const;
    bool Execute() override;
    bool Update() override;
    // Form files nest actions inside their action list.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
private:
    friend class TCustomActionList;  // the list is the only writer of FActionList
    TCustomActionList* FActionList = nullptr;
    std::string FCategory;
};

class TCustomAction : public TContainedAction {
    QX_CLASS(TCustomAction)
public:
    explicit TCustomAction(TComponent* AOwner);
    const std::string& GetCaption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    bool GetChecked() const { return FChecked; }
    void SetChecked(bool Value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    const std::string& GetHint() const { return FHint; }
    void SetHint(const std::string& Value);
    int GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TShortCut GetShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    int GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value) { FGroupIndex = Value; }
    int GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value) { FHelpContext = Value; }
private:
    std::string FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    std::string FHint;
    int FImageIndex = -1;
    TShortCut FShortCut = 0;
    int FGroupIndex = 0;
    int FHelpContext = 0;
};

class TAction : public TCustomAction {
    QX_CLASS(TAction)
public:
    using TCustomAction::TCustomAction;
};

using TActionEvent = std::function<void(TBasicAction* Action, bool& Handled)>;

class TCustomActionList : public TComponent {
    QX_CLASS(TCustomActionList)
public:
    explicit TCustomActionList(TComponent* AOwner);
    ~TCustomActionList() override;
    int ActionCount() const { return int(FActions.size()); }
    TContainedAction* Actions(int Index) const { return FActions.at(size_t(Index)); }
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TActionEvent GetOnExecute() const { return FOnExecute; }
    void SetOnExecute(TActionEvent Value) { FOnExecute = std::move(Value); }
    TActionEvent GetOnUpdate() const { return FOnUpdate; }
    void SetOnUpdate(TActionEvent Value) { FOnUpdate = std::move(Value); }
    // Runs every action's update handling.
    void UpdateActions();
    // Runs the update handling of every action list of the application.
    static void UpdateAll();

    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The action list's side of an action joining or leaving it.
    void AddAction(TContainedAction* Action);
    void RemoveAction(TContainedAction* Action);
    bool ExecuteAction(TBasicAction* Action);
    bool UpdateAction(TBasicAction* Action);
private:
    std::vector<TContainedAction*> FActions;
    TCustomImageList* FImages = nullptr;
    TActionEvent FOnExecute, FOnUpdate;
};

class TActionList : public TCustomActionList {
    QX_CLASS(TActionList)
public:
    using TCustomActionList::TCustomActionList;
};
