#pragma once
// ASCII DXF: pairs of lines, a group code and its value. Only the ENTITIES section is
// read, and in it:
// - 3DFACE: corners 10/20/30, 11/21/31, 12/22/32, 13/23/33 (z 0 when left out); a
//   fourth corner that is missing or equal to the third makes a triangle, else the face
//   is split into two.
// - POLYLINE with flag 64 in group 70 (a polyface mesh): its VERTEX entities with flag 64
//   in group 70 are positions, those with only flag 128 are faces whose groups 71 to 74
//   hold one-based position numbers (negative: the edge after it is invisible; 0 or
//   missing: no corner), up to SEQEND.
// Other entities, other polylines, blocks and their inserts are passed by. Binary DXF
// is refused. A section, polyline or file that is cut short is refused, so nothing of a
// truncated file comes in.

#include "core/model/mesh_build.h"

#include <iosfwd>
#include <string>

MeshImportResult ImportDxf(std::istream& in);
MeshImportResult ImportDxfFile(const std::string& path);
