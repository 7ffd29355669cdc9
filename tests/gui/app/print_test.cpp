// Printing through the program: the three print commands and their states, scripts,
// pictures and the work view's frame printed to PDF files and read back, the preview run
// from the File menu, and the printer rebuilt when the default printer changes.

#include "app_fixture.h"

#include "gui/app/qb_mdi_client.h"
#include "gui/imageview/qb_image_view.h"
#include "gui/povedit/qb_pov_edit_view.h"
#include "gui/print/preview_window.h"
#include "gui/workview/qbqbm_work_view.h"
#include "platform/command_ids.h"
#include "platform/control_bar.h"
#include "platform/dialog.h"
#include "platform/doc_template.h"
#include "platform/mdi_child.h"
#include "platform/menu_builder.h"
#include "platform/preview_page.h"
#include "platform/printer.h"
#include "resources/resource_ids.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Runs the print commands of a started program and inspects what comes out with the command-line
// tools pdfinfo, pdftotext, pdftoppm and pdfimages, which have to be installed. PrintApp puts in a
// printer factory whose printers write to one PDF path, so a test executes a command, flushes, and
// reads that file. The preview command does not return until its window closes; preview tests
// therefore queue a zero timer first, and its callback works the preview and ends it with Done.
// What the callback sees is kept in locals and checked after the command returns.
constexpr int kPrintCommands[] = {res::kCmdFilePrint, res::kCmdFilePrintSetup,
                                  res::kCmdFilePrintPreview};

// Waits up to a minute and returns standard output alone. A tool that is missing or fails is not
// reported here; it shows as empty text, which the callers turn into a failed count or an empty
// list. The arguments are passed as a list, so paths with spaces need no quoting.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Finds the line that begins with Pages: in the tool's report; the multiline option lets ^ match
// at any line start. With no such line the result is -1, which no expected page count equals.
int PdfPages(const QString& path) {
    const auto match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(Run(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

struct Word {
    double x;
    QString text;
};

// The words of one page with their left edges in points, in reading order.
std::vector<Word> PdfWords(const QString& path, int page) {
    // The same number as first and last page limits the output to that page; the closing dash
    // sends it to standard output.
    const QString n = QString::number(page);
    const QString html =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                                          QStringLiteral("-bbox"), path, QStringLiteral("-")});
    std::vector<Word> words;
    // Takes the left edge and the text of each word element and skips the attributes between them:
    // a word with xMin="42.5" and the text line becomes {42.5, "line"}.
    const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(1).toDouble(), m.captured(2)});
    }
    return words;
}

// The text lines of one page ("line 7 ..."), as pdftotext lays them out.
QStringList PdfLines(const QString& path, int page) {
    const QString n = QString::number(page);
    QStringList lines;
    for (const QString& line :
         Run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                                           QStringLiteral("-layout"), path, QStringLiteral("-")})
             .split('\n')) {
        // Each page of the output ends in a form feed, which would otherwise count as a line of
        // its own. Blank lines are dropped too, so an empty page gives an empty list; indents are
        // lost in the trimming.
        const QString trimmed = QString(line).remove('\f').trimmed();
        if (!trimmed.isEmpty()) {
            lines.push_back(trimmed);
        }
    }
    return lines;
}

// Draws one page at the given resolution; an A4 sheet at 40 dpi is about 331 pixels wide. With
// -singlefile the output is named by the prefix alone, without a page number. The image is loaded
// before the temporary directory is removed on return, and it is null if the tool failed.
QImage PdfImage(const QString& path, int page, int dpi) {
    QTemporaryDir dir;
    const QString n = QString::number(page);
    const QString prefix = dir.filePath(QStringLiteral("p"));
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-f"), n, QStringLiteral("-l"), n, QStringLiteral("-r"),
         QString::number(dpi), QStringLiteral("-singlefile"), QStringLiteral("-png"), path,
         prefix});
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

// Bounding box of the pixels that are not near white.
QRect PictureBox(const QImage& image) {
    // Starts as a null rectangle, which a union ignores, so the first dark pixel sets the box and
    // an all-white page gives an empty one. One channel below 235 is enough: 255, 255, 200 counts,
    // while 240, 240, 240 is taken for paper.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) < 235 || qGreen(p) < 235 || qBlue(p) < 235) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// A started program whose printer writes PDF files in its working directory.
struct PrintApp : StartedApp {
    PrintApp() {
        // The factory reads target at the moment it makes a printer, so a test may change the
        // paper or the resolution up to the first print command. Later changes need the printer to
        // be reset.
        platform::SetPrinterFactory([this] {
            ++printersMade;
            return std::make_unique<platform::Printer>(target);
        });
        target.pdfPath = workDir.filePath(QStringLiteral("printed.pdf"));
        // The enablers made the system's printer while the program started.
        app->printer.reset();
    }
    // Both hooks belong to the process and not to this object, and they refer to it or to a test's
    // locals. They are emptied here so that the next test does not call into something already
    // gone.
    ~PrintApp() {
        platform::SetPrinterFactory({});
        platform::SetDefaultPrinterNameSource({});
    }
    QBMDIClient& Client() const { return *app->mdiClient; }
    // Null when no child window is open, so the tests cast the result and check it before use.
    QWidget* ActiveViewWindow() const {
        platform::MdiChild* child = Client().ActiveChild();
        return child != nullptr ? child->widget() : nullptr;
    }
    platform::CommandState State(int command) const { return Frame().QueryCommandState(command); }
    // Orders count from 1: Template(4), the script one, is element 3 of the list, and Template(3),
    // for pictures, is element 2.
    platform::DocTemplate& Template(int order) const {
        return *app->GetDocManager().Templates()[static_cast<std::size_t>(order - 1)];
    }
    // Each call writes a file of its own, SCENE1.POV, SCENE2.POV and so on. The new document's
    // window becomes the active one, which is how the view is found; the result is null if that
    // window is not a script view.
    QBPOVEditView* OpenScript(const QStringList& lines) {
        const QString path = workDir.filePath(QStringLiteral("SCENE%1.POV").arg(++scripts));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // Lines are joined without a newline after the last, so 100 lines hold 99 newlines. An
        // empty list gives an empty file.
        file.write(lines.join('\n').toUtf8());
        file.close();
        app->GetDocManager().CreateDoc(Template(4), path);
        Flush();
        return dynamic_cast<QBPOVEditView*>(ActiveViewWindow());
    }
    // Paper on which the script view's font gives exactly linesPerPage lines.
    void PaperForLines(const QWidget& view, int linesPerPage) {
        QFont font = view.font();
        // A font set in points has no pixel size of its own, so the size really in use is asked
        // from QFontInfo. The metrics then describe the font by pixels, the unit the paper height
        // is worked out in.
        font.setPixelSize(std::max(1, QFontInfo(view.font()).pixelSize()));
        const QFontMetrics metrics(font);
        lineHeight = metrics.height() + metrics.leading();
        averageCharWidth = metrics.averageCharWidth();
        // Logical units are screen pixels (96 per inch); a quarter line of slack.
        const double heightPoints = (linesPerPage * lineHeight + lineHeight / 4.0) * 72.0 / 96.0;
        // For 50 lines of 16 pixels the sheet is 50 * 16 + 4 = 804 pixels, or 603 points, high.
        // That is room for 50.25 lines, so rounding cannot cost the last line and a 51st does not
        // fit. With no margins the whole sheet is printable.
        target.layout =
            QPageLayout(QPageSize(QSizeF(400, heightPoints), QPageSize::Point,
                                  QStringLiteral("test"), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        // A printer made earlier had the old layout; without one, the next print command makes a
        // new printer with this one.
        app->printer.reset();
    }

    platform::PrintTarget target;
    // Counts the factory's calls. The factory is installed after the program has started, so the
    // printer made during the start is not among them.
    int printersMade = 0;
    int scripts = 0;
    // This and the character width are set by PaperForLines and stay 0 until it has run.
    int lineHeight = 0;
    int averageCharWidth = 0;
};

QStringList NumberedLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) {
        lines.push_back(QStringLiteral("line %1").arg(i));
    }
    return lines;
}

// Null when the bar has no such button. The callers use the result directly, so they may ask only
// for commands the bar carries.
platform::ButtonGadget* BarButton(platform::ControlBar* bar, int command) {
    for (platform::ButtonGadget* button : bar->Buttons()) {
        if (button->Command() == command) {
            return button;
        }
    }
    return nullptr;
}

// Asks for each state twice: from the frame's command handling, and from the menu item and bar
// buttons the user sees.
TEST(PrintCommands, DisabledWithNoDocumentOpenAndEnabledWithOne) {
    PrintApp s;
    ASSERT_NE(s.Client().ActiveChild(), nullptr); // TEMP.QMD
    for (const int command : kPrintCommands) {
        EXPECT_TRUE(s.State(command).enabled) << command;
    }
    s.Frame().ExecuteCommand(platform::kCmCloseChildren);
    Flush();
    ASSERT_EQ(s.Client().ActiveChild(), nullptr);
    // Menu and bars show the state of their last update, so both are brought up to date by hand
    // before their items are read.
    s.Frame().UpdateMenuBar();
    s.Frame().UpdateControlBars();
    for (const int command : kPrintCommands) {
        EXPECT_FALSE(s.State(command).enabled) << command;
        QAction* item = platform::FindCommandItem(s.Frame().menuBar(), command);
        ASSERT_NE(item, nullptr) << command;
        EXPECT_FALSE(item->isEnabled()) << command;
    }
    EXPECT_FALSE(BarButton(s.app->commandBar, res::kCmdFilePrint)->isEnabled());
    EXPECT_FALSE(BarButton(s.app->commandBar, res::kCmdFilePrintPreview)->isEnabled());
    // The enabler made the printer all the same.
    EXPECT_NE(s.app->printer, nullptr);
}

// One entry of content for each page, so its length has to equal pages: the test looks up page - 1
// in it. Lines are numbered from 1, which leaves 0 free to mark a page without text.
struct ScriptCase {
    const char* name;
    int lines;
    int pages;
    std::vector<std::pair<int, int>> content; // first and last line of each page; 0: empty
};

class ScriptPages : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptPages, ScriptOnFiftyLinePages) {
    const ScriptCase& c = GetParam();
    PrintApp s;
    QBPOVEditView* view = s.OpenScript(NumberedLines(c.lines));
    ASSERT_NE(view, nullptr);
    s.PaperForLines(*view, 50);
    // The size is noted because a view may be given the page's size while it prints; it must have
    // its own again afterwards.
    const QSize before = view->size();
    s.Frame().ExecuteCommand(res::kCmdFilePrint);
    Flush();
    EXPECT_TRUE(s.messages.empty());
    // Stops the test on a wrong count, since the loop would otherwise read pages that do not
    // exist.
    ASSERT_EQ(PdfPages(s.target.pdfPath), c.pages);
    for (int page = 1; page <= c.pages; ++page) {
        const QStringList text = PdfLines(s.target.pdfPath, page);
        const auto [first, last] = c.content[static_cast<std::size_t>(page - 1)];
        if (first == 0) {
            EXPECT_TRUE(text.isEmpty()) << page;
            continue;
        }
        // Both ends count: 101 to 120 are 20 lines. The size together with the first and last line
        // shows that no line was lost or repeated where pages meet.
        ASSERT_EQ(text.size(), last - first + 1) << page;
        EXPECT_EQ(text.front(), QStringLiteral("line %1").arg(first)) << page;
        EXPECT_EQ(text.back(), QStringLiteral("line %1").arg(last)) << page;
    }
    EXPECT_EQ(view->size(), before);
    // The count goes up for the length of a print run and has to be back at zero, or the program
    // would still take itself to be printing.
    EXPECT_EQ(s.app->printingCount, 0);
}

// The three cases fix what happens at the edges of a page. 120 lines make 50, 50 and 20. 100 lines
// fill two pages exactly and are still followed by an empty third. An empty script prints one
// empty page. In all of them the count is lines / 50 + 1 in whole numbers: 3, 3 and 1.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptPages,
    ::testing::Values(ScriptCase{"lines120", 120, 3, {{1, 50}, {51, 100}, {101, 120}}},
                      ScriptCase{"lines100", 100, 3, {{1, 50}, {51, 100}, {0, 0}}},
                      ScriptCase{"empty", 0, 1, {{0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintScript, TabsExpandAndALongLineIsPrintedWithTheLinesAfterIt) {
    PrintApp s;
    QStringList lines = NumberedLines(120);
    lines[1] = QStringLiteral("ab\tTAB1\tTAB2");
    lines[60] = QStringLiteral("LONG") + QString(296, QLatin1Char('x'));
    QBPOVEditView* view = s.OpenScript(lines);
    ASSERT_NE(view, nullptr);
    s.PaperForLines(*view, 50);
    s.Frame().ExecuteCommand(res::kCmdFilePrint);
    Flush();
    ASSERT_EQ(PdfPages(s.target.pdfPath), 3);

    // Stops every eight average character widths; a logical unit is 3/4 of a point here.
    const double stop = 8 * s.averageCharWidth * 0.75;
    // With an average character width of 7 pixels a stop is 8 * 7 * 0.75 = 42 points, which puts
    // the words at 42 and 84. The start value of -1 stays if a word is not found and then fails
    // the checks.
    double tab1 = -1, tab2 = -1;
    for (const Word& word : PdfWords(s.target.pdfPath, 1)) {
        if (word.text == "TAB1")
            tab1 = word.x;
        if (word.text == "TAB2")
            tab2 = word.x;
    }
    EXPECT_NEAR(tab1, stop, 1.0);
    EXPECT_NEAR(tab2, 2 * stop, 1.0);

    // Page 2: the long line, clipped at the page's edge, and every line after it.
    const QStringList page2 = PdfLines(s.target.pdfPath, 2);
    ASSERT_EQ(page2.size(), 50);
    EXPECT_EQ(page2[10].left(8), QStringLiteral("LONGxxxx"));
    EXPECT_LT(page2[10].size(), 300);
    EXPECT_EQ(page2[11], QStringLiteral("line 62"));
    EXPECT_EQ(page2.back(), QStringLiteral("line 100"));
    EXPECT_EQ(PdfLines(s.target.pdfPath, 3).size(), 20);
}

TEST(PrintPicture, WorkViewPrintsItsCurrentFrameOnOnePage) {
    PrintApp s;
    auto* view = dynamic_cast<QBQBMWorkView*>(s.ActiveViewWindow());
    ASSERT_NE(view, nullptr);
    // Drawn first so that the front image is the frame as it stands now, to be compared with the
    // page.
    view->Render();
    const QImage frame = view->FrontImage();
    ASSERT_FALSE(frame.isNull());
    const QSize before = view->size();
    s.Frame().ExecuteCommand(res::kCmdFilePrint);
    Flush();
    ASSERT_EQ(PdfPages(s.target.pdfPath), 1);
    const QImage page = PdfImage(s.target.pdfPath, 1, 40);
    // The box covers the whole frame only because the frame is darker than near white up to its
    // edges; a white background would shrink it to the objects drawn.
    const QRect box = PictureBox(page);
    ASSERT_FALSE(box.isEmpty());
    // The frame's shape, as wide as the printable area (A4 less 10 mm margins at 40 dpi).
    const double areaWidth = (210.0 - 20.0) / 25.4 * 40;
    // The area is 190 mm wide: 190 / 25.4 * 40 is about 299 pixels. A few pixels are allowed for
    // rounding and for pale edge pixels that PictureBox leaves out.
    EXPECT_NEAR(box.width(), areaWidth, 3);
    EXPECT_NEAR(double(box.width()) / box.height(), double(frame.width()) / frame.height(), 0.03);
    // Printing did not stretch the view.
    EXPECT_EQ(view->size(), before);
}

// The work view's frame is drawn again for the page: a 600 dpi printer gets a picture of
// 600 dpi across the printable width, showing what the screen shows.
TEST(PrintPicture, WorkViewPrintsAtThePrintersResolution) {
    PrintApp s;
    // Set before the first print command, because the printer is made from target at that moment.
    s.target.resolution = 600;
    auto* view = dynamic_cast<QBQBMWorkView*>(s.ActiveViewWindow());
    ASSERT_NE(view, nullptr);
    view->Render();
    const QImage frame = view->FrontImage();
    ASSERT_FALSE(frame.isNull());
    s.Frame().ExecuteCommand(res::kCmdFilePrint);
    Flush();
    QTemporaryDir dir;
    // Images taken from the file are named by this prefix and a number from 000, so the frame is
    // the first. The call is written ::Run because a test body is a member of a testing::Test
    // class, which has a Run of its own that would be found first.
    const QString prefix = dir.filePath(QStringLiteral("image"));
    ::Run(QStringLiteral("pdfimages"), {QStringLiteral("-png"), s.target.pdfPath, prefix});
    const QImage stored =
        QImage(prefix + QStringLiteral("-000.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(stored.isNull());
    // On A4 with margins of 10 mm this is 190 / 25.4 * 600, about 4488 pixels. A copy of the
    // screen's frame stretched over the page would be stored at its own smaller size and fail
    // here.
    EXPECT_NEAR(stored.width(), s.target.layout.paintRectPixels(600).width(), 2);
    EXPECT_NEAR(double(stored.width()) / stored.height(), double(frame.width()) / frame.height(),
                0.01);
    // Brought back to the frame's size, it is the frame: the same view and colours.
    const QImage back =
        stored.scaled(frame.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Both images are in one format and of one size, so the same x and y name the same spot in
    // each.
    const QImage screen = frame.convertToFormat(QImage::Format_RGB32);
    double difference = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const QRgb a = back.pixel(x, y);
            const QRgb b = screen.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b));
        }
    }
    // The sum is divided by three channels for every pixel, which gives the mean difference on the
    // scale of 0 to 255. Edges drawn finer for the printer may differ, but a shift of 4 in every
    // channel would already fail.
    EXPECT_LT(difference / (3.0 * screen.width() * screen.height()), 4.0);
}

TEST(PrintPicture, ImageViewPrintsItsPictureOnOnePage) {
    PrintApp s;
    const QString path = s.workDir.filePath(QStringLiteral("PICTURE.BMP"));
    // Printed from a copy in the working directory, so the test data stays as it is.
    ASSERT_TRUE(QFile::copy(QStringLiteral(PEBBLE_TEST_DATA_DIR "/image_view/picture.bmp"), path));
    s.app->GetDocManager().CreateDoc(s.Template(3), path);
    Flush();
    auto* view = dynamic_cast<QBImageView*>(s.ActiveViewWindow());
    ASSERT_NE(view, nullptr);
    const QSize picture = view->PictureSize();
    ASSERT_FALSE(picture.isEmpty());
    s.Frame().ExecuteCommand(res::kCmdFilePrint);
    Flush();
    ASSERT_EQ(PdfPages(s.target.pdfPath), 1);
    const QRect box = PictureBox(PdfImage(s.target.pdfPath, 1, 40));
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NEAR(double(box.width()) / box.height(), double(picture.width()) / picture.height(),
                0.05);
    const double areaWidth = (210.0 - 20.0) / 25.4 * 40;
    const double areaHeight = (297.0 - 20.0) / 25.4 * 40;
    // A fitted picture fills the printable area in one direction only, and which one depends on
    // its shape. At 40 dpi the area is about 299 by 436 pixels, and touching either limit is
    // enough.
    EXPECT_TRUE(std::abs(box.width() - areaWidth) < 3 || std::abs(box.height() - areaHeight) < 3)
        << box.width() << "x" << box.height();
}

// Looks through the program's top-level windows and takes only a visible one, since a closed
// preview may not have been deleted yet. Null therefore also serves as proof that the preview has
// gone.
PreviewWindow* OpenPreview() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* preview = qobject_cast<PreviewWindow*>(window); preview && preview->isVisible()) {
            return preview;
        }
    }
    return nullptr;
}

TEST(PrintPreview, RunsModallyPrintsFromThePreviewAndLeavesTheViewAsItWas) {
    PrintApp s;
    QBPOVEditView* view = s.OpenScript(NumberedLines(120));
    ASSERT_NE(view, nullptr);
    s.PaperForLines(*view, 50);
    const QSize before = view->size();
    // These start with values the checks below reject, so the test fails if the callback never
    // ran.
    int countWhilePreviewing = -1;
    int countWhilePrinting = -1;
    bool frameEnabled = true;
    std::vector<QString> texts;
    // Queued before the command, the callback runs inside the preview's own event loop. The locals
    // it captures by reference are still alive there, because the command returns only after the
    // preview has closed.
    QTimer::singleShot(0, [&] {
        PreviewWindow* preview = OpenPreview();
        if (preview == nullptr) {
            ADD_FAILURE() << "no preview";
            // Nobody would click Done in this case, so the running event loops are ended for the
            // test to fail and not wait.
            QCoreApplication::exit(1);
            return;
        }
        countWhilePreviewing = s.app->printingCount;
        frameEnabled = s.Frame().isEnabled();
        // Called in the middle of a print run, the one moment at which the count of the printing
        // inside the preview can be seen.
        s.app->printer->pageHook = [&](int, platform::Dialog&) {
            countWhilePrinting = s.app->printingCount;
        };
        // Clicks, draws the page, handles the events this caused and updates the bar before the
        // page text is noted. Each click adds one entry to texts, so the list can be compared with
        // the order of the clicks.
        auto click = [&](int command) {
            BarButton(preview->Bar(), command)->click();
            // Painted as the screen would show it (the window may not be exposed yet).
            preview->FirstPage()->grab();
            QCoreApplication::processEvents();
            preview->UpdateGadgets();
            texts.push_back(preview->PageText());
        };
        preview->FirstPage()->grab();
        QCoreApplication::processEvents();
        click(res::kCmdPreviewTwo);
        click(res::kCmdPreviewNext);
        click(res::kCmdPreviewNext); // disabled at the end
        click(res::kCmdFilePrint);
        click(res::kCmdPreviewDone);
    });
    s.Frame().ExecuteCommand(res::kCmdFilePrintPreview);
    Flush();
    // The preview counts as one run, and printing from it adds a second inside the first, hence 1
    // and then 2. Both have to be given back by the end.
    EXPECT_EQ(countWhilePreviewing, 1);
    EXPECT_EQ(countWhilePrinting, 2);
    EXPECT_FALSE(frameEnabled);
    // 120 lines make three pages. Two Pages shows 1 and 2, Next moves on by one to 2 and 3, and
    // after that there is nowhere to go. Printing and Done leave the shown pages alone.
    EXPECT_EQ(texts, (std::vector<QString>{"Page 1 - 2", "Page 2 - 3", "Page 2 - 3", "Page 2 - 3",
                                           "Page 2 - 3"}));
    EXPECT_EQ(PdfPages(s.target.pdfPath), 3);
    EXPECT_EQ(s.app->printingCount, 0);
    EXPECT_TRUE(s.Frame().isEnabled());
    EXPECT_EQ(view->size(), before);
    EXPECT_EQ(OpenPreview(), nullptr);
}

// The preview's pages, painted into a PDF file of their own, read back as text: the same
// lines on every page as the printout, and the page the paper's shape with its margins.
TEST(PrintPreview, ScriptPreviewIsThePrintedPage) {
    PrintApp s;
    // Uses the printer's usual paper and not one sized for the font, so the number of pages is
    // taken from the printout and then expected of the preview.
    QBPOVEditView* view = s.OpenScript(NumberedLines(230));
    ASSERT_NE(view, nullptr);
    s.Frame().ExecuteCommand(res::kCmdFilePrint);
    Flush();
    const int pages = PdfPages(s.target.pdfPath);
    ASSERT_GE(pages, 2);
    const QString previewPdf = s.workDir.filePath(QStringLiteral("preview.pdf"));
    QSize pageSize;
    double zoomAfterSteps[3] = {0, 0, 0};
    QTimer::singleShot(0, [&] {
        PreviewWindow* preview = OpenPreview();
        if (preview == nullptr) {
            ADD_FAILURE() << "no preview";
            return;
        }
        platform::PreviewPage* page = preview->FirstPage();
        pageSize = page->size();
        QPdfWriter writer(previewPdf);
        // The PDF sheet has as many points as the preview page has pixels, and at 72 dots per inch
        // one unit is one point. The page is thus painted unscaled, and positions read back are
        // the widget's pixels.
        writer.setPageSize(QPageSize(QSizeF(page->width(), page->height()), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);
        QPainter painter(&writer);
        for (int n = 1; n <= pages; ++n) {
            page->SetPageNumber(n);
            page->PaintPage(painter);
            // A new sheet only between pages: one more after the last would add a blank page and
            // break the comparison of the counts.
            if (n < pages) {
                writer.newPage();
            }
        }
        // Ends the PDF file, which has to be complete before pdfinfo and pdftotext read it.
        painter.end();
        // Zoom In twice, then Zoom Out, from the fitted page.
        const auto click = [&](int command) {
            BarButton(preview->Bar(), command)->click();
            QCoreApplication::processEvents();
        };
        click(res::kCmdPreviewZoomIn);
        zoomAfterSteps[0] = preview->ShownZoom();
        click(res::kCmdPreviewZoomIn);
        zoomAfterSteps[1] = preview->ShownZoom();
        click(res::kCmdPreviewZoomOut);
        zoomAfterSteps[2] = preview->ShownZoom();
        // Leaves the stepped zoom again, so that FitsPage is tested after it had been given up.
        click(res::kCmdPreviewFitPage);
        EXPECT_TRUE(preview->FitsPage());
        BarButton(preview->Bar(), res::kCmdPreviewDone)->click();
    });
    s.Frame().ExecuteCommand(res::kCmdFilePrintPreview);
    Flush();
    ASSERT_FALSE(pageSize.isEmpty());
    const QSizeF paper = s.target.layout.fullRect(QPageLayout::Point).size();
    // Only the shape is compared, since the page is shown smaller than the paper. For A4 the ratio
    // is 297 / 210, about 1.414.
    EXPECT_NEAR(double(pageSize.height()) / pageSize.width(), paper.height() / paper.width(), 0.01);
    ASSERT_EQ(PdfPages(previewPdf), pages);
    for (int n = 1; n <= pages; ++n) {
        EXPECT_EQ(PdfLines(previewPdf, n), PdfLines(s.target.pdfPath, n)) << "page " << n;
    }
    // The text starts at the printable area's left edge, on the preview as on paper.
    const double margin = s.target.layout.paintRect(QPageLayout::Point).left() / paper.width();
    const std::vector<Word> shown = PdfWords(previewPdf, 1);
    const std::vector<Word> printed = PdfWords(s.target.pdfPath, 1);
    ASSERT_FALSE(shown.empty());
    ASSERT_FALSE(printed.empty());
    // The preview is measured in pixels and the paper in points, so both left edges are taken as
    // parts of the page's width. A margin of 10 mm on 210 gives 0.048, and the tolerance of 0.005
    // is about one millimetre.
    EXPECT_NEAR(shown.front().x / pageSize.width(), margin, 0.005);
    EXPECT_NEAR(printed.front().x / paper.width(), margin, 0.005);
    // Each zoom step is larger than the one before; Zoom Out goes back one step.
    EXPECT_GT(zoomAfterSteps[1], zoomAfterSteps[0]);
    EXPECT_NEAR(zoomAfterSteps[2], zoomAfterSteps[0], 1e-9);
}

TEST(PrinterRefresh, NewDefaultPrinterGivesANewPrinterAtTheNextPrintCommand) {
    PrintApp s;
    QString defaultPrinter = QStringLiteral("first");
    // The source reads the variable at each call, so assigning to it has the effect of the
    // system's default printer being changed.
    platform::SetDefaultPrinterNameSource([&] { return defaultPrinter; });
    s.Frame().ExecuteCommand(res::kCmdFilePrintSetup);
    // The printer from the start was dropped by PrintApp, so the first command has to make one.
    ASSERT_EQ(s.printersMade, 1);
    const platform::Printer* first = s.app->printer.get();

    s.Frame().ExecuteCommand(res::kCmdFilePrintSetup);
    EXPECT_EQ(s.app->printer.get(), first);
    EXPECT_EQ(s.printersMade, 1);

    defaultPrinter = QStringLiteral("second");
    s.Frame().ExecuteCommand(res::kCmdFilePrintSetup);
    // The count shows the change and not the pointer: the new printer could be given the address
    // the old one had.
    EXPECT_EQ(s.printersMade, 2);
    EXPECT_FALSE(s.app->printer->DefaultPrinterChanged());
}

} // namespace

namespace {

// A new default must not replace the printer in the middle of a preview, whose pages are laid out
// for the old one. The change has to wait for the first command after the preview has closed.
TEST(PrinterRefresh, PrintFromThePreviewKeepsThePrinterThePreviewShows) {
    PrintApp s;
    QString defaultPrinter = QStringLiteral("first");
    platform::SetDefaultPrinterNameSource([&] { return defaultPrinter; });
    s.Frame().ExecuteCommand(res::kCmdFilePrintSetup);
    const platform::Printer* first = s.app->printer.get();
    const platform::Printer* duringPreview = nullptr;
    QTimer::singleShot(0, [&] {
        PreviewWindow* preview = OpenPreview();
        if (preview == nullptr) {
            ADD_FAILURE() << "no preview";
            return;
        }
        // The default changes while the preview is open, and the printer is read again right after
        // the click, before Done ends the run.
        defaultPrinter = QStringLiteral("second");
        BarButton(preview->Bar(), res::kCmdFilePrint)->click();
        duringPreview = s.app->printer.get();
        BarButton(preview->Bar(), res::kCmdPreviewDone)->click();
    });
    s.Frame().ExecuteCommand(res::kCmdFilePrintPreview);
    Flush();
    EXPECT_EQ(duringPreview, first);
    EXPECT_EQ(PdfPages(s.target.pdfPath), 1);
    // The next command outside a run takes the new default.
    s.Frame().ExecuteCommand(res::kCmdFilePrintSetup);
    // One printer for the first setup command, kept through preview and print, and a second made
    // only now.
    EXPECT_EQ(s.printersMade, 2);
}

} // namespace

namespace {

TEST(PrintPreview, WorkViewPreviewShowsItsFrameOnItsOnlyPage) {
    PrintApp s;
    auto* view = dynamic_cast<QBQBMWorkView*>(s.ActiveViewWindow());
    ASSERT_NE(view, nullptr);
    view->Render();
    QImage shown;
    // Starts as true, the value the check rejects, so the test cannot pass without the callback
    // having read the button.
    bool nextEnabled = true;
    QTimer::singleShot(0, [&] {
        PreviewWindow* preview = OpenPreview();
        if (preview == nullptr) {
            ADD_FAILURE() << "no preview";
            return;
        }
        // Taken as an image while the preview still exists; everything measured below uses this
        // copy after the window has closed.
        shown = preview->FirstPage()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCoreApplication::processEvents();
        nextEnabled = BarButton(preview->Bar(), res::kCmdPreviewNext)->isEnabled();
        BarButton(preview->Bar(), res::kCmdPreviewDone)->click();
    });
    s.Frame().ExecuteCommand(res::kCmdFilePrintPreview);
    Flush();
    EXPECT_FALSE(nextEnabled);
    // The paper around the frame is drawn white up to the edges of the page, so the box is that of
    // the frame alone.
    const QRect box = PictureBox(shown);
    ASSERT_FALSE(box.isEmpty());
    // Fitted to the printable area's width (190 mm of the sheet's 210 x 297), 10 mm in from
    // the sheet's edge, the frame keeps its shape.
    const QImage& frame = view->FrontImage();
    // On a page shown 420 pixels wide the frame is expected to be 380 wide and to start at 20. The
    // measures follow the width of the grabbed page, so the size of the preview window does not
    // matter.
    EXPECT_NEAR(box.width(), shown.width() * 190.0 / 210.0, 3);
    EXPECT_NEAR(box.left(), shown.width() * 10.0 / 210.0, 2);
    EXPECT_NEAR(double(box.height()) / box.width(), double(frame.height()) / frame.width(), 0.02);
}

} // namespace
