/*
 * Counts how often, and in which direction, the triangles use each edge between welded vertices,
 * then sorts the edges into sound, open, overused and flipped.
 */
#include "core/model/mesh_closure.h"

#include "core/model/mesh_weld.h"

#include <cstdint>
#include <unordered_map>

MeshClosure CheckClosure(const LTriangle* triangles, std::size_t count) {
    PositionWeld weld;
    // Key: the two vertex indices, smaller first. Value: uses, and the balance of the
    // directions (+1 smaller to larger, -1 the other way).
    struct Use {
        int count = 0;
        int balance = 0;
    };
    std::unordered_map<std::uint64_t, Use> edges;
    // On a closed surface each triangle has three edges, each shared by two, which makes one and a
    // half per triangle.
    edges.reserve(count * 3 / 2 + 1);
    for (std::size_t n = 0; n < count; ++n) {
        std::uint32_t v[3];
        for (int k = 0; k < 3; ++k) {
            v[k] = weld.IndexOf(triangles[n].positions[k]);
        }
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = v[k], b = v[(k + 1) % 3];
            const bool forward = a < b;
            // Both directions share a key: 7 to 3 and 3 to 7 are both stored under (3, 7), with
            // balances -1 and +1 that cancel.
            const std::uint64_t key =
                forward ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
            Use& use = edges[key];
            ++use.count;
            use.balance += forward ? 1 : -1;
        }
    }
    MeshClosure closure;
    closure.edges = static_cast<long long>(edges.size());
    for (const auto& [key, use] : edges) {
        if (use.count == 1) {
            ++closure.openEdges;
        } else if (use.count > 2) {
            ++closure.overusedEdges;
        } else if (use.balance != 0) {
            ++closure.flippedEdges;
        }
    }
    return closure;
}
