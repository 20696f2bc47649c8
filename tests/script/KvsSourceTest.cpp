// Script source functions: block bodies, argument splitting, brackets, quotes and component paths.
#include <random>

#include <gtest/gtest.h>

#include "script/KvsText.h"
#include "script/Tkvsscript.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"

namespace {

// Collects the pieces of SplitArguments into a fresh vector so each case compares in one
// expression; the separator defaults to a comma.
std::vector<AnsiString> Split(const AnsiString& Text, const AnsiString& Sep = ",")
{
    std::vector<AnsiString> out;
    TKvsScript::SplitArguments(Text, Sep, out);
    return out;
}

using L = std::vector<AnsiString>;

// Each case gives a text, a separator and the expected pieces. A piece wholly in quotes loses one
// pair and keeps the separators inside it, blanks around a piece are trimmed, an empty text still
// yields one empty piece and a lone separator yields two, and a separator of several characters
// such as "&&" is matched whole, so the "||" in "a||b" stays inside its piece.
TEST(KvsSource, SplitArgumentsKeepsQuotedSeparatorsAndUnquotesOnce)
{
    struct Case {
        AnsiString Text, Sep;
        L Expected;
    } cases[] = {
        {"a,b", ",", {"a", "b"}},
        {"", ",", {""}},
        {" a , \"b\" ", ",", {"a", "b"}},
        {"\"a,b\",c", ",", {"a,b", "c"}},
        {"x,\"a,b\"", ",", {"x", "a,b"}},
        {"#\"x\",y", ",", {"#x", "y"}},
        {"y,#\"x\"", ",", {"y", "#\"x\""}},   // the last piece keeps the quotes behind "#"
        {"\"a\",\"b\",\"\"", ",", {"a", "b", ""}},
        {"\"a,b", ",", {"\"a", "b"}},          // an unmatched quote hides nothing
        {"\"q\" x,y", ",", {"\"q\" x", "y"}},  // not a quoted piece: the last quote is not its end
        {"a&&\"b&&c\"&&d", "&&", {"a", "b&&c", "d"}},
        {"a||b&&c", "&&", {"a||b", "c"}},
        {",", ",", {"", ""}},
        {"\"", ",", {""}},
    };
    // Streaming the text names the failing case in the output.
    for (const Case& c : cases) EXPECT_EQ(Split(c.Text, c.Sep), c.Expected) << c.Text;
}

// The first header has a trailing blank, so it is not matched and its "{ wrong };" block is
// skipped. The header match ignores letter case. Lines after the header are trimmed and lose a
// trailing "//" comment, a line wholly in quotes loses them, and blank lines and the "{" line are
// dropped. The block ends at the line beginning "};", and whatever follows is ignored.
TEST(KvsSource, LoadBodyCutsOutTheBlockAndCleansItsLines)
{
    const AnsiString text =
        "// leading comment\r\n"
        "event Main.onShow() \r\n"  // a trailing blank: not this header
        "{\r\nwrong\r\n};\r\n"
        "EVENT main.ONSHOW()\r\n"
        "  $a = 1   // set a\r\n"
        "{\r\n"
        "\r\n"
        "  OpenFile(http://example.com/) // kept: the line holds ://\r\n"
        "\"quoted line\"\r\n"
        "\"\"\r\n"
        "\t$b = 2\r\n"
        "  };  trailing\r\n"
        "after\r\n";
    L body;
    ASSERT_TRUE(TKvsScript::LoadBodyFromText(body, "event Main.onShow()", text));
    EXPECT_EQ(body, (L{"$a = 1", "OpenFile(http://example.com/) // kept: the line holds ://", "quoted line", "", "$b = 2"}));

    // A failed load must leave the vector as it was; the "keep" entry checks that nothing was
    // cleared or appended.
    L untouched{"keep"};
    EXPECT_FALSE(TKvsScript::LoadBodyFromText(untouched, "event Main.onHide()", text));
    EXPECT_FALSE(TKvsScript::LoadBodyFromText(untouched, "x", "x\r\n{\r\n$a = 1\r\n"));  // no "};"
    EXPECT_EQ(untouched, L{"keep"});
    // LF and lone CR line ends count as well.
    ASSERT_TRUE(TKvsScript::LoadBodyFromText(body, "h", "h\n{\n$a = 1\r$b = 2\n};"));
    EXPECT_EQ(body, (L{"$a = 1", "$b = 2"}));
}

TEST(KvsSource, LoadBodyOfMissingOrUnreadableFileIsFalse)
{
    TempDir dir;
    L body;
    // A missing path and a folder both give false instead of throwing.
    EXPECT_FALSE(TKvsScript::LoadBody(body, "h", dir.File("none.kvs")));
    EXPECT_FALSE(TKvsScript::LoadBody(body, "h", dir.Path()));  // a folder
}

// PosOutsideBrackets returns a 1-based position, or 0 when the target is absent or only inside
// brackets. For example, "$a = Foo(b=c)" has its first '=' at index 3, so the result is 4, and
// "Foo(x)=y" gives index 6 plus 1, which is 7.
TEST(KvsSource, BracketsAndQuotes)
{
    struct Pos {
        AnsiString Text;
        char Target;
        int Expected;
    } pos[] = {
        {"$a = Foo(b=c)", '=', 4},
        {"Foo(b=c)", '=', 0},
        {"Foo(x)=y", '=', 7},
        {"(a(b)=c)", '=', 0},     // inside nested brackets
        {"(a)(b)=c", '=', 7},
        {")(=", '=', 3},          // an opening bracket that is never closed hides nothing
        {"Main.Memo.Insert(1.5)", '.', 5},
        {"Plus(1.5, 2)", '.', 0},
        {"", '=', 0},
    };
    for (const Pos& p : pos) EXPECT_EQ(TKvsScript::PosOutsideBrackets(p.Text, p.Target), p.Expected) << p.Text;

    // The text runs from the first opening to the first closing after it, not the balanced one, so
    // "if(a(b)c)" gives "a(b". With no opening the whole text comes back, and ")x(" gives an empty
    // string.
    EXPECT_EQ(TKvsScript::TextInBrackets("if($a == 1){", "(", ")"), "$a == 1");
    EXPECT_EQ(TKvsScript::TextInBrackets("if(a(b)c)", "(", ")"), "a(b");
    EXPECT_EQ(TKvsScript::TextInBrackets("no brackets", "(", ")"), "no brackets");
    EXPECT_EQ(TKvsScript::TextInBrackets(")x(", "(", ")"), "");

    // Gives the 1-based position of the last dot before the first "(": in "Main.Memo.Insert(1.5)"
    // that dot is at index 9, so the result is 10. A dot inside the brackets does not count, and a
    // text with no bracket gives 0.
    EXPECT_EQ(TKvsScript::LastDotBeforeBracket("Main.Memo.Insert(1.5)"), 10);
    EXPECT_EQ(TKvsScript::LastDotBeforeBracket("Insert(1.5)"), 0);
    EXPECT_EQ(TKvsScript::LastDotBeforeBracket("a.b"), 0);

    // One pair is removed only when the text both starts and ends with a quote. A lone quote
    // counts as both ends and leaves an empty string, and three quotes leave the middle one.
    EXPECT_EQ(TKvsScript::StripQuotes("\"a\""), "a");
    EXPECT_EQ(TKvsScript::StripQuotes("\"a\"b"), "\"a\"b");
    EXPECT_EQ(TKvsScript::StripQuotes("\""), "");
    EXPECT_EQ(TKvsScript::StripQuotes("\"\"\""), "\"");
}

// The bracket rule as stated: blank out pairs until the first target stands outside them.
int ReferencePosOutsideBrackets(AnsiString w, char Target)
{
    // Each round takes the first target and the first '('. It stops when either is missing, when
    // the bracket lies after the target, or when no ')' exists anywhere.
    for (;;) {
        size_t t = w.find(Target), o = w.find('(');
        if (t == AnsiString::npos || o == AnsiString::npos || o > t || w.find(')') == AnsiString::npos) break;
        // The closing bracket is searched after the opening one, so a ')' standing only before it
        // pairs with nothing.
        size_t c = w.find(')', o + 1);
        if (c == AnsiString::npos) break;
        // A pair closing before the target loses just its two brackets, which lets outer brackets
        // pair in a later round; otherwise the pair encloses the target and its inside is blanked.
        // In "(a(b)=c)", round one blanks index 0 and index 4. Round two pairs the '(' at index 2
        // with the ')' at index 7 and blanks the '=', so the result is 0.
        if (c < t) {
            w[o] = ' ';
            w[c] = ' ';
        } else {
            for (size_t i = o + 1; i < c; ++i) w[i] = ' ';
        }
    }
    size_t t = w.find(Target);
    // Converts to the same 1-based result as the engine, with 0 for a target that was blanked or
    // never present.
    return t == AnsiString::npos ? 0 : static_cast<int>(t) + 1;
}

TEST(KvsSource, PosOutsideBracketsMatchesTheBlankingRule)
{
    // A fixed seed makes every run test the same 20000 texts.
    std::mt19937 rng(42);
    // Brackets make up six of the ten characters, so nested and unbalanced pairs are common; the
    // upper bound sizeof minus 2 excludes the terminating NUL.
    const char alphabet[] = "()((=)).a ";
    for (int round = 0; round < 20000; ++round) {
        AnsiString text;
        // Texts are 0 to 24 characters long, both ends included.
        for (int n = std::uniform_int_distribution<int>(0, 24)(rng); n > 0; --n)
            text += alphabet[std::uniform_int_distribution<size_t>(0, sizeof alphabet - 2)(rng)];
        ASSERT_EQ(TKvsScript::PosOutsideBrackets(text, '='), ReferencePosOutsideBrackets(text, '=')) << text;
    }
    // Linear in the length of the text: a long line of pairs before the target.
    AnsiString longLine;
    for (int i = 0; i < 200000; ++i) longLine += "()";
    // The target follows 400000 bracket characters, so its 1-based position is 400001.
    EXPECT_EQ(TKvsScript::PosOutsideBrackets(longLine + "=", '='), 400001);
}

// A path joins owner names with dots from the top, and a component with no owner is its name
// alone. A non-component or null gives "NULL". The lookup ignores letter case and rejects empty
// segments, unknown or partial chains and extra segments. "Lone" is not found by its own name even
// though that is its path.
TEST(KvsSource, ComponentPathsFollowTheOwnerTreeWithoutLetterCase)
{
    // Application must exist before it is given as the form's owner.
    EnsureApplication();
    auto* main = new TForm(Application);
    main->SetName("Main");
    auto* memo = new TComponent(main);
    memo->SetName("Memo");
    auto* orphan = new TComponent(nullptr);
    orphan->SetName("Lone");
    TObject plain;

    EXPECT_EQ(TKvsScript::ComponentPath(main), "Main");
    EXPECT_EQ(TKvsScript::ComponentPath(memo), "Main.Memo");
    EXPECT_EQ(TKvsScript::ComponentPath(orphan), "Lone");
    EXPECT_EQ(TKvsScript::ComponentPath(&plain), "NULL");
    EXPECT_EQ(TKvsScript::ComponentPath(nullptr), "NULL");

    EXPECT_EQ(TKvsScript::FindComponentByPath("Main"), main);
    EXPECT_EQ(TKvsScript::FindComponentByPath("main.MEMO"), memo);
    for (const char* none : {"", "Main.", "Main..Memo", ".Main", "Nope.Memo", "Memo", "Main.Memo.X", "Lone"})
        EXPECT_EQ(TKvsScript::FindComponentByPath(none), nullptr) << none;
    // The orphan has no owner, so the test frees it itself; memo is left to main, its owner.
    delete orphan;
    delete main;
}

// FindDbcs returns the 0-based index 2, skipping the "A" byte that trails inside the double-byte
// character. SameTextDbcs ignores the case of single-byte letters but compares double-byte
// characters byte for byte, so 0x41 and 0x61 as trail bytes differ.
TEST(KvsSource, DoubleByteAwareSearchAndCompare)
{
    // "ア" (0x83 0x41) holds the byte of "A" as its trail byte.
    const AnsiString text = "\x83\x41" "A";
    EXPECT_EQ(kvs::FindDbcs(text, "A"), 2u);
    EXPECT_TRUE(kvs::SameTextDbcs("event main.x()", "EVENT Main.X()"));
    EXPECT_FALSE(kvs::SameTextDbcs("\x83\x41", "\x83\x61"));
}

}  // namespace
