// Fuzz target: the tag searches and the tag letter case over any bytes: the re-casing changes
// letters only and the token split keeps every other byte, the searches in the editor's rows find what a
// search of the whole text finds, and a tag pair inserted around any selection changes no byte
// outside it.
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "editor/VEditor.h"
#include "fuzz/Fuzz.h"
#include "html/TagReference.h"
#include "html/Thtmlmethod.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace {

struct TTagScene {
    std::unique_ptr<TEditor> Editor;
    std::unique_ptr<THtmlMethod> Html;

    TTagScene()
    {
        EnsureFuzzApplication();
        Editor = MakeObject<TEditor>(nullptr);
        const AnsiString ini = "/tmp/kelvadore-fuzz-tag-" + std::to_string(::getpid()) + ".ini";
        TIniFile(ini).WriteInteger("HTML", "TagFormat", 2);
        THtmlMethod::THost host;
        host.SettingsFile = ini;
        Html = std::make_unique<THtmlMethod>(host);
    }
};

// Whether B differs from A only in the letter case of ASCII letters that are characters of their own.
bool OnlyCaseDiffers(const std::string& A, const std::string& B)
{
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size();) {
        const size_t n = tagref::CharLen(A, i);
        if (A.compare(i, n, B, i, n) != 0) {
            const unsigned char a = static_cast<unsigned char>(A[i]), b = static_cast<unsigned char>(B[i]);
            if (n != 1 || !std::isalpha(a) || std::tolower(a) != std::tolower(b)) return false;
        }
        i += n;
    }
    return true;
}

void CheckRecasing(const std::string& Text, int Format, bool Space, bool Join)
{
    // Re-casing changes letters and nothing else, gives what it gives whatever the letters were
    // before, and leaves its own result as it is; the comment blanks come once.
    const AnsiString out = THtmlMethod::ApplyTagFormat(Text, Join, {Format, false});
    FUZZ_CHECK(OnlyCaseDiffers(Text, out));
    if (Format < 0 || Format > 3) FUZZ_CHECK(out == Text);
    else FUZZ_CHECK(THtmlMethod::ApplyTagFormat(THtmlMethod::ApplyTagFormat(Text, Join, {(Format + 1) % 4, false}), Join, {Format, false}) == out);
    const AnsiString spaced = THtmlMethod::ApplyTagFormat(Text, Join, {Format, Space});
    FUZZ_CHECK(THtmlMethod::ApplyTagFormat(spaced, Join, {Format, Space}) == spaced);
    // Tokens stand in order, with nothing but white space between them.
    TStringList tokens;
    THtmlMethod::SplitTagTokens(Text, &tokens);
    size_t at = 0;
    for (int i = 0; i < tokens.Count(); ++i) {
        const std::string& t = tokens[i];
        FUZZ_CHECK(!t.empty());
        const size_t p = Text.find(t, at);
        FUZZ_CHECK(p != std::string::npos);
        for (size_t k = at; k < p; ++k) FUZZ_CHECK(tagref::IsBlank(Text[k]));
        at = p + t.size();
    }
    for (size_t k = at; k < Text.size(); ++k) FUZZ_CHECK(tagref::IsBlank(Text[k]));
}

void CheckSearches(TEditor& E, TFuzzInput& In)
{
    const std::string text = E.Lines()->GetTextStr();
    const int length = static_cast<int>(text.size());
    for (const char* name : {"BODY", "!DOCTYPE", "B", ""}) {
        const auto expected = tagref::FirstTag(text, name);
        int position = -1, size = 0;
        FUZZ_CHECK(THtmlMethod::FindFirstTag(&E, name, position, size) == (expected.first >= 0));
        if (expected.first >= 0) FUZZ_CHECK(position == expected.first && size == expected.second);
    }
    for (int k = 0; k < 4; ++k) {
        const int p = In.Below(length + 1);
        int es = -1, el = -1, as = -1, al = -1;
        const bool before = tagref::TagBefore(text, p, es, el);
        FUZZ_CHECK(THtmlMethod::FindTagAroundPosition(&E, p, as, al) == before);
        if (before) FUZZ_CHECK(as == es && al == el);
        static const char* const pairs[][2] = {{"<", ">"}, {"{", "}"}, {"\"", "\""}, {"|", "\\"}};
        const auto& pair = pairs[In.Below(4)];
        const tagref::TPairLook w = tagref::LookAround(text, p, pair[0], pair[1]);
        int start = -7, size = -7;
        bool inside = w.O != 0 && w.O >= w.K && w.E != 0 && (w.D == 0 || w.D >= w.E);
        int wantStart = p - w.B + w.O, wantSize = w.E + w.B - w.O + 1;
        // A tag's end is read past its quoted values.
        if (&pair == &pairs[0]) inside = tagref::TagAround(text, p, wantStart, wantSize);
        FUZZ_CHECK(THtmlMethod::FindEnclosingPairAt(&E, p, start, size, pair[0], pair[1]) == inside);
        if (inside) FUZZ_CHECK(start == wantStart && size == wantSize);
        else FUZZ_CHECK(start == -7 && size == -7);
        E.SetSelection(p, 0);
        const bool between = &pair == &pairs[0] ? inside : w.O != 0 && w.K < w.O && w.E != 0 && (w.D == 0 || w.E < w.D);
        if (E.SelStart() == p) FUZZ_CHECK(THtmlMethod::IsCaretBetween(&E, pair[0], pair[1]) == between);
    }
    TStringList list;
    list.SetText(text);
    const AnsiString listText = list.Text();
    int from = 1 + In.Below(static_cast<int>(listText.size()) + 1), start = 0, size = 0;
    for (int n = 0; n < 16 && THtmlMethod::FindTagFrom(&list, from, start, size); ++n) {
        FUZZ_CHECK(start >= from && size >= 2 && start + size - 1 <= static_cast<int>(listText.size()));
        FUZZ_CHECK(listText[static_cast<size_t>(start) - 1] == '<' && listText[static_cast<size_t>(start + size) - 2] == '>');
        from = start + size;
    }
}

// A pair around the selection: the text before and after it stays, the tags are the re-cased
// ones, the inner text is selected again.
void CheckInsertion(TTagScene& S, TFuzzInput& In, const std::string& Start, const std::string& End)
{
    TEditor& e = *S.Editor;
    const int length = static_cast<int>(e.Lines()->GetTextStr().size());
    const int from = In.Below(length + 1);
    e.SetSelection(from, In.Below(length - from + 1));
    const int selStart = e.SelStart(), selLength = e.SelLength();
    const AnsiString inner = e.SelText();
    const std::string before = e.Lines()->GetTextStr();
    const TStringList& log = *S.Html->InsertTagLog();
    const AnsiString newestBefore = log.Count() > 0 ? log.Get(0) : AnsiString();
    S.Html->InsertTagPair(&e, Start, End, inner, false);
    const THtmlMethod::TTagFormat format{2, true};
    const AnsiString start = THtmlMethod::ApplyTagFormat(Start, false, format);
    const AnsiString end = THtmlMethod::ApplyTagFormat(End, false, format);
    const std::string after = e.Lines()->GetTextStr();
    const size_t cut = static_cast<size_t>(selStart);
    const std::string expected = before.substr(0, cut) + start + inner + end + before.substr(cut + static_cast<size_t>(selLength));
    // A lone CR or LF of the inserted text is stored as a line end of its own: compare the lines.
    TStringList a, b;
    a.SetText(after);
    b.SetText(expected);
    FUZZ_CHECK(a.Text() == b.Text());
    // The inner text is selected again, unless a lone lead byte next to it took its first or
    // its last byte into a character: a selection never ends inside one.
    auto charStart = [&after](size_t At) {
        size_t i = 0;
        while (i < At) i += tagref::CharLen(after, i);
        return i == At;
    };
    const size_t innerAt = cut + start.size();
    if (after == expected && charStart(innerAt) && charStart(innerAt + inner.size()))
        FUZZ_CHECK(e.SelStart() == static_cast<int>(innerAt) && e.SelText() == inner);
    FUZZ_CHECK(log.Count() <= 10);
    // The pair is logged when its "|" is a character of its own (a start tag ending in a lone
    // lead byte would take it for a second byte), and then the entry splits back into the pair.
    const std::string entry = Start + "|" + End;
    size_t sep = 0;
    while (sep < Start.size()) sep += tagref::CharLen(entry, sep);
    if (sep == Start.size()) {
        FUZZ_CHECK(log.Get(0) == entry);
        AnsiString open, close;
        THtmlMethod::SplitTagLogEntry(log.Get(0), open, close);
        // A "|" of the end tag's own is where a later split would be.
        if (AnsiFindChar(End, '|') == std::string::npos) FUZZ_CHECK(open == Start && close == End);
    } else {
        FUZZ_CHECK(log.Count() > 0 ? log.Get(0) == newestBefore : newestBefore.empty());
    }
}

}  // namespace

void FuzzOne(const uint8_t* Data, size_t Size)
{
    static TTagScene* scene = new TTagScene();
    TFuzzInput in(Data, Size);
    const uint8_t flags = in.Byte();
    const int format = static_cast<int>(flags % 6) - 1;
    // Texts reach the editor as C strings in places: a NUL byte would end them early.
    auto text0 = [](std::string S) {
        std::replace(S.begin(), S.end(), '\0', '\x01');
        return S;
    };
    const std::string tagStart = text0(in.Bytes(in.Below(24)));
    const std::string tagEnd = text0(in.Bytes(in.Below(12)));
    const uint8_t picks = in.Byte();
    const std::string text = text0(in.Bytes(static_cast<size_t>(in.Below(4096))));
    CheckRecasing(text, format, flags & 8, flags & 16);
    CheckRecasing(tagStart, format, flags & 8, flags & 16);

    TEditor& e = *scene->Editor;
    e.SetWordWrap(false);
    e.WrapOption()->SetWrapByte(20 + (picks & 31));
    e.SetWordWrap(flags & 32);
    e.Lines()->SetTextStr(text);
    TFuzzInput positions(Data, Size);  // the same bytes again pick positions
    CheckSearches(e, positions);
    CheckInsertion(*scene, positions, tagStart, tagEnd);
}
