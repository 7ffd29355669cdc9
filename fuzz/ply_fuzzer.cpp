// libFuzzer target for the PLY importer.

#include "mesh_import_fuzz.h"

#include "core/model/ply_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzMeshImport(data, size, [](std::istream& in) { return ImportPly(in); });
}
