// pebble-tool verbs over model files, POV-Ray export and mesh import.
//
//   export-pov: a model file, imported meshes and a blob from the model options of
//   polygonize and render, seen as render sees it, written as a POV-Ray scene.
//   import: reads a mesh file (OBJ, STL, PLY, OFF, DXF), prints its triangle count, saves
//   it as a model.

#include "model_options.h"
#include "replace_file.h"
#include "verb_registry.h"

#include "core/g3d/g3d.h"
#include "core/model/blob.h"
#include "core/model/float_text.h"
#include "core/model/model_file.h"
#include "core/model/model_file_io.h"
#include "core/model/object_list.h"
#include "core/model/pov_export.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The option chain in RunExportPov decides what is accepted; this text and kExportOptions are kept
// in step with it by hand.
const char kExportUsage[] = "export-pov --out FILE.pov [--model FILE.qmd] [--import FILE]... "
                            "[--default-blob] [--field LX,LY,LZ,S,DX,DY,DZ[,#RRGGBB]]... [--centre "
                            "X,Y,Z,S,DX,DY,DZ[,#RRGGBB]]... [--carve "
                            "LX,LY,LZ,S,DX,DY,DZ[,#RRGGBB]]... [--threshold T] [--cell S] "
                            "[--bounds B] [--start X,Y,Z] [--tetra] [--width W] [--height H] "
                            "[--rotate AX,AY,AZ,DEG]... [--distance D]";
const char kExportSummary[] = "Writes a model, imported meshes and a blob as a POV-Ray scene.";
const char kExportOptions[] =
    R"(  --out FILE.pov      the scene to write (required)
  --model FILE.qmd    the objects of a model file
  --import FILE       a mesh from an OBJ, STL, PLY, OFF or DXF file (by its extension);
                      may be given more than once
  --width W, --height H
                      the picture the scene is for: only its shape matters (640 by 480)
  --rotate AX,AY,AZ,DEG
                      turn the model by DEG degrees about the axis (AX, AY, AZ); several
                      turns add up in order
  --distance D        the camera's z position (-10)
blob options, as for polygonize (they add a blob to the scene):
)" PEBBLE_TOOL_BLOB_OPTIONS
    "Without --model, --import or a blob option the scene holds the default blob.\n"
    "The counts of meshes and triangles go to standard output.\n";

const char kImportUsage[] = "import FILE.obj|.stl|.ply|.off|.dxf [--save FILE.qmd]";
const char kImportSummary[] =
    "Reads a mesh from an OBJ, STL, PLY, OFF or DXF file, prints its triangle count and can "
    "save it as a model.";
const char kImportOptions[] = "  --save FILE.qmd     write the mesh as a Pebble Yard model file\n";

// "1,2,3" into exactly count finite floats.
bool ParseList(const std::string& text, int count, float* out) {
    // In the C conventions whatever the locale: a point for the decimals, commas between.
    std::string_view rest = text;
    // For "1,2,3" the first two passes cut at a comma and the last takes all that is left. A
    // surplus number is therefore not dropped: "1,2,3,4" hands "3,4" to ParseFloat as the third
    // item.
    for (int n = 0; n < count; ++n) {
        const std::size_t comma = n + 1 < count ? rest.find(',') : std::string_view::npos;
        if (n + 1 < count && comma == std::string_view::npos) {
            return false;
        }
        // Infinity and NaN are refused even where they parse. Numbers before the bad one have
        // already been stored, so out is usable only when the result is true.
        if (!ParseFloat(Trim(rest.substr(0, comma)), out[n]) || !std::isfinite(out[n])) {
            return false;
        }
        // The test is needed because npos + 1 wraps to 0, which would leave the whole text in
        // place instead of nothing.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return true;
}

// The model options of polygonize and render: a blob from --field options (or the
// default blob), with the volume options applied to it.
struct BlobOptions {
    // In the order given, with --field, --centre and --carve mixed. By the time an entry is used,
    // its position is a location, since centres are converted when they are parsed.
    std::vector<tool::FieldOption> fields;
    bool defaultBlob = false;
    float threshold = 6.0f;
    float cell = 0.37f;
    int bounds = 20;
    float start[3] = {0, 0, 0};
    bool tetra = false;

    // Makes a new blob that the caller owns. With no fields it starts from the default blob, and
    // the cell size, bounds, start point and tetra choice are set on either kind: --cell 0.2 alone
    // gives the default blob with cells of 0.2.
    std::unique_ptr<LBlob> Build() const {
        std::unique_ptr<LBlob> blob =
            fields.empty() ? MakeDefaultBlob() : std::make_unique<LBlob>(threshold);
        for (const tool::FieldOption& field : fields) {
            const float* f = field.numbers;
            // The seven numbers are passed in the order of the option's text, LX,LY,LZ,S,DX,DY,DZ.
            // A carving field differs from a plain one only in the last argument.
            blob->AddField(f[0], f[1], f[2], f[3], f[4], f[5], f[6], field.colour, field.carves);
        }
        blob->SetParameters(tetra ? 1 : 0, cell, bounds, start[0], start[1], start[2]);
        return blob;
    }
};

int ExportUsage(const std::string& problem) {
    return tool::UsageError("export-pov", problem);
}

// Reads the options into a list of objects, a view and a blob description, then builds the blob if
// one is wanted, makes the surfaces and writes the scene through ReplaceFile. Files are loaded
// while the options are read, so the list follows their order and the blob comes last.
int RunExportPov(const std::vector<std::string>& args) {
    LObjectList list;
    PovView view;
    BlobOptions blob;
    std::string outPath;
    bool wantBlob = false;
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::string& a = args[at];
        if (a == "--tetra") {
            // Every blob option also asks for a blob, so --model with nothing but --tetra adds the
            // default blob to the model's objects. The render verb differs: there only a field or
            // --default-blob adds one to loaded objects.
            blob.tetra = wantBlob = true;
            continue;
        }
        if (a == "--default-blob") {
            blob.defaultBlob = wantBlob = true;
            continue;
        }
        if (at + 1 >= args.size()) {
            return ExportUsage("'" + a + "' needs a value");
        }
        const std::string& value = args[++at];
        // Zeroed because --rotate computes a matrix from it before good is tested. A bad value
        // thus works on defined numbers, and the view it changes is dropped by the return below.
        float n[7] = {};
        bool good = true;
        if (a == "--model") {
            if (!tool::LoadModelFile(value, list)) {
                return 1;
            }
        } else if (a == "--import") {
            if (!tool::AddImportedMesh(value, list)) {
                return 1;
            }
        } else if (a == "--out") {
            outPath = value;
        } else if (a == "--width" || a == "--height" || a == "--bounds") {
            // Whole numbers from 1 to 16384; anything else is refused, not rounded.
            good = tool::ParseInt(value, 1, 16384,
                                  a == "--width"    ? view.width
                                  : a == "--height" ? view.height
                                                    : blob.bounds);
            // The picture's size says nothing about a blob, so of these three only --bounds asks
            // for one.
            wantBlob = wantBlob || a == "--bounds";
        } else if (a == "--distance") {
            // Only z is written; the camera's x and y keep the values that PovView starts with.
            good = ParseList(value, 1, &view.cameraPosition[2]);
        } else if (a == "--rotate") {
            good = ParseList(value, 4, n);
            float rotation[16];
            G3dRotateMatrix(n[3], n[0], n[1], n[2], rotation);
            // Each turn is multiplied onto the transform so far, so repeated options build on one
            // another. The transform is both an operand and the result, which G3dMultMatrix has to
            // allow.
            G3dMultMatrix(rotation, view.transform, view.transform);
        } else if (a == "--field" || a == "--carve" || a == "--centre") {
            tool::FieldOption field;
            good = tool::ParseFieldOption(value, a == "--carve", field);
            // The conversion works in place on the parsed numbers, so it must wait for a
            // successful parse.
            if (good && a == "--centre") {
                tool::CentreToLocation(field.numbers);
            }
            // A field that failed to parse is added too, but never built: the test of good below
            // returns first.
            blob.fields.push_back(field);
            wantBlob = true;
        } else if (a == "--threshold" || a == "--cell") {
            good = ParseList(value, 1, a == "--threshold" ? &blob.threshold : &blob.cell);
            wantBlob = true;
        } else if (a == "--start") {
            good = ParseList(value, 3, blob.start);
            wantBlob = true;
        } else {
            return ExportUsage("unknown option '" + a + "'");
        }
        // One test serves all the options that set good, so a new branch only has to set it to get
        // the message.
        if (!good) {
            return ExportUsage("bad value '" + value + "' for " + a);
        }
    }
    // Catches a missing --out as well as one with an empty value.
    if (outPath.empty()) {
        return ExportUsage("--out FILE.pov is needed");
    }
    // The blob is the fallback for an empty list: no options but --out give the default blob,
    // while an imported mesh alone gets none beside it.
    if (wantBlob || list.Count() == 0) {
        list.Add(blob.Build());
    }
    {
        // The watch has to be in place before the surfaces are made, since its count is the only
        // sign of failure looked at here. Returning now leaves an existing scene file as it was.
        tool::ModelErrorWatch errors;
        list.RetessellateAll();
        if (errors.Count() != 0) {
            std::fprintf(stderr, "pebble-tool export-pov: the surface was not made (see above); "
                                 "nothing was written\n");
            return 1;
        }
    }
    // Declared outside the lambda, which fills it by reference, because the message and the counts
    // are needed after the write is over.
    PovExportResult result;
    std::string why;
    const bool written = tool::ReplaceFile(
        outPath,
        [&](std::ostream& out) {
            result = WritePovScene(out, list, view);
            // Returning false makes ReplaceFile drop the new file and keep the old one, so a scene
            // that was only partly written does not reach the target.
            return result.ok;
        },
        why);
    if (!written) {
        // The system's reason comes first, because a full disk can also make the exporter fail and
        // is then the real cause. Next comes the exporter's own message, then a plain text if
        // neither has one. The joined string is a temporary that lives until fprintf returns, so
        // its c_str() may be passed.
        std::fprintf(stderr, "%s: %s\n", outPath.c_str(),
                     !why.empty() ? ("cannot be written: " + why).c_str()
                     : !result.ok ? result.message.c_str()
                                  : "cannot be written");
        return 1;
    }
    std::printf("%d meshes, %lld triangles\n", result.meshes, result.triangles);
    return 0;
}

// Reads one mesh into an empty list, prints its triangle count and, with --save, writes that list
// as a model. Unlike export-pov it makes no surfaces first and adds no blob.
int RunImport(const std::vector<std::string>& args) {
    // Just two forms pass: the file alone, or the file, --save and a name, in that order. The
    // sizes are tested before args[1] is read, so a single argument never leads to a read past the
    // end.
    if (args.empty() || (args.size() != 1 && (args.size() != 3 || args[1] != "--save"))) {
        return tool::UsageError("import", "give one file, and --save FILE.qmd if wanted");
    }
    LObjectList list;
    if (!tool::AddImportedMesh(args[0], list)) {
        return 1;
    }
    // The list was empty before the import, so the mesh is its first object.
    const auto* mesh = dynamic_cast<const LMesh*>(list.At(0));
    // Printed before any saving, so the count appears even if the model cannot be written.
    std::printf("%d triangles\n", mesh->MeshTriangleCount());
    if (args.size() == 3) {
        ModelFileResult model;
        std::string why;
        const bool written = tool::ReplaceFile(
            args[2],
            [&](std::ostream& out) {
                // Kept outside the lambda for the message below, and its ok decides whether the
                // new file takes the target's place, as in export-pov.
                model = WriteModel(out, list);
                return model.ok;
            },
            why);
        if (!written) {
            // The order of reasons is the same as in export-pov: the file system's, then the model
            // writer's, then a plain text.
            std::fprintf(stderr, "%s: %s\n", args[2].c_str(),
                         !why.empty() ? ("cannot be written: " + why).c_str()
                         : !model.ok  ? model.message.c_str()
                                      : "cannot be written");
            return 1;
        }
    }
    return 0;
}

// Both verbs enter the registry through these initialisers, before their functions can be looked
// up by name. The values in the braces follow the order name, usage, summary, options, function.
const bool registeredExport =
    tool::RegisterVerb({"export-pov", kExportUsage, kExportSummary, kExportOptions, &RunExportPov});
const bool registeredImport =
    tool::RegisterVerb({"import", kImportUsage, kImportSummary, kImportOptions, &RunImport});

} // namespace
