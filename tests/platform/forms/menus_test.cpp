// Popup menus with actions: update handlers decide what shows before the
// menu opens; a right click opens a control's menu; a chosen item runs its
// action.
#include "controltest.h"
#include "filer/filer.h"
#include "stdctrls/actions.h"
#include "stdctrls/menus.h"
#include "stdctrls/stdctrls.h"

#include <gtest/gtest.h>

namespace {
using V = std::vector<std::string>;

// The form the menu, action and toolbar tests share. The constructor ties the names used in kForm
// to fields and handlers, so a name changed in one place must change in the other. The pointers
// are null until ReadFormText has run, and Log keeps the order in which handlers fired.
class TMenuForm : public TForm {
public:
    explicit TMenuForm(TComponent* AOwner) : TForm(AOwner) {
        BindField("Box", Box);
        BindField("Menu", Menu);
        BindField("OpenAction", OpenAction);
        BindField("BigAction", BigAction);
        BindMethod("OpenExecute", &TMenuForm::OpenExecute);
        BindMethod("OpenUpdate", &TMenuForm::OpenUpdate);
        BindMethod("BigUpdate", &TMenuForm::BigUpdate);
        BindMethod("MenuPopup", &TMenuForm::MenuPopup);
    }
    TListBox* Box = nullptr;
    TPopupMenu* Menu = nullptr;
    TAction* OpenAction = nullptr;
    TAction* BigAction = nullptr;
    bool CanOpen = true;
    bool Big = false;
    V Log;
    void OpenExecute(TObject*) { Log.push_back("open"); }
    // The handler changes only the action. The menu item linked to it through its Action property
    // follows, which is why hiding or checking the action is enough to change the menu.
    void OpenUpdate(TObject*) { OpenAction->SetVisible(CanOpen); }
    void BigUpdate(TObject*) { BigAction->SetChecked(Big); }
    void MenuPopup(TObject*) { Log.push_back("popup"); }
};

// Box names Menu as its popup menu before Menu has been read, so that reference can only be
// settled once the later object exists. The items come after the actions they link to and carry no
// caption of their own where an action supplies it.
const char* kForm = R"(object MenuForm: TMenuForm
  Width = 300
  Height = 200
  object Box: TListBox
    Left = 10
    Top = 10
    Width = 100
    Height = 100
    PopupMenu = Menu
  end
  object Actions: TActionList
    object OpenAction: TAction
      Category = 'Items'
      Caption = 'Open'
      OnExecute = OpenExecute
      OnUpdate = OpenUpdate
    end
    object BigAction: TAction
      Category = 'Groups'
      Caption = 'Large Icons'
      OnUpdate = BigUpdate
    end
  end
  object Menu: TPopupMenu
    OnPopup = MenuPopup
    object OpenItem: TMenuItem
      Action = OpenAction
    end
    object Line: TMenuItem
      Caption = '-'
    end
    object BigItem: TMenuItem
      Action = BigAction
    end
    object More: TMenuItem
      Caption = 'More'
      object Sub: TMenuItem
        Caption = 'Sub item'
      end
    end
  end
end
)";

// Adds " [x]" to a checked item, so that one comparison of strings covers which items show, their
// order and their check marks.
std::vector<std::string> Captions(const std::vector<TMenuItem*>& items) {
    std::vector<std::string> r;
    for (TMenuItem* i : items) r.push_back(i->GetCaption() + (i->GetChecked() ? " [x]" : ""));
    return r;
}
}  // namespace

TEST(PopupMenu, UpdateHandlersDecideWhatShowsBeforeItOpens) {
    TOwned<TMenuForm> f(new TMenuForm(nullptr));
    f->ReadFormText(kForm);
    f->Show();
    std::vector<std::string> shown;
    // The hook stands in for the menu on screen: it receives the items about to show and returns
    // the chosen one, or null when nothing is chosen.
    TPopupMenu::SetPopupHook([&](TPopupMenu*, const std::vector<TMenuItem*>& items) -> TMenuItem* {
        shown = Captions(items);
        return nullptr;
    });
    // Only the form's flag is set here. The action gets its check mark when the opening menu runs
    // BigUpdate, so "[x]" below proves that the update handlers ran first.
    f->Big = true;
    InputMouseDown(f->Box, 5, 5, mbRight);
    InputMouseUp(f->Box, 5, 5, mbRight);  // a right click opens the control's menu
    // The hook sees a flat list: a submenu's items follow their parent, so "Sub item" comes right
    // after "More".
    EXPECT_EQ(shown, (V{"Open", "-", "Large Icons [x]", "More", "Sub item"}));
    EXPECT_EQ(f->Log, (V{"popup"}));
    // Hiding the first item also drops the separator that would lead.
    f->CanOpen = false;
    f->Big = false;
    f->Menu->Popup(0, 0);
    EXPECT_EQ(shown, (V{"Large Icons", "More", "Sub item"}));
    // The hook is static and outlives the test, while its lambda refers to the local list above.
    // It has to be cleared before that list goes away.
    TPopupMenu::SetPopupHook(nullptr);
}

TEST(PopupMenu, ChosenItemRunsItsAction) {
    TOwned<TMenuForm> f(new TMenuForm(nullptr));
    f->ReadFormText(kForm);
    // CanOpen starts true, so the first item shown is "Open", and returning it counts as the
    // user's choice. OnPopup fires before the chosen action, which gives the log its order
    // "popup", "open".
    TPopupMenu::SetPopupHook([](TPopupMenu*, const std::vector<TMenuItem*>& items) { return items[0]; });
    f->Menu->Popup(10, 10);
    EXPECT_EQ(f->Log, (V{"popup", "open"}));
    TPopupMenu::SetPopupHook(nullptr);
}

TEST(Actions, LinkedItemsFollowTheActionAndIdleUpdatesRun) {
    TOwned<TMenuForm> f(new TMenuForm(nullptr));
    f->ReadFormText(kForm);
    // The index counts separators too: 0 is Open, 1 is the line and 2 is the item linked to
    // BigAction.
    TMenuItem* big = f->Menu->GetItems()->Items(2);
    EXPECT_EQ(big->GetCaption(), "Large Icons");
    f->BigAction->SetCaption("Big");
    EXPECT_EQ(big->GetCaption(), "Big");
    f->Big = true;
    // No menu is opened here. Idle itself runs the update handlers, so BigUpdate copies the flag
    // to the action and the linked item takes it from there.
    Application->Idle();
    EXPECT_TRUE(f->BigAction->GetChecked());
    EXPECT_TRUE(big->GetChecked());
    EXPECT_EQ(f->OpenAction->GetActionList()->ActionCount(), 2);
    EXPECT_EQ(f->BigAction->GetCategory(), "Groups");
}

TEST(ShortCuts, TextRoundTrip) {
    struct Case {
        TShortCut sc;
        const char* text;
    } cases[] = {{TShortCut('S') | scCtrl, "Ctrl+S"}, {TShortCut(VK_F2) | scShift, "Shift+F2"}, {VK_DELETE, "Del"},
                 {0, ""}};
    // Each row is checked in both directions, so a key name that is written one way and read
    // another would fail here.
    for (const auto& c : cases) {
        EXPECT_EQ(ShortCutToText(c.sc), c.text);
        EXPECT_EQ(TextToShortCut(c.text), c.sc);
    }
}

#include "graphics/imagelist.h"
#include "stdctrls/toolbar.h"

TEST(ToolBar, ButtonsFollowTheirActionsAndLineUp) {
    TOwned<TMenuForm> f(new TMenuForm(nullptr));
    f->ReadFormText(kForm);
    f->Show();
    auto* bar = new TToolBar(f.get());
    bar->SetParent(f.get());
    bar->SetFlat(true);
    auto* open = new TToolButton(f.get());
    open->SetParent(bar);
    // The left positions 0, 30 and 60 only settle the order of the buttons. The bar then closes
    // the gaps: the first button ends at 23, the separator takes 7, and the last button starts at
    // 30.
    open->SetLeft(0);
    auto* sep = new TToolButton(f.get());
    sep->SetParent(bar);
    sep->SetLeft(30);
    sep->SetStyle(tbsSeparator);
    auto* big = new TToolButton(f.get());
    big->SetParent(bar);
    big->SetLeft(60);
    big->SetStyle(tbsCheck);
    // Set before the button is linked, so the button has to copy the image index when it receives
    // the action, not just on later changes.
    f->OpenAction->SetImageIndex(2);
    open->SetAction(f->OpenAction);
    big->SetAction(f->BigAction);
    EXPECT_EQ(open->GetImageIndex(), 2);
    EXPECT_EQ(open->GetCaption(), "Open");
    EXPECT_EQ(sep->GetLeft(), 23);
    EXPECT_EQ(big->GetLeft(), 23 + 7);
    InputMouseDown(open, 5, 5);
    InputMouseUp(open, 5, 5);
    // The toolbar button runs the action's OnExecute directly; no menu is involved, so there is no
    // "popup" entry.
    EXPECT_EQ(f->Log, (V{"open"}));
    f->Big = true;
    Application->Idle();
    // A checked action shows on a tool button as the pressed state, again set by way of the idle
    // update.
    EXPECT_TRUE(big->GetDown());
    f->OpenAction->SetEnabled(false);
    EXPECT_FALSE(open->GetEnabled());
    FreeObject(f->OpenAction);  // the button lets go of a vanished action
    EXPECT_EQ(open->GetAction(), nullptr);
}

#include <QMenuBar>

namespace {
// A form with a main menu and an edit at the client area's top left corner. Opened counts how
// often the menu item's handler ran, whether by mouse or by shortcut.
class TMainMenuForm : public TForm {
public:
    explicit TMainMenuForm(TComponent* AOwner) : TForm(AOwner) {
        BindField("MainMenu1", MainMenu1);
        BindField("Edit", Edit);
        BindMethod("OpenClick", &TMainMenuForm::OpenClick);
    }
    TMainMenu* MainMenu1 = nullptr;
    TEdit* Edit = nullptr;
    int Opened = 0;
    void OpenClick(TObject*) { ++Opened; }
};

const char* kMainMenuForm = R"(object MainMenuForm: TMainMenuForm
  Width = 300
  Height = 200
  Menu = MainMenu1
  object Edit: TEdit
    Left = 0
    Top = 0
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object Open1: TMenuItem
        Caption = '&Open...'
        ShortCut = 16463
        OnClick = OpenClick
      end
    end
  end
end
)";
}  // namespace

TEST(MainMenu, SitsAboveTheClientAreaAndAnswersShortcuts) {
    TOwned<TMainMenuForm> f(new TMainMenuForm(nullptr));
    f->ReadFormText(kMainMenuForm);
    f->Show();
    // Ties the number in the form text to its keys: 16384 for Ctrl plus 79, the code of the letter
    // O.
    EXPECT_EQ(TextToShortCut("Ctrl+O"), 16463);
    auto* widget = static_cast<QWidget*>(f->NativeWidget());
    auto* bar = widget->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // Only the top-level item sits on the bar; Open1 belongs to the submenu of File1.
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text(), "&File");
    int menu = f->MenuHeight();
    EXPECT_GE(menu, 19);
    TRect frame = f->FrameMetrics();
    // The form's height of 200 is its outer height, so frame and menu both come off the client
    // area.
    EXPECT_EQ(f->GetClientHeight(), 200 - frame.Top - frame.Bottom - menu);
    // Client coordinates start below the menu. The edit sits at (0, 0) in the form, so it must map
    // to the same screen row as the form's own origin.
    EXPECT_EQ(f->ClientToScreen(TPoint(0, 0)).Y, f->GetTop() + frame.Top + menu);
    EXPECT_EQ(f->Edit->ClientToScreen(TPoint(0, 0)).Y, f->GetTop() + frame.Top + menu);
    f->Edit->SetFocus();
    // The key goes to the focused edit, not to the form, so the shortcut has to be found from a
    // child control.
    InputKey(f->Edit, 'O', {ssCtrl});
    EXPECT_EQ(f->Opened, 1);
    // Taking the menu away must also remove the native bar, or the client area would still be
    // reduced by it.
    f->SetMenu(nullptr);
    EXPECT_EQ(f->MenuHeight(), 0);
    EXPECT_EQ(widget->findChild<QMenuBar*>(), nullptr);
}
