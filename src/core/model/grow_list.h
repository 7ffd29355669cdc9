#pragma once
// The growable list every model collection uses: an indexable array that starts with
// room for one element and, when full, grows by whole steps, so that its capacity is
// always 1 plus a whole number of steps. The first growth is one step; later ones give at
// least half as much room again, so that filling a list costs time linear in its length
// however small the step (each element is copied at most about three times). Clearing
// keeps the storage.

#include <cstddef>
#include <utility>
#include <vector>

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
    std::vector<T> items;
};
