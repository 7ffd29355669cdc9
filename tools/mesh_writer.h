#pragma once
// Writes triangle sets as text or as meshes that other programs open.

#include "core/model/mesh_export.h"
#include "core/model/mesh_report.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tool {

enum class MeshFormat { Tri, Off, Obj, Stl, Ply, Glb, ThreeMf };

// "tri", "off", "obj", "stl", "ply", "glb", "3mf" (any case); false for anything else.
bool ParseMeshFormat(const std::string& name, MeshFormat& format);

// tri: one line per triangle, its 18 floats (positions, then normals) in "%.9g", in model
// coordinates, every part's triangles one after another. The others are mesh files as the
// work view's Export Mesh writes them (right-handed, z negated, welded, wound outward, one
// object per part where the format has objects), so that Import reads a file back into the
// same place. report says what each piece of the mesh is like.
// Returns false when writing failed.
bool WriteMesh(std::FILE* out, const std::vector<MeshExportPart>& parts, MeshFormat format,
               MeshExportReport& report);

} // namespace tool
