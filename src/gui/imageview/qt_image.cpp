/*
 * Turns a picture file into the packed bitmap that Image holds, with Qt doing the decoding. Read
 * decodes into a QImage and hands it to FromQImage, which fills a new block, 8 bits with a colour
 * table or 24 bits, and passes it to Image::Adopt. Both reset the held data first and adopt only a
 * finished block, so a failure returns 0 and does not bring the former picture back. The two
 * extension functions at the end ask Qt which formats it can read.
 */
#include "gui/imageview/qt_image.h"

#include "core/image/dib_format.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cstring>

int QtImage::Read(const std::string& fileName) {
    ResetData();
    errorText.clear();
    QImageReader reader(QFile::decodeName(QByteArray::fromStdString(fileName)));
    // Applies the orientation stored in the file, so a photo taken sideways arrives upright and
    // its width and height are already swapped.
    reader.setAutoTransform(true);
    QImage picture;
    if (!reader.read(&picture)) {
        errorText = reader.errorString();
        return 0;
    }
    return FromQImage(picture);
}

namespace {

// An indexed picture whose colour table has transparent entries fails this test and takes the
// 24-bit path, where it can be laid over white.
bool IsGreyOrIndexed(const QImage& picture) {
    switch (picture.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        return !picture.hasAlphaChannel() && picture.colorCount() <= 256;
    case QImage::Format_Grayscale8:
        return true;
    default:
        return false;
    }
}

} // namespace

int QtImage::FromQImage(const QImage& picture) {
    ResetData();
    if (picture.isNull()) {
        return 0;
    }
    const auto w = static_cast<std::uint32_t>(picture.width());
    const auto h = static_cast<std::uint32_t>(picture.height());
    if (IsGreyOrIndexed(picture)) {
        // The 1-bit formats pack eight pixels into a byte; as Indexed8 they have one byte per
        // pixel, which the row copy below relies on.
        const QImage indexed = picture.format() == QImage::Format_Grayscale8 ||
                                       picture.format() == QImage::Format_Indexed8
                                   ? picture
                                   : picture.convertToFormat(QImage::Format_Indexed8);
        if (indexed.isNull()) {
            return 0;
        }
        img::DibBlock dib = img::NewDib(w, h, 8, 256);
        if (!dib.block) {
            return 0;
        }
        const bool grey = indexed.format() == QImage::Format_Grayscale8;
        const QList<QRgb> table = indexed.colorTable();
        // All 256 entries are set. A grey picture has no table of its own and gets a ramp; a
        // two-colour picture fills entries 0 and 1, and 2 to 255 become black.
        for (int i = 0; i < 256; ++i) {
            const QRgb c = grey ? qRgb(i, i, i) : i < table.size() ? table[i] : qRgb(0, 0, 0);
            img::SetTableEntry(
                dib.Table(), static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(qRed(c)),
                static_cast<std::uint8_t>(qGreen(c)), static_cast<std::uint8_t>(qBlue(c)));
        }
        for (std::uint32_t y = 0; y < h; ++y) {
            std::memcpy(dib.TopRow(y), indexed.constScanLine(static_cast<int>(y)), w);
        }
        Image::Adopt(std::move(dib.block), dib.rowBytes);
        return 1;
    }
    img::DibBlock dib = img::NewDib(w, h, 24, 0);
    if (!dib.block) {
        return 0;
    }
    // Transparency has no place in a 24-bit picture: it shows the white of a page.
    QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
    if (opaque.isNull()) {
        return 0;
    }
    if (picture.hasAlphaChannel()) {
        // The conversion only supplied a buffer of the right size and format. White replaces its
        // pixels, then the original is blended on top: black at alpha 128 comes out as mid grey,
        // about 127.
        opaque.fill(Qt::white);
        QPainter dc(&opaque);
        dc.drawImage(0, 0, picture);
    }
    for (std::uint32_t y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(opaque.constScanLine(static_cast<int>(y)));
        std::uint8_t* dst = dib.TopRow(y);
        for (std::uint32_t x = 0; x < w; ++x, dst += 3) {
            // The block stores blue first: pure red is written as 0, 0, 255.
            dst[0] = static_cast<std::uint8_t>(qBlue(src[x]));
            dst[1] = static_cast<std::uint8_t>(qGreen(src[x]));
            dst[2] = static_cast<std::uint8_t>(qRed(src[x]));
        }
    }
    Image::Adopt(std::move(dib.block), dib.rowBytes);
    return 1;
}

QStringList QtReadableExtensions() {
    QStringList extensions;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString ext = QString::fromLatin1(format).toUpper();
        if (!extensions.contains(ext)) {
            extensions.push_back(ext);
        }
    }
    extensions.sort();
    return extensions;
}

bool QtReadsExtension(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toUpper();
    return !suffix.isEmpty() && QtReadableExtensions().contains(suffix);
}
