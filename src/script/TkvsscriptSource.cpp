// Script source handling: cutting block bodies out of script files, argument splitting, brackets, quotes and component paths.
#include "script/Tkvsscript.h"

#include <string_view>

#include "script/KvsText.h"
#include "vcl/Forms.h"

using kvs::StartsWith;
using kvs::Trim;

namespace {

// Walks the lines of a text (CR LF, LF or a lone CR end a line) without copying them.
class TLineReader {
public:
    // Holds only a view, so the characters of Text must outlive the reader.
    explicit TLineReader(std::string_view Text) : FText(Text) {}
    // Gives the next line without its line end and returns true, or returns false once the text is
    // used up. An empty text yields no line, and a final line end yields no empty line after it:
    // "a\r\nb\n" gives "a" then "b", while "a\n\nb" gives "a", "" and "b".
    bool Next(std::string_view& Line)
    {
        if (FPos >= FText.size()) return false;
        size_t e = FText.find_first_of("\r\n", FPos);
        // The last line has no end: hand back the rest and mark the text as used up.
        if (e == std::string_view::npos) {
            Line = FText.substr(FPos);
            FPos = FText.size();
            return true;
        }
        Line = FText.substr(FPos, e - FPos);
        // Step over the CR or LF that ended the line.
        FPos = e + 1;
        // A CR directly followed by LF is one line end; a lone CR, as in "a\rb", still ends the
        // line "a".
        if (FText[e] == '\r' && FPos < FText.size() && FText[FPos] == '\n') ++FPos;
        return true;
    }

private:
    std::string_view FText;
    // Offset of the first character not yet handed out.
    size_t FPos = 0;
};

// One body line made into a statement; false when nothing is left of it.
bool CleanLine(std::string_view Line, AnsiString& Out)
{
    // Everything from the first "//" on is a comment, unless the line holds "://" anywhere; then
    // the whole line is kept, comment included.
    size_t c = Line.find("//");
    if (c != std::string_view::npos && Line.find("://") == std::string_view::npos) Line = Line.substr(0, c);
    Out = Trim(Line);
    // Blank lines and comment-only lines give no statement.
    if (Out.empty()) return false;
    // One pair of enclosing quotes is removed. A line that is a single '"' has the same first and
    // last character, so it becomes an empty statement and true is still returned.
    if (Out.front() == '"' && Out.back() == '"') {
        Out.pop_back();
        if (!Out.empty()) Out.erase(0, 1);
    }
    return true;
}

}  // namespace

// False when the file is missing, cannot be read or has no such block; Out is then untouched.
bool TKvsScript::LoadBody(std::vector<AnsiString>& Out, const AnsiString& Header, const AnsiString& FilePath)
{
    if (!FileExists(FilePath)) return false;
    AnsiString text;
    try {
        text = ReadWholeFile(FilePath);
    } catch (const Exception&) {
        return false;  // an unreadable file has no blocks
    }
    return LoadBodyFromText(Out, Header, text);
}

// The block starts at the first line equal to Header as a whole, of equal length and matched by
// SameTextDbcs, so blanks around the header line stop it matching. It ends at the first later line
// whose trimmed text starts with "};". Without the header or the end, false is returned and Out
// keeps what it held.
bool TKvsScript::LoadBodyFromText(std::vector<AnsiString>& Out, const AnsiString& Header, const AnsiString& Text)
{
    TLineReader reader(Text);
    std::string_view line;
    bool found = false;
    while (reader.Next(line)) {
        if (line.size() == Header.size() && kvs::SameTextDbcs(line, Header)) {
            found = true;
            break;
        }
    }
    if (!found) return false;
    std::vector<std::string_view> body;
    bool ended = false;
    while (reader.Next(line)) {
        // Trimmed, so the end marker may be indented; anything after "};" on that line is dropped.
        if (StartsWith(Trim(line), "};")) {
            ended = true;
            break;
        }
        // Views into Text, which stays alive for the whole call.
        body.push_back(line);
    }
    if (!ended) return false;
    // Only the first line starting with "{" is dropped, wherever in the body it is, and with it
    // anything written after the brace on that line. Example: a body of "{", "a = 1 // set" and ""
    // yields the single statement "a = 1".
    for (size_t i = 0; i < body.size(); ++i) {
        if (StartsWith(Trim(body[i]), "{")) {
            body.erase(body.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // Out is cleared only now, once the block is known to be complete.
    Out.clear();
    Out.reserve(body.size());
    AnsiString s;
    for (std::string_view l : body)
        if (CleanLine(l, s)) Out.push_back(s);
    return true;
}

// Substituted text ------------------------------------------------------------------------------

bool TKvsScript::TScriptText::HasValue(size_t Pos, size_t Count) const
{
    // End of the range, clamped to the text without computing Pos + Count where that could pass
    // the end: with 10 characters, Pos 8 and a Count of 5 or npos give end 10; a Pos at or past
    // the end gives an empty range and false.
    const size_t end = Count >= FText.size() - std::min(Pos, FText.size()) ? FText.size() : Pos + Count;
    for (size_t i = Pos; i < end; ++i)
        if (FValue[i]) return true;
    return false;
}

// FText and FValue stay the same length, one flag per byte: false for text written in the script,
// true for substituted values.
void TKvsScript::TScriptText::AppendWritten(std::string_view S)
{
    FText.append(S);
    FValue.insert(FValue.end(), S.size(), false);
}

// Value bytes are invisible to Find, RFind, Trimmed and Unquoted, so quotes, separators or blanks
// inside a value never act as syntax.
void TKvsScript::TScriptText::AppendValue(std::string_view S)
{
    FText.append(S);
    FValue.insert(FValue.end(), S.size(), true);
}

// Flags travel with the bytes, so the joined text keeps which parts were values.
void TKvsScript::TScriptText::Append(const TScriptText& T)
{
    FText += T.FText;
    FValue.insert(FValue.end(), T.FValue.begin(), T.FValue.end());
}

// First written C at or after From, skipping hits inside values; npos when there is none.
size_t TKvsScript::TScriptText::Find(char C, size_t From) const
{
    for (size_t p = kvs::FindChar(FText, C, From); p != npos; p = kvs::FindChar(FText, C, p + 1))
        if (!FValue[p]) return p;
    return npos;
}

size_t TKvsScript::TScriptText::RFind(char C, size_t Before) const
{
    // A byte at or above 0x40 can be the second byte of a double-byte character, so the written
    // hits are found front to back with Find and the last one not past Before is kept; Before npos
    // means the whole text.
    if (static_cast<unsigned char>(C) >= 0x40) {
        size_t last = npos;
        for (size_t p = Find(C); p != npos && (Before == npos || p <= Before); p = Find(C, p + 1)) last = p;
        return last;
    }
    for (size_t p = FText.rfind(C, Before); p != npos; p = p == 0 ? npos : FText.rfind(C, p - 1))  // C below 0x40: bytes are right
        if (!FValue[p]) return p;
    return npos;
}

// A match counts only if none of its bytes came from a value.
size_t TKvsScript::TScriptText::Find(std::string_view S, size_t From) const
{
    for (size_t p = AnsiFind(FText, S, From); p != npos; p = AnsiFind(FText, S, p + 1)) {
        if (!HasValue(p, S.size())) return p;
        // Go on from the next character start after p.
        if (IsLeadByte(static_cast<unsigned char>(FText[p])) && p + 1 < FText.size()) ++p;
    }
    return npos;
}

// Pos is clamped to the end and Count to what is left, so any arguments give a valid, possibly
// empty, piece with its flags.
TKvsScript::TScriptText TKvsScript::TScriptText::Sub(size_t Pos, size_t Count) const
{
    TScriptText out;
    Pos = std::min(Pos, FText.size());
    Count = std::min(Count, FText.size() - Pos);
    out.FText = FText.substr(Pos, Count);
    out.FValue.assign(FValue.begin() + static_cast<std::ptrdiff_t>(Pos), FValue.begin() + static_cast<std::ptrdiff_t>(Pos + Count));
    return out;
}

TKvsScript::TScriptText TKvsScript::TScriptText::Trimmed() const
{
    // Blank means a written byte at or below space, control characters included; value bytes are
    // never trimmed, even when they are spaces.
    auto blank = [&](size_t i) { return !FValue[i] && static_cast<unsigned char>(FText[i]) <= ' '; };
    size_t b = 0, e = FText.size();
    while (b < e && blank(b)) ++b;
    while (e > b && blank(e - 1)) --e;
    return Sub(b, e - b);
}

TKvsScript::TScriptText TKvsScript::TScriptText::Unquoted() const
{
    const size_t n = FText.size();
    // Both quotes must be written ones; a text that is just one written '"' becomes empty, and
    // anything else comes back whole.
    if (n == 0 || FText[0] != '"' || FValue[0] || FText[n - 1] != '"' || FValue[n - 1]) return *this;
    return n == 1 ? TScriptText() : Sub(1, n - 2);
}

namespace {

// 1-based position of the first written Separator outside written double quotes, 0 when none.
size_t FirstSeparatorOutsideQuotes(const TKvsScript::TScriptText& Text, size_t From, std::string_view Sep)
{
    constexpr size_t npos = TKvsScript::TScriptText::npos;
    size_t at = From;
    // Each round takes the first separator s from at and the first written quote pair from at.
    // With no pair, or one opening after s, s is outside quotes; with s inside the pair, the
    // search goes on after its closing quote. Example with ",": in "\"a,b\",c" the first round
    // finds s 2 inside quotes 0 to 4, the second finds s 5 with no quote after it, so 6 is
    // returned.
    for (;;) {
        const size_t s = Text.Find(Sep, at);
        if (s == npos) return 0;
        const size_t q1 = Text.Find('"', at);
        const size_t q2 = q1 == npos ? q1 : Text.Find('"', q1 + 1);
        if (q1 == npos || q2 == npos || q1 > s) return s + 1;
        // This is s itself, since q1 lies before s; at or past the closing quote means s lies
        // after the pair.
        const size_t inside = Text.Find(Sep, q1);
        if (inside == npos || inside >= q2) return s + 1;
        at = q2 + 1;
        // No separator is left after the quoted part.
        if (Text.Find(Sep, at) == npos) return 0;
    }
}

// A piece of an argument list: trimmed, then one pair of enclosing quotes removed, or the
// quotes of the form #"text" (which keeps its "#").
AnsiString ArgumentPiece(const TKvsScript::TScriptText& Piece)
{
    const TKvsScript::TScriptText t = Piece.Trimmed();
    const AnsiString& s = t.Text();
    // Example: #"red" becomes #red; the '#', the quote after it and the final quote must all be
    // written.
    if (s.size() >= 3 && s[0] == '#' && s[1] == '"' && s.back() == '"' && !t.HasValue(0, 2) && !t.IsValue(s.size() - 1))
        return "#" + s.substr(2, s.size() - 3);
    return t.Unquoted().Text();
}

}  // namespace

// Splits Text at each Separator outside written double quotes, trimming and unquoting the pieces.
// An empty Separator, or none found, gives the whole text as one piece, and an empty text gives
// one empty string, so Out never stays empty. Example with ",": a, "b,c" gives "a" and "b,c".
void TKvsScript::SplitArguments(const TScriptText& Text, std::string_view Separator, std::vector<AnsiString>& Out)
{
    Out.clear();
    size_t from = 0;
    if (!Separator.empty()) {
        for (size_t p = FirstSeparatorOutsideQuotes(Text, from, Separator); p != 0;
             p = FirstSeparatorOutsideQuotes(Text, from, Separator)) {
            // p is 1-based, so the piece runs from from up to just before index p - 1.
            Out.push_back(ArgumentPiece(Text.Sub(from, p - 1 - from)));
            // Resume after the whole separator, which may be longer than one character.
            from = p - 1 + Separator.size();
        }
    }
    // The rest after the last separator.
    Out.push_back(Text.Sub(from).Trimmed().Unquoted().Text());
}

void TKvsScript::SplitArguments(const AnsiString& Text, const AnsiString& Separator, std::vector<AnsiString>& Out)
{
    SplitArguments(TScriptText(Text), Separator, Out);
}

// Ignores values and looks only at the first and last characters; a lone '"' gives an empty
// string.
AnsiString TKvsScript::StripQuotes(const AnsiString& Text)
{
    if (Text.empty() || Text.front() != '"' || Text.back() != '"') return Text;
    if (Text.size() == 1) return AnsiString();
    return Text.substr(1, Text.size() - 2);
}

// Both ends are searched from the start of Text, each on its own; Text comes back whole if either
// is missing, and empty if the first Close does not come after the first Open. Example: "f(a)"
// with "(" and ")" gives "a"; ")x(" gives an empty string.
AnsiString TKvsScript::TextInBrackets(const AnsiString& Text, const AnsiString& Open, const AnsiString& Close)
{
    size_t o = AnsiFind(Text, Open);
    size_t c = AnsiFind(Text, Close);
    if (o == AnsiString::npos || c == AnsiString::npos) return Text;
    size_t b = o + Open.size();
    return c > b ? Text.substr(b, c - b) : AnsiString();
}

namespace {

// Next(c, from) finds the next bracket or target; they are below 0x40, so never a trail byte.
template <class F>
int PosOutside(size_t n, F Next, char Target, char Open, char Close)
{
    // Pairs the first opening bracket with the first closing bracket after it, one level at a
    // time: a pair before the target is dropped; a pair around it hides everything inside it.
    // Brackets are consumed in text order, so one pass with a cursor per kind does it.
    auto next = [&](char c, size_t from) {
        size_t p = Next(c, from);
        // A miss becomes n, so the comparisons below treat not found as past every real position.
        return p == AnsiString::npos ? n : p;
    };
    size_t t = next(Target, 0);
    size_t o = next(Open, 0);
    size_t c = next(Close, 0);
    // Only a target with an opening bracket before it can be hidden; otherwise the current one
    // stands.
    while (t < n && o < t) {
        // A closing bracket pairs only with an opening one before it.
        if (c <= o) c = next(Close, o + 1);
        // An opening bracket before the target with no closing one after it ends the search, and
        // the current target is returned.
        if (c >= n) break;
        if (c < t) {
            o = next(Open, o + 1);
        } else {
            // The pair encloses the target, so the next target and the next opening bracket are
            // sought after the closing one.
            t = next(Target, c + 1);
            o = next(Open, c + 1);
        }
        c = next(Close, c + 1);
    }
    // Example with ',' in "(a,b),c": the pair 0 to 4 hides the comma at 2, so the next one, at 5,
    // gives 6.
    return t < n ? static_cast<int>(t) + 1 : 0;
}

}  // namespace

// Every bracket and target in Text counts.
int TKvsScript::PosOutsideBrackets(const AnsiString& Text, char Target, char Open, char Close)
{
    return PosOutside(Text.size(), [&](char c, size_t from) { return kvs::FindChar(Text, c, from); }, Target, Open, Close);
}

// Brackets and targets inside substituted values are ignored.
int TKvsScript::PosOutsideBrackets(const TScriptText& Text, char Target, char Open, char Close)
{
    return PosOutside(Text.size(), [&](char c, size_t from) { return Text.Find(c, from); }, Target, Open, Close);
}

int TKvsScript::LastDotBeforeBracket(const AnsiString& Text) { return LastDotBeforeBracket(TScriptText(Text)); }

// 1-based position of the last written '.' before the first written '('; 0 when there is no '(',
// it is the first character, or no dot comes before it. Example: "Form1.Edit1.SetText(a.b)" gives
// 12, the dot before SetText, not the one inside the brackets.
int TKvsScript::LastDotBeforeBracket(const TScriptText& Text)
{
    const size_t b = Text.Find('(');
    if (b == AnsiString::npos || b == 0) return 0;
    const size_t d = Text.RFind('.', b - 1);
    return d == AnsiString::npos ? 0 : static_cast<int>(d) + 1;
}

AnsiString IntToText(long long Value) { return IntToStr(Value); }

// Dotted names from the component up through its owners, stopping at the first owner that has an
// empty name or at no owner; a null or a non-component gives "NULL". Example: Edit1 owned by
// Form1, itself owned by an unnamed owner, gives "Form1.Edit1".
AnsiString TKvsScript::ComponentPath(TObject* Object)
{
    auto* c = dynamic_cast<TComponent*>(Object);
    if (!c) return "NULL";
    AnsiString path = c->Name();
    for (TComponent* o = c->Owner(); o && !o->Name().empty(); o = o->Owner()) path = o->Name() + "." + path;
    return path;
}

// Resolves each dot-separated name with FindComponent, starting at Application, so a path from
// ComponentPath resolves only when its first name is owned directly by Application. An empty path
// or an empty name, as in "Form1..Edit1", gives null, as does any name not found.
TComponent* TKvsScript::FindComponentByPath(const AnsiString& Path)
{
    TComponent* cur = Application;
    std::string_view rest = Path;
    while (cur) {
        size_t d = rest.find('.');
        std::string_view name = rest.substr(0, d);
        if (name.empty()) return nullptr;
        cur = cur->FindComponent(AnsiString(name));
        // Last name reached; the result may itself be null.
        if (d == std::string_view::npos) return cur;
        rest = rest.substr(d + 1);
    }
    return nullptr;
}
