#pragma once
// Which corners of a tessellation's triangles are one vertex, as the polygonizer made them:
// each triangle as the three ids its run gave its vertices. A mesh file or a closure check
// numbers the vertices from here, instead of finding equal positions among the corners.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/model/grow_list.h"

class SharedVertices {
public:
    using Face = std::array<std::uint32_t, 3>;

    void Clear() {
        faces.clear();
        idCount = 0;
    }
    // Room for count faces in all. Throws std::bad_alloc when there is none.
    void Reserve(std::size_t count) { faces.reserve(count); }
    // Throws std::bad_alloc when the list cannot grow.
    void AddFace(const int ids[3]) {
        const Face face = {static_cast<std::uint32_t>(ids[0]), static_cast<std::uint32_t>(ids[1]),
                           static_cast<std::uint32_t>(ids[2])};
        for (std::uint32_t id : face) {
            idCount = id >= idCount ? id + 1 : idCount;
        }
        faces.push_back(face);
    }

    // Room for count faces more, left for the caller to write (from several threads at once
    // if it likes), with every id below ids. Throws std::bad_alloc when the list cannot grow.
    Face* ExtendFaces(std::size_t count, std::uint32_t ids) {
        const std::size_t old = faces.size();
        faces.resize(old + count);
        idCount = ids > idCount ? ids : idCount;
        return faces.data() + old;
    }

    Face& FaceAt(std::size_t index) { return faces[index]; }
    // One per triangle, in the triangles' order; every id below IdCount.
    const auto& Faces() const { return faces; }
    std::uint32_t IdCount() const { return idCount; }

private:
    std::vector<Face, UnwrittenAllocator<Face>> faces;
    std::uint32_t idCount = 0;
};
