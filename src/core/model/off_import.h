#pragma once
// Object File Format (Geomview OFF), ASCII: a header line "OFF" (or "COFF" with vertex
// colours, "NOFF" with vertex normals, "CNOFF" with both; colours are ignored; the
// keyword may be left out, as Geomview allows, when the file starts with its counts), the
// counts "vertices faces edges" on the header line or the next, one vertex per line
// ("x y z [nx ny nz] [colour]"), then one face per line ("n i1 ... in [colour]") with
// zero-based indices. Polygons are split into fans from their first vertex. '#' starts
// a comment; blank lines are skipped. Binary OFF and the other variants (4OFF, nOFF,
// STOFF) are refused by name.

#include "core/model/mesh_build.h"

#include <iosfwd>
#include <string>

MeshImportResult ImportOff(std::istream& in);
MeshImportResult ImportOffFile(const std::string& path);
