#pragma once
// The printer: the system's default print queue when there is one, otherwise a PDF
// printer whose file the user names in the print dialog, so printing works everywhere.
// Its setup carries the page fields (PrintPageRange) that printouts and views share.
// Printing shows the abort dialog (resource 32599) and reports failures in a message box
// (strings 32591 to 32597). A printer made for a PrintTarget writes a PDF file at a given
// path and shows no print or setup dialog.

#include "platform/print_page_painter.h"

#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QPrintDialog;
class QPrinter;
class QWidget;

namespace platform {

class Dialog;
class Printout;

struct PrintTarget {
    QString pdfPath;
    QPageLayout layout{QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter};
    int resolution = 300;
    // Whether Print and Setup show their dialogs (run through the printer's dialog runner).
    bool prompts = false;
};

class Printer {
public:
    enum Error { kNoError = 0, kOutOfMemory, kOutOfDisk, kCanceled, kAbortedByManager, kGeneral };

    Printer();
    explicit Printer(const PrintTarget& target);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    PrintPageRange& Pages() { return pages_; }
    // True when no printer can be used.
    bool SetupError() const { return setupError_; }
    QString DeviceName() const;
    QString DriverName() const;
    QString OutputPort() const;
    // The system's default printer is no longer the one this printer was made for.
    bool DefaultPrinterChanged() const;

    // The page setup dialog (paper and orientation) over parent: Qt's for a print queue,
    // our own for a printer that writes PDF files.
    void Setup(QWidget* parent);
    // Prints every page printout has, after the print dialog when prompt is set. False
    // when the dialog was cancelled or the run failed (the failure is reported).
    bool Print(QWidget* owner, Printout& printout, bool prompt);
    Error LastError() const { return lastError_; }

    QPrinter& Device() const { return *device_; }
    // Printable area in device pixels, and pixels per inch.
    QSize PageExtent() const;
    // The whole sheet of paper, and the printable area's place on it, in device pixels.
    QSize PaperSize() const;
    QRect PrintableRect() const;
    QSize Resolution() const;

    // Runs the print dialog and returns its result; tests answer it instead of a user.
    std::function<int(QPrintDialog& dialog)> printDialogRunner;
    // Runs the PDF printer's page setup dialog and returns its result (tests).
    std::function<int(QDialog& dialog)> setupDialogRunner;
    // Called after each printed page with the abort dialog (tests press its Cancel).
    std::function<void(int page, Dialog& abortDialog)> pageHook;

private:
    void ReportError(QWidget* owner, const QString& title) const;
    void RunPdfPageSetup(QWidget* parent);

    std::unique_ptr<QPrinter> device_;
    PrintPageRange pages_;
    bool toFile_ = false;
    bool prompts_ = true;
    bool setupError_ = false;
    QString defaultName_;
    Error lastError_ = kNoError;
};

// The name of the system's default printer (empty: none). Tests replace the source.
QString DefaultPrinterName();
void SetDefaultPrinterNameSource(std::function<QString()> source);

// Makes the application's printer: a Printer() unless a factory is set (tests).
std::unique_ptr<Printer> MakePrinter();
void SetPrinterFactory(std::function<std::unique_ptr<Printer>()> factory);

} // namespace platform
