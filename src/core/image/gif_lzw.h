#pragma once
// The LZW decoder of GIF raster data: variable-width codes, least significant bit first,
// a 4096-entry string table. Writes one colour index per pixel in the order the file
// stores them (for an interlaced image, pass by pass).

#include "core/image/byte_reader.h"

#include <cstddef>
#include <cstdint>

namespace img {

struct GifRaster {
    std::uint8_t* indices = nullptr; // `count` bytes, zero-filled by the caller
    std::size_t count = 0;           // width x height
    std::uint16_t rootSize = 0;      // LZW minimum code size, 2 to 8
    std::uint16_t colorMask = 0;     // colour-table entries - 1
};

// Decodes the data sub-blocks that follow the minimum code size byte. Decoding ends at the
// end-of-information code, at the zero-length sub-block, at the end of the file, once every
// pixel has its index, or at a code that names a table entry never defined; pixels it
// never reached keep their zero. Returns false only when its table cannot be allocated.
bool DecodeGifRaster(ByteReader& in, const GifRaster& raster);

// Calls row(fileRow, pictureRow) for each row in the order an image stores them: top to
// bottom, or for an interlaced image rows 0, 8, 16 ..., 4, 12 ..., 2, 6 ..., 1, 3 ....
template <typename RowFn> void ForEachStoredRow(std::uint32_t height, bool interlaced, RowFn row) {
    if (!interlaced) {
        for (std::uint32_t y = 0; y < height; ++y) {
            row(y, y);
        }
        return;
    }
    static constexpr std::uint32_t first[4] = {0, 4, 2, 1};
    static constexpr std::uint32_t step[4] = {8, 8, 4, 2};
    std::uint32_t fileRow = 0;
    for (int pass = 0; pass < 4; ++pass) {
        for (std::uint32_t y = first[pass]; y < height; y += step[pass]) {
            row(fileRow++, y);
        }
    }
}

} // namespace img
