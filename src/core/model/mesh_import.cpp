/*
 * Chooses a mesh reader from a path's extension and returns that reader's result. One static table
 * supplies both the list of formats and the lookup by extension, while the dispatch is a separate
 * switch that has to cover the same formats.
 */
#include "core/model/mesh_import.h"

#include "core/model/dxf_import.h"
#include "core/model/obj_import.h"
#include "core/model/off_import.h"
#include "core/model/ply_import.h"
#include "core/model/stl_import.h"

#include <cctype>

const std::vector<MeshImportFormatInfo>& MeshImportFormats() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<MeshImportFormatInfo> kFormats = {
        {MeshImportFormat::Obj, "obj", "Wavefront OBJ"},
        {MeshImportFormat::Stl, "stl", "STL, binary or ASCII"},
        {MeshImportFormat::Ply, "ply", "PLY, ASCII or binary"},
        {MeshImportFormat::Off, "off", "OFF"},
        {MeshImportFormat::Dxf, "dxf", "DXF 3D faces"}};
    return kFormats;
}

bool MeshImportFormatOfPath(const std::string& path, MeshImportFormat& format) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of("/\\");
    // The dot must belong to the last path component: "v1.2/mesh" has its last dot before the
    // slash and so has no extension. Both kinds of slash count on every platform.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return false;
    }
    std::string extension;
    for (char c : path.substr(dot + 1)) {
        extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const MeshImportFormatInfo& info : MeshImportFormats()) {
        if (extension == info.extension) {
            // Set on a match only; otherwise the caller's value stays as it was.
            format = info.format;
            return true;
        }
    }
    return false;
}

MeshImportResult ImportMeshFile(const std::string& path) {
    // Left without a value until the lookup succeeds, so it must not be read on the failure path.
    MeshImportFormat format;
    if (!MeshImportFormatOfPath(path, format)) {
        return ImportFailure("the file's extension names no mesh format this program imports "
                             "(.obj, .stl, .ply, .off or .dxf)");
    }
    switch (format) {
    case MeshImportFormat::Obj:
        return ImportObjFile(path);
    case MeshImportFormat::Stl:
        return ImportStlFile(path);
    case MeshImportFormat::Ply:
        return ImportPlyFile(path);
    case MeshImportFormat::Off:
        return ImportOffFile(path);
    case MeshImportFormat::Dxf:
        return ImportDxfFile(path);
    }
    return ImportFailure("unknown format");
}
