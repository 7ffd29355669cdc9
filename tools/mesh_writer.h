#pragma once
// Writes a triangle set as text or as meshes that other programs open.

#include "core/model/fast_object_set.h"

#include <cstdio>
#include <string>

namespace tool {

enum class MeshFormat { Tri, Off, Obj, Stl };

// "tri", "off", "obj", "stl" (any case); false for anything else.
bool ParseMeshFormat(const std::string& name, MeshFormat& format);

// tri: one line per triangle, its 18 floats (positions, then normals) in "%.9g".
// off and obj: shared vertex lists in which equal positions (obj: and equal normals, in a
// list of their own) are written once. stl: binary, one facet per triangle.
// Returns false when writing failed.
bool WriteMesh(std::FILE* out, const FastObjectSet& set, MeshFormat format);

} // namespace tool
