// The C interface of the printing module (kvprint.so): a printer device and the print and page set-up dialogs.
#pragma once

#define KV_PRINT_MODULE "kvprint.so"
#define KV_PRINT_ENTRY "KvPrintModule"
#define KV_PRINT_VERSION 1u

extern "C" {
// A printer is an opaque device made by NewPrinter; texts are UTF-8.
struct KvPrintApi {
    unsigned Version;
    // At screen resolution, printing within the printable area only.
    void* (*NewPrinter)(void);
    void (*DeletePrinter)(void* Printer);
    // The printer as the paint device (a QPaintDevice*) a painter begins on.
    void* (*PaintDevice)(void* Printer);
    // The printable area of a page, in device pixels.
    void (*PageSize)(void* Printer, int* Width, int* Height);
    void (*SetDocName)(void* Printer, const char* Name);
    // An empty name sends jobs to the chosen printer, any other into that PDF file.
    void (*SetOutputFile)(void* Printer, const char* Name);
    // Whether a printer of the system is chosen and usable.
    int (*HasPrinter)(void* Printer);
    int (*NewPage)(void* Printer);
    void (*Abort)(void* Printer);
    // Prepare readies each dialog (a QWidget*) before it shows, with Context.
    // The print dialog: Copies and Collate go in and come back; the device itself is left
    // printing one copy. When the user chose a PDF file, OutputFile gets its name. False when
    // cancelled.
    int (*PrintDialog)(void* Printer, int* Copies, int* Collate, void (*Prepare)(void* Context, void* Dialog),
                       void (*OutputFile)(void* Context, const char* Name), void* Context);
    // The page set-up for the printer in use, or for PDF output when the system has none.
    int (*PageSetupDialog)(void* Printer, void (*Prepare)(void* Context, void* Dialog), void* Context);
};
}
