/*
 * Drives a print run from the choice of device to the error box. The constructors settle on a
 * print queue or a PDF file, and the naming and page-size methods answer from that choice. Print
 * shows the print dialog, opens a painter on the device and feeds the printout one page at a time,
 * while an abort dialog can set a flag that ends the loop. Failures are kept in lastError_, which
 * must be set before ReportError turns it into text.
 */
#include "platform/printer.h"

#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/printout.h"
#include "platform/resource_loader.h"
#include "resources/resource_ids.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>

#include <climits>

namespace platform {

namespace {

// The static sits inside the function so that it is built at first use, whatever order the
// program's other statics start in. Factory works the same way.
std::function<QString()>& NameSource() {
    static std::function<QString()> source;
    return source;
}

std::function<std::unique_ptr<Printer>()>& Factory() {
    static std::function<std::unique_ptr<Printer>()> factory;
    return factory;
}

QString ErrorReason(Printer::Error error) {
    switch (error) {
    case Printer::kOutOfMemory:
        return LoadString(res::kStrPrintOutOfMemory);
    case Printer::kOutOfDisk:
        return LoadString(res::kStrPrintOutOfDisk);
    case Printer::kCanceled:
        return LoadString(res::kStrPrintCanceled);
    case Printer::kAbortedByManager:
        return LoadString(res::kStrPrintManagerAbort);
    default:
        return LoadString(res::kStrPrintGeneralError);
    }
}

// The abort dialog's texts name the printout and the printer ("'%s' on the", "%s on %s").
void FillAbortTexts(Dialog& dialog, const Printer& printer, const QString& title) {
    dialog.SetControlText(101, dialog.ControlText(101).replace(QStringLiteral("%s"), title));
    // The two marks are filled in order, device name first, then port: "%s on %s" becomes "PDF on
    // /tmp/a.pdf" for a PDF printer.
    QString where = dialog.ControlText(102);
    where.replace(where.indexOf(QStringLiteral("%s")), 2, printer.DeviceName());
    where.replace(where.indexOf(QStringLiteral("%s")), 2, printer.OutputPort());
    dialog.SetControlText(102, where);
}

// Qt's own print dialog keeps its "Pages from" choice even when the page range option
// is off; the dialog is shown without any page-range choice enabled.
class NoPageRange : public QObject {
public:
    // Parenting to the dialog makes the dialog delete the filter, which is why Print can create it
    // without keeping a pointer.
    explicit NoPageRange(QPrintDialog& dialog) : QObject(&dialog), dialog_(dialog) {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::Show) {
            for (const char* name : {"printRange", "pagesRadioButton", "from", "to", "pageRange",
                                     "printSelection", "printCurrentPage"}) {
                if (auto* control = dialog_.findChild<QWidget*>(QLatin1String(name))) {
                    control->setEnabled(false);
                }
            }
            if (auto* all = dialog_.findChild<QAbstractButton*>(QStringLiteral("printAll"))) {
                all->setChecked(true);
            }
        }
        // The event is only watched: the base filter returns false, so the dialog still gets its
        // Show.
        return QObject::eventFilter(watched, event);
    }

private:
    QPrintDialog& dialog_;
};

} // namespace

QString DefaultPrinterName() {
    if (NameSource()) {
        return NameSource()();
    }
    return QPrinterInfo::defaultPrinterName();
}

void SetDefaultPrinterNameSource(std::function<QString()> source) {
    NameSource() = std::move(source);
}

std::unique_ptr<Printer> MakePrinter() {
    if (Factory()) {
        return Factory()();
    }
    return std::make_unique<Printer>();
}

void SetPrinterFactory(std::function<std::unique_ptr<Printer>()> factory) {
    Factory() = std::move(factory);
}

// The name is remembered even when it is empty or matches no queue, because DefaultPrinterChanged
// compares the present default with it.
Printer::Printer() : defaultName_(DefaultPrinterName()) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(defaultName_);
    // Both tests are needed: an empty name means no default, and a null info means the name
    // belongs to no queue the system knows.
    if (!defaultName_.isEmpty() && !info.isNull()) {
        device_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        return;
    }
    // No print queue: pages go to a PDF file named in the print dialog.
    device_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device_->setOutputFormat(QPrinter::PdfFormat);
    device_->setResolution(300);
    device_->setPageLayout(PrintTarget().layout);
    device_->setOutputFileName(QDir::home().filePath(QStringLiteral("print.pdf")));
    toFile_ = true;
}

Printer::Printer(const PrintTarget& target) : defaultName_(DefaultPrinterName()) {
    device_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device_->setOutputFormat(QPrinter::PdfFormat);
    device_->setResolution(target.resolution);
    device_->setPageLayout(target.layout);
    device_->setOutputFileName(target.pdfPath);
    toFile_ = true;
    // With prompts false, which is the target's default, Print skips its dialog even when asked to
    // prompt, and Setup returns at once.
    prompts_ = target.prompts;
}

Printer::~Printer() = default;

QString Printer::DeviceName() const {
    return toFile_ ? QStringLiteral("PDF") : device_->printerName();
}

QString Printer::DriverName() const {
    return toFile_ ? QStringLiteral("PDF") : QStringLiteral("CUPS");
}

QString Printer::OutputPort() const {
    return toFile_ ? device_->outputFileName() : device_->printerName();
}

bool Printer::DefaultPrinterChanged() const {
    return DefaultPrinterName() != defaultName_;
}

QSize Printer::PageExtent() const {
    // Margins are taken off here: A4 with 10 mm margins at 300 pixels per inch is about 190 / 25.4
    // * 300 = 2244 pixels wide. PaperSize gives the full sheet, about 2480.
    return device_->pageLayout().paintRectPixels(device_->resolution()).size();
}

QSize Printer::PaperSize() const {
    return device_->pageLayout().fullRectPixels(device_->resolution()).size();
}

QRect Printer::PrintableRect() const {
    return device_->pageLayout().paintRectPixels(device_->resolution());
}

QSize Printer::Resolution() const {
    return QSize(device_->resolution(), device_->resolution());
}

void Printer::Setup(QWidget* parent) {
    if (!prompts_) {
        return;
    }
    if (device_->outputFormat() == QPrinter::NativeFormat) {
        QPageSetupDialog dialog(device_.get(), parent);
        dialog.exec();
        return;
    }
    RunPdfPageSetup(parent);
}

void Printer::RunPdfPageSetup(QWidget* parent) {
    // Qt's page setup serves only print queues (for a PDF printer it complains on standard
    // error), so a printer that writes PDF files chooses its paper and orientation here.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("pdfPageSetup"));
    dialog.setWindowTitle(QCoreApplication::translate("Printer", "Page Setup"));
    auto* paper = new QComboBox(&dialog);
    paper->setObjectName(QStringLiteral("paper"));
    const QPageLayout current = device_->pageLayout();
    for (const QPageSize::PageSizeId id :
         {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A3, QPageSize::A5,
          QPageSize::B5, QPageSize::Executive}) {
        paper->addItem(QPageSize::name(id), int(id));
    }
    // A layout whose size is not in the list gives -1. It is then added under its own name with -1
    // as its data, and accepting the dialog with that entry chosen leaves the size alone.
    const int index = paper->findData(int(current.pageSize().id()));
    if (index >= 0) {
        paper->setCurrentIndex(index);
    } else {
        paper->addItem(current.pageSize().name(), -1);
        paper->setCurrentIndex(paper->count() - 1);
    }
    auto* portrait = new QRadioButton(QCoreApplication::translate("Printer", "&Portrait"), &dialog);
    portrait->setObjectName(QStringLiteral("portrait"));
    auto* landscape =
        new QRadioButton(QCoreApplication::translate("Printer", "&Landscape"), &dialog);
    landscape->setObjectName(QStringLiteral("landscape"));
    (current.orientation() == QPageLayout::Landscape ? landscape : portrait)->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QCoreApplication::translate("Printer", "Paper &size:"), paper);
    form->addRow(QCoreApplication::translate("Printer", "Orientation:"), portrait);
    form->addRow(QString(), landscape);
    form->addRow(buttons);
    const int answer = setupDialogRunner ? setupDialogRunner(dialog) : dialog.exec();
    if (answer != QDialog::Accepted) {
        return;
    }
    // Starting from the current layout carries over what the form does not ask about, such as the
    // margins.
    QPageLayout chosen = current;
    const int id = paper->currentData().toInt();
    if (id >= 0) {
        chosen.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(id)));
    }
    chosen.setOrientation(landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    device_->setPageLayout(chosen);
}

void Printer::ReportError(QWidget* owner, const QString& title) const {
    QString text = LoadString(res::kStrPrintErrorTemplate);
    text.replace(text.indexOf(QStringLiteral("%s")), 2, title);
    text.replace(text.indexOf(QStringLiteral("%s")), 2, ErrorReason(lastError_));
    MessageBox(owner, text, LoadString(res::kStrPrintErrorCaption), kMbOk | kMbIconStop);
}

bool Printer::Print(QWidget* owner, Printout& printout, bool prompt) {
    lastError_ = kNoError;
    int minPage = 0;
    int maxPage = 0;
    int fromPage = 0;
    int toPage = 0;
    printout.GetDialogInfo(minPage, maxPage, fromPage, toPage);
    if (prompt && prompts_) {
        QPrintDialog dialog(device_.get(), owner);
        // A printout that reports 0 for both page limits has no page choice to offer; the option
        // is switched off and NoPageRange disables the controls as well.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, minPage != 0 || maxPage != 0);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
        if (minPage == 0 && maxPage == 0) {
            new NoPageRange(dialog);
        }
        const int answer = printDialogRunner ? printDialogRunner(dialog) : dialog.exec();
        if (answer != QDialog::Accepted) {
            // A cancelled dialog returns false with lastError_ still kNoError, which is how a
            // caller can tell it from a failed run.
            return false;
        }
        // Every page the printout has is printed, whatever the dialog held.
        device_->setPrintRange(QPrinter::AllPages);
    }
    device_->setDocName(printout.Title());

    QPainter painter;
    if (!painter.begin(device_.get())) {
        lastError_ = kGeneral;
        ReportError(owner, printout.Title());
        return false;
    }

    // The abort dialog stays up while the pages go out; the owner takes no input.
    Dialog abortDialog(owner, res::kDialogPrintAbort);
    bool aborted = false;
    // The loop tests the flag between pages, so a page already begun is finished.
    abortDialog.OnCommand(2, [&aborted] { aborted = true; });
    FillAbortTexts(abortDialog, *this, printout.Title());
    const bool ownerWasEnabled = owner != nullptr && owner->isEnabled();
    if (owner != nullptr) {
        owner->setEnabled(false);
    }
    abortDialog.Create();

    {
        const QSize extent = PageExtent();
        Dc dc(painter, extent, Resolution());
        printout.SetPrintParams(&dc, extent);
        printout.BeginPrinting();
        // The number of pages is not known here, so the range is open-ended and HasPage ends the
        // loop.
        printout.BeginDocument(1, INT_MAX, 0);
        for (int page = 1; !aborted && printout.HasPage(page); ++page) {
            // painter.begin has already opened the first sheet. A three-page printout calls
            // newPage twice, before pages 2 and 3; calling it for page 1 would put out a blank
            // sheet first.
            if (page > 1 && !device_->newPage()) {
                lastError_ = kGeneral;
                break;
            }
            QRect band(QPoint(0, 0), extent);
            printout.PrintPage(page, band, 0);
            // Without this the abort dialog could not react, as the loop does not go back to the
            // event loop between pages. The second call below lets a press made by the hook
            // through.
            QCoreApplication::processEvents();
            if (pageHook) {
                pageHook(page, abortDialog);
                QCoreApplication::processEvents();
            }
        }
        printout.EndDocument();
        // The Dc dies at the end of this block, ahead of painter.end(), so the printout is given
        // null first and keeps no pointer to it.
        printout.SetPrintParams(nullptr, extent);
    }
    // A cancel pressed during the last page also counts: the loop has ended, but the flag still
    // drops the job and replaces whatever error was stored.
    if (aborted) {
        device_->abort();
        lastError_ = kCanceled;
    }
    painter.end();
    printout.EndPrinting();
    abortDialog.hide();
    if (owner != nullptr) {
        owner->setEnabled(ownerWasEnabled);
    }
    // The device is asked only when nothing is recorded yet, so a cancel or a failed newPage keeps
    // its own code.
    if (lastError_ == kNoError && device_->printerState() == QPrinter::Error) {
        lastError_ = kGeneral;
    }
    // A cancel comes here too, so the user sees the cancelled text and the caller gets false.
    if (lastError_ != kNoError) {
        ReportError(owner, printout.Title());
        return false;
    }
    return true;
}

} // namespace platform
