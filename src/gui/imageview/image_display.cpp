/*
 * Turns a packed bitmap into an image Qt can draw, and draws or copies from it. Display does this
 * on first use: ReadLayout checks the header against the block, MakeForm wraps the record's rows
 * in place or fills a top-down copy, and the result stays in the record's display slot, failures
 * included. Drawing, reducing and uprighting start from that form and heed bottomUp, while size
 * and depth are read from the header alone. A wrapped image points into the record's block, so it
 * must not be used after those rows are gone.
 */
#include "gui/imageview/image_display.h"

#include "core/image/checked_size.h"
#include "core/image/dib_format.h"
#include "core/image/image_memory.h"

#include <QPainter>

#include <atomic>
#include <memory>

namespace imgview {

namespace {

std::atomic<std::size_t> copyLimit{0}; // 0: the picture core's buffer limit

// The packed bitmap's layout, checked against the block that holds it.
struct DibLayout {
    int width = 0;
    int height = 0;
    int bits = 0;
    std::uint32_t colors = 0;
    std::uint32_t rowBytes = 0;
    const std::uint8_t* table = nullptr;
    std::uint8_t* rows = nullptr; // bottom row first
};

// Writes out only when every check passes. The header's size field must equal kInfoHeaderBytes and
// its compression field at offset 16 must be 0, so only uncompressed rows get through.
bool ReadLayout(const ImageData& data, DibLayout& out) {
    const std::uint8_t* dib = data.dib;
    if (dib == nullptr || data.dibSize < img::kInfoHeaderBytes ||
        img::GetU32(dib) != img::kInfoHeaderBytes || img::GetU32(dib + 16) != 0) {
        return false;
    }
    const auto width = static_cast<std::int32_t>(img::GetU32(dib + 4));
    const auto height = static_cast<std::int32_t>(img::GetU32(dib + 8));
    const int bits = img::GetU16(dib + 14);
    // Both are read as signed. A negative height, which marks a top-down bitmap, is refused
    // because the code below counts rows from the bottom.
    if (width <= 0 || height <= 0 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        return false;
    }
    DibLayout l;
    l.width = width;
    l.height = height;
    l.bits = bits;
    l.colors = img::DibColorCount(dib);
    std::size_t needed = 0;
    // The size the header claims is compared with the real block before any pointer is derived
    // from it; the table and rows set below then lie inside the block.
    if (!img::DibRowBytes(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(bits),
                          l.rowBytes) ||
        !img::DibBlockSize(l.colors, l.rowBytes, static_cast<std::uint32_t>(height), needed) ||
        needed > data.dibSize) {
        return false;
    }
    l.table = dib + img::kInfoHeaderBytes;
    // Table entries take four bytes each, so 16 colours put the first row 64 bytes after the
    // header.
    l.rows = data.dib + img::kInfoHeaderBytes + 4 * std::size_t{l.colors};
    out = l;
    return true;
}

// The colour table as Qt's: `size` entries, those past the file's table black (as the
// picture core's conversion reads them).
QList<QRgb> ColorTable(const DibLayout& l, int size) {
    QList<QRgb> table(size, qRgb(0, 0, 0));
    for (std::uint32_t i = 0; i < l.colors && i < static_cast<std::uint32_t>(size); ++i) {
        // An entry is stored as blue, green, red and an unused byte, hence the reversed indices.
        // Entries beyond size are dropped.
        table[static_cast<int>(i)] = qRgb(l.table[4 * i + 2], l.table[4 * i + 1], l.table[4 * i]);
    }
    return table;
}

// A new top-down image for a converted copy; null when it would pass the limit or the
// allocation fails.
QImage NewCopy(const DibLayout& l, QImage::Format format, int bytesPerPixel) {
    std::size_t bytes = 0;
    // The limit is held against the pixel bytes: 100 x 50 at 3 bytes each counts as 15000. A
    // product that overflows is refused as well.
    if (!img::CheckedMul(std::size_t(l.width) * bytesPerPixel, std::size_t(l.height), bytes) ||
        bytes > DisplayCopyLimit()) {
        return QImage();
    }
    return QImage(l.width, l.height, format);
}

// y counts from the top and must lie in 0 to height - 1. With a height of 10, y = 0 gives stored
// row 9 and y = 9 gives stored row 0.
const std::uint8_t* TopRow(const DibLayout& l, int y) {
    return l.rows + std::size_t(l.height - 1 - y) * l.rowBytes;
}

// Takes 0 to 31, which the callers ensure by masking, and rounds down: 31 becomes 255, and 16
// becomes 4080 / 31 = 131.
std::uint8_t Expand5(std::uint32_t v) {
    return static_cast<std::uint8_t>(v * 255 / 31);
}

std::unique_ptr<DisplayForm> MakeForm(const ImageData& data) {
    auto form = std::make_unique<DisplayForm>();
    DibLayout l;
    if (!ReadLayout(data, l)) {
        return form;
    }
    switch (l.bits) {
    case 1:
        // This constructor wraps the buffer without copying or owning it. The stride is passed
        // because bitmap rows are padded, and the first row Qt sees is the picture's bottom one,
        // hence bottomUp.
        form->image = QImage(l.rows, l.width, l.height, l.rowBytes, QImage::Format_Mono);
        form->image.setColorTable(ColorTable(l, 2));
        form->bottomUp = true;
        break;
    case 8:
        form->image = QImage(l.rows, l.width, l.height, l.rowBytes, QImage::Format_Indexed8);
        // A full 256 entries give every possible pixel byte a colour, even when the file's table
        // is shorter.
        form->image.setColorTable(ColorTable(l, 256));
        form->bottomUp = true;
        break;
    case 24:
        form->image = QImage(l.rows, l.width, l.height, l.rowBytes, QImage::Format_BGR888);
        form->bottomUp = true;
        break;
    case 4:
        form->image = NewCopy(l, QImage::Format_Indexed8, 1);
        if (!form->image.isNull()) {
            form->image.setColorTable(ColorTable(l, 256));
            for (int y = 0; y < l.height; ++y) {
                const std::uint8_t* src = TopRow(l, y);
                uchar* dst = form->image.scanLine(y);
                for (int x = 0; x < l.width; ++x) {
                    // The high half of a byte is the left pixel: 0x3A gives 3 at x = 0 and 10 at x
                    // = 1.
                    dst[x] = src[x / 2] >> (x % 2 == 0 ? 4 : 0) & 15;
                }
            }
        }
        break;
    case 16:
        // 5-5-5, each level scaled as v * 255 / 31 (Qt's own 5-5-5 form rounds otherwise).
        form->image = NewCopy(l, QImage::Format_RGB888, 3);
        // A null image has height 0, so a refused copy skips the loop and needs no test of its
        // own.
        for (int y = 0; y < form->image.height(); ++y) {
            const std::uint8_t* src = TopRow(l, y);
            uchar* dst = form->image.scanLine(y);
            for (int x = 0; x < l.width; ++x, dst += 3) {
                const std::uint32_t v = img::GetU16(src + 2 * x);
                // Red sits in bits 10 to 14, green in 5 to 9 and blue in 0 to 4: 0x7C00 gives 31,
                // 0, 0 and is stored as 255, 0, 0.
                dst[0] = Expand5(v >> 10 & 31);
                dst[1] = Expand5(v >> 5 & 31);
                dst[2] = Expand5(v & 31);
            }
        }
        break;
    default:
        // Blue, green, red, unused: the unused byte is not an alpha Qt may rely on.
        form->image = NewCopy(l, QImage::Format_RGB32, 4);
        for (int y = 0; y < form->image.height(); ++y) {
            const std::uint8_t* src = TopRow(l, y);
            auto* dst = reinterpret_cast<QRgb*>(form->image.scanLine(y));
            for (int x = 0; x < l.width; ++x) {
                dst[x] = qRgb(src[4 * x + 2], src[4 * x + 1], src[4 * x]);
            }
        }
        break;
    }
    // Reached only with a readable layout. An unreadable one has returned above with noMemory
    // still false, which tells the two failures apart.
    form->noMemory = form->image.isNull();
    return form;
}

const DisplayForm& NullForm() {
    static const DisplayForm none;
    return none;
}

} // namespace

std::size_t DisplayCopyLimit() {
    const std::size_t limit = copyLimit.load();
    return limit != 0 ? limit : img::BufferLimit();
}

// Applies to copies made from now on; a form already kept in a record stays as it is. 0 brings
// back the picture core's limit.
void SetDisplayCopyLimit(std::size_t bytes) {
    copyLimit.store(bytes);
}

const DisplayForm& Display(const Image& image) {
    ImageData* data = image.Data();
    if (data == nullptr || data->dib == nullptr) {
        return NullForm();
    }
    // A form with a null image fills the slot too, so a failed conversion is not tried again on
    // each draw.
    if (!data->display) {
        data->display = MakeForm(*data);
    }
    // Only this file fills the slot.
    return static_cast<const DisplayForm&>(*data->display);
}

const QImage& DisplayImage(const Image& image) {
    return Display(image).image;
}

QSize PictureSize(const Image& image) {
    const ImageData* data = image.Data();
    DibLayout l;
    // Runs the layout checks but makes no display form, so asking for the size costs no pixel
    // copy.
    if (data == nullptr || !ReadLayout(*data, l)) {
        return QSize();
    }
    return QSize(l.width, l.height);
}

int PictureDepth(const Image& image) {
    const ImageData* data = image.Data();
    if (data == nullptr || data->dib == nullptr || data->dibSize < img::kInfoHeaderBytes) {
        return 0;
    }
    return img::GetU16(data->dib + 14);
}

void DrawScaled(const Image& image, QPainter& dc, const QRectF& target, const QRectF& source,
                bool smooth) {
    const DisplayForm& form = Display(image);
    if (form.image.isNull() || source.isEmpty() || target.isEmpty()) {
        return;
    }
    dc.save();
    dc.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    if (form.bottomUp) {
        // Memory row r is picture row height - 1 - r: draw the mirrored source rectangle
        // through a transform that turns it upright.
        const qreal h = form.image.height();
        // With a height of 100, a source at y = 10 and 20 high starts at 100 - 10 - 20 = 70:
        // stored rows 70 to 89 are picture rows 29 down to 10.
        const QRectF rows(source.x(), h - source.y() - source.height(), source.width(),
                          source.height());
        // The origin moves to the target's bottom left and y runs upward, so the first stored row
        // lands at the bottom. The order matters: scaling first would scale the offset too.
        dc.translate(target.left(), target.bottom());
        dc.scale(target.width() / source.width(), -target.height() / source.height());
        dc.drawImage(QRectF(QPointF(0, 0), source.size()), form.image, rows);
    } else {
        dc.drawImage(target, form.image, source);
    }
    dc.restore();
}

void Draw(const Image& image, QPainter& dc, int srcX, int srcY, int dstX, int dstY, int width,
          int height) {
    const QImage& picture = DisplayImage(image);
    if (picture.isNull()) {
        return;
    }
    // The display form's own size stands for Width() and Height(), which keep only the
    // low 16 bits of the header's.
    if (width == 0) {
        width = picture.width();
    }
    if (height == 0) {
        height = picture.height();
    }
    const QRect wanted(srcX, srcY, width, height);
    const QRect source = wanted.intersected(picture.rect());
    if (source.isEmpty()) {
        return;
    }
    // What was clipped off at the left or top shifts the target by as much: srcX = -5 with dstX =
    // 20 starts at picture column 0 and draws it at 25.
    const QRect target(QPoint(dstX + source.x() - srcX, dstY + source.y() - srcY), source.size());
    DrawScaled(image, dc, target, source, false);
}

QImage ReducedImage(const Image& image, QSize size) {
    const DisplayForm& form = Display(image);
    std::size_t bytes = 0;
    // The bound counts the full-size picture at 4 bytes per pixel, not the small result: 1000 x
    // 1000 needs a limit of at least 4000000.
    if (form.image.isNull() || size.isEmpty() ||
        !img::CheckedMul(std::size_t(form.image.width()) * 4, std::size_t(form.image.height()),
                         bytes) ||
        bytes > DisplayCopyLimit()) {
        return QImage();
    }
    const QImage reduced = form.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (reduced.isNull()) {
        return reduced;
    }
    // Flipped after scaling, so only the reduced pixels are moved.
    return form.bottomUp ? reduced.mirrored(false, true) : reduced;
}

QImage UprightImage(const Image& image) {
    const DisplayForm& form = Display(image);
    if (form.image.isNull()) {
        return QImage();
    }
    // A form that is already top-down is copied, so the caller's pixels are not the cached form's.
    return form.bottomUp ? form.image.mirrored(false, true) : form.image.copy();
}

} // namespace imgview
