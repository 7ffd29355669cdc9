#pragma once
// Drawing a picture on a painter. The display form of a packed bitmap is made on the first
// draw and kept in the record's display cache for the record's life, so later draws copy
// pixels only and every image sharing the record shares it too.
//
// The display form reads the record's own rows wherever Qt knows their layout (1, 8 and 24
// bits, bottom row first, drawn flipped), so a large picture costs no second full-size
// copy. 4-, 16- and 32-bit rows are copied once into the smallest form Qt draws (8-bit
// indexed, 24-bit, 32-bit); such copies are refused past DisplayCopyLimit().

#include "core/image/image.h"

#include <QImage>
#include <QRectF>
#include <QSize>

#include <cstddef>

class QPainter;

namespace imgview {

struct DisplayForm : DisplayCache {
    // Null for an empty record, a layout that does not convert, or a copy that could not
    // be made.
    QImage image;
    // image's first row is the picture's bottom row.
    bool bottomUp = false;
    // The picture holds pixels, but its copy could not be made (refused or out of memory).
    bool noMemory = false;
};

// The picture's display form, made on first use; that result is kept, whatever it is.
const DisplayForm& Display(const Image& image);
// Display(image).image.
const QImage& DisplayImage(const Image& image);

// The picture's size from its header (all 32 bits); empty for an empty record.
QSize PictureSize(const Image& image);
// Bits per pixel of the packed bitmap; 0 for an empty record.
int PictureDepth(const Image& image);

// The largest copy the display form may make, in bytes (at first the picture core's
// BufferLimit()). Tests lower it to stand for an allocation that fails.
std::size_t DisplayCopyLimit();
void SetDisplayCopyLimit(std::size_t bytes);

// Copies width x height pixels starting at (srcX, srcY) of the picture to (dstX, dstY) of
// dc. A width or height of 0 means the picture's. Only the part inside the picture is
// drawn; an empty picture draws nothing.
void Draw(const Image& image, QPainter& dc, int srcX, int srcY, int dstX, int dstY, int width = 0,
          int height = 0);
// Draws the part `source` of the picture (picture pixels, top-left origin) scaled onto
// `target` of dc; smooth filters when reducing.
void DrawScaled(const Image& image, QPainter& dc, const QRectF& target, const QRectF& source,
                bool smooth);

// The picture reduced to `size` (smaller than its own) by averaging the pixels each new
// pixel covers, upright: what a reduced view shows, free of the moiré that sampling gives.
// Null when the copy Qt smooths through would pass DisplayCopyLimit() or memory runs out.
QImage ReducedImage(const Image& image, QSize size);

// The picture upright, top row first, for printers and writers: a copy, in the display
// form's format. Null when there is no picture or the copy cannot be made.
QImage UprightImage(const Image& image);

} // namespace imgview
