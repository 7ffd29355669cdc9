// The program at rest costs nothing, also on a desktop where another program owns the
// clipboard: on a display of its own, with xclip holding text, the main thread's event loop
// runs its idle step only a handful of times a second in each kind of view, in the print
// preview, beside the help window and in every modal dialog the program runs. Paste still
// follows the clipboard, and a paste from an unowned clipboard ends nothing.

#include "x_session.h"

#include "gui/app/app_fixture.h"
#include "gui/print/preview_window.h"
#include "platform/control_bar.h"
#include "platform/edit_view.h"
#include "platform/help_viewer.h"
#include "platform/menu_builder.h"
#include "resources/resource_ids.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The idle step counted over this window once what opened has settled. A blinking caret
// and a timer or two wake the loop a few times a second; asking the clipboard at every
// idle step woke it hundreds of times.
constexpr int kSettleMs = 400;
constexpr int kWindowMs = 1500;
constexpr int kMostIdleRuns = 15;

#define ASSERT_ON_OWN_DISPLAY() ASSERT_TRUE(XSession::Start()) << XSession::Failure().toStdString()

QString WriteScript(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("sphere { 0, 1 }\n");
    }
    return path;
}

QString CopyPicture(const QString& path) {
    QFile::copy(QStringLiteral(PEBBLE_TEST_DATA_DIR "/image_view/picture.bmp"), path);
    return path;
}

// The program with the files given open, the last one active and with the focus.
struct RestingApp {
    explicit RestingApp(const std::function<QStringList(const QTemporaryDir&)>& files)
        : s(QString(), files(dir)) {
        s.Frame().activateWindow();
        if (platform::View* view = s.app->ActiveView()) {
            view->GetWindow()->setFocus();
        }
        Flush();
    }
    void Command(int id) {
        s.Frame().PostCommand(id);
        Flush();
    }

    QTemporaryDir dir;
    StartedApp s;
};

QStringList Script(const QTemporaryDir& dir) {
    return {WriteScript(dir.filePath("s.pov"))};
}

// Runs open (which may run a modal loop of its own until close), counts the idle runs in
// the window after it has settled, then calls close.
int IdleRunsWhile(const std::function<void()>& open, const std::function<void()>& close) {
    int runs = 0;
    bool counting = false;
    bool done = false;
    QObject scope;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &scope, [&] { runs += counting ? 1 : 0; });
    QTimer::singleShot(kSettleMs, &scope, [&] { counting = true; });
    QTimer::singleShot(kSettleMs + kWindowMs, &scope, [&] {
        counting = false;
        done = true;
        close();
    });
    open();
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    Flush();
    return runs;
}

int IdleRunsAtRest() {
    return IdleRunsWhile([] {}, [] {});
}

void CloseModal() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
    }
}

// Runs the event loop as the program does (blocking between events, so that the idle step
// runs) until condition holds or five seconds have passed.
bool WaitFor(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(5000);
    while (!condition() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return condition();
}

// Whether the program reads the owner's text from the clipboard, so that a test does not
// pass for want of an owner.
bool OwnerServes() {
    return WaitFor(
        [] { return QGuiApplication::clipboard()->text() == QString::fromLatin1(kOwnersText); });
}

TEST(IdleCost, ViewsAtRestWakeOnlyAHandfulOfTimesWithAnotherClipboardOwner) {
    ASSERT_ON_OWN_DISPLAY();
    ClipboardOwner owner;
    ASSERT_TRUE(owner.Running()) << "xclip could not be started (scripts/setup test: xclip)";
    struct Case {
        const char* name;
        std::function<QStringList(const QTemporaryDir&)> files;
    };
    const Case cases[] = {
        {"script view", Script},
        {"work view", [](const QTemporaryDir&) { return QStringList(); }},
        {"picture view",
         [](const QTemporaryDir& dir) { return QStringList{CopyPicture(dir.filePath("p.bmp"))}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestingApp a(c.files);
        ASSERT_NE(a.s.app->ActiveView(), nullptr);
        ASSERT_TRUE(OwnerServes());
        EXPECT_LE(IdleRunsAtRest(), kMostIdleRuns);
    }
}

TEST(IdleCost, PrintPreviewAndHelpWindowAtRestWakeOnlyAHandfulOfTimes) {
    ASSERT_ON_OWN_DISPLAY();
    ClipboardOwner owner;
    ASSERT_TRUE(owner.Running()) << "xclip could not be started (scripts/setup test: xclip)";
    RestingApp a(Script);
    ASSERT_TRUE(OwnerServes());
    bool previewShown = false;
    const int inPreview =
        IdleRunsWhile([&a] { a.Command(res::kCmdFilePrintPreview); },
                      [&previewShown] {
                          for (QWidget* top : QApplication::topLevelWidgets()) {
                              if (auto* preview = dynamic_cast<PreviewWindow*>(top)) {
                                  previewShown = preview->isVisible();
                                  preview->ClosePreview();
                              }
                          }
                      });
    EXPECT_TRUE(previewShown);
    EXPECT_LE(inPreview, kMostIdleRuns) << "print preview";

    bool helpShown = false;
    const int besideHelp = IdleRunsWhile([&a] { a.Command(res::kCmdHelpContents); },
                                         [&a, &helpShown] {
                                             helpShown = a.s.app->Help().IsOpen();
                                             a.s.app->Help().Quit();
                                         });
    EXPECT_TRUE(helpShown);
    EXPECT_LE(besideHelp, kMostIdleRuns) << "help window";
}

// Every modal dialog the program runs over a script view, and the modeless search dialogs.
TEST(IdleCost, DialogsOverAScriptViewWakeOnlyAHandfulOfTimes) {
    ASSERT_ON_OWN_DISPLAY();
    ClipboardOwner owner;
    ASSERT_TRUE(owner.Running()) << "xclip could not be started (scripts/setup test: xclip)";
    RestingApp a(Script);
    ASSERT_TRUE(OwnerServes());
    auto* editor = dynamic_cast<platform::EditView*>(a.s.app->ActiveView());
    ASSERT_NE(editor, nullptr);
    const auto closeSearch = [editor] {
        if (editor->SearchDialog() != nullptr) {
            editor->SearchDialog()->close();
        }
    };
    struct Case {
        const char* name;
        int command;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"About", res::kCmdAbout, CloseModal},
        {"Go to Line", res::kCmdGoToLine, CloseModal},
        {"File New's choice", res::kCmdFileNew, CloseModal},
        {"File Open", res::kCmdFileOpen, CloseModal},
        {"Print", res::kCmdFilePrint, CloseModal},
        {"Print Setup", res::kCmdFilePrintSetup, CloseModal},
        {"Find", res::kCmdEditFind, closeSearch},
        {"Replace", res::kCmdEditReplace, closeSearch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool opened = false;
        const int runs = IdleRunsWhile([&a, &c] { a.Command(c.command); },
                                       [&c, &opened, editor] {
                                           opened = QApplication::activeModalWidget() != nullptr ||
                                                    editor->SearchDialog() != nullptr;
                                           c.close();
                                       });
        EXPECT_TRUE(opened);
        EXPECT_LE(runs, kMostIdleRuns);
    }

    // A message box: the save prompt of a changed script, cancelled.
    platform::SetMessageBoxHook({});
    editor->insertPlainText(QStringLiteral("x"));
    bool asked = false;
    const int runs = IdleRunsWhile([&a] { a.Command(res::kCmdFileClose); },
                                   [&asked] {
                                       asked = QApplication::activeModalWidget() != nullptr;
                                       CloseModal();
                                   });
    EXPECT_TRUE(asked);
    EXPECT_LE(runs, kMostIdleRuns) << "message box";
}

TEST(IdleCost, DialogsOverAWorkViewWakeOnlyAHandfulOfTimes) {
    ASSERT_ON_OWN_DISPLAY();
    ClipboardOwner owner;
    ASSERT_TRUE(owner.Running()) << "xclip could not be started (scripts/setup test: xclip)";
    RestingApp a([](const QTemporaryDir&) { return QStringList(); });
    ASSERT_TRUE(OwnerServes());
    for (int command : {res::kCmdVolumeOptions, res::kCmdModelerSettings, res::kCmdExportMesh}) {
        SCOPED_TRACE(command);
        bool opened = false;
        const int runs = IdleRunsWhile([&a, command] { a.Command(command); },
                                       [&opened] {
                                           opened = QApplication::activeModalWidget() != nullptr;
                                           CloseModal();
                                       });
        EXPECT_TRUE(opened);
        EXPECT_LE(runs, kMostIdleRuns);
    }
}

TEST(PasteOnX, FollowsTheClipboardInTheEditMenuAndOnTheCommandBar) {
    ASSERT_ON_OWN_DISPLAY();
    RestingApp a(Script);
    platform::ButtonGadget* button = nullptr;
    for (platform::ButtonGadget* b : a.s.app->commandBar->Buttons()) {
        button = b->Command() == res::kCmdEditPaste ? b : button;
    }
    ASSERT_NE(button, nullptr);
    const auto menuItem = [&a] {
        a.s.Frame().UpdateMenuBar();
        return platform::FindCommandItem(a.s.Frame().menuBar(), res::kCmdEditPaste);
    };
    ASSERT_NE(menuItem(), nullptr);
    EXPECT_FALSE(button->isEnabled()) << "nobody owns the clipboard";
    EXPECT_FALSE(menuItem()->isEnabled());

    auto owner = std::make_unique<ClipboardOwner>();
    ASSERT_TRUE(owner->Running()) << "xclip could not be started (scripts/setup test: xclip)";
    EXPECT_TRUE(WaitFor([button] { return button->isEnabled(); })) << "text on the clipboard";
    EXPECT_TRUE(OwnerServes());
    EXPECT_TRUE(menuItem()->isEnabled());

    owner->Stop();
    EXPECT_TRUE(WaitFor([button] { return !button->isEnabled(); })) << "the owner has gone";
    EXPECT_FALSE(menuItem()->isEnabled());

    owner = std::make_unique<ClipboardOwner>();
    EXPECT_TRUE(WaitFor([button] { return button->isEnabled(); })) << "text again";
    EXPECT_TRUE(menuItem()->isEnabled());
}

TEST(PasteOnX, PastesFromAnUnownedClipboardEndNothing) {
    ASSERT_ON_OWN_DISPLAY();
    struct Case {
        const char* name;
        int secondKey;
        Qt::KeyboardModifiers secondModifiers;
    };
    for (const Case& c : {Case{"Ctrl+V twice", Qt::Key_V, Qt::ControlModifier},
                          Case{"Ctrl+V then Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier}}) {
        SCOPED_TRACE(c.name);
        RestingApp a(Script);
        auto* editor = dynamic_cast<platform::EditView*>(a.s.app->ActiveView());
        ASSERT_NE(editor, nullptr);
        editor->moveCursor(QTextCursor::End);
        const auto key = [editor](int k, Qt::KeyboardModifiers modifiers, const QString& text) {
            QKeyEvent press(QEvent::KeyPress, k, modifiers, text);
            QCoreApplication::sendEvent(editor, &press);
            QKeyEvent release(QEvent::KeyRelease, k, modifiers, text);
            QCoreApplication::sendEvent(editor, &release);
            Flush();
        };
        key(Qt::Key_V, Qt::ControlModifier, QString());
        key(c.secondKey, c.secondModifiers, QString());
        key(Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
        EXPECT_EQ(editor->toPlainText(), QStringLiteral("sphere { 0, 1 }\ny"));
    }
}

} // namespace
