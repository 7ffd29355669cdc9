#pragma once
// The arrays a mesh file is made from. Growing one leaves its new items uninitialized, so
// the threads that fill it touch its pages first, each its own part, instead of one thread
// zeroing all of them first (and taking every page fault) while the others wait.

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

template <typename T> class MeshAllocator {
public:
    using value_type = T;
    MeshAllocator() = default;
    template <typename U> MeshAllocator(const MeshAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        void* block = std::malloc(count == 0 ? 1 : count * sizeof(T));
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) noexcept { std::free(block); }
    // A new item without a value: left as it is, like a local without an initializer.
    template <typename U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template <typename U, typename... Args> void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    template <typename U> bool operator==(const MeshAllocator<U>&) const noexcept { return true; }
};

template <typename T> using MeshArray = std::vector<T, MeshAllocator<T>>;
