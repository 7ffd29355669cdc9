#include "core/image/tga_image.h"
#include "core/image/reader_entry.h"

#include "core/image/dib_format.h"
#include "core/image/plausible_size.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <utility>

namespace {

enum : std::uint8_t {
    kTrueColor = 2,
    kGrey = 3,
    kTrueColorRle = 10,
    kGreyRle = 11,
};

struct TgaLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t pixelBytes = 0; // bytes of one pixel in the file
    bool grey = false;
    bool rle = false;
    bool topDown = false;     // descriptor bit 5: the first row is the top row
    bool rightToLeft = false; // descriptor bit 4
};

// The header check. Only pictures without a colour map are read; of those, true colour at
// 15, 16, 24 or 32 bits and grey at 8 bits, each plain or run-length encoded. Everything
// else is refused rather than read as something it is not.
bool CheckHeader(const std::uint8_t* h, TgaLayout& out) {
    TgaLayout l;
    if (h[1] != 0) {
        return false;
    }
    const std::uint8_t type = h[2];
    const std::uint8_t depth = h[16];
    l.rle = type == kTrueColorRle || type == kGreyRle;
    l.grey = type == kGrey || type == kGreyRle;
    if (type == kTrueColor || type == kTrueColorRle) {
        if (depth != 15 && depth != 16 && depth != 24 && depth != 32) {
            return false;
        }
        l.pixelBytes = (depth + 7u) / 8u;
    } else if (l.grey) {
        if (depth != 8) {
            return false;
        }
        l.pixelBytes = 1;
    } else {
        return false;
    }
    l.width = img::GetU16(h + 12);
    l.height = img::GetU16(h + 14);
    l.topDown = (h[17] & 0x20) != 0;
    l.rightToLeft = (h[17] & 0x10) != 0;
    out = l;
    return true;
}

// Reads one file row of pixels in their file form; a row the file cuts short keeps zeros.
class RowSource {
public:
    RowSource(img::ByteReader& in, const TgaLayout& l) : in(in), l(l) {}

    void Next(std::uint8_t* row) {
        const std::size_t bytes = std::size_t{l.width} * l.pixelBytes;
        if (!l.rle) {
            std::size_t got = in.ReadUpTo(row, bytes);
            std::memset(row + got, 0, bytes - got);
            return;
        }
        std::memset(row, 0, bytes);
        // Packets may run across row ends, so the packet state carries over.
        std::uint32_t x = 0;
        while (x < l.width) {
            if (left == 0) {
                int head = in.Next();
                if (head < 0) {
                    return;
                }
                left = (static_cast<std::uint32_t>(head) & 0x7F) + 1;
                repeat = (head & 0x80) != 0;
                if (repeat && !in.ReadBytes(value, l.pixelBytes)) {
                    left = 0;
                    in.Seek(in.Size());
                    return;
                }
            }
            std::uint32_t take = std::min(left, l.width - x);
            std::uint8_t* dst = row + std::size_t{x} * l.pixelBytes;
            if (repeat) {
                for (std::uint32_t i = 0; i < take; ++i) {
                    std::memcpy(dst + i * l.pixelBytes, value, l.pixelBytes);
                }
            } else if (in.ReadUpTo(dst, take * l.pixelBytes) < take * l.pixelBytes) {
                left = 0;
                return;
            }
            left -= take;
            x += take;
        }
    }

private:
    img::ByteReader& in;
    const TgaLayout& l;
    std::uint32_t left = 0;
    bool repeat = false;
    std::uint8_t value[4] = {};
};

// File pixels to packed pixels: grey bytes as they are, colour as blue, green, red.
void ConvertRow(const std::uint8_t* src, const TgaLayout& l, std::uint8_t* out) {
    const std::uint32_t w = l.width;
    for (std::uint32_t i = 0; i < w; ++i) {
        const std::uint32_t x = l.rightToLeft ? w - 1 - i : i;
        const std::uint8_t* p = src + std::size_t{i} * l.pixelBytes;
        if (l.grey) {
            out[x] = p[0];
        } else if (l.pixelBytes == 2) {
            // 5 bits each of red, green and blue: x r r r r r g g | g g g b b b b b
            std::uint32_t v = img::GetU16(p);
            std::uint32_t r = v >> 10 & 31, g = v >> 5 & 31, b = v & 31;
            out[3 * x] = static_cast<std::uint8_t>(b * 255 / 31);
            out[3 * x + 1] = static_cast<std::uint8_t>(g * 255 / 31);
            out[3 * x + 2] = static_cast<std::uint8_t>(r * 255 / 31);
        } else {
            out[3 * x] = p[0];
            out[3 * x + 1] = p[1];
            out[3 * x + 2] = p[2];
        }
    }
}

} // namespace

int TGAImage::Read(const std::string& fileName) {
    return img::ReadPictureFile(*this, fileName,
                                [this](img::ByteReader& in) { return Decode(in); });
}

int TGAImage::ReadMemory(const std::uint8_t* bytes, std::size_t size) {
    return img::ReadPictureMemory(*this, bytes, size,
                                  [this](img::ByteReader& in) { return Decode(in); });
}

int TGAImage::Decode(img::ByteReader& in) {
    TgaLayout l;
    if (!in.ReadBytes(header, 18) || !CheckHeader(header, l) || !in.Skip(header[0])) {
        return 0;
    }
    const std::uint64_t pixels = std::uint64_t{l.width} * l.height;
    if (!(l.rle ? img::PlausibleSize(in.Size(), l.width, l.height, pixels,
                                     img::TgaRunPixels(l.pixelBytes))
                : img::PlausibleSize(in.Size(), l.width, l.height, pixels * l.pixelBytes,
                                     img::kStoredBytes))) {
        SetProblem(img::ImplausibleSizeProblem("Targa", l.width, l.height, in.Size()));
        return 0;
    }
    const std::uint16_t bitCount = l.grey ? 8 : 24;
    const std::uint32_t colors = l.grey ? 256 : 0;
    img::DibBlock dib = img::NewDib(l.width, l.height, bitCount, colors);
    if (!dib.block) {
        return 0;
    }
    for (std::uint32_t i = 0; i < colors; ++i) {
        auto level = static_cast<std::uint8_t>(i);
        img::SetTableEntry(dib.Table(), i, level, level, level);
    }
    // 24-bit rows without a mirror image go straight into the picture; the others pass
    // through one row buffer.
    const bool direct = l.pixelBytes == 3 && !l.rightToLeft && !l.rle;
    img::Buffer row;
    if (!direct) {
        row = img::Buffer::Uninitialised(std::size_t{l.width} * l.pixelBytes);
        if (!row) {
            return 0;
        }
    }
    RowSource source(in, l);
    for (std::uint32_t i = 0; i < l.height; ++i) {
        std::uint8_t* out = l.topDown ? dib.TopRow(i) : dib.TopRow(l.height - 1 - i);
        if (direct) {
            in.ReadUpTo(out, std::size_t{l.width} * 3);
        } else {
            source.Next(row.data());
            ConvertRow(row.data(), l, out);
        }
    }
    Adopt(std::move(dib.block), dib.rowBytes);
    return 1;
}
