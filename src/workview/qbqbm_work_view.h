#pragma once
// The 3D work view of a model document: a thin widget around WorkViewLogic. It receives
// the finished frames (R3dPresenter) and blits the last one in its paint event.

#include "platform/view.h"
#include "workview/work_view_logic.h"

#include <QImage>

class QBMDocument;

class QBQBMWorkView : public platform::WindowView, public R3dPresenter {
    Q_OBJECT
public:
    QBQBMWorkView(QBMDocument& document, QWidget* parent = nullptr);
    ~QBQBMWorkView() override;

    const char* GetViewName() const override { return "1 - QBMWorkView"; }

    // Draws one frame now and shows it at once (a synchronous repaint that only blits).
    void Render();
    void RetessellateTimed() { logic.RetessellateTimed(); }
    // Makes tool current, with its cursor.
    void SetTool(int tool);

    // R3dPresenter: keeps the frame as the front image.
    void Present(const std::uint32_t* pixels, int width, int height, int strideBytes) override;

    const QImage& FrontImage() const { return frontImage_; }
    // Number of frames rendered, for tests of when the view draws.
    int RenderCount() const { return renderCount_; }

    WorkViewLogic logic;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void RenderFrame();
    ScreenOrigin Origin() const;

    QImage frontImage_;
    bool blitOnly_ = false;
    int renderCount_ = 0;
};
