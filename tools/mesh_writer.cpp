/*
 * Turns a format name into a MeshFormat and writes parts to an open stream in that format.
 * Triangle text is produced here part by part; every other format goes to the core's
 * WriteMeshFile. Both routes are given the caller's report to fill, which for triangle text
 * happens only after all lines were written.
 */
#include "mesh_writer.h"

#include "core/model/float_text.h"
#include "core/model/mesh_export.h"

#include <cctype>
#include <vector>

namespace tool {

namespace {

bool WriteTri(std::FILE* out, const MeshExportPart& part) {
    for (std::size_t n = 0; n < part.count; ++n) {
        // The pointer walks on from the first position into the normals, so a triangle's 18 floats
        // must stay adjacent and in that order in memory.
        const float* values = &part.triangles[n].positions[0][0];
        std::string line;
        for (int k = 0; k < 18; ++k) {
            if (k > 0) {
                line.push_back(' ');
            }
            // Nine significant digits are enough for a float to be read back as the same value.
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
        // tolower is undefined for most negative values, which a plain char can hold, hence the
        // cast through unsigned char.
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static const std::pair<const char*, MeshFormat> kNames[] = {
        {"tri", MeshFormat::Tri},    {"off", MeshFormat::Off}, {"obj", MeshFormat::Obj},
        {"stl", MeshFormat::Stl},    {"ply", MeshFormat::Ply}, {"glb", MeshFormat::Glb},
        {"3mf", MeshFormat::ThreeMf}};
    for (const auto& [text, value] : kNames) {
        if (lower == text) {
            format = value;
            return true;
        }
    }
    return false;
}

bool WriteMesh(std::FILE* out, const std::vector<MeshExportPart>& parts, MeshFormat format,
               MeshExportReport& report) {
    if (format == MeshFormat::Tri) {
        std::vector<MeshFilePart> welded;
        for (const MeshExportPart& part : parts) {
            if (!WriteTri(out, part)) {
                return false;
            }
            welded.push_back(MakeMeshFilePart(part));
        }
        report = ReportMesh(welded);
        return true;
    }
    // ThreeMf is the fallback of this chain, so a new MeshFormat value would be written as 3MF
    // until it gets a case here.
    const MeshExportFormat file = format == MeshFormat::Off   ? MeshExportFormat::Off
                                  : format == MeshFormat::Obj ? MeshExportFormat::Obj
                                  : format == MeshFormat::Stl ? MeshExportFormat::Stl
                                  : format == MeshFormat::Ply ? MeshExportFormat::Ply
                                  : format == MeshFormat::Glb ? MeshExportFormat::Glb
                                                              : MeshExportFormat::ThreeMf;
    return WriteMeshFile(out, parts, file, "pebble-tool polygonize", &report);
}

} // namespace tool
