// The script view as a code editor: POV-Ray colouring (what each piece of a line is, lines
// coloured only when shown, an edit that opens a comment recolouring what follows, the
// colours on the screen), the line-number gutter, Go to Line, the caret's place, and the
// notice of a search that went round the end.

#include "platform/qt_app.h"

#include "gui/povedit/line_number_gutter.h"
#include "gui/povedit/pov_highlighter.h"
#include "gui/povedit/pov_syntax.h"
#include "gui/povedit/qb_pov_edit_view.h"
#include "platform/command_ids.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/text_file_document.h"
#include "resources/resource_ids.h"
#include "support/when_dialog_opens.h"

#include <QApplication>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::WhenDialogOpens;

// A line's pieces as "kind:text" words, e.g. "D:#declare K:sphere N:1.5".
std::string Pieces(const QString& line, int depthIn = 0, int* depthOut = nullptr) {
    std::vector<PovToken> tokens;
    // Called with the depth of open comments at the start of the line, the scan fills in the
    // tokens and returns the depth at its end, which is what the next line has to be given.
    const int depth = ScanPovLine(line, depthIn, &tokens);
    if (depthOut != nullptr) {
        *depthOut = depth;
    }
    std::string out;
    for (const PovToken& t : tokens) {
        // Indexed by the token's kind, so the letters must stand in the order of that enumeration;
        // a new or moved kind needs the same change here.
        static const char kKinds[] = "DKSCN";
        out += out.empty() ? "" : " ";
        out += kKinds[static_cast<int>(t.kind)];
        out += ':';
        // Start and length count QString characters, so the piece is cut before it is turned into
        // UTF-8.
        out += line.mid(t.start, t.length).toStdString();
    }
    return out;
}

TEST(PovSyntax, EachPieceOfALineGetsItsKind) {
    struct Case {
        const char* line;
        int depthIn;
        const char* pieces;
        int depthOut;
    };
    // Some results are less obvious. A minus sign is not part of its number, so -1e-3 gives 1e-3.
    // An open string ends with its line and leaves the depth at 0. Comments nest: two openings
    // give depth 2, and one closing mark then leaves the rest of the line a comment at depth 1. A
    // closing mark with no comment open gives no piece and does not take the depth below 0. An
    // empty line hands its depth on unchanged.
    const Case cases[] = {
        {"#declare R = 1.5;", 0, "D:#declare N:1.5", 0},
        {"# include \"colors.inc\"", 0, "D:# include S:\"colors.inc\"", 0},
        {"sphere { <0, .5, -1e-3>, 2 }", 0, "K:sphere N:0 N:.5 N:1e-3 N:2", 0},
        {"MySphere x1 Sphere", 0, "", 0}, // names, not reserved words; no number in x1
        {"text { ttf \"a\\\"b // c\" }", 0, "K:text K:ttf S:\"a\\\"b // c\"", 0},
        {"box { 0, 1 } // sphere 2", 0, "K:box N:0 N:1 C:// sphere 2", 0},
        {"\"open string", 0, "S:\"open string", 0},
        {"/* a /* nested */ still */ box", 0, "C:/* a /* nested */ still */ K:box", 0},
        {"/* opens /* twice", 0, "C:/* opens /* twice", 2},
        {"inside */ sphere", 2, "C:inside */ sphere", 1},
        {"end */ torus", 1, "C:end */ K:torus", 0},
        {"*/ */ box", 1, "C:*/ K:box", 0},
        {"\"/* not a comment\" cone", 0, "S:\"/* not a comment\" K:cone", 0},
        {"", 3, "", 3},
        {"ünï = 2", 0, "N:2", 0},
    };
    for (const Case& c : cases) {
        // Starts at -1, which no case expects, so a depth that is not reported would fail.
        int depth = -1;
        EXPECT_EQ(Pieces(QString::fromUtf8(c.line), c.depthIn, &depth), c.pieces) << c.line;
        EXPECT_EQ(depth, c.depthOut) << c.line;
    }
    EXPECT_TRUE(IsPovKeyword(u"smooth_triangle"));
    EXPECT_FALSE(IsPovKeyword(u"Sphere")) << "reserved words are lower case";
}

class PovEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        QtApp();
        platform::SetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            messages.push_back(text);
            return int(platform::kIdOkAnswer);
        });
    }
    void TearDown() override {
        view.reset();
        platform::SetMessageBoxHook({});
    }
    QBPOVEditView& MakeView(const QString& text) {
        view = std::make_unique<QBPOVEditView>(document);
        view->setPlainText(text);
        // Colouring follows what is on the screen, so the view gets a fixed size and is shown. At
        // 300 pixels high it holds only a small part of the long script used below.
        view->resize(500, 300);
        view->show();
        QCoreApplication::processEvents();
        return *view;
    }
    // The colour put on the first character of block's pieces of that kind; invalid when
    // the block has no colours.
    static QColor ColourAt(const QTextBlock& block, int position) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            // A range covers its start but not its end: "sphere" at 0 with length 6 takes
            // positions 0 to 5, and position 9 of "sphere { 0, 1 }" is the number 0.
            if (position >= range.start && position < range.start + range.length) {
                return range.format.foreground().color();
            }
        }
        return {};
    }
    void Paint() {
        // repaint draws at once instead of queuing a request, so the lines on screen have their
        // colours when Paint returns.
        view->viewport()->repaint();
        QCoreApplication::processEvents();
    }

    platform::TextFileDocument document;
    std::unique_ptr<QBPOVEditView> view;
    std::vector<QString> messages;
};

TEST_F(PovEditorTest, OnlyShownLinesAreColouredAndAnOpenedCommentRecoloursWhatFollows) {
    QString text;
    for (int i = 0; i < 2000; ++i) {
        text += QStringLiteral("sphere { 0, 1 }\n");
    }
    MakeView(text);
    Paint();
    const PovColours colours = DefaultPovColours();
    QTextDocument& doc = *view->document();
    EXPECT_EQ(ColourAt(doc.findBlockByNumber(3), 0), colours.keyword);
    EXPECT_EQ(ColourAt(doc.findBlockByNumber(3), 9), colours.number);
    EXPECT_FALSE(ColourAt(doc.findBlockByNumber(1900), 0).isValid()) << "not shown, not coloured";

    // A key typed in one line colours that line again, not the whole screen.
    const long long before = view->Highlighter()->ColouredCount();
    QTextCursor typing(doc.findBlockByNumber(4));
    typing.movePosition(QTextCursor::EndOfBlock);
    // The added letter leaves the line's comment depth at 0, so the lines below keep their colours
    // and one line is all that is done again.
    typing.insertText(QStringLiteral("x"));
    Paint();
    EXPECT_EQ(view->Highlighter()->ColouredCount() - before, 1);
    typing.insertText(QStringLiteral("y"));
    Paint();
    // Still measured from the first reading: one line for each of the two keys.
    EXPECT_EQ(view->Highlighter()->ColouredCount() - before, 2);
    EXPECT_EQ(ColourAt(doc.findBlockByNumber(4), 0), colours.keyword);

    // "/*" typed on line 2 makes every line after it a comment.
    QTextCursor cursor(doc.findBlockByNumber(1));
    // Now the line ends at depth 1 instead of 0. That change has to travel down through the lines
    // after it, unlike the plain letters typed before.
    cursor.insertText(QStringLiteral("/*"));
    Paint();
    EXPECT_EQ(ColourAt(doc.findBlockByNumber(1), 0), colours.comment);
    EXPECT_EQ(ColourAt(doc.findBlockByNumber(5), 0), colours.comment);
    view->GoToLine(1900);
    Paint();
    EXPECT_EQ(ColourAt(doc.findBlockByNumber(1900), 0), colours.comment)
        << "the comment's depth is carried to lines shown later";
    // Closing it on line 1899 brings the keywords back below it.
    QTextCursor close(doc.findBlockByNumber(1898));
    close.insertText(QStringLiteral("*/"));
    Paint();
    // Position 0 is the closing mark itself, which still belongs to the comment; the line after it
    // starts at depth 0 again.
    EXPECT_EQ(ColourAt(doc.findBlockByNumber(1898), 0), colours.comment);
    EXPECT_EQ(ColourAt(doc.findBlockByNumber(1899), 0), colours.keyword);
}

TEST_F(PovEditorTest, ColoursReachTheScreen) {
    MakeView(QStringLiteral("// a comment, all in one colour\nplain words here\n"));
    view->setCursorWidth(0); // the caret is black
    Paint();
    const QImage shot = view->viewport()->grab().toImage();
    const QColor comment = DefaultPovColours().comment;
    const int lineHeight = view->fontMetrics().height();
    int commentInk = 0, otherInkOnLine1 = 0;
    for (int y = 0; y < lineHeight; ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Pixels lighter than this are background or the pale edges of letters and count for
            // neither total.
            const bool ink = c.lightness() < 200;
            commentInk += ink && c.green() > c.red() + 30 && c.green() > c.blue() + 30;
            // Counts dark pixels where green does not lead both other channels. A pixel where it
            // leads by 30 or less falls in neither total, which leaves room for smoothed letter
            // edges.
            otherInkOnLine1 += ink && !(c.green() > c.red() && c.green() > c.blue());
        }
    }
    EXPECT_GT(commentInk, 20) << "the comment is drawn in " << comment.name().toStdString();
    EXPECT_EQ(otherInkOnLine1, 0);
}

TEST_F(PovEditorTest, GutterHoldsTheWidestNumberAndPaintsTheNumbers) {
    MakeView(QStringLiteral("box\nbox\n"));
    LineNumberGutter& gutter = *view->Gutter();
    const int small = gutter.width();
    // The newline at the end opens a third, empty line, and the gutter numbers that one too.
    EXPECT_EQ(small, gutter.WidthForLines(3));
    EXPECT_EQ(gutter.WidthForLines(999), small) << "room for three digits from the start";
    // The text area must start where the gutter ends, or the numbers would cover the script.
    EXPECT_EQ(view->viewport()->geometry().left(), view->contentsRect().left() + small);
    QString many;
    for (int i = 0; i < 12000; ++i) {
        many += QStringLiteral("box\n");
    }
    view->setPlainText(many);
    QCoreApplication::processEvents();
    EXPECT_GT(gutter.width(), small) << "five digits";
    // The 12000 newlines make 12001 lines, counting the empty last one.
    EXPECT_EQ(gutter.width(), gutter.WidthForLines(12001));

    const QImage shot = gutter.grab().toImage();
    int ink = 0;
    // Looks only at the first text row, where the number 1 stands.
    for (int y = 0; y < view->fontMetrics().height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            ink += shot.pixelColor(x, y).lightness() < 128;
        }
    }
    EXPECT_GT(ink, 3) << "line 1's number";
}

TEST_F(PovEditorTest, GoToLineMovesTheCaretAndRefusesLinesOutsideTheScript) {
    MakeView(QStringLiteral("a\n\tbc\nd\ne\n"));
    EXPECT_EQ(view->CaretPlaceText(), QStringLiteral("Ln 1, Col 1"));
    // 9 is refused (the script has 5 lines) and the dialog stays; then 2 is taken.
    WhenDialogOpens([](platform::Dialog& found) {
        platform::Dialog* dialog = &found;
        // Control 332 is the label and 331 the field for the number. The upper limit of 5 includes
        // the empty line after the last newline.
        EXPECT_EQ(dialog->ControlText(332), QStringLiteral("Line number (1 to 5):"));
        EXPECT_EQ(dialog->ControlText(331), QStringLiteral("1")) << "the caret's line";
        dialog->SetControlText(331, QStringLiteral("9"));
        dialog->ControlAs<QPushButton>(platform::kIdOk)->click();
        // The message box hook has already answered, so the dialog must be the active modal window
        // again, not closed by the refused number.
        ASSERT_EQ(QApplication::activeModalWidget(), dialog);
        dialog->SetControlText(331, QStringLiteral("2"));
        // This click closes the dialog and lets RouteCommand below return.
        dialog->ControlAs<QPushButton>(platform::kIdOk)->click();
    });
    ASSERT_TRUE(platform::RouteCommand({view.get()}, res::kCmdGoToLine));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("Type a line number from 1 to 5."));
    EXPECT_EQ(view->CaretLine(), 2);
    QTextCursor cursor = view->textCursor();
    // Two steps to the right pass the tab and the b, so the caret goes from column 1 to 3.
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
    view->setTextCursor(cursor);
    EXPECT_EQ(view->CaretPlaceText(), QStringLiteral("Ln 2, Col 3")) << "a tab is one column";
    view->GoToLine(100);
    EXPECT_EQ(view->CaretLine(), 5) << "clamped to the last line";
}

TEST_F(PovEditorTest, FindNextSaysWhenItWentRoundTheEnd) {
    MakeView(QStringLiteral("box sphere box"));
    std::vector<bool> wrapped;
    QObject::connect(view.get(), &platform::EditView::searchWrapped,
                     [&wrapped](bool down) { wrapped.push_back(down); });
    view->searchOptions = {QStringLiteral("box"), QString(), false, false, true};
    ASSERT_TRUE(view->FindNext());
    // The caret starts at 0, so the match there is reached without going round.
    EXPECT_EQ(view->textCursor().selectionStart(), 0);
    ASSERT_TRUE(view->FindNext());
    // The second "box" starts at 11, after "box", a space, "sphere" and a space.
    EXPECT_EQ(view->textCursor().selectionStart(), 11);
    EXPECT_TRUE(wrapped.empty());
    // Nothing is left after 11, so the search starts again from the top and emits the signal.
    ASSERT_TRUE(view->FindNext());
    EXPECT_EQ(view->textCursor().selectionStart(), 0);
    ASSERT_EQ(wrapped.size(), 1u);
    EXPECT_TRUE(wrapped[0]) << "down";
    view->searchOptions.down = false;
    // Going up from the match at 0 finds nothing before it, so the search continues from the end
    // and stops at 11.
    ASSERT_TRUE(view->FindNext());
    EXPECT_EQ(view->textCursor().selectionStart(), 11);
    ASSERT_EQ(wrapped.size(), 2u);
    EXPECT_FALSE(wrapped[1]) << "up, round the top";
    // The only match, found again from itself, also went round.
    MakeView(QStringLiteral("one torus"));
    int again = 0;
    QObject::connect(view.get(), &platform::EditView::searchWrapped, [&again](bool) { ++again; });
    view->searchOptions = {QStringLiteral("torus"), QString(), false, false, true};
    ASSERT_TRUE(view->FindNext());
    EXPECT_EQ(again, 0);
    // The search starts behind the match already selected and comes back to it only by passing the
    // end.
    ASSERT_TRUE(view->FindNext());
    EXPECT_EQ(again, 1);
}

} // namespace
