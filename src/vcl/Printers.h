// The class library's printer object and the print and printer set-up dialogs.
#pragma once

#include <functional>
#include <memory>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

class EPrinter : public Exception { using Exception::Exception; };
namespace vclmsg {
extern const char* const SNoDefaultPrinter;
extern const char* const SNotPrinting;
extern const char* const SPrinting;
}  // namespace vclmsg

struct TPrinterImpl;

// The printer of the program. A print job runs from BeginDoc to EndDoc; the canvas draws on
// the current page in printer pixels (96 per inch), NewPage starts the next one. PageWidth and
// PageHeight are the printable area of a page.
class TPrinter : public TObject {
public:
    TPrinter();
    ~TPrinter() override;
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    TCanvas* Canvas() const;
    int PageWidth() const;
    int PageHeight() const;
    int PageNumber() const;
    AnsiString Title() const;
    void SetTitle(const AnsiString& Value);
    bool Printing() const;
    // Raises EPrinter when no printer can take the job.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    void Abort();

    // Sends the jobs into a PDF file instead of the chosen printer (empty: the printer again);
    // the print dialog may set it too, as "print to file".
    AnsiString OutputFileName() const;
    void SetOutputFileName(const AnsiString& Value);

private:
    friend struct TImplAccess;
    TPrinterImpl* Impl() const { return FImpl.get(); }
    std::unique_ptr<TPrinterImpl> FImpl;
};

// The program's printer, made on first use.
TPrinter* Printer();

// The print dialog: the printer, the number of copies and whether copies are collated.
class TPrintDialog : public TComponent {
public:
    explicit TPrintDialog(TComponent* AOwner) : TComponent(AOwner) {}
    // Shows the dialog; false when cancelled. Tests answer it through PrintDialogHandler.
    bool Execute();
    int Copies = 1;
    bool Collate = false;
    AnsiString ClassName() const override { return "TPrintDialog"; }
};
extern std::function<bool(TPrintDialog* Dialog)> PrintDialogHandler;

// The printer set-up dialog: the printer, the paper and its orientation.
class TPrinterSetupDialog : public TComponent {
public:
    explicit TPrinterSetupDialog(TComponent* AOwner) : TComponent(AOwner) {}
    // The platform's page set-up (paper, orientation, margins) for the printer in use, or for PDF
    // output when the system has no printer; false when cancelled. Tests answer it through
    // PrinterSetupDialogHandler.
    bool Execute();
    AnsiString ClassName() const override { return "TPrinterSetupDialog"; }
};
extern std::function<bool(TPrinterSetupDialog* Dialog)> PrinterSetupDialogHandler;
