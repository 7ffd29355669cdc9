// The object list view: a view whose window is the object list dialog.

#include "platform/qt_app.h"

#include "core/model/blob.h"
#include "gui/dialogs/qb_object_view_dlg.h"
#include "gui/modeldoc/qb_view.h"
#include "gui/modeldoc/qbm_document.h"

#include <QListWidget>
#include <QPointer>

#include <gtest/gtest.h>

// Checks that a view made on a document registers with it and lists the document's blobs. Each
// test creates its views with new and ends them by deleting the window, which takes the view
// along, so the local document outlives its views. Both dialogs read one shared object list, so a
// delete made through one of them has to reach the other before that other acts on a row.
TEST(QBView, IsNamedAndHasTheObjectListAsItsWindow) {
    QtApp();
    QBMDocument document;
    auto* view = new QBView(document);
    EXPECT_STREQ(view->GetViewName(), "QBView View");
    EXPECT_EQ(view->GetWindow(), &view->Dialog());
    EXPECT_EQ(platform::View::FromWindow(view->GetWindow()), view);
    EXPECT_EQ(view->Dialog().Template()->id, 6);
    EXPECT_EQ(view->Dialog().parentWidget(), nullptr);
    ASSERT_EQ(document.Views().size(), 1u);
    delete view->GetWindow(); // the view goes with its window
    EXPECT_TRUE(document.Views().empty());
}

TEST(QBView, EmptyDocumentShowsAnEmptyList) {
    QtApp();
    QBMDocument document;
    auto* view = new QBView(document);
    view->Dialog().show();
    EXPECT_EQ(view->Dialog().listBox->count(), 0);
    delete view->GetWindow();
}

TEST(QBView, TwoViewsListTheSameObjectsAndADeleteRefreshesBoth) {
    QtApp();
    QBMDocument document;
    document.Objects().Add(MakeDefaultBlob());
    document.Objects().Add(std::make_unique<LBlob>(6.0f));
    auto* first = new QBView(document);
    auto* second = new QBView(document);
    first->Dialog().show();
    second->Dialog().show();
    QListWidget& firstList = *first->Dialog().listBox;
    QListWidget& secondList = *second->Dialog().listBox;
    ASSERT_EQ(secondList.count(), 2);
    EXPECT_TRUE(secondList.item(0)->text().startsWith(QStringLiteral("Blob\t5(F)")));
    EXPECT_TRUE(secondList.item(1)->text().startsWith(QStringLiteral("Blob\t0(F)")));

    // The test selects no row, yet the blob listed as 5(F) goes and 0(F) stays: the delete works
    // on the first row.
    first->Dialog().DeleteSelected();
    ASSERT_EQ(document.Objects().Count(), 1);
    // Without the refresh, line 1 of the second list would name nothing and line 0
    // the wrong blob.
    ASSERT_EQ(secondList.count(), 1);
    EXPECT_TRUE(secondList.item(0)->text().startsWith(QStringLiteral("Blob\t0(F)")));
    // The toggle must find the surviving blob, now At(0), through the refreshed row.
    second->Dialog().ToggleSelectedShown();
    EXPECT_EQ(document.Objects().At(0)->IsShown(), 0);
    EXPECT_EQ(firstList.count(), 1);
    delete first->GetWindow();
    delete second->GetWindow();
}
