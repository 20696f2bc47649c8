// After its rows change (wrapping switched, its width, the font, a resize, a replaced text), the editor shows the rows of its text once: its picture is a fresh editor's in the same state, and painting it again changes nothing.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "editor/InputTesting.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"

namespace {

// A page whose line 2 is 24 Japanese sentences (表 and ソ end in the byte of '\'), followed by
// enough short lines that the view is scrolled with the caret on the last line.
AnsiString Page()
{
    AnsiString s = "<p>\r\n";
    for (int i = 1; i <= 24; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", i);
        s += "第" + AnsiString(number) + "文、表とソの確認です。";
    }
    s += "\r\n</p>\r\n";
    for (int i = 1; i <= 16; ++i) s += "<p>段落" + std::to_string(i) + "</p>\r\n";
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
    // An editor made afresh with E's text, options, size, caret and view.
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
        f->SetTopRow(E->TopRow());
        f->SetTopCol(E->TopCol());
        // Painted whole from its state, whatever scrolling it took to get there.
        f->Invalidate();
        f->Update();
        return f;
    }

    TEdit* Other = nullptr;  // takes the focus for the shots: no caret blinks in them
};

TEST_F(RowsPaintTest, EveryChangeOfTheRowsShowsThemOnce)
{
    struct Case {
        const char* Name;
        bool Wrapped;                 // wrapping before the change
        std::function<void()> Change;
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        E->SetFocus();
        E->Font()->SetHeight(-16);
        E->SetBounds(0, 0, 600, 330);
        Wrap(c.Wrapped);
        Load(Page());
        Key(VK_END, ssCtrl);
        ASSERT_GT(E->TopRow(), 0) << "the view is not scrolled";
        c.Change();
        Other->SetFocus();

        const TRowAttribute last = E->ListStore()->LastRowAttr();
        EXPECT_LE(E->TopRow(), last == raEof ? E->ListCount() - 1 : E->ListCount());
        TBitmap shown, fresh, again;
        Shoot(E, shown);
        const std::unique_ptr<TEditor> f = Fresh();
        Shoot(f.get(), fresh);
        EXPECT_EQ(Differing(shown, fresh), "") << "rows that differ from a fresh editor's; top row " << E->TopRow()
                                               << " of " << E->ListCount();
        E->Invalidate();
        E->Update();
        Shoot(E, again);
        EXPECT_EQ(Differing(shown, again), "") << "rows a repaint changed";
    }
}

}  // namespace
