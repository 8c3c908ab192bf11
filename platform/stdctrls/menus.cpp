/*
 * Keeps menus as trees of TMenuItem and turns them into Qt menus when they are shown. Each TMenu
 * has a hidden root item whose children are the top-level entries. The Qt side is a throwaway
 * copy: actions are updated first, then Build reads the items, and a chosen QAction leads back to
 * its item's Click. Hooks installed at start-up connect popup requests, form menu bars and
 * shortcut keys to this code. Items hold plain pointers to parent, menu and action, so removal and
 * notification must clear them.
 */
#include "stdctrls/menus.h"

#include "graphics/imagelist.h"
#include "graphics/qtplatform.h"
#include "windows/windowimpl.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>

// ---------------------------------------------------------------- shortcuts

namespace {
struct KeyName {
    uint16_t Key;
    const char* Name;
};
// Serves both directions, since TextToShortCut searches through ShortCutToText. A key that is
// neither here nor a letter, digit or function key has no text.
const KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"},     {VK_ESCAPE, "Esc"},  {VK_RETURN, "Enter"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},  {VK_END, "End"},     {VK_HOME, "Home"},    {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},   {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},
};
}  // namespace

// The key takes the low byte and the modifiers are flags combined with it; higher bits of Key are
// cut off.
TShortCut ShortCut(uint16_t Key, TShiftState Shift) {
    TShortCut s = TShortCut(Key & 0xFF);
    if (Shift.Contains(ssShift)) s |= scShift;
    if (Shift.Contains(ssCtrl)) s |= scCtrl;
    if (Shift.Contains(ssAlt)) s |= scAlt;
    return s;
}

// The modifiers come out in the fixed order Shift, Ctrl, Alt. VK_F1 + 4 with scShift and scCtrl
// gives "Shift+Ctrl+F5". A key without a name gives an empty text, even when modifiers are set.
std::string ShortCutToText(TShortCut ShortCut) {
    uint16_t key = ShortCut & 0xFF;
    std::string name;
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) name = std::string(1, char(key));
    else if (key >= VK_F1 && key < VK_F1 + 24) name = "F" + IntToStr(key - VK_F1 + 1);
    else
        for (const KeyName& k : kKeyNames)
            if (k.Key == key) name = k.Name;
    if (name.empty()) return {};
    std::string text;
    if (ShortCut & scShift) text += "Shift+";
    if (ShortCut & scCtrl) text += "Ctrl+";
    if (ShortCut & scAlt) text += "Alt+";
    return text + name;
}

// Strips modifier prefixes in whatever order and case they come, then tries the key codes 1 to 255
// until one has the remaining text as its name. "ctrl+shift+pgup" leaves "pgup", which matches
// VK_PRIOR, and both flags are added. An unknown key name gives 0, without the modifiers.
TShortCut TextToShortCut(const std::string& Text) {
    std::string rest = Text;
    TShortCut mods = 0;
    for (;;) {
        if (CompareText(rest.substr(0, 6), "Shift+") == 0) {
            mods |= scShift;
            rest = rest.substr(6);
        } else if (CompareText(rest.substr(0, 5), "Ctrl+") == 0) {
            mods |= scCtrl;
            rest = rest.substr(5);
        } else if (CompareText(rest.substr(0, 4), "Alt+") == 0) {
            mods |= scAlt;
            rest = rest.substr(4);
        } else {
            break;
        }
    }
    // Without this test an empty rest would match the first key code that has no name.
    if (rest.empty()) return 0;
    for (int key = 1; key < 256; ++key)
        if (SameText(ShortCutToText(TShortCut(key)), rest)) return TShortCut(key) | mods;
    return 0;
}

// ---------------------------------------------------------------- TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// Leaves the action and the parent first, so that neither keeps a pointer to this item. Children
// that have an owner are merely detached; those without one are deleted here.
TMenuItem::~TMenuItem() {
    SetAction(nullptr);
    if (FParent) FParent->Remove(this);
    while (!FItems.empty()) {
        TMenuItem* child = FItems.back();
        if (child->Owner()) {
            Remove(child);  // its owner frees it
        } else {
            // Unlinked before the delete, so the child's destructor does not call back into this
            // list.
            FItems.pop_back();
            child->FParent = nullptr;
            delete child;
        }
    }
}

TMenuItem* TMenuItem::Items(int Index) const {
    if (Index < 0 || Index >= int(FItems.size())) TList::Error(Index);
    return FItems[size_t(Index)];
}

// The position among the parent's items, or -1 without a parent.
int TMenuItem::GetMenuIndex() const {
    if (!FParent) return -1;
    auto& v = FParent->FItems;
    return int(std::find(v.begin(), v.end(), this) - v.begin());
}

void TMenuItem::Add(TMenuItem* Item) { Insert(GetCount(), Item); }

// An item sits in one parent's list at a time, so it leaves the old one before it joins this one.
// Index may equal GetCount(), which appends.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (Item->FParent) Item->FParent->Remove(Item);
    if (Index < 0 || Index > GetCount()) TList::Error(Index);
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    Item->FMenu = FMenu;
}

// Detaches without freeing; an item that is not a direct child is ignored.
void TMenuItem::Remove(TMenuItem* Item) {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it == FItems.end()) return;
    FItems.erase(it);
    Item->FParent = nullptr;
    Item->FMenu = nullptr;
}

// The item stays alive and the caller must see to it; Clear, in contrast, frees the items.
void TMenuItem::Delete(int Index) { Remove(Items(Index)); }

// The loop ends because the destructor of a freed item takes it out of this list.
void TMenuItem::Clear() {
    while (!FItems.empty()) FreeObject(FItems.back());
}

// Looks at direct children only and ignores case and '&' on both sides, so "open" finds "&Open".
// The first match wins.
TMenuItem* TMenuItem::Find(const std::string& Caption) const {
    auto strip = [](std::string s) {
        s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
        return s;
    };
    for (TMenuItem* i : FItems)
        if (SameText(strip(i->FCaption), strip(Caption))) return i;
    return nullptr;
}

void TMenuItem::SetCaption(const std::string& Value) { FCaption = Value; }
void TMenuItem::SetEnabled(bool Value) { FEnabled = Value; }
void TMenuItem::SetVisible(bool Value) { FVisible = Value; }
void TMenuItem::SetShortCut(TShortCut Value) { FShortCut = Value; }

// The others are changed through their fields, so no further round of unchecking starts.
// Unchecking a radio item leaves its group with none checked.
void TMenuItem::SetChecked(bool Value) {
    FChecked = Value;
    // Checking a radio item unchecks the others of its group.
    if (Value && FRadioItem && FParent)
        for (TMenuItem* i : FParent->FItems)
            if (i != this && i->FRadioItem && i->FGroupIndex == FGroupIndex) i->FChecked = false;
}

void TMenuItem::SetAction(TBasicAction* Value) {
    if (FAction == Value) return;
    // An action already being destroyed is not called any more.
    if (FAction && !FAction->IsDestroying()) FAction->UnregisterClient(this);
    FAction = Value;
    if (Value) {
        // Asks to be told when the action is freed, so that Notification can clear FAction. The
        // item takes over the action's values at once, and again whenever the action reports a
        // change.
        FreeNotification(Value);
        Value->RegisterClient(this, [this] { ActionChanged(); });
        ActionChanged();
    }
}

// Copies the values into the item, where the menu-building code reads them. The fields are set
// directly, so a checked action does not uncheck the rest of a radio group. An action that is not
// a TCustomAction leaves the item as it is.
void TMenuItem::ActionChanged() {
    auto* a = dynamic_cast<TCustomAction*>(FAction);
    if (!a) return;
    FCaption = a->GetCaption();
    FChecked = a->GetChecked();
    FEnabled = a->GetEnabled();
    FVisible = a->GetVisible();
    FHint = a->GetHint();
    FImageIndex = a->GetImageIndex();
    FShortCut = a->GetShortCut();
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FAction) {
        FAction = nullptr;
    }
}

// AutoCheck flips the mark before the handler runs, so the handler sees the new state. An OnClick
// handler takes the place of the action's Execute.
void TMenuItem::Click() {
    if (!FEnabled) return;
    if (FAutoCheck) SetChecked(!FChecked);
    if (FOnClick) FOnClick(this);
    else if (FAction) FAction->Execute();
}

// A top-level item names the menu as its parent, which keeps the hidden root item out of sight.
// SetParentComponent does the reverse and adds to that root.
TComponent* TMenuItem::GetParentComponent() const {
    if (FMenu && FParent == FMenu->GetItems()) return FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
    if (auto* menu = dynamic_cast<TMenu*>(Value)) menu->GetItems()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(Value)) item->Add(this);
}

// Passes on just the children owned by Root; others, such as items added by code without an owner,
// are left out.
void TMenuItem::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
    for (TMenuItem* i : FItems)
        if (i->Owner() == Root) Proc(i);
}

// ---------------------------------------------------------------- TMenu

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) { FItems->FMenu = this; }

// The root item was created without an owner, so the menu must delete it.
TMenu::~TMenu() { delete FItems; }

void TMenu::SetImages(TCustomImageList* Value) {
    FImages = Value;
    // Lets Notification clear FImages when the list is freed before the menu.
    if (Value) FreeNotification(Value);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TMenu::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
    FItems->GetChildren(Proc, Root);
}

namespace {
// Goes through the whole subtree, hidden items included, because an update may make an item
// visible. It must run before the items are read for display.
void UpdateItemActions(TMenuItem* Item) {
    for (int i = 0; i < Item->GetCount(); ++i) {
        TMenuItem* child = Item->Items(i);
        if (TBasicAction* a = child->GetAction()) a->Update();
        UpdateItemActions(child);
    }
}

// The items a menu shows: visible ones, without leading, trailing or
// doubled separators.
std::vector<TMenuItem*> ShownItems(TMenuItem* Item) {
    // Hidden items drop out before separators are judged. With "-" for a separator, the items - A
    // - - B - become A - B, and two separators around a hidden item become one.
    std::vector<TMenuItem*> shown;
    for (int i = 0; i < Item->GetCount(); ++i) {
        TMenuItem* c = Item->Items(i);
        if (!c->GetVisible()) continue;
        if (c->IsLine() && (shown.empty() || shown.back()->IsLine())) continue;
        shown.push_back(c);
    }
    while (!shown.empty() && shown.back()->IsLine()) shown.pop_back();
    return shown;
}

// Lists an item before its children, so a File menu with Open and Save followed by Edit gives
// File, Open, Save, Edit.
void Flatten(TMenuItem* Item, std::vector<TMenuItem*>& Out) {
    for (TMenuItem* c : ShownItems(Item)) {
        Out.push_back(c);
        if (c->GetCount()) Flatten(c, Out);
    }
}

QString QtCaption(TMenuItem* Item) {
    QString caption = QString::fromStdString(Item->GetCaption());
    std::string sc = ShortCutToText(Item->GetShortCut());
    // Qt shows the text after a tab in the shortcut column. It is display text only: no shortcut
    // is registered with Qt, and the keys come in through GMenuShortCutHook.
    if (!sc.empty()) caption += "\t" + QString::fromStdString(sc);
    return caption;
}

// Each action carries its menu item; a chosen action leads back to it.
void Build(QMenu* Menu, TMenuItem* Item, TCustomImageList* Images) {
    QActionGroup* group = nullptr;
    for (TMenuItem* c : ShownItems(Item)) {
        if (c->IsLine()) {
            Menu->addSeparator();
            continue;
        }
        if (c->GetCount()) {
            QMenu* sub = Menu->addMenu(QtCaption(c));
            sub->setEnabled(c->GetEnabled());
            Build(sub, c, Images);
            continue;
        }
        QAction* a = Menu->addAction(QtCaption(c));
        a->setData(QVariant::fromValue(static_cast<void*>(c)));
        a->setEnabled(c->GetEnabled());
        // Qt's check mark is a copy. Qt may flip it on a click, but the next opening builds it
        // again from the item.
        if (c->GetChecked() || c->GetRadioItem()) {
            a->setCheckable(true);
            a->setChecked(c->GetChecked());
        }
        if (c->GetRadioItem()) {
            if (!group) group = new QActionGroup(Menu);
            a->setActionGroup(group);
        }
        // An index outside the image list leaves the entry without an icon.
        if (Images && c->GetImageIndex() >= 0 && c->GetImageIndex() < Images->GetCount()) {
            TBitmap b;
            Images->GetBitmap(c->GetImageIndex(), &b);
            a->setIcon(QIcon(QPixmap::fromImage(BitmapQImage(&b))));
        }
    }
}

// Gives null for a dismissed menu, which has no action, and for an action that carries no item.
TMenuItem* ItemOf(QAction* Action) {
    return Action ? static_cast<TMenuItem*>(Action->data().value<void*>()) : nullptr;
}

// When set, it chooses the item in Popup in place of a Qt menu.
TPopupMenu::TPopupHook gPopupHook;



}  // namespace

void TMenu::UpdateItems() { UpdateItemActions(FItems); }

namespace {

// A form's menu bar shows the top-level items; each opens a menu filled
// afresh, after the update handling of its items' actions.
void FillMenuBar(QMenuBar* bar, TMenuItem* Item, TCustomImageList* Images) {
    // Refilled only when what it shows changed: the application refreshes
    // its bars whenever it goes idle, which must leave a quiet bar alone.
    QString shows;
    // One line for each shown item: caption, enabled or not, submenu or not, and its address. The
    // address matters because the Qt actions point to the items: a new item with the same caption
    // must still cause a refill.
    for (TMenuItem* c : ShownItems(Item))
        shows += QtCaption(c) + (c->GetEnabled() ? "+" : "-") + (c->GetCount() ? ">" : ".") +
                 QString::number(quintptr(c)) + "\n";
    if (bar->property("qx_shows").toString() == shows) return;
    bar->setProperty("qx_shows", shows);
    bar->clear();
    for (TMenuItem* c : ShownItems(Item)) {
        if (c->IsLine()) continue;
        if (!c->GetCount()) {
            QAction* a = bar->addAction(QtCaption(c));
            a->setData(QVariant::fromValue(static_cast<void*>(c)));
            a->setEnabled(c->GetEnabled());
            continue;
        }
        QMenu* sub = bar->addMenu(QtCaption(c));
        sub->setEnabled(c->GetEnabled());
        // The submenu stays empty until it opens, and is cleared and filled each time, so it shows
        // the current state. ReportExceptions is there because Qt does not support exceptions that
        // leave a slot.
        QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, c, Images] {
            ReportExceptions([&] {
                UpdateItemActions(c);
                sub->clear();
                Build(sub, c, Images);
            });
        });
    }
    // The bar outlives its refills; without this a second fill would leave two connections and one
    // click would run the item twice. The bar's signal also reports choices made in its submenus.
    QObject::disconnect(bar, &QMenuBar::triggered, nullptr, nullptr);
    QObject::connect(bar, &QMenuBar::triggered, bar, [](QAction* a) {
        if (TMenuItem* item = ItemOf(a); item && item->GetEnabled()) ReportExceptions([item] { item->Click(); });
    });
}

// Searches depth first and skips hidden items with all below them. The action is updated before
// the comparison, since that can change the item's shortcut or enabled state. A disabled match
// does not end the search, and an item with children is never the result itself.
TMenuItem* FindShortCut(TMenuItem* Item, TShortCut ShortCut) {
    for (int i = 0; i < Item->GetCount(); ++i) {
        TMenuItem* c = Item->Items(i);
        if (!c->GetVisible()) continue;
        if (TBasicAction* a = c->GetAction()) a->Update();
        if (c->GetShortCut() == ShortCut && c->GetEnabled() && !c->GetCount()) return c;
        if (TMenuItem* found = FindShortCut(c, ShortCut)) return found;
    }
    return nullptr;
}

// The constructor of the one static object sets the hooks at start-up, so no call from the program
// is needed.
struct HookInstaller {
    HookInstaller() {
        GPopupMenuHook = [](TComponent* Menu, TControl* Control, int X, int Y) {
            auto* menu = dynamic_cast<TPopupMenu*>(Menu);
            if (!menu || !menu->GetAutoPopup()) return;
            // Set before Popup, so that an OnPopup handler can already ask which control the menu
            // is for.
            menu->SetPopupComponent(Control);
            menu->Popup(X, Y);
        };
        GMenuBarHook = [](void* QtMenuBar, TComponent* Menu) {
            if (auto* menu = dynamic_cast<TMainMenu*>(Menu))
                FillMenuBar(static_cast<QMenuBar*>(QtMenuBar), menu->GetItems(), menu->GetImages());
        };
        GMenuShortCutHook = [](TComponent* Menu, uint16_t Key, TShiftState Shift) {
            auto* menu = dynamic_cast<TMainMenu*>(Menu);
            TMenuItem* item = menu ? FindShortCut(menu->GetItems(), ShortCut(Key, Shift)) : nullptr;
            if (item) item->Click();
            // Tells the caller whether the key was used up by a menu item.
            return item != nullptr;
        };
    }
} gHookInstaller;

}  // namespace

// ---------------------------------------------------------------- TPopupMenu

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

void TPopupMenu::SetPopupHook(TPopupHook Hook) { gPopupHook = std::move(Hook); }

// OnPopup runs first, as its handler may change the items; then the actions are updated, and only
// then is the menu built. X and Y are screen coordinates, as QMenu::exec expects.
void TPopupMenu::Popup(int X, int Y) {
    FPopupPoint = TPoint(X, Y);
    if (FOnPopup) FOnPopup(this);
    UpdateItems();
    TMenuItem* chosen = nullptr;
    if (gPopupHook) {
        std::vector<TMenuItem*> shown;
        Flatten(GetItems(), shown);
        chosen = gPopupHook(this, shown);
    } else {
        QMenu menu;
        Build(&menu, GetItems(), GetImages());
        if (menu.isEmpty()) return;
        // Waits until the user chooses or dismisses. The QMenu is gone by the time Click runs
        // below, while the chosen item lives on in the tree.
        chosen = ItemOf(menu.exec(QPoint(X, Y)));
    }
    // Checked here for both ways of choosing, since a hook may return an item that is disabled or
    // a separator.
    if (chosen && chosen->GetEnabled() && !chosen->IsLine()) chosen->Click();
}

// ---------------------------------------------------------------- published properties

namespace {
const std::vector<std::string> kPopupAlignNames = {"paLeft", "paRight", "paCenter"};
}  // namespace

// Properties that ActionChanged copies are not stored while an action is set, because the action
// supplies them again. AutoCheck, GroupIndex and RadioItem have no source in the action and so
// carry no such condition.
QX_PUBLISHED(TMenuItem, TComponent) {
    P.Component<TBasicAction>("Action", &TMenuItem::GetAction, &TMenuItem::SetAction);
    P.Bool("AutoCheck", &TMenuItem::GetAutoCheck, &TMenuItem::SetAutoCheck, false);
    P.String("Caption", &TMenuItem::GetCaption, &TMenuItem::SetCaption, std::string())
        .Stored([](TMenuItem* i) { return !i->GetAction(); });
    P.Bool("Checked", &TMenuItem::GetChecked, &TMenuItem::SetChecked, false)
        .Stored([](TMenuItem* i) { return !i->GetAction(); });
    P.Bool("Enabled", &TMenuItem::GetEnabled, &TMenuItem::SetEnabled, true)
        .Stored([](TMenuItem* i) { return !i->GetAction(); });
    P.Int("GroupIndex", &TMenuItem::GetGroupIndex, &TMenuItem::SetGroupIndex, 0);
    P.String("Hint", &TMenuItem::GetHint, &TMenuItem::SetHint, std::string())
        .Stored([](TMenuItem* i) { return !i->GetAction(); });
    P.Int("ImageIndex", &TMenuItem::GetImageIndex, &TMenuItem::SetImageIndex, -1)
        .Stored([](TMenuItem* i) { return !i->GetAction(); });
    P.Bool("RadioItem", &TMenuItem::GetRadioItem, &TMenuItem::SetRadioItem, false);
    P.Int("ShortCut", &TMenuItem::GetShortCut, &TMenuItem::SetShortCut, 0)
        .Stored([](TMenuItem* i) { return !i->GetAction(); });
    P.Bool("Visible", &TMenuItem::GetVisible, &TMenuItem::SetVisible, true)
        .Stored([](TMenuItem* i) { return !i->GetAction(); });
    P.Event("OnClick", &TMenuItem::GetOnClick, &TMenuItem::SetOnClick);
}

QX_PUBLISHED(TMenu, TComponent) {
    P.Component<TCustomImageList>("Images", &TMenu::GetImages, &TMenu::SetImages);
}
QX_PUBLISHED(TMainMenu, TMenu) {}

QX_PUBLISHED(TPopupMenu, TMenu) {
    P.Enum("Alignment", kPopupAlignNames, &TPopupMenu::GetAlignment, &TPopupMenu::SetAlignment, paLeft);
    P.Bool("AutoPopup", &TPopupMenu::GetAutoPopup, &TPopupMenu::SetAutoPopup, true);
    P.Event("OnPopup", &TPopupMenu::GetOnPopup, &TPopupMenu::SetOnPopup);
}
