// pebble-tool verbs over model files, POV-Ray export and mesh import.
//
//   export-pov [--model FILE.qmd] [--import FILE.off|FILE.dxf]... [--size W H]
//              [--rotate DEGREES X Y Z] [--distance D] --out FILE.pov
//   import FILE.off|FILE.dxf [--save FILE.qmd]

#include "verb_registry.h"

#include "model/blob.h"
#include "model/dxf_import.h"
#include "model/model_file.h"
#include "model/object_list.h"
#include "model/off_import.h"
#include "model/pov_export.h"
#include "workview/g3d/g3d.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

bool EndsWith(std::string text, const std::string& ending) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

MeshImportResult ImportByExtension(const std::string& path) {
    if (EndsWith(path, ".off")) {
        return ImportOffFile(path);
    }
    if (EndsWith(path, ".dxf")) {
        return ImportDxfFile(path);
    }
    MeshImportResult r;
    r.message = "only .off and .dxf files can be imported";
    return r;
}

// Adds the file's mesh to list, or prints why not.
bool AddImport(const std::string& path, LObjectList& list) {
    MeshImportResult imported = ImportByExtension(path);
    if (!imported.ok) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), imported.message.c_str());
        return false;
    }
    auto triangles = std::make_shared<const MeshTriangles>(std::move(imported.triangles));
    list.Add(std::make_unique<LMesh>(std::move(triangles), BaseName(path)));
    return true;
}

bool LoadModel(const std::string& path, LObjectList& list) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: the file cannot be opened\n", path.c_str());
        return false;
    }
    const ModelFileResult read = ReadModel(in, list);
    if (!read.ok) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), read.message.c_str());
    }
    return read.ok;
}

bool ParseFloats(const std::vector<std::string>& args, std::size_t& at, int count, float* out) {
    for (int n = 0; n < count; ++n) {
        if (++at >= args.size()) {
            return false;
        }
        char* end = nullptr;
        out[n] = std::strtof(args[at].c_str(), &end);
        if (end == args[at].c_str() || *end != '\0') {
            return false;
        }
    }
    return true;
}

int RunExportPov(const std::vector<std::string>& args) {
    LObjectList list;
    PovView view;
    std::string outPath;
    bool haveModel = false;
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::string& a = args[at];
        float numbers[4];
        if (a == "--model" && at + 1 < args.size()) {
            if (!LoadModel(args[++at], list)) {
                return 1;
            }
            haveModel = true;
        } else if (a == "--import" && at + 1 < args.size()) {
            if (!AddImport(args[++at], list)) {
                return 1;
            }
            haveModel = true;
        } else if (a == "--out" && at + 1 < args.size()) {
            outPath = args[++at];
        } else if (a == "--size" && ParseFloats(args, at, 2, numbers)) {
            view.width = static_cast<int>(numbers[0]);
            view.height = static_cast<int>(numbers[1]);
        } else if (a == "--distance" && ParseFloats(args, at, 1, numbers)) {
            view.cameraPosition[2] = numbers[0];
        } else if (a == "--rotate" && ParseFloats(args, at, 4, numbers)) {
            float rotation[16];
            G3dRotateMatrix(numbers[0], numbers[1], numbers[2], numbers[3], rotation);
            G3dMultMatrix(rotation, view.transform, view.transform);
        } else {
            std::fprintf(stderr, "export-pov: bad argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (outPath.empty()) {
        std::fprintf(stderr, "export-pov: --out FILE.pov is needed\n");
        return 2;
    }
    if (!haveModel || list.Count() == 0) {
        list.Add(MakeDefaultBlob());
    }
    list.RetessellateAll();
    std::ofstream out(outPath, std::ios::binary);
    const PovExportResult result = WritePovScene(out, list, view);
    if (!result.ok) {
        std::fprintf(stderr, "%s: %s\n", outPath.c_str(), result.message.c_str());
        return 1;
    }
    std::printf("%d meshes, %lld triangles\n", result.meshes, result.triangles);
    return 0;
}

int RunImport(const std::vector<std::string>& args) {
    if (args.empty() || (args.size() != 1 && (args.size() != 3 || args[1] != "--save"))) {
        std::fprintf(stderr, "import: FILE.off|FILE.dxf [--save FILE.qmd]\n");
        return 2;
    }
    LObjectList list;
    if (!AddImport(args[0], list)) {
        return 1;
    }
    const auto* mesh = dynamic_cast<const LMesh*>(list.At(0));
    std::printf("%d triangles\n", mesh->MeshTriangleCount());
    if (args.size() == 3) {
        std::ofstream out(args[2], std::ios::binary);
        const ModelFileResult written = WriteModel(out, list);
        if (!written.ok) {
            std::fprintf(stderr, "%s: %s\n", args[2].c_str(), written.message.c_str());
            return 1;
        }
    }
    return 0;
}

const bool registeredExport =
    tool::RegisterVerb({"export-pov",
                        "export-pov [--model FILE.qmd] [--import FILE.off|.dxf]... [--size W H] "
                        "[--rotate DEG X Y Z] [--distance D] --out FILE.pov",
                        &RunExportPov});
const bool registeredImport = tool::RegisterVerb(
    {"import", "import FILE.off|FILE.dxf [--save FILE.qmd]: prints the triangle count",
     &RunImport});

} // namespace
