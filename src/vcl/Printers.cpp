// The printer object and the print dialogs, over the printing module loaded with the first of them.
#include "vcl/Printers.h"

#include <QPainter>

#include "vcl/FormsQt_p.h"
#include "vcl/GraphicsQt_p.h"
#include "vcl/Impl_p.h"
#include "win/QtModule.h"
#include "win/modules/PrintModule.h"
#include "win/qtstr.h"

// When set, TPrintDialog::Execute returns the handler's answer at once, without loading the
// printing module or showing a dialog.
std::function<bool(TPrintDialog*)> PrintDialogHandler;
std::function<bool(TPrinterSetupDialog*)> PrinterSetupDialogHandler;

namespace {
using vclmsg::SNoDefaultPrinter;
using vclmsg::SNotPrinting;
using vclmsg::SPrinting;
}  // namespace

// Holds the printer's state. Title and OutputFile can be set before the device exists, and Dev
// hands them to the device when it makes it.
struct TPrinterImpl {
    // Stays null until Dev loads the module. Every other use of it here comes after Device is set
    // or a job has begun, and both of those need Dev to have run.
    const KvPrintApi* Api = nullptr;
    void* Device = nullptr;  // owned; made with the first need of it
    QPainter Painter;
    TCanvas Canvas;
    int Page = 0;
    AnsiString Title;
    AnsiString OutputFile;

    ~TPrinterImpl()
    {
        // The painter is ended before the device goes, because it was begun on the device's paint
        // device.
        if (Painter.isActive()) Painter.end();
        if (Device) Api->DeletePrinter(Device);
    }
    // Loads the printing module and makes the device, or raises EPrinter without the module.
    void* Dev()
    {
        // Later calls reuse the same device. If the module is missing, Device stays null, so the
        // next call looks for the module again.
        if (Device) return Device;
        Api = static_cast<const KvPrintApi*>(QtModuleInterface(KV_PRINT_MODULE, KV_PRINT_ENTRY, KV_PRINT_VERSION));
        if (!Api) throw EPrinter(qtmodule::SNoPrintModule);
        Device = Api->NewPrinter();
        // Applies a title or output file that was set before the device existed.
        Api->SetDocName(Device, ToQ(Title).toUtf8().constData());
        SetOutput();
        return Device;
    }
    void SetOutput() { Api->SetOutputFile(Device, ToQ(OutputFile).toUtf8().constData()); }
    int PageExtent(bool Width)
    {
        void* device = Dev();  // before Api, which it loads
        int w = 0, h = 0;
        Api->PageSize(device, &w, &h);
        return Width ? w : h;
    }
};

namespace {
// Each print dialog is readied as every modal window of the program is.
void PrepareDialog(void*, void* Dialog) { PrepareModalWindow(static_cast<QWidget*>(Dialog)); }
}  // namespace

TPrinter::TPrinter() : FImpl(std::make_unique<TPrinterImpl>()) {}

TPrinter::~TPrinter() = default;

TCanvas* TPrinter::Canvas() const { return &FImpl->Canvas; }
int TPrinter::PageWidth() const { return FImpl->PageExtent(true); }
int TPrinter::PageHeight() const { return FImpl->PageExtent(false); }
int TPrinter::PageNumber() const { return FImpl->Page; }
AnsiString TPrinter::Title() const { return FImpl->Title; }

void TPrinter::SetTitle(const AnsiString& Value)
{
    FImpl->Title = Value;
    if (FImpl->Device) FImpl->Api->SetDocName(FImpl->Device, ToQ(Value).toUtf8().constData());
}

bool TPrinter::Printing() const { return FImpl->Painter.isActive(); }
AnsiString TPrinter::OutputFileName() const { return FImpl->OutputFile; }

void TPrinter::SetOutputFileName(const AnsiString& Value)
{
    FImpl->OutputFile = Value;
    if (FImpl->Device) FImpl->SetOutput();
}

void TPrinter::BeginDoc()
{
    if (Printing()) throw EPrinter(SPrinting);
    void* device = FImpl->Dev();
    // With an output file, the job goes to PDF and needs no printer. Without one, the module must
    // report a printer.
    if (FImpl->OutputFile.empty() && !FImpl->Api->HasPrinter(device)) throw EPrinter(SNoDefaultPrinter);
    if (!FImpl->Painter.begin(static_cast<QPaintDevice*>(FImpl->Api->PaintDevice(device))))
        throw EPrinter(SNoDefaultPrinter);
    // Pages count from 1 and NewPage adds one. PageNumber is 0 before the first job and keeps the
    // last count after EndDoc.
    FImpl->Page = 1;
    // The canvas draws through the painter only while a job runs; EndDoc and Abort take it away
    // again.
    ImplOf(&FImpl->Canvas)->Device = &FImpl->Painter;
}

void TPrinter::NewPage()
{
    if (!Printing()) throw EPrinter(SNotPrinting);
    // Device is set here, because a running job means BeginDoc has already called Dev.
    FImpl->Api->NewPage(FImpl->Device);
    ++FImpl->Page;
}

void TPrinter::EndDoc()
{
    if (!Printing()) throw EPrinter(SNotPrinting);
    // The canvas gives up the painter before the painter ends, so it never holds an ended painter.
    ImplOf(&FImpl->Canvas)->Device = nullptr;
    FImpl->Painter.end();
}

void TPrinter::Abort()
{
    // Abort without a job does nothing, whereas NewPage and EndDoc raise EPrinter.
    if (!Printing()) return;
    ImplOf(&FImpl->Canvas)->Device = nullptr;
    FImpl->Api->Abort(FImpl->Device);
    FImpl->Painter.end();
}

TPrinter* Printer()
{
    // A single printer for the whole program, made on the first call and kept from then on.
    static std::unique_ptr<TPrinter> printer;
    if (!printer) printer = std::make_unique<TPrinter>();
    return printer.get();
}

bool TPrintDialog::Execute()
{
    if (PrintDialogHandler) return PrintDialogHandler(this);
    TPrinterImpl* printer = ImplOf(Printer());
    void* device = printer->Dev();
    // The dialog edits local copies, so a cancel leaves Copies and Collate as they were. For
    // example, Copies 3 stays 3 after a cancel.
    int copies = Copies, collate = Collate;
    // A print-to-file choice goes through SetOutputFileName. Dev has already made the device, so
    // the choice reaches the device at once.
    const bool ok = printer->Api->PrintDialog(
        device, &copies, &collate, PrepareDialog,
        [](void*, const char* Name) { Printer()->SetOutputFileName(FromQName(QString::fromUtf8(Name))); }, nullptr);
    if (!ok) return false;
    Copies = copies;
    Collate = collate != 0;
    return true;
}

bool TPrinterSetupDialog::Execute()
{
    if (PrinterSetupDialogHandler) return PrinterSetupDialogHandler(this);
    TPrinterImpl* printer = ImplOf(Printer());
    void* device = printer->Dev();
    // The module's own answer is returned; there is no state here to copy back.
    return printer->Api->PageSetupDialog(device, PrepareDialog, nullptr);
}
