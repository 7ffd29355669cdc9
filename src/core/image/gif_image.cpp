/*
 * Decodes the first image of a GIF into a packed bitmap. Decode reads the screen header and colour
 * table, skips extensions until an image descriptor, and lets DecodeGifRaster fill a buffer with
 * one byte per pixel. PackRow then packs each row at the depth StoredDepth chose, and Adopt takes
 * the finished block. The global and local colour tables share one array, so a local table
 * replaces the global one.
 */
#include "core/image/gif_image.h"
#include "core/image/reader_entry.h"

#include "core/image/checked_size.h"
#include "core/image/dib_format.h"
#include "core/image/gif_lzw.h"
#include "core/image/plausible_size.h"

#include <cstring>
#include <fstream>
#include <utility>

namespace {

// Bits per stored pixel for a colour table: the display takes only 1, 4 and 8 bits, so
// tables of 4 or 8 entries are stored at 4 bits and those of 32 to 128 at 8.
std::uint16_t StoredDepth(std::uint16_t bitsPerPixel) {
    if (bitsPerPixel == 1) {
        return 1;
    }
    return bitsPerPixel <= 4 ? 4 : 8;
}

bool ReadColorTable(img::ByteReader& in, std::uint8_t flags, std::uint16_t& bitsPerPixel,
                    std::uint16_t& colorCount, std::uint8_t* table) {
    // The low three bits hold the table's depth less one: a value of 4 means 5 bits, 32 entries
    // and 96 bytes. The largest table takes 768 bytes, which the caller's array must hold.
    std::uint16_t bits = static_cast<std::uint16_t>((flags & 7) + 1);
    std::uint16_t count = static_cast<std::uint16_t>(1u << bits);
    if (!in.ReadBytes(table, 3u * count)) {
        return false;
    }
    bitsPerPixel = bits;
    colorCount = count;
    return true;
}

// Walks blocks made of a length byte and that many data bytes. A length of 0 ends the chain; Next
// gives -1 when the source runs out first, which is a failure.
bool SkipSubBlocks(img::ByteReader& in) {
    for (;;) {
        int length = in.Next();
        if (length <= 0) {
            return length == 0;
        }
        if (!in.Skip(static_cast<std::uint64_t>(length))) {
            return false;
        }
    }
}

// Packs the leftmost pixel into the highest bits and fills the last byte with zeros: indices 1, 2,
// 3 at depth 4 become 0x12 0x30. An index must fit in depth bits, or it would spill into the pixel
// on its left. Bytes after the last pixel are not written and keep the zeros from NewDib.
void PackRow(const std::uint8_t* indices, std::uint32_t width, std::uint16_t depth,
             std::uint8_t* out) {
    if (depth == 8) {
        std::memcpy(out, indices, width);
        return;
    }
    const std::uint32_t perByte = 8u / depth;
    for (std::uint32_t x = 0; x < width; x += perByte) {
        std::uint32_t acc = 0;
        for (std::uint32_t k = 0; k < perByte; ++k) {
            acc = acc << depth | (x + k < width ? indices[x + k] : 0u);
        }
        *out++ = static_cast<std::uint8_t>(acc);
    }
}

} // namespace

int GIFImage::Read(const std::string& fileName) {
    return img::ReadPictureFile(*this, fileName,
                                [this](img::ByteReader& in) { return Decode(in); });
}

int GIFImage::ReadMemory(const std::uint8_t* bytes, std::size_t size) {
    return img::ReadPictureMemory(*this, bytes, size,
                                  [this](img::ByteReader& in) { return Decode(in); });
}

int GIFImage::Decode(img::ByteReader& in) {
    if (!in.ReadBytes(signature, 6) ||
        !(std::memcmp(signature, "GIF", 3) == 0 || signature[3] == '8') ||
        !in.ReadBytes(screen, 7)) {
        SetProblem("not a GIF file");
        return 0;
    }
    std::uint8_t table[3 * 256];
    // Cleared so that a count from an earlier read cannot pass for a table; a file with neither a
    // global nor a local table is refused by the colorCount test further down.
    colorCount = 0;
    if ((screen[4] & 0x80) != 0 &&
        !ReadColorTable(in, screen[4], bitsPerPixel, colorCount, table)) {
        return 0;
    }

    for (;;) {
        int byte = in.Next();
        if (byte < 0 || byte == 0x3B) {
            return 0; // no image before the trailer or the end of the file
        }
        // An extension is a label byte followed by sub-blocks. Bytes that start neither an
        // extension, an image nor the trailer are passed over one at a time.
        if (byte == 0x21) {
            if (in.Next() < 0 || !SkipSubBlocks(in)) {
                return 0;
            }
        } else if (byte == 0x2C) {
            break;
        }
    }

    if (!in.ReadBytes(descriptor, 9)) {
        return 0;
    }
    // The picture takes the size of the image descriptor, not that of the screen.
    const std::uint32_t width = img::GetU16(descriptor + 4);
    const std::uint32_t height = img::GetU16(descriptor + 6);
    const std::uint8_t flags = descriptor[8];
    interlaced = (flags & 0x40) != 0 ? 1 : 0;
    if ((flags & 0x80) != 0 && !ReadColorTable(in, flags, bitsPerPixel, colorCount, table)) {
        return 0;
    }
    std::uint8_t rootSize = 0;
    if (colorCount == 0 || !in.ReadU8(rootSize) || rootSize < 2 || rootSize > 8) {
        return 0;
    }

    // Eight colours are stored at depth 4 with clrUsed 8. With 0 there, DibColorCount would report
    // 16 entries and the rows would be looked for 32 bytes too late.
    const std::uint16_t depth = StoredDepth(bitsPerPixel);
    // Tables of 2, 16 and 256 entries fill the depth they are stored at; the others record
    // their real size so that table and header agree.
    const std::uint32_t clrUsed = colorCount == (1u << depth) ? 0 : colorCount;
    std::size_t pixels = 0;
    if (width == 0 || height == 0 || !img::CheckedMul(width, height, pixels)) {
        return 0;
    }
    // Checked before the buffers are allocated, so a tiny file that claims a huge picture costs no
    // memory.
    if (!img::PlausibleSize(in.Size(), width, height, pixels, img::kGifLzwPixels)) {
        SetProblem(img::ImplausibleSizeProblem("GIF", width, height, in.Size()));
        return 0;
    }
    img::DibBlock dib = img::NewDib(width, height, depth, colorCount, clrUsed);
    if (!dib.block) {
        return 0;
    }
    img::Buffer indices = img::Buffer::Zeroed(pixels);
    if (!indices) {
        return 0;
    }
    // The last field is the highest index the colour table has an entry for.
    img::GifRaster raster{indices.data(), pixels, rootSize,
                          static_cast<std::uint16_t>(colorCount - 1)};
    if (!img::DecodeGifRaster(in, raster)) {
        return 0;
    }

    for (std::uint32_t i = 0; i < colorCount; ++i) {
        img::SetTableEntry(dib.Table(), i, table[3 * i], table[3 * i + 1], table[3 * i + 2]);
    }
    // The indices are in stored order; an interlaced image's rows go to their places here.
    img::ForEachStoredRow(height, interlaced != 0, [&](std::uint32_t fileRow, std::uint32_t y) {
        // fileRow counts rows as they were decoded, y as they appear from the top; TopRow turns y
        // into the bottom-up memory row.
        PackRow(indices.data() + std::size_t{fileRow} * width, width, depth, dib.TopRow(y));
    });
    // The indices are no longer needed once every row is packed.
    indices = img::Buffer();
    Adopt(std::move(dib.block), dib.rowBytes);
    return 1;
}
