// libFuzzer target for the STL importer.

#include "mesh_import_fuzz.h"

#include "core/model/stl_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzMeshImport(data, size, [](std::istream& in) { return ImportStl(in); });
}
