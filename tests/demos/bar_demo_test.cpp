// The group bar demonstration program's main form, created headless.
#include "MainFormUnit.h"
#include "controltest.h"
#include "headless.h"
#include "testsupport.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <filesystem>

namespace {
using V = std::vector<std::string>;

// Headless is declared before Form, so the dialogs are already replaced when the form is created
// and stay so until it is gone. Each test builds its own Demo and starts from the form's initial
// state.
struct Demo {
    THeadlessDialogs Headless;
    TOwned<TMainForm> Form;
    Demo() {
        Form.reset(CreateForm<TMainForm>(nullptr));
        Form->Show();
        Form->Bar->SetAnimationStyle(asNone);  // switch groups at once
    }
    // The hook set in RightClick refers to local variables of that call, so it is cleared before
    // the form is torn down.
    ~Demo() {
        TPopupMenu::SetPopupHook(nullptr);
        Form.reset();
    }
    TQXBar* Bar() const { return Form->Bar; }
    // A right click at a point of the bar; returns the menu entries shown and
    // clicks the one named Choose (if any).
    // As a real menu does, the open menu takes the pointer away from the bar
    // before the chosen entry runs. With MoveFirst false the press comes
    // without a move to it, as right after another menu closed.
    V RightClick(int X, int Y, const std::string& Choose = "", bool MoveFirst = true) {
        V shown;
        // The hook receives the entries and its return value stands for the user's choice, with
        // null for none. Everything happens inside the mouse calls below, so shown is complete
        // when they return; it stays empty if no menu came up.
        TPopupMenu::SetPopupHook([&](TPopupMenu*, const std::vector<TMenuItem*>& items) -> TMenuItem* {
            TMenuItem* chosen = nullptr;
            // Separators are recorded too, with the caption "-". The loop does not stop at a
            // match, so of several entries with the same caption the last would be chosen.
            for (TMenuItem* i : items) {
                shown.push_back(i->GetCaption());
                if (i->GetCaption() == Choose) chosen = i;
            }
            InputMouseLeave(Bar());
            return chosen;
        });
        if (MoveFirst) InputMouseMove(Bar(), X, Y);
        InputMouseDown(Bar(), X, Y, mbRight);
        InputMouseUp(Bar(), X, Y, mbRight);
        // The lambda holds references to shown and Choose, which end with this call, so it must
        // not stay installed.
        TPopupMenu::SetPopupHook(nullptr);
        return shown;
    }
    TPoint ItemCentre(int Index) {
        // Index counts within the group that is open now, and the point is the middle of the
        // item's image. Take it again after items are added or removed, since the positions shift.
        TRect r = Bar()->GetVisibleGroupObject()->GetItems()->GetItem(Index)->GetImageRect();
        return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
};

// Clicking the native Qt check box flips its state and sends its signals as a user's click would,
// so the form's own handlers run. The cast is unchecked and needs a control backed by a QCheckBox.
void Toggle(TCheckBox* c) { static_cast<QCheckBox*>(c->NativeWidget())->click(); }
}  // namespace

TEST(BarDemo, InitialGroupsAndItemsComeFromTheFormFile) {
    Demo d;
    TQXBarGroups* groups = d.Bar()->GetGroups();
    // A wrong count ends the test here, before the groups are fetched by index.
    ASSERT_EQ(groups->GetCount(), 2);
    EXPECT_EQ(groups->GetGroup(0)->GetCaption(), "Demo shortcuts");
    EXPECT_EQ(groups->GetGroup(1)->GetCaption(), "My Shortcuts");
    struct Item {
        const char* caption;
        int image;
    } expected[] = {{"Demo Today", 0}, {"Inbox", 1}, {"Calendar", 4}, {"Contacts", 2}, {"Tasks", 6},
                    {"Deleted items", 7}};
    TQXBarItems* items = groups->GetGroup(0)->GetItems();
    ASSERT_EQ(items->GetCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(items->GetItem(i)->GetCaption(), expected[i].caption);
        EXPECT_EQ(items->GetItem(i)->GetImageIndex(), expected[i].image);
        // The picture under the pointer is expected to be the same as the normal one.
        EXPECT_EQ(items->GetItem(i)->GetOverImageIndex(), expected[i].image);
    }
    EXPECT_EQ(groups->GetGroup(1)->GetItems()->GetItem(0)->GetCaption(), "My documents");
    EXPECT_EQ(groups->GetGroup(1)->GetItems()->GetItem(0)->GetImageIndex(), 3);
    EXPECT_EQ(d.Bar()->GetVisibleGroup(), 0);
    EXPECT_EQ(d.Form->LargeImageList->GetCount(), 8);
    EXPECT_EQ(d.Form->SmallImageList->GetCount(), 8);
    EXPECT_EQ(d.Form->CaptionImageList->GetCount(), 3);
    EXPECT_EQ(d.Form->AnimationComboBox->GetItemIndex(), 2);
    EXPECT_EQ(d.Form->CaptionHeightSpinEdit->GetValue(), 20);
    EXPECT_EQ(d.Form->AnimationSpeedSpinEdit->GetValue(), 30);
    EXPECT_EQ(d.Form->GetCaption(), "QXBar component demo");
}

TEST(BarDemo, PopupMenuShowsItemEntriesOverAnItemAndGroupEntriesElsewhere) {
    Demo d;
    TPoint item = d.ItemCentre(1);
    EXPECT_EQ(d.RightClick(item.X, item.Y), (V{"Rename Item", "Remove Item"}));
    TRect client = d.Bar()->GetVisibleGroupObject()->GetClientRect();
    // The point lies just inside the lower left corner of the open group, clear of its items, so
    // the group's entries are expected.
    V elsewhere = d.RightClick(client.Left + 2, client.Bottom - 3);
    EXPECT_EQ(elsewhere, (V{"Large Icons", "Small Icons", "-", "Add new group", "Remove group", "Rename Group", "-",
                            "Caption Color", "Background", "Single color...", "Gradient...", "Bitmap..."}));
}

TEST(BarDemo, MenuCommandsActOnWhatWasUnderThePointerAtTheRightClick) {
    Demo d;
    TQXBarItems* items = d.Bar()->GetVisibleGroupObject()->GetItems();
    TQXBarItem* inbox = items->GetItem(1);
    TPoint at = d.ItemCentre(1);
    d.RightClick(at.X, at.Y, "Rename Item");
    EXPECT_EQ(d.Bar()->GetEditedItem(), inbox);
    // The editor opened by the rename is closed before the next click, so each command starts
    // without one.
    d.Bar()->HideEditor(false);
    d.RightClick(at.X, at.Y, "Remove Item");
    EXPECT_EQ(items->GetCount(), 5);
    // After the removal inbox serves only as a value to search for; the item behind it must not be
    // used any more.
    EXPECT_EQ(items->IndexOf(inbox), -1);

    // The caption of a group that is not open.
    TQXBarGroup* closed = d.Bar()->GetGroups()->GetGroup(1);
    TRect caption = closed->GetCaptionRect();
    d.RightClick(caption.Left + 5, caption.Top + 5, "Rename Group");
    EXPECT_EQ(d.Bar()->GetEditedGroup(), closed);
    d.Bar()->HideEditor(false);
    // The answer is queued before the click, because the colour dialog comes up while RightClick
    // is still running.
    TDialogAnswers::PushColor(clRed);
    d.RightClick(caption.Left + 5, caption.Top + 5, "Caption Color");
    EXPECT_EQ(closed->GetCaptionColor(), clRed);
    // The open group keeps its colour, which shows that the command used the caption that was
    // clicked and not the visible group.
    EXPECT_NE(d.Bar()->GetVisibleGroupObject()->GetCaptionColor(), clRed);

    // Right after a menu closed, a right click on an item without a move
    // still shows the item entries.
    TPoint tasks = d.ItemCentre(3);
    EXPECT_EQ(d.RightClick(tasks.X, tasks.Y, "", false), (V{"Rename Item", "Remove Item"}));
}

TEST(BarDemo, RemoveGroupRemovesTheCaptionUnderThePointerAfterYes) {
    Demo d;
    // The rectangle belongs to the closed group. Removing the open group instead would leave "My
    // Shortcuts" behind and fail the caption check.
    TRect second = d.Bar()->GetGroups()->GetGroup(1)->GetCaptionRect();
    TDialogAnswers::PushResult(mrYes);
    d.RightClick(second.Left + 5, second.Top + 5, "Remove group");
    ASSERT_EQ(d.Bar()->GetGroups()->GetCount(), 1);
    EXPECT_EQ(d.Bar()->GetGroups()->GetGroup(0)->GetCaption(), "Demo shortcuts");  // not the open one
    auto& log = TDialogAnswers::Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().Text, "Are you sure you want to remove the \"My Shortcuts\" group?");
    EXPECT_EQ(log.back().DlgType, mtConfirmation);
    // A No keeps the group.
    TRect first = d.Bar()->GetGroups()->GetGroup(0)->GetCaptionRect();
    TDialogAnswers::PushResult(mrNo);
    d.RightClick(first.Left + 5, first.Top + 5, "Remove group");
    EXPECT_EQ(d.Bar()->GetGroups()->GetCount(), 1);
}

TEST(BarDemo, HorizontalAlignmentMakesAStripAcrossTheTop) {
    Demo d;
    d.Form->AlignmentRadioGroup->SetItemIndex(1);
    EXPECT_EQ(d.Bar()->GetAlignment(), baHorizontal);
    EXPECT_EQ(d.Bar()->GetAlign(), alTop);
    EXPECT_EQ(d.Bar()->GetHeight(), 90);
    EXPECT_EQ(d.Bar()->GetWidth(), d.Form->GetClientWidth());
    EXPECT_EQ(d.Form->Splitter->GetAlign(), alTop);
    // The strip is 90 high and the splitter 4, so the splitter starts at 90 and the panel at 94.
    // Turned back to vertical, the same two numbers apply from the left edge.
    EXPECT_EQ(d.Form->Splitter->GetTop(), 90);
    EXPECT_EQ(d.Form->Splitter->GetHeight(), 4);
    // The options panel takes the room under the strip.
    const int below = 90 + 4;
    EXPECT_EQ(d.Form->InfoPanel->GetBoundsRect(),
              TRect(0, below, d.Form->GetClientWidth(), d.Form->GetClientHeight()));
    // Custom caption drawing is offered only in the vertical layout, so the box is disabled here
    // and enabled again after the switch back.
    EXPECT_FALSE(d.Form->CustomDrawCheckBox->GetEnabled());
    EXPECT_FALSE(d.Bar()->GetCustomDrawGroupCaption());
    d.Form->AlignmentRadioGroup->SetItemIndex(0);
    EXPECT_EQ(d.Bar()->GetAlignment(), baVertical);
    EXPECT_EQ(d.Bar()->GetAlign(), alLeft);
    EXPECT_EQ(d.Bar()->GetWidth(), 90);
    EXPECT_EQ(d.Form->Splitter->GetLeft(), 90);
    EXPECT_EQ(d.Form->Splitter->GetWidth(), 4);
    EXPECT_EQ(d.Form->InfoPanel->GetBoundsRect(),
              TRect(94, 0, d.Form->GetClientWidth(), d.Form->GetClientHeight()));
    EXPECT_TRUE(d.Form->CustomDrawCheckBox->GetEnabled());
}

TEST(BarDemo, CustomDrawingMakesCaptions31PixelsHighAndDrawsThePieces) {
    Demo d;
    Toggle(d.Form->CustomDrawCheckBox);
    EXPECT_TRUE(d.Bar()->GetCustomDrawGroupCaption());
    EXPECT_EQ(d.Bar()->GetGroupCaptionHeight(), 31);
    auto bmp = Grab(d.Bar());
    SavePng(bmp.get(), "bar_demo_custom_captions");
    // The colour marker in the left piece shows the caption colour.
    TRect cap = d.Bar()->GetGroups()->GetGroup(0)->GetCaptionRect();
    // clBtnFace is a system colour, while GetPixel gives a plain RGB value, so it is converted
    // before the comparison.
    EXPECT_EQ(bmp->GetPixel(cap.Left + 15, cap.Top + 16), ColorToRGB(clBtnFace));
    Toggle(d.Form->CustomDrawCheckBox);
    EXPECT_EQ(d.Bar()->GetGroupCaptionHeight(), 31);  // unchecking keeps the height
}

TEST(BarDemo, DraggingADirectoryTwiceMakesTwoShortcuts) {
    Demo d;
    TempDir dir;
    std::filesystem::create_directory(dir.File("Projects"));
    TDirectoryListBox* list = d.Form->DirectoryListBox;
    list->SetDirectory(dir.Path());
    int index = -1;
    // The position of the new directory in the list is not assumed; it is searched for, and the
    // assertion below stops the test if it is not listed.
    for (int i = 0; i < list->GetItems()->Count(); ++i)
        if ((*list->GetItems())[i] == "Projects") index = i;
    ASSERT_GE(index, 0);
    TQXBarItems* items = d.Bar()->GetVisibleGroupObject()->GetItems();
    int before = items->GetCount();
    for (int round = 0; round < 2; ++round) {
        // A drag is a press, a move of 20 pixels with the left button held, moves over the target
        // and a release. Both rounds drag the same entry.
        TRect r = list->ItemRect(index);
        InputMouseDown(list, 10, r.Top + 4);
        InputMouseMove(list, 30, r.Top + 4, {ssLeft});  // past the drag threshold
        TRect client = d.Bar()->GetVisibleGroupObject()->GetClientRect();
        TPoint drop(client.Left + 10, client.Top + 14);  // before the first item
        // All mouse input goes to the list, where the drag began, so the drop point is converted
        // from the bar to the screen and then to the list. The result may lie outside the list's
        // own area.
        TPoint p = list->ScreenToClient(d.Bar()->ClientToScreen(drop));
        InputMouseMove(list, p.X, p.Y, {ssLeft});
        InputMouseMove(list, p.X, p.Y + 1, {ssLeft});
        InputMouseUp(list, p.X, p.Y + 1);
    }
    // Both drops land before the first item, so the second shortcut pushes the first to index 1,
    // and a directory that already has a shortcut gets another.
    ASSERT_EQ(items->GetCount(), before + 2);
    EXPECT_EQ(items->GetItem(0)->GetCaption(), "Projects");
    EXPECT_EQ(items->GetItem(1)->GetCaption(), "Projects");
    EXPECT_EQ(items->GetItem(0)->GetImageIndex(), 3);
    EXPECT_EQ(items->GetItem(0)->GetOverImageIndex(), 3);
}

TEST(BarDemo, ClickingAnItemNamesItAndItsGroup) {
    Demo d;
    TPoint p = d.ItemCentre(1);
    InputMouseMove(d.Bar(), p.X, p.Y);
    InputMouseDown(d.Bar(), p.X, p.Y);
    InputMouseUp(d.Bar(), p.X, p.Y);
    auto& log = TDialogAnswers::Log();
    // Exactly one message is expected, so the move and the press must not bring up one of their
    // own.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Text, "You clicked on the item \"Inbox\" in the group \"Demo shortcuts\"!");
    EXPECT_EQ(log[0].DlgType, mtInformation);
    EXPECT_TRUE(log[0].Buttons.Contains(mbOK));
}

TEST(BarDemo, GradientAskingForTwoColours) {
    Demo d;
    // The answers are queued in the order the dialogs come up: a message, a colour, a second
    // message, a second colour. Swapping the colours would swap the ends of the gradient.
    TDialogAnswers::PushResult(mrOk);
    TDialogAnswers::PushColor(clRed);
    TDialogAnswers::PushResult(mrOk);
    TDialogAnswers::PushColor(clBlue);
    TRect client = d.Bar()->GetVisibleGroupObject()->GetClientRect();
    d.RightClick(client.Left + 2, client.Bottom - 3, "Gradient...");
    TQXBarGroup* g = d.Bar()->GetVisibleGroupObject();
    EXPECT_EQ(g->GetStyle(), gbGradient);
    EXPECT_EQ(g->GetStartColor(), clRed);
    EXPECT_EQ(g->GetEndColor(), clBlue);
    auto& log = TDialogAnswers::Log();
    // The log also holds the colour dialogs, so the second message is entry 2, not entry 1.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0].Text, "Please select first color");
    EXPECT_EQ(log[2].Text, "Please select second color");
}

TEST(BarDemo, ADirectoryDroppedElsewhereMakesNothing) {
    Demo d;
    TDirectoryListBox* list = d.Form->DirectoryListBox;
    TQXBarItems* items = d.Bar()->GetVisibleGroupObject()->GetItems();
    int before = items->GetCount();
    TRect r = list->ItemRect(0);
    InputMouseDown(list, 10, r.Top + 4);
    InputMouseMove(list, 30, r.Top + 4, {ssLeft});
    // The target is a label on the form and not the bar, so the drag starts as usual but ends
    // where no shortcut can be made.
    TPoint p = list->ScreenToClient(d.Form->InfoLabel->ClientToScreen(TPoint(5, 5)));
    InputMouseMove(list, p.X, p.Y, {ssLeft});
    InputMouseUp(list, p.X, p.Y);  // the carried item goes with the drag
    EXPECT_EQ(items->GetCount(), before);
}
