/*
 * Hands out the memory behind Buffer, from the C heap or, on Linux, from a separate mapping for
 * blocks of 8 MiB and more, and keeps the held and peak byte totals. Allocate applies the size
 * limit and counts what it gives; FreeBlock gives it back. No block records where it came from:
 * FreeBlock tells from the size alone, so it must get the size first asked for.
 */
#include "core/image/image_memory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace img {

namespace {
std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> limit{std::size_t{512} << 20};

void Count(std::size_t size) {
    std::size_t now = held.fetch_add(size) + size;
    std::size_t top = peak.load();
    // A failed exchange reloads top, so the loop ends once this total or a higher one is stored.
    while (now > top && !peak.compare_exchange_weak(top, now)) {
    }
}

#if defined(__linux__)
// A large picture's blocks are mapped in whole huge pages where the system allows them:
// filling a fresh block otherwise costs a page fault for every 4 KiB, about half the time
// of reading a big uncompressed picture. Mapped memory starts zeroed.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kMappedBytes = std::size_t{8} << 20;

std::size_t MappedLength(std::size_t size) {
    // Rounds up to whole 2 MiB pages: 9 MiB gives 10 MiB.
    return (size + kHugePage - 1) & ~(kHugePage - 1);
}

void* Map(std::size_t size) {
    const std::size_t length = MappedLength(size);
    // One huge page more than needed, then the ends trimmed to leave an aligned run.
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    // A mapping that starts 0.5 MiB past a boundary loses 1.5 MiB in front and 0.5 MiB behind.
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start) {
        munmap(mapped, aligned - start);
    }
    const std::uintptr_t end = start + length + kHugePage;
    if (end > aligned + length) {
        munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    }
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}
#endif

std::uint8_t* Allocate(std::size_t size, bool zeroed) {
    if (size == 0 || size > limit.load()) {
        return nullptr;
    }
#if defined(__linux__)
    if (size >= kMappedBytes) {
        void* block = Map(size);
        if (block != nullptr) {
            // Counts the size asked for, not the mapped length, to match what FreeBlock subtracts.
            Count(size);
        }
        return static_cast<std::uint8_t*>(block);
    }
#endif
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
    // Restarts from the bytes still held, since live blocks remain part of any later peak.
    peak.store(held.load());
}
std::size_t BufferLimit() {
    return limit.load();
}
void SetBufferLimit(std::size_t bytes) {
    // Bounds each later block by itself, not their sum; existing blocks stay.
    limit.store(bytes);
}

void FreeBlock(std::uint8_t* block, std::size_t size) {
    if (block == nullptr) {
        return;
    }
#if defined(__linux__)
    if (size >= kMappedBytes) {
        munmap(block, MappedLength(size));
        held.fetch_sub(size);
        return;
    }
#endif
    std::free(block);
    held.fetch_sub(size);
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
    // Without this test a self-move would free the block and then keep its address.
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

// The block stays counted as held, and the new owner needs its size for FreeBlock, so take the
// length before this clears it.
std::uint8_t* Buffer::Release() {
    length = 0;
    return std::exchange(bytes, nullptr);
}

} // namespace img
