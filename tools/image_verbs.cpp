// pebble-tool convert IN OUT: reads a picture with the reader the image view chooses and
// saves it in the format OUT's extension names: BMP (.bmp) or PNG (.png); any other
// extension is refused by name. pebble-tool info FILE: prints the picture's size, depth
// and colours.

#include "replace_file.h"
#include "verb_registry.h"

#include "core/image/bmp_image.h"
#include "core/image/dib_format.h"
#include "core/image/image_format.h"
#include "core/image/rgb_convert.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Prints the reason itself and returns null on failure, so both verbs need only return 1. The
// reader is picked from the file name before anything is read, which is why an unknown kind has a
// message of its own.
std::unique_ptr<Image> ReadPicture(const std::string& fileName) {
    std::unique_ptr<Image> image = img::MakeImageForFile(fileName);
    if (!image) {
        std::fprintf(stderr, "Unknown image format!\n");
        return nullptr;
    }
    if (image->Read(fileName) == 0) {
        const std::string& why = image->Problem();
        // A reader that fails without giving a reason leaves Problem() empty, and the general
        // wording stands in.
        std::fprintf(stderr, "pebble-tool: cannot read %s: %s\n", fileName.c_str(),
                     why.empty() ? "it is not a picture of its kind, or it is damaged"
                                 : why.c_str());
        return nullptr;
    }
    return image;
}

// The extension after the last '.' of the file name, in lower case; empty when none.
std::string LowerExtension(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "out.d/picture" has no extension, while
    // "out.d/picture.PNG" gives "png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) {
        // tolower() is undefined for negative values other than EOF, which a plain char can hold
        // for bytes above 127.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext;
}

// The picture as a PNG file's bytes; empty when it cannot be made.
QByteArray PngBytes(const Image& image) {
    img::RgbPicture picture;
    if (!img::ImageToRgb(image, picture)) {
        return {};
    }
    QImage out(static_cast<int>(picture.width), static_cast<int>(picture.height),
               QImage::Format_RGB32);
    // QImage is null when a side is zero or its memory cannot be had; scanLine() must not be
    // reached then.
    if (out.isNull()) {
        return {};
    }
    // Copied row by row through scanLine(), at four bytes a pixel to match Format_RGB32. The index
    // is multiplied as size_t so that a large picture does not wrap at 32 bits.
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        std::memcpy(out.scanLine(static_cast<int>(y)),
                    &picture.pixels[std::size_t{y} * picture.width],
                    std::size_t{picture.width} * 4);
    }
    QByteArray bytes;
    // Encoding into memory first means that a failure here happens before the output file is
    // touched.
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !out.save(&buffer, "PNG")) {
        return {};
    }
    return bytes;
}

// Returns 0 when OUT is written, 1 when reading or writing fails, and 2 for an extension it cannot
// write.
int RunConvert(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        return tool::UsageError("convert", "give a picture to read and a BMP file to write");
    }
    const std::string ext = LowerExtension(args[1]);
    // Checked before the picture is read, so a wrong output name is refused at once.
    // LowerExtension has already folded the case, so OUT.PNG passes.
    if (ext != "bmp" && ext != "png") {
        std::fprintf(stderr,
                     "pebble-tool convert: cannot write '%s': name the output .bmp or .png\n",
                     args[1].c_str());
        return 2;
    }
    std::unique_ptr<Image> image = ReadPicture(args[0]);
    if (!image) {
        return 1;
    }
    std::string why;
    bool written = false;
    if (ext == "png") {
        const QByteArray bytes = PngBytes(*image);
        // The && skips the replacement when there are no bytes, so an existing OUT is not
        // overwritten with an empty file.
        written =
            !bytes.isEmpty() && tool::ReplaceFileBytes(args[1], bytes.constData(),
                                                       static_cast<std::size_t>(bytes.size()), why);
        if (bytes.isEmpty()) {
            why = "the picture cannot be made into a PNG";
        }
    } else {
        BMPImage writer;
        // The writer takes the picture data from whichever reader loaded it, so every input kind
        // is saved by the same BMP code.
        writer.ShareData(*image);
        // WriteStream returns a number, zero for failure; the lambda turns it into the bool that
        // ReplaceFile is given.
        written = tool::ReplaceFile(
            args[1], [&writer](std::ostream& out) { return writer.WriteStream(out) != 0; }, why);
    }
    if (!written) {
        std::fprintf(stderr, "pebble-tool convert: cannot write '%s': %s\n", args[1].c_str(),
                     why.empty() ? "the picture cannot be saved in that format" : why.c_str());
        return 1;
    }
    return 0;
}

int RunInfo(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        return tool::UsageError("info", "give one picture");
    }
    std::unique_ptr<Image> image = ReadPicture(args[0]);
    if (!image) {
        return 1;
    }
    // The bit count is read from the bitmap header itself: it follows three 4-byte fields (header
    // size, width, height) and the 2-byte plane count, 14 bytes in.
    std::printf("width %u\nheight %u\nbits per pixel %u\ncolours %u\n", image->Width(),
                image->Height(), img::GetU16(image->Data()->dib + 14), image->ColorCount());
    return 0;
}

// Initialising this constant is what registers the verb, at program start and without a call from
// main. RunConvert is local to this file and is reached through the pointer given here.
const bool convertRegistered = tool::RegisterVerb(
    {"convert", "convert IN OUT",
     "Reads a BMP, GIF, PCX, Targa or TIFF picture (by IN's extension) and saves it as OUT's "
     "extension asks: BMP for .bmp, PNG for .png.",
     "", &RunConvert});
// Initialised after convertRegistered, as definitions in one file run in order, so convert is
// registered before info.
const bool infoRegistered = tool::RegisterVerb(
    {"info", "info FILE", "Prints a picture's width, height, bits per pixel and colour count.", "",
     &RunInfo});

} // namespace
