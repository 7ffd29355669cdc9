#pragma once
// PLY (Stanford polygon files), ASCII and binary in either byte order. The header: "ply",
// "format ascii|binary_little_endian|binary_big_endian 1.0", "comment" and "obj_info"
// lines, then elements ("element NAME COUNT") each with its properties ("property TYPE
// NAME" or "property list COUNTTYPE ITEMTYPE NAME"), ending at "end_header". Types: char,
// uchar, short, ushort, int, uint, float, double and their sized names (int8 ... float64).
//
// What is kept: the "vertex" element's x, y, z, its normals nx, ny, nz when all three are
// there, and its colour red, green, blue (integers scaled by their type's largest value,
// floats as they are, from 0 to 1); the "face" element's list "vertex_indices" (or
// "vertex_index"), faces of any size split into fans. Every other element and property is
// read past. Errors name the header's line, the line of an ASCII body, or the byte offset
// of a binary one.

#include "core/model/mesh_build.h"

#include <iosfwd>
#include <string>

MeshImportResult ImportPly(std::istream& in);
MeshImportResult ImportPlyFile(const std::string& path);
