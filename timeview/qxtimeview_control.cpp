// The view: construction and destruction, item references, properties and
// their repaints, the window's style, and the published property table.
#include "qxtimeview.h"

#include <cmath>
#include <utility>

// Sets up and tears down the time view and keeps its display in step with its properties. The
// constructor builds the items, a single day, fonts, bitmaps and a first layout, and Loaded
// repeats the layout once the form's values are in. Colour, format and image index setters
// compare, store, then call Invalidate, which drops the request while the view is not live or the
// item collection is in an update. The image list belongs to someone else, so SetImages and
// Notification keep its change link and free notification in balance. The property table at the
// end ties published names to accessors and defaults, with Items placed last.
const std::vector<std::string> TQXTVRulerMarkMinutesNames = {"rmm5Minutes",  "rmm6Minutes",  "rmm10Minutes",
                                                             "rmm15Minutes", "rmm30Minutes", "rmm60Minutes"};
// The property table receives these lists as bare strings, so a name is tied to its value by its
// place in the list. An insertion or a reordering here has to go together with the same change in
// the enumeration.
const std::vector<std::string> TQXTVOptionNames = {
    "tvoTimeSelection",  "tvoMutipleDaySelection",    "tvoItemsSelection", "tvoShowDaysGapCover",
    "tvoAutoTimeScaleAdjust", "tvoSnapItemToItem", "tvoSnapItemToWorkingHours", "tvoItemsBelowMark",
    "tvoItemsAboveMark"};
const std::vector<std::string> TQXTVTimeFormatNames = {"tf12Hours", "tf24Hours", "tfLocaleDefault"};
const std::vector<std::string> TQXTVCustomDrawOptionNames = {"cdoCaptions", "cdoItems", "cdoDays", "cdoRuler",
                                                             "cdoTopSpace"};
const std::vector<std::string> TQXTVDragOptionNames = {"doBeginWork", "doEndWork", "doItemStart",
                                                       "doItemStartToOtherDay", "doItemEnd", "doItemEndToOtherDay",
                                                       "doItem", "doItemToOtherDay"};
const std::vector<std::string> TQXTVHintsOptionNames = {"hoBeginWorkDrag", "hoEndWorkDrag",   "hoSelection",
                                                        "hoAllDaySelection", "hoItemStartDrag", "hoItemEndDrag",
                                                        "hoItemDrag"};

namespace {
// Gives ownership of a fresh bitmap to the caller. If loading the resource throws, the unique_ptr
// frees the bitmap on the way out.
std::unique_ptr<TBitmap> MarkBitmap(const char* Name) {
    auto b = std::make_unique<TBitmap>();
    b->LoadFromResourceName(Name);
    return b;
}
}  // namespace

TQXTimeView::TQXTimeView(TComponent* AOwner) : TCustomControl(AOwner) {
    FItems = std::make_unique<TQXTimeViewItems>(this);
    FDate = Date();
    auto* day = new TQXTimeviewDay(this);
    day->FDate = FDate;
    FDays.push_back(day);
    FRulerFont = std::make_unique<TFont>();
    FRulerFont->SetName("Arial");
    FRulerFont->OnChange = [this](TObject*) { Invalidate(); };
    FHourFont = std::make_unique<TFont>();
    FImagesLink = std::make_unique<TChangeLink>();
    FImagesLink->OnChange = [this](TObject* Sender) { ImagesChanged(Sender); };
    FItemsAboveMark = MarkBitmap("ITEMS_ABOVE_BITMAP");
    FItemsBelowMark = MarkBitmap("ITEMS_BELOW_BITMAP");
    FHintWindow = std::make_unique<TQXTimeViewHintWindow>(nullptr, this);
    SetBounds(GetLeft(), GetTop(), 100, 100);
    SetDoubleBuffered(true);
    SetParentColor(false);
    SetColor(clWindow);
    CalcDayHeight();
    CalcDisplay();
    UpdateVScrollBar();
}

TQXTimeView::~TQXTimeView() {
    // Handlers run while the items go: nothing is laid out or painted now.
    Destroying();
    KillAutoScrolling();
    KillEditTimer();
    // Editing ends before the items go, without storing: the form around
    // may be half gone.
    CloseEditor();
    FItems.reset();
    FreeDays();
    FHintWindow.reset();
    FRulerFont.reset();
    SetImages(nullptr);
    FImagesLink.reset();
    FItemsAboveMark.reset();
    FItemsBelowMark.reset();
}

// Runs after the form's properties have been read. The inherited call comes first because it
// clears the component's loading state, and the layout is then redone because the constructor's
// layout used the defaults.
void TQXTimeView::Loaded() {
    TCustomControl::Loaded();
    CalcDisplay();
    UpdateVScrollBar();
    Invalidate();
}

// Gate for the view's repaint requests. A request made while the collection's update count is
// above zero is dropped, not remembered, so whatever ends the update has to ask for a repaint
// itself. The null test on FItems covers construction and destruction, when there is no
// collection.
void TQXTimeView::Invalidate() {
    if (!Live() || (FItems && FItems->GetUpdateCount() > 0)) return;
    TCustomControl::Invalidate();
}

// An index of -1 stands for no picture, which is also the default of PrivateImageIndex and
// ReminderImageIndex. Without a list the answer is false for any index.
bool TQXTimeView::HasImage(int Index) const { return FImages && Index != -1; }

// Just passes the news to the OnDeletion handler, if there is one. The item is not freed or taken
// out of the collection here.
void TQXTimeView::Delete(TQXTimeViewItem* Item) {
    if (FOnDeletion) FOnDeletion(this, Item);
}

// True for an item that is in this view's collection, attached and not on its way out; null gives
// false. The item's fields are read, so the pointer must still point to an existing object.
bool TQXTimeView::Owns(const TQXTimeViewItem* Item) const {
    return Item && Item->FOwner == FItems.get() && Item->FAttached && !Item->FDestroying;
}

// Null clears the selection. An item that fails Owns is ignored without an error and the previous
// selection stays. No selection event is raised from here.
void TQXTimeView::SetSelectedItem(TQXTimeViewItem* Value) {
    // Only this view's own items: another's could go without telling it.
    if (Value && !Owns(Value)) return;
    if (FSelectedItem == Value) return;
    FSelectedItem = Value;
    Invalidate();
}


// ---------------------------------------------------------------- window

void TQXTimeView::CreateParams(TCreateParams& Params) {
    // The inherited call fills in the style words first; the lines after it adjust bits in them
    // and would be overwritten if they ran earlier.
    TCustomControl::CreateParams(Params);
    Params.Style |= WS_VSCROLL;
    if (FBorderStyle == bsSingle) {
        // A single border is drawn either as a sunken edge or as a thin line. WS_BORDER is cleared
        // in the sunken case so that both do not appear together. Any other border style leaves
        // the inherited bits as they are.
        if (NewStyleControls && GetCtl3D()) {
            Params.Style &= ~WS_BORDER;
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        } else {
            Params.Style |= WS_BORDER;
        }
    }
}

void TQXTimeView::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    // The border is part of the window style, which CreateParams sets when the window is created,
    // so an existing window has to be made anew. Without a handle nothing is needed: the stored
    // value is picked up at creation.
    if (HandleAllocated()) RecreateWnd();
}

// CreateParams chooses between the sunken edge and the thin line by Ctl3D, so a change of that
// flag also needs a new window if one exists.
void TQXTimeView::CMCtl3DChanged(TMessage& Message) {
    TCustomControl::CMCtl3DChanged(Message);
    if (HandleAllocated()) RecreateWnd();
}

void TQXTimeView::SetOptions(TQXTVOptions Value) {
    if (FOptions == Value) return;
    FOptions = Value;
    Invalidate();
}

// ---------------------------------------------------------------- appearance

void TQXTimeView::SetColorProp(TColor& Field, TColor Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
}

void TQXTimeView::SetRulerColor(TColor Value) { SetColorProp(FRulerColor, Value); }
void TQXTimeView::SetRulerMarksColor(TColor Value) { SetColorProp(FRulerMarksColor, Value); }
void TQXTimeView::SetTimeLinesColor(TColor Value) { SetColorProp(FTimeLinesColor, Value); }
void TQXTimeView::SetDaysGapColor(TColor Value) { SetColorProp(FDaysGapColor, Value); }
void TQXTimeView::SetDaysGapCoverColor(TColor Value) { SetColorProp(FDaysGapCoverColor, Value); }
void TQXTimeView::SetWorkingHoursColor(TColor Value) { SetColorProp(FWorkingHoursColor, Value); }
void TQXTimeView::SetTimeSelectionColor(TColor Value) { SetColorProp(FTimeSelectionColor, Value); }
void TQXTimeView::SetItemSelectionColor(TColor Value) { SetColorProp(FItemSelectionColor, Value); }
void TQXTimeView::SetAllDaySelectionColor(TColor Value) { SetColorProp(FAllDaySelectionColor, Value); }
void TQXTimeView::SetAllDayItemSelectionColor(TColor Value) { SetColorProp(FAllDayItemSelectionColor, Value); }
void TQXTimeView::SetTopSpaceColor(TColor Value) { SetColorProp(FTopSpaceColor, Value); }

void TQXTimeView::SetRulerTimeFormat(TQXTVTimeFormat Value) {
    if (FRulerTimeFormat == Value) return;
    FRulerTimeFormat = Value;
    Invalidate();
}

void TQXTimeView::SetShowTimeLines(bool Value) {
    if (FShowTimeLines == Value) return;
    FShowTimeLines = Value;
    Invalidate();
}

void TQXTimeView::SetPrivateImageIndex(int Value) {
    if (FPrivateImageIndex == Value) return;
    FPrivateImageIndex = Value;
    Invalidate();
}

void TQXTimeView::SetReminderImageIndex(int Value) {
    if (FReminderImageIndex == Value) return;
    FReminderImageIndex = Value;
    Invalidate();
}

// The texts are compared exactly, so a change of letter case alone counts as a new format and
// repaints.
void TQXTimeView::SetLongCaptionFormat(const std::string& Value) {
    if (FLongCaptionFormat == Value) return;
    FLongCaptionFormat = Value;
    Invalidate();
}

void TQXTimeView::SetMediumCaptionFormat(const std::string& Value) {
    if (FMediumCaptionFormat == Value) return;
    FMediumCaptionFormat = Value;
    Invalidate();
}

void TQXTimeView::SetShortCaptionFormat(const std::string& Value) {
    if (FShortCaptionFormat == Value) return;
    FShortCaptionFormat = Value;
    Invalidate();
}

void TQXTimeView::SetCustomDrawOptions(TQXTVCustomDrawOptions Value) {
    if (FCustomDrawOptions == Value) return;
    FCustomDrawOptions = Value;
    Invalidate();
}

// None empties the mark.
void TQXTimeView::SetItemsAboveMark(TBitmap* Value) {
    // Assign copies the picture, so the caller keeps its own bitmap. For null a new empty bitmap
    // takes the place of the old one, which keeps the member non-null for the next Assign and for
    // the published getter; a pointer fetched earlier from the getter is then no longer valid.
    // Pictures are not compared, so the repaint is asked for each time.
    if (Value) FItemsAboveMark->Assign(Value);
    else FItemsAboveMark = std::make_unique<TBitmap>();
    Invalidate();
}

// Follows the same rule as the mark above: a given bitmap is copied, null puts an empty one in
// place, and the member is never left null.
void TQXTimeView::SetItemsBelowMark(TBitmap* Value) {
    if (Value) FItemsBelowMark->Assign(Value);
    else FItemsBelowMark = std::make_unique<TBitmap>();
    Invalidate();
}

// Only connects: a change inside the list repaints, its going away clears it.
void TQXTimeView::SetImages(TCustomImageList* Value) {
    // Setting the same list again stops here, so the link and the free notification are not
    // registered twice.
    if (FImages == Value) return;
    // A list that is going away has already let go of the link.
    if (FImages && FImagesLink && FImagesLink->GetSender() == FImages) FImages->UnRegisterChanges(FImagesLink.get());
    // Undone while FImages still points to the old list; once the member is overwritten there is
    // no way back to it.
    if (FImages) FImages->RemoveFreeNotification(this);
    // No repaint is asked for in this method, which is why Notification calls Invalidate itself
    // after clearing the list.
    FImages = Value;
    if (FImages) {
        // Two separate ties: the change link reports edits inside the list, and the free
        // notification makes the list's destruction reach Notification, where the pointer is
        // cleared. The view does not own the list and never frees it.
        FImages->RegisterChanges(FImagesLink.get());
        FImages->FreeNotification(this);
    }
}

void TQXTimeView::ImagesChanged(TObject*) { Invalidate(); }

// Called when a component is added or removed. If the one leaving is the current image list, the
// pointer is dropped before it can dangle. The test for a non-null AComponent matters when no list
// is set, as null would otherwise equal FImages.
void TQXTimeView::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent && AComponent == FImages) {
        SetImages(nullptr);
        Invalidate();
    }
}

// ---------------------------------------------------------------- published

QX_PUBLISHED(TQXTimeView, TCustomControl) {
    // Days.
    P.Float("Date", &TQXTimeView::GetDate, &TQXTimeView::SetDate);
    P.Int("DaysCount", &TQXTimeView::GetDaysCount, &TQXTimeView::SetDaysCount, 1);
    P.Int("MinWorkingHours", &TQXTimeView::GetMinWorkingHours, &TQXTimeView::SetMinWorkingHours, 30);
    P.Event("OnNewDay", &TQXTimeView::GetOnNewDay, &TQXTimeView::SetOnNewDay);
    P.Event("OnChangeBeginWork", &TQXTimeView::GetOnChangeBeginWork, &TQXTimeView::SetOnChangeBeginWork);
    P.Event("OnChangeEndWork", &TQXTimeView::GetOnChangeEndWork, &TQXTimeView::SetOnChangeEndWork);
    // Time scale and scrolling.
    P.Enum("RulerMarkMinutes", TQXTVRulerMarkMinutesNames, &TQXTimeView::GetRulerMarkMinutes,
           &TQXTimeView::SetRulerMarkMinutes, rmm30Minutes);
    P.Int("RulerMarkHeight", &TQXTimeView::GetRulerMarkHeight, &TQXTimeView::SetRulerMarkHeight, 20).Pixels();
    P.Int("CaptionHeight", &TQXTimeView::GetCaptionHeight, &TQXTimeView::SetCaptionHeight, 22).Pixels();
    P.Bool("ShowRuler", &TQXTimeView::GetShowRuler, &TQXTimeView::SetShowRuler, true);
    P.Int("RulerWidth", &TQXTimeView::GetRulerWidth, &TQXTimeView::SetRulerWidth, 50).Pixels();
    P.Bool("ShowTopSpace", &TQXTimeView::GetShowTopSpace, &TQXTimeView::SetShowTopSpace, true);
    P.Int("DaysGapWidth", &TQXTimeView::GetDaysGapWidth, &TQXTimeView::SetDaysGapWidth, 6).Pixels();
    P.Bool("SmoothScroll", &TQXTimeView::GetSmoothScroll, &TQXTimeView::SetSmoothScroll, true);
    P.Int("VScrollPosition", &TQXTimeView::GetVScrollPosition, &TQXTimeView::SetVScrollPosition, 0);
    P.Set("Options", TQXTVOptionNames, &TQXTimeView::GetOptions, &TQXTimeView::SetOptions, QXTVDefaultOptions);
    P.Enum("BorderStyle", BorderStyleNames(), &TQXTimeView::GetBorderStyle, &TQXTimeView::SetBorderStyle, bsSingle);
    P.Event("OnTimeScaleChanged", &TQXTimeView::GetOnTimeScaleChanged, &TQXTimeView::SetOnTimeScaleChanged);
    // Our own background rather than the parent's.
    P.Color("Color", &TQXTimeView::GetColor, &TQXTimeView::SetColor, clWindow)
        .Stored([](TQXTimeView* v) { return !v->GetParentColor(); });
    P.Bool("ParentColor", &TQXTimeView::GetParentColor, &TQXTimeView::SetParentColor, false);
    // Painting.
    P.Object("RulerFont", &TQXTimeView::GetRulerFont);
    P.Color("RulerColor", &TQXTimeView::GetRulerColor, &TQXTimeView::SetRulerColor, clBtnFace);
    P.Color("RulerMarksColor", &TQXTimeView::GetRulerMarksColor, &TQXTimeView::SetRulerMarksColor, clBtnShadow);
    P.Enum("RulerTimeFormat", TQXTVTimeFormatNames, &TQXTimeView::GetRulerTimeFormat,
           &TQXTimeView::SetRulerTimeFormat, tfLocaleDefault);
    P.Color("TimeLinesColor", &TQXTimeView::GetTimeLinesColor, &TQXTimeView::SetTimeLinesColor, clBtnShadow);
    P.Bool("ShowTimeLines", &TQXTimeView::GetShowTimeLines, &TQXTimeView::SetShowTimeLines, true);
    P.Color("DaysGapColor", &TQXTimeView::GetDaysGapColor, &TQXTimeView::SetDaysGapColor, TColor(0xFFFFFF));
    P.Color("DaysGapCoverColor", &TQXTimeView::GetDaysGapCoverColor, &TQXTimeView::SetDaysGapCoverColor,
            TColor(0xFF0000));
    P.Color("WorkingHoursColor", &TQXTimeView::GetWorkingHoursColor, &TQXTimeView::SetWorkingHoursColor, clWindow);
    P.Color("TimeSelectionColor", &TQXTimeView::GetTimeSelectionColor, &TQXTimeView::SetTimeSelectionColor,
            clHighlight);
    P.Color("ItemSelectionColor", &TQXTimeView::GetItemSelectionColor, &TQXTimeView::SetItemSelectionColor,
            TColor(0xFF0000));
    P.Color("AllDaySelectionColor", &TQXTimeView::GetAllDaySelectionColor, &TQXTimeView::SetAllDaySelectionColor,
            clWindow);
    P.Color("AllDayItemSelectionColor", &TQXTimeView::GetAllDayItemSelectionColor,
            &TQXTimeView::SetAllDayItemSelectionColor, clWindow);
    P.Color("TopSpaceColor", &TQXTimeView::GetTopSpaceColor, &TQXTimeView::SetTopSpaceColor, clBtnShadow);
    P.Component<TCustomImageList>("Images", &TQXTimeView::GetImages, &TQXTimeView::SetImages);
    P.Int("PrivateImageIndex", &TQXTimeView::GetPrivateImageIndex, &TQXTimeView::SetPrivateImageIndex, -1);
    P.Int("ReminderImageIndex", &TQXTimeView::GetReminderImageIndex, &TQXTimeView::SetReminderImageIndex, -1);
    P.Object("ItemsAboveMark", &TQXTimeView::GetItemsAboveMark);
    P.Object("ItemsBelowMark", &TQXTimeView::GetItemsBelowMark);
    P.String("LongCaptionFormat", &TQXTimeView::GetLongCaptionFormat, &TQXTimeView::SetLongCaptionFormat,
             std::string("dddd d mmmm yyyy"));
    P.String("MediumCaptionFormat", &TQXTimeView::GetMediumCaptionFormat, &TQXTimeView::SetMediumCaptionFormat,
             std::string("ddd d mmm yy"));
    P.String("ShortCaptionFormat", &TQXTimeView::GetShortCaptionFormat, &TQXTimeView::SetShortCaptionFormat,
             std::string("dd/mm/yy"));
    P.Set("CustomDrawOptions", TQXTVCustomDrawOptionNames, &TQXTimeView::GetCustomDrawOptions,
          &TQXTimeView::SetCustomDrawOptions, TQXTVCustomDrawOptions());
    P.Event("OnDrawCaption", &TQXTimeView::GetOnDrawCaption, &TQXTimeView::SetOnDrawCaption);
    P.Event("OnDrawItem", &TQXTimeView::GetOnDrawItem, &TQXTimeView::SetOnDrawItem);
    P.Event("OnDrawRuler", &TQXTimeView::GetOnDrawRuler, &TQXTimeView::SetOnDrawRuler);
    P.Event("OnDrawDay", &TQXTimeView::GetOnDrawDay, &TQXTimeView::SetOnDrawDay);
    P.Event("OnDrawTopSpace", &TQXTimeView::GetOnDrawTopSpace, &TQXTimeView::SetOnDrawTopSpace);
    // Selection, clicks and keys.
    P.Int("SelectResolution", &TQXTimeView::GetSelectResolution, &TQXTimeView::SetSelectResolution, 30);
    P.Bool("ClickToEdit", &TQXTimeView::GetClickToEdit, &TQXTimeView::SetClickToEdit, true);
    P.Bool("ItemClickOnDrag", &TQXTimeView::GetItemClickOnDrag, &TQXTimeView::SetItemClickOnDrag, false);
    P.Bool("CreateOnType", &TQXTimeView::GetCreateOnType, &TQXTimeView::SetCreateOnType, true);
    P.Bool("ReadOnly", &TQXTimeView::GetReadOnly, &TQXTimeView::SetReadOnly, false);
    P.Set("DragOptions", TQXTVDragOptionNames, &TQXTimeView::GetDragOptions, &TQXTimeView::SetDragOptions,
          QXTVAllDragOptions);
    P.Cursor("Cursor", &TQXTimeView::GetCursor, &TQXTimeView::SetCursor, crDefault);
    P.Event("OnSelectionChanged", &TQXTimeView::GetOnSelectionChanged, &TQXTimeView::SetOnSelectionChanged);
    P.Event("OnAllDaySelectionChanged", &TQXTimeView::GetOnAllDaySelectionChanged,
            &TQXTimeView::SetOnAllDaySelectionChanged);
    P.Event("OnSelectionHint", &TQXTimeView::GetOnSelectionHint, &TQXTimeView::SetOnSelectionHint);
    P.Event("OnAllDaySelectionHint", &TQXTimeView::GetOnAllDaySelectionHint, &TQXTimeView::SetOnAllDaySelectionHint);
    P.Event("OnItemClick", &TQXTimeView::GetOnItemClick, &TQXTimeView::SetOnItemClick);
    P.Event("OnItemDblClick", &TQXTimeView::GetOnItemDblClick, &TQXTimeView::SetOnItemDblClick);
    P.Event("OnCreateOnType", &TQXTimeView::GetOnCreateOnType, &TQXTimeView::SetOnCreateOnType);
    P.Event("OnCreatedOnType", &TQXTimeView::GetOnCreatedOnType, &TQXTimeView::SetOnCreatedOnType);
    // Hints and dragging.
    P.Set("HintsOptions", TQXTVHintsOptionNames, &TQXTimeView::GetHintsOptions, &TQXTimeView::SetHintsOptions,
          TQXTVHintsOptions());
    P.Int("ItemDragResolution", &TQXTimeView::GetItemDragResolution, &TQXTimeView::SetItemDragResolution, 30);
    P.Int("ItemsSnap", &TQXTimeView::GetItemsSnap, &TQXTimeView::SetItemsSnap, 15);
    P.Int("MinItemLength", &TQXTimeView::GetMinItemLength, &TQXTimeView::SetMinItemLength, 30);
    P.Event("OnDragBeginWork", &TQXTimeView::GetOnDragBeginWork, &TQXTimeView::SetOnDragBeginWork);
    P.Event("OnDragEndWork", &TQXTimeView::GetOnDragEndWork, &TQXTimeView::SetOnDragEndWork);
    P.Event("OnDragItemStart", &TQXTimeView::GetOnDragItemStart, &TQXTimeView::SetOnDragItemStart);
    P.Event("OnDragItemEnd", &TQXTimeView::GetOnDragItemEnd, &TQXTimeView::SetOnDragItemEnd);
    P.Event("OnDragItem", &TQXTimeView::GetOnDragItem, &TQXTimeView::SetOnDragItem);
    P.Event("OnBeginWorkDragHint", &TQXTimeView::GetOnBeginWorkDragHint, &TQXTimeView::SetOnBeginWorkDragHint);
    P.Event("OnEndWorkDragHint", &TQXTimeView::GetOnEndWorkDragHint, &TQXTimeView::SetOnEndWorkDragHint);
    P.Event("OnItemStartDragHint", &TQXTimeView::GetOnItemStartDragHint, &TQXTimeView::SetOnItemStartDragHint);
    P.Event("OnItemEndDragHint", &TQXTimeView::GetOnItemEndDragHint, &TQXTimeView::SetOnItemEndDragHint);
    P.Event("OnItemDragHint", &TQXTimeView::GetOnItemDragHint, &TQXTimeView::SetOnItemDragHint);
    P.Event("OnDragItemToAllDay", &TQXTimeView::GetOnDragItemToAllDay, &TQXTimeView::SetOnDragItemToAllDay);
    P.Event("OnDragItemFromAllDay", &TQXTimeView::GetOnDragItemFromAllDay, &TQXTimeView::SetOnDragItemFromAllDay);
    // In-place editing.
    P.Bool("CustomEditing", &TQXTimeView::GetCustomEditing, &TQXTimeView::SetCustomEditing, false);
    P.Event("OnEditingItem", &TQXTimeView::GetOnEditingItem, &TQXTimeView::SetOnEditingItem);
    P.Event("OnEditedItem", &TQXTimeView::GetOnEditedItem, &TQXTimeView::SetOnEditedItem);
    P.Event("OnGetEditRect", &TQXTimeView::GetOnGetEditRect, &TQXTimeView::SetOnGetEditRect);
    // Items.
    P.Event("OnDeletion", &TQXTimeView::GetOnDeletion, &TQXTimeView::SetOnDeletion);
    // After the view's own properties: the items read from a form land in
    // the days the properties above have built.
    P.Object("Items", &TQXTimeView::GetItems);
}

// Publishes nothing of its own beyond what TPersistent brings.
QX_PUBLISHED(TQXTimeViewItems, TPersistent) {}
