#pragma once
// A mesh: triangles brought in from another program's file. It is never polygonized: its
// Tessellate refills the triangle set from the stored triangles, so RetessellateAll
// clears and refills it like a blob's. It has no fields, so picking passes it by.

#include "core/model/field.h"
#include "core/model/object.h"

#include <memory>
#include <string>
#include <vector>

// Model coordinates, each vertex with a unit normal.
using MeshTriangles = std::vector<LTriangle>;

class LMesh : public LObject {
public:
    // The stored triangles are shared, never changed, so that undo snapshots can hold them
    // without copying. sourceName is the file the mesh came from, without its folder.
    LMesh(std::shared_ptr<const MeshTriangles> mesh, std::string sourceName);

    void Initialize() override; // triangle set sized for the mesh, name "Mesh"
    void Tessellate() override; // appends the stored triangles
    // "Mesh\t<count>(T)\t[Show]\t<source file name>"
    void Describe(std::string& out) override;

    const std::shared_ptr<const MeshTriangles>& Mesh() const { return mesh; }
    int MeshTriangleCount() const { return static_cast<int>(mesh->size()); }

    std::string sourceName;

private:
    std::shared_ptr<const MeshTriangles> mesh;
};
