#pragma once
// Writes model triangles as a mesh file other programs open: Wavefront OBJ with vertex
// normals, binary STL, binary PLY with normals, OFF, binary glTF (glb_export.h) and 3MF
// (three_mf_export.h).
//
// Coordinates: the file is right-handed with y up, the model's frame with z negated, the
// same rule the importers apply the other way, so a written file imported again lies in
// the same place. Each part's corners become shared vertices (the tessellation's own where
// the part has them, else those at equal positions), and a part
// whose triangles enclose a negative volume is turned over, so that every closed part is
// wound counter-clockwise seen from outside with its normals pointing out.

#include "core/model/fast_object_set.h"
#include "core/model/field.h"
#include "core/model/mesh_array.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class MeshCrew;
struct MeshExportReport;

enum class MeshExportFormat { Obj, Stl, Ply, Off, Glb, ThreeMf };

// "obj", "stl", "ply", "off", "glb", "3mf" in any case; false for anything else.
bool MeshExportFormatFromName(const std::string& name, MeshExportFormat& format);
const char* MeshExportFormatExtension(MeshExportFormat format);

struct MeshExportPart {
    std::string name; // the object's name in OBJ, glTF and 3MF; other formats do not keep it
    const LTriangle* triangles = nullptr;
    std::size_t count = 0;
    // Optional: one colour per corner (three per triangle, in the order of triangles), red,
    // green and blue from 0 to 1. The formats that carry colours write them.
    const std::array<float, 3>* colours = nullptr;
    // Optional: the vertices the triangles share, as the tessellation made them (one face
    // per triangle). Without them the part is welded from its corners' positions.
    const SharedVertices* shared = nullptr;
};

// A part of an object's triangles, with their shared vertices where the set keeps them.
MeshExportPart MeshExportPartOf(std::string name, const FastObjectSet& set,
                                const std::array<float, 3>* colours = nullptr);

// One part as it goes into a file: shared positions in file coordinates, one normal (and,
// when the part has colours, one colour) per position, the first met, and faces as
// position indices, wound outward.
struct MeshFilePart {
    std::string name;
    MeshArray<std::array<float, 3>> positions;
    MeshArray<std::array<float, 3>> normals;
    MeshArray<std::array<float, 3>> colours; // empty, or one per position
    MeshArray<std::array<std::uint32_t, 3>> faces;
};

MeshFilePart MakeMeshFilePart(const MeshExportPart& part);
// The same, its work shared by crew's threads.
MeshFilePart MakeMeshFilePart(const MeshExportPart& part, MeshCrew& crew);

// The corner colours of a triangle set for MeshExportPart::colours, or none when every
// vertex has the default colour (a model that never had colours is written as before).
// PLY then gets uchar red, green and blue after each vertex's normal, OBJ three numbers
// from 0 to 1 after each vertex position ("v x y z r g b", as MeshLab, Blender and most
// readers take it); STL and OFF keep no colour. In a file where some parts have colours,
// the others' vertices take the default colour.
std::vector<std::array<float, 3>> MeshExportColours(const FastObjectSet& set);

// False when writing failed. title goes into the file's comment or header. With report,
// also says what each piece of the written mesh is like (mesh_report.h).
bool WriteMeshFile(std::FILE* out, const std::vector<MeshExportPart>& parts,
                   MeshExportFormat format, const std::string& title,
                   MeshExportReport* report = nullptr);

// The plain triangle list pebble-tool writes: one line per triangle, its 18 floats
// (positions, then normals) as "%.9g" writes them, in model coordinates, every part's
// triangles one after another. With report, says what each piece is like as WriteMeshFile
// does. False when writing failed.
bool WriteTriangleText(std::FILE* out, const std::vector<MeshExportPart>& parts,
                       MeshExportReport* report = nullptr);
