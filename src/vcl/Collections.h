// The class library's collections: an owned, ordered list of items of one item class.
#pragma once

#include <memory>
#include <vector>

#include "vcl/Classes.h"

class TCollection;

// One item of a collection. The collection creates and deletes its items; an item never
// outlives its collection.
class TCollectionItem : public TPersistent {
public:
    explicit TCollectionItem(TCollection* Collection) : FCollection(Collection) {}
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;

    TCollection* Collection() const { return FCollection; }
    int Index() const;
    // Moves the item to NewIndex (clipped to the collection) and reports the change.
    void SetIndex(int NewIndex);
    int ID() const { return FID; }
    virtual AnsiString DisplayName() const { return ClassName(); }
    virtual TPersistent* GetOwner() const;
    AnsiString ClassName() const override { return "TCollectionItem"; }

protected:
    // Reports a change of this item (or of all items) to the collection unless it is updating.
    virtual void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* FCollection;
    int FID = 0;
};

// Creates an item of a collection's item class.
using TCollectionItemClass = std::unique_ptr<TCollectionItem> (*)(TCollection* Collection);

template <class T>
std::unique_ptr<TCollectionItem> CollectionItemClass(TCollection* Collection)
{
    return std::make_unique<T>(Collection);
}

// Changes reach Update once per change, and once per outermost BeginUpdate / EndUpdate pair
// (also when nothing changed in between); Update(nullptr) stands for "several or all items".
class TCollection : public TPersistent {
public:
    explicit TCollection(TCollectionItemClass ItemClass) : FItemClass(ItemClass) {}
    ~TCollection() override;
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    TCollectionItem* Add() { return Insert(Count()); }
    // Creates a new item at Index (0 <= Index <= Count); subclasses may refuse by raising.
    virtual TCollectionItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    TCollectionItem* Items(int Index) const;
    // Assigns Value into the item at Index.
    void SetItem(int Index, TCollectionItem* Value);
    TCollectionItem* FindItemID(int ID) const;
    TCollectionItemClass ItemClass() const { return FItemClass; }

    virtual void BeginUpdate() { ++FUpdateCount; }
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // From another collection: clears this one and adds a copy of each source item, all inside
    // one update.
    void Assign(TPersistent* Source) override;
    virtual TPersistent* GetOwner() const { return nullptr; }
    AnsiString ClassName() const override { return "TCollection"; }

protected:
    void Changed();
    virtual void Update(TCollectionItem*) {}

private:
    friend class TCollectionItem;
    void MoveItem(int CurIndex, int NewIndex);
    TCollectionItemClass FItemClass;
    std::vector<std::unique_ptr<TCollectionItem>> FItems;
    int FUpdateCount = 0;
    int FNextID = 0;
};
