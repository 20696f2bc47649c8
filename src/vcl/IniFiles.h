// The class library's INI file: sections of keys and values in a text file of CP932 bytes.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vcl/Classes.h"

class EIniFileException : public Exception { using Exception::Exception; };

// Every read sees the file as it is on disk and every write goes to disk at once, so several
// objects on the same file (and other programs) see each other's changes. Section and key
// names are compared without letter case; keys and values are trimmed of blanks and tabs.
// A missing file reads as empty; the first write creates it (not its folder). A write that
// cannot reach the disk raises EIniFileException naming the file. Lines the object does not
// touch (comments, other sections, their order) are written back as they were, with CR LF.
// A value read loses one pair of enclosing quotes and is cut to MaxValueLength bytes; a
// section, key or value holding CR or LF is refused with the write error.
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
    // Writes are never held back; kept for callers that flush after a batch.
    void UpdateFile() {}

private:
    struct TFileStamp {
        bool Exists = false;
        int64_t Size = 0, MTimeNs = 0, Inode = 0;
        bool operator==(const TFileStamp&) const = default;
    };
    TFileStamp Stamp() const;
    void Refresh();
    void Save();
    // Line index of the section header, or -1; End receives the index after its last line.
    int FindSection(const AnsiString& Section, int* End) const;
    // Line index of the key inside the section's lines, or -1.
    int FindKey(int First, int End, const AnsiString& Ident) const;

    AnsiString FFileName;
    std::vector<AnsiString> FLines;
    // The first section of each name (upper-cased): its header line and the line after its
    // last; made at the first lookup after the lines changed, so that reading many sections
    // does not walk the file for each.
    mutable std::unordered_map<AnsiString, std::pair<int, int>> FSections;
    mutable bool FSectionsValid = false;
    TFileStamp FStamp;
    bool FLoaded = false;
    bool FReadFailed = false;
};
