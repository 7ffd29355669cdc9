#include "image/gif_lzw.h"

#include "image/image_memory.h"

#include <cstring>

namespace img {

namespace {

constexpr std::uint16_t kTableSize = 4096;
constexpr std::uint16_t kNoCode = 0xFFFF;

// Stores pixels in file order at their place in the picture.
class PixelSink {
public:
    explicit PixelSink(const GifRaster& raster)
        : indices(raster.indices), width(raster.width), height(raster.height),
          interlaced(raster.interlaced) {
        rowStart = indices;
    }

    bool Done() const { return row >= height; }

    // Where a string of `count` indices goes when it fits in the current row, else null.
    std::uint8_t* Span(std::uint32_t count) const {
        return row < height && width - column >= count ? rowStart + column : nullptr;
    }
    void Advance(std::uint32_t count) {
        column += count;
        if (column == width) {
            NextRow();
        }
    }

    // Stores count indices; false once the picture is full.
    bool Put(const std::uint8_t* values, std::uint32_t count) {
        while (count > 0) {
            if (row >= height) {
                return false;
            }
            std::uint32_t take = width - column < count ? width - column : count;
            std::memcpy(rowStart + column, values, take);
            values += take;
            count -= take;
            column += take;
            if (column == width) {
                NextRow();
            }
        }
        return true;
    }

private:
    void NextRow() {
        column = 0;
        if (!interlaced) {
            ++row;
        } else {
            static constexpr std::uint32_t step[5] = {0, 8, 8, 4, 2};
            static constexpr std::uint32_t first[5] = {0, 0, 4, 2, 1};
            row += step[pass];
            while (row >= height && pass < 4) {
                ++pass;
                row = first[pass];
            }
        }
        if (row < height) {
            rowStart = indices + std::size_t{row} * width;
        }
    }

    std::uint8_t* indices;
    std::uint8_t* rowStart;
    std::uint32_t width;
    std::uint32_t height;
    bool interlaced;
    std::uint32_t row = 0;
    std::uint32_t column = 0;
    int pass = 1;
};

} // namespace

bool DecodeGifRaster(ByteReader& in, const GifRaster& raster) {
    Buffer prefixStore = Buffer::Zeroed(kTableSize * sizeof(std::uint16_t));
    Buffer suffix = Buffer::Zeroed(kTableSize);
    Buffer stack = Buffer::Uninitialised(kTableSize + 1);
    Buffer lengthStore = Buffer::Zeroed(kTableSize * sizeof(std::uint16_t));
    if (!prefixStore || !suffix || !stack || !lengthStore) {
        return false;
    }
    auto* prefix = reinterpret_cast<std::uint16_t*>(prefixStore.data());
    std::uint8_t* suffixes = suffix.data();
    auto* lengths = reinterpret_cast<std::uint16_t*>(lengthStore.data()); // of each entry's string
    std::uint8_t* stackTop = stack.data() + kTableSize + 1;

    const std::uint16_t rootSize = raster.rootSize;
    const std::uint16_t colorMask = raster.colorMask;
    const std::uint16_t clearCode = static_cast<std::uint16_t>(1u << rootSize);
    const std::uint16_t endCode = clearCode + 1;
    std::uint16_t codeSize = rootSize + 1;
    std::uint16_t codeLimit = static_cast<std::uint16_t>(1u << codeSize);
    std::uint16_t codeMask = codeLimit - 1;
    std::uint16_t nextCode = clearCode + 2;
    // Before any clear code the previous code counts as 0, as encoders that omit the
    // leading clear code expect.
    std::uint16_t oldCode = 0;
    std::uint8_t firstChar = 0;

    PixelSink sink(raster);
    std::uint32_t bitBuffer = 0;
    int bitCount = 0;
    std::uint8_t block[256];

    for (;;) {
        int length = in.Next();
        if (length <= 0) {
            return true;
        }
        std::size_t got = in.ReadUpTo(block, static_cast<std::size_t>(length));
        for (std::size_t i = 0; i < got; ++i) {
            bitBuffer |= std::uint32_t{block[i]} << bitCount;
            bitCount += 8;
            while (bitCount >= codeSize) {
                std::uint16_t code = static_cast<std::uint16_t>(bitBuffer & codeMask);
                bitBuffer >>= codeSize;
                bitCount -= codeSize;
                if (code == endCode) {
                    return true;
                }
                if (code == clearCode) {
                    nextCode = clearCode + 2;
                    codeSize = rootSize + 1;
                    codeLimit = static_cast<std::uint16_t>(1u << codeSize);
                    codeMask = codeLimit - 1;
                    oldCode = kNoCode;
                    continue;
                }
                // A literal is any code within the colour table. A code at or beyond the
                // next free entry repeats the previous string plus its first index
                // (K w K w K); beyond the next entry, or between the table's end and the
                // clear code, it names an entry never defined.
                bool literal = code <= colorMask;
                bool repeat = code >= nextCode;
                if (oldCode == kNoCode) {
                    if (!literal) {
                        return true;
                    }
                    firstChar = static_cast<std::uint8_t>(code);
                    if (!sink.Put(&firstChar, 1)) {
                        return true;
                    }
                    oldCode = code;
                    continue;
                }
                if (!literal && (repeat ? code != nextCode : code < clearCode)) {
                    return true;
                }
                const std::uint16_t baseLength = oldCode <= colorMask ? 1 : lengths[oldCode];
                const std::uint32_t length = repeat    ? baseLength + 1u
                                             : literal ? 1u
                                                       : lengths[code];
                // The string is written last index first, straight into the row when it fits
                // there, else through the stack. Every entry's prefix is smaller than the
                // entry, so the walk ends within the table's size.
                std::uint8_t* span = sink.Span(length);
                std::uint8_t* top = span != nullptr ? span + length : stackTop;
                std::uint16_t walk = code;
                if (repeat) {
                    *--top = firstChar;
                    walk = oldCode;
                }
                while (walk > colorMask) {
                    *--top = suffixes[walk];
                    walk = prefix[walk];
                }
                firstChar = static_cast<std::uint8_t>(walk & colorMask);
                *--top = firstChar;
                if (span != nullptr) {
                    sink.Advance(length);
                } else if (!sink.Put(top, static_cast<std::uint32_t>(stackTop - top))) {
                    return true;
                }
                if (nextCode < kTableSize) {
                    prefix[nextCode] = oldCode;
                    suffixes[nextCode] = firstChar;
                    lengths[nextCode] = static_cast<std::uint16_t>(baseLength + 1);
                    ++nextCode;
                }
                oldCode = code;
                if (nextCode >= codeLimit && codeSize < 12) {
                    ++codeSize;
                    codeLimit = static_cast<std::uint16_t>(codeLimit << 1);
                    codeMask = codeLimit - 1;
                }
            }
        }
        if (got < static_cast<std::size_t>(length)) {
            return true;
        }
    }
}

} // namespace img
