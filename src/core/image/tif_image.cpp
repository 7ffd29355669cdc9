#include "core/image/tif_image.h"
#include "core/image/reader_entry.h"

#include "core/image/checked_size.h"
#include "core/image/dib_format.h"
#include "core/image/plausible_size.h"
#include "core/image/tif_directory.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

namespace {

constexpr std::uint32_t kNoCompression = 1;
constexpr std::uint32_t kPackBits = 32773;

struct TiffLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerSample = 1;
    std::uint32_t samples = 1; // samples per pixel
    std::uint32_t planes = 1;  // sample planes stored apart: 3 for planar RGB, else 1
    std::uint32_t compression = kNoCompression;
    std::uint32_t photometric = 1; // none given: black is zero
    std::uint32_t rowsPerStrip = 0;
    std::uint32_t depth = 0;          // bits per pixel of the packed bitmap
    std::uint32_t sampleRowBytes = 0; // one decoded row of one plane
};

// The layout check. Read: one sample of 1, 4 or 8 bits (white-is-zero, black-is-zero or
// palette) and RGB of three 8-bit samples, contiguous or planar; uncompressed or
// PackBits. Anything else would give a wrong picture and is refused.
std::string CompressionProblem(std::uint32_t compression) {
    const char* name = nullptr;
    switch (compression) {
    case 2:
        name = "CCITT modified Huffman";
        break;
    case 3:
        name = "CCITT Group 3 fax";
        break;
    case 4:
        name = "CCITT Group 4 fax";
        break;
    case 5:
        name = "LZW";
        break;
    case 6:
    case 7:
        name = "JPEG";
        break;
    case 8:
    case 32946:
        name = "Deflate";
        break;
    default:
        return "TIFF: compression " + std::to_string(compression) + " is not supported";
    }
    return std::string("TIFF: ") + name + " compression is not supported";
}

bool CheckLayout(img::ByteReader& in, const img::TiffDirectory& d, TiffLayout& out,
                 std::string& problem) {
    TiffLayout l;
    const bool be = d.bigEndian;
    l.width = img::TiffValueOr(in, d.width, be, 0);
    l.height = img::TiffValueOr(in, d.height, be, 0);
    l.bitsPerSample = img::TiffValueOr(in, d.bitsPerSample, be, 1);
    l.samples = img::TiffValueOr(in, d.samplesPerPixel, be, 1);
    l.compression = img::TiffValueOr(in, d.compression, be, kNoCompression);
    l.photometric = img::TiffValueOr(in, d.photometric, be, 1);
    const std::uint32_t planar = img::TiffValueOr(in, d.planarConfig, be, 1);
    const std::uint32_t fillOrder = img::TiffValueOr(in, d.fillOrder, be, 1);
    // No RowsPerStrip means the whole image is one strip.
    l.rowsPerStrip = img::TiffValueOr(in, d.rowsPerStrip, be, l.height);
    if (l.rowsPerStrip == 0 || l.rowsPerStrip > l.height) {
        l.rowsPerStrip = l.height;
    }
    if (l.width == 0 || l.height == 0 || l.width > 0xFFFF || l.height > 0xFFFF ||
        !d.stripOffsets.present) {
        return false;
    }
    if (l.compression != kNoCompression && l.compression != kPackBits) {
        problem = CompressionProblem(l.compression);
        return false;
    }
    if (l.samples == 1) {
        if ((l.bitsPerSample != 1 && l.bitsPerSample != 4 && l.bitsPerSample != 8) ||
            l.photometric > 3 || l.photometric == 2) {
            return false;
        }
        if (fillOrder != 1 && l.bitsPerSample < 8) {
            return false;
        }
        l.depth = l.bitsPerSample;
    } else if (l.samples == 3 && l.photometric == 2 && (planar == 1 || planar == 2)) {
        for (std::uint32_t i = 0; i < 3; ++i) {
            std::uint32_t bits = 0;
            if (!img::TiffValue(in, d.bitsPerSample, be, std::min(i, d.bitsPerSample.count - 1),
                                bits) ||
                bits != 8) {
                return false;
            }
        }
        l.depth = 24;
        l.planes = planar == 2 ? 3 : 1;
    } else {
        return false;
    }
    const std::uint32_t rowSamples = l.planes == 1 ? l.samples : 1;
    l.sampleRowBytes = (l.width * rowSamples * l.bitsPerSample + 7) / 8;
    const std::uint64_t declared = std::uint64_t{l.planes} * l.height * l.sampleRowBytes;
    if (!img::PlausibleSize(in.Size(), l.width, l.height, declared,
                            l.compression == kPackBits ? img::kPackBitsBytes : img::kStoredBytes)) {
        problem = img::ImplausibleSizeProblem("TIFF", l.width, l.height, in.Size());
        return false;
    }
    out = l;
    return true;
}

// PackBits: a count byte n, then n + 1 literal bytes (n < 128), or one byte repeated
// 257 - n times (n > 128); 128 is nothing. Runs may cross row ends within the strip.
void UnpackBits(img::ByteReader& in, std::uint8_t* out, std::size_t size) {
    std::size_t i = 0;
    while (i < size) {
        int n = in.Next();
        if (n < 0) {
            return;
        }
        if (n < 128) {
            std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n) + 1, size - i);
            std::size_t got = in.ReadUpTo(out + i, take);
            i += got;
            if (got < take) {
                return;
            }
            // Literal bytes past the end of the strip are not ours.
            if (take < static_cast<std::size_t>(n) + 1) {
                return;
            }
        } else if (n > 128) {
            int v = in.Next();
            if (v < 0) {
                return;
            }
            std::size_t take = std::min<std::size_t>(257 - static_cast<std::size_t>(n), size - i);
            std::memset(out + i, v, take);
            i += take;
        }
    }
}

// Fills the sample buffer strip by strip: plane p, row r is at (p * height + r) *
// sampleRowBytes. Rows that the file does not supply (a strip missing from the table, an
// offset past the end, data that ends early) keep their zeros.
void ReadStrips(img::ByteReader& in, const img::TiffDirectory& d, const TiffLayout& l,
                std::uint8_t* samples) {
    const std::uint32_t stripCount = d.stripOffsets.count;
    // One strip per plane holds the whole plane, whatever RowsPerStrip says.
    const std::uint32_t rowsPerStrip = stripCount == l.planes ? l.height : l.rowsPerStrip;
    const std::uint32_t stripsPerPlane = (l.height + rowsPerStrip - 1) / rowsPerStrip;
    // The offsets first, in one pass over their table, so that reading the strips does not
    // jump back and forth between the table and the data.
    const std::uint32_t used = std::min(stripCount, stripsPerPlane * l.planes);
    img::Buffer offsetStore = img::Buffer::Uninitialised(std::size_t{used} * 4);
    if (!offsetStore) {
        return;
    }
    auto* offsets = reinterpret_cast<std::uint32_t*>(offsetStore.data());
    std::uint32_t known = 0;
    while (known < used && img::TiffValue(in, d.stripOffsets, d.bigEndian, known, offsets[known])) {
        ++known;
    }
    for (std::uint32_t i = 0; i < known; ++i) {
        const std::uint32_t plane = i / stripsPerPlane;
        const std::uint32_t firstRow = (i % stripsPerPlane) * rowsPerStrip;
        const std::uint32_t rows = std::min(rowsPerStrip, l.height - firstRow);
        if (!in.Seek(offsets[i])) {
            continue;
        }
        std::uint8_t* out = samples + (std::size_t{plane} * l.height + firstRow) * l.sampleRowBytes;
        const std::size_t bytes = std::size_t{rows} * l.sampleRowBytes;
        if (l.compression == kPackBits) {
            UnpackBits(in, out, bytes);
        } else {
            in.ReadUpTo(out, bytes);
        }
    }
}

bool BuildColorTable(img::ByteReader& in, const img::TiffDirectory& d, const TiffLayout& l,
                     std::uint8_t* table, std::uint32_t n) {
    if (n <= 2) {
        for (std::uint32_t i = 0; i < n; ++i) {
            auto level = static_cast<std::uint8_t>(l.photometric == 0 ? (1 - i) * 255 : i * 255);
            img::SetTableEntry(table, i, level, level, level);
        }
        return true;
    }
    if (d.colorMap.present) {
        // n red values, n green, n blue, 16 bits each; the high byte is the level.
        if (d.colorMap.count < 3 * n) {
            return false;
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            std::uint32_t r = 0, g = 0, b = 0;
            if (!img::TiffValue(in, d.colorMap, d.bigEndian, i, r) ||
                !img::TiffValue(in, d.colorMap, d.bigEndian, n + i, g) ||
                !img::TiffValue(in, d.colorMap, d.bigEndian, 2 * n + i, b)) {
                return false;
            }
            img::SetTableEntry(table, i, static_cast<std::uint8_t>(r >> 8),
                               static_cast<std::uint8_t>(g >> 8),
                               static_cast<std::uint8_t>(b >> 8));
        }
        return true;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t step = l.photometric == 0 ? n - 1 - i : i;
        auto level = static_cast<std::uint8_t>(step * 255 / (n - 1));
        img::SetTableEntry(table, i, level, level, level);
    }
    return true;
}

void PackRows(const TiffLayout& l, const std::uint8_t* samples, const img::DibBlock& dib) {
    const std::size_t planeBytes = std::size_t{l.height} * l.sampleRowBytes;
    for (std::uint32_t y = 0; y < l.height; ++y) {
        std::uint8_t* out = dib.TopRow(y);
        const std::uint8_t* row = samples + std::size_t{y} * l.sampleRowBytes;
        if (l.depth <= 8) {
            std::memcpy(out, row, l.sampleRowBytes);
        } else if (l.planes == 1) {
            for (std::uint32_t x = 0; x < l.width; ++x) {
                out[3 * x] = row[3 * x + 2];
                out[3 * x + 1] = row[3 * x + 1];
                out[3 * x + 2] = row[3 * x];
            }
        } else {
            for (std::uint32_t x = 0; x < l.width; ++x) {
                out[3 * x] = row[2 * planeBytes + x];
                out[3 * x + 1] = row[planeBytes + x];
                out[3 * x + 2] = row[x];
            }
        }
    }
}

} // namespace

int TIFImage::Read(const std::string& fileName) {
    return img::ReadPictureFile(*this, fileName,
                                [this](img::ByteReader& in) { return Decode(in); });
}

int TIFImage::ReadMemory(const std::uint8_t* bytes, std::size_t size) {
    return img::ReadPictureMemory(*this, bytes, size,
                                  [this](img::ByteReader& in) { return Decode(in); });
}

int TIFImage::Decode(img::ByteReader& in) {
    img::TiffDirectory dir;
    if (!in.ReadBytes(byteOrder, 2)) {
        return 0;
    }
    dir.bigEndian = byteOrder[0] != 'I';
    if (!in.ReadU16(magic, dir.bigEndian) ||
        !(byteOrder[0] == 'I' || byteOrder[0] == 'M' || magic == 42) ||
        !in.ReadU32(ifdOffset, dir.bigEndian) || !in.Seek(ifdOffset) ||
        !img::ReadTiffDirectory(in, dir)) {
        SetProblem("not a TIFF file");
        return 0;
    }
    TiffLayout l;
    std::string problem;
    if (!CheckLayout(in, dir, l, problem)) {
        SetProblem(std::move(problem));
        return 0;
    }
    const std::uint32_t colors = l.depth <= 8 ? 1u << l.depth : 0;
    img::DibBlock dib = img::NewDib(l.width, l.height, static_cast<std::uint16_t>(l.depth), colors);
    if (!dib.block || !BuildColorTable(in, dir, l, dib.Table(), colors)) {
        return 0;
    }
    std::size_t sampleBytes = 0;
    if (!img::CheckedMul(std::size_t{l.planes} * l.height, l.sampleRowBytes, sampleBytes)) {
        return 0;
    }
    img::Buffer samples = img::Buffer::Zeroed(sampleBytes);
    if (!samples) {
        return 0;
    }
    ReadStrips(in, dir, l, samples.data());
    PackRows(l, samples.data(), dib);
    samples = img::Buffer();
    Adopt(std::move(dib.block), dib.rowBytes);
    return 1;
}
