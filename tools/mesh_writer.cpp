#include "mesh_writer.h"

#include "core/model/float_text.h"
#include "core/model/mesh_export.h"

#include <cctype>
#include <vector>

namespace tool {

namespace {

bool WriteTri(std::FILE* out, const FastObjectSet& set) {
    for (int n = 0; n < set.Count(); ++n) {
        const float* values = &set.At(n).positions[0][0];
        std::string line;
        for (int k = 0; k < 18; ++k) {
            if (k > 0) {
                line.push_back(' ');
            }
            line.append(FormatGeneral(values[k], 9));
        }
        if (std::fputs(line.c_str(), out) == EOF) {
            return false;
        }
        if (std::fputc('\n', out) == EOF) {
            return false;
        }
    }
    return true;
}

} // namespace

bool ParseMeshFormat(const std::string& name, MeshFormat& format) {
    std::string lower;
    for (char c : name) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static const std::pair<const char*, MeshFormat> kNames[] = {{"tri", MeshFormat::Tri},
                                                                {"off", MeshFormat::Off},
                                                                {"obj", MeshFormat::Obj},
                                                                {"stl", MeshFormat::Stl},
                                                                {"ply", MeshFormat::Ply}};
    for (const auto& [text, value] : kNames) {
        if (lower == text) {
            format = value;
            return true;
        }
    }
    return false;
}

bool WriteMesh(std::FILE* out, const FastObjectSet& set, MeshFormat format) {
    if (format == MeshFormat::Tri) {
        return WriteTri(out, set);
    }
    const MeshExportFormat file = format == MeshFormat::Off   ? MeshExportFormat::Off
                                  : format == MeshFormat::Obj ? MeshExportFormat::Obj
                                  : format == MeshFormat::Stl ? MeshExportFormat::Stl
                                                              : MeshExportFormat::Ply;
    const std::vector<MeshExportPart> parts = {{"Blob", set.Count() > 0 ? &set.At(0) : nullptr,
                                                static_cast<std::size_t>(set.Count()),
                                                set.VertexColourData(), set.UniformColour()}};
    return WriteMeshFile(out, parts, file, "pebble-tool polygonize");
}

} // namespace tool
