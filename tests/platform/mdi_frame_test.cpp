/*
 * Drives the MDI frame through its menu bar, control bars, status bar, accelerators and child
 * windows, mostly with a fresh FrameFixture in each test. Handlers hung on the fixture's tail or
 * on a child's view stand in for the program. The frame asks that chain whether a command is
 * enabled or checked, then updates menu items and buttons from the answer. Clicks, accelerators
 * and PostCommand only queue a command, so a test calls Flush before it looks for the effect,
 * while ExecuteCommand reports its result at once.
 */
#include "frame_fixture.h"

#include "platform/command_ids.h"

#include "platform/control_bar.h"
#include "platform/menu_builder.h"
#include "platform/status_bar.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

std::vector<QString> Bar(const platform::MdiFrame& frame) {
    return platform::TopLevelTexts(frame.menuBar());
}

// The three lists share one order: File stays first, Window and Help stay last, and a child's own
// menus go between them. Bar must match the texts exactly, mnemonics included.
const std::vector<QString> kFrameMenu = {"&File", "&Window", "&Help"};
const std::vector<QString> kScriptMenu = {"&File",   "&Edit",   "&Search",
                                          "&Render", "&Window", "&Help"};
const std::vector<QString> kWorkMenu = {"&File",    "&Edit",    "&View",   "&Tools", "&Modeler",
                                        "&Objects", "&Options", "&Window", "&Help"};

} // namespace

TEST(MdiFrame, MenuBarFollowsTheActiveChildAndComesBackAfterTheLast) {
    FrameFixture f;
    EXPECT_EQ(Bar(*f.frame), kFrameMenu);

    platform::MdiChild* script = f.AddChild("0 - POVEditView", 32581, 2);
    EXPECT_EQ(Bar(*f.frame), kScriptMenu);
    platform::MdiChild* work = f.AddChild("1 - QBMWorkView", 32583, 6);
    EXPECT_EQ(Bar(*f.frame), kWorkMenu);
    // A child without a descriptor (the object list) keeps what was merged last.
    platform::MdiChild* list = f.AddChild("QBView View", 0, 0);
    EXPECT_EQ(Bar(*f.frame), kWorkMenu);
    // Activating a child that is already open has to swap the menus just as creating it did; the
    // list opened in between must not have lost the script child's set.
    f.client->setActiveSubWindow(script);
    EXPECT_EQ(Bar(*f.frame), kScriptMenu);
    // Unlike the list's 0, the descriptor 100 does replace what was merged before, and it brings
    // no menus of its own, so the bar shrinks back to the frame's three.
    platform::MdiChild* image = f.AddChild("2 - Image View", 100, 0);
    EXPECT_EQ(Bar(*f.frame), kFrameMenu);

    // The list is left for last because it has no menus to merge: the frame's own menu must return
    // when no child is left, not merely when another child takes over. Flushing after each close
    // lets queued work finish before the next one.
    for (platform::MdiChild* child : {image, script, work}) {
        child->close();
        FrameFixture::Flush();
    }
    list->close();
    FrameFixture::Flush();
    EXPECT_TRUE(f.client->Children().empty());
    EXPECT_EQ(Bar(*f.frame), kFrameMenu);
}

TEST(MdiFrame, ItemStatesComeFromTheChainAndWindowListEndsTheWindowMenu) {
    FrameFixture f;
    // Two ways to an item state: 24331 has a handler and no enabler, which is enough to enable it,
    // while the enabler of 24333 turns it off outright.
    f.tail.OnCommand(24331, [] {});
    f.tail.OnCommandEnable(24333, [](platform::CommandEnabler& e) { e.Enable(false); });
    f.frame->UpdateMenuBar();
    EXPECT_TRUE(platform::FindCommandItem(f.frame->menuBar(), 24331)->isEnabled());
    EXPECT_FALSE(platform::FindCommandItem(f.frame->menuBar(), 24333)->isEnabled());
    // No target answers Open, and the client's Window commands need a child.
    EXPECT_FALSE(platform::FindCommandItem(f.frame->menuBar(), 24332)->isEnabled());
    EXPECT_FALSE(platform::FindCommandItem(f.frame->menuBar(), 24361)->isEnabled());

    platform::MdiChild* first = f.AddChild("2 - Image View", 100, 0);
    platform::MdiChild* second = f.AddChild("2 - Image View", 100, 0);
    platform::View* view = second->GetView();
    int toolMode = 1;
    // The handlers sit on the view of the second child, which is active as the newest, so an
    // answer for command 9 shows that the chain reaches the active view. The check mark is
    // computed from toolMode at each query: 1 gives unchecked, 0 gives checked.
    view->OnCommand(9, [&] { toolMode = 0; });
    view->OnCommandEnable(9, [&](platform::CommandEnabler& e) { e.SetCheck(toolMode == 0); });
    EXPECT_FALSE(f.frame->QueryCommandState(9).checked.value());
    f.frame->UpdateMenuBar();
    EXPECT_TRUE(platform::FindCommandItem(f.frame->menuBar(), 24361)->isEnabled());

    QMenu* window = nullptr;
    // The Window popup has no command number to search by, so it is found by its title.
    for (QAction* top : f.frame->menuBar()->actions()) {
        if (top->text() == "&Window") {
            window = top->menu();
        }
    }
    ASSERT_NE(window, nullptr);
    f.frame->UpdateMenu(window);
    std::vector<QString> entries;
    for (QAction* action : window->actions()) {
        // Entries of the window list carry no command, so a zero from CommandOf that is not a
        // separator picks them out from the fixed items. The mark belongs on the last entry, as
        // the second child is active.
        if (!action->isSeparator() && platform::CommandOf(action) == 0) {
            entries.push_back(action->text());
            EXPECT_EQ(action->isChecked(), action == window->actions().back());
        }
    }
    EXPECT_EQ(entries,
              (std::vector<QString>{"&1 " + first->windowTitle(), "&2 " + second->windowTitle()}));
    // Opening the menu twice does not list the windows twice.
    f.frame->UpdateMenu(window);
    // Four arrangement commands, a separator, New Window, the list's separator, two windows.
    EXPECT_EQ(window->actions().size(), 4 + 1 + 1 + 1 + 2);

    f.frame->PostCommand(9);
    FrameFixture::Flush();
    EXPECT_EQ(toolMode, 0);
    EXPECT_TRUE(f.frame->QueryCommandState(9).checked.value());
}

TEST(MdiFrame, ButtonsFollowTheChainAndClicksArePostedCommands) {
    FrameFixture f;
    auto* bar = new platform::ControlBar(Qt::Vertical, 10, f.frame.get());
    platform::ButtonGadget* open = bar->AddButton(24332, 24332);
    bar->AddSeparator(6);
    platform::ButtonGadget* select = bar->AddButton(9, 9);
    f.frame->InsertBar(bar, Qt::LeftToolBarArea);
    // Nothing in the chain answers either command yet, so inserting the bar must leave both
    // buttons disabled. The gadget count of three includes the separator.
    EXPECT_FALSE(open->isEnabled());
    EXPECT_FALSE(select->isEnabled());
    ASSERT_EQ(bar->Gadgets().size(), 3u);

    int opened = 0;
    bool selectTool = true;
    f.tail.OnCommand(24332, [&] { ++opened; });
    // Command 9 needs this empty handler to count as answered; the enabler beside it supplies the
    // pressed state. Command 24332 has no enabler, so its button is enabled but never pressed.
    f.tail.OnCommand(9, [] {});
    f.tail.OnCommandEnable(9, [&](platform::CommandEnabler& e) { e.SetCheck(selectTool); });
    f.frame->UpdateControlBars();
    EXPECT_TRUE(open->isEnabled());
    EXPECT_TRUE(select->isEnabled());
    EXPECT_TRUE(select->IsPressed());
    EXPECT_FALSE(open->IsPressed());
    // The button does not watch the variable: the new state shows only after the next
    // UpdateControlBars.
    selectTool = false;
    f.frame->UpdateControlBars();
    EXPECT_FALSE(select->IsPressed());

    open->click();
    EXPECT_EQ(opened, 0) << "a click posts its command, it does not run it";
    FrameFixture::Flush();
    EXPECT_EQ(opened, 1);
}

TEST(MdiFrame, HintsOfItemsPopupsAndButtons) {
    FrameFixture f;
    auto* status = new platform::StatusBar({platform::StatusMode::CapsLock}, 10, f.frame.get());
    f.frame->InsertStatusBar(status);
    auto* bar = new platform::ControlBar(Qt::Vertical, 10, f.frame.get());
    platform::ButtonGadget* help = bar->AddButton(2001, 2001);
    f.frame->InsertBar(bar, Qt::LeftToolBarArea);

    QAction* exit = platform::FindCommandItem(f.frame->menuBar(), 24310);
    exit->hover();
    EXPECT_EQ(status->HintText(), "Quits QBApp and prompts to save the documents");
    for (QAction* top : f.frame->menuBar()->actions()) {
        if (top->text() == "&Help") {
            // The signal is emitted directly, which stands for the pointer on a title without the
            // bar having to be shown. File comes before Help, so the hint of Exit is still on the
            // line when File is reached, and an empty text proves it was cleared.
            emit f.frame->menuBar()->hovered(top);
            EXPECT_EQ(status->HintText(), "Access online help");
        }
        if (top->text() == "&File") {
            emit f.frame->menuBar()->hovered(top);
            EXPECT_EQ(status->HintText(), "") << "File has no hint string";
        }
    }
    QEvent enter(QEvent::Enter);
    // The Help menu's hint is on the line at this point, so the button's own hint has to replace
    // it, and leaving the button must clear the line, not bring the old hint back.
    QCoreApplication::sendEvent(help, &enter);
    EXPECT_EQ(status->HintText(), "Help table of contents");
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(help, &leave);
    EXPECT_EQ(status->HintText(), "");
}

TEST(MdiFrame, AcceleratorsPostOnlyEnabledCommands) {
    FrameFixture f;
    f.frame->SetAccelerators(platform::AcceleratorTable::FromResource(100));
    int deleted = 0;
    bool canDelete = false;
    f.tail.OnCommand(24325, [&] { ++deleted; });
    // The enabler reads canDelete when it is asked, so the same key gives both results within one
    // test.
    f.tail.OnCommandEnable(24325, [&](platform::CommandEnabler& e) { e.Enable(canDelete); });

    const QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_FALSE(f.frame->TranslateKey(del)) << "a disabled command leaves the key alone";
    canDelete = true;
    EXPECT_TRUE(f.frame->TranslateKey(del));
    const QKeyEvent cut(QEvent::KeyPress, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_FALSE(f.frame->TranslateKey(cut)) << "Shift+Delete is Cut, which nobody answers";
    FrameFixture::Flush();
    // One run from three key presses: the first was refused while disabled, the second was posted,
    // and the third matched another accelerator because modifiers are part of the match.
    EXPECT_EQ(deleted, 1);
}

TEST(MdiFrame, CommandsQueuedForADisabledTargetDoNotRun) {
    FrameFixture f;
    int ran = 0;
    bool enabled = true;
    f.tail.OnCommand(5, [&] { ++ran; });
    f.tail.OnCommandEnable(5, [&](platform::CommandEnabler& e) { e.Enable(enabled); });
    f.frame->PostCommand(5);
    // The command is switched off between posting and delivery. The state must therefore be asked
    // again when the queued command runs; a check at posting time alone would let it through.
    enabled = false;
    FrameFixture::Flush();
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(f.frame->ExecuteCommand(5));
}

TEST(StatusBar, ModeIndicatorsShowTheirTextOnlyWhileOn) {
    QtApp();
    using platform::StatusMode;
    platform::StatusBar bar(
        {StatusMode::CapsLock, StatusMode::NumLock, StatusMode::ScrollLock, StatusMode::Overtype},
        10);
    EXPECT_FALSE(bar.HasIndicator(StatusMode::Extend));
    EXPECT_FALSE(bar.HasIndicator(StatusMode::Record));
    // Labels are looked up by object name, which stays the same while the visible text is empty.
    // An indicator that is off thus still exists and keeps its place in the bar.
    auto* caps = bar.findChild<QLabel*>("CAPS");
    ASSERT_NE(caps, nullptr);
    EXPECT_EQ(caps->text(), "");
    bar.SetModeIndicator(StatusMode::CapsLock, true);
    EXPECT_EQ(caps->text(), "CAPS");
    EXPECT_NE(bar.findChild<QLabel*>("OVR"), nullptr);
    EXPECT_NE(bar.findChild<QLabel*>("SCRL"), nullptr);
    EXPECT_NE(bar.findChild<QLabel*>("NUM"), nullptr);
}

TEST(MdiFrame, NewChildrenStayInsideTheClientArea) {
    FrameFixture f;
    // Child geometry is relative to the viewport, so the area starts at the origin whatever the
    // client's own position is. Several children are opened in a row to cover places that shift
    // with each new one.
    const QRect area(QPoint(0, 0), f.client->viewport()->size());
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        platform::MdiChild* child = f.AddChild("1 - QBMWorkView", 32583, 4);
        EXPECT_TRUE(area.contains(child->geometry())) << "its caption and close box in reach";
    }
}

// Cascade steps the frames down and right at a usable size (not title-bar stubs), the
// active one on top, all inside the client area.
TEST(MdiFrame, CascadeKeepsFramesAtAUsableSize) {
    FrameFixture f;
    std::vector<platform::MdiChild*> children;
    for (int i = 0; i < 3; ++i) {
        children.push_back(f.AddChild("1 - QBMWorkView", 32583, 4));
    }
    // Making the oldest child active separates stacking order from creation order: the cascade
    // must run 1, 2, 0, with child 1 in the corner and child 0 furthest down.
    f.client->setActiveSubWindow(children[0]);
    QCoreApplication::processEvents();
    f.frame->ExecuteCommand(platform::kCmCascadeChildren);
    QCoreApplication::processEvents();
    const QSize area = f.client->viewport()->size();
    const QRect area0(QPoint(0, 0), area);
    for (platform::MdiChild* child : children) {
        EXPECT_GE(child->width(), area.width() / 2);
        EXPECT_GE(child->height(), area.height() / 2);
        EXPECT_TRUE(area0.contains(child->geometry()));
    }
    EXPECT_EQ(children[1]->pos(), QPoint(0, 0));
    EXPECT_GT(children[2]->x(), children[1]->x());
    EXPECT_GT(children[2]->y(), children[1]->y());
    EXPECT_GT(children[0]->y(), children[2]->y()) << "the active frame last, on top";
    EXPECT_EQ(f.client->ActiveChild(), children[0]);
}

// Escape out of the menu bar (the bar loses the keyboard) or the pointer leaving it with
// no menu open ends the menu: the popup's hint goes.
TEST(MdiFrame, MovingOverTheTitlesShowsEachTitlesHintAndNoneBetweenThem) {
    FrameFixture f;
    auto* status = new platform::StatusBar({platform::StatusMode::CapsLock}, 10, f.frame.get());
    f.frame->InsertStatusBar(status);
    f.frame->resize(800, 600);
    // The window has to be shown at a known size so that the bar is laid out: the pointer
    // positions below are taken from actionGeometry, and there must be free room right of the last
    // title.
    f.frame->show();
    QMenuBar* bar = f.frame->menuBar();
    QAction* help = nullptr;
    QAction* file = nullptr;
    for (QAction* top : bar->actions()) {
        help = top->text() == "&Help" ? top : help;
        file = top->text() == "&File" ? top : file;
    }
    ASSERT_NE(help, nullptr);
    ASSERT_NE(file, nullptr);
    const auto moveTo = [bar](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), bar->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
    };
    // An item's hint is on the line when the pointer reaches the titles.
    platform::FindCommandItem(bar, 24310)->hover();
    ASSERT_FALSE(status->HintText().isEmpty());
    moveTo(bar->actionGeometry(help).center());
    EXPECT_EQ(status->HintText(), "Access online help");
    moveTo(bar->actionGeometry(file).center());
    EXPECT_EQ(status->HintText(), "") << "File has no hint string";
    // Back to a title that has a hint, otherwise the line would already be empty and the next
    // check would prove nothing.
    moveTo(bar->actionGeometry(help).center());
    // Past the last title the bar is empty: no hint.
    const QRect last = bar->actionGeometry(bar->actions().back());
    ASSERT_LT(last.right() + 20, bar->width());
    moveTo(QPoint(last.right() + 20, last.center().y()));
    EXPECT_EQ(status->HintText(), "");
}

TEST(MdiFrame, LeavingTheMenuBarClearsTheHint) {
    FrameFixture f;
    auto* status = new platform::StatusBar({platform::StatusMode::CapsLock}, 10, f.frame.get());
    f.frame->InsertStatusBar(status);
    QAction* window = nullptr;
    for (QAction* top : f.frame->menuBar()->actions()) {
        if (top->text() == "&Window") {
            window = top;
        }
    }
    ASSERT_NE(window, nullptr);
    for (const QEvent::Type leaving : {QEvent::FocusOut, QEvent::Leave}) {
        // The hint is set anew in each pass, so that FocusOut and Leave are each shown to clear it
        // on their own.
        emit f.frame->menuBar()->hovered(window);
        ASSERT_EQ(status->HintText(), "Window arrangement and selection");
        if (leaving == QEvent::FocusOut) {
            QFocusEvent event(QEvent::FocusOut, Qt::MenuBarFocusReason);
            QCoreApplication::sendEvent(f.frame->menuBar(), &event);
        } else {
            QEvent event(QEvent::Leave);
            QCoreApplication::sendEvent(f.frame->menuBar(), &event);
        }
        EXPECT_EQ(status->HintText(), "") << leaving;
    }
}
