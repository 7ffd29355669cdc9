/*
 * Checks the main window as it stands once the application has started: the About box, the
 * temporary model, the menus, the bars, the command states, the hints and the child frames. Each
 * test builds its own StartedApp and reads the live widgets, turning menus and bars into plain
 * lists that can be compared whole. The menu bar follows the active child, so tests activate a
 * window and flush the event queue before reading it. Enabled states are refreshed by idle work,
 * which has to be run by hand before they are checked.
 */
#include "app_fixture.h"

#include "core/model/message_hook.h"
#include "gui/app/qb_mdi_child.h"
#include "gui/app/qb_mdi_client.h"
#include "gui/modeldoc/qbm_document.h"
#include "gui/workview/qbqbm_work_view.h"
#include "platform/control_bar.h"
#include "platform/doc_manager.h"
#include "platform/menu_builder.h"
#include "platform/status_bar.h"

#include <QLabel>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

std::vector<QString> Bar(const StartedApp& s) {
    return platform::TopLevelTexts(s.Frame().menuBar());
}

const std::vector<QString> kFrameMenu = {"&File", "&Window", "&Help"};
const std::vector<QString> kWorkMenu = {"&File",    "&Tools",  "&Modeler", "&Objects",
                                        "&Options", "&Window", "&Help"};

// Turns a bar into numbers in gadget order: a button gives its command, a separator 0, and
// anything else -1. The tool bar, which starts with a picture and a separator, so reads -1, 0, 23
// and on.
std::vector<int> Commands(const platform::ControlBar& bar) {
    std::vector<int> commands;
    for (QWidget* gadget : bar.Gadgets()) {
        if (auto* button = qobject_cast<platform::ButtonGadget*>(gadget)) {
            commands.push_back(button->Command());
        } else if (gadget->objectName() == "separator") {
            commands.push_back(0);
        } else {
            commands.push_back(-1); // the picture
        }
    }
    return commands;
}

} // namespace

TEST(Startup, AboutBoxFirstThenTheTempModelInItsWorkViewWithoutAnyFile) {
    StartedApp s;
    EXPECT_TRUE(s.aboutShown);
    EXPECT_EQ(s.documentsWhileAbout, 0u) << "the start-up document waits for the About box";

    EXPECT_EQ(s.Frame().windowTitle(), "Pebble Yard v1.0a");
    const auto& documents = s.app->GetDocManager().Documents();
    ASSERT_EQ(documents.size(), 1u);
    auto* model = dynamic_cast<QBMDocument*>(documents[0].get());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetTitle(), "TEMP.QMD");
    EXPECT_EQ(model->Objects().Count(), 1) << "the work view's default blob";
    ASSERT_EQ(model->Views().size(), 1u);
    EXPECT_STREQ(model->Views()[0]->GetViewName(), "1 - QBMWorkView");
    // TEMP.QMD is just a title at this point; starting up must not leave a file of that name, or
    // any other, in the working folder.
    EXPECT_TRUE(QDir(s.workDir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());

    ASSERT_EQ(s.app->mdiClient->Children().size(), 1u);
    platform::MdiChild* child = s.app->mdiClient->Children()[0];
    EXPECT_EQ(child->windowTitle(), "TEMP.QMD");
    EXPECT_FALSE(child->windowIcon().isNull());
    EXPECT_EQ(Bar(s), kWorkMenu);
}

TEST(Startup, ControlBarsHoldTheirGadgetsInOrderAndStatusBarItsIndicators) {
    StartedApp s;
    EXPECT_EQ(Commands(*s.app->commandBar),
              (std::vector<int>{24331, 24332, 24333, 24334, 0, 24322, 24323, 24324, 0, 24321, 0,
                                24351, 24353, 0, 24337, 24340, 0, 2001}));
    // Comparing the whole list checks the order and the separators along with the buttons, so a
    // gadget added to either bar has to be entered here too.
    EXPECT_EQ(Commands(*s.app->toolBar), (std::vector<int>{-1, 0, 23, 0, 9, 8, 7, 6}));
    EXPECT_EQ(s.app->commandBar->property("windowId").toInt(), 32041);
    EXPECT_EQ(s.Frame().toolBarArea(s.app->commandBar), Qt::LeftToolBarArea);
    EXPECT_EQ(s.Frame().toolBarArea(s.app->toolBar), Qt::RightToolBarArea);
    auto* picture = qobject_cast<QLabel*>(s.app->toolBar->Gadgets()[0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixmap().size(), QSize(20, 125));

    using platform::StatusMode;
    for (StatusMode mode : {StatusMode::CapsLock, StatusMode::NumLock, StatusMode::ScrollLock,
                            StatusMode::Overtype}) {
        EXPECT_TRUE(s.app->statusBar->HasIndicator(mode));
    }
    EXPECT_FALSE(s.app->statusBar->HasIndicator(StatusMode::Extend));
    EXPECT_FALSE(s.app->statusBar->HasIndicator(StatusMode::Record));
}

TEST(Startup, ItemAndButtonStatesComeFromTheCommandChain) {
    StartedApp s;
    // Brings buttons and menu items up to date. Without these two calls the checks could read
    // states from before the work view became active.
    s.app->IdleAction();
    s.Frame().UpdateMenuBar();
    struct Case {
        int command;
        bool enabled;
    };
    // The work view answers Import, Export and Raytrace, nobody Model; Render needs a
    // script view.
    for (const Case c :
         {Case{10, true}, Case{11, true}, Case{13, true}, Case{14, false}, Case{101, true},
          Case{24331, true}, Case{24332, true}, Case{24339, true}, Case{24361, true},
          Case{2001, true}, Case{2009, true}, Case{24310, true}}) {
        QAction* item = platform::FindCommandItem(s.Frame().menuBar(), c.command);
        ASSERT_NE(item, nullptr) << c.command;
        EXPECT_EQ(item->isEnabled(), c.enabled) << c.command;
    }
    for (platform::ButtonGadget* button : s.app->toolBar->Buttons()) {
        if (button->Command() == 23) {
            EXPECT_FALSE(button->isEnabled()) << "Render without a script view";
        }
    }
    // Collected in bar order and compared as a whole, so the check also proves that the buttons
    // not listed, such as 24333 and 24351, are disabled.
    std::vector<int> enabled;
    for (platform::ButtonGadget* button : s.app->commandBar->Buttons()) {
        if (button->isEnabled()) {
            enabled.push_back(button->Command());
        }
    }
    // Print and Print Preview work on the active view; nothing to save, cut or find.
    EXPECT_EQ(enabled, (std::vector<int>{24331, 24332, 24334, 24337, 24340, 2001}));
}

TEST(Startup, ClosingTheLastChildBringsBackTheFramesMenuAndClosesTheDocument) {
    StartedApp s;
    // A frame without a menu descriptor (as the object list's) keeps the merged menu.
    auto* list = new QBMDIChild(*s.app->mdiClient, "Object List", new QWidget, false);
    list->Create();
    s.app->mdiClient->setActiveSubWindow(list);
    Flush();
    // The list window is active now, but the work view's menu must still be showing.
    EXPECT_EQ(Bar(s), kWorkMenu);

    s.Frame().PostCommand(24365); // Close All
    Flush();
    EXPECT_TRUE(s.app->mdiClient->Children().empty());
    EXPECT_TRUE(s.app->GetDocManager().Documents().empty());
    EXPECT_EQ(Bar(s), kFrameMenu);
    // The button states are refreshed in idle time, so they would still reflect the closed
    // document without this call.
    s.app->IdleAction();
    for (platform::ButtonGadget* button : s.app->commandBar->Buttons()) {
        if (button->Command() == 24334) {
            EXPECT_FALSE(button->isEnabled()) << "Save As without a document";
        }
    }
}

TEST(Startup, HintsOfMenuItemsPopupsAndButtons) {
    StartedApp s;
    QAction* addField = platform::FindCommandItem(s.Frame().menuBar(), 104);
    ASSERT_NE(addField, nullptr);
    addField->hover();
    EXPECT_EQ(s.app->statusBar->HintText(), "Add a Field to first visible Blob.");
    // The second entry of the work view's menu bar, which is Tools. The test raises the hovered
    // signal itself, since no real mouse moves over the bar.
    QAction* tools = s.Frame().menuBar()->actions()[1];
    emit s.Frame().menuBar()->hovered(tools);
    EXPECT_EQ(s.app->statusBar->HintText(), "Turns the cursor into the Rotate Tool.")
        << "Tools' hint is 8, its first item's number minus one";
    QEvent enter(QEvent::Enter);
    // Sent straight to the first button, the one with command 24331, as if the mouse had entered
    // it.
    QCoreApplication::sendEvent(s.app->commandBar->Buttons()[0], &enter);
    EXPECT_EQ(s.app->statusBar->HintText(), "Creates a new document");
}

TEST(Startup, HeapErrorsOfThePolygonizerReachAMessageBox) {
    StartedApp s;
    // Called directly, as provoking a real heap error would be impractical. The text and the
    // caption must both arrive unchanged and in the right order.
    ShowModelMessage("MOSSAlloc Heap Error", "Heap Error");
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0].text, "MOSSAlloc Heap Error");
    EXPECT_EQ(s.messages[0].caption, "Heap Error");
}

namespace {

// A view with nothing but a name, which is what the shell goes by when it picks the child frame's
// menu. The name is kept as a bare pointer, so it must outlive the view; the string literals used
// here do.
class KindView : public platform::WindowView {
public:
    KindView(platform::Document& document, const char* name)
        : platform::WindowView(document, nullptr), name_(name) {}
    const char* GetViewName() const override { return name_; }

private:
    const char* name_;
};

} // namespace

TEST(Startup, EachNewViewGetsAChildFrameWithTheMenuItsKindSelects) {
    StartedApp s;
    platform::DocManager& manager = s.app->GetDocManager();
    struct Case {
        const char* viewName;
        const char* path;
        std::vector<QString> menu;
    };
    // The order matters. The second view is of no known kind and must leave the menu as it found
    // it, so it follows a case whose menu differs from that of the work view.
    const Case cases[] = {
        {"0 - POVEditView",
         "a.kind0",
         {"&File", "&Edit", "&Search", "&Render", "&Window", "&Help"}},
        {"QBView View",
         "b.kind3",
         {"&File", "&Edit", "&Search", "&Render", "&Window", "&Help"}}, // unchanged
        {"2 - Image View", "c.kind2", kFrameMenu},
        {"1 - QBMWorkView", "d.kind1", kWorkMenu},
    };
    for (const Case& c : cases) {
        // Everything after the first dot, so "a.kind0" gives "kind0". An extension of its own for
        // each case makes MatchTemplate find the template just added and none of the earlier ones.
        const QString extension = QString(c.path).section('.', 1);
        manager.AddTemplate(std::make_unique<platform::DocTemplate>(
            "test", "*." + extension, "", "", platform::kDtDeleteWithLastView,
            [] { return std::make_unique<platform::Document>(); },
            [name = c.viewName](platform::Document& d) { return new KindView(d, name); }));
        platform::DocTemplate* docTemplate = manager.MatchTemplate(c.path);
        ASSERT_EQ(docTemplate, manager.Templates().back().get()) << c.path;
        ASSERT_NE(manager.CreateDoc(*docTemplate, c.path, 0), nullptr);
        Flush();
        // New children are added at the end, so the last one belongs to the document just created.
        platform::MdiChild* child = s.app->mdiClient->Children().back();
        EXPECT_EQ(child->GetView()->GetViewName(), std::string(c.viewName));
        EXPECT_EQ(child->windowTitle(), c.path);
        EXPECT_FALSE(child->windowIcon().isNull());
        s.app->mdiClient->setActiveSubWindow(child);
        Flush();
        EXPECT_EQ(Bar(s), c.menu) << c.viewName;
    }
}
