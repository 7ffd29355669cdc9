#include "core/image/gif_lzw.h"

#include "core/image/image_memory.h"

#include <cstring>

namespace img {

namespace {
constexpr std::uint16_t kTableSize = 4096;
constexpr std::uint16_t kNoCode = 0xFFFF;
} // namespace

// The table keeps no strings of its own: entry e is the previous code's string plus the
// first index of the string after it, and those indices lie side by side in the output.
// So an entry is the place where that earlier string starts and its length, and decoding
// a code copies indices already written.
bool DecodeGifRaster(ByteReader& in, const GifRaster& raster) {
    Buffer startStore = Buffer::Zeroed(kTableSize * sizeof(std::uint32_t));
    Buffer lengthStore = Buffer::Zeroed(kTableSize * sizeof(std::uint16_t));
    if (!startStore || !lengthStore) {
        return false;
    }
    auto* starts = reinterpret_cast<std::uint32_t*>(startStore.data());
    auto* lengths = reinterpret_cast<std::uint16_t*>(lengthStore.data());
    std::uint8_t* const out = raster.indices;
    const std::size_t count = raster.count;

    const std::uint16_t rootSize = raster.rootSize;
    const std::uint16_t colorMask = raster.colorMask;
    const std::uint16_t clearCode = static_cast<std::uint16_t>(1u << rootSize);
    const std::uint16_t endCode = clearCode + 1;
    std::uint16_t codeSize = rootSize + 1;
    std::uint16_t codeLimit = static_cast<std::uint16_t>(1u << codeSize);
    std::uint16_t codeMask = codeLimit - 1;
    std::uint16_t nextCode = clearCode + 2;
    // A stream that does not begin with a clear code starts as if it did.
    std::uint16_t oldCode = kNoCode;
    std::size_t pos = 0;      // next index to write
    std::size_t oldStart = 0; // where the previous code's string starts
    std::uint32_t oldLength = 0;

    std::uint32_t bitBuffer = 0;
    int bitCount = 0;
    std::uint8_t block[256];

    for (;;) {
        int blockLength = in.Next();
        if (blockLength <= 0) {
            return true;
        }
        std::size_t got = in.ReadUpTo(block, static_cast<std::size_t>(blockLength));
        for (std::size_t i = 0; i < got; ++i) {
            bitBuffer |= std::uint32_t{block[i]} << bitCount;
            bitCount += 8;
            while (bitCount >= codeSize) {
                const auto code = static_cast<std::uint16_t>(bitBuffer & codeMask);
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
                if (pos == count) {
                    return true; // every pixel has its index
                }
                // A literal is any code within the colour table. A code at or beyond the
                // next free entry repeats the previous string plus its first index
                // (K w K w K); beyond the next entry, or between the table's end and the
                // clear code, it names an entry never defined, and so does any string code
                // right after a clear code.
                const bool literal = code <= colorMask;
                const bool repeat = code >= nextCode;
                if (!literal &&
                    (oldCode == kNoCode || (repeat ? code != nextCode : code < clearCode))) {
                    return true;
                }
                std::uint32_t length = 1;
                if (repeat && oldCode != kNoCode) {
                    // The previous string and its own first index: the copy overlaps its
                    // source by one index, so it runs forward one index at a time.
                    length = oldLength + 1;
                    const std::size_t n = length < count - pos ? length : count - pos;
                    for (std::size_t k = 0; k < n; ++k) {
                        out[pos + k] = out[oldStart + k];
                    }
                    if (n < length) {
                        return true;
                    }
                } else if (literal) {
                    out[pos] = static_cast<std::uint8_t>(code);
                } else {
                    length = lengths[code];
                    const std::size_t n = length < count - pos ? length : count - pos;
                    const std::uint8_t* from = out + starts[code];
                    if (n <= 16) {
                        for (std::size_t k = 0; k < n; ++k) {
                            out[pos + k] = from[k]; // most strings are short
                        }
                    } else {
                        std::memcpy(out + pos, from, n);
                    }
                    if (n < length) {
                        return true;
                    }
                }
                if (oldCode != kNoCode && nextCode < kTableSize) {
                    starts[nextCode] = static_cast<std::uint32_t>(oldStart);
                    lengths[nextCode] = static_cast<std::uint16_t>(oldLength + 1);
                    ++nextCode;
                }
                oldCode = code;
                oldStart = pos;
                oldLength = length;
                pos += length;
                if (nextCode >= codeLimit && codeSize < 12) {
                    ++codeSize;
                    codeLimit = static_cast<std::uint16_t>(codeLimit << 1);
                    codeMask = codeLimit - 1;
                }
            }
        }
        if (got < static_cast<std::size_t>(blockLength)) {
            return true;
        }
    }
}

} // namespace img
