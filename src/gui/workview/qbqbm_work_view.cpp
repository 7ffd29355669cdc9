/*
 * Draws the model in the screen's device pixels, keeps the finished frame as an image and paints
 * that image into the widget. Render and paintEvent both go through RenderFrame, which hands size
 * and screen position to the logic; the frame comes back through Present into frontImage_, and
 * paintEvent blits it. The flag blitOnly_ links the two routes, so that a frame drawn by Render is
 * not drawn again by the repaint it triggers. Resizes and moves only request a rebuild, which
 * takes effect with the next frame.
 */
#include "gui/workview/qbqbm_work_view.h"

#include "core/scene/view_picture.h"
#include "gui/modeldoc/qbm_document.h"
#include "platform/resource_loader.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The document's objects, read from its model file first (once per document), so that
// the view adds its default blob only to a model that holds nothing.
LObjectList& ReadObjects(QBMDocument& document) {
    document.LoadModel();
    return document.Objects();
}

} // namespace

// ReadObjects runs inside the initialiser list because logic takes the object list when it is
// constructed, so the model file has to be read by then. A refused file does not stop
// construction; IsOK reports it afterwards.
QBQBMWorkView::QBQBMWorkView(QBMDocument& document, QWidget* parent)
    : platform::WindowView(document, parent), logic(ReadObjects(document), this) {
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // Every paint covers the whole client area with the frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(platform::LoadCursor(logic.ToolCursor()));
    setMinimumSize(1, 1);
    // Moves arrive with the button up too: a drag goes on until the view sees a release.
    setMouseTracking(true);
    RegisterToolCommands();
    RegisterModellerCommands();
}

QBQBMWorkView::~QBQBMWorkView() = default;

QBMDocument& QBQBMWorkView::Model() const {
    return static_cast<QBMDocument&>(GetDocument());
}

bool QBQBMWorkView::IsOK() const {
    return Model().ModelLoaded();
}

QString QBQBMWorkView::Caption() const {
    QString caption = platform::WindowView::Caption();
    if (GetDocument().IsDirty()) {
        caption += QLatin1String(" *");
    }
    return caption;
}

void QBQBMWorkView::SetTool(int tool) {
    tools.SetTool(tool);
}

ScreenOrigin QBQBMWorkView::Origin() const {
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    return ScreenOrigin{origin.x(), origin.y()};
}

// Rounds to whole device pixels: 801 x 600 at a ratio of 1.25 is 1001.25 x 750 and gives 1001 x
// 750.
QSize QBQBMWorkView::DeviceSize() const {
    const qreal ratio = devicePixelRatioF();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

// Scales before rounding, which keeps the fraction of a high-density position: 10.4 at a ratio of
// 1.5 is 15.6 and gives 16, where rounding first would give 15.
QPoint QBQBMWorkView::DevicePixel(QPointF position) const {
    return (position * devicePixelRatioF()).toPoint();
}

void QBQBMWorkView::RenderFrame() {
    ++renderCount_;
    const QSize device = DeviceSize();
    // A new pixel ratio (the window moved to another screen, or the screen's scale
    // changed) resizes the frame without a resize of the widget.
    if (device != QSize(logic.scene.width, logic.scene.height)) {
        logic.RequestRebuild();
    }
    logic.Render(device.width(), device.height(), Origin());
}

void QBQBMWorkView::Render() {
    RenderFrame();
    // A hidden view still gets its new front image above; only the repaint is left out.
    if (isVisible()) {
        blitOnly_ = true;
        repaint();
        blitOnly_ = false;
    }
}

// Copies the frame row by row, so the caller's buffer is not needed after the call. strideBytes
// may be larger than a row's width * 4 bytes. A null or empty frame clears the front image, and
// paintEvent then shows plain black.
void QBQBMWorkView::Present(const std::uint32_t* pixels, int width, int height, int strideBytes) {
    if (pixels == nullptr || width <= 0 || height <= 0) {
        frontImage_ = QImage();
        return;
    }
    if (frontImage_.width() != width || frontImage_.height() != height) {
        frontImage_ = QImage(width, height, QImage::Format_RGB32);
    }
    // With the ratio set, drawImage maps image pixels one to one onto screen pixels: 1500 pixels
    // at a ratio of 1.5 cover 1000 widget units.
    frontImage_.setDevicePixelRatio(devicePixelRatioF());
    const auto* source = reinterpret_cast<const unsigned char*>(pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(frontImage_.scanLine(y), source + static_cast<std::size_t>(y) * strideBytes,
                    rowBytes);
    }
}

void QBQBMWorkView::paintEvent(QPaintEvent*) {
    // A disabled view repaints its last frame without rendering a new one.
    if (!blitOnly_ && isEnabled()) {
        RenderFrame();
    }
    QPainter painter(this);
    // Qt does not clear an opaque widget, so whatever a frame of another size leaves uncovered
    // must be filled here.
    if (frontImage_.size() != DeviceSize()) {
        painter.fillRect(rect(), Qt::black);
    }
    if (!frontImage_.isNull()) {
        painter.drawImage(0, 0, frontImage_);
    }
}

void QBQBMWorkView::resizeEvent(QResizeEvent* event) {
    platform::WindowView::resizeEvent(event);
    logic.RequestRebuild();
    update();
}

// The frame depends on the view's screen position (Origin), so a move makes the old one stale even
// at the same size.
void QBQBMWorkView::moveEvent(QMoveEvent* event) {
    platform::WindowView::moveEvent(event);
    logic.RequestRebuild();
}

QImage QBQBMWorkView::PictureForPage(QSize size) const {
    if (frontImage_.isNull() || size.isEmpty()) {
        return frontImage_;
    }
    // Within the drawing limits, in the page area's shape.
    double shrink = std::min(
        {1.0, double(kMaxPictureSide) / size.width(), double(kMaxPictureSide) / size.height()});
    // The pixel count falls with the square of shrink, hence the square root: a picture with four
    // times too many pixels has each side halved. Truncating the sides afterwards keeps them
    // within both limits.
    const double pixels = double(size.width()) * size.height() * shrink * shrink;
    if (pixels > double(kMaxPicturePixels)) {
        shrink *= std::sqrt(double(kMaxPicturePixels) / pixels);
    }
    const int width = std::max(1, static_cast<int>(size.width() * shrink));
    const int height = std::max(1, static_cast<int>(size.height() * shrink));
    const int lineWidth =
        std::max(1, static_cast<int>(std::lround(double(width) / frontImage_.width())));
    std::vector<std::uint32_t> picture;
    if (!DrawViewPicture(logic.scene, width, height, lineWidth, picture)) {
        return frontImage_;
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return frontImage_;
    }
    for (int y = 0; y < height; ++y) {
        std::memcpy(image.scanLine(y), picture.data() + static_cast<std::size_t>(y) * width,
                    static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    }
    return image;
}
