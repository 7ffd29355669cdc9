/*
 * Computes the row and block sizes of packed bitmaps with a range test on the way. DibBlockSize
 * chains CheckedMul and CheckedAdd through local variables, each step using the results before it.
 */
#include "core/image/checked_size.h"

#include "core/image/image_memory.h"

#include <limits>

namespace img {

bool CheckedMul(std::size_t a, std::size_t b, std::size_t& out) {
    std::size_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        return false;
    }
    out = product;
    return true;
}

bool CheckedAdd(std::size_t a, std::size_t b, std::size_t& out) {
    std::size_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return false;
    }
    out = sum;
    return true;
}

bool DibRowBytes(std::uint32_t width, std::uint32_t bits, std::uint32_t& out) {
    if (width == 0 || bits == 0) {
        return false;
    }
    // The 64-bit product of two 32-bit values plus 31 cannot wrap. A 5-pixel row at 24 bits gives
    // 151, and 151 / 32 * 4 is 16: 15 bytes of pixels and one of padding.
    std::uint64_t rowBits = std::uint64_t{width} * bits + 31;
    std::uint64_t bytes = rowBits / 32 * 4;
    if (bytes > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    out = static_cast<std::uint32_t>(bytes);
    return true;
}

bool DibBlockSize(std::uint32_t colors, std::uint32_t rowBytes, std::uint32_t height,
                  std::size_t& out) {
    std::size_t table = 0;
    std::size_t rows = 0;
    std::size_t head = 0;
    std::size_t total = 0;
    // 256 colours and 10 rows of 16 bytes give 40 + 1024 + 160 = 1224.
    if (!CheckedMul(4, colors, table) || !CheckedMul(rowBytes, height, rows) ||
        !CheckedAdd(40, table, head) || !CheckedAdd(head, rows, total) || total > BufferLimit()) {
        return false;
    }
    out = total;
    return true;
}

} // namespace img
