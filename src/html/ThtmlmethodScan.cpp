// Attribute-value and link scanners of the HTML text services, and the rewriting of links for the browser preview.
#include <algorithm>
#include <cctype>
#include <vector>

#include "editor/VEditor.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

using namespace htmltext;

namespace {

// Each value of the attribute Name (upper case, with its "=") on Line, left to right, as the line
// writes it without its quotes (a view into Line), and whether it stood in its own quotes. Only a
// name after a blank counts; a value that does not end on the line ends the scan of the line.
void ScanLine(std::string_view Line, const AnsiString& Name, const std::function<void(std::string_view, bool)>& Found)
{
    const AnsiString upper = AnsiUpperCase(AnsiString(Line));
    const AnsiString key = " " + Name;
    for (size_t from = 0, blank; (blank = Find(upper, key, from)) != npos;) {
        const size_t at = blank + 1;
        size_t end;
        bool quoted;
        if (!AttributeValueEnd(std::string_view(upper).substr(at), Name, end, quoted)) return;
        const size_t skip = Name.size() + (quoted ? 1 : 0);
        Found(Line.substr(at + skip, end - skip), quoted);
        from = at + Name.size();
    }
}

// Whether a "<" of Line is followed by Element (upper case ASCII) in any letter case; a quick
// test that may say yes where a "<" stands on a trail byte, never no where there is one.
bool HasElementStart(std::string_view Line, std::string_view Element)
{
    for (size_t lt = Line.find('<'); lt != npos; lt = Line.find('<', lt + 1)) {
        size_t k = 0;
        while (k < Element.size() && lt + 1 + k < Line.size() &&
               std::toupper(static_cast<unsigned char>(Line[lt + 1 + k])) == static_cast<unsigned char>(Element[k]))
            ++k;
        if (k == Element.size()) return true;
    }
    return false;
}

// The text of a file, or false when there is nothing to read. Only a regular file of at most
// 256 MiB is read: a pipe or a device would never end, and no page is that large.
bool ReadFile(const AnsiString& FileName, AnsiString& Text)
{
    return ReadRegularFile(FileName, 256ll << 20, Text);
}

// Whether a link value begins with a scheme ("https:", "mailto:", ...).
bool HasScheme(const AnsiString& Value)
{
    if (Value.empty() || !std::isalpha(static_cast<unsigned char>(Value[0]))) return false;
    for (size_t i = 1; i < Value.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(Value[i]);
        if (c == ':') return true;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

// A link value written inside a script string loses its backslash-escaped quotes, then every
// quote.
AnsiString CleanLink(std::string_view Value)
{
    AnsiString out;
    for (size_t i = 0; i < Value.size();) {
        const size_t n = CharLen(Value, i);
        if (n == 1 && Value[i] == '\\' && i + 1 < Value.size() && (Value[i + 1] == '"' || Value[i + 1] == '\'')) {
            i += 2;
            continue;
        }
        if (n == 1 && (Value[i] == '"' || Value[i] == '\'')) {
            ++i;
            continue;
        }
        out.append(Value.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

void THtmlMethod::CollectFromText(const AnsiString& Text, const AnsiString& Name, TStrings* List)
{
    const AnsiString name = AnsiUpperCase(Name);
    TUpdateLock lock(List);
    ForEachLine(Text, [&](std::string_view line) {
        ScanLine(line, name, [&](std::string_view value, bool) { List->Add(ReplaceAll(value, "\"", "")); });
    });
}

bool THtmlMethod::CollectAttributeValuesFromFile(const AnsiString& FileName, const AnsiString& Name, TStrings* List)
{
    AnsiString text;
    if (ReadFile(FileName, text)) CollectFromText(text, Name, List);
    return List->Count() > 0;
}

bool THtmlMethod::CollectAttributeValues(TEditor* Editor, const AnsiString& Name, TStrings* List)
{
    CollectFromText(Editor->Lines()->GetTextStr(), Name, List);
    return List->Count() > 0;
}

bool THtmlMethod::CollectAnchorNames(const AnsiString& FileName, TStrings* List)
{
    List->Clear();
    return CollectAttributeValuesFromFile(FileName, "NAME=", List);
}

bool THtmlMethod::CollectTagAttributeValues(const AnsiString& FileName, const AnsiString& Element,
                                            const AnsiString& Name, TStrings* List)
{
    if (!FileExists(FileName)) return List->Count() > 0;
    AnsiString text;
    TEditor* editor = Host.MainEditor ? Host.MainEditor() : nullptr;
    // The active document is read as it stands in the editor, unsaved changes included.
    if (editor && FileName == ActivePath()) text = editor->Lines()->GetTextStr();
    else if (!ReadFile(FileName, text)) return List->Count() > 0;
    const AnsiString key = "<" + Element;
    TUpdateLock lock(List);
    ForEachLine(text, [&](std::string_view line) {
        // Most lines of a page name no such element: they are passed over without a copy.
        if (!HasElementStart(line, Element)) return;
        const AnsiString upper = AnsiUpperCase(AnsiString(line));
        for (size_t from = 0, lt; (lt = Find(upper, key, from)) != npos; from = lt + 1) {
            size_t end;
            if (!TagEnd(std::string_view(upper).substr(lt + 1), Element, end)) return;
            List->Add(GetAttributeValue(AnsiString(line.substr(lt, end + 2)), Name));
        }
    });
    return List->Count() > 0;
}

void THtmlMethod::CollectLinkTargets(const AnsiString& Line, const AnsiString& Name, TStrings* List)
{
    ForEachLinkTarget(Line, Name, [List](const AnsiString& Value, const AnsiString& Path) { List->Add(Value + "|" + Path); });
}

namespace {

// The local file that a cleaned link value of a document in Folder names, or empty: addresses,
// script values, placeholders, anchors of the page itself and links of a document without a
// folder name none. Reached, where given, receives the length of the path's part up to the folder
// that the link reaches, its '/' included; what follows is the link's own text.
AnsiString LinkPath(const AnsiString& Value, const AnsiString& Folder, size_t* Reached = nullptr)
{
    const AnsiString upper = AnsiUpperCase(Value);
    if (Value.empty() || Contains(Value, "$") || Value == "none" || Value == "about:blank" || StartsWith(Value, "/") ||
        Contains(Value, "http://") || Contains(upper, "MAILTO:") || Contains(upper, "JAVASCRIPT:"))
        return AnsiString();
    if (StartsWith(Value, "file:///")) {
        if (Reached) *Reached = 0;
        return Value.substr(7);
    }
    if (HasScheme(Value) || StartsWith(Value, "#") || Folder.empty() || Folder[0] != '/') return AnsiString();
    if (const size_t hash = Value.rfind('#'); hash != npos)  // '#' is never a trail byte
        return THtmlMethod::MakeAbsolutePath(Value.substr(0, hash + 1), Folder, Reached) + Value.substr(hash + 1);
    return THtmlMethod::MakeAbsolutePath(Value, Folder, Reached);
}

// What would end an attribute value, quoted or not, or the tag, and '%', which begins an escape.
constexpr std::string_view kBreaksAddress = "% \t\"'<>";
// That, and what has a meaning of its own in an address.
constexpr std::string_view kMeansInAddress = "% \t\"'<>#?";

// Text with each of the characters Which percent-encoded; with KeepEscapes, a '%' that begins an
// escape ("%20") is kept. The characters are all below 0x40, so none of them is ever a trail
// byte, and the two bytes after a '%' begin characters.
AnsiString PercentEncoded(std::string_view Text, std::string_view Which, bool KeepEscapes = false)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto hex = [&Text](size_t I) { return I < Text.size() && std::isxdigit(static_cast<unsigned char>(Text[I])); };
    AnsiString out;
    out.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (Which.find(c) == std::string_view::npos || (KeepEscapes && c == '%' && hex(i + 1) && hex(i + 2))) {
            out += c;
            continue;
        }
        const auto b = static_cast<unsigned char>(c);
        out += '%';
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

// The "file://" address of Path, the file that a link names, as it may stand in place of any
// attribute value. Its first Reached bytes are a folder: a path, in which every character that an
// address reads otherwise is encoded, so that a folder named "s #1" is no anchor. The rest is the
// link's own text, an address already: its escapes, its query and its anchor stay as written, and
// only what would end the value or begins no escape is encoded.
AnsiString FileAddress(const AnsiString& Path, size_t Reached)
{
    const std::string_view path(Path);
    return "file://" + PercentEncoded(path.substr(0, Reached), kMeansInAddress) +
           PercentEncoded(path.substr(Reached), kBreaksAddress, true);
}

// A link value as a scanner reads it: one in its own quotes whole, since a quote of the other
// kind in it is part of the name ("it's.html"); any other one cleaned as written inside a script
// string.
AnsiString LinkValue(std::string_view Raw, bool Quoted) { return Quoted ? AnsiString(Raw) : CleanLink(Raw); }

}  // namespace

void THtmlMethod::ForEachLinkTarget(const AnsiString& Line, const AnsiString& Name,
                                    const std::function<void(const AnsiString&, const AnsiString&)>& Each)
{
    const AnsiString folder = ExtractFileDir(ActivePath());
    ScanLine(Line, Name, [&](std::string_view raw, bool quoted) {
        const AnsiString value = LinkValue(raw, quoted);
        Each(value, LinkPath(value, folder));
    });
}

void THtmlMethod::AbsolutizeLinks(TStrings* Lines)
{
    // Each value is replaced where it stands, inside its own attribute: the same text elsewhere
    // on the line, in the page's text or as part of another link ("a.htm" in "data.htm") stays.
    struct TEdit {
        size_t At, Length;
        AnsiString Text;
    };
    const AnsiString folder = ExtractFileDir(ActivePath());
    std::vector<TEdit> edits;
    for (int i = 0; i < Lines->Count(); ++i) {
        const AnsiString line = Lines->Get(i);
        edits.clear();
        for (const char* name : {"HREF=", "SRC=", "BACKGROUND=", "DYNSRC=", "ACTION="})
            ScanLine(line, name, [&](std::string_view raw, bool quoted) {
                // A browser drops the blanks at either end of a value: they are no part of the name.
                const AnsiString value = Trim(LinkValue(raw, quoted));
                // A "file:" address is one already and is left as written.
                if (StartsWith(value, "file:///")) return;
                size_t reached = 0;
                const AnsiString path = LinkPath(value, folder, &reached);
                // A link inside a script string stands between escaped quotes in the raw value;
                // a value in its own quotes is replaced whole, its blanks with it.
                const size_t in = path.empty() ? npos : quoted ? size_t{0} : Find(raw, value);
                if (in == npos) return;
                const size_t at = static_cast<size_t>(raw.data() - line.data()) + in;
                edits.push_back({at, quoted ? raw.size() : value.size(), FileAddress(path, reached)});
            });
        if (edits.empty()) continue;
        std::sort(edits.begin(), edits.end(), [](const TEdit& A, const TEdit& B) { return A.At < B.At; });
        AnsiString out;
        size_t done = 0;
        for (const TEdit& e : edits) {
            if (e.At < done) continue;  // a name found inside another value's text
            out.append(line, done, e.At - done);
            out += e.Text;
            done = e.At + e.Length;
        }
        out.append(line, done, AnsiString::npos);
        Lines->Put(i, out);
    }
}
