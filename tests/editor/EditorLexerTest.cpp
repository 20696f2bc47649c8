// The generic tokenizer: its settings, its colour set and the notifications of its Same* calls.
#include <gtest/gtest.h>

#include "editor/EditorLexer.h"
#include "editor/LexerTesting.h"

namespace {

// Each field feeds one tokenizer setter in FollowTheSettings; a default-constructed Settings gives
// a case with none of these features set.
struct Settings {
    std::string Commenter{};
    std::string Quotation{};
    std::string HexPrefix{};
    bool ControlCode = false;
    bool Mail = false;
    bool Url = false;
};

// Name becomes the test's name through the lambda at the end of the instantiation, so every Name
// must be unique and a valid identifier; Expected lists (token, text) pairs in row order.
struct GenericCase {
    const char* Name;
    Settings With;
    std::string Row;
    std::vector<Tok> Expected;
};

class GenericRows : public ::testing::TestWithParam<GenericCase> {};

TEST_P(GenericRows, FollowTheSettings)
{
    // Every setter is called below, defaults included, so each case's tokenizer carries exactly
    // the settings of its own case and nothing else.
    auto lexer = MakeObject<TEditorLexer>(nullptr);
    const Settings& s = GetParam().With;
    lexer->SetCommenter(s.Commenter);
    lexer->SetQuotation(s.Quotation);
    lexer->SetHexPrefix(s.HexPrefix);
    lexer->SetControlCode(s.ControlCode);
    lexer->SetMail(s.Mail);
    lexer->SetUrl(s.Url);
    // Tokens turns the single row into the same (token, text) pairs, so a wrong kind, a wrong cut
    // or an extra or missing token all fail this one comparison.
    EXPECT_EQ(Tokens(*lexer, GetParam().Row), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    EditorLexer, GenericRows,
    ::testing::Values(
        GenericCase{"LineComment", {.Commenter = "//"}, "abc // rest 漢字", {{11, "abc"}, {7, "// rest 漢字"}}},
        GenericCase{"DoubledQuotation", {.Quotation = "'"}, "'it''s' x", {{26, "'it''s'"}, {11, "x"}}},
        GenericCase{"QuotesAreSymbolsWithoutQuotation", {}, "'a'", {{1, "'"}, {11, "a"}, {1, "'"}}},
        GenericCase{"ControlCodes", {.ControlCode = true}, "#13#$0d x",
                    {{27, "#13"}, {28, "#$0d"}, {11, "x"}}},
        GenericCase{"HashWithoutControlCodes", {}, "#13", {{1, "#"}, {3, "13"}}},
        GenericCase{"HexPrefixSign", {.HexPrefix = "$"}, "$1f $AB", {{23, "$1f"}, {23, "$AB"}}},
        GenericCase{"HexPrefixLetterInEitherCase", {.HexPrefix = "0x"}, "0X1F 0xab 0",
                    {{23, "0X1F"}, {23, "0xab"}, {3, "0"}}},
        GenericCase{"AddressesCutWhenOff", {}, "me@example.com",
                    {{11, "me"}, {1, "@"}, {11, "example"}, {1, "."}, {11, "com"}}},
        GenericCase{"AddressesWhenOn",
                    {.Mail = true, .Url = true},
                    "me@example.com www.example.jp",
                    {{22, "me@example.com"}, {21, "www.example.jp"}}},
        // Settings match whole characters of the row only.
        GenericCase{"DoubleByteQuotation", {.Quotation = "「"}, "「a」b「 y", {{26, "「a」b「"}, {11, "y"}}},
        GenericCase{"QuotationThatIsALeadByte", {.Quotation = "\x82"}, "\x82\xA0\x82", {{16, "あ"}, {26, "\x82"}}},
        GenericCase{"HexPrefixThatIsALeadByte", {.HexPrefix = "\x82"}, "\x82\x60", {{15, "Ａ"}}},
        GenericCase{"HexPrefixLettersOnlyOutsideCharacters", {.HexPrefix = "\x82\x41"}, "\x82\x61", {{15, "\x82\x61"}}},
        GenericCase{"CommenterThatIsALeadByte", {.Commenter = "\x81"}, "\x81\x40 x \x81", {{12, "\x81\x40"}, {11, "x"}, {7, "\x81"}}},
        GenericCase{"CommenterHoldingAZeroByte", {.Commenter = std::string("/\0\0\0\0\0\0\0\0", 9)},
                    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa /", {{11, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}, {1, "/"}}},
        GenericCase{"CommentMarkerInsideAQuotation", {.Commenter = ";", .Quotation = "\""}, "\"a;b\" ; c",
                    {{26, "\"a;b\""}, {7, "; c"}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The first row ends inside a quotation with a backslash, so the state carried into row 1 is
// toQuotation; there "''" is read as a doubled quote and the quotation closes only at the quote
// after "d".
TEST(EditorLexer, QuotationCutByAWrapContinues)
{
    auto lexer = MakeObject<TEditorLexer>(nullptr);
    lexer->SetQuotation("'");
    TestRows rows{"x 'ab\\", "c'' d' e"};
    // Scan returns one state per row, and index 1 is the state row 1 starts in.
    EXPECT_EQ(rows.Scan(*lexer)[1].Token, toQuotation);
    EXPECT_EQ(rows.RowTokens(*lexer, 1), (std::vector<Tok>{{26, "c'' d'"}, {11, "e"}}));
}

// Row 0 ends in a comment with a trailing backslash, which carries the comment into row 1; row 1
// has no trailing backslash, so row 2 starts again from state 0.
TEST(EditorLexer, CommentRunsOnOnlyAcrossWraps)
{
    auto lexer = MakeObject<TEditorLexer>(nullptr);
    lexer->SetCommenter("//");
    TestRows rows{"a // one\\", "two", "three"};
    const auto states = rows.Scan(*lexer);
    EXPECT_EQ(states[1].Token, toComment);
    EXPECT_EQ(states[2].Token, 0);
    EXPECT_EQ(rows.RowTokens(*lexer, 1), (std::vector<Tok>{{7, "two"}}));
    EXPECT_EQ(rows.RowTokens(*lexer, 2), (std::vector<Tok>{{11, "three"}}));
}

// A new tokenizer leaves every token colour at clNone, foreground and background, and only the
// selection has colours of its own: white on navy.
TEST(EditorLexer, FreshTokenizerColoursNothingButSelections)
{
    auto lexer = MakeObject<TEditorLexer>(nullptr);
    TEditorColors* c = lexer->Colors();
    // Reserve already returns TLexerColor*, while the other accessors need a static_cast so the
    // braced list has a single element type.
    for (TLexerColor* color : {static_cast<TLexerColor*>(c->Ank()), static_cast<TLexerColor*>(c->Comment()),
                               static_cast<TLexerColor*>(c->DBCS()), static_cast<TLexerColor*>(c->Hit()),
                               static_cast<TLexerColor*>(c->Int()), static_cast<TLexerColor*>(c->Mail()), c->Reserve(),
                               static_cast<TLexerColor*>(c->Str()), static_cast<TLexerColor*>(c->Symbol()),
                               static_cast<TLexerColor*>(c->Url())}) {
        EXPECT_EQ(color->Color(), clNone);
        EXPECT_EQ(color->BkColor(), clNone);
    }
    EXPECT_EQ(c->Select()->BkColor(), clNavy);
    EXPECT_EQ(c->Select()->Color(), clWhite);
    // The colour set's Reserve and the tokenizer's Reserve are one object, so changing either
    // changes both.
    EXPECT_EQ(c->Reserve(), lexer->Reserve());
}

TEST(EditorLexer, TokensMapToTheirColours)
{
    auto lexer = MakeObject<TEditorLexer>(nullptr);
    lexer->SetCommenter("--");
    lexer->SetQuotation("\"");
    lexer->SetControlCode(true);
    TStringList words;
    words.Add("begin");
    lexer->SetReserveWordList(&words);
    auto parser = lexer->CreateParser();
    // Tokens in order are the reserved word, a plain word, a number, a symbol, a double-byte
    // character, a quotation, a control code, the tab and the comment; with ControlCode on, "#9"
    // takes the string colour and the tab maps to no colour.
    parser->NewData("begin x 12 ; あ \"s\" #9 \t-- c", FirstRowState());
    std::vector<TLexerColor*> got;
    while (parser->NextToken() != toEof) got.push_back(parser->TokenToLexerColor());
    TEditorColors* c = lexer->Colors();
    const std::vector<TLexerColor*> expected = {lexer->Reserve(), c->Ank(), c->Int(), c->Symbol(), c->DBCS(),
                                                c->Str(),        c->Str(), nullptr,  c->Comment()};
    EXPECT_EQ(got, expected);
}

// SameColor sets Color on every token colour except Select and Hit, leaves every background alone,
// and raises one notification for the whole batch rather than one per colour.
TEST(EditorLexer, SameColorChangesAllButSelectAndHitAndTellsTheEditorsOnce)
{
    auto lexer = MakeObject<TEditorLexer>(nullptr);
    int calls = 0;
    struct L {
        int* Calls;
        void Changed(TObject*) { ++*Calls; }
    } listener{&calls};
    // The listener only counts calls, so any extra notification from the Same* calls shows up in
    // calls.
    lexer->NotifyEventList()->Add(TNotifyMethod::Bind(&listener, &L::Changed));
    lexer->SameColor(clRed);
    EXPECT_EQ(calls, 1);
    TEditorColors* c = lexer->Colors();
    EXPECT_EQ(c->Ank()->Color(), clRed);
    EXPECT_EQ(c->Url()->Color(), clRed);
    EXPECT_EQ(lexer->Reserve()->Color(), clRed);
    EXPECT_EQ(c->Select()->Color(), clWhite);
    EXPECT_EQ(c->Hit()->Color(), clNone);
    EXPECT_EQ(c->Ank()->BkColor(), clNone);

    lexer->SameStyle(fsBold);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(c->Comment()->Style(), fsBold);
    EXPECT_EQ(c->Select()->Style(), 0);

    // The bracket collection's own Same* reach the editors once as well.
    lexer->Brackets()->Add();
    lexer->Brackets()->Add();
    // The count is reset after the two Adds so that only the SameBkColor notification is measured.
    calls = 0;
    lexer->Brackets()->SameBkColor(clYellow);
    EXPECT_EQ(calls, 1);
    // Index 1 is the second bracket added above, which shows the colour reached items beyond the
    // first.
    EXPECT_EQ(lexer->Brackets()->Brackets(1)->ItemColor()->BkColor(), clYellow);
}

// SetColors copies the whole set from b, the selection and the reserved-word colour included, not
// only the token colours.
TEST(EditorLexer, ColourSetAssignCopiesEveryColour)
{
    auto a = MakeObject<TEditorLexer>(nullptr);
    auto b = MakeObject<TEditorLexer>(nullptr);
    b->Colors()->Ank()->SetColor(clRed);
    b->Colors()->Select()->SetBkColor(clBlack);
    b->Reserve()->SetStyle(fsItalic);
    a->SetColors(b->Colors());
    EXPECT_EQ(a->Colors()->Ank()->Color(), clRed);
    EXPECT_EQ(a->Colors()->Select()->BkColor(), clBlack);
    EXPECT_EQ(a->Reserve()->Style(), fsItalic);
}

}  // namespace
