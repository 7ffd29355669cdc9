// The work view widget's tools and commands: check marks, cursors, mouse events, the
// real dialogs and the object list frames.

#include "core/model/blob.h"
#include "core/model/field.h"
#include "core/model/model_undo.h"
#include "gui/dialogs/qb_object_view_dlg.h"
#include "gui/modeldoc/qb_view.h"
#include "gui/modeldoc/qbm_document.h"
#include "gui/workview/qbqbm_work_view.h"
#include "platform/application.h"
#include "platform/command_ids.h"
#include "platform/command_target.h"
#include "platform/dialog.h"
#include "platform/mdi_child.h"
#include "platform/mdi_client.h"
#include "platform/mdi_frame.h"
#include "platform/menu_builder.h"
#include "platform/resource_loader.h"
#include "resources/resource_ids.h"
#include "support/when_dialog_opens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Qt allows one application object per process, so the first test creates it and later ones reuse
// it. The argument storage is static because QApplication keeps a reference to argc and needs argv
// for its whole lifetime. Nothing here deletes the object.
QApplication& App() {
    static int argc = 1;
    static char name[] = "workview_tests";
    static char* argv[] = {name, nullptr};
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return *existing;
    }
    return *new QApplication(argc, argv);
}

// Shows one work view on a fresh document, without a main window. The 200 by 200 size makes (100,
// 100) the centre of the view, and the mouse tests rely on that. The destructor body deletes the
// view before the document member goes, so the view never outlives the document it was built on.
struct WidgetFixture : ::testing::Test {
    WidgetFixture() {
        App();
        view = new QBQBMWorkView(document);
        view->resize(200, 200);
        view->show();
        QCoreApplication::processEvents();
        view->Render();
    }
    ~WidgetFixture() override { delete view; }

    // The command chain holds just the view, so a state or a handled command comes from the view's
    // own routing and not from a frame or an application.
    platform::CommandState State(int command) { return platform::QueryCommand({view}, command); }
    bool Route(int command) { return platform::RouteCommand({view}, command); }

    // Delivers the event synchronously, so its effects can be checked as soon as this returns. A
    // release reports no held buttons, as in Qt, where the released button has already left the
    // set. For a move, the button argument says what is held: LeftButton makes a drag step,
    // NoButton a plain hover.
    void Mouse(QEvent::Type type, Qt::MouseButton button, int x, int y) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, QPointF(x, y), view->mapToGlobal(QPointF(x, y)), button, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    }

    // The cast is unchecked: the index must be in range and the object there must be an LBlob.
    // Fetch the blob again after an undo, which puts new objects into the document.
    LBlob& Blob(int index) { return *static_cast<LBlob*>(document.Objects().At(index)); }

    QBMDocument document;
    QBQBMWorkView* view;
};

using testsupport::WhenDialogOpens;

// In the dialogs of these tests, id 1 accepts and id 2 cancels. Other ids are ordinary buttons
// such as the wireframe option.
void Press(platform::Dialog& dialog, int id) {
    dialog.ControlAs<QAbstractButton>(id)->click();
}

// Supplies the main window that opening an object list needs. App() must run first, because Qt
// requires a QApplication before any widget. Keep instances local to a test: another test asserts
// that there is no current application.
class FrameApp : public platform::Application {
public:
    FrameApp() : platform::Application(QStringLiteral("workview_tests")) {
        SetMainWindow(std::make_unique<platform::MdiFrame>(QStringLiteral("Frame"), 100,
                                                           new platform::MdiClient));
        GetMainWindow()->resize(800, 600);
        GetMainWindow()->show();
    }
};

} // namespace

TEST_F(WidgetFixture, ToolCommandsSetTheToolCursorAndCheckMarks) {
    struct Case {
        int command;
        int tool;
        QPoint hotSpot;
    };
    // Rotate is the tool at the start and stands last here, so each step of the loop, the first
    // included, really changes the tool.
    const Case cases[] = {{9, WorkViewScene::SelectTool, {0, 0}},
                          {7, WorkViewScene::TranslateTool, {15, 15}},
                          {6, WorkViewScene::SizerTool, {15, 15}},
                          {8, WorkViewScene::RotateTool, {15, 15}}};
    EXPECT_EQ(State(8).checked, std::optional<bool>(true)) << "Rotate at the start";
    for (const Case& c : cases) {
        ASSERT_TRUE(Route(c.command));
        EXPECT_EQ(view->logic.scene.toolMode, c.tool);
        EXPECT_EQ(view->cursor().hotSpot(), c.hotSpot);
        // After each switch all four commands are queried, which shows that the new tool is
        // checked and also that the previous one lost its mark.
        for (const Case& other : cases) {
            const platform::CommandState state = State(other.command);
            EXPECT_TRUE(state.enabled);
            EXPECT_EQ(state.checked, std::optional<bool>(other.command == c.command))
                << "command " << other.command << " after " << c.command;
        }
    }
}

TEST_F(WidgetFixture, ModelCommandsAreEnabledAndTheUnhandledOnesAreNot) {
    for (int command : {102, 103, 104, 15, 16, 10, 11, 13, 101}) {
        EXPECT_TRUE(State(command).enabled) << command;
    }
    EXPECT_FALSE(State(14).enabled);
    // An empty optional means that the command has no check mark at all, unlike a tool command
    // that is merely unchecked and reports false.
    EXPECT_FALSE(State(102).checked.has_value());
}

TEST_F(WidgetFixture, AddBlobRunsTheFieldDialogAndAddsABlobOnOk) {
    // The handler has to be registered before the command is routed: the dialog runs inside Route
    // and has closed by the time Route returns.
    WhenDialogOpens([](platform::Dialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Field Modify"));
        EXPECT_EQ(dialog.ControlText(107), QStringLiteral("  1.00"));
        Press(dialog, 2);
    });
    EXPECT_TRUE(Route(103));
    // The one object is the blob the document already had, so Cancel added nothing.
    EXPECT_EQ(document.Objects().Count(), 1) << "Cancel";
    EXPECT_FALSE(document.IsDirty());
    WhenDialogOpens([](platform::Dialog& dialog) {
        dialog.ControlAs<QLineEdit>(101)->setText(QStringLiteral("3"));
        Press(dialog, 1);
    });
    EXPECT_TRUE(Route(103));
    ASSERT_EQ(document.Objects().Count(), 2);
    // A field stores the negated centre: 3 typed into the dialog becomes -3.0 in location[0]. The
    // same sign change explains the expected values in the other dialog tests.
    EXPECT_EQ(Blob(1).FieldAt(0)->location[0], -3.0f) << "the dialog takes the centre";
    EXPECT_TRUE(document.IsDirty());
    EXPECT_TRUE(view->Caption().endsWith(QLatin1String(" *")));
}

TEST_F(WidgetFixture, UndoIsEnabledOnlyWithAnEditAndPutsTheDraggedFieldBack) {
    EXPECT_FALSE(State(platform::kCmEditUndo).enabled);
    Route(9);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 100, 100);
    LField* picked = view->logic.scene.selectedField;
    ASSERT_NE(picked, nullptr);
    // The place is recorded because the pointer cannot be used after an undo, which replaces the
    // objects. FieldAtPlace later finds the matching field in the new ones.
    const FieldPlace place = PlaceOfField(document.Objects(), picked);
    // Taken after the press and before the first move, so the comparison after the undos also
    // requires that picking a field leaves the model content alone.
    const ModelContent opened = ModelContent::Take(document.Objects());
    Mouse(QEvent::MouseMove, Qt::LeftButton, 130, 80);
    EXPECT_FALSE(State(platform::kCmEditUndo).enabled) << "the drag is not over yet";
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 130, 80);
    // The second drag starts where the first one ended, at (130, 80), so that it takes hold of the
    // field at its new position.
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 130, 80);
    Mouse(QEvent::MouseMove, Qt::LeftButton, 150, 110);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 150, 110);
    EXPECT_TRUE(document.IsDirty());
    EXPECT_TRUE(State(platform::kCmEditUndo).enabled);

    const int renders = view->RenderCount();
    // Two drags make two undo steps, one for each press and release pair. After both, the history
    // is empty and the document is no longer dirty.
    ASSERT_TRUE(Route(platform::kCmEditUndo));
    ASSERT_TRUE(Route(platform::kCmEditUndo));
    EXPECT_EQ(ModelContent::Take(document.Objects()), opened);
    EXPECT_FALSE(State(platform::kCmEditUndo).enabled);
    EXPECT_FALSE(document.IsDirty()) << "back as it was opened";
    EXPECT_GT(view->RenderCount(), renders);
    EXPECT_GT(Blob(0).triangles->Count(), 0) << "retessellated";
    EXPECT_EQ(view->logic.scene.selectedField, FieldAtPlace(document.Objects(), place))
        << "the selection keeps its place in the new objects";
}

TEST_F(WidgetFixture, RightButtonCyclesThroughTheToolCommand) {
    // One right press advances the tool by one step: from Rotate to Sizer here, then to Select.
    // The checks come before the release, so the press itself must make the change.
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, 10, 10);
    EXPECT_EQ(view->logic.scene.toolMode, WorkViewScene::SizerTool);
    EXPECT_EQ(State(6).checked, std::optional<bool>(true));
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, 10, 10);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, 10, 10);
    EXPECT_EQ(view->logic.scene.toolMode, WorkViewScene::SelectTool);
    EXPECT_EQ(view->cursor().hotSpot(), QPoint(0, 0));
}

TEST_F(WidgetFixture, MouseDragWithSelectMovesTheFieldAndRetessellatesAtRelease) {
    Route(9);
    // The last default field sits at the origin; a press at the centre picks the
    // field nearest to the eye, whichever it is.
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 100, 100);
    LField* picked = view->logic.scene.selectedField;
    ASSERT_NE(picked, nullptr);
    // The values are copied because the drag changes this same field in place.
    const float before[3] = {picked->location[0], picked->location[1], picked->location[2]};
    const int renders = view->RenderCount();
    Mouse(QEvent::MouseMove, Qt::LeftButton, 140, 70);
    // Exactly one render per move. No events are processed in between, so the move handler has to
    // draw directly instead of waiting for a paint event.
    EXPECT_EQ(view->RenderCount(), renders + 1);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 140, 70);
    // The pointer went 40 pixels right and 30 up. Locations are negated centres, so a field that
    // moves towards +x and +y gets smaller location values.
    EXPECT_LT(picked->location[0], before[0] - 0.3f) << "towards model +x";
    EXPECT_LT(picked->location[1], before[1] - 0.3f) << "towards model +y";
    EXPECT_EQ(view->logic.dragging, 0);
    // Moves after the release are not drag steps.
    const float x = picked->location[0];
    Mouse(QEvent::MouseMove, Qt::NoButton, 20, 20);
    // Exact comparison of floats is right here, since an untouched value must stay identical.
    EXPECT_EQ(picked->location[0], x);
}

TEST_F(WidgetFixture, DoubleClickRunsTheFieldDialogOnTheSelection) {
    Route(9);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 100, 100);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 100, 100);
    LField* picked = view->logic.scene.selectedField;
    ASSERT_NE(picked, nullptr);
    const float z = picked->location[2];
    WhenDialogOpens([](platform::Dialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Field Modify"));
        dialog.ControlAs<QLineEdit>(101)->setText(QStringLiteral("2.5"));
        Press(dialog, 2);
    });
    // Qt sends a double click in place of the second press, so the dialog works on the selection
    // made by the earlier single press.
    Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, 100, 100);
    EXPECT_EQ(picked->location[2], z) << "Cancel";

    WhenDialogOpens([](platform::Dialog& dialog) {
        dialog.ControlAs<QLineEdit>(101)->setText(QStringLiteral("2.5"));
        Press(dialog, 1);
    });
    Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, 100, 100);
    EXPECT_EQ(picked->location[0], -2.5f) << "the dialog takes the centre";
    // No release follows here, so a double click that started a drag would leave this flag set.
    EXPECT_EQ(view->logic.dragging, 0) << "a double click is no press";
}

TEST_F(WidgetFixture, AddFieldAndVolumeOptionsRunTheirDialogs) {
    WhenDialogOpens([](platform::Dialog& dialog) {
        EXPECT_EQ(dialog.ControlText(107), QStringLiteral("  1.00"));
        dialog.ControlAs<QLineEdit>(101)->setText(QStringLiteral("-1.5"));
        Press(dialog, 1);
    });
    Route(104);
    // The default blob has five fields, and the new one is appended at index 5.
    ASSERT_EQ(Blob(0).FieldCount(), 6);
    EXPECT_EQ(Blob(0).FieldAt(5)->location[0], 1.5f) << "the dialog takes the centre";

    WhenDialogOpens([](platform::Dialog& dialog) {
        EXPECT_EQ(dialog.ControlText(102), QStringLiteral("0.370000"));
        EXPECT_FALSE(dialog.IsChecked(101));
        dialog.ControlAs<QLineEdit>(102)->setText(QStringLiteral("0.25"));
        Press(dialog, 1);
    });
    Route(15);
    // The accepted value has to reach both the view's setting and the existing blob. 0.25 has an
    // exact float form, so equality holds.
    EXPECT_EQ(view->logic.detailLevel, 0.25f);
    EXPECT_EQ(Blob(0).cellSize, 0.25f);

    WhenDialogOpens([](platform::Dialog& dialog) {
        Press(dialog, 106); // Fast Wireframe
        Press(dialog, 2);
    });
    Route(16);
    // A cancelled click must leave nothing behind. In the next run of the dialog, a single click
    // followed by OK is then enough to turn wireframe on.
    EXPECT_EQ(view->logic.scene.wireframe, 0);
    WhenDialogOpens([](platform::Dialog& dialog) {
        Press(dialog, 106);
        Press(dialog, 1);
    });
    Route(16);
    EXPECT_EQ(view->logic.scene.wireframe, 1);
    EXPECT_EQ(view->logic.scene.autoFieldTracking, 0);
}

TEST_F(WidgetFixture, TheSettingsShowAsSoonAsTheirDialogCloses) {
    for (const int command : {15, 16}) {
        SCOPED_TRACE(command);
        // Accepts the dialog without changing a value, so the redraw must not depend on a setting
        // being different.
        WhenDialogOpens([](platform::Dialog& dialog) { Press(dialog, 1); });
        const int before = view->RenderCount();
        Route(command);
        // The redraw may arrive through posted and paint events, so both are run before the counts
        // are compared.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_GT(view->RenderCount(), before) << "the view the dialog covered is drawn again";
    }
}

TEST_F(WidgetFixture, ObjectListCommandDoesNothingWithoutAMainWindow) {
    // A precondition: an application object left over from another test would provide a main
    // window and defeat this check.
    ASSERT_EQ(platform::Application::Current(), nullptr);
    EXPECT_EQ(view->OpenObjectList(), nullptr);
    EXPECT_EQ(document.Views().size(), 1u);
}

TEST(WorkViewObjectList, EachCommandOpensOneMoreListInItsOwnFrame) {
    App();
    FrameApp app;
    platform::MdiClient& client = app.GetMainWindow()->Client();
    QBMDocument document;
    document.SetTitle(QStringLiteral("m1.qmd"));
    auto* view = new QBQBMWorkView(document);
    auto* child = new platform::MdiChild(client, QString(), view, false);
    child->Create();
    QCoreApplication::processEvents();

    ASSERT_TRUE(platform::RouteCommand({view}, 102));
    ASSERT_TRUE(platform::RouteCommand({view}, 102));
    // The work view comes first and the two lists follow in the order they were opened, which the
    // indexes 1 and 2 below rely on.
    ASSERT_EQ(document.Views().size(), 3u);
    auto* list = dynamic_cast<QBView*>(document.Views()[1]);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(client.subWindowList().size(), 3);
    // A tool window over the model: named for what it is, with the program's icon, and
    // neither numbered with the model's views nor listed among them in the Window menu.
    auto* toolFrame = platform::MdiChild::Holding(&list->Dialog());
    ASSERT_NE(toolFrame, nullptr);
    EXPECT_EQ(toolFrame->windowTitle(), QStringLiteral("Object List - m1.qmd"));
    ASSERT_FALSE(toolFrame->windowIcon().isNull());
    // QIcon has no equality operator, so the two icons are compared as rendered images.
    EXPECT_EQ(toolFrame->windowIcon().pixmap(16).toImage(),
              platform::LoadIcon(res::kIconChildFrame).pixmap(16).toImage());
    EXPECT_EQ(view->Caption(), QStringLiteral("m1.qmd")) << "the work view is still the only view";
    QMenu windowMenu;
    platform::SetCommandOf(windowMenu.addAction(QStringLiteral("&Cascade")),
                           platform::kCmCascadeChildren, 0);
    app.GetMainWindow()->UpdateMenu(&windowMenu);
    QStringList listed;
    for (QAction* action : windowMenu.actions()) {
        // Skipping separators and the Cascade entry leaves just the window entries. One is
        // expected although three frames are open.
        if (!action->isSeparator() && action->text() != QStringLiteral("&Cascade")) {
            listed.push_back(action->text());
        }
    }
    EXPECT_EQ(listed, QStringList{QStringLiteral("&1 m1.qmd")});
    EXPECT_TRUE(list->Dialog().isVisible());
    EXPECT_EQ(list->Dialog().listBox->count(), 1);
    EXPECT_NE(dynamic_cast<QMdiSubWindow*>(list->Dialog().parentWidget()), nullptr);

    // Deleting the blob whose field the view shows as selected drops the selection.
    view->Render();
    // Without a selected field at this point, the check after the deletion would pass without
    // proving anything.
    ASSERT_NE(view->logic.scene.selectedField, nullptr);
    view->logic.scene.toolMode = WorkViewScene::SelectTool;
    list->Dialog().DeleteSelected();
    EXPECT_EQ(view->logic.scene.selectedField, nullptr);
    // The deletion was made in the first list, and the second one has to follow it.
    EXPECT_EQ(dynamic_cast<QBView*>(document.Views()[2])->Dialog().listBox->count(), 0);
    view->Render(); // would read the destroyed field without the mend

    // Escape closes a list with its frame.
    auto* listFrame = list->Dialog().parentWidget();
    list->Dialog().reject();
    EXPECT_FALSE(listFrame->isVisible());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Deferred deletes are asked for by type, because processEvents does not run them when no
    // event loop is active. The view leaves the document once its frame is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(document.Views().size(), 2u);
    // The document is declared after the application and so is destroyed before it. The remaining
    // frames hold views of that document and must go first. subWindowList returns its own list, so
    // deleting frames does not disturb the loop.
    for (QMdiSubWindow* frame : client.subWindowList()) {
        delete frame;
    }
}

TEST(WorkViewObjectList, DeletingABlobDropsTheSelectionInEveryWorkViewOfTheDocument) {
    App();
    QBMDocument document;
    auto first = std::make_unique<QBQBMWorkView>(document);
    document.Objects().Add(MakeDefaultBlob());
    auto second = std::make_unique<QBQBMWorkView>(document);
    auto& blob0 = *static_cast<LBlob*>(document.Objects().At(0));
    auto& blob1 = *static_cast<LBlob*>(document.Objects().At(1));
    // Two views select different fields of the same blob, so the deletion must clear a selection
    // in both views, whichever field it points to.
    first->logic.scene.selectedField = blob0.FieldAt(1);
    second->logic.scene.selectedField = blob0.FieldAt(4);
    auto* list = new QBView(document);
    list->Dialog().show();
    list->Dialog().DeleteSelected();
    EXPECT_EQ(first->logic.scene.selectedField, nullptr);
    EXPECT_EQ(second->logic.scene.selectedField, nullptr);

    // The reference to blob0 is dead after the deletion. blob1 is the same object as before but
    // now stands at index 0, hence row 0 below.
    second->logic.scene.selectedField = blob1.FieldAt(0);
    list->Dialog().listBox->setCurrentRow(0);
    list->Dialog().ToggleSelectedShown();
    EXPECT_EQ(second->logic.scene.selectedField, blob1.FieldAt(0)) << "hiding keeps it";
    delete list->GetWindow();
}

TEST(WorkViewObjectList, DeleteShowAndHideMarkTheModelAndUndoInTurnRefreshingTheLists) {
    App();
    QBMDocument document;
    auto view = std::make_unique<QBQBMWorkView>(document);
    auto other = std::make_unique<QBQBMWorkView>(document);
    document.Objects().Add(std::make_unique<LBlob>(6.0f));
    // Puts a step with empty content at the bottom of the history. The undo steps from oldest to
    // newest become: this one, hide, show, delete.
    document.ModelEdited(ModelContent{}); // an edit from before the list opened
    // Cleared so that the dirty check below can only be satisfied by the hide.
    document.SetDirty(false);
    const ModelContent start = ModelContent::Take(document.Objects());
    auto* list = new QBView(document);
    list->Dialog().show();
    QListWidget& lines = *list->Dialog().listBox;

    lines.setCurrentRow(0);
    list->Dialog().ToggleSelectedShown(); // hide
    EXPECT_TRUE(document.IsDirty());
    EXPECT_TRUE(list->Caption().endsWith(QLatin1String(" *")));
    // The row is not chosen again, so the list must keep its current row when the first toggle
    // refreshes it.
    list->Dialog().ToggleSelectedShown(); // show again
    lines.setCurrentRow(1);
    list->Dialog().DeleteSelected();
    ASSERT_EQ(document.Objects().Count(), 1);
    ASSERT_EQ(lines.count(), 1);

    // This field belongs to the blob that was not deleted. Its pointer must still be dropped,
    // because undo replaces all the objects.
    other->logic.scene.selectedField = static_cast<LBlob*>(document.Objects().At(0))->FieldAt(2);
    ASSERT_TRUE(platform::RouteCommand({view.get()}, platform::kCmEditUndo)); // the delete
    EXPECT_EQ(other->logic.scene.selectedField, nullptr) << "no pointer into the old objects";
    EXPECT_EQ(lines.count(), 2) << "the open list refreshed";
    EXPECT_EQ(document.Objects().At(0)->IsShown(), 1);
    // Undo goes through the other view this time and takes back the next older step, so the
    // history belongs to the document and not to one view.
    ASSERT_TRUE(platform::RouteCommand({other.get()}, platform::kCmEditUndo)); // the show
    EXPECT_EQ(document.Objects().At(0)->IsShown(), 0);
    EXPECT_TRUE(lines.item(0)->text().contains(QLatin1String("[Hide]")));
    ASSERT_TRUE(platform::RouteCommand({view.get()}, platform::kCmEditUndo)); // the hide
    EXPECT_EQ(ModelContent::Take(document.Objects()), start);
    ASSERT_TRUE(platform::RouteCommand({view.get()}, platform::kCmEditUndo)); // older
    EXPECT_EQ(document.Objects().Count(), 0) << "that edit started from an empty model";
    EXPECT_EQ(lines.count(), 0);
    EXPECT_FALSE(platform::QueryCommand({view.get()}, platform::kCmEditUndo).enabled);
    delete list->GetWindow();
}

// An object list beside the work view: Hide there draws the view again at once, and Add
// Field here shows in the list at once (the blob's field count).
TEST_F(WidgetFixture, AnObjectListAndTheViewFollowEachOthersEdits) {
    auto* list = new QBView(document);
    list->Dialog().show();
    QCoreApplication::processEvents();
    QListWidget& lines = *list->Dialog().listBox;
    ASSERT_EQ(lines.count(), 1);
    // The number before (F) is the blob's field count, which goes from 5 to 6 when a field is
    // added.
    EXPECT_TRUE(lines.item(0)->text().startsWith(QStringLiteral("Blob\t5(F)")));

    WhenDialogOpens([](platform::Dialog& dialog) { Press(dialog, 1); });
    Route(104);
    ASSERT_EQ(Blob(0).FieldCount(), 6);
    // No events are processed after the command, so the list must refresh during the edit itself.
    EXPECT_TRUE(lines.item(0)->text().startsWith(QStringLiteral("Blob\t6(F)")))
        << lines.item(0)->text().toStdString();

    // Counted after the field was added, so that only the hide can raise the number.
    const int renders = view->RenderCount();
    list->Dialog().ToggleSelectedShown();
    ASSERT_EQ(Blob(0).IsShown(), 0);
    QCoreApplication::processEvents();
    EXPECT_GT(view->RenderCount(), renders) << "the hidden blob leaves the view at once";
    delete list->GetWindow();
}
