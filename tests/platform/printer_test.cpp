// The printer over a PDF target: the abort dialog and its texts, Cancel, the error
// messages in the printer's wording, and the check for a changed default printer.

#include "qt_app.h"

#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/printer.h"
#include "platform/printout.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Prints pageCount pages, each with its number in the top-left corner.
class CountingPrintout : public platform::Printout {
public:
    explicit CountingPrintout(int pageCount)
        : platform::Printout("Report"), pageCount_(pageCount) {}
    // Pages count from 1: with a pageCount of 3, pages 1 to 3 exist, while 0 and 4 do not.
    bool HasPage(int page) override { return page >= 1 && page <= pageCount_; }
    void PrintPage(int page, QRect& band, unsigned) override {
        printed.push_back(page);
        bands.push_back(band);
        GetDc()->TextOut(0, 0, QString::number(page));
    }
    std::vector<int> printed;
    std::vector<QRect> bands;

private:
    int pageCount_;
};

// Collects message boxes as "caption: text" instead of showing them, so a test can run unattended
// and compare the wording. The hook keeps a pointer to this object, so the object must stay where
// it was built.
struct Messages {
    Messages() {
        platform::SetMessageBoxHook([this](const QString& text, const QString& caption, unsigned) {
            texts.push_back(caption + ": " + text);
            return 1;
        });
    }
    // The hook must go before the object does, or a later message box would write into a destroyed
    // list.
    ~Messages() { platform::SetMessageBoxHook({}); }
    std::vector<QString> texts;
};

// Gives each test its own folder, removed with the PDF in it when the test ends. A test that needs
// other settings changes target before it builds its printer.
struct PrinterFixture : ::testing::Test {
    PrinterFixture() {
        QtApp();
        target.pdfPath = dir.filePath("out.pdf");
    }
    QTemporaryDir dir;
    platform::PrintTarget target;
    Messages messages;
};

TEST_F(PrinterFixture, EveryPageGoesOutUnderTheAbortDialog) {
    platform::Printer printer(target);
    CountingPrintout printout(3);
    std::vector<QString> texts;
    bool visible = false;
    // The dialog is read inside the hook, while printing is under way. The hook runs for each page
    // and overwrites the values, so those of the last page are compared below.
    printer.pageHook = [&](int, platform::Dialog& dialog) {
        visible = dialog.isVisible();
        texts = {dialog.windowTitle(), dialog.ControlText(101), dialog.ControlText(102),
                 dialog.ControlText(2)};
    };
    ASSERT_TRUE(printer.Print(nullptr, printout, true));
    EXPECT_EQ(printout.printed, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(visible);
    EXPECT_EQ(texts, (std::vector<QString>{"Printing", "'Report' on the",
                                           "PDF on " + target.pdfPath, "Cancel"}));
    EXPECT_TRUE(messages.texts.empty());
    // Each page gets the whole page as its band, starting at the origin, and not a strip of it.
    for (const QRect& band : printout.bands) {
        EXPECT_EQ(band, QRect(QPoint(0, 0), printer.PageExtent()));
    }
    // The extent is the paintable area inside the margins, in pixels at the target's resolution,
    // not the full sheet.
    EXPECT_EQ(printer.PageExtent(), target.layout.paintRectPixels(target.resolution).size());
    QFile pdf(target.pdfPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with these five bytes, which shows that a real document was written.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST_F(PrinterFixture, CancelStopsThePrintoutAndSaysSo) {
    platform::Printer printer(target);
    CountingPrintout printout(5);
    // Clicks Cancel from within the print loop, as a user would in the middle of a job. Page 2 is
    // still recorded, and pages 3 to 5 are never asked for.
    printer.pageHook = [](int page, platform::Dialog& dialog) {
        if (page == 2) {
            dialog.ControlAs<QAbstractButton>(2)->click();
        }
    };
    EXPECT_FALSE(printer.Print(nullptr, printout, true));
    EXPECT_EQ(printout.printed, (std::vector<int>{1, 2}));
    EXPECT_EQ(printer.LastError(), platform::Printer::kCanceled);
    EXPECT_EQ(messages.texts,
              (std::vector<QString>{"Print Error: 'Report' not printed. Printing canceled."}));
}

TEST_F(PrinterFixture, FileThatCannotBeWrittenIsAnErrorDuringPrint) {
    // The folders in this path do not exist, so the file cannot be created and the job fails
    // before its first page is drawn.
    target.pdfPath = dir.filePath("missing/dir/out.pdf");
    platform::Printer printer(target);
    CountingPrintout printout(1);
    EXPECT_FALSE(printer.Print(nullptr, printout, true));
    EXPECT_TRUE(printout.printed.empty());
    EXPECT_EQ(messages.texts,
              (std::vector<QString>{
                  "Print Error: 'Report' not printed. Error encountered during print."}));
}

TEST_F(PrinterFixture, OwnerTakesNoInputWhilePrinting) {
    platform::Printer printer(target);
    CountingPrintout printout(1);
    QWidget owner;
    owner.show();
    // Starts as true so that the test also fails if the hook never runs. The state has to be read
    // in the hook, because the owner is enabled again once Print returns.
    bool enabledWhilePrinting = true;
    printer.pageHook = [&](int, platform::Dialog&) { enabledWhilePrinting = owner.isEnabled(); };
    ASSERT_TRUE(printer.Print(&owner, printout, true));
    EXPECT_FALSE(enabledWhilePrinting);
    EXPECT_TRUE(owner.isEnabled());
}

TEST_F(PrinterFixture, ChangedDefaultPrinterIsNoticed) {
    QString name = "office";
    // The source reads name by reference, so a later assignment acts like a change in the system
    // settings. It is set before the printer is built, so that "office" is the name to compare
    // with.
    platform::SetDefaultPrinterNameSource([&] { return name; });
    platform::Printer printer(target);
    EXPECT_FALSE(printer.DefaultPrinterChanged());
    name = "home";
    EXPECT_TRUE(printer.DefaultPrinterChanged());
    // The source refers to a local variable and must not outlive this test.
    platform::SetDefaultPrinterNameSource({});
}

} // namespace

namespace {

// A Qt message handler is a plain function pointer and cannot capture, so the messages go to a
// static list that the handler can reach.
std::vector<QString>& Warnings() {
    static std::vector<QString> warnings;
    return warnings;
}

} // namespace

// A printer that writes PDF files gets our own page setup (Qt's serves only print queues
// and says so on standard error): the chosen paper and orientation reach the page.
TEST_F(PrinterFixture, PageSetupOfAPdfPrinterChoosesPaperAndOrientationQuietly) {
    target.prompts = true;
    platform::Printer printer(target);
    // Takes the place of the user: it finds the widgets by object name, makes the choices and
    // returns the dialog's result code. Renaming a widget in the dialog breaks this lookup.
    printer.setupDialogRunner = [](QDialog& dialog) {
        auto* paper = dialog.findChild<QComboBox*>("paper");
        auto* landscape = dialog.findChild<QRadioButton*>("landscape");
        EXPECT_NE(paper, nullptr);
        EXPECT_NE(landscape, nullptr);
        // The ASSERT macros return no value and so cannot be used in a lambda that returns int.
        // The null case is left by hand, as a rejected dialog.
        if (paper == nullptr || landscape == nullptr) {
            return int(QDialog::Rejected);
        }
        EXPECT_EQ(paper->currentText(), QPageSize::name(QPageSize::A4));
        // The entry is found by the page size id stored as its data, so the order and wording of
        // the list do not matter.
        paper->setCurrentIndex(paper->findData(int(QPageSize::Letter)));
        landscape->setChecked(true);
        return int(QDialog::Accepted);
    };
    Warnings().clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            Warnings().push_back(text);
        });
    printer.Setup(nullptr);
    // The old handler is put back before the checks, so that it is in place again whatever they
    // find.
    qInstallMessageHandler(previous);
    // The streamed part is evaluated only when the check fails, and then the list has a first
    // element.
    EXPECT_TRUE(Warnings().empty()) << Warnings().front().toStdString();
    EXPECT_EQ(printer.Device().pageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(printer.Device().pageLayout().orientation(), QPageLayout::Landscape);
    const QSize extent = printer.PageExtent();
    EXPECT_GT(extent.width(), extent.height());

    // Cancel changes nothing.
    printer.setupDialogRunner = [](QDialog&) { return int(QDialog::Rejected); };
    printer.Setup(nullptr);
    // Letter was set by the accepted run, so a rejected dialog that went back to the A4 default
    // would show here.
    EXPECT_EQ(printer.Device().pageLayout().pageSize().id(), QPageSize::Letter);
}
