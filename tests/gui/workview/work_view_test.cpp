/*
 * Runs the work view on a real document and judges it mostly by the pixels it draws: blue is the
 * model, white the marker, black the background. Most tests go through ShownView, which sets up
 * the application, a document and a visible view; they then change the scene or send mouse
 * positions to the tools, render, and count or measure colours in the front image. Scene changes
 * show only once a frame has been drawn, so the order is change, Render, read. The remaining tests
 * build a view without showing it, to check what construction does to the document.
 */
#include "core/model/blob.h"
#include "core/model/field.h"
#include "core/model/mesh.h"
#include "gui/modeldoc/qbm_document.h"
#include "gui/workview/qbqbm_work_view.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

namespace {

// QApplication keeps references to argc and argv for its whole life, so they are static here. The
// application is made at the first call and never deleted, since every widget needs it to exist.
QApplication& QtApp() {
    static int argc = 1;
    static char name[] = "workview_tests";
    static char* argv[] = {name, nullptr};
    // Another test of this program may have made it already: there is only one.
    static auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr
                           ? qobject_cast<QApplication*>(QCoreApplication::instance())
                           : new QApplication(argc, argv);
    return *app;
}

// Alpha is ignored here, while IsWhite compares the whole value and so also wants an opaque pixel.
bool IsBlack(QRgb pixel) {
    return qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
}
bool IsWhite(QRgb pixel) {
    return pixel == qRgb(255, 255, 255);
}
// The margin of 20 keeps greys and white out: (60, 60, 90) counts as blue, (60, 60, 80) does not.
// Shades that are neither black, white nor blue fall in no class, so the three counts need not add
// up to the frame's area.
bool IsBlue(QRgb pixel) {
    return qBlue(pixel) > qRed(pixel) + 20 && qBlue(pixel) > qGreen(pixel) + 20;
}

struct Counts {
    int black = 0, white = 0, blue = 0;
};

Counts Count(const QImage& image) {
    Counts counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Each test yields a bool, which adds 0 or 1.
            counts.black += IsBlack(pixel);
            counts.white += IsWhite(pixel);
            counts.blue += IsBlue(pixel);
        }
    }
    return counts;
}

struct ShownView {
    // The application must exist before the widget is built. Handling the pending events at the
    // end lets the show and the resize reach the view before a test starts.
    ShownView() {
        QtApp();
        view = new QBQBMWorkView(document);
        view->resize(240, 180);
        view->show();
        QCoreApplication::processEvents();
    }
    // Deleting in the destructor's body makes the view go before the document member, which it was
    // built on.
    ~ShownView() { delete view; }
    QBMDocument document;
    QBQBMWorkView* view;
};

} // namespace

TEST(WorkView, FirstFrameShowsTheBlueBlobOnBlackWithTheTrackingMarker) {
    ShownView v;
    v.view->Render();
    const QImage& frame = v.view->FrontImage();
    // Checked first, as the pixel positions and area limits below hold only for this size.
    ASSERT_EQ(frame.size(), QSize(240, 180));
    EXPECT_TRUE(IsBlue(frame.pixel(120, 90))) << "the blob covers the centre";
    EXPECT_TRUE(IsBlack(frame.pixel(2, 2))) << "black background";
    const Counts counts = Count(frame);
    // A tenth of the frame, 4320 pixels: a loose lower bound that does not depend on the exact
    // shape of the surface.
    EXPECT_GT(counts.blue, 240 * 180 / 10);
    EXPECT_GT(counts.white, 100) << "the marker box and axis lines";

    // With the Rotate tool and tracking on, the centre field is selected and marked.
    EXPECT_EQ(v.view->logic.scene.toolMode, WorkViewScene::RotateTool);
    ASSERT_NE(v.view->logic.scene.selectedField, nullptr);
    // Both lines are needed: with tracking left on, the next Render would select the centre field
    // again and draw its marker.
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
    // Destroys only the view. The document outlives it, which lets the next check see whether the
    // blob belongs to the document.
    first.reset();
    EXPECT_EQ(document.Objects().Count(), 1) << "the blob stays in the document";
    auto second = std::make_unique<QBQBMWorkView>(document);
    EXPECT_EQ(document.Objects().Count(), 1) << "a model that holds objects gets no default blob";
    EXPECT_TRUE(second->IsOK());
}

TEST(WorkView, ARefusedModelFileLeavesTheViewNotOK) {
    QtApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.qmd");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PebbleYardModel 1\nblob\nname Blob\nshown maybe\n");
    // Closing writes out the buffered text before the view reads the file.
    file.close();
    std::vector<QString> messages;
    // Installed before the view is built, because construction itself reads the file and reports
    // the refusal. The hook answers in place of a real box, which would wait for a user.
    platform::SetMessageBoxHook([&messages](const QString& text, const QString&, unsigned) {
        messages.push_back(text);
        return 1;
    });
    QBMDocument document;
    document.SetDocPath(path);
    auto view = std::make_unique<QBQBMWorkView>(document);
    // The hook holds a reference to the local vector, so it must be gone before this test returns.
    platform::SetMessageBoxHook({});
    EXPECT_FALSE(view->IsOK());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("line 4"))) << messages[0].toStdString();
}

namespace {

// The centre of the blue (model) pixels of a frame.
QPointF BlueCentre(const QImage& image) {
    double sx = 0.0;
    double sy = 0.0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (IsBlue(image.pixel(x, y))) {
                sx += x;
                sy += y;
                ++count;
            }
        }
    }
    // No pixel has negative coordinates, so (-1, -1) cannot be mistaken for a real centre.
    return count > 0 ? QPointF(sx / count, sy / count) : QPointF(-1, -1);
}

// Looks only at the four border lines of pixels. A model cut off by the window would shift its
// blue centre and spoil a comparison of positions. A frame without any blue also gives false, so a
// caller that needs the model to be visible has to check that separately.
bool TouchesTheEdge(const QImage& image) {
    for (int x = 0; x < image.width(); ++x) {
        if (IsBlue(image.pixel(x, 0)) || IsBlue(image.pixel(x, image.height() - 1))) {
            return true;
        }
    }
    for (int y = 0; y < image.height(); ++y) {
        if (IsBlue(image.pixel(0, y)) || IsBlue(image.pixel(image.width() - 1, y))) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(WorkView, TranslateDragMovesThePictureByThePointersDistance) {
    ShownView v;
    v.view->resize(400, 300);
    v.view->logic.scene.viewDistance = -20.0f; // small enough to stay inside the frame
    // The depth is held in two places, which the Sizer also changes together, so both are set.
    v.view->logic.scene.cameraPosition[2] = -20.0f;
    v.view->SetTool(WorkViewScene::TranslateTool);
    v.view->Render();
    const QPointF before = BlueCentre(v.view->FrontImage());
    ASSERT_FALSE(TouchesTheEdge(v.view->FrontImage()));
    v.view->tools.LeftPress(200, 150);
    v.view->tools.MouseMove(230, 140);
    v.view->tools.MouseMove(245, 120);
    v.view->tools.LeftRelease(245, 120);
    v.view->Render();
    ASSERT_FALSE(TouchesTheEdge(v.view->FrontImage()));
    const QPointF after = BlueCentre(v.view->FrontImage());
    // The points at the depth of the model's origin move exactly with the pointer; the
    // surface in front of them a little more, under the perspective.
    EXPECT_NEAR(after.x() - before.x(), 45.0, 2.0);
    EXPECT_NEAR(after.y() - before.y(), -30.0, 2.0);

    v.view->resize(400, 301); // a rebuild of the contexts keeps it where it is
    v.view->resize(400, 300);
    v.view->Render();
    const QPointF kept = BlueCentre(v.view->FrontImage());
    // Much tighter than the 2 pixels above: the same pose is drawn twice at the same size, so no
    // perspective effect enters.
    EXPECT_NEAR(kept.x(), after.x(), 0.01);
    EXPECT_NEAR(kept.y(), after.y(), 0.01);
    v.view->ResetView(); // Reset View puts it back, zoom and all
    EXPECT_EQ(v.view->logic.scene.viewDistance, -10.0f);
    // The reset went back to -10, but the first picture was taken at -20; the distance is set
    // again so that only the slide is compared.
    v.view->logic.scene.viewDistance = -20.0f;
    v.view->logic.scene.cameraPosition[2] = -20.0f;
    v.view->Render();
    const QPointF reset = BlueCentre(v.view->FrontImage());
    EXPECT_NEAR(reset.x(), before.x(), 0.01);
    EXPECT_NEAR(reset.y(), before.y(), 0.01);
}

TEST(WorkView, SizeAndMoveRequestARebuildAndPaintsAfterARenderOnlyBlit) {
    ShownView v;
    v.view->Render();
    EXPECT_EQ(v.view->logic.scene.rebuildContexts, 0);
    // Showing the view may already have rendered, so the count is taken as a starting value and
    // not assumed.
    const int rendered = v.view->RenderCount();
    // Unlike update(), repaint() paints before it returns, so the count can be read at once.
    v.view->repaint();
    EXPECT_EQ(v.view->RenderCount(), rendered + 1) << "a paint event renders once";
    v.view->Render();
    EXPECT_EQ(v.view->RenderCount(), rendered + 2) << "the synchronous blit renders nothing more";

    v.view->resize(200, 120);
    // A visible widget gets its resize event inside resize(), which is why the flag is up without
    // handling events first. The next Render uses the flag and clears it.
    EXPECT_EQ(v.view->logic.scene.rebuildContexts, 1);
    v.view->Render();
    EXPECT_EQ(v.view->FrontImage().size(), QSize(200, 120));
    EXPECT_EQ(v.view->logic.scene.rebuildContexts, 0);
    // The offset is not zero, as a move to the same place would send no event.
    v.view->move(v.view->pos() + QPoint(7, 3));
    EXPECT_EQ(v.view->logic.scene.rebuildContexts, 1);
}

TEST(WorkView, ZeroDistortionFieldStillDrawsAFiniteMarker) {
    ShownView v;
    v.view->Render();
    LField* field = v.view->logic.scene.selectedField;
    ASSERT_NE(field, nullptr);
    field->distortion[0] = 0.0f;
    // Without tracking, Render keeps the field changed above instead of choosing one again, and in
    // Select mode the marker is still drawn for the selection.
    v.view->logic.scene.autoFieldTracking = 0;
    v.view->logic.scene.toolMode = WorkViewScene::SelectTool;
    v.view->Render();
    const Counts counts = Count(v.view->FrontImage());
    // Over 100 white pixels mean the marker's lines were really drawn despite the zero distortion.
    EXPECT_GT(counts.white, 100);
    EXPECT_GT(counts.blue, 240 * 180 / 10) << "the model is still drawn";
}

TEST(WorkView, EmptyModelDrawsABlackFrame) {
    ShownView v;
    v.document.Objects().DestroyAt(0);
    // The earlier frame's tracking may have selected a field of the destroyed blob, and that
    // pointer would now dangle. The object was removed directly from the list, so nothing else in
    // this test clears it.
    v.view->logic.scene.selectedField = nullptr;
    v.view->Render();
    const Counts counts = Count(v.view->FrontImage());
    // All 43200 pixels, so neither a marker nor a remnant of the earlier frame is left.
    EXPECT_EQ(counts.black, 240 * 180);
    EXPECT_EQ(v.view->logic.scene.selectedField, nullptr);
}

namespace {

// The bounding box of the blue pixels: (left, top, right, bottom), or an empty rect.
QRect BlueBox(const QImage& image) {
    // A default QRect is empty, and united() with an empty one returns the other, so the first
    // blue pixel needs no special case.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (IsBlue(image.pixel(x, y))) {
                box = box.united(QRect(x, y, 1, 1));
            }
        }
    }
    return box;
}

} // namespace

TEST(WorkView, FrameAllBringsBackAModelTranslatedOffScreenKeepingItsTurn) {
    ShownView v;
    v.view->resize(400, 300);
    v.view->logic.scene.autoFieldTracking = 0;
    v.view->Render();
    const QRect start = BlueBox(v.view->FrontImage());
    // Turn it, then slide it right out of the window and zoom out.
    v.view->SetTool(WorkViewScene::RotateTool);
    v.view->tools.LeftPress(200, 150);
    v.view->tools.MouseMove(260, 120);
    v.view->tools.LeftRelease(260, 120);
    v.view->SetTool(WorkViewScene::TranslateTool);
    v.view->tools.LeftPress(200, 150);
    v.view->tools.MouseMove(700, 900);
    v.view->tools.LeftRelease(700, 900);
    v.view->Render();
    // Without this the test could pass with a FrameAll that does nothing.
    ASSERT_EQ(Count(v.view->FrontImage()).blue, 0) << "the model has left the window";
    float turned[16];
    G3dGetTransform(v.view->logic.scene.graphicsContext, turned);

    v.view->FrameAll();
    const QImage& framed = v.view->FrontImage();
    const QRect box = BlueBox(framed);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_FALSE(TouchesTheEdge(framed)) << "every shown object fits";
    EXPECT_NEAR(box.center().x(), 200, 25);
    EXPECT_NEAR(box.center().y(), 150, 25);
    // It fills much of the window, as it did at the start.
    EXPECT_GT(std::max(box.height() / 300.0, box.width() / 400.0), 0.6);
    EXPECT_GT(box.height(), start.height() / 2);
    float framedTransform[16];
    G3dGetTransform(v.view->logic.scene.graphicsContext, framedTransform);
    // These nine elements are the 3 by 3 part of the matrix, which a slide does not touch. A scale
    // would change them too, so this model has to be fitted by the slide and the camera distance
    // alone.
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) {
        EXPECT_NEAR(framedTransform[i], turned[i], 1e-6f) << "the turn stays, element " << i;
    }
    EXPECT_LE(v.view->logic.scene.viewDistance, -10.0f);
    EXPECT_GE(v.view->logic.scene.viewDistance, -50.0f);
}

TEST(WorkView, FrameAllFitsAModelTooLargeForTheFarthestCameraAndSkipsHiddenOnes) {
    ShownView v;
    v.view->resize(300, 300);
    LObjectList& objects = v.document.Objects();
    // A mesh of two triangles 60 units apart, beside the default blob.
    auto triangles = std::make_shared<MeshTriangles>();
    // Each triangle both ways round, so that one of them faces the camera.
    for (float x : {-30.0f, 30.0f}) {
        // The sign of turn swaps the first two corners, which reverses the winding, and the normal
        // flips along with it.
        for (float turn : {-1.0f, 1.0f}) {
            // Zeroed, so the normals' x and y stay 0 when only z is set below.
            LTriangle t{};
            const float corners[3][3] = {{x - 3 * turn, -3, 0}, {x + 3 * turn, -3, 0}, {x, 3, 0}};
            for (int c = 0; c < 3; ++c) {
                for (int i = 0; i < 3; ++i) {
                    t.positions[c][i] = corners[c][i];
                }
                t.normals[c][2] = -turn;
            }
            triangles->push_back(t);
        }
    }
    objects.Add(std::make_unique<LMesh>(triangles, "row.off"));
    v.view->logic.RetessellateTimed();
    v.view->logic.scene.autoFieldTracking = 0;
    v.view->FrameAll();
    // The two triangles reach from -33 to 33, too wide even for the farthest camera; the distance
    // stops at its limit and a scale does the rest.
    EXPECT_EQ(v.view->logic.scene.viewDistance, -50.0f) << "the Sizer's farthest distance";
    const QImage& framed = v.view->FrontImage();
    EXPECT_FALSE(TouchesTheEdge(framed));
    const QRect wide = BlueBox(framed);
    // At least 225 of the 300 columns, while the height must stay below 75 rows.
    EXPECT_GT(wide.width(), 300 * 3 / 4) << "the whole row spans the window";
    EXPECT_LT(wide.height(), 300 / 4) << "scaled down, the blob is small";

    // Hidden, the far blob is left out: the default blob alone fills the window.
    objects.At(1)->ToggleShown();
    v.view->FrameAll();
    const QRect alone = BlueBox(v.view->FrontImage());
    EXPECT_FALSE(TouchesTheEdge(v.view->FrontImage()));
    EXPECT_GT(alone.height(), 300 / 2) << "the scale is gone again";
    EXPECT_EQ(v.view->logic.scene.viewDistance, -10.0f) << "no closer than the Sizer's nearest";

    // With nothing shown, Frame All changes nothing.
    objects.At(0)->ToggleShown();
    // Taken after hiding the last object and before the call, so any difference comes from that
    // FrameAll.
    float before[16];
    G3dGetTransform(v.view->logic.scene.graphicsContext, before);
    v.view->FrameAll();
    float after[16];
    G3dGetTransform(v.view->logic.scene.graphicsContext, after);
    // Copied into vectors to compare all 16 elements exactly in one check; no tolerance, as
    // nothing may be recomputed.
    EXPECT_EQ(std::vector<float>(before, before + 16), std::vector<float>(after, after + 16));
}
