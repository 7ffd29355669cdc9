#pragma once
// Drawing a picture on a painter. The display form of a packed bitmap, a QImage made
// through the picture core's RGB conversion, is built on the first draw and kept in the
// record's display cache for the record's life, so later draws copy pixels only and every
// image sharing the record shares it too.

#include "core/image/image.h"

#include <QImage>

class QPainter;

namespace imgview {

// The picture's display form, made on first use. A null QImage for an empty record or a
// packed bitmap that does not convert; that result is kept as well.
const QImage& DisplayImage(const Image& image);

// Copies width x height pixels starting at (srcX, srcY) of the picture to (dstX, dstY) of
// dc. A width or height of 0 means the picture's. Only the part inside the picture is
// drawn; an empty picture draws nothing.
void Draw(const Image& image, QPainter& dc, int srcX, int srcY, int dstX, int dstY, int width = 0,
          int height = 0);

} // namespace imgview
