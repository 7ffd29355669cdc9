#pragma once
// The check every mesh importer's fuzzer makes: any input ends in a clean result, an
// import that succeeds gives at least one triangle, only coordinates a model can hold and
// colours (if any) one per corner from 0 to 1, and a failure says what is wrong.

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
        if (result.message.empty() || !result.triangles.empty() || !result.colours.empty()) {
            std::abort();
        }
        return 0;
    }
    if (result.triangles.empty() ||
        (!result.colours.empty() && result.colours.size() != 3 * result.triangles.size())) {
        std::abort();
    }
    for (const auto& colour : result.colours) {
        for (const float c : colour) {
            if (!(c >= 0.0f && c <= 1.0f)) {
                std::abort();
            }
        }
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
