/*
 * Shows real work views on a document and judges what they draw by the colours of single pixels
 * and by counts over the whole frame. ShownView makes sure the application exists, builds the
 * view, whose construction adds a default blob to the document, and shows it at 240 by 180. A test
 * then changes logic.scene or the document, calls Render and reads FrontImage, since a change is
 * only looked for in a frame rendered after it. Other tests follow the rebuild flag and the render
 * count instead.
 */
#include "model/blob.h"
#include "model/document/qbm_document.h"
#include "model/field.h"
#include "workview/qbqbm_work_view.h"

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Made on the first call and kept until the process ends, as Qt allows one application object at a
// time. The arguments are static because QApplication goes on referring to them.
QApplication& QtApp() {
    static int argc = 1;
    static char name[] = "workview_tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

bool IsBlack(QRgb pixel) {
    return qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
}
// Alpha counts here, since qRgb gives an opaque colour, whereas the test for black looks only at
// the three colours.
bool IsWhite(QRgb pixel) {
    return pixel == qRgb(255, 255, 255);
}
bool IsBlue(QRgb pixel) {
    return qBlue(pixel) > qRed(pixel) + 20 && qBlue(pixel) > qGreen(pixel) + 20;
}

struct Counts {
    int black = 0, white = 0, blue = 0;
};

// Pixels of other colours go into none of the counts, so the three need not add up to the whole
// frame.
Counts Count(const QImage& image) {
    Counts counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            counts.black += IsBlack(pixel);
            counts.white += IsWhite(pixel);
            counts.blue += IsBlue(pixel);
        }
    }
    return counts;
}

struct ShownView {
    ShownView() {
        // A widget cannot be built before the application object exists.
        QtApp();
        view = new QBQBMWorkView(document);
        view->resize(240, 180);
        view->show();
        // Lets the events caused by showing the view be handled before a test looks at it.
        QCoreApplication::processEvents();
    }
    // The view is deleted before the members are destroyed, so the document it was given outlives
    // it.
    ~ShownView() { delete view; }
    QBMDocument document;
    QBQBMWorkView* view;
};

} // namespace

TEST(WorkView, FirstFrameShowsTheBlueBlobOnBlackWithTheTrackingMarker) {
    ShownView v;
    v.view->Render();
    const QImage& frame = v.view->FrontImage();
    ASSERT_EQ(frame.size(), QSize(240, 180));
    EXPECT_TRUE(IsBlue(frame.pixel(120, 90))) << "the blob covers the centre";
    EXPECT_TRUE(IsBlack(frame.pixel(2, 2))) << "black background";
    const Counts counts = Count(frame);
    // A tenth of the frame: more than 4320 of its 43200 pixels.
    EXPECT_GT(counts.blue, 240 * 180 / 10);
    EXPECT_GT(counts.white, 100) << "the marker box and axis lines";

    // With the Rotate tool and tracking on, the centre field is selected and marked.
    EXPECT_EQ(v.view->logic.scene.toolMode, WorkViewScene::RotateTool);
    ASSERT_NE(v.view->logic.scene.selectedField, nullptr);
    // Tracking goes off together with the selection, because the first frame had a field selected
    // without anyone picking one.
    v.view->logic.scene.autoFieldTracking = 0;
    v.view->logic.scene.selectedField = nullptr;
    v.view->Render();
    EXPECT_EQ(Count(v.view->FrontImage()).white, 0) << "no marker without tracking";
}

TEST(WorkView, ConstructionAddsTheDefaultBlobAndTimesItsTessellation) {
    QtApp();
    QBMDocument document;
    auto first = std::make_unique<QBQBMWorkView>(document);
    ASSERT_EQ(document.Objects().Count(), 1);
    auto* blob = dynamic_cast<LBlob*>(document.Objects().At(0));
    ASSERT_NE(blob, nullptr);
    EXPECT_GT(blob->triangles->Count(), 0);
    EXPECT_GE(first->logic.lastTessellationSeconds, 0.0f);
    EXPECT_LT(first->logic.lastTessellationSeconds, 0.5f)
        << "the default blob tessellates fast enough to drag live";
    EXPECT_STREQ(first->GetViewName(), "1 - QBMWorkView");
    EXPECT_EQ(first->logic.ToolCursor(), 24002);
    EXPECT_EQ(first->cursor().shape(), Qt::BitmapCursor);
    auto second = std::make_unique<QBQBMWorkView>(document);
    EXPECT_EQ(document.Objects().Count(), 2) << "each work view adds its own blob";
    second.reset();
    EXPECT_EQ(document.Objects().Count(), 2) << "the blobs stay in the document";
}

TEST(WorkView, SizeAndMoveRequestARebuildAndPaintsAfterARenderOnlyBlit) {
    ShownView v;
    v.view->Render();
    EXPECT_EQ(v.view->logic.scene.rebuildContexts, 0);
    // Showing the view may already have rendered, so the checks count from here and not from zero.
    const int rendered = v.view->RenderCount();
    v.view->repaint();
    EXPECT_EQ(v.view->RenderCount(), rendered + 1) << "a paint event renders once";
    v.view->Render();
    EXPECT_EQ(v.view->RenderCount(), rendered + 2) << "the synchronous blit renders nothing more";

    v.view->resize(200, 120);
    // Resizing only raises the flag; the next Render does the rebuild and clears it.
    EXPECT_EQ(v.view->logic.scene.rebuildContexts, 1);
    v.view->Render();
    EXPECT_EQ(v.view->FrontImage().size(), QSize(200, 120));
    EXPECT_EQ(v.view->logic.scene.rebuildContexts, 0);
    v.view->move(v.view->pos() + QPoint(7, 3));
    EXPECT_EQ(v.view->logic.scene.rebuildContexts, 1);
}

TEST(WorkView, ZeroDistortionFieldStillDrawsAFiniteMarker) {
    ShownView v;
    v.view->Render();
    // The field is the one selected while tracking was on, so Render must come before this line.
    LField* field = v.view->logic.scene.selectedField;
    ASSERT_NE(field, nullptr);
    field->distortion[0] = 0.0f;
    v.view->logic.scene.autoFieldTracking = 0;
    v.view->logic.scene.toolMode = WorkViewScene::SelectTool;
    v.view->Render();
    const Counts counts = Count(v.view->FrontImage());
    EXPECT_GT(counts.white, 100);
    EXPECT_GT(counts.blue, 240 * 180 / 10) << "the model is still drawn";
}

TEST(WorkView, EmptyModelDrawsABlackFrame) {
    ShownView v;
    v.document.Objects().DestroyAt(0);
    // Destroying the blob ends its fields too, so a selection pointing at one of them has to be
    // cleared before the next Render.
    v.view->logic.scene.selectedField = nullptr;
    v.view->Render();
    const Counts counts = Count(v.view->FrontImage());
    EXPECT_EQ(counts.black, 240 * 180);
    EXPECT_EQ(v.view->logic.scene.selectedField, nullptr);
}
