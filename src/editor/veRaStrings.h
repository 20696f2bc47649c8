// Screen-row state packed into a string list's two words, its unpacked record, and row marks.
#pragma once

#include <cstdint>

#include "editor/veStringList.h"

// How a screen row ends.
enum TRowAttribute : uint8_t {
    raCrlf = 0,     // the row ends a logical line and a line end follows it
    raWrapped = 1,  // the logical line continues on the next row
    raEof = 2,      // the row ends the text's last line and no line end follows
    raInvalid = 3,  // no such row
};

// Marks 0..9 are unique bookmarks, 10..15 markers; a set is held in 16 bits, bit n for mark n.
enum TRowMark : uint8_t {
    rm0, rm1, rm2, rm3, rm4, rm5, rm6, rm7, rm8, rm9, rm10, rm11, rm12, rm13, rm14, rm15
};

struct TRowMarks {
    uint16_t Bits = 0;
    constexpr TRowMarks() = default;
    constexpr explicit TRowMarks(uint16_t b) : Bits(b) {}
    constexpr bool Contains(TRowMark m) const { return (Bits >> m) & 1u; }
    constexpr bool Empty() const { return Bits == 0; }
    constexpr TRowMarks& operator+=(TRowMarks o) { Bits |= o.Bits; return *this; }
    constexpr TRowMarks& operator-=(TRowMarks o) { Bits &= static_cast<uint16_t>(~o.Bits); return *this; }
    constexpr TRowMarks& operator+=(TRowMark m) { Bits |= static_cast<uint16_t>(1u << m); return *this; }
    constexpr TRowMarks& operator-=(TRowMark m) { Bits &= static_cast<uint16_t>(~(1u << m)); return *this; }
    friend constexpr TRowMarks operator+(TRowMarks a, TRowMarks b) { return a += b; }
    friend constexpr TRowMarks operator-(TRowMarks a, TRowMarks b) { return a -= b; }
    friend constexpr bool operator==(TRowMarks a, TRowMarks b) { return a.Bits == b.Bits; }
};

// The tokenizer's state at the start of a row, unpacked; the marks are not part of it.
struct TRowAttributeData {
    TRowAttribute Row = raCrlf;
    TRowAttribute PrevRow = raCrlf;
    int32_t Bracket = -2;  // open bracket region, -1 none, -2 not scanned yet
    int32_t Element = 0;
    int32_t WrappedByte = 0;
    int32_t Remain = 0;
    uint8_t Token = 0;
    uint8_t PrevToken = 0;
    AnsiString DataStr;
};

// Item:  bits 0-1 Rows, 2-3 PrevRows, 4-7 Brackets+2, 8-15 Elements, 16-23 WrappedBytes,
//        24-31 Remains.  Item2: bits 0-7 Tokens, 8-15 PrevTokens, 16-31 RowMarks.
// Both words 0 therefore describe an unscanned row ending in raCrlf without marks.
class TRowAttributeStringList : public TveStringList {
public:
    TRowAttribute GetRows(int Index) const { return static_cast<TRowAttribute>(GetItem(Index) & 3u); }
    void SetRows(int Index, TRowAttribute V) { SetField(Index, 0, 2, V); }
    TRowAttribute GetPrevRows(int Index) const { return static_cast<TRowAttribute>((GetItem(Index) >> 2) & 3u); }
    void SetPrevRows(int Index, TRowAttribute V) { SetField(Index, 2, 2, V); }
    int GetBrackets(int Index) const { return static_cast<int>((GetItem(Index) >> 4) & 15u) - 2; }
    void SetBrackets(int Index, int V) { SetField(Index, 4, 4, static_cast<uint32_t>(V + 2)); }
    int GetElements(int Index) const { return static_cast<int>((GetItem(Index) >> 8) & 255u); }
    void SetElements(int Index, int V) { SetField(Index, 8, 8, static_cast<uint32_t>(V)); }
    int GetWrappedBytes(int Index) const { return static_cast<int>((GetItem(Index) >> 16) & 255u); }
    void SetWrappedBytes(int Index, int V) { SetField(Index, 16, 8, static_cast<uint32_t>(V)); }
    int GetRemains(int Index) const { return static_cast<int>(GetItem(Index) >> 24); }
    void SetRemains(int Index, int V) { SetField(Index, 24, 8, static_cast<uint32_t>(V)); }
    uint8_t GetTokens(int Index) const { return static_cast<uint8_t>(GetItem2(Index) & 255u); }
    void SetTokens(int Index, uint8_t V) { SetField2(Index, 0, 8, V); }
    uint8_t GetPrevTokens(int Index) const { return static_cast<uint8_t>((GetItem2(Index) >> 8) & 255u); }
    void SetPrevTokens(int Index, uint8_t V) { SetField2(Index, 8, 8, V); }
    TRowMarks GetRowMarks(int Index) const { return TRowMarks(static_cast<uint16_t>(GetItem2(Index) >> 16)); }
    void SetRowMarks(int Index, TRowMarks V) { SetField2(Index, 16, 16, V.Bits); }

    AnsiString ClassName() const override { return "TRowAttributeStringList"; }

private:
    static uint32_t Replace(uint32_t word, int shift, int bits, uint32_t v)
    {
        const uint32_t mask = (bits == 32 ? ~0u : ((1u << bits) - 1u)) << shift;
        return (word & ~mask) | ((v << shift) & mask);
    }
    void SetField(int Index, int shift, int bits, uint32_t v) { PutItem(Index, Replace(GetItem(Index), shift, bits, v)); }
    void SetField2(int Index, int shift, int bits, uint32_t v) { PutItem2(Index, Replace(GetItem2(Index), shift, bits, v)); }
};

// A class-library string list with three pointer lists of its own kept parallel to its lines.
class TPointerStringList : public TStringList {
public:
    int Add(const AnsiString& S) override;
    void Insert(int Index, const AnsiString& S) override;
    void Delete(int Index) override;
    void Clear() override;
    void* GetData(int Index) const { return FData.Get(Index); }
    void PutData(int Index, void* P) { FData.Put(Index, P); }
    void* GetItem(int Index) const { return FItem.Get(Index); }
    void PutItem(int Index, void* P) { FItem.Put(Index, P); }
    void* GetItem2(int Index) const { return FItem2.Get(Index); }
    void PutItem2(int Index, void* P) { FItem2.Put(Index, P); }

private:
    TList FData, FItem, FItem2;
};

// The row lists that the row store, wrapping and undo hand to each other.
class TEditorStringList : public TRowAttributeStringList {
public:
    AnsiString ClassName() const override { return "TEditorStringList"; }
    // Set by a read of a whole file whose bytes all lie in one block of these rows, from WholeAt
    // on, and are the text's bytes as they were read (WholeBytes of them: a last byte 26 dropped
    // is left out): the row store then reads pieces of the text there.
    const char* WholeAt = nullptr;
    size_t WholeBytes = 0;
};
