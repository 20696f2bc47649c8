// After its rows change (wrapping switched, its width, the font, a resize, a replaced text), the editor shows the rows of its text once and within the text: its picture is a fresh editor's in the same state, and painting it again or switching to another page and back changes nothing.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "editor/InputTesting.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"

namespace {

// A paragraph of 24 Japanese sentences on line 2 (表 and ソ end in the byte of '\'), followed by
// the lines After.
AnsiString Sentences(const AnsiString& After)
{
    AnsiString s = "<p>\r\n";
    for (int i = 1; i <= 24; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", i);
        s += "第" + AnsiString(number) + "文、表とソの確認です。";
    }
    return s + "\r\n</p>\r\n" + After;
}

// The paragraph followed by enough short lines that the view is scrolled with the caret on the
// last line.
AnsiString Page()
{
    AnsiString s;
    for (int i = 1; i <= 16; ++i) s += "<p>段落" + std::to_string(i) + "</p>\r\n";
    return Sentences(s);
}

// The paragraph and one line: a large window shows it whole, a small one does not.
AnsiString ShortPage() { return Sentences("<p>二つ目の段落</p>\r\n"); }

// 300 table cells of 47 to 49 columns each.
AnsiString CellsPage()
{
    AnsiString s;
    for (int i = 1; i <= 300; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%05d", i);
        s += AnsiString(number) + " <td>行の内容 line content number " + std::to_string(i) + " テキスト</td>\r\n";
    }
    return s;
}

// The six lines the restore wizard put into an open tab.
const AnsiString kRestored = "<html>\r\n<body>\r\n<p>復元</p>\r\n</body>\r\n</html>\r\n<!-- end -->\r\n";

class RowsPaintTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        Form->SetBounds(0, 0, 1300, 800);
        Other = NewObject<TEdit>(Form.get());
        Other->SetParent(Form.get());
        Other->SetBounds(1100, 0, 80, 24);
        Configure(E);
        // As the main window does: with wrapping on, the rows are cut at the window's width.
        E->OnResize = [this](TObject*) { WrapAtWidth(); };
        E->SetBounds(0, 0, 600, 330);
        E->SetFocus();
    }
    // The marks and bars the program shows by default.
    static void Configure(TEditor* Editor)
    {
        Editor->Marks()->EofMark()->SetVisible(true);
        Editor->Leftbar()->SetVisible(true);
    }
    void WrapAtWidth()
    {
        if (E->WordWrap()) E->WrapOption()->SetWrapByte(std::min(E->ColCount(), 250));
    }
    void Wrap(bool On)
    {
        E->SetWordWrap(On);
        WrapAtWidth();
    }

    // The editor as the window shows it, frame and bars included.
    static void Shoot(TEditor* Editor, TBitmap& Shot)
    {
        Shot.SetSize(Editor->Width(), Editor->Height());
        Editor->PaintTo(Shot.Canvas(), 0, 0);
    }
    // The screen rows (counted from the top of the text area, -1 above it) whose pixels differ
    // between two shots of the editor; "" when none does, "size" when the shots' sizes do.
    AnsiString Differing(TBitmap& A, TBitmap& B) const
    {
        if (A.Width() != B.Width() || A.Height() != B.Height()) return "size";
        const int top = (E->Height() - E->ClientHeight()) / 2 + E->TopMargin();
        AnsiString rows;
        int last = -2;
        for (int y = 0; y < A.Height(); ++y) {
            if (std::equal(A.ScanLine(y), A.ScanLine(y) + A.Width(), B.ScanLine(y),
                            [](uint32_t a, uint32_t b) { return ((a ^ b) & 0xFFFFFF) == 0; }))
                continue;
            const int row = y < top ? -1 : (y - top) / E->GetRowHeight();
            if (row != last) rows += (rows.empty() ? "" : " ") + std::to_string(row);
            last = row;
        }
        return rows;
    }
    // An editor made afresh with E's text, options, size and caret, showing the caret from the
    // top of the text.
    std::unique_ptr<TEditor> Fresh()
    {
        auto f = MakeObject<TEditor>(nullptr);
        f->Font()->Assign(E->Font());
        Configure(f.get());
        f->SetScrollBars(E->ScrollBars());
        f->WrapOption()->Assign(E->WrapOption());
        f->SetWordWrap(E->WordWrap());
        f->SetParent(Form.get());
        f->SetBounds(0, 400, E->Width(), E->Height());
        f->Lines()->SetTextStr(Text());
        f->SetRowCol(E->Row(), E->Col());
        f->ScrollToCaret();
        // Painted whole from its state, whatever scrolling it took to get there.
        f->Invalidate();
        f->Update();
        return f;
    }
    // What the main window's switch to another page and back does to E: each page is read into it
    // whole and its caret put back, with E focused.
    void SwitchPageAndBack()
    {
        const AnsiString text = Text();
        const int start = E->SelStart(), length = E->SelLength();
        E->SetFocus();
        ShowPage("<p>二枚目</p>\r\n", 0, 0);
        ShowPage(text, start, length);
    }
    void ShowPage(const AnsiString& Page, int SelStart, int SelLength)
    {
        TEditorStringList rows;
        TEditorScreenStrings::ReadTextFile(Files.Write("page.htm", Page), rows);
        TUpdateLock<TStrings> lock(E->Lines());
        E->Lines()->LoadFromRows(rows);
        E->SetSelStart(SelStart);
        E->SetSelLength(SelLength);
    }

    TEdit* Other = nullptr;  // takes the focus for the shots: no caret blinks in them
    TempDir Files;
};

TEST_F(RowsPaintTest, EveryChangeOfTheRowsShowsThemOnce)
{
    struct Case {
        const char* Name;
        bool Wrapped;                    // wrapping before the change
        std::function<void()> Change;
        AnsiString Text = Page();        // put in, with the caret at its end
        AnsiString Typed{};              // typed there
        std::function<void()> Before{};  // brings the view to where the change begins
    };
    const Case cases[] = {
        {"wrap switched on", false, [&] { Wrap(true); }},
        {"wrap switched off", true, [&] { Wrap(false); }},
        {"wrap width changed", true, [&] { E->WrapOption()->SetWrapByte(40); }},
        {"font changed", true,
         [&] {
             E->Font()->SetHeight(-24);
             WrapAtWidth();
         }},
        {"window made smaller, then larger", true,
         [&] {
             E->SetBounds(0, 0, 600, 200);
             E->SetBounds(0, 0, 1000, 600);
         }},
        {"text replaced as the restore does", true,
         [&] {
             E->Lines()->SetText("");
             E->SetSelText(kRestored);
         }},
        {"text replaced whole", true, [&] { E->Lines()->SetTextStr(kRestored); }},
        // The editor of a 600x330 window made 1000x600: the whole text fits.
        {"window made large enough for the whole text", true, [&] { E->SetBounds(0, 0, 796, 484); }, ShortPage(),
         "", [&] { E->SetBounds(0, 0, 396, 214); }},
        // The editor of a 500x400 window, narrower than the shortest wrap, is scrolled sideways to
        // the caret; made 1300x850, every row fits in it again.
        {"window too narrow for the wrap made wide", true, [&] { E->SetBounds(0, 0, 1096, 734); }, CellsPage(),
         "01 12345 67890 123",
         [&] {
             E->SetBounds(0, 0, 120, 284);
             EXPECT_GT(E->TopCol(), 0) << "the narrow view is not scrolled sideways";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        E->SetFocus();
        E->Font()->SetHeight(-16);
        E->SetBounds(0, 0, 600, 330);
        Wrap(c.Wrapped);
        Load(c.Text);
        Key(VK_END, ssCtrl);
        Type(c.Typed);
        if (c.Before) c.Before();
        ASSERT_GT(E->TopRow(), 0) << "the view is not scrolled";
        c.Change();
        Other->SetFocus();

        const TRowAttribute last = E->ListStore()->LastRowAttr();
        EXPECT_LE(E->TopRow(), last == raEof ? E->ListCount() - 1 : E->ListCount());
        TBitmap shown, fresh, again, switched;
        Shoot(E, shown);
        const std::unique_ptr<TEditor> f = Fresh();
        Shoot(f.get(), fresh);
        EXPECT_EQ(Differing(shown, fresh), "") << "rows that differ from a fresh editor's; top row " << E->TopRow()
                                               << " of " << E->ListCount() << ", its top row " << f->TopRow()
                                               << "; left column " << E->TopCol() << ", its " << f->TopCol();
        E->Invalidate();
        E->Update();
        Shoot(E, again);
        EXPECT_EQ(Differing(shown, again), "") << "rows a repaint changed";
        SwitchPageAndBack();
        Other->SetFocus();
        Shoot(E, switched);
        EXPECT_EQ(Differing(shown, switched), "") << "rows a switch to another page and back changed; top row "
                                                  << E->TopRow() << ", left column " << E->TopCol();
    }
}

}  // namespace
