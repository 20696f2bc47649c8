// Text search in Shift-JIS byte buffers: the one routine behind every search of the program.
#pragma once

#include <algorithm>
#include <bitset>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "vcl/Classes.h"
#include "vcl/System.h"

enum TSearchOption : std::uint8_t {
    sfrDown,            // forward, starting behind the current hit; otherwise backward
    sfrMatchCase,
    sfrWholeWord,
    sfrNoMatchZenkaku,  // half-width and full-width forms of a character match each other
    sfrReplace,         // sfrReplace .. sfrReplaceConfirm and sfrWholeFile are the callers' own;
    sfrReplaceAll,      // the search routines carry them without reading them
    sfrReplaceConfirm,
    sfrIncludeCRLF,     // CR and LF in the text may stand between two matched characters
    sfrIncludeSpace,    // tabs, blanks and full-width blanks likewise
    sfrWholeFile,
};

// A set of TSearchOption in 16 bits, bit i standing for the member of value i.
class TSearchOptions {
public:
    constexpr TSearchOptions() = default;
    constexpr TSearchOptions(std::initializer_list<TSearchOption> Members)
    {
        for (TSearchOption m : Members) *this << m;
    }
    constexpr bool Contains(TSearchOption M) const { return (FBits & Bit(M)) != 0; }
    constexpr TSearchOptions& operator<<(TSearchOption M) { FBits = std::uint16_t(FBits | Bit(M)); return *this; }
    constexpr TSearchOptions& operator>>(TSearchOption M) { FBits = std::uint16_t(FBits & ~Bit(M)); return *this; }
    constexpr std::uint16_t ToInt() const { return FBits; }
    static constexpr TSearchOptions FromInt(std::uint16_t Bits)
    {
        TSearchOptions s;
        s.FBits = Bits;
        return s;
    }
    friend constexpr bool operator==(TSearchOptions, TSearchOptions) = default;

private:
    static constexpr std::uint16_t Bit(TSearchOption M) { return std::uint16_t(1u << M); }
    std::uint16_t FBits = 0;
};
static_assert(sizeof(TSearchOptions) == 2);

// Start: byte offset into the buffer; Length: bytes covered. On entry the current hit or selection,
// on success the new hit (skipped line ends and blanks inside it included).
struct TSearchInfo {
    std::int32_t Start = 0;
    std::int32_t Length = 0;
};

// Line: index in the string list; Start: byte offset in that line; Length: bytes of the hit.
struct TStringsSearchInfo {
    std::int32_t Line = 0;
    std::int32_t Start = 0;
    std::int32_t Length = 0;
};

// Bytes that end a word. The underscore is one of them; lead bytes and half-width katakana are not.
extern const std::bitset<256> WordDelimiters;

// Finds Pattern in the first Size bytes of Buffer (Shift-JIS; a NUL byte is an ordinary delimiter).
// Nothing at or after Buffer + Size is read, whatever the last byte is. A hit always starts on a
// character boundary. Returns false for an empty pattern or buffer and for bad start values, leaving
// Info as it was; when nothing is found Info.Start holds the first candidate position tried.
bool SearchText(const char* Buffer, std::int32_t Size, TSearchInfo& Info, const AnsiString& Pattern,
                TSearchOptions Options);

// How a piece of a longer text, searched on its own, meets the rest of the text, so that the
// pieces together find what a search of the whole text finds.
struct TSearchPiece {
    std::int32_t Floor = 0;     // in: the bytes before it are context for the whole-word test only
    std::int32_t Ceiling = -1;  // in: a backward search tries starts from here down; -1: from Info
    bool TextEnd = true;        // in: the text ends with the buffer; else a hit may run on past it
    std::int32_t Pending = -1;  // out: the first start in the search's direction whose outcome
                                //      depends on bytes past the buffer; no hit comes before it
    std::int32_t Top = -1;      // out: the start a backward search began with (below Floor: none)
};
bool SearchTextPiece(const char* Buffer, std::int32_t Size, TSearchInfo& Info, const AnsiString& Pattern,
                     TSearchOptions Options, TSearchPiece& Piece);

// A pattern and its options made ready once for a search that goes over many pieces.
class TPreparedSearch {
public:
    TPreparedSearch(const AnsiString& Pattern, TSearchOptions Options);
    ~TPreparedSearch();
    TPreparedSearch(const TPreparedSearch&) = delete;
    TPreparedSearch& operator=(const TPreparedSearch&) = delete;
    struct TData;

private:
    friend bool SearchTextPiece(const char*, std::int32_t, TSearchInfo&, const TPreparedSearch&, TSearchPiece&);
    TSearchOptions FOptions;
    std::unique_ptr<TData> FData;
};
bool SearchTextPiece(const char* Buffer, std::int32_t Size, TSearchInfo& Info, const TPreparedSearch& Prepared,
                     TSearchPiece& Piece);

inline bool SearchText(const AnsiString& Buffer, TSearchInfo& Info, const AnsiString& Pattern,
                       TSearchOptions Options)
{
    const std::size_t size = std::min<std::size_t>(Buffer.size(), INT32_MAX);
    return SearchText(Buffer.data(), std::int32_t(size), Info, Pattern, Options);
}

// Searches the lines of Strings forward from Info.Line / Info.Start, never across a line end; the
// caller moves Info.Start on to find the next hit. Info is changed only when a hit is found.
bool SearchStrings(const TStrings* Strings, TStringsSearchInfo& Info, const AnsiString& Pattern,
                   TSearchOptions Options);
