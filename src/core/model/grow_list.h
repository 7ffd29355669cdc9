#pragma once
// The growable list every model collection uses: an indexable array that starts with
// room for one element and, when full, grows by whole steps, so that its capacity is
// always 1 plus a whole number of steps. The first growth is one step; later ones give at
// least half as much room again, so that filling a list costs time linear in its length
// however small the step (each element is copied at most about three times). Clearing
// keeps the storage.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// Allocates as std::allocator does, but an element made without a value is left as its type
// leaves it (unwritten, for plain records): a list extended to be written afterwards, by
// several threads side by side, is not first filled with zeros on one.
template <typename T> class UnwrittenAllocator : public std::allocator<T> {
public:
    UnwrittenAllocator() = default;
    template <typename U> UnwrittenAllocator(const UnwrittenAllocator<U>&) noexcept {}
    template <typename U> struct rebind { using other = UnwrittenAllocator<U>; };
    template <typename U> void construct(U* p) { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <typename T> class GrowList {
public:
    explicit GrowList(int step) : step(step) { items.reserve(1); }

    void Append(T item) {
        if (items.size() == items.capacity()) {
            const std::size_t room = items.capacity() - 1;
            const std::size_t s = static_cast<std::size_t>(step);
            const std::size_t steps = room == 0 ? 1 : (3 * room / 2 + s - 1) / s;
            items.reserve(1 + steps * s);
        }
        items.push_back(std::move(item));
    }
    // Room for count elements in all, in whole steps as Append would make it.
    void Reserve(int count) {
        if (count > Capacity()) {
            const std::size_t s = static_cast<std::size_t>(step);
            items.reserve(1 + (static_cast<std::size_t>(count) - 1 + s - 1) / s * s);
        }
    }
    // Adds count elements left unwritten (plain records) and returns the first, for the
    // caller to write; the room grows as Reserve makes it. Throws std::bad_alloc when it
    // cannot grow (the list is then unchanged).
    T* Extend(int count) {
        const std::size_t old = items.size();
        Reserve(Count() + count);
        items.resize(old + static_cast<std::size_t>(count));
        return items.data() + old;
    }
    // Later elements move down by one.
    void RemoveAt(int index) { items.erase(items.begin() + index); }
    void RemoveLast() { items.pop_back(); }
    void Clear() { items.clear(); }

    int Count() const { return static_cast<int>(items.size()); }
    int Capacity() const { return static_cast<int>(items.capacity()); }
    int Step() const { return step; }
    T& operator[](int index) { return items[static_cast<std::size_t>(index)]; }
    const T& operator[](int index) const { return items[static_cast<std::size_t>(index)]; }

private:
    int step;
    std::vector<T, UnwrittenAllocator<T>> items;
};
