#pragma once
// Writes model triangles as a mesh file other programs open: Wavefront OBJ with vertex
// normals, binary STL, binary PLY with normals, and OFF.
//
// Coordinates: the file is right-handed with y up, the model's frame with z negated, the
// same rule the importers apply the other way, so a written file imported again lies in
// the same place. Each part is welded into shared vertices (equal positions), and a part
// whose triangles enclose a negative volume is turned over, so that every closed part is
// wound counter-clockwise seen from outside with its normals pointing out.

#include "core/model/field.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

enum class MeshExportFormat { Obj, Stl, Ply, Off };

// "obj", "stl", "ply", "off" in any case; false for anything else.
bool MeshExportFormatFromName(const std::string& name, MeshExportFormat& format);
const char* MeshExportFormatExtension(MeshExportFormat format);

struct MeshExportPart {
    std::string name; // an OBJ object name; other formats do not keep it
    const LTriangle* triangles = nullptr;
    std::size_t count = 0;
};

// False when writing failed. title goes into the file's comment or header.
bool WriteMeshFile(std::FILE* out, const std::vector<MeshExportPart>& parts,
                   MeshExportFormat format, const std::string& title);
