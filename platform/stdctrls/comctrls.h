// Track bars, list views and rich text boxes.
#pragma once

#include "core/collections.h"
#include "stdctrls/stdctrls.h"
#include "windows/controls.h"

#include <memory>
#include <string>
#include <vector>

class TCustomImageList;
class TChangeLink;

// ---------------------------------------------------------------- TTrackBar

enum TTrackBarOrientation { trHorizontal, trVertical };
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
enum TTickStyle { tsNone, tsAuto, tsManual };

// A slider over the platform's native one. OnChange fires whenever Position
// changes, by the user or by code, except while a form file is read.
class TTrackBar : public TWinControl {
    QX_CLASS(TTrackBar)
public:
    explicit TTrackBar(TComponent* AOwner);
    ~TTrackBar() override;

    int GetMin() const { return FMin; }
    void SetMin(int Value);
    int GetMax() const { return FMax; }
    void SetMax(int Value);
    int GetPosition() const { return FPosition; }
    void SetPosition(int Value);
    TTrackBarOrientation GetOrientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation Value);
    int GetFrequency() const { return FFrequency; }
    void SetFrequency(int Value);
    TTickMark GetTickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark Value);
    TTickStyle GetTickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle Value);
    int GetPageSize() const { return FPageSize; }
    void SetPageSize(int Value);
    int GetLineSize() const { return FLineSize; }
    void SetLineSize(int Value);

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    void WMGetDlgCode(TMessage& Message) override;
    virtual void Changed();

private:
    void* Native() const;
    void Sync();
    int FMin = 0, FMax = 10, FPosition = 0;
    TTrackBarOrientation FOrientation = trHorizontal;
    int FFrequency = 1;
    TTickMark FTickMarks = tmBottomRight;
    TTickStyle FTickStyle = tsAuto;
    int FPageSize = 2;
    int FLineSize = 1;
    bool FSyncing = false;
    TNotifyEvent FOnChange;
};

// ---------------------------------------------------------------- TListView

class TCustomListView;
class TListView;
class TListItems;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TItemChange { ctText, ctImage, ctState };

// A column of a list view in report style.
class TListColumn : public TCollectionItem {
    QX_CLASS(TListColumn)
public:
    explicit TListColumn(TCollection* Collection);
    void Assign(TPersistent* Source) override;
    std::string GetDisplayName() const override;

    const std::string& GetCaption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    int GetWidth() const { return FWidth; }
    void SetWidth(int Value);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
private:
    friend class TCustomListView;
    std::string FCaption;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
};

class TListColumns : public TCollection {
    QX_CLASS(TListColumns)
public:
    explicit TListColumns(TCustomListView* AOwner);
    TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
    TListColumn* GetItem(int Index) const { return static_cast<TListColumn*>(TCollection::GetItem(Index)); }
    TCustomListView* GetListView() const { return FListView; }
protected:
    void Update(TCollectionItem* Item) override;
private:
    TCustomListView* FListView;
};

// A row: a caption, sub-items for the other columns, an image and a state.
class TListItem : public TPersistent {
    QX_CLASS(TListItem)
public:
    explicit TListItem(TListItems* AOwner);
    ~TListItem() override;
    void Assign(TPersistent* Source) override;

    const std::string& GetCaption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    // The texts of the columns after the first; changing them updates the row.
    TStrings* GetSubItems() { return FSubItems.get(); }
    void SetSubItems(TStrings* Value);
    void* GetData() const { return FData; }
    void SetData(void* Value) { FData = Value; }
    int GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool GetSelected() const { return FSelected; }
    void SetSelected(bool Value);
    bool GetFocused() const { return FFocused; }
    void SetFocused(bool Value);
    int GetIndex() const;
    TListItems* GetOwner() const { return FOwner; }
    TCustomListView* GetListView() const;
    // Frees the item, taking it out of its list.
    void Delete();
    // Shows the item's texts and image again.
    void Update();
    void MakeVisible(bool PartialOK);
    TRect DisplayRect() const;

    // Platform side: the native row.
    void* FNative = nullptr;
private:
    friend class TCustomListView;
    friend class TListItems;
    TListItems* FOwner;
    std::string FCaption;
    std::unique_ptr<TStringList> FSubItems;
    void* FData = nullptr;
    int FImageIndex = -1;
    bool FSelected = false;
    bool FFocused = false;
};

class TListItems : public TPersistent {
    QX_CLASS(TListItems)
public:
    explicit TListItems(TCustomListView* AOwner);
    ~TListItems() override;
    void Assign(TPersistent* Source) override;

    TListItem* Add();
    // Raises EListError for an index outside 0..Count.
    TListItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    int GetCount() const { return int(FItems.size()); }
    int Count() const { return GetCount(); }
    // Raises EListError for an index outside the items.
    TListItem* GetItem(int Index) const;
    TListItem* operator[](int Index) const { return GetItem(Index); }
    int IndexOf(const TListItem* Item) const;
    void BeginUpdate();
    void EndUpdate();
    TCustomListView* GetOwner() const { return FOwner; }
private:
    friend class TListItem;
    friend class TCustomListView;
    void Remove(TListItem* Item);
    TCustomListView* FOwner;
    std::vector<TListItem*> FItems;
    int FUpdateCount = 0;
};

using TLVChangeEvent = std::function<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVColumnClickEvent = std::function<void(TObject* Sender, TListColumn* Column)>;

// A list of rows with columns over the platform's native item view. Report
// style shows the columns under a header; the other styles show the captions.
// State changes (selection and focus), by the user or by code, reach
// OnChange with ctState; caption and sub-item changes with ctText, image
// changes with ctImage. A press reaches OnMouseDown before the row is picked.
class TCustomListView : public TWinControl {
    QX_CLASS(TCustomListView)
public:
    explicit TCustomListView(TComponent* AOwner);
    ~TCustomListView() override;

    TListColumns* GetColumns() { return FColumns.get(); }
    void SetColumns(TListColumns* Value) { FColumns->Assign(Value); }
    TListItems* GetItems() { return FItems.get(); }
    void SetItems(TListItems* Value) { FItems->Assign(Value); }
    TViewStyle GetViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle Value);
    bool GetRowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value);
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // Off: the selection stays highlighted while the list has no focus.
    bool GetHideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    bool GetColumnClick() const { return FColumnClick; }
    void SetColumnClick(bool Value);
    bool GetShowColumnHeaders() const { return FShowColumnHeaders; }
    void SetShowColumnHeaders(bool Value);
    bool GetMultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TCustomImageList* GetSmallImages() const { return FSmallImages; }
    void SetSmallImages(TCustomImageList* Value);

    // The first selected row, or none; setting selects only that row.
    TListItem* GetSelected() const;
    void SetSelected(TListItem* Value);
    TListItem* GetItemFocused() const;
    void SetItemFocused(TListItem* Value);
    int GetSelCount() const;
    // The row at a client point, or none.
    TListItem* GetItemAt(int X, int Y);
    void ClearSelection();

    TLVChangeEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TLVChangeEvent Value) { FOnChange = std::move(Value); }
    TLVSelectItemEvent GetOnSelectItem() const { return FOnSelectItem; }
    void SetOnSelectItem(TLVSelectItemEvent Value) { FOnSelectItem = std::move(Value); }
    TLVColumnClickEvent GetOnColumnClick() const { return FOnColumnClick; }
    void SetOnColumnClick(TLVColumnClickEvent Value) { FOnColumnClick = std::move(Value); }

    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void DestroyWnd() override;
    void WMGetDlgCode(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void CMColorChanged(TMessage& Message) override;
    virtual void Change(TListItem* Item, TItemChange Change);
    virtual void DoSelectItem(TListItem* Item, bool Selected);
    virtual void ColClick(TListColumn* Column);

private:
    friend class TListItem;
    friend class TListItems;
    friend class TListColumns;
    struct Impl;
    void* Native() const;
    void ApplyLook();
    void ApplyColumns();
    void ApplyItem(TListItem* Item);
    void AddNative(TListItem* Item, int Index);
    void RemoveNative(TListItem* Item);
    void RebuildItems();
    // Takes the selection and focus from the native view and reports what moved.
    void SyncStateFromNative();
    void StateChanged(TListItem* Item, bool Selected, bool Focused);
    void ItemChanged(TListItem* Item, TItemChange Change);

    std::unique_ptr<Impl> FImpl;
    std::unique_ptr<TListColumns> FColumns;
    std::unique_ptr<TListItems> FItems;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    TViewStyle FViewStyle = vsIcon;
    bool FRowSelect = false;
    bool FReadOnly = false;
    bool FHideSelection = true;
    bool FColumnClick = true;
    bool FShowColumnHeaders = true;
    bool FMultiSelect = false;
    TBorderStyle FBorderStyle = bsSingle;
    TCustomImageList* FSmallImages = nullptr;
    bool FSyncing = false;
    TLVChangeEvent FOnChange;
    TLVSelectItemEvent FOnSelectItem;
    TLVColumnClickEvent FOnColumnClick;
};

class TListView : public TCustomListView {
    QX_CLASS(TListView)
public:
    using TCustomListView::TCustomListView;
};

// ---------------------------------------------------------------- TRichEdit

// A multi-line text box for formatted text; on this platform the text is
// shown as plain text, which is what the programs put in it.
class TCustomRichEdit : public TCustomMemo {
    QX_CLASS(TCustomRichEdit)
public:
    explicit TCustomRichEdit(TComponent* AOwner);
    ~TCustomRichEdit() override;
    bool GetPlainText() const { return FPlainText; }
    void SetPlainText(bool Value) { FPlainText = Value; }
private:
    bool FPlainText = false;
};

class TRichEdit : public TCustomRichEdit {
    QX_CLASS(TRichEdit)
public:
    using TCustomRichEdit::TCustomRichEdit;
};
