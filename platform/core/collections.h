// Collections: ordered lists of persistent items that a component owns and
// publishes as one property, written in form files as
//
//   Columns = <
//     item
//       Caption = 'Name'
//       Width = 100
//     end>
#pragma once

#include "core/classes.h"

#include <functional>
#include <string>
#include <vector>

class TCollection;

// One member of a collection. Creating an item with a collection appends it
// there; freeing it takes it out again.
class TCollectionItem : public TPersistent {
    QX_CLASS(TCollectionItem)
public:
    explicit TCollectionItem(TCollection* Collection);
    ~TCollectionItem() override;

    TCollection* GetCollection() const { return FCollection; }
    // Moves the item to another collection (or none, which leaves it unowned).
    virtual void SetCollection(TCollection* Value);
    int GetIndex() const;
    // Moves the item inside its collection; out-of-range values are clamped.
    virtual void SetIndex(int Value);
    // A number unique in the collection, kept when the item moves.
    int GetID() const { return FID; }
    // The name the designer shows; the class name unless a descendant says more.
    virtual std::string GetDisplayName() const;
    virtual void SetDisplayName(const std::string& Value);

    std::string GetNamePath() override;
    TPersistent* GetOwner() override;
protected:
    // Tells the collection that this item (or, with AllItems, every item) changed.
    void Changed(bool AllItems);
private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

// Owns its items. Items are made by the factory the collection was created
// with, so a collection always holds items of one class.
class TCollection : public TPersistent {
    QX_CLASS(TCollection)
public:
    using TItemFactory = std::function<TCollectionItem*(TCollection* Collection)>;

    explicit TCollection(TItemFactory ItemClass, TPersistent* AOwner = nullptr);
    ~TCollection() override;

    // A factory for item class T (constructed as T(TCollection*)).
    template <class T> static TItemFactory ItemClassOf() {
        return [](TCollection* c) -> TCollectionItem* { return new T(c); };
    }

    TCollectionItem* Add();
    TCollectionItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    int GetCount() const { return int(FItems.size()); }
    int Count() const { return GetCount(); }
    // Raises EListError for an index outside the items.
    TCollectionItem* GetItem(int Index) const;
    // Copies Value into the item at Index.
    void SetItem(int Index, TCollectionItem* Value);
    TCollectionItem* FindItemID(int ID) const;

    // Changes inside an update are reported once, at the outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Replaces the items with copies of Source's (each item's Assign).
    void Assign(TPersistent* Source) override;
    TPersistent* GetOwner() override { return FOwner; }
    // The owner's name path and the property that publishes this collection.
    std::string GetNamePath() override;
    // Heard by the owner when items change; Item is none when many changed.
    TNotifyEvent OnChange;

protected:
    // An item (or, with none, the whole collection) changed.
    virtual void Update(TCollectionItem* Item);
    virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);
    void MoveItem(TCollectionItem* Item, int NewIndex);

    TItemFactory FItemClass;
    TPersistent* FOwner;
    std::vector<TCollectionItem*> FItems;
    int FNextID = 0;
    int FUpdateCount = 0;
    bool FPendingChange = false;
};

// The name of the published property through which Owner shows Collection,
// or empty. The property tables live in the form-file layer, which fills
// this in when it loads.
extern std::string (*GCollectionPropName)(TPersistent* Owner, TCollection* Collection);

// Keeps BeginUpdate/EndUpdate paired when an exception passes.
class TCollectionUpdate {
public:
    explicit TCollectionUpdate(TCollection* Collection) : FCollection(Collection) { FCollection->BeginUpdate(); }
    ~TCollectionUpdate() { FCollection->EndUpdate(); }
    TCollectionUpdate(const TCollectionUpdate&) = delete;
    TCollectionUpdate& operator=(const TCollectionUpdate&) = delete;
private:
    TCollection* FCollection;
};
