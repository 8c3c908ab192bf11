/*
 * Connects a panel of controls to a tree chart. A control's handler reads the control and passes
 * the value straight to a setter of TreeView, so the settings live in the tree and the form keeps
 * no copy. The constructor must first tie names to the fields and handlers; the handlers then act
 * only while Ready() holds. Export picks a picture writer from the chosen file name,
 * TreeViewDrawNode paints one node on the tree's own canvas, and DescribeState turns the tree's
 * present state into text lines without changing it.
 */
#include "MainDemoForm.h"

// Pairs each name with the member of the same name. The compiler cannot check the strings against
// the members, so a renamed, added or removed control or handler needs its line here changed by
// hand.
TMainDemo::TMainDemo(TComponent* AOwner) : TForm(AOwner) {
    BindField("WebPanel", WebPanel);
    BindField("TreeView", TreeView);
    BindField("PropertiesPanel", PropertiesPanel);
    BindField("Label11", Label11);
    BindField("CustomDrawingCheckBox", CustomDrawingCheckBox);
    BindField("ShowButtonsCheckBox", ShowButtonsCheckBox);
    BindField("ShowLinesCheckBox", ShowLinesCheckBox);
    BindField("ShowRootCheckBox", ShowRootCheckBox);
    BindField("NodeStyleRadioGroup", NodeStyleRadioGroup);
    BindField("ImageSideRadioGroup", ImageSideRadioGroup);
    BindField("LineStyleRadioGroup", LineStyleRadioGroup);
    BindField("NodeWidthTrackBar", NodeWidthTrackBar);
    BindField("NodeHeightTrackBar", NodeHeightTrackBar);
    BindField("VertSpacingTrackBar", VertSpacingTrackBar);
    BindField("HorzSpacingTrackBar", HorzSpacingTrackBar);
    BindField("ButtonSizeTrackBar", ButtonSizeTrackBar);
    BindField("NodeColorComboBox", NodeColorComboBox);
    BindField("NodePenColorComboBox", NodePenColorComboBox);
    BindField("TreeColorComboBox", TreeColorComboBox);
    BindField("LineColorComboBox", LineColorComboBox);
    BindField("SetTreeFontButton", SetTreeFontButton);
    BindField("ExportButton", ExportButton);
    BindField("ExportDialog", ExportDialog);
    BindField("RichEdit1", RichEdit1);
    BindField("TreeFontDialog", TreeFontDialog);
    BindField("TreeImageList", TreeImageList);

    // The handlers are bound by name as well. TreeViewDrawNode takes the node and its rectangle
    // besides the sender, so its signature has to stay in step with the event it serves.
    BindMethod("NodeWidthTrackBarChange", &TMainDemo::NodeWidthTrackBarChange);
    BindMethod("NodeHeightTrackBarChange", &TMainDemo::NodeHeightTrackBarChange);
    BindMethod("VertSpacingTrackBarChange", &TMainDemo::VertSpacingTrackBarChange);
    BindMethod("HorzSpacingTrackBarChange", &TMainDemo::HorzSpacingTrackBarChange);
    BindMethod("ButtonSizeTrackBarChange", &TMainDemo::ButtonSizeTrackBarChange);
    BindMethod("CustomDrawingCheckBoxClick", &TMainDemo::CustomDrawingCheckBoxClick);
    BindMethod("ShowButtonsCheckBoxClick", &TMainDemo::ShowButtonsCheckBoxClick);
    BindMethod("ShowLinesCheckBoxClick", &TMainDemo::ShowLinesCheckBoxClick);
    BindMethod("ShowRootCheckBoxClick", &TMainDemo::ShowRootCheckBoxClick);
    BindMethod("NodeStyleRadioGroupClick", &TMainDemo::NodeStyleRadioGroupClick);
    BindMethod("ImageSideRadioGroupClick", &TMainDemo::ImageSideRadioGroupClick);
    BindMethod("LineStyleRadioGroupClick", &TMainDemo::LineStyleRadioGroupClick);
    BindMethod("NodeColorComboBoxChange", &TMainDemo::NodeColorComboBoxChange);
    BindMethod("NodePenColorComboBoxChange", &TMainDemo::NodePenColorComboBoxChange);
    BindMethod("TreeColorComboBoxChange", &TMainDemo::TreeColorComboBoxChange);
    BindMethod("LineColorComboBoxChange", &TMainDemo::LineColorComboBoxChange);
    BindMethod("SetTreeFontButtonClick", &TMainDemo::SetTreeFontButtonClick);
    BindMethod("ExportButtonClick", &TMainDemo::ExportButtonClick);
    BindMethod("TreeViewDrawNode", &TMainDemo::TreeViewDrawNode);
}

// ---------------------------------------------------------------- track bars

void TMainDemo::NodeWidthTrackBarChange(TObject*) {
    // Ready() is tested first because TreeView may still be null here. A change that comes too
    // early is dropped, not kept for later, so the tree stays with the value it has. The other
    // handlers rely on the same test.
    if (Ready()) TreeView->SetNodeWidth(NodeWidthTrackBar->GetPosition());
}

void TMainDemo::NodeHeightTrackBarChange(TObject*) {
    if (Ready()) TreeView->SetNodeHeight(NodeHeightTrackBar->GetPosition());
}

void TMainDemo::VertSpacingTrackBarChange(TObject*) {
    if (Ready()) TreeView->SetVertSpacing(VertSpacingTrackBar->GetPosition());
}

void TMainDemo::HorzSpacingTrackBarChange(TObject*) {
    if (Ready()) TreeView->SetHorzSpacing(HorzSpacingTrackBar->GetPosition());
}

void TMainDemo::ButtonSizeTrackBarChange(TObject*) {
    if (Ready()) TreeView->SetButtonSize(ButtonSizeTrackBar->GetPosition());
}

// ---------------------------------------------------------------- check boxes

void TMainDemo::CustomDrawingCheckBoxClick(TObject*) {
    if (Ready()) TreeView->SetDefaultDrawing(CustomDrawingCheckBox->GetChecked());
}

void TMainDemo::ShowButtonsCheckBoxClick(TObject*) {
    if (Ready()) TreeView->SetShowButtons(ShowButtonsCheckBox->GetChecked());
}

void TMainDemo::ShowLinesCheckBoxClick(TObject*) {
    if (Ready()) TreeView->SetShowLines(ShowLinesCheckBox->GetChecked());
}

void TMainDemo::ShowRootCheckBoxClick(TObject*) {
    if (Ready()) TreeView->SetShowRoot(ShowRootCheckBox->GetChecked());
}

// ---------------------------------------------------------------- radio groups

void TMainDemo::NodeStyleRadioGroupClick(TObject*) {
    // Index 0 gives the simple style; any other index, -1 included, gives the shadowed one.
    if (Ready()) TreeView->SetNodeStyle(NodeStyleRadioGroup->GetItemIndex() == 0 ? nsSimple : nsShadowed);
}

void TMainDemo::ImageSideRadioGroupClick(TObject*) {
    // Index 0 puts the image on the left, and any other index on the right.
    if (Ready()) TreeView->SetNodeImageSide(ImageSideRadioGroup->GetItemIndex() == 0 ? nisLeft : nisRight);
}

void TMainDemo::LineStyleRadioGroupClick(TObject*) {
    if (!Ready()) return;
    // The items are the pen styles in their own order, solid to dash-dot-dot.
    const int index = LineStyleRadioGroup->GetItemIndex();
    // The range test keeps the cast within the pen styles: an index of -1, or one past
    // psDashDotDot, leaves the line style as it was. The cast also ties the order of the radio
    // items to the order of the enumeration.
    if (index >= psSolid && index <= psDashDotDot) TreeView->SetLineStyle(TPenStyle(index));
}

// ---------------------------------------------------------------- colours and font

void TMainDemo::NodeColorComboBoxChange(TObject*) {
    if (Ready()) TreeView->SetNodeColor(NodeColorComboBox->GetValue());
}

void TMainDemo::NodePenColorComboBoxChange(TObject*) {
    if (Ready()) TreeView->SetNodePenColor(NodePenColorComboBox->GetValue());
}

void TMainDemo::TreeColorComboBoxChange(TObject*) {
    if (Ready()) TreeView->SetColor(TreeColorComboBox->GetValue());
}

void TMainDemo::LineColorComboBoxChange(TObject*) {
    if (Ready()) TreeView->SetLineColor(LineColorComboBox->GetValue());
}

void TMainDemo::SetTreeFontButtonClick(TObject*) {
    // The order of the test matters: the dialog opens only once the tree can take a font, and the
    // font is set only when Execute returns true.
    if (Ready() && TreeFontDialog->Execute()) TreeView->SetFont(TreeFontDialog->GetFont());
}

// The picture's kind goes by the file's extension.
void TMainDemo::ExportButtonClick(TObject*) {
    if (!Ready() || !ExportDialog->Execute()) return;
    const std::string name = ExportDialog->GetFileName();
    const size_t dot = name.find_last_of('.');
    // "Chart.v2.PNG" gives "png", as only the part after the last dot counts and case is ignored.
    // The npos test is needed because npos + 1 wraps to 0, which would make a file named plain
    // "svg" its own extension. With no dot the extension is empty and the message below is shown.
    const std::string ext = dot == std::string::npos ? std::string() : LowerCase(name.substr(dot + 1));
    // A failed export that throws a std::exception is reported through the application and ends
    // here; the form carries on.
    try {
        if (ext == "svg") TreeView->ExportToSVG(name);
        else if (ext == "pdf") TreeView->ExportToPDF(name);
        else if (ext == "png") TreeView->ExportToPNG(name);
        else ShowMessage("Choose a file ending in .svg, .pdf or .png.");
    } catch (const std::exception& E) {
        Application->HandleException(E);
    }
}

// ---------------------------------------------------------------- custom drawing

void TMainDemo::TreeViewDrawNode(TObject* Sender, TQXTreeNode* Node, const TRect& NodeRect) {
    // The cast is unchecked, so this handler may only be attached to a tree view.
    TCanvas* c = static_cast<TCustomQXTreeView*>(Sender)->GetCanvas();
    // Pen and brush style are set afresh for every node, since the canvas can still hold what
    // other drawing left. The brush colour is set per level below.
    c->GetPen()->SetColor(clBlack);
    c->GetPen()->SetWidth(1);
    c->GetPen()->SetStyle(psSolid);
    c->GetBrush()->SetStyle(bsSolid);
    // The selection shows red whether or not the chart has the focus.
    const bool selected = Node->GetSelected();
    const TRect& r = NodeRect;
    switch (Node->GetLevel()) {
    case 0:
        c->GetBrush()->SetColor(selected ? clRed : clYellow);
        c->Ellipse(r);
        break;
    case 1:
        c->GetBrush()->SetColor(selected ? clRed : clGreen);
        c->Rectangle(r);
        break;
    case 2: {
        c->GetBrush()->SetColor(selected ? clRed : clOlive);
        // The middle of each side is worked out in 64 bits, as the sum of two 32-bit coordinates
        // could overflow. A box from (10, 20) to (110, 60) gives x = 60 and y = 40, so the diamond
        // runs (60, 20), (110, 40), (60, 60), (10, 40).
        const int32_t x = int32_t((int64_t(r.Left) + r.Right) / 2), y = int32_t((int64_t(r.Top) + r.Bottom) / 2);
        c->Polygon({TPoint(x, r.Top), TPoint(r.Right, y), TPoint(x, r.Bottom), TPoint(r.Left, y)});
        break;
    }
    default:
        break;  // deeper nodes get their text alone
    }
    // Transparent: an opaque text cell would take whatever brush the node
    // drawn before left, below level 2.
    const int oldMode = c->SetBkMode(TRANSPARENT);
    TRect text = r;
    // DT_VCENTER only works together with DT_SINGLELINE. Text too long for the box is cut short
    // with an ellipsis.
    DrawText(c, Node->GetText(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    // The background mode is put back for whatever draws on this canvas next; pen and brush stay
    // as set above.
    c->SetBkMode(oldMode);
}

// ---------------------------------------------------------------- test hook

void TMainDemo::DescribeState(std::vector<std::string>& Lines) {
    // There may be no selected node, in which case the name is written as empty. TreeView itself
    // is used without a Ready() test, so the form has to be loaded before this is called.
    TQXTreeNode* selected = TreeView->GetSelected();
    Lines.push_back("tree nodes=" + std::to_string(TreeView->GetItems()->GetCount()) +
                    " selected=\"" + (selected ? selected->GetText() : std::string()) + "\"" +
                    " defaultdrawing=" + (TreeView->GetDefaultDrawing() ? "1" : "0") +
                    " nodewidth=" + std::to_string(TreeView->GetNodeWidth()) +
                    " clientwidth=" + std::to_string(TreeView->GetClientWidth()) +
                    " clientheight=" + std::to_string(TreeView->GetClientHeight()));
    // Where each shown node's box and button are on the screen.
    auto screen = [this](const TRect& R) {
        // The centre is found in client coordinates and then moved to the screen. Halves are cut
        // off: 10 and 31 give 20.
        const TPoint p = TreeView->ClientToScreen(TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
        return std::to_string(p.X) + "," + std::to_string(p.Y);
    };
    for (TQXTreeNode* n = TreeView->GetItems()->GetFirstNode(); n; n = n->GetNext()) {
        // Nodes that are not shown get no line, so there can be fewer node lines than the count
        // given above.
        if (!n->GetIsVisible()) continue;
        std::string line = "node \"" + n->GetText() + "\" level=" + std::to_string(n->GetLevel()) +
                           " expanded=" + (n->GetExpanded() ? "1" : "0") + " at=" + screen(n->DisplayRect(false));
        // The button position is added only when a button can be there: the node has children and
        // the tree shows buttons. Otherwise the line ends after the node's own position.
        if (n->GetHasChildren() && TreeView->GetShowButtons()) line += " button=" + screen(n->ButtonRect());
        Lines.push_back(line);
    }
}
