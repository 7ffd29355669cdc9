#pragma once
// The model options polygonize and render share: one blob from --field options (or the
// default blob) with the volume options --threshold, --cell, --bounds, --start and --tetra,
// and the number parsers their values go through.

#include "core/model/blob.h"
#include "core/model/object_list.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The help lines of the options that build a blob, for every verb that takes them: a
// string literal, so that each verb's option text stays one literal around it.
#define PEBBLE_TOOL_BLOB_OPTIONS                                                                   \
    "  --default-blob      the five-field blob a new work view starts with\n"                      \
    "  --field LX,LY,LZ,S,DX,DY,DZ[,#RRGGBB]\n"                                                    \
    "                      one more field: location, strength, distortion per axis and\n"          \
    "                      its colour (#000066, the work view's surface, unless given);\n"         \
    "                      its centre lies at -LX,-LY,-LZ in the frame of mesh files\n"            \
    "  --centre X,Y,Z,S,DX,DY,DZ[,#RRGGBB]\n"                                                      \
    "                      one more field given by its centre, in the frame of mesh files\n"       \
    "                      (as the Field Modify dialog shows it), strength and distortion\n"       \
    "  --carve LX,LY,LZ,S,DX,DY,DZ[,#RRGGBB]\n"                                                    \
    "                      one more field that carves: it takes matter away\n"                     \
    "  --threshold T       the blob's threshold (6)\n"                                             \
    "  --cell S            the polygonizer's cell size (0.37)\n"                                   \
    "  --bounds B          how many cells the surface may reach from the start; by default\n"      \
    "                      20, grown to cover the whole surface\n"                                 \
    "  --start X,Y,Z       where the polygonizer starts looking for the surface (0,0,0)\n"         \
    "  --tetra             split every cube into tetrahedra\n"

namespace tool {

// One --field or --carve: the seven numbers, then the colour.
struct FieldOption {
    float numbers[7] = {};
    std::uint32_t colour = kDefaultFieldColour;
    bool carves = false;
};

// "LX,LY,LZ,S,DX,DY,DZ" with an optional ",#RRGGBB" after it.
bool ParseFieldOption(const std::string& text, bool carves, FieldOption& field);

struct ModelOptions {
    bool defaultBlob = false;
    std::vector<FieldOption> fields;
    float threshold = 6.0f;
    float cell = 0.37f;
    int bounds = 20;
    float start[3] = {0.0f, 0.0f, 0.0f};
    bool tetra = false;
    bool boundsGiven = false; // --bounds is honoured as given, never grown

    // The blob these options describe; the default blob when --default-blob was given, or
    // when there are no fields and defaultWithoutFields is set.
    std::unique_ptr<LBlob> BuildBlob(bool defaultWithoutFields) const;
};

// A field's centre (x, y, z) in the frame of mesh files turned into its location, in place.
void CentreToLocation(float* xyz);
// A finite float and nothing after it.
bool ParseFloat(const std::string& text, float& value);
// Exactly count comma-separated floats.
bool ParseFloats(const std::string& text, std::size_t count, std::vector<float>& values);
// A whole number from low to high and nothing after it.
bool ParseInt(const std::string& text, long low, long high, int& value);

// Takes --default-blob or --tetra; false when arg is neither.
bool ParseModelFlag(const std::string& arg, ModelOptions& options);
// Whether arg is a model option that takes a value.
bool IsModelValueOption(const std::string& arg);
// Stores the value of a model option that takes one; false when the value is bad.
// --centre gives a field by its centre, stored as the location minus the centre.
bool ParseModelValue(const std::string& arg, const std::string& value, ModelOptions& options);

// Why a file cannot be opened for reading: "the file does not exist", "it is a folder,
// not a file", or the system's reason; empty when it opens.
std::string WhyUnreadable(const std::string& path);

// Adds the mesh of a file (its format from its extension) to list, or says on standard
// error why not (and any note of what the file held that was left out).
bool AddImportedMesh(const std::string& path, LObjectList& list);
// Adds the objects of a model file to list, or says on standard error why not.
bool LoadModelFile(const std::string& path, LObjectList& list);

// Whether the last blob's Tessellate gave its whole surface. If not (the polygonizer ran
// out of storage, or found no surface near the start point), says so on standard error
// for `verb`, so that the caller writes nothing and exits non-zero.
bool PolygonizedWhole(const char* verb);

// Counts the modelling core's error messages (the polygonizer's "Heap Error") while it
// lives; each is still shown on standard error.
class ModelErrorWatch {
public:
    ModelErrorWatch();
    ~ModelErrorWatch();
    ModelErrorWatch(const ModelErrorWatch&) = delete;
    ModelErrorWatch& operator=(const ModelErrorWatch&) = delete;
    int Count() const { return count; }

private:
    int count = 0;
};

} // namespace tool
