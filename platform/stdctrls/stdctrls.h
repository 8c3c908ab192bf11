// The standard controls floor (stdctrls/), above windows/: what editor forms
// and demos are made of: edits, list boxes, labels, buttons, check and radio
// buttons, combo boxes, panels, splitters, menus, actions, tool bars, dialogs,
// notebooks, spin edits, file controls and the colour combo box.
//
// This header: edit controls, list boxes, labels, buttons, check and radio
// buttons, group and combo boxes, scroll bars.
#pragma once

#include "windows/controls.h"

#include <memory>
#include <string>

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A text edit control over the platform's native edit: single-line, or
// multi-line with word wrap (ES_MULTILINE), left, centred (ES_CENTER) or
// right-aligned text, with a sunken border (BorderStyle bsSingle with
// Ctl3D), a thin flat one (bsSingle without Ctl3D) or none.
class TCustomEdit : public TWinControl {
    QX_CLASS(TCustomEdit)
public:
    explicit TCustomEdit(TComponent* AOwner);
    ~TCustomEdit() override;

    void SelectAll();
    void Clear() { SetText(""); }
    void ClearSelection();
    int GetSelStart();
    void SetSelStart(int Value);
    int GetSelLength();
    void SetSelLength(int Value);
    std::string GetSelText();
    void SetSelText(const std::string& Value);
    // The character boundary nearest a client point: where a click there
    // puts the caret. 0 while there is no window.
    int CharFromPos(TPoint P);
    // The character boundary at a client point on the text itself, -1 when
    // the point is beside or below the text (or there is no window).
    int CharAtPos(TPoint P);

    bool GetAutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TEditCharCase GetCharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);
    bool GetHideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { FHideSelection = Value; }
    int GetMaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool GetModified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    char GetPasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char Value);

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void DestroyWnd() override;
    // Every change of the text, by the user or by code.
    virtual void Change();
    std::string GetTextBuf() const override;
    void SetTextBuf(const std::string& Value) override;
    void CMFontChanged(TMessage& Message) override;
    void CMColorChanged(TMessage& Message) override;
    void CMCtl3DChanged(TMessage& Message) override;
    void CMEnter(TMessage& Message) override;
    void WMGetDlgCode(TMessage& Message) override;
    void AdjustHeight();
    // Multi-line edits scroll vertically when this says so.
    virtual TScrollStyle EditScrollBars() const { return ssNone; }
    virtual bool EditWordWrap() const { return true; }
    void ApplyLook();

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
    bool FAutoSelect = true;
    bool FAutoSize = true;
    TBorderStyle FBorderStyle = bsSingle;
    TEditCharCase FCharCase = ecNormal;
    bool FHideSelection = true;
    int FMaxLength = 0;
    bool FReadOnly = false;
    bool FModified = false;
    char FPasswordChar = 0;
    TNotifyEvent FOnChange;
};

class TEdit : public TCustomEdit {
    QX_CLASS(TEdit)
public:
    using TCustomEdit::TCustomEdit;
};

class TCustomMemo : public TCustomEdit {
    QX_CLASS(TCustomMemo)
public:
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;
    TStrings* GetLines();
    void SetLines(TStrings* Value);
    TScrollStyle GetScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool GetWantReturns() const { return FWantReturns; }
    void SetWantReturns(bool Value) { FWantReturns = Value; }
    bool GetWantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value) { FWantTabs = Value; }
protected:
    void CreateParams(TCreateParams& Params) override;
    TScrollStyle EditScrollBars() const override { return FScrollBars; }
    bool EditWordWrap() const override { return FWordWrap; }
    void WMGetDlgCode(TMessage& Message) override;
private:
    class TMemoStrings;
    std::unique_ptr<TMemoStrings> FLines;
    TScrollStyle FScrollBars = ssNone;
    bool FWordWrap = true;
    TAlignment FAlignment = taLeftJustify;
    bool FWantReturns = true;
    bool FWantTabs = false;
};

class TMemo : public TCustomMemo {
    QX_CLASS(TMemo)
public:
    using TCustomMemo::TCustomMemo;
};

// ---------------------------------------------------------------- list boxes

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
enum TOwnerDrawStateItem { odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault };
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;

using TDrawItemEvent =
    std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;

// One item to draw, as the owner-draw message carries it.
struct TDrawItemStruct {
    int ItemID = -1;
    TRect Rect;
    TOwnerDrawState State;
};

// A list of text items drawn by the list box or by its owner, one item
// selected. A left press selects the item under the pointer and the list box
// keeps the mouse while the button is held, selecting the item under the
// pointer and scrolling when it leaves the list vertically.
class TCustomListBox : public TCustomControl {
    QX_CLASS(TCustomListBox)
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* GetItems() { return FItems.get(); }
    void SetItems(TStrings* Value);
    int GetItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    int GetItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    int GetTopIndex() const { return FTopIndex; }
    void SetTopIndex(int Value);
    TListBoxStyle GetStyle() const { return FStyle; }
    void SetStyle(TListBoxStyle Value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool Value);
    int GetCount() const { return FItems->Count(); }
    void Clear();

    // The item at a client point: -1 outside the items when Existing, else
    // the count.
    int ItemAtPos(TPoint Pos, bool Existing);
    TRect ItemRect(int Index);
    int VisibleItemCount();

    TDrawItemEvent GetOnDrawItem() const { return FOnDrawItem; }
    void SetOnDrawItem(TDrawItemEvent Value) { FOnDrawItem = std::move(Value); }

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    // Owner drawing: prepares the canvas for the item's state, calls DrawItem
    // and frames a focused item.
    virtual void CNDrawItem(TDrawItemStruct& Item);
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void WMSize(TMessage& Message) override;
    void WMVScroll(TMessage& Message) override;
    void WMTimer(TMessage& Message) override;
    void WMGetDlgCode(TMessage& Message) override;
    void CMCtl3DChanged(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    // Selection tracking while the button is held.
    bool GetTracking() const { return FTracking; }

private:
    void ItemsChanged();
    void UpdateScrollBar();
    void MakeVisible(int Index);
    void TrackTo(TPoint Pos);
    std::unique_ptr<TStringList> FItems;
    int FItemIndex = -1;
    int FItemHeight = 13;
    int FTopIndex = 0;
    TListBoxStyle FStyle = lbStandard;
    TBorderStyle FBorderStyle = bsSingle;
    bool FSorted = false;
    bool FTracking = false;
    int FScrollDirection = 0;
    TDrawItemEvent FOnDrawItem;
};

class TListBox : public TCustomListBox {
    QX_CLASS(TListBox)
public:
    using TCustomListBox::TCustomListBox;
};

// ---------------------------------------------------------------- labels and buttons

enum TTextLayout { tlTop, tlCenter, tlBottom };

// Text drawn on the parent; "&x" underlines x unless ShowAccelChar is off.
class TCustomLabel : public TGraphicControl {
    QX_CLASS(TCustomLabel)
public:
    explicit TCustomLabel(TComponent* AOwner);
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TTextLayout GetLayout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool GetShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TWinControl* GetFocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);
    void Notification(TComponent* AComponent, TOperation Operation) override;
protected:
    void Paint() override;
    void CMTextChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void Loaded() override;
    void AdjustBounds();
    uint32_t TextFlags() const;
private:
    bool FAutoSize = true;
    bool FWordWrap = false;
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FShowAccelChar = true;
    bool FTransparent = false;
    TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
    QX_CLASS(TLabel)
public:
    using TCustomLabel::TCustomLabel;
};

// A push button over the platform's native button. A button with a
// ModalResult closes its modal form with that result; Default takes Enter
// and Cancel takes Escape in its form.
class TButton : public TWinControl {
    QX_CLASS(TButton)
public:
    explicit TButton(TComponent* AOwner);
    ~TButton() override;
    int GetModalResult() const { return FModalResult; }
    void SetModalResult(int Value) { FModalResult = Value; }
    bool GetDefault() const { return FDefault; }
    void SetDefault(bool Value);
    bool GetCancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    void Click() override;
protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    void CMTextChanged(TMessage& Message) override;
    void CMDialogKey(TMessage& Message) override;
private:
    int FModalResult = 0;
    bool FDefault = false;
    bool FCancel = false;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TLeftRight { taLeftJustifyLR, taRightJustifyLR };

// A check box; setting Checked from code clicks it too, as a user's click does.
class TCheckBox : public TWinControl {
    QX_CLASS(TCheckBox)
public:
    explicit TCheckBox(TComponent* AOwner);
    ~TCheckBox() override;
    bool GetChecked() const { return FState == cbChecked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    TCheckBoxState GetState() const { return FState; }
    void SetState(TCheckBoxState Value);
    bool GetAllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value);
protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    void CMTextChanged(TMessage& Message) override;
private:
    void Sync();
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    bool FSyncing = false;
};

// A radio button; checking one unchecks the others of the same parent.
class TRadioButton : public TWinControl {
    QX_CLASS(TRadioButton)
public:
    explicit TRadioButton(TComponent* AOwner);
    ~TRadioButton() override;
    bool GetChecked() const { return FChecked; }
    void SetChecked(bool Value);
protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    void CMTextChanged(TMessage& Message) override;
private:
    bool FChecked = false;
    bool FSyncing = false;
};

// A frame with a caption around other controls.
class TCustomGroupBox : public TCustomControl {
    QX_CLASS(TCustomGroupBox)
public:
    explicit TCustomGroupBox(TComponent* AOwner);
    void AdjustClientRect(TRect& Rect) override;
protected:
    void Paint() override;
    void CMTextChanged(TMessage& Message) override;
};

class TGroupBox : public TCustomGroupBox {
    QX_CLASS(TGroupBox)
public:
    using TCustomGroupBox::TCustomGroupBox;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// A combo box over the platform's native one. OnChange fires when the user
// picks or types, not when code sets ItemIndex.
class TCustomComboBox : public TWinControl {
    QX_CLASS(TCustomComboBox)
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;
    TStrings* GetItems() { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    int GetItemIndex() const;
    void SetItemIndex(int Value);
    TComboBoxStyle GetStyle() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    int GetDropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value) { FDropDownCount = Value; }
    bool GetSorted() const { return FItems->GetSorted(); }
    void SetSorted(bool Value) { FItems->SetSorted(Value); }
    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    // Platform side: the user picked an item or edited the text.
    virtual void Change();
protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    std::string GetTextBuf() const override;
    void SetTextBuf(const std::string& Value) override;
    void WMGetDlgCode(TMessage& Message) override;
    // Items are shown from this list; descendants may decorate them.
    virtual void FillNative();
    void* NativeCombo() const;
private:
    std::unique_ptr<TStringList> FItems;
    TComboBoxStyle FStyle = csDropDown;
    int FItemIndex = -1;
    int FDropDownCount = 8;
    bool FSyncing = false;
    TNotifyEvent FOnChange;
};

class TComboBox : public TCustomComboBox {
    QX_CLASS(TComboBox)
public:
    using TCustomComboBox::TCustomComboBox;
};

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

class TScrollBar : public TWinControl {
    QX_CLASS(TScrollBar)
public:
    explicit TScrollBar(TComponent* AOwner);
    ~TScrollBar() override;
    TScrollBarKind GetKind() const { return FKind; }
    void SetKind(TScrollBarKind Value);
    int GetMin() const { return FMin; }
    void SetMin(int Value) { SetParams(FPosition, Value, FMax); }
    int GetMax() const { return FMax; }
    void SetMax(int Value) { SetParams(FPosition, FMin, Value); }
    int GetPosition() const { return FPosition; }
    void SetPosition(int Value) { SetParams(Value, FMin, FMax); }
    int GetPageSize() const { return FPageSize; }
    void SetPageSize(int Value);
    int GetSmallChange() const { return FSmallChange; }
    void SetSmallChange(int Value) { FSmallChange = Value; }
    int GetLargeChange() const { return FLargeChange; }
    void SetLargeChange(int Value) { FLargeChange = Value; }
    void SetParams(int APosition, int AMin, int AMax);
    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    TScrollEvent GetOnScroll() const { return FOnScroll; }
    void SetOnScroll(TScrollEvent Value) { FOnScroll = std::move(Value); }
protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    virtual void Change();
    virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);
private:
    void Sync();
    TScrollBarKind FKind = sbHorizontal;
    int FMin = 0, FMax = 100, FPosition = 0, FPageSize = 0, FSmallChange = 1, FLargeChange = 1;
    bool FSyncing = false;
    TNotifyEvent FOnChange;
    TScrollEvent FOnScroll;
};
