// The work view on a screen of pixel ratio 2: the frame has the screen's own pixels, and
// the mouse picks and drags in the same pixels as the frame is drawn in.

#include "core/model/field.h"
#include "core/model/object_list.h"
#include "gui/modeldoc/qbm_document.h"
#include "gui/workview/qbqbm_work_view.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "workview_hidpi_tests";
    static char* argv[] = {name, nullptr};
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return *existing;
    }
    qputenv("QT_SCALE_FACTOR", "2");
    return *new QApplication(argc, argv);
}

struct PixelRatioTest : ::testing::Test {
    PixelRatioTest() {
        App();
        view = new QBQBMWorkView(document);
        view->resize(200, 150);
        view->show();
        QCoreApplication::processEvents();
        view->Render();
    }
    ~PixelRatioTest() override { delete view; }

    void Mouse(QEvent::Type type, QPointF at) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    }

    // The field under device pixel (x, y), picked directly through the scene.
    LField* FieldAtDevicePixel(float x, float y) {
        float line[6];
        G3dPointWindowToObject(view->logic.scene.graphicsContext, x, y, line);
        return view->logic.objects.PickField(line);
    }

    QBMDocument document;
    QBQBMWorkView* view;
};

TEST_F(PixelRatioTest, FrameHasTheScreensPixelsAndShowsAtTheWidgetsSize) {
    ASSERT_EQ(view->devicePixelRatioF(), 2.0);
    const QImage& frame = view->FrontImage();
    EXPECT_EQ(frame.size(), QSize(400, 300));
    EXPECT_EQ(frame.deviceIndependentSize().toSize(), QSize(200, 150));
    EXPECT_EQ(view->ClientWidth(), 400);
    EXPECT_EQ(view->ClientHeight(), 300);
}

TEST_F(PixelRatioTest, PressPicksTheFieldDrawnUnderThePointer) {
    view->SetTool(WorkViewScene::SelectTool);
    LField* expected = FieldAtDevicePixel(200.0f, 150.0f);
    ASSERT_NE(expected, nullptr) << "the default blob has a field under the centre";
    Mouse(QEvent::MouseButtonPress, QPointF(100, 75));
    EXPECT_EQ(view->logic.scene.selectedField, expected);
    Mouse(QEvent::MouseButtonRelease, QPointF(100, 75));
}

TEST_F(PixelRatioTest, DraggedFieldEndsUnderThePointer) {
    view->SetTool(WorkViewScene::SelectTool);
    Mouse(QEvent::MouseButtonPress, QPointF(100, 75));
    LField* field = view->logic.scene.selectedField;
    ASSERT_NE(field, nullptr);
    Mouse(QEvent::MouseMove, QPointF(130, 75));
    Mouse(QEvent::MouseButtonRelease, QPointF(130, 75));
    view->Render();
    // 30 widget pixels are 60 device pixels: the field is found there now, not at the
    // device pixel the same number of widget pixels would name.
    EXPECT_EQ(FieldAtDevicePixel(260.0f, 150.0f), field);
}

} // namespace
