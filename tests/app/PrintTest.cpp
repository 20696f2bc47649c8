// Printing the active document into a PDF file: lines per page, copies in both orders, the job title, a page too small, and the printer set-up's error.
#include <cstdio>
#include <memory>

#include "AppTesting.h"
#include "app/Tappinfo.h"
#include "editor/VEditor.h"
#include "vcl/Printers.h"
#include "vcl/SysUtils.h"
#include "win/cp932.h"

namespace {

std::string Shell(const std::string& Command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(Command.c_str(), "r"), pclose);
    if (!pipe) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe.get())) > 0) out.append(buf, n);
    return out;
}

int PdfPages(const AnsiString& Pdf)
{
    const std::string info = Shell("pdfinfo '" + Pdf + "' 2>/dev/null");
    const size_t p = info.find("Pages:");
    return p == std::string::npos ? -1 : std::atoi(info.c_str() + p + 6);
}

// The first word on each page.
std::vector<std::string> FirstWords(const AnsiString& Pdf, int Pages)
{
    std::vector<std::string> words;
    for (int i = 1; i <= Pages; ++i) {
        const std::string text =
            Shell("pdftotext -f " + std::to_string(i) + " -l " + std::to_string(i) + " '" + Pdf + "' - 2>/dev/null");
        const size_t b = text.find_first_not_of(" \n\f");
        words.push_back(b == std::string::npos ? std::string() : text.substr(b, text.find_first_of(" \n", b) - b));
    }
    return words;
}

class PrintTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Pdf = Dir.File("out.pdf");
        Printer()->SetOutputFileName(Pdf);
        Start();
        Boxes.Boxes.clear();
        TCanvas* canvas = Printer()->Canvas();
        canvas->Font()->Assign(Window->Memo->Font());
        PerPage = Printer()->PageHeight() / canvas->TextHeight("W");
        ASSERT_GT(PerPage, 5);
    }
    void TearDown() override
    {
        PrintDialogHandler = nullptr;
        PrinterSetupDialogHandler = nullptr;
        Printer()->SetOutputFileName("");
        MainWindowTest::TearDown();
    }
    void SetLines(int Count)
    {
        AnsiString text;
        for (int i = 1; i <= Count; ++i) text += Format("L%03d text\r\n", i);
        Window->Memo->Lines()->SetText(text);
    }
    void Answer(int Copies, bool Collate)
    {
        PrintDialogHandler = [=](TPrintDialog* d) {
            d->Copies = Copies;
            d->Collate = Collate;
            return true;
        };
    }
    AnsiString Pdf;
    int PerPage = 0;
};

std::string Line(int N) { return Format("L%03d", N); }

TEST_F(PrintTest, PagesHoldAsManyLinesAsFit)
{
    Window->AppInfo->Activate(Dir.Write("index.htm", "x"));
    SetLines(2 * PerPage + 20);
    Answer(1, false);
    Window->PrintOutClick(nullptr);
    ASSERT_EQ(PdfPages(Pdf), 3);
    EXPECT_EQ(FirstWords(Pdf, 3), (std::vector<std::string>{Line(1), Line(PerPage + 1), Line(2 * PerPage + 1)}));
    EXPECT_NE(Shell("pdftotext -f 3 -l 3 '" + Pdf + "' -").find(Line(2 * PerPage + 20)), std::string::npos);
    EXPECT_EQ(Printer()->Title(), "KELVA DORE - index.htm");

    // Exactly one page full, and an empty document, each print one page.
    SetLines(PerPage);
    Window->PrintOutClick(nullptr);
    EXPECT_EQ(PdfPages(Pdf), 1);
    Window->Memo->Lines()->Clear();
    Window->PrintOutClick(nullptr);
    EXPECT_EQ(PdfPages(Pdf), 1);
}

// A line wider than the page goes on in the rows below it, on the next page once the page is
// full: every character is printed once and in order, no row passes the page's right edge, and
// no double-byte character is cut. The page count follows from the printed rows.
TEST_F(PrintTest, LinesWiderThanThePageContinueOnTheNextRows)
{
    // 200 Japanese characters behind one letter, so that full-width characters meet the edge at
    // either half; a two-digit mark before every ten shows that no piece is lost or doubled.
    // 表 and ソ end in the byte of a backslash.
    AnsiString wide = "x";
    for (int i = 0; i < 20; ++i) wide += Format("%02d", i) + "あい表ソ漢字カナ日本";
    SetLines(PerPage - 1);
    Window->Memo->Lines()->Add(wide);
    Window->Memo->Lines()->Add("after");
    Answer(2, false);  // each page twice: the second copy of page 2 starts inside the line too
    Window->PrintOutClick(nullptr);
    ASSERT_EQ(PdfPages(Pdf), 4);
    const auto squeezed = [](std::string T) {
        std::erase_if(T, [](char c) { return c == ' ' || c == '\n' || c == '\f' || c == '\r'; });
        return T;
    };
    const std::string page1 = Shell("pdftotext -f 1 -l 1 '" + Pdf + "' - 2>/dev/null");
    const std::string page2 = Shell("pdftotext -f 3 -l 3 '" + Pdf + "' - 2>/dev/null");
    EXPECT_EQ(Shell("pdftotext -f 2 -l 2 '" + Pdf + "' - 2>/dev/null"), page1);
    EXPECT_EQ(Shell("pdftotext -f 4 -l 4 '" + Pdf + "' - 2>/dev/null"), page2);
    const std::string all = squeezed(page1 + page2);
    const std::string wanted = squeezed(cp932::ToUtf8(wide));
    EXPECT_NE(all.find(wanted), std::string::npos) << "the whole line, once and in order";
    EXPECT_NE(all.find(wanted + "after"), std::string::npos);
    EXPECT_EQ(FirstWords(Pdf, 1)[0], Line(1));
    // Page 1 ends with the line's first row; page 2 goes on with the rest of it.
    EXPECT_NE(squeezed(page1).find(Line(PerPage - 1) + "text" + "x00"), std::string::npos);
    EXPECT_NE(squeezed(page2).rfind(squeezed(cp932::ToUtf8("日本after"))), std::string::npos);
    // Every row of the line fits the page and holds whole characters.
    TCanvas* canvas = Printer()->Canvas();
    int rows = 0;
    for (const std::string& page : {page1, page2}) {
        size_t from = 0;
        while (from < page.size()) {
            const size_t end = std::min(page.find('\n', from), page.size());
            const AnsiString row = cp932::FromUtf8(page.substr(from, end - from));
            from = end + 1;
            if (row.empty() || wide.find(row) == AnsiString::npos) continue;
            ++rows;
            EXPECT_LE(canvas->TextWidth(row), Printer()->PageWidth() - 20) << row;
        }
    }
    EXPECT_GE(rows, 2);
    EXPECT_GE(rows, canvas->TextWidth(wide) / (Printer()->PageWidth() - 20));
}

TEST_F(PrintTest, CopiesCollatedOrNot)
{
    SetLines(2 * PerPage + 1);
    const std::string p1 = Line(1), p2 = Line(PerPage + 1), p3 = Line(2 * PerPage + 1);
    Answer(2, true);
    Window->PrintOutClick(nullptr);
    ASSERT_EQ(PdfPages(Pdf), 6);
    EXPECT_EQ(FirstWords(Pdf, 6), (std::vector<std::string>{p1, p2, p3, p1, p2, p3}));
    Answer(2, false);
    Window->PrintOutClick(nullptr);
    ASSERT_EQ(PdfPages(Pdf), 6);
    EXPECT_EQ(FirstWords(Pdf, 6), (std::vector<std::string>{p1, p1, p2, p2, p3, p3}));
}

TEST_F(PrintTest, CancelTooSmallAndNoPrinter)
{
    SetLines(3);
    PrintDialogHandler = [](TPrintDialog*) { return false; };
    Window->PrintOutClick(nullptr);
    EXPECT_FALSE(FileExists(Pdf));

    // Not one line fits on a page: the command ends with a notice instead of printing for ever.
    Answer(1, false);
    Window->Memo->Font()->SetSize(2000);
    Window->PrintOutClick(nullptr);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Caption, "KELVA DORE");
    EXPECT_FALSE(FileExists(Pdf));

    // No printer to print on: the printer's error goes to the standard exception box.
    Window->Memo->Font()->SetSize(10);
    Printer()->SetOutputFileName("");
    EXPECT_THROW(Window->PrintOutClick(nullptr), EPrinter);
    EXPECT_FALSE(Printer()->Printing());
}

TEST_F(PrintTest, PrinterSetUp)
{
    PrinterSetupDialogHandler = [](TPrinterSetupDialog*) { return true; };
    Window->Memo->Font()->SetSize(14);
    Window->PrintOptionClick(nullptr);
    EXPECT_TRUE(Boxes.Boxes.empty());
    EXPECT_EQ(Printer()->Canvas()->Font()->Size(), 14);
    EXPECT_EQ(Printer()->Canvas()->Font()->Color(), clBlack);

    PrinterSetupDialogHandler = [](TPrinterSetupDialog*) -> bool { throw EPrinter("no printer"); };
    Window->PrintOptionClick(nullptr);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text,
              "プリンタ設定ダイアログを表示することができません。\r\nプリンタが正しくインストールされているかお確かめ下さい。");
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_ICONWARNING | MB_OK);
}

}  // namespace
