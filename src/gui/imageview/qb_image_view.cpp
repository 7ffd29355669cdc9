#include "gui/imageview/qb_image_view.h"

#include "gui/imageview/image_display.h"
#include "platform/command_ids.h"
#include "platform/document.h"
#include "platform/file_dialog.h"
#include "platform/mdi_child.h"
#include "platform/message_box.h"
#include "platform/resource_loader.h"

#include <QLayout>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int kStrUnableWrite = 32553; // "%s": the file

// The Save As dialog: BMP names only, asking before an existing file is replaced.
platform::FileDialogRequest SaveAsRequest(QWidget* parent) {
    platform::FileDialogRequest request;
    request.save = true;
    request.parent = parent;
    request.fileName = QStringLiteral("*.BMP");
    request.memoryKey = QStringLiteral("SaveImage");
    request.filters.push_back(
        {QString(), QStringLiteral("*.BMP"),
         platform::kFdOverwritePrompt | platform::kFdHideReadOnly | platform::kFdPathMustExist,
         QString()});
    return request;
}

} // namespace

std::function<bool()> QBImageView::printingInProgress;

QBImageView::QBImageView(platform::FileDocument& document, QWidget* parent)
    : platform::WindowView(document, parent) {
    if (!document.GetDocPath().isEmpty()) {
        imageHolder = std::make_unique<ImageViewWindow>(document.GetDocPath());
    }
    OnCommand(platform::kCmFileSaveAs, [this] { CmFileSaveAs(); });
}

QBImageView::~QBImageView() = default;

QSize QBImageView::PictureSize() const {
    if (!imageHolder || !imageHolder->image) {
        return QSize();
    }
    return QSize(imageHolder->image->Width(), imageHolder->image->Height());
}

QSize QBImageView::sizeHint() const {
    return imageHolder && imageHolder->image ? PictureSize() : QWidget::sizeHint();
}

void QBImageView::Paint(QPainter& dc, bool erase, const QRect& rect) {
    // A printout of a picture is blank pages; the screen keeps showing it meanwhile.
    const bool forPrinter = dc.device() != this && printingInProgress && printingInProgress();
    if (forPrinter && rect.left() < rect.right() && rect.top() < rect.bottom()) {
        return;
    }
    if (imageHolder) {
        imageHolder->Paint(dc, erase, rect);
    }
}

QImage QBImageView::PictureForPrinting() const {
    if (!imageHolder || !imageHolder->image) {
        return QImage();
    }
    return imgview::DisplayImage(*imageHolder->image);
}

void QBImageView::paintEvent(QPaintEvent* event) {
    QPainter dc(this);
    Paint(dc, true, event->rect());
}

void QBImageView::showEvent(QShowEvent* event) {
    platform::WindowView::showEvent(event);
    if (!fitted_) {
        fitted_ = true;
        FitFrame();
    }
}

void QBImageView::FitFrame() {
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (frame == nullptr || !imageHolder || !imageHolder->image) {
        return;
    }
    if (frame->layout() != nullptr) {
        frame->layout()->activate();
    }
    // The frame's border and caption: whatever the frame adds around its client window.
    const QSize border = frame->size() - size();
    const QSize wanted = PictureSize() + border;
    frame->setMaximumSize(wanted.expandedTo(frame->minimumSizeHint()));
    // A picture larger than the client area gets a frame as large as the area, at its
    // top left, so that the caption and the close box stay within reach.
    QSize fitted = wanted;
    if (QWidget* area = frame->parentWidget()) {
        fitted = wanted.boundedTo(area->size());
        if (fitted != wanted) {
            frame->move(0, 0);
        }
    }
    frame->resize(fitted);
}

void QBImageView::CmFileSaveAs() {
    const platform::FileDialogAnswer answer = platform::RunFileDialog(SaveAsRequest(this));
    if (!answer.accepted) {
        return;
    }
    // A save that writes nothing says so and keeps the old name: a frame retitled after a
    // file that does not hold the picture would report the failure as a success.
    bool saved = false;
    if (imageHolder) {
        const QString previous = imageHolder->fileName;
        imageHolder->fileName = answer.path;
        saved = imageHolder->SaveAsBitmap();
        if (!saved) {
            imageHolder->fileName = previous;
        }
    }
    if (!saved) {
        platform::MessageBox(
            this, platform::LoadString(kStrUnableWrite).replace(QLatin1String("%s"), answer.path),
            QStringLiteral("ImageView"), platform::kMbOk | platform::kMbIconExclamation);
        return;
    }
    // The new name titles the frame; the document keeps its own path.
    GetDocument().SetTitle(answer.path);
    if (auto* frame = qobject_cast<platform::MdiChild*>(parentWidget())) {
        frame->UpdateCaption();
    }
}
