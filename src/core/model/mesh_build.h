#pragma once
// What the importers share: an indexed mesh as a file gives it, the limits that keep a
// hostile file from taking the machine, and the step from indexed faces to LTriangles.
//
// Coordinates: the files are right-handed with y up; model coordinates are left-handed
// with y up (the camera looks along +z). Import negates z, so a mesh is seen from the
// same side and with the same handedness as in the program that wrote it.
//
// Normals: a vertex normal given by the file is used (normalized). Otherwise each vertex
// gets the average of the normals of the faces that share it, weighted by each face's
// angle at the vertex; where that average is more than 45 degrees from a face's own
// normal (a crease, such as a cube's corner), that face uses its own normal there. Faces
// whose corners do not span an area are left out.

#include "core/model/mesh.h"

#include <array>
#include <string>
#include <vector>

struct MeshImportResult {
    bool ok = false;
    // On failure: what is wrong, with "line N: " or "byte N: " where it makes sense. On
    // success: empty, or a note of what the file held that was left out.
    std::string message;
    MeshTriangles triangles;
    // Empty, or the file's vertex colours: one per corner of each triangle, in the order of
    // triangles, red, green and blue from 0 to 1.
    std::vector<std::array<float, 3>> colours;
};

// A file that names more than this is refused before anything is read for it.
constexpr long long kMaxImportVertices = 4'000'000;
constexpr long long kMaxImportTriangles = 2'000'000;

struct IndexedMesh {
    std::vector<std::array<double, 3>> positions;
    std::vector<std::array<double, 3>> normals; // empty, or one per position
    std::vector<std::array<double, 3>> colours; // empty, or one per position, from 0 to 1
    std::vector<std::array<int, 3>> faces;      // indices into positions, checked by the reader
};

// A coordinate the model can hold: finite as a float.
bool IsUsableCoordinate(double value);

// Fills result.triangles (and result.colours when the mesh has them) and sets ok; fails
// when no face spans an area. A note already in result.message is kept on success.
void BuildMeshTriangles(const IndexedMesh& mesh, MeshImportResult& result);

MeshImportResult ImportFailure(std::string message);
MeshImportResult ImportFailureAt(long long line, const std::string& message);
MeshImportResult ImportFailureAtByte(unsigned long long offset, const std::string& message);
