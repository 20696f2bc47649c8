// The printing module: the printer device over QPrinter and the dialogs over QPrintDialog and QPageSetupDialog.
#include "win/modules/PrintModule.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

QPrinter* Of(void* P) { return static_cast<QPrinter*>(P); }

void* NewPrinter()
{
    auto* p = new QPrinter(QPrinter::ScreenResolution);
    p->setFullPage(false);
    return p;
}

void DeletePrinter(void* P) { delete Of(P); }

void* PaintDevice(void* P) { return static_cast<QPaintDevice*>(Of(P)); }

void PageSize(void* P, int* Width, int* Height)
{
    const QRect r = Of(P)->pageLayout().paintRectPixels(Of(P)->resolution());
    *Width = r.width();
    *Height = r.height();
}

void SetDocName(void* P, const char* Name) { Of(P)->setDocName(QString::fromUtf8(Name)); }

void SetOutputFile(void* P, const char* Name)
{
    const QString name = QString::fromUtf8(Name);
    Of(P)->setOutputFormat(name.isEmpty() ? QPrinter::NativeFormat : QPrinter::PdfFormat);
    Of(P)->setOutputFileName(name);
}

int HasPrinter(void* P) { return !Of(P)->printerName().isEmpty() && Of(P)->isValid(); }

int NewPage(void* P) { return Of(P)->newPage(); }

void Abort(void* P) { Of(P)->abort(); }

int PrintDialog(void* P, int* Copies, int* Collate, void (*Prepare)(void*, void*),
                void (*OutputFile)(void*, const char*), void* Context)
{
    QPrinter& device = *Of(P);
    device.setCopyCount(*Copies);
    device.setCollateCopies(*Collate != 0);
    QPrintDialog dialog(&device);
    Prepare(Context, static_cast<QWidget*>(&dialog));
    if (dialog.exec() != QDialog::Accepted) return 0;
    // The copies are printed by the program itself, so the device makes one of each page.
    *Copies = device.copyCount();
    *Collate = device.collateCopies();
    device.setCopyCount(1);
    if (device.outputFormat() == QPrinter::PdfFormat) OutputFile(Context, device.outputFileName().toUtf8().constData());
    return 1;
}

int PageSetupDialog(void* P, void (*Prepare)(void*, void*), void* Context)
{
    QPrinter& device = *Of(P);
    // Without a printer of the system the pages are set up for PDF output, which is always there.
    if (device.outputFormat() == QPrinter::NativeFormat && !HasPrinter(P)) device.setOutputFormat(QPrinter::PdfFormat);
    QPageSetupDialog dialog(&device);
    Prepare(Context, static_cast<QWidget*>(&dialog));
    return dialog.exec() == QDialog::Accepted;
}

const KvPrintApi Api = {KV_PRINT_VERSION, NewPrinter, DeletePrinter, PaintDevice, PageSize, SetDocName,
                        SetOutputFile, HasPrinter, NewPage, Abort, PrintDialog, PageSetupDialog};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* KvPrintModule() { return &Api; }
