// libFuzzer target for the DXF importer.

#include "mesh_import_fuzz.h"

#include "core/model/dxf_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzMeshImport(data, size, [](std::istream& in) { return ImportDxf(in); });
}
