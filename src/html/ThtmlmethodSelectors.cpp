// Selector, class, ID and script-function scanners of the HTML text services: line rules over the document and the style sheets it links.
#include <algorithm>
#include <unordered_set>

#include "editor/VEditor.h"
#include "html/CssText.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

using namespace htmltext;

namespace {

// The first "function" in any letter case at or after From, on a character start; npos when none.
size_t FindFunctionWord(std::string_view Line, size_t From)
{
    static constexpr std::string_view word = "function";
    // Steps by whole characters, so a match starts only on a character's first byte; OR-ing each
    // byte with 0x20 folds letter case, so "Function" and "FUNCTION" both match the lowercase
    // word.
    for (size_t i = From; i + word.size() <= Line.size(); i += CharLen(Line, i)) {
        size_t k = 0;
        while (k < word.size() && (static_cast<unsigned char>(Line[i + k]) | 0x20) == word[k]) ++k;
        if (k == word.size()) return i;
    }
    return npos;
}

// Whether ")" is followed, past blanks only, by "{": the head of a function, an if or a while.
bool HasScriptHead(std::string_view Line)
{
    // Tries every ")", skipping only spaces after it: "if (a) {" and "f()  {" give true, while "a)
    // x {" or a tab before the brace does not.
    for (size_t p = Line.find(')'); p != npos; p = Line.find(')', p + 1)) {
        size_t q = p + 1;
        while (q < Line.size() && Line[q] == ' ') ++q;
        if (q < Line.size() && Line[q] == '{') return true;
    }
    return false;
}

// The piece of a selector that names the last simple selector: after the last blank, ">" or "+".
std::string_view LastSimpleSelector(std::string_view Piece)
{
    // Keeps what follows the last blank or combinator: "div > p.x" gives "p.x" and "ul li" gives
    // "li"; a piece with none of them comes back whole.
    const size_t cut = Piece.find_last_of(" >+");
    if (cut == npos) return Piece;
    Piece.remove_prefix(cut + 1);
    while (!Piece.empty() && static_cast<unsigned char>(Piece.front()) <= ' ') Piece.remove_prefix(1);
    return Piece;
}

}  // namespace

// InComment carries an open comment from one line to the next, so callers must pass the same flag
// for every line, in order.
THtmlMethod::TSelectorLine THtmlMethod::SelectorBrace(std::string_view Line, bool& InComment)
{
    TSelectorLine s;
    size_t begin = npos;
    csstext::TWalker w(Line, 0, InComment);
    while (w.Next()) {
        // The selector begins after a style tag or a comment mark before its brace: on
        // "<style>a {" and on "<!-- a {" it is "a".
        if (w.Tag() != csstext::NoTag) {
            // A tag before the brace restarts the selector, so it begins after that tag; after the
            // brace, tags no longer move the start.
            if (s.Brace == npos) begin = npos;
            continue;
        }
        const char c = w.Char();
        // The selector starts at the first non-blank character outside tags.
        if (begin == npos && static_cast<unsigned char>(c) > ' ') begin = w.At();
        if (c == '{' && s.Brace == npos) s.Brace = w.At();
        if (c == '}' && s.Close == npos) s.Close = w.At();
    }
    InComment = w.InComment();
    // Lines that read as script are no rules: "function f() {" has a ")" before its brace, and "x
    // = {" followed by "function" carries the word after it, so both give no brace.
    if (s.Brace == npos || HasScriptHead(Line) || FindFunctionWord(Line, s.Brace + 1) != npos) s.Brace = npos;
    else s.Begin = std::min(begin, s.Brace);
    return s;
}

bool THtmlMethod::ReadScanFile(const AnsiString& FileName, AnsiString& Text)
{
    return ReadRegularFile(FileName, MaxScanFileSize, Text);
}

bool THtmlMethod::ReadScanSource(const AnsiString& FileName, AnsiString& Text)
{
    // The open document's current editor text is scanned instead of its file on disk, so unsaved
    // edits count.
    TEditor* editor = Host.MainEditor ? Host.MainEditor() : nullptr;
    if (editor && !FileName.empty() && FileName == ActivePath()) {
        Text = editor->Lines()->GetTextStr();
        return true;
    }
    return ReadScanFile(FileName, Text);
}

bool THtmlMethod::CollectSelectors(TStrings* List, const AnsiString& FileName)
{
    AnsiString text;
    if (!ReadScanSource(FileName, text)) return false;
    TUpdateLock lock(List);
    // Captured by reference, so a comment opened on one line covers the lines that follow.
    bool comment = false;
    ForEachLine(text, [&](std::string_view line) {
        const TSelectorLine s = SelectorBrace(line, comment);
        if (s.Brace == npos) return;
        const AnsiString selector = Trim(line.substr(s.Begin, s.Brace - s.Begin));
        if (!selector.empty()) List->Add(selector);
    });
    return true;
}

AnsiString THtmlMethod::ScriptFunctionEntry(std::string_view line)
{
    // The word, "(" and ")" must stand in that order: for "function foo(a, b) {" f is 0, p is 12
    // and q is 17.
    const size_t f = FindFunctionWord(line, 0), p = line.find('('), q = line.find(')');
    if (f == npos || p == npos || q == npos || !(f < p && f < q && p < q)) return AnsiString();
    // Past "function" and the one character after it, normally a blank.
    size_t from = f + 8;
    if (from < line.size()) from += CharLen(line, from);
    // Guards lines like "function)" where skipping the character after the word passes the ")"; in
    // the example, from is 9 and the entry is "foo(a, b)".
    if (from > q) return AnsiString();
    return Trim(line.substr(from, q + 1 - from));
}

bool THtmlMethod::CollectScriptFunctions(const AnsiString& FileName, TStrings* List)
{
    AnsiString text;
    if (ReadScanSource(FileName, text)) {
        TUpdateLock lock(List);
        ForEachLine(text, [&](std::string_view line) {
            const AnsiString entry = ScriptFunctionEntry(line);
            if (!entry.empty()) List->Add(entry);
        });
    }
    // The list is not cleared, so entries it held before the call also make the result true.
    return List->Count() > 0;
}

void THtmlMethod::CollectStyleSources(const AnsiString& FileName, bool ById, std::vector<AnsiString>& Paths)
{
    const AnsiString active = ActivePath();
    TStringList entries;
    CollectTagAttributeValues(FileName, "LINK", "HREF=", &entries);
    // The scanned file comes first, then each linked sheet, resolved against the file's folder.
    entries.Insert(0, ExtractFileName(FileName));
    const AnsiString folder = ExtractFileDir(FileName);
    const AnsiString activeName = ExtractFileName(active);
    for (int i = 0; i < entries.Count(); ++i) {
        const AnsiString entry = entries.Get(i);
        // The entry naming the open document maps back to FileName, so its editor text is used; by
        // ID only the file names are compared.
        const bool self = ById ? entry == activeName : entry == active;
        Paths.push_back(self ? FileName : MakeAbsolutePath(entry, folder));
    }
}

void THtmlMethod::ForEachSimpleSelector(const AnsiString& FileName, bool ById,
                                        const std::function<void(std::string_view)>& Piece)
{
    std::vector<AnsiString> paths;
    CollectStyleSources(FileName, ById, paths);
    for (const AnsiString& path : paths) {
        TStringList selectors, pieces;
        if (!CollectSelectors(&selectors, path)) continue;
        for (int i = 0; i < selectors.Count(); ++i) {
            // Each comma-separated selector is handled alone: "h1, p.x" gives "h1" and "p.x".
            SplitText(selectors.Get(i), ",", &pieces, true);
            for (int k = 0; k < pieces.Count(); ++k) {
                const AnsiString whole = pieces.Get(k);  // the view below lives as long as it
                Piece(LastSimpleSelector(whole));
            }
        }
    }
}

void THtmlMethod::CollectClassNames(const AnsiString& FileName, TStrings* List, const AnsiString& Element)
{
    TUpdateLock lock(List);
    List->Clear();
    const AnsiString filter = AnsiLowerCase(Element);
    // An empty element or "0" lists the classes of every element.
    const bool all = filter.empty() || filter == "0";
    if (!FileExists(FileName) && !AnsiSameText(ActivePath(), FileName)) return;
    std::unordered_set<AnsiString> listed;  // upper-cased entries, for the letter-case-blind test
    ForEachSimpleSelector(FileName, false, [&](std::string_view Piece) {
        // Drops any pseudo-class: "a.x:hover" becomes "a.x".
        Piece = Piece.substr(0, Piece.find(':'));
        if (Piece.find('.') == npos) return;
        // With the element "p", "p.note" and ".note" are kept but "div.note" is not.
        if (!all && Piece.front() != '.' && !StartsWith(AnsiLowerCase(AnsiString(Piece)), filter + ".")) return;
        const AnsiString name(Piece.substr(0, Piece.find(' ')));
        // Names differing only in letter case are listed once, in their first spelling.
        if (listed.insert(AnsiUpperCase(name)).second) List->Add(name);
    });
}

void THtmlMethod::CollectIdNames(const AnsiString& FileName, TStrings* List, const AnsiString& Element)
{
    TUpdateLock lock(List);
    List->Clear();
    const AnsiString filter = AnsiLowerCase(Element);
    // Unlike class names, the open document's path is compared exactly as written here.
    if (!FileExists(FileName) && FileName != ActivePath()) return;
    ForEachSimpleSelector(FileName, true, [&](std::string_view Piece) {
        if (Piece.find('#') == npos) return;
        // Only "0" lifts the element filter; an empty one keeps just the pieces that begin with
        // "#". Repeated IDs are listed each time they occur.
        if (filter != "0" && Piece.front() != '#' && !StartsWith(AnsiLowerCase(AnsiString(Piece)), filter + "#")) return;
        List->Add(AnsiString(Piece));
    });
}
