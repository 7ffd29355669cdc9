// pebble-tool render: builds a model as polygonize does (a model file's shown objects,
// imported meshes, a blob from the blob options), draws it through the work view's
// rendering sequence into an image in memory and writes it as BMP when the output name
// ends in .bmp (no compression, so a big frame is quick to save), else as PNG.

#include "model_options.h"
#include "replace_file.h"
#include "verb_registry.h"

#include "core/g3d/g3d.h"
#include "core/image/bmp_image.h"
#include "core/image/dib_format.h"
#include "core/model/blob.h"
#include "core/model/object_list.h"
#include "core/scene/work_view_scene.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Parse does not read this text, so an option added there has to be added here and in kOptions by
// hand.
const char kUsage[] =
    "render --out FILE [--width W] [--height H] [--wireframe] [--no-zbuffer] [--flat] "
    "[--antialias] [--no-cull] [--rotate AX,AY,AZ,DEG] [--marker N] [--model FILE.qmd]... "
    "[--import FILE]... [--default-blob] "
    "[--field LX,LY,LZ,S,DX,DY,DZ[,#RRGGBB]]... [--centre X,Y,Z,S,DX,DY,DZ[,#RRGGBB]]... "
    "[--carve LX,LY,LZ,S,DX,DY,DZ[,#RRGGBB]]... [--threshold T] [--cell S] [--bounds B] "
    "[--start X,Y,Z] [--tetra]";
const char kSummary[] =
    "Draws a model or a blob as the work view draws it and saves the picture as BMP or PNG.";
// The raw string prints its line breaks and indentation as they stand. PEBBLE_TOOL_BLOB_OPTIONS is
// joined to it as a neighbouring literal, so the macro has to expand to a string literal.
const char kOptions[] =
    R"(  --out FILE          the picture to write (required): BMP when FILE ends in .bmp,
                      else PNG
  --width W, --height H
                      its size in pixels (640 by 480, at most 8192)
  --wireframe         edges only
  --no-zbuffer        no depth buffer
  --flat              flat shading instead of Gouraud shading
  --antialias         supersampled anti-aliasing
  --no-cull           draw back faces too
  --rotate AX,AY,AZ,DEG
                      turn the model by DEG degrees about the axis (AX, AY, AZ)
  --marker N          show the marker box of field N (from 0) of the first blob, as the
                      Select tool does
  --model FILE.qmd    every shown object of a model file, blobs at their own volume values
  --import FILE       a mesh from an OBJ, STL, PLY, OFF or DXF file; may be given more than
                      once
)" PEBBLE_TOOL_BLOB_OPTIONS
    "Without --model or --import, and without --field, --centre or --carve, the blob is the\n"
    "default blob. With --model or --import, a blob is added only by --field, --centre,\n"
    "--carve or --default-blob.\n"
    "The triangle count goes to standard error.\n";

// Bounds each side, and so the memory for a frame: 8192 by 8192 pixels at 4 bytes each take 256
// MiB, and the 24-bit copy made for a BMP takes another 192 MiB.
constexpr int kMaxSide = 8192;

// What Parse gathers for RunRender. The defaults stand for a command line that gives nothing but
// --out, so every switch is worded to be false when its option is absent.
struct Options {
    std::string out;
    int width = 640;
    int height = 480;
    bool wireframe = false, noZBuffer = false, flat = false, antiAlias = false, noCull = false;
    bool rotate = false;
    // The axis x, y, z and then the degrees, in the order of the option's value. It is read only
    // when rotate is set.
    float rotation[4] = {0, 0, 1, 0};
    // -1 means that no marker was asked for; field numbers start at 0.
    int marker = -1;
    tool::ModelOptions model;
    LObjectList objects; // from --model and --import, in the order given
    // Set by the presence of --model or --import, not by what they load, so the default blob stays
    // out even if the list ends up empty.
    bool objectsGiven = false;
};

int Usage(const std::string& problem) {
    return tool::UsageError("render", problem);
}

// Takes the options that have no value. The render switches are looked up in a table of member
// pointers, so a new one needs a member and a row; anything else is offered to the flags shared
// with the other model verbs.
bool ParseFlag(const std::string& arg, Options& o) {
    struct Flag {
        const char* name;
        bool Options::*member;
    };
    static const Flag flags[] = {{"--wireframe", &Options::wireframe},
                                 {"--no-zbuffer", &Options::noZBuffer},
                                 {"--flat", &Options::flat},
                                 {"--antialias", &Options::antiAlias},
                                 {"--no-cull", &Options::noCull}};
    for (const Flag& flag : flags) {
        if (arg == flag.name) {
            o.*flag.member = true;
            return true;
        }
    }
    return tool::ParseModelFlag(arg, o.model);
}

// Returns 0 when the options are good, else the exit code after the usage message.
int Parse(const std::vector<std::string>& args, Options& o) {
    static const char* const valued[] = {"--out",    "--width", "--height", "--rotate",
                                         "--marker", "--model", "--import"};
    // Files are loaded as their options are met, which is what gives the list its command-line
    // order. The price is that a mistake in a later option shows only after the earlier files have
    // been read.
    for (std::size_t n = 0; n < args.size(); ++n) {
        const std::string& arg = args[n];
        if (ParseFlag(arg, o)) {
            continue;
        }
        // An argument must be known before a value is taken for it, so a misspelt last option is
        // reported as unknown and not as lacking a value.
        bool known = tool::IsModelValueOption(arg);
        for (const char* name : valued) {
            known = known || arg == name;
        }
        if (!known) {
            return Usage("unknown argument '" + arg + "'");
        }
        if (n + 1 >= args.size()) {
            return Usage(arg + " needs a value");
        }
        // The next argument is the value whatever it looks like: "--out --flat" names a file
        // called --flat and does not switch on flat shading.
        const std::string& value = args[++n];
        std::vector<float> numbers;
        bool good = true;
        if (arg == "--model" || arg == "--import") {
            o.objectsGiven = true;
            // A file that cannot be loaded is no mistake in the command line, so this ends with 1
            // and without a usage message from here.
            if (!(arg == "--model" ? tool::LoadModelFile(value, o.objects)
                                   : tool::AddImportedMesh(value, o.objects))) {
                return 1;
            }
        } else if (arg == "--out") {
            good = !value.empty();
            o.out = value;
        } else if (arg == "--width") {
            good = tool::ParseInt(value, 1, kMaxSide, o.width);
        } else if (arg == "--height") {
            good = tool::ParseInt(value, 1, kMaxSide, o.height);
        } else if (arg == "--rotate") {
            good = tool::ParseFloats(value, 4, numbers);
            // Testing good in the loop keeps it from reading numbers that a failed parse did not
            // deliver. A second --rotate replaces the first; the turns do not add up here as they
            // do in export-pov.
            for (std::size_t a = 0; good && a < 4; ++a) {
                o.rotation[a] = numbers[a];
            }
            o.rotate = true;
        } else if (arg == "--marker") {
            // The upper limit only bounds the parse. Whether the field exists is checked in
            // RunRender, once the blob is known.
            good = tool::ParseInt(value, 0, 1000000, o.marker);
        } else {
            good = tool::ParseModelValue(arg, value, o.model);
        }
        if (!good) {
            return Usage("bad value '" + value + "' for " + arg);
        }
    }
    if (o.out.empty()) {
        return Usage("--out FILE is required");
    }
    return 0;
}

// Catches the frames that the scene presents. Each frame replaces the one before, so after several
// renders image holds the last; it stays null until a frame arrives, which RunRender uses to tell
// that nothing was drawn.
class ImagePresenter : public R3dPresenter {
public:
    void Present(const std::uint32_t* pixels, int width, int height, int strideBytes) override {
        image = QImage(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            // Rows are copied one at a time because the source stride may be larger than the row.
            // With width 3 and strideBytes 16, row 2 starts at byte 32 and 12 bytes of it are
            // taken.
            std::memcpy(image.scanLine(y),
                        reinterpret_cast<const unsigned char*>(pixels) +
                            static_cast<std::ptrdiff_t>(y) * strideBytes,
                        static_cast<std::size_t>(width) * 4);
        }
    }
    QImage image;
};

// A picture from the presenter's frame, to hand to the BMP writer.
class FramePicture : public Image {
public:
    // Repacks the frame as a 24-bit block and gives that block to the base class. The frame must
    // have 32-bit pixels, as ImagePresenter makes them, since its rows are read as QRgb. Returns
    // false when no block could be made.
    bool Take(const QImage& frame) {
        const auto width = static_cast<std::uint32_t>(frame.width());
        const auto height = static_cast<std::uint32_t>(frame.height());
        img::DibBlock dib = img::NewDib(width, height, 24, 0);
        if (!dib.block) {
            return false;
        }
        for (std::uint32_t y = 0; y < height; ++y) {
            const auto* in =
                reinterpret_cast<const QRgb*>(frame.constScanLine(static_cast<int>(y)));
            std::uint8_t* out = dib.TopRow(y);
            for (std::uint32_t x = 0; x < width; ++x) {
                // The bytes go out as blue, green, red and the top byte is dropped: pixel
                // 0xFF112233 at x = 2 puts 33, 22, 11 (hex) into bytes 6, 7 and 8 of the row.
                out[3 * x] = static_cast<std::uint8_t>(qBlue(in[x]));
                out[3 * x + 1] = static_cast<std::uint8_t>(qGreen(in[x]));
                out[3 * x + 2] = static_cast<std::uint8_t>(qRed(in[x]));
            }
        }
        Adopt(std::move(dib.block), dib.rowBytes);
        return true;
    }
};

bool EndsInBmp(const std::string& path) {
    // Without this test the unsigned subtraction below would wrap for a shorter name and substr
    // would throw.
    if (path.size() < 4) {
        return false;
    }
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) {
        // The cast matters for names with bytes above 127: tolower is undefined for negative
        // values other than EOF. Case is ignored, so "a.BMP" counts, while "a.bmp.png" does not.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext == ".bmp";
}

// Writes beside the target and renames into place; false with the reason in why.
bool SavePicture(const QImage& frame, const std::string& path, std::string& why) {
    if (!EndsInBmp(path)) {
        QByteArray png;
        QBuffer buffer(&png);
        // Set in advance for a failed encoding. Once the encoding succeeds, ReplaceFileBytes
        // clears it and puts the system's reason there if the write fails.
        why = "the picture cannot be made into a PNG";
        return buffer.open(QIODevice::WriteOnly) && frame.save(&buffer, "PNG") &&
               tool::ReplaceFileBytes(path, png.constData(), static_cast<std::size_t>(png.size()),
                                      why);
    }
    FramePicture picture;
    if (!picture.Take(frame)) {
        why = "there is not enough memory for the picture";
        return false;
    }
    // Declared after picture and so destroyed before it, which keeps picture alive for as long as
    // the writer may use its data.
    BMPImage writer;
    writer.ShareData(picture);
    if (!tool::ReplaceFile(
            path, [&writer](std::ostream& out) { return writer.WriteStream(out) != 0; }, why)) {
        // An empty reason means that the writer gave up without the file failing, so the system
        // has nothing to report and the text is supplied here.
        if (why.empty()) {
            why = "the picture cannot be made into a BMP";
        }
        return false;
    }
    return true;
}

// Runs the verb in a fixed order: parse and load, add a blob if one is wanted, make the surfaces,
// check the marker, render, save. Each step that fails returns at once, so the output file is
// touched only after a frame exists.
int RunRender(const std::vector<std::string>& args) {
    Options o;
    if (int code = Parse(args, o); code != 0) {
        return code;
    }
    LObjectList& objects = o.objects;
    // Volume options alone do not count here: --model with just --threshold adds no blob, while
    // --model with a --field adds one after the model's objects.
    if (!o.objectsGiven || o.model.defaultBlob || !o.model.fields.empty()) {
        objects.Add(o.model.BuildBlob(true));
    }
    LBlob* blob = nullptr;
    long long triangles = 0;
    // Walking backwards leaves blob at the first blob of the list: for mesh, blob, blob it ends at
    // index 1. The list keeps ownership. A blob built from the options comes last, so a blob from
    // a model file gets the marker before it.
    for (int n = objects.Count() - 1; n >= 0; --n) {
        if (auto* b = dynamic_cast<LBlob*>(objects.At(n))) {
            blob = b;
        }
    }
    {
        // Failures are read from this watch and not from the call, so it has to exist before the
        // surfaces are made. The block ends its life before the drawing starts.
        tool::ModelErrorWatch errors;
        objects.RetessellateAll();
        if (errors.Count() != 0) {
            std::fprintf(stderr, "pebble-tool render: the surface was not made (see above); "
                                 "nothing was written\n");
            return 1;
        }
    }
    // The counts are valid only after the surfaces have been made. Hidden objects are left out.
    for (int n = 0; n < objects.Count(); ++n) {
        triangles += objects.At(n)->IsShown() != 0 ? objects.At(n)->triangles->Count() : 0;
    }
    // With 3 fields the numbers 0 to 2 pass. This check is also what allows blob to be used
    // without a null test when the selected field is set below.
    if (o.marker >= 0 && (blob == nullptr || o.marker >= blob->FieldCount())) {
        return Usage("--marker " + std::to_string(o.marker) + ": the blob has " +
                     std::to_string(blob != nullptr ? blob->FieldCount() : 0) + " fields");
    }

    ImagePresenter presenter;
    // The scene is given the address of the presenter, which is declared first and therefore
    // outlives it.
    WorkViewScene scene(objects, &presenter);
    // The Translate tool neither tracks nor marks a field by itself.
    scene.toolMode = o.marker >= 0 ? WorkViewScene::SelectTool : WorkViewScene::TranslateTool;
    scene.selectedField = o.marker >= 0 ? blob->FieldAt(o.marker) : nullptr;
    // --wireframe and --antialias turn something on, whereas --no-zbuffer, --flat and --no-cull
    // turn something off and are inverted here.
    scene.wireframe = o.wireframe ? 1 : 0;
    scene.zBuffer = o.noZBuffer ? 0 : 1;
    scene.innerPolygonShading = o.flat ? 0 : 1;
    scene.antiAlias = o.antiAlias ? 1 : 0;
    scene.backfaceCull = o.noCull ? 0 : 1;
    const ScreenOrigin origin = WorkViewScene::RememberedOrigin();
    if (o.rotate) {
        // The first frame makes the contexts; the rotation belongs to the graphics context.
        scene.Render(o.width, o.height, origin);
        float rotation[16];
        // The angle goes first in this call but last in the option: "0,1,0,30" becomes an angle of
        // 30 and the axis 0, 1, 0.
        G3dRotateMatrix(o.rotation[3], o.rotation[0], o.rotation[1], o.rotation[2], rotation);
        G3dSetTransform(scene.graphicsContext, rotation);
    }
    // With --rotate this is the second frame, and it overwrites the unturned one in the presenter.
    scene.Render(o.width, o.height, origin);
    if (presenter.image.isNull()) {
        std::fprintf(stderr, "pebble-tool render: no frame was drawn\n");
        return 1;
    }
    std::string why;
    if (!SavePicture(presenter.image, o.out, why)) {
        std::fprintf(stderr, "pebble-tool render: cannot write '%s': %s\n", o.out.c_str(),
                     why.c_str());
        return 1;
    }
    // Reached only when the picture has been saved, so the count also tells that the file is
    // complete.
    std::fprintf(stderr, "triangles: %lld\n", triangles);
    return 0;
}

// The initialiser is there for its call, which enters the verb in the registry during static
// initialisation. RunRender is reached through that entry, so this object file has to be linked
// into the tool.
const bool registered = tool::RegisterVerb({"render", kUsage, kSummary, kOptions, &RunRender});

} // namespace
