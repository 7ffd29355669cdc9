// The device context: mapping modes with window and viewport extents, the device's own
// transform (a preview page), fonts sized for the screen, and tabbed text.

#include "qt_app.h"

#include "platform/dc.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>

namespace {

// Gives the bounding box of pixels darker than mid-grey, so faint antialiased edges do not widen
// it. With no such pixel the box stays empty, because uniting with a null rectangle simply yields
// the other one.
QRect Ink(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

struct Canvas {
    Canvas(QSize size = QSize(400, 200)) : image(size, QImage::Format_RGB32) {
        // Runs before any test selects a font, since Qt fonts need an application object.
        QtApp();
        image.fill(Qt::white);
        painter.begin(&image);
    }
    QImage Done() {
        // The painter must have finished before the image is read. Tests that call this let their
        // Dc go out of scope first, because it draws through the same painter.
        painter.end();
        return image;
    }
    // Declared before painter so that it is destroyed after it; tests that never call Done still
    // have an active painter on this image at that point.
    QImage image;
    QPainter painter;
};

TEST(Dc, AnisotropicExtentsMapLogicalUnitsAndTextModeIsIdentity) {
    Canvas canvas;
    {
        platform::Dc dc(canvas.painter, QSize(400, 200), QSize(300, 300));
        EXPECT_EQ(dc.LPtoDP(QPoint(10, 10)), QPoint(10, 10));
        // The setters return the value they replace, so this also shows that a new Dc starts in
        // text mode; the 1 by 1 returned by SetWindowExt below is likewise the initial extent.
        EXPECT_EQ(dc.SetMapMode(platform::kMmAnisotropic), platform::kMmText);
        dc.SetViewportExt(QSize(400, 100));
        EXPECT_EQ(dc.SetWindowExt(QSize(100, 50)), QSize(1, 1));
        // Each axis scales by viewport over window: 400/100 = 4 across and 100/50 = 2 down, so
        // 10,10 becomes 40,20. The same factors turn the 5 by 5 fill below into 20 by 10 pixels of
        // ink.
        EXPECT_EQ(dc.LPtoDP(QPoint(10, 10)), QPoint(40, 20));
        EXPECT_EQ(dc.DPtoLP(QRect(0, 0, 400, 100)), QRect(0, 0, 100, 50));
        EXPECT_EQ(dc.LPtoDP(QRect(0, 0, 100, 50)), QRect(0, 0, 400, 100));
        dc.FillRect(QRect(10, 10, 5, 5), Qt::black);
        EXPECT_EQ(dc.SetMapMode(platform::kMmText), platform::kMmAnisotropic);
        // Extents do not count in text mode.
        EXPECT_EQ(dc.LPtoDP(QPoint(10, 10)), QPoint(10, 10));
    }
    EXPECT_EQ(Ink(canvas.Done()), QRect(40, 20, 20, 10));
}

TEST(Dc, DeviceTransformPlacesDevicePixelsOnThePainter) {
    // A preview page a quarter the size of the device.
    Canvas canvas(QSize(100, 50));
    {
        platform::Dc dc(canvas.painter, QSize(400, 200), QSize(300, 300),
                        QTransform::fromScale(0.25, 0.25));
        dc.SetMapMode(platform::kMmAnisotropic);
        dc.SetViewportExt(QSize(400, 200));
        dc.SetWindowExt(QSize(200, 100));
        // The extents double the logical units first (400/200 and 200/100), then the page
        // transform quarters them: 20,10 sized 20 by 10 becomes 40,20 sized 40 by 20, and lands at
        // 10,5 sized 10 by 5.
        dc.FillRect(QRect(20, 10, 20, 10), Qt::black); // device 40,20 - 80,40
    }
    EXPECT_EQ(Ink(canvas.Done()), QRect(10, 5, 10, 5));
}

TEST(Dc, PointSizeFontsAreSizedForTheScreenAndPixelSizesKept) {
    Canvas canvas;
    platform::Dc dc(canvas.painter, QSize(400, 200), QSize(1200, 1200));
    dc.SetFontDpi(96);
    QFont pointFont(QStringLiteral("DejaVu Sans"));
    pointFont.setPointSize(9);
    dc.SelectFont(pointFont);
    // 9 points at the font DPI of 96 are 9 * 96 / 72 = 12 pixels; the 1200 given to the
    // constructor has no part in it.
    EXPECT_EQ(dc.CurrentFont().pixelSize(), 12);
    QFont pixelFont(QStringLiteral("DejaVu Sans"));
    pixelFont.setPixelSize(20);
    const QFont previous = dc.SelectFont(pixelFont);
    // The font handed back is the converted one, already measured in pixels, not the point-sized
    // font that was passed in.
    EXPECT_EQ(previous.pixelSize(), 12);
    platform::TextMetrics metrics;
    ASSERT_TRUE(dc.GetTextMetrics(metrics));
    const QFontMetricsF expected(pixelFont);
    EXPECT_EQ(metrics.ascent, qRound(expected.ascent()));
    // Ascent and descent are rounded separately and then added, which can differ from rounding the
    // sum: 14.4 and 3.4 give 14 + 3 = 17, while 17.8 would round to 18.
    EXPECT_EQ(metrics.height, qRound(expected.ascent()) + qRound(expected.descent()));
    EXPECT_EQ(metrics.aveCharWidth, qRound(expected.averageCharWidth()));
}

TEST(Dc, TabsMoveToStopsEveryEightAverageCharacterWidths) {
    Canvas canvas(QSize(600, 60));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    int stop = 0;
    {
        platform::Dc dc(canvas.painter, QSize(600, 60), QSize(96, 96));
        dc.SelectFont(font);
        platform::TextMetrics metrics;
        dc.GetTextMetrics(metrics);
        stop = 8 * metrics.aveCharWidth;
        // Stops count from the tab origin, here where the text starts.
        const QSize drawn = dc.TabbedTextOut(10, 5, QStringLiteral("i\t\tI"), {}, 10);
        // The i is narrower than one stop, so the first tab reaches stop 1 and the second reaches
        // stop 2; the width is those two stops plus the I.
        EXPECT_EQ(drawn.width(), 2 * stop + dc.TextWidth(QStringLiteral("I")));
        EXPECT_EQ(drawn.height(), metrics.height);
    }
    // The capital I starts at the second stop from the text's origin.
    const QImage image = canvas.Done();
    // The crop starts one stop after the text's origin, which cuts off the i. The second stop, at
    // 10 + 2 * stop in the full image, is therefore at x = stop in the crop.
    const QRect right = Ink(image.copy(10 + stop, 0, 600 - 10 - stop, 60));
    ASSERT_FALSE(right.isEmpty());
    // The tolerance leaves room for the blank space a glyph may have before its first dark pixel.
    EXPECT_NEAR(right.left(), stop, 3);

    // Given stops and a single repeating one.
    Canvas other(QSize(600, 60));
    platform::Dc dc2(other.painter, QSize(600, 60), QSize(96, 96));
    dc2.SelectFont(font);
    const std::array<int, 2> stops{50, 200};
    // With a list of stops the tabs take them in turn, 50 and then 200, and the width counts the
    // tabs even though nothing visible is drawn.
    EXPECT_EQ(dc2.TabbedTextOut(0, 0, QStringLiteral("\t\t"), stops).width(), 200);
    const std::array<int, 1> every{30};
    // A single stop repeats at its own distance: 30, 60, 90.
    EXPECT_EQ(dc2.TabbedTextOut(0, 0, QStringLiteral("\t\t\t"), every).width(), 90);
}

} // namespace
