// The editor driven like a multi-line edit control: rows, offsets, selection, text and clipboard messages through Perform.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "EditorTesting.h"
#include "editor/VEditor.h"
#include "support/TestSupport.h"
#include "vcl/Clipbrd.h"
#include "vcl/Forms.h"

namespace {

struct EditMessagesTest : EditorFixture {
    LRESULT Send(UINT Msg, WPARAM W = 0, LPARAM L = 0) { return E->Perform(Msg, W, L); }
    static WPARAM Minus1() { return static_cast<WPARAM>(-1); }
};

TEST_F(EditMessagesTest, RowsAndOffsets)
{
    Load("ab\r\ncde\r\n");
    EXPECT_EQ(Send(EM_GETLINECOUNT), 2);
    struct Case {
        UINT Msg;
        WPARAM W;
        LRESULT Want;
    } cases[] = {
        {EM_LINEINDEX, 1, 4},
        {EM_LINEINDEX, 2, -1},      // the row count, although the text ends with a line end
        {EM_LINEFROMCHAR, 3, 0},    // between CR and LF
        {EM_LINEFROMCHAR, 4, 1},
        {EM_LINEFROMCHAR, 99, 2},   // past the end: the row count
        {EM_LINELENGTH, 5, 3},
        {EM_LINELENGTH, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Msg << " " << c.W);
        EXPECT_EQ(Send(c.Msg, c.W), c.Want);
    }
    Load("ab\r\ncd");
    EXPECT_EQ(Send(EM_LINEFROMCHAR, 99), 1);  // the last row has no line end
    E->SetRowCol(1, 1);
    EXPECT_EQ(Send(EM_LINEINDEX, Minus1()), 4);
    EXPECT_EQ(Send(EM_LINEFROMCHAR, Minus1()), 1);
    EXPECT_EQ(Send(EM_LINELENGTH, Minus1()), 2);
}

TEST_F(EditMessagesTest, GetLineCopiesOneScreenRowWithinTheBufferSize)
{
    E->WrapOption()->SetWrapByte(20);
    E->SetWordWrap(true);
    Load(AnsiString(20, 'a') + "bcdef\r\nx");
    char buffer[64];
    auto get = [&](int Row, WORD Size) {
        std::memset(buffer, '#', sizeof buffer);
        std::memcpy(buffer, &Size, sizeof Size);
        return Send(EM_GETLINE, static_cast<WPARAM>(Row), reinterpret_cast<LPARAM>(buffer));
    };
    EXPECT_EQ(get(1, 60), 5);
    EXPECT_EQ(std::string(buffer, 6), "bcdef#");  // no terminating zero
    EXPECT_EQ(get(0, 4), 4);
    EXPECT_EQ(std::string(buffer, 5), "aaaa#");
    EXPECT_EQ(get(3, 60), 0);
    EXPECT_EQ(Send(EM_GETLINE, 0, 0), 0);
}

TEST_F(EditMessagesTest, SelectionMessages)
{
    Load("0123456789");
    Send(EM_SETSEL, 5, 2);
    int32_t start = 0, end = 0;
    const LRESULT r = Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 5);
    EXPECT_EQ(r, MAKELPARAM(2, 5));
    EXPECT_EQ(E->SelText(), "234");
    EXPECT_EQ(E->Col(), 5);  // the caret at the end
    Send(EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_FALSE(E->Selected());
    EXPECT_EQ(E->Col(), 5);
    Send(EM_SETSEL, 0, -1);
    EXPECT_EQ(E->SelLength(), 10);

    Send(EM_SETSEL, 2, 5);
    Send(EM_REPLACESEL, 1, reinterpret_cast<LPARAM>("xy"));
    EXPECT_EQ(Text(), "01xy56789");
    EXPECT_EQ(Send(EM_CANUNDO), 1);
    EXPECT_EQ(Send(EM_GETMODIFY), 1);
    EXPECT_EQ(Send(EM_UNDO), 1);
    EXPECT_EQ(Text(), "0123456789");
    Send(EM_SETMODIFY, 0);
    EXPECT_FALSE(E->Modified());

    // A read-only editor refuses every change.
    Send(EM_SETREADONLY, 1);
    EXPECT_TRUE(E->ReadOnly());
    Send(EM_SETSEL, 0, 3);
    Send(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("zz"));
    Send(WM_CLEAR);
    Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("other"));
    Send(WM_PASTE);
    EXPECT_EQ(Text(), "0123456789");
    EXPECT_EQ(Send(EM_CANUNDO), 0);
    EXPECT_EQ(Send(EM_UNDO), 0);
    Send(EM_SETREADONLY, 0);
    Send(EM_EMPTYUNDOBUFFER);
    EXPECT_FALSE(E->CanUndo());
}

TEST_F(EditMessagesTest, TextMessagesAndTheClipboard)
{
    Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ab\r\n漢字"));
    EXPECT_EQ(Text(), "ab\r\n漢字");
    EXPECT_EQ(Send(WM_GETTEXTLENGTH), 8);
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(Send(WM_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_EQ(std::string(buffer, 5), std::string("ab\r\n\0", 5));
    // A buffer of size 0 (or less) gets nothing at all, not even the zero.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(Send(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_EQ(Send(WM_GETTEXT, static_cast<WPARAM>(-3), reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(E->Text(), "ab\r\n漢字");

    Clipboard()->SetAsText("keep");
    Send(WM_COPY);  // without a selection the clipboard's text becomes empty
    EXPECT_EQ(Clipboard()->AsText(), "");
    Send(EM_SETSEL, 4, 6);
    Send(WM_COPY);
    EXPECT_EQ(Clipboard()->AsText(), "漢");
    Send(WM_CUT);
    EXPECT_EQ(Text(), "ab\r\n字");
    Send(EM_SETSEL, 0, 2);
    Send(WM_PASTE);
    EXPECT_EQ(Text(), "漢\r\n字");
    Send(EM_SETSEL, 0, 2);
    Send(WM_CLEAR);
    EXPECT_EQ(Text(), "\r\n字");
}

TEST_F(EditMessagesTest, PositionsInPixels)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* e = NewObject<TEditor>(&form);
    e->SetBounds(0, 0, 380, 280);
    e->SetParent(&form);
    e->Caret()->SetTabSpaceCount(8);
    e->Lines()->SetTextStr("a\tb\r\n漢x");
    form.Show();
    const int cw = e->ColWidth(), rh = e->GetRowHeight();
    const int lm = e->LeftMargin(), tm = e->TopMargin();
    // Behind the tab: x at the tab stop.
    EXPECT_EQ(e->Perform(EM_POSFROMCHAR, 2, 0), MAKELPARAM(lm + 8 * cw, tm));
    EXPECT_EQ(e->Perform(EM_POSFROMCHAR, 7, 0), MAKELPARAM(lm + 2 * cw, tm + rh));
    // On the second half of 漢: the character's offset.
    EXPECT_EQ(e->Perform(EM_CHARFROMPOS, 0, MAKELPARAM(lm + cw + 1, tm + rh + 1)), MAKELPARAM(5, 1));
    EXPECT_EQ(e->Perform(EM_CHARFROMPOS, 0, MAKELPARAM(lm + 2 * cw + 1, tm + rh + 1)), MAKELPARAM(7, 1));
    EXPECT_EQ(e->Perform(EM_CHARFROMPOS, 0, MAKELPARAM(500, 10)), -1);

    // Scrolling the caret into view puts it a third down the view.
    AnsiString text;
    for (int i = 0; i < 200; ++i) text += "row\r\n";
    e->Lines()->SetTextStr(text);
    e->SetRow(150);
    e->SetTopRow(0);
    e->Perform(EM_SCROLLCARET, 0, 0);
    EXPECT_EQ(e->TopRow(), 150 - e->RowCount() / 3);
    EXPECT_EQ(e->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), e->TopRow());
}

}  // namespace
