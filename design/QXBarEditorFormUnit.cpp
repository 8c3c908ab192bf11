/*
 * Runs the modal editor for a bar's groups on a working copy, so the designed bar changes only on
 * Apply or OK. EditQXBarGroups fills the form's own bar from the target, and clicks in that bar
 * choose the CurrentGroup and CurrentItem that SetGroup and SetItem show in the fields. Field
 * changes flow the other way through GroupChange and ItemChange, which the two updating flags hold
 * back while a panel is being filled. Each copy back first closes any in-place caption editor,
 * then goes through ChangeDesignedBar, with the designer's selection released before the groups
 * are replaced.
 */
#include "QXBarEditorFormUnit.h"

#include <charconv>
#include <memory>

namespace {

// Clears a panel's updating flag when its filling ends, also by an exception.
struct TFilling {
    // Held by reference, so the flag has to outlive the guard; both users pass a member of the
    // form. Guards on the same flag must not nest, as the inner one would clear it too early.
    bool& Flag;
    explicit TFilling(bool& F) : Flag(F) { Flag = true; }
    ~TFilling() { Flag = false; }
};

// Setting the text can set off the field's change handler, so callers hold a TFilling on the
// panel's flag first.
void Fill(TEdit* Edit, const std::string& Text) {
    Edit->SetEnabled(true);
    Edit->SetText(Text);
}

void Clear(TEdit* Edit) {
    Edit->SetEnabled(false);
    Edit->SetText("");
}

}  // namespace

// Works by taking the designer off the bar's parent form while Change runs, so that the bar has
// nobody to report to through it. A bar without a parent form is changed directly, and Designer is
// still told.
void ChangeDesignedBar(TQXBar* Bar, IDesigner* Designer, const std::function<void()>& Change) {
    struct TQuiet {
        TCustomForm* Form;
        IDesignerNotify* Saved;
        // Matters when Change throws: the form gets its designer back during unwinding, and
        // Modified is not reached.
        ~TQuiet() {
            if (Form) Form->SetDesigner(Saved);
        }
    } quiet{Bar ? Bar->GetParentForm() : nullptr, nullptr};
    if (quiet.Form) {
        // Saved has to be read before the designer is taken off, or null would be put back at the
        // end.
        quiet.Saved = quiet.Form->GetDesigner();
        quiet.Form->SetDesigner(nullptr);
    }
    Change();
    if (quiet.Form) {
        quiet.Form->SetDesigner(quiet.Saved);
        // The designer is already back, so the destructor is disarmed and does not set it a second
        // time.
        quiet.Form = nullptr;
    }
    if (Designer) Designer->Modified();
}

void ReleaseSelectedGroups(TQXBar* Bar, IDesigner* Designer) {
    if (!Bar || !Designer) return;
    for (TPersistent* selected : Designer->GetSelections()) {
        // The bar being selected itself is no obstacle, since it survives the change.
        if (selected == Bar) continue;
        // An item names its bar directly; groups and lists through their owners.
        auto* item = dynamic_cast<TQXBarItem*>(selected);
        // Climbs from the selected object until it meets Bar or runs out of owners. For an item
        // the walk starts at its bar and so matches at once; a selection belonging to another bar
        // falls through untouched.
        for (TPersistent* p = item ? item->GetBar() : selected->GetOwner(); p; p = p->GetOwner()) {
            if (p != Bar) continue;
            // One hit is enough: selecting the bar replaces the selection being walked, so the
            // method returns instead of going on with the loop.
            Designer->SelectComponent(Bar);
            return;
        }
    }
}

// The whole text must be a number that fits. "-12" gives -12 and "+12" gives 12, while "12a", "
// 7", "+-5", an empty text and the too large "3000000000" all give 0. The result alone cannot tell
// a typed 0 from a rejected text.
int32_t QXBarFieldNumber(const std::string& Text) {
    const char* first = Text.data();
    const char* last = first + Text.size();
    // A plus sign is as decimal as a minus; from_chars takes only the minus.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
    int32_t value = 0;
    auto [end, error] = std::from_chars(first, last, value, 10);
    return error == std::errc() && end == last && first != last ? value : 0;
}

// Registers each control and handler under its name as a string. The compiler checks the member
// but not the string, so a misspelt or half-renamed entry shows up only at run time.
TQXBarEditorForm::TQXBarEditorForm(TComponent* AOwner) : TForm(AOwner) {
    BindField("OKButton", OKButton);
    BindField("CancelButton", CancelButton);
    BindField("ApplyButton", ApplyButton);
    BindField("Bar", Bar);
    BindField("GroupsGroupBox", GroupsGroupBox);
    BindField("NewGroupButton", NewGroupButton);
    BindField("DeleteGroupButton", DeleteGroupButton);
    BindField("GroupNameButton", GroupNameButton);
    BindField("GruopTextLabel", GruopTextLabel);
    BindField("GroupTextEdit", GroupTextEdit);
    BindField("GroupCaptionColorLabel", GroupCaptionColorLabel);
    BindField("GroupCaptionColorPanel", GroupCaptionColorPanel);
    BindField("GroupTagLabel", GroupTagLabel);
    BindField("GroupTagSpinEdit", GroupTagSpinEdit);
    BindField("GroupStyleLabel", GroupStyleLabel);
    BindField("GroupStyleComboBox", GroupStyleComboBox);
    BindField("GroupImageSizeLabel", GroupImageSizeLabel);
    BindField("GroupImageSizeComboBox", GroupImageSizeComboBox);
    BindField("GroupStyleNotebook", GroupStyleNotebook);
    BindField("GroupColorLabel", GroupColorLabel);
    BindField("GroupColorPanel", GroupColorPanel);
    BindField("GroupSetPictureButton", GroupSetPictureButton);
    BindField("GroupClearPictureButton", GroupClearPictureButton);
    BindField("GroupStartColorLabel", GroupStartColorLabel);
    BindField("GroupStartColorPanel", GroupStartColorPanel);
    BindField("GroupEndColorLabel", GroupEndColorLabel);
    BindField("GroupEndColorPanel", GroupEndColorPanel);
    BindField("ItemsGroupBox", ItemsGroupBox);
    BindField("AddItemButton", AddItemButton);
    BindField("DeleteItemButton", DeleteItemButton);
    BindField("ItemEditTextButton", ItemEditTextButton);
    BindField("ItemTextLabel", ItemTextLabel);
    BindField("ItemTextEdit", ItemTextEdit);
    BindField("ItemImageLabel", ItemImageLabel);
    BindField("ItemImageSpinEdit", ItemImageSpinEdit);
    BindField("ItemOverImageLabel", ItemOverImageLabel);
    BindField("ItemOverImageSpinEdit", ItemOverImageSpinEdit);
    BindField("TagLabel", TagLabel);
    BindField("TagSpinEdit", TagSpinEdit);
    BindField("ColorDialog", ColorDialog);
    BindField("OpenPictureDialog", OpenPictureDialog);

    BindMethod("FormActivate", &TQXBarEditorForm::FormActivate);
    BindMethod("GroupChange", &TQXBarEditorForm::GroupChange);
    BindMethod("ItemChange", &TQXBarEditorForm::ItemChange);
    BindMethod("GroupColorPanelClick", &TQXBarEditorForm::GroupColorPanelClick);
    BindMethod("GroupStartColorPanelClick", &TQXBarEditorForm::GroupStartColorPanelClick);
    BindMethod("GroupEndColorPanelClick", &TQXBarEditorForm::GroupEndColorPanelClick);
    BindMethod("GroupCaptionColorPanelClick", &TQXBarEditorForm::GroupCaptionColorPanelClick);
    BindMethod("GroupSetPictureButtonClick", &TQXBarEditorForm::GroupSetPictureButtonClick);
    BindMethod("GroupClearPictureButtonClick", &TQXBarEditorForm::GroupClearPictureButtonClick);
    BindMethod("NewGroupButtonClick", &TQXBarEditorForm::NewGroupButtonClick);
    BindMethod("GroupNameButtonClick", &TQXBarEditorForm::GroupNameButtonClick);
    BindMethod("DeleteGroupButtonClick", &TQXBarEditorForm::DeleteGroupButtonClick);
    BindMethod("AddItemButtonClick", &TQXBarEditorForm::AddItemButtonClick);
    BindMethod("DeleteItemButtonClick", &TQXBarEditorForm::DeleteItemButtonClick);
    BindMethod("ItemEditTextButtonClick", &TQXBarEditorForm::ItemEditTextButtonClick);
    BindMethod("BarGroupClick", &TQXBarEditorForm::BarGroupClick);
    BindMethod("BarItemClick", &TQXBarEditorForm::BarItemClick);
    BindMethod("BarGroupDeletion", &TQXBarEditorForm::BarGroupDeletion);
    BindMethod("BarItemDeletion", &TQXBarEditorForm::BarItemDeletion);
    BindMethod("BarEditedItem", &TQXBarEditorForm::BarEditedItem);
    BindMethod("BarEditedGroup", &TQXBarEditorForm::BarEditedGroup);
    BindMethod("BarDragDrop", &TQXBarEditorForm::BarDragDrop);
    BindMethod("ApplyButtonClick", &TQXBarEditorForm::ApplyButtonClick);
}

// The Apply button's enabled state is the only record of unapplied changes. OK does not consult it
// and copies back regardless.
void TQXBarEditorForm::SetModified() { ApplyButton->SetEnabled(true); }

void TQXBarEditorForm::FormActivate(TObject*) {
    // Coming back from a colour or picture dialog activates the form again;
    // that must not reset what the panels show.
    if (FActivated) return;
    FActivated = true;
    TQXBar* designed = TargetGroups ? TargetGroups->GetBar() : nullptr;
    GroupsGroupBox->SetCaption(" Groups in <" + (designed ? designed->GetName() : std::string()) + "> ");
    // The working bar already holds its copy here, because EditQXBarGroups assigns the groups
    // before it shows the form.
    SetGroup(Bar->GetVisibleGroupObject());
}

// Points the group panel at Group, or empties and disables it for null. It reads from the working
// bar's group and never writes to it.
void TQXBarEditorForm::SetGroup(TQXBarGroup* Group) {
    // The item shown may belong to the group being left, so it is dropped before the switch.
    SetItem(nullptr);
    CurrentGroup = Group;
    // Stays set until the method returns. Without it, the first field filled could run
    // GroupChange, which would write the previous group's remaining field values into the new one.
    TFilling filling(UpdatingGroup);
    const bool shown = Group != nullptr;
    for (TControl* c : std::initializer_list<TControl*>{DeleteGroupButton, GroupNameButton, AddItemButton,
                                                        GroupStyleComboBox, GroupCaptionColorPanel,
                                                        GroupImageSizeComboBox})
        c->SetEnabled(shown);
    if (shown) {
        ItemsGroupBox->SetCaption(" Items in group <" + Group->GetCaption() + ">");
        Fill(GroupTextEdit, Group->GetCaption());
        // The enum value serves as both the combo box index and the notebook page number, so the
        // list entries, the pages and the enum must keep the same order. The image size list
        // depends on its enum in the same way.
        GroupStyleComboBox->SetItemIndex(int(Group->GetStyle()));
        Fill(GroupTagSpinEdit, std::to_string(Group->GetTag()));
        GroupCaptionColorPanel->SetColor(Group->GetCaptionColor());
        GroupImageSizeComboBox->SetItemIndex(int(Group->GetImageSize()));
        GroupStyleNotebook->SetPageIndex(int(Group->GetStyle()));
        GroupStyleNotebook->Show();
        GroupColorPanel->SetColor(Group->GetColor());
        GroupStartColorPanel->SetColor(Group->GetStartColor());
        GroupEndColorPanel->SetColor(Group->GetEndColor());
    } else {
        Clear(GroupTextEdit);
        Clear(GroupTagSpinEdit);
        // An index of -1 leaves nothing chosen, and GroupChange skips the style and image size for
        // it.
        GroupStyleComboBox->SetItemIndex(-1);
        GroupImageSizeComboBox->SetItemIndex(-1);
        GroupStyleNotebook->Hide();
        GroupCaptionColorPanel->SetColor(clBtnFace);
    }
}

void TQXBarEditorForm::SetItem(TQXBarItem* Item) {
    CurrentItem = Item;
    // Covers both branches: emptying the fields sets their text too, just as filling them does.
    TFilling filling(UpdatingItem);
    DeleteItemButton->SetEnabled(Item != nullptr);
    ItemEditTextButton->SetEnabled(Item != nullptr);
    if (Item) {
        Fill(ItemTextEdit, Item->GetCaption());
        Fill(ItemImageSpinEdit, std::to_string(Item->GetImageIndex()));
        Fill(ItemOverImageSpinEdit, std::to_string(Item->GetOverImageIndex()));
        Fill(TagSpinEdit, std::to_string(Item->GetTag()));
    } else {
        for (TEdit* e : {ItemTextEdit, ItemImageSpinEdit, ItemOverImageSpinEdit, TagSpinEdit}) Clear(e);
    }
}

// Writes the whole panel back whichever field changed, so every field must already show the
// current group's values. That is why SetGroup fills them all together.
void TQXBarEditorForm::GroupChange(TObject*) {
    if (!CurrentGroup || UpdatingGroup) return;
    TQXBarGroup* g = CurrentGroup;
    g->SetCaption(GroupTextEdit->GetText());
    g->SetTag(QXBarFieldNumber(GroupTagSpinEdit->GetText()));
    g->SetCaptionColor(GroupCaptionColorPanel->GetColor());
    // Without this check, an index of -1 would be cast to a style that does not exist.
    if (GroupStyleComboBox->GetItemIndex() >= 0) {
        g->SetStyle(TQXBGroupBackgroungStyle(GroupStyleComboBox->GetItemIndex()));
        // Turns to the page holding the fields of the newly chosen style.
        GroupStyleNotebook->SetPageIndex(int(g->GetStyle()));
    }
    g->SetColor(GroupColorPanel->GetColor());
    g->SetStartColor(GroupStartColorPanel->GetColor());
    g->SetEndColor(GroupEndColorPanel->GetColor());
    if (GroupImageSizeComboBox->GetItemIndex() >= 0)
        g->SetImageSize(TQXBImageSize(GroupImageSizeComboBox->GetItemIndex()));
    SetModified();
}

// Like GroupChange, this stores all the item's fields at once, including the caption.
void TQXBarEditorForm::ItemChange(TObject*) {
    if (!CurrentItem || UpdatingItem) return;
    CurrentItem->SetCaption(ItemTextEdit->GetText());
    CurrentItem->SetTag(QXBarFieldNumber(TagSpinEdit->GetText()));
    // Runs at each change of the text, so half-typed numbers count as well: while "-1" is being
    // typed, the lone "-" stores 0, and the next key makes it -1.
    CurrentItem->SetImageIndex(QXBarFieldNumber(ItemImageSpinEdit->GetText()));
    CurrentItem->SetOverImageIndex(QXBarFieldNumber(ItemOverImageSpinEdit->GetText()));
    SetModified();
}

// The swatch panel's own colour is the stored value: the dialog starts from it, and GroupChange
// reads it back into the group. Cancelling leaves both as they were.
void TQXBarEditorForm::PickSwatchColor(TPanel* Swatch) {
    ColorDialog->SetColor(Swatch->GetColor());
    if (!ColorDialog->Execute()) return;
    Swatch->SetColor(ColorDialog->GetColor());
    GroupChange(Swatch);
}

void TQXBarEditorForm::GroupColorPanelClick(TObject*) { PickSwatchColor(GroupColorPanel); }
void TQXBarEditorForm::GroupStartColorPanelClick(TObject*) { PickSwatchColor(GroupStartColorPanel); }
void TQXBarEditorForm::GroupEndColorPanelClick(TObject*) { PickSwatchColor(GroupEndColorPanel); }
void TQXBarEditorForm::GroupCaptionColorPanelClick(TObject*) { PickSwatchColor(GroupCaptionColorPanel); }

void TQXBarEditorForm::GroupSetPictureButtonClick(TObject*) {
    if (!OpenPictureDialog->Execute() || !CurrentGroup) return;
    // Read aside first: a file that is not a picture leaves the group's own
    // as it was.
    auto picture = std::make_unique<TBitmap>();
    // A failed load ends here with a message, before the group is touched or Apply is enabled.
    try {
        picture->LoadFromFile(OpenPictureDialog->GetFileName());
    } catch (const std::exception& E) {
        MessageDlg(E.what(), mtError, {mbOK}, 0);
        return;
    }
    // The picture remains owned by this method and is freed when it returns.
    CurrentGroup->SetBitmap(picture.get());
    Bar->Invalidate();
    SetModified();
}

void TQXBarEditorForm::GroupClearPictureButtonClick(TObject*) {
    if (!CurrentGroup) return;
    CurrentGroup->GetBitmap()->Assign(nullptr);
    Bar->Invalidate();
    SetModified();
}

void TQXBarEditorForm::NewGroupButtonClick(TObject*) {
    Bar->EditNewGroup("New");
    // Enables Apply however the caption edit of the new group ends.
    SetModified();
}

void TQXBarEditorForm::GroupNameButtonClick(TObject*) {
    if (TQXBarGroup* open = Bar->GetVisibleGroupObject()) Bar->EditGroup(open);
}

void TQXBarEditorForm::DeleteGroupButtonClick(TObject*) {
    if (TQXBarGroup* open = Bar->GetVisibleGroupObject()) FreeObject(open);
    SetModified();
    // Moves the panel to whatever group the bar has open after the deletion, or empties it when
    // none is.
    SetGroup(Bar->GetVisibleGroupObject());
}

void TQXBarEditorForm::AddItemButtonClick(TObject*) {
    TQXBarGroup* open = Bar->GetVisibleGroupObject();
    if (!open) return;
    TQXBarItem* item = open->GetItems()->Add("New", -1);
    // The item stays also when its caption edit is escaped.
    SetModified();
    Bar->EditItem(item);
}

void TQXBarEditorForm::DeleteItemButtonClick(TObject*) {
    if (CurrentItem) FreeObject(CurrentItem);
    SetModified();
    // Drops the pointer to the freed item here as well, so that ItemChange can't write through it.
    SetItem(nullptr);
}

void TQXBarEditorForm::ItemEditTextButtonClick(TObject*) {
    if (!CurrentItem) return;
    Bar->EditItem(CurrentItem);
    // With no current item, ItemChange does nothing until an item is clicked again, so the old
    // caption in the text field can't be written over the one edited in place.
    SetItem(nullptr);
}

void TQXBarEditorForm::BarGroupClick(TObject*, TQXBarGroup* Group) { SetGroup(Group); }

void TQXBarEditorForm::BarItemClick(TObject*, TQXBarItem* Item) { SetItem(Item); }

void TQXBarEditorForm::BarGroupDeletion(TObject*, TQXBarGroup* Group) {
    // The working bar empties itself when the form goes: nothing to show then.
    if (IsDestroying()) return;
    // The group is on its way out, so the panel must let go of it now, or a later field change
    // would write to a freed object. Deleting another group leaves the panel alone.
    if (Group == CurrentGroup) SetGroup(nullptr);
    SetModified();
}

void TQXBarEditorForm::BarItemDeletion(TObject*, TQXBarItem* Item) {
    if (IsDestroying()) return;
    // The same rule as for groups: only the item being shown has to be let go of.
    if (Item == CurrentItem) SetItem(nullptr);
}

void TQXBarEditorForm::BarEditedItem(TObject*, TQXBarItem*, std::string&) { SetModified(); }

void TQXBarEditorForm::BarEditedGroup(TObject*, TQXBarGroup* Group, std::string& NewText) {
    SetModified();
    // The bar stores the caption only after this handler; the panel shows it now.
    Group->SetCaption(NewText);
    // SetGroup reads the caption from the group, so it has to follow the SetCaption above, or the
    // panel would show the old name. It also clears the item panel.
    SetGroup(Group);
}

void TQXBarEditorForm::BarDragDrop(TObject*, TObject*, int, int) { SetModified(); }

void TQXBarEditorForm::AcceptEditing() { Bar->HideEditor(true); }

void TQXBarEditorForm::ApplyButtonClick(TObject*) {
    // Closing the editor can still change a caption, so it comes before the copy.
    AcceptEditing();
    if (TargetGroups)
        ChangeDesignedBar(TargetGroups->GetBar(), Designer, [this] {
            // Has to come before Assign, because it follows the owners of selected objects that
            // Assign may remove.
            ReleaseSelectedGroups(TargetGroups->GetBar(), Designer);
            TargetGroups->Assign(Bar->GetGroups());
        });
    // Done last, since closing the in-place editor above can report an edit and enable the button
    // again. If the copy throws, this is not reached and Apply remains available.
    ApplyButton->SetEnabled(false);
}

void EditQXBarGroups(TQXBar* Target, IDesigner* Designer, TQXBarEditorForm** KeepForm) {
    // The form has no owner component; this pointer frees it through FreeObject on every way out,
    // including an exception.
    std::unique_ptr<TQXBarEditorForm, void (*)(TObject*)> form(CreateForm<TQXBarEditorForm>(nullptr), FreeObject);
    // Declared after the form and therefore destroyed before it, so the caller's pointer is null
    // by the time the form is freed.
    struct TKeep {
        TQXBarEditorForm** Keep;
        ~TKeep() {
            if (Keep) *Keep = nullptr;
        }
    } keep{KeepForm};
    if (KeepForm) *KeepForm = form.get();
    // Apply writes straight through this pointer while the form is open, so Target has to outlive
    // the modal loop.
    form->TargetGroups = Target->GetGroups();
    form->Bar->GetGroups()->Assign(Target->GetGroups());
    form->Designer = Designer;
    // Only what the items and captions are drawn with; the working bar keeps
    // its own size, alignment and colours.
    form->Bar->SetBiDiMode(Target->GetBiDiMode());
    // The image lists are the target's own, while the fonts below are copied into the working
    // bar's font objects.
    form->Bar->SetLargeImages(Target->GetLargeImages());
    form->Bar->SetSmallImages(Target->GetSmallImages());
    form->Bar->GetFont()->Assign(Target->GetFont());
    form->Bar->GetGroupsFont()->Assign(Target->GetGroupsFont());
    // Any other result skips only this last copy; what Apply has already written to the target
    // stays.
    if (form->ShowModal() == mrOk) {
        // The form still exists after ShowModal returns, so a caption left open in the in-place
        // editor can be taken in before the copy.
        form->AcceptEditing();
        ChangeDesignedBar(Target, Designer, [&] {
            ReleaseSelectedGroups(Target, Designer);
            Target->GetGroups()->Assign(form->Bar->GetGroups());
        });
    }
}
