// Attribute, inline-style and CSS-rule editing of the HTML text services, and the declaration helpers.
#include <algorithm>
#include <climits>
#include <initializer_list>

#include "editor/VEditor.h"
#include "html/CssText.h"
#include "html/EditorSelection.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

using namespace htmltext;

namespace {

// The offset just before the ">" of a tag range, for ranges of any values a caller may pass.
int BeforeTagEnd(int Start, int Length)
{
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(Start) + Length - 2, 0, INT_MAX));
}

// Where a new attribute goes in the tag from Start (1-based) over Length bytes, whose text is Tag
// and whose parts are Parts: just before its ">"; in a tag that closes itself, before the "/" of
// its "/>" and the white space that leads it, so that the tag still closes itself. A "/" inside
// a value is the value's own.
int NewAttributeAt(const AnsiString& Tag, const TTagParts& Parts, int Start, int Length)
{
    const int end = BeforeTagEnd(Start, Length);
    if (Start < 1 || Tag.size() < 3 || static_cast<long long>(Tag.size()) != Length || !EndsWith(Tag, "/>")) return end;
    size_t slash = Tag.size() - 2;
    for (const TTagAttribute& a : Parts.Attributes)
        if (a.ValueAt != npos && a.ValueAt <= slash && slash < a.ValueEnd) return end;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (slash > Parts.ElementEnd && blank(Tag[slash - 1])) --slash;
    return Start - 1 + static_cast<int>(slash);
}

// The range (1-based start of its opening delimiter, length through the closing one) of the
// editor's whole text; clipped to the text.
AnsiString RangeText(TEditor* Editor, int Start, int Length)
{
    return Start < 1 ? AnsiString() : editsel::TextAt(Editor, Start - 1, Length);
}

// The body between the braces of a rule range.
AnsiString RuleBody(TEditor* Editor, int Start, int Length)
{
    const AnsiString rule = RangeText(Editor, Start, Length);
    return rule.size() >= 2 ? rule.substr(1, rule.size() - 2) : AnsiString();
}

// The blanks and tabs that begin the line holding Offset. The text is read backwards in growing
// pieces up to the line's start, never as a whole; a line end is never a trail byte.
AnsiString LineIndent(TEditor* Editor, int Offset)
{
    AnsiString line;  // from the line's start to Offset
    for (int from = std::max(0, Offset), chunk = 256; from > 0; chunk = std::min(chunk * 2, 1 << 20)) {
        const int n = std::min(chunk, from);
        from -= n;
        const AnsiString piece = editsel::TextAt(Editor, from, n);
        const size_t lineEnd = piece.find_last_of("\r\n");
        line.insert(0, lineEnd == npos ? piece : piece.substr(lineEnd + 1));
        if (lineEnd != npos) break;
    }
    return line.substr(0, line.find_first_not_of(" \t"));
}

// A trimmed piece with the blanks and tabs of its name removed ("color : red" becomes
// "color: red"); the comments that lead it and any inside its name stay as written.
AnsiString CleanDeclaration(std::string_view Piece)
{
    AnsiString s = Trim(Piece);
    const csstext::TDeclaration d = csstext::ReadDeclaration(s);
    if (d.Colon == npos) return s;
    AnsiString out = s.substr(0, d.NameAt);
    for (size_t i = d.NameAt; i < d.Colon;) {
        if (s.compare(i, 2, "/*") == 0) {
            const size_t close = Find(s, "*/", i + 2);
            const size_t end = close == npos ? d.Colon : std::min(d.Colon, close + 2);
            out.append(s, i, end - i);
            i = end;
        } else if (s[i] == ' ' || s[i] == '\t') {
            ++i;
        } else {
            const size_t n = CharLen(s, i);
            out.append(s, i, n);
            i += n;
        }
    }
    return out + s.substr(d.Colon);
}

// Trimmed, ";" appended when missing, split into declarations.
void SplitTerminated(const AnsiString& Text, TStrings* List)
{
    AnsiString t = Trim(Text);
    if (!t.empty() && t.back() != ';') t += ';';
    THtmlMethod::SplitDeclarations(t, List);
}

// Drops the declarations that are empty or have no value; that is how a property is removed.
// The comments that led a removed declaration stay in its place.
void DropValueless(TStrings* List)
{
    for (int i = List->Count() - 1; i >= 0; --i) {
        const AnsiString d = Trim(List->Get(i));
        if (!d.empty() && d.back() != ':') continue;
        const AnsiString lead = d.empty() ? d : Trim(std::string_view(d).substr(0, csstext::ReadDeclaration(d).NameAt));
        if (lead.empty()) List->Delete(i);
        else List->Put(i, lead);
    }
}

// Value as it may stand between quotes of the kind Quote: that quote is written as its character
// reference, so the value ends where the markup says and means the same. A quote is never a
// trail byte, so bytes serve here.
AnsiString InQuotes(std::string_view Value, char Quote)
{
    AnsiString out;
    out.reserve(Value.size());
    for (char c : Value) {
        if (c == Quote) out += Quote == '"' ? "&quot;" : "&#39;";
        else out += c;
    }
    return out;
}

// Whether an unquoted attribute value would end early or change the tag if written as Value.
bool NeedsQuotes(std::string_view Value)
{
    return Value.empty() || AnsiFindFirstOf(Value, " \t\r\n\"'=<>`") != std::string_view::npos;
}

}  // namespace

bool htmltext::AttributeValueEnd(std::string_view Text, std::string_view Name, size_t& End, bool& Quoted)
{
    const size_t n = Name.size();
    // What ends a value: the white space before the next attribute (a tag may go on over
    // several lines), or the end of the tag.
    auto endsAt = [&](size_t i) {
        if (i >= Text.size()) return false;
        const char c = Text[i];
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || Text.substr(i, 2) == "/>";
    };
    // Only this attribute's own opening quote, double or single, makes the value quoted; its
    // closing quote is the first one of the same kind after it that ends the value or the text.
    const char quote = StartsWith(Text, Name) && Text.size() > n ? Text[n] : '\0';
    Quoted = quote == '"' || quote == '\'';
    if (Quoted) {
        for (size_t i = n + 1; i < Text.size(); i += CharLen(Text, i))
            if (Text[i] == quote && (i + 1 == Text.size() || endsAt(i + 1))) {
                End = i;
                return true;
            }
        Quoted = false;
    }
    for (size_t i = std::min(n, Text.size()); i < Text.size(); i += CharLen(Text, i))
        if (endsAt(i)) {
            End = i;
            return true;
        }
    return false;
}

bool THtmlMethod::FindAttributeValueEnd(const AnsiString& Text, const AnsiString& Name, int& End, bool& Quoted)
{
    size_t end;
    if (!AttributeValueEnd(Text, Name, end, Quoted)) return false;
    End = static_cast<int>(end);
    return true;
}

AnsiString THtmlMethod::GetAttributeValue(const AnsiString& TagText, const AnsiString& Name)
{
    const TTagParts parts = ReadTagParts(TagText);
    const TTagAttribute* a = FindTagAttribute(TagText, parts, Name);
    if (!a || a->ValueAt == npos) return AnsiString();
    if (a->Quoted) return TagText.substr(a->ValueAt + 1, a->ValueEnd - a->ValueAt - 2);
    AnsiString value = TagText.substr(a->ValueAt, a->ValueEnd - a->ValueAt);
    // The opening quote of a value that never closes is no part of it.
    if (!value.empty() && (value[0] == '"' || value[0] == '\'')) value.erase(0, 1);
    return value;
}

AnsiString THtmlMethod::GetAttributeValueInEditor(TEditor* Editor, const AnsiString& Name, int Start, int Length)
{
    return GetAttributeValue(RangeText(Editor, Start, Length), Name);
}

// The attribute is found by its name as the tag is read, never inside another value, and is
// replaced where it stands: its name, "=" and value, with any white space around the "=".
void THtmlMethod::SetTagAttribute(TEditor* Editor, const AnsiString& Name, const AnsiString& Value, int Start,
                                  int Length)
{
    PushRecent(FAttributeLog.get(), Name + "," + Value, LogMax());
    const AnsiString tag = RangeText(Editor, Start, Length);
    const TTagParts parts = ReadTagParts(tag);
    const TTagAttribute* found = FindTagAttribute(tag, parts, Name);
    Editor->CleanSelection();
    const AnsiString written = FormatAttributeName(Name);
    // A name that ends with its "=" takes a quoted value; any other name stands alone.
    const size_t eq = Find(written, "=");
    const AnsiString attribute =
        eq != npos && eq + 1 == written.size() ? written + "\"" + InQuotes(Value, '"') + "\"" : written;
    if (found) {
        const size_t end = found->ValueAt != npos ? found->ValueEnd : found->NameEnd;
        editsel::SetSelStart(Editor, Start - 1 + static_cast<int>(found->NameAt));
        editsel::SetSelLength(Editor, static_cast<int>(end - found->NameAt));
        editsel::SetSelText(Editor, attribute);
    } else {
        editsel::SetSelStart(Editor, NewAttributeAt(tag, parts, Start, Length));
        editsel::SetSelText(Editor, " " + attribute);
    }
}

void THtmlMethod::SetInlineStyleProperty(TEditor* Editor, const AnsiString& Property, const AnsiString& Value,
                                         int Start, int Length)
{
    static const AnsiString style = "STYLE=";
    const AnsiString tag = RangeText(Editor, Start, Length);
    const TTagParts parts = ReadTagParts(tag);
    const TTagAttribute* found = FindTagAttribute(tag, parts, style);
    Editor->CleanSelection();
    const AnsiString added = FormatAttributeName(style) + "\"" + InQuotes(Property + ":" + Value + ";", '"') + "\"";
    if (found && found->ValueAt != npos) {
        // The value without its quotes; the new one stays inside the attribute's own quotes, and
        // an unquoted value that no longer could stand alone gets double quotes.
        const bool quoted = found->Quoted;
        const size_t at = found->ValueAt + (quoted ? 1 : 0), end = found->ValueEnd - (quoted ? 1 : 0);
        editsel::SetSelStart(Editor, Start - 1 + static_cast<int>(at));
        editsel::SetSelLength(Editor, static_cast<int>(end - at));
        const AnsiString declarations = SetDeclaration(Editor->SelText(), Property, Value);
        if (quoted) {
            editsel::SetSelText(Editor, InQuotes(declarations, tag[found->ValueAt]));
        } else if (!NeedsQuotes(declarations)) {
            editsel::SetSelText(Editor, declarations);
        } else {
            editsel::SetSelText(Editor, "\"" + InQuotes(declarations, '"') + "\"");
        }
    } else if (found) {
        // A bare name takes the value where it stands.
        editsel::SetSelStart(Editor, Start - 1 + static_cast<int>(found->NameAt));
        editsel::SetSelLength(Editor, static_cast<int>(found->NameEnd - found->NameAt));
        editsel::SetSelText(Editor, added);
    } else {
        editsel::SetSelStart(Editor, NewAttributeAt(tag, parts, Start, Length));
        editsel::SetSelText(Editor, " " + added);
    }
}

AnsiString THtmlMethod::SetDeclaration(const AnsiString& Text, const AnsiString& Property, const AnsiString& Value)
{
    AnsiString t = Trim(Text);
    if (!t.empty() && t.back() != ';') t += ';';
    TStringList list;
    SplitDeclarations(t, &list);
    const AnsiString declaration = Property + ":" + Value;
    // A property written twice takes effect, and shows, with its later declaration: that one is
    // rewritten, after the comments that lead it.
    int i = -1;
    AnsiString lead;
    if (Contains(AnsiUpperCase(t), AnsiUpperCase(Property))) {
        const AnsiString prefix = AnsiLowerCase(Property) + ":";
        for (int k = list.Count() - 1; k >= 0 && i < 0; --k) {
            const AnsiString d = Trim(list[k]);
            const size_t nameAt = csstext::ReadDeclaration(d).NameAt;
            if (!StartsWith(std::string_view(d).substr(nameAt), prefix)) continue;
            i = k;
            lead = d.substr(0, nameAt);
        }
    }
    if (i >= 0) list.Put(i, lead + declaration);
    else list.Add(declaration);
    AnsiString out;
    for (int k = 0; k < list.Count(); ++k)
        if (!Trim(list[k]).empty()) out += list[k] + ";";
    return out;
}

AnsiString THtmlMethod::LayoutRuleBody(TStrings* Declarations, const AnsiString& Line) const
{
    const int n = Declarations->Count();
    if (ReadSetting("STYLESHEET", "ModifyStyle", 1) == 0) {
        if (n == 0) return " ";
        AnsiString out;
        for (int i = 0; i < n; ++i) {
            if (i) out += ' ';
            out += Declarations->Get(i) + ";";
        }
        return out;
    }
    if (n == 0) return ReadSetting("STYLESHEET", "EmptySelector", 0) ? " " : "\r\n" + Line;
    if (n == 1 && ReadSetting("STYLESHEET", "OneLine", 0)) return Declarations->Get(0) + ";";
    AnsiString indent;
    if (ReadSetting("STYLESHEET", "IndentAttr", 1)) {
        // 0 to 3: one to four blanks; 4: a tab.
        const int type = ReadSetting("STYLESHEET", "IndentType", 0);
        if (type >= 0 && type <= 3) indent.assign(static_cast<size_t>(type) + 1, ' ');
        else if (type == 4) indent.assign(1, '\t');
    }
    AnsiString out;
    for (int i = 0; i < n; ++i) out += "\r\n" + Line + indent + Declarations->Get(i) + ";";
    return out + "\r\n" + Line;
}

void THtmlMethod::SetRuleProperty(TEditor* Editor, const AnsiString& Property, const AnsiString& Value, int Start,
                                  int Length)
{
    TStringList list;
    SplitDeclarations(SetDeclaration(RuleBody(Editor, Start, Length), Property, Value), &list);
    DropValueless(&list);
    // A rule inside another block (a media query) keeps its place in the block's indentation.
    const AnsiString body = LayoutRuleBody(&list, LineIndent(Editor, Start - 1));
    struct TFlag {
        bool& F;
        explicit TFlag(bool& f) : F(f) { F = true; }
        ~TFlag() { F = false; }
    };
    {
        TFlag updating(UpdatingRule);
        editsel::SetSelStart(Editor, Start);
        editsel::SetSelLength(Editor, Length - 2);
    }
    editsel::SetSelText(Editor, body);
}

AnsiString THtmlMethod::FormatDeclarationBlock(const AnsiString& Text)
{
    TStringList list;
    SplitTerminated(Text, &list);
    DropValueless(&list);
    return LayoutRuleBody(&list);
}

AnsiString THtmlMethod::NormalizeDeclarations(const AnsiString& Text)
{
    TStringList list;
    SplitTerminated(Text, &list);
    AnsiString out;
    for (int i = 0; i < list.Count(); ++i) {
        if (Trim(list[i]).empty()) continue;
        if (!out.empty()) out += ' ';
        out += list[i] + ";";
    }
    return out;
}

void THtmlMethod::SplitDeclarations(const AnsiString& Text, TStrings* List)
{
    TUpdateLock lock(List);
    List->Clear();
    // A ";" in a quoted string or a comment is the string's or the comment's own.
    size_t from = 0;
    for (csstext::TWalker w(Text); w.Next();) {
        if (w.Char() != ';') continue;
        List->Add(CleanDeclaration(std::string_view(Text).substr(from, w.At() - from)));
        from = w.At() + 1;
    }
    const AnsiString rest = CleanDeclaration(std::string_view(Text).substr(from));
    if (!rest.empty()) List->Add(rest);
}

int THtmlMethod::FindDeclaration(TStrings* List, const AnsiString& Prefix)
{
    for (int i = 0; i < List->Count(); ++i)
        if (StartsWith(Trim(List->Get(i)), Prefix)) return i;
    return -1;
}

AnsiString THtmlMethod::GetRulePropertyValue(TEditor* Editor, const AnsiString& Property, int Start, int Length)
{
    TStringList list;
    SplitDeclarations(RuleBody(Editor, Start, Length), &list);
    DropValueless(&list);
    AnsiString value;
    for (int i = 0; i < list.Count(); ++i) {
        const AnsiString d = list[i];
        const csstext::TDeclaration parts = csstext::ReadDeclaration(d);
        if (parts.Colon != npos && AnsiSameText(d.substr(parts.NameAt, parts.Colon - parts.NameAt), Property))
            value = d.substr(parts.Colon + 1);
    }
    return value;
}

bool htmltext::PropertyValueEnd(std::string_view Text, std::string_view Property, size_t& End)
{
    if (!Contains(Text, AnsiString(Property) + ":")) return false;
    const size_t end = AnsiFindFirstOf(Text, ";}");
    if (end == npos) return false;
    End = end;
    return true;
}

bool THtmlMethod::FindPropertyValueEnd(const AnsiString& Text, const AnsiString& Property, int& End)
{
    size_t end;
    if (!PropertyValueEnd(Text, Property, end)) return false;
    End = static_cast<int>(end) + 1;
    return true;
}

bool htmltext::TagEnd(std::string_view Text, std::string_view Element, size_t& End)
{
    if (!Contains(Text, AnsiString(Element) + " ")) return false;
    // A tag that is not closed before the next one begins is no tag.
    const size_t gt = TagDelimiter(Text, 0);
    if (gt == npos || Text[gt] == '<') return false;
    End = gt;
    return true;
}

bool THtmlMethod::FindTagEnd(const AnsiString& Text, const AnsiString& Element, int& End)
{
    size_t end;
    if (!TagEnd(Text, Element, end)) return false;
    End = static_cast<int>(end) + 1;
    return true;
}

void THtmlMethod::SplitText(const AnsiString& Text, const AnsiString& Delimiter, TStrings* List, bool TrimPieces)
{
    TUpdateLock lock(List);
    List->Clear();
    auto piece = [&](std::string_view s) { return TrimPieces ? Trim(s) : AnsiString(s); };
    size_t from = 0;
    for (size_t p; (p = Find(Text, Delimiter, from)) != npos; from = p + Delimiter.size())
        List->Add(piece(std::string_view(Text).substr(from, p - from)));
    List->Add(piece(std::string_view(Text).substr(from)));
}

int THtmlMethod::FirstPosition(int A, int B, int C)
{
    int result = 0;
    for (int v : {A, B, C})
        if (v != 0 && (result == 0 || v < result)) result = v;
    return result;
}
