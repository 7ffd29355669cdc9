#pragma once
// Size arithmetic that refuses to wrap. Each helper writes its result only on success, so a
// caller's variable keeps its old value when the size does not fit.

#include <cstddef>
#include <cstdint>

namespace img {

bool CheckedMul(std::size_t a, std::size_t b, std::size_t& out);
bool CheckedAdd(std::size_t a, std::size_t b, std::size_t& out);

// Bytes in one packed bitmap row: ((width * bits + 31) / 32) * 4. Fails when width or bits
// is 0 or the row would not fit in 32 bits.
bool DibRowBytes(std::uint32_t width, std::uint32_t bits, std::uint32_t& out);

// Bytes of a packed bitmap block: 40 + 4 * colors + rowBytes * height. Fails on overflow and
// when the block would exceed BufferLimit().
bool DibBlockSize(std::uint32_t colors, std::uint32_t rowBytes, std::uint32_t height,
                  std::size_t& out);

} // namespace img
