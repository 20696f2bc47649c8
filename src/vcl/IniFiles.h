// The class library's INI file: sections of keys and values in a text file of CP932 bytes.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "vcl/Classes.h"

class EIniFileException : public Exception { using Exception::Exception; };

// Every read sees the file as it is on disk and every write goes to disk at once, so several
// objects on the same file (and other programs) see each other's changes. The parsed file is
// shared by every object on the same name and kept for a while after the last one has gone; it
// is parsed again only when the file on disk has changed (its size, modification time or
// identity; while that time is still too recent to tell two writes apart, its bytes, for a file
// of up to a megabyte), so reading keys one object at a time costs no more than reading them in
// a batch. A write that would leave a value as it is leaves the file alone.
// Section and key names are compared without letter case; keys and values are trimmed of
// blanks and tabs.
// A missing file reads as empty; the first write creates it (not its folder). A write that
// cannot reach the disk raises EIniFileException naming the file. Lines the object does not
// touch (comments, other sections, their order) are written back as they were, with CR LF.
// A value read loses one pair of enclosing quotes and is cut to MaxValueLength bytes; a
// section, key or value holding CR or LF is refused with the write error. A write replaces the
// file as WriteFileReplacing does: a failed write leaves the old file whole.
class TIniFile : public TObject {
public:
    static constexpr size_t MaxValueLength = 2047;

    // FileName is a full path; it is never resolved against a folder.
    explicit TIniFile(const AnsiString& FileName);
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const AnsiString& FileName() const { return FFileName; }

    AnsiString ReadString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Default);
    void WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value);
    // Decimal, or hexadecimal with "$" or "0x"; Default for anything else.
    int ReadInteger(const AnsiString& Section, const AnsiString& Ident, int Default);
    void WriteInteger(const AnsiString& Section, const AnsiString& Ident, int Value);
    // Any integer but 0 is true.
    bool ReadBool(const AnsiString& Section, const AnsiString& Ident, bool Default);
    void WriteBool(const AnsiString& Section, const AnsiString& Ident, bool Value);

    bool SectionExists(const AnsiString& Section);
    bool ValueExists(const AnsiString& Section, const AnsiString& Ident);
    // Replace the lines of Strings by the keys of Section, by every section name, and by the
    // "key=value" lines of Section.
    void ReadSection(const AnsiString& Section, TStrings* Strings);
    void ReadSections(TStrings* Strings);
    void ReadSectionValues(const AnsiString& Section, TStrings* Strings);
    // Every key of Section with its value as ReadString gives it, in file order, read at once:
    // for long lists, which key-by-key reading would make quadratic.
    using TKeyValues = std::vector<std::pair<AnsiString, AnsiString>>;
    void ReadSectionPairs(const AnsiString& Section, TKeyValues& Pairs);
    // Writes every pair into Section as WriteString does, with one write of the file.
    void WriteStrings(const AnsiString& Section, const TKeyValues& Pairs);
    void EraseSection(const AnsiString& Section);
    void DeleteKey(const AnsiString& Section, const AnsiString& Ident);
    // A numbered list: Section's key "total" and the items under the keys "0", "1", ... below
    // it. Appends the items to List, at most MaxCount of them (what the caller keeps), and
    // answers the total as written. The list stops at the first of those keys that the section
    // does not hold, so a total far above them (a file written by hand or damaged) costs
    // nothing. A total that is not a decimal integer raises EConvertError when Strict, and
    // otherwise reads as 0.
    int ReadNumberedList(const AnsiString& Section, TStrings* List, bool Strict = false, int MaxCount = INT_MAX);
    // Writes the items of List as Section's numbered list, with one write of the file. An item
    // that a value cannot carry (a line break, more than MaxValueLength bytes) is left out, so
    // that "total" always counts the items below it; blanks or quotes around an item come back
    // as written. Keys of an earlier, longer list stay above the new total. Answers the total.
    int WriteNumberedList(const AnsiString& Section, const TStrings* List);
    // Writes are never held back; kept for callers that flush after a batch.
    void UpdateFile() {}

    // The parsed file that the objects of one name share.
    struct TData;

private:
    template <class F>
    void EachKey(const AnsiString& Section, F&& Each);

    AnsiString FFileName;
    std::shared_ptr<TData> FData;
};
