// pebble-tool polygonize: builds one blob from the arguments, runs its Tessellate (the code
// path of a work view) and writes the blob's triangles.

#include "mesh_writer.h"
#include "verb_registry.h"

#include "model/blob.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

const char kUsage[] =
    "polygonize [--default-blob] [--field LX,LY,LZ,S,DX,DY,DZ]... [--threshold T] "
    "[--cell S] [--bounds B] [--start X,Y,Z] [--tetra] [--out FILE|-] "
    "[--format tri|off|obj|stl]";

struct Options {
    bool defaultBlob = false;
    std::vector<std::vector<float>> fields;
    float threshold = 6.0f;
    float cell = 0.37f;
    int bounds = 20;
    float start[3] = {0.0f, 0.0f, 0.0f};
    bool tetra = false;
    std::string out = "-";
    std::optional<tool::MeshFormat> format;
};

int Usage(const std::string& problem) {
    std::fprintf(stderr, "pebble-tool polygonize: %s\nusage: pebble-tool %s\n", problem.c_str(),
                 kUsage);
    return 2;
}

bool ParseFloat(const std::string& text, float& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const float parsed = std::strtof(text.c_str(), &end);
    if (*end != '\0' || errno == ERANGE || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

// count comma-separated floats, no more and no fewer.
bool ParseFloats(const std::string& text, std::size_t count, std::vector<float>& values) {
    values.clear();
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        float value;
        if (!ParseFloat(text.substr(from, comma - from), value)) {
            return false;
        }
        values.push_back(value);
        if (comma == std::string::npos) {
            break;
        }
        from = comma + 1;
    }
    return values.size() == count;
}

bool ParseBounds(const std::string& text, int& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || parsed < 0 || parsed > 1000000) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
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
        if (arg == "--default-blob") {
            options.defaultBlob = true;
            continue;
        }
        if (arg == "--tetra") {
            options.tetra = true;
            continue;
        }
        if (arg != "--field" && arg != "--threshold" && arg != "--cell" && arg != "--bounds" &&
            arg != "--start" && arg != "--out" && arg != "--format") {
            return Usage("unknown argument '" + arg + "'");
        }
        if (n + 1 >= args.size()) {
            return Usage(arg + " needs a value");
        }
        const std::string& value = args[++n];
        std::vector<float> numbers;
        bool good = true;
        if (arg == "--field") {
            good = ParseFloats(value, 7, numbers);
            options.fields.push_back(numbers);
        } else if (arg == "--threshold") {
            good = ParseFloat(value, options.threshold);
        } else if (arg == "--cell") {
            good = ParseFloat(value, options.cell);
        } else if (arg == "--bounds") {
            good = ParseBounds(value, options.bounds);
        } else if (arg == "--start") {
            good = ParseFloats(value, 3, numbers);
            for (std::size_t a = 0; good && a < 3; ++a) {
                options.start[a] = numbers[a];
            }
        } else if (arg == "--out") {
            good = !value.empty();
            options.out = value;
        } else {
            tool::MeshFormat format;
            good = tool::ParseMeshFormat(value, format);
            options.format = format;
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

std::unique_ptr<LBlob> BuildBlob(const Options& options) {
    std::unique_ptr<LBlob> blob =
        options.defaultBlob ? MakeDefaultBlob() : std::make_unique<LBlob>(options.threshold);
    blob->threshold = options.threshold;
    for (const std::vector<float>& f : options.fields) {
        blob->AddField(f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
    }
    blob->SetParameters(options.tetra ? 1 : 0, options.cell, options.bounds, options.start[0],
                        options.start[1], options.start[2]);
    return blob;
}

int RunPolygonize(const std::vector<std::string>& args) {
    Options options;
    if (const int code = Parse(args, options); code != 0) {
        return code;
    }
    std::unique_ptr<LBlob> blob = BuildBlob(options);
    blob->ClearTriangles();
    blob->Tessellate();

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
    std::fprintf(stderr, "triangles: %d\n", blob->triangles->Count());
    return 0;
}

const bool registered = tool::RegisterVerb({"polygonize", kUsage, &RunPolygonize});

} // namespace
