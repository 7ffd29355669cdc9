/*
 * Draws text, images and rectangles through a QPainter in logical units. The mapping setters
 * change the mode, origins or extents and then rebuild the painter's world transform, so drawing
 * calls pass logical coordinates straight on. Point conversions use the same mapping but stop at
 * device pixels. Text is measured with the selected font, held at a pixel size, so widths are in
 * logical units too.
 */
#include "platform/dc.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace platform {

namespace {

int ScreenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
}

// Several stops must be in ascending order, since the first one beyond the offset is taken; past
// the last, or with no stops, the default step applies. With origin 0 and a step of 40, x = 25
// gives 40 and x = 40 gives 80.
int NextTabStop(int x, int tabOrigin, std::span<const int> tabStops, int defaultStep) {
    const int offset = x - tabOrigin;
    if (tabStops.size() > 1) {
        for (const int stop : tabStops) {
            if (stop > offset) {
                return tabOrigin + stop;
            }
        }
    }
    const int step = tabStops.size() == 1 && tabStops[0] > 0 ? tabStops[0] : defaultStep;
    if (step <= 0) {
        return x;
    }
    return tabOrigin + (offset / step + 1) * step;
}

} // namespace

// The painter must outlive this object. Its state is saved here and restored by the destructor; in
// between, ApplyTransform replaces whatever world transform it came with.
Dc::Dc(QPainter& painter, QSize deviceSize, QSize logPixels, QTransform deviceToPainter)
    : painter_(painter), deviceSize_(deviceSize), logPixels_(logPixels),
      deviceToPainter_(deviceToPainter), fontDpi_(ScreenDpi()) {
    font_ = QFont(QStringLiteral("Arial"));
    font_.setPixelSize(12);
    painter_.save();
    painter_.setFont(font_);
    ApplyTransform();
}

Dc::~Dc() {
    painter_.restore();
}

int Dc::SetMapMode(int mode) {
    const int old = mapMode_;
    mapMode_ = mode;
    ApplyTransform();
    return old;
}

QSize Dc::SetWindowExt(QSize extent) {
    const QSize old = windowExt_;
    // A zero extent leaves the old one in place: the window extent is a divisor in
    // LogicalToDevice, and a zero scale could not be inverted in DPtoLP.
    if (extent.width() != 0 && extent.height() != 0) {
        windowExt_ = extent;
    }
    ApplyTransform();
    return old;
}

QSize Dc::SetViewportExt(QSize extent) {
    const QSize old = viewportExt_;
    if (extent.width() != 0 && extent.height() != 0) {
        viewportExt_ = extent;
    }
    ApplyTransform();
    return old;
}

QPoint Dc::SetWindowOrg(QPoint origin) {
    const QPoint old = windowOrg_;
    windowOrg_ = origin;
    ApplyTransform();
    return old;
}

QPoint Dc::SetViewportOrg(QPoint origin) {
    const QPoint old = viewportOrg_;
    viewportOrg_ = origin;
    ApplyTransform();
    return old;
}

QTransform Dc::LogicalToDevice() const {
    // Extents only count in the scalable modes; text mode is one unit per device pixel.
    double sx = 1.0;
    double sy = 1.0;
    if (mapMode_ == kMmAnisotropic || mapMode_ == kMmIsotropic) {
        sx = double(viewportExt_.width()) / windowExt_.width();
        sy = double(viewportExt_.height()) / windowExt_.height();
        // Isotropic mode takes the smaller scale for both axes but keeps each sign, so a flipped
        // axis stays flipped: scales of 2 and -3 become 2 and -2.
        if (mapMode_ == kMmIsotropic) {
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
    }
    // device = (logical - windowOrg) * scale + viewportOrg
    return QTransform(sx, 0, 0, sy, viewportOrg_.x() - windowOrg_.x() * sx,
                      viewportOrg_.y() - windowOrg_.y() * sy);
}

void Dc::ApplyTransform() {
    painter_.setWorldTransform(LogicalToDevice() * deviceToPainter_);
}

QPoint Dc::LPtoDP(QPoint p) const {
    return LogicalToDevice().map(QPointF(p)).toPoint();
}

QPoint Dc::DPtoLP(QPoint p) const {
    return LogicalToDevice().inverted().map(QPointF(p)).toPoint();
}

QRect Dc::LPtoDP(const QRect& r) const {
    const QPoint a = LPtoDP(r.topLeft());
    // QRect's right() is left + width - 1, so the far corner is computed by hand. At scale 2 a
    // width of 10 gives 20, where right() would give 18.
    const QPoint b = LPtoDP(QPoint(r.left() + r.width(), r.top() + r.height()));
    return QRect(a, QSize(b.x() - a.x(), b.y() - a.y()));
}

QRect Dc::DPtoLP(const QRect& r) const {
    const QPoint a = DPtoLP(r.topLeft());
    const QPoint b = DPtoLP(QPoint(r.left() + r.width(), r.top() + r.height()));
    return QRect(a, QSize(b.x() - a.x(), b.y() - a.y()));
}

QFont Dc::DeviceFont(const QFont& font) const {
    QFont result = font;
    // A font set in points reports a pixel size of -1. At 96 dpi, 12 points become 16 pixels.
    if (font.pixelSize() <= 0) {
        result.setPixelSize(std::max(1, qRound(font.pointSizeF() * fontDpi_ / 72.0)));
    }
    return result;
}

QFont Dc::SelectFont(const QFont& font) {
    const QFont old = font_;
    font_ = DeviceFont(font);
    painter_.setFont(font_);
    // Already in pixels, so selecting it again later restores it unchanged even if the font dpi
    // differs by then.
    return old;
}

bool Dc::GetTextMetrics(TextMetrics& metrics) const {
    const QFontMetricsF fm(font_);
    if (fm.height() <= 0) {
        return false;
    }
    metrics.ascent = qRound(fm.ascent());
    metrics.descent = qRound(fm.descent());
    metrics.height = metrics.ascent + metrics.descent;
    metrics.internalLeading = std::max(0, metrics.height - font_.pixelSize());
    metrics.externalLeading = std::max(0, qRound(fm.leading()));
    metrics.aveCharWidth = qRound(fm.averageCharWidth());
    metrics.maxCharWidth = qRound(fm.maxWidth());
    return true;
}

int Dc::TextWidth(const QString& text) const {
    return qRound(QFontMetricsF(font_).horizontalAdvance(text));
}

void Dc::TextOut(int x, int y, const QString& text) {
    const QFontMetricsF fm(font_);
    painter_.drawText(QPointF(x, y + fm.ascent()), text);
}

QSize Dc::TabbedTextOut(int x, int y, const QString& text, std::span<const int> tabStops,
                        int tabOrigin) {
    TextMetrics metrics;
    GetTextMetrics(metrics);
    const int defaultStep = 8 * metrics.aveCharWidth;
    int pen = x;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype tab = text.indexOf(QLatin1Char('\t'), start);
        const QString piece = text.mid(start, tab < 0 ? -1 : tab - start);
        if (!piece.isEmpty()) {
            TextOut(pen, y, piece);
            pen += TextWidth(piece);
        }
        if (tab < 0) {
            break;
        }
        // With one stop entry of 40 and origin 0, a first piece 25 wide puts the next one at 40;
        // the returned width counts the gap.
        pen = NextTabStop(pen, tabOrigin, tabStops, defaultStep);
        start = tab + 1;
    }
    return QSize(pen - x, metrics.height);
}

QSize Dc::DevicePixelsOf(const QRect& logical) const {
    // The world transform already includes deviceToPainter. A width of 100 at scale 1.5 on a
    // device with pixel ratio 2 gives 300.
    const QRectF painted = painter_.worldTransform().mapRect(QRectF(logical));
    const QPaintDevice* device = painter_.device();
    const double ratio = device != nullptr ? device->devicePixelRatioF() : 1.0;
    return QSize(static_cast<int>(std::lround(painted.width() * ratio)),
                 static_cast<int>(std::lround(painted.height() * ratio)));
}

void Dc::StretchImage(const QRect& dest, const QImage& image) {
    if (image.isNull() || dest.isEmpty()) {
        return;
    }
    // Saved so that both render hints end with this call.
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Qt's PDF engine stores a colour image as JPEG unless told otherwise; a printed
    // picture or frame goes into the file as it is (Flate), pixel for pixel.
    painter_.setRenderHint(QPainter::LosslessImageRendering, true);
    painter_.drawImage(dest, image);
    painter_.restore();
}

void Dc::FillRect(const QRect& rect, const QColor& colour) {
    painter_.fillRect(rect, colour);
}

} // namespace platform
