// Print, Print Setup and Print Preview of the active child frame's view.
#include "gui/app/qb_app.h"
#include "gui/app/qb_mdi_client.h"

#include "gui/print/apx_print_out.h"
#include "gui/print/preview_window.h"
#include "platform/layout_window.h"
#include "platform/mdi_child.h"
#include "platform/printer.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QCoreApplication>

// Runs from the constructor, so the three commands work for the client's whole life. One enable
// handler answers for all of them.
void QBMDIClient::RegisterPrintCommands() {
    OnCommand(res::kCmdFilePrint, [this] { PrintActiveView(); });
    OnCommand(res::kCmdFilePrintSetup, [this] { SetupPrinter(); });
    OnCommand(res::kCmdFilePrintPreview, [this] { PreviewActiveView(); });
    for (const int command :
         {res::kCmdFilePrint, res::kCmdFilePrintSetup, res::kCmdFilePrintPreview}) {
        OnCommandEnable(
            command, [this](platform::CommandEnabler& enabler) { EnablePrintCommands(enabler); });
    }
}

// With no child frame the commands are off; otherwise they follow the shared printer's setup
// state. The first query with a child open creates that printer, and a missing application object
// leaves the enabler untouched.
void QBMDIClient::EnablePrintCommands(platform::CommandEnabler& enabler) {
    if (ActiveChild() == nullptr) {
        enabler.Enable(false);
        return;
    }
    QBApp* app = TheApp();
    if (app == nullptr) {
        return;
    }
    enabler.Enable(!app->EnsurePrinter().SetupError());
}

void QBMDIClient::PrintActiveView() {
    QBApp* app = TheApp();
    if (app == nullptr) {
        return;
    }
    // Refreshing may replace the printer object, so it comes before the reference is taken; a
    // reference obtained earlier could dangle. It must also precede the increment below, because
    // RefreshPrinter does nothing while printingCount is not 0.
    app->RefreshPrinter();
    platform::Printer& printer = app->EnsurePrinter();
    platform::MdiChild* child = ActiveChild();
    if (child == nullptr || child->widget() == nullptr) {
        return;
    }
    APXPrintOut printout(printer, windowTitle(), child->widget(), true);
    ++app->printingCount;
    // The active window may be one other than the main frame; with none active, this client's
    // top-level window owns the print dialogs.
    QWidget* owner = QApplication::activeWindow();
    printer.Print(owner != nullptr ? owner : window(), printout, true);
    --app->printingCount;
}

void QBMDIClient::SetupPrinter() {
    QBApp* app = TheApp();
    if (app == nullptr) {
        return;
    }
    app->RefreshPrinter();
    app->EnsurePrinter().Setup(this);
}

void QBMDIClient::PreviewActiveView() {
    QBApp* app = TheApp();
    if (app == nullptr) {
        return;
    }
    app->RefreshPrinter();
    platform::Printer& printer = app->EnsurePrinter();
    platform::MdiChild* child = ActiveChild();
    if (child == nullptr || child->widget() == nullptr) {
        return;
    }
    // The inner block destroys the preview, which was handed the printer, before the count drops
    // and RefreshPrinter may replace that printer again.
    ++app->printingCount;
    {
        PreviewWindow preview(window(), printer, child->widget(),
                              QCoreApplication::translate("QBMDIClient", "Print Preview"),
                              new platform::LayoutWindow);
        preview.Create();
        preview.Execute();
        preview.hide();
    }
    --app->printingCount;
}
