// The layer's character-aware searching, against a model that works on whole characters.
#include <gtest/gtest.h>

#include <random>

#include "vcl/SysUtils.h"

namespace {

constexpr size_t npos = std::string_view::npos;

TEST(CharSearch, TrailBytesAreNeverFound)
{
    const std::string s = std::string("ソポマゼボ表ー＠") + "|a";
    EXPECT_EQ(AnsiFindChar(s, '|'), s.size() - 2);
    EXPECT_EQ(AnsiFindChar(s, '\\'), npos);
    EXPECT_EQ(AnsiFindChar(s, '}'), npos);
    EXPECT_EQ(AnsiFindFirstOf(s, "}]{[\\@"), npos);
    EXPECT_EQ(AnsiRFindChar("ソ", '\\'), npos);
    EXPECT_EQ(AnsiRFind("ポ|ポ", "|"), 2u);
    EXPECT_EQ(AnsiFindLastOf("a|ポ", "|"), 1u);
    EXPECT_TRUE(AnsiEndsWith("a.kvs", ".kvs"));
    EXPECT_FALSE(AnsiEndsWith("ポ", "|"));
    EXPECT_EQ(AnsiSplit("レポート|芸術|", '|'), (std::vector<AnsiString>{"レポート", "芸術", ""}));
    EXPECT_EQ(AnsiSplit("", '|'), (std::vector<AnsiString>{""}));
    EXPECT_EQ(AnsiReplace("ソ\\ソ", "\\", "/"), "ソ/ソ");
    EXPECT_EQ(AnsiReplace("aa", "a", "aa"), "aaaa");  // a replacement is not searched again
    EXPECT_EQ(AnsiReplace("ab", "", "x"), "ab");
    // A lead byte at the very end is a character of its own.
    EXPECT_EQ(AnsiCharLen("a\x83", 1), 1u);
    EXPECT_EQ(AnsiFindChar("\x83", '|'), npos);
}

// Reference model: the text as a list of characters; a match is a run of whole characters.
std::vector<std::string> Chars(const std::string& S)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < S.size();) {
        const size_t n = AnsiCharLen(S, i);
        out.push_back(S.substr(i, n));
        i += n;
    }
    return out;
}

std::vector<size_t> ModelMatches(const std::string& S, const std::string& Sub)
{
    std::vector<size_t> out;
    size_t offset = 0;
    for (const std::string& c : Chars(S)) {
        if (!Sub.empty() && S.compare(offset, Sub.size(), Sub) == 0) out.push_back(offset);
        offset += c.size();
    }
    return out;
}

TEST(CharSearch, AgreesWithACharacterModelOnRandomTexts)
{
    std::mt19937 rng(51);
    const std::vector<std::string> alphabet = {"a", "|", "\\", "}", "[", "@", "x", "ソ", "ポ", "マ", "ー", "表", "｜"};
    auto text = [&](size_t MaxLen) {
        std::string s;
        const size_t n = rng() % (MaxLen + 1);
        for (size_t i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
        return s;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::string s = text(12), sub = text(2);
        const auto m = ModelMatches(s, sub);
        SCOPED_TRACE(::testing::Message() << "S=" << s << " Sub=" << sub);
        EXPECT_EQ(AnsiFind(s, sub), m.empty() ? npos : m.front());
        EXPECT_EQ(AnsiRFind(s, sub), m.empty() ? npos : m.back());
        EXPECT_EQ(AnsiEndsWith(s, sub), sub.empty() || (!m.empty() && m.back() + sub.size() == s.size()));
        if (sub.size() == 1) {
            EXPECT_EQ(AnsiFindChar(s, sub[0]), m.empty() ? npos : m.front());
            EXPECT_EQ(AnsiRFindChar(s, sub[0]), m.empty() ? npos : m.back());
            // Split and join again give the text back, and no piece holds the separator.
            const auto pieces = AnsiSplit(s, sub[0]);
            EXPECT_EQ(pieces.size(), m.size() + 1);
            std::string joined;
            for (size_t i = 0; i < pieces.size(); ++i) {
                joined += (i ? sub : "") + pieces[i];
                EXPECT_EQ(AnsiFindChar(pieces[i], sub[0]), npos);
            }
            EXPECT_EQ(joined, s);
        }
        // Replacing by a marker that never occurs in the text replaces the model's matches, left
        // to right, without overlaps.
        const std::string replaced = AnsiReplace(s, sub, "#");
        size_t marks = 0, expected = 0, free = 0;
        for (char c : replaced) marks += c == '#';
        for (size_t at : m)
            if (at >= free) ++expected, free = at + sub.size();
        EXPECT_EQ(marks, expected);
        // Each character of the text is either kept whole or part of a replaced match.
        for (const std::string& c : Chars(replaced))
            if (c.size() == 2) {
                EXPECT_NE(std::find(alphabet.begin(), alphabet.end(), c), alphabet.end());
            }
    }
}

}  // namespace
