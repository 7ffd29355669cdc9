#pragma once
// STL, binary and ASCII. Binary: an 80-byte header, a little-endian 32-bit facet count,
// then 50 bytes a facet (a normal, three vertices as little-endian floats, a 16-bit
// attribute). ASCII: "solid [name]", facets "facet normal nx ny nz / outer loop / vertex
// x y z (three times) / endloop / endfacet", "endsolid [name]"; several solids may follow
// one another; keywords in any case.
//
// Which one a file is: a file whose size is exactly what its facet count gives is binary,
// even when its header starts with "solid" (many binary writers put it there); otherwise a
// file starting with "solid" is read as ASCII, and anything else as binary. Bytes after a
// binary file's last facet are ignored. The normals in the file are not used (many writers
// leave them zero): the winding gives the faces' sides. Equal positions are welded into one
// vertex, so that the normals are smooth across the surface.

#include "core/model/mesh_build.h"

#include <iosfwd>
#include <string>

MeshImportResult ImportStl(std::istream& in);
MeshImportResult ImportStlFile(const std::string& path);
