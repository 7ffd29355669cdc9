#include "core/image/pcx_image.h"
#include "core/image/reader_entry.h"

#include "core/image/checked_size.h"
#include "core/image/dib_format.h"
#include "core/image/plausible_size.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <utility>

namespace {

struct PcxLayout {
    std::uint32_t bpp = 0; // bits per pixel in one plane
    std::uint32_t planes = 0;
    std::uint32_t depth = 0; // planes x bpp
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bpl = 0;      // bytes per plane line in the file
    std::uint32_t planeRow = 0; // bytes one plane row of `width` pixels needs
    std::size_t decodedBytes = 0;
};

// The header check. Refused: depths other than 1, 4, 8 and 24; a plane depth that does
// not divide a byte; xmax below xmin or ymax below ymin; a bytes-per-line shorter than a
// plane row, which would make the merge read into the next plane.
bool CheckHeader(const std::uint8_t* h, PcxLayout& out) {
    PcxLayout l;
    if (h[0] != 0x0A) {
        return false;
    }
    l.bpp = h[3];
    l.planes = h[65];
    l.depth = l.bpp * l.planes;
    if (l.depth != 1 && l.depth != 4 && l.depth != 8 && l.depth != 24) {
        return false;
    }
    if (l.bpp != 1 && l.bpp != 2 && l.bpp != 4 && l.bpp != 8) {
        return false;
    }
    std::uint16_t xmin = img::GetU16(h + 4), ymin = img::GetU16(h + 6);
    std::uint16_t xmax = img::GetU16(h + 8), ymax = img::GetU16(h + 10);
    if (xmax < xmin || ymax < ymin) {
        return false;
    }
    l.width = std::uint32_t{xmax} - xmin + 1;
    l.height = std::uint32_t{ymax} - ymin + 1;
    l.bpl = img::GetU16(h + 66);
    l.planeRow = (l.width * l.bpp + 7) / 8;
    if (l.bpl < l.planeRow) {
        return false;
    }
    std::size_t line = 0;
    if (!img::CheckedMul(l.planes, l.bpl, line) ||
        !img::CheckedMul(line, l.height, l.decodedBytes) || l.decodedBytes > img::BufferLimit()) {
        return false;
    }
    out = l;
    return true;
}

// Run-length decoding over the whole data: runs cross the ends of scan lines, so the
// decoder keeps a run that is not used up for the next line.
class RunDecoder {
public:
    explicit RunDecoder(img::ByteReader& in) : in(in) {}

    // Fills out[0, size) with the next decoded bytes; false once the data has ended, the
    // bytes it did not reach left as they were.
    bool Fill(std::uint8_t* out, std::size_t size) {
        std::size_t i = std::min<std::size_t>(pendingCount, size);
        std::memset(out, pendingValue, i);
        pendingCount -= static_cast<std::uint32_t>(i);
        while (i < size) {
            const std::uint8_t* p = nullptr;
            const std::size_t n = in.Contiguous(p);
            std::size_t k = 0;
            // Both bytes of a run are loaded: single bytes (literals and escaped literals)
            // are the common case.
            while (k + 1 < n && i < size) {
                const std::uint8_t c = p[k];
                if (c < 0xC0) {
                    out[i++] = c;
                    ++k;
                    continue;
                }
                Run(out, size, i, c & 0x3Fu, p[k + 1]);
                k += 2;
            }
            in.Consume(k);
            if (i == size) {
                break;
            }
            // The last loaded byte, or the end of the data.
            const int c = in.Next();
            if (c < 0) {
                return false;
            }
            if (c < 0xC0) {
                out[i++] = static_cast<std::uint8_t>(c);
                continue;
            }
            const int v = in.Next();
            if (v < 0) {
                return false;
            }
            Run(out, size, i, static_cast<std::uint32_t>(c) & 0x3Fu, static_cast<std::uint8_t>(v));
        }
        return true;
    }

private:
    void Run(std::uint8_t* out, std::size_t size, std::size_t& i, std::uint32_t count,
             std::uint8_t value) {
        const std::size_t take = std::min<std::size_t>(count, size - i);
        if (take == 1) {
            out[i] = value;
        } else {
            std::memset(out + i, value, take);
        }
        i += take;
        pendingCount = count - static_cast<std::uint32_t>(take);
        pendingValue = value;
    }

    img::ByteReader& in;
    std::uint32_t pendingCount = 0;
    std::uint8_t pendingValue = 0;
};

// One scan line's planes side by side per pixel, the last plane most significant.
void MergeLine(const std::uint8_t* line, const PcxLayout& l, std::uint8_t* out) {
    if (l.planes == 1) {
        std::memcpy(out, line, l.planeRow);
        return;
    }
    if (l.bpp == 8) {
        // 3 planes of 8 bits: red, green, blue become blue, green, red.
        const std::uint8_t* r = line;
        const std::uint8_t* g = line + l.bpl;
        const std::uint8_t* b = line + 2 * std::size_t{l.bpl};
        for (std::uint32_t x = 0; x < l.width; ++x) {
            out[3 * x] = b[x];
            out[3 * x + 1] = g[x];
            out[3 * x + 2] = r[x];
        }
        return;
    }
    const std::uint32_t mask = (1u << l.bpp) - 1;
    std::uint32_t acc = 0;
    std::uint32_t bits = 0;
    for (std::uint32_t x = 0; x < l.width; ++x) {
        std::uint32_t bitPos = x * l.bpp;
        std::uint32_t shift = 8 - l.bpp - bitPos % 8;
        std::uint32_t value = 0;
        for (std::uint32_t q = l.planes; q-- > 0;) {
            value = value << l.bpp | (line[std::size_t{q} * l.bpl + bitPos / 8] >> shift & mask);
        }
        acc = acc << l.depth | value;
        bits += l.depth;
        while (bits >= 8) {
            bits -= 8;
            *out++ = static_cast<std::uint8_t>(acc >> bits);
        }
        acc &= (1u << bits) - 1;
    }
    if (bits > 0) {
        *out = static_cast<std::uint8_t>(acc << (8 - bits));
    }
}

} // namespace

int PCXImage::Read(const std::string& fileName) {
    return img::ReadPictureFile(*this, fileName,
                                [this](img::ByteReader& in) { return Decode(in); });
}

int PCXImage::ReadMemory(const std::uint8_t* bytes, std::size_t size) {
    return img::ReadPictureMemory(*this, bytes, size,
                                  [this](img::ByteReader& in) { return Decode(in); });
}

int PCXImage::Decode(img::ByteReader& in) {
    PcxLayout l;
    if (!in.ReadBytes(header, 128) || header[0] != 0x0A) {
        SetProblem("not a PCX file");
        return 0;
    }
    if (!CheckHeader(header, l)) {
        return 0;
    }
    if (!img::PlausibleSize(in.Size(), l.width, l.height, l.decodedBytes, img::kPcxRunBytes)) {
        SetProblem(img::ImplausibleSizeProblem("PCX", l.width, l.height, in.Size()));
        return 0;
    }
    const std::uint64_t dataStart = in.Tell();
    // The colour table comes first, since the rows are merged as each line is decoded:
    // black and white for 1 bit, the header's 16 colours, or the
    // 256-colour palette that a version 5 file may end with (0x0C and 768 bytes). An 8-bit
    // picture without that palette records its 16 entries in biClrUsed.
    std::uint32_t colors = l.depth == 1 ? 2 : 16;
    std::uint8_t palette[768];
    if (header[1] >= 5 && l.depth > 4 && in.Size() >= 769 && in.Seek(in.Size() - 769)) {
        std::uint8_t marker = 0;
        if (in.ReadU8(marker) && marker == 0x0C && in.ReadBytes(palette, 768)) {
            colors = 256;
        }
    }
    if (l.depth > 8) {
        colors = 0;
    }
    const std::uint32_t clrUsed = l.depth == 8 && colors == 16 ? 16 : 0;
    img::DibBlock dib =
        img::NewDib(l.width, l.height, static_cast<std::uint16_t>(l.depth), colors, clrUsed);
    if (!dib.block) {
        return 0;
    }
    for (std::uint32_t i = 0; i < colors; ++i) {
        const std::uint8_t* rgb = colors == 256 ? palette + 3 * i : header + 16 + 3 * i;
        if (colors == 2) {
            std::uint8_t level = i == 0 ? 0 : 255;
            img::SetTableEntry(dib.Table(), i, level, level, level);
        } else {
            img::SetTableEntry(dib.Table(), i, rgb[0], rgb[1], rgb[2]);
        }
    }
    // One decoded scan line at a time: a line the data does not reach stays zero.
    img::Buffer line = img::Buffer::Uninitialised(std::size_t{l.planes} * l.bpl);
    if (!line || !in.Seek(dataStart)) {
        return 0;
    }
    RunDecoder runs(in);
    for (std::uint32_t y = 0; y < l.height; ++y) {
        std::memset(line.data(), 0, line.size());
        const bool more = runs.Fill(line.data(), line.size());
        MergeLine(line.data(), l, dib.TopRow(y));
        if (!more) {
            break;
        }
    }
    Adopt(std::move(dib.block), dib.rowBytes);
    return 1;
}
