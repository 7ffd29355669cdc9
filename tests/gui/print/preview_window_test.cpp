// The print preview: its control bar, the page text and button states in one-page and
// two-page modes, the layout of the pages, Done ending the modal loop with the main frame
// disabled meanwhile, printing from the preview, and pages that show what the printer
// prints.

#include "print_support.h"

#include "gui/print/apx_print_out.h"
#include "gui/print/preview_window.h"
#include "platform/control_bar.h"
#include "platform/layout_window.h"
#include "platform/mdi_client.h"
#include "platform/mdi_frame.h"
#include "platform/preview_page.h"
#include "platform/printer.h"
#include "resources/resource_ids.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::ButtonGadget;

// Drives a PreviewWindow over a LinesView and checks its control bar, page text, page geometry,
// modal loop and painted pages. Open builds the printer, the view and the window, then settles
// them; Click presses a button by its command and settles again, so a test can read the new state
// at once. The order inside Settle matters: painting a page is what teaches the printout its page
// count, and the buttons are refreshed from that afterwards. Tests that need another order build
// the window by hand.
struct PreviewFixture : ::testing::Test {
    PreviewFixture() { QtApp(); }

    // A preview of a view with lineCount lines, 50 to a page, its first page painted.
    PreviewWindow& Open(int lineCount, QPageLayout::Orientation orientation = QPageLayout::Portrait,
                        QWidget* frame = nullptr) {
        // The target is filled in before the Printer is made from it, so path and orientation are
        // set by the time the pages are laid out.
        target.pdfPath = dir.filePath(QStringLiteral("preview.pdf"));
        target.layout.setOrientation(orientation);
        printer = std::make_unique<platform::Printer>(target);
        view = std::make_unique<LinesView>(lineCount, 50);
        // An odd size that no page has, so a test can tell whether previewing left the view's own
        // size alone.
        view->resize(321, 123);
        preview = std::make_unique<PreviewWindow>(frame, *printer, view.get(),
                                                  QStringLiteral("Print Preview"),
                                                  new platform::LayoutWindow);
        // Only a preview without a frame needs a size here; one with a frame is expected to cover
        // the frame's client area.
        if (frame == nullptr) {
            preview->resize(1000, 700);
        }
        preview->Create();
        Settle();
        return *preview;
    }
    // Paints the pages shown and lets the bar follow, as idle time would.
    void Settle() {
        // repaint() paints at once instead of queueing, so the page count is known before the
        // gadgets are updated below.
        preview->FirstPage()->repaint();
        if (preview->SecondPage() != nullptr) {
            preview->SecondPage()->repaint();
        }
        QCoreApplication::processEvents();
        preview->UpdateGadgets();
    }
    // Gives null for a command the bar has no button for. Click and Enabled use the result
    // directly, so they must be given commands that are on the bar.
    ButtonGadget* Button(int command) const {
        for (ButtonGadget* button : preview->Bar()->Buttons()) {
            if (button->Command() == command) {
                return button;
            }
        }
        return nullptr;
    }
    // click() does nothing on a disabled button, which lets a test press one to show that the page
    // stays put.
    void Click(int command) {
        Button(command)->click();
        Settle();
    }
    bool Enabled(int command) const { return Button(command)->isEnabled(); }
    // The second number is -1 when there is no second page at all, and 0 when there is one with no
    // printout page on it.
    std::pair<int, int> Shown() const {
        return {preview->FirstPage()->PageNumber(),
                preview->SecondPage() ? preview->SecondPage()->PageNumber() : -1};
    }

    QTemporaryDir dir;
    platform::PrintTarget target;
    // Members are destroyed in reverse order, so the preview goes before the view and the printer
    // it was built on. Keep it declared last.
    std::unique_ptr<platform::Printer> printer;
    std::unique_ptr<LinesView> view;
    std::unique_ptr<PreviewWindow> preview;
};

TEST_F(PreviewFixture, ControlBarHoldsItsGadgetsInOrder) {
    Open(10);
    std::vector<std::string> kinds;
    for (QWidget* gadget : preview->Bar()->Gadgets()) {
        if (auto* button = qobject_cast<ButtonGadget*>(gadget)) {
            kinds.push_back("button " + std::to_string(button->Command()) + " bitmap " +
                            std::to_string(button->BitmapId()));
        } else if (auto* label = qobject_cast<QLabel*>(gadget)) {
            kinds.push_back("text " + label->text().toStdString());
        } else {
            // Whatever is neither a button nor a label counts as a gap, told apart by its width.
            kinds.push_back("gap " + std::to_string(gadget->width()));
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{
                         "button 24500 bitmap 24500", "button 24501 bitmap 24501", "gap 6",
                         "button 24502 bitmap 24502", "button 24503 bitmap 24503", "gap 12",
                         "text Page 1", "gap 12", "button 24507 bitmap 24507",
                         "button 24506 bitmap 24506", "button 24508 bitmap 24508", "gap 20",
                         "button 24337 bitmap 24337", "gap 20", "button 24505 bitmap 24505"}));
    EXPECT_TRUE(Button(res::kCmdPreviewOne)->IsPressed());
    EXPECT_FALSE(Button(res::kCmdPreviewTwo)->IsPressed());
    // The buttons that are words show them in the bar's font, not as small pictures.
    for (int command : {res::kCmdPreviewZoomOut, res::kCmdPreviewZoomIn, res::kCmdPreviewFitPage,
                        res::kCmdPreviewDone}) {
        const ButtonGadget* button = Button(command);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextOnly) << command;
        EXPECT_FALSE(button->text().isEmpty()) << command;
        EXPECT_GE(QFontMetrics(button->font()).capHeight(), 8) << command;
    }
    EXPECT_EQ(Button(res::kCmdPreviewDone)->text(), QStringLiteral("Done"));
}

TEST_F(PreviewFixture, ThreePagesSteppedInOneAndTwoPageModes) {
    // 120 lines at 50 to a page make three pages, of 50, 50 and 20 lines.
    Open(120);
    // The first page painted told the printout there are three pages.
    EXPECT_EQ(printer->Pages().maxPage, 3);
    EXPECT_EQ(preview->PageText(), "Page 1");
    EXPECT_FALSE(Enabled(res::kCmdPreviewPrevious));
    EXPECT_TRUE(Enabled(res::kCmdPreviewNext));
    EXPECT_TRUE(Enabled(res::kCmdPreviewTwo));
    EXPECT_TRUE(Enabled(res::kCmdPreviewOne));
    EXPECT_TRUE(Enabled(res::kCmdFilePrint));
    EXPECT_TRUE(Enabled(res::kCmdPreviewDone));

    Click(res::kCmdPreviewNext);
    EXPECT_EQ(preview->PageText(), "Page 2");
    EXPECT_TRUE(Enabled(res::kCmdPreviewPrevious));
    Click(res::kCmdPreviewNext);
    EXPECT_EQ(preview->PageText(), "Page 3");
    EXPECT_FALSE(Enabled(res::kCmdPreviewNext));
    Click(res::kCmdPreviewNext); // disabled: nothing happens
    EXPECT_EQ(Shown(), std::make_pair(3, -1));

    // Two Pages on the last page pairs it with the page before.
    Click(res::kCmdPreviewTwo);
    EXPECT_EQ(Shown(), std::make_pair(2, 3));
    EXPECT_EQ(preview->PageText(), "Page 2 - 3");
    EXPECT_FALSE(Enabled(res::kCmdPreviewNext));
    EXPECT_TRUE(Button(res::kCmdPreviewTwo)->IsPressed());
    EXPECT_FALSE(Button(res::kCmdPreviewOne)->IsPressed());

    // A step in two-page mode moves by one page, not by a pair: 2 - 3 becomes 1 - 2, and page 2
    // stays in sight.
    Click(res::kCmdPreviewPrevious);
    EXPECT_EQ(Shown(), std::make_pair(1, 2));
    EXPECT_EQ(preview->PageText(), "Page 1 - 2");
    EXPECT_FALSE(Enabled(res::kCmdPreviewPrevious));
    Click(res::kCmdPreviewNext);
    EXPECT_EQ(preview->PageText(), "Page 2 - 3");
    EXPECT_FALSE(Enabled(res::kCmdPreviewNext));

    // Going back to one page keeps the left page of the pair, so 2 - 3 leaves page 2, and the
    // printer's toPage shrinks to match.
    Click(res::kCmdPreviewOne);
    EXPECT_EQ(preview->SecondPage(), nullptr);
    EXPECT_EQ(preview->PageText(), "Page 2");
    EXPECT_EQ(printer->Pages().toPage, 2);
    EXPECT_TRUE(Enabled(res::kCmdPreviewNext));

    // Two Pages from the first page shows pages 1 and 2.
    Click(res::kCmdPreviewPrevious);
    Click(res::kCmdPreviewTwo);
    EXPECT_EQ(Shown(), std::make_pair(1, 2));
    EXPECT_EQ(preview->PageText(), "Page 1 - 2");
}

TEST_F(PreviewFixture, OnePagePrintoutGetsAWhiteSecondPage) {
    Open(10);
    EXPECT_EQ(preview->PageText(), "Page 1");
    EXPECT_FALSE(Enabled(res::kCmdPreviewPrevious));
    EXPECT_FALSE(Enabled(res::kCmdPreviewNext));
    // Ten lines fill a single page, so there is no page before or after to pair it with. The
    // second sheet gets number 0, and the page text leaves it out.
    Click(res::kCmdPreviewTwo);
    EXPECT_EQ(Shown(), std::make_pair(1, 0));
    EXPECT_EQ(preview->PageText(), "Page 1");
    EXPECT_FALSE(Enabled(res::kCmdPreviewNext));
    const QImage second =
        preview->SecondPage()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(InkBox(second, IsDark).isEmpty());
    const QImage first =
        preview->FirstPage()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(InkBox(first, IsDark).isEmpty());
}

TEST_F(PreviewFixture, TwoPagesDisabledOnLandscapePaper) {
    Open(120, QPageLayout::Landscape);
    EXPECT_GT(preview->PrintExtent().width(), preview->PrintExtent().height());
    EXPECT_FALSE(Enabled(res::kCmdPreviewTwo));
    // Next being enabled shows that there are more pages to see, so it is the paper's shape that
    // rules out Two Pages.
    EXPECT_TRUE(Enabled(res::kCmdPreviewNext));
}

TEST_F(PreviewFixture, PagesKeepThePaperShapeAndSitFifteenPixelsIn) {
    Open(120);
    const QWidget* client = preview->layoutClient;
    const QRect first = preview->FirstPage()->geometry();
    const QSize paper = preview->PaperSize();
    EXPECT_EQ(first.topLeft(), QPoint(15, 15));
    // A client wider than the paper's shape: the page reaches 15 pixels above its bottom.
    ASSERT_GT(client->width() * paper.height() / paper.width(), client->height());
    // bottom() is the last pixel inside the rectangle, hence the + 1 to get the edge. Height is
    // the limit here: on 210 by 297 paper, a width of 1000 would ask for a height of 1414.
    EXPECT_NEAR(first.bottom() + 1, client->height() - 15, 1);
    EXPECT_NEAR(first.width(), double(first.height()) * paper.width() / paper.height(), 1);

    // Two pages fit side by side, each of the paper's shape.
    Click(res::kCmdPreviewTwo);
    const QRect second = preview->SecondPage()->geometry();
    // 30 pixels lie between the two pages, twice the margin at the client's edge.
    EXPECT_EQ(second.left(), preview->FirstPage()->geometry().right() + 1 + 30);
    EXPECT_EQ(second.top(), first.top());
    EXPECT_EQ(second.size(), preview->FirstPage()->size());
    EXPECT_LE(second.right() + 1, client->width() - 15);

    // A narrow client: the page reaches 15 pixels left of its right edge.
    preview.reset();
    target.layout.setOrientation(QPageLayout::Portrait);
    printer = std::make_unique<platform::Printer>(target);
    preview = std::make_unique<PreviewWindow>(nullptr, *printer, view.get(), "Print Preview",
                                              new platform::LayoutWindow);
    // Now width is the limit: 400 less two margins leaves at most 370, which on 210 by 297 paper
    // gives a page about 523 high, well short of 900.
    preview->resize(400, 900);
    preview->Create();
    const QRect narrow = preview->FirstPage()->geometry();
    EXPECT_EQ(narrow.topLeft(), QPoint(15, 15));
    EXPECT_NEAR(narrow.right() + 1, preview->layoutClient->width() - 15, 1);
    EXPECT_NEAR(narrow.height(), double(narrow.width()) * paper.height() / paper.width(), 1);
    EXPECT_LE(narrow.bottom(), preview->layoutClient->height());
}

TEST_F(PreviewFixture, DoneEndsTheModalLoopWithTheFrameDisabledMeanwhile) {
    auto* client = new platform::MdiClient;
    platform::MdiFrame frame(QStringLiteral("Frame"), res::kMenuMain, client);
    int printed = 0;
    client->OnCommand(res::kCmdFilePrint, [&printed] { ++printed; });
    frame.resize(800, 600);
    frame.show();
    Open(120, QPageLayout::Portrait, &frame);
    bool frameEnabledDuringLoop = true;
    // Execute does not return until the preview is done, so the clicks are queued beforehand and
    // run once its event loop turns. Capturing by reference works because the test's locals
    // outlive that loop. Done has to come last, since it ends the loop.
    QTimer::singleShot(0, [&] {
        frameEnabledDuringLoop = frame.isEnabled();
        Click(res::kCmdFilePrint);
        Click(res::kCmdPreviewDone);
    });
    EXPECT_EQ(preview->Execute(), 2);
    EXPECT_FALSE(frameEnabledDuringLoop);
    EXPECT_TRUE(frame.isEnabled());
    // Print went to the main frame's client window.
    EXPECT_EQ(printed, 1);
    // The preview covers the frame's client area.
    EXPECT_EQ(preview->width(), frame.width());
}

TEST_F(PreviewFixture, PreviewShowsWhatThePrinterPrints) {
    Open(120);
    // The printed pages, rendered at the size of the preview page.
    platform::Printer printed(target);
    // A printer and a view of their own keep this print run from changing the page count or the
    // state the preview works with.
    LinesView printedView(120, 50);
    {
        // The inner block destroys the printout before the PDF is read back.
        APXPrintOut printout(printed, QStringLiteral("Test"), &printedView, true);
        ASSERT_TRUE(printed.Print(nullptr, printout, false));
    }
    ASSERT_EQ(PdfPageCount(target.pdfPath), 3);
    // Page 1 is full and page 3 holds only the last 20 lines, so both a full and a short page are
    // compared.
    for (int page : {1, 3}) {
        preview->FirstPage()->SetPageNumber(page);
        const QImage shown =
            preview->FirstPage()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The whole PDF page rendered at the preview page's size: the sheet with its margins.
        const QImage pdfArea = PdfPageImage(target.pdfPath, page, shown.size());
        // Positions are compared pixel by pixel below, which only means something when both images
        // have the same size.
        ASSERT_EQ(pdfArea.size(), shown.size());
        const auto shownBands = TextBands(shown);
        const auto pdfBands = TextBands(pdfArea);
        // Asserted, not just expected, because the loop uses one index for both lists.
        ASSERT_EQ(shownBands.size(), pdfBands.size()) << "page " << page;
        for (std::size_t i = 0; i < shownBands.size(); ++i) {
            EXPECT_NEAR(shownBands[i].first, pdfBands[i].first, 2)
                << "page " << page << " line " << i;
        }
        const QRect shownInk = InkBox(shown, IsDark);
        const QRect pdfInk = InkBox(pdfArea, IsDark);
        EXPECT_NEAR(shownInk.left(), pdfInk.left(), 2);
        // Twice the tolerance of the left edge, as the left and right edges may each be off by 2.
        EXPECT_NEAR(shownInk.width(), pdfInk.width(), 4);
    }
    // The view keeps its size.
    EXPECT_EQ(view->size(), QSize(321, 123));
}

} // namespace

namespace {

// Builds the window by hand, because Open would paint the page and update the gadgets itself and
// so hide whether the bar does it unaided.
TEST_F(PreviewFixture, NextFollowsThePageCountTheFirstPaintLearns) {
    target.pdfPath = dir.filePath(QStringLiteral("preview.pdf"));
    printer = std::make_unique<platform::Printer>(target);
    view = std::make_unique<LinesView>(120, 50);
    preview = std::make_unique<PreviewWindow>(nullptr, *printer, view.get(), "Print Preview",
                                              new platform::LayoutWindow);
    preview->resize(1000, 700);
    preview->Create();
    // Nothing has been painted yet, so the page count is still unknown and there is no next page
    // to offer.
    EXPECT_FALSE(Enabled(res::kCmdPreviewNext));
    // Only the screen paints the page here; the bar follows on its own.
    preview->FirstPage()->grab();
    // No UpdateGadgets call here: handling the pending events must be enough for Next to become
    // enabled.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Enabled(res::kCmdPreviewNext));
}

} // namespace
