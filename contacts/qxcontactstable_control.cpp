// The contacts table control: construction, properties, border, files and
// the published property table.
#include "filer/filer.h"
#include "qxcontactstable.h"
#include "windows/forms.h"

TQXContactsTable::TQXContactsTable(TComponent* AOwner) : TCustomControl(AOwner) {
    // The hint window is given this control as its owner, yet the destructor frees it by hand
    // before the rest is torn down.
    FHintWindow = new THintWindow(this);
    FItems = std::make_unique<TQXContactsTableItems>(this);
    FFocusBitmap = std::make_unique<TBitmap>();
    FFocusBitmap->LoadFromResourceName("FOCUS_BITMAP");
    FFocusBrush = std::make_unique<TBrush>();
    FFocusBrush->SetBitmap(FFocusBitmap.get());
    FCaptionFont = std::make_unique<TFont>();
    // The font can be edited in place through its getter without any setter running, so the
    // repaint hangs on this handler. It is set before the font is handed out.
    FCaptionFont->OnChange = [this](TObject* Sender) { CaptionFontChanged(Sender); };
    SetWidth(120);
    SetHeight(60);
    SetColor(clWhite);
    SetTabStop(true);
    SetDoubleBuffered(true);
    // Both wait for the window; its first size message lays the cards out.
    CalcItemsPos();
    RecalcDimensions();
}

TQXContactsTable::~TQXContactsTable() {
    // From here on ItemsChanged returns at once, so emptying the list cannot start a new layout or
    // repaint of a half-destroyed control.
    FDestroying = true;
    if (FHintWindow) {
        FHintWindow->ReleaseHandle();
        FreeAndNil(FHintWindow);
    }
    // The editor goes before the cards do, so it is never left open over a card that has been
    // deleted.
    HideItemEditor(false);
    // The deletion events fire while the table is still whole.
    FItems->Clear();
    FItems.reset();
    // The handler captures this, and the font outlives the destructor body as a member, so the
    // link is cut first.
    FCaptionFont->OnChange = nullptr;
}

// Takes the same steps as the destructor, only earlier. When both run, the second pass meets a
// hidden editor and an empty list, so both calls must stay harmless when repeated.
void TQXContactsTable::BeforeDestruction() {
    TCustomControl::BeforeDestruction();
    FDestroying = true;
    HideItemEditor(false);
    FItems->Clear();
}

// Shared route for changes that can move cards: positions are worked out first, then the
// dimensions, then a repaint is queued. Changes that affect only colours or text call Invalidate
// alone.
void TQXContactsTable::ItemsChanged() {
    if (FDestroying) return;
    CalcItemsPos();
    RecalcDimensions();
    Invalidate();
}

// Null passes, meaning no card. A card is refused if it belongs to another table's list or is no
// longer in this one, so a stale card throws instead of being used.
void TQXContactsTable::CheckOwn(const TQXContactsTableItem* Item) const {
    if (Item && (Item->FOwner != FItems.get() || !Item->FInList)) throw Exception("Index out of range");
}

// Only raises OnDeletion; it neither removes nor frees the card, which is the list's work.
void TQXContactsTable::Delete(TQXContactsTableItem* Item) {
    if (FOnDeletion) FOnDeletion(this, Item);
}

// ---------------------------------------------------------------- properties

void TQXContactsTable::SetTableItems(TQXContactsTableItems* Value) { FItems->Assign(Value); }

void TQXContactsTable::SetCustomDrawing(bool Value) {
    if (FCustomDrawing == Value) return;
    FCustomDrawing = Value;
    ItemsChanged();
}

void TQXContactsTable::SetItemLineHeight(int Value) {
    // Lines are found by dividing by this height.
    Value = std::clamp(Value, 1, kMaxWindowSide);
    // The test comes after the clamp, so 0 is stored as 1, and a second 0 counts as no change and
    // skips the layout.
    if (FItemLineHeight == Value) return;
    FItemLineHeight = Value;
    ItemsChanged();
}

void TQXContactsTable::SetCaptionHeight(int Value) {
    Value = ClampSide(Value);
    if (FCaptionHeight == Value) return;
    FCaptionHeight = Value;
    ItemsChanged();
}

void TQXContactsTable::SetCaptionColor(TColor Value) {
    if (FCaptionColor == Value) return;
    FCaptionColor = Value;
    Invalidate();
}

// Copies the settings into the table's own font, so the caller keeps its object. The repaint comes
// through OnChange.
void TQXContactsTable::SetCaptionFont(TFont* Value) { FCaptionFont->Assign(Value); }

// A repaint is enough: the caption height is a property of its own and does not follow the font,
// so no card moves.
void TQXContactsTable::CaptionFontChanged(TObject*) { Invalidate(); }

void TQXContactsTable::SetColumnWidth(int Value) {
    // A column is at least 40 pixels wide: a request for 10 gives 40.
    Value = std::clamp(Value, 40, kMaxWindowSide);
    if (FColumnWidth == Value) return;
    FColumnWidth = Value;
    CalcItemsPos();
    RecalcDimensions();
    Repaint();
}

void TQXContactsTable::SetItemTextWidth(int Value) {
    Value = ClampSide(Value);
    if (FItemTextWidth == Value) return;
    // The text may not be wider than its column at the time of the call: with a column of 100, a
    // request for 150 stores 100.
    FItemTextWidth = std::min(Value, FColumnWidth);
    // The cards stay where they are, but an open editor has to follow the new text width.
    PlaceEditor();
    Invalidate();
}

void TQXContactsTable::SetBorderWidth(int Value) {
    Value = ClampSide(Value);
    if (FBorderWidth == Value) return;
    FBorderWidth = Value;
    CalcItemsPos();
    RecalcDimensions();
    Repaint();
}

void TQXContactsTable::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    // The border is a window style that CreateParams picks at creation, so a new style needs a new
    // window.
    RecreateWnd();
}

void TQXContactsTable::SetNoItemsText(const std::string& Value) {
    if (FNoItemsText == Value) return;
    FNoItemsText = Value;
    Invalidate();
}

void TQXContactsTable::SetShowDividers(bool Value) {
    if (FShowDividers == Value) return;
    FShowDividers = Value;
    Invalidate();
}

void TQXContactsTable::SetDividersColor(TColor Value) {
    if (FDividersColor == Value) return;
    FDividersColor = Value;
    Invalidate();
}

void TQXContactsTable::SetSelectionColor(TColor Value) {
    if (FSelectionColor == Value) return;
    FSelectionColor = Value;
    Invalidate();
}

void TQXContactsTable::SetSelectionTextColor(TColor Value) {
    if (FSelectionTextColor == Value) return;
    FSelectionTextColor = Value;
    Invalidate();
}

void TQXContactsTable::SetHideSelection(bool Value) {
    if (FHideSelection == Value) return;
    FHideSelection = Value;
    Invalidate();
}

void TQXContactsTable::SetSorted(bool Value) {
    if (FSorted == Value) return;
    FSorted = Value;
    // Turning sorting on orders the cards at once; turning it off leaves them in their present
    // order.
    if (Value) FItems->Sort();
}

// ---------------------------------------------------------------- window

void TQXContactsTable::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style |= WS_HSCROLL;
    if (FBorderStyle == bsSingle) {
        // A single border is drawn either as a sunken client edge, with the flat border bit
        // removed, or as the flat border, never both.
        if (NewStyleControls && GetCtl3D()) {
            Params.Style &= ~WS_BORDER;
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        } else {
            Params.Style |= WS_BORDER;
        }
    }
}

void TQXContactsTable::CMCtl3DChanged(TMessage& Message) {
    TCustomControl::CMCtl3DChanged(Message);
    // CreateParams reads the 3D setting, so the window is rebuilt to swap one edge for the other.
    RecreateWnd();
}

// ---------------------------------------------------------------- files

void TQXContactsTable::LoadFromStream(TStream* Stream) {
    try {
        FItems->ReadData(Stream);
    } catch (...) {
        // The cards read before the error are kept, in order.
        if (FSorted) {
            // A failure while sorting is swallowed here so that the caller receives the original
            // read error, which the rethrow below passes on.
            try {
                FItems->Sort();
            } catch (...) {
            }
        }
        throw;
    }
    // After a clean read nothing hides a sorting failure; it reaches the caller.
    if (FSorted) FItems->Sort();
}

void TQXContactsTable::SaveToStream(TStream* Stream) { FItems->WriteData(Stream); }

void TQXContactsTable::LoadFromFile(const std::string& FileName) {
    TFileStream stream(FileName, fmOpenRead);
    LoadFromStream(&stream);
}

void TQXContactsTable::SaveToFile(const std::string& FileName) {
    // Creating the stream empties an existing file before the first card is written.
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
}

// ---------------------------------------------------------------- published

QX_PUBLISHED(TQXContactsTable, TCustomControl) {
    using T = TQXContactsTable;
    P.Object("Items", &T::GetItems);
    P.Bool("CustomDrawing", &T::GetCustomDrawing, &T::SetCustomDrawing, false);
    P.Int("ItemLineHeight", &T::GetItemLineHeight, &T::SetItemLineHeight, 16).Pixels();
    P.Int("CaptionHeight", &T::GetCaptionHeight, &T::SetCaptionHeight, 16).Pixels();
    P.Color("CaptionColor", &T::GetCaptionColor, &T::SetCaptionColor, clSilver);
    P.Object("CaptionFont", &T::GetCaptionFont);
    P.Int("ColumnWidth", &T::GetColumnWidth, &T::SetColumnWidth, 100).Pixels();
    // Listed after ColumnWidth, which caps it. Applied in this order, a column of 200 and a text
    // width of 150 both hold; the other way round, the default column of 100 would cut the text to
    // 100.
    P.Int("ItemTextWidth", &T::GetItemTextWidth, &T::SetItemTextWidth, 70).Pixels();
    P.Int("BorderWidth", &T::GetBorderWidth, &T::SetBorderWidth, 6).Pixels();
    P.Enum("BorderStyle", BorderStyleNames(), &T::GetBorderStyle, &T::SetBorderStyle, bsSingle);
    P.String("NoItemsText", &T::GetNoItemsText, &T::SetNoItemsText);
    P.Bool("ShowDividers", &T::GetShowDividers, &T::SetShowDividers, true);
    P.Color("DividersColor", &T::GetDividersColor, &T::SetDividersColor, clSilver);
    P.Color("SelectionColor", &T::GetSelectionColor, &T::SetSelectionColor, clHighlight);
    P.Color("SelectionTextColor", &T::GetSelectionTextColor, &T::SetSelectionTextColor, clHighlightText);
    P.Bool("AllowSizing", &T::GetAllowSizing, &T::SetAllowSizing, true);
    P.Bool("HideSelection", &T::GetHideSelection, &T::SetHideSelection, false);
    P.Bool("Sorted", &T::GetSorted, &T::SetSorted);
    P.Bool("CustomSort", &T::GetCustomSort, &T::SetCustomSort);
    P.Bool("RightClickSelect", &T::GetRightClickSelect, &T::SetRightClickSelect, true);
    P.Bool("ReadOnly", &T::GetReadOnly, &T::SetReadOnly);
    P.Int("MaxItemHintWidth", &T::GetMaxItemHintWidth, &T::SetMaxItemHintWidth, 100).Pixels();
    P.Bool("ItemsHints", &T::GetItemsHints, &T::SetItemsHints);
    P.Event("OnDeletion", &T::GetOnDeletion, &T::SetOnDeletion);
    P.Event("OnSortItems", &T::GetOnSortItems, &T::SetOnSortItems);
    P.Event("OnItemHeight", &T::GetOnItemHeight, &T::SetOnItemHeight);
    P.Event("OnDrawItem", &T::GetOnDrawItem, &T::SetOnDrawItem);
    P.Event("OnColumnSized", &T::GetOnColumnSized, &T::SetOnColumnSized);
    P.Event("OnChange", &T::GetOnChange, &T::SetOnChange);
    P.Event("OnChanging", &T::GetOnChanging, &T::SetOnChanging);
    P.Event("OnEditingSubItem", &T::GetOnEditingSubItem, &T::SetOnEditingSubItem);
    P.Event("OnEditedSubItem", &T::GetOnEditedSubItem, &T::SetOnEditedSubItem);
    P.Event("OnItemHint", &T::GetOnItemHint, &T::SetOnItemHint);
    // White by default, unlike other controls.
    P.Color("Color", &T::GetColor, &T::SetColor, clWhite).Stored([](T* c) { return !c->GetParentColor(); });
}
