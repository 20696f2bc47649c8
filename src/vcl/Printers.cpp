// The printer object and the print dialogs over QPrinter, QPrintDialog and QPageSetupDialog.
#include "vcl/Printers.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "vcl/FormsQt_p.h"
#include "vcl/GraphicsQt_p.h"
#include "vcl/Impl_p.h"
#include "win/qtstr.h"

std::function<bool(TPrintDialog*)> PrintDialogHandler;
std::function<bool(TPrinterSetupDialog*)> PrinterSetupDialogHandler;

namespace {
using vclmsg::SNoDefaultPrinter;
using vclmsg::SNotPrinting;
using vclmsg::SPrinting;
}  // namespace

struct TPrinterImpl {
    QPrinter Device{QPrinter::ScreenResolution};
    QPainter Painter;
    TCanvas Canvas;
    int Page = 0;
    AnsiString OutputFile;

    TPrinterImpl() { Device.setFullPage(false); }
    QRect PageRect() const { return Device.pageLayout().paintRectPixels(Device.resolution()); }
};

TPrinter::TPrinter() : FImpl(std::make_unique<TPrinterImpl>()) {}

TPrinter::~TPrinter()
{
    if (FImpl->Painter.isActive()) FImpl->Painter.end();
}

TCanvas* TPrinter::Canvas() const { return &FImpl->Canvas; }
int TPrinter::PageWidth() const { return FImpl->PageRect().width(); }
int TPrinter::PageHeight() const { return FImpl->PageRect().height(); }
int TPrinter::PageNumber() const { return FImpl->Page; }
AnsiString TPrinter::Title() const { return FromQ(FImpl->Device.docName()); }
void TPrinter::SetTitle(const AnsiString& Value) { FImpl->Device.setDocName(ToQ(Value)); }
bool TPrinter::Printing() const { return FImpl->Painter.isActive(); }
AnsiString TPrinter::OutputFileName() const { return FImpl->OutputFile; }

void TPrinter::SetOutputFileName(const AnsiString& Value)
{
    FImpl->OutputFile = Value;
    FImpl->Device.setOutputFormat(Value.empty() ? QPrinter::NativeFormat : QPrinter::PdfFormat);
    FImpl->Device.setOutputFileName(ToQ(Value));
}

void TPrinter::BeginDoc()
{
    if (Printing()) throw EPrinter(SPrinting);
    if (FImpl->OutputFile.empty() && (FImpl->Device.printerName().isEmpty() || !FImpl->Device.isValid()))
        throw EPrinter(SNoDefaultPrinter);
    if (!FImpl->Painter.begin(&FImpl->Device)) throw EPrinter(SNoDefaultPrinter);
    FImpl->Page = 1;
    ImplOf(&FImpl->Canvas)->Device = &FImpl->Painter;
}

void TPrinter::NewPage()
{
    if (!Printing()) throw EPrinter(SNotPrinting);
    FImpl->Device.newPage();
    ++FImpl->Page;
}

void TPrinter::EndDoc()
{
    if (!Printing()) throw EPrinter(SNotPrinting);
    ImplOf(&FImpl->Canvas)->Device = nullptr;
    FImpl->Painter.end();
}

void TPrinter::Abort()
{
    if (!Printing()) return;
    ImplOf(&FImpl->Canvas)->Device = nullptr;
    FImpl->Device.abort();
    FImpl->Painter.end();
}

TPrinter* Printer()
{
    static std::unique_ptr<TPrinter> printer;
    if (!printer) printer = std::make_unique<TPrinter>();
    return printer.get();
}

bool TPrintDialog::Execute()
{
    if (PrintDialogHandler) return PrintDialogHandler(this);
    QPrinter& device = ImplOf(Printer())->Device;
    device.setCopyCount(Copies);
    device.setCollateCopies(Collate);
    QPrintDialog dialog(&device);
    PrepareModalWindow(&dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The copies are printed by the program itself, so the device makes one of each page.
    Copies = device.copyCount();
    Collate = device.collateCopies();
    device.setCopyCount(1);
    if (device.outputFormat() == QPrinter::PdfFormat) Printer()->SetOutputFileName(FromQName(device.outputFileName()));
    return true;
}

bool TPrinterSetupDialog::Execute()
{
    if (PrinterSetupDialogHandler) return PrinterSetupDialogHandler(this);
    QPrinter& device = ImplOf(Printer())->Device;
    // Without a printer of the system the pages are set up for PDF output, which is always there.
    if (device.outputFormat() == QPrinter::NativeFormat && (device.printerName().isEmpty() || !device.isValid()))
        device.setOutputFormat(QPrinter::PdfFormat);
    QPageSetupDialog dialog(&device);
    PrepareModalWindow(&dialog);
    return dialog.exec() == QDialog::Accepted;
}
