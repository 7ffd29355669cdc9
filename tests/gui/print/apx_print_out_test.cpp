// The printout of a view: pages printed to a PDF file and read back, the page count
// learned from the first page, the view's window stretched only while a page is painted,
// and views printed as one picture.

#include "print_support.h"

#include "gui/print/apx_print_out.h"
#include "platform/dc.h"
#include "platform/printer.h"

#include <QFontMetricsF>
#include <QPrintDialog>

#include <gtest/gtest.h>

namespace {

struct PrintFixture : ::testing::Test {
    PrintFixture() {
        QtApp();
        target.pdfPath = dir.filePath(QStringLiteral("out.pdf"));
    }
    // Prints window through an APXPrintOut; true when the printer reported success.
    bool Print(QWidget& window) {
        platform::Printer printer(target);
        APXPrintOut printout(printer, QStringLiteral("Test"), &window, true);
        return printer.Print(nullptr, printout, true);
    }
    QString Pdf() const { return target.pdfPath; }

    QTemporaryDir dir;
    platform::PrintTarget target;
};

struct LinePagesCase {
    const char* name;
    int lines;
    int pages;
    // First and last line printed on each page; 0 for an empty page.
    std::vector<std::pair<int, int>> content;
};

class LinePages : public PrintFixture, public ::testing::WithParamInterface<LinePagesCase> {};

TEST_P(LinePages, PagesFollowTheCountTheViewLearnsOnItsFirstPage) {
    const LinePagesCase& c = GetParam();
    LinesView view(c.lines, 50);
    ASSERT_TRUE(Print(view));
    ASSERT_EQ(PdfPageCount(Pdf()), c.pages);
    for (int page = 1; page <= c.pages; ++page) {
        const QStringList text = PdfPageLines(Pdf(), page);
        const auto [first, last] = c.content[static_cast<std::size_t>(page - 1)];
        if (first == 0) {
            EXPECT_TRUE(text.isEmpty()) << "page " << page << ": " << text.join('|').toStdString();
            continue;
        }
        ASSERT_EQ(text.size(), last - first + 1) << "page " << page;
        EXPECT_EQ(text.front(), QStringLiteral("line %1").arg(first));
        EXPECT_EQ(text.back(), QStringLiteral("line %1").arg(last));
    }
    // Each page was asked for once, in order.
    std::vector<int> expected;
    for (int page = 1; page <= c.pages; ++page) {
        expected.push_back(page);
    }
    EXPECT_EQ(view.pagesAsked, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, LinePages,
    ::testing::Values(LinePagesCase{"lines120", 120, 3, {{1, 50}, {51, 100}, {101, 120}}},
                      LinePagesCase{
                          "lines100_last_page_empty", 100, 3, {{1, 50}, {51, 100}, {0, 0}}},
                      LinePagesCase{"empty", 0, 1, {{0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintFixture, WindowIsStretchedToThePageOnlyWhileAPageIsPainted) {
    QWidget holder;
    auto* view = new LinesView(60, 50);
    view->setParent(&holder);
    view->setGeometry(5, 7, 300, 200);
    holder.resize(400, 300);
    holder.show();
    ASSERT_TRUE(Print(*view));

    platform::Printer printer(target);
    const QSize extent = printer.PageExtent();
    const QSize page(qRound(double(extent.width()) * view->logicalDpiX() / target.resolution),
                     qRound(double(extent.height()) * view->logicalDpiY() / target.resolution));
    ASSERT_EQ(view->rects.size(), 2u);
    for (std::size_t i = 0; i < view->rects.size(); ++i) {
        // One logical unit is one screen pixel of a window the size of the page.
        EXPECT_EQ(view->rects[i], QRect(QPoint(0, 0), page));
        EXPECT_EQ(view->sizesWhilePainting[i], page);
        EXPECT_FALSE(view->updatesWhilePainting[i]);
    }
    EXPECT_EQ(view->geometry(), QRect(5, 7, 300, 200));
    EXPECT_TRUE(view->updatesEnabled());
}

TEST_F(PrintFixture, FirstEstimateIsTheSizeLimitOverTheLinesPerPage) {
    LinesView view(10);
    platform::Printer printer(target);
    APXPrintOut printout(printer, QStringLiteral("Test"), &view, true);
    const QSize extent = printer.PageExtent();
    QImage device(100, 100, QImage::Format_RGB32);
    QPainter painter(&device);
    platform::Dc dc(painter, extent, printer.Resolution());
    printout.SetPrintParams(&dc, extent);
    printout.BeginPrinting();

    // Arial (or its stand-in) of 12 logical units: lines per page of the page-sized window.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    const QFontMetricsF metrics(font);
    const int lineHeight = qRound(metrics.ascent()) + qRound(metrics.descent()) +
                           std::max(0, qRound(metrics.leading()));
    const int pageHeight = qRound(double(extent.height()) * view.logicalDpiY() / target.resolution);
    const int linesPerPage = qRound(double(pageHeight) / lineHeight);
    const int estimate = 32000 / linesPerPage + 1;
    EXPECT_GT(estimate, 100);
    EXPECT_TRUE(printout.HasPage(estimate));
    EXPECT_FALSE(printout.HasPage(estimate + 1));
    EXPECT_FALSE(printout.HasPage(0));
    // The estimate leaves the device context and the window as they were.
    EXPECT_EQ(dc.GetMapMode(), platform::kMmText);
    EXPECT_EQ(view.size(), QSize(640, 480));
}

TEST_F(PrintFixture, PrintDialogOffersNoPageRange) {
    LinesView view(10);
    target.prompts = true;
    platform::Printer printer(target);
    bool rangeOffered = true;
    int rangeChoices = 0;
    printer.printDialogRunner = [&](QPrintDialog& dialog) {
        rangeOffered = dialog.testOption(QAbstractPrintDialog::PrintPageRange);
        dialog.show();
        QCoreApplication::processEvents();
        // Whatever the dialog's own widgets, none that chooses pages can be used.
        for (const char* name : {"printRange", "pagesRadioButton", "from", "to"}) {
            if (QWidget* control = dialog.findChild<QWidget*>(QLatin1String(name))) {
                ++rangeChoices;
                rangeOffered = rangeOffered || control->isEnabled();
            }
        }
        dialog.hide();
        return int(QDialog::Accepted);
    };
    APXPrintOut printout(printer, QStringLiteral("Test"), &view, true);
    int minPage = -1, maxPage = -1, from = -1, to = -1;
    printout.GetDialogInfo(minPage, maxPage, from, to);
    EXPECT_EQ(std::vector<int>({minPage, maxPage, from, to}), std::vector<int>({0, 0, 0, 0}));
    ASSERT_TRUE(printer.Print(nullptr, printout, true));
    EXPECT_FALSE(rangeOffered);
    EXPECT_GT(rangeChoices, 0);
    EXPECT_EQ(PdfPageCount(Pdf()), 1);
}

TEST_F(PrintFixture, CancelledPrintDialogPrintsNothing) {
    LinesView view(10);
    target.prompts = true;
    platform::Printer printer(target);
    printer.printDialogRunner = [](QPrintDialog&) { return int(QDialog::Rejected); };
    APXPrintOut printout(printer, QStringLiteral("Test"), &view, true);
    EXPECT_FALSE(printer.Print(nullptr, printout, true));
    EXPECT_TRUE(view.pagesAsked.empty());
    EXPECT_FALSE(QFile::exists(Pdf()));
}

TEST_F(PrintFixture, ViewThatPaintsNoPagesPrintsOneBlankPage) {
    QWidget view;
    view.resize(200, 3000);
    ASSERT_TRUE(Print(view));
    ASSERT_EQ(PdfPageCount(Pdf()), 1);
    EXPECT_TRUE(InkBox(PdfPageImage(Pdf(), 1, 30), IsDark).isEmpty());
}

struct PictureCase {
    const char* name;
    QSize picture;
};

class PicturePage : public PrintFixture, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PicturePage, PictureFillsOnePageWithItsAspectKept) {
    QImage picture(GetParam().picture, QImage::Format_RGB32);
    picture.fill(Qt::red);
    PictureView view(picture);
    view.resize(123, 45);
    const int resizesBefore = view.resizes;
    ASSERT_TRUE(Print(view));
    ASSERT_EQ(PdfPageCount(Pdf()), 1);

    const int dpi = 50;
    const QImage page = PdfPageImage(Pdf(), 1, dpi);
    const QRect red = InkBox(page, IsRed);
    ASSERT_FALSE(red.isEmpty());
    // The printable area at this resolution: 10 mm margins on A4.
    const QRectF area = target.layout.paintRect(QPageLayout::Inch);
    const double areaW = area.width() * dpi;
    const double areaH = area.height() * dpi;
    const double scale = std::min(areaW / picture.width(), areaH / picture.height());
    EXPECT_NEAR(red.width(), picture.width() * scale, 3.0);
    EXPECT_NEAR(red.height(), picture.height() * scale, 3.0);
    // It touches the printable area on the side that limits it.
    const bool widthBound = areaW / picture.width() < areaH / picture.height();
    EXPECT_NEAR(widthBound ? red.width() : red.height(), widthBound ? areaW : areaH, 3.0);
    // The picture's window is not stretched for it.
    EXPECT_EQ(view.size(), QSize(123, 45));
    EXPECT_EQ(view.resizes, resizesBefore);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PicturePage,
                         ::testing::Values(PictureCase{"wide", QSize(400, 100)},
                                           PictureCase{"tall", QSize(60, 3000)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The picture in the PDF is the picture, pixel for pixel: pdfimages takes it out as it
// was stored, and a JPEG would come back with other colours.
TEST_F(PrintFixture, PictureGoesIntoThePdfWithoutLoss) {
    QImage picture(61, 37, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x * 4, y * 7, ((x ^ y) & 1) != 0 ? 255 : (x * y) & 0xFF));
        }
    }
    PictureView view(picture);
    view.resize(61, 37);
    ASSERT_TRUE(Print(view));
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("image"));
    RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-png"), Pdf(), prefix});
    const QString list = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), Pdf()});
    EXPECT_FALSE(list.contains(QStringLiteral(" jpeg "))) << list.toStdString();
    const QImage stored = QImage(prefix + QStringLiteral("-000.png"));
    ASSERT_FALSE(stored.isNull()) << list.toStdString();
    EXPECT_EQ(stored.convertToFormat(QImage::Format_RGB32), picture);
}

} // namespace
