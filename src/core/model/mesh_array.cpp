#include "core/model/mesh_array.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// From this size on, an array is mapped on its own, in huge pages.
constexpr std::size_t kMappedSize = std::size_t{4} << 20;

std::size_t WholePages(std::size_t size) {
    return (size + kHugePage - 1) & ~(kHugePage - 1);
}

// The address sanitizer watches the heap, not mappings of our own: under it every array
// comes from the heap, so that a read past an array's end is still caught.
#if 0 && defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#define PEBBLE_MESH_ARRAY_MAPS 1
#endif

} // namespace

void* MeshArrayAllocate(std::size_t size) {
#if defined(PEBBLE_MESH_ARRAY_MAPS)
    if (size >= kMappedSize && size < static_cast<std::size_t>(-1) / 2) {
        const std::size_t length = WholePages(size);
        // A huge page more than the length, so that an aligned run of it can be kept.
        void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            return nullptr;
        }
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
        const std::uintptr_t end = start + length + kHugePage;
        if (aligned != start) {
            munmap(mapped, aligned - start);
        }
        if (end != aligned + length) {
            munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
        }
        madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(aligned);
    }
#endif
    return std::malloc(size == 0 ? 1 : size);
}

void MeshArrayFree(void* block, std::size_t size) {
    if (block == nullptr) {
        return;
    }
#if defined(PEBBLE_MESH_ARRAY_MAPS)
    if (size >= kMappedSize && size < static_cast<std::size_t>(-1) / 2) {
        munmap(block, WholePages(size));
        return;
    }
#endif
    std::free(block);
}
