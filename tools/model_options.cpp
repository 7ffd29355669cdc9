/*
 * Turns command-line values into a ModelOptions, and that into a blob, and fills an object list
 * from model and mesh files. A caller offers an argument to ParseModelFlag, checks
 * IsModelValueOption before passing a value to ParseModelValue, and calls BuildBlob once all
 * arguments are read. The loaders print their own reason for failing. PolygonizedWhole and
 * ModelErrorWatch belong to the later tessellation: the first judges its report, the second must
 * be alive while it runs.
 */
#include "model_options.h"

#include "core/model/colour_text.h"
#include "core/model/float_text.h"
#include "core/model/mesh.h"
#include "core/model/mesh_import.h"
#include "core/model/message_hook.h"
#include "core/model/model_file.h"
#include "core/model/volume_space.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace tool {

std::unique_ptr<LBlob> ModelOptions::BuildBlob(bool defaultWithoutFields) const {
    const bool useDefault = defaultBlob || (defaultWithoutFields && fields.empty());
    std::unique_ptr<LBlob> blob =
        useDefault ? MakeDefaultBlob() : std::make_unique<LBlob>(threshold);
    // MakeDefaultBlob is not given the threshold, so it is set here for both kinds of blob. Fields
    // given beside --default-blob are added to that blob.
    blob->threshold = threshold;
    for (const FieldOption& field : fields) {
        const float* f = field.numbers;
        blob->AddField(f[0], f[1], f[2], f[3], f[4], f[5], f[6], field.colour, field.carves);
    }
    blob->SetParameters(tetra ? 1 : 0, cell, bounds, start[0], start[1], start[2]);
    // Growing is allowed only when --bounds was left out, so --bounds 20 differs from the default
    // although both start at 20.
    blob->growBounds = !boundsGiven;
    return blob;
}

void CentreToLocation(float* xyz) {
    for (int axis = 0; axis < 3; ++axis) {
        // Negating zero would give -0, so zero is set apart: 1,0,-2 becomes -1,0,2.
        xyz[axis] = xyz[axis] == 0.0f ? 0.0f : -xyz[axis];
    }
}

bool ParseFloat(const std::string& text, float& value) {
    if (text.empty()) {
        return false;
    }
    // The whole text, in the C conventions whatever the locale; out of range is refused.
    float parsed = 0.0f;
    if (!::ParseFloat(std::string_view(text), parsed) || !std::isfinite(parsed)) {
        return false;
    }
    // Written only after both tests pass, so a refused text leaves the caller's value as it was.
    value = parsed;
    return true;
}

bool ParseFloats(const std::string& text, std::size_t count, std::vector<float>& values) {
    values.clear();
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        float value;
        // For the last piece comma is npos, and substr cuts the huge length down to the rest of
        // the text. An empty piece is refused, so "1,,2" and "1,2," both fail.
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

bool ParseFieldOption(const std::string& text, bool carves, FieldOption& field) {
    std::string numbers = text;
    const std::size_t comma = text.rfind(',');
    // Only a last piece starting with # is a colour: 0,0,0,1,1,1,1,#FF0000 loses it and keeps
    // seven numbers. Otherwise the whole text goes to ParseFloats, which also refuses a trailing
    // comma.
    if (comma != std::string::npos && text.compare(comma + 1, 1, "#") == 0) {
        if (!ParseColour(std::string_view(text).substr(comma + 1), field.colour)) {
            return false;
        }
        numbers = text.substr(0, comma);
    }
    std::vector<float> values;
    if (!ParseFloats(numbers, 7, values)) {
        return false;
    }
    std::copy(values.begin(), values.end(), field.numbers);
    field.carves = carves;
    return true;
}

bool ParseInt(const std::string& text, long low, long high, int& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    // strtol never clears errno, so an older ERANGE would refuse a good number. Text without
    // digits leaves end at its first character, where the terminator test catches it.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || parsed < low || parsed > high) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

bool ParseModelFlag(const std::string& arg, ModelOptions& options) {
    if (arg == "--default-blob") {
        options.defaultBlob = true;
        return true;
    }
    if (arg == "--tetra") {
        options.tetra = true;
        return true;
    }
    return false;
}

bool IsModelValueOption(const std::string& arg) {
    return arg == "--field" || arg == "--carve" || arg == "--centre" || arg == "--threshold" ||
           arg == "--cell" || arg == "--bounds" || arg == "--start";
}

// On false, options may already be changed (a field appended, boundsGiven set), so the caller must
// give up on them.
bool ParseModelValue(const std::string& arg, const std::string& value, ModelOptions& options) {
    std::vector<float> numbers;
    if (arg == "--field" || arg == "--carve" || arg == "--centre") {
        FieldOption field;
        const bool good = ParseFieldOption(value, arg == "--carve", field);
        if (good && arg == "--centre") {
            CentreToLocation(field.numbers);
        }
        options.fields.push_back(field);
        return good;
    }
    if (arg == "--threshold") {
        return ParseFloat(value, options.threshold);
    }
    if (arg == "--cell") {
        return ParseFloat(value, options.cell);
    }
    if (arg == "--bounds") {
        options.boundsGiven = true;
        return ParseInt(value, 0, 1000000, options.bounds);
    }
    // --start is what remains, so any other name that got here would be read as a start point. The
    // start changes only when all three numbers are good.
    const bool good = ParseFloats(value, 3, numbers);
    for (std::size_t a = 0; good && a < 3; ++a) {
        options.start[a] = numbers[a];
    }
    return good;
}

std::string WhyUnreadable(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return "the file does not exist";
    }
    // Some systems let a folder be opened as a stream, so it is ruled out before the open below.
    if (status.type() == std::filesystem::file_type::directory) {
        return "it is a folder, not a file";
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A failed open need not set errno; a permission error stands in then, since the text for
        // zero would read as success.
        return std::string("the file cannot be read: ") +
               std::strerror(errno != 0 ? errno : EACCES);
    }
    return {};
}

namespace {

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool AddImportedMesh(const std::string& path, LObjectList& list) {
    MeshImportFormat format;
    if (!MeshImportFormatOfPath(path, format)) {
        std::fprintf(stderr, "%s: only .obj, .stl, .ply, .off and .dxf files can be imported\n",
                     path.c_str());
        return false;
    }
    if (const std::string why = WhyUnreadable(path); !why.empty()) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), why.c_str());
        return false;
    }
    MeshImportResult imported = ImportMeshFile(path);
    if (!imported.ok) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), imported.message.c_str());
        return false;
    }
    // A message on a successful import is a note, so it is printed and the mesh is still added.
    if (!imported.message.empty()) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), imported.message.c_str());
    }
    auto triangles = std::make_shared<const MeshTriangles>(std::move(imported.triangles));
    list.Add(std::make_unique<LMesh>(std::move(triangles), BaseName(path)));
    return true;
}

bool LoadModelFile(const std::string& path, LObjectList& list) {
    if (const std::string why = WhyUnreadable(path); !why.empty()) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), why.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    const ModelFileResult read = ReadModel(in, list);
    if (!read.ok) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), read.message.c_str());
    }
    return read.ok;
}

// Reads the latest report, so it must be called after one blob's Tessellate and before the next.
// An empty result counts as a whole surface.
bool PolygonizedWhole(const char* verb) {
    const PolygonizeReport& report = LastPolygonizeReport();
    if (report.outOfStorage) {
        std::fprintf(stderr,
                     "pebble-tool %s: the polygonizer ran out of storage (Heap Error); the "
                     "surface is incomplete and nothing was written\n",
                     verb);
        return false;
    }
    if (!report.result.empty()) {
        std::fprintf(stderr, "pebble-tool %s: %s; nothing was written\n", verb,
                     report.result.c_str());
        return false;
    }
    return true;
}

ModelErrorWatch::ModelErrorWatch() {
    // The hook captures this, so the watch must stay at one address; the destructor empties the
    // hook so that no later message reaches a dead object.
    SetModelMessageHook([this](const ModelMessage& message) {
        ++count;
        std::fprintf(stderr, "%s: %s\n", message.caption.c_str(), message.Text().c_str());
    });
}

ModelErrorWatch::~ModelErrorWatch() {
    SetModelMessageHook({});
}

} // namespace tool
