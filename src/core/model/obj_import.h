#pragma once
// Wavefront OBJ, the geometry statements: "v x y z [w]" (or "v x y z r g b", the vertex
// colour many writers put after the position, from 0 to 1), "vt" (texture coordinates,
// counted for the indices but not kept), "vn nx ny nz", and faces "f" of three or more
// corners, each "v", "v/vt", "v//vn" or "v/vt/vn". Indices count from 1; a negative index
// counts back from the last element of its kind defined so far. Polygons are split into
// fans from their first corner. A line ending in a backslash goes on in the next; '#'
// starts a comment.
//
// Decisions for what this program does not keep: object and group names, smoothing
// groups, materials, lines, points and curved geometry are left out, and the result's
// message says which of them the file held. The normals a file gives are used only when
// every corner of every face names one; otherwise every vertex normal is computed. Vertex
// colours are kept only when every vertex has one.

#include "core/model/mesh_build.h"

#include <iosfwd>
#include <string>

MeshImportResult ImportObj(std::istream& in);
MeshImportResult ImportObjFile(const std::string& path);
