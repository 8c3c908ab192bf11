// The group bar's editor form: a working copy of a designed bar's groups,
// edited in its own bar (in-place captions, drag and drop) and through a panel
// of fields, copied back by OK or Apply.
#pragma once

#include "design/designintf.h"
#include "qxbar.h"
#include "stdctrls/dialogs.h"
#include "stdctrls/extctrls.h"
#include "stdctrls/notebook.h"
#include "stdctrls/stdctrls.h"
#include "windows/forms.h"

#include <functional>
#include <string>

class TQXBarEditorForm : public TForm {
    QX_CLASS(TQXBarEditorForm)
public:
    explicit TQXBarEditorForm(TComponent* AOwner);

    TButton* OKButton = nullptr;
    TButton* CancelButton = nullptr;
    TButton* ApplyButton = nullptr;
    TQXBar* Bar = nullptr;
    TGroupBox* GroupsGroupBox = nullptr;
    TButton* NewGroupButton = nullptr;
    TButton* DeleteGroupButton = nullptr;
    TButton* GroupNameButton = nullptr;
    TLabel* GruopTextLabel = nullptr;
    TEdit* GroupTextEdit = nullptr;
    TLabel* GroupCaptionColorLabel = nullptr;
    TPanel* GroupCaptionColorPanel = nullptr;
    TLabel* GroupTagLabel = nullptr;
    TEdit* GroupTagSpinEdit = nullptr;
    TLabel* GroupStyleLabel = nullptr;
    TComboBox* GroupStyleComboBox = nullptr;
    TLabel* GroupImageSizeLabel = nullptr;
    TComboBox* GroupImageSizeComboBox = nullptr;
    TNotebook* GroupStyleNotebook = nullptr;
    TLabel* GroupColorLabel = nullptr;
    TPanel* GroupColorPanel = nullptr;
    TButton* GroupSetPictureButton = nullptr;
    TButton* GroupClearPictureButton = nullptr;
    TLabel* GroupStartColorLabel = nullptr;
    TPanel* GroupStartColorPanel = nullptr;
    TLabel* GroupEndColorLabel = nullptr;
    TPanel* GroupEndColorPanel = nullptr;
    TGroupBox* ItemsGroupBox = nullptr;
    TButton* AddItemButton = nullptr;
    TButton* DeleteItemButton = nullptr;
    TButton* ItemEditTextButton = nullptr;
    TLabel* ItemTextLabel = nullptr;
    TEdit* ItemTextEdit = nullptr;
    TLabel* ItemImageLabel = nullptr;
    TEdit* ItemImageSpinEdit = nullptr;
    TLabel* ItemOverImageLabel = nullptr;
    TEdit* ItemOverImageSpinEdit = nullptr;
    TLabel* TagLabel = nullptr;
    TEdit* TagSpinEdit = nullptr;
    TColorDialog* ColorDialog = nullptr;
    TOpenPictureDialog* OpenPictureDialog = nullptr;

    // The Groups of the bar being designed; the working bar's groups are
    // copied back into it.
    TQXBarGroups* TargetGroups = nullptr;
    // Told when changes are copied back.
    IDesigner* Designer = nullptr;
    // What the panels show; cleared when the working bar deletes them.
    TQXBarItem* CurrentItem = nullptr;
    TQXBarGroup* CurrentGroup = nullptr;
    // Set while a panel is being filled, so that the fields' change handlers
    // leave the working copy alone.
    bool UpdatingItem = false;
    bool UpdatingGroup = false;

    void SetModified();
    void SetGroup(TQXBarGroup* Group);
    void SetItem(TQXBarItem* Item);
    // Closes an in-place editor of the working bar, keeping what was typed,
    // so that a copy back holds it.
    void AcceptEditing();

    void FormActivate(TObject* Sender);
    void GroupChange(TObject* Sender);
    void ItemChange(TObject* Sender);
    void GroupColorPanelClick(TObject* Sender);
    void GroupStartColorPanelClick(TObject* Sender);
    void GroupEndColorPanelClick(TObject* Sender);
    void GroupCaptionColorPanelClick(TObject* Sender);
    void GroupSetPictureButtonClick(TObject* Sender);
    void GroupClearPictureButtonClick(TObject* Sender);
    void NewGroupButtonClick(TObject* Sender);
    void GroupNameButtonClick(TObject* Sender);
    void DeleteGroupButtonClick(TObject* Sender);
    void AddItemButtonClick(TObject* Sender);
    void DeleteItemButtonClick(TObject* Sender);
    void ItemEditTextButtonClick(TObject* Sender);
    void BarGroupClick(TObject* Sender, TQXBarGroup* Group);
    void BarItemClick(TObject* Sender, TQXBarItem* Item);
    void BarGroupDeletion(TObject* Sender, TQXBarGroup* Group);
    void BarItemDeletion(TObject* Sender, TQXBarItem* Item);
    void BarEditedItem(TObject* Sender, TQXBarItem* Item, std::string& NewText);
    void BarEditedGroup(TObject* Sender, TQXBarGroup* Group, std::string& NewText);
    void BarDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void ApplyButtonClick(TObject* Sender);

private:
    // Runs the colour dialog on a swatch; a confirmed colour goes to the group.
    void PickSwatchColor(TPanel* Swatch);
    bool FActivated = false;
};

// Edits the groups of a designed bar in the editor form: a working copy with
// the bar's images, fonts and reading direction, shown modally; OK copies it
// back and tells the designer. KeepForm, when given, holds the form while it
// is open.
void EditQXBarGroups(TQXBar* Target, IDesigner* Designer, TQXBarEditorForm** KeepForm = nullptr);

// Runs Change on a designed bar, then tells Designer once: the bar would
// report every open-group change the copy makes on its own.
void ChangeDesignedBar(TQXBar* Bar, IDesigner* Designer, const std::function<void()>& Change);

// Before the groups of a designed bar go (deleted, or replaced by a copy),
// a selected group or item is let go of: the bar is selected in its place.
void ReleaseSelectedGroups(TQXBar* Bar, IDesigner* Designer);

// A field's text as a 32-bit decimal integer; anything else is 0.
int32_t QXBarFieldNumber(const std::string& Text);
