// The application's shared printer.
#include "gui/app/qb_app.h"

#include "platform/printer.h"

platform::Printer& QBApp::EnsurePrinter() {
    if (!printer) {
        printer = platform::MakePrinter();
    }
    return *printer;
}

void QBApp::RefreshPrinter() {
    // Checked when a print command runs. A run in progress (a print started from the
    // preview) keeps the printer it started with: the preview and its printout refer to it.
    if (!printer || printingCount != 0) {
        return;
    }
    if (printer->SetupError() || printer->DefaultPrinterChanged()) {
        printer = platform::MakePrinter();
    }
}
