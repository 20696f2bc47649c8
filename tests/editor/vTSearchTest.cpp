// Text search over Shift-JIS buffers: directions, options, character boundaries and buffer ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editor/vTSearch.h"
#include "vcl/Classes.h"

namespace {

// Down holds only sfrDown and Up holds no flags at all, so in these tests a search runs backward
// whenever sfrDown is absent from the set.
constexpr TSearchOptions Down{sfrDown};
constexpr TSearchOptions Up{};

// One row of the parameterised suite: the search runs over text from the position in `from`, and
// `hit` is read only when `found` is true, so rows that expect no match leave it empty.
struct SearchCase {
    const char* name;
    std::string text;
    std::string pattern;
    TSearchOptions options;
    // Start is the 0-based byte offset where the search begins, and Length is 0 in every row; for
    // instance, "say Hello" searched from 0 reports its hit at 4.
    TSearchInfo from;
    bool found;
    TSearchInfo hit;  // compared only when found
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& os, const SearchCase& c) { return os << c.name; }

// Searches in a heap block of exactly the text's size, so that the sanitizer sees any read past it.
bool Find(const std::string& text, TSearchInfo& info, const std::string& pattern, TSearchOptions o)
{
    // An empty text still gets a one-byte block so the pointer is valid, but the size passed below
    // stays 0, so that byte lies outside the searched range.
    std::unique_ptr<char[]> exact(new char[text.size() ? text.size() : 1]);
    std::memcpy(exact.get(), text.data(), text.size());
    // The copy has no terminating NUL, so the search has to stop by the given length and not by a
    // terminator.
    return SearchText(exact.get(), std::int32_t(text.size()), info, pattern, o);
}

void Check(const SearchCase& c)
{
    SCOPED_TRACE(c.name);
    // SearchText writes its result back into info, so the const row is copied first.
    TSearchInfo info = c.from;
    // ASSERT ends the case on a wrong found flag, so Start and Length are compared only when both
    // sides agree that there is a hit.
    ASSERT_EQ(Find(c.text, info, c.pattern, c.options), c.found);
    if (c.found) {
        EXPECT_EQ(info.Start, c.hit.Start);
        EXPECT_EQ(info.Length, c.hit.Length);
    }
}

// Two option sets are joined through their integer form by OR-ing their bits; for example, Down
// with {sfrMatchCase} gives a forward, case-sensitive search.
TSearchOptions With(TSearchOptions a, TSearchOptions b) { return TSearchOptions::FromInt(a.ToInt() | b.ToInt()); }

}  // namespace

// Passing the same info again continues from the previous result, so forward calls step through
// the hits at 0 and 3 and then fail; without sfrMatchCase the upper-case pattern matches the
// lower-case text.
TEST(SearchText, RepeatedSearchesWalkThroughTheHitsInBothDirections)
{
    TSearchInfo info{0, 0};
    ASSERT_TRUE(SearchText("abcabc", info, "ABC", Down));
    EXPECT_EQ(info.Start, 0);
    EXPECT_EQ(info.Length, 3);
    ASSERT_TRUE(SearchText("abcabc", info, "ABC", Down));
    EXPECT_EQ(info.Start, 3);
    EXPECT_FALSE(SearchText("abcabc", info, "ABC", Down));
    EXPECT_EQ(info.Start, 6);  // the first candidate behind the last hit

    // Backward, a hit must end at or before Start. From 6, the "abc" at 3..6 fits; from 5 it would
    // end at 6, so the one at 0 is found; from 2 neither hit fits.
    info = {6, 0};
    ASSERT_TRUE(SearchText("abcabc", info, "abc", Up));
    EXPECT_EQ(info.Start, 3);
    info = {5, 0};
    ASSERT_TRUE(SearchText("abcabc", info, "abc", Up));
    EXPECT_EQ(info.Start, 0);
    info = {2, 0};
    EXPECT_FALSE(SearchText("abcabc", info, "abc", Up));
}

// A Start of -1 or 7 lies outside the 6-byte text, and a Length of -1 is negative; each is refused
// without info being written.
TEST(SearchText, EmptyInputAndBadStartValuesLeaveInfoAlone)
{
    for (TSearchInfo bad : {TSearchInfo{-1, 0}, TSearchInfo{7, 0}, TSearchInfo{0, -1}}) {
        TSearchInfo info = bad;
        EXPECT_FALSE(SearchText("abcabc", info, "abc", Down));
        EXPECT_EQ(info.Start, bad.Start);
        EXPECT_EQ(info.Length, bad.Length);
    }
    // An empty pattern, an empty text and a null buffer of size 0 each return false, and Start
    // stays 0 through all three calls.
    TSearchInfo info{0, 0};
    EXPECT_FALSE(SearchText("abc", info, "", Down));
    EXPECT_FALSE(SearchText("", info, "a", Down));
    EXPECT_FALSE(SearchText(nullptr, 0, info, "a", Down));
    EXPECT_EQ(info.Start, 0);
}

// Each INSTANTIATE below feeds its rows through Check, so a row needs only its text, pattern,
// options, start and expected hit.
class SearchTextCases : public testing::TestWithParam<SearchCase> {};
// The Boundaries rows require a hit to start and end on character starts: "\\A" is not found in
// "ソA" because the backslash byte is ソ's second byte, and a forward start at 1 in "アAA" moves on
// to the next character at 2.
TEST_P(SearchTextCases, FindsWhatTheOptionsAllow) { Check(GetParam()); }

// Double-byte characters whose second byte is an ASCII character: ソ 0x83 0x5C, ア 0x83 0x41,
// 表 0x95 0x5C, ａ 0x82 0x81.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, SearchTextCases,
    testing::Values(
        SearchCase{"second byte and the byte after it", "ソA", "\\A", Down, {0, 0}, false, {}},
        SearchCase{"second byte, backward", "ソA", "\\A", Up, {3, 0}, false, {}},
        SearchCase{"second byte, width-insensitive", "表b", "\\B", With(Down, {sfrNoMatchZenkaku}),
                   {0, 0}, false, {}},
        SearchCase{"trail byte that folds like a letter", "アb", "ab", Down, {0, 0}, false, {}},
        SearchCase{"start on a second byte moves to the next character", "アAA", "A",
                   With(Down, {sfrMatchCase}), {1, 0}, true, {2, 1}},
        SearchCase{"backward start on a second byte moves to its first byte", "アA", "A",
                   With(Up, {sfrMatchCase}), {2, 0}, false, {}},
        SearchCase{"backward from the end", "アA", "A", With(Up, {sfrMatchCase}), {3, 0}, true, {2, 1}},
        SearchCase{"character after a run of lead-range bytes", "\x88\x9F\x88\x9F" "a\x88\x9F", "\x9F" "a",
                   Down, {0, 0}, false, {}},
        SearchCase{"start on a second byte inside a run of lead-range bytes", "亜亜亜亜", "亜", Down,
                   {3, 0}, true, {4, 2}},
        SearchCase{"double-byte pattern found after a run of lead-range bytes",
                   "\x88\x9F\x88\x9F\x88\x9F", "\x88\x9F\x88\x9F", Up, {6, 0}, true, {2, 4}}));

// Hits are counted in bytes. "ｂ"-style full-width letters take two bytes each, so "ａｂｃ" finding
// "ＡＢＣ" gives Length 6. A whole word needs a delimiter or a buffer end on both sides, and the
// kanji and half-width katakana rows show that those bytes count as word bytes.
INSTANTIATE_TEST_SUITE_P(
    CaseAndWords, SearchTextCases,
    testing::Values(
        SearchCase{"case ignored", "say Hello", "hELLO", Down, {0, 0}, true, {4, 5}},
        SearchCase{"case kept", "say Hello", "hello", With(Down, {sfrMatchCase}), {0, 0}, false, {}},
        SearchCase{"Greek capitals find small letters", "xαβγ", "ΑΒΓ", Down, {0, 0}, true, {1, 6}},
        SearchCase{"Cyrillic capitals find small letters", "абвяё", "АБВЯЁ", Down, {0, 0}, true, {0, 10}},
        SearchCase{"Roman numerals find the small ones", "\xEE\xEF\xEE\xF8", "\x87\x54\x87\x5D", Down,
                   {0, 0}, true, {0, 4}},
        SearchCase{"small letters in the pattern find capitals", "ＡＢＣ", "ａｂｃ", Down, {0, 0}, true, {0, 6}},
        SearchCase{"full-width case kept", "ＡＢＣ", "ａｂｃ", With(Down, {sfrMatchCase}), {0, 0}, false, {}},
        SearchCase{"whole word between blanks", "x ab cd", "ab", With(Down, {sfrWholeWord}), {0, 0}, true, {2, 2}},
        SearchCase{"whole word at both buffer ends", "ab", "ab", With(Down, {sfrWholeWord}), {0, 0}, true, {0, 2}},
        SearchCase{"whole word at the end, backward", "x ab", "ab", With(Up, {sfrWholeWord}), {4, 0}, true, {2, 2}},
        SearchCase{"word continues before", "xab", "ab", With(Down, {sfrWholeWord}), {0, 0}, false, {}},
        SearchCase{"word continues after", "abx", "ab", With(Down, {sfrWholeWord}), {0, 0}, false, {}},
        SearchCase{"word continues before, backward", "xab", "ab", With(Up, {sfrWholeWord}), {3, 0}, false, {}},
        SearchCase{"underscore ends a word", "ab_c", "ab", With(Down, {sfrWholeWord}), {0, 0}, true, {0, 2}},
        SearchCase{"later whole word after a partial one", "abx ab", "ab", With(Down, {sfrWholeWord}),
                   {0, 0}, true, {4, 2}},
        SearchCase{"kanji before is part of the word", "ソab", "ab", With(Down, {sfrWholeWord}), {0, 0}, false, {}},
        SearchCase{"kanji after is part of the word", "ab表", "ab", With(Down, {sfrWholeWord}), {0, 0}, false, {}},
        SearchCase{"half-width katakana are word bytes", "ｱab", "ab", With(Down, {sfrWholeWord}), {0, 0}, false, {}}));

// Skipped line ends and blanks are counted in the hit: "abc\r\ndef" matches "abcdef" with Length
// 8, the 6 pattern bytes plus CR and LF. The hit still starts and ends on pattern characters, as
// the Start 2 row and the whole-word row with Length 2 show.
INSTANTIATE_TEST_SUITE_P(
    LineEndsAndBlanks, SearchTextCases,
    testing::Values(
        SearchCase{"line end inside the hit", "abc\r\ndef", "abcdef", With(Down, {sfrIncludeCRLF}), {0, 0}, true, {0, 8}},
        SearchCase{"line end inside, backward", "abc\r\ndef", "abcdef", With(Up, {sfrIncludeCRLF}), {8, 0}, true, {0, 8}},
        SearchCase{"line end not allowed", "abc\r\ndef", "abcdef", Down, {0, 0}, false, {}},
        SearchCase{"line end before the first character", "\r\nabc", "abc", With(Down, {sfrIncludeCRLF}),
                   {0, 0}, true, {2, 3}},
        SearchCase{"blanks do not stand for line ends", "ab \ncd", "abcd", With(Down, {sfrIncludeCRLF}),
                   {0, 0}, false, {}},
        SearchCase{"full-width blank inside the hit", "ab　cd", "abcd", With(Down, {sfrIncludeSpace}), {0, 0}, true, {0, 6}},
        SearchCase{"full-width blank after the first character", "a　bc", "ab", With(Down, {sfrIncludeSpace}),
                   {0, 0}, true, {0, 4}},
        SearchCase{"tab and blank inside the hit", "ab\t cd", "abcd", With(Down, {sfrIncludeSpace}), {0, 0}, true, {0, 6}},
        SearchCase{"both kinds together", "ab \r\n\tcd", "abcd", With(Down, {sfrIncludeSpace, sfrIncludeCRLF}),
                   {0, 0}, true, {0, 8}},
        SearchCase{"blank in the pattern matches itself first", "a b", "a b", With(Down, {sfrIncludeSpace}),
                   {0, 0}, true, {0, 3}},
        SearchCase{"skipped bytes never end a hit", "ab cd", "ab", With(Down, {sfrIncludeSpace, sfrWholeWord}),
                   {0, 0}, true, {0, 2}},
        SearchCase{"width-insensitive across a line end", "ＡＢ\r\nｃ", "abc",
                   With(Down, {sfrIncludeCRLF, sfrNoMatchZenkaku}), {0, 0}, true, {0, 8}}));

// Wide lets half-width and full-width forms match each other; WideCase also keeps case, so only
// width is ignored.
const TSearchOptions Wide = With(Down, {sfrNoMatchZenkaku});
const TSearchOptions WideCase = With(Down, {sfrNoMatchZenkaku, sfrMatchCase});

// Hit lengths follow the text, not the pattern: "ﾊﾟﾝ" is 3 single bytes found by the 4-byte "パン".
// Backward from 2, the pair ｶﾞ is stepped over as one unit, so ゛ is not found; forward from 0, the
// mark at 1 matches by itself.
INSTANTIATE_TEST_SUITE_P(
    Widths, SearchTextCases,
    testing::Values(
        SearchCase{"half-width voiced pair finds full-width", "xガ", "ｶﾞ", Wide, {0, 0}, true, {1, 2}},
        SearchCase{"full-width finds half-width voiced pair", "xｶﾞy", "ガ", Wide, {0, 0}, true, {1, 2}},
        SearchCase{"semi-voiced pair", "ﾊﾟﾝ", "パン", WideCase, {0, 0}, true, {0, 3}},
        SearchCase{"vu", "ｳﾞ", "ヴ", WideCase, {0, 0}, true, {0, 2}},
        SearchCase{"plain letter does not find its voiced pair", "ｶﾞ", "カ", Wide, {0, 0}, false, {}},
        SearchCase{"unreal semi-voiced pair finds itself", "ｳﾟ", "ｳﾟ", Wide, {0, 0}, true, {0, 2}},
        SearchCase{"unreal semi-voiced pair is not the next letter", "ｶﾟ", "キ", Wide, {0, 0}, false, {}},
        SearchCase{"ASCII finds full-width", "ＡＢＣ", "ABC", WideCase, {0, 0}, true, {0, 6}},
        SearchCase{"full-width finds ASCII", "x ABC", "ＡＢＣ", WideCase, {0, 0}, true, {2, 3}},
        SearchCase{"small letters find small full-width", "ａｂｃ", "abc", Wide, {0, 0}, true, {0, 6}},
        SearchCase{"case kept across widths", "ＡＢＣ", "abc", WideCase, {0, 0}, false, {}},
        SearchCase{"small full-width pattern finds ASCII", "ABC", "ａｂｃ", Wide, {0, 0}, true, {0, 3}},
        SearchCase{"the chosen forms of quote and backslash", "”￥’", "\"\\'", WideCase, {0, 0}, true, {0, 6}},
        SearchCase{"half-width punctuation", "。「．」", "｡｢･｣", WideCase, {0, 0}, true, {0, 8}},
        SearchCase{"mixed widths backward", "ガｶﾞ", "ガ", With(Up, {sfrNoMatchZenkaku}), {4, 0}, true, {2, 2}},
        SearchCase{"backward start steps over a voiced pair", "ガｶﾞ", "ガ", With(Up, {sfrNoMatchZenkaku}),
                   {2, 0}, true, {0, 2}},
        SearchCase{"backward first candidate is the letter, not its mark", "ｶﾞ", "゛",
                   With(Up, {sfrNoMatchZenkaku}), {2, 0}, false, {}},
        SearchCase{"forward the mark alone is a character", "ｶﾞ", "゛", Wide, {0, 0}, true, {1, 1}},
        SearchCase{"without the option widths differ", "ＡＢＣ", "ABC", Down, {0, 0}, false, {}}));

// A lead byte at the very end has no second byte; nothing behind it may be read, in any mode.
TEST(SearchText, NeverReadsPastTheBuffer)
{
    // The text ends in a lead-range byte with no second byte after it.
    const std::string loneLead = "ab\x82";
    // The patterns include the lone lead byte itself, a full pair beginning with it, and patterns
    // whose last unit (a full-width blank or a CR) would need bytes beyond the text.
    const std::vector<std::string> patterns = {"\x82", "b\x82", "b", "ab", "\x82\x81", "ｂ", "ab　", "ab\r"};
    const std::vector<TSearchOptions> modes = {
        {}, {sfrMatchCase}, {sfrNoMatchZenkaku}, {sfrNoMatchZenkaku, sfrMatchCase},
        {sfrWholeWord, sfrIncludeSpace, sfrIncludeCRLF}, {sfrNoMatchZenkaku, sfrIncludeSpace, sfrWholeWord}};
    // Each of the four texts ends on a unit that could tempt a read past the end: a lone
    // lead-range byte, a half-width katakana that could take a following mark, or a CR that could
    // begin a line end.
    for (const std::string& text : {loneLead, std::string("ab\x81"), std::string("ｶ"), std::string("a\r")}) {
        for (const std::string& pattern : patterns) {
            for (const auto& mode : modes) {
                for (bool down : {true, false}) {
                    TSearchOptions o = mode;
                    // Forward passes add sfrDown to the copied mode and start at 0; backward
                    // passes start at the text's end.
                    if (down) o << sfrDown;
                    TSearchInfo info{down ? 0 : std::int32_t(text.size()), 0};
                    // Find's exact-size heap block lets the sanitizer catch any over-read; the
                    // check below only bounds a reported hit.
                    const bool found = Find(text, info, pattern, o);
                    if (found) {
                        // A hit may end on the last byte but not beyond it.
                        EXPECT_LE(info.Start + info.Length, std::int32_t(text.size()));
                    }
                }
            }
        }
    }
    // What the lone lead byte still allows: the characters before it are found, it is not.
    TSearchInfo info{0, 0};
    // The "b" at 1 is still found even though a lone lead byte follows it.
    EXPECT_TRUE(Find(loneLead, info, "b", Down));
    EXPECT_EQ(info.Start, 1);
    info = {0, 0};
    // The lone lead byte is not matched even by a pattern that is the same single byte.
    EXPECT_FALSE(Find(loneLead, info, "\x82", Down));
    info = {0, 0};
    EXPECT_FALSE(Find(loneLead, info, "ab", With(Down, {sfrWholeWord})));  // a lead byte is a word byte
    info = {0, 0};
    // The trailing 0x81 is neither skipped as a blank nor taken as "b", so "ab" is not found.
    EXPECT_FALSE(Find("a\x81", info, "ab", With(Down, {sfrIncludeSpace})));
}

// NUL is an ordinary byte: a text holding one stays searchable behind it.
TEST(SearchText, SearchesPastAnEmbeddedNul)
{
    // The explicit length of 5 keeps the NUL at index 2 in the text; built from the literal alone,
    // the string would stop at "ab".
    const std::string text("ab\0cd", 5);
    TSearchInfo info{0, 0};
    // The whole-word hit at 3 shows that the NUL before "cd" acts as a delimiter, matching
    // WordDelimiters[0] below.
    ASSERT_TRUE(SearchText(text, info, "cd", With(Down, {sfrWholeWord})));
    EXPECT_EQ(info.Start, 3);
}

// Any run of whole characters copied out of a text is found there in every mode, forward no later
// and backward no earlier than where it was copied from. This guards the quick pre-selection of
// candidates, which must never skip a real hit.
TEST(SearchText, FindsEveryCopiedPieceInEveryMode)
{
    // Each unit is a whole character or a group the search treats as one (CR LF, or a half-width
    // letter with its mark), so cutting at unit starts never splits a character.
    const std::vector<std::string> units = {"a", "B", "z", "_", " ", "\r\n", "\t", "ｶ", "ｶﾞ", "ﾊﾟ", "ｳﾟ", "ｱ",
                                            "ガ", "カ", "ア", "ソ", "表", "亜", "ａ", "Ａ", "α", "Α", "я", "　",
                                            "\x88\x9F", "\xEE\xEF", "<", "/", "0", "０"};
    // The fixed seed makes every round reproducible when one fails.
    std::mt19937 rng(1234);
    const std::vector<TSearchOptions> modes = {
        {}, {sfrMatchCase}, {sfrNoMatchZenkaku}, {sfrNoMatchZenkaku, sfrMatchCase},
        {sfrIncludeCRLF, sfrIncludeSpace}, {sfrNoMatchZenkaku, sfrIncludeSpace}};
    // Each of the 200 rounds builds a text of 1 to 40 random units and copies 1 to 4 consecutive
    // units as the pattern.
    for (int round = 0; round < 200; ++round) {
        std::vector<std::size_t> starts;
        std::string text;
        const int count = 1 + int(rng() % 40);
        for (int i = 0; i < count; ++i) {
            // starts[i] is the byte offset of unit i; the push after the loop adds the text's size
            // as starts[count], so starts[to] is valid even when to equals count.
            starts.push_back(text.size());
            text += units[rng() % units.size()];
        }
        starts.push_back(text.size());
        // from lies in 0..count-1 and to lies in from+1..from+4, capped at count, so the pattern
        // is never empty; for example, count 3, from 2 and an extra of 3 give to = min(6, 3) = 3,
        // the last unit.
        const std::size_t from = rng() % count;
        const std::size_t to = std::min<std::size_t>(from + 1 + rng() % 4, count);
        const std::string pattern = text.substr(starts[from], starts[to] - starts[from]);
        const int at = int(starts[from]);
        for (const auto& mode : modes) {
            SCOPED_TRACE(testing::Message() << "text '" << text << "' pattern '" << pattern << "'");
            TSearchInfo info{0, 0};
            // Loose modes can also match other case or width forms, so the forward hit only has to
            // be at or before the copy, and the backward hit at or after it.
            ASSERT_TRUE(Find(text, info, pattern, With(Down, mode)));
            EXPECT_LE(info.Start, at);
            info = {std::int32_t(text.size()), 0};
            ASSERT_TRUE(Find(text, info, pattern, With(Up, mode)));
            EXPECT_GE(info.Start, at);
        }
        // Kept case and width: the first hit is the first copy that starts on a character.
        TSearchInfo info{0, 0};
        ASSERT_TRUE(Find(text, info, pattern, With(Down, {sfrMatchCase})));
        // Only unit starts are tried, so a byte-level match that begins inside a character is not
        // counted; the copy's own start guarantees that some start is found.
        const auto first = std::find_if(starts.begin(), starts.end(), [&](std::size_t s) {
            return text.compare(s, pattern.size(), pattern) == 0;
        });
        EXPECT_EQ(info.Start, std::int32_t(*first));
        EXPECT_EQ(info.Length, std::int32_t(pattern.size()));
    }
}

// The table is indexed by unsigned byte value: digits, letters, the lead-range samples and the
// samples at 0xA6 and 0xDF are word bytes, while NUL, underscore, punctuation and 0x80, 0xA0,
// 0xA5, 0xFD and 0xFF are delimiters.
TEST(SearchText, WordDelimitersAreTheNonWordBytes)
{
    for (int c : {0x00, int('_'), int(' '), int('@'), int('['), int('`'), int('{'), 0x80, 0xA0, 0xA5, 0xFD, 0xFF}) EXPECT_TRUE(WordDelimiters[c]) << c;
    for (int c : {int('0'), int('9'), int('A'), int('z'), 0x81, 0x9F, 0xA6, 0xDF, 0xE0, 0xFC}) EXPECT_FALSE(WordDelimiters[c]) << c;
}

TEST(SearchStrings, SearchesLineByLineAndNeverAcrossLines)
{
    // Four lines: "abc", "xx abc", "ab" and "cdABC".
    TStringList lines;
    lines.SetText("abc\r\nxx abc\r\nab\r\ncdABC\r\n");
    TStringsSearchInfo info{0, 1, 0};
    ASSERT_TRUE(SearchStrings(&lines, info, "abc", Up));  // always forward
    EXPECT_EQ(info.Line, 1);
    EXPECT_EQ(info.Start, 3);
    EXPECT_EQ(info.Length, 3);

    // Moving Start past the hit is how a caller asks for the next one.
    info.Start += info.Length;
    ASSERT_TRUE(SearchStrings(&lines, info, "abc", TSearchOptions{sfrIncludeCRLF}));
    EXPECT_EQ(info.Line, 3);  // not "ab" + line end + "c" on line 2
    EXPECT_EQ(info.Start, 2);

    info = {3, 3, 0};
    EXPECT_FALSE(SearchStrings(&lines, info, "abc", TSearchOptions{sfrMatchCase}));
    EXPECT_EQ(info.Line, 3);
    EXPECT_EQ(info.Start, 3);
    // A negative line is refused.
    info = {-1, 0, 0};
    EXPECT_FALSE(SearchStrings(&lines, info, "abc", Down));
}
