// The program as a modeller: today's keys in the model and script windows beside the
// first ones, Undo and Redo through several edits, the view's pose through a maximize,
// the selected field in the status bar, and a second window on one model that shows a
// drag while it happens and closes without asking while the first stays.
#include "app_fixture.h"

#include "core/model/blob.h"
#include "core/model/field.h"
#include "core/model/model_undo.h"
#include "gui/app/qb_mdi_client.h"
#include "gui/modeldoc/qbm_document.h"
#include "gui/povedit/qb_pov_edit_view.h"
#include "gui/workview/qbqbm_work_view.h"
#include "platform/command_ids.h"
#include "platform/control_bar.h"
#include "platform/mdi_child.h"
#include "platform/menu_builder.h"
#include "platform/status_bar.h"
#include "platform/text_file_document.h"
#include "resources/resource_ids.h"

#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Drives a started program through keys, posted commands and mouse drags, then compares what the
// model, its views, the captions and the status bar hold afterwards. Each test owns one KeysApp,
// which answers message boxes by itself and finds documents, views and MDI windows anew at each
// call. Keys travel through Qt's event delivery to the focus widget, while drags call a view's
// tools directly, so a test gives a view the focus before its first key. Captions and status text
// are read after an explicit IdleAction, and posted commands take effect in the Flush that follows
// them.
struct KeysApp : StartedApp {
    KeysApp() {
        // A question is recorded and answered at once, so nothing waits for a user. The answer is
        // read at the time of the call, which lets a test change it between two closes.
        platform::SetMessageBoxHook([this](const QString& text, const QString& caption, unsigned) {
            messages.push_back({text, caption});
            return answer;
        });
        // Drags are given in pixels from the view's centre, so every test starts from the same
        // frame size. The frame is activated because Qt reports no focus widget while the program
        // has no active window, and Key depends on one.
        Frame().resize(900, 700);
        Frame().activateWindow();
        Flush();
    }

    platform::DocManager& Manager() const { return app->GetDocManager(); }
    // Counts on the model being the first document, with scripts and pictures opened later behind
    // it. The cast is to a reference, so another kind of document there throws std::bad_cast. Not
    // to be called once the last document is closed.
    QBMDocument& Model() const { return dynamic_cast<QBMDocument&>(*Manager().Documents().at(0)); }
    QBQBMWorkView& View(int index = 0) const {
        return dynamic_cast<QBQBMWorkView&>(*Model().Views().at(index));
    }
    // The view must be the direct child of its MDI window: the cast result is used without a test,
    // and a widget placed deeper would give null.
    platform::MdiChild& ChildOf(QWidget& view) const {
        return *qobject_cast<platform::MdiChild*>(view.parentWidget());
    }
    // Qt's MDI area activates sub-windows and not the widgets inside them, hence the step through
    // ChildOf. The Flush lets the activation settle before a key or command is sent to the active
    // window.
    void Activate(QWidget& view) {
        app->mdiClient->setActiveSubWindow(&ChildOf(view));
        Flush();
    }

    // A key press as the frame's windows receive it: the application's filter sees it
    // first at the focus widget and turns accelerators into commands.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* receiver = QApplication::focusWidget();
        // With no focus widget, or with the focus in a window of its own such as a dialog, the key
        // goes to the frame, so that its accelerators are still tried.
        if (receiver == nullptr || receiver->window() != &Frame()) {
            receiver = &Frame();
        }
        QKeyEvent press(QEvent::KeyPress, key, modifiers, KeyText(key, modifiers));
        QCoreApplication::sendEvent(receiver, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(receiver, &release);
        Flush();
    }
    // A key event carries its text apart from its key code, and an editor inserts the text. Only a
    // plain letter gets one here; a letter with Ctrl, Shift or Alt has none and can act only as a
    // command.
    static QString KeyText(int key, Qt::KeyboardModifiers modifiers) {
        if (modifiers == Qt::NoModifier && key >= Qt::Key_A && key <= Qt::Key_Z) {
            // Qt's letter keys have the codes of the capital letters: Key_S is 83, and 83 - 65 +
            // 97 gives 115, a small s.
            return QString(QChar(key - Qt::Key_A + 'a'));
        }
        return QString();
    }

    // A Select press and drag from the window centre, where the default blob's last field
    // (at the model origin) is.
    void PressCentre(QBQBMWorkView& view) {
        // Leaves the button down: the caller has to follow with LeftRelease, after any MouseMove.
        // The centre is computed with the same integer halves as in the tests, so an offset they
        // add to it is exactly the length of the drag.
        view.SetTool(WorkViewScene::SelectTool);
        view.Render();
        view.tools.LeftPress(view.width() / 2, view.height() / 2);
    }

    // Writes the text to one fixed file in the working directory and opens it by way of the
    // template its name matches. A second call in the same test would write over the first file.
    // An empty text gives an empty script.
    QBPOVEditView& OpenScript(const char* text) {
        const QString path = workDir.filePath("scene.pov");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        // Closed before the document is created, since bytes still in the file's buffer would be
        // missing when the document reads it.
        file.close();
        platform::DocTemplate* docTemplate = Manager().MatchTemplate(path);
        platform::Document* document = Manager().CreateDoc(*docTemplate, path, 0);
        Flush();
        return dynamic_cast<QBPOVEditView&>(*document->Views().at(0));
    }

    // No is the default because it lets a changed document close without saving, so that a close
    // goes through unless a test sets another answer.
    int answer = platform::kIdNo;
};

float FieldX(QBMDocument& model, int field) {
    // Neither the object nor the index is checked: the first object must be a blob and field must
    // be below its field count.
    return static_cast<LBlob*>(model.Objects().At(0))->FieldAt(field)->location[0];
}

// The index of view's selected field in the first blob.
int SelectedIndex(QBMDocument& model, const QBQBMWorkView& view) {
    // An index can be compared across a delete and its Undo without assuming that the same LField
    // object comes back. The tests read a negative index as no field found.
    return PlaceOfField(model.Objects(), view.logic.scene.selectedField).field;
}

int FieldCount(QBMDocument& model) {
    return static_cast<LBlob*>(model.Objects().At(0))->FieldCount();
}

} // namespace

// Starts from the default blob of five fields. Ctrl+D appends a copy and moves the selection to
// it, Del removes that copy and clears the selection, and a second Del then has nothing to act on.
TEST(ModellerKeys, ToolKeysAndFieldKeysActInTheWorkView) {
    KeysApp s;
    QBQBMWorkView& view = s.View();
    view.setFocus();
    struct Case {
        int key;
        int tool;
    };
    // The view starts with the Rotate tool, so S comes first and R last: each key has to change
    // the tool, and no case can pass because its tool was already set.
    for (Case c :
         {Case{Qt::Key_S, WorkViewScene::SelectTool}, Case{Qt::Key_T, WorkViewScene::TranslateTool},
          Case{Qt::Key_Z, WorkViewScene::SizerTool}, Case{Qt::Key_R, WorkViewScene::RotateTool}}) {
        s.Key(c.key);
        EXPECT_EQ(view.tools.Tool(), c.tool) << "key " << c.key;
    }

    s.PressCentre(view);
    view.tools.LeftRelease(view.width() / 2, view.height() / 2);
    ASSERT_NE(view.logic.scene.selectedField, nullptr);
    ASSERT_EQ(FieldCount(s.Model()), 5);
    s.Key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(FieldCount(s.Model()), 6) << "Ctrl+D duplicates";
    // The five fields have indices 0 to 4, so the copy, added at the end, is number 5. Its being
    // selected is what makes the next Del remove the copy and not the field it came from.
    EXPECT_EQ(view.logic.scene.selectedField,
              static_cast<LBlob*>(s.Model().Objects().At(0))->FieldAt(5));
    s.Key(Qt::Key_Delete);
    EXPECT_EQ(FieldCount(s.Model()), 5) << "Del deletes the copy";
    EXPECT_EQ(view.logic.scene.selectedField, nullptr);
    s.Key(Qt::Key_Delete);
    EXPECT_EQ(FieldCount(s.Model()), 5) << "nothing selected: Del does nothing";
    // The count is back at five, yet the model is still modified: deleting the copy was a second
    // edit and did not take back the first.
    EXPECT_TRUE(s.Model().IsDirty());
}

// Keeps the field's x after each drag in positions[0] to positions[3] and uses that list as the
// expected history while Undo and Redo step through it with each of their keys.
TEST(ModellerKeys, CtrlZAndCtrlShiftZWalkThroughSeveralModelEdits) {
    KeysApp s;
    QBQBMWorkView& view = s.View();
    view.setFocus();
    const int centre = view.width() / 2;
    // A click without a move, made only to learn which field lies under the centre. It must leave
    // no undo step, or the depth of three asserted further down would be four.
    s.PressCentre(view);
    const int field = SelectedIndex(s.Model(), view);
    ASSERT_GE(field, 0);
    view.tools.LeftRelease(centre, view.height() / 2);
    // Three drags of the field picked at the window centre, each a little further right.
    std::vector<float> positions{FieldX(s.Model(), field)};
    for (int step = 1; step <= 3; ++step) {
        s.PressCentre(view);
        // Each press is made at the centre again although the field has moved. If it no longer lay
        // under that pixel, another field or none would be dragged and the positions would mix two
        // histories, so the test stops here.
        ASSERT_EQ(SelectedIndex(s.Model(), view), field);
        view.tools.MouseMove(centre + 20 * step, view.height() / 2);
        view.tools.LeftRelease(centre + 20 * step, view.height() / 2);
        positions.push_back(FieldX(s.Model(), field));
    }
    // One step for each drag, however many moves it has. The loop below relies on this depth.
    ASSERT_EQ(s.Model().UndoDepth(), 3u);
    // Three drags leave the field at positions[3], so the first Undo has to give positions[2] and
    // the third positions[0]. The floats are compared exactly: Undo must bring back the stored
    // coordinate, not one computed by moving back.
    for (int back = 2; back >= 0; --back) {
        s.Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(FieldX(s.Model(), field), positions[back]) << "undo to " << back;
    }
    EXPECT_FALSE(s.Frame().QueryCommandState(res::kCmdEditUndo).enabled);
    // From positions[0] the two Redo keys climb to 1 and 2, and the older Undo key steps back to
    // 1. That leaves two steps to redo, to positions[2] and positions[3].
    s.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(FieldX(s.Model(), field), positions[1]);
    s.Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(FieldX(s.Model(), field), positions[2]);
    s.Key(Qt::Key_Backspace, Qt::AltModifier); // the first Undo key still works
    EXPECT_EQ(FieldX(s.Model(), field), positions[1]);

    // A new edit clears what could be redone.
    s.PressCentre(view);
    view.tools.MouseMove(centre - 30, view.height() / 2);
    view.tools.LeftRelease(centre - 30, view.height() / 2);
    // The drag to the left has replaced both of the steps that could still be redone, so the
    // command is off, and the key sent next must leave the field where this drag put it.
    EXPECT_FALSE(s.Frame().QueryCommandState(res::kCmdEditRedo).enabled);
    const float latest = FieldX(s.Model(), field);
    s.Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(FieldX(s.Model(), field), latest);

    // The Redo button beside Undo follows the same state.
    s.Key(Qt::Key_Z, Qt::ControlModifier);
    // The Undo just before gives Redo something to do again. Buttons take their state at idle
    // time, so the idle step has to run before the button is read.
    s.app->IdleAction();
    for (platform::ButtonGadget* button : s.app->commandBar->Buttons()) {
        if (button->Command() == res::kCmdEditRedo) {
            EXPECT_TRUE(button->isEnabled());
        }
    }
}

// Undo comes home: back at the state last saved (here the fresh model) the modified mark
// goes from the caption, and an undone Delete Field selects its field again.
TEST(ModellerKeys, UndoingADeleteSelectsTheFieldAgainAndTheMarkFollowsTheSavedState) {
    KeysApp s;
    QBQBMWorkView& view = s.View();
    view.setFocus();
    s.PressCentre(view);
    view.tools.LeftRelease(view.width() / 2, view.height() / 2);
    const int field = SelectedIndex(s.Model(), view);
    ASSERT_GE(field, 0);
    const auto caption = [&] {
        s.app->IdleAction(); // captions follow their documents at idle time
        return s.ChildOf(view).windowTitle();
    };
    // The caption of the untouched model is kept as the reference, so the later checks test for
    // exactly a space and a star after it.
    const QString clean = caption();
    EXPECT_FALSE(clean.endsWith(" *"));
    s.Key(Qt::Key_Delete);
    ASSERT_EQ(FieldCount(s.Model()), 4);
    EXPECT_EQ(view.logic.scene.selectedField, nullptr);
    EXPECT_EQ(caption(), clean + " *");
    s.Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(FieldCount(s.Model()), 5);
    // The delete had cleared the selection, so this index can only have been set by the Undo.
    EXPECT_EQ(SelectedIndex(s.Model(), view), field) << "the field comes back selected";
    EXPECT_FALSE(s.Model().IsDirty());
    EXPECT_EQ(caption(), clean);
    // Redo leaves the saved state again, so both the modified state and the mark have to return
    // with it.
    s.Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(FieldCount(s.Model()), 4);
    EXPECT_TRUE(s.Model().IsDirty());
    EXPECT_EQ(caption(), clean + " *");
}

TEST(ModellerKeys, ScriptKeysUndoRedoAndLettersStillType) {
    KeysApp s;
    QBPOVEditView& script = s.OpenScript("sphere { 0, 1 }\n");
    s.Activate(script);
    script.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &script);
    // The cursor goes to the end so that typed letters land after the final newline. textCursor()
    // gives a copy, so the move has no effect until the copy is set back.
    QTextCursor end = script.textCursor();
    end.movePosition(QTextCursor::End);
    script.setTextCursor(end);
    s.Key(Qt::Key_S); // the Select tool's key is typed: no window here answers it
    s.Key(Qt::Key_F); // and Frame All's
    EXPECT_EQ(script.toPlainText(), "sphere { 0, 1 }\nsf");
    s.Key(Qt::Key_Home); // Reset View's key moves to the start of the line
    // The typed letters form a line of their own after 16 characters, 15 of script and a newline.
    // Position 0 in the block is therefore position 16 of the text, not the start of the document.
    EXPECT_EQ(script.textCursor().positionInBlock(), 0);

    s.Key(Qt::Key_Z, Qt::ControlModifier);
    // Only a difference is asked for, because an editor may join letters typed in a row into one
    // undo step: one Undo may take back the f alone or both letters.
    const QString undone = script.toPlainText();
    EXPECT_NE(undone, "sphere { 0, 1 }\nsf");
    s.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(script.toPlainText(), "sphere { 0, 1 }\nsf");
    s.Key(Qt::Key_Z, Qt::ControlModifier);
    s.Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(script.toPlainText(), "sphere { 0, 1 }\nsf");
    // A new edit after an undo clears what could be redone.
    s.Key(Qt::Key_Z, Qt::ControlModifier);
    // Checked before the letter is typed, so that the change to disabled two lines on is known to
    // come from that edit.
    EXPECT_TRUE(s.Frame().QueryCommandState(res::kCmdEditRedo).enabled);
    s.Key(Qt::Key_Q);
    EXPECT_FALSE(s.Frame().QueryCommandState(res::kCmdEditRedo).enabled);

    // Find and Replace open their dialogs from the keys.
    s.Key(Qt::Key_F, Qt::ControlModifier);
    // Key has returned with the dialog present, so the dialog runs beside the editor and does not
    // block; the test has to close it.
    ASSERT_NE(script.SearchDialog(), nullptr);
    script.SearchDialog()->close();
    Flush();
}

// The manager's choosers are replaced by callbacks, so New, Open and Save As run from the key to
// the document manager without a dialog that would wait for a user.
TEST(ModellerKeys, FileKeysReachTheDocumentManager) {
    KeysApp s;
    s.View().setFocus();
    const std::size_t documents = s.Manager().Documents().size();
    s.Manager().chooseNewTemplate = [](const std::vector<platform::DocTemplate*>& offered) {
        return offered.front();
    };
    s.Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(s.Manager().Documents().size(), documents + 1);
    // The new document's window is the active one, so Ctrl+W closes that and leaves the model the
    // test goes on with.
    s.Key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(s.Manager().Documents().size(), documents);
    int opened = 0;
    // The callback returns a default choice with no file named, so the counter alone tells that
    // the key arrived.
    s.Manager().chooseOpenFile = [&](const std::vector<platform::DocTemplate*>&) {
        ++opened;
        return platform::DocManager::OpenChoice{};
    };
    s.Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
    QString savedAs;
    s.Manager().chooseSavePath = [&](platform::Document&) {
        savedAs = s.workDir.filePath("keys.qmd");
        return savedAs;
    };
    // The window that was active has been closed by Ctrl+W, so the focus is given to the model's
    // view again before its Save As key is sent.
    s.View().setFocus();
    s.Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QFile::exists(savedAs));
}

// Sets no tool, so the drag uses the Rotate tool the view starts with. The transform read after
// that drag is what the later ones are held against.
TEST(ModellerKeys, TheTurnSurvivesAMaximizeAndADialogAndResetViewEndsIt) {
    KeysApp s;
    QBQBMWorkView& view = s.View();
    view.Render();
    view.tools.LeftPress(view.width() / 2, view.height() / 2);
    view.tools.MouseMove(view.width() / 2 + 40, view.height() / 2 - 20);
    view.tools.LeftRelease(view.width() / 2 + 40, view.height() / 2 - 20);
    float turned[16];
    G3dGetTransform(view.logic.scene.graphicsContext, turned);
    // Element 0 is 1 in an unturned view, as the last check shows. A smaller value proves that the
    // drag did turn it; without that, the comparisons below would hold for a view that never
    // moved.
    ASSERT_LT(turned[0], 0.999f);

    s.ChildOf(view).showMaximized();
    Flush();
    view.Render();
    float after[16];
    G3dGetTransform(view.logic.scene.graphicsContext, after);
    // All sixteen elements are compared without a tolerance: the pose has to be carried through
    // the resize as it is, not worked out again.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(after[i], turned[i]) << "maximized, element " << i;
    }
    // The settings command asks for a rebuild whatever the dialog ends with.
    auto* poll = new QTimer;
    // The dialog keeps control in its own event loop, and a timer still fires there. It ticks
    // every millisecond until a modal window is up, so it does not matter how long the dialog
    // takes to open.
    QObject::connect(poll, &QTimer::timeout, [poll] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before the close, so that no later tick closes some other modal window. The
            // timer is deleted later because this code runs inside its own signal.
            poll->stop();
            poll->deleteLater();
            modal->close();
        }
    });
    poll->start(1);
    // Posted only after the timer is running: Flush does not return while the dialog is open, and
    // from then on nothing but the timer can close it.
    s.Frame().PostCommand(res::kCmdModelerSettings);
    Flush();
    view.Render();
    G3dGetTransform(view.logic.scene.graphicsContext, after);
    EXPECT_EQ(after[0], turned[0]) << "after the settings dialog";

    view.setFocus();
    s.Key(Qt::Key_Home);
    G3dGetTransform(view.logic.scene.graphicsContext, after);
    EXPECT_EQ(after[0], 1.0f);
    EXPECT_EQ(after[2], 0.0f);
}

TEST(ModellerKeys, StatusBarShowsTheSelectedFieldOfTheActiveWorkView) {
    KeysApp s;
    QBQBMWorkView& view = s.View();
    s.PressCentre(view);
    view.tools.LeftRelease(view.width() / 2, view.height() / 2);
    LField* field = view.logic.scene.selectedField;
    ASSERT_NE(field, nullptr);
    *field = LField{{1.5f, -0.25f, 0.0f}, 2.5f, {1.0f, 0.4f, 0.4f}, field->owner};
    s.app->IdleAction();
    // The pane shows x and y with their signs turned and two decimals: a location of 1.5, -0.25
    // reads as -1.50, 0.25.
    EXPECT_EQ(
        s.app->statusBar->ViewText(),
        "Field centre -1.50, 0.25, 0.00   strength 2.50   distortion 1.00, 0.40, 0.40   colour "
        "#000066");
    // The colour is printed as six small hexadecimal digits in the order of the number: 0xC03010
    // becomes #c03010. The carves flag changes only the opening words.
    field->colour = 0xC03010;
    field->carves = true;
    s.app->IdleAction();
    EXPECT_EQ(s.app->statusBar->ViewText(),
              "Carving field centre -1.50, 0.25, 0.00   strength 2.50   distortion 1.00, 0.40, "
              "0.40   colour #c03010");
    field->carves = false;
    // A drag shows the numbers as they change.
    s.PressCentre(view);
    s.app->IdleAction();
    // Read with the button already down, so a different text after the move comes from the drag
    // and not from the press.
    const QString pressed = s.app->statusBar->ViewText();
    view.tools.MouseMove(view.width() / 2 + 30, view.height() / 2);
    s.app->IdleAction();
    EXPECT_NE(s.app->statusBar->ViewText(), pressed);
    view.tools.LeftRelease(view.width() / 2 + 30, view.height() / 2);
    // A hint over a menu item leaves the panel as it is.
    s.Frame().ShowHint(res::kCmdAddField);
    EXPECT_FALSE(s.app->statusBar->ViewText().isEmpty());

    view.tools.LeftPress(2, 2); // empty space: no selection
    s.app->IdleAction();
    EXPECT_EQ(s.app->statusBar->ViewText(), "");

    // The field is selected again on purpose: if the pane still followed the model's view once the
    // script is active, it would show the field's numbers here.
    s.PressCentre(view);
    view.tools.LeftRelease(view.width() / 2, view.height() / 2);
    QBPOVEditView& script = s.OpenScript("");
    s.Activate(script);
    s.app->IdleAction();
    EXPECT_EQ(s.app->statusBar->ViewText(), script.StatusText())
        << "another kind of view is active: the pane shows its text, not the field";
}

TEST(ModellerKeys, NewWindowShowsEveryEditOfTheModelAtOnce) {
    KeysApp s;
    QBQBMWorkView& first = s.View();
    s.Frame().PostCommand(platform::kCmViewCreate);
    Flush();
    ASSERT_EQ(s.Model().Views().size(), 2u);
    EXPECT_EQ(s.Model().Objects().Count(), 1) << "a second view adds no blob of its own";
    QBQBMWorkView& second = s.View(1);
    s.app->IdleAction();
    // With two windows on one document the caption gets a number, and it appears only after the
    // idle step.
    EXPECT_EQ(s.ChildOf(second).windowTitle(), "TEMP.QMD:2");
    // The views share the model but not the context they draw through, so each one has to be told
    // to draw when the model changes.
    EXPECT_NE(second.logic.scene.graphicsContext, first.logic.scene.graphicsContext);

    // A drag in the first view draws in the second at every step.
    s.Activate(first);
    Flush();
    s.PressCentre(first);
    const int rendered = second.RenderCount();
    first.tools.MouseMove(first.width() / 2 + 25, first.height() / 2);
    Flush();
    // Only a rise is asked for, not a rise of one, since one Flush may draw the view more than
    // once.
    EXPECT_GT(second.RenderCount(), rendered) << "the second view drew the drag step";
    const int stepped = second.RenderCount();
    first.tools.MouseMove(first.width() / 2 + 35, first.height() / 2);
    Flush();
    EXPECT_GT(second.RenderCount(), stepped);
    first.tools.LeftRelease(first.width() / 2 + 35, first.height() / 2);
    Flush();

    // A field the second view has selected and the first deletes leaves no pointer behind.
    // (With the Select tool: the Rotate tool's tracking would choose its own at each frame.)
    second.SetTool(WorkViewScene::SelectTool);
    second.logic.scene.selectedField = first.logic.scene.selectedField;
    ASSERT_TRUE(first.DeleteField());
    // The selection is a plain pointer to a field the blob holds. Every view has to drop it when
    // the field goes, or the Render below would read a deleted field.
    EXPECT_EQ(second.logic.scene.selectedField, nullptr);
    second.Render();

    // Undo in the second view puts the field back for both.
    s.Activate(second);
    // The command goes to the active window, but the undo steps belong to the model, so the second
    // view can take back a delete made in the first. The earlier drag is a separate step and
    // stays.
    s.Frame().PostCommand(res::kCmdEditUndo);
    Flush();
    EXPECT_EQ(FieldCount(s.Model()), 5);
}

TEST(ModellerKeys, ClosingAnotherViewOfAChangedModelDoesNotAskTheLastDoes) {
    KeysApp s;
    s.Frame().PostCommand(platform::kCmViewCreate);
    Flush();
    ASSERT_EQ(s.Model().Views().size(), 2u);
    QBQBMWorkView& first = s.View();
    s.PressCentre(first);
    first.tools.MouseMove(first.width() / 2 + 30, first.height() / 2);
    first.tools.LeftRelease(first.width() / 2 + 30, first.height() / 2);
    ASSERT_TRUE(s.Model().IsDirty());

    // Cleared so that the next check counts the questions of this close alone.
    s.messages.clear();
    s.ChildOf(s.View(1)).close();
    Flush();
    EXPECT_TRUE(s.messages.empty());
    ASSERT_EQ(s.Manager().Documents().size(), 1u);
    EXPECT_EQ(s.Model().Views().size(), 1u);
    s.app->IdleAction();
    // With one window left the number disappears from the caption, while the star stays: closing a
    // view neither saves the model nor discards its changes.
    EXPECT_EQ(s.ChildOf(s.View()).windowTitle(), "TEMP.QMD *");

    s.answer = platform::kIdCancelAnswer;
    s.ChildOf(s.View()).close();
    Flush();
    // Exactly one question since the clear above, so it came from this close. Cancel leaves both
    // document and window in place, and the same close can be tried again with No.
    ASSERT_EQ(s.messages.size(), 1u) << "the last view asks";
    EXPECT_EQ(s.Manager().Documents().size(), 1u) << "Cancel keeps it";
    s.answer = platform::kIdNo;
    s.ChildOf(s.View()).close();
    Flush();
    EXPECT_TRUE(s.Manager().Documents().empty());
}

TEST(ModellerKeys, PictureWindowTakesTheFileKeys) {
    KeysApp s;
    // Kept to prove at the end that the document left is this very model, not merely one of two.
    const QBMDocument* model = &s.Model();
    const QString path = s.workDir.filePath("pic.gif");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PEBBLE_TEST_DATA_DIR "/image_view/picture.gif"), path));
    s.app->OpenDroppedFiles({path});
    Flush();
    ASSERT_EQ(s.Manager().Documents().size(), 2u);
    platform::Document& picture = *s.Manager().Documents().at(1);
    QWidget* window = picture.Views().at(0)->GetWindow();
    s.Activate(*window);
    window->setFocus();
    EXPECT_TRUE(s.Frame().QueryCommandState(res::kCmdFilePrint).enabled);
    s.Key(Qt::Key_S); // no tool here: the key does nothing
    // Rotate is the tool a view starts with. It would have become Select if the key had reached
    // the model's view behind the active picture.
    EXPECT_EQ(s.View().tools.Tool(), WorkViewScene::RotateTool);
    s.Key(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(s.Manager().Documents().size(), 1u) << "Ctrl+W closed the picture";
    EXPECT_EQ(s.Manager().Documents().at(0).get(), model);
}

TEST(ModellerKeys, TheObjectListFollowsFieldEditsKeepingItsLine) {
    KeysApp s;
    QBQBMWorkView& view = s.View();
    // A second blob gives the list a line that the edits below do not touch.
    s.Model().Objects().Add(std::make_unique<LBlob>(6.0f));
    platform::View* list = view.OpenObjectList();
    ASSERT_NE(list, nullptr);
    Flush();
    auto* lines = list->GetWindow()->findChild<QListWidget*>();
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->count(), 2);
    // The chosen line is not the one that changes, so a list that was refilled without restoring
    // its choice would be noticed.
    lines->setCurrentRow(1);
    ASSERT_TRUE(lines->item(0)->text().startsWith("Blob\t5(F)"));

    s.Activate(view);
    s.PressCentre(view);
    view.tools.LeftRelease(view.width() / 2, view.height() / 2);
    // The copy becomes the selected field, so the DeleteField further down removes it and the
    // count in the first line goes from 5 to 6 and back to 5.
    ASSERT_TRUE(view.DuplicateField());
    EXPECT_TRUE(lines->item(0)->text().startsWith("Blob\t6(F)"))
        << lines->item(0)->text().toStdString();
    EXPECT_EQ(lines->currentRow(), 1) << "the list keeps its line";
    ASSERT_TRUE(view.DeleteField());
    EXPECT_TRUE(lines->item(0)->text().startsWith("Blob\t5(F)"));
}
