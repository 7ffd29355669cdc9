/*
 * Drives a started program through its help features with synthesized key events and posted
 * commands, then checks which topic page the viewer holds and whether the command itself ran. Key
 * events are handled synchronously, while results of posted commands are checked after Flush has
 * run the event loop. A command's number also names its page, so 24332 is expected to show
 * :/help/24332.html. Each test, or each table case, builds its own StartedApp, so no help mode or
 * open viewer carries over.
 */
#include "app_fixture.h"

#include "gui/app/qb_mdi_client.h"
#include "platform/doc_manager.h"
#include "platform/help_viewer.h"
#include "platform/menu_builder.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// sendEvent returns after the receiver has handled the event and takes no ownership, so both
// events can live on the stack. The release is part of the helper because a held F1 changes what a
// later command does; the test of that state builds its own events.
void Key(QObject* receiver, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(receiver, &release);
}

} // namespace

TEST(ContextHelp, ShiftF1ThenACommandShowsItsTopicInsteadOfRunningIt) {
    StartedApp s;
    int opened = 0;
    // Counting here tells a command that ran from one that was intercepted, and returning a
    // default choice keeps a file dialog from blocking the test.
    s.app->GetDocManager().chooseOpenFile = [&](const std::vector<platform::DocTemplate*>&) {
        ++opened;
        return platform::DocManager::OpenChoice{};
    };
    Key(&s.Frame(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(s.app->contextHelpMode);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(s.app->contextHelpCursor.has_value());

    // The mode lasts for a single command: this post shows the topic and leaves opened at 0, and
    // the identical post further down raises it to 1.
    s.Frame().PostCommand(24332);
    Flush();
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(s.app->contextHelpMode);
    EXPECT_EQ(s.app->Help().CurrentPage(), ":/help/24332.html");
    EXPECT_TRUE(s.app->Help().IsOpen());

    // Out of the mode, the command runs.
    s.Frame().PostCommand(24332);
    Flush();
    EXPECT_EQ(opened, 1);
}

TEST(ContextHelp, EscapeLeavesTheModeAndRestoresTheCursor) {
    StartedApp s;
    Key(&s.Frame(), Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(s.app->contextHelpMode);
    Key(&s.Frame(), Qt::Key_Escape);
    EXPECT_FALSE(s.app->contextHelpMode);
    // A null override cursor means Qt's whole cursor stack is empty, so a cursor pushed twice and
    // restored once would fail here.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(s.app->contextHelpCursor.has_value());
    EXPECT_FALSE(s.app->Help().IsOpen());
}

TEST(ContextHelp, F1OverAnOpenMenuShowsTheHighlightedItemsTopic) {
    StartedApp s;
    QAction* exit = platform::FindCommandItem(s.Frame().menuBar(), 24310);
    auto* file = qobject_cast<QMenu*>(exit->parent());
    ASSERT_NE(file, nullptr);
    file->popup(QPoint(10, 10));
    Flush();
    // F1 refers to the highlighted item, and opening the menu at a point highlights none.
    file->setActiveAction(exit);
    Key(file, Qt::Key_F1);
    Flush();
    EXPECT_EQ(s.app->Help().CurrentPage(), ":/help/24310.html");
    EXPECT_TRUE(s.Frame().isVisible()) << "Exit did not run";
    file->close();
}

// As a user meets it: the key goes to the menu's window first, the item may be grayed,
// and the menu closes once the topic shows.
TEST(ContextHelp, F1ThroughTheMenusWindowShowsAGrayedItemsTopicAndClosesTheMenu) {
    StartedApp s;
    QAction* save = platform::FindCommandItem(s.Frame().menuBar(), 24333);
    auto* file = qobject_cast<QMenu*>(save->parent());
    ASSERT_NE(file, nullptr);
    file->popup(QPoint(10, 10));
    Flush();
    ASSERT_EQ(QApplication::activePopupWidget(), file);
    // Brings the items' enabled states up to date; the test proves nothing about grayed items
    // unless Save really is disabled.
    s.Frame().UpdateMenu(file);
    ASSERT_FALSE(save->isEnabled()) << "nothing to save yet";
    file->setActiveAction(save);
    ASSERT_NE(file->windowHandle(), nullptr);
    // Sending to the QWindow makes the key travel through Qt's window handling before it reaches
    // the menu widget, a route that sending to the QMenu skips. The handle exists only once the
    // menu has been shown.
    Key(file->windowHandle(), Qt::Key_F1);
    Flush();
    EXPECT_EQ(s.app->Help().CurrentPage(), ":/help/24333.html");
    EXPECT_FALSE(file->isVisible()) << "the menu closes";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(Help, F1ShowsContentsAndOnlyHelpMenuHelpIsClosedOnExit) {
    struct Case {
        const char* name;
        int command; // 0: F1
        bool closedByConfirmClose;
    };
    for (const Case c : {Case{"F1", 0, false}, Case{"Help Contents", 2001, true},
                         Case{"Using help", 2002, true}}) {
        StartedApp s;
        if (c.command == 0) {
            Key(&s.Frame(), Qt::Key_F1);
            EXPECT_EQ(s.app->Help().CurrentPage(), ":/help/contents.html") << c.name;
        } else {
            s.Frame().PostCommand(c.command);
            Flush();
        }
        ASSERT_TRUE(s.app->Help().IsOpen()) << c.name;
        EXPECT_EQ(s.app->helpOpened, c.command != 0) << c.name;
        EXPECT_TRUE(s.app->ConfirmClose());
        // For F1, helpOpened stays false and the viewer must survive ConfirmClose; for 2001 and
        // 2002 it is true and the viewer must be gone.
        EXPECT_EQ(!s.app->Help().IsOpen(), c.closedByConfirmClose) << c.name;
    }
}

TEST(ContextHelp, CommandWhileF1IsHeldShowsItsTopicUntilF1IsReleased) {
    StartedApp s;
    int cascaded = 0;
    s.app->mdiClient->OnCommand(24361, [&] { ++cascaded; });
    // Sent without its release, so F1 still counts as held when the command arrives.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(&s.Frame(), &press);
    s.Frame().PostCommand(24361);
    Flush();
    EXPECT_EQ(cascaded, 0);
    EXPECT_EQ(s.app->Help().CurrentPage(), ":/help/24361.html");

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(&s.Frame(), &release);
    s.Frame().PostCommand(24361);
    Flush();
    EXPECT_EQ(cascaded, 1);

    // F1 held when the program lost the keyboard counts as released.
    QCoreApplication::sendEvent(&s.Frame(), &press);
    // No release follows the second press, so this event alone must end the held state; the count
    // then goes from 1 to 2.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &deactivate);
    s.Frame().PostCommand(24361);
    Flush();
    EXPECT_EQ(cascaded, 2);
}

TEST(Help, EveryF1BringsTheViewerForwardAboveTheMainWindow) {
    StartedApp s;
    Key(&s.Frame(), Qt::Key_F1);
    QWidget* viewer = s.app->Help().Window();
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(viewer->windowHandle(), nullptr);
    // Owned by the main window's, so that a click there does not bury it.
    EXPECT_EQ(viewer->windowHandle()->transientParent(), s.Frame().windowHandle());
    // Puts the viewer out of sight and the frame in front, since otherwise the checks below could
    // already hold from the first F1.
    viewer->showMinimized();
    s.Frame().activateWindow();
    Flush();
    Key(&s.Frame(), Qt::Key_F1);
    Flush();
    EXPECT_FALSE(viewer->isMinimized());
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), viewer);
}

TEST(Help, ClosingTheMainWindowEndsTheProgramWhileTheViewerIsOpen) {
    StartedApp s;
    Key(&s.Frame(), Qt::Key_F1);
    ASSERT_TRUE(s.app->Help().IsOpen());
    // Posted from a timer so that the command arrives once exec is running; quitting before the
    // loop starts would have no effect.
    QTimer::singleShot(0, &s.Frame(), [&] { s.Frame().PostCommand(24310); });
    // If closing the frame does not end the loop, exec returns 99 after five seconds and the test
    // fails rather than hangs.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0) << "the loop ended when the frame closed";
    EXPECT_FALSE(s.Frame().isVisible());
}

// The topics describe the program as it is: a topic that says its command stays grayed,
// is not available or does nothing belongs to a command that is grayed in the work view,
// and none still says what an older version did.
TEST(Help, TopicsOfTheWorkViewsMenusMatchWhatTheCommandsDo) {
    StartedApp s;
    s.Frame().UpdateMenuBar();
    const QStringList unavailable = {"stays grayed", "not available", "does nothing",
                                     "not implemented"};
    const QStringList stale = {"Model files are not read", "blank pages", "the model does not move",
                               "when it is next drawn"};
    // Topics that cannot be opened are skipped, so this count keeps the test from passing when
    // hardly any were read.
    int checked = 0;
    for (QAction* top : s.Frame().menuBar()->actions()) {
        if (top->menu() == nullptr) {
            continue;
        }
        for (QAction* item : platform::CommandItems(top->menu())) {
            const int command = platform::CommandOf(item);
            QFile file(QStringLiteral(":/help/%1.html").arg(command));
            if (!file.open(QIODevice::ReadOnly)) {
                continue; // a topic for every command is checked with the resources
            }
            const QString topic = QString::fromUtf8(file.readAll());
            ++checked;
            for (const QString& phrase : stale) {
                EXPECT_FALSE(topic.contains(phrase)) << command << ": " << phrase.toStdString();
            }
            // The check runs one way: an enabled item whose topic contains one of the phrases
            // fails, but a grayed item whose topic does not mention it passes.
            bool saysUnavailable = false;
            for (const QString& phrase : unavailable) {
                saysUnavailable = saysUnavailable || topic.contains(phrase);
            }
            if (saysUnavailable) {
                EXPECT_FALSE(item->isEnabled()) << command << " works, but its topic says not";
            }
        }
    }
    EXPECT_GT(checked, 20);
}
