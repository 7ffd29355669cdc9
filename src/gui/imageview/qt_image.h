#pragma once
// Pictures read by Qt's image readers and plug-ins (PNG, JPEG, WebP, LZW and Deflate
// TIFF, ...), held as the same packed bitmap the picture core's readers make, so that
// drawing, printing and Save As treat them like any other picture.

#include "core/image/image.h"

#include <QString>
#include <QStringList>

class QImage;

class QtImage : public Image {
public:
    // Reads fileName (the local file-system form) with the reader Qt picks by content.
    int Read(const std::string& fileName) override;
    // Takes picture as this image's packed bitmap: 8 bits with its colour table for an
    // indexed or grey picture, else 24 bits, transparency laid over white. 0 when the
    // picture is null, larger than 65535 pixels across or down, or memory runs short.
    int FromQImage(const QImage& picture);

    // Qt's reason when Read failed; empty otherwise.
    QString errorText;
};

// The extensions Qt reads, upper case without the dot ("PNG", "JPG", ...), sorted.
QStringList QtReadableExtensions();
// Whether Qt has a reader for path's extension, compared without regard to case.
bool QtReadsExtension(const QString& path);
