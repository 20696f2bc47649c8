// Script insertion into the document head: snippets of the library, the function-present test, the head, SCRIPT block and comment found or made.
#include <vector>

#include "editor/VEditor.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

using namespace htmltext;

namespace {

// Calls Line for each line of Text (CR LF, CR or LF end one) until it answers false.
template <class F>
void WalkLines(std::string_view Text, F&& Line)
{
    size_t at = 0;
    while (at < Text.size()) {
        size_t end = Text.find_first_of("\r\n", at);
        if (end == npos) end = Text.size();
        if (!Line(Text.substr(at, end - at))) return;
        at = end;
        if (at < Text.size() && Text[at] == '\r') ++at;
        if (at < Text.size() && Text[at] == '\n') ++at;
    }
}

// Whether A equals the ASCII text B without regard to the case of its letters. A byte of a
// double-byte character never equals an ASCII letter of B in its other case, since only bytes
// below 0x80 are folded.
bool SameAscii(std::string_view A, std::string_view B)
{
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i) {
        unsigned char a = static_cast<unsigned char>(A[i]), b = static_cast<unsigned char>(B[i]);
        if (a >= 'a' && a <= 'z') a -= 32;
        if (b >= 'a' && b <= 'z') b -= 32;
        if (a != b) return false;
    }
    return true;
}

// The first occurrence in Line, at a character start, of Upper (ASCII, upper case) with Line's
// letters compared in upper case; npos when none. No upper-cased copy of the line is made.
size_t FindUpper(std::string_view Line, std::string_view Upper)
{
    for (size_t i = 0; i + Upper.size() <= Line.size(); i += CharLen(Line, i)) {
        size_t k = 0;
        while (k < Upper.size()) {
            unsigned char c = static_cast<unsigned char>(Line[i + k]);
            if (c >= 'a' && c <= 'z') c -= 32;
            if (c != static_cast<unsigned char>(Upper[k])) break;
            ++k;
        }
        if (k == Upper.size()) return i;
    }
    return npos;
}

bool ContainsUpper(std::string_view Line, std::string_view Upper) { return FindUpper(Line, Upper) != npos; }

// The name part of a script-function entry "name(arguments)".
AnsiString EntryName(const AnsiString& Entry) { return Trim(Entry.substr(0, Entry.find('('))); }

// Whether the text declares a script function whose whole name is Name: each occurrence of the
// name is looked at on its own line only, so the text is walked once without copies of its lines.
bool DeclaresFunction(std::string_view Text, const AnsiString& Name)
{
    if (Name.empty()) return false;
    for (size_t at = AnsiFind(Text, Name); at != npos; at = AnsiFind(Text, Name, at)) {
        size_t begin = Text.find_last_of("\r\n", at);
        begin = begin == npos ? 0 : begin + 1;
        size_t end = Text.find_first_of("\r\n", at);
        if (end == npos) end = Text.size();
        if (EntryName(THtmlMethod::ScriptFunctionEntry(Text.substr(begin, end - begin))) == Name) return true;
        at = end;
    }
    return false;
}

// Replaces line Index of the editor by its first At bytes and a new line of the rest: one
// undoable change.
void SplitLine(TStrings* Lines, int Index, size_t At)
{
    const AnsiString line = Lines->Get(Index);
    Lines->Put(Index, line.substr(0, At) + "\r\n" + line.substr(At));
}

}  // namespace

bool THtmlMethod::LoadScriptSnippet(const AnsiString& FileName, const AnsiString& Name, TStrings* List)
{
    TUpdateLock lock(List);
    List->Clear();
    AnsiString text;
    if (!ReadScanFile(FileName, text)) return false;
    const AnsiString section = "[" + Name + "]";
    enum { Section, Start, Body } state = Section;
    bool ended = false;
    WalkLines(text, [&](std::string_view line) {
        switch (state) {
        case Section:
            if (SameAscii(line, section)) state = Start;
            return true;
        case Start:
            if (SameAscii(line, "#!START")) state = Body;
            return true;
        case Body:
            // The end line in any letters ends the snippet: lines past it belong to other snippets.
            if (SameAscii(line, "#!END")) {
                ended = true;
                return false;
            }
            List->Add(AnsiString(line));
            return true;
        }
        return false;
    });
    if (!ended) List->Clear();
    return ended;
}

int THtmlMethod::InsertScriptFromLibrary(TEditor* Editor, const AnsiString& FileName, const AnsiString& Name)
{
    TStringList lines;
    if (!LoadScriptSnippet(FileName, Name, &lines)) return 0;
    return InsertScriptIntoHead(Editor, &lines, Name, true);
}

int THtmlMethod::InsertScriptFunction(TEditor* Editor, TStrings* Lines, const AnsiString& Name)
{
    return InsertScriptIntoHead(Editor, Lines, Name, false);
}

int THtmlMethod::InsertScriptIntoHead(TEditor* Editor, TStrings* Function, const AnsiString& Name, bool Library)
{
    if (!Editor || DeclaresFunction(Editor->Lines()->GetTextStr(), Name)) return 0;
    TStrings* lines = Editor->Lines();
    const int count = lines->Count();
    int added = 0;

    // The latest "<HEAD>" and "</HEAD>" lines up to the first line by which both were seen.
    int head = -1, headEnd = -1;
    for (int i = 0; i < count && (head < 0 || headEnd < 0); ++i) {
        const AnsiString line = lines->Get(i);
        if (ContainsUpper(line, "<HEAD>")) head = i;
        if (ContainsUpper(line, "</HEAD>")) headEnd = i;
    }
    if (head >= 0 && head == headEnd) {
        const AnsiString line = lines->Get(head);
        const size_t after = FindUpper(line, "<HEAD>") + 6;
        // Only an end that follows the start is split off here; one before it is left to the
        // split below, which keeps the "<HEAD>" on the line with it.
        if (FindUpper(std::string_view(line).substr(after), "</HEAD>") != npos) {
            SplitLine(lines, head, after);
            ++headEnd;
            added += 2;
        }
    }
    if (head >= 0 && headEnd >= 0 && Trim(lines->Get(headEnd)) != "</HEAD>") {
        const AnsiString line = lines->Get(headEnd);
        const size_t at = FindUpper(line, "</HEAD>");
        if (head == headEnd) ++head;  // the start stands after the end on that line
        else if (head > headEnd) ++head;
        SplitLine(lines, headEnd, at);
        ++headEnd;
        added += 2;
    }

    const AnsiString scriptStart = ApplyTagFormat(
        !Library ? "<SCRIPT LANGUAGE=\"JavaScript\">"
        : ReadSetting("HTML", "textJavaScript", 0) != 0 ? "<SCRIPT LANGUAGE=\"javascript\" TYPE=\"text/javascript\">"
                                                         : "<SCRIPT LANGUAGE=\"javascript\">",
        false);
    const AnsiString scriptEnd = ApplyTagFormat("</SCRIPT>", false);
    auto wrap = [&](bool WithHead) {
        Function->Insert(0, "<!--");
        Function->Insert(0, scriptStart);
        Function->Add("//-->");
        Function->Add(scriptEnd);
        if (!WithHead) return;
        Function->Insert(0, ApplyTagFormat("<HEAD>", false));
        Function->Add(ApplyTagFormat("</HEAD>", false));
    };

    int at = 0;
    if (head < 0 || headEnd < 0) {
        wrap(true);
        const int n = lines->Count();
        for (int i = 0; i < n; ++i)
            if (ContainsUpper(lines->Get(i), "<BODY")) {
                at = i;
                break;
            }
    } else {
        // The JavaScript block of the head: a start line before or on the first "</SCRIPT>" line.
        int start = -1, end = -1;
        for (int i = head; i < headEnd; ++i) {
            const AnsiString line = lines->Get(i);
            if (ContainsUpper(line, "<SCRIPT") && ContainsUpper(line, " LANGUAGE=\"JAVASCRIPT\"")) start = i;
            if (ContainsUpper(line, "</SCRIPT>")) {
                end = i;
                break;
            }
        }
        if (start < 0 || end < 0) {
            wrap(false);
            at = headEnd;
        } else {
            if (Trim(lines->Get(end)) != "</SCRIPT>") {
                SplitLine(lines, end, FindUpper(lines->Get(end), "</SCRIPT>"));
                ++end;
                added += 2;
            }
            int open = -1, close = -1;
            for (int i = start; i < end && (open < 0 || close < 0); ++i) {
                const AnsiString line = lines->Get(i);
                if (Contains(line, "<!--")) open = i;
                if (Contains(line, "//-->")) close = i;
            }
            if (open >= 0 && close >= 0) {
                if (Trim(lines->Get(close)) != "//-->") {
                    SplitLine(lines, close, Find(lines->Get(close), "//-->"));
                    ++close;
                    added += 2;
                }
                at = close;
            } else {
                at = end;
            }
        }
    }

    AnsiString block;
    for (int i = 0; i < Function->Count(); ++i) block += Function->Get(i) + "\r\n";
    // The editor's insertion before a line adds one further line end: an empty line follows the
    // block. Into an empty text the block is appended as it stands.
    const bool append = at >= lines->Count();
    lines->Insert(at, block);
    return added + static_cast<int>(block.size()) + (append ? 0 : 2);
}
