#include "image/pcx_image.h"

#include "image/checked_size.h"
#include "image/dib_format.h"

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

// Run-length decoding over the whole data, runs crossing line ends. Stops at the end of
// the file or at the first literal after the buffer is full.
void DecodeRuns(img::ByteReader& in, std::uint8_t* out, std::size_t size) {
    std::size_t i = 0;
    auto run = [&](std::uint8_t c, std::uint8_t v) {
        const std::size_t count = std::min<std::size_t>(c & 0x3F, size - i);
        if (count == 1) {
            out[i] = v; // escaped literals are the common case
        } else {
            std::memset(out + i, v, count);
        }
        i += count;
    };
    for (;;) {
        const std::uint8_t* p = nullptr;
        const std::size_t n = in.Contiguous(p);
        if (n == 0) {
            return;
        }
        std::size_t k = 0;
        std::size_t consumed = n;
        while (k < n) {
            const std::uint8_t c = p[k];
            if ((c & 0xC0) != 0xC0) {
                if (i == size) {
                    in.Consume(k + 1);
                    return;
                }
                // Copy the whole stretch of literals up to the next run or the buffer's end.
                const std::size_t limit = k + std::min(n - k, size - i);
                std::size_t j = k + 1;
                while (j < limit && (p[j] & 0xC0) != 0xC0) {
                    ++j;
                }
                std::memcpy(out + i, p + k, j - k);
                i += j - k;
                k = j;
            } else if (k + 1 < n) {
                run(c, p[k + 1]);
                k += 2;
            } else {
                // The value byte lies beyond what is loaded.
                in.Consume(n);
                const int v = in.Next();
                if (v < 0) {
                    return;
                }
                run(c, static_cast<std::uint8_t>(v));
                consumed = 0;
                k = n;
            }
        }
        in.Consume(consumed);
    }
}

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
    ResetData();
    std::ifstream file(fileName, std::ios::binary);
    img::ByteReader in(file);
    if (in.Failed()) {
        return 0;
    }
    return Decode(in);
}

int PCXImage::ReadMemory(const std::uint8_t* bytes, std::size_t size) {
    ResetData();
    img::ByteReader in(bytes, size);
    return Decode(in);
}

int PCXImage::Decode(img::ByteReader& in) {
    PcxLayout l;
    if (!in.ReadBytes(header, 128) || !CheckHeader(header, l)) {
        return 0;
    }
    img::Buffer decoded = img::Buffer::Zeroed(l.decodedBytes);
    if (!decoded) {
        return 0;
    }
    DecodeRuns(in, decoded.data(), decoded.size());

    // The colour table: black and white for 1 bit, the header's 16 colours, or the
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
    const std::size_t lineBytes = std::size_t{l.planes} * l.bpl;
    for (std::uint32_t y = 0; y < l.height; ++y) {
        MergeLine(decoded.data() + y * lineBytes, l, dib.TopRow(y));
    }
    decoded = img::Buffer();
    Adopt(std::move(dib.block), dib.rowBytes);
    return 1;
}
