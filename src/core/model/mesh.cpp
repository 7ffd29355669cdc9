/*
 * Presents a shared, fixed list of triangles as a model object by copying it into the object's
 * triangle set.
 */
#include "core/model/mesh.h"

#include "core/model/fast_object_set.h"

#include <algorithm>
#include <utility>

LMesh::LMesh(std::shared_ptr<const MeshTriangles> mesh, std::string sourceName)
    : LObject(DeferInitialize{}), sourceName(std::move(sourceName)),
      mesh(mesh != nullptr ? std::move(mesh) : std::make_shared<const MeshTriangles>()) {
    Initialize();
}

// Reads the stored mesh, so it runs after that is set. The step is at least 1 because GrowList
// divides by it.
void LMesh::Initialize() {
    // One growth step holds the whole mesh.
    triangles = std::make_unique<FastObjectSet>(std::max(1, MeshTriangleCount()));
    name = "Mesh";
}

void LMesh::Tessellate() {
    for (const LTriangle& t : *mesh) {
        triangles->Add(t);
    }
}

void LMesh::Describe(std::string& out) {
    out = "Mesh\t" + std::to_string(MeshTriangleCount()) + "(T)\t" +
          (shown != 0 ? "[Show]" : "[Hide]") + "\t" + sourceName;
}
