// TveStringList: entries in one contiguous array with their own growth rule.
#include "editor/veStringList.h"

#include "win/Memory.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<TveStringItem>, "entries are moved with memmove");

TveStringList::~TveStringList()
{
    // Destroying a list must not report a change to anyone.
    OnChange = nullptr;
    OnChanging = nullptr;
    for (int i = 0; i < FCount; ++i) FreeEntry(FList[i]);
    std::free(FList);
    for (TBlock& b : FBlocks) std::free(b.Data);
}

void TveStringList::ReleaseBlockRow(uint32_t Block)
{
    TBlock& b = FBlocks[Block - 1];
    if (--b.Rows == 0) {
        std::free(b.Data);
        b.Data = nullptr;
    }
}

void TveStringList::FreeEntry(TveStringItem& E)
{
    if (E.Block) ReleaseBlockRow(E.Block);
    else std::free(E.Text);
    delete E.Extra;
    E = TveStringItem{};
}

void TveStringList::SetText(TveStringItem& E, std::string_view S)
{
    char* p = nullptr;
    if (!S.empty()) {
        p = static_cast<char*>(std::malloc(S.size()));
        if (!p) throw std::bad_alloc();
        std::memcpy(p, S.data(), S.size());
    }
    if (E.Block) ReleaseBlockRow(E.Block);
    else std::free(E.Text);
    E.Text = p;
    E.Block = 0;
    E.Length = static_cast<uint32_t>(S.size());
}

int TveStringList::AddBlock(char* Data)
{
    FBlocks.push_back(TBlock{Data, 0});
    return static_cast<int>(FBlocks.size()) - 1;
}

void TveStringList::AddBlockRow(int Block, std::string_view S)
{
    if (FCount == FCapacity) Grow();
    TveStringItem& e = FList[FCount++];
    e = TveStringItem{};
    if (S.empty()) {
        RowsReplaced(FCount - 1, 0, 1);
        return;
    }
    e.Text = const_cast<char*>(S.data());
    e.Length = static_cast<uint32_t>(S.size());
    e.Block = static_cast<uint32_t>(Block) + 1;
    ++FBlocks[static_cast<size_t>(Block)].Rows;
    RowsReplaced(FCount - 1, 0, 1);
}

void TveStringList::ReleaseBlockIfUnused(int Block)
{
    TBlock& b = FBlocks[static_cast<size_t>(Block)];
    if (b.Rows == 0) {
        std::free(b.Data);
        b.Data = nullptr;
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

std::string_view TveStringList::GetView(int Index) const
{
    CheckIndex(Index);
    const TveStringItem& e = FList[Index];
    return e.Length ? std::string_view(e.Text, e.Length) : std::string_view();
}

void TveStringList::Put(int Index, const AnsiString& S)
{
    CheckIndex(Index);
    Changing();
    SetText(FList[Index], S);
    RowsReplaced(Index, 1, 1);
    Changed();
}

void TveStringList::Reallocate(int NewCapacity)
{
    if (NewCapacity == 0) {
        std::free(FList);
        FList = nullptr;
    } else {
        void* p = std::realloc(FList, static_cast<size_t>(NewCapacity) * sizeof(TveStringItem));
        if (!p) throw std::bad_alloc();
        FList = static_cast<TveStringItem*>(p);
        if (NewCapacity > FCapacity)
            PrefaultMemory(FList + FCapacity, static_cast<size_t>(NewCapacity - FCapacity) * sizeof(TveStringItem));
    }
    FCapacity = NewCapacity;
}

void TveStringList::SetCapacity(int NewCapacity)
{
    if (NewCapacity < FCount) NewCapacity = FCount;
    if (NewCapacity != FCapacity) Reallocate(NewCapacity);
}

void TveStringList::Grow()
{
    const int delta = FCapacity > 64 ? FCapacity / 4 : (FCapacity > 8 ? 16 : 4);
    Reallocate(FCapacity + delta);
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
    for (int i = 0; i < FCount; ++i) FreeEntry(FList[i]);
    FCount = 0;
    RowsReplaced(0, old, 0);
    Reallocate(0);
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
    while (FCount + Count > FCapacity) Grow();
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
    if (from.Block) {
        // Rows in another list's blocks are copied: blocks never cross lists.
        FList[Dest] = from;
        FList[Dest].Text = nullptr;
        FList[Dest].Block = 0;
        FList[Dest].Length = 0;
        SetText(FList[Dest], std::string_view(from.Text, from.Length));
        from.Extra = nullptr;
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
    FBlocks.swap(Other.FBlocks);
    RowsReplaced(0, Other.FCount, FCount);
    Other.RowsReplaced(0, FCount, Other.FCount);
}

void* TveStringList::GetData(int Index) const
{
    CheckIndex(Index);
    return FList[Index].Extra ? FList[Index].Extra->Data : nullptr;
}

void TveStringList::PutData(int Index, void* P)
{
    CheckIndex(Index);
    TveStringItem& e = FList[Index];
    if (!e.Extra) {
        if (!P) return;
        e.Extra = new TveStringExtra;
    }
    e.Extra->Data = P;
    if (!P && e.Extra->DataStr.empty()) {
        delete e.Extra;
        e.Extra = nullptr;
    }
}

AnsiString TveStringList::GetDataStr(int Index) const
{
    CheckIndex(Index);
    return FList[Index].Extra ? FList[Index].Extra->DataStr : AnsiString();
}

void TveStringList::PutDataStr(int Index, const AnsiString& S)
{
    CheckIndex(Index);
    TveStringItem& e = FList[Index];
    if (!e.Extra) {
        if (S.empty()) return;
        e.Extra = new TveStringExtra;
    }
    e.Extra->DataStr = S;
    if (S.empty() && !e.Extra->Data) {
        delete e.Extra;
        e.Extra = nullptr;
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
