// pebble-tool convert IN OUT: reads a picture with the reader the image view chooses and
// saves it as BMP. pebble-tool info FILE: prints the picture's size, depth and colours.

#include "verb_registry.h"

#include "core/image/bmp_image.h"
#include "core/image/dib_format.h"
#include "core/image/image_format.h"

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<Image> ReadPicture(const std::string& fileName, int& status) {
    std::unique_ptr<Image> image = img::MakeImageForFile(fileName);
    if (!image) {
        std::fprintf(stderr, "Unknown image format!\n");
        status = 1;
        return nullptr;
    }
    if (image->Read(fileName) == 0) {
        std::fprintf(stderr, "pebble-tool: cannot read %s\n", fileName.c_str());
        status = 1;
        return nullptr;
    }
    status = 0;
    return image;
}

int RunConvert(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        return tool::UsageError("convert", "give a picture to read and a BMP file to write");
    }
    int status = 0;
    std::unique_ptr<Image> image = ReadPicture(args[0], status);
    if (!image) {
        return status;
    }
    BMPImage writer;
    writer.ShareData(*image);
    if (writer.Write(args[1]) == 0) {
        std::fprintf(stderr, "pebble-tool: cannot write %s\n", args[1].c_str());
        return 1;
    }
    return 0;
}

int RunInfo(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        return tool::UsageError("info", "give one picture");
    }
    int status = 0;
    std::unique_ptr<Image> image = ReadPicture(args[0], status);
    if (!image) {
        return status;
    }
    std::printf("width %u\nheight %u\nbits per pixel %u\ncolours %u\n", image->Width(),
                image->Height(), img::GetU16(image->Data()->dib + 14), image->ColorCount());
    return 0;
}

const bool convertRegistered = tool::RegisterVerb(
    {"convert", "convert IN OUT",
     "Reads a BMP, GIF, PCX, Targa or TIFF picture (by IN's extension) and saves it as BMP.", "",
     &RunConvert});
const bool infoRegistered = tool::RegisterVerb(
    {"info", "info FILE", "Prints a picture's width, height, bits per pixel and colour count.", "",
     &RunInfo});

} // namespace
