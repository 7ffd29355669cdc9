#pragma once
// The check both mesh importers' fuzzers make: any input ends in a clean result, an
// import that succeeds gives at least one triangle and only coordinates a model can hold,
// and a failure says what is wrong.

#include "core/model/mesh_build.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

template <class Import>
int FuzzMeshImport(const std::uint8_t* data, std::size_t size, Import import) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const MeshImportResult result = import(in);
    if (!result.ok) {
        if (result.message.empty() || !result.triangles.empty()) {
            std::abort();
        }
        return 0;
    }
    if (result.triangles.empty()) {
        std::abort();
    }
    for (const auto& triangle : result.triangles) {
        for (int corner = 0; corner < 3; ++corner) {
            for (int axis = 0; axis < 3; ++axis) {
                if (!std::isfinite(triangle.positions[corner][axis]) ||
                    !std::isfinite(triangle.normals[corner][axis])) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
