// Script insertion into the document head: snippets of the library, the function-present test, the head, SCRIPT block and comment found or made.
#include <algorithm>
#include <climits>
#include <optional>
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

// Whether a script's start tag Tag (from its "<" to its ">") says LANGUAGE="JavaScript" in any
// letter case, in double quotes as the program writes it.
bool SaysJavaScript(std::string_view Tag)
{
    const TTagParts parts = ReadTagParts(Tag);
    const TTagAttribute* a = FindTagAttribute(Tag, parts, "LANGUAGE");
    return a && a->Quoted && Tag[a->ValueAt] == '"' &&
           AnsiSameText(AnsiString(Tag.substr(a->ValueAt + 1, a->ValueEnd - a->ValueAt - 2)), "JAVASCRIPT");
}

// Whether the content of a script of Text that a browser runs declares the function Name: a
// comment, a value or the page's text declares nothing, nor the content of a script with SRC.
bool ScriptDeclaresFunction(const AnsiString& Text, const AnsiString& Name)
{
    // A name the text does not hold is declared nowhere: the page is not read for its scripts.
    if (Name.empty() || AnsiFind(Text, Name) == npos) return false;
    // The page is read as far as the first script that declares it.
    bool declared = false;
    THtmlMethod::ForEachScript(StringRange(Text), static_cast<int>(Text.size()), [&](const THtmlMethod::TScript& S) {
        declared = !S.Src && DeclaresFunction(S.Content(Text), Name);
        return !declared;
    });
    return declared;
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

void THtmlMethod::TLinesText::Reach(int At)
{
    while (static_cast<int>(Text.size()) <= At && static_cast<int>(Starts.size()) < FLines->Count())
        ReachLine(static_cast<int>(Starts.size()));
}

void THtmlMethod::TLinesText::ReachLine(int Line)
{
    while (static_cast<int>(Starts.size()) <= Line && static_cast<int>(Starts.size()) < FLines->Count()) {
        Starts.push_back(static_cast<int>(Text.size()));
        Text += FLines->Get(static_cast<int>(Starts.size()) - 1);
        Text += "\r\n";
    }
}

htmltext::TTextRange THtmlMethod::TLinesText::Range()
{
    return [this](int Offset, int Count) {
        const int from = std::max(Offset, 0), count = std::max(Count, 0);
        Reach(from + count - 1);
        return from < static_cast<int>(Text.size()) ? Text.substr(static_cast<size_t>(from), static_cast<size_t>(count)) : AnsiString();
    };
}

int THtmlMethod::TLinesText::LineAt(int At) const
{
    return static_cast<int>(std::upper_bound(Starts.begin(), Starts.end(), At) - Starts.begin()) - 1;
}

int THtmlMethod::TLinesText::LineEnd(int Line) const
{
    const size_t next = static_cast<size_t>(Line) + 1;
    return (next < Starts.size() ? Starts[next] : static_cast<int>(Text.size())) - 2;
}

std::vector<THtmlMethod::TLineTag> THtmlMethod::LineTags(TStrings* Lines, const std::function<bool(const std::vector<TLineTag>&)>& Enough)
{
    std::vector<TLineTag> tags;
    TLinesText lines(Lines);
    ForEachMarkup(lines.Range(), 0, INT_MAX, [&](TMarkup Kind, int Open, int Close) {
        if (Kind != TMarkup::Tag && Kind != TMarkup::Written) return true;
        const std::string_view tag = std::string_view(lines.Text).substr(static_cast<size_t>(Open), static_cast<size_t>(Close - Open + 1));
        const TTagParts parts = ReadTagParts(tag);
        TLineTag t;
        t.Line = lines.LineAt(Open);
        const int lineStart = lines.Starts[static_cast<size_t>(t.Line)];
        t.From = static_cast<size_t>(Open - lineStart);
        t.To = static_cast<size_t>(std::min(Close + 1, lines.LineEnd(t.Line)) - lineStart);
        t.Open = Open;
        t.Close = Close;
        t.Element = AnsiUpperCase(AnsiString(tag.substr(parts.ElementAt, parts.ElementEnd - parts.ElementAt)));
        t.End = tag.size() > 1 && tag[1] == '/';
        t.Written = Kind == TMarkup::Written;
        tags.push_back(std::move(t));
        return !Enough || !Enough(tags);
    });
    return tags;
}

void THtmlMethod::ForEachScript(const TTextRange& Range, int To, const std::function<bool(const TScript&)>& Each)
{
    const std::string_view whole = Range.Whole();
    std::optional<TScript> open;  // the last script read, whose content the next piece ends
    bool going = true;
    ForEachMarkup(Range, 0, To, [&](TMarkup Kind, int Open, int Close) {
        if (open) {
            open->To = open->EndOpen = Open;
            open->EndClose = Close;
            going = Each(*open);
            open.reset();
            return going;
        }
        if (Kind != TMarkup::Tag && Kind != TMarkup::Written) return true;
        // A start tag's first bytes tell whether it is a script's; only those are read again.
        const AnsiString head = whole.data() ? AnsiString() : Range(Open, 8);
        const std::string_view name = whole.data() ? whole.substr(static_cast<size_t>(Open)) : std::string_view(head);
        if (!ElementNameAt(name.substr(0, std::min<size_t>(name.size(), static_cast<size_t>(Close - Open + 1))), 1, "script"))
            return true;
        const AnsiString tagCopy = whole.data() ? AnsiString() : Range(Open, Close - Open + 1);
        const std::string_view tag =
            whole.data() ? whole.substr(static_cast<size_t>(Open), static_cast<size_t>(Close - Open + 1)) : std::string_view(tagCopy);
        TScript s;
        s.Open = Open;
        s.Close = Close;
        s.Src = FindTagAttribute(tag, ReadTagParts(tag), "SRC") != nullptr;
        s.From = Close + 1;
        s.To = INT_MAX;
        open = s;
        return true;
    });
    if (open && going) Each(*open);
}

int THtmlMethod::InsertScriptIntoHead(TEditor* Editor, TStrings* Function, const AnsiString& Name, bool Library)
{
    if (!Editor || ScriptDeclaresFunction(Editor->Lines()->GetTextStr(), Name)) return 0;
    TStrings* lines = Editor->Lines();
    const int count = lines->Count();
    int added = 0;

    // The tags are those the markup reader reads (none in a comment, a script or a value), read
    // again after each split of a line. A tag being written opens or ends its element all the
    // same; a split at either side of a tag leaves it as it stands.
    // The tags are read as far as the head: up to the first line by which its start and end tags
    // were both seen (all of them when it has none).
    auto headRead = [] {
        return [start = false, end = false, by = -1](const std::vector<TLineTag>& Tags) mutable {
            const TLineTag& t = Tags.back();
            if (by >= 0) return t.Line > by;
            if (t.Element == "HEAD") (t.End ? end : start) = true;
            if (start && end) by = t.Line;
            return false;
        };
    };
    std::vector<TLineTag> tags = LineTags(lines, headRead());
    // The first tag of Element on line Line; End asks for an end tag.
    auto tagOn = [&tags](int Line, const char* Element, bool End) -> const TLineTag* {
        const auto t = std::find_if(tags.begin(), tags.end(), [&](const TLineTag& T) {
            return T.Line == Line && T.End == End && T.Element == Element;
        });
        return t == tags.end() ? nullptr : &*t;
    };
    auto split = [&](int Index, size_t At) {
        SplitLine(lines, Index, At);
        added += 2;
        tags = LineTags(lines, headRead());
    };

    // The latest HEAD start and end tag lines up to the first line by which both were seen.
    int head = -1, headEnd = -1;
    for (int i = 0; i < count && (head < 0 || headEnd < 0); ++i) {
        if (tagOn(i, "HEAD", false)) head = i;
        if (tagOn(i, "HEAD", true)) headEnd = i;
    }
    if (head >= 0 && head == headEnd) {
        // Only an end that follows the start is split off here; one before it is left to the
        // split below, which keeps the start on the line with it.
        const size_t after = tagOn(head, "HEAD", false)->To;
        if (tagOn(head, "HEAD", true)->From >= after) {
            split(head, after);
            ++headEnd;
        }
    }
    if (head >= 0 && headEnd >= 0 && !AnsiSameText(Trim(lines->Get(headEnd)), "</HEAD>")) {
        const size_t at = tagOn(headEnd, "HEAD", true)->From;
        if (head == headEnd) ++head;  // the start stands after the end on that line
        else if (head > headEnd) ++head;
        split(headEnd, at);
        ++headEnd;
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
        const auto body = std::find_if(tags.begin(), tags.end(), [](const TLineTag& T) { return !T.End && T.Element == "BODY"; });
        if (body != tags.end()) at = body->Line;
    } else {
        // The JavaScript block of the head: its first script whose content a browser runs (one
        // with SRC is passed over), when its start tag says JavaScript and its end tag lies in the
        // head too. A start tag being written opens its script all the same, and stays as it stands.
        // The block lies in the head: the lines are read no further than the head's end tag's.
        TLinesText page(lines);
        page.ReachLine(headEnd);
        std::optional<TScript> found;
        ForEachScript(page.Range(), page.LineEnd(headEnd) + 2, [&](const TScript& s) {
            const int line = page.LineAt(s.Open);
            if (line < head || s.Src) return true;
            const std::string_view tag =
                std::string_view(page.Text).substr(static_cast<size_t>(s.Open), static_cast<size_t>(s.Close - s.Open + 1));
            if (line < headEnd && s.EndOpen >= 0 && page.LineAt(s.EndOpen) < headEnd && SaysJavaScript(tag)) found = s;
            return false;
        });
        if (!found) {
            wrap(false);
            at = headEnd;
        } else {
            int end = page.LineAt(found->EndOpen);
            int endOpen = found->EndOpen;
            if (!AnsiSameText(Trim(lines->Get(end)), "</SCRIPT>")) {
                split(end, static_cast<size_t>(endOpen - page.Starts[static_cast<size_t>(end)]));
                ++end;
                endOpen += 2;  // the line end put in before it
            }
            // The block hides its script in a comment when its content, as the reader reads it,
            // begins with "<!--" and ends with "//-->" (white space around them): one elsewhere
            // in it, in a string say, hides nothing. The function goes in before the "//-->".
            TLinesText now(lines);
            now.Reach(endOpen);
            const size_t from = static_cast<size_t>(found->From), to = static_cast<size_t>(endOpen);
            const std::string_view content = from < to ? std::string_view(now.Text).substr(from, to - from) : std::string_view();
            const size_t first = content.find_first_not_of(" \t\r\n"), last = content.find_last_not_of(" \t\r\n");
            static constexpr std::string_view kOpen = "<!--", kClose = "//-->";
            if (first != npos && content.substr(first, kOpen.size()) == kOpen && last + 1 >= first + kOpen.size() + kClose.size() &&
                content.substr(last + 1 - kClose.size(), kClose.size()) == kClose) {
                const int closeAt = static_cast<int>(from + last + 1 - kClose.size());
                int close = now.LineAt(closeAt);
                if (Trim(lines->Get(close)) != kClose) {
                    split(close, static_cast<size_t>(closeAt - now.Starts[static_cast<size_t>(close)]));
                    ++close;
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
