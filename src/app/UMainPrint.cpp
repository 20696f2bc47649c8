// The main window's printing: the active document's lines on the printer, and the printer set-up.
#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "app/UMain.h"
#include "editor/VEditor.h"
#include "vcl/Printers.h"
#include "vcl/SysUtils.h"

namespace {
const char* const kTitle = "KELVA DORE";
const char* const kSetupError =
    "プリンタ設定ダイアログを表示することができません。\r\nプリンタが正しくインストールされているかお確かめ下さい。";
const char* const kPageTooSmall = "ページに 1 行も収まらないため印刷できません。";

// The printed rows of the document, one after the other: a line wider than the page goes on in
// the rows below it, cut between characters (never inside a double-byte character) where the
// next one would pass the page's right edge; each row holds one character at least.
class TPrintRows {
public:
    TPrintRows(TStrings* Lines, TCanvas* Canvas, int Width) : FLines(Lines), FCanvas(Canvas), FWidth(Width) {}

    struct TPlace {
        int Line = 0;
        size_t Pos = 0;
    };
    TPlace Place() const { return FPlace; }
    void SetPlace(TPlace Value)
    {
        FPlace = Value;
        if (FPlace.Pos > 0) FLine = FLines->Strings(FPlace.Line);
    }
    bool AtEnd() const { return FPlace.Line >= FLines->Count(); }

    // The row at the current place; moves the place behind it.
    AnsiString Next()
    {
        if (FPlace.Pos == 0) FLine = FLines->Strings(FPlace.Line);
        const size_t start = FPlace.Pos;
        size_t end = start;
        int width = 0;
        while (end < FLine.size()) {
            const size_t n = AnsiCharLen(FLine, end);
            const int w = CharWidth(std::string_view(FLine).substr(end, n));
            if (end > start && width + w > FWidth) break;
            width += w;
            end += n;
        }
        if (end < FLine.size()) {
            FPlace.Pos = end;
        } else {
            ++FPlace.Line;
            FPlace.Pos = 0;
        }
        return FLine.substr(start, end - start);
    }

private:
    // A character's advance, as the canvas measures text: the sum of its characters' advances.
    int CharWidth(std::string_view C)
    {
        const unsigned key = C.size() == 1 ? static_cast<unsigned char>(C[0])
                                           : static_cast<unsigned char>(C[0]) << 8 | static_cast<unsigned char>(C[1]);
        const auto known = FWidths.find(key);
        if (known != FWidths.end()) return known->second;
        const int w = FCanvas->TextWidth(AnsiString(C));
        FWidths.emplace(key, w);
        return w;
    }

    TStrings* FLines;
    TCanvas* FCanvas;
    int FWidth;
    TPlace FPlace;
    AnsiString FLine;  // the line at the place
    std::unordered_map<unsigned, int> FWidths;
};
}  // namespace

void TMain::PrintOutClick(TObject*)
{
    if (!PrintDialog->Execute()) return;
    TPrinter* printer = Printer();
    TCanvas* canvas = printer->Canvas();
    canvas->Font()->Assign(Memo->Font());
    canvas->Font()->SetColor(clBlack);
    const int lineHeight = std::max(1, canvas->TextHeight("W"));
    const int perPage = printer->PageHeight() / lineHeight;
    // Not one line fits: printing would never get past the first line.
    if (perPage <= 0) {
        Application->MessageBox(kPageTooSmall, kTitle, MB_ICONWARNING | MB_OK);
        return;
    }
    const int copies = std::max(1, PrintDialog->Copies);
    const int outer = PrintDialog->Collate ? copies : 1;
    const int inner = PrintDialog->Collate ? 1 : copies;
    printer->SetTitle(AnsiString(kTitle) + " - " + ExtractFileName(ActivePath()));

    // A page holds perPage printed rows; a line wider than the page takes as many as it needs,
    // so that no text is lost at the paper's edge.
    const int left = 20;
    TPrintRows rows(Memo->Lines(), canvas, printer->PageWidth() - left);
    printer->BeginDoc();
    try {
        bool first = true;
        for (int o = 0; o < outer; ++o) {
            rows.SetPlace({});
            do {
                const TPrintRows::TPlace page = rows.Place();
                for (int c = 0; c < inner; ++c) {
                    if (!first) printer->NewPage();
                    first = false;
                    rows.SetPlace(page);
                    int y = 0;
                    for (int i = 0; i < perPage && !rows.AtEnd(); ++i) {
                        const AnsiString row = rows.Next();
                        canvas->TextOut(left, y, row);
                        y += canvas->TextHeight(row);
                    }
                }
            } while (!rows.AtEnd());
        }
    } catch (...) {
        printer->Abort();
        throw;
    }
    printer->EndDoc();
}

void TMain::PrintOptionClick(TObject*)
{
    try {
        PrinterSetupDialog->Execute();
        Printer()->Canvas()->Font()->Assign(Memo->Font());
        Printer()->Canvas()->Font()->SetColor(clBlack);
    } catch (const Exception&) {
        Application->MessageBox(kSetupError, kTitle, MB_ICONWARNING | MB_OK);
    }
}
