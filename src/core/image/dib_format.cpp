/*
 * Creates packed bitmap blocks and finds the colour table size and rows inside them. NewDib sets
 * the geometry fields that Bits and TopRow calculate with, so those two need a block it has
 * filled.
 */
#include "core/image/dib_format.h"

#include "core/image/checked_size.h"

namespace img {

std::uint32_t DibColorCount(const std::uint8_t* dib) {
    std::uint32_t used = GetU32(dib + 32);
    if (used != 0) {
        return used;
    }
    switch (GetU16(dib + 14)) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

std::uint8_t* DibBlock::Bits() const {
    return block.data() + kInfoHeaderBytes + 4 * colors;
}

std::uint8_t* DibBlock::TopRow(std::uint32_t y) const {
    // Row 0 is the last in memory. y must be below height, or the unsigned subtraction wraps; the
    // widening keeps the offset from being cut to 32 bits.
    return Bits() + std::size_t{height - 1 - y} * rowBytes;
}

DibBlock NewDib(std::uint32_t width, std::uint32_t height, std::uint16_t bitCount,
                std::uint32_t colors, std::uint32_t clrUsed) {
    DibBlock dib;
    std::uint32_t rowBytes = 0;
    std::size_t total = 0;
    if (width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF ||
        !DibRowBytes(width, bitCount, rowBytes) || !DibBlockSize(colors, rowBytes, height, total)) {
        return dib;
    }
    // Zeroing matters: the header fields not set below, the colour table and the row padding all
    // rely on it.
    dib.block = Buffer::Zeroed(total);
    if (!dib.block) {
        return dib;
    }
    dib.rowBytes = rowBytes;
    dib.height = height;
    dib.colors = colors;
    std::uint8_t* h = dib.block.data();
    PutU32(h, 40);
    PutU32(h + 4, width);
    PutU32(h + 8, height);
    PutU16(h + 12, 1);
    PutU16(h + 14, bitCount);
    PutU32(h + 16, 0);
    PutU32(h + 20, rowBytes * height);
    PutU32(h + 32, clrUsed);
    return dib;
}

} // namespace img
