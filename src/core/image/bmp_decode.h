#pragma once
// Turning a BMP file's info header and pixel data into a plain packed bitmap.

#include "core/image/byte_reader.h"
#include "core/image/dib_format.h"

#include <cstdint>
#include <string>

namespace img {

struct BmpLayout {
    std::uint32_t headerSize = 0; // biSize
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: rows stored top-down
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t colors = 0;    // colour-table entries
    std::uint32_t masks[3] = {}; // red, green, blue of 16- and 32-bit pixels
    std::uint64_t tableAt = 0;   // file offsets
    std::uint64_t rowsAt = 0;
    std::uint8_t info[40] = {}; // the first 40 bytes of the info header
    bool plain = false;         // already in packed bitmap form
    std::uint32_t Rows() const {
        return height < 0 ? 0u - static_cast<std::uint32_t>(height)
                          : static_cast<std::uint32_t>(height);
    }
};

// Reads and checks the info header that follows the file header. Refused: the 12-byte core
// header and any header shorter than 40 bytes; widths and heights of 0 or beyond 65535;
// depths other than 1, 4, 8, 16, 24, 32; compressions other than none, RLE8 (8 bits),
// RLE4 (4 bits) and bit fields (16 and 32 bits); run-length data stored top-down; a size
// the file cannot plausibly back and more colours than the depth can address (see
// plausible_size.h). A refusal that is more than "not a BMP" is said in `problem`.
bool ReadBmpLayout(ByteReader& in, std::uint32_t offBits, BmpLayout& out, std::string& problem);

// Builds the plain packed bitmap of a non-plain file.
DibBlock BuildPlainBmp(ByteReader& in, const BmpLayout& l);

} // namespace img
