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
    explicit TLineReader(std::string_view Text) : FText(Text) {}
    bool Next(std::string_view& Line)
    {
        if (FPos >= FText.size()) return false;
        size_t e = FText.find_first_of("\r\n", FPos);
        if (e == std::string_view::npos) {
            Line = FText.substr(FPos);
            FPos = FText.size();
            return true;
        }
        Line = FText.substr(FPos, e - FPos);
        FPos = e + 1;
        if (FText[e] == '\r' && FPos < FText.size() && FText[FPos] == '\n') ++FPos;
        return true;
    }

private:
    std::string_view FText;
    size_t FPos = 0;
};

// One body line made into a statement; false when nothing is left of it.
bool CleanLine(std::string_view Line, AnsiString& Out)
{
    size_t c = Line.find("//");
    if (c != std::string_view::npos && Line.find("://") == std::string_view::npos) Line = Line.substr(0, c);
    Out = Trim(Line);
    if (Out.empty()) return false;
    if (Out.front() == '"' && Out.back() == '"') {
        Out.pop_back();
        if (!Out.empty()) Out.erase(0, 1);
    }
    return true;
}

}  // namespace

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
        if (StartsWith(Trim(line), "};")) {
            ended = true;
            break;
        }
        body.push_back(line);
    }
    if (!ended) return false;
    for (size_t i = 0; i < body.size(); ++i) {
        if (StartsWith(Trim(body[i]), "{")) {
            body.erase(body.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    Out.clear();
    Out.reserve(body.size());
    AnsiString s;
    for (std::string_view l : body)
        if (CleanLine(l, s)) Out.push_back(s);
    return true;
}

namespace {

// 1-based position of the first Separator outside double quotes, 0 when none.
size_t FirstSeparatorOutsideQuotes(std::string_view Text, std::string_view Sep)
{
    size_t offset = 0;
    std::string_view rest = Text;
    for (;;) {
        size_t s = rest.find(Sep);
        if (s == std::string_view::npos) return 0;
        size_t q1 = rest.find('"');
        size_t q2 = q1 == std::string_view::npos ? q1 : rest.find('"', q1 + 1);
        if (q1 == std::string_view::npos || q2 == std::string_view::npos || q1 > s) return offset + s + 1;
        if (rest.substr(q1, q2 - q1).find(Sep) == std::string_view::npos) return offset + s + 1;
        offset += q2 + 1;
        rest = rest.substr(q2 + 1);
        if (rest.find(Sep) == std::string_view::npos) return 0;
    }
}

}  // namespace

void TKvsScript::SplitArguments(const AnsiString& Text, const AnsiString& Separator, std::vector<AnsiString>& Out)
{
    Out.clear();
    std::string_view rest = Text;
    if (!Separator.empty()) {
        for (size_t p = FirstSeparatorOutsideQuotes(rest, Separator); p != 0;
             p = FirstSeparatorOutsideQuotes(rest, Separator)) {
            AnsiString piece = Trim(rest.substr(0, p - 1));
            if (!piece.empty() && piece.front() == '"' && piece.back() == '"') {
                piece.pop_back();
                if (!piece.empty()) piece.erase(0, 1);
            } else if (piece.size() >= 3 && StartsWith(piece, "#\"") && piece.back() == '"') {
                piece.pop_back();
                piece.erase(1, 1);
            }
            Out.push_back(std::move(piece));
            rest = rest.substr(p - 1 + Separator.size());
        }
    }
    Out.push_back(StripQuotes(Trim(rest)));
}

AnsiString TKvsScript::StripQuotes(const AnsiString& Text)
{
    if (Text.empty() || Text.front() != '"' || Text.back() != '"') return Text;
    if (Text.size() == 1) return AnsiString();
    return Text.substr(1, Text.size() - 2);
}

AnsiString TKvsScript::TextInBrackets(const AnsiString& Text, const AnsiString& Open, const AnsiString& Close)
{
    size_t o = Text.find(Open);
    size_t c = Text.find(Close);
    if (o == AnsiString::npos || c == AnsiString::npos) return Text;
    size_t b = o + Open.size();
    return c > b ? Text.substr(b, c - b) : AnsiString();
}

int TKvsScript::PosOutsideBrackets(const AnsiString& Text, char Target, char Open, char Close)
{
    // Pairs the first opening bracket with the first closing bracket after it, one level at a
    // time: a pair before the target is dropped; a pair around it hides everything inside it.
    // Brackets are consumed in text order, so one pass with a cursor per kind does it.
    const size_t n = Text.size();
    auto next = [&](char c, size_t from) {
        size_t p = Text.find(c, from);
        return p == AnsiString::npos ? n : p;
    };
    size_t t = next(Target, 0);
    size_t o = next(Open, 0);
    size_t c = next(Close, 0);
    while (t < n && o < t) {
        if (c <= o) c = next(Close, o + 1);
        if (c >= n) break;
        if (c < t) {
            o = next(Open, o + 1);
        } else {
            t = next(Target, c + 1);
            o = next(Open, c + 1);
        }
        c = next(Close, c + 1);
    }
    return t < n ? static_cast<int>(t) + 1 : 0;
}

int TKvsScript::LastDotBeforeBracket(const AnsiString& Text)
{
    size_t b = Text.find('(');
    if (b == AnsiString::npos || b == 0) return 0;
    size_t d = Text.rfind('.', b - 1);
    return d == AnsiString::npos ? 0 : static_cast<int>(d) + 1;
}

AnsiString IntToText(long long Value) { return IntToStr(Value); }

AnsiString TKvsScript::ComponentPath(TObject* Object)
{
    auto* c = dynamic_cast<TComponent*>(Object);
    if (!c) return "NULL";
    AnsiString path = c->Name();
    for (TComponent* o = c->Owner(); o && !o->Name().empty(); o = o->Owner()) path = o->Name() + "." + path;
    return path;
}

TComponent* TKvsScript::FindComponentByPath(const AnsiString& Path)
{
    TComponent* cur = Application;
    std::string_view rest = Path;
    while (cur) {
        size_t d = rest.find('.');
        std::string_view name = rest.substr(0, d);
        if (name.empty()) return nullptr;
        cur = cur->FindComponent(AnsiString(name));
        if (d == std::string_view::npos) return cur;
        rest = rest.substr(d + 1);
    }
    return nullptr;
}
