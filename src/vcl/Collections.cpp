// The class library's collections.
#include "vcl/Collections.h"

#include <algorithm>

// TCollectionItem ------------------------------------------------------------------------------

int TCollectionItem::Index() const
{
    // Linear search by pointer. Gives -1 for an item without a collection, or one not yet in the
    // list, such as an item still being built inside Insert.
    if (!FCollection) return -1;
    const auto& items = FCollection->FItems;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == this) return static_cast<int>(i);
    return -1;
}

void TCollectionItem::SetIndex(int NewIndex)
{
    const int cur = Index();
    if (cur < 0) return;
    // Clamped into the list: with 3 items, SetIndex(10) moves the item to 2 and SetIndex(-5) to 0.
    NewIndex = std::clamp(NewIndex, 0, FCollection->Count() - 1);
    if (NewIndex == cur) return;
    FCollection->MoveItem(cur, NewIndex);
    // Reports all items, because a move shifts the index of every item between the old and new
    // places.
    Changed(true);
}

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

void TCollectionItem::Changed(bool AllItems)
{
    // Nothing is reported while the collection is updating; EndUpdate reports afterwards with
    // nullptr.
    if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

// TCollection ----------------------------------------------------------------------------------

TCollection::~TCollection()
{
    // Items go without reporting anything: nobody listens to a collection being destroyed.
    FUpdateCount = 1;
    FItems.clear();
}

TCollectionItem* TCollection::Insert(int Index)
{
    // Index == Count is allowed and appends. Anything outside 0..Count goes to TList::Error.
    if (Index < 0 || Index > Count()) TList::Error(vclmsg::SListIndexError, Index);
    TCollectionItem* result = nullptr;
    {
        TUpdateLock lock(this);
        std::unique_ptr<TCollectionItem> item = FItemClass(this);
        // IDs count up from 0 per collection and are never reused, so FindItemID still tells items
        // apart after deletions.
        item->FID = FNextID++;
        result = item.get();
        // The item joins the list only after it is built, so Index() inside its constructor gives
        // -1.
        FItems.insert(FItems.begin() + Index, std::move(item));
    }
    return result;
}

void TCollection::Delete(int Index)
{
    if (Index < 0 || Index >= Count()) TList::Error(vclmsg::SListIndexError, Index);
    // The item is destroyed only after it left the list, so it is never found half-destroyed.
    std::unique_ptr<TCollectionItem> item = std::move(FItems[static_cast<size_t>(Index)]);
    FItems.erase(FItems.begin() + Index);
    item.reset();
    // One Update(nullptr) once the item is destroyed, unless the collection is updating.
    Changed();
}

void TCollection::Clear()
{
    // An empty collection returns without reporting a change.
    if (FItems.empty()) return;
    TUpdateLock lock(this);
    std::vector<std::unique_ptr<TCollectionItem>> old;
    // The swap empties the list before any item is destroyed, so an item's destructor finds the
    // collection already empty.
    old.swap(FItems);
    old.clear();
}

TCollectionItem* TCollection::Items(int Index) const
{
    if (Index < 0 || Index >= Count()) TList::Error(vclmsg::SListIndexError, Index);
    return FItems[static_cast<size_t>(Index)].get();
}

// The item object stays the same; only its contents are taken from Value.
void TCollection::SetItem(int Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }

TCollectionItem* TCollection::FindItemID(int ID) const
{
    for (const auto& item : FItems)
        if (item->FID == ID) return item.get();
    return nullptr;
}

void TCollection::EndUpdate()
{
    // Changed reports only at count zero, so nested pairs report once, when the outermost pair
    // ends.
    --FUpdateCount;
    Changed();
}

void TCollection::Changed()
{
    if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::Assign(TPersistent* Source)
{
    auto* src = dynamic_cast<TCollection*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    // Assigning a collection to itself would clear the source before copying it.
    if (src == this) return;
    TUpdateLock lock(this);
    Clear();
    // Each copy is made by this collection's own item class and takes the source item's contents
    // through Assign.
    for (int i = 0; i < src->Count(); ++i) Add()->Assign(src->Items(i));
}

void TCollection::MoveItem(int CurIndex, int NewIndex)
{
    // The indices come in range from SetIndex. Erasing first and then inserting into the shorter
    // list puts the item at NewIndex; for example, [A,B,C] with 0 to 2 becomes [B,C] and then
    // [B,C,A].
    std::unique_ptr<TCollectionItem> item = std::move(FItems[static_cast<size_t>(CurIndex)]);
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, std::move(item));
}
