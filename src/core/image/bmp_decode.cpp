/*
 * Reads the info header of a BMP and turns its pixels into a DIB block of 1, 4, 8 or 24 bits per
 * pixel. ReadBmpLayout has to run first: it checks the header against the file size and works out
 * where the colour table and the rows start. BuildPlainBmp relies on those checks when it
 * allocates the block and seeks to both places. It then reads rows straight into the block,
 * expands run-length data, or converts 16- and 32-bit pixels through the channel masks. Pixel data
 * that ends early gives a partial picture, not a failure.
 */
#include "core/image/bmp_decode.h"

#include "core/image/checked_size.h"
#include "core/image/plausible_size.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace img {

namespace {

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;

bool Supported(const BmpLayout& l) {
    switch (l.compression) {
    case kRgb:
        return l.bitCount == 1 || l.bitCount == 4 || l.bitCount == 8 || l.bitCount == 16 ||
               l.bitCount == 24 || l.bitCount == 32;
    // Run-length data must be bottom-up, since DecodeRle writes line y of the data to memory row
    // y.
    case kRle8:
        return l.bitCount == 8 && l.height > 0;
    case kRle4:
        return l.bitCount == 4 && l.height > 0;
    case kBitFields:
    case kAlphaBitFields:
        return l.bitCount == 16 || l.bitCount == 32;
    default:
        return false;
    }
}

// One colour channel of a 16- or 32-bit pixel, scaled to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit Channel(std::uint32_t m) : mask(m) {
        // The count-zeros builtins are undefined for 0, so an empty mask keeps bits at 0 and reads
        // as 0. Mask 0x07E0 has 5 zeros below and 21 above, giving shift 5 and 32 - 21 - 5 = 6
        // bits.
        if (m != 0) {
            shift = __builtin_ctz(m);
            bits = std::min(32 - __builtin_clz(m) - shift, 32);
        }
    }
    std::uint8_t Get(std::uint32_t pixel) const {
        if (bits == 0) {
            return 0;
        }
        std::uint32_t v = (pixel & mask) >> shift;
        // Wide channels keep their top 8 bits, so 10-bit 1023 >> 2 is 255. Narrow ones are scaled
        // so that their maximum also reaches 255: 5-bit 31 gives 255, and 16 gives 4080 / 31 =
        // 131.
        if (bits >= 8) {
            return static_cast<std::uint8_t>(v >> (bits - 8));
        }
        return static_cast<std::uint8_t>(v * 255u / ((1u << bits) - 1));
    }
};

void ConvertDirectRow(const std::uint8_t* src, const BmpLayout& l, const Channel* c,
                      std::uint8_t* out) {
    const std::uint32_t w = static_cast<std::uint32_t>(l.width);
    for (std::uint32_t x = 0; x < w; ++x) {
        std::uint32_t pixel = l.bitCount == 16 ? GetU16(src + 2 * x) : GetU32(src + 4 * x);
        // The masks come in the order red, green, blue, while a 24-bit DIB stores blue first.
        out[3 * x] = c[2].Get(pixel);
        out[3 * x + 1] = c[1].Get(pixel);
        out[3 * x + 2] = c[0].Get(pixel);
    }
}

void PutIndex(const DibBlock& dib, std::uint16_t bits, std::uint32_t x, std::uint32_t y,
              std::uint8_t value) {
    // Callers keep x below the width and y below the row count; nothing is checked here. Depths
    // other than 8 are treated as 4 bits, with the even pixel in the high half of the byte and its
    // neighbour preserved.
    std::uint8_t* row = dib.Bits() + std::size_t{y} * dib.rowBytes;
    if (bits == 8) {
        row[x] = value;
    } else if ((x & 1) == 0) {
        row[x / 2] = static_cast<std::uint8_t>((row[x / 2] & 0x0F) | value << 4);
    } else {
        row[x / 2] = static_cast<std::uint8_t>((row[x / 2] & 0xF0) | (value & 0x0F));
    }
}

// Run-length data: (count, index) pairs, or 0 followed by 0 (end of line), 1 (end of
// picture), 2 (move by dx, dy) or n >= 3 (n literal indices, padded to 16 bits). Pixels
// that the data never sets stay index 0; pixels beyond the width are dropped.
void DecodeRle(ByteReader& in, const BmpLayout& l, const DibBlock& dib) {
    const std::uint32_t w = static_cast<std::uint32_t>(l.width);
    const std::uint32_t h = l.Rows();
    const bool four = l.compression == kRle4;
    std::uint32_t x = 0, y = 0;
    // A move can push y past the last row, so y is tested before each code. Running out of data
    // ends decoding and keeps what was drawn.
    while (y < h) {
        int count = in.Next();
        int value = in.Next();
        if (count < 0 || value < 0) {
            return;
        }
        if (count > 0) {
            // A 4-bit run alternates the two halves of its byte, starting with the high one
            // whatever the parity of x: count 5 with value 0x12 gives 1, 2, 1, 2, 1.
            for (int i = 0; i < count && x < w; ++i, ++x) {
                std::uint8_t v =
                    four ? static_cast<std::uint8_t>((i & 1) ? value & 0x0F : value >> 4)
                         : static_cast<std::uint8_t>(value);
                PutIndex(dib, l.bitCount, x, y, v);
            }
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            int dx = in.Next();
            int dy = in.Next();
            if (dx < 0 || dy < 0) {
                return;
            }
            x += static_cast<std::uint32_t>(dx);
            y += static_cast<std::uint32_t>(dy);
        } else {
            // Five 4-bit literals take (5 + 1) / 2 = 3 bytes, and the odd count means one pad byte
            // follows. The value is at most 255, so the data fits the array.
            const int bytes = four ? (value + 1) / 2 : value;
            std::uint8_t data[256];
            if (in.ReadUpTo(data, static_cast<std::size_t>(bytes)) <
                static_cast<std::size_t>(bytes)) {
                return;
            }
            // All the literals advance x, even those beyond the width, so that a later move starts
            // from the right column.
            for (int i = 0; i < value; ++i, ++x) {
                if (x < w) {
                    std::uint8_t v = four ? static_cast<std::uint8_t>((i & 1) ? data[i / 2] & 0x0F
                                                                              : data[i / 2] >> 4)
                                          : data[i];
                    PutIndex(dib, l.bitCount, x, y, v);
                }
            }
            if ((bytes & 1) != 0 && in.Next() < 0) {
                return;
            }
        }
    }
}

std::string UnsupportedProblem(const BmpLayout& l) {
    // Indexed by the compression number, so the order of the names matters.
    static const char* const kNames[] = {"no",   "RLE8", "RLE4",           "bit-field",
                                         "JPEG", "PNG",  "alpha bit-field"};
    const std::string depth = std::to_string(l.bitCount) + " bits per pixel";
    if (l.compression < std::size(kNames)) {
        return std::string("BMP: ") + kNames[l.compression] + " compression at " + depth +
               " is not supported";
    }
    return "BMP: compression " + std::to_string(l.compression) + " is not supported";
}

// The declared data as PlausibleSize counts it: stored rows in bytes, run-length data in
// pixels.
bool PlausibleBmpSize(const BmpLayout& l, std::uint64_t fileBytes) {
    const std::uint32_t w = static_cast<std::uint32_t>(l.width);
    // A short run can stand for many pixels, so run-length data is judged by its pixel count and
    // its own limit.
    if (l.compression == kRle8 || l.compression == kRle4) {
        return PlausibleSize(fileBytes, w, l.Rows(), std::uint64_t{w} * l.Rows(), kBmpRunPixels);
    }
    std::uint32_t rowBytes = 0;
    return DibRowBytes(w, l.bitCount, rowBytes) &&
           PlausibleSize(fileBytes, w, l.Rows(), std::uint64_t{rowBytes} * l.Rows(), kStoredBytes);
}

} // namespace

// Expects the reader right behind the 14-byte file header. On failure out is untouched; problem is
// set for an unsupported format, colour count or size, but not for a truncated header or sides out
// of range.
bool ReadBmpLayout(ByteReader& in, std::uint32_t offBits, BmpLayout& out, std::string& problem) {
    BmpLayout l;
    if (!in.ReadU32LE(l.headerSize) || l.headerSize < 40) {
        return false;
    }
    PutU32(l.info, l.headerSize);
    // With the size field already stored, this completes the 40 bytes that the offsets below
    // index.
    if (!in.ReadBytes(l.info + 4, 36)) {
        return false;
    }
    l.width = static_cast<std::int32_t>(GetU32(l.info + 4));
    l.height = static_cast<std::int32_t>(GetU32(l.info + 8));
    l.bitCount = GetU16(l.info + 14);
    l.compression = GetU32(l.info + 16);
    l.clrUsed = GetU32(l.info + 32);
    // A negative height means the rows are stored top-down. Bounding both sides here comes before
    // the size arithmetic that uses them.
    if (l.width <= 0 || l.width > 0xFFFF || l.height == 0 || l.height < -0xFFFF ||
        l.height > 0xFFFF) {
        return false;
    }
    if (!Supported(l)) {
        problem = UnsupportedProblem(l);
        return false;
    }
    // A direct-colour picture may carry a table as a hint for displays of few colours; it
    // is stored as it is, so it cannot be longer than the file.
    if (l.bitCount <= 8 ? !PlausibleColorCount(l.clrUsed, l.bitCount)
                        : std::uint64_t{l.clrUsed} * 4 > in.Size()) {
        problem = "BMP: " + std::to_string(l.clrUsed) + " colours cannot be used at " +
                  std::to_string(l.bitCount) + " bits per pixel";
        return false;
    }
    if (!PlausibleBmpSize(l, in.Size())) {
        problem =
            ImplausibleSizeProblem("BMP", static_cast<std::uint32_t>(l.width), l.Rows(), in.Size());
        return false;
    }
    // A count of 0 means the full table for indexed pictures, such as 16 colours at 4 bits, and no
    // table for direct colour.
    l.colors = l.clrUsed != 0 ? l.clrUsed : l.bitCount <= 8 ? 1u << l.bitCount : 0;
    l.tableAt = 14 + std::uint64_t{l.headerSize};

    const bool fields = l.compression == kBitFields || l.compression == kAlphaBitFields;
    if (fields) {
        // Longer headers carry the masks; a 40-byte header has them right behind it.
        if (l.headerSize < 52) {
            l.tableAt += l.compression == kAlphaBitFields ? 16 : 12;
        }
        // After 40 header bytes the reader stands at the masks in either case, whether they are
        // part of the header or follow it.
        for (std::uint32_t& mask : l.masks) {
            if (!in.ReadU32LE(mask)) {
                return false;
            }
        }
    } else if (l.bitCount == 16) {
        l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
    } else {
        l.masks[0] = 0xFF0000, l.masks[1] = 0xFF00, l.masks[2] = 0xFF;
    }
    // Pixel data at bfOffBits; an offset inside the header or table (some writers leave
    // it 0) is taken to mean right behind the table.
    const std::uint64_t tableEnd = l.tableAt + 4ull * l.colors;
    // With a 40-byte header and 256 colours the table ends at 54 + 1024 = 1078, so an offset of 0
    // becomes 1078.
    l.rowsAt = offBits >= tableEnd ? offBits : tableEnd;
    l.plain = l.headerSize == 40 && l.compression == kRgb && l.height > 0 && l.rowsAt == tableEnd;
    out = l;
    return true;
}

DibBlock BuildPlainBmp(ByteReader& in, const BmpLayout& l) {
    const bool indexed = l.bitCount <= 8;
    // Indexed pictures keep their depth; 16-, 24- and 32-bit ones all become 24-bit.
    const std::uint16_t bits = indexed ? l.bitCount : 24;
    const std::uint32_t w = static_cast<std::uint32_t>(l.width);
    const std::uint32_t h = l.Rows();
    DibBlock dib = NewDib(w, h, bits, indexed ? l.colors : 0, indexed ? l.clrUsed : 0);
    // A failed allocation is reported to the caller as an empty block.
    if (!dib.block) {
        return dib;
    }
    std::memcpy(dib.block.data() + 24, l.info + 24, 8); // resolution
    if (indexed && in.Seek(l.tableAt)) {
        std::size_t tableBytes = 4 * std::size_t{l.colors};
        in.ReadUpTo(dib.Table(), tableBytes);
        // The fourth byte of a table entry is reserved and is cleared whatever the file held.
        for (std::uint32_t i = 0; i < l.colors; ++i) {
            dib.Table()[4 * i + 3] = 0;
        }
    }
    if (!in.Seek(l.rowsAt)) {
        return dib; // no pixel data: the rows stay zero
    }
    if (l.compression == kRle8 || l.compression == kRle4) {
        DecodeRle(in, l, dib);
        return dib;
    }
    std::uint32_t fileRowBytes = 0;
    DibRowBytes(w, l.bitCount, fileRowBytes);
    Buffer row;
    // These depths match the block's own, so file rows need no conversion buffer.
    const bool direct = indexed || l.bitCount == 24;
    if (!direct) {
        row = Buffer::Zeroed(fileRowBytes);
        if (!row) {
            return DibBlock();
        }
    }
    const Channel channels[3] = {Channel(l.masks[0]), Channel(l.masks[1]), Channel(l.masks[2])};
    for (std::uint32_t i = 0; i < h; ++i) {
        // File row i is memory row i bottom-up, or the i-th row from the top when top-down.
        std::uint8_t* out =
            l.height > 0 ? dib.Bits() + std::size_t{i} * dib.rowBytes : dib.TopRow(i);
        if (direct) {
            if (in.ReadUpTo(out, fileRowBytes) < fileRowBytes) {
                break;
            }
        } else {
            // A converted row is used only when complete, whereas a direct row keeps the bytes
            // that arrived before the end.
            std::size_t got = in.ReadUpTo(row.data(), fileRowBytes);
            if (got < fileRowBytes) {
                break;
            }
            ConvertDirectRow(row.data(), l, channels, out);
        }
    }
    // Pad bytes beyond the pixels stay zero, whatever the file held there.
    const std::size_t used = (std::size_t{w} * bits + 7) / 8;
    // Three 24-bit pixels use (72 + 7) / 8 = 9 bytes of a 12-byte row, so the last 3 are cleared.
    // This is needed because direct reads copy the file's padding too.
    for (std::uint32_t y = 0; y < h; ++y) {
        std::uint8_t* r = dib.Bits() + std::size_t{y} * dib.rowBytes;
        std::memset(r + used, 0, dib.rowBytes - used);
    }
    return dib;
}

} // namespace img
