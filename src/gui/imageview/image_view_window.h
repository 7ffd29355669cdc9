#pragma once
// The image holder of an image view: picks the reader by the file's extension, reads the
// picture once, draws it and saves it as BMP. It is never a window of its own: the frame
// on screen is the child frame the application builds around the view.
//
// Paths are kept, read and written exactly as given; only the extension is compared
// without regard to case.

#include "core/image/image.h"

#include <QRect>
#include <QString>

#include <memory>

class QPainter;

class ImageViewWindow {
public:
    // Reads fileName with the reader its extension names, showing the wait cursor. An
    // extension without a reader shows "Unknown image format!" and leaves image null; a
    // failed read leaves an empty picture and shows nothing.
    explicit ImageViewWindow(const QString& fileName);
    ~ImageViewWindow();
    ImageViewWindow(const ImageViewWindow&) = delete;
    ImageViewWindow& operator=(const ImageViewWindow&) = delete;

    // Draws the whole picture at its own size with its top-left corner at dc's origin.
    void Paint(QPainter& dc, bool erase, const QRect& rect);
    // Writes the picture to fileName as BMP, whatever format it was read from. False when
    // there is no picture or the writer fails.
    bool SaveAsBitmap();

    // The picture file's path; Save As changes it.
    QString fileName;
    // The reader holding the picture; null when the extension has no reader.
    std::unique_ptr<Image> image;
};

// The local file-system form of path for the readers and the writer.
std::string NativePath(const QString& path);
