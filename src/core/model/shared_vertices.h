#pragma once
// The vertices a tessellation's triangles share, as the polygonizer made them: each vertex
// once, numbered in the order the triangles first name it, and each triangle as three
// such numbers. A mesh file or a closure check takes the surface from here as it is,
// instead of finding equal positions among the triangles' corners again.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class SharedVertices {
public:
    using Vec = std::array<float, 3>;
    using Face = std::array<std::uint32_t, 3>;

    // Forgets every vertex and face and starts counting the run's vertex ids afresh.
    void Clear() {
        positions.clear();
        normals.clear();
        faces.clear();
        numberOfId.clear();
    }
    // A triangle of vertex ids (each id one vertex of the run, whatever its position),
    // with its corners' positions and normals; ids not seen before take the next numbers.
    // Throws std::bad_alloc when the lists cannot grow.
    void AddFace(const int ids[3], const float positionsOf[3][3], const float normalsOf[3][3]) {
        Face face;
        for (int v = 0; v < 3; ++v) {
            const auto id = static_cast<std::size_t>(ids[v]);
            if (id >= numberOfId.size()) {
                numberOfId.resize(std::max(id + 1, 2 * numberOfId.size()), kNone);
            }
            if (numberOfId[id] == kNone) {
                numberOfId[id] = static_cast<std::uint32_t>(positions.size());
                positions.push_back({positionsOf[v][0], positionsOf[v][1], positionsOf[v][2]});
                normals.push_back({normalsOf[v][0], normalsOf[v][1], normalsOf[v][2]});
            }
            face[v] = numberOfId[id];
        }
        faces.push_back(face);
    }
    // The run is over: its ids mean nothing any more.
    void EndRun() { std::vector<std::uint32_t>().swap(numberOfId); }

    const std::vector<Vec>& Positions() const { return positions; }
    const std::vector<Vec>& Normals() const { return normals; }
    const std::vector<Face>& Faces() const { return faces; }

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::vector<Vec> positions; // as the triangles hold them
    std::vector<Vec> normals;
    std::vector<Face> faces; // one per triangle, in the triangles' order
    std::vector<std::uint32_t> numberOfId;
};
