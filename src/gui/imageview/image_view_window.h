#pragma once
// The image holder of an image view: picks the reader by the file's extension, reads the
// picture once, draws it and saves it as BMP or PNG. It is never a window of its own: the
// frame on screen is the child frame the application builds around the view.
//
// Our own readers go first for their formats (BMP, GIF, PCX, Targa, TIFF); Qt's readers
// take every other extension they know, and a TIFF or Targa file our reader refuses (an
// LZW TIFF, say). Paths are kept, read and written exactly as given; only the extension
// is compared without regard to case.

#include "core/image/image.h"

#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QPainter;

class ImageViewWindow {
public:
    // Reads fileName, showing the wait cursor. An extension that no reader takes shows
    // "Unknown image format!" and leaves image null. A failed read leaves `read` false and
    // says why in `failure` (empty after the unknown-format message).
    explicit ImageViewWindow(const QString& fileName);
    ~ImageViewWindow();
    ImageViewWindow(const ImageViewWindow&) = delete;
    ImageViewWindow& operator=(const ImageViewWindow&) = delete;

    // Draws the whole picture at its own size with its top-left corner at dc's origin.
    void Paint(QPainter& dc, bool erase, const QRect& rect);
    // Writes the picture to fileName as BMP, whatever format it was read from. False when
    // there is no picture or the writer fails.
    bool SaveAsBitmap();
    // Writes the picture to fileName as PNG, replacing the file only once it is complete.
    bool SaveAsPng();

    // The picture file's path; Save As changes it.
    QString fileName;
    // Why the last save failed, in the system's words ("No space left on device"); empty
    // when it gave none.
    QString saveError;
    // The reader holding the picture; null when the extension has no reader.
    std::unique_ptr<Image> image;
    // Whether the picture was read.
    bool read = false;
    // Why it was not, as a sentence for the user.
    QString failure;

    // Called before each read with the path; tests throw std::bad_alloc from it to stand
    // for memory running out while a picture is read.
    static std::function<void(const QString&)> readHook;
};

// The local file-system form of path for the readers and the writer.
std::string NativePath(const QString& path);
// The name patterns of every picture the holder reads ("*.GIF;*.TGA;...;*.PNG;..."): our
// own readers' first, in their order, then Qt's.
QString PicturePatterns();
