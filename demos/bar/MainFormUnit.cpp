/*
 * Ties component and handler names to the form's members, then lets the controls change one bar
 * while it runs. The option controls push their values straight into the bar. The popup menu works
 * in stages: opening it records the item and the caption under the pointer, the update handlers
 * use that record and the open group to decide which entries show, and the execute handlers act on
 * the same record. The two deletion handlers clear the record when its target goes away. A
 * separate dump turns the bar's state into text lines.
 */
#include "MainFormUnit.h"

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner) {
    // Each name is a plain string beside the member it fills. The compiler checks the member but
    // not the string, so a component renamed elsewhere has to be renamed here too.
    BindField("Bar", Bar);
    BindField("Splitter", Splitter);
    BindField("InfoPanel", InfoPanel);
    BindField("InfoLabel", InfoLabel);
    BindField("AppearanceGroupBox", AppearanceGroupBox);
    BindField("FlatBorderCheckBox", FlatBorderCheckBox);
    BindField("AnimationComboBox", AnimationComboBox);
    BindField("CaptionHeightSpinEdit", CaptionHeightSpinEdit);
    BindField("AnimationSpeedSpinEdit", AnimationSpeedSpinEdit);
    BindField("RTLCheckBox", RTLCheckBox);
    BindField("CustomDrawCheckBox", CustomDrawCheckBox);
    BindField("DragAndDropGroupBox", DragAndDropGroupBox);
    BindField("DriveComboBox", DriveComboBox);
    BindField("DirectoryListBox", DirectoryListBox);
    BindField("AlignmentRadioGroup", AlignmentRadioGroup);
    BindField("LargeImageList", LargeImageList);
    BindField("SmallImageList", SmallImageList);
    BindField("CaptionImageList", CaptionImageList);
    BindField("ColorDialog", ColorDialog);
    BindField("OpenPictureDialog", OpenPictureDialog);
    BindField("BarPopupMenu", BarPopupMenu);
    BindField("N1", N1);
    BindField("N2", N2);
    BindField("BackgroundItem", BackgroundItem);
    BindField("MainActionList", MainActionList);
    BindField("LargeIconsAction", LargeIconsAction);
    BindField("SmallIconsAction", SmallIconsAction);
    BindField("AddGroupAction", AddGroupAction);
    BindField("RemoveGroupAction", RemoveGroupAction);
    BindField("RenameGroupAction", RenameGroupAction);
    BindField("RenameItemAction", RenameItemAction);
    BindField("RemoveItemAction", RemoveItemAction);
    BindField("CaptionColorAction", CaptionColorAction);
    BindField("GroupColorAction", GroupColorAction);
    BindField("GroupGradientAction", GroupGradientAction);
    BindField("GroupBitmapAction", GroupBitmapAction);

    // Handlers are bound by name in the same way. A new handler needs its declaration in the
    // header, its body below and a line in this list.
    BindMethod("FormCreate", &TMainForm::FormCreate);
    BindMethod("AnimationComboBoxChange", &TMainForm::AnimationComboBoxChange);
    BindMethod("CaptionHeightSpinEditChange", &TMainForm::CaptionHeightSpinEditChange);
    BindMethod("AnimationSpeedSpinEditChange", &TMainForm::AnimationSpeedSpinEditChange);
    BindMethod("FlatBorderCheckBoxClick", &TMainForm::FlatBorderCheckBoxClick);
    BindMethod("RTLCheckBoxClick", &TMainForm::RTLCheckBoxClick);
    BindMethod("CustomDrawCheckBoxClick", &TMainForm::CustomDrawCheckBoxClick);
    BindMethod("AlignmentRadioGroupClick", &TMainForm::AlignmentRadioGroupClick);
    BindMethod("BarItemClick", &TMainForm::BarItemClick);
    BindMethod("BarPopupMenuPopup", &TMainForm::BarPopupMenuPopup);
    BindMethod("BarItemDeletion", &TMainForm::BarItemDeletion);
    BindMethod("BarGroupDeletion", &TMainForm::BarGroupDeletion);
    BindMethod("BarDrawGroupCaption", &TMainForm::BarDrawGroupCaption);
    BindMethod("DirectoryListBoxStartDrag", &TMainForm::DirectoryListBoxStartDrag);
    BindMethod("LargeIconsActionUpdate", &TMainForm::LargeIconsActionUpdate);
    BindMethod("LargeIconsActionExecute", &TMainForm::LargeIconsActionExecute);
    BindMethod("SmallIconsActionUpdate", &TMainForm::SmallIconsActionUpdate);
    BindMethod("SmallIconsActionExecute", &TMainForm::SmallIconsActionExecute);
    BindMethod("AddGroupActionUpdate", &TMainForm::AddGroupActionUpdate);
    BindMethod("AddGroupActionExecute", &TMainForm::AddGroupActionExecute);
    BindMethod("RemoveGroupActionUpdate", &TMainForm::RemoveGroupActionUpdate);
    BindMethod("RemoveGroupActionExecute", &TMainForm::RemoveGroupActionExecute);
    BindMethod("RenameGroupActionExecute", &TMainForm::RenameGroupActionExecute);
    BindMethod("RenameItemActionUpdate", &TMainForm::RenameItemActionUpdate);
    BindMethod("RenameItemActionExecute", &TMainForm::RenameItemActionExecute);
    BindMethod("RemoveItemActionExecute", &TMainForm::RemoveItemActionExecute);
    BindMethod("GroupBackActionUpdate", &TMainForm::GroupBackActionUpdate);
    BindMethod("CaptionColorActionExecute", &TMainForm::CaptionColorActionExecute);
    BindMethod("GroupColorActionExecute", &TMainForm::GroupColorActionExecute);
    BindMethod("GroupGradientActionExecute", &TMainForm::GroupGradientActionExecute);
    BindMethod("GroupBitmapActionExecute", &TMainForm::GroupBitmapActionExecute);
}

// The style and the caption height start from constants, but the speed box takes the bar's present
// value, so the bar remains the source of the starting speed.
void TMainForm::FormCreate(TObject*) {
    AnimationComboBox->SetItemIndex(2);
    CaptionHeightSpinEdit->SetValue(20);
    AnimationSpeedSpinEdit->SetValue(Bar->GetAnimationSpeed());
}

void TMainForm::AnimationComboBoxChange(TObject*) {
    // The list index is cast straight to the enum, so the entries of the combo box must stand in
    // the order of the enum's values.
    Bar->SetAnimationStyle(TQXBAnimationStyle(AnimationComboBox->GetItemIndex()));
}

void TMainForm::CaptionHeightSpinEditChange(TObject*) {
    Bar->SetGroupCaptionHeight(CaptionHeightSpinEdit->GetValue());
}

void TMainForm::AnimationSpeedSpinEditChange(TObject*) {
    Bar->SetAnimationSpeed(AnimationSpeedSpinEdit->GetValue());
}

void TMainForm::FlatBorderCheckBoxClick(TObject*) {
    if (FlatBorderCheckBox->GetChecked()) {
        Bar->SetFlatBorder(true);
    } else {
        // The two directions are not mirror images: switching the flat border off also turns Ctl3D
        // on, while switching it on leaves Ctl3D alone.
        Bar->SetFlatBorder(false);
        Bar->SetCtl3D(true);
    }
}

void TMainForm::RTLCheckBoxClick(TObject*) {
    Bar->SetBiDiMode(RTLCheckBox->GetChecked() ? bdRightToLeft : bdLeftToRight);
}

void TMainForm::CustomDrawCheckBoxClick(TObject*) {
    bool custom = CustomDrawCheckBox->GetChecked();
    Bar->SetCustomDrawGroupCaption(custom);
    // The caption pieces are drawn unscaled, so the captions take the height of the pictures.
    // Unticking the box does not bring the earlier height back.
    if (custom) Bar->SetGroupCaptionHeight(CaptionImageList->GetHeight());
}

// Index 1 means horizontal; any other index, including no selection, takes the vertical branch.
// Each branch places the bar and the splitter so that the bar comes first on the shared edge.
void TMainForm::AlignmentRadioGroupClick(TObject*) {
    if (AlignmentRadioGroup->GetItemIndex() == 1) {
        Bar->SetAlignment(baHorizontal);
        // The splitter goes below the bar: aligned controls stack in the order of their tops.
        Bar->SetTop(0);
        Bar->SetAlign(alTop);
        Bar->SetHeight(90);
        Splitter->SetTop(Bar->GetHeight());
        Splitter->SetAlign(alTop);
        // Both branches drop custom drawing and untick its box, so the box and the bar agree after
        // a change. The box can be ticked only while the bar is vertical.
        Bar->SetCustomDrawGroupCaption(false);
        CustomDrawCheckBox->SetChecked(false);
        CustomDrawCheckBox->SetEnabled(false);
    } else {
        // The splitter moves first, to a left equal to the bar's current width. The bar then goes
        // to left 0, so it sorts before the splitter when both are aligned left.
        Splitter->SetLeft(Bar->GetWidth());
        Splitter->SetAlign(alLeft);
        Bar->SetAlignment(baVertical);
        Bar->SetLeft(0);
        Bar->SetAlign(alLeft);
        Bar->SetWidth(90);
        Bar->SetCustomDrawGroupCaption(false);
        CustomDrawCheckBox->SetChecked(false);
        CustomDrawCheckBox->SetEnabled(true);
    }
}

void TMainForm::BarItemClick(TObject*, TQXBarItem* Item) {
    // An item may have no group; the message then shows an empty group name.
    std::string group = Item->GetGroup() ? Item->GetGroup()->GetCaption() : std::string();
    MessageDlg("You clicked on the item \"" + Item->GetCaption() + "\" in the group \"" + group + "\"!",
               mtInformation, {mbOK}, 0);
}

// Builds a caption from three pictures: 0 is the left end, 1 the repeated middle and 2 the right
// end. The text and the colour marker go on top, so they must come after the pictures. The group
// state is ignored, so a caption looks the same in every state.
void TMainForm::BarDrawGroupCaption(TObject*, TCanvas* Canvas, TQXBarGroup* Group, const TRect& CaptionRect,
                                    TQXBGroupState) {
    const TRect& R = CaptionRect;
    int W = CaptionImageList->GetWidth();
    CaptionImageList->Draw(Canvas, R.Left, R.Top, 0);
    int x = R.Left + W;
    // Steps by one picture width until the right edge is reached, and draws at least one middle.
    // With W 24 and a caption from 0 to 100, middles start at 24, 48, 72 and 96.
    do {
        CaptionImageList->Draw(Canvas, x, R.Top, 1);
        x += W;
    } while (x < R.Right);
    // Placed from the right edge, not from x, so it ends exactly there whatever the width; in the
    // example it starts at 76. It comes last to lie over the middles.
    CaptionImageList->Draw(Canvas, R.Right - W, R.Top, 2);
    Canvas->SetFont(Bar->GetGroupsFont());
    // Without the transparent mode the text would paint a background box over the pictures.
    SetBkMode(Canvas, TRANSPARENT);
    // The offsets suit the caption pictures, not the caption's height. With W 24 and a caption
    // from 0 to 100, the text gets 25 to 80 across and 10 to 24 down.
    TRect text(R.Left + W + 1, R.Top + 10, R.Right - W + 4, R.Top + 24);
    // DT_NOPREFIX keeps an ampersand in a group name as a character, and DT_END_ELLIPSIS shortens
    // a name that is too long for the space between the ends.
    DrawText(Canvas, Group->GetCaption(), text,
             Bar->DrawTextBiDiModeFlags(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS));
    Canvas->GetBrush()->SetColor(Group->GetCaptionColor());
    Canvas->GetBrush()->SetStyle(bsSolid);
    // Fills 8 by 7 pixels, the inside of the well that CaptionPieces in make_icons.cpp draws. Move
    // the two together.
    Canvas->FillRect(TRect(R.Left + 11, R.Top + 13, R.Left + 19, R.Top + 20));
}

// Wraps the selected directory in a new bar item, so that a drag from the list carries something
// the bar understands. Both objects leave through DragObject; the form keeps no pointer to them.
void TMainForm::DirectoryListBoxStartDrag(TObject*, TDragObject*& DragObject) {
    auto* drag = new TQXBarDragItem();
    auto* item = new TQXBarItem();
    int index = DirectoryListBox->GetItemIndex();
    // With nothing selected the item keeps its default caption, as index -1 must not reach the
    // list.
    if (index >= 0) item->SetCaption((*DirectoryListBox->GetItems())[index]);
    // The same picture serves the normal and the hover state. In the icon strips, index 3 is the
    // documents folder.
    item->SetImageIndex(3);
    item->SetOverImageIndex(3);
    drag->Item = item;
    DragObject = drag;
}

void TMainForm::BarPopupMenuPopup(TObject*) {
    // Both values are replaced at each opening. A null FMenuItem is what turns the menu to its
    // group entries.
    FMenuItem = Bar->GetItemUnderCurosr();
    FMenuCaption = Bar->GetGroupUnderCurosr();
}

void TMainForm::BarItemDeletion(TObject*, TQXBarItem* Item) {
    // An item can go while the record still points to it, for example through
    // RemoveItemActionExecute. Clearing it keeps the handlers and DescribeState from using a dead
    // pointer.
    if (Item == FMenuItem) FMenuItem = nullptr;
}

void TMainForm::BarGroupDeletion(TObject*, TQXBarGroup* Group) {
    if (Group == FMenuCaption) FMenuCaption = nullptr;
}

// Still null when no caption was recorded and no group is open, so each caller tests the result.
TQXBarGroup* TMainForm::MenuGroup() { return FMenuCaption ? FMenuCaption : Bar->GetVisibleGroupObject(); }

bool TMainForm::GroupEntriesShown() { return !FMenuItem && Bar->GetVisibleGroupObject(); }

// Besides its own action this handler sets the two separators and the background submenu, so they
// appear and vanish together with the group entries.
void TMainForm::LargeIconsActionUpdate(TObject*) {
    bool shown = GroupEntriesShown();
    LargeIconsAction->SetVisible(shown);
    N1->SetVisible(shown);
    N2->SetVisible(shown);
    BackgroundItem->SetVisible(shown);
    TQXBarGroup* open = Bar->GetVisibleGroupObject();
    LargeIconsAction->SetChecked(open && open->GetImageSize() == isLarge);
}

void TMainForm::LargeIconsActionExecute(TObject*) {
    LargeIconsAction->SetChecked(true);
    SmallIconsAction->SetChecked(false);
    // Works on the open group, not on MenuGroup(), as the check mark set in the update handler
    // also describes the open group.
    if (TQXBarGroup* open = Bar->GetVisibleGroupObject()) open->SetImageSize(isLarge);
}

void TMainForm::SmallIconsActionUpdate(TObject*) {
    SmallIconsAction->SetVisible(GroupEntriesShown());
    TQXBarGroup* open = Bar->GetVisibleGroupObject();
    SmallIconsAction->SetChecked(open && open->GetImageSize() == isSmall);
}

void TMainForm::SmallIconsActionExecute(TObject*) {
    SmallIconsAction->SetChecked(true);
    LargeIconsAction->SetChecked(false);
    if (TQXBarGroup* open = Bar->GetVisibleGroupObject()) open->SetImageSize(isSmall);
}

// Does not ask for an open group, unlike the other group entries: a bar without groups must still
// offer a way to add the first one.
void TMainForm::AddGroupActionUpdate(TObject*) { AddGroupAction->SetVisible(!FMenuItem); }

void TMainForm::AddGroupActionExecute(TObject*) { Bar->EditNewGroup("New group"); }

void TMainForm::RemoveGroupActionUpdate(TObject* Sender) {
    // The action comes from Sender, so one handler can serve several actions. The cast is
    // unchecked: bind it only to events whose sender is a TCustomAction.
    static_cast<TCustomAction*>(Sender)->SetVisible(GroupEntriesShown());
}

void TMainForm::RemoveGroupActionExecute(TObject*) {
    TQXBarGroup* g = MenuGroup();
    if (!g) return;
    if (MessageDlg("Are you sure you want to remove the \"" + g->GetCaption() + "\" group?", mtConfirmation,
                   {mbYes, mbNo}, 0) == mrYes)
        g->Delete();
}

void TMainForm::RenameGroupActionExecute(TObject*) {
    if (TQXBarGroup* g = MenuGroup()) g->Edit();
}

void TMainForm::RenameItemActionUpdate(TObject* Sender) {
    static_cast<TCustomAction*>(Sender)->SetVisible(FMenuItem != nullptr);
}

void TMainForm::RenameItemActionExecute(TObject*) {
    // The test matters because BarItemDeletion may have cleared the record since the menu opened.
    if (FMenuItem) FMenuItem->Edit();
}

void TMainForm::RemoveItemActionExecute(TObject*) {
    if (FMenuItem) FMenuItem->Delete();
}

void TMainForm::GroupBackActionUpdate(TObject* Sender) {
    static_cast<TCustomAction*>(Sender)->SetVisible(GroupEntriesShown());
}

void TMainForm::CaptionColorActionExecute(TObject*) {
    TQXBarGroup* g = MenuGroup();
    if (!g) return;
    ColorDialog->SetColor(g->GetCaptionColor());
    if (ColorDialog->Execute()) g->SetCaptionColor(ColorDialog->GetColor());
}

void TMainForm::GroupColorActionExecute(TObject*) {
    TQXBarGroup* g = MenuGroup();
    if (!g) return;
    ColorDialog->SetColor(g->GetColor());
    if (!ColorDialog->Execute()) return;
    g->SetColor(ColorDialog->GetColor());
    // Without the style change, a group showing a gradient or a bitmap would stay in that style
    // despite its new colour.
    g->SetStyle(gbColor);
}

void TMainForm::GroupGradientActionExecute(TObject*) {
    TQXBarGroup* g = MenuGroup();
    if (!g) return;
    MessageDlg("Please select first color", mtInformation, {mbOK}, 0);
    ColorDialog->SetColor(g->GetStartColor());
    if (!ColorDialog->Execute()) return;
    // One dialog serves both choices, so the first colour must be saved before the dialog is
    // loaded with the second. The group is changed only after both are accepted; cancelling either
    // leaves it as it was.
    TColor start = ColorDialog->GetColor();
    MessageDlg("Please select second color", mtInformation, {mbOK}, 0);
    ColorDialog->SetColor(g->GetEndColor());
    if (!ColorDialog->Execute()) return;
    g->SetStartColor(start);
    g->SetEndColor(ColorDialog->GetColor());
    g->SetStyle(gbGradient);
}

void TMainForm::GroupBitmapActionExecute(TObject*) {
    TQXBarGroup* g = MenuGroup();
    // The order of the tests keeps the file dialog from opening when there is no group to receive
    // the picture.
    if (!g || !OpenPictureDialog->Execute()) return;
    TBitmap picture;
    picture.LoadFromFile(OpenPictureDialog->GetFileName());
    g->SetBitmap(&picture);
    g->SetStyle(gbBitmap);
    Bar->Invalidate();
}

// Appends one line for the bar, one for each group, one for each visible item of the open group
// and a last one for the menu record. Enum values are written as numbers.
void TMainForm::DescribeState(std::vector<std::string>& Lines) {
    auto quoted = [](const std::string& S) { return "\"" + S + "\""; };
    std::string editing = "-";
    if (TQXBarItem* i = Bar->GetEditedItem()) editing = "item " + quoted(i->GetCaption());
    // Comes after the item test, so a group being edited would win if both were reported.
    if (TQXBarGroup* g = Bar->GetEditedGroup()) editing = "group " + quoted(g->GetCaption());
    Lines.push_back("bar alignment=" + std::to_string(Bar->GetAlignment()) +
                    " visiblegroup=" + std::to_string(Bar->GetVisibleGroup()) + " editing=" + editing);
    for (int g = 0; g < Bar->GetGroups()->GetCount(); ++g) {
        TQXBarGroup* group = Bar->GetGroups()->GetGroup(g);
        std::string items;
        for (int i = 0; i < group->GetItems()->GetCount(); ++i)
            items += (i ? "|" : "") + group->GetItems()->GetItem(i)->GetCaption();
        const TRect c = group->GetCaptionRect();
        // The middle of the caption in screen coordinates, a point where a click lands on the
        // group. A caption from 0,0 to 90,20 gives 45,10 before the conversion.
        const TPoint at = Bar->ClientToScreen(TPoint((c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2));
        Lines.push_back("group " + std::to_string(g) + " caption=" + quoted(group->GetCaption()) +
                        " start=" + std::to_string(group->GetStartItem()) +
                        " imagesize=" + std::to_string(group->GetImageSize()) + " items=" + quoted(items) +
                        " at=" + std::to_string(at.X) + "," + std::to_string(at.Y));
    }
    // Where the open group's items show on the screen.
    if (TQXBarGroup* open = Bar->GetVisibleGroupObject())
        for (int i = open->GetStartItem(); i < open->GetItems()->GetCount(); ++i) {
            TQXBarItem* item = open->GetItems()->GetItem(i);
            const TRect r = item->GetImageRect();
            // The list starts at the first scrolled-in item and stops at the first whose picture
            // begins outside the group's area, taking the ones after it to be outside too.
            if (!PtInRect(open->GetClientRect(), TPoint(r.Left, r.Top))) break;
            const TPoint at = Bar->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
            Lines.push_back("item " + quoted(item->GetCaption()) + " at=" + std::to_string(at.X) + "," +
                            std::to_string(at.Y));
        }
    // A dash stands for nothing recorded, which is also what shows after a deletion handler has
    // cleared the pointer.
    Lines.push_back("menu item=" + quoted(FMenuItem ? FMenuItem->GetCaption() : "-") +
                    " caption=" + quoted(FMenuCaption ? FMenuCaption->GetCaption() : "-"));
}
