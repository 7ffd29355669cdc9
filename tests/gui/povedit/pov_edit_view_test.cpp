// The script view: its name, the Render command and its message, the Render button's
// state in a frame, and the printed pages.

#include "platform/qt_app.h"

#include "gui/povedit/qb_pov_edit_view.h"
#include "gui/povedit/qb_pov_render_dlg.h"
#include "gui/povedit/script_page_painter.h"
#include "platform/accelerator_table.h"
#include "platform/command_ids.h"
#include "platform/control_bar.h"
#include "platform/dialog.h"
#include "platform/mdi_child.h"
#include "platform/mdi_client.h"
#include "platform/mdi_frame.h"
#include "platform/message_box.h"
#include "platform/print_page_painter.h"
#include "platform/text_file_document.h"
#include "resources/resource_ids.h"
#include "support/when_dialog_opens.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using testsupport::WhenDialogOpens;

struct Message {
    QString text;
    QString caption;
    unsigned flags;
};

// Installs two process-wide hooks, for message boxes and for the printing state, and clears both
// afterwards so that other tests do not meet them. The document is declared before the view and
// therefore outlives it.
class PovEditViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        QtApp();
        platform::SetMessageBoxHook(
            [this](const QString& text, const QString& caption, unsigned flags) {
                messages.push_back({text, caption, flags});
                return int(platform::kIdOkAnswer);
            });
        // The hook reads printing at each call, so a test can end the print run halfway by
        // changing the field.
        QBPOVEditView::printingInProgress = [this] { return printing; };
    }
    void TearDown() override {
        // The view goes first, while the hooks it may call are still in place.
        view.reset();
        platform::SetMessageBoxHook({});
        QBPOVEditView::printingInProgress = {};
    }

    QBPOVEditView& MakeView(const QString& text) {
        view = std::make_unique<QBPOVEditView>(document);
        view->setPlainText(text);
        return *view;
    }

    // Ends the next modal dialog with button id once it is shown.
    static void PressInNextDialog(int id) {
        // The timer fires only once an event loop runs, and the modal dialog's own loop is the one
        // expected to do so. The call must therefore come just before the code that opens the
        // dialog. With another kind of dialog on top the cast gives null and the assertion fails.
        QTimer::singleShot(0, [id] {
            auto* dialog = qobject_cast<QBPOVRenderDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->ControlAs<QPushButton>(id)->click();
        });
    }

    // One page of pageLines lines painted onto a white picture.
    QImage PaintPage(int page, platform::PrintPageRange& range, QSize size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        // Both ends are set to the one page, while minPage and maxPage are left for the view to
        // fill in; callers read them after the call.
        range.fromPage = page;
        range.toPage = page;
        view->PaintPageLines(painter, QRect(QPoint(0, 0), size), range);
        return picture;
    }
    static bool RowHasInk(const QImage& picture, int top, int bottom) {
        // The rows run from top up to but not including bottom and are clamped to the picture, so
        // a band wholly outside it has no ink. Any pixel that is not pure white counts, even the
        // pale edge of a letter.
        for (int y = std::max(0, top); y < std::min(bottom, picture.height()); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) != QColor(Qt::white).rgb()) {
                    return true;
                }
            }
        }
        return false;
    }
    int LineHeight() {
        QImage probe(10, 10, QImage::Format_RGB32);
        QPainter painter(&probe);
        // Lines per page of a page 100 lines high, from which one line's height follows.
        const int big = 100000;
        const int lines = LinesPerPage(painter, view->font(), big);
        return (big + lines / 2) / lines;
    }

    platform::TextFileDocument document;
    std::unique_ptr<QBPOVEditView> view;
    std::vector<Message> messages;
    bool printing = true;
};

TEST_F(PovEditViewTest, ViewNameSelectsTheScriptMenu) {
    EXPECT_STREQ(MakeView(QString()).GetViewName(), "0 - POVEditView");
}

TEST_F(PovEditViewTest, WithoutPovrayRenderShowsTheDisabledMessageAndHowToInstallIt) {
    QTemporaryDir emptyBin;
    const QByteArray savedPath = qgetenv("PATH");
    // PATH names only an empty folder, so no povray can be found there even on a machine that has
    // it. The old value is put back at the end, since the environment is shared by the whole
    // process.
    qputenv("PATH", QFile::encodeName(emptyBin.path()));
    MakeView(QStringLiteral("sphere { 0, 1 }"));
    PressInNextDialog(platform::kIdCancel);
    // Goes the way of a menu command, where true means that a target took it; the runs below call
    // RenderScript directly.
    ASSERT_TRUE(platform::RouteCommand({view.get()}, res::kCmdRenderPovray));
    EXPECT_TRUE(messages.empty()) << "Close: no message";
    // Two runs show that the message comes each time and not just the first.
    for (int run = 0; run < 2; ++run) {
        PressInNextDialog(platform::kIdOk);
        view->RenderScript();
        ASSERT_EQ(messages.size(), std::size_t(run + 1));
        EXPECT_EQ(messages.back().caption, QStringLiteral("POVRay v2.2 Disabled"));
        EXPECT_TRUE(messages.back().text.startsWith(
            QStringLiteral("Sorry, Our gorgeous POVRay Multithreader/in Window Renderer is "
                           "disabled, the POVRay Team won't let us include it!\n\n")));
        EXPECT_TRUE(messages.back().text.contains(QStringLiteral("apt install povray")));
        EXPECT_EQ(messages.back().flags, unsigned(platform::kMbOk | platform::kMbIconStop));
    }
    // No job may have been started by any of the three attempts.
    EXPECT_EQ(view->RenderJob(), nullptr);
    EXPECT_EQ(view->toPlainText(), QStringLiteral("sphere { 0, 1 }"));
    qputenv("PATH", savedPath);
}

class BlankView : public platform::WindowView {
public:
    using platform::WindowView::WindowView;
    const char* GetViewName() const override { return "2 - Image View"; }
};

TEST_F(PovEditViewTest, RenderButtonIsEnabledOnlyWhileAScriptViewIsActive) {
    auto* client = new platform::MdiClient;
    platform::MdiFrame frame("Frame", res::kMenuMain, client);
    auto* bar = new platform::ControlBar(Qt::Vertical, 10, &frame);
    platform::ButtonGadget* render = bar->AddButton(res::kBitmapRender, res::kCmdRenderPovray);
    frame.InsertBar(bar, Qt::RightToolBarArea);
    frame.resize(800, 600);
    frame.show();
    // The button's state is brought up to date by UpdateControlBars, so it is called before each
    // reading.
    auto state = [&] {
        frame.UpdateControlBars();
        return render->isEnabled();
    };
    EXPECT_FALSE(state()) << "no child";

    platform::TextFileDocument script;
    auto* scriptView = new QBPOVEditView(script);
    auto* scriptChild = new platform::MdiChild(*client, QString(), scriptView, false);
    scriptChild->Create();
    platform::Document other;
    auto* otherChild =
        new platform::MdiChild(*client, QString(), new BlankView(other, nullptr), false);
    otherChild->Create();

    client->setActiveSubWindow(otherChild);
    // Lets the change of active child take effect before the state is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(state()) << "another kind of view";
    client->setActiveSubWindow(scriptChild);
    QCoreApplication::processEvents();
    EXPECT_TRUE(state());
    // Both children go before script and other leave the scope. Those documents are declared after
    // frame and so die before it; children left to the frame would outlive the documents they
    // show.
    delete scriptChild;
    delete otherChild;
    QCoreApplication::processEvents();
    EXPECT_FALSE(state());
}

TEST_F(PovEditViewTest, FrameAcceleratorsReachTheScriptView) {
    auto* client = new platform::MdiClient;
    platform::MdiFrame frame("Frame", res::kMenuMain, client);
    // The keys come from the same table resource that is named for the main window, so the test
    // covers the table as well as the routing.
    frame.SetAccelerators(platform::AcceleratorTable::FromResource(res::kAcceleratorsMain));
    frame.show();
    platform::TextFileDocument script;
    auto* scriptView = new QBPOVEditView(script);
    scriptView->setPlainText(QStringLiteral("box box box"));
    auto* child = new platform::MdiChild(*client, QString(), scriptView, false);
    child->Create();
    client->setActiveSubWindow(child);
    QCoreApplication::processEvents();
    // Returns whether the frame took the key as an accelerator; false leaves it to the focused
    // control. The posted events are delivered before returning, so a command that was queued has
    // run by the time the test looks.
    auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
        const bool taken = frame.TranslateKey(QKeyEvent(QEvent::KeyPress, key, modifiers));
        QCoreApplication::sendPostedEvents();
        return taken;
    };

    // With no text to look for, Find Next is not available, and the key is not taken.
    EXPECT_FALSE(press(Qt::Key_F3, Qt::NoModifier)) << "nothing searched for yet";
    scriptView->searchOptions.findWhat = QStringLiteral("box");
    EXPECT_TRUE(press(Qt::Key_F3, Qt::NoModifier));
    EXPECT_EQ(scriptView->textCursor().selectionStart(), 0);
    EXPECT_TRUE(press(Qt::Key_F3, Qt::NoModifier));
    // The matches start at 0, 4 and 8; the second search goes on from the end of the first match.
    EXPECT_EQ(scriptView->textCursor().selectionStart(), 4);

    EXPECT_TRUE(press(Qt::Key_Delete, Qt::NoModifier)) << "Delete with a selection";
    // Removing characters 4 to 6 leaves the spaces from both sides of the word, hence two in a
    // row.
    EXPECT_EQ(scriptView->toPlainText(), QStringLiteral("box  box"));
    EXPECT_FALSE(press(Qt::Key_Delete, Qt::NoModifier)) << "without one the key is the editor's";
    EXPECT_TRUE(press(Qt::Key_Backspace, Qt::AltModifier)) << "Undo";
    EXPECT_EQ(scriptView->toPlainText(), QStringLiteral("box box box"));
    // Arranged before the key is pressed, because the modal dialog would keep press from returning
    // until something closes it.
    WhenDialogOpens([](platform::Dialog& dialog) {
        dialog.ControlAs<QPushButton>(platform::kIdCancel)->click();
    });
    EXPECT_TRUE(press(Qt::Key_G, Qt::ControlModifier));
    EXPECT_TRUE(press(Qt::Key_Delete, Qt::ControlModifier)) << "Clear All";
    EXPECT_TRUE(scriptView->toPlainText().isEmpty());
    delete child;
}

TEST_F(PovEditViewTest, SizeLimitIsLargeOnlyWhilePrinting) {
    MakeView(QString());
    EXPECT_EQ(view->PrintSizeLimit(), QSize(32000, 32000));
    printing = false;
    // Outside a print run the view's ordinary maximum size applies instead of the large limit.
    EXPECT_EQ(view->ReportPrintSize(), view->maximumSize());
}

TEST_F(PovEditViewTest, PageCountIsLinesOverLinesPerPagePlusOne) {
    MakeView(QString());
    const int lineHeight = LineHeight();
    const QSize page(400, lineHeight * 10);
    struct Case {
        int lines;
        int pages;
    };
    // With ten lines to a page, 9 / 10 + 1 is 1, 10 / 10 + 1 is 2 and 25 / 10 + 1 is 3. A script
    // that exactly fills its pages is thus given one more.
    for (const Case c : {Case{1, 1}, Case{9, 1}, Case{10, 2}, Case{25, 3}}) {
        SCOPED_TRACE(c.lines);
        QStringList lines;
        for (int i = 0; i < c.lines; ++i) {
            lines << QStringLiteral("line %1").arg(i);
        }
        view->setPlainText(lines.join(QLatin1Char('\n')));
        platform::PrintPageRange range;
        // A value that no case expects, so a maxPage left unset would show.
        range.maxPage = 99;
        PaintPage(1, range, page);
        EXPECT_EQ(range.minPage, 1);
        EXPECT_EQ(range.maxPage, c.pages);
    }
}

TEST_F(PovEditViewTest, APageHoldsOnlyWholeLinesSoNoneIsCutAtTheBottom) {
    MakeView(QString());
    const int lineHeight = LineHeight();
    // Room for ten and a half lines: the eleventh would be cut in half at the bottom edge.
    const QSize page(300, lineHeight * 10 + lineHeight / 2 + 1);
    QStringList lines;
    for (int i = 0; i < 30; ++i) {
        lines << QStringLiteral("WWWW %1").arg(i);
    }
    view->setPlainText(lines.join(QLatin1Char('\n')));
    platform::PrintPageRange range;
    const QImage first = PaintPage(1, range, page);
    EXPECT_TRUE(RowHasInk(first, 9 * lineHeight, 10 * lineHeight));
    // The strip below the tenth line must stay white: the half line of room is not used.
    EXPECT_FALSE(RowHasInk(first, 10 * lineHeight, page.height()));
    EXPECT_EQ(range.maxPage, 30 / 10 + 1);
    // The line that did not fit opens the next page.
    EXPECT_TRUE(RowHasInk(PaintPage(2, range, page), 0, lineHeight));
}

TEST_F(PovEditViewTest, PagesHoldTheirLinesAndAnExtraPageIsEmpty) {
    MakeView(QString());
    const int lineHeight = LineHeight();
    // Eight lines at four to a page fill two pages, and 8 / 4 + 1 gives the third, which stays
    // empty.
    const QSize page(300, lineHeight * 4);
    view->setPlainText(QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh"));
    platform::PrintPageRange range;
    const QImage first = PaintPage(1, range, page);
    EXPECT_EQ(range.maxPage, 3);
    for (int line = 0; line < 4; ++line) {
        EXPECT_TRUE(RowHasInk(first, line * lineHeight, (line + 1) * lineHeight)) << line;
    }
    EXPECT_TRUE(RowHasInk(PaintPage(2, range, page), 3 * lineHeight, 4 * lineHeight));
    EXPECT_FALSE(RowHasInk(PaintPage(3, range, page), 0, page.height()));
    // -1 stands for the first page.
    range.fromPage = range.toPage = -1;
    EXPECT_TRUE(RowHasInk(PaintPage(-1, range, page), 0, lineHeight));
}

TEST_F(PovEditViewTest, LongLineIsPrintedClippedAndTheLinesAfterItStillPrint) {
    MakeView(QString());
    const int lineHeight = LineHeight();
    const QSize page(200, lineHeight * 3);
    // Page 2 holds: a short line, a 300-character line, a short line.
    view->setPlainText(QStringLiteral("1\n2\n3\nfour\n") + QString(300, QLatin1Char('W')) +
                       QStringLiteral("\nsix\nseven"));
    platform::PrintPageRange range;
    const QImage second = PaintPage(2, range, page);
    EXPECT_TRUE(RowHasInk(second, 0, lineHeight));
    EXPECT_TRUE(RowHasInk(second, lineHeight, 2 * lineHeight)) << "the long line";
    EXPECT_TRUE(RowHasInk(second, 2 * lineHeight, 3 * lineHeight)) << "the line after it";
    // The long line reaches the right edge and no further.
    EXPECT_NE(second.pixel(page.width() - 2, lineHeight + lineHeight / 2), QColor(Qt::white).rgb());
    EXPECT_TRUE(RowHasInk(PaintPage(3, range, page), 0, lineHeight));
}

TEST_F(PovEditViewTest, TabsAreExpandedToStopsEveryEightCharacters) {
    MakeView(QString());
    const int lineHeight = LineHeight();
    const QSize page(600, lineHeight * 3);
    platform::PrintPageRange range;
    // In the first two rows the X belongs at the first stop, as nothing or "ab" comes before it.
    // Nine characters have passed that stop, so the third X goes to the second.
    view->setPlainText(QStringLiteral("\tX\nab\tX\nabcdefghi\tX"));
    const QImage tabbed = PaintPage(1, range, page);

    QImage expected(page, QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    LinesPerPage(painter, view->font(), page.height()); // selects the page font
    const QFontMetrics metrics = painter.fontMetrics();
    // With an average width of 7 the stops lie at 56 and 112.
    const int stop = 8 * metrics.averageCharWidth();
    const int ascent = metrics.ascent();
    painter.drawText(stop, ascent, QStringLiteral("X"));
    painter.drawText(0, lineHeight + ascent, QStringLiteral("ab"));
    painter.drawText(stop, lineHeight + ascent, QStringLiteral("X"));
    painter.drawText(0, 2 * lineHeight + ascent, QStringLiteral("abcdefghi"));
    painter.drawText(2 * stop, 2 * lineHeight + ascent, QStringLiteral("X"));
    // Ends the drawing before the picture is compared pixel by pixel.
    painter.end();
    EXPECT_TRUE(tabbed == expected);
}

TEST_F(PovEditViewTest, NothingIsPaintedOutsideAPrintRunOrOnAnEmptyRect) {
    MakeView(QStringLiteral("camera { location <0, 1, -3> }"));
    platform::PrintPageRange range;
    printing = false;
    // The rectangle is fine here, so the empty page is due to printing being false alone.
    EXPECT_FALSE(RowHasInk(PaintPage(1, range, QSize(300, 100)), 0, 100));
    printing = true;
    QImage picture(300, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    range.maxPage = 7;
    // A rectangle of no width has no room for text; this time printing is true, so the size alone
    // must stop the painting.
    view->PaintPageLines(painter, QRect(10, 10, 0, 50), range);
    painter.end();
    EXPECT_FALSE(RowHasInk(picture, 0, 100));
    EXPECT_EQ(range.maxPage, 7) << "the page fields are left alone";
}

TEST_F(PovEditViewTest, EmptyScriptPrintsOneEmptyPage) {
    MakeView(QString());
    platform::PrintPageRange range;
    range.maxPage = 5;
    EXPECT_FALSE(RowHasInk(PaintPage(1, range, QSize(300, 200)), 0, 200));
    // A text document always has at least one line, even when empty, and 1 divided by the lines of
    // a page, plus one, is 1.
    EXPECT_EQ(range.maxPage, 1);
}

} // namespace
