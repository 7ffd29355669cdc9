#pragma once
// Packed bitmap to 32-bit RGB pixels (0xFFRRGGBB), top row first: what the display and the
// tests look at.

#include "core/image/image.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace img {

struct RgbPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels; // width x height, top row first
    std::uint32_t At(std::uint32_t x, std::uint32_t y) const {
        return pixels[std::size_t{y} * width + x];
    }
};

// Converts every layout the readers produce: 1, 4 and 8 bits through the colour table
// (an index beyond the table is black), 16 bits as 5-5-5, 24 bits, 32 bits as blue, green,
// red, unused. Fails, leaving `out` untouched, for an empty record, an unknown layout, or a
// header that describes more than the block holds.
bool DibToRgb(const std::uint8_t* dib, std::size_t dibSize, RgbPicture& out);
bool ImageToRgb(const Image& image, RgbPicture& out);

} // namespace img
