// libFuzzer target for the OFF importer.

#include "mesh_import_fuzz.h"

#include "core/model/off_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzMeshImport(data, size, [](std::istream& in) { return ImportOff(in); });
}
