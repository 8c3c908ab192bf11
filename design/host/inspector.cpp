/*
 * Shows the properties of one or several designed objects as a scrolling two-column grid and
 * writes typed, picked or dialog-made changes back through their property editors. Inspect builds
 * the rows, each holding its path, depth, editor and last read value; painting and the in-place
 * controls work from that stored value. FRow is the selected row, or -1 for none, and FTopRow the
 * first one shown. One edit, one list and one button serve the whole grid and are moved onto the
 * selected row whenever selection, scrolling or values change. While they are moved, FPlacing
 * keeps their own events from being taken for input.
 */
#include "inspector.h"

#include "designsession.h"
#include "stdctrls/dialogs.h"

#include <algorithm>

TInspector::TInspector(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle.Include(csAcceptsControls);
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 240, 300);
    // The three in-place controls start hidden, since no row is selected yet; PlaceEditors shows
    // the ones a row calls for.
    FEdit = new TEdit(this);
    FEdit->SetParent(this);
    FEdit->SetBorderStyle(bsNone);
    FEdit->SetVisible(false);
    FEdit->SetOnKeyDown([this](TObject* Sender, uint16_t& Key, TShiftState Shift) { EditKeyDown(Sender, Key, Shift); });
    FEdit->SetOnExit([this](TObject*) {
        // Unchanged text is not applied on leaving the edit. Otherwise merely passing through the
        // blank shown for differing values would write that blank into the whole selection.
        // FPlacing is tested before FRows is indexed, because the rows may be about to be
        // replaced.
        if (FRow >= 0 && !FPlacing && FEdit->GetText() != FRows[size_t(FRow)].Value) ApplyText(FEdit->GetText());
    });
    FList = new TComboBox(this);
    FList->SetParent(this);
    FList->SetVisible(false);
    // A change in the list is applied at once, while the edit waits for Enter or the loss of
    // focus.
    FList->SetOnChange([this](TObject*) {
        if (FRow >= 0 && !FPlacing) ApplyText(ListText());
    });
    FList->SetOnKeyDown([this](TObject* Sender, uint16_t& Key, TShiftState Shift) { EditKeyDown(Sender, Key, Shift); });
    FEllipsis = new TButton(this);
    FEllipsis->SetParent(this);
    FEllipsis->SetCaption("...");
    FEllipsis->SetVisible(false);
    FEllipsis->SetOnClick([this](TObject*) { EditRow(); });
}

TInspector::~TInspector() = default;

// A null Instance becomes an empty list, which empties the grid.
void TInspector::Inspect(IDesigner* Designer, TPersistent* Instance) {
    Inspect(Designer, Instance ? std::vector<TPersistent*>{Instance} : std::vector<TPersistent*>());
}

void TInspector::Inspect(IDesigner* Designer, const std::vector<TPersistent*>& Instances) {
    // The row of the same name stays selected from one object to the next.
    const std::string path = FRow >= 0 ? FRows[size_t(FRow)].Path : std::string();
    FDesigner = Designer;
    FInstances = Instances;
    FInstance = Instances.empty() ? nullptr : Instances.front();
    Rebuild();
    // An index into the old rows means nothing in the new ones, so the selection is dropped and
    // then looked up by path. It stays at -1 when the new object has no such property.
    FRow = -1;
    SetTopRow(0);
    SetRow(path.empty() ? -1 : FindRow(path));
}

// Makes new rows and editors for the current instances. The in-place controls are hidden first,
// while the rows they refer to still exist. FRow is left as it was, so callers must select a row
// again afterwards.
void TInspector::Rebuild() {
    HideEditors();
    FRows.clear();
    if (!FInstance) return Invalidate();
    std::vector<std::string> parents;
    ForEachProperty(InspectedProperties(FDesigner, FInstances), 0,
                    [&](std::unique_ptr<TPropertyEditor> E, int Depth) {
                        TRow row;
                        row.Name = E->GetName();
                        // Cutting the list to Depth leaves just the names above this row. After
                        // Font at depth 0, Size at depth 1 gets the path "Font.Size"; the next
                        // property at depth 0 empties the list and starts afresh.
                        parents.resize(size_t(Depth));
                        for (const std::string& p : parents) row.Path += p + ".";
                        row.Path += row.Name;
                        parents.push_back(row.Name);
                        row.Depth = Depth;
                        row.Editor = std::move(E);
                        FRows.push_back(std::move(row));
                    },
                    true);
    UpdateValues();
}

// Reads the values again through the existing editors, so the set of rows stays the same; a change
// in which properties there are needs Rebuild. It also puts the stored value back into the
// in-place control.
void TInspector::UpdateValues() {
    for (TRow& r : FRows) {
        r.Value = r.Editor->GetValue();
        // A property the selected components hold differently shows blank.
        if (r.Depth == 0 && FInstances.size() > 1)
            for (size_t i = 1; i < FInstances.size() && !r.Value.empty(); ++i)
                if (CreatePropertyEditor(FDesigner, {FInstances[i]}, r.Editor->GetPropInfo())->GetValue() != r.Value)
                    r.Value.clear();
    }
    UpdateScrollBar();
    PlaceEditors();
    Invalidate();
}

// Compares paths ignoring case; the -1 for no match can go straight to SetRow, which takes it as
// no selection.
int TInspector::FindRow(const std::string& Path) const {
    for (size_t i = 0; i < FRows.size(); ++i)
        if (SameText(FRows[i].Path, Path)) return int(i);
    return -1;
}

// Counts whole rows only, and at least one, so that paging still moves in a very low window.
int TInspector::VisibleRows() { return std::max(1, GetClientRect().Height() / kRowHeight); }

// The names get 9/20 of the width but at least 60 pixels: 240 wide gives 108, while 100 would give
// 45 and so becomes 60.
int TInspector::SplitX() { return std::max(60, GetClientRect().Width() * 9 / 20); }

TRect TInspector::RowRect(int Row) {
    const int top = (Row - FTopRow) * kRowHeight;
    return TRect(0, top, GetClientRect().Right, top + kRowHeight);
}

void TInspector::SetTopRow(int Row) {
    // The last page stays full: with 30 rows and 10 visible, the top row ends at 20. When all rows
    // fit, it is 0.
    Row = std::clamp(Row, 0, std::max(0, RowCount() - VisibleRows()));
    if (Row == FTopRow) return;
    FTopRow = Row;
    UpdateScrollBar();
    PlaceEditors();
    Invalidate();
}

void TInspector::UpdateScrollBar() {
    if (!HandleAllocated()) return;
    TScrollInfo si;
    si.fMask = SIF_ALL;
    si.nMin = 0;
    // nMax is the last row's index, not the count. With 30 rows and a page of 10 the bar's highest
    // position is 29 - 10 + 1 = 20, the same limit SetTopRow keeps.
    si.nMax = std::max(0, RowCount() - 1);
    si.nPage = uint32_t(VisibleRows());
    si.nPos = FTopRow;
    SetScrollInfo(this, SB_VERT, si, true);
}

// Any index out of range deselects. Otherwise the grid scrolls just far enough to show the row
// whole: with 10 visible from row 0, selecting row 12 makes row 3 the top.
void TInspector::SetRow(int Row) {
    if (Row < -1 || Row >= RowCount()) Row = -1;
    FRow = Row;
    if (Row >= 0) {
        if (Row < FTopRow) SetTopRow(Row);
        else if (Row >= FTopRow + VisibleRows()) SetTopRow(Row - VisibleRows() + 1);
    }
    PlaceEditors();
    Invalidate();
}

void TInspector::HideEditors() {
    // Hiding a focused control can run its exit handler, which would apply the text; the flag
    // makes it do nothing.
    FPlacing = true;
    FEdit->SetVisible(false);
    FList->SetVisible(false);
    FEllipsis->SetVisible(false);
    FPlacing = false;
}

void TInspector::PlaceEditors() {
    // A selected row scrolled out of view keeps its selection and loses only its controls, which
    // return when it is scrolled back. A row cut off at the bottom counts as out of view.
    if (FRow < 0 || FRow >= RowCount() || FRow < FTopRow || FRow >= FTopRow + VisibleRows()) return HideEditors();
    TRow& row = FRows[size_t(FRow)];
    const TPropertyAttributes a = row.Editor->GetAttributes();
    const TRect r = RowRect(FRow);
    const int left = SplitX() + 1;
    // The "..." button is a square at the right end, so the value's control stops short of it.
    const int right = a.Contains(paDialog) ? r.Right - kRowHeight : r.Right;
    FPlacing = true;
    FEllipsis->SetVisible(a.Contains(paDialog));
    if (a.Contains(paDialog)) FEllipsis->SetBounds(r.Right - kRowHeight, r.Top, kRowHeight, kRowHeight);
    if (a.Contains(paValueList)) {
        FEdit->SetVisible(false);
        // Read-only together with a value list means that a value can be picked but not typed.
        FList->SetStyle(a.Contains(paReadOnly) ? csDropDownList : csDropDown);
        FList->GetItems()->Clear();
        row.Editor->GetValues([this](const std::string& V) { FList->GetItems()->Add(V); });
        FList->SetBounds(left, r.Top, right - left, kRowHeight);
        const int index = FList->GetItems()->IndexOf(row.Value);
        FList->SetItemIndex(index);
        // A value that is not among the listed ones has no index and is handed over as text.
        if (index < 0) FList->SetText(row.Value);
        FList->SetVisible(true);
    } else if (!a.Contains(paReadOnly)) {
        FList->SetVisible(false);
        FEdit->SetBounds(left + 2, r.Top + 1, right - left - 2, kRowHeight - 1);
        FEdit->SetText(row.Value);
        FEdit->SetVisible(true);
    } else {
        FEdit->SetVisible(false);
        FList->SetVisible(false);
    }
    FPlacing = false;
}

// A picked item goes before the text; typed text counts only when no item is selected.
std::string TInspector::ListText() {
    const int index = FList->GetItemIndex();
    return index >= 0 ? FList->GetItems()->Get(index) : FList->GetText();
}

bool TInspector::ApplyText(const std::string& Text) {
    if (FRow < 0) return false;
    // The shared pointer keeps the editor alive through SetValue, even if the change leads to the
    // rows being rebuilt meanwhile.
    const std::shared_ptr<TPropertyEditor> editor = FRows[size_t(FRow)].Editor;
    // The step is named as --set names it: "Set QXBar1.Color"; of several, "Set Width".
    auto* designer = dynamic_cast<TFormDesigner*>(FDesigner);
    if (designer)
        designer->SetStepName("Set " + (FInstances.size() == 1 ? FInstances.front()->GetNamePath() + "." : std::string()) +
                              FRows[size_t(FRow)].Path);
    bool ok = true;
    try {
        editor->SetValue(Text);
    } catch (const std::exception& e) {
        // A value refused names no later step.
        if (designer) designer->SetStepName({});
        ok = false;
        MessageDlg(e.what(), mtError, {mbOK}, 0);
    }
    // Runs after a refusal too, so the row goes back to what the property really holds.
    UpdateValues();
    return ok;
}

void TInspector::EditRow() {
    if (FRow < 0) return;
    const std::shared_ptr<TPropertyEditor> editor = FRows[size_t(FRow)].Editor;
    if (!editor->GetAttributes().Contains(paDialog)) return;
    // Path and top row are copied before the dialog runs, because Rebuild destroys the row they
    // come from.
    const std::string path = FRows[size_t(FRow)].Path;
    const int top = FTopRow;
    try {
        editor->Edit();
    } catch (const std::exception& e) {
        MessageDlg(e.what(), mtError, {mbOK}, 0);
    }
    // A dialog may have replaced what the rows show (a collection's items).
    Rebuild();
    // No clamped row equals -1, so SetTopRow cannot return early and must update the scroll bar
    // and the controls.
    FTopRow = -1;
    SetTopRow(top);
    SetRow(FindRow(path));
}

// Serves both the edit and the list. Setting Key to 0 marks the key as used, so the control does
// not act on it as well.
void TInspector::EditKeyDown(TObject*, uint16_t& Key, TShiftState) {
    if (FRow < 0) return;
    if (Key == VK_RETURN) {
        ApplyText(FEdit->GetVisible() ? FEdit->GetText() : ListText());
        Key = 0;
    } else if (Key == VK_ESCAPE) {
        PlaceEditors();  // back to the property's value
        Key = 0;
    } else if ((Key == VK_UP || Key == VK_DOWN) && FEdit->GetVisible()) {
        // Only the edit gives up its arrow keys to change rows; the list needs them to move
        // through its items.
        SetRow(std::clamp(FRow + (Key == VK_UP ? -1 : 1), 0, RowCount() - 1));
        Key = 0;
    }
}

void TInspector::Paint() {
    TCanvas* c = GetCanvas();
    const TRect client = GetClientRect();
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(clWindow);
    c->FillRect(client);
    c->SetFont(GetFont());
    c->SetBkMode(TRANSPARENT);
    const int split = SplitX();
    // One row more than VisibleRows is drawn, to fill the partly visible space at the bottom.
    for (int i = FTopRow; i < RowCount() && i < FTopRow + VisibleRows() + 1; ++i) {
        const TRow& row = FRows[size_t(i)];
        const TRect r = RowRect(i);
        // The last pixel line of each row is left free for the separator drawn below.
        TRect name(r.Left, r.Top, split, r.Bottom - 1);
        if (i == FRow) {
            c->GetBrush()->SetStyle(bsSolid);
            c->GetBrush()->SetColor(clHighlight);
            c->FillRect(name);
            c->GetFont()->SetColor(clHighlightText);
        } else {
            // The colour must be set again on each row, since drawing the value leaves the font
            // navy.
            c->GetFont()->SetColor(clWindowText);
        }
        c->GetBrush()->SetStyle(bsClear);
        TRect text(name.Left + 4 + row.Depth * kIndent, name.Top, name.Right - 2, name.Bottom);
        DrawText(c, row.Name, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        c->GetFont()->SetColor(clNavy);
        TRect value(split + 4, r.Top, r.Right - 2, r.Bottom - 1);
        DrawText(c, row.Value, value, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        c->GetPen()->SetColor(clBtnFace);
        c->MoveTo(r.Left, r.Bottom - 1);
        c->LineTo(r.Right, r.Bottom - 1);
    }
    // Drawn after the rows, so that their separators do not cut through it.
    c->GetPen()->SetColor(clBtnShadow);
    c->MoveTo(split, client.Top);
    c->LineTo(split, client.Bottom);
}

void TInspector::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (CanFocus() && !FEdit->Focused() && !FList->Focused()) SetFocus();
    const int row = FTopRow + Y / kRowHeight;
    // A press below the last row leaves the selection alone. Pressing the cut-off bottom row
    // scrolls it into full view; the row index found before stays valid.
    if (row < RowCount()) SetRow(row);
    // A press on the value of an editable row goes on into its editor.
    if (row == FRow && X > SplitX() && FEdit->GetVisible() && FEdit->CanFocus()) {
        FEdit->SetFocus();
        FEdit->SelectAll();
    }
}

void TInspector::DblClick() {
    TCustomControl::DblClick();
    EditRow();
}

// With no row selected, FRow is -1 and both Up and Down lead to row 0. Keys not handled here
// return before Key is cleared and so keep their usual effect.
void TInspector::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (RowCount() == 0) return;
    switch (Key) {
    case VK_UP: SetRow(std::max(0, FRow - 1)); break;
    case VK_DOWN: SetRow(std::min(RowCount() - 1, FRow + 1)); break;
    case VK_PRIOR: SetRow(std::max(0, FRow - VisibleRows())); break;
    case VK_NEXT: SetRow(std::min(RowCount() - 1, FRow + VisibleRows())); break;
    case VK_RETURN: EditRow(); break;
    default: return;
    }
    Key = 0;
}

void TInspector::WMSize(TMessage& Message) {
    TCustomControl::WMSize(Message);
    const int top = FTopRow;
    // A new height changes how many rows fit, so the top row is limited again: 30 rows scrolled to
    // 20 go back to 15 when 15 fit. The -1 forces the update even if the top row stays the same.
    FTopRow = -1;
    SetTopRow(top);
}

void TInspector::WMVScroll(TMessage& Message) {
    const int code = LoWord(Message.WParam);
    const int pos = HiWord(Message.WParam);
    switch (code) {
    case SB_LINEUP: SetTopRow(FTopRow - 1); break;
    case SB_LINEDOWN: SetTopRow(FTopRow + 1); break;
    case SB_PAGEUP: SetTopRow(FTopRow - VisibleRows()); break;
    case SB_PAGEDOWN: SetTopRow(FTopRow + VisibleRows()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTopRow(pos); break;
    case SB_TOP: SetTopRow(0); break;
    // RowCount is past the end on purpose; SetTopRow limits it to the last full page.
    case SB_BOTTOM: SetTopRow(RowCount()); break;
    default: break;
    }
}

// Asks for the arrow keys, which dialog-style keyboard handling would otherwise use to move the
// focus between controls.
void TInspector::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

// Scrolls three rows a notch without touching the selection; true reports the wheel as handled,
// even at the end of the grid.
bool TInspector::DoMouseWheelDown(TShiftState, TPoint) {
    SetTopRow(FTopRow + 3);
    return true;
}

bool TInspector::DoMouseWheelUp(TShiftState, TPoint) {
    SetTopRow(FTopRow - 3);
    return true;
}
