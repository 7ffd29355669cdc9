#pragma once
// The LZW decoder of GIF raster data: variable-width codes, least significant bit first,
// with the classic 4096-entry prefix/suffix table. Writes one colour index per pixel into
// an index buffer, top row first, undoing interlacing.

#include "image/byte_reader.h"

#include <cstdint>

namespace img {

struct GifRaster {
    std::uint8_t* indices = nullptr; // width x height, zero-filled by the caller
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool interlaced = false;
    std::uint16_t rootSize = 0;  // LZW minimum code size, 2 to 8
    std::uint16_t colorMask = 0; // colour-table entries - 1
};

// Decodes the data sub-blocks that follow the minimum code size byte. Decoding ends at the
// end-of-information code, at the zero-length sub-block, at the end of the file, or at a
// code that names a table entry never defined; pixels it never reached keep their zero.
// Returns false only when its working tables cannot be allocated.
bool DecodeGifRaster(ByteReader& in, const GifRaster& raster);

} // namespace img
