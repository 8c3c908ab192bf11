// The contacts table: contact cards (a caption and name=value lines) stacked
// top to bottom in columns of one width that the user drags, scrolled
// horizontally. Items and their "Data" stream, sorting, the column layout,
// painting, selection, keys, in-place editing of a line and card hints.
#pragma once

#include "core/classes.h"
#include "core/streams.h"
#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "stdctrls/inplaceedit.h"
#include "stdctrls/stdctrls.h"
#include "windows/controls.h"
#include "windows/messages.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TQXContactsTable;
class TQXContactsTableItems;
class TQXContactsTableItem;
struct TQXCTVCardSource;

// Positions and sizes are worked out in 64 bits and kept in 32.
inline int32_t SaturateInt32(int64_t V) {
    return V > INT32_MAX ? INT32_MAX : V < INT32_MIN ? INT32_MIN : int32_t(V);
}

// ---------------------------------------------------------------- events

using TQXCTItemNotifyEvent = std::function<void(TObject* Sender, TQXContactsTableItem* Item)>;
using TQXCTSortItemsEvent = std::function<void(TObject* Sender, TQXContactsTableItem* Item1,
                                               TQXContactsTableItem* Item2, int& CompareResult)>;
using TQXCTItemHeightEvent = std::function<void(TObject* Sender, TQXContactsTableItem* Item, int& ItemHeight)>;
using TQXCTItemDrawEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, TQXContactsTableItem* Item, TRect Rect)>;
using TQXCTColumnSizedEvent = std::function<void(TObject* Sender, int NewSize)>;
using TQXCTChangingEvent = std::function<void(TObject* Sender, TQXContactsTableItem* Item, bool& AllowChange)>;
using TQXCTEditingSubItemEvent =
    std::function<void(TObject* Sender, TQXContactsTableItem* Item, int SubItem, bool& CanEdit)>;
using TQXCTEditedSubItemEvent =
    std::function<void(TObject* Sender, TQXContactsTableItem* Item, int SubItem, std::string& NewText)>;
using TQXCTItemHintEvent = std::function<void(TObject* Sender, TQXContactsTableItem* Item, std::string& ItemHint,
                                              int& MaxWidth, bool& ShowHint)>;

// The private message the in-place editor posts to close itself: WParam 1
// keeps the text, 0 discards it; LParam names the editor that posted it (its
// serial), 0 closes whichever editor is open.
inline constexpr uint32_t WM_QXCTHIDEEDITOR = WM_INPLACECLOSE;

// ---------------------------------------------------------------- items

class TQXContactsTableItem : public TPersistent {
    QX_CLASS(TQXContactsTableItem)
public:
    // Takes its collection; the collection places the item in its list.
    explicit TQXContactsTableItem(TQXContactsTableItems* AOwner);
    ~TQXContactsTableItem() override;
    void Assign(TPersistent* Source) override;
    TPersistent* GetOwner() override;
    void Delete();

    const std::string& GetText() const { return FText; }
    void SetText(const std::string& Value);
    void* GetData() const { return FData; }
    void SetData(void* Value) { FData = Value; }
    const std::string& GetHint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    // The lines; call Update after changing them (the list does not notify).
    TStrings* GetSubItems() { return &FSubItems; }
    const TStrings* GetSubItems() const { return &FSubItems; }

    // Where the layout put the card.
    int32_t GetColumn() const { return FColumn; }
    int32_t GetTop() const { return FTop; }

    bool GetSelected() const;
    void SetSelected(bool Value);
    bool GetFocused() const;
    void SetFocused(bool Value);
    int GetIndex() const;
    TQXContactsTable* GetTable() const;
    bool GetEdited() const { return FEdited; }
    TRect GetClientRect() const;
    int GetDefaultHeight() const;
    void Update();
    void Invalidate();

    bool IsEqual(const TQXContactsTableItem* Other) const;
    int GetSubItemIndex(const std::string& Name) const;
    // Raise Exception "Index out of range" outside the lines.
    bool IsSubItemNameAndValue(int Index) const;
    bool EditSubItem(int Index);
    bool EditSubItemByName(const std::string& Name);
    void EndEdit(bool Cancel);

    TRect GetSubItemRect(int Index) const;
    TRect GetSubItemNameRect(int Index) const;
    TRect GetSubItemEditRect(int Index) const;

    // A whole record is read before any field changes.
    void ReadData(TStream* Stream);
    void WriteData(TStream* Stream) const;
    std::string ReadString(TStream* Stream) const;
    void WriteString(const std::string& S, TStream* Stream) const;

private:
    friend class TQXContactsTableItems;
    friend class TQXContactsTable;
    void AppendRecord(std::string& Buffer) const;
    // Reads a record, taking the lines through Scratch, which many records share.
    void ReadRecord(TStream* Stream, std::string& Scratch);
    bool Listed() const;
    // Line Index of a card at Card, whether a pair or not.
    TRect LineRect(int Index, const TRect& Card) const;
    void LineParts(const TRect& Line, bool Pair, TRect& Name, TRect& Edit) const;

    TStringList FSubItems;
    int32_t FColumn = 0;
    int32_t FTop = 0;
    TQXContactsTableItems* FOwner = nullptr;
    void* FData = nullptr;
    bool FInList = false;
    bool FDying = false;  // its destructor is running
    std::string FText;
    bool FEdited = false;
    bool FShowHint = true;
    std::string FHint;

public:
    // The card an item was read from: the properties behind its lines and
    // those it does not show (photos and other binary values, the structured
    // name), written back on export and freed with the item.
    std::shared_ptr<TQXCTVCardSource> VCardSource;
};

class TQXContactsTableItems : public TPersistent {
    QX_CLASS(TQXContactsTableItems)
public:
    explicit TQXContactsTableItems(TQXContactsTable* ATable);
    ~TQXContactsTableItems() override;
    // Copies another collection through the stream format, then sorts.
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;
    TPersistent* GetOwner() override;

    int GetCount() const { return FList.Count(); }
    // Bad indexes raise EListError.
    TQXContactsTableItem* GetItemFromIndex(int Index) const;
    void SetItem(int Index, TQXContactsTableItem* Value);
    TQXContactsTableItem* operator[](int Index) const { return GetItemFromIndex(Index); }
    TQXContactsTableItem* GetFirstItem() const;
    TQXContactsTableItem* GetLastItem() const;
    int IndexOf(const TQXContactsTableItem* Item) const;
    // The table's window.
    HWND GetHandle() const;
    TQXContactsTable* GetTable() const { return FTable; }

    TQXContactsTableItem* Add(const std::string& Text);
    TQXContactsTableItem* AddObject(const std::string& Text, void* Data);
    TQXContactsTableItem* Insert(int Index, const std::string& Text);
    TQXContactsTableItem* InsertObject(int Index, const std::string& Text, void* Data);
    // An item of another table raises Exception "Index out of range".
    void Delete(TQXContactsTableItem* Item);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    int GetUpdateCount() const { return FUpdateCount; }
    bool GetClearing() const { return FClearing; }
    void Sort();

    // Truncated or corrupt data raises EReadError and keeps the items read.
    void ReadData(TStream* Stream);
    void WriteData(TStream* Stream) const;

private:
    friend class TQXContactsTableItem;
    friend class TQXContactsTable;
    TQXContactsTableItem* At(int Index) const { return static_cast<TQXContactsTableItem*>(FList.Get(Index)); }
    void Place(TQXContactsTableItem* Item, int Index);
    void Remove(TQXContactsTableItem* Item);
    int Compare(TQXContactsTableItem* A, TQXContactsTableItem* B) const;
    // Recomputes the table's layout and repaints it, unless inside an update.
    void Changed();
    bool StoredData(TFiler* Filer) const;

    bool FClearing = false;
    TList FList;
    TQXContactsTable* FTable = nullptr;
    int32_t FUpdateCount = 0;
};

// ---------------------------------------------------------------- in-place editor

// The borderless edit that opens over a card's line.
class TQXCTEditor : public TInplaceEdit {
    QX_CLASS(TQXCTEditor)
public:
    explicit TQXCTEditor(TComponent* AOwner);
protected:
    void CreateParams(TCreateParams& Params) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void CMWantSpecialKey(TMessage& Message) override;
private:
    TQXContactsTable* Table() const;
};

// ---------------------------------------------------------------- the table

class TQXContactsTable : public TCustomControl {
    QX_CLASS(TQXContactsTable)
public:
    explicit TQXContactsTable(TComponent* AOwner);
    ~TQXContactsTable() override;
    bool DescribeAccessible(TAccessNode& Root) override;
    void BeforeDestruction() override;

    // Published properties.
    TQXContactsTableItems* GetItems() const { return FItems.get(); }
    void SetTableItems(TQXContactsTableItems* Value);
    bool GetCustomDrawing() const { return FCustomDrawing; }
    void SetCustomDrawing(bool Value);
    int GetItemLineHeight() const { return FItemLineHeight; }
    // At least 1.
    void SetItemLineHeight(int Value);
    int GetCaptionHeight() const { return FCaptionHeight; }
    void SetCaptionHeight(int Value);
    TColor GetCaptionColor() const { return FCaptionColor; }
    void SetCaptionColor(TColor Value);
    TFont* GetCaptionFont() const { return FCaptionFont.get(); }
    void SetCaptionFont(TFont* Value);
    int GetColumnWidth() const { return FColumnWidth; }
    // At least 40.
    void SetColumnWidth(int Value);
    int GetItemTextWidth() const { return FItemTextWidth; }
    // At most ColumnWidth.
    void SetItemTextWidth(int Value);
    int GetBorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    const std::string& GetNoItemsText() const { return FNoItemsText; }
    void SetNoItemsText(const std::string& Value);
    bool GetShowDividers() const { return FShowDividers; }
    void SetShowDividers(bool Value);
    TColor GetDividersColor() const { return FDividersColor; }
    void SetDividersColor(TColor Value);
    TColor GetSelectionColor() const { return FSelectionColor; }
    void SetSelectionColor(TColor Value);
    TColor GetSelectionTextColor() const { return FSelectionTextColor; }
    void SetSelectionTextColor(TColor Value);
    bool GetAllowSizing() const { return FAllowSizing; }
    void SetAllowSizing(bool Value) { FAllowSizing = Value; }
    bool GetHideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    bool GetSorted() const { return FSorted; }
    // True sorts at once.
    void SetSorted(bool Value);
    bool GetCustomSort() const { return FCustomSort; }
    void SetCustomSort(bool Value) { FCustomSort = Value; }
    bool GetRightClickSelect() const { return FRightClickSelect; }
    void SetRightClickSelect(bool Value) { FRightClickSelect = Value; }
    bool GetReadOnly() const { return FReadOnly; }
    // Closes an open editor without storing.
    void SetReadOnly(bool Value);
    int GetMaxItemHintWidth() const { return FMaxItemHintWidth; }
    // At least 20.
    void SetMaxItemHintWidth(int Value);
    bool GetItemsHints() const { return FItemsHints; }
    void SetItemsHints(bool Value) { FItemsHints = Value; }

    // The selected and the focused card; either may be none. Items of another
    // table raise Exception "Index out of range".
    TQXContactsTableItem* GetSelected() const { return FSelected; }
    void SetSelected(TQXContactsTableItem* Item);
    TQXContactsTableItem* GetFocused() const { return FFocused; }
    void SetFocused(TQXContactsTableItem* Item);
    // The nearest card in the next column to the left (right), or none.
    TQXContactsTableItem* GetLeftItem(TQXContactsTableItem* Item);
    TQXContactsTableItem* GetRightItem(TQXContactsTableItem* Item);
    // Selects and focuses the first card whose initial is not before Letter.
    void SelectByFirstLetter(char Letter);

    // Layout.
    virtual int ItemHeight(TQXContactsTableItem* Item);
    void CalcItemsPos();
    void RecalcDimensions();
    // The width of the cards of that many columns with their borders, at least the client width.
    int ContentWidthFor(int Columns, int ClientWidth);
    int GetColumnCount() const { return FColumnCount; }
    int GetContentWidth() const { return FContentWidth; }
    int GetHScrollPosition() const { return FHScrollPosition; }
    TRect GetItemClientRect(TQXContactsTableItem* Item);
    TQXContactsTableItem* GetItemAt(int X, int Y);
    int GetSubItemAt(TQXContactsTableItem* Item, int X, int Y);
    // The x of divider Index (1 .. ColumnCount), in client coordinates.
    int DividerX(int Index) const;

    // Horizontal scrolling.
    void UpdateHScrollBar(int Delta);
    void SetHScrollPosition(int Position);
    void ScrollInView(TQXContactsTableItem* Item);

    // Column sizing state.
    bool GetOverDivider() const { return FOverDivider; }
    bool GetSizing() const { return FSizing; }
    int GetSizingColumn() const { return FSizingColumn; }

    // In-place editing. EditSubItem raises Exception "Index out of range" for
    // a line the card does not have or a card of another table.
    virtual bool CanEdit(TQXContactsTableItem* Item, int SubItem);
    bool EditSubItem(TQXContactsTableItem* Item, int SubItem);
    void HideItemEditor(bool Accept);
    bool GetEditing() const { return FEditing; }
    TQXCTEditor* GetEditor() const { return FEditor; }
    TQXContactsTableItem* GetEditItem() const { return FEditItem; }
    int GetEditSubItemIndex() const { return FEditSubItemIndex; }

    // Card hints.
    TQXContactsTableItem* GetHintItem() const { return FHintItem; }
    THintWindow* GetHintWindow() const { return FHintWindow; }

    // Persistence.
    void LoadFromStream(TStream* Stream);
    void SaveToStream(TStream* Stream);
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName);

    // vCard files (4.0, 3.0 and 2.1 read; 4.0 or 3.0 written). The load
    // appends a contact per card and returns how many; a text that is not
    // vCard raises EReadError and adds nothing; a card that cannot be read
    // is skipped and counted in the report. Cards map to contacts so:
    //
    //   vCard property          contact
    //   FN                      caption (without FN: N, then ORG, then the first EMAIL)
    //   TEL                     "Phone=..."        } with the TYPE values in
    //   EMAIL                   "E-mail=..."       } brackets: "Phone (work)=...",
    //   ADR                     "Address=..."      } "E-mail (home)=...";
    //   ORG                     "Company=..."      } the parts of ADR and ORG
    //   TITLE                   "Title=..."        } joined by ", "
    //   URL                     "Web page=..."     }
    //   BDAY                    "Birthday=..."     }
    //   NOTE                    "Note=..."         }
    //   any other (X-SKYPE ...) "X-SKYPE=..."      the value as the card writes it
    //   N, PHOTO, LOGO, SOUND,  not shown; kept with the contact and written
    //   KEY                     back on export
    //   VERSION, PRODID         not kept; the export writes its own
    //   X-QX-LINE               a line with no vCard form of its own, as it stands
    //
    // A line break inside a value shows as "\n". A line left as it was read
    // exports as the property it came from (parameters, group and parts).
    int LoadFromVCard(const std::string& FileName);
    int LoadFromVCardStream(TStream* Stream);
    void SaveToVCard(const std::string& FileName, int Version = 4);
    void SaveToVCardStream(TStream* Stream, int Version = 4);
    // What the last vCard load added and skipped, with why.
    struct TVCardReport {
        int Added = 0;
        int Skipped = 0;
        std::vector<std::string> Reasons;
    };
    const TVCardReport& GetVCardReport() const { return FVCardReport; }

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    // Events.
    TQXCTItemNotifyEvent GetOnDeletion() const { return FOnDeletion; }
    void SetOnDeletion(TQXCTItemNotifyEvent Value) { FOnDeletion = std::move(Value); }
    TQXCTSortItemsEvent GetOnSortItems() const { return FOnSortItems; }
    void SetOnSortItems(TQXCTSortItemsEvent Value) { FOnSortItems = std::move(Value); }
    TQXCTItemHeightEvent GetOnItemHeight() const { return FOnItemHeight; }
    void SetOnItemHeight(TQXCTItemHeightEvent Value) { FOnItemHeight = std::move(Value); }
    TQXCTItemDrawEvent GetOnDrawItem() const { return FOnDrawItem; }
    void SetOnDrawItem(TQXCTItemDrawEvent Value) { FOnDrawItem = std::move(Value); }
    TQXCTColumnSizedEvent GetOnColumnSized() const { return FOnColumnSized; }
    void SetOnColumnSized(TQXCTColumnSizedEvent Value) { FOnColumnSized = std::move(Value); }
    TQXCTItemNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TQXCTItemNotifyEvent Value) { FOnChange = std::move(Value); }
    TQXCTChangingEvent GetOnChanging() const { return FOnChanging; }
    void SetOnChanging(TQXCTChangingEvent Value) { FOnChanging = std::move(Value); }
    TQXCTEditingSubItemEvent GetOnEditingSubItem() const { return FOnEditingSubItem; }
    void SetOnEditingSubItem(TQXCTEditingSubItemEvent Value) { FOnEditingSubItem = std::move(Value); }
    TQXCTEditedSubItemEvent GetOnEditedSubItem() const { return FOnEditedSubItem; }
    void SetOnEditedSubItem(TQXCTEditedSubItemEvent Value) { FOnEditedSubItem = std::move(Value); }
    TQXCTItemHintEvent GetOnItemHint() const { return FOnItemHint; }
    void SetOnItemHint(TQXCTItemHintEvent Value) { FOnItemHint = std::move(Value); }

protected:
    // Every item destructor calls this; fires OnDeletion.
    virtual void Delete(TQXContactsTableItem* Item);
    void Paint() override;
    virtual void PaintNoItemsText();
    virtual void PaintItems();
    virtual void PaintItem(TQXContactsTableItem* Item);
    virtual void PaintDividers();
    // Frames R with the focus pattern in the font colour and Color.
    void DrawFocusRect(const TRect& R);
    void CreateParams(TCreateParams& Params) override;
    // The platform's DestroyWindowHandle: stops both hint timers first.
    void DestroyWnd() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void WndProc(TMessage& Message) override;
    void WMHScroll(TMessage& Message) override;
    // Unless an OnMouseWheel handler took it: the wheel scrolls a column a notch.
    void WMMouseWheel(TMessage& Message) override;
    void WMSize(TMessage& Message) override;
    void WMTimer(TMessage& Message) override;
    void WMHideEditor(TMessage& Message);
    void CMCtl3DChanged(TMessage& Message) override;
    void CMWantSpecialKey(TMessage& Message) override;
    void CMMouseLeave(TMessage& Message) override;

private:
    friend class TQXContactsTableItem;
    friend class TQXContactsTableItems;
    friend class TQXCTEditor;

    // Raises Exception "Index out of range" for an item of another table.
    void CheckOwn(const TQXContactsTableItem* Item) const;
    // Layout and repaint after the items changed.
    void ItemsChanged();
    // Places a card just added last after the others, which stay where they
    // are; false when only a full layout will do.
    bool PlaceAddedItem(TQXContactsTableItem* Item);
    // The table's references to an item that is going away.
    void Forget(TQXContactsTableItem* Item);
    // Finds the divider under X, if any.
    void TrackDivider(int X);
    // Gives every column the width that puts the dragged divider at X.
    void SizeColumns(int X);
    void CaptionFontChanged(TObject* Sender);
    // Lays a card's text out in R with the caption's format.
    void DrawCellText(const std::string& Text, TRect R);
    // Selects Target, then focuses whichever card is selected.
    void SelectAndFocus(TQXContactsTableItem* Target);
    TQXContactsTableItem* NearestInColumn(TQXContactsTableItem* Item, int Step);
    void HideHint();
    void StopHintTimer(uintptr_t Id);
    TQXCTEditor* NewEditor();
    // Keeps an open editor over its line when the cards move.
    void PlaceEditor();
    // Stores an accepted edit into line Index of Item.
    void StoreEdit(TQXContactsTableItem* Item, int Index, const std::string& Text);

    std::unique_ptr<TQXContactsTableItems> FItems;
    bool FCustomDrawing = false;
    int FItemLineHeight = 16;
    int FCaptionHeight = 16;
    TColor FCaptionColor = clSilver;
    std::unique_ptr<TFont> FCaptionFont;
    int FColumnWidth = 100;
    int FItemTextWidth = 70;
    int FBorderWidth = 6;
    TBorderStyle FBorderStyle = bsSingle;
    std::string FNoItemsText = "No Items";
    bool FShowDividers = true;
    TColor FDividersColor = clSilver;
    TColor FSelectionColor = clHighlight;
    TColor FSelectionTextColor = clHighlightText;
    bool FAllowSizing = true;
    bool FHideSelection = false;
    bool FSorted = false;
    bool FCustomSort = false;

    TQXContactsTableItem* FSelected = nullptr;
    TQXContactsTableItem* FFocused = nullptr;

    int FColumnCount = 0;
    // Counts cards entering, leaving or moving in the list, so a pass that
    // calls handlers notices one that deleted cards under it.
    uint32_t FListChanges = 0;
    // The list as of the last full layout, and the height it had to fill.
    uint32_t FLaidOutChanges = 0;
    // Counts changes to cards' lines, which move the cards after them.
    uint32_t FCardChanges = 0;
    uint32_t FLaidOutCardChanges = 0;
    int FLaidOutHeight = -1;
    int FContentWidth = 0;
    // The client width and window the scroll bar was last set for: an added
    // card that leaves the content width as it was need not set it again.
    int FScrollBarClientWidth = -1;
    HWND FScrollBarWindow = nullptr;
    // An added card asked for a repaint that has not come yet: the next card
    // is drawn by it too.
    bool FAddedRepaintPending = false;
    int FHScrollPosition = 0;
    int FWheelDelta = 0;  // a notch is 120; finer wheels add up
    int FSizeDepth = 0;  // nested size messages while the scroll bar comes and goes
    bool FOverDivider = false;
    bool FSizing = false;
    int FSizingColumn = 0;

    std::unique_ptr<TBitmap> FFocusBitmap;
    std::unique_ptr<TBrush> FFocusBrush;

    bool FRightClickSelect = true;
    bool FReadOnly = false;
    int FMaxItemHintWidth = 100;
    bool FItemsHints = false;

    bool FEditing = false;
    TQXCTEditor* FEditor = nullptr;
    TQXContactsTableItem* FEditItem = nullptr;
    int FEditSubItemIndex = -1;
    bool FInEditedHandler = false;
    TQXContactsTableItem* FStoreItem = nullptr;  // the card an accepted edit goes to

    TQXContactsTableItem* FHintItem = nullptr;
    THintWindow* FHintWindow = nullptr;
    bool FDestroying = false;

    TQXCTItemNotifyEvent FOnDeletion, FOnChange;
    TQXCTSortItemsEvent FOnSortItems;
    TQXCTItemHeightEvent FOnItemHeight;
    TQXCTItemDrawEvent FOnDrawItem;
    TQXCTColumnSizedEvent FOnColumnSized;
    TQXCTChangingEvent FOnChanging;
    TQXCTEditingSubItemEvent FOnEditingSubItem;
    TQXCTEditedSubItemEvent FOnEditedSubItem;
    TQXCTItemHintEvent FOnItemHint;
    TVCardReport FVCardReport;
};
