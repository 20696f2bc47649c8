// The HTML tokenizer: the tag state machine, values, references, URLs and mail addresses,
// regions, colours, and the main window's configuration.
#include <gtest/gtest.h>

#include "editor/HTMLLexer.h"
#include "editor/LexerTesting.h"

namespace {

struct HtmlCase {
    const char* Name;
    std::string Row;
    std::vector<Tok> Expected;
};

class HtmlRows : public ::testing::TestWithParam<HtmlCase> {};

// Each case gets a fresh lexer configured as the main window configures it, so no state from an
// earlier row carries over. The whole token vector is compared at once, so an extra, missing or
// reordered token fails the case.
TEST_P(HtmlRows, FollowTheTagStateMachine)
{
    auto lexer = MakeObject<THTMLLexer>(nullptr);
    ConfigureMainHTMLLexer(lexer.get());
    EXPECT_EQ(Tokens(*lexer, GetParam().Row), GetParam().Expected);
}

// The last argument turns each case's Name into the test's name, and gtest needs these names
// unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    HTMLLexer, HtmlRows,
    ::testing::Values(
        HtmlCase{"StartTag",
                 "<a href=\"x.htm\">",
                 {{50, "<"}, {52, "a"}, {53, "href"}, {54, "="}, {25, "\"x.htm\""}, {51, ">"}}},
        HtmlCase{"ClosingTag", "</a>", {{50, "<"}, {52, "/a"}, {51, ">"}}},
        HtmlCase{"AttributesWithoutValues",
                 "<input checked disabled>",
                 {{50, "<"}, {52, "input"}, {53, "checked"}, {53, "disabled"}, {51, ">"}}},
        HtmlCase{"UnquotedNumbersAreValues",
                 "<td width=100 height=20>",
                 {{50, "<"}, {52, "td"}, {53, "width"}, {54, "="}, {55, "100"},
                  {53, "height"}, {54, "="}, {55, "20"}, {51, ">"}}},
        HtmlCase{"SingleQuotedValueThenAttribute",
                 "<img alt='a b' src=x.gif>",
                 {{50, "<"}, {52, "img"}, {53, "alt"}, {54, "="}, {24, "'a b'"},
                  {53, "src"}, {54, "="}, {55, "x.gif"}, {51, ">"}}},
        // After a URL value the next word is no attribute name, and its "=" is a plain symbol.
        HtmlCase{"UnquotedUrlValue",
                 "<a href=http://x.jp/ target=_top>",
                 {{50, "<"}, {52, "a"}, {53, "href"}, {54, "="}, {21, "http://x.jp/"},
                  {11, "target"}, {1, "="}, {11, "_top"}, {51, ">"}}},
        HtmlCase{"QuotesAndTagEndOutsideTags",
                 "say \"hi\" > x",
                 {{11, "say"}, {1, "\""}, {11, "hi"}, {1, "\""}, {51, ">"}, {11, "x"}}},
        HtmlCase{"CharacterReferences",
                 "&amp; & x &#169;&lt",
                 {{56, "&amp;"}, {56, "&"}, {11, "x"}, {56, "&#169;"}, {56, "&lt"}}},
        HtmlCase{"StyleBlockOutsideAnyElement",
                 "{color:red} <b>",
                 {{6, "{color:red}"}, {50, "<"}, {52, "b"}, {51, ">"}}},
        HtmlCase{"NoRegionInsideAQuotedValue",
                 "<p style=\"{x}\">",
                 {{50, "<"}, {52, "p"}, {53, "style"}, {54, "="}, {25, "\"{x}\""}, {51, ">"}}},
        HtmlCase{"QuotedValueIsNotEscapedByDoubling",
                 "<a b=\"x\"\"y\">",
                 {{50, "<"}, {52, "a"}, {53, "b"}, {54, "="}, {25, "\"x\""}, {53, "\"y\""}, {51, ">"}}},
        HtmlCase{"RegionsWinOverTagStart",
                 "<!-- <b> --><?php x ?><% y %>",
                 {{6, "<!-- <b> -->"}, {6, "<?php x ?>"}, {6, "<% y %>"}}},
        HtmlCase{"MailAndUrlInText",
                 "mail me@example.com or https://example.com/a?b=1&c=2 ok",
                 {{11, "mail"}, {22, "me@example.com"}, {11, "or"},
                  {21, "https://example.com/a?b=1&c=2"}, {11, "ok"}}},
        HtmlCase{"ShiftJisText",
                 "<p class=\"日本語\">テキスト表示</p>",
                 {{50, "<"}, {52, "p"}, {53, "class"}, {54, "="}, {25, "\"日本語\""}, {51, ">"},
                  {17, "テキスト"}, {18, "表示"}, {50, "<"}, {52, "/p"}, {51, ">"}}},
        // "表" ends in 0x5C and "マ" in 0x7D ("}"): neither cuts a value or closes a region.
        // A lead byte takes the byte after it, even where that byte would start a token.
        HtmlCase{"LeadByteBeforeAnAmpersand", "\x92&amp;", {{18, "\x92&"}, {11, "amp"}, {1, ";"}}},
        HtmlCase{"LeadByteBeforeATagEndInAValue", "<a t=\x82>x>",
                 {{50, "<"}, {52, "a"}, {53, "t"}, {54, "="}, {55, "\x82>x"}, {51, ">"}}},
        HtmlCase{"TrailBytesInValuesAndRegions",
                 "<a t=表マ>{マ}",
                 {{50, "<"}, {52, "a"}, {53, "t"}, {54, "="}, {55, "表マ"}, {51, ">"}, {6, "{マ}"}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(HTMLLexer, TagOverSeveralLinesKeepsItsState)
{
    auto lexer = MakeObject<THTMLLexer>(nullptr);
    // A start tag that spans rows 0 to 2, followed by a row of plain text. This lexer keeps its
    // defaults, with no main-window configuration.
    TestRows rows{"<a", "  href=\"x.htm\"", "title=z>", "text"};
    // The assertions read states[i] as the state carried into row i. Row 1 starts inside the
    // element after its name, row 2 starts after a double-quoted value, and row 3 starts outside
    // any element once row 2's ">" has closed the tag.
    const auto states = rows.Scan(*lexer);
    EXPECT_EQ(states[1].Element, 1);
    EXPECT_EQ(states[1].PrevToken, toTagElement);
    EXPECT_EQ(states[2].PrevToken, toDoubleQuotation);
    EXPECT_EQ(states[3].Element, 0);
    // Rows after the first give their tokens without the "<" or the element name, which lie on row
    // 0.
    EXPECT_EQ(rows.RowTokens(*lexer, 1), (std::vector<Tok>{{53, "href"}, {54, "="}, {25, "\"x.htm\""}}));
    EXPECT_EQ(rows.RowTokens(*lexer, 2), (std::vector<Tok>{{53, "title"}, {54, "="}, {55, "z"}, {51, ">"}}));
    EXPECT_EQ(rows.RowTokens(*lexer, 3), (std::vector<Tok>{{11, "text"}}));
}

TEST(HTMLLexer, CommentOverFourLinesHidesTheTagsInside)
{
    auto lexer = MakeObject<THTMLLexer>(nullptr);
    // The comment opens on row 0 and closes only on row 3, so rows 1 and 2 lie wholly inside it.
    TestRows rows{"<!-- <a href=x>", "<b>", "</b>", "--> <i>"};
    // Rows 0 to 2 must each come back as a single bracket token, which means none of the tags
    // inside the comment yields a tag token.
    for (int r = 0; r < 3; ++r) {
        const auto t = rows.RowTokens(*lexer, r);
        ASSERT_EQ(t.size(), 1u) << "row " << r;
        EXPECT_EQ(t[0].Kind, toBracket);
    }
    // Once "-->" closes the region, the rest of row 3 is read as ordinary tags again.
    EXPECT_EQ(rows.RowTokens(*lexer, 3), (std::vector<Tok>{{6, "-->"}, {50, "<"}, {52, "i"}, {51, ">"}}));
}

TEST(HTMLLexer, UrlCutByAWrapIsOneTokenOnBothRows)
{
    auto lexer = MakeObject<THTMLLexer>(nullptr);
    // The trailing backslash on row 0 marks the cut made by the wrap.
    TestRows rows{"see http://exa\\", "mple.com/ ok"};
    // Row 0's URL token holds the address joined across the cut, while row 1 gives only its own
    // part of it.
    EXPECT_EQ(rows.RowTokens(*lexer, 0), (std::vector<Tok>{{11, "see"}, {21, "http://example.com/"}}));
    EXPECT_EQ(rows.RowTokens(*lexer, 1), (std::vector<Tok>{{21, "mple.com/"}, {11, "ok"}}));
}

// A region opened inside a tag is coloured as part of the tag; it must still end where its
// delimiter is, also when the wrap cuts that delimiter.
TEST(HTMLLexer, RegionInsideATagEndsAtItsDelimiterAcrossAWrap)
{
    auto lexer = MakeObject<THTMLLexer>(nullptr);
    ConfigureMainHTMLLexer(lexer.get());
    // The main-window configuration adds the "<?" bracket. Here its "?>" is split between rows 0
    // and 1, inside an unfinished input tag.
    TestRows rows{"<input <?php x ?\\", "> name=a>", "<b>"};
    const auto states = rows.Scan(*lexer);
    // By row 2 no region is open (Bracket is -1) and no element is open.
    EXPECT_EQ(states[2].Bracket, -1);
    EXPECT_EQ(states[2].Element, 0);
    // The region's token shares its kind with the attribute names of the other cases. Row 1 then
    // opens with the cut-off ">" in that same kind before the tag goes on to its end.
    EXPECT_EQ(rows.RowTokens(*lexer, 0), (std::vector<Tok>{{50, "<"}, {52, "input"}, {53, "<?php x ?>"}}));
    EXPECT_EQ(rows.RowTokens(*lexer, 1), (std::vector<Tok>{{53, ">"}, {53, "name"}, {54, "="}, {55, "a"}, {51, ">"}}));
    EXPECT_EQ(rows.RowTokens(*lexer, 2), (std::vector<Tok>{{50, "<"}, {52, "b"}, {51, ">"}}));
}

TEST(HTMLLexer, DefaultsAndMainWindowConfiguration)
{
    auto lexer = MakeObject<THTMLLexer>(nullptr);
    // These are the defaults before configuration: ".HTML" matches, ".shtml" does not, there is
    // one bracket starting "<!--", and the tag has no colour.
    EXPECT_TRUE(lexer->HasExt(".HTML"));
    EXPECT_FALSE(lexer->HasExt(".shtml"));
    ASSERT_EQ(lexer->Brackets()->Count(), 1);
    EXPECT_EQ(lexer->Brackets()->Brackets(0)->LeftBracket(), "<!--");
    EXPECT_EQ(lexer->TagColor()->Color(), clNone);

    // The listener counts notifications. Configuring must fire exactly one, however many
    // properties it changes.
    int calls = 0;
    struct L {
        int* Calls;
        void Changed(TObject*) { ++*Calls; }
    } listener{&calls};
    lexer->NotifyEventList()->Add(TNotifyMethod::Bind(&listener, &L::Changed));
    ConfigureMainHTMLLexer(lexer.get());
    EXPECT_EQ(calls, 1);

    for (const char* ext : {".htm", ".html", ".shtm", ".shtml"}) EXPECT_TRUE(lexer->HasExt(ext)) << ext;
    struct B {
        const char* Left;
        const char* Right;
        TColor Color;
    };
    // These are the expected bracket items in order. The loop compares item i with brackets[i], so
    // the order here must match the configuration's.
    const B brackets[] = {
        {"<!--", "-->", clGreen}, {"/*", "*/", clGreen}, {"{", "}", clSilver}, {"<?", "?>", clRed}, {"<%", "%>", clNone},
    };
    ASSERT_EQ(lexer->Brackets()->Count(), 5);
    for (int i = 0; i < 5; ++i) {
        const TLexerBracketItem* item = lexer->Brackets()->Brackets(i);
        EXPECT_EQ(item->LeftBracket(), brackets[i].Left);
        EXPECT_EQ(item->RightBracket(), brackets[i].Right);
        EXPECT_EQ(item->ItemColor()->Color(), brackets[i].Color);
        // No bracket item has a background colour.
        EXPECT_EQ(item->ItemColor()->BkColor(), clNone);
    }
    struct C {
        TLexerColor* Color;
        TColor Bk, Fg;
        TFontStyles Style;
    };
    // Each row gives a colour object with its expected background, foreground and style. Some
    // colours are written as raw TColor numbers.
    const C colors[] = {
        {lexer->Ampersand(), clNone, clNone, 0},      {lexer->Mail(), clNone, clBlue, fsUnderline},
        {lexer->Str(), clWhite, 1749134, 0},          {lexer->TagAttribute(), clNone, 12149009, 0},
        {lexer->TagAttributeValue(), 12149009, clNone, 0}, {lexer->TagColor(), clWhite, 11822358, 0},
        {lexer->TagElement(), clWhite, 11822358, 0},  {lexer->Url(), clNone, clBlue, fsUnderline},
        {lexer->Reserve(), clWhite, clBlack, fsBold},
    };
    for (const C& c : colors) {
        EXPECT_EQ(c.Color->BkColor(), c.Bk);
        EXPECT_EQ(c.Color->Color(), c.Fg);
        EXPECT_EQ(c.Color->Style(), c.Style);
    }
}

TEST(HTMLLexer, TokensTakeTheColoursOfTheirClass)
{
    auto lexer = MakeObject<THTMLLexer>(nullptr);
    ConfigureMainHTMLLexer(lexer.get());
    // The word list holds "TABLE", yet the row spells the element "table", and the expected list
    // still gives that element the Reserve colour.
    TStringList words;
    words.Add("TABLE");
    lexer->SetReserveWordList(&words);
    auto parser = lexer->CreateParser();
    parser->NewData("<table x='1' y=2>&amp;{a} me@example.com", FirstRowState());
    std::vector<TLexerColor*> got;
    while (parser->NextToken() != toEof) got.push_back(parser->TokenToLexerColor());
    // There are twelve colours, one per token in order: "<", "table", "x", "=", "'1'", "y", "=",
    // "2", ">", "&amp;", "{a}", and the mail address. The "=" signs and ">" take TagColor, and
    // "{a}" takes the colour of bracket item 2, the configuration's "{" item.
    const std::vector<TLexerColor*> expected = {
        lexer->TagColor(), lexer->Reserve(),     lexer->TagAttribute(),      lexer->TagColor(),
        lexer->Str(),      lexer->TagAttribute(), lexer->TagColor(),         lexer->TagAttributeValue(),
        lexer->TagColor(), lexer->Ampersand(),    lexer->Brackets()->Brackets(2)->ItemColor(),
        lexer->Mail(),
    };
    EXPECT_EQ(got, expected);
}

// A tokenizer derived from the HTML one changes its extensions, bracket items, reserved words
// and colours through the hooks alone: they run once the whole object exists.
class TPhpLexer : public THTMLLexer {
public:
    // This counts the calls to CreateLexerColor. It is public so the test can read it after
    // construction.
    int ColoursMade = 0;

protected:
    // The constructors are inherited but protected. The friend declaration gives TCreation access
    // to them.
    friend struct TCreation;
    using THTMLLexer::THTMLLexer;
    // There is no base call, so the list holds ".php" alone and ".htm" is absent.
    void InitFileExtList() override { FileExtList()->Add(".php"); }
    void InitBracketItems() override
    {
        // The base runs first, so "<!--" stays item 0 and "<?" becomes item 1.
        THTMLLexer::InitBracketItems();
        TLexerBracketItem* item = Brackets()->Add();
        item->SetLeftBracket("<?");
        item->SetRightBracket("?>");
    }
    // The base list is not filled first, so "echo" is added only to what the list already holds.
    void InitReserveWordList() override { ReserveWordList()->Add("echo"); }
    std::unique_ptr<TLexerColor> CreateLexerColor() override
    {
        // Counting happens before delegating, so every colour the base would create is counted.
        ++ColoursMade;
        return THTMLLexer::CreateLexerColor();
    }
};

TEST(HTMLLexer, SubclassHooksRunDuringCreation)
{
    auto lexer = MakeObject<TPhpLexer>(nullptr);
    EXPECT_TRUE(lexer->HasExt(".php"));
    EXPECT_FALSE(lexer->HasExt(".htm"));
    ASSERT_EQ(lexer->Brackets()->Count(), 2);
    EXPECT_EQ(lexer->Brackets()->GetBracketItem(0)->LeftBracket(), "<!--");
    EXPECT_EQ(lexer->Brackets()->GetBracketItem(1)->LeftBracket(), "<?");
    int index;
    EXPECT_TRUE(lexer->ReserveWordList()->Find("echo", index));
    EXPECT_EQ(lexer->ColoursMade, 9);  // the reserved-word colour and the eight of a tag
    // A plain lexer made afterwards still has its default extension and its single bracket, so the
    // overrides reach only the subclass's own object.
    auto plain = MakeObject<THTMLLexer>(nullptr);
    EXPECT_TRUE(plain->HasExt(".htm"));
    EXPECT_EQ(plain->Brackets()->Count(), 1);
}

}  // namespace
