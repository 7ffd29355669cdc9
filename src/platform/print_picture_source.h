#pragma once
// A view printed as one picture: the printout puts the picture on a single page, as large
// as the page allows with its aspect ratio kept, and leaves the view's window alone.

#include <QImage>

namespace platform {

class PrintPictureSource {
public:
    virtual ~PrintPictureSource() = default;
    // The picture to print; a null image prints a blank page.
    virtual QImage PictureForPrinting() const = 0;
    // The picture for a page area of size device pixels, in PictureForPrinting's shape. A
    // source that can draw at any size draws it there; by default it is the one picture.
    virtual QImage PictureForPage(QSize /*size*/) const { return PictureForPrinting(); }
};

} // namespace platform
