// Row painting of the editor: token colours, selections, row-end marks, the caret-row underline and invalidation.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/HTMLLexer.h"
#include "editor/VEditor.h"
#include "editor/veUtilsStartup.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"

namespace {

constexpr TColor kBack = 0xF0E8E0;  // the editor's Color, distinct from every tokenizer colour
constexpr TColor kText = clMaroon;   // its Font.Color

class EditorPaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 700, 400);
        Lexer = MakeObject<THTMLLexer>(nullptr);
        ConfigureMainHTMLLexer(Lexer.get());
        Editor = NewObject<TEditor>(Form.get());
        Editor->SetBounds(0, 0, 640, 300);
        Editor->SetColor(kBack);
        Editor->Font()->SetName("ＭＳ ゴシック");
        Editor->Font()->SetHeight(-16);
        Editor->Font()->SetColor(kText);
        Editor->SetParent(Form.get());
        Editor->SetLexer(Lexer.get());
        Editor->OnDrawLine = [this](TObject*, const AnsiString&, int, int, int Index, const TRect&, bool) {
            Drawn.push_back(Index);
        };
        Form->Show();
        Editor->Update();
    }
    void TearDown() override
    {
        Form.reset();
        Lexer.reset();
    }

    void Load(const AnsiString& Text)
    {
        Editor->Lines()->SetTextStr(Text);
        Repaint();
    }
    void Repaint()
    {
        Editor->Invalidate();
        Editor->Update();
    }
    int X(int Col) const { return Editor->LeftMargin() + (Col - Editor->TopCol()) * Editor->ColWidth(); }
    int Y(int Row) const { return Editor->TopMargin() + (Row - Editor->TopRow()) * Editor->GetRowHeight(); }
    TColor Px(int x, int y) const { return Editor->Canvas()->Pixels(x, y); }
    // Pixels of the text cells of Row from column Col1 up to Col2 (excluded) that are (or, with
    // Not, are not) Color.
    int Count(int Row, int Col1, int Col2, TColor Color, bool Not = false) const
    {
        int n = 0;
        for (int y = Y(Row); y < Y(Row) + Editor->FontHeight(); ++y)
            for (int x = X(Col1); x < X(Col2); ++x)
                if ((Px(x, y) == Color) != Not) ++n;
        return n;
    }
    // The cells' background: the glyphs leave their top pixel row free.
    bool Background(int Row, int Col1, int Col2, TColor Color) const
    {
        for (int x = X(Col1); x < X(Col2); ++x)
            if (Px(x, Y(Row)) != Color) return false;
        return true;
    }

    std::unique_ptr<TForm> Form;
    std::unique_ptr<THTMLLexer> Lexer;
    TEditor* Editor = nullptr;  // owned by the form
    std::vector<int> Drawn;     // rows given to OnDrawLine
};

// Columns: 0 H, 1 <, 2 b, 3 >, 4 H, 5-8 </b>, 9 blank, 10 <, 11 a, 12 blank, 13-16 href, 17 =,
// 18-20 xHx, 21 >.
const AnsiString kTagLine = "H<b>H</b> <a href=xHx>";

class EditorPaintColours : public EditorPaintTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EditorPaintColours, TokensTakeTheirColoursAndTheRestTheEditorsOwn)
{
    const bool italic = GetParam();
    if (italic) Editor->Font()->SetStyle(fsItalic);
    Load(kTagLine);
    ASSERT_EQ(Editor->ItalicMode(), italic);

    EXPECT_TRUE(Background(0, 0, 1, kBack));           // plain text: the editor's colours
    EXPECT_TRUE(Background(0, 2, 3, clWhite));         // element name: its own background
    EXPECT_EQ(Count(0, 2, 3, kBack), 0);
    EXPECT_TRUE(Background(0, 13, 17, kBack));         // attribute name: background clNone
    EXPECT_TRUE(Background(0, 18, 21, 0xB96111));      // attribute value: its own background
    EXPECT_EQ(Count(0, 22, 40, kBack, true), 0);       // past the row's end
    EXPECT_EQ(Count(1, 0, 40, kBack, true), 0);        // past the text's end (no [EOF] mark)
    EXPECT_GT(Count(0, 0, 1, kBack, true), 0);         // the plain text is drawn in both modes
    if (!italic) {
        EXPECT_GT(Count(0, 0, 1, kText), 0);
        EXPECT_GT(Count(0, 2, 3, 0xB46516), 0);   // element name in its colour
        EXPECT_GT(Count(0, 13, 17, 0xB96111), 0); // attribute name in its colour
        EXPECT_GT(Count(0, 19, 20, kText), 0);    // value text clNone: the font's colour
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, EditorPaintColours, ::testing::Values(false, true));

TEST_F(EditorPaintTest, SelectionColoursAndTheirDefaults)
{
    struct Case {
        TColor BkColor, Color;
        bool Hit;
        TColor WantBack, WantText;
    } cases[] = {
        {clNavy, clYellow, false, clNavy, clYellow},
        {clNone, clNone, false, kText, kBack},  // inverse video
        {clLime, clNone, true, clLime, kBack},  // a search hit drawn with its own colours
    };
    Editor->SetHitStyle(hsDraw);
    Load("HHHH\r\nHHHH");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.BkColor << " " << c.Color << " hit " << c.Hit);
        TLexerColor* colors = c.Hit ? Editor->View()->Colors()->Hit() : Editor->View()->Colors()->Select();
        colors->SetBkColor(c.BkColor);
        colors->SetColor(c.Color);
        Editor->SetSelection(1, 2, c.Hit);
        Editor->Update();
        EXPECT_TRUE(Background(0, 0, 1, kBack));
        EXPECT_TRUE(Background(0, 1, 3, c.WantBack));
        EXPECT_GT(Count(0, 1, 3, c.WantText), 0);
        EXPECT_TRUE(Background(0, 3, 4, kBack));
        EXPECT_TRUE(Background(1, 0, 4, kBack));
        Editor->CleanSelection();
        Editor->Update();
        EXPECT_TRUE(Background(0, 1, 3, kBack));
    }
}

TEST_F(EditorPaintTest, BoxSelectionCoversOnlyTheColumnsInsideTheBoxOnEachRow)
{
    // Row 1 has a double-byte character on columns 1-2: the box edge at column 2 moves to 3.
    // Row 2 ends before the box.
    Load("abcdef\r\naあbcd\r\nab\r\nabcdef");
    Editor->SetSelectionMode(smBox);
    // From row 0 column 2 to row 3 column 5; offsets would make it a line selection.
    Editor->SetRowCol(0, 2);
    Editor->InitSelection();
    Editor->SetRowCol(3, 5);
    Editor->SetSelection();
    Editor->Update();
    ASSERT_EQ(Editor->SelBounds().StartCol, 2);
    ASSERT_EQ(Editor->SelBounds().EndCol, 5);
    auto selected = [&](int Row, int Col) { return Background(Row, Col, Col + 1, clNavy); };
    const std::vector<std::vector<bool>> want = {
        {false, false, true, true, true, false, false},
        {false, false, false, true, true, false, false},
        {false, false, false, false, false, false, false},
        {false, false, true, true, true, false, false},
    };
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 7; ++col)
            EXPECT_EQ(selected(row, col), want[static_cast<size_t>(row)][static_cast<size_t>(col)])
                << "row " << row << " col " << col;
}

TEST_F(EditorPaintTest, EofMarkSitsAtTheEndOfTheText)
{
    struct Case {
        const char* Text;
        int Row, Col;
        bool RetMarkOnRow0;
    } cases[] = {
        {"", 0, 0, false},
        {"abc\r\n", 1, 0, true},
        {"abc", 0, 3, false},
        {"abc\r\nde", 1, 2, true},
    };
    Editor->Marks()->EofMark()->SetVisible(true);
    Editor->Marks()->EofMark()->SetColor(clRed);
    Editor->Marks()->RetMark()->SetVisible(true);
    Editor->Marks()->RetMark()->SetColor(clBlue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Load(c.Text);
        EXPECT_GT(Count(c.Row, c.Col, c.Col + 5, clRed), 0);
        int elsewhere = 0;
        for (int row = 0; row < 4; ++row) elsewhere += Count(row, 0, 40, clRed);
        EXPECT_EQ(elsewhere, Count(c.Row, c.Col, c.Col + 6, clRed));  // once only
        EXPECT_EQ(Count(0, 3, 4, clBlue) > 0, c.RetMarkOnRow0);
    }
}

TEST_F(EditorPaintTest, LineEndArrowTakesTheSelectionColourOnlyWhenTheRowEndIsSelected)
{
    Editor->Marks()->RetMark()->SetVisible(true);
    Editor->Marks()->RetMark()->SetColor(clRed);
    Load("ab\r\ncd\r\nef");
    Editor->SetSelection(0, 5);  // "ab", its line end and "c"
    Editor->Update();
    const int d = std::max(1, Editor->FontHeight() / 8);
    const int stemX = X(2) + Editor->ColWidth() / 2;
    const int stemY = Y(0) + Editor->FontHeight() - 2 * d - 1;
    EXPECT_EQ(Px(stemX, stemY), clWhite);                          // selected row 0
    EXPECT_EQ(Px(stemX, stemY + Editor->GetRowHeight()), clRed);  // row 1: selected up to "c"
}

TEST_F(EditorPaintTest, WrapAndCutMarksSitAfterTheLastDrawnColumn)
{
    const int cw = Editor->ColWidth();
    const int e = std::max(2, cw * 3 / 5);
    const int cy = Y(0) + Editor->FontHeight() / 2;
    Editor->Marks()->WrapMark()->SetVisible(true);
    Editor->Marks()->WrapMark()->SetColor(clRed);
    Editor->Marks()->HideMark()->SetVisible(true);
    Editor->Marks()->HideMark()->SetColor(clBlue);

    Editor->WrapOption()->SetWrapByte(20);
    Editor->SetWordWrap(true);
    Load(AnsiString(30, 'a'));
    ASSERT_EQ(Editor->GetListRow(0), raWrapped);
    EXPECT_EQ(Px(X(20) + cw - e, cy), clRed);  // the "<" against column 20's right edge
    Editor->SetWordWrap(false);

    // Rows are drawn up to column 1000; a double-byte character there is drawn whole.
    struct Case {
        AnsiString Text;
        int MarkCol;
    } cases[] = {
        {AnsiString(1200, 'a'), 1000},
        {AnsiString(999, 'a') + "あ" + AnsiString(200, 'a'), 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.MarkCol);
        Editor->Lines()->SetTextStr(c.Text);
        Editor->SetTopCol(990);
        Repaint();
        EXPECT_EQ(Px(X(c.MarkCol) + cw, cy), clBlue);  // the ">" tip
        EXPECT_GT(Count(0, 995, c.MarkCol, kBack, true), 0);
        EXPECT_EQ(Count(0, c.MarkCol + 2, c.MarkCol + 20, kBack, true), 0);
    }
}

TEST_F(EditorPaintTest, UnderlinedTokensGetADottedLineStartingAtTheirLeftEdge)
{
    const int cw = Editor->ColWidth();
    Load("see http://example.jp/ now");  // the URL takes columns 4 to 21
    const int y = Y(0) + Editor->FontHeight() - 1;
    EXPECT_EQ(Px(X(4), y), clBlue);
    EXPECT_EQ(Px(X(4) + 1, y), kBack);
    EXPECT_EQ(Px(X(4) + 2, y), clBlue);
    EXPECT_EQ(Px(X(22) - 2, y), clBlue);
    EXPECT_NE(Px(X(3) + cw / 2, y), clBlue);

    // Wrapped inside "http": the first row's part is still seen as a URL, and drawn only as
    // far as that row reaches.
    Editor->WrapOption()->SetWrapByte(20);
    Editor->SetWordWrap(true);
    Load("0123456789012345 http://example.jp/");
    ASSERT_EQ(Editor->ListString(0), "0123456789012345 htt");
    EXPECT_EQ(Px(X(17), y), clBlue);
    EXPECT_NE(Px(X(20) + 2, y), clBlue);
}

TEST_F(EditorPaintTest, DottedLinesKeepTheirPhaseBeyondTheCachedWidth)
{
    TBitmap b;
    b.SetSize(5001, 1);
    DrawDotLine(b.Canvas(), 1, 0, 5000, clRed, clWhite);
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clWhite);  // left of the line: untouched
    for (int x : {1, 3, 4001, 4999}) EXPECT_EQ(b.Canvas()->Pixels(x, 0), clRed) << x;
    for (int x : {2, 4000, 5000}) EXPECT_EQ(b.Canvas()->Pixels(x, 0), clWhite) << x;
}

TEST_F(EditorPaintTest, CaretRowUnderlineGoesWhileASelectionExists)
{
    AnsiString text;
    for (int i = 0; i < 40; ++i) text += "HHHH\r\n";
    Editor->Marks()->Underline()->SetVisible(true);
    Editor->Marks()->Underline()->SetColor(clRed);
    Load(text);
    auto underlined = [&](int Row) { return Px(X(20), Y(Row) + Editor->FontHeight()) == clRed; };
    EXPECT_TRUE(underlined(0));

    Editor->SetSelection(1, 2);  // the caret stays on row 0
    Editor->Update();
    EXPECT_FALSE(underlined(0));
    Repaint();
    EXPECT_FALSE(underlined(0));
    Editor->CleanSelection();
    EXPECT_TRUE(underlined(0));

    Editor->SetTopRow(5);  // the caret row leaves the view
    Editor->Update();
    for (int y = 0; y < Editor->ClientHeight(); ++y) EXPECT_NE(Px(X(20), y), clRed) << y;
}

TEST_F(EditorPaintTest, InvalidateLineTouchesOnlyVisibleRows)
{
    AnsiString text;
    for (int i = 0; i < 60; ++i) text += "line\r\n";
    Load(text);
    Drawn.clear();
    Editor->InvalidateLine(2);
    Editor->Update();
    EXPECT_EQ(Drawn, std::vector<int>{2});

    Editor->SetTopRow(10);
    Editor->Update();
    Drawn.clear();
    Editor->InvalidateLine(9);
    Editor->InvalidateLine(10 + Editor->RowCount() + 1);
    Editor->Update();
    EXPECT_TRUE(Drawn.empty());
}

// Behind a stretch of text too long to scan at once the view is coloured with guessed states; a
// typed character there must repaint its own row, not every row whose guess it might touch.
TEST_F(EditorPaintTest, ATypedCharacterBehindALongUnscannedStretchRepaintsOnlyItsRow)
{
    struct TBudget {
        const size_t Kept = TEditorScreenStrings::ScanAtOnceBytes;
        ~TBudget() { TEditorScreenStrings::ScanAtOnceBytes = Kept; }
    } budget;
    TEditorScreenStrings::ScanAtOnceBytes = 4096;
    AnsiString text;
    for (int i = 0; i < 3000; ++i) text += "<p>row " + std::to_string(i) + " <b>bold</b> text</p>\r\n";
    Load(text);
    Editor->SetTopRow(2000);
    Editor->Update();
    ASSERT_EQ(Editor->ListStore()->GetBrackets(2000), -2) << "the view lies behind the unscanned stretch";
    const struct {
        const char* Where;
        int Row, Col;
    } cases[] = {{"in the text", 2005, 20}, {"in a tag name", 2010, 1}, {"in a closing tag", 2015, 16}, {"again", 2015, 17}};
    for (const auto& c : cases) {
        Editor->SetRowCol(c.Row, c.Col);
        Editor->Update();
        Drawn.clear();
        Editor->SetSelText("x");
        Editor->Update();
        EXPECT_GE(Drawn.size(), 1u) << c.Where;
        EXPECT_LE(Drawn.size(), 3u) << c.Where;
    }
}

TEST_F(EditorPaintTest, RowsFarLeftOfTheViewAreNotHandedToTheRowHook)
{
    Load("abc\r\n" + AnsiString(200, 'x'));
    Editor->SetTopCol(100);
    Drawn.clear();
    Repaint();
    EXPECT_EQ(Drawn, std::vector<int>{1});
    EXPECT_EQ(Count(0, 100, 110, kBack, true), 0);
}

}  // namespace
