#pragma once
// Models the file, undo and export tests share: several blobs with awkward numbers and a
// hidden one, and a small mesh.

#include "core/model/blob.h"
#include "core/model/mesh.h"
#include "core/model/object_list.h"

#include <cfloat>
#include <cstring>
#include <memory>

namespace sharing {

// Two triangles of a unit square facing the camera (normals along -z).
inline std::shared_ptr<const MeshTriangles> SquareMesh() {
    auto mesh = std::make_shared<MeshTriangles>();
    const float corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const int faces[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& face : faces) {
        LTriangle t;
        for (int v = 0; v < 3; ++v) {
            for (int axis = 0; axis < 3; ++axis) {
                t.positions[v][axis] = corners[face[v]][axis];
                t.normals[v][axis] = axis == 2 ? -1.0f : 0.0f;
            }
        }
        mesh->push_back(t);
    }
    return mesh;
}

// The default blob; a hidden tetrahedral blob whose numbers have no short decimal form;
// a blob named with blanks, a backslash and a line break; a mesh.
inline void BuildSeveralObjects(LObjectList& list) {
    list.Add(MakeDefaultBlob());
    auto odd = std::make_unique<LBlob>(0.1f + 1e-7f);
    odd->SetParameters(1, 0.3f / 7.0f + 0.25f, 13, 1.0f / 3.0f, -2.0f / 7.0f, FLT_MIN);
    odd->AddField(1.0f / 3.0f, -0.0f, 1e-40f, 1.1f, 0.7f, FLT_MAX, 3.14159265f);
    odd->AddField(-0.55f, 0.2f, 0.3f, 0.9f, 1.0f, 1.0f, 1.0f);
    odd->shown = 0;
    odd->translation[1] = 0.125f;
    odd->angles[2] = 33.3f;
    list.Add(std::move(odd));
    auto named = std::make_unique<LBlob>(5.5f);
    named->name = "  left \\ arm\nsecond line ";
    named->AddField(0.2f, 0.1f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    named->AddField(-0.3f, 0.0f, 0.1f, 1.0f, 1.0f, 1.0f, 1.0f);
    list.Add(std::move(named));
    list.Add(std::make_unique<LMesh>(SquareMesh(), "square.off"));
}

inline bool SameTriangles(const FastObjectSet& a, const FastObjectSet& b) {
    if (a.Count() != b.Count()) {
        return false;
    }
    for (int n = 0; n < a.Count(); ++n) {
        if (std::memcmp(&a.At(n), &b.At(n), sizeof(LTriangle)) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace sharing
