#pragma once
// Binary glTF 2.0 (.glb): a 12-byte header ("glTF", version 2, total length), a JSON chunk
// padded with spaces to four bytes, and a BIN chunk padded with zeros. One mesh and one
// node per part, each a single triangle primitive with POSITION and NORMAL (and COLOR_0 as
// float RGB when the part has colours) and 32-bit unsigned indices; every accessor gives
// its min and max, as the format asks of positions and viewers use for the others. glTF
// is right-handed with y up, the frame of every mesh file this program writes.

#include "core/model/mesh_export.h"

#include <cstdio>
#include <string>
#include <vector>

// False when writing failed.
bool WriteGlb(std::FILE* out, const std::vector<MeshFilePart>& parts, const std::string& title);
