#pragma once
// The packed bitmap layout that every reader produces:
//   offset 0   40-byte info header, little-endian
//   offset 40  colour table, 4 bytes per entry: blue, green, red, 0
//   then       rows, bottom row first, each padded with zeros to a multiple of 4 bytes
// Pixels of depth 1, 4 and 8 are packed leftmost in the most significant bits; 24-bit
// pixels are blue, green, red.

#include "core/image/image_memory.h"

#include <cstddef>
#include <cstdint>

namespace img {

constexpr std::size_t kInfoHeaderBytes = 40;

inline std::uint16_t GetU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t GetU32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}
inline void PutU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// Colour-table entries of a packed bitmap: biClrUsed when set, else 2, 16 or 256 for
// depths 1, 4 and 8, else none.
std::uint32_t DibColorCount(const std::uint8_t* dib);

// A new zero-filled block for a width x height picture of the given depth with a colour
// table of `colors` entries, its header filled in (biClrUsed = clrUsed). Empty on overflow,
// on a refused size or when the allocation fails.
struct DibBlock {
    Buffer block;
    std::uint32_t rowBytes = 0;
    std::uint8_t* Table() const { return block.data() + kInfoHeaderBytes; }
    std::uint8_t* Bits() const;
    // Memory row of picture row `y` counted from the top.
    std::uint8_t* TopRow(std::uint32_t y) const;
    std::uint32_t height = 0;
    std::uint32_t colors = 0;
};
DibBlock NewDib(std::uint32_t width, std::uint32_t height, std::uint16_t bitCount,
                std::uint32_t colors, std::uint32_t clrUsed = 0);

inline void SetTableEntry(std::uint8_t* table, std::uint32_t i, std::uint8_t red,
                          std::uint8_t green, std::uint8_t blue) {
    table[4 * i] = blue;
    table[4 * i + 1] = green;
    table[4 * i + 2] = red;
    table[4 * i + 3] = 0;
}

} // namespace img
