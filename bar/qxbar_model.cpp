// Groups and items: ownership, list operations, equality, assignment and the
// "Data" stream.
#include "filer/filer.h"
#include "qxbar.h"

#include <algorithm>

// The published Style property takes its choices from this list, and ReadData accepts the style
// bytes 0 to 2. A further style has to be added here and in the limit passed to ReadEnum.
const std::vector<std::string> TQXBGroupBackgroungStyleNames = {"gbColor", "gbBitmap", "gbGradient"};
const std::vector<std::string> TQXBImageSizeNames = {"isSmall", "isLarge"};
const std::vector<std::string> TQXBGroupStateNames = {"gsNormal", "gsOver", "gsPressed"};
const std::vector<std::string> TQXBAlignmentNames = {"baVertical", "baHorizontal"};
const std::vector<std::string> TQXBAnimationStyleNames = {"asNone", "asLinear", "asAccelerate"};

// Builds records in memory so that a whole item block reaches the stream in
// one write.
struct TQXBarRecord {
    std::string B;
    // Writes the low byte first on any machine: 100 becomes 64 00 00 00 in hex. Going through
    // uint32_t keeps the shifts well defined for negative values, so -1 becomes four FF bytes.
    void I32(int32_t V) {
        uint32_t u = uint32_t(V);
        char c[4] = {char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
        B.append(c, 4);
    }
    void U8(uint8_t V) { B.push_back(char(V)); }
    // A byte count and then the bytes, with no terminator, so "ab" takes 6 bytes and an empty
    // string 4.
    void Str(const std::string& S) {
        I32(int32_t(S.size()));
        B.append(S);
    }
    // Takes four bytes whatever the pointer width. ReadPointer sign-extends them again, so a small
    // number kept as data, -1 included, comes back unchanged.
    void Pointer(void* P) { I32(int32_t(reinterpret_cast<intptr_t>(P))); }
    // Leaves the record empty, so the same record can go on collecting after something else has
    // been written straight to the stream.
    void Flush(TStream* Stream) {
        if (!B.empty()) Stream->WriteBuffer(B.data(), int32_t(B.size()));
        B.clear();
    }
};


namespace {

// Stands at the head of each collection, group and item block. The readers skip it without
// comparing, so nothing but the field order tells them how to read what follows.
constexpr int32_t kStreamVersion = 100;

[[noreturn]] void IndexError() { throw Exception("Index out of range"); }

// Data is an application pointer kept in 32 bits in the stream.
void* ReadPointer(TStream* Stream) { return reinterpret_cast<void*>(intptr_t(Stream->ReadInt32())); }

// The byte is checked before the cast, so no value outside the enumeration gets into a field: with
// a Count of 3, bytes 0 to 2 pass and 3 raises the read error.
template <class E> E ReadEnum(TStream* Stream, int Count) {
    uint8_t b = Stream->ReadByte();
    if (b >= Count) throw EReadError("Invalid property value");
    return E(b);
}

// Two empty bitmaps are equal, and an empty one differs from a filled one. The sizes are compared
// before the pixels, so the loops can use the coordinates of A for both.
bool SameBitmap(TBitmap* A, TBitmap* B) {
    if (A->GetEmpty() || B->GetEmpty()) return A->GetEmpty() == B->GetEmpty();
    if (A->GetWidth() != B->GetWidth() || A->GetHeight() != B->GetHeight()) return false;
    for (int y = 0; y < A->GetHeight(); ++y)
        for (int x = 0; x < A->GetWidth(); ++x)
            if (A->GetPixel(x, y) != B->GetPixel(x, y)) return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- TQXBarItem

TQXBarItem::TQXBarItem(TQXBarItems* AItems) {
    // Only the back pointers are set here. Whoever creates the item puts it into the list, as
    // InsertObject does.
    if (AItems) TakeReferences(AItems);
}

TQXBarItem::~TQXBarItem() {
    // A drag in progress may still point to this item, so the pointer is cleared before the memory
    // goes.
    for (TQXBarDragItem* drag : TQXBarDragItem::Alive())
        if (drag->Item == this) drag->Item = nullptr;
    // The item leaves its list first: the clamping below must count without it, and the loop in
    // Clear ends only because each destructor does this.
    if (FItems) FItems->Remove(this);
    FItems = nullptr;
    if (FBar) {
        FBar->Forget(this);
        // A destructor must not throw; a failing handler cannot stop the deletion.
        try {
            // The handler can still read the item's own fields, but GetIndex already returns -1
            // because FItems is null.
            if (FBar->FOnItemDeletion) FBar->FOnItemDeletion(FBar, this);
        } catch (...) {
        }
        // Passing the current value clamps it again, now against the shorter list.
        if (FGroup) FGroup->SetStartItem(FGroup->FStartItem);
        FBar->RepaintBar();
    }
}

// Touches no list. Call it together with Place, or FItems and the list that really holds the item
// will disagree. Null detaches the item from its group and bar as well.
void TQXBarItem::TakeReferences(TQXBarItems* AItems) {
    FItems = AItems;
    FGroup = AItems ? AItems->FGroup : nullptr;
    FGroups = AItems ? AItems->FGroups : nullptr;
    FBar = AItems ? AItems->FBar : nullptr;
}

void TQXBarItem::Repaint() {
    if (FBar) FBar->RepaintBar();
}

// The destructor takes the item out of its list, so neither the item nor an index taken earlier
// may be used afterwards.
void TQXBarItem::Delete() { FreeObject(this); }

// A linear search; -1 means that the item is in no collection. Loops that already know the index
// should pass it on, as painting does with PaintAt.
int TQXBarItem::GetIndex() const { return FItems ? FItems->IndexOf(this) : -1; }

void TQXBarItem::SetImageIndex(int32_t Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    Repaint();
}

void TQXBarItem::SetOverImageIndex(int32_t Value) {
    if (FOverImageIndex == Value) return;
    FOverImageIndex = Value;
    Repaint();
}

void TQXBarItem::SetCaption(const std::string& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    // The caption is stored in any case, but only a change in the open group asks for a repaint.
    if (FGroup && FGroup->GetVisible()) Repaint();
}

// Copies the content but not the place: the item stays in its own collection at its own index.
// FData is copied as a bare pointer, so both items then refer to the same application data.
// Nothing is repainted here.
void TQXBarItem::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TQXBarItem*>(Source)) {
        FImageIndex = s->FImageIndex;
        FOverImageIndex = s->FOverImageIndex;
        FCaption = s->FCaption;
        FData = s->FData;
        FTag = s->FTag;
        FHint = s->FHint;
        FShowHint = s->FShowHint;
        return;
    }
    TPersistent::Assign(Source);
}

// Compares the same seven fields that Assign copies and WriteRecord stores. A new field belongs in
// all of these and in ReadData, or a changed item could pass as equal and not be saved.
bool TQXBarItem::IsEqual(TQXBarItem* Other) const {
    return Other && FImageIndex == Other->FImageIndex && FOverImageIndex == Other->FOverImageIndex &&
           FCaption == Other->FCaption && FData == Other->FData && FTag == Other->FTag && FHint == Other->FHint &&
           FShowHint == Other->FShowHint;
}

// Moves the item next to Target, also across groups. A null target, the item itself or a target
// outside any collection leaves everything as it was.
void TQXBarItem::MoveTo(TQXBarItem* Target, bool Before) {
    if (!Target || Target == this || !Target->FItems) return;
    if (FItems) {
        TQXBarItems* old = FItems;
        old->Remove(this);
        FItems = nullptr;
        // The list left behind is shorter now, so its scroll position may have to move back.
        if (old->FGroup) old->FGroup->SetStartItem(old->FGroup->FStartItem);
        old->Repaint();
    }
    TQXBarItems* target = Target->FItems;
    // Looked up after the removal, because within one list the target may have shifted. Moving A
    // behind C in A, B, C first leaves B, C; C is then at 1, the position becomes 2, and the
    // result is B, C, A.
    int position = Target->GetIndex();
    if (!Before) ++position;
    target->Place(this, position);
    TakeReferences(target);
    target->Repaint();
}

bool TQXBarItem::Edit() { return FBar ? FBar->EditItem(this) : false; }

// Does nothing unless this very item is being edited. HideEditor takes the opposite flag, hence
// the negation; GetEdited has already made sure that there is a bar.
void TQXBarItem::EndEdit(bool Cancel) {
    if (GetEdited()) FBar->HideEditor(!Cancel);
}

bool TQXBarItem::GetEdited() const { return FBar && FBar->FEditedItem == this; }

// Reads in exactly the order of WriteRecord. The fields are set directly instead of through the
// setters, so loading a long list does not ask for a repaint per property.
void TQXBarItem::ReadData(TStream* Stream) {
    Stream->ReadInt32();  // version
    FImageIndex = Stream->ReadInt32();
    FOverImageIndex = Stream->ReadInt32();
    FCaption = Stream->ReadLString();
    FData = ReadPointer(Stream);
    FTag = Stream->ReadInt32();
    FHint = Stream->ReadLString();
    FShowHint = Stream->ReadBool();
}

void TQXBarItem::WriteData(TStream* Stream) {
    TQXBarRecord r;
    WriteRecord(r);
    r.Flush(Stream);
}

// Appends 29 bytes plus the two texts: seven 4-byte values, two of them text lengths, and one flag
// byte. TQXBarGroups::WriteData counts on this 29 when it computes the length in advance.
void TQXBarItem::WriteRecord(TQXBarRecord& R) {
    R.I32(kStreamVersion);
    R.I32(FImageIndex);
    R.I32(FOverImageIndex);
    R.Str(FCaption);
    R.Pointer(FData);
    R.I32(FTag);
    R.Str(FHint);
    R.U8(FShowHint ? 1 : 0);
}

// ---------------------------------------------------------------- TQXBarItems

TQXBarItems::TQXBarItems(TQXBarGroup* AGroup) : FGroup(AGroup) {
    // The group's own back pointers are copied once, so they must be set before the group creates
    // this collection.
    if (AGroup) {
        FGroups = AGroup->FGroups;
        FBar = AGroup->FBar;
    }
}

// The list holds plain pointers but owns the items, so they are freed here.
TQXBarItems::~TQXBarItems() { Clear(); }

void TQXBarItems::Repaint() {
    if (FBar) FBar->RepaintBar();
}

int TQXBarItems::IndexOf(const TQXBarItem* Item) const {
    auto it = std::find(FList.begin(), FList.end(), Item);
    return it == FList.end() ? -1 : int(it - FList.begin());
}

// Only unlinks; the item is not freed. An item that is not in the list is ignored.
void TQXBarItems::Remove(TQXBarItem* Item) {
    auto it = std::find(FList.begin(), FList.end(), Item);
    if (it != FList.end()) FList.erase(it);
}

// Clamps instead of failing: a negative index puts the item first and one past the end appends it.
// It does not look for duplicates, so the item must have left its former list before.
void TQXBarItems::Place(TQXBarItem* Item, int Index) {
    if (Index < 0) Index = 0;
    if (Index >= GetCount()) FList.push_back(Item);
    else FList.insert(FList.begin() + Index, Item);
}

TQXBarItem* TQXBarItems::GetItem(int Index) const {
    if (Index < 0 || Index >= GetCount()) IndexError();
    return FList[size_t(Index)];
}

// Copies the content of Item into the object already at Index; the object itself is not replaced
// and Item stays with its owner.
void TQXBarItems::SetItem(int Index, TQXBarItem* Item) { GetItem(Index)->Assign(Item); }

TQXBarItem* TQXBarItems::Add(const std::string& S, int32_t ImageIndex) { return AddObject(S, ImageIndex, nullptr); }

TQXBarItem* TQXBarItems::AddObject(const std::string& S, int32_t ImageIndex, void* Data) {
    return InsertObject(GetCount(), S, ImageIndex, Data);
}

TQXBarItem* TQXBarItems::Insert(int Index, const std::string& S, int32_t ImageIndex) {
    return InsertObject(Index, S, ImageIndex, nullptr);
}

TQXBarItem* TQXBarItems::InsertObject(int Index, const std::string& S, int32_t ImageIndex, void* Data) {
    // An index equal to the count is valid and appends, so a list of three takes 0 to 3. Unlike
    // Place, other values are reported as errors.
    if (Index < 0 || Index > GetCount()) TList::Error(Index);
    auto* item = new TQXBarItem(this);
    FList.insert(FList.begin() + Index, item);
    // Written to the fields directly, so that a new item causes at most the one repaint below.
    item->FCaption = S;
    item->FImageIndex = ImageIndex;
    item->FData = Data;
    if (FGroup && FGroup->GetVisible()) Repaint();
    return item;
}

void TQXBarItems::Delete(TQXBarItem* Item) {
    if (Item) FreeObject(Item);
}

// The front is fetched anew each time, because the destructor removes the item from FList and a
// deletion handler may change the list too.
void TQXBarItems::Clear() {
    while (!FList.empty()) FreeObject(FList.front());
}

// The item may come from another collection or from none. Null and negative indexes are ignored,
// while an index past the end appends.
void TQXBarItems::Move(TQXBarItem* Item, int Index) {
    if (!Item || Index < 0) return;
    if (Item->FItems) {
        TQXBarItems* old = Item->FItems;
        old->Remove(Item);
        Item->FItems = nullptr;
        if (old->FGroup) old->FGroup->SetStartItem(old->FGroup->FStartItem);
        old->Repaint();
    }
    // Index counts positions after the removal: in A, B, C, moving A to 2 first leaves B, C and
    // then gives B, C, A.
    Place(Item, Index);
    Item->TakeReferences(this);
    Repaint();
}

// Order counts: the same items in another sequence are not equal. The count check lets the loop
// index both lists.
bool TQXBarItems::Equals(TQXBarItems* Other) const {
    if (!Other || Other->GetCount() != GetCount()) return false;
    for (int i = 0; i < GetCount(); ++i)
        if (!FList[size_t(i)]->IsEqual(Other->FList[size_t(i)])) return false;
    return true;
}

namespace {
// Both collections copy another of their kind through their own stream
// format; false when Source is of another kind.
template <class C>
bool AssignThroughStream(C* Target, TPersistent* Source) {
    auto* source = dynamic_cast<C*>(Source);
    if (!source) return false;
    TMemoryStream stream;
    // The source is written out completely before the target clears itself, so assigning a
    // collection to itself keeps its content.
    source->WriteData(&stream);
    // Writing left the position at the end; without the rewind the target would find nothing to
    // read.
    stream.SetPosition(0);
    Target->ReadData(&stream);
    return true;
}
}  // namespace

void TQXBarItems::Assign(TPersistent* Source) {
    if (!AssignThroughStream(this, Source)) TPersistent::Assign(Source);
}

void TQXBarItems::ReadData(TStream* Stream) {
    // The old items are freed before the first byte is read, with their deletion events, so
    // pointers to them end here.
    Clear();
    Stream->ReadInt32();  // version
    // Zero or a negative count leaves the list empty.
    int32_t count = Stream->ReadInt32();
    // Each record is read as it is added, so a count larger than the data
    // ends at the stream's end with the read error.
    for (int32_t i = 0; i < count; ++i) Add(std::string(), -1)->ReadData(Stream);
}

void TQXBarItems::WriteData(TStream* Stream) {
    TQXBarRecord r;
    // Room for the 8-byte head and 48 bytes per item: 29 fixed and 19 for the two texts. This is
    // only a guess to save reallocations; longer texts still fit.
    r.B.reserve(8 + FList.size() * 48);
    r.I32(kStreamVersion);
    r.I32(GetCount());
    for (TQXBarItem* item : FList) item->WriteRecord(r);
    r.Flush(Stream);
}

// ---------------------------------------------------------------- TQXBarGroup

TQXBarGroup::TQXBarGroup(TQXBarGroups* AGroups) : FGroups(AGroups), FBar(AGroups ? AGroups->FBar : nullptr) {
    // Created in the body, when FGroups and FBar are already set, because the collection's
    // constructor copies both from this group.
    FItems = std::make_unique<TQXBarItems>(this);
    FBitmap = std::make_unique<TBitmap>();
}

TQXBarGroup::~TQXBarGroup() {
    // Comes before any index changes, as it does when groups are added.
    if (FGroups) FGroups->Changing();
    if (FBar) FBar->Forget(this);
    if (FBar && FGroups) {
        // This group is still in the list here, so a count of 1 means that it is the last one and
        // no group stays open. GetIndex below depends on that too, so this must run before the
        // erase.
        if (FGroups->GetCount() < 2) {
            FBar->FVisibleGroup = -1;
        } else if (GetIndex() <= FBar->FVisibleGroup) {
            // Keeps the same group open when an earlier one goes: with group 2 open, deleting
            // group 1 gives 1. Deleting the open group 2 opens the one before it, and deleting the
            // open group 0 stays at 0, where the next group moves in.
            FBar->FVisibleGroup = std::max(FBar->FVisibleGroup - 1, 0);
        }
    }
    // Cleared while the collection is still in place: the items' deletion
    // re-clamps this group's first shown item.
    FItems->Clear();
    FItems.reset();
    if (FGroups) {
        auto& list = FGroups->FList;
        auto it = std::find(list.begin(), list.end(), this);
        if (it != list.end()) list.erase(it);
    }
    if (FBar) {
        try {
            // By now the group is off the list and its item collection is gone. An exception from
            // the handler is swallowed so that the destructor can finish.
            if (FBar->FOnGroupDeletion) FBar->FOnGroupDeletion(FBar, this);
        } catch (...) {
        }
        FBar->RepaintBar();
    }
    FBitmap.reset();
}

void TQXBarGroup::Delete() { FreeObject(this); }

int TQXBarGroup::GetIndex() const { return FGroups ? FGroups->IndexOf(this) : -1; }

TPersistent* TQXBarGroup::GetOwner() { return FBar; }

// For the third group of a bar named Bar1 this gives Bar1.Groups[2]. The index is the current one,
// so the path changes when groups before it come or go.
std::string TQXBarGroup::GetNamePath() {
    if (!FBar) return TPersistent::GetNamePath();
    return FBar->GetName() + ".Groups[" + std::to_string(GetIndex()) + "]";
}

void TQXBarGroup::Repaint() {
    if (FBar) FBar->RepaintBar();
}

void TQXBarGroup::RepaintIfVisible() {
    if (GetVisible()) Repaint();
}

bool TQXBarGroup::GetVisible() const {
    if (!FBar || !FGroups) return false;
    // Looks the open group up by index rather than searching for this one.
    int v = FBar->FVisibleGroup;
    // The range check comes before the access: -1 stands for no open group.
    return v >= 0 && v < FGroups->GetCount() && FGroups->FList[size_t(v)] == this;
}

void TQXBarGroup::SetVisible(bool Value) {
    // False is ignored; this setter can open a group but not close it.
    if (Value && FBar) FBar->SetVisibleGroup(GetIndex());
}

// Copies the items of Value into this group's own collection, which is never exchanged. The
// group's former items are freed on the way.
void TQXBarGroup::SetItems(TQXBarItems* Value) { FItems->Assign(Value); }

void TQXBarGroup::SetCaption(const std::string& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    // Captions are painted for closed groups too, so this does not depend on the group being open.
    Repaint();
}

void TQXBarGroup::SetCaptionColor(TColor Value) {
    if (FCaptionColor == Value) return;
    FCaptionColor = Value;
    Repaint();
}

void TQXBarGroup::SetStyle(TQXBGroupBackgroungStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    RepaintIfVisible();
}

void TQXBarGroup::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    if (FStyle == gbColor) RepaintIfVisible();
}

void TQXBarGroup::SetStartColor(TColor Value) {
    if (FStartColor == Value) return;
    FStartColor = Value;
    // Only the gradient uses this colour; under another style the value is kept without a repaint.
    if (FStyle == gbGradient) RepaintIfVisible();
}

void TQXBarGroup::SetEndColor(TColor Value) {
    if (FEndColor == Value) return;
    FEndColor = Value;
    if (FStyle == gbGradient) RepaintIfVisible();
}

void TQXBarGroup::SetBitmap(TBitmap* Value) {
    // The group keeps its own bitmap object and takes over the content, so Value stays with the
    // caller.
    FBitmap->Assign(Value);
    if (FStyle == gbBitmap) RepaintIfVisible();
}

void TQXBarGroup::SetImageSize(TQXBImageSize Value) {
    if (FImageSize == Value) return;
    FImageSize = Value;
    RepaintIfVisible();
}

// Stores the index of the first shown item, kept so that the list does not scroll past its end.
// Deleting and moving items call it with the current value to clamp it again.
void TQXBarGroup::SetStartItem(int32_t Value) {
    int32_t n = Value;
    int32_t c = FItems->GetCount();
    // Zero always clamps to zero; skipping the count of visible items keeps
    // deleting long lists cheap.
    if (n != 0) {
        int32_t v = GetVisibleItems();
        // With 10 items and 4 visible, 8 becomes 6, so the last page is full. If no item fits, the
        // next line still limits the result to the last item. With 3 items and 5 visible the
        // difference is negative and ends up as 0.
        if (c < n + v) n = c - v;
        if (n > c - 1) n = c - 1;
    }
    if (n < 0) n = 0;
    // An unchanged value stops here, so the clamping after each deletion costs no repaint of its
    // own.
    if (n == FStartItem) return;
    FStartItem = n;
    RepaintIfVisible();
}

TCustomImageList* TQXBarGroup::GetImages() const {
    if (!FBar) return nullptr;
    return FImageSize == isLarge ? FBar->FLargeImages : FBar->FSmallImages;
}

int32_t TQXBarGroup::GetImagesWidth() const {
    if (TCustomImageList* list = GetImages()) return list->GetWidth();
    // Without an image list the items keep the space of a standard icon, so the layout does not
    // collapse.
    return FImageSize == isLarge ? 32 : 16;
}

int32_t TQXBarGroup::GetImagesHeight() const {
    if (TCustomImageList* list = GetImages()) return list->GetHeight();
    return FImageSize == isLarge ? 32 : 16;
}

bool TQXBarGroup::Edit() { return FBar ? FBar->EditGroup(this) : false; }

void TQXBarGroup::EndEdit(bool Cancel) {
    if (GetEdited()) FBar->HideEditor(!Cancel);
}

bool TQXBarGroup::GetEdited() const { return FBar && FBar->FEditedGroup == this; }

// Copies everything that IsEqual compares. The scroll position is not part of it, nor of the
// stream. The fields are set without the setters, so changing them here asks for no repaint.
void TQXBarGroup::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TQXBarGroup*>(Source)) {
        FCaption = s->FCaption;
        FData = s->FData;
        FBitmap->Assign(s->FBitmap.get());
        FEndColor = s->FEndColor;
        FColor = s->FColor;
        FStartColor = s->FStartColor;
        FStyle = s->FStyle;
        FCaptionColor = s->FCaptionColor;
        FFixedBitmap = s->FFixedBitmap;
        FTag = s->FTag;
        FHint = s->FHint;
        FShowHint = s->FShowHint;
        FImageSize = s->FImageSize;
        FItems->Assign(s->FItems.get());
        return;
    }
    TPersistent::Assign(Source);
}

// The plain fields come first, so the costly comparison of pixels and items runs only for groups
// that are otherwise equal.
bool TQXBarGroup::IsEqual(TQXBarGroup* Other) const {
    return Other && FCaption == Other->FCaption && FData == Other->FData && FEndColor == Other->FEndColor &&
           FColor == Other->FColor && FStartColor == Other->FStartColor && FStyle == Other->FStyle &&
           FCaptionColor == Other->FCaptionColor && FFixedBitmap == Other->FFixedBitmap && FTag == Other->FTag &&
           FHint == Other->FHint && FShowHint == Other->FShowHint && FImageSize == Other->FImageSize &&
           SameBitmap(FBitmap.get(), Other->FBitmap.get()) && FItems->Equals(Other->FItems.get());
}

// Must follow the order of WriteData field by field, since the stream carries no field names.
void TQXBarGroup::ReadData(TStream* Stream) {
    Stream->ReadInt32();  // version
    FCaption = Stream->ReadLString();
    FData = ReadPointer(Stream);
    FEndColor = Stream->ReadInt32();
    FColor = Stream->ReadInt32();
    FStartColor = Stream->ReadInt32();
    // The flag means empty, so 0 announces a picture and 1 means that the style follows at once.
    if (Stream->ReadByte() == 0) FBitmap->LoadFromStream(Stream);
    FStyle = ReadEnum<TQXBGroupBackgroungStyle>(Stream, 3);
    FCaptionColor = Stream->ReadInt32();
    FFixedBitmap = Stream->ReadBool();
    FTag = Stream->ReadInt32();
    FImageSize = ReadEnum<TQXBImageSize>(Stream, 2);
    FHint = Stream->ReadLString();
    FShowHint = Stream->ReadBool();
    // The items are a block of their own, with version and count, and come last.
    FItems->ReadData(Stream);
}

// Without a picture the group's own part takes 41 bytes plus caption and hint.
// TQXBarGroups::WriteData relies on that number, so a new field changes both places.
void TQXBarGroup::WriteData(TStream* Stream) {
    TQXBarRecord r;
    r.I32(kStreamVersion);
    r.Str(FCaption);
    r.Pointer(FData);
    r.I32(FEndColor);
    r.I32(FColor);
    r.I32(FStartColor);
    bool empty = FBitmap->GetEmpty();
    r.U8(empty ? 1 : 0);
    if (!empty) {
        // The bitmap writes to the stream itself, so what has been collected must go out first, or
        // the picture would land in front of the caption and colours.
        r.Flush(Stream);
        FBitmap->SaveToStream(Stream);
    }
    r.U8(uint8_t(FStyle));
    r.I32(FCaptionColor);
    r.U8(FFixedBitmap ? 1 : 0);
    r.I32(FTag);
    r.U8(uint8_t(FImageSize));
    r.Str(FHint);
    r.U8(FShowHint ? 1 : 0);
    r.Flush(Stream);
    FItems->WriteData(Stream);
}

// ---------------------------------------------------------------- TQXBarGroups

TQXBarGroups::TQXBarGroups(TQXBar* ABar) : FBar(ABar) {}

TQXBarGroups::~TQXBarGroups() { Clear(); }

TPersistent* TQXBarGroups::GetOwner() { return FBar; }

// FVisibleGroup and FTargetGroup are indexes into this list, so a switch between groups has to be
// finished before groups are added or removed.
void TQXBarGroups::Changing() {
    if (FBar) FBar->FinishSwitch(true);
}

int TQXBarGroups::IndexOf(const TQXBarGroup* Group) const {
    auto it = std::find(FList.begin(), FList.end(), Group);
    return it == FList.end() ? -1 : int(it - FList.begin());
}

TQXBarGroup* TQXBarGroups::GetGroup(int Index) const {
    if (Index < 0 || Index >= GetCount()) IndexError();
    return FList[size_t(Index)];
}

// Copies the content into the existing group; the list keeps its own object.
void TQXBarGroups::SetGroup(int Index, TQXBarGroup* Group) { GetGroup(Index)->Assign(Group); }

TQXBarGroup* TQXBarGroups::Add(const std::string& S) { return AddObject(S, nullptr); }

TQXBarGroup* TQXBarGroups::AddObject(const std::string& S, void* Data) {
    Changing();
    auto* group = new TQXBarGroup(this);
    FList.push_back(group);
    group->FCaption = S;
    group->FData = Data;
    if (FBar) {
        // The first group of an empty bar opens at once. Later ones are appended closed, and since
        // they go to the end, the index of the open group stays right.
        if (GetCount() == 1) FBar->InternalSetVisibleGroup(0);
        FBar->RepaintBar();
    }
    return group;
}

TQXBarGroup* TQXBarGroups::Insert(int Index, const std::string& S) { return InsertObject(Index, S, nullptr); }

TQXBarGroup* TQXBarGroups::InsertObject(int Index, const std::string& S, void* Data) {
    if (Index < 0 || Index > GetCount()) TList::Error(Index);
    Changing();
    auto* group = new TQXBarGroup(this);
    FList.insert(FList.begin() + Index, group);
    group->FCaption = S;
    group->FData = Data;
    // An inserted group is opened, unlike one appended by Add. SetVisible looks up the index, so
    // the group must already be in the list.
    group->SetVisible(true);
    if (FBar) FBar->RepaintBar();
    return group;
}

void TQXBarGroups::Delete(TQXBarGroup* Group) {
    if (Group) FreeObject(Group);
}

// Each group's destructor erases it from FList, which is what ends the loop.
void TQXBarGroups::Clear() {
    while (!FList.empty()) FreeObject(FList.front());
}

void TQXBarGroups::Paint(TCanvas* Canvas) {
    // By index: a handler run while painting may free groups, or the bar.
    const bool unowned = !FBar;
    // Without a bar there is nothing to watch, so the loop below also accepts unowned. It tests
    // the watch before FList, so the list is not read once the bar is gone.
    TComponentWatch bar(FBar);
    for (size_t i = 0; (unowned || bar) && i < FList.size(); ++i) FList[i]->Paint(Canvas);
}

void TQXBarGroups::Assign(TPersistent* Source) {
    if (!AssignThroughStream(this, Source)) TPersistent::Assign(Source);
}

// Decides whether Data is written. Without an ancestor any group is reason enough. With one, only
// a difference counts, so a list emptied here is stored as well and overrides the inherited
// groups.
bool TQXBarGroups::StoredData(TFiler* Filer) {
    auto* ancestor = dynamic_cast<TQXBarGroups*>(Filer->GetAncestor());
    if (!ancestor) return GetCount() > 0;
    if (ancestor->GetCount() != GetCount()) return true;
    for (int i = 0; i < GetCount(); ++i)
        if (!FList[size_t(i)]->IsEqual(ancestor->FList[size_t(i)])) return true;
    return false;
}

void TQXBarGroups::DefineProperties(TFiler* Filer) {
    // StoredData is evaluated right here, on every call, while the two functions run only if the
    // filer calls them.
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); }, StoredData(Filer));
}

void TQXBarGroups::ReadData(TStream* Stream) {
    TPixelBudget pictures;  // the group bitmaps of one read together
    Clear();
    Stream->ReadInt32();  // version
    int32_t count = Stream->ReadInt32();
    // Add links the group before it is read, so a group whose reading fails is still owned by the
    // list. With a bar, the first one added becomes the open group.
    for (int32_t i = 0; i < count; ++i) Add(std::string())->ReadData(Stream);
}

void TQXBarGroups::WriteData(TStream* Stream) {
    // Appending to a memory stream: with the length known up front (no
    // pictures) it grows once instead of doubling and copying all the way.
    if (auto* memory = dynamic_cast<TMemoryStream*>(Stream)) {
        int64_t position = memory->GetPosition();
        // Only at the end of the stream: further in, setting the size could cut off bytes that
        // follow.
        if (position == memory->GetSize()) {
            int64_t length = 8;
            bool known = true;
            for (TQXBarGroup* group : FList) {
                if (!group->FBitmap->GetEmpty()) {
                    // The size of a picture is not known before it is saved, so one picture is
                    // enough to give up the forecast.
                    known = false;
                    break;
                }
                // 41 fixed bytes and the texts of the group, then 8 for the head of its item
                // block. One group "Mail" with one item "Inbox" and no hints comes to 8 + 41 + 4 +
                // 8 + 29 + 5 = 95.
                length += 41 + int64_t(group->FCaption.size() + group->FHint.size()) + 8;
                for (TQXBarItem* item : group->FItems->FList)
                    length += 29 + int64_t(item->FCaption.size() + item->FHint.size());
            }
            // The length must be exact, because bytes reserved in excess would remain as a tail
            // behind the data.
            if (known) memory->SetSize(position + length);
        }
    }
    Stream->WriteInt32(kStreamVersion);
    Stream->WriteInt32(GetCount());
    for (TQXBarGroup* group : FList) group->WriteData(Stream);
}

// ---------------------------------------------------------------- published

QX_PUBLISHED(TQXBarGroups, TPersistent) {}

// No properties of its own: the items travel inside the Data block of the groups.
QX_PUBLISHED(TQXBarItems, TPersistent) {}

// Values set by name go through the setters and so repaint, unlike ReadData, which writes the
// fields directly.
QX_PUBLISHED(TQXBarGroup, TPersistent) {
    P.String("Caption", &TQXBarGroup::GetCaption, &TQXBarGroup::SetCaption);
    P.Enum("Style", TQXBGroupBackgroungStyleNames, &TQXBarGroup::GetStyle, &TQXBarGroup::SetStyle);
    P.Color("Color", &TQXBarGroup::GetColor, &TQXBarGroup::SetColor);
    P.Color("StartColor", &TQXBarGroup::GetStartColor, &TQXBarGroup::SetStartColor);
    P.Color("EndColor", &TQXBarGroup::GetEndColor, &TQXBarGroup::SetEndColor);
    P.Object("Bitmap", &TQXBarGroup::GetBitmap);
    P.Color("CaptionColor", &TQXBarGroup::GetCaptionColor, &TQXBarGroup::SetCaptionColor);
    P.Int("Tag", &TQXBarGroup::GetTag, &TQXBarGroup::SetTag);
    P.Enum("ImageSize", TQXBImageSizeNames, &TQXBarGroup::GetImageSize, &TQXBarGroup::SetImageSize, isLarge);
}
