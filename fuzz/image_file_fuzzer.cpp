// libFuzzer target for the picture readers through the path the program opens a file by:
// the reader chosen by the file's extension, reading from disk. The first input byte picks
// the format; the rest is the file. A file must read exactly as the same bytes in memory
// do, and pass the check every reader's fuzzer makes.

#include "core/image/image_memory.h"
#include "core/image/rgb_convert.h"

#include "core/image/bmp_image.h"
#include "core/image/gif_image.h"
#include "core/image/image_format.h"
#include "core/image/pcx_image.h"
#include "core/image/tga_image.h"
#include "core/image/tif_image.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const char* const kExtensions[] = {".bmp", ".gif", ".pcx", ".tga", ".tif"};

std::unique_ptr<Image> ReadFromMemory(int format, const std::uint8_t* data, std::size_t size,
                                      int& result) {
    auto read = [&](auto image) {
        result = image->ReadMemory(data, size);
        return std::unique_ptr<Image>(std::move(image));
    };
    switch (format) {
    case 0:
        return read(std::make_unique<BMPImage>());
    case 1:
        return read(std::make_unique<GIFImage>());
    case 2:
        return read(std::make_unique<PCXImage>());
    case 3:
        return read(std::make_unique<TGAImage>());
    default:
        return read(std::make_unique<TIFImage>());
    }
}

bool SamePicture(const Image& a, const Image& b) {
    img::RgbPicture pa;
    img::RgbPicture pb;
    return img::ImageToRgb(a, pa) && img::ImageToRgb(b, pb) && pa.width == pb.width &&
           pa.height == pb.height && pa.pixels == pb.pixels;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool limited = (img::SetBufferLimit(std::size_t{1} << 20), true);
    (void)limited;
    if (size == 0) {
        return 0;
    }
    const int format = data[0] % 5;
    ++data;
    --size;
    static const std::string base = "/tmp/pebble_image_fuzz_" + std::to_string(getpid());
    const std::string path = base + kExtensions[format];
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::abort();
    }
    if (size != 0 && std::fwrite(data, 1, size, file) != size) {
        std::abort();
    }
    std::fclose(file);

    std::unique_ptr<Image> fromFile = img::MakeImageForFile(path);
    if (fromFile == nullptr) {
        std::abort();
    }
    const int fileResult = fromFile->Read(path);
    int memoryResult = 0;
    std::unique_ptr<Image> fromMemory = ReadFromMemory(format, data, size, memoryResult);
    if ((fileResult != 0) != (memoryResult != 0)) {
        std::abort(); // the two ways in disagree on whether the file is a picture
    }
    if (fileResult != 0) {
        if (!SamePicture(*fromFile, *fromMemory)) {
            std::abort();
        }
    } else if (fromFile->Width() != 0 || fromFile->Height() != 0 ||
               fromFile->Data()->dib != nullptr) {
        std::abort();
    }
    std::remove(path.c_str());
    return 0;
}
