// Menus: main menus, popup menus and their items, which may be linked to
// actions.
#pragma once

#include "core/classes.h"
#include "stdctrls/actions.h"
#include "windows/controls.h"

#include <functional>
#include <string>
#include <vector>

class TMenu;
class TCustomImageList;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
TShortCut ShortCut(uint16_t Key, TShiftState Shift);
// "Ctrl+S", "Shift+F2", "Del"; empty for none.
std::string ShortCutToText(TShortCut ShortCut);
TShortCut TextToShortCut(const std::string& Text);

class TMenuItem : public TComponent {
    QX_CLASS(TMenuItem)
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    // "-" makes a separator.
    const std::string& GetCaption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    bool GetChecked() const { return FChecked; }
    void SetChecked(bool Value);
    bool GetRadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value) { FRadioItem = Value; }
    uint8_t GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(uint8_t Value) { FGroupIndex = Value; }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    TShortCut GetShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    const std::string& GetHint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    int GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { FImageIndex = Value; }
    bool GetAutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value) { FAutoCheck = Value; }
    TBasicAction* GetAction() const { return FAction; }
    void SetAction(TBasicAction* Value);
    bool IsLine() const { return FCaption == "-"; }

    int GetCount() const { return int(FItems.size()); }
    TMenuItem* Items(int Index) const;
    TMenuItem* GetParent() const { return FParent; }
    int GetMenuIndex() const;
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    void Remove(TMenuItem* Item);
    void Delete(int Index);
    void Clear();
    TMenuItem* Find(const std::string& Caption) const;

    // Runs OnClick, or the linked action when there is no handler.
    virtual void Click();
    TNotifyEvent GetOnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TMenu* GetMenu() const { return FMenu; }
private:
    friend class TMenu;
    void ActionChanged();
    std::string FCaption;
    bool FChecked = false;
    bool FRadioItem = false;
    uint8_t FGroupIndex = 0;
    bool FEnabled = true;
    bool FVisible = true;
    TShortCut FShortCut = 0;
    std::string FHint;
    int FImageIndex = -1;
    bool FAutoCheck = false;
    TBasicAction* FAction = nullptr;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;
    TNotifyEvent FOnClick;
};

class TMenu : public TComponent {
    QX_CLASS(TMenu)
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    TMenuItem* GetItems() const { return FItems; }
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Runs the update handling of the linked actions of every item.
    void UpdateItems();
private:
    TMenuItem* FItems;
    TCustomImageList* FImages = nullptr;
};

class TMainMenu : public TMenu {
    QX_CLASS(TMainMenu)
public:
    using TMenu::TMenu;
};

enum TPopupAlignment { paLeft, paRight, paCenter };

// Shown at the pointer when its control is right-clicked. Before showing, it
// fires OnPopup and runs the update handling of the items' actions; only
// visible items are shown, with their enabled and checked states.
class TPopupMenu : public TMenu {
    QX_CLASS(TPopupMenu)
public:
    explicit TPopupMenu(TComponent* AOwner);
    // Shows the menu at a screen position and runs the chosen item's Click.
    virtual void Popup(int X, int Y);
    bool GetAutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }
    TPopupAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TPopupAlignment Value) { FAlignment = Value; }
    TComponent* GetPopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value) { FPopupComponent = Value; }
    TPoint GetPopupPoint() const { return FPopupPoint; }
    TNotifyEvent GetOnPopup() const { return FOnPopup; }
    void SetOnPopup(TNotifyEvent Value) { FOnPopup = std::move(Value); }

    // Headless use: when set, Popup hands the items it would show (at every
    // level, in order, separators included) to the hook instead of showing a
    // menu, and clicks the item the hook returns (none: nothing).
    using TPopupHook = std::function<TMenuItem*(TPopupMenu* Menu, const std::vector<TMenuItem*>& Shown)>;
    static void SetPopupHook(TPopupHook Hook);
private:
    bool FAutoPopup = true;
    TPopupAlignment FAlignment = paLeft;
    TComponent* FPopupComponent = nullptr;
    TPoint FPopupPoint;
    TNotifyEvent FOnPopup;
};
