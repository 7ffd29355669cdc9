#pragma once
// Every buffer a reader holds goes through these counted allocations, so that a reader's
// peak working memory can be measured and so that an allocation failure is a plain null.

#include <cstddef>
#include <cstdint>

namespace img {

// Bytes now held and the most held at once since the last ResetPeakBytes.
std::size_t HeldBytes();
std::size_t PeakBytes();
void ResetPeakBytes();

// No single buffer may exceed this many bytes; a larger picture is refused before anything
// is allocated. The fuzzers lower it to keep each run fast.
std::size_t BufferLimit();
void SetBufferLimit(std::size_t bytes);

// A move-only owned byte block, zero-filled when it was asked for so. A failed or refused
// allocation gives an empty buffer (data() null).
class Buffer {
public:
    Buffer() = default;
    static Buffer Zeroed(std::size_t size);
    static Buffer Uninitialised(std::size_t size);
    Buffer(Buffer&& other) noexcept;
    Buffer& operator=(Buffer&& other) noexcept;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ~Buffer();

    std::uint8_t* data() const { return bytes; }
    std::size_t size() const { return length; }
    explicit operator bool() const { return bytes != nullptr; }
    // Gives up ownership; the caller frees the block with FreeBlock(pointer, size).
    std::uint8_t* Release();

private:
    std::uint8_t* bytes = nullptr;
    std::size_t length = 0;
};

void FreeBlock(std::uint8_t* block, std::size_t size);

} // namespace img
