// The text editor view: loading and saving that keeps a file's bytes, the edit commands,
// search and replace, the save prompt and a failed save.

#include "qt_app.h"

#include "platform/command_ids.h"
#include "platform/edit_view.h"
#include "platform/find_replace_dialog.h"
#include "platform/message_box.h"
#include "platform/text_file_document.h"
#include "platform/text_format.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::EditView;
using platform::LineEnding;
using platform::TextEncoding;
using platform::TextFileDocument;

// Inherits the constructors so that Open can build it straight from a document; the only thing
// added is a fixed view name.
class TestEditView : public EditView {
public:
    using EditView::EditView;
    const char* GetViewName() const override { return "test editor"; }
};

// One message box as the hook received it. The hook fills it by position, and text and caption are
// both QString, so swapping those two members would compile and silently mix them up.
struct Message {
    QString text;
    QString caption;
    unsigned flags;
};

// Message boxes go to a hook that records them and answers at once, so a test can run through a
// prompt without a user. A test sets answer before the step that asks and then checks messages.
class EditViewTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, but TearDown still runs, so TearDown must cope
    // with empty lists and with a hook that was not installed.
    void SetUp() override {
        QtApp();
        ASSERT_TRUE(dir.isValid());
        // The hook captures this, so it must not outlive the fixture; TearDown takes it out again.
        platform::SetMessageBoxHook(
            [this](const QString& text, const QString& caption, unsigned flags) {
                messages.push_back({text, caption, flags});
                // Read at the moment of the call, so a test can change its reply between two
                // boxes. The same reply goes to each later box until it is changed.
                return answer;
            });
    }
    void TearDown() override {
        // Cleared while the hook is still in place, so a box raised during their destruction would
        // be recorded, not shown.
        views.clear();
        documents.clear();
        platform::SetMessageBoxHook({});
    }

    // Opened without QIODevice::Text, so "\r\n" and lone "\r" reach the disk as given. The local
    // QFile closes on return, which flushes the bytes before a view opens the path. EXPECT is used
    // because ASSERT cannot return from a function with a result.
    QString WriteFixture(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Raw bytes again, so a comparison sees line endings and byte order marks. A file that cannot
    // be opened fails the test and yields an empty array.
    static QByteArray ReadBack(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // A document on path (none: untitled) and its editor.
    TestEditView& Open(const QString& path) {
        // The path is set before the view is built, since no later call here asks for the file to
        // be loaded. Both objects live on the heap, so a reference returned earlier stays valid
        // when a second Open makes the vectors grow.
        documents.push_back(std::make_unique<TextFileDocument>());
        if (!path.isEmpty()) {
            documents.back()->SetDocPath(path);
        }
        views.push_back(std::make_unique<TestEditView>(*documents.back()));
        return *views.back();
    }
    static platform::CommandState State(EditView& view, int command) {
        return platform::QueryCommand({&view}, command);
    }
    // ASSERT leaves only this helper, not the calling test: after an unrouted command the test is
    // marked failed but carries on with its next line.
    static void Run(EditView& view, int command) {
        ASSERT_TRUE(platform::RouteCommand({&view}, command));
    }
    // Puts the anchor at start and the caret at end. Equal values give a bare caret with no
    // selection, which the search tests use as a starting point. Positions count a line break as
    // one character, whatever the file holds.
    static void Select(EditView& view, int start, int end) {
        QTextCursor cursor = view.textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        view.setTextCursor(cursor);
    }

    QTemporaryDir dir;
    std::vector<Message> messages;
    int answer = platform::kIdOkAnswer;
    // Views before documents: a view leaves its document when it goes.
    std::vector<std::unique_ptr<TextFileDocument>> documents;
    // Declared after documents, so even without TearDown the views would be destroyed first.
    std::vector<std::unique_ptr<TestEditView>> views;
};

// The byte fields are QByteArray, not const char*, because UTF-16 text contains zero bytes and
// needs an explicit length. The editor's text has none, so a plain literal does.
struct FormatCase {
    const char* name;
    QByteArray bytes;
    TextEncoding encoding;
    bool byteOrderMark;
    LineEnding ending;
    const char* text; // as the editor holds it, UTF-8
    // The file after "X" is typed at the start of the text.
    QByteArray afterEdit;
};

// Some literals are split because a hex escape takes in every hex digit after it: "\xDF" followed
// directly by "e" would be read as one longer escape. The mixed case has two CRLF against one LF,
// so CrLf is expected. The Latin-1 case holds 0xFC, which cannot occur in UTF-8. An empty file
// gives no evidence and falls to UTF-8 with LF.
std::vector<FormatCase> FormatCases() {
    return {
        {"unix lines", "a\nb\n", TextEncoding::Utf8, false, LineEnding::Lf, "a\nb\n", "Xa\nb\n"},
        {"dos lines", "a\r\nb\r\n", TextEncoding::Utf8, false, LineEnding::CrLf, "a\nb\n",
         "Xa\r\nb\r\n"},
        {"old mac lines", "a\rb\r", TextEncoding::Utf8, false, LineEnding::Cr, "a\nb\n", "Xa\rb\r"},
        {"mixed, mostly dos", "a\r\nb\r\nc\nd", TextEncoding::Utf8, false, LineEnding::CrLf,
         "a\nb\nc\nd", "Xa\r\nb\r\nc\r\nd"},
        {"no last line ending", "a\r\nb", TextEncoding::Utf8, false, LineEnding::CrLf, "a\nb",
         "Xa\r\nb"},
        {"utf-8 with mark", "\xEF\xBB\xBFsph\xC3\xA8re\n", TextEncoding::Utf8, true, LineEnding::Lf,
         "sph\xC3\xA8re\n", "\xEF\xBB\xBFXsph\xC3\xA8re\n"},
        {"utf-16 little-endian",
         QByteArray("\xFF\xFE"
                    "a\0\r\0\n\0b\0",
                    10),
         TextEncoding::Utf16Le, true, LineEnding::CrLf, "a\nb",
         QByteArray("\xFF\xFE"
                    "X\0a\0\r\0\n\0b\0",
                    12)},
        {"utf-16 big-endian", QByteArray("\xFE\xFF\0a\0\n\0b", 8), TextEncoding::Utf16Be, true,
         LineEnding::Lf, "a\nb", QByteArray("\xFE\xFF\0X\0a\0\n\0b", 10)},
        {"latin-1 bytes",
         "// Gr\xFC\xDF"
         "e\r\n",
         TextEncoding::Latin1, false, LineEnding::CrLf,
         "// Gr\xC3\xBC\xC3\x9F"
         "e\n",
         "X// Gr\xFC\xDF"
         "e\r\n"},
        {"non-breaking space",
         "a\xC2\xA0"
         "b\n",
         TextEncoding::Utf8, false, LineEnding::Lf,
         "a\xC2\xA0"
         "b\n",
         "Xa\xC2\xA0"
         "b\n"},
        {"empty file", "", TextEncoding::Utf8, false, LineEnding::Lf, "", "X"},
    };
}

TEST_F(EditViewTest, FormatsAreRecognisedAndKeptWhenSavedUnchangedOrEdited) {
    int index = 0;
    for (const FormatCase& c : FormatCases()) {
        SCOPED_TRACE(c.name);
        // Decoding is checked by itself first, so a wrong guess at the format can be told apart
        // from a fault in loading or saving through the view.
        const platform::DecodedText decoded = platform::DecodeText(c.bytes);
        EXPECT_EQ(decoded.format.encoding, c.encoding);
        EXPECT_EQ(decoded.format.byteOrderMark, c.byteOrderMark);
        EXPECT_EQ(decoded.format.lineEnding, c.ending);
        EXPECT_EQ(decoded.text, QString::fromUtf8(c.text));

        // Each case gets its own file, f0.pov, f1.pov and so on, because the documents of earlier
        // cases stay open until TearDown.
        const QString path = WriteFixture(QStringLiteral("f%1.pov").arg(index++), c.bytes);
        TestEditView& view = Open(path);
        ASSERT_TRUE(view.IsOK());
        EXPECT_FALSE(view.GetDocument().IsDirty());
        ASSERT_TRUE(view.GetDocument().Commit(true));
        // The mixed case makes this strict: its text is "a\nb\nc\nd" and its format CrLf, yet the
        // lone LF after "c" must come back. Writing the text out again with the detected ending
        // would change it.
        EXPECT_EQ(ReadBack(path), c.bytes) << "saved unchanged";

        // The start of the text lies behind any byte order mark, so the mark must still come first
        // in the file: EF BB BF, then "X". In UTF-16 the one character adds two bytes, taking the
        // little-endian file from 10 to 12.
        view.moveCursor(QTextCursor::Start);
        view.insertPlainText(QStringLiteral("X"));
        EXPECT_TRUE(view.GetDocument().IsDirty());
        ASSERT_TRUE(view.GetDocument().Commit(false));
        EXPECT_EQ(ReadBack(path), c.afterEdit) << "saved after an edit";
        EXPECT_FALSE(view.GetDocument().IsDirty());
    }
}

// 0xE9 followed by a newline is not valid UTF-8, so the file loads as Latin-1. The euro sign has
// no Latin-1 code, so the whole file must change encoding: the old E9 is written as C3 A9 beside
// the new E2 82 AC.
TEST_F(EditViewTest, TypedCharacterThatLatin1CannotHoldIsSavedAsUtf8NotLost) {
    const QString path = WriteFixture("latin.pov", "caf\xE9\n");
    TestEditView& view = Open(path);
    view.moveCursor(QTextCursor::End);
    view.insertPlainText(QString::fromUtf8("\xE2\x82\xAC"));
    ASSERT_TRUE(view.SaveText());
    EXPECT_EQ(ReadBack(path), QByteArray("caf\xC3\xA9\n\xE2\x82\xAC"));
    // A second document on the same path decodes the file afresh, showing that the converted bytes
    // are recognised as UTF-8 without a mark.
    TestEditView& again = Open(path);
    EXPECT_EQ(again.toPlainText(), QString::fromUtf8("caf\xC3\xA9\n\xE2\x82\xAC"));
}

TEST_F(EditViewTest, EditSaveAndReopenShowsTheEditAndCaptionMarksUnsavedChange) {
    const QString path = WriteFixture("scene.pov", "camera {}\r\nlight_source {}\r\n");
    TestEditView& view = Open(path);
    const QString clean = view.Caption();
    EXPECT_EQ(clean, QStringLiteral("scene.pov"));
    view.moveCursor(QTextCursor::End);
    view.insertPlainText(QStringLiteral("sphere {}"));
    EXPECT_EQ(view.Caption(), clean + QStringLiteral(" *"));
    // The mark has to follow the distance from the saved text, not just record that an edit once
    // happened, or undo could not remove it.
    Run(view, platform::kCmEditUndo);
    EXPECT_EQ(view.Caption(), clean) << "undone back to the saved text";
    // The caret is not moved first: undo leaves it where the text was taken out, which is the end.
    view.insertPlainText(QStringLiteral("sphere {}"));
    ASSERT_TRUE(view.GetDocument().Commit(false));
    EXPECT_EQ(view.Caption(), clean);
    EXPECT_EQ(ReadBack(path), QByteArray("camera {}\r\nlight_source {}\r\nsphere {}"));
    EXPECT_EQ(Open(path).toPlainText(), QStringLiteral("camera {}\nlight_source {}\nsphere {}"));
}

TEST_F(EditViewTest, EditCommandsFollowSelectionAndUndoBringsTextBack) {
    TestEditView& view = Open(WriteFixture("e.pov", "box { 0, 1 }\n"));
    EXPECT_FALSE(State(view, platform::kCmEditUndo).enabled);
    EXPECT_FALSE(State(view, platform::kCmEditCut).enabled);
    EXPECT_FALSE(State(view, platform::kCmEditCopy).enabled);
    EXPECT_FALSE(State(view, platform::kCmEditDelete).enabled);
    // Clear works on the whole text, so it needs text but no selection. It is disabled further
    // down, once the editor is empty.
    EXPECT_TRUE(State(view, platform::kCmEditClear).enabled);
    EXPECT_FALSE(State(view, platform::kCmEditFindNext).enabled) << "nothing searched for yet";

    Select(view, 0, 3);
    EXPECT_TRUE(State(view, platform::kCmEditCut).enabled);
    EXPECT_TRUE(State(view, platform::kCmEditDelete).enabled);
    Run(view, platform::kCmEditDelete);
    EXPECT_EQ(view.toPlainText(), QStringLiteral(" { 0, 1 }\n"));
    EXPECT_TRUE(State(view, platform::kCmEditUndo).enabled);
    Run(view, platform::kCmEditUndo);
    EXPECT_EQ(view.toPlainText(), QStringLiteral("box { 0, 1 }\n"));

    // Positions 6 to 10 cover "0, 1", leaving the two spaces that stood around it.
    Select(view, 6, 10);
    Run(view, platform::kCmEditCut);
    EXPECT_EQ(view.toPlainText(), QStringLiteral("box {  }\n"));
    view.moveCursor(QTextCursor::Start);
    // Paste relies on the clipboard that the Cut above filled, so the order of these two steps
    // matters.
    EXPECT_TRUE(State(view, platform::kCmEditPaste).enabled);
    Run(view, platform::kCmEditPaste);
    EXPECT_EQ(view.toPlainText(), QStringLiteral("0, 1box {  }\n"));

    Run(view, platform::kCmEditClear);
    EXPECT_TRUE(view.toPlainText().isEmpty());
    EXPECT_FALSE(State(view, platform::kCmEditClear).enabled);
    Run(view, platform::kCmEditUndo);
    EXPECT_EQ(view.toPlainText(), QStringLiteral("0, 1box {  }\n")) << "Clear All is undoable";
}

TEST_F(EditViewTest, FixedPitchFontAndTabsEveryEightColumns) {
    TestEditView& view = Open(QString());
    const QFontMetrics metrics = view.fontMetrics();
    // The narrowest and widest letters having equal advance stands for the font being fixed-pitch.
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')),
              metrics.horizontalAdvance(QLatin1Char('W')));
    EXPECT_DOUBLE_EQ(view.tabStopDistance(), 8.0 * metrics.horizontalAdvance(QLatin1Char(' ')));
    EXPECT_EQ(view.lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST_F(EditViewTest, FindWithOptionsDirectionAndWrapAround) {
    // Positions: "Sphere"0, "sphere"7, "spheres"14, "sphere"22.
    TestEditView& view = Open(WriteFixture("s.pov", "Sphere sphere spheres sphere\n"));
    struct Case {
        const char* name;
        bool matchCase;
        bool wholeWord;
        bool down;
        int from;
        int expectedStart;
    };
    // The text runs to 29, with the newline at 28. From 25, inside the last match, searching down
    // finds nothing more and wraps; the capital at 0 fails match case, so 7 is the answer. Upwards
    // from 21 with whole word, "spheres" at 14 is passed over and 7 is found again.
    const Case cases[] = {
        {"any case, down from the start", false, false, true, 0, 0},
        {"match case skips the capital", true, false, true, 0, 7},
        {"whole word skips 'spheres'", false, true, true, 10, 22},
        {"part of a word is found", false, false, true, 10, 14},
        {"up from the end", false, false, false, 29, 22},
        {"up, whole word", true, true, false, 21, 7},
        {"down wraps round to the start", true, false, true, 25, 7},
        {"up wraps round to the end", false, false, false, 0, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.searchOptions = {QStringLiteral("sphere"), QString(), c.matchCase, c.wholeWord,
                              c.down};
        // An empty selection, so the match of the previous case does not influence where this
        // search begins.
        Select(view, c.from, c.from);
        ASSERT_TRUE(view.FindNext());
        EXPECT_EQ(view.textCursor().selectionStart(), c.expectedStart);
        EXPECT_EQ(view.textCursor().selectedText().size(), 6);
    }
    // Wrapping round either end is silent; a message is for text that is not found at all.
    EXPECT_TRUE(messages.empty());

    // Find Next goes on from the match.
    view.searchOptions = {QStringLiteral("sphere"), QString(), true, true, true};
    // With both match case and whole word on, only 7 and 22 qualify, so the third step must return
    // to 7.
    Select(view, 0, 0);
    Run(view, platform::kCmEditFindNext);
    EXPECT_EQ(view.textCursor().selectionStart(), 7);
    Run(view, platform::kCmEditFindNext);
    EXPECT_EQ(view.textCursor().selectionStart(), 22);
    Run(view, platform::kCmEditFindNext);
    EXPECT_EQ(view.textCursor().selectionStart(), 7) << "round the end";
}

// Text kept from one search to the next would have to be refreshed after typing, undo and
// setPlainText alike; each is tried in turn.
TEST_F(EditViewTest, SearchSeesEveryEditSinceTheLastSearch) {
    TestEditView& view = Open(WriteFixture("t.pov", "box\n"));
    view.searchOptions = {QStringLiteral("torus"), QString(), false, false, true};
    EXPECT_FALSE(view.FindNext());
    view.moveCursor(QTextCursor::End);
    // "box\n" is four characters long, so the added word starts at 4.
    view.insertPlainText(QStringLiteral("torus"));
    view.moveCursor(QTextCursor::Start);
    ASSERT_TRUE(view.FindNext());
    EXPECT_EQ(view.textCursor().selectionStart(), 4);
    Run(view, platform::kCmEditUndo);
    view.moveCursor(QTextCursor::Start);
    EXPECT_FALSE(view.FindNext()) << "undone";
    view.searchOptions.findWhat = QStringLiteral("box");
    view.setPlainText(QStringLiteral("\n\nbox"));
    ASSERT_TRUE(view.FindNext());
    EXPECT_EQ(view.textCursor().selectionStart(), 2);
}

TEST_F(EditViewTest, SearchThatFindsNothingSaysSoAndKeepsTheSelection) {
    TestEditView& view = Open(WriteFixture("n.pov", "plane { y, 0 }\n"));
    Select(view, 2, 5);
    view.searchOptions = {QStringLiteral("torus"), QString(), false, false, true};
    EXPECT_FALSE(view.FindNext());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("The text \"torus\" was not found."));
    EXPECT_EQ(view.textCursor().selectionStart(), 2);
    EXPECT_EQ(view.textCursor().selectionEnd(), 5);
    // Same letters as the text but in capitals, so only the match case option can make this search
    // fail.
    view.searchOptions = {QStringLiteral("PLANE"), QString(), true, false, true};
    EXPECT_FALSE(view.FindNext()) << "match case";
}

TEST_F(EditViewTest, ReplaceOneAtATimeAndReplaceAllAsOneUndoStep) {
    TestEditView& view = Open(WriteFixture("r.pov", "red Red red reddish\n"));
    view.searchOptions = {QStringLiteral("red"), QStringLiteral("green"), true, true, true};
    Select(view, 0, 0);
    // The first Replace only finds: the selection is not a match yet.
    ASSERT_TRUE(view.ReplaceNext());
    EXPECT_EQ(view.toPlainText(), QStringLiteral("red Red red reddish\n"));
    EXPECT_EQ(view.textCursor().selectionStart(), 0);
    // Now the selection is a match, so it is replaced and the next one is selected. "green" is two
    // characters longer than "red", which puts the next match at 10; "Red" at 6 is skipped by
    // match case.
    ASSERT_TRUE(view.ReplaceNext());
    EXPECT_EQ(view.toPlainText(), QStringLiteral("green Red red reddish\n"));
    EXPECT_EQ(view.textCursor().selectedText(), QStringLiteral("red"));
    EXPECT_EQ(view.textCursor().selectionStart(), 10);

    messages.clear();
    // Any case and parts of words now count, so "Red", "red" and the start of "reddish" make
    // three. The replacement itself contains "red" twice, so a search that went back over inserted
    // text would not come to an end.
    view.searchOptions = {QStringLiteral("red"), QStringLiteral("redder red"), false, false, true};
    EXPECT_EQ(view.ReplaceEverything(), 3) << "text put in is not searched again";
    EXPECT_EQ(view.toPlainText(), QStringLiteral("green redder red redder red redder reddish\n"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("3 occurrences were replaced."));
    // A single undo must take back all three replacements and leave the earlier single one,
    // "green", in place.
    Run(view, platform::kCmEditUndo);
    EXPECT_EQ(view.toPlainText(), QStringLiteral("green Red red reddish\n"));

    messages.clear();
    view.searchOptions = {QStringLiteral("blue"), QStringLiteral("x"), false, false, true};
    EXPECT_EQ(view.ReplaceEverything(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("The text \"blue\" was not found."));
}

TEST_F(EditViewTest, FindAndReplaceDialogsDriveTheSearch) {
    TestEditView& view = Open(WriteFixture("d.pov", "cone cone Cone\n"));
    view.show();
    Select(view, 0, 4);
    Run(view, platform::kCmEditFind);
    platform::FindReplaceDialog* find = view.SearchDialog();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->GetKind(), platform::FindReplaceDialog::Kind::Find);
    EXPECT_EQ(find->findEdit->text(), QStringLiteral("cone")) << "the selection is offered";
    EXPECT_EQ(find->replaceEdit, nullptr);
    // An empty search text must disable the button, so it is refilled before the click.
    find->findEdit->clear();
    EXPECT_FALSE(find->findNextButton->isEnabled());
    find->findEdit->setText(QStringLiteral("Cone"));
    // With match case on, the two lower-case words at 0 and 5 are passed over and the match is at
    // 10.
    find->matchCaseBox->setChecked(true);
    find->findNextButton->click();
    EXPECT_EQ(view.textCursor().selectionStart(), 10);
    // The dialog's search has to reach the view's own options, or Find Next would stay disabled
    // here.
    EXPECT_TRUE(State(view, platform::kCmEditFindNext).enabled);

    Run(view, platform::kCmEditReplace);
    // No event loop runs in the test, so deferred deletions are carried out by hand. The pointer
    // find is not used after this, as its dialog may be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::FindReplaceDialog* replace = view.SearchDialog();
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(replace->GetKind(), platform::FindReplaceDialog::Kind::Replace);
    replace->findEdit->setText(QStringLiteral("cone"));
    replace->replaceEdit->setText(QStringLiteral("disc"));
    // Off, so that "Cone" is replaced as well; whole word changes nothing here because all three
    // words stand alone.
    replace->matchCaseBox->setChecked(false);
    replace->wholeWordBox->setChecked(true);
    replace->replaceAllButton->click();
    EXPECT_EQ(view.toPlainText(), QStringLiteral("disc disc disc\n"));
    replace->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Once closed and deleted, the dialog must no longer be reachable through the view.
    EXPECT_EQ(view.SearchDialog(), nullptr);
}

TEST_F(EditViewTest, ClosingAChangedScriptAsksToSave) {
    struct Case {
        int answer;
        bool mayClose;
        QByteArray file;
    };
    // Yes saves and closes, No closes and leaves the file alone, Cancel does neither.
    const Case cases[] = {{platform::kIdYes, true, "edited"},
                          {platform::kIdNo, true, "orig"},
                          {platform::kIdCancelAnswer, false, "orig"}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const QString path = WriteFixture(QStringLiteral("c%1.pov").arg(index++), "orig");
        TestEditView& view = Open(path);
        EXPECT_TRUE(view.GetDocument().CanClose()) << "unchanged: no question";
        EXPECT_TRUE(messages.empty());
        view.selectAll();
        view.insertPlainText(QStringLiteral("edited"));
        answer = c.answer;
        EXPECT_EQ(view.GetDocument().CanClose(), c.mayClose);
        ASSERT_EQ(messages.size(), 1u);
        // Masked, so that other bits in the flags, such as an icon, do not matter.
        EXPECT_EQ(messages[0].flags & platform::kMbYesNoCancel, platform::kMbYesNoCancel);
        EXPECT_EQ(ReadBack(path), c.file);
        // The next round expects no messages before its own edit.
        messages.clear();
    }
}

TEST_F(EditViewTest, FailedSaveSaysSoKeepsTheTextAndRefusesToClose) {
    const QString path = WriteFixture("keep.pov", "original\n");
    TestEditView& view = Open(path);
    view.moveCursor(QTextCursor::End);
    view.insertPlainText(QStringLiteral("more"));
    // Save As into a folder that does not exist: nothing can be written there.
    const QString nowhere = dir.filePath("no/such/folder/keep.pov");
    // The new path has the same file name, so the caption checked below stays "keep.pov *"
    // although the folder differs.
    view.GetDocument().SetDocPath(nowhere);
    EXPECT_FALSE(view.GetDocument().Commit(true));
    ASSERT_EQ(messages.size(), 1u);
    const QStringList lines = messages[0].text.split('\n');
    ASSERT_EQ(lines.size(), 2) << "the failure, then the system's reason";
    EXPECT_EQ(lines[0], QStringLiteral("The file %1 could not be written.").arg(nowhere));
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_EQ(view.toPlainText(), QStringLiteral("original\nmore"));
    EXPECT_TRUE(view.GetDocument().IsDirty());
    EXPECT_EQ(view.Caption(), QStringLiteral("keep.pov *"));
    // The file at the former path must not be touched by the failed attempt.
    EXPECT_EQ(ReadBack(path), QByteArray("original\n"));
    messages.clear();
    // Yes makes CanClose try the save again at the same bad path. It fails again, so closing is
    // refused.
    answer = platform::kIdYes;
    EXPECT_FALSE(view.GetDocument().CanClose()) << "the text is not thrown away";
    EXPECT_EQ(messages.size(), 2u) << "the question, then the failure";
}

TEST_F(EditViewTest, UnreadableFileIsReportedAndTheViewIsNotShown) {
    const QString path = dir.filePath("missing.pov");
    TestEditView& view = Open(path);
    // Open still returns a view object when loading fails, so callers have to ask IsOK before
    // using it.
    EXPECT_FALSE(view.IsOK());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("The file %1 could not be read.").arg(path));
    // The failed read must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
