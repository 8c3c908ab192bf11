// The tree chart demonstration program's main form: a tree chart beside a
// panel of controls that each set one of its properties, and a custom node
// drawing used while default drawing is off.
#pragma once

#include "graphics/imagelist.h"
#include "qxtreeview.h"
#include "stdctrls/colorcombo.h"
#include "stdctrls/comctrls.h"
#include "stdctrls/dialogs.h"
#include "stdctrls/extctrls.h"
#include "stdctrls/stdctrls.h"
#include "windows/forms.h"

#include <string>
#include <vector>

class TMainDemo : public TForm {
    QX_CLASS(TMainDemo)
public:
    explicit TMainDemo(TComponent* AOwner);

    TPanel* WebPanel = nullptr;
    TQXTreeView* TreeView = nullptr;
    TPanel* PropertiesPanel = nullptr;
    TLabel* Label11 = nullptr;
    TCheckBox* CustomDrawingCheckBox = nullptr;
    TCheckBox* ShowButtonsCheckBox = nullptr;
    TCheckBox* ShowLinesCheckBox = nullptr;
    TCheckBox* ShowRootCheckBox = nullptr;
    TRadioGroup* NodeStyleRadioGroup = nullptr;
    TRadioGroup* ImageSideRadioGroup = nullptr;
    TRadioGroup* LineStyleRadioGroup = nullptr;
    TTrackBar* NodeWidthTrackBar = nullptr;
    TTrackBar* NodeHeightTrackBar = nullptr;
    TTrackBar* VertSpacingTrackBar = nullptr;
    TTrackBar* HorzSpacingTrackBar = nullptr;
    TTrackBar* ButtonSizeTrackBar = nullptr;
    TColorComboBox* NodeColorComboBox = nullptr;
    TColorComboBox* NodePenColorComboBox = nullptr;
    TColorComboBox* TreeColorComboBox = nullptr;
    TColorComboBox* LineColorComboBox = nullptr;
    TButton* SetTreeFontButton = nullptr;
    TButton* ExportButton = nullptr;
    TSaveDialog* ExportDialog = nullptr;
    TRichEdit* RichEdit1 = nullptr;
    TFontDialog* TreeFontDialog = nullptr;
    TImageList* TreeImageList = nullptr;

    void NodeWidthTrackBarChange(TObject* Sender);
    void NodeHeightTrackBarChange(TObject* Sender);
    void VertSpacingTrackBarChange(TObject* Sender);
    void HorzSpacingTrackBarChange(TObject* Sender);
    void ButtonSizeTrackBarChange(TObject* Sender);
    void CustomDrawingCheckBoxClick(TObject* Sender);
    void ShowButtonsCheckBoxClick(TObject* Sender);
    void ShowLinesCheckBoxClick(TObject* Sender);
    void ShowRootCheckBoxClick(TObject* Sender);
    void NodeStyleRadioGroupClick(TObject* Sender);
    void ImageSideRadioGroupClick(TObject* Sender);
    void LineStyleRadioGroupClick(TObject* Sender);
    void NodeColorComboBoxChange(TObject* Sender);
    void NodePenColorComboBoxChange(TObject* Sender);
    void TreeColorComboBoxChange(TObject* Sender);
    void LineColorComboBoxChange(TObject* Sender);
    void SetTreeFontButtonClick(TObject* Sender);
    void ExportButtonClick(TObject* Sender);
    // Replaces the boxes while default drawing is off: by level a yellow
    // ellipse, a green rectangle or an olive diamond, red when selected.
    void TreeViewDrawNode(TObject* Sender, TQXTreeNode* Node, const TRect& NodeRect);

    // What the end-to-end tests read back through the test hook.
    void DescribeState(std::vector<std::string>& Lines);

private:
    // Handlers run from the form file's values before the tree exists.
    bool Ready() const { return TreeView && !IsLoading(); }
};
