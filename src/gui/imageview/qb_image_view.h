#pragma once
// The view of the image template: shows one picture at its own size from its top-left
// corner, fits its frame so that the frame's client area is the picture, keeps the frame
// from growing past that, and saves the picture as BMP on File Save As.

#include "gui/imageview/image_view_window.h"
#include "platform/print_picture_source.h"
#include "platform/view.h"

#include <functional>
#include <memory>

namespace platform {
class FileDocument;
}

class QBImageView : public platform::WindowView, public platform::PrintPictureSource {
    Q_OBJECT
public:
    static constexpr const char* kViewName = "2 - Image View";

    // Reads the document's picture when the document has a path.
    explicit QBImageView(platform::FileDocument& document, QWidget* parent = nullptr);
    ~QBImageView() override;

    const char* GetViewName() const override { return kViewName; }

    // The picture's size; empty without a picture.
    QSize PictureSize() const;
    // Draws the picture (nothing when painting for the printer during a print run).
    void Paint(QPainter& dc, bool erase, const QRect& rect);
    // A printout holds the whole picture on one page.
    QImage PictureForPrinting() const override;
    // Fits the view's frame to the picture and sets the frame's largest size from it.
    void FitFrame();
    // File Save As: asks for a name, writes the picture there as BMP and shows the name
    // in the frame's caption (whether or not the write succeeded).
    void CmFileSaveAs();

    // Set by the application: whether a print or preview run is in progress.
    static std::function<bool()> printingInProgress;

    // The picture holder; null when the document has no path.
    std::unique_ptr<ImageViewWindow> imageHolder;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QSize sizeHint() const override;

private:
    bool fitted_ = false;
};
