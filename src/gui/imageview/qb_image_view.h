#pragma once
// The view of the image template: shows one picture from its top-left corner at a zoom
// (1:1 when it opens), with scroll bars when the zoomed picture is larger than the window;
// fits its frame so that the frame's client area is the picture where the MDI client has
// room, keeps the frame from growing past the zoomed picture (or shrinking below a size
// that can still be grabbed), and saves the picture as BMP or PNG on File Save As.
//
// A picture that cannot be read, or whose display form cannot be made, says why in a
// message, and the view is not made (IsOK() is false).

#include "gui/imageview/image_view_window.h"
#include "platform/print_picture_source.h"
#include "platform/view.h"

#include <functional>
#include <memory>

namespace platform {
class FileDocument;
}

class QAbstractScrollArea;
class QScrollBar;

class QBImageView : public platform::WindowView, public platform::PrintPictureSource {
    Q_OBJECT
public:
    static constexpr const char* kViewName = "2 - Image View";
    // The least client area a frame keeps, so that a tiny picture's frame can be grabbed.
    static constexpr QSize kMinClientSize{128, 64};

    // Reads the document's picture when the document has a path.
    explicit QBImageView(platform::FileDocument& document, QWidget* parent = nullptr);
    ~QBImageView() override;

    const char* GetViewName() const override { return kViewName; }
    bool IsOK() const override { return ok_; }
    // "width x height, depth bits, zoom%".
    QString StatusText() const override;

    // The picture's size; empty without a picture.
    QSize PictureSize() const;
    // Draws the picture at its own size (nothing when painting for the printer during a
    // print run).
    void Paint(QPainter& dc, bool erase, const QRect& rect);
    // A printout holds the whole picture, at its own size, on one page.
    QImage PictureForPrinting() const override;
    // Fits the view's frame to the zoomed picture and sets the frame's size limits from it.
    void FitFrame();
    // File Save As: asks for a name and a format (BMP or PNG), writes the picture there and
    // shows the name in the frame's caption; a failed write says so and keeps the name.
    void CmFileSaveAs();

    // Zoom commands. SetZoom keeps the picture point under `anchor` (viewport pixels;
    // the viewport's middle when negative) where it is.
    double Zoom() const { return zoom_; }
    bool Fitting() const { return fitting_; }
    void ZoomIn();
    void ZoomOut();
    void ActualSize();
    void FitToWindow();
    void SetZoom(double zoom, QPointF anchor = QPointF(-1, -1));
    // The scrolling area that shows the picture (its scroll bars, its viewport).
    QAbstractScrollArea& Scroller() const;
    // Where the picture's top-left pixel is drawn, in viewport pixels.
    QPoint PictureOrigin() const;

    // Set by the application: whether a print or preview run is in progress.
    static std::function<bool()> printingInProgress;

    // The picture holder; null when the document has no path.
    std::unique_ptr<ImageViewWindow> imageHolder;

protected:
    void showEvent(QShowEvent* event) override;
    QSize sizeHint() const override;

private:
    friend class PictureScroller;
    const Image* Picture() const;
    bool HasPicture() const { return !PictureSize().isEmpty(); }
    void PaintViewport(QPainter& dc, const QRect& exposed);
    // Makes the reduced copy for a picture shown at `size` on screen; false when there is
    // none (the view then samples the picture itself).
    bool EnsureReduced(QSize size);
    void UpdateScrollBars();
    void ViewportResized();
    void Report(const QString& reason);

    class PictureScroller* scroller_ = nullptr;
    QImage reduced_;    // the picture at reducedSize_, for zooms below 1:1
    QSize reducedSize_; // the size reduced_ was made for, whether or not that worked
    double zoom_ = 1.0;
    bool fitting_ = false;
    bool fitted_ = false;
    bool ok_ = true;
};
