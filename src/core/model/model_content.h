#pragma once
// What a model holds, apart from its triangle sets: every object in list order with its
// kind, name, shown flag and placement, a blob's threshold, volume parameters and fields,
// a mesh's stored triangles and source name. Model files and undo snapshots are built on
// it. Triangle sets are left out: a caller rebuilds them with RetessellateAll.

#include "core/model/field.h"
#include "core/model/mesh.h"

#include <memory>
#include <string>
#include <vector>

class LObjectList;

struct ObjectContent {
    enum class Kind { Blob, Mesh, Other };
    Kind kind = Kind::Blob;
    std::string name;
    int shown = 1;
    float translation[3] = {0.0f, 0.0f, 0.0f};
    float angles[3] = {0.0f, 0.0f, 0.0f};

    // Blob.
    float threshold = 6.0f;
    int decompose = 0;
    float cellSize = 0.37f;
    int bounds = 20;
    float start[3] = {0.0f, 0.0f, 0.0f};
    std::vector<LField> fields; // owner is not used

    // Mesh.
    std::shared_ptr<const MeshTriangles> mesh;
    std::string source;
};

struct ModelContent {
    std::vector<ObjectContent> objects;

    static ModelContent Take(const LObjectList& list);
    // Replaces every object of list by new ones built from this content; their triangle
    // sets are empty. Every pointer into the old objects and their fields is invalid after.
    void RestoreInto(LObjectList& list) const;
};

// Equal numbers bit for bit; meshes compare by their triangles' bits.
bool operator==(const ObjectContent& a, const ObjectContent& b);
bool operator==(const ModelContent& a, const ModelContent& b);
