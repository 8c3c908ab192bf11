// Panels, splitters, radio groups and bevels.
#pragma once

#include "stdctrls/stdctrls.h"

#include <memory>
#include <vector>

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// A container with optional 3-D bevels and a centred caption; also usable as
// a colour swatch (Color, Cursor, OnClick).
class TCustomPanel : public TCustomControl {
    QX_CLASS(TCustomPanel)
public:
    explicit TCustomPanel(TComponent* AOwner);
    void AdjustClientRect(TRect& Rect) override;
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TBevelCut GetBevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut GetBevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    int GetBevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value);
    int GetBorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void CMTextChanged(TMessage& Message) override;
    void CMCtl3DChanged(TMessage& Message) override;
private:
    TAlignment FAlignment = taCenter;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TBorderStyle FBorderStyle = bsNone;
};

class TPanel : public TCustomPanel {
    QX_CLASS(TPanel)
public:
    using TCustomPanel::TCustomPanel;
};

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
using TCanResizeSizeEvent = std::function<void(TObject* Sender, int& NewSize, bool& Accept)>;

// Dragging the splitter resizes the aligned control it sits against. With
// rsUpdate the control follows the pointer live. MinSize keeps both the
// control and the space left over at least that large; OnCanResize may
// refuse or change every new size.
class TSplitter : public TGraphicControl {
    QX_CLASS(TSplitter)
public:
    explicit TSplitter(TComponent* AOwner);
    int GetMinSize() const { return FMinSize; }
    void SetMinSize(int Value) { FMinSize = Value; }
    TResizeStyle GetResizeStyle() const { return FResizeStyle; }
    void SetResizeStyle(TResizeStyle Value) { FResizeStyle = Value; }
    bool GetBeveled() const { return FBeveled; }
    void SetBeveled(bool Value);
    bool GetAutoSnap() const { return FAutoSnap; }
    void SetAutoSnap(bool Value) { FAutoSnap = Value; }
    TCanResizeSizeEvent GetOnCanResize() const { return FOnCanResize; }
    void SetOnCanResize(TCanResizeSizeEvent Value) { FOnCanResize = std::move(Value); }
    TNotifyEvent GetOnMoved() const { return FOnMoved; }
    void SetOnMoved(TNotifyEvent Value) { FOnMoved = std::move(Value); }
    // The control the splitter resizes, or none.
    TControl* FindResizeControl();
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
protected:
    void Paint() override;
    bool DoCanResize(int& NewSize);
private:
    void UpdateCursor();
    void ApplySize();
    int FNewSize = -1;
    int FMinSize = 30;
    TResizeStyle FResizeStyle = rsPattern;
    bool FBeveled = false;
    bool FAutoSnap = true;
    bool FDragging = false;
    TPoint FDownPos;
    int FStartSize = 0;
    TControl* FControl = nullptr;
    TCanResizeSizeEvent FOnCanResize;
    TNotifyEvent FOnMoved;
};

// A group box of radio buttons made from its Items; ItemIndex is the
// checked one. Clicking a button changes ItemIndex and clicks the group.
class TCustomRadioGroup : public TCustomGroupBox {
    QX_CLASS(TCustomRadioGroup)
public:
    explicit TCustomRadioGroup(TComponent* AOwner);
    ~TCustomRadioGroup() override;
    TStrings* GetItems() { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    int GetItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    int GetColumns() const { return FColumns; }
    void SetColumns(int Value);
    TRadioButton* Buttons(int Index) const { return FButtons.at(size_t(Index)); }
    int ButtonCount() const { return int(FButtons.size()); }
protected:
    void WMSize(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;
    void Loaded() override;
private:
    void UpdateButtons();
    void ArrangeButtons();
    std::unique_ptr<TStringList> FItems;
    std::vector<TRadioButton*> FButtons;
    int FItemIndex = -1;
    int FColumns = 1;
    bool FUpdating = false;
};

class TRadioGroup : public TCustomRadioGroup {
    QX_CLASS(TRadioGroup)
public:
    using TCustomRadioGroup::TCustomRadioGroup;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
    QX_CLASS(TBevel)
public:
    explicit TBevel(TComponent* AOwner);
    TBevelShape GetShape() const { return FShape; }
    void SetShape(TBevelShape Value);
    TBevelStyle GetStyle() const { return FStyle; }
    void SetStyle(TBevelStyle Value);
protected:
    void Paint() override;
private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};
