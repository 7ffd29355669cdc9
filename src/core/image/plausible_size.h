#pragma once
// Whether a file can plausibly back the picture its header declares. A header is a few
// bytes that can claim any size; believing it costs the memory of the picture, and of its
// display copy, before a single pixel has been read. So a reader believes a declared size
// only when one of these holds:
//
// - the picture is small: at most kAlwaysBelievedPixels, which costs little whatever the
//   file holds (a run-length file may end its picture early with a code of two bytes, and
//   a truncated file shows what it holds, so these are read as ever);
// - the file is big enough for it: its bytes, expanded at the best ratio the format's
//   coding allows (the longest run or string one code can stand for), reach at least
//   1 / kTruncatedShare of the data the header declares. A real picture cut short keeps
//   opening, showing what it holds.
//
// Codes that skip (the BMP run-length "delta" and "end of picture" codes) and strips that
// point at the same bytes are not counted as compression: a file of a few bytes that
// claims a huge picture by them is refused above the small-picture allowance.
//
// Colour tables: an indexed picture cannot use more colours than its depth can address,
// so a table that claims more is refused; a table that a direct-colour picture carries as
// a hint is stored as it is, so it cannot be longer than the file.

#include <cstdint>
#include <string>

namespace img {

constexpr std::uint64_t kAlwaysBelievedPixels = std::uint64_t{1} << 24; // 4096 x 4096
constexpr std::uint64_t kTruncatedShare = 16;

// The best a coding does: `units` of declared data (bytes or pixels, as the reader
// counts its data) from `fileBytes` bytes of the file.
struct CodingLimit {
    std::uint64_t units;
    std::uint64_t fileBytes;
};

// Each format's codings at their best.
constexpr CodingLimit kStoredBytes{1, 1};     // uncompressed rows, counted in bytes
constexpr CodingLimit kBmpRunPixels{255, 2};  // BMP RLE8 / RLE4: a count and a value
constexpr CodingLimit kGifLzwPixels{8192, 3}; // a 12-bit code for a string of up to 4096
constexpr CodingLimit kPcxRunBytes{63, 2};    // a count byte 0xFF and a value
constexpr CodingLimit kPackBitsBytes{128, 2}; // TIFF PackBits: count -127 and a value
// Targa run-length: one header byte and one pixel stand for 128 pixels.
constexpr CodingLimit TgaRunPixels(std::uint32_t pixelBytes) {
    return CodingLimit{128, 1 + std::uint64_t{pixelBytes}};
}

// True when a file of fileBytes bytes can back a width x height picture whose data,
// as the coding counts it, is declaredUnits.
bool PlausibleSize(std::uint64_t fileBytes, std::uint32_t width, std::uint32_t height,
                   std::uint64_t declaredUnits, CodingLimit coding);

// "BMP: a picture of 32000 x 32000 pixels cannot come from a file of 118 bytes"
std::string ImplausibleSizeProblem(const char* format, std::uint32_t width, std::uint32_t height,
                                   std::uint64_t fileBytes);

// True when an indexed picture of this depth (1 to 8 bits) can use `colors` table entries.
bool PlausibleColorCount(std::uint32_t colors, std::uint32_t bitsPerPixel);

} // namespace img
