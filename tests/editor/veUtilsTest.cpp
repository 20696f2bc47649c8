// Double-byte helpers, line-range moves and cursor names of the editor's utility unit.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "editor/veUtils.h"
#include "vcl/Classes.h"

namespace {

// "a", あ (0x82 0xA0), "b"
const AnsiString kAaB = "a\x82\xA0"
                        "b";

// Lead-byte ranges for the reference walk. Second bytes can fall in these ranges too, so this test
// is meaningful only for a byte at a character start.
bool IsLead(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 0x81 && u <= 0x9F) || (u >= 0xE0 && u <= 0xFC);
}

// Reference walk from the start: 0 single byte, 1 first byte of a pair, 2 second byte.
std::vector<int> Kinds(const AnsiString& s)
{
    // The walk must go left to right because a byte's kind depends on everything before it: in
    // "ゃゃ" the 0xE1 at index 1 is a second byte, even though it is also in the lead range.
    std::vector<int> k(s.size(), 0);
    for (size_t i = 0; i < s.size(); ++i) {
        // A lead byte with nothing after it keeps kind 0.
        if (IsLead(s[i]) && i + 1 < s.size()) {
            k[i] = 1;
            // ++i skips the second byte so that it is never taken as a lead itself.
            k[++i] = 2;
        }
    }
    return k;
}

// Every string up to length 5 over bytes that matter to the walk: ASCII, a lead byte, a second
// byte that is also in the lead range (as in ゃ 0x82 0xE1) and one that is an ASCII letter (ア 0x83 0x41).
std::vector<AnsiString> AllShortStrings()
{
    // Four bytes over lengths 0 to 5 give 1+4+16+64+256+1024 = 1365 strings.
    const char alphabet[] = {'a', '\x82', '\xE1', 'A'};
    std::vector<AnsiString> out{""};
    // Each pass extends every string made in the previous pass (out[from..to)) by each byte, and
    // the loop stops once the newest string has length 5.
    for (size_t from = 0; out.back().size() < 5;) {
        const size_t to = out.size();
        for (size_t i = from; i < to; ++i)
            for (char c : alphabet) out.push_back(out[i] + c);
        from = to;
    }
    return out;
}

// Positions are 1-based, so i = 1 means s[0]; the loop also tries -1, 0 and n+1, where both
// helpers must report false.
TEST(VeUtils, DoubleBytePositionsAgreeWithAWalkFromTheStart)
{
    for (const AnsiString& s : AllShortStrings()) {
        const auto kinds = Kinds(s);
        for (int i = -1; i <= static_cast<int>(s.size()) + 1; ++i) {
            const bool inside = i >= 1 && i <= static_cast<int>(s.size());
            const int kind = inside ? kinds[static_cast<size_t>(i - 1)] : 0;
            // A lone lead byte at the end is a character starting with a lead byte too.
            const bool first = inside && kind != 2 && IsLead(s[static_cast<size_t>(i - 1)]);
            EXPECT_EQ(IsDBCS1(s, i), first) << testing::PrintToString(s) << " at " << i;
            EXPECT_EQ(IsDBCS2(s, i), kind == 2) << testing::PrintToString(s) << " at " << i;
        }
    }
    // Bytes are 82 E1 82 E1 at positions 1 to 4: position 3 starts the second ゃ because the E1 at
    // 2 was consumed as a second byte, so IsDBCS1 is false at 2.
    const AnsiString kana = "ゃゃ";  // second bytes 0xE1 are in the lead range
    EXPECT_TRUE(IsDBCS1(kana, 3));
    EXPECT_TRUE(IsDBCS2(kana, 4));
    EXPECT_FALSE(IsDBCS1(kana, 2));
    // IndexChar is 1-based and returns NUL outside 1..length; position 2 is the 0x82 lead byte of
    // あ.
    EXPECT_EQ(IndexChar(kAaB, 2), '\x82');
    EXPECT_EQ(IndexChar(kAaB, 0), '\0');
    EXPECT_EQ(IndexChar(kAaB, 5), '\0');
}

// The rows show how the three functions treat an edge that cuts a character: Plain moves both
// edges inward, E moves only the end outward, and W moves both edges outward.
enum class Variant { Plain, E, W };

// index and count are passed by reference because each function writes back the range it actually
// used.
AnsiString Copy(Variant v, const AnsiString& s, int& index, int& count)
{
    switch (v) {
    case Variant::Plain: return AnsiCopy(s, index, count);
    case Variant::E: return AnsiCopyE(s, index, count);
    case Variant::W: return AnsiCopyW(s, index, count);
    }
    return {};
}

// Returns the count the delete function reports, which is then compared with the count Copy
// settled on.
int Delete(Variant v, AnsiString& s, int index, int count)
{
    switch (v) {
    case Variant::Plain: return AnsiDelete(s, index, count);
    case Variant::E: return AnsiDeleteE(s, index, count);
    case Variant::W: return AnsiDeleteW(s, index, count);
    }
    return 0;
}

TEST(VeUtils, CopyAndDeleteMoveEdgesThatCutACharacter)
{
    struct Case {
        Variant v;
        AnsiString s;
        int index, count;
        AnsiString want;
        int wantIndex, wantCount;
    };
    // Each row gives the 1-based index and count, then the expected text and written-back range.
    // For example, W at 3,2 on "a あ b" moves the start back to あ's lead byte at 2, giving 2..4
    // with count 3.
    const Case cases[] = {
        {Variant::Plain, kAaB, 2, 2, "\x82\xA0", 2, 2},  // no edge cuts the character
        {Variant::Plain, kAaB, 3, 2, "b", 4, 1},
        {Variant::E, kAaB, 3, 2, "b", 4, 1},
        {Variant::W, kAaB, 3, 2, "\x82\xA0" "b", 2, 3},
        {Variant::Plain, kAaB, 1, 2, "a", 1, 1},
        {Variant::E, kAaB, 1, 2, "a\x82\xA0", 1, 3},
        {Variant::W, kAaB, 1, 2, "a\x82\xA0", 1, 3},
        {Variant::Plain, kAaB, 3, 1, "", 4, 0},  // only the second byte: nothing whole remains
        {Variant::W, kAaB, 3, 1, "\x82\xA0", 2, 2},
        {Variant::Plain, kAaB, 0, 4, "a\x82\xA0", 1, 3},  // clipped at the start
        {Variant::Plain, kAaB, 2, INT_MAX, "\x82\xA0" "b", 2, 3},  // clipped at the end, no overflow
        {Variant::Plain, kAaB, -3, 2, "", -3, 0},  // wholly before
        {Variant::W, kAaB, 5, 3, "", 5, 0},  // wholly after
        {Variant::W, kAaB, 3, 0, "", 3, 0},  // empty range: no character is pulled in
        {Variant::E, "a\x82", 1, 2, "a\x82", 1, 2},  // a lone lead byte at the end is whole
        {Variant::E, "a\x82", 2, 1, "\x82", 2, 1},
        {Variant::Plain, "ゃゃ", 2, 2, "", 3, 0},  // second bytes in the lead range
        {Variant::W, "ゃゃ", 2, 2, "ゃゃ", 1, 4},
    };
    for (const auto& c : cases) {
        // Fresh copies are needed because Copy writes back into them.
        int index = c.index, count = c.count;
        const std::string where = testing::PrintToString(c.s) + " " + std::to_string(static_cast<int>(c.v)) + " " +
                                  std::to_string(c.index) + "," + std::to_string(c.count);
        EXPECT_EQ(Copy(c.v, c.s, index, count), c.want) << where;
        EXPECT_EQ(index, c.wantIndex) << where;
        EXPECT_EQ(count, c.wantCount) << where;

        AnsiString s = c.s;
        // Deleting with the same request must remove exactly the range that Copy settled on.
        EXPECT_EQ(Delete(c.v, s, c.index, c.count), c.wantCount) << where;
        AnsiString rest = c.s;
        // erase is 0-based, hence wantIndex - 1; rows with no whole character remove nothing.
        if (c.wantCount > 0) rest.erase(static_cast<size_t>(c.wantIndex - 1), static_cast<size_t>(c.wantCount));
        EXPECT_EQ(s, rest) << where;
    }
}

// Whatever the request, the result is whole characters, within one character of the request.
TEST(VeUtils, CopyNeverSplitsACharacter)
{
    // Every short string is tried with index -1..n+1 and count 1..n+2 in all three variants.
    for (const AnsiString& s : AllShortStrings()) {
        const auto kinds = Kinds(s);
        const int n = static_cast<int>(s.size());
        // A position starts a character unless it holds a second byte; n+1, just past the end,
        // counts as a start so that a range may end on the last byte.
        auto startsChar = [&](int pos) { return pos == n + 1 || kinds[static_cast<size_t>(pos - 1)] != 2; };
        for (int i = -1; i <= n + 1; ++i) {
            for (int c = 1; c <= n + 2; ++c) {
                // rb..re is the request clipped to the string, 1-based and inclusive; for example,
                // i = -1 and c = 4 on 3 bytes give rb = 1 and re = 2.
                const int rb = std::max(i, 1), re = std::min(i + c - 1, n);
                for (Variant v : {Variant::Plain, Variant::E, Variant::W}) {
                    int index = i, count = c;
                    const AnsiString got = Copy(v, s, index, count);
                    if (count == 0) {
                        EXPECT_TRUE(got.empty());
                        continue;
                    }
                    const std::string where = testing::PrintToString(s) + " " + std::to_string(i) + "," +
                                              std::to_string(c) + " v" + std::to_string(static_cast<int>(v));
                    // The returned text must be exactly the bytes at the written-back index and
                    // count.
                    ASSERT_EQ(got, s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count))) << where;
                    const int end = index + count - 1;
                    EXPECT_TRUE(startsChar(index) && startsChar(end + 1)) << where;
                    const bool startOut = v == Variant::W, endOut = v != Variant::Plain;
                    // Each edge may move by at most one byte, in the direction its variant allows,
                    // which is all that a two-byte character needs.
                    EXPECT_TRUE(startOut ? (index <= rb && index >= rb - 1) : (index >= rb && index <= rb + 1)) << where;
                    EXPECT_TRUE(endOut ? (end >= re && end <= re + 1) : (end <= re && end >= re - 1)) << where;
                }
            }
        }
    }
}

TEST(VeUtils, IncludeMatchesOnlyAtCharacterStarts)
{
    struct Case {
        AnsiString sub, s;
        bool want;
    };
    const Case cases[] = {
        {"\xA0", kAaB, false},  // only the second byte of あ
        {"\x82\xA0", kAaB, true},
        {"b", kAaB, true},
        {"\xA0" "b", kAaB, false},
        {"", kAaB, false},
        {kAaB + "x", kAaB, false},
        {"\x82\xA0", "\x82\x82\xA0", false},  // あ across the characters 0x82 0x82 and 0xA0
        {"、", "。、", true},
        {"ア", "アイ", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInclude(c.sub, c.s), c.want) << testing::PrintToString(c.sub) << " in " << testing::PrintToString(c.s);
    EXPECT_NE(kAaB.find('\xA0'), AnsiString::npos);  // where a plain byte search would find it
}

TEST(VeUtils, CharSetsHoldSingleBytesOnly)
{
    // Only single bytes enter the set, and CharSetToStr lists them in byte order with duplicates
    // merged.
    EXPECT_EQ(CharSetToStr(StrToCharSet("ba\x82\xA0" "a\x82")), "ab");  // pair and lone lead left out
    EXPECT_EQ(CharSetToStr(StrToCharSet("")), "");
    EXPECT_EQ(CharSetToStr(MailChars),
              "!$%&*,-./0123456789;=?@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_abcdefghijklmnopqrstuvwxyz~");
    EXPECT_EQ(CharSetToStr(UrlChars), "#%&+-./0123456789:=?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz~");

    // Counts c among the first n bytes: "1133" holds two 3s, a large n is clipped to the length,
    // and a negative n counts nothing.
    EXPECT_EQ(IncludeCharCount("1133311", '3', 4), 2);
    EXPECT_EQ(IncludeCharCount("1133311", '3', 100), 3);
    EXPECT_EQ(IncludeCharCount("1133311", '3', -1), 0);
}

TEST(VeUtils, MailAndUrlFinding)
{
    struct Case {
        bool url;
        AnsiString s;
        bool want;
        int index, length;
    };
    const Case cases[] = {
        // The run "Mail" is tried first and has no at sign; the final full stop is part of the address.
        {false, "Mail: abc@example.jp.", true, 7, 15},
        {false, "abc@example", false, 0, 0},
        {false, "a.b@c and more", false, 0, 0},
        {false, "@a@b.c", true, 2, 5},
        {false, "連絡先：abc@ex.jp", true, 9, 9},
        {false, "アbc@d.e", true, 3, 6},  // ア's second byte is "A" and starts nothing
        {false, "", false, 0, 0},
        {true, "see https://example.com/a?b=1 (x)", true, 5, 25},  // "http:" fails on ':' vs 's'
        {true, "http://a.jp/あ", true, 1, 12},
        {true, "(www.example.com)", true, 2, 15},
        {true, "ftp:", true, 1, 4},
        {true, "HTTP://a WWW.b", false, 0, 0},
        {true, "\x82\x68ttp://x", false, 0, 0},  // Ｉ's second byte is "h"
        {true, "mail http://a@b", true, 6, 8},  // "@" is no URL byte unless the program adds it
        {true, "", false, 0, 0},
    };
    for (const auto& c : cases) {
        // The -1 seeds show that each function writes 0 into both outputs on failure.
        int index = -1, length = -1;
        const bool got = c.url ? IsUrl(c.s, index, length) : IsMail(c.s, index, length);
        EXPECT_EQ(got, c.want) << testing::PrintToString(c.s);
        EXPECT_EQ(index, c.index) << testing::PrintToString(c.s);
        EXPECT_EQ(length, c.length) << testing::PrintToString(c.s);
    }

    const TCharSet saved = UrlChars;
    UrlChars.Include('@');
    int index = 0, length = 0;
    EXPECT_TRUE(IsUrl("mail http://a@b", index, length));
    EXPECT_EQ(length, 10);
    UrlChars = saved;
}

TEST(VeUtils, StrToStringsSplitsAtEveryLineEnd)
{
    struct Case {
        AnsiString s;
        std::vector<AnsiString> lines;
    };
    // CR LF is a single line end, but LF followed by CR is two; a final line end adds no empty
    // line, so "a\n" gives one line.
    const Case cases[] = {
        {"a\r\n\rb", {"a", "", "b"}},
        {"", {}},
        {"a\n", {"a"}},
        {"a\n\r", {"a", ""}},
        {"\n", {""}},
        {"a\rb\nc\r", {"a", "b", "c"}},
        {AnsiString("a\0b\nc", 5), {AnsiString("a\0b", 3), "c"}},  // NUL is text
        {"あ\r\nい", {"あ", "い"}},
    };
    for (const auto& c : cases) {
        // The list starts with "old" to show that the call replaces its contents rather than
        // appending, and the counter shows that the whole split fires one change.
        TStringList list;
        list.Add("old");
        int changes = 0;
        list.OnChange = [&](TObject*) { ++changes; };
        StrToStrings(c.s, &list);
        std::vector<AnsiString> got;
        for (int i = 0; i < list.Count(); ++i) got.push_back(list[i]);
        EXPECT_EQ(got, c.lines) << testing::PrintToString(c.s);
        EXPECT_EQ(changes, 1);
    }
}

TEST(VeUtils, BlanksAreMeasuredAndTrimmed)
{
    EXPECT_EQ(TopSpace("　　x"), 4);
    EXPECT_EQ(TopSpace(" 　 x"), 4);
    EXPECT_EQ(TopSpace("\tx"), 0);
    EXPECT_EQ(TopSpace("  "), 2);
    EXPECT_EQ(TopSpace("\x81"), 0);  // a lone lead byte is no full-width blank
    EXPECT_EQ(TopSpace(""), -1);

    // Spaces, tabs, CR and full-width blanks are removed from the left only; a full-width comma is
    // not a blank.
    EXPECT_EQ(TrimLeftDBCS(" \t　\r x "), "x ");
    EXPECT_EQ(TrimLeftDBCS("　"), "");
    EXPECT_EQ(TrimLeftDBCS("、x"), "、x");
    EXPECT_EQ(TrimLeftDBCS(" \x81"), "\x81");

    // Trailing spaces and CR LF are removed, but a tab before them stays, and a double-byte
    // character before a blank is kept whole.
    EXPECT_EQ(TabbedTrimRight("a\t  "), "a\t");
    EXPECT_EQ(TabbedTrimRight("a \r\n"), "a");
    EXPECT_EQ(TabbedTrimRight("表 "), "表");
    EXPECT_EQ(TabbedTrimRight("   "), "");
}

class VeUtilsLineRanges : public testing::Test {
protected:
    // Ten objects, one per letter from 'a' to 'j'; Fill ties a line to objs[letter - 'a'], so
    // moved lines can be checked from their text alone.
    TObject objs[10];

    // Lines named by letters, each with its own object.
    void Fill(TStringList& list, const char* names)
    {
        for (const char* p = names; *p; ++p) list.AddObject(AnsiString(1, *p), &objs[*p - 'a']);
    }
    static AnsiString Dump(TStrings& list)
    {
        AnsiString s;
        for (int i = 0; i < list.Count(); ++i) s += list[i];
        return s;
    }
    void ExpectObjectsFollow(TStrings& list)
    {
        // Valid only for lines named by the letters 'a' to 'j'.
        for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Objects(i), &objs[list[i][0] - 'a']) << i;
    }
};

TEST_F(VeUtilsLineRanges, InsertDeleteAndChangeMoveLinesWithTheirObjects)
{
    struct Case {
        const char* op;
        const char* src;
        int index, count;
        const char* want;
    };
    // index is a 0-based line. delete and change clip count at the list's end, so delete 3,5 on
    // "abcd" removes only "d", and a delete at index 4 (the line count) removes nothing.
    const Case cases[] = {
        {"insert", "xy", 1, 0, "axybcd"}, {"insert", "xy", 0, 0, "xyabcd"}, {"insert", "xy", 4, 0, "abcdxy"},
        {"insert", "", 2, 0, "abcd"},     {"delete", "", 1, 2, "ad"},       {"delete", "", 3, 5, "abc"},
        {"delete", "", 4, 1, "abcd"},     {"delete", "", 0, 0, "abcd"},     {"change", "xy", 1, 2, "axyd"},
        {"change", "x", 0, 3, "xd"},      {"change", "xyz", 1, 1, "axyzcd"}, {"change", "", 1, 2, "ad"},
        {"change", "xy", 4, 0, "abcdxy"}, {"change", "xy", 3, 9, "abcxy"},
    };
    for (const auto& c : cases) {
        TStringList list, src;
        Fill(list, "abcd");
        // 'x', 'y', 'z' map to objects of their own through Fill's letter index
        for (const char* p = c.src; *p; ++p) src.AddObject(AnsiString(1, *p), &objs[*p - 'x' + 4]);
        int changes = 0;
        list.OnChange = [&](TObject*) { ++changes; };
        if (c.op[0] == 'i') InsertStrings(&src, &list, c.index);
        else if (c.op[0] == 'd') DeleteStrings(&list, c.index, c.count);
        else ChangeStrings(&src, &list, c.index, c.count);
        const std::string where = std::string(c.op) + " " + c.src + " " + std::to_string(c.index);
        EXPECT_EQ(Dump(list), c.want) << where;
        // Each operation fires at most one OnChange, including no-ops that fire none.
        EXPECT_LE(changes, 1) << where;
        for (int i = 0; i < list.Count(); ++i) {
            const char ch = list[i][0];
            // Source lines 'x' to 'z' map to objs[4..6], the same offset used when the source was
            // filled.
            EXPECT_EQ(list.Objects(i), &objs[ch >= 'x' ? ch - 'x' + 4 : ch - 'a']) << where << " line " << i;
        }
    }
}

// Index 3 is past the end of a 2-line list and -1 is negative; both throw with the list unchanged
// and UpdateCount back at 0, so no update is left pending.
TEST_F(VeUtilsLineRanges, BadIndexIsRefusedBeforeAnythingChanges)
{
    TStringList list, src;
    Fill(list, "ab");
    src.Add("x");
    EXPECT_THROW(InsertStrings(&src, &list, 3), EStringListError);
    EXPECT_THROW(ChangeStrings(&src, &list, -1, 1), EStringListError);
    EXPECT_EQ(Dump(list), "ab");
    EXPECT_EQ(list.UpdateCount(), 0);
}

TEST_F(VeUtilsLineRanges, AListCanBeInsertedIntoItself)
{
    TStringList list;
    Fill(list, "abc");
    // Inserting a list into itself at 1 must use the original three lines, giving "a" + "abc" +
    // "bc", and each line keeps its object.
    InsertStrings(&list, &list, 1);
    EXPECT_EQ(Dump(list), "aabcbc");
    ExpectObjectsFollow(list);
}

TEST(VeUtils, CursorNames)
{
    // Names cover the editor's own cursors and the standard ones, with crSize reported as
    // "crSizeAll"; an unknown value gives "" here, while CursorToString falls back to the number.
    EXPECT_EQ(VCursorToString(crRightArrow), "crRightArrow");
    EXPECT_EQ(VCursorToString(crDragSelCopy), "crDragSelCopy");
    EXPECT_EQ(VCursorToString(crIBeam), "crIBeam");
    EXPECT_EQ(VCursorToString(crSize), "crSizeAll");
    EXPECT_EQ(VCursorToString(12345), "");
    EXPECT_EQ(CursorToString(12345), "12345");

    // Lookup ignores case and also accepts a number written as text, such as "-4"; an unknown name
    // throws EConvertError.
    EXPECT_EQ(VStringToCursor("CRRIGHTARROW"), 1958);
    EXPECT_EQ(VStringToCursor("crdragselcopy"), 1959);
    EXPECT_EQ(VStringToCursor("CRHANDPOINT"), crHandPoint);
    EXPECT_EQ(VStringToCursor("-4"), crIBeam);
    EXPECT_THROW(VStringToCursor("crNothing"), EConvertError);

    std::vector<AnsiString> names;
    VGetCursorValues([&](const AnsiString& name) { names.push_back(name); });
    // 24 names, with the editor's two cursors last; each name must round-trip through
    // VStringToCursor and VCursorToString.
    ASSERT_EQ(names.size(), 24u);
    EXPECT_EQ(names.front(), "crDefault");
    EXPECT_EQ(names[22], "crRightArrow");
    EXPECT_EQ(names[23], "crDragSelCopy");
    for (const auto& name : names) EXPECT_EQ(VCursorToString(VStringToCursor(name)), name);
}

}  // namespace
