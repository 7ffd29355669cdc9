#pragma once
// Gives each distinct position one index, in order of first appearance. Positions are
// equal when their three floats are bit for bit equal (0 and -0 apart).

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

class PositionWeld {
public:
    std::uint32_t IndexOf(const float p[3]) {
        Key key;
        std::memcpy(key.bits.data(), p, sizeof(key.bits));
        auto [it, inserted] = indices.emplace(key, static_cast<std::uint32_t>(order.size()));
        if (inserted) {
            order.push_back({p[0], p[1], p[2]});
        }
        return it->second;
    }
    const std::vector<std::array<float, 3>>& Positions() const { return order; }
    void Reserve(std::size_t count) { indices.reserve(count); }

private:
    struct Key {
        std::array<std::uint32_t, 3> bits;
        bool operator==(const Key& other) const { return bits == other.bits; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::uint64_t h = k.bits[0] * 0x9E3779B97F4A7C15ull;
            h ^= (h >> 29) + k.bits[1] * 0xC2B2AE3D27D4EB4Full;
            h ^= (h >> 32) + k.bits[2] * 0x165667B19E3779F9ull;
            return static_cast<std::size_t>(h ^ (h >> 31));
        }
    };
    std::unordered_map<Key, std::uint32_t, KeyHash> indices;
    std::vector<std::array<float, 3>> order;
};
