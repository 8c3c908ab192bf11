// The group bar demonstration program's main form: the bar on the left and
// controls that try its features.
#pragma once

#include "graphics/imagelist.h"
#include "qxbar.h"
#include "stdctrls/actions.h"
#include "stdctrls/dialogs.h"
#include "stdctrls/extctrls.h"
#include "stdctrls/filectrl.h"
#include "stdctrls/menus.h"
#include "stdctrls/spin.h"
#include "stdctrls/stdctrls.h"
#include "windows/forms.h"

class TMainForm : public TForm {
    QX_CLASS(TMainForm)
public:
    explicit TMainForm(TComponent* AOwner);

    TQXBar* Bar = nullptr;
    TSplitter* Splitter = nullptr;
    TPanel* InfoPanel = nullptr;
    TLabel* InfoLabel = nullptr;
    TGroupBox* AppearanceGroupBox = nullptr;
    TCheckBox* FlatBorderCheckBox = nullptr;
    TComboBox* AnimationComboBox = nullptr;
    TSpinEdit* CaptionHeightSpinEdit = nullptr;
    TSpinEdit* AnimationSpeedSpinEdit = nullptr;
    TCheckBox* RTLCheckBox = nullptr;
    TCheckBox* CustomDrawCheckBox = nullptr;
    TGroupBox* DragAndDropGroupBox = nullptr;
    TDriveComboBox* DriveComboBox = nullptr;
    TDirectoryListBox* DirectoryListBox = nullptr;
    TRadioGroup* AlignmentRadioGroup = nullptr;
    TImageList* LargeImageList = nullptr;
    TImageList* SmallImageList = nullptr;
    TImageList* CaptionImageList = nullptr;
    TColorDialog* ColorDialog = nullptr;
    TOpenPictureDialog* OpenPictureDialog = nullptr;
    TPopupMenu* BarPopupMenu = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* BackgroundItem = nullptr;
    TActionList* MainActionList = nullptr;
    TAction* LargeIconsAction = nullptr;
    TAction* SmallIconsAction = nullptr;
    TAction* AddGroupAction = nullptr;
    TAction* RemoveGroupAction = nullptr;
    TAction* RenameGroupAction = nullptr;
    TAction* RenameItemAction = nullptr;
    TAction* RemoveItemAction = nullptr;
    TAction* CaptionColorAction = nullptr;
    TAction* GroupColorAction = nullptr;
    TAction* GroupGradientAction = nullptr;
    TAction* GroupBitmapAction = nullptr;

    void FormCreate(TObject* Sender);
    void AnimationComboBoxChange(TObject* Sender);
    void CaptionHeightSpinEditChange(TObject* Sender);
    void AnimationSpeedSpinEditChange(TObject* Sender);
    void FlatBorderCheckBoxClick(TObject* Sender);
    void RTLCheckBoxClick(TObject* Sender);
    void CustomDrawCheckBoxClick(TObject* Sender);
    void AlignmentRadioGroupClick(TObject* Sender);
    void BarItemClick(TObject* Sender, TQXBarItem* Item);
    void BarDrawGroupCaption(TObject* Sender, TCanvas* Canvas, TQXBarGroup* Group, const TRect& CaptionRect,
                             TQXBGroupState State);
    void DirectoryListBoxStartDrag(TObject* Sender, TDragObject*& DragObject);

    void LargeIconsActionUpdate(TObject* Sender);
    void LargeIconsActionExecute(TObject* Sender);
    void SmallIconsActionUpdate(TObject* Sender);
    void SmallIconsActionExecute(TObject* Sender);
    void AddGroupActionUpdate(TObject* Sender);
    void AddGroupActionExecute(TObject* Sender);
    void RemoveGroupActionUpdate(TObject* Sender);
    void RemoveGroupActionExecute(TObject* Sender);
    void RenameGroupActionExecute(TObject* Sender);
    void RenameItemActionUpdate(TObject* Sender);
    void RenameItemActionExecute(TObject* Sender);
    void RemoveItemActionExecute(TObject* Sender);
    void GroupBackActionUpdate(TObject* Sender);
    void CaptionColorActionExecute(TObject* Sender);
    void GroupColorActionExecute(TObject* Sender);
    void GroupGradientActionExecute(TObject* Sender);
    void GroupBitmapActionExecute(TObject* Sender);

    void BarPopupMenuPopup(TObject* Sender);
    // What the end-to-end tests read back through the test hook.
    void DescribeState(std::vector<std::string>& Lines);
    void BarItemDeletion(TObject* Sender, TQXBarItem* Item);
    void BarGroupDeletion(TObject* Sender, TQXBarGroup* Group);

private:
    // The group the menu works on: the caption under the pointer, else the open group.
    TQXBarGroup* MenuGroup();
    // The group entries show when no item is under the pointer and a group is open.
    bool GroupEntriesShown();
    // What was under the pointer when the menu opened: the menu's commands run
    // after it closed, when the pointer may be anywhere.
    TQXBarItem* FMenuItem = nullptr;
    TQXBarGroup* FMenuCaption = nullptr;
};
