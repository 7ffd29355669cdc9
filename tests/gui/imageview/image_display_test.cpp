/*
 * Checks that drawing an image puts the asked rectangle of it on a painter and changes no other
 * pixel, and that the drawable form behind it is built on first use and then shared. Canvases
 * start out in one sentinel colour. After a draw, Mismatches compares each canvas pixel with a
 * reference picture or with the sentinel, so missing and stray pixels both count. The sharing test
 * uses the cache key of the display image as its identity.
 */
#include "view_fixture.h"

#include "core/image/bmp_image.h"
#include "core/image/gif_image.h"
#include "gui/imageview/image_display.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Fully opaque, because pixel() on an RGB32 image reports an alpha of 255, and a sentinel with
// another alpha would not compare equal.
constexpr QRgb kSentinel = 0xFF123456;

std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A new QImage has undefined contents, so the fill is what makes untouched pixels recognisable.
QImage Canvas(int w, int h) {
    QImage canvas(w, h, QImage::Format_RGB32);
    canvas.fill(kSentinel);
    return canvas;
}

// Counts the canvas pixels that differ from what a copy of the source rectangle to
// (dstX, dstY) leaves: the reference picture inside the copied area, the sentinel outside.
int Mismatches(const QImage& canvas, const img::RgbPicture& reference, const QRect& source,
               QPoint dst) {
    int wrong = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // Maps a canvas pixel back to the source. With source (4,2) and target (6,5), canvas
            // pixel (6,5) maps to (4,2), and (11,5) maps to (9,2), which lies outside a part 5
            // wide and must still be the sentinel.
            const int sx = x - dst.x() + source.x();
            const int sy = y - dst.y() + source.y();
            // Clips to the picture too, so a request larger than the picture expects sentinels
            // beyond its edges.
            const bool copied = source.contains(sx, sy) && sx < static_cast<int>(reference.width) &&
                                sy < static_cast<int>(reference.height) && sx >= 0 && sy >= 0;
            const QRgb expected = copied ? reference.At(sx, sy) : kSentinel;
            wrong += canvas.pixel(x, y) != expected ? 1 : 0;
        }
    }
    return wrong;
}

struct DrawCase {
    const char* name;
    int srcX, srcY, dstX, dstY, width, height;
};

} // namespace

TEST(ImageDisplay, DrawCopiesTheAskedPartAndNothingElse) {
    QtApp();
    const img::RgbPicture reference = LoadPpm(ImageFixture("bmp_24bit.ppm"));
    ASSERT_EQ(reference.width, 13u);
    BMPImage image;
    ASSERT_NE(image.Read(Native(ImageFixture("bmp_24bit.bmp"))), 0);

    const DrawCase cases[] = {
        {"whole picture at the origin", 0, 0, 0, 0, 0, 0},
        {"whole picture moved", 0, 0, 3, 2, 0, 0},
        {"part from a source offset", 4, 2, 0, 0, 5, 3},
        {"part moved", 4, 2, 6, 5, 5, 3},
        {"zero size from an offset runs to the picture's edges", 4, 2, 1, 1, 0, 0},
        {"width zero, height given", 0, 3, 0, 0, 0, 2},
        {"larger than the picture", 0, 0, 0, 0, 40, 40},
    };
    for (const DrawCase& c : cases) {
        QImage canvas = Canvas(24, 16);
        {
            // The painter lives in its own block so that it has finished with the canvas before
            // the pixels are read.
            QPainter dc(&canvas);
            imgview::Draw(image, dc, c.srcX, c.srcY, c.dstX, c.dstY, c.width, c.height);
        }
        // Zero stands for the full 13 x 7 size. From an offset of 4 the rectangle then runs past
        // the picture, and Mismatches clips it to the 9 columns that remain.
        const int w = c.width == 0 ? 13 : c.width;
        const int h = c.height == 0 ? 7 : c.height;
        EXPECT_EQ(Mismatches(canvas, reference, QRect(c.srcX, c.srcY, w, h), {c.dstX, c.dstY}), 0)
            << c.name;
    }
}

TEST(ImageDisplay, AnEmptyPictureDrawsNothing) {
    QtApp();
    QTemporaryDir dir;
    QFile bad(dir.filePath("broken.gif"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // A signature and a single byte: too short to hold a picture, so Read returns 0 and the image
    // stays empty.
    bad.write("GIF89a\x05");
    // Closing flushes the bytes to disk before the image reads them.
    bad.close();
    GIFImage image;
    EXPECT_EQ(image.Read(Native(bad.fileName())), 0);
    QImage canvas = Canvas(8, 8);
    {
        QPainter dc(&canvas);
        imgview::Draw(image, dc, 0, 0, 0, 0, 0, 0);
    }
    EXPECT_TRUE(imgview::DisplayImage(image).isNull());
    EXPECT_EQ(canvas, Canvas(8, 8));
}

TEST(ImageDisplay, TheDisplayFormIsMadeOnceAndSharedWithTheRecord) {
    QtApp();
    const img::RgbPicture gifReference = LoadPpm(ImageFixture("gif_89a.ppm"));
    // Held by pointer so that it can be destroyed in the middle of the test.
    auto first = std::make_unique<GIFImage>();
    ASSERT_NE(first->Read(Native(ImageFixture("gif_89a.gif"))), 0);
    EXPECT_EQ(first->Data()->display, nullptr) << "nothing is built before the first draw";
    // Copies of a QImage have the same cache key, while one built anew gets a different key, so
    // equal keys mean the same display form.
    const qint64 key = imgview::DisplayImage(*first).cacheKey();
    EXPECT_EQ(imgview::DisplayImage(*first).cacheKey(), key) << "built again on a later draw";

    // A BMP object shares the record of a GIF: sharing doesn't depend on the reader class.
    BMPImage sharer;
    sharer.ShareData(*first);
    EXPECT_EQ(imgview::DisplayImage(sharer).cacheKey(), key);

    // Reading another file into the first image leaves the sharer's picture and its
    // display form alone; destroying the first image too.
    ASSERT_NE(first->Read(Native(ImageFixture("gif_87a.gif"))), 0);
    EXPECT_NE(imgview::DisplayImage(*first).cacheKey(), key);
    first.reset();
    QImage canvas = Canvas(13, 7);
    {
        QPainter dc(&canvas);
        imgview::Draw(sharer, dc, 0, 0, 0, 0, 0, 0);
    }
    // Compared with the first GIF: the sharer still draws it after the object that read it has
    // loaded another file and gone.
    EXPECT_EQ(Mismatches(canvas, gifReference, QRect(0, 0, 13, 7), {0, 0}), 0);
}
