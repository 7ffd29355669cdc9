#pragma once
// Helpers that look at a triangle set as a mesh: shared vertices are the same polygonizer
// vertex, so their floats are equal and equality welds them.

#include "core/model/fast_object_set.h"

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace mesh_check {

using Position = std::array<float, 3>;

inline Position PositionOf(const LTriangle& t, int v) {
    return {t.positions[v][0], t.positions[v][1], t.positions[v][2]};
}

inline std::vector<LTriangle> Triangles(const FastObjectSet& set) {
    std::vector<LTriangle> out;
    for (int n = 0; n < set.Count(); ++n) {
        out.push_back(set.At(n));
    }
    return out;
}

// Each directed edge of a closed, consistently wound mesh occurs once, and its reverse once.
inline bool IsClosedAndConsistent(const FastObjectSet& set) {
    std::map<std::pair<Position, Position>, int> directed;
    for (int n = 0; n < set.Count(); ++n) {
        for (int v = 0; v < 3; ++v) {
            ++directed[{PositionOf(set.At(n), v), PositionOf(set.At(n), (v + 1) % 3)}];
        }
    }
    for (const auto& [edge, count] : directed) {
        auto reverse = directed.find({edge.second, edge.first});
        if (count != 1 || reverse == directed.end() || reverse->second != 1) {
            return false;
        }
    }
    return !directed.empty();
}

// +1 when every triangle winds counter-clockwise seen from outside the point centre,
// -1 when every one winds the other way, 0 when they are mixed or degenerate.
inline int Winding(const FastObjectSet& set, const float centre[3]) {
    int positive = 0, negative = 0;
    for (int n = 0; n < set.Count(); ++n) {
        const LTriangle& t = set.At(n);
        float e1[3], e2[3], out[3];
        for (int a = 0; a < 3; ++a) {
            e1[a] = t.positions[1][a] - t.positions[0][a];
            e2[a] = t.positions[2][a] - t.positions[0][a];
            out[a] = t.positions[0][a] - centre[a];
        }
        const float cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                e1[0] * e2[1] - e1[1] * e2[0]};
        const float d = cross[0] * out[0] + cross[1] * out[1] + cross[2] * out[2];
        if (d > 0) {
            ++positive;
        } else if (d < 0) {
            ++negative;
        }
    }
    if (negative == 0 && positive == set.Count()) {
        return 1;
    }
    if (positive == 0 && negative == set.Count()) {
        return -1;
    }
    return 0;
}

inline float Distance(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace mesh_check
