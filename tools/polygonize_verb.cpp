// pebble-tool polygonize: builds a model from the arguments (a model file's shown objects,
// imported meshes, one blob from the blob options), runs each blob's Tessellate (the code
// path of a work view) and writes every object's triangles into one mesh file.

#include "drop_at_exit.h"
#include "model_options.h"
#include "replace_file.h"
#include "verb_registry.h"

#include "core/model/blob.h"
#include "core/model/mesh_export.h"
#include "core/model/mesh_report.h"
#include "core/model/object_list.h"
#include "core/model/polygonizer.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

const char kUsage[] =
    "polygonize [--model FILE.qmd]... [--import FILE]... [--default-blob] "
    "[--field LX,LY,LZ,S,DX,DY,DZ[,#RRGGBB]]... [--centre X,Y,Z,S,DX,DY,DZ[,#RRGGBB]]... "
    "[--carve LX,LY,LZ,S,DX,DY,DZ[,#RRGGBB]]... "
    "[--threshold T] [--cell S] [--bounds B] [--start X,Y,Z] "
    "[--tetra] [--literal] [--out FILE|-] [--format tri|off|obj|stl|ply|glb|3mf]";
const char kSummary[] = "Polygonizes a model or a blob and writes its triangles as a mesh.";
const char kOptions[] =
    "  --model FILE.qmd    every shown object of a model file: its blobs polygonized at\n"
    "                      their own volume values, its meshes as they are\n"
    "  --import FILE       a mesh from an OBJ, STL, PLY, OFF or DXF file; may be given more\n"
    "                      than once\n" PEBBLE_TOOL_BLOB_OPTIONS
    "  --literal           the polygonizer exactly as first written: no grown bound, no\n"
    "                      second search for a start, one part only, no triangle budget\n"
    "  --out FILE|-        where the mesh goes (- for standard output, the default)\n"
    "  --format F          tri, off, obj, stl, ply, glb (binary glTF) or 3mf; by default\n"
    "                      from FILE's extension, else tri\n"
    "With --model or --import, a blob is added only by --field or --default-blob, and the\n"
    "blob options shape that blob alone. Every object goes into the one file (an object of\n"
    "its own in OBJ, glTF and 3MF). The triangle count, whether the mesh is closed, and a\n"
    "line for each piece (triangles, closed, consistently wound, genus, volume, area) go to\n"
    "standard error.\n";

// A mesh file format, or the plain triangle list (tri) when there is none.
using OutputFormat = std::optional<MeshExportFormat>;

// "tri" or a mesh file format's name, in any case; false for anything else.
bool ParseOutputFormat(const std::string& name, OutputFormat& format) {
    std::string lower;
    for (char c : name) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower == "tri") {
        format.reset();
        return true;
    }
    MeshExportFormat file;
    if (!MeshExportFormatFromName(lower, file)) {
        return false;
    }
    format = file;
    return true;
}

struct Options {
    tool::ModelOptions model;
    LObjectList objects; // from --model and --import, in the order given
    bool objectsGiven = false;
    std::string out = "-";
    std::optional<OutputFormat> format;
    bool literal = false; // the algorithm as written, without the mends
};

int Usage(const std::string& problem) {
    return tool::UsageError("polygonize", problem);
}

// The case is kept, since ParseMeshFormat ignores it. A dot in a folder name does not count:
// "out.d/mesh" has no extension.
std::string Extension(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return "";
    }
    return path.substr(dot + 1);
}

// Returns 0 when the options are good, else the exit code (after the message).
int Parse(const std::vector<std::string>& args, Options& options) {
    for (std::size_t n = 0; n < args.size(); ++n) {
        const std::string& arg = args[n];
        if (tool::ParseModelFlag(arg, options.model)) {
            continue;
        }
        if (arg == "--literal") {
            options.literal = true;
            continue;
        }
        if (!tool::IsModelValueOption(arg) && arg != "--out" && arg != "--format" &&
            arg != "--model" && arg != "--import") {
            return Usage("unknown argument '" + arg + "'");
        }
        if (n + 1 >= args.size()) {
            return Usage(arg + " needs a value");
        }
        const std::string& value = args[++n];
        bool good = true;
        if (arg == "--model" || arg == "--import") {
            options.objectsGiven = true;
            if (!(arg == "--model" ? tool::LoadModelFile(value, options.objects)
                                   : tool::AddImportedMesh(value, options.objects))) {
                return 1;
            }
        } else if (arg == "--out") {
            good = !value.empty();
            options.out = value;
        } else if (arg == "--format") {
            OutputFormat format;
            good = ParseOutputFormat(value, format);
            options.format = format;
        } else {
            good = tool::ParseModelValue(arg, value, options.model);
        }
        if (!good) {
            return Usage("bad value '" + value + "' for " + arg);
        }
    }
    if (!options.format) {
        OutputFormat format;
        if (options.out != "-" && !ParseOutputFormat(Extension(options.out), format)) {
            return Usage("cannot tell the format from '" + options.out + "'; give --format");
        }
        options.format = format;
    }
    return 0;
}

// Tessellates every shown object; false (the message shown) when a blob's surface is not
// whole. parts name the objects as Export Mesh names them: Blob1, Blob2, ..., Mesh1, ...
// colours keeps each part's corner colours for as long as the parts are written.
bool MakeParts(LObjectList& objects, bool literal, std::vector<MeshExportPart>& parts,
               std::vector<std::vector<std::array<float, 3>>>& colours) {
    int blobs = 0, meshes = 0;
    for (int n = 0; n < objects.Count(); ++n) {
        LObject* object = objects.At(n);
        if (object->IsShown() == 0) {
            continue;
        }
        auto* blob = dynamic_cast<LBlob*>(object);
        const std::string name =
            blob != nullptr ? "Blob" + std::to_string(++blobs) : "Mesh" + std::to_string(++meshes);
        if (blob != nullptr) {
            blob->literal = literal;
        }
        object->ClearTriangles();
        object->Tessellate();
        if (blob != nullptr) {
            if (LastPolygonizeReport().result == kPolygonizerOverBudget ||
                LastPolygonizeReport().result == kPolygonizerCancelled) {
                return false; // the message has been shown (ModelErrorWatch)
            }
            // A part of the surface would pass for the whole of it.
            if (!tool::PolygonizedWhole("polygonize")) {
                return false;
            }
        }
        const FastObjectSet& set = *object->triangles;
        if (set.Count() > 0) {
            colours.push_back(MeshExportColours(set));
            parts.push_back(MeshExportPartOf(
                name, set, colours.back().empty() ? nullptr : colours.back().data()));
        }
    }
    return true;
}

void PrintReport(const MeshExportReport& report) {
    const long long triangles = report.Triangles();
    const bool closed = report.AllSound() && !report.pieces.empty();
    std::fprintf(stderr, "triangles: %lld, %s\n", triangles,
                 triangles == 0 ? "empty"
                 : closed       ? "closed"
                                : "open");
    std::string object;
    int number = 0;
    long long open = 0, overused = 0, flipped = 0, edges = 0;
    for (const MeshPieceReport& piece : report.pieces) {
        number = piece.object == object ? number + 1 : 1;
        object = piece.object;
        std::fprintf(stderr, "%s\n", PieceLine(piece, number).c_str());
        open += piece.openEdges;
        overused += piece.overusedEdges;
        flipped += piece.flippedEdges;
        edges += piece.edges;
    }
    if (!closed && triangles > 0) {
        std::fprintf(stderr,
                     "pebble-tool polygonize: warning: the mesh is not closed (%lld open, %lld "
                     "overused, %lld inconsistently wound of %lld edges)\n",
                     open, overused, flipped, edges);
    }
}

// What a run holds: the model, its tessellations and the parts written from them.
struct Run {
    Options options;
    std::vector<MeshExportPart> parts;
    std::vector<std::vector<std::array<float, 3>>> colours;
};

int RunPolygonize(const std::vector<std::string>& args) {
    auto run = std::make_unique<Run>();
    Options& options = run->options;
    if (const int code = Parse(args, options); code != 0) {
        return code;
    }
    if (!options.objectsGiven || options.model.defaultBlob || !options.model.fields.empty()) {
        options.objects.Add(options.model.BuildBlob(false));
    }
    std::vector<MeshExportPart>& parts = run->parts;
    std::vector<std::vector<std::array<float, 3>>>& colours = run->colours;
    {
        // The core's own messages (a surface too fine for the budget) say why a run failed.
        const tool::ModelErrorWatch messages;
        if (!MakeParts(options.objects, options.literal, parts, colours)) {
            return 1;
        }
    }
    if (parts.empty() && options.objectsGiven) {
        std::fprintf(stderr, "pebble-tool polygonize: no shown object has a surface; nothing "
                             "was written\n");
        return 1;
    }

    MeshExportReport report;
    const auto writeMesh = [&parts, &options, &report](std::FILE* out) {
        const OutputFormat& format = *options.format;
        return format ? WriteMeshFile(out, parts, *format, "pebble-tool polygonize", &report)
                      : WriteTriangleText(out, parts, &report);
    };
    std::string why;
    const bool written = options.out == "-" ? writeMesh(stdout) && std::fflush(stdout) == 0
                                            : tool::ReplaceFile(options.out, writeMesh, why);
    if (!written) {
        std::fprintf(stderr, "pebble-tool polygonize: cannot write '%s': %s\n", options.out.c_str(),
                     why.empty() ? std::strerror(errno) : why.c_str());
        return 1;
    }
    PrintReport(report);
    tool::DropAtExit(std::move(run));
    return 0;
}

// The initializer runs before main and puts the verb in the list that main searches.
const bool registered =
    tool::RegisterVerb({"polygonize", kUsage, kSummary, kOptions, &RunPolygonize});

} // namespace
