/*
 * Keeps an ordered list of owned items, where collection and item point at each other, and reports
 * changes to a listener. Joining and leaving go through InsertItem and RemoveItem, which update
 * FItems and the item's FCollection together. Structural changes end in Changed, which calls
 * Update and so OnChange, or only sets FPendingChange while FUpdateCount is above zero; the
 * outermost EndUpdate then reports once. Deleting an item relies on its destructor to take it out
 * of the list.
 */
#include "core/collections.h"

#include <algorithm>

// ---------------------------------------------------------------- TCollectionItem

TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

TCollectionItem::~TCollectionItem() {
    if (FCollection) FCollection->RemoveItem(this);
}

// RemoveItem clears FCollection, so a null Value leaves the item unowned. Joining another
// collection appends the item and gives it a new ID.
void TCollectionItem::SetCollection(TCollection* Value) {
    if (FCollection == Value) return;
    if (FCollection) FCollection->RemoveItem(this);
    if (Value) Value->InsertItem(this);
}

int TCollectionItem::GetIndex() const {
    if (!FCollection) return -1;
    auto& v = FCollection->FItems;
    return int(std::find(v.begin(), v.end(), this) - v.begin());
}

void TCollectionItem::SetIndex(int Value) {
    if (FCollection) FCollection->MoveItem(this, Value);
}

std::string TCollectionItem::GetDisplayName() const { return ClassName(); }

void TCollectionItem::SetDisplayName(const std::string&) { Changed(false); }

std::string TCollectionItem::GetNamePath() {
    if (!FCollection) return ClassName();
    return FCollection->GetNamePath() + "[" + IntToStr(GetIndex()) + "]";
}

TPersistent* TCollectionItem::GetOwner() { return FCollection; }

void TCollectionItem::Changed(bool AllItems) {
    // During an update only the fact of a change is kept, not the item, so the later report covers
    // the whole collection.
    if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
    else if (FCollection) FCollection->FPendingChange = true;
}

// ---------------------------------------------------------------- TCollection

std::string (*GCollectionPropName)(TPersistent* Owner, TCollection* Collection) = nullptr;

TCollection::TCollection(TItemFactory ItemClass, TPersistent* AOwner)
    : FItemClass(std::move(ItemClass)), FOwner(AOwner) {}

TCollection::~TCollection() {
    // Nobody hears about the items of a collection that is going away.
    OnChange = nullptr;
    FUpdateCount = 1;
    // Each item is unlinked before it is deleted; otherwise its destructor would call RemoveItem
    // on a collection that is being destroyed.
    while (!FItems.empty()) {
        TCollectionItem* item = FItems.back();
        FItems.pop_back();
        item->FCollection = nullptr;
        delete item;
    }
}

void TCollection::InsertItem(TCollectionItem* Item) {
    FItems.push_back(Item);
    Item->FCollection = this;
    // IDs are not reused: with items 0, 1 and 2, removing 2 and adding another gives 3.
    Item->FID = FNextID++;
    Notify(Item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it == FItems.end()) return;
    Notify(Item, cnExtracting);
    // The notification may have moved things around.
    it = std::find(FItems.begin(), FItems.end(), Item);
    if (it != FItems.end()) FItems.erase(it);
    Item->FCollection = nullptr;
    Changed();
}

void TCollection::MoveItem(TCollectionItem* Item, int NewIndex) {
    int cur = Item->GetIndex();
    NewIndex = std::clamp(NewIndex, 0, GetCount() - 1);
    if (cur < 0 || cur == NewIndex) return;
    // NewIndex is the final position: in A B C D, moving A to 2 gives B C D, then B C A D.
    FItems.erase(FItems.begin() + cur);
    FItems.insert(FItems.begin() + NewIndex, Item);
    Changed();
}

TCollectionItem* TCollection::Add() {
    if (!FItemClass) throw EInvalidOperation("Collection has no item class");
    TCollectionItem* item = FItemClass(this);
    // An item whose constructor took the collection has already joined; this joins one that did
    // not.
    if (item && item->FCollection != this) item->SetCollection(this);
    return item;
}

TCollectionItem* TCollection::Insert(int Index) {
    if (Index < 0 || Index > GetCount()) TList::Error(Index);
    TCollectionUpdate update(this);
    TCollectionItem* item = Add();
    item->SetIndex(Index);
    return item;
}

void TCollection::Delete(int Index) {
    TCollectionItem* item = GetItem(Index);
    Notify(item, cnDeleting);
    FreeObject(item);
}

void TCollection::Clear() {
    if (FItems.empty()) return;
    TCollectionUpdate update(this);
    while (!FItems.empty()) Delete(GetCount() - 1);
}

TCollectionItem* TCollection::GetItem(int Index) const {
    if (Index < 0 || Index >= GetCount()) TList::Error(Index);
    return FItems[size_t(Index)];
}

void TCollection::SetItem(int Index, TCollectionItem* Value) { GetItem(Index)->Assign(Value); }

TCollectionItem* TCollection::FindItemID(int ID) const {
    for (TCollectionItem* item : FItems)
        if (item->FID == ID) return item;
    return nullptr;
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0 && FPendingChange) Changed();
}

void TCollection::Changed() {
    if (FUpdateCount > 0) {
        FPendingChange = true;
        return;
    }
    // Cleared before the report, or a listener that runs an empty BeginUpdate/EndUpdate pair would
    // find it still set and report again without end.
    FPendingChange = false;
    Update(nullptr);
}

void TCollection::Update(TCollectionItem*) {
    if (OnChange) OnChange(this);
}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TCollection*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    // Clear would empty the source too.
    if (src == this) return;
    TCollectionUpdate update(this);
    Clear();
    // Add uses this collection's own factory, and the new items get new IDs.
    for (TCollectionItem* item : src->FItems) Add()->Assign(item);
}

std::string TCollection::GetNamePath() {
    std::string base = ClassName();
    if (!FOwner) return base;
    std::string owner = FOwner->GetNamePath();
    if (owner.empty()) return base;
    std::string prop = GCollectionPropName ? GCollectionPropName(FOwner, this) : std::string();
    return prop.empty() ? base : owner + "." + prop;
}
