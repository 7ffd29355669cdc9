// pebble-tool polygonize: builds one blob from the arguments, runs its Tessellate (the code
// path of a work view) and writes the blob's triangles.

#include "mesh_writer.h"
#include "model_options.h"
#include "verb_registry.h"

#include "core/model/blob.h"
#include "core/model/mesh_closure.h"
#include "core/model/polygonizer.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

const char kUsage[] =
    "polygonize [--default-blob] [--field LX,LY,LZ,S,DX,DY,DZ]... [--centre X,Y,Z,S,DX,DY,DZ]... "
    "[--threshold T] "
    "[--cell S] [--bounds B] [--start X,Y,Z] [--tetra] [--literal] [--out FILE|-] "
    "[--format tri|off|obj|stl|ply]";
const char kSummary[] = "Polygonizes one blob and writes its triangles as a mesh.";
const char kOptions[] = PEBBLE_TOOL_BLOB_OPTIONS
    "  --literal           the polygonizer exactly as first written: no grown bound, no\n"
    "                      second search for a start, one part only, no triangle budget\n"
    "  --out FILE|-        where the mesh goes (- for standard output, the default)\n"
    "  --format F          tri, off, obj, stl or ply; by default from FILE's extension,\n"
    "                      else tri\n"
    "The triangle count, and whether the mesh is closed, go to standard error.\n";

struct Options {
    tool::ModelOptions model;
    std::string out = "-";
    std::optional<tool::MeshFormat> format;
    bool literal = false; // the algorithm as written, without the mends
};

int Usage(const std::string& problem) {
    return tool::UsageError("polygonize", problem);
}

std::string Extension(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return "";
    }
    return path.substr(dot + 1);
}

// Returns 0 when the options are good, else the exit code after the usage message.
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
        if (!tool::IsModelValueOption(arg) && arg != "--out" && arg != "--format") {
            return Usage("unknown argument '" + arg + "'");
        }
        if (n + 1 >= args.size()) {
            return Usage(arg + " needs a value");
        }
        const std::string& value = args[++n];
        bool good = true;
        if (arg == "--out") {
            good = !value.empty();
            options.out = value;
        } else if (arg == "--format") {
            tool::MeshFormat format;
            good = tool::ParseMeshFormat(value, format);
            options.format = format;
        } else {
            good = tool::ParseModelValue(arg, value, options.model);
        }
        if (!good) {
            return Usage("bad value '" + value + "' for " + arg);
        }
    }
    if (!options.format) {
        tool::MeshFormat format = tool::MeshFormat::Tri;
        if (options.out != "-" && !tool::ParseMeshFormat(Extension(options.out), format)) {
            return Usage("cannot tell the format from '" + options.out + "'; give --format");
        }
        options.format = format;
    }
    return 0;
}

int RunPolygonize(const std::vector<std::string>& args) {
    Options options;
    if (const int code = Parse(args, options); code != 0) {
        return code;
    }
    std::unique_ptr<LBlob> blob = options.model.BuildBlob(false);
    blob->literal = options.literal;
    blob->ClearTriangles();
    blob->Tessellate();
    if (LastPolygonizeReport().result == kPolygonizerOverBudget ||
        LastPolygonizeReport().result == kPolygonizerCancelled) {
        return 1; // the message has been shown
    }
    // A part of the surface would pass for the whole of it.
    if (!tool::PolygonizedWhole("polygonize")) {
        return 1;
    }

    const bool toStdout = options.out == "-";
    std::FILE* out = toStdout ? stdout : std::fopen(options.out.c_str(), "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "pebble-tool polygonize: cannot open '%s' for writing\n",
                     options.out.c_str());
        return 1;
    }
    bool written = tool::WriteMesh(out, *blob->triangles, *options.format);
    written = (toStdout ? std::fflush(out) : std::fclose(out)) == 0 && written;
    if (!written) {
        std::fprintf(stderr, "pebble-tool polygonize: writing '%s' failed\n", options.out.c_str());
        return 1;
    }
    const FastObjectSet& set = *blob->triangles;
    const MeshClosure closure =
        CheckClosure(set.Count() > 0 ? &set.At(0) : nullptr, static_cast<std::size_t>(set.Count()));
    const char* state = set.Count() == 0 ? "empty" : closure.Closed() ? "closed" : "open";
    std::fprintf(stderr, "triangles: %d, %s\n", set.Count(), state);
    if (!closure.Closed() && set.Count() > 0) {
        std::fprintf(stderr,
                     "pebble-tool polygonize: warning: the mesh is not closed (%lld open, %lld "
                     "overused, %lld inconsistently wound of %lld edges)\n",
                     closure.openEdges, closure.overusedEdges, closure.flippedEdges, closure.edges);
    }
    return 0;
}

const bool registered =
    tool::RegisterVerb({"polygonize", kUsage, kSummary, kOptions, &RunPolygonize});

} // namespace
