/*
 * Puts a track bar and a list view on Qt's QSlider and QTreeWidget, with a thin rich edit on the
 * memo, and registers their published properties. The controls' own fields hold the truth: setters
 * change a field and push it to the widget, if there is one, so the controls also work before a
 * window exists and can refill a new one. Widget signals bring user changes back, and FSyncing
 * keeps the pushes from returning as if the user had made them. In the list view each TListItem
 * and its tree row point at each other, and a row's links must be cut before either side goes.
 * Event handlers may delete rows, so loops that call them check that an item is still in the list
 * before going on.
 */
#include "stdctrls/comctrls.h"
#include "stdctrls/nativelook.h"

#include "filer/filer.h"
#include "graphics/imagelist.h"
#include "windows/windowimpl.h"

#include <QHeaderView>
#include <QSlider>
#include <QTreeWidget>

#include <algorithm>
#include <tuple>

namespace {
// P.Enum gets these lists as the names of an enum's values. They carry no numbers, so the order of
// the names stands for the values and must follow the enum's declaration.
const std::vector<std::string> kAlignmentNames = {"taLeftJustify", "taRightJustify", "taCenter"};
const std::vector<std::string> kBorderStyleNames = {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow",
                                                    "bsSizeToolWin"};
const std::vector<std::string> kOrientationNames = {"trHorizontal", "trVertical"};
const std::vector<std::string> kTickMarkNames = {"tmBottomRight", "tmTopLeft", "tmBoth"};
const std::vector<std::string> kTickStyleNames = {"tsNone", "tsAuto", "tsManual"};
const std::vector<std::string> kViewStyleNames = {"vsIcon", "vsSmallIcon", "vsList", "vsReport"};

Qt::Alignment QtAlignment(TAlignment A) {
    switch (A) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
}  // namespace

// ---------------------------------------------------------------- TTrackBar

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner) {
    FTabStop = true;
    SetBounds(0, 0, 150, 45);
}

// The window goes here and not in the base destructor, because by then virtual calls would no
// longer reach this class.
TTrackBar::~TTrackBar() { DestroyHandle(); }

void* TTrackBar::Native() const {
    return NativeWidgetOf<QSlider>(const_cast<TTrackBar*>(this));
}

void TTrackBar::CreateWindowHandle(const TCreateParams& Params) {
    auto* s = new QSlider();
    s->setFocusPolicy(Qt::StrongFocus);
    // The slider is also the context object, so the connection ends with it. Testing v against
    // FPosition drops echoes of a value the control already holds.
    QObject::connect(s, &QSlider::valueChanged, s, [this](int v) {
        if (FSyncing || v == FPosition) return;
        FPosition = v;
        // Exceptions from an OnChange handler are caught at this boundary, since they must not
        // travel through Qt's signal code.
        ReportExceptions([this] { Changed(); });
    });
    PrepareNativeWidget(s);
    AdoptNativeWindow(s, Params);
    Sync();
}

// Writes every setting to the slider, whichever one changed. FSyncing must cover the range and the
// value together: with a minimum of 20 and a position of 25, setRange first moves a new slider
// from 0 to 20, and the signal for that would overwrite FPosition before setValue could use it.
// The tick interval is kept at 1 or more, because Qt takes 0 as a request to choose one itself.
void TTrackBar::Sync() {
    auto* s = static_cast<QSlider*>(Native());
    if (!s) return;
    FSyncing = true;
    s->setOrientation(FOrientation == trVertical ? Qt::Vertical : Qt::Horizontal);
    s->setRange(FMin, FMax);
    s->setValue(FPosition);
    s->setSingleStep(FLineSize);
    s->setPageStep(FPageSize);
    // Manual ticks mark only the ends on this platform.
    s->setTickInterval(FTickStyle == tsManual ? std::max(1, FMax - FMin) : std::max(1, FFrequency));
    // Qt gives above and left the same value, and below and right too, so this choice serves both
    // orientations.
    QSlider::TickPosition pos = QSlider::NoTicks;
    if (FTickStyle != tsNone) {
        if (FTickMarks == tmBoth) pos = QSlider::TicksBothSides;
        else if (FTickMarks == tmTopLeft) pos = QSlider::TicksAbove;
        else pos = QSlider::TicksBelow;
    }
    s->setTickPosition(pos);
    FSyncing = false;
}

// The end that moves pushes the other one along, which keeps FMin <= FMax as std::clamp requires.
// With 0..10 and position 3, SetMin(20) gives 20..20 and position 20. Changed is called only if
// the position moved, and after Sync, so a handler finds the slider up to date.
void TTrackBar::SetMin(int Value) {
    if (FMin == Value) return;
    FMin = Value;
    if (FMax < FMin) FMax = FMin;
    int pos = std::clamp(FPosition, FMin, FMax);
    bool moved = pos != FPosition;
    FPosition = pos;
    Sync();
    if (moved) Changed();
}

// Mirror of SetMin: with 5..10 and position 7, SetMax(2) gives 2..2 and position 2.
void TTrackBar::SetMax(int Value) {
    if (FMax == Value) return;
    FMax = Value;
    if (FMin > FMax) FMin = FMax;
    int pos = std::clamp(FPosition, FMin, FMax);
    bool moved = pos != FPosition;
    FPosition = pos;
    Sync();
    if (moved) Changed();
}

// Clamps before comparing, so asking for 50 in 0..10 while already at 10 does nothing. Unlike a
// move by the user, a change from code has to be pushed to the slider; both end in Changed.
void TTrackBar::SetPosition(int Value) {
    Value = std::clamp(Value, FMin, FMax);
    if (FPosition == Value) return;
    FPosition = Value;
    Sync();
    Changed();
}

void TTrackBar::SetOrientation(TTrackBarOrientation Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    // Turning the bar swaps width and height, so 150 x 45 becomes 45 x 150. While a form is
    // loading the swap is left out, as the bounds in the form file already belong to the stored
    // orientation.
    if (!IsLoading()) SetBounds(FLeft, FTop, FHeight, FWidth);
    Sync();
}

void TTrackBar::SetFrequency(int Value) {
    FFrequency = Value;
    Sync();
}

void TTrackBar::SetTickMarks(TTickMark Value) {
    FTickMarks = Value;
    Sync();
}

void TTrackBar::SetTickStyle(TTickStyle Value) {
    FTickStyle = Value;
    Sync();
}

void TTrackBar::SetPageSize(int Value) {
    FPageSize = Value;
    Sync();
}

void TTrackBar::SetLineSize(int Value) {
    FLineSize = Value;
    Sync();
}

// Silent while loading, so reading Min, Max and Position from a form file does not look like a
// change to the handler.
void TTrackBar::Changed() {
    if (FOnChange && !IsLoading()) FOnChange(this);
}

// Claims the arrow keys, which dialog navigation would otherwise use to move the focus to another
// control.
void TTrackBar::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

// ---------------------------------------------------------------- TListColumn

TListColumn::TListColumn(TCollection* Collection) : TCollectionItem(Collection) {}

// Copies the fields directly and reports once at the end; going through the setters would refresh
// the whole view up to three times.
void TListColumn::Assign(TPersistent* Source) {
    auto* c = dynamic_cast<TListColumn*>(Source);
    if (!c) {
        TCollectionItem::Assign(Source);
        return;
    }
    FCaption = c->FCaption;
    FWidth = c->FWidth;
    FAlignment = c->FAlignment;
    Changed(false);
}

std::string TListColumn::GetDisplayName() const { return FCaption.empty() ? TCollectionItem::GetDisplayName() : FCaption; }

void TListColumn::SetCaption(const std::string& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    Changed(false);
}

void TListColumn::SetWidth(int Value) {
    if (FWidth == Value) return;
    FWidth = Value;
    Changed(false);
}

void TListColumn::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Changed(false);
}

TListColumns::TListColumns(TCustomListView* AOwner)
    : TCollection(ItemClassOf<TListColumn>(), AOwner), FListView(AOwner) {}

// A change to one column applies all columns again, and through ApplyColumns all rows, since texts
// and alignments are laid out per column.
void TListColumns::Update(TCollectionItem* Item) {
    TCollection::Update(Item);
    if (FListView) FListView->ApplyColumns();
}

// ---------------------------------------------------------------- TListItem

TListItem::TListItem(TListItems* AOwner) : FOwner(AOwner), FSubItems(std::make_unique<TStringList>()) {
    // Editing the sub-item strings directly, without any setter of the item, still refreshes the
    // row and fires the view's OnChange through this hook.
    FSubItems->OnChange = [this](TObject*) {
        if (TCustomListView* lv = GetListView()) lv->ItemChanged(this, ctText);
    };
}

TListItem::~TListItem() {
    // Unhooked first, so the strings cannot report on behalf of an item that is being destroyed.
    // Remove then takes the item out of the list and deletes its row, which is why freeing an item
    // is enough to delete it.
    FSubItems->OnChange = nullptr;
    if (FOwner) FOwner->Remove(this);
}

// Caption, data and image index are set without any notice; assigning the sub-items comes last
// because its change notice redraws the row with all of them. Selection and focus belong to the
// row's place in its own list and are not copied.
void TListItem::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TListItem*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FCaption = s->FCaption;
    FData = s->FData;
    FImageIndex = s->FImageIndex;
    FSubItems->Assign(s->FSubItems.get());  // shows the row again
}

TCustomListView* TListItem::GetListView() const { return FOwner ? FOwner->GetOwner() : nullptr; }

int TListItem::GetIndex() const { return FOwner ? FOwner->IndexOf(this) : -1; }

void TListItem::SetCaption(const std::string& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    if (TCustomListView* lv = GetListView()) lv->ItemChanged(this, ctText);
}

void TListItem::SetSubItems(TStrings* Value) { FSubItems->Assign(Value); }

void TListItem::SetImageIndex(int Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    if (TCustomListView* lv = GetListView()) lv->ItemChanged(this, ctImage);
}

// With a view the change goes through StateChanged, which also deselects other rows where needed
// and fires the events. An item without a view just keeps the flag. The focus flag is passed on
// unchanged.
void TListItem::SetSelected(bool Value) {
    if (TCustomListView* lv = GetListView()) lv->StateChanged(this, Value, FFocused);
    else FSelected = Value;
}

void TListItem::SetFocused(bool Value) {
    if (TCustomListView* lv = GetListView()) lv->StateChanged(this, FSelected, Value);
    else FFocused = Value;
}

// Frees the item itself, so the caller must not use the pointer afterwards.
void TListItem::Delete() { FreeObject(this); }

void TListItem::Update() {
    if (TCustomListView* lv = GetListView()) lv->ApplyItem(this);
}

void TListItem::MakeVisible(bool) {
    TCustomListView* lv = GetListView();
    auto* t = lv ? static_cast<QTreeWidget*>(lv->Native()) : nullptr;
    if (t && FNative) t->scrollToItem(static_cast<QTreeWidgetItem*>(FNative));
}

// In the control's coordinates, the same ones GetItemAt takes; empty without a window. Qt gives
// the rectangle relative to the viewport, which starts below the header and inside the frame: with
// a 1 pixel frame and a 20 pixel header, a row at (0, 0) comes out at (1, 21).
TRect TListItem::DisplayRect() const {
    TCustomListView* lv = GetListView();
    auto* t = lv ? static_cast<QTreeWidget*>(lv->Native()) : nullptr;
    if (!t || !FNative) return TRect();
    QRect r = t->visualItemRect(static_cast<QTreeWidgetItem*>(FNative));
    r.moveTopLeft(t->viewport()->mapTo(t, r.topLeft()));
    return FromQRect(r);
}

// ---------------------------------------------------------------- TListItems

TListItems::TListItems(TCustomListView* AOwner) : FOwner(AOwner) {}

TListItems::~TListItems() { Clear(); }

// Replaces all items with copies. Assigning a list to itself has to stop early, because Clear
// would empty the source. The catch block keeps the update count balanced, or the view would stay
// frozen after an exception.
void TListItems::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TListItems*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    if (s == this) return;
    BeginUpdate();
    try {
        Clear();
        for (TListItem* item : s->FItems) Add()->Assign(item);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

TListItem* TListItems::Add() { return Insert(GetCount()); }

// An Index equal to the count appends; anything beyond is an error. The item enters FItems before
// its row is made, and both use the same Index, so list order and row order agree.
TListItem* TListItems::Insert(int Index) {
    if (Index < 0 || Index > GetCount()) TList::Error(Index);
    auto* item = new TListItem(this);
    FItems.insert(FItems.begin() + Index, item);
    if (FOwner) FOwner->AddNative(item, Index);
    return item;
}

void TListItems::Delete(int Index) { FreeObject(GetItem(Index)); }

// Each item removes itself from FItems in its destructor, and that is what ends the loop. Taking
// the last one each time leaves nothing to shift.
void TListItems::Clear() {
    while (!FItems.empty()) FreeObject(FItems.back());
}

TListItem* TListItems::GetItem(int Index) const {
    if (Index < 0 || Index >= GetCount()) TList::Error(Index);
    return FItems[size_t(Index)];
}

int TListItems::IndexOf(const TListItem* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

// Calls nest: only the outermost pair switches the view's repainting off and on again. With two
// BeginUpdate calls, the first EndUpdate lowers the count from 2 to 1 and the view stays frozen.
void TListItems::BeginUpdate() {
    if (FUpdateCount++ == 0 && FOwner)
        if (auto* t = static_cast<QTreeWidget*>(FOwner->Native())) t->setUpdatesEnabled(false);
}

void TListItems::EndUpdate() {
    // An EndUpdate with no matching BeginUpdate is ignored, so the count never goes below zero.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0 && FOwner)
        if (auto* t = static_cast<QTreeWidget*>(FOwner->Native())) t->setUpdatesEnabled(true);
}

// Called from the item's destructor. The item leaves FItems before RemoveNative runs, since that
// method walks the remaining items to restore selection and focus and must not meet the one that
// is going. An item not in the list is ignored.
void TListItems::Remove(TListItem* Item) {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it == FItems.end()) return;
    FItems.erase(it);
    Item->FOwner = nullptr;
    if (FOwner) FOwner->RemoveNative(Item);
}

// ---------------------------------------------------------------- TCustomListView

struct TCustomListView::Impl {
    // A QPointer turns null by itself when Qt destroys the tree, so Native() does not return a
    // dead widget.
    QPointer<QTreeWidget> Tree;
};

namespace {
// Data role under which column 0 of a row keeps the address of its TListItem. ItemOf reads it back
// and gives null for no row or a row without that data.
constexpr int kItemRole = Qt::UserRole + 1;

TListItem* ItemOf(QTreeWidgetItem* Native) {
    return Native ? reinterpret_cast<TListItem*>(Native->data(0, kItemRole).value<quintptr>()) : nullptr;
}

// Blocks the view's own reports while the control changes it.
class TSyncGuard {
public:
    // Puts back the earlier value instead of false, so guards can nest: ApplyColumns holds one
    // while each ApplyItem inside it takes and releases its own, and the flag must stay set until
    // the outer one ends.
    explicit TSyncGuard(bool& Flag) : FFlag(Flag), FOld(Flag) { FFlag = true; }
    ~TSyncGuard() { FFlag = FOld; }
    TSyncGuard(const TSyncGuard&) = delete;
    TSyncGuard& operator=(const TSyncGuard&) = delete;
private:
    bool& FFlag;
    bool FOld;
};
}  // namespace

TCustomListView::TCustomListView(TComponent* AOwner)
    : TWinControl(AOwner),
      FImpl(std::make_unique<Impl>()),
      FColumns(std::make_unique<TListColumns>(this)),
      FItems(std::make_unique<TListItems>(this)),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
    FControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks};
    FTabStop = true;
    SetParentColor(false);
    FColor = clWindow;
    SetBounds(0, 0, 250, 150);
    // Any change in the image list redraws all rows, since their icons are copies made by
    // ApplyItem.
    FImageChangeLink->OnChange = [this](TObject*) {
        for (int i = 0; i < FItems->Count(); ++i) ApplyItem(FItems->GetItem(i));
    };
}

TCustomListView::~TCustomListView() {
    // The handlers are dropped first so that none runs for a control that is being destroyed. The
    // items are cleared while the control's members are still whole, because removing each one
    // calls back into RemoveNative. The image list may outlive the control, so the change link has
    // to be taken off it.
    FOnChange = nullptr;
    FOnSelectItem = nullptr;
    DestroyHandle();
    FItems->Clear();
    if (FSmallImages) FSmallImages->UnRegisterChanges(FImageChangeLink.get());
}

void* TCustomListView::Native() const { return FImpl->Tree.data(); }

void TCustomListView::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

// Builds the tree from the control's fields. FImpl->Tree is set before anything is applied,
// because the Apply methods find the widget through Native(). The signals are connected only after
// columns and rows are filled in.
void TCustomListView::CreateWindowHandle(const TCreateParams& Params) {
    auto* t = new QTreeWidget();
    t->setRootIsDecorated(false);
    t->setItemsExpandable(false);
    t->setUniformRowHeights(true);
    t->setFocusPolicy(Qt::StrongFocus);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->header()->setStretchLastSection(false);
    t->header()->setSectionsMovable(false);
    FImpl->Tree = t;
    {
        TSyncGuard guard(FSyncing);
        ApplyColumns();
        RebuildItems();
    }
    // Qt may send both signals for one click. SyncStateFromNative compares the rows with the
    // items' flags, so a signal that brings nothing new reports nothing.
    auto synced = [this] { ReportExceptions([this] { SyncStateFromNative(); }); };
    QObject::connect(t, &QTreeWidget::itemSelectionChanged, t, synced);
    QObject::connect(t, &QTreeWidget::currentItemChanged, t, synced);
    QObject::connect(t, &QTreeWidget::itemChanged, t, [this](QTreeWidgetItem* n, int column) {
        // The user renamed a row in place.
        if (FSyncing || column != 0) return;
        // The caption is stored directly and reported through Change, not SetCaption, because the
        // row already shows the new text. itemChanged also fires for other row data, which the
        // comparison with FCaption filters out.
        TListItem* item = ItemOf(n);
        if (!item) return;
        std::string text = n->text(0).toStdString();
        if (text == item->FCaption) return;
        item->FCaption = text;
        ReportExceptions([&] { Change(item, ctText); });
    });
    // The tree has at least one section even when there are no columns, so the section number is
    // checked against FColumns.
    QObject::connect(t->header(), &QHeaderView::sectionClicked, t, [this](int section) {
        if (FColumnClick && section >= 0 && section < FColumns->Count())
            ReportExceptions([&] { ColClick(FColumns->GetItem(section)); });
    });
    // A width dragged by the user goes straight into FWidth; SetWidth would apply all the columns
    // again during the drag. The FSyncing test keeps ApplyColumns' own resizing from overwriting
    // the stored widths.
    QObject::connect(t->header(), &QHeaderView::sectionResized, t, [this](int section, int, int size) {
        if (!FSyncing && section >= 0 && section < FColumns->Count()) FColumns->GetItem(section)->FWidth = size;
    });
    PrepareNativeWidget(t);
    AdoptNativeWindow(t, Params);
    // In a Qt scroll area the mouse events arrive at the viewport and not at the tree itself, so
    // the viewport needs the filter as well.
    InstallInputFilter(FHandle.get(), t->viewport());
    ApplyLook();
}

// The rows die with the tree, so the items' pointers to them are cleared first. Captions,
// selection and focus stay in the items, and RebuildItems makes new rows from them when a window
// is created again.
void TCustomListView::DestroyWnd() {
    for (int i = 0; i < FItems->Count(); ++i) FItems->GetItem(i)->FNative = nullptr;
    FImpl->Tree = nullptr;
    TWinControl::DestroyWnd();
}

// Applies all the appearance options at once and can be repeated freely. The guard is needed
// because changing row flags makes the tree emit itemChanged.
void TCustomListView::ApplyLook() {
    auto* t = static_cast<QTreeWidget*>(Native());
    if (!t) return;
    TSyncGuard guard(FSyncing);
    t->setSelectionMode(FMultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    t->setAllColumnsShowFocus(FRowSelect);
    t->setHeaderHidden(FViewStyle != vsReport || !FShowColumnHeaders);
    t->header()->setSectionsClickable(FColumnClick);
    t->setEditTriggers(FReadOnly ? QAbstractItemView::NoEditTriggers
                                 : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    t->setFrameStyle(FBorderStyle == bsSingle ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
    QPalette pal = t->palette();
    // A hidden selection is still there: without focus, the selected row is painted in the normal
    // background and text colours. The other branch has to set the highlight colours again, as the
    // palette keeps what an earlier call put in it.
    if (FHideSelection) {
        pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Inactive, QPalette::Base));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Inactive, QPalette::Text));
    } else {
        pal.setColor(QPalette::Inactive, QPalette::Highlight, ToQColor(clHighlight));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText, ToQColor(clHighlightText));
    }
    pal.setColor(QPalette::Active, QPalette::Highlight, ToQColor(clHighlight));
    pal.setColor(QPalette::Active, QPalette::HighlightedText, ToQColor(clHighlightText));
    t->setPalette(pal);
    // Rows are editable only where the view allows editing.
    for (int i = 0; i < FItems->Count(); ++i)
        if (auto* n = static_cast<QTreeWidgetItem*>(FItems->GetItem(i)->FNative)) {
            // AddNative gives new rows the same flags, so a change here must be made there too.
            Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (!FReadOnly) f |= Qt::ItemIsEditable;
            n->setFlags(f);
        }
}

// Rows are applied again at the end because their texts and alignments depend on the columns. At
// least one column is kept even with none defined, as column 0 holds the caption. Without the
// guard, the resize signals from these calls would be stored as widths set by the user.
void TCustomListView::ApplyColumns() {
    auto* t = static_cast<QTreeWidget*>(Native());
    if (!t) return;
    TSyncGuard guard(FSyncing);
    int n = FColumns->Count();
    t->setColumnCount(std::max(1, FViewStyle == vsReport ? n : 1));
    QStringList labels;
    for (int i = 0; i < n; ++i) labels << QString::fromStdString(FColumns->GetItem(i)->GetCaption());
    // An empty label, since Qt would otherwise show a number as the heading of the single column.
    if (n == 0) labels << QString();
    t->setHeaderLabels(labels);
    for (int i = 0; i < n && i < t->columnCount(); ++i) {
        TListColumn* c = FColumns->GetItem(i);
        t->setColumnWidth(i, std::max(0, c->GetWidth()));
        t->headerItem()->setTextAlignment(i, QtAlignment(c->GetAlignment()));
    }
    for (int i = 0; i < FItems->Count(); ++i) ApplyItem(FItems->GetItem(i));
}

// Copies one item to its row and does nothing if either the row or the tree is absent. Column 0
// shows the caption and column c the sub-item c - 1. With two sub-items and four columns, column 3
// gets an empty text, which also wipes whatever stood there before.
void TCustomListView::ApplyItem(TListItem* Item) {
    auto* n = static_cast<QTreeWidgetItem*>(Item->FNative);
    auto* t = static_cast<QTreeWidget*>(Native());
    if (!n || !t) return;
    TSyncGuard guard(FSyncing);
    n->setText(0, QString::fromStdString(Item->FCaption));
    for (int c = 1; c < t->columnCount(); ++c) {
        TStrings* sub = Item->FSubItems.get();
        n->setText(c, c - 1 < sub->Count() ? QString::fromStdString((*sub)[c - 1]) : QString());
    }
    for (int c = 0; c < t->columnCount() && c < FColumns->Count(); ++c)
        n->setTextAlignment(c, QtAlignment(FColumns->GetItem(c)->GetAlignment()));
    // Stays empty without an image list or with an index outside it, such as -1; setting the empty
    // icon then removes an earlier one.
    QIcon icon;
    if (FSmallImages && Item->FImageIndex >= 0 && Item->FImageIndex < FSmallImages->GetCount()) {
        // Drawn on a key colour that then turns transparent.
        constexpr TColor key = 0x00FE00FE;
        TBitmap b(FSmallImages->GetWidth(), FSmallImages->GetHeight());
        b.GetCanvas()->GetBrush()->SetColor(key);
        b.GetCanvas()->FillRect(TRect(0, 0, b.GetWidth(), b.GetHeight()));
        FSmallImages->Draw(b.GetCanvas(), 0, 0, Item->FImageIndex, GetEnabled());
        // The bitmap has no usable alpha, so it is converted to a format that has. The comparison
        // masks alpha out and looks at the colour alone; a picture pixel of exactly the key colour
        // turns transparent too.
        QImage img = BitmapQImage(&b).convertToFormat(QImage::Format_ARGB32);
        QRgb keyRgb = ToQColor(key).rgb();
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if ((line[x] & 0xFFFFFF) == (keyRgb & 0xFFFFFF)) line[x] = 0;
        }
        icon = QIcon(QPixmap::fromImage(img));
        t->setIconSize(QSize(b.GetWidth(), b.GetHeight()));
    }
    n->setIcon(0, icon);
}

// Makes the row for an item already in FItems. Selection is set last because Qt ignores
// setSelected on a row that is not yet in a tree. Focus is not handled here; RebuildItems restores
// it once all rows exist.
void TCustomListView::AddNative(TListItem* Item, int Index) {
    auto* t = static_cast<QTreeWidget*>(Native());
    if (!t) return;
    TSyncGuard guard(FSyncing);
    auto* n = new QTreeWidgetItem();
    n->setData(0, kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(Item)));
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!FReadOnly) f |= Qt::ItemIsEditable;
    n->setFlags(f);
    Item->FNative = n;
    t->insertTopLevelItem(Index, n);
    ApplyItem(Item);
    n->setSelected(Item->FSelected);
}

// Deleting a row takes it out of the tree, and Qt may then move the current row and the selection
// to a neighbour. The guard hides that, and the items' flags are written back over it. If the
// deleted row had the focus, no row is current afterwards, and no event is fired.
void TCustomListView::RemoveNative(TListItem* Item) {
    auto* n = static_cast<QTreeWidgetItem*>(Item->FNative);
    Item->FNative = nullptr;
    auto* t = static_cast<QTreeWidget*>(Native());
    if (!n || !t) return;
    {
        TSyncGuard guard(FSyncing);
        delete n;
        // The view may have picked another row to hold the focus; the
        // control's own state stays what it was.
        for (int i = 0; i < FItems->Count(); ++i) {
            TListItem* it = FItems->GetItem(i);
            if (auto* m = static_cast<QTreeWidgetItem*>(it->FNative)) m->setSelected(it->FSelected);
        }
        TListItem* focused = GetItemFocused();
        QModelIndex idx;
        if (focused && focused->FNative)
            idx = t->indexFromItem(static_cast<QTreeWidgetItem*>(focused->FNative));
        // NoUpdate moves the current row without touching the selection just restored.
        t->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
    }
}

void TCustomListView::RebuildItems() {
    auto* t = static_cast<QTreeWidget*>(Native());
    if (!t) return;
    TSyncGuard guard(FSyncing);
    t->clear();
    TListItem* focused = nullptr;
    for (int i = 0; i < FItems->Count(); ++i) {
        TListItem* item = FItems->GetItem(i);
        AddNative(item, i);
        if (item->FFocused) focused = item;
    }
    if (focused)
        t->selectionModel()->setCurrentIndex(t->indexFromItem(static_cast<QTreeWidgetItem*>(focused->FNative)),
                                             QItemSelectionModel::NoUpdate);
}

// Brings user changes from the tree into the items and fires the events. All differences are
// collected before the first handler runs, because handlers can change the list during the loop.
void TCustomListView::SyncStateFromNative() {
    auto* t = static_cast<QTreeWidget*>(Native());
    if (!t || FSyncing) return;
    QTreeWidgetItem* current = t->currentItem();
    std::vector<std::tuple<TListItem*, bool, bool>> changes;
    for (int i = 0; i < FItems->Count(); ++i) {
        TListItem* item = FItems->GetItem(i);
        auto* n = static_cast<QTreeWidgetItem*>(item->FNative);
        if (!n) continue;
        bool sel = n->isSelected(), foc = n == current;
        if (sel != item->FSelected || foc != item->FFocused) changes.emplace_back(item, sel, foc);
    }
    // What a row loses is told before what another gains, so a handler
    // never sees two rows selected in a single-selection list.
    std::stable_partition(changes.begin(), changes.end(), [](const auto& c) {
        // If the selection moves up from row 3 to row 1, the scan finds row 1 first; this puts row
        // 3, which loses it, in front. The stable form keeps row order within each group.
        TListItem* item = std::get<0>(c);
        return (item->FSelected && !std::get<1>(c)) || (item->FFocused && !std::get<2>(c));
    });
    for (auto& [item, sel, foc] : changes) {
        if (FItems->IndexOf(item) < 0) continue;  // a handler deleted it
        bool selChanged = item->FSelected != sel;
        item->FSelected = sel;
        item->FFocused = foc;
        Change(item, ctState);
        // Checked again, because the OnChange handler called just above may have deleted the item.
        if (selChanged && FItems->IndexOf(item) >= 0) DoSelectItem(item, sel);
    }
}

// Single way in for selection and focus changes made by code. With a row, it changes the tree
// under the guard and then lets SyncStateFromNative find and report the differences; the guard
// must have ended by then, as that method returns at once while FSyncing is set.
void TCustomListView::StateChanged(TListItem* Item, bool Selected, bool Focused) {
    if (auto* t = static_cast<QTreeWidget*>(Native()); t && Item->FNative) {
        auto* n = static_cast<QTreeWidgetItem*>(Item->FNative);
        {
            TSyncGuard guard(FSyncing);
            // In a single-selection list the new row replaces the old selection; setSelected alone
            // would leave both selected.
            if (Selected && !FMultiSelect) t->clearSelection();
            n->setSelected(Selected);
            QModelIndex idx = t->indexFromItem(n);
            if (Focused) t->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
            else if (t->currentItem() == n) t->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
        SyncStateFromNative();
        return;
    }
    // No window: the same transitions, worked out here.
    std::vector<std::tuple<TListItem*, bool, bool>> changes;
    // The other items come first and Item last, so losses are reported before the gain. Example:
    // in a single-selection list A is selected and focused, and B gets selected. A is recorded as
    // (false, true), then B as (true, false): the selection moves while the focus stays on A.
    for (int i = 0; i < FItems->Count(); ++i) {
        TListItem* other = FItems->GetItem(i);
        if (other == Item) continue;
        bool sel = other->FSelected && !(Selected && !FMultiSelect);
        bool foc = other->FFocused && !Focused;
        if (sel != other->FSelected || foc != other->FFocused) changes.emplace_back(other, sel, foc);
    }
    if (Selected != Item->FSelected || Focused != Item->FFocused) changes.emplace_back(Item, Selected, Focused);
    for (auto& [item, sel, foc] : changes) {
        if (FItems->IndexOf(item) < 0) continue;
        bool selChanged = item->FSelected != sel;
        item->FSelected = sel;
        item->FFocused = foc;
        Change(item, ctState);
        if (selChanged && FItems->IndexOf(item) >= 0) DoSelectItem(item, sel);
    }
}

// The row is refreshed before the event, so a handler sees the new content on screen.
void TCustomListView::ItemChanged(TListItem* Item, TItemChange Kind) {
    ApplyItem(Item);
    Change(Item, Kind);
}

void TCustomListView::Change(TListItem* Item, TItemChange Kind) {
    if (FOnChange) FOnChange(this, Item, Kind);
}

void TCustomListView::DoSelectItem(TListItem* Item, bool Selected) {
    if (FOnSelectItem) FOnSelectItem(this, Item, Selected);
}

void TCustomListView::ColClick(TListColumn* Column) {
    if (FOnColumnClick) FOnColumnClick(this, Column);
}

// With several rows selected this is the topmost one; null if there is none.
TListItem* TCustomListView::GetSelected() const {
    for (int i = 0; i < FItems->Count(); ++i)
        if (FItems->GetItem(i)->FSelected) return FItems->GetItem(i);
    return nullptr;
}

// Null clears the selection, and an item of another view is ignored. StateChanged drops the other
// rows only in single-selection lists, so with FMultiSelect they are cleared here first. A Value
// already selected there is therefore reported as deselected and then selected again.
void TCustomListView::SetSelected(TListItem* Value) {
    if (!Value) {
        ClearSelection();
        return;
    }
    if (Value->GetListView() != this) return;
    if (FMultiSelect) ClearSelection();
    Value->SetSelected(true);
}

void TCustomListView::ClearSelection() {
    for (int i = 0; i < FItems->Count(); ++i)
        if (FItems->GetItem(i)->FSelected) FItems->GetItem(i)->SetSelected(false);
}

TListItem* TCustomListView::GetItemFocused() const {
    for (int i = 0; i < FItems->Count(); ++i)
        if (FItems->GetItem(i)->FFocused) return FItems->GetItem(i);
    return nullptr;
}

// Null takes the focus away from the row that has it; an item of another view is ignored.
void TCustomListView::SetItemFocused(TListItem* Value) {
    if (Value) {
        if (Value->GetListView() == this) Value->SetFocused(true);
    } else if (TListItem* f = GetItemFocused()) {
        f->SetFocused(false);
    }
}

int TCustomListView::GetSelCount() const {
    int n = 0;
    for (int i = 0; i < FItems->Count(); ++i)
        if (FItems->GetItem(i)->FSelected) ++n;
    return n;
}

TListItem* TCustomListView::GetItemAt(int X, int Y) {
    auto* t = static_cast<QTreeWidget*>(Native());
    if (!t) return nullptr;
    // X and Y count from the control's corner, while itemAt expects viewport coordinates. Points
    // on the header, the frame or a scroll bar fall outside the viewport and give null.
    QPoint p = t->viewport()->mapFrom(t, QPoint(X, Y));
    if (!t->viewport()->rect().contains(p)) return nullptr;
    return ItemOf(t->itemAt(p));
}

// Both steps depend on the style: the number of columns asked for, and the header, which is shown
// only in vsReport.
void TCustomListView::SetViewStyle(TViewStyle Value) {
    if (FViewStyle == Value) return;
    FViewStyle = Value;
    ApplyColumns();
    ApplyLook();
}

void TCustomListView::SetRowSelect(bool Value) {
    FRowSelect = Value;
    ApplyLook();
}

void TCustomListView::SetReadOnly(bool Value) {
    FReadOnly = Value;
    ApplyLook();
}

void TCustomListView::SetHideSelection(bool Value) {
    FHideSelection = Value;
    ApplyLook();
}

void TCustomListView::SetColumnClick(bool Value) {
    FColumnClick = Value;
    ApplyLook();
}

void TCustomListView::SetShowColumnHeaders(bool Value) {
    FShowColumnHeaders = Value;
    ApplyLook();
}

void TCustomListView::SetMultiSelect(bool Value) {
    FMultiSelect = Value;
    ApplyLook();
}

void TCustomListView::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    // The border is also part of the window's creation parameters, set in CreateParams, so the
    // window has to be made anew.
    RecreateWnd();
    ApplyLook();
}

void TCustomListView::SetSmallImages(TCustomImageList* Value) {
    if (FSmallImages == Value) return;
    // The link leaves the old list before it joins the new one, so only the current list can
    // trigger a redraw. FreeNotification asks to be told when the new list is freed, which
    // Notification below relies on.
    if (FSmallImages) FSmallImages->UnRegisterChanges(FImageChangeLink.get());
    FSmallImages = Value;
    if (Value) {
        Value->RegisterChanges(FImageChangeLink.get());
        Value->FreeNotification(this);
    }
    for (int i = 0; i < FItems->Count(); ++i) ApplyItem(FItems->GetItem(i));
}

void TCustomListView::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    // The list is going away and has let go of its change links already.
    if (Operation == opRemove && AComponent == FSmallImages) {
        // Cleared before the rows are redrawn, so ApplyItem does not draw from a list that is
        // being destroyed. A list that was replaced earlier does not match FSmallImages and
        // changes nothing here.
        FSmallImages = nullptr;
        for (int i = 0; i < FItems->Count(); ++i) ApplyItem(FItems->GetItem(i));
    }
}

// Claims typed characters as well as arrows, so that the view's search by typing gets them.
void TCustomListView::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

void TCustomListView::CMFontChanged(TMessage& Message) {
    TWinControl::CMFontChanged(Message);
    ApplyLook();
}

void TCustomListView::CMColorChanged(TMessage& Message) {
    TWinControl::CMColorChanged(Message);
    // With HideSelection the highlight is a copy of the background colour, so it has to be taken
    // again after the inherited handling may have changed that colour.
    ApplyLook();
}

// ---------------------------------------------------------------- TRichEdit

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner) : TCustomMemo(AOwner) {}

TCustomRichEdit::~TCustomRichEdit() { DestroyHandle(); }

// ---------------------------------------------------------------- published

QX_PUBLISHED(TTrackBar, TWinControl) {
    P.Int("Frequency", &TTrackBar::GetFrequency, &TTrackBar::SetFrequency, 1);
    P.Int("LineSize", &TTrackBar::GetLineSize, &TTrackBar::SetLineSize, 1);
    // The range stands before Position because SetPosition clamps to the current range: a 50 set
    // while Max is still 10 would end up as 10.
    P.Int("Max", &TTrackBar::GetMax, &TTrackBar::SetMax, 10);
    P.Int("Min", &TTrackBar::GetMin, &TTrackBar::SetMin, 0);
    P.Enum("Orientation", kOrientationNames, &TTrackBar::GetOrientation, &TTrackBar::SetOrientation, trHorizontal);
    P.Int("PageSize", &TTrackBar::GetPageSize, &TTrackBar::SetPageSize, 2);
    P.Int("Position", &TTrackBar::GetPosition, &TTrackBar::SetPosition, 0);
    P.Enum("TickMarks", kTickMarkNames, &TTrackBar::GetTickMarks, &TTrackBar::SetTickMarks, tmBottomRight);
    P.Enum("TickStyle", kTickStyleNames, &TTrackBar::GetTickStyle, &TTrackBar::SetTickStyle, tsAuto);
    P.Event("OnChange", &TTrackBar::GetOnChange, &TTrackBar::SetOnChange);
}

QX_PUBLISHED(TListColumns, TCollection) {}

QX_PUBLISHED(TListColumn, TCollectionItem) {
    P.Enum("Alignment", kAlignmentNames, &TListColumn::GetAlignment, &TListColumn::SetAlignment, taLeftJustify);
    P.String("Caption", &TListColumn::GetCaption, &TListColumn::SetCaption, std::string());
    P.Int("Width", &TListColumn::GetWidth, &TListColumn::SetWidth, 50);
}

QX_PUBLISHED(TCustomListView, TWinControl) {
    // All the border names are accepted, but only bsSingle draws a border; the view treats the
    // others like bsNone.
    P.Enum("BorderStyle", kBorderStyleNames, &TCustomListView::GetBorderStyle, &TCustomListView::SetBorderStyle,
           bsSingle);
    P.Bool("ColumnClick", &TCustomListView::GetColumnClick, &TCustomListView::SetColumnClick, true);
    // There is no setter: the columns belong to the control, and the existing collection is filled
    // in place.
    P.Collection("Columns", &TCustomListView::GetColumns);
    P.Bool("HideSelection", &TCustomListView::GetHideSelection, &TCustomListView::SetHideSelection, true);
    P.Bool("MultiSelect", &TCustomListView::GetMultiSelect, &TCustomListView::SetMultiSelect, false);
    P.Bool("ReadOnly", &TCustomListView::GetReadOnly, &TCustomListView::SetReadOnly, false);
    P.Bool("RowSelect", &TCustomListView::GetRowSelect, &TCustomListView::SetRowSelect, false);
    P.Bool("ShowColumnHeaders", &TCustomListView::GetShowColumnHeaders, &TCustomListView::SetShowColumnHeaders,
           true);
    P.Component<TCustomImageList>("SmallImages", &TCustomListView::GetSmallImages, &TCustomListView::SetSmallImages);
    // In the default vsIcon the header stays hidden even though ShowColumnHeaders is on by
    // default.
    P.Enum("ViewStyle", kViewStyleNames, &TCustomListView::GetViewStyle, &TCustomListView::SetViewStyle, vsIcon);
    P.Event("OnChange", &TCustomListView::GetOnChange, &TCustomListView::SetOnChange);
    P.Event("OnColumnClick", &TCustomListView::GetOnColumnClick, &TCustomListView::SetOnColumnClick);
    P.Event("OnSelectItem", &TCustomListView::GetOnSelectItem, &TCustomListView::SetOnSelectItem);
}

QX_PUBLISHED(TListView, TCustomListView) {}

QX_PUBLISHED(TCustomRichEdit, TCustomMemo) {
    P.Bool("PlainText", &TCustomRichEdit::GetPlainText, &TCustomRichEdit::SetPlainText, false);
}

QX_PUBLISHED(TRichEdit, TCustomRichEdit) {}
