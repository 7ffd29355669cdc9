#pragma once
// A device context over a QPainter, in the classic model: logical coordinates map to
// device pixels through a mapping mode with window and viewport origins and extents;
// text is drawn from the top-left corner of its cell; fonts whose size is given in points
// are sized for the screen, so a view's font keeps its screen size in logical units.
//
// The device may be a printer page or a picture of one (a preview page): deviceToPainter
// maps the device's pixels onto the painter's coordinates.

#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTransform>

#include <span>

class QImage;
class QPainter;

namespace platform {

enum MapMode { kMmText = 1, kMmIsotropic = 7, kMmAnisotropic = 8 };

struct TextMetrics {
    int height = 0; // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

class Dc {
public:
    // deviceSize and logPixels describe the device (pixels, pixels per inch).
    Dc(QPainter& painter, QSize deviceSize, QSize logPixels, QTransform deviceToPainter = {});
    ~Dc();
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;

    QPainter& Painter() const { return painter_; }
    QSize DeviceSize() const { return deviceSize_; }
    QSize LogPixels() const { return logPixels_; }
    // Pixels per inch that point-size fonts are made for (the screen's).
    void SetFontDpi(int dpi) { fontDpi_ = dpi; }

    // Each setter returns the previous value.
    int SetMapMode(int mode);
    int GetMapMode() const { return mapMode_; }
    QSize SetWindowExt(QSize extent);
    QSize SetViewportExt(QSize extent);
    QPoint SetWindowOrg(QPoint origin);
    QPoint SetViewportOrg(QPoint origin);
    QSize GetWindowExt() const { return windowExt_; }
    QSize GetViewportExt() const { return viewportExt_; }

    QPoint LPtoDP(QPoint p) const;
    QPoint DPtoLP(QPoint p) const;
    QRect LPtoDP(const QRect& r) const;
    QRect DPtoLP(const QRect& r) const;

    // Selects font and returns the one it replaces.
    QFont SelectFont(const QFont& font);
    QFont CurrentFont() const { return font_; }
    // Metrics of the selected font in logical units; false when there is no usable font.
    bool GetTextMetrics(TextMetrics& metrics) const;
    int TextWidth(const QString& text) const;

    // text with its cell's top-left corner at (x, y).
    void TextOut(int x, int y, const QString& text);
    // As TextOut, tabs moving to the next tab stop: tabStops are positions from tabOrigin
    // in logical units (one entry: a stop every that many units; none: every eight average
    // character widths). Returns the width and height of the drawn line.
    QSize TabbedTextOut(int x, int y, const QString& text, std::span<const int> tabStops = {},
                        int tabOrigin = 0);
    // Stretches image onto dest (logical units), stored losslessly in a PDF.
    void StretchImage(const QRect& dest, const QImage& image);
    // The size in pixels of the painted device (a printer's dots, a preview's screen
    // pixels) that the logical rectangle covers.
    QSize DevicePixelsOf(const QRect& logical) const;
    void FillRect(const QRect& rect, const QColor& colour);

private:
    void ApplyTransform();
    QTransform LogicalToDevice() const;
    QFont DeviceFont(const QFont& font) const;

    QPainter& painter_;
    QSize deviceSize_;
    QSize logPixels_;
    QTransform deviceToPainter_;
    int fontDpi_;
    int mapMode_ = kMmText;
    QSize windowExt_{1, 1};
    QSize viewportExt_{1, 1};
    QPoint windowOrg_;
    QPoint viewportOrg_;
    QFont font_;
};

} // namespace platform
