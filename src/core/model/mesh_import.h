#pragma once
// Every mesh format this program imports, chosen by the file's extension (in any case):
// .obj, .stl, .ply, .off and .dxf. Each reader places its mesh by the same rule (see
// mesh_build.h), so a file written by Export Mesh comes back where it was.

#include "core/model/mesh_build.h"

#include <string>
#include <vector>

enum class MeshImportFormat { Obj, Stl, Ply, Off, Dxf };

struct MeshImportFormatInfo {
    MeshImportFormat format;
    const char* extension; // lower case, without the dot
    const char* name;      // as a file dialog lists it
};

// In the order a file dialog lists them.
const std::vector<MeshImportFormatInfo>& MeshImportFormats();

// False when the path's extension names no importable format.
bool MeshImportFormatOfPath(const std::string& path, MeshImportFormat& format);

// Reads the file with the reader its extension names.
MeshImportResult ImportMeshFile(const std::string& path);
