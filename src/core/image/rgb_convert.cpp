/*
 * Turns an uncompressed bottom-up bitmap block into a top-down array of opaque pixels. ImageToRgb
 * passes the image's block to DibToRgb, which checks the header and the size it implies before
 * reading the colour table or rows. It then builds a 256-entry palette and decodes row by row into
 * a local picture, handed to the caller only on success.
 */
#include "core/image/rgb_convert.h"

#include "core/image/checked_size.h"
#include "core/image/dib_format.h"

#include <utility>

namespace img {

namespace {

std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return 0xFF000000u | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
}

// 5-bit levels scale as the BMP reader scales bit-field channels: v * 255 / 31.
std::uint8_t Expand5(std::uint32_t v) {
    // Level 16 gives 4080 / 31 = 131, and 31 gives exactly 255.
    return static_cast<std::uint8_t>(v * 255 / 31);
}

} // namespace

bool DibToRgb(const std::uint8_t* dib, std::size_t dibSize, RgbPicture& out) {
    // The size test must precede the header reads, which need those bytes; offset 16 is the
    // compression field, where 0 means plain RGB.
    if (dib == nullptr || dibSize < kInfoHeaderBytes || GetU32(dib) != kInfoHeaderBytes ||
        GetU32(dib + 16) != 0) {
        return false;
    }
    const auto width = static_cast<std::int32_t>(GetU32(dib + 4));
    const auto height = static_cast<std::int32_t>(GetU32(dib + 8));
    const std::uint16_t bits = GetU16(dib + 14);
    // A negative height marks a top-down bitmap; it is refused because the row loop assumes the
    // bottom row is stored first.
    if (width <= 0 || height <= 0 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        return false;
    }
    const std::uint32_t w = static_cast<std::uint32_t>(width);
    const std::uint32_t h = static_cast<std::uint32_t>(height);
    const std::uint32_t colors = DibColorCount(dib);
    std::uint32_t rowBytes = 0;
    std::size_t needed = 0;
    std::size_t pixelCount = 0;
    if (!DibRowBytes(w, bits, rowBytes) || !DibBlockSize(colors, rowBytes, h, needed) ||
        needed > dibSize || !CheckedMul(w, h, pixelCount)) {
        return false;
    }
    std::uint32_t palette[256] = {};
    const std::uint8_t* table = dib + kInfoHeaderBytes;
    for (std::uint32_t i = 0; i < colors && i < 256; ++i) {
        palette[i] = Rgb(table[4 * i + 2], table[4 * i + 1], table[4 * i]);
    }
    // Filling up to 256 lets an 8-bit index be looked up without a range check, and gives the
    // spare entries opaque black instead of the initial 0.
    for (std::uint32_t i = colors; i < 256; ++i) {
        palette[i] = Rgb(0, 0, 0);
    }
    RgbPicture picture;
    picture.width = w;
    picture.height = h;
    picture.pixels.resize(pixelCount);
    // The rows start after the whole declared table, so this uses the full count even where the
    // palette stopped at 256.
    const std::uint8_t* bitsStart = table + 4 * std::size_t{colors};
    for (std::uint32_t y = 0; y < h; ++y) {
        // With h = 3, output row 0 comes from stored row 2.
        const std::uint8_t* row = bitsStart + std::size_t{h - 1 - y} * rowBytes;
        std::uint32_t* dst = picture.pixels.data() + std::size_t{y} * w;
        for (std::uint32_t x = 0; x < w; ++x) {
            switch (bits) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
                dst[x] = palette[row[x / 8] >> (7 - x % 8) & 1];
                break;
            case 4:
                dst[x] = palette[row[x / 2] >> (x % 2 == 0 ? 4 : 0) & 15];
                break;
            case 8:
                dst[x] = palette[row[x]];
                break;
            case 16: {
                std::uint32_t v = GetU16(row + 2 * x);
                dst[x] = Rgb(Expand5(v >> 10 & 31), Expand5(v >> 5 & 31), Expand5(v & 31));
                break;
            }
            case 24:
                dst[x] = Rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            default:
                dst[x] = Rgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
                break;
            }
        }
    }
    out = std::move(picture);
    return true;
}

bool ImageToRgb(const Image& image, RgbPicture& out) {
    const ImageData* data = image.Data();
    return data != nullptr && DibToRgb(data->dib, data->dibSize, out);
}

} // namespace img
