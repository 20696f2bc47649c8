// TveStringList: a string list whose entries carry a second string, a pointer and two words.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "vcl/Classes.h"

// The second string and the pointer of an entry, kept apart because most entries have neither.
struct TveStringExtra {
    AnsiString DataStr;
    void* Data = nullptr;
};

// One entry, 24 bytes: a large text has millions of them, so every byte counts in the memory a
// loaded file takes. It is trivially copyable so that the list can move ranges of entries with
// one memmove: inserting a row in the middle of a long document must cost a block move, not a
// per-entry move. The list owns Text and the extra and frees them itself; Data is never freed.
struct TveStringItem {
    static constexpr uint32_t kInBlock = 0x80000000u;
    char* Text;      // the bytes without terminator, null when empty
    uint32_t Size;   // the length; kInBlock set when Text lies in one of the list's shared blocks
                     // (malloc'd for this entry otherwise)
    uint32_t Item;
    uint32_t Item2;
    uint32_t Extra;  // 0 when DataStr is empty and Data is nil, else a handle of the extras table
    uint32_t Length() const { return Size & ~kInBlock; }
    bool InBlock() const { return (Size & kInBlock) != 0; }
};

class TveStringList : public TStrings {
public:
    TveStringList() = default;
    ~TveStringList() override;
    TveStringList(const TveStringList&) = delete;
    TveStringList& operator=(const TveStringList&) = delete;

    AnsiString Get(int Index) const override;
    // The entry's bytes without a copy; valid until the entry or the list changes.
    std::string_view GetView(int Index) const;
    int GetCapacity() const override { return FCapacity; }
    int GetCount() const override { return FCount; }
    void Put(int Index, const AnsiString& S) override;
    void SetCapacity(int NewCapacity) override;
    int Add(const AnsiString& S) override { return AddView(S); }
    int AddView(std::string_view S);
    void Clear() override;
    void Delete(int Index) override;
    void Exchange(int Index1, int Index2) override;
    void Insert(int Index, const AnsiString& S) override;

    void* GetData(int Index) const;
    void PutData(int Index, void* P);
    AnsiString GetDataStr(int Index) const;
    void PutDataStr(int Index, const AnsiString& S);
    uint32_t GetItem(int Index) const;
    void PutItem(int Index, uint32_t W);
    uint32_t GetItem2(int Index) const;
    void PutItem2(int Index, uint32_t W);

    // Shared text blocks: a whole text read at once (a file, Lines.Text) is kept as a few large
    // blocks whose rows point into them, instead of one allocation per row. A block is freed
    // when its last row is changed or deleted.
    // Takes ownership of malloc'd Data and returns the block's number.
    int AddBlock(char* Data);
    // Appends a row whose bytes lie inside block Block. Inline: a loaded file calls it once a row.
    void AddBlockRow(int Block, std::string_view S)
    {
        if (FCount == FCapacity) Grow();
        TveStringItem& e = FList[FCount++];
        e = TveStringItem{};
        if (!S.empty()) {
            e.Text = const_cast<char*>(S.data());
            e.Size = CheckedSize(S.size()) | TveStringItem::kInBlock;
            TBlock& b = FBlocks[static_cast<size_t>(Block)];
            ++b.Rows;
            if (b.End < S.data() + S.size()) b.End = const_cast<char*>(S.data() + S.size());
        }
        RowsReplaced(FCount - 1, 0, 1);
    }
    // Frees the block when no row points into it.
    void ReleaseBlockIfUnused(int Block);
    // Takes over the shared blocks of From, so that its rows taken next (TakeEntry) keep their
    // bytes where they lie: the blocks are freed with their last row here. Every row of From in
    // them must be taken.
    void AdoptBlocks(TveStringList& From);
    // The bytes of the live shared block that holds P, from its first to the last byte any of its
    // rows reached: empty when P lies in none (a row of its own, or another list's block).
    std::string_view BlockAround(const char* P) const;
    // Whether the entry's bytes lie in a shared block (this list's or another's).
    bool InBlock(int Index) const { return Index >= 0 && Index < FCount && FList[Index].InBlock(); }

    // Exchanges only the entry arrays: for rows that were taken out with AppendEntryOf and come
    // back to the list that owns their blocks.
    void SwapEntries(TveStringList& Other);
    // Appends entry Source of Src as it is, leaving Src's slot empty; the entry's text may lie
    // in Src's blocks, so it must return to Src (SwapEntries) before either list frees it.
    void AppendEntryOf(TveStringList& Src, int Source);
    // Undoes AppendEntryOf: moves entry Source of this list back into slot Dest of Owner.
    void ReturnEntryTo(int Source, TveStringList& Owner, int Dest);

    // Marks a list made for one change (rows an edit brings, which the store takes before the
    // list goes): its entry array stays on the heap at any size, where the keys before it left
    // memory touched, instead of taking fresh pages of its own at every key.
    void SetOneChange() { FOneChange = true; }
    // Whether the entry array lies in pages of its own.
    bool ArrayInPages() const { return FInPages; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;
    AnsiString ClassName() const override { return "TveStringList"; }

protected:
    virtual void Changed();
    virtual void Changing();
    void SetUpdateState(bool Updating) override;
    // Grows by the growth rule, or to AtLeast entries where that is more.
    void Grow(int AtLeast = 0);
    void InsertItem(int Index, std::string_view S);
    void ExchangeItems(int Index1, int Index2);
    void CheckIndex(int Index) const
    {
        if (Index < 0 || Index >= FCount) Error(vclmsg::SListIndexError, Index);
    }

    // Range operations for the row store; they neither check nor notify.
    // Opens Count empty entries before Index (growing by the growth rule).
    void OpenGap(int Index, int Count);
    // Makes room for Rows entries in all, untouched until they are used.
    void KeepRoom(int Rows)
    {
        if (Rows > FCapacity) Reallocate(Rows, false);
    }
    // Frees Count entries from Index and closes the gap.
    void RemoveRange(int Index, int Count);
    // Moves entry Source of another list into slot Dest of this one (whose old content is
    // freed); the source slot is left empty.
    void TakeEntry(int Dest, TveStringList& Src, int Source);
    // Exchanges the whole entry arrays of two lists, with their shared blocks (no notification).
    void SwapContents(TveStringList& Other);
    TveStringItem& Entry(int Index) { return FList[Index]; }
    const TveStringItem& Entry(int Index) const { return FList[Index]; }
    void FreeEntry(TveStringItem& E);
    // A row's length as an entry holds it; a row of 2 GB or more is refused.
    static uint32_t CheckedSize(size_t Length)
    {
        if (Length >= TveStringItem::kInBlock) ThrowRowTooLong();
        return static_cast<uint32_t>(Length);
    }
    [[noreturn]] static void ThrowRowTooLong();
    void SetText(TveStringItem& E, std::string_view S);


    // Told after every change of entries: entries Index .. Index + OldCount - 1 were replaced
    // by NewCount entries whose text (or the bits FItemWatch of their Item) may differ. A
    // derived list keeps its indexes over the entries up to date here.
    virtual void RowsReplaced(int /*Index*/, int /*OldCount*/, int /*NewCount*/) {}
    uint32_t FItemWatch = 0;

    int32_t FUpdateCount = 0;

private:
    // Prefault: the room made is to be filled at once (a text read whole), not row by row.
    void Reallocate(int NewCapacity, bool Prefault);
    struct TBlock {
        char* Data;   // null once freed
        char* End;    // past the last byte any of its rows reached
        uint32_t Rows;
    };
    // Counts off a row whose text lies in one of the blocks, freeing the block with its last row.
    void ReleaseBlockRow(const char* Text);
    // Keeps Block in the place of a freed one, else after the others; its number.
    int PutBlock(const TBlock& Block);
    TveStringItem* FList = nullptr;
    int FCount = 0;
    int FCapacity = 0;
    bool FInPages = false;    // FList lies in pages of its own (else on the heap); goes with FList
    bool FOneChange = false;  // stays with the list when arrays are exchanged
    std::vector<TBlock> FBlocks;
};

// Inline: the row store's sums and readings ask it once a row.
inline std::string_view TveStringList::GetView(int Index) const
{
    CheckIndex(Index);
    const TveStringItem& e = FList[Index];
    return e.Text ? std::string_view(e.Text, e.Length()) : std::string_view();
}

