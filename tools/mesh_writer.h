#pragma once
// Writes a triangle set as text or as meshes that other programs open.

#include "core/model/fast_object_set.h"

#include <cstdio>
#include <string>

namespace tool {

enum class MeshFormat { Tri, Off, Obj, Stl, Ply };

// "tri", "off", "obj", "stl", "ply" (any case); false for anything else.
bool ParseMeshFormat(const std::string& name, MeshFormat& format);

// tri: one line per triangle, its 18 floats (positions, then normals) in "%.9g", in model
// coordinates. The others are mesh files as the work view's Export Mesh writes them
// (right-handed, z negated, welded, wound outward), so that Import OFF reads an off file
// back into the same place.
// Returns false when writing failed.
bool WriteMesh(std::FILE* out, const FastObjectSet& set, MeshFormat format);

} // namespace tool
