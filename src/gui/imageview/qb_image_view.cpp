#include "gui/imageview/qb_image_view.h"

#include "gui/imageview/image_display.h"
#include "gui/imageview/zoom_steps.h"
#include "platform/command_ids.h"
#include "platform/document.h"
#include "platform/file_dialog.h"
#include "platform/mdi_child.h"
#include "platform/message_box.h"
#include "platform/resource_loader.h"
#include "resources/resource_ids.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFileInfo>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kStrUnableWrite = 32553; // "%s": the file
constexpr int kStrUnableRead = 32552;  // "%s": the file
constexpr const char* kCaption = "ImageView";
// One notch of a mouse wheel; finer wheels add up to it.
constexpr int kWheelStep = 120;

// The name Save As proposes: the picture's own, as a BMP file ("photo.gif" gives
// "photo.bmp", "PHOTO.GIF" gives "PHOTO.BMP"); the bare pattern for a picture without one.
QString ProposedName(const QString& title) {
    const QFileInfo name(title);
    if (name.completeBaseName().isEmpty()) {
        return QStringLiteral("*.BMP");
    }
    const QString suffix = name.suffix();
    const bool upper = !suffix.isEmpty() && suffix == suffix.toUpper();
    return name.completeBaseName() + (upper ? QStringLiteral(".BMP") : QStringLiteral(".bmp"));
}

// The Save As dialog: BMP (as the picture's own depth) or PNG, asking before an existing
// file is replaced.
platform::FileDialogRequest SaveAsRequest(QWidget* parent, const QString& title) {
    constexpr unsigned kOptions =
        platform::kFdOverwritePrompt | platform::kFdHideReadOnly | platform::kFdPathMustExist;
    platform::FileDialogRequest request;
    request.save = true;
    request.parent = parent;
    request.fileName = ProposedName(title);
    request.memoryKey = QStringLiteral("SaveImage");
    request.filters.push_back(
        {platform::LoadString(res::kStrSaveAsBmp), QStringLiteral("*.BMP"), kOptions, QString()});
    request.filters.push_back({platform::LoadString(res::kStrSaveAsPng), QStringLiteral("*.PNG"),
                               kOptions, QStringLiteral("PNG")});
    return request;
}

// A name ending in .png is written as PNG, one ending in .bmp as BMP; any other name takes
// the format of the filter chosen.
bool WantsPng(const platform::FileDialogAnswer& answer) {
    const QString suffix = QFileInfo(answer.path).suffix().toUpper();
    if (suffix == QLatin1String("PNG") || suffix == QLatin1String("BMP")) {
        return suffix == QLatin1String("PNG");
    }
    return answer.filterIndex == 1;
}

QString ZoomPercent(double zoom) {
    const double percent = zoom * 100;
    const bool whole = std::abs(percent - std::round(percent)) < 0.05;
    return QString::number(percent, 'f', whole ? 0 : 1);
}

} // namespace

// The scrolling area over the picture: paints the viewport through the view and turns
// Ctrl with the wheel into zoom steps about the pointer.
class PictureScroller : public QAbstractScrollArea {
public:
    explicit PictureScroller(QBImageView& view) : QAbstractScrollArea(&view), view_(view) {
        setFrameStyle(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter dc(viewport());
        view_.PaintViewport(dc, event->rect());
    }
    void resizeEvent(QResizeEvent* event) override {
        QAbstractScrollArea::resizeEvent(event);
        view_.ViewportResized();
    }
    void scrollContentsBy(int, int) override { viewport()->update(); }
    void wheelEvent(QWheelEvent* event) override {
        if ((event->modifiers() & Qt::ControlModifier) == 0) {
            wheelTurn_ = 0;
            if ((event->modifiers() & Qt::ShiftModifier) != 0 && event->angleDelta().x() == 0) {
                // Shift turns the wheel's rolling into scrolling across, as elsewhere.
                QScrollBar* across = horizontalScrollBar();
                const int lines = QApplication::wheelScrollLines();
                across->setValue(across->value() - event->angleDelta().y() * lines *
                                                       across->singleStep() / kWheelStep);
                event->accept();
                return;
            }
            QAbstractScrollArea::wheelEvent(event);
            return;
        }
        event->accept();
        wheelTurn_ += event->angleDelta().y();
        while (std::abs(wheelTurn_) >= kWheelStep) {
            const bool in = wheelTurn_ > 0;
            wheelTurn_ -= in ? kWheelStep : -kWheelStep;
            const double zoom = view_.Zoom();
            view_.SetZoom(in ? imgview::ZoomInStep(zoom) : imgview::ZoomOutStep(zoom),
                          event->position());
        }
    }

private:
    QBImageView& view_;
    int wheelTurn_ = 0;
};

std::function<bool()> QBImageView::printingInProgress;

QBImageView::QBImageView(platform::FileDocument& document, QWidget* parent)
    : platform::WindowView(document, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroller_ = new PictureScroller(*this);
    layout->addWidget(scroller_);
    setFocusProxy(scroller_);
    if (!document.GetDocPath().isEmpty()) {
        imageHolder = std::make_unique<ImageViewWindow>(document.GetDocPath());
        if (!imageHolder->read) {
            Report(imageHolder->failure);
        } else if (imgview::Display(*imageHolder->image).image.isNull()) {
            // The picture was read, but there is no memory to show it.
            Report(platform::LoadString(res::kStrPictureNoMemory));
            imageHolder->image->ResetData();
        }
    }
    OnCommand(platform::kCmFileSaveAs, [this] { CmFileSaveAs(); });
    OnCommand(res::kCmdZoomIn, [this] { ZoomIn(); });
    OnCommand(res::kCmdZoomOut, [this] { ZoomOut(); });
    OnCommand(res::kCmdActualSize, [this] { ActualSize(); });
    OnCommand(res::kCmdFitToWindow, [this] { FitToWindow(); });
    OnCommandEnable(res::kCmdZoomIn, [this](platform::CommandEnabler& e) {
        e.Enable(HasPicture() && zoom_ < imgview::kMaxZoom);
    });
    OnCommandEnable(res::kCmdZoomOut, [this](platform::CommandEnabler& e) {
        e.Enable(HasPicture() && zoom_ > imgview::kMinZoom);
    });
    OnCommandEnable(res::kCmdActualSize, [this](platform::CommandEnabler& e) {
        e.Enable(HasPicture());
        e.SetCheck(HasPicture() && !fitting_ && zoom_ == 1.0);
    });
    OnCommandEnable(res::kCmdFitToWindow, [this](platform::CommandEnabler& e) {
        e.Enable(HasPicture());
        e.SetCheck(HasPicture() && fitting_);
    });
}

QBImageView::~QBImageView() = default;

void QBImageView::Report(const QString& reason) {
    ok_ = false;
    if (reason.isEmpty()) {
        return; // already said (an extension that no reader takes)
    }
    const QString path = imageHolder ? imageHolder->fileName : QString();
    QString text = platform::LoadString(kStrUnableRead).replace(QLatin1String("%s"), path);
    text += QStringLiteral("\n\n") + reason;
    platform::MessageBox(nullptr, text, QString::fromLatin1(kCaption),
                         platform::kMbOk | platform::kMbIconExclamation);
}

const Image* QBImageView::Picture() const {
    return imageHolder && imageHolder->image ? imageHolder->image.get() : nullptr;
}

QSize QBImageView::PictureSize() const {
    const Image* picture = Picture();
    return picture != nullptr ? imgview::PictureSize(*picture) : QSize();
}

QString QBImageView::StatusText() const {
    if (!HasPicture()) {
        return QString();
    }
    const QSize size = PictureSize();
    return platform::LoadString(res::kStrPictureStatus)
        .arg(size.width())
        .arg(size.height())
        .arg(imgview::PictureDepth(*Picture()))
        .arg(ZoomPercent(zoom_));
}

QSize QBImageView::sizeHint() const {
    return HasPicture() ? imgview::ScaledSize(PictureSize(), zoom_) : QWidget::sizeHint();
}

QAbstractScrollArea& QBImageView::Scroller() const {
    return *scroller_;
}

QPoint QBImageView::PictureOrigin() const {
    return QPoint(-scroller_->horizontalScrollBar()->value(),
                  -scroller_->verticalScrollBar()->value());
}

void QBImageView::Paint(QPainter& dc, bool erase, const QRect& rect) {
    // A printout of a picture is blank pages; the screen keeps showing it meanwhile.
    const bool forPrinter =
        dc.device() != scroller_->viewport() && printingInProgress && printingInProgress();
    if (forPrinter && rect.left() < rect.right() && rect.top() < rect.bottom()) {
        return;
    }
    if (imageHolder) {
        imageHolder->Paint(dc, erase, rect);
    }
}

void QBImageView::PaintViewport(QPainter& dc, const QRect& exposed) {
    dc.fillRect(exposed, palette().color(QPalette::Dark));
    const Image* picture = Picture();
    if (picture == nullptr || !HasPicture()) {
        return;
    }
    const QPoint origin = PictureOrigin();
    const QSize size = PictureSize();
    const QRect onScreen(origin, imgview::ScaledSize(size, zoom_));
    const QRect target = exposed.intersected(onScreen);
    if (target.isEmpty()) {
        return;
    }
    if (zoom_ < 1.0 && EnsureReduced(onScreen.size())) {
        dc.drawImage(target, reduced_, target.translated(-origin));
        return;
    }
    // The scale of the rounded size on screen, so that the picture fills it exactly (a
    // picture smaller than a pixel at this zoom still shows as one).
    const double sx = double(onScreen.width()) / size.width();
    const double sy = double(onScreen.height()) / size.height();
    // The picture pixels that cover the exposed part, whole pixels only.
    const QRectF inPicture = QRectF(target.translated(-origin));
    const int left = std::max(0, static_cast<int>(std::floor(inPicture.left() / sx)));
    const int top = std::max(0, static_cast<int>(std::floor(inPicture.top() / sy)));
    const int right =
        std::min(size.width(), static_cast<int>(std::ceil((inPicture.right() + 1) / sx)));
    const int bottom =
        std::min(size.height(), static_cast<int>(std::ceil((inPicture.bottom() + 1) / sy)));
    if (right <= left || bottom <= top) {
        return;
    }
    const QRectF source(left, top, right - left, bottom - top);
    dc.save();
    dc.setClipRect(target);
    dc.translate(origin);
    dc.scale(sx, sy);
    imgview::DrawScaled(*picture, dc, source, source, zoom_ < 1.0);
    dc.restore();
}

bool QBImageView::EnsureReduced(QSize size) {
    if (size != reducedSize_) {
        reducedSize_ = size;
        const Image* picture = Picture();
        reduced_ = picture != nullptr ? imgview::ReducedImage(*picture, size) : QImage();
    }
    return !reduced_.isNull();
}

QImage QBImageView::PictureForPrinting() const {
    const Image* picture = Picture();
    return picture != nullptr ? imgview::UprightImage(*picture) : QImage();
}

void QBImageView::showEvent(QShowEvent* event) {
    platform::WindowView::showEvent(event);
    if (!fitted_) {
        fitted_ = true;
        FitFrame();
    }
}

void QBImageView::UpdateScrollBars() {
    const QSize scaled = HasPicture() ? imgview::ScaledSize(PictureSize(), zoom_) : QSize(0, 0);
    // The viewport as it will be: a bar is shown only when the picture passes the area
    // that the other bar (if it is needed) leaves. Reading the viewport's present size
    // instead would keep a bar that is no longer needed.
    const QSize full = scroller_->size();
    const int bar = scroller_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller_);
    bool needH = scaled.width() > full.width();
    bool needV = scaled.height() > full.height();
    needV = needV || (needH && scaled.height() > full.height() - bar);
    needH = needH || (needV && scaled.width() > full.width() - bar);
    const QSize port(full.width() - (needV ? bar : 0), full.height() - (needH ? bar : 0));
    QScrollBar* h = scroller_->horizontalScrollBar();
    QScrollBar* v = scroller_->verticalScrollBar();
    h->setRange(0, std::max(0, scaled.width() - port.width()));
    h->setPageStep(std::max(1, port.width()));
    h->setSingleStep(std::max(1, port.width() / 20));
    v->setRange(0, std::max(0, scaled.height() - port.height()));
    v->setPageStep(std::max(1, port.height()));
    v->setSingleStep(std::max(1, port.height() / 20));
}

void QBImageView::ViewportResized() {
    if (fitting_ && HasPicture()) {
        // Fitted, the picture needs no scroll bars: the whole area is the viewport.
        zoom_ = imgview::FitZoom(PictureSize(), scroller_->size());
    }
    UpdateScrollBars();
    scroller_->viewport()->update();
}

void QBImageView::SetZoom(double zoom, QPointF anchor) {
    if (!HasPicture()) {
        return;
    }
    zoom = std::clamp(zoom, imgview::kMinZoom, imgview::kMaxZoom);
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // A frame that shows the whole picture follows it as it grows or shrinks.
    const bool frameFitted = frame != nullptr && !fitting_ && frame->size() == frame->maximumSize();
    const QSize port = scroller_->viewport()->size();
    if (anchor.x() < 0 || anchor.y() < 0) {
        anchor = QPointF(port.width() / 2.0, port.height() / 2.0);
    }
    const QPointF under = (anchor - QPointF(PictureOrigin())) / zoom_;
    zoom_ = zoom;
    if (frame != nullptr) {
        const QSize border = frame->size() - size();
        const QSize wanted =
            (imgview::ScaledSize(PictureSize(), zoom_) + border).expandedTo(frame->minimumSize());
        if (!fitting_) {
            frame->setMaximumSize(wanted);
        }
        if (frameFitted) {
            QSize room = wanted;
            if (QWidget* area = frame->parentWidget()) {
                room = wanted.boundedTo(area->size() - QSize(frame->x(), frame->y()));
            }
            frame->resize(room.expandedTo(frame->minimumSize()));
        }
    }
    UpdateScrollBars();
    const QPointF scroll = under * zoom_ - anchor;
    scroller_->horizontalScrollBar()->setValue(static_cast<int>(std::lround(scroll.x())));
    scroller_->verticalScrollBar()->setValue(static_cast<int>(std::lround(scroll.y())));
    scroller_->viewport()->update();
}

void QBImageView::ZoomIn() {
    fitting_ = false;
    SetZoom(imgview::ZoomInStep(zoom_));
}

void QBImageView::ZoomOut() {
    fitting_ = false;
    SetZoom(imgview::ZoomOutStep(zoom_));
}

void QBImageView::ActualSize() {
    fitting_ = false;
    SetZoom(1.0);
}

void QBImageView::FitToWindow() {
    if (!HasPicture()) {
        return;
    }
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    fitting_ = true;
    SetZoom(imgview::FitZoom(PictureSize(), scroller_->size()), QPointF(0, 0));
}

void QBImageView::FitFrame() {
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (frame == nullptr || !HasPicture()) {
        return;
    }
    if (frame->layout() != nullptr) {
        frame->layout()->activate();
    }
    // The frame's border and caption: whatever the frame adds around its client window.
    const QSize border = frame->size() - size();
    const QSize least = (kMinClientSize + border).expandedTo(frame->minimumSizeHint());
    frame->setMinimumSize(least);
    const QSize wanted = (imgview::ScaledSize(PictureSize(), zoom_) + border).expandedTo(least);
    frame->setMaximumSize(fitting_ ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : wanted);
    // A picture larger than the client area gets a frame as large as the area, at its
    // top left, so that the caption and the close box stay within reach; scroll bars
    // show the rest. A frame that fits but was placed to run past the area's edge moves
    // back inside it.
    QSize fitted = wanted;
    if (QWidget* area = frame->parentWidget()) {
        fitted = wanted.boundedTo(area->size());
        const int x = std::clamp(frame->x(), 0, area->width() - fitted.width());
        const int y = std::clamp(frame->y(), 0, area->height() - fitted.height());
        if (x != frame->x() || y != frame->y()) {
            frame->move(x, y);
        }
    }
    frame->resize(fitted);
}

void QBImageView::CmFileSaveAs() {
    const platform::FileDialogAnswer answer =
        platform::RunFileDialog(SaveAsRequest(this, GetDocument().GetTitle()));
    if (!answer.accepted) {
        return;
    }
    // A save that writes nothing says so and keeps the old name: a frame retitled after a
    // file that does not hold the picture would report the failure as a success.
    bool saved = false;
    if (imageHolder) {
        const QString previous = imageHolder->fileName;
        imageHolder->fileName = answer.path;
        saved = WantsPng(answer) ? imageHolder->SaveAsPng() : imageHolder->SaveAsBitmap();
        if (!saved) {
            imageHolder->fileName = previous;
        }
    }
    if (!saved) {
        QString text =
            platform::LoadString(kStrUnableWrite).replace(QLatin1String("%s"), answer.path);
        if (imageHolder && !imageHolder->saveError.isEmpty()) {
            text += QLatin1Char('\n') + imageHolder->saveError;
        }
        platform::MessageBox(this, text, QString::fromLatin1(kCaption),
                             platform::kMbOk | platform::kMbIconExclamation);
        return;
    }
    // The new name titles the frame; the document keeps its own path.
    GetDocument().SetTitle(answer.path);
    if (auto* frame = qobject_cast<platform::MdiChild*>(parentWidget())) {
        frame->UpdateCaption();
    }
}
