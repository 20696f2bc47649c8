// The document file format and the names around saving.
#include "app/DocumentFile.h"

#include "vcl/SysUtils.h"
#include "win/FileWrite.h"

namespace docfile {

namespace {

// Counts back over trailing bytes up to 0x20 (spaces, tabs, control bytes); "ab \t" of length 4
// gives 2, and an all-blank line gives 0.
size_t TrimmedLength(const char* Begin, size_t Length)
{
    while (Length > 0 && static_cast<unsigned char>(Begin[Length - 1]) <= 0x20) --Length;
    return Length;
}

// Calls Line(begin, length, lineEnd) for every line of Text; lineEnd is the line end that
// followed it in Text (empty for a last line without one).
template <class F>
void ForEachLine(const AnsiString& Text, F&& Line)
{
    const char* p = Text.data();
    const size_t n = Text.size();
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        if (p[i] != '\r' && p[i] != '\n') continue;
        // A CR directly followed by LF is one line end of two bytes; a lone CR or a lone LF is one
        // byte. For "a\r\nb", i = 1 gives Line("a", 1, "\r\n"), then i moves to 2 and start to 3.
        const size_t endLen = p[i] == '\r' && i + 1 < n && p[i + 1] == '\n' ? 2 : 1;
        Line(p + start, i - start, std::string_view(p + i, endLen));
        i += endLen - 1;
        start = i + 1;
    }
    // A trailing piece without a line end is reported only when it is not empty, so a text ending
    // in a line end gets no extra empty line and an empty text calls Line never.
    if (start < n) Line(p + start, n - start, std::string_view());
}

}  // namespace

AnsiString DocumentBytes(const AnsiString& Text, bool Trim)
{
    AnsiString out;
    // Capacity estimate: the sixteenth leaves room for lone CR or LF ends growing to CR LF, and
    // the 2 for a final CR LF added to a last line that had none.
    out.reserve(Text.size() + Text.size() / 16 + 2);
    ForEachLine(Text, [&](const char* Begin, size_t Length, std::string_view) {
        out.append(Begin, Trim ? TrimmedLength(Begin, Length) : Length);
        // Each line gets CR LF whatever it ended with, so "a\nb" becomes "a\r\nb\r\n".
        out += "\r\n";
    });
    return out;
}

AnsiString TrimLineEnd(const AnsiString& Line) { return Line.substr(0, TrimmedLength(Line.data(), Line.size())); }

void TrimLineEnds(TStrings* List)
{
    if (!List) return;
    TUpdateLock<TStrings> lock(List);
    for (int i = 0; i < List->Count(); ++i) {
        const AnsiString line = List->Strings(i);
        const AnsiString trimmed = TrimLineEnd(line);
        // Only lines that lost bytes are put back, so unchanged lines are not rewritten.
        if (trimmed.size() != line.size()) List->Put(i, trimmed);
    }
}

AnsiString TrimTextLines(const AnsiString& Text)
{
    AnsiString out;
    out.reserve(Text.size());
    ForEachLine(Text, [&](const char* Begin, size_t Length, std::string_view End) {
        out.append(Begin, TrimmedLength(Begin, Length));
        // The original end is copied back, so mixed line ends survive and a last line without one
        // stays without.
        out += End;
    });
    return out;
}

AnsiString BackupFileName(const AnsiString& Base)
{
    const AnsiString ext = ExtractFileExt(Base);
    if (ext.empty()) return Base + "~";
    // "index.htm" has ext ".htm": the base "index" plus ".~" plus "htm" gives "index.~htm".
    return Base.substr(0, Base.size() - ext.size()) + ".~" + ext.substr(1);
}

AnsiString ProposedFileName(const AnsiString& Folder, const AnsiString& Ext)
{
    const AnsiString base = Folder + PathDelim + "newfile";
    AnsiString name = base + "." + Ext;
    // A folder of that name counts as taken too; with newfile.htm present the first free name is
    // newfile(1).htm, then newfile(2).htm.
    for (int n = 1; FileExists(name) || DirectoryExists(name); ++n) name = base + "(" + IntToStr(n) + ")." + Ext;
    return name;
}

AnsiString WithDefaultExtension(const AnsiString& Path, const AnsiString& Ext)
{
    // Only the file name is searched, so "site.d/page" still gets "site.d/page.htm".
    if (ExtractFileName(Path).find('.') != AnsiString::npos) return Path;
    return Path + "." + Ext;
}

AnsiString FolderOf(const AnsiString& Path)
{
    // "a/b" gives "a", "/a" gives "/" (p is 0), and "name" gives an empty string.
    const size_t p = Path.rfind(PathDelim);
    if (p == AnsiString::npos) return AnsiString();
    return p == 0 ? Path.substr(0, 1) : Path.substr(0, p);
}

void WriteDocument(const AnsiString& Path, const AnsiString& Text, bool Trim)
{
    WriteFileReplacing(Path, DocumentBytes(Text, Trim));
}

}  // namespace docfile
