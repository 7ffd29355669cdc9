/*
 * Hands out heap blocks while keeping totals of the bytes held and their peak. A Buffer owns its
 * block until it is destroyed, reassigned or released; a released block must come back through
 * FreeBlock with its original size, or the held total drifts. The totals are atomic, so threads
 * can allocate and free at the same time.
 */
#include "core/image/image_memory.h"

#include <atomic>
#include <cstdlib>
#include <utility>

namespace img {

namespace {
std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> limit{std::size_t{512} << 20};

void Count(std::size_t size) {
    std::size_t now = held.fetch_add(size) + size;
    std::size_t top = peak.load();
    // A failed exchange reloads top, so with now at 300 and top at 200, another thread storing 350
    // ends the loop.
    while (now > top && !peak.compare_exchange_weak(top, now)) {
    }
}

std::uint8_t* Allocate(std::size_t size, bool zeroed) {
    // Zero is refused too, since malloc(0) may return null or a pointer.
    if (size == 0 || size > limit.load()) {
        return nullptr;
    }
    void* block = zeroed ? std::calloc(1, size) : std::malloc(size);
    if (block != nullptr) {
        Count(size);
    }
    return static_cast<std::uint8_t*>(block);
}
} // namespace

std::size_t HeldBytes() {
    return held.load();
}
std::size_t PeakBytes() {
    return peak.load();
}
void ResetPeakBytes() {
    peak.store(held.load());
}
std::size_t BufferLimit() {
    return limit.load();
}
void SetBufferLimit(std::size_t bytes) {
    limit.store(bytes);
}

void FreeBlock(std::uint8_t* block, std::size_t size) {
    if (block != nullptr) {
        std::free(block);
        held.fetch_sub(size);
    }
}

Buffer Buffer::Zeroed(std::size_t size) {
    Buffer buffer;
    buffer.bytes = Allocate(size, true);
    buffer.length = buffer.bytes != nullptr ? size : 0;
    return buffer;
}

Buffer Buffer::Uninitialised(std::size_t size) {
    Buffer buffer;
    buffer.bytes = Allocate(size, false);
    buffer.length = buffer.bytes != nullptr ? size : 0;
    return buffer;
}

Buffer::Buffer(Buffer&& other) noexcept
    : bytes(std::exchange(other.bytes, nullptr)), length(std::exchange(other.length, 0)) {}

Buffer& Buffer::operator=(Buffer&& other) noexcept {
    // Without this test a self-move would free the block and keep its dangling pointer.
    if (this != &other) {
        FreeBlock(bytes, length);
        bytes = std::exchange(other.bytes, nullptr);
        length = std::exchange(other.length, 0);
    }
    return *this;
}

Buffer::~Buffer() {
    FreeBlock(bytes, length);
}

std::uint8_t* Buffer::Release() {
    length = 0;
    return std::exchange(bytes, nullptr);
}

} // namespace img
