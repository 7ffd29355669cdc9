// The object list: lines from the document, Delete and Show on the selected line.

#include "modal_helper.h"

#include "core/model/blob.h"
#include "core/model/object_list.h"
#include "gui/dialogs/model_object_watcher.h"
#include "gui/dialogs/qb_object_view_dlg.h"
#include "gui/dialogs/tab_stop_delegate.h"
#include "platform/document.h"
#include "platform/view.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>

#include <gtest/gtest.h>

namespace {

enum { kList = 101, kDelete = 102, kModify = 103, kAttr = 104, kShow = 105 };

const char* const kNewModelLine = "Blob\t5(F)\t[Show]\tT<0.00,0.00,0.00> A<0.00,0.00,0.00>";

// Document and object list are members of the fixture, so they outlive each dialog and view that a
// test body makes on them.
struct ObjectListFixture : ::testing::Test {
    // Qt needs its application object before the first widget is constructed.
    ObjectListFixture() { QtApp(); }

    // Reads the texts from the list box itself, top line first, so a test sees what the user sees
    // and not what the objects would say now.
    QStringList Lines(QBObjectViewDlg& d) const {
        QStringList lines;
        for (int i = 0; i < d.listBox->count(); ++i) {
            lines << d.listBox->item(i)->text();
        }
        return lines;
    }

    platform::Document document;
    LObjectList objects;
};

// A view of the document that keeps a pointer into its objects, as a work view does.
class SelectionView : public platform::View, public ModelObjectWatcher {
public:
    SelectionView(platform::Document& document, LField* selected)
        : platform::View(document), selected(selected) {}
    const char* GetViewName() const override { return "test"; }
    QWidget* GetWindow() override { return nullptr; }
    // The selected field is read here to find its owner, so this notice has to come while the
    // object and its fields are still alive. The pointer is dropped only when the field belongs to
    // the dying object; a selection in another object stays.
    void ObjectDestroying(const LObject& object) override {
        if (selected != nullptr && static_cast<const LObject*>(selected->owner) == &object) {
            selected = nullptr;
        }
        ++destroyNotices;
    }
    void ObjectsChanged() override { ++changeNotices; }
    LField* selected;
    // The two notices are counted apart, so a test can tell the one before a deletion from the one
    // after it.
    int destroyNotices = 0;
    int changeNotices = 0;
};

} // namespace

TEST_F(ObjectListFixture, NewModelShowsOneDescribedLineSelected) {
    objects.Add(MakeDefaultBlob());
    QBObjectViewDlg dialog(document, objects, nullptr);
    dialog.Create();
    EXPECT_EQ(Lines(dialog), QStringList{QString::fromLatin1(kNewModelLine)});
    // The first line is selected without any input, so the buttons have an object to act on as
    // soon as the list opens.
    EXPECT_EQ(dialog.listBox->currentRow(), 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Object View"));
}

TEST_F(ObjectListFixture, ShowTogglesTheLineAndKeepsItSelected) {
    objects.Add(MakeDefaultBlob());
    objects.Add(MakeDefaultBlob());
    QBObjectViewDlg dialog(document, objects, nullptr);
    dialog.Create();
    dialog.listBox->setCurrentRow(1);
    // Toggling changes the text of the line. The test guards against the selection falling back to
    // the first line when that happens, in which case the second click would hide the other
    // object.
    Click(dialog, kShow);
    EXPECT_EQ(objects.At(1)->IsShown(), 0);
    EXPECT_EQ(objects.At(0)->IsShown(), 1);
    EXPECT_TRUE(Lines(dialog)[1].contains(QStringLiteral("[Hide]")));
    EXPECT_EQ(dialog.listBox->currentRow(), 1);
    Click(dialog, kShow);
    EXPECT_EQ(objects.At(1)->IsShown(), 1);
}

TEST_F(ObjectListFixture, ShowButtonNamesWhatItDoesForTheSelectedLine) {
    objects.Add(MakeDefaultBlob());
    objects.Add(MakeDefaultBlob());
    // The second object is hidden before the dialog exists, so the two lines start in different
    // states and the button has to change its text when the selection moves.
    objects.At(1)->ToggleShown();
    QBObjectViewDlg dialog(document, objects, nullptr);
    dialog.Create();
    EXPECT_EQ(dialog.showButton->text(), QStringLiteral("Hide")) << "line 1 is shown";
    dialog.listBox->setCurrentRow(1);
    EXPECT_EQ(dialog.showButton->text(), QStringLiteral("Show")) << "line 2 is hidden";
    Click(dialog, kShow);
    EXPECT_EQ(dialog.showButton->text(), QStringLiteral("Hide"));
    // Another view's change (an undo, say) renames it too.
    objects.At(1)->ToggleShown();
    // The object was toggled directly and not through the dialog, so the dialog is told by hand to
    // read it again.
    dialog.UpdateDescriptions();
    EXPECT_EQ(dialog.showButton->text(), QStringLiteral("Show"));
}

TEST_F(ObjectListFixture, DeleteOnTheOnlyLineEmptiesTheListAndThenDoesNothing) {
    objects.Add(MakeDefaultBlob());
    QBObjectViewDlg dialog(document, objects, nullptr);
    dialog.Create();
    Click(dialog, kDelete);
    EXPECT_EQ(objects.Count(), 0);
    EXPECT_TRUE(Lines(dialog).isEmpty());
    // No line is selected in an empty list, so both buttons must cope without an object to act on.
    Click(dialog, kDelete);
    Click(dialog, kShow);
    EXPECT_EQ(objects.Count(), 0);
    EXPECT_TRUE(Lines(dialog).isEmpty());
}

TEST_F(ObjectListFixture, EmptyDocumentShowsAnEmptyList) {
    QBObjectViewDlg dialog(document, objects, nullptr);
    dialog.Create();
    EXPECT_EQ(dialog.listBox->count(), 0);
    Click(dialog, kShow);
    Click(dialog, kDelete);
    EXPECT_EQ(objects.Count(), 0);
}

TEST_F(ObjectListFixture, DeleteTellsTheDocumentsViewsBeforeAndAfter) {
    objects.Add(MakeDefaultBlob());
    objects.Add(MakeDefaultBlob());
    auto* second = static_cast<LBlob*>(objects.At(1));
    // One view holds a field of the object that will be deleted, the other a field of the object
    // that stays.
    SelectionView inFirst(document, static_cast<LBlob*>(objects.At(0))->FieldAt(3));
    SelectionView inSecond(document, second->FieldAt(0));
    QBObjectViewDlg dialog(document, objects, nullptr);
    dialog.Create();
    Click(dialog, kDelete);
    EXPECT_EQ(inFirst.selected, nullptr);
    EXPECT_EQ(inSecond.selected, second->FieldAt(0));
    EXPECT_EQ(inFirst.destroyNotices, 1);
    EXPECT_EQ(inSecond.changeNotices, 1);
    Click(dialog, kShow);
    EXPECT_EQ(inSecond.changeNotices, 1) << "showing changes no positions";
}

TEST_F(ObjectListFixture, TwoListsActOnTheSameObjectsAndAStaleLineNamesNothing) {
    objects.Add(MakeDefaultBlob());
    objects.Add(MakeDefaultBlob());
    // Both dialogs work on one object list, but each has its own list box and its own selection.
    QBObjectViewDlg first(document, objects, nullptr);
    QBObjectViewDlg second(document, objects, nullptr);
    first.Create();
    second.Create();
    EXPECT_EQ(Lines(first), Lines(second));
    second.listBox->setCurrentRow(1);
    Click(first, kShow);
    EXPECT_EQ(objects.At(0)->IsShown(), 0);
    Click(first, kDelete);
    // After the first deletion the remaining line is selected again, so a second click without a
    // new selection deletes that one too.
    Click(first, kDelete);
    EXPECT_EQ(objects.Count(), 0);
    // second still lists two lines; its selected line no longer names an object.
    Click(second, kDelete);
    // Row 1 is out of range for the now empty object list, so the row has to be checked against
    // the objects and not against the list box.
    Click(second, kShow);
    EXPECT_EQ(objects.Count(), 0);
}

TEST_F(ObjectListFixture, ListBoxFollowsTheDialogsSize) {
    QBObjectViewDlg dialog(document, objects, nullptr);
    dialog.Create();
    const QPoint corner = dialog.listBox->pos();
    dialog.resize(300, 250);
    QCoreApplication::processEvents();
    // The list box leaves a fixed margin of 18 by 41 pixels whatever the dialog's size: 300 x 250
    // gives 282 x 209, and 400 x 320 gives 382 x 279. Its top left corner does not move.
    EXPECT_EQ(dialog.listBox->size(), QSize(300 - 18, 250 - 41));
    dialog.resize(400, 320);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.listBox->size(), QSize(400 - 18, 320 - 41));
    EXPECT_EQ(dialog.listBox->pos(), corner);
}

TEST_F(ObjectListFixture, TabsLineUpOnStopsOf32DialogUnits) {
    QBObjectViewDlg dialog(document, objects, nullptr);
    auto* delegate = qobject_cast<TabStopDelegate*>(dialog.listBox->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // Four horizontal dialog units make one base width, so 32 units are 32 / 4 = 8 base widths.
    EXPECT_EQ(delegate->TabStopPixels(), 8 * dialog.BaseUnits().width());
}

TEST_F(ObjectListFixture, LinesAreAsWideAsTheirTabsExpandedToTheStops) {
    QBObjectViewDlg dialog(document, objects, nullptr);
    auto* delegate = qobject_cast<TabStopDelegate*>(dialog.listBox->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // A tab at the start of a line reaches exactly to the first stop. The two lines share the X
    // and all padding, so their widths may differ by one stop and nothing else.
    dialog.listBox->addItem(QStringLiteral("\tX"));
    dialog.listBox->addItem(QStringLiteral("X"));
    QStyleOptionViewItem option;
    option.font = dialog.listBox->font();
    const int tabbed = delegate->sizeHint(option, dialog.listBox->model()->index(0, 0)).width();
    const int plain = delegate->sizeHint(option, dialog.listBox->model()->index(1, 0)).width();
    EXPECT_EQ(tabbed - plain, delegate->TabStopPixels());
}

TEST_F(ObjectListFixture, EnterPressesAFocusedButtonAndOtherwiseClosesTheList) {
    objects.Add(MakeDefaultBlob());
    objects.Add(MakeDefaultBlob());
    QBObjectViewDlg dialog(document, objects, nullptr);
    dialog.Create();
    dialog.Control(kDelete)->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the dialog and not to the button, so it is the dialog that has to find the
    // focused button and press it. The first Enter deletes one of the two objects and leaves the
    // list open.
    QCoreApplication::sendEvent(&dialog, &enter);
    EXPECT_EQ(objects.Count(), 1);
    EXPECT_TRUE(dialog.isVisible());
    dialog.listBox->setFocus();
    // A new event is made for the second press, because an event carries its accepted state with
    // it.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &again);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(objects.Count(), 1);
}

TEST_F(ObjectListFixture, AttrAndModifyAreShownUnavailable) {
    objects.Add(MakeDefaultBlob());
    QBObjectViewDlg dialog(document, objects, nullptr);
    dialog.Create();
    EXPECT_FALSE(dialog.Control(kAttr)->isEnabled());
    EXPECT_FALSE(dialog.Control(kModify)->isEnabled());
    EXPECT_TRUE(dialog.Control(kDelete)->isEnabled());
    // The signal is sent directly, without a mouse. With Modify unavailable a double click must
    // neither delete nor hide the object.
    emit dialog.listBox->itemDoubleClicked(dialog.listBox->item(0));
    EXPECT_EQ(objects.Count(), 1);
    EXPECT_EQ(objects.At(0)->IsShown(), 1);
}

TEST_F(ObjectListFixture, EscapeClosesTheList) {
    QBObjectViewDlg dialog(document, objects, nullptr);
    dialog.Create();
    ASSERT_TRUE(dialog.isVisible());
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
}
