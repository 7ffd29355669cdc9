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

#if defined(__x86_64__) && defined(__GNUC__)
#include <tmmintrin.h>
#endif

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

// Where decoded bytes go: rows of rowBytes each, one after another, at first, first +
// step, first + 2 step... (step is negative for the bottom-up rows of a packed bitmap).
// Bytes past the last row are dropped.
struct RowSink {
    std::uint8_t* first = nullptr;
    std::ptrdiff_t step = 0;
    std::size_t rowBytes = 0;
    std::uint32_t rows = 0;

    std::uint32_t row = 0;
    std::size_t column = 0;

    std::uint8_t* At() const { return first + static_cast<std::ptrdiff_t>(row) * step + column; }
    bool Full() const { return row >= rows; }
    // Room left in the current row.
    std::size_t Room() const { return rowBytes - column; }
    void Advance(std::size_t count) {
        column += count;
        if (column == rowBytes) {
            column = 0;
            ++row;
        }
    }
};

// PackBits: a count byte n, then n + 1 literal bytes (n < 128), or one byte repeated
// 257 - n times (n > 128); 128 is nothing. Runs may cross row ends within the strip, and
// bytes past the strip's rows are not ours.
void UnpackBits(img::ByteReader& in, RowSink& out) {
    while (!out.Full()) {
        int n = in.Next();
        if (n < 0) {
            return;
        }
        if (n < 128) {
            std::size_t left = static_cast<std::size_t>(n) + 1;
            while (left > 0 && !out.Full()) {
                const std::size_t take = std::min(left, out.Room());
                const std::size_t got = in.ReadUpTo(out.At(), take);
                out.Advance(got);
                if (got < take) {
                    return;
                }
                left -= take;
            }
        } else if (n > 128) {
            int v = in.Next();
            if (v < 0) {
                return;
            }
            std::size_t left = 257 - static_cast<std::size_t>(n);
            while (left > 0 && !out.Full()) {
                const std::size_t take = std::min(left, out.Room());
                std::memset(out.At(), v, take);
                out.Advance(take);
                left -= take;
            }
        }
    }
}

// Stored rows: each straight into its place.
void ReadRows(img::ByteReader& in, RowSink& out) {
    for (; !out.Full(); out.Advance(out.Room())) {
        const std::size_t take = out.Room();
        if (in.ReadUpTo(out.At(), take) < take) {
            return;
        }
    }
}

// Red and blue change places in each 3-byte pixel, as the packed bitmap stores them blue
// first.
void SwapRedBlueBytes(std::uint8_t* row, std::uint32_t pixels) {
    for (std::uint32_t x = 0; x < pixels; ++x) {
        const std::uint8_t red = row[3 * x];
        row[3 * x] = row[3 * x + 2];
        row[3 * x + 2] = red;
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// Sixteen pixels (48 bytes, three vectors) at a time with byte shuffles; a pixel that
// straddles two vectors takes its bytes from both. The blocks do not overlap, so no load
// waits on the store before it.
__attribute__((target("ssse3"))) void SwapRedBlueShuffled(std::uint8_t* row, std::uint32_t pixels) {
    const __m128i inFirst = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, -1);
    const __m128i secondToFirst =
        _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1);
    const __m128i inSecond = _mm_setr_epi8(0, -1, 4, 3, 2, 7, 6, 5, 10, 9, 8, 13, 12, 11, -1, 15);
    const __m128i firstToSecond =
        _mm_setr_epi8(-1, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i thirdToSecond =
        _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, -1);
    const __m128i inThird = _mm_setr_epi8(-1, 3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13);
    const __m128i secondToThird =
        _mm_setr_epi8(14, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    std::uint32_t x = 0;
    for (; x + 16 <= pixels; x += 16) {
        auto* at = reinterpret_cast<__m128i*>(row + 3 * x);
        const __m128i a = _mm_loadu_si128(at), b = _mm_loadu_si128(at + 1),
                      c = _mm_loadu_si128(at + 2);
        _mm_storeu_si128(
            at, _mm_or_si128(_mm_shuffle_epi8(a, inFirst), _mm_shuffle_epi8(b, secondToFirst)));
        _mm_storeu_si128(at + 1, _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(b, inSecond),
                                                           _mm_shuffle_epi8(a, firstToSecond)),
                                              _mm_shuffle_epi8(c, thirdToSecond)));
        _mm_storeu_si128(
            at + 2, _mm_or_si128(_mm_shuffle_epi8(c, inThird), _mm_shuffle_epi8(b, secondToThird)));
    }
    SwapRedBlueBytes(row + 3 * x, pixels - x);
}

void SwapRedBlue(std::uint8_t* row, std::uint32_t pixels) {
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (shuffles) {
        SwapRedBlueShuffled(row, pixels);
    } else {
        SwapRedBlueBytes(row, pixels);
    }
}
#else
void SwapRedBlue(std::uint8_t* row, std::uint32_t pixels) {
    SwapRedBlueBytes(row, pixels);
}
#endif

// Decodes the strips. Contiguous samples go straight into the bitmap's rows (red and blue
// swapped afterwards); planar RGB goes into `planar`, plane p row r at (p * height + r) *
// sampleRowBytes, for PackPlanes. Rows that the file does not supply (a strip missing from
// the table, an offset past the end, data that ends early) keep their zeros.
void ReadStrips(img::ByteReader& in, const img::TiffDirectory& d, const TiffLayout& l,
                const img::DibBlock& dib, std::uint8_t* planar) {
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
        if (!in.Seek(offsets[i])) {
            continue;
        }
        RowSink out;
        out.rowBytes = l.sampleRowBytes;
        out.rows = std::min(rowsPerStrip, l.height - firstRow);
        if (planar != nullptr) {
            out.first = planar + (std::size_t{plane} * l.height + firstRow) * l.sampleRowBytes;
            out.step = static_cast<std::ptrdiff_t>(l.sampleRowBytes);
        } else {
            out.first = dib.TopRow(firstRow);
            out.step = -static_cast<std::ptrdiff_t>(dib.rowBytes);
        }
        if (l.compression == kPackBits) {
            UnpackBits(in, out);
        } else {
            ReadRows(in, out);
        }
        if (planar == nullptr && l.depth == 24) {
            for (std::uint32_t r = 0; r < out.rows; ++r) {
                SwapRedBlue(dib.TopRow(firstRow + r), l.width);
            }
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

// Planar RGB: the three planes' rows interleaved as blue, green, red.
void PackPlanes(const TiffLayout& l, const std::uint8_t* samples, const img::DibBlock& dib) {
    const std::size_t planeBytes = std::size_t{l.height} * l.sampleRowBytes;
    for (std::uint32_t y = 0; y < l.height; ++y) {
        std::uint8_t* out = dib.TopRow(y);
        const std::uint8_t* row = samples + std::size_t{y} * l.sampleRowBytes;
        for (std::uint32_t x = 0; x < l.width; ++x) {
            out[3 * x] = row[2 * planeBytes + x];
            out[3 * x + 1] = row[planeBytes + x];
            out[3 * x + 2] = row[x];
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
    if (l.planes == 1) {
        ReadStrips(in, dir, l, dib, nullptr);
    } else {
        std::size_t sampleBytes = 0;
        if (!img::CheckedMul(std::size_t{l.planes} * l.height, l.sampleRowBytes, sampleBytes)) {
            return 0;
        }
        img::Buffer samples = img::Buffer::Zeroed(sampleBytes);
        if (!samples) {
            return 0;
        }
        ReadStrips(in, dir, l, dib, samples.data());
        PackPlanes(l, samples.data(), dib);
    }
    Adopt(std::move(dib.block), dib.rowBytes);
    return 1;
}
