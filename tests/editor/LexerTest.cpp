// The tokenizer framework and the table-driven parser: token kinds on Shift-JIS rows, state
// carried across rows, bracket items, reserved words, colours and listener notification.
#include <gtest/gtest.h>

#include "editor/LexerTesting.h"
#include "editor/veLexer.h"

namespace {

// The framework's own parser, without the additions of the HTML and generic tokenizers, but
// with quotes sent to the framework's string procedures (which only subclasses route).
class TPlainParser : public TLexerParser {
public:
    // The constructor calls InitMethodTable itself so that this override, which routes the two
    // quote bytes, fills the table; a virtual call made while the base part is being built could
    // only reach the base version.
    explicit TPlainParser(TLexer* Lexer) : TLexerParser(Lexer) { InitMethodTable(); }
    void InitMethodTable() override
    {
        // The base table is filled first, so the two quote entries below replace whatever the base
        // put in those slots. The cast to unsigned char keeps the index non-negative whether or
        // not plain char is signed.
        TLexerParser::InitMethodTable();
        FMethodTable[static_cast<unsigned char>('\'')] = Proc(&TPlainParser::SingleQuotationProc);
        FMethodTable[static_cast<unsigned char>('"')] = Proc(&TPlainParser::DoubleQuotationProc);
    }
    TLexerColor* TokenToLexerColor() override
    {
        // A reserved word, or a token already marked toReserve such as the rest of a reserved word
        // carried across a wrap, gets the tokenizer's Reserve colour. A bracket region gets its
        // item's colour, and anything else gets nullptr. In the last test, "SELECT" and "表" take
        // Reserve, while "x" and "{select}" do not.
        if (IsReserveWord() || Token() == toReserve) return Lexer()->Reserve();
        return Token() == toBracket ? BracketColor() : nullptr;
    }
};

class TPlainLexer : public TLexer {
public:
    friend struct TCreation;
    using TLexer::TLexer;
    // Names TPlainParser as the parser class for this tokenizer, so the quote routing above
    // applies to the parsers these tests create from it.
    TLexerParserClass GetParserClass() const override { return LexerParserClass<TPlainParser>; }
    // Appends one bracket item and sets its delimiters exactly as given. Add throws once 14 items
    // exist, and an empty right delimiter opens no region.
    void AddBracket(const char* Left, const char* Right)
    {
        TLexerBracketItem* item = Brackets()->Add();
        item->SetLeftBracket(Left);
        item->SetRightBracket(Right);
    }
};

// Counts notifications and keeps the last sender, so a test can check both how often a change was
// reported and who reported it.
struct Listener {
    int Calls = 0;
    TObject* Sender = nullptr;
    void Changed(TObject* S)
    {
        ++Calls;
        Sender = S;
    }
};

// Rows and their tokens ------------------------------------------------------------------------

struct RowCase {
    const char* Name;
    std::string Row;
    std::vector<Tok> Expected;
};

class PlainRows : public ::testing::TestWithParam<RowCase> {};

// Tokens starts each row from FirstRowState, so every case is read as if it were the first row of
// a text.
TEST_P(PlainRows, CutIntoTokensOfTheirKinds)
{
    auto lexer = MakeObject<TPlainLexer>(nullptr);
    EXPECT_EQ(Tokens(*lexer, GetParam().Row), GetParam().Expected);
}

// The lambda turns each case's Name into the test name, so every Name must be unique and usable by
// gtest as a name. The zero-byte case builds its std::string with an explicit length so that the
// zero byte and "cd" are really part of the row.
INSTANTIATE_TEST_SUITE_P(
    Parser, PlainRows,
    ::testing::Values(
        RowCase{"BlanksMakeNoTokens", "abc 123.45e+6 x", {{11, "abc"}, {4, "123.45e+6"}, {11, "x"}}},
        RowCase{"FullStopWithoutFraction", "1.a", {{4, "1"}, {1, "."}, {11, "a"}}},
        RowCase{"ExponentWithoutDigits", "12e x", {{4, "12e"}, {11, "x"}}},
        RowCase{"FractionThenExponent", "1.e5 7", {{4, "1.e5"}, {3, "7"}}},
        RowCase{"Tabs", "a\tb\t\tc", {{11, "a"}, {9, "\t"}, {11, "b"}, {9, "\t"}, {9, "\t"}, {11, "c"}}},
        RowCase{"ControlBytesAreBlanks", "a\x01\r\nb", {{11, "a"}, {11, "b"}}},
        RowCase{"DoubledQuotesStayInside", "'it''s' x", {{24, "'it''s'"}, {11, "x"}}},
        RowCase{"UnclosedStringEndsWithTheRow", "x \"open", {{11, "x"}, {25, "\"open"}}},
        RowCase{"DoubleByteClasses",
                "漢字ひらがなカタカナＡＢＣ１２３",
                {{18, "漢字"}, {16, "ひらがな"}, {17, "カタカナ"}, {15, "ＡＢＣ"}, {14, "１２３"}}},
        RowCase{"FullWidthDigitsWithSeparators", "\x82\x50\x82\x51\x81\x44\x82\x52", {{14, "１２．３"}}},
        RowCase{"LongVowelMarkContinuesKana", "ラーメンです", {{17, "ラーメン"}, {16, "です"}}},
        RowCase{"DoubleByteSymbolsOneByOne", "。、「", {{12, "。"}, {12, "、"}, {12, "「"}}},
        RowCase{"HalfWidthKana", "ｱｲｳ｡ｴ", {{20, "ｱｲｳ"}, {19, "｡"}, {20, "ｴ"}}},
        // Second bytes that look like ASCII ("\", "|", "}") belong to their character.
        RowCase{"TrailBytesInAsciiRange", "表\\ソ|マ}",
                {{18, "表"}, {1, "\\"}, {17, "ソ"}, {1, "|"}, {17, "マ"}, {1, "}"}}},
        RowCase{"LeadByteAtTheEnd", "a\x82", {{11, "a"}, {12, "\x82"}}},
        RowCase{"KanjiLeadAtTheEnd", "a\x88", {{11, "a"}, {18, "\x88"}}},
        // A lead byte takes the byte after it, whatever it is, as the columns of the row do.
        RowCase{"LeadByteBeforeBlank", "\x82 x", {{12, "\x82 "}, {11, "x"}}},
        RowCase{"LeadByteBeforeAHighByte", "\x83\xF5x", {{12, "\x83\xF5"}, {11, "x"}}},
        RowCase{"KanjiLeadBeforeADigit", "\x88\x30x", {{18, "\x88\x30"}, {11, "x"}}},
        RowCase{"LeadByteBeforeAQuote", "\x82'x'", {{12, "\x82'"}, {11, "x"}, {24, "'"}}},
        RowCase{"ZeroByteEndsTheRow", std::string("ab\0cd", 5), {{11, "ab"}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Parser, WordFollowedByKeyWordTest)
{
    auto lexer = MakeObject<TPlainLexer>(nullptr);
    // This local subclass exposes IsKeyWord and the buffer pointers, which the tests need in order
    // to read where scanning stopped.
    struct KeyWordParser : TPlainParser {
        using TPlainParser::TPlainParser;
        bool At(std::string_view Row, std::string_view Word)
        {
            // NewData resets the buffer on every call, so Pos counts from the start of the row
            // each time.
            NewData(Row, FirstRowState());
            return IsKeyWord(Word);
        }
        int Pos() const { return static_cast<int>(FP - FBuffer); }
    } p(lexer.get());
    // The match ignores letter case and moves FP past the word. For "Begin x" that puts FP at 5,
    // the length of "Begin". A failed match leaves FP at 0. "Beginning" fails because the word
    // runs on into letters, "Beg" fails because it is too short, and an empty word never matches.
    EXPECT_TRUE(p.At("Begin x", "BEGIN"));
    EXPECT_EQ(p.Pos(), 5);
    EXPECT_FALSE(p.At("Beginning", "begin"));
    EXPECT_EQ(p.Pos(), 0);
    EXPECT_FALSE(p.At("Beg", "begin"));
    EXPECT_FALSE(p.At("x", ""));
}

TEST(Parser, RefusesToWorkWithoutATokenizer)
{
    try {
        // FAIL is reached only if the constructor returns, so the test also fails when nothing is
        // thrown.
        TPlainParser p(nullptr);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TLexerParser.Create need instance of TLexer");
    }
}

// Bracket regions and the state across rows ------------------------------------------------------

TEST(Parser, EarlierBracketItemWinsWhereTwoLeftBracketsMatch)
{
    auto lexer = MakeObject<TPlainLexer>(nullptr);
    // Both "<%" and "<%=" match at the start of "<%= a %>". Item 0 is tried first and wins, so the
    // region closes at "%>" rather than "=%>" and LastBracketIndex reports 0.
    lexer->AddBracket("<%", "%>");
    lexer->AddBracket("<%=", "=%>");
    auto parser = lexer->CreateParser();
    parser->NewData("<%= a %> b", FirstRowState());
    ASSERT_EQ(parser->NextToken(), toBracket);
    EXPECT_EQ(parser->TokenString(), "<%= a %>");
    EXPECT_EQ(parser->LastBracketIndex(), 0);
    // After the region, the blank is skipped and "b" comes back as an ordinary word.
    EXPECT_EQ(parser->NextToken(), toAnk);
}

TEST(Parser, BracketRegionDoesNotCloseOnASecondByte)
{
    auto lexer = MakeObject<TPlainLexer>(nullptr);
    // Bytes of a region are stepped through a character at a time, so a double-byte character is
    // taken whole, and its second byte cannot end the region.
    lexer->AddBracket("{", "}");
    // "マ" is 0x83 0x7D: its second byte is "}".
    EXPECT_EQ(Tokens(*lexer, "{マ} x"), (std::vector<Tok>{{6, "{マ}"}, {11, "x"}}));
}

TEST(Parser, RegionOverSeveralLinesIsOneTokenPerRowAndCarriesItsIndex)
{
    auto lexer = MakeObject<TPlainLexer>(nullptr);
    lexer->AddBracket("{", "}");
    lexer->AddBracket("<!--", "-->");
    // "{" is item 0 and "<!--" is item 1. Row 1 starts inside item 1, the empty and blank rows
    // pass the index on unchanged, and the row after "-->" starts outside again with -1.
    TestRows rows{"a <!-- start", "middle 漢字", "", "   ", "end --> b", "c"};
    const auto states = rows.Scan(*lexer);
    const int expected[] = {-1, 1, 1, 1, 1, -1};
    for (int r = 0; r < 6; ++r) EXPECT_EQ(states[static_cast<size_t>(r)].Bracket, expected[r]) << "row " << r;
    // Inside a region, one row yields a single token of kind 6: from the opener to the end of the
    // row, or from the start of the row up to the closer.
    EXPECT_EQ(rows.RowTokens(*lexer, 0), (std::vector<Tok>{{11, "a"}, {6, "<!-- start"}}));
    EXPECT_EQ(rows.RowTokens(*lexer, 1), (std::vector<Tok>{{6, "middle 漢字"}}));
    EXPECT_EQ(rows.RowTokens(*lexer, 4), (std::vector<Tok>{{6, "end -->"}, {11, "b"}}));
}

TEST(Parser, BracketItemWithoutRightBracketOpensNoRegion)
{
    auto lexer = MakeObject<TPlainLexer>(nullptr);
    // With an empty right delimiter, "#" is cut as a plain symbol of kind 1, and the next row
    // starts outside any region.
    lexer->AddBracket("#", "");
    TestRows rows{"a # b", "c"};
    EXPECT_EQ(rows.RowTokens(*lexer, 0), (std::vector<Tok>{{11, "a"}, {1, "#"}, {11, "b"}}));
    EXPECT_EQ(rows.Scan(*lexer)[1].Bracket, -1);
}

TEST(Parser, DelimitersHoldingAZeroByteNeverMatchAndNeverReadPastTheRow)
{
    // Rows long enough to live on the heap, where reading past them is caught.
    const std::string word(30, 'a');
    const std::string zeros(8, '\0');
    auto left = MakeObject<TPlainLexer>(nullptr);
    // The items are created empty and then given std::string delimiters, because a const char*
    // would stop at the first zero byte. The "<" or "]" in the row matches only the first byte of
    // its delimiter, and the zeros lie past the end of the row.
    left->AddBracket("", "");
    left->Brackets()->Brackets(0)->SetLeftBracket("<" + zeros);
    left->Brackets()->Brackets(0)->SetRightBracket(">");
    EXPECT_EQ(Tokens(*left, word + " <"), (std::vector<Tok>{{11, word}, {1, "<"}}));
    auto right = MakeObject<TPlainLexer>(nullptr);
    right->AddBracket("[", "");
    right->Brackets()->Brackets(0)->SetRightBracket("]" + zeros);
    EXPECT_EQ(Tokens(*right, word + " ]"), (std::vector<Tok>{{11, word}, {1, "]"}}));
    TRowAttributeData open = FirstRowState();
    // Even when the row starts inside item 0, the same plain tokens come out, so this right
    // delimiter is not matched there either.
    open.Bracket = 0;
    EXPECT_EQ(Tokens(*right, word + " ]", open), (std::vector<Tok>{{11, word}, {1, "]"}}));
}

TEST(Parser, TokensCutByAWrapContinueOnTheNextRow)
{
    auto lexer = MakeObject<TPlainLexer>(nullptr);
    lexer->AddBracket("<!--", "-->");
    TStringList words;
    words.Add("function");
    // A single reserved word is enough to show how a wrap carries the kind and the remaining
    // length over to the next row.
    lexer->SetReserveWordList(&words);

    {   // A reserved word: the rest is a token of kind 8 of known length.
        TestRows rows{"xx func\\", "tion yy"};
        // "function" has 8 bytes and "func" sits on row 0, so row 1 starts with WrappedByte 4.
        // That is the length of "tion", which row 1 then cuts as kind 8.
        const TRowAttributeData s = rows.Scan(*lexer)[1];
        EXPECT_EQ(s.Token, toReserve);
        EXPECT_EQ(s.WrappedByte, 4);
        EXPECT_EQ(rows.RowTokens(*lexer, 0), (std::vector<Tok>{{11, "xx"}, {11, "function"}}));
        EXPECT_EQ(rows.RowTokens(*lexer, 1), (std::vector<Tok>{{8, "tion"}, {11, "yy"}}));
    }
    {   // A string is rescanned by its procedure, which does not skip an opening quote.
        TestRows rows{"a 'ab\\", "c' d"};
        // For a string, WrappedByte stays 0 and the token toSingleQuotation is carried instead.
        // Row 1 is scanned from its start to the closing quote, giving "c'".
        const TRowAttributeData s = rows.Scan(*lexer)[1];
        EXPECT_EQ(s.Token, toSingleQuotation);
        EXPECT_EQ(s.WrappedByte, 0);
        EXPECT_EQ(rows.RowTokens(*lexer, 1), (std::vector<Tok>{{24, "c'"}, {11, "d"}}));
    }
    {   // The closing delimiter itself cut by the wrap.
        TestRows rows{"<!-- x -\\", "-> y", "z"};
        // "-->" is split after its first "-". Row 1 starts still inside item 0 with WrappedByte 2
        // for "->", and row 2 starts outside.
        const auto states = rows.Scan(*lexer);
        EXPECT_EQ(states[1].Bracket, 0);
        EXPECT_EQ(states[1].Token, toBracket);
        EXPECT_EQ(states[1].WrappedByte, 2);
        EXPECT_EQ(states[2].Bracket, -1);
        EXPECT_EQ(rows.RowTokens(*lexer, 1), (std::vector<Tok>{{6, "->"}, {11, "y"}}));
    }
    {   // A word over three rows: the middle row continues it to its end, the last takes the rest.
        TestRows rows{"aaaa\\", "bbbb\\", "cc dd"};
        // Row 2 starts with WrappedByte 2, the length of "cc", the last piece of the word.
        const auto states = rows.Scan(*lexer);
        EXPECT_EQ(states[1].Token, toAnk);
        EXPECT_EQ(states[1].WrappedByte, 0);
        EXPECT_EQ(states[2].Token, toAnk);
        EXPECT_EQ(states[2].WrappedByte, 2);
        EXPECT_EQ(rows.RowTokens(*lexer, 2), (std::vector<Tok>{{11, "cc"}, {11, "dd"}}));
    }
    {   // A double-byte run cut by the wrap.
        TestRows rows{"あいう\\", "えお漢字"};
        // The rest of the hiragana run, "えお", keeps its kind on the next row and stops where the
        // kanji begin.
        EXPECT_EQ(rows.RowTokens(*lexer, 1), (std::vector<Tok>{{16, "えお"}, {18, "漢字"}}));
    }
}

TEST(Parser, WrappedRestLongerThanTheRowStoreCanHoldIsLeftToTheContinuation)
{
    auto lexer = MakeObject<TPlainLexer>(nullptr);
    // The rest of the wrapped word is 300 bytes, more than the row store can hold, so WrappedByte
    // falls back to 0 and row 1 cuts the whole run as one token.
    TestRows rows{"x abc\\", std::string(300, 'd') + " e"};
    const TRowAttributeData s = rows.Scan(*lexer)[1];
    EXPECT_EQ(s.Token, toAnk);
    EXPECT_EQ(s.WrappedByte, 0);
    EXPECT_EQ(rows.RowTokens(*lexer, 1), (std::vector<Tok>{{11, std::string(300, 'd')}, {11, "e"}}));
}

TEST(Parser, RowOfBlanksPassesTheStateThrough)
{
    auto lexer = MakeObject<TPlainLexer>(nullptr);
    TRowAttributeData d = FirstRowState();
    d.Bracket = 0;
    d.Element = 1;
    d.Token = toDoubleQuotation;
    d.PrevToken = 52;
    TestRows rows{"    "};
    auto parser = lexer->CreateParser();
    TRowAttributeData out = d;
    // LastTokenBracket updates out in place. A row of blanks leaves every field set above as it
    // was, PrevToken included.
    parser->LastTokenBracket(0, rows.List(), out);
    EXPECT_EQ(out.Bracket, 0);
    EXPECT_EQ(out.Element, 1);
    EXPECT_EQ(out.Token, toDoubleQuotation);
    EXPECT_EQ(out.PrevToken, 52);
}

// Framework: bracket items, reserved words, colours ----------------------------------------------

TEST(Lexer, RefusesAFifteenthBracketItemWithItsMessage)
{
    auto lexer = MakeObject<TPlainLexer>(nullptr);
    // Fourteen items are accepted, the fifteenth Add throws with the message, and the count stays
    // at 14.
    for (int i = 0; i < 14; ++i) lexer->AddBracket("(", ")");
    try {
        lexer->Brackets()->Add();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TLexerBracketCollection\r\nYou can not add item over 14");
    }
    EXPECT_EQ(lexer->Brackets()->Count(), 14);
}

TEST(Lexer, AssigningALongerListCopiesFourteenRaisesAndStillReportsOnce)
{
    auto target = MakeObject<TPlainLexer>(nullptr);
    TNotifyCollection longer(nullptr, CollectionItemClass<TLexerBracketItem>);
    // Sixteen items are offered. Assign copies the first fourteen, so item 13 has "13" as its left
    // bracket, and then throws.
    for (int i = 0; i < 16; ++i) static_cast<TLexerBracketItem*>(longer.Add())->SetLeftBracket(std::to_string(i));
    Listener l;
    target->NotifyEventList()->Add(TNotifyMethod::Bind(&l, &Listener::Changed));
    TLexerBracketCollection* brackets = target->Brackets();
    try {
        brackets->Assign(&longer);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TLexerBracketCollection\r\nYou can not add item over 14");
    }
    EXPECT_EQ(brackets->Count(), 14);
    EXPECT_EQ(brackets->Brackets(13)->LeftBracket(), "13");
    // UpdateCount is back to 0 after the throw, so the update bracket is closed and the listener
    // hears of the change exactly once.
    EXPECT_EQ(brackets->UpdateCount(), 0);
    EXPECT_EQ(l.Calls, 1);
}

TEST(Lexer, ColourChangesAnywhereReachEveryListenerOnceWithTheTokenizerAsSender)
{
    auto lexer = MakeObject<TPlainLexer>(nullptr);
    lexer->AddBracket("{", "}");
    Listener a, b;
    lexer->NotifyEventList()->Add(TNotifyMethod::Bind(&a, &Listener::Changed));
    lexer->NotifyEventList()->Add(TNotifyMethod::Bind(&b, &Listener::Changed));

    // A bracket item's colour reports through the tokenizer, so each listener is called once and
    // gets the tokenizer, not the item, as sender.
    lexer->Brackets()->Brackets(0)->ItemColor()->SetColor(clRed);
    EXPECT_EQ(a.Calls, 1);
    EXPECT_EQ(b.Calls, 1);
    EXPECT_EQ(a.Sender, lexer.get());

    // Setting the same colour again reports nothing, so only the Reserve style change below adds a
    // call, bringing the count to 2.
    lexer->Brackets()->Brackets(0)->ItemColor()->SetColor(clRed);  // unchanged
    lexer->Reserve()->SetStyle(fsBold);
    EXPECT_EQ(a.Calls, 2);

    // The word list's own strings notify nobody; assigning the property does.
    lexer->ReserveWordList()->Add("if");
    EXPECT_EQ(a.Calls, 2);
    TStringList words;
    words.Add("while");
    // Setting the property replaces the list, which drops the earlier "if" and leaves a Count of
    // 1, and it notifies listeners once.
    lexer->SetReserveWordList(&words);
    EXPECT_EQ(a.Calls, 3);
    EXPECT_EQ(lexer->ReserveWordList()->Count(), 1);
}

TEST(Lexer, ItalicIsFoundInBracketItemColours)
{
    auto lexer = MakeObject<TPlainLexer>(nullptr);
    lexer->AddBracket("{", "}");
    lexer->AddBracket("[", "]");
    // HasItalicFontStyle looks at the bracket items' colours as well as Reserve, so italic on
    // either one makes it true.
    EXPECT_FALSE(lexer->HasItalicFontStyle(lexer.get()));
    lexer->Brackets()->Brackets(1)->ItemColor()->SetStyle(fsItalic | fsBold);
    EXPECT_TRUE(lexer->HasItalicFontStyle(lexer.get()));
    lexer->Brackets()->Brackets(1)->ItemColor()->SetStyle(fsBold);
    lexer->Reserve()->SetStyle(fsItalic);
    EXPECT_TRUE(lexer->HasItalicFontStyle(lexer.get()));
}

TEST(Lexer, SameLexerColorCopiesOnlyTheChosenParts)
{
    auto lexer = MakeObject<TPlainLexer>(nullptr);
    lexer->AddBracket("{", "}");
    TLexerColor* item = lexer->Brackets()->Brackets(0)->ItemColor();
    item->SetBkColor(clYellow);
    item->SetStyle(fsBold);
    TLexerColor value;
    value.SetColor(clRed);
    value.SetBkColor(clBlue);
    value.SetStyle(fsItalic);
    // Only the parts named in the set are copied, here the foreground colour. It is copied into
    // every colour, both item and Reserve, while their background and style stay as they were.
    lexer->SameLexerColor(lexer.get(), &value, {coColor});
    for (TLexerColor* c : {item, lexer->Reserve()}) EXPECT_EQ(c->Color(), clRed);
    EXPECT_EQ(item->BkColor(), clYellow);
    EXPECT_EQ(item->Style(), fsBold);
    EXPECT_EQ(lexer->Reserve()->BkColor(), clNone);
}

TEST(Lexer, ReservedWordsAreFoundWithoutLetterCaseAndColouredAsReserve)
{
    auto lexer = MakeObject<TPlainLexer>(nullptr);
    lexer->AddBracket("{", "}");
    TStringList words;
    words.Add("Select");
    words.Add("表");
    lexer->SetReserveWordList(&words);
    auto parser = lexer->CreateParser();
    // "Select" is found as "SELECT" regardless of letter case, and the double-byte "表" is found
    // too. "{select}" is a bracket token and so takes its item's colour instead of Reserve.
    parser->NewData("SELECT x 表 {select}", FirstRowState());
    std::vector<bool> reserved;
    while (parser->NextToken() != toEof) reserved.push_back(parser->TokenToLexerColor() == lexer->Reserve());
    EXPECT_EQ(reserved, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
