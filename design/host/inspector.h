// The object inspector: the published properties of the selected object by
// name, a row each (name and value), sub-properties indented under theirs.
// The selected row's value is edited in place: a drop-down list for a value
// list, an edit for typed text (taken on Return or when the focus leaves),
// and a "..." button that runs the property's dialog.
#pragma once

#include "design/designintf.h"
#include "stdctrls/stdctrls.h"

#include <memory>
#include <string>
#include <vector>

class TInspector : public TCustomControl {
    QX_CLASS(TInspector)
public:
    explicit TInspector(TComponent* AOwner);
    ~TInspector() override;

    // Shows Instance's properties (none: an empty inspector).
    void Inspect(IDesigner* Designer, TPersistent* Instance);
    // Several at once: the properties they have in common, each set on all.
    void Inspect(IDesigner* Designer, const std::vector<TPersistent*>& Instances);
    TPersistent* GetInstance() const { return FInstance; }
    // Reads every shown value again (after a change elsewhere).
    void UpdateValues();

    int RowCount() const { return int(FRows.size()); }
    // The first row of that name (a dotted path reaches a sub-property:
    // "Font.Name"), or -1.
    int FindRow(const std::string& Path) const;
    const std::string& RowName(int Row) const { return FRows.at(size_t(Row)).Name; }
    const std::string& RowValue(int Row) const { return FRows.at(size_t(Row)).Value; }
    int RowDepth(int Row) const { return FRows.at(size_t(Row)).Depth; }
    TPropertyEditor* RowEditor(int Row) const { return FRows.at(size_t(Row)).Editor.get(); }
    int GetRow() const { return FRow; }
    // Selects a row and puts its value editor over the value.
    void SetRow(int Row);
    TRect RowRect(int Row);

    // The value editors of the selected row; hidden when the row has none.
    TEdit* GetValueEdit() const { return FEdit; }
    TComboBox* GetValueList() const { return FList; }
    TButton* GetEllipsisButton() const { return FEllipsis; }
    // Types Text into the selected row's property; false when the property
    // refused it (the user was told why; the value stays).
    bool ApplyText(const std::string& Text);
    // Runs the selected row's dialog.
    void EditRow();

    static constexpr int kRowHeight = 18;
    static constexpr int kIndent = 12;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void WMSize(TMessage& Message) override;
    void WMVScroll(TMessage& Message) override;
    void WMGetDlgCode(TMessage& Message) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

private:
    struct TRow {
        // Shared: an editor runs on while its dialog changes the selection
        // and the rows are built anew.
        std::shared_ptr<TPropertyEditor> Editor;
        std::string Name, Path, Value;
        int Depth = 0;
    };
    void Rebuild();
    void PlaceEditors();
    void HideEditors();
    void SetTopRow(int Row);
    int VisibleRows();
    int SplitX();
    void UpdateScrollBar();
    // The picked value, or the typed one of a list that takes any text.
    std::string ListText();
    void EditKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);

    IDesigner* FDesigner = nullptr;
    TPersistent* FInstance = nullptr;
    std::vector<TPersistent*> FInstances;
    std::vector<TRow> FRows;
    int FRow = -1;
    int FTopRow = 0;
    bool FPlacing = false;
    TEdit* FEdit;
    TComboBox* FList;
    TButton* FEllipsis;
};
