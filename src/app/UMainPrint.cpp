// The main window's printing: the active document's lines on the printer, and the printer set-up.
#include <algorithm>

#include "app/UMain.h"
#include "editor/VEditor.h"
#include "vcl/Printers.h"
#include "vcl/SysUtils.h"

namespace {
const char* const kTitle = "KELVA DORE";
const char* const kSetupError =
    "プリンタ設定ダイアログを表示することができません。\r\nプリンタが正しくインストールされているかお確かめ下さい。";
const char* const kPageTooSmall = "ページに 1 行も収まらないため印刷できません。";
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

    TStrings* lines = Memo->Lines();
    const int count = lines->Count();
    printer->BeginDoc();
    try {
        bool first = true;
        for (int o = 0; o < outer; ++o) {
            int start = 0;
            do {
                const int end = std::min(count, start + perPage);
                for (int c = 0; c < inner; ++c) {
                    if (!first) printer->NewPage();
                    first = false;
                    int y = 0;
                    for (int i = start; i < end; ++i) {
                        const AnsiString line = lines->Strings(i);
                        canvas->TextOut(20, y, line);
                        y += canvas->TextHeight(line);
                    }
                }
                start = end;
            } while (start < count);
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
