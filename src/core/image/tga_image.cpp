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
    kColorMapped = 1,
    kTrueColor = 2,
    kGrey = 3,
    kColorMappedRle = 9,
    kTrueColorRle = 10,
    kGreyRle = 11,
};

struct TgaLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t pixelBytes = 0; // bytes of one pixel in the file
    bool grey = false;
    bool mapped = false; // pixels are indices into the colour map
    bool rle = false;
    bool topDown = false;     // descriptor bit 5: the first row is the top row
    bool rightToLeft = false; // descriptor bit 4
    // The colour map: entries first..first+length-1, each mapBytes bytes, right behind the
    // image ID. A true-colour picture may carry one too; it is skipped.
    std::uint32_t mapFirst = 0;
    std::uint32_t mapLength = 0;
    std::uint32_t mapBytes = 0;
};

// The header check. True colour at 15, 16, 24 or 32 bits, grey at 8 bits and 8-bit indices
// into a colour map of 15-, 16-, 24- or 32-bit entries, each plain or run-length encoded.
// Everything else is refused rather than read as something it is not.
bool CheckHeader(const std::uint8_t* h, TgaLayout& out) {
    TgaLayout l;
    const std::uint8_t mapType = h[1];
    const std::uint8_t type = h[2];
    const std::uint8_t depth = h[16];
    if (mapType > 1) {
        return false;
    }
    l.rle = type == kTrueColorRle || type == kGreyRle || type == kColorMappedRle;
    l.grey = type == kGrey || type == kGreyRle;
    l.mapped = type == kColorMapped || type == kColorMappedRle;
    if (type == kTrueColor || type == kTrueColorRle) {
        if (depth != 15 && depth != 16 && depth != 24 && depth != 32) {
            return false;
        }
        l.pixelBytes = (depth + 7u) / 8u;
    } else if (l.grey || l.mapped) {
        if (depth != 8) {
            return false;
        }
        l.pixelBytes = 1;
    } else {
        return false;
    }
    if (mapType == 1) {
        const std::uint8_t entryBits = h[7];
        if (entryBits != 15 && entryBits != 16 && entryBits != 24 && entryBits != 32) {
            return false;
        }
        l.mapFirst = img::GetU16(h + 3);
        l.mapLength = img::GetU16(h + 5);
        l.mapBytes = (entryBits + 7u) / 8u;
    } else if (l.mapped) {
        return false;
    }
    l.width = img::GetU16(h + 12);
    l.height = img::GetU16(h + 14);
    l.topDown = (h[17] & 0x20) != 0;
    l.rightToLeft = (h[17] & 0x10) != 0;
    out = l;
    return true;
}

// 5 bits each of red, green and blue: x r r r r r g g | g g g b b b b b, each level scaled
// as v * 255 / 31.
void Expand555(std::uint32_t v, std::uint8_t* bgr) {
    bgr[0] = static_cast<std::uint8_t>((v & 31) * 255 / 31);
    bgr[1] = static_cast<std::uint8_t>((v >> 5 & 31) * 255 / 31);
    bgr[2] = static_cast<std::uint8_t>((v >> 10 & 31) * 255 / 31);
}

// The packed colour table from the file's colour map. Quirk, as Pillow reads it: an index
// below the map's first entry is black, and one past its last entry is the grey level of
// the index itself. A map the file cuts short keeps black for what is missing.
void ReadColorMap(img::ByteReader& in, const TgaLayout& l, std::uint8_t* table) {
    for (std::uint32_t i = 0; i < 256; ++i) {
        const auto level = static_cast<std::uint8_t>(i);
        const bool inMap = i >= l.mapFirst && i - l.mapFirst < l.mapLength;
        const std::uint8_t v = i < l.mapFirst || inMap ? 0 : level;
        img::SetTableEntry(table, i, v, v, v);
    }
    for (std::uint32_t e = 0; e < l.mapLength; ++e) {
        std::uint8_t entry[4] = {};
        if (!in.ReadBytes(entry, l.mapBytes)) {
            in.Seek(in.Size());
            return;
        }
        const std::uint32_t index = l.mapFirst + e;
        if (index >= 256) {
            continue;
        }
        std::uint8_t bgr[3] = {entry[0], entry[1], entry[2]};
        if (l.mapBytes == 2) {
            Expand555(img::GetU16(entry), bgr);
        }
        img::SetTableEntry(table, index, bgr[2], bgr[1], bgr[0]);
    }
}

// Fills `pixels` pixels of `bytes` bytes each at dst with one value.
void FillPixels(std::uint8_t* dst, const std::uint8_t* value, std::uint32_t pixels,
                std::uint32_t bytes) {
    switch (bytes) {
    case 1:
        std::memset(dst, value[0], pixels);
        break;
    case 3:
        for (std::uint32_t i = 0; i < pixels; ++i, dst += 3) {
            dst[0] = value[0];
            dst[1] = value[1];
            dst[2] = value[2];
        }
        break;
    default:
        for (std::uint32_t i = 0; i < pixels; ++i, dst += bytes) {
            std::memcpy(dst, value, bytes);
        }
        break;
    }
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
        NextRle(row);
    }

private:
    // Packets may run across row ends, so the packet state carries over. Whatever the file
    // fails to supply stays zero.
    void NextRle(std::uint8_t* row) {
        const std::uint32_t pb = l.pixelBytes;
        std::uint32_t x = 0;
        while (x < l.width) {
            if (left == 0 && !NextPacket()) {
                std::memset(row + std::size_t{x} * pb, 0, std::size_t{l.width - x} * pb);
                return;
            }
            const std::uint32_t take = std::min(left, l.width - x);
            std::uint8_t* dst = row + std::size_t{x} * pb;
            if (repeat) {
                FillPixels(dst, value, take, pb);
            } else {
                const std::size_t want = std::size_t{take} * pb;
                const std::size_t got = in.ReadUpTo(dst, want);
                if (got < want) {
                    std::memset(dst + got, 0, std::size_t{l.width - x} * pb - got);
                    left = 0;
                    ended = true;
                    return;
                }
            }
            left -= take;
            x += take;
        }
    }

    bool NextPacket() {
        if (ended) {
            return false;
        }
        const int head = in.Next();
        if (head < 0) {
            ended = true;
            return false;
        }
        left = (static_cast<std::uint32_t>(head) & 0x7F) + 1;
        repeat = (head & 0x80) != 0;
        if (repeat && !in.ReadBytes(value, l.pixelBytes)) {
            left = 0;
            ended = true;
            return false;
        }
        return true;
    }

    img::ByteReader& in;
    const TgaLayout& l;
    std::uint32_t left = 0;
    bool repeat = false;
    bool ended = false;
    std::uint8_t value[4] = {};
};

// File pixels to packed pixels: grey levels and indices as they are, colour as blue,
// green, red.
void ConvertRow(const std::uint8_t* src, const TgaLayout& l, std::uint8_t* out) {
    const std::uint32_t w = l.width;
    for (std::uint32_t i = 0; i < w; ++i) {
        const std::uint32_t x = l.rightToLeft ? w - 1 - i : i;
        const std::uint8_t* p = src + std::size_t{i} * l.pixelBytes;
        if (l.pixelBytes == 1) {
            out[x] = p[0];
        } else if (l.pixelBytes == 2) {
            Expand555(img::GetU16(p), out + 3 * x);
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
    const bool indexed = l.grey || l.mapped;
    const std::uint16_t bitCount = indexed ? 8 : 24;
    const std::uint32_t colors = indexed ? 256 : 0;
    img::DibBlock dib = img::NewDib(l.width, l.height, bitCount, colors);
    if (!dib.block) {
        return 0;
    }
    if (l.mapped) {
        ReadColorMap(in, l, dib.Table());
    } else {
        for (std::uint32_t i = 0; i < colors; ++i) {
            auto level = static_cast<std::uint8_t>(i);
            img::SetTableEntry(dib.Table(), i, level, level, level);
        }
        // A colour map beside true-colour or grey pixels describes nothing we show.
        if (!in.Skip(std::uint64_t{l.mapLength} * l.mapBytes)) {
            in.Seek(in.Size());
        }
    }
    // Rows whose file form is their packed form (24-bit colour, 8-bit grey or indices,
    // not mirrored) go straight into the picture; the others pass through one row buffer.
    const bool direct = (l.pixelBytes == 3 || l.pixelBytes == 1) && !l.rightToLeft;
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
            source.Next(out);
        } else {
            source.Next(row.data());
            ConvertRow(row.data(), l, out);
        }
    }
    Adopt(std::move(dib.block), dib.rowBytes);
    return 1;
}
