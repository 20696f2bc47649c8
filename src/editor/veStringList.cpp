// TveStringList: entries in one contiguous array with their own growth rule.
#include "editor/veStringList.h"

#include "win/Memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

static_assert(std::is_trivially_copyable_v<TveStringItem>, "entries are moved with memmove");
static_assert(sizeof(TveStringItem) == 24, "an entry's size is what a loaded row costs");

namespace {

// The extras of all lists, reached by a 32-bit handle so that an entry stays small. Entries move
// between lists (wrapping, undo) with their handles, so the table is shared by every list. Few
// rows have an extra; the lock keeps lists used on different threads apart.
class TExtraTable {
public:
    uint32_t Add()
    {
        std::lock_guard<std::mutex> lock(FLock);
        uint32_t h;
        if (!FFree.empty()) {
            h = FFree.back();
            FFree.pop_back();
        } else {
            if (FSlots.size() >= 0xFFFFFFFEu) throw std::bad_alloc();
            FSlots.emplace_back();
            h = static_cast<uint32_t>(FSlots.size());
        }
        FSlots[h - 1] = std::make_unique<TveStringExtra>();
        return h;
    }
    void Remove(uint32_t H)
    {
        std::lock_guard<std::mutex> lock(FLock);
        FSlots[H - 1].reset();
        FFree.push_back(H);
    }
    // The extra stays where it is until it is removed: only the table of pointers grows.
    TveStringExtra& Get(uint32_t H)
    {
        std::lock_guard<std::mutex> lock(FLock);
        return *FSlots[H - 1];
    }

private:
    std::mutex FLock;
    std::vector<std::unique_ptr<TveStringExtra>> FSlots;
    std::vector<uint32_t> FFree;
};

TExtraTable& Extras()
{
    static TExtraTable* table = new TExtraTable;  // entries of static lists may outlive any order
    return *table;
}

// An entry array of this size or more lies in pages of its own (unless its list is made for one
// change), so that growing it moves its pages instead of copying its bytes: the heap may hand out
// a large block from its own area (after large blocks were freed it raises its threshold for
// mapping), and growing such a block copies every entry into fresh memory, which a key that adds
// a row would pay for.
constexpr size_t kPagedArray = size_t{1} << 20;

size_t ArrayBytes(int Capacity) { return static_cast<size_t>(Capacity) * sizeof(TveStringItem); }

void FreeArray(TveStringItem* List, int Capacity, bool InPages)
{
    if (InPages) UnmapPages(List, ArrayBytes(Capacity));
    else std::free(List);
}

// The array of Old entries (Count of them in use, in pages where InPages) with room for New, in
// pages of its own where ToPages, else on the heap: moved as pages where both are, else copied.
TveStringItem* ResizeArray(TveStringItem* List, bool InPages, int Old, int New, int Count, bool ToPages)
{
    void* p;
    if (!InPages && !ToPages) {
        p = std::realloc(List, ArrayBytes(New));
        if (!p) throw std::bad_alloc();
        return static_cast<TveStringItem*>(p);
    }
    if (InPages && ToPages && (p = RemapPages(List, ArrayBytes(Old), ArrayBytes(New))))
        return static_cast<TveStringItem*>(p);
    p = ToPages ? MapPages(ArrayBytes(New)) : std::malloc(ArrayBytes(New));
    if (!p) throw std::bad_alloc();
    if (Count > 0) std::memcpy(p, List, ArrayBytes(Count));
    FreeArray(List, Old, InPages);
    return static_cast<TveStringItem*>(p);
}

}  // namespace

void TveStringList::ThrowRowTooLong() { throw std::length_error("row of 2 GB or more"); }

TveStringList::~TveStringList()
{
    // Destroying a list must not report a change to anyone.
    OnChange = nullptr;
    OnChanging = nullptr;
    // Rows in blocks need no freeing of their own: the blocks go as a whole.
    for (int i = 0; i < FCount; ++i) {
        TveStringItem& e = FList[i];
        if (!e.InBlock()) std::free(e.Text);
        if (e.Extra) Extras().Remove(e.Extra);
    }
    FreeArray(FList, FCapacity, FInPages);
    for (TBlock& b : FBlocks) std::free(b.Data);
}

void TveStringList::ReleaseBlockRow(const char* Text)
{
    // A live block holds the only allocation at its addresses, so the address names the block.
    // The blocks are few: the file as read and what it grew by while it was read.
    for (TBlock& b : FBlocks) {
        if (!b.Data || Text < b.Data || Text >= b.End) continue;
        if (--b.Rows == 0) {
            std::free(b.Data);
            b.Data = b.End = nullptr;
        }
        return;
    }
}

void TveStringList::AdoptBlocks(TveStringList& From)
{
    if (&From == this) return;
    for (TBlock& b : From.FBlocks)
        if (b.Data) PutBlock(b);
    From.FBlocks.clear();
}

int TveStringList::PutBlock(const TBlock& Block)
{
    // The place of a block freed since serves again: a store that takes over a block at each
    // replace-all and undo would otherwise look through ever more freed ones at every row freed.
    for (size_t i = 0; i < FBlocks.size(); ++i) {
        if (FBlocks[i].Data) continue;
        FBlocks[i] = Block;
        return static_cast<int>(i);
    }
    FBlocks.push_back(Block);
    return static_cast<int>(FBlocks.size()) - 1;
}

std::string_view TveStringList::BlockAround(const char* P) const
{
    for (const TBlock& b : FBlocks)
        if (b.Data && P >= b.Data && P < b.End) return std::string_view(b.Data, static_cast<size_t>(b.End - b.Data));
    return std::string_view();
}

void TveStringList::FreeEntry(TveStringItem& E)
{
    if (E.InBlock()) ReleaseBlockRow(E.Text);
    else std::free(E.Text);
    if (E.Extra) Extras().Remove(E.Extra);
    E = TveStringItem{};
}

void TveStringList::SetText(TveStringItem& E, std::string_view S)
{
    const uint32_t size = CheckedSize(S.size());
    char* p = nullptr;
    if (!S.empty()) {
        p = static_cast<char*>(std::malloc(S.size()));
        if (!p) throw std::bad_alloc();
        std::memcpy(p, S.data(), S.size());
    }
    if (E.InBlock()) ReleaseBlockRow(E.Text);
    else std::free(E.Text);
    E.Text = p;
    E.Size = size;
}

int TveStringList::AddBlock(char* Data) { return PutBlock(TBlock{Data, Data, 0}); }

void TveStringList::ReleaseBlockIfUnused(int Block)
{
    TBlock& b = FBlocks[static_cast<size_t>(Block)];
    if (b.Rows == 0) {
        std::free(b.Data);
        b.Data = b.End = nullptr;
    }
}

void TveStringList::Changed()
{
    if (FUpdateCount == 0 && OnChange) OnChange(this);
}

void TveStringList::Changing()
{
    if (FUpdateCount == 0 && OnChanging) OnChanging(this);
}

void TveStringList::SetUpdateState(bool Updating)
{
    if (Updating) {
        Changing();
        ++FUpdateCount;
    } else {
        --FUpdateCount;
        Changed();
    }
}

AnsiString TveStringList::Get(int Index) const { return AnsiString(GetView(Index)); }


void TveStringList::Put(int Index, const AnsiString& S)
{
    CheckIndex(Index);
    Changing();
    SetText(FList[Index], S);
    RowsReplaced(Index, 1, 1);
    Changed();
}

void TveStringList::Reallocate(int NewCapacity, bool Prefault)
{
    if (NewCapacity == 0) {
        FreeArray(FList, FCapacity, FInPages);
        FList = nullptr;
        FInPages = false;
    } else {
        // A list made for one change keeps its array on the heap at any size: the heap hands back
        // memory that the keys before touched, where pages of its own would be fresh at every
        // key. An array it holds in pages already (one that came from a list that lives) stays.
        const bool toPages = ArrayBytes(NewCapacity) >= kPagedArray && (FInPages || !FOneChange);
        FList = ResizeArray(FList, FInPages, FCapacity, NewCapacity, FCount, toPages);
        FInPages = toPages;
        // The entries of a large text lie in huge pages, asked for in one call: first touches
        // of fresh memory page by page cost more than the rows' own work. Room made ahead of
        // rows to come is touched only as they come. An array in pages is advised to its last
        // page, so that its mapping stays of one kind and can be moved whole.
        AdviseHugePages(FList, toPages ? PageBytes(ArrayBytes(NewCapacity)) : ArrayBytes(NewCapacity));
        if (Prefault && NewCapacity > FCapacity)
            PrefaultMemory(FList + FCapacity, ArrayBytes(NewCapacity - FCapacity));
    }
    FCapacity = NewCapacity;
}

void TveStringList::SetCapacity(int NewCapacity)
{
    if (NewCapacity < FCount) NewCapacity = FCount;
    if (NewCapacity != FCapacity) Reallocate(NewCapacity, true);
}

void TveStringList::Grow(int AtLeast)
{
    const int delta = FCapacity > 64 ? FCapacity / 4 : (FCapacity > 8 ? 16 : 4);
    Reallocate(std::max(FCapacity + delta, AtLeast), false);
}

int TveStringList::AddView(std::string_view S)
{
    const int result = FCount;
    InsertItem(result, S);
    return result;
}

void TveStringList::Insert(int Index, const AnsiString& S)
{
    if (Index < 0 || Index > FCount) Error(vclmsg::SListIndexError, Index);
    InsertItem(Index, S);
}

void TveStringList::InsertItem(int Index, std::string_view S)
{
    Changing();
    TveStringItem item{};
    SetText(item, S);
    if (FCount == FCapacity) {
        try {
            Grow();
        } catch (...) {
            FreeEntry(item);
            throw;
        }
    }
    if (Index < FCount)
        std::memmove(FList + Index + 1, FList + Index, static_cast<size_t>(FCount - Index) * sizeof(TveStringItem));
    FList[Index] = item;
    ++FCount;
    RowsReplaced(Index, 0, 1);
    Changed();
}

void TveStringList::Delete(int Index)
{
    CheckIndex(Index);
    Changing();
    RemoveRange(Index, 1);
    Changed();
}

void TveStringList::Clear()
{
    if (FCount == 0 && FCapacity == 0) return;
    const bool notify = FCount != 0;
    if (notify) Changing();
    const int old = FCount;
    // As in the destructor: the blocks go as a whole below.
    for (int i = 0; i < FCount; ++i) {
        TveStringItem& e = FList[i];
        if (!e.InBlock()) std::free(e.Text);
        if (e.Extra) Extras().Remove(e.Extra);
    }
    FCount = 0;
    RowsReplaced(0, old, 0);
    Reallocate(0, false);
    for (TBlock& b : FBlocks) std::free(b.Data);
    FBlocks.clear();
    if (notify) Changed();
}

void TveStringList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    ExchangeItems(Index1, Index2);
    RowsReplaced(Index1, 1, 1);
    RowsReplaced(Index2, 1, 1);
    Changed();
}

void TveStringList::ExchangeItems(int Index1, int Index2)
{
    const TveStringItem t = FList[Index1];
    FList[Index1] = FList[Index2];
    FList[Index2] = t;
}

void TveStringList::OpenGap(int Index, int Count)
{
    if (Count <= 0) return;
    if (FCount + Count > FCapacity) Grow(FCount + Count);  // once, however many come
    std::memmove(FList + Index + Count, FList + Index, static_cast<size_t>(FCount - Index) * sizeof(TveStringItem));
    std::memset(static_cast<void*>(FList + Index), 0, static_cast<size_t>(Count) * sizeof(TveStringItem));
    FCount += Count;
    RowsReplaced(Index, 0, Count);
}

void TveStringList::RemoveRange(int Index, int Count)
{
    if (Count <= 0) return;
    for (int i = Index; i < Index + Count; ++i) FreeEntry(FList[i]);
    std::memmove(FList + Index, FList + Index + Count,
                 static_cast<size_t>(FCount - Index - Count) * sizeof(TveStringItem));
    FCount -= Count;
    RowsReplaced(Index, Count, 0);
}

void TveStringList::TakeEntry(int Dest, TveStringList& Src, int Source)
{
    FreeEntry(FList[Dest]);
    TveStringItem& from = Src.FList[Source];
    if (from.InBlock() && !BlockAround(from.Text).data()) {
        // Rows in another list's blocks are copied: blocks never cross lists, unless this list
        // took the block over first (AdoptBlocks). The extra moves.
        FList[Dest] = TveStringItem{};
        SetText(FList[Dest], std::string_view(from.Text, from.Length()));
        FList[Dest].Item = from.Item;
        FList[Dest].Item2 = from.Item2;
        FList[Dest].Extra = from.Extra;
        from.Extra = 0;
        Src.FreeEntry(from);
    } else {
        FList[Dest] = from;
        from = TveStringItem{};
    }
    RowsReplaced(Dest, 1, 1);
    Src.RowsReplaced(Source, 1, 1);
}

void TveStringList::SwapEntries(TveStringList& Other)
{
    std::swap(FList, Other.FList);
    std::swap(FCount, Other.FCount);
    std::swap(FCapacity, Other.FCapacity);
    std::swap(FInPages, Other.FInPages);
    RowsReplaced(0, Other.FCount, FCount);
    Other.RowsReplaced(0, FCount, Other.FCount);
}

void TveStringList::AppendEntryOf(TveStringList& Src, int Source)
{
    if (FCount == FCapacity) Grow();
    FList[FCount++] = Src.FList[Source];
    Src.FList[Source] = TveStringItem{};
    RowsReplaced(FCount - 1, 0, 1);
    Src.RowsReplaced(Source, 1, 1);
}

void TveStringList::ReturnEntryTo(int Source, TveStringList& Owner, int Dest)
{
    Owner.FList[Dest] = FList[Source];
    FList[Source] = TveStringItem{};
    Owner.RowsReplaced(Dest, 1, 1);
    RowsReplaced(Source, 1, 1);
}

void TveStringList::SwapContents(TveStringList& Other)
{
    std::swap(FList, Other.FList);
    std::swap(FCount, Other.FCount);
    std::swap(FCapacity, Other.FCapacity);
    std::swap(FInPages, Other.FInPages);
    FBlocks.swap(Other.FBlocks);
    RowsReplaced(0, Other.FCount, FCount);
    Other.RowsReplaced(0, FCount, Other.FCount);
}

void* TveStringList::GetData(int Index) const
{
    CheckIndex(Index);
    return FList[Index].Extra ? Extras().Get(FList[Index].Extra).Data : nullptr;
}

void TveStringList::PutData(int Index, void* P)
{
    CheckIndex(Index);
    TveStringItem& e = FList[Index];
    if (!e.Extra) {
        if (!P) return;
        e.Extra = Extras().Add();
    }
    TveStringExtra& x = Extras().Get(e.Extra);
    x.Data = P;
    if (!P && x.DataStr.empty()) {
        Extras().Remove(e.Extra);
        e.Extra = 0;
    }
}

AnsiString TveStringList::GetDataStr(int Index) const
{
    CheckIndex(Index);
    return FList[Index].Extra ? Extras().Get(FList[Index].Extra).DataStr : AnsiString();
}

void TveStringList::PutDataStr(int Index, const AnsiString& S)
{
    CheckIndex(Index);
    TveStringItem& e = FList[Index];
    if (!e.Extra) {
        if (S.empty()) return;
        e.Extra = Extras().Add();
    }
    TveStringExtra& x = Extras().Get(e.Extra);
    x.DataStr = S;
    if (S.empty() && !x.Data) {
        Extras().Remove(e.Extra);
        e.Extra = 0;
    }
}

uint32_t TveStringList::GetItem(int Index) const
{
    CheckIndex(Index);
    return FList[Index].Item;
}

void TveStringList::PutItem(int Index, uint32_t W)
{
    CheckIndex(Index);
    const bool watched = ((FList[Index].Item ^ W) & FItemWatch) != 0;
    FList[Index].Item = W;
    if (watched) RowsReplaced(Index, 1, 1);
}

uint32_t TveStringList::GetItem2(int Index) const
{
    CheckIndex(Index);
    return FList[Index].Item2;
}

void TveStringList::PutItem2(int Index, uint32_t W)
{
    CheckIndex(Index);
    FList[Index].Item2 = W;
}
