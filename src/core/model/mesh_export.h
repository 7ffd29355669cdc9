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
#include <cstdint>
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
    // The vertex colours, one entry per triangle, or null when every vertex has colour.
    const LTriangleColours* colours = nullptr;
    std::uint32_t colour = kDefaultFieldColour;
};

// Vertex colours are written when some part has colours of its own or a colour other than
// the default: PLY as uchar red, green and blue after the normal of each vertex, OBJ as
// three numbers from 0 to 1 after each vertex position ("v x y z r g b", as MeshLab,
// Blender and most readers take it). STL and OFF keep no colour. A welded vertex takes the
// colour of the first triangle corner met at its place.
bool MeshExportHasColours(const std::vector<MeshExportPart>& parts);

// False when writing failed. title goes into the file's comment or header.
bool WriteMeshFile(std::FILE* out, const std::vector<MeshExportPart>& parts,
                   MeshExportFormat format, const std::string& title);
