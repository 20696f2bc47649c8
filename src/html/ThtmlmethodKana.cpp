// Width and kana conversion over our own code page 932 tables, character references, and the selection conversions.
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "editor/VEditor.h"
#include "html/EditorSelection.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

using namespace htmltext;

namespace {

// Full-width forms of ASCII 0x20 to 0x7E. The Japanese locale writes the quote marks as the
// typographic closing quotes, the backslash as the yen sign and the tilde as the wave dash.
constexpr uint16_t FullAscii[95] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166,  // space ! " # $ % & '
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E,  // ( ) * + , - . /
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,  // 0 - 7
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148,  // 8 9 : ; < = > ?
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266,  // @ A - G
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,  // H - O
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,  // P - W
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151,  // X Y Z [ \ ] ^ _
    0x814D, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,  // ` a - g
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F,  // h - o
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,  // p - w
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8160,          // x y z { | } ~
};

// Full-width forms of the half-width katakana and marks 0xA1 to 0xDF.
constexpr uint16_t FullKana[63] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342,  // 。「」、・ヲァィ
    0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362, 0x815B,  // ゥェォャュョッー
    0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E,  // アイウエオカキク
    0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E,  // ケコサシスセソタ
    0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C,  // チツテトナニヌネ
    0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E,  // ノハヒフヘホマミ
    0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A,  // ムメモヤユヨラリ
    0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,          // ルレロワン゛゜
};

constexpr unsigned char Voiced = 0xDE, SemiVoiced = 0xDF;

// The voiced (dakuten) and semi-voiced (handakuten) full-width forms of a half-width katakana;
// 0 where there is none.
uint16_t VoicedForm(unsigned char Kana, unsigned char Mark)
{
    if (Mark == Voiced) {
        if (Kana == 0xB3) return 0x8394;                                              // ヴ
        if ((Kana >= 0xB6 && Kana <= 0xC4) || (Kana >= 0xCA && Kana <= 0xCE)) return FullKana[Kana - 0xA1] + 1;
    }
    if (Mark == SemiVoiced && Kana >= 0xCA && Kana <= 0xCE) return FullKana[Kana - 0xA1] + 2;  // パ行
    return 0;
}

// Katakana ァ to ン in code order (0x837F is no character) against hiragana ぁ to ん, which
// run without a gap from 0x829F; and the iteration marks ヽヾ against ゝゞ.
constexpr int KanaCount = 83;
uint16_t KatakanaAt(int I) { return static_cast<uint16_t>(0x8340 + I + (I >= 63 ? 1 : 0)); }
uint16_t HiraganaAt(int I) { return static_cast<uint16_t>(0x829F + I); }

struct TWidthKanaTables {
    std::unordered_map<uint16_t, AnsiString> Half;  // double-byte character -> half-width text
    std::unordered_map<uint16_t, uint16_t> ToHiragana, ToKatakana;

    TWidthKanaTables()
    {
        for (int c = 0x20; c <= 0x7E; ++c) Half[FullAscii[c - 0x20]] = AnsiString(1, static_cast<char>(c));
        // The compatibility forms of the quote marks and the backslash narrow as well.
        for (uint16_t code : {0xFA57, 0xEEFC}) Half[code] = AnsiString(1, '"');
        for (uint16_t code : {0xFA56, 0xEEFB}) Half[code] = AnsiString(1, '\'');
        Half[0x815F] = AnsiString(1, '\\');
        for (int k = 0xA1; k <= 0xDF; ++k) {
            const char kana = static_cast<char>(k);
            Half[FullKana[k - 0xA1]] = AnsiString(1, kana);
            for (unsigned char mark : {Voiced, SemiVoiced})
                if (const uint16_t v = VoicedForm(static_cast<unsigned char>(k), mark))
                    Half[v] = AnsiString{kana, static_cast<char>(mark)};
        }
        for (int i = 0; i < KanaCount; ++i) {
            ToHiragana[KatakanaAt(i)] = HiraganaAt(i);
            ToKatakana[HiraganaAt(i)] = KatakanaAt(i);
        }
        for (int i = 0; i < 2; ++i) {
            ToHiragana[static_cast<uint16_t>(0x8152 + i)] = static_cast<uint16_t>(0x8154 + i);
            ToKatakana[static_cast<uint16_t>(0x8154 + i)] = static_cast<uint16_t>(0x8152 + i);
        }
    }
};

const TWidthKanaTables& Tables()
{
    static const TWidthKanaTables tables;
    return tables;
}

void PutCode(AnsiString& Out, uint16_t Code)
{
    Out += static_cast<char>(Code >> 8);
    Out += static_cast<char>(Code & 0xFF);
}

// Walks Text by characters: Map(code, out) is given each double-byte character and returns
// whether it wrote it; every other byte is copied unless Single(index, out) consumed it
// (returning the bytes it took).
template <class DoubleFn, class SingleFn>
AnsiString MapChars(const AnsiString& Text, DoubleFn Map, SingleFn Single)
{
    AnsiString out;
    out.reserve(Text.size());
    for (size_t i = 0; i < Text.size();) {
        if (CharLen(Text, i) == 2) {
            const uint16_t code = static_cast<uint16_t>(static_cast<unsigned char>(Text[i]) << 8 |
                                                        static_cast<unsigned char>(Text[i + 1]));
            if (!Map(code, out)) out.append(Text, i, 2);
            i += 2;
            continue;
        }
        const size_t taken = Single(i, out);
        if (taken == 0) out += Text[i];
        i += taken ? taken : 1;
    }
    return out;
}

auto NoSingle = [](size_t, AnsiString&) { return size_t(0); };

AnsiString MapDouble(const AnsiString& Text, const std::unordered_map<uint16_t, uint16_t>& Map)
{
    return MapChars(
        Text,
        [&](uint16_t code, AnsiString& out) {
            const auto it = Map.find(code);
            if (it == Map.end()) return false;
            PutCode(out, it->second);
            return true;
        },
        NoSingle);
}

}  // namespace

AnsiString THtmlMethod::ToFullWidth(const AnsiString& Text)
{
    return MapChars(
        Text, [](uint16_t, AnsiString&) { return false; },
        [&](size_t i, AnsiString& out) -> size_t {
            const unsigned char c = static_cast<unsigned char>(Text[i]);
            if (c >= 0x20 && c <= 0x7E) {
                PutCode(out, FullAscii[c - 0x20]);
                return 1;
            }
            if (c < 0xA1 || c > 0xDF) return 0;
            // A half-width kana and the voiced mark after it become one character.
            if (i + 1 < Text.size())
                if (const uint16_t v = VoicedForm(c, static_cast<unsigned char>(Text[i + 1]))) {
                    PutCode(out, v);
                    return 2;
                }
            PutCode(out, FullKana[c - 0xA1]);
            return 1;
        });
}

AnsiString THtmlMethod::ToHalfWidth(const AnsiString& Text)
{
    const auto& half = Tables().Half;
    return MapChars(
        Text,
        [&](uint16_t code, AnsiString& out) {
            const auto it = half.find(code);
            if (it == half.end()) return false;
            out += it->second;
            return true;
        },
        NoSingle);
}

AnsiString THtmlMethod::ToHiragana(const AnsiString& Text) { return MapDouble(Text, Tables().ToHiragana); }

AnsiString THtmlMethod::ToKatakana(const AnsiString& Text) { return MapDouble(Text, Tables().ToKatakana); }

// Character references ------------------------------------------------------------------------

std::vector<std::pair<AnsiString, AnsiString>> THtmlMethod::ReadSpecialWords()
{
    TStringList rows;
    ReadSettingList("SPECIALWORDLIST", &rows);
    std::vector<std::pair<AnsiString, AnsiString>> words;
    for (int i = 0; i < rows.Count(); ++i) {
        AnsiString name, reference, character;
        SplitSpecialWord(rows[i], name, reference, character);
        if (!character.empty()) words.emplace_back(character, reference);
    }
    return words;
}

void THtmlMethod::SplitSpecialWord(const AnsiString& Row, AnsiString& Name, AnsiString& Reference,
                                   AnsiString& Character)
{
    Name.clear();
    Reference.clear();
    Character.clear();
    const size_t first = htmltext::Find(Row, ",");
    if (first == AnsiString::npos) {
        Name = Row;
        return;
    }
    Name = Row.substr(0, first);
    const size_t second = htmltext::Find(Row, ",", first + 1);
    if (second == AnsiString::npos) {
        Reference = Row.substr(first + 1);
        return;
    }
    Reference = Row.substr(first + 1, second - first - 1);
    const size_t last = Row.rfind(',');
    Character = last > second ? Row.substr(second + 1, last - second - 1) : Row.substr(second + 1);
}

namespace {

// One pass over Text from left to right: at each character start, the first text of the row that
// matches there (the longest one, the earlier row among equally long ones) is replaced by the
// row's second text, and the pass goes on after it. What a row inserts is never read again, so
// no text is converted twice and a round trip gives the text back.
AnsiString ReplaceWords(const AnsiString& Text, const std::vector<std::pair<AnsiString, AnsiString>>& Pairs)
{
    // The rows by the first byte of their first text, in list order; an empty text matches nothing.
    std::vector<const std::pair<AnsiString, AnsiString>*> byFirst[256];
    for (const auto& p : Pairs)
        if (!p.first.empty()) byFirst[static_cast<unsigned char>(p.first[0])].push_back(&p);
    AnsiString out;
    out.reserve(Text.size());
    for (size_t i = 0; i < Text.size();) {
        const std::pair<AnsiString, AnsiString>* found = nullptr;
        for (const auto* p : byFirst[static_cast<unsigned char>(Text[i])])
            if ((!found || p->first.size() > found->first.size()) && Text.compare(i, p->first.size(), p->first) == 0)
                found = p;
        if (found) {
            out += found->second;
            i += found->first.size();
            continue;
        }
        const size_t n = CharLen(Text, i);
        out.append(Text, i, n);
        i += n;
    }
    return out;
}

}  // namespace

AnsiString THtmlMethod::EncodeSpecialWords(const AnsiString& Text) { return ReplaceWords(Text, ReadSpecialWords()); }

AnsiString THtmlMethod::DecodeSpecialWords(const AnsiString& Text)
{
    auto words = ReadSpecialWords();
    for (auto& w : words) std::swap(w.first, w.second);
    return ReplaceWords(Text, words);
}

// Selection conversions -----------------------------------------------------------------------

void THtmlMethod::ConvertSelection(TEditor* Editor, TSelectionConversion Conversion)
{
    if (Editor->SelLength() == 0 || Editor->ReadOnly()) return;
    const int start = Editor->SelStart();
    const AnsiString text = Editor->SelText();
    AnsiString converted;
    switch (Conversion) {
    case scUpperCase: converted = AnsiUpperCase(text); break;
    case scLowerCase: converted = AnsiLowerCase(text); break;
    case scSpecialWords: converted = EncodeSpecialWords(text); break;
    case scNormalWords: converted = DecodeSpecialWords(text); break;
    case scHalfWidth: converted = ToHalfWidth(text); break;
    case scFullWidth: converted = ToFullWidth(text); break;
    case scKatakana: converted = ToKatakana(text); break;
    case scHiragana: converted = ToHiragana(text); break;
    }
    editsel::SetSelText(Editor, converted);
    editsel::SetSelStart(Editor, start);
    editsel::SetSelLength(Editor, static_cast<int>(converted.size()));
}
