/*
 * Picks a reader from the file name alone, without opening the file, and returns null when the
 * extension has no reader.
 */
#include "core/image/image_format.h"

#include "core/image/bmp_image.h"
#include "core/image/gif_image.h"
#include "core/image/pcx_image.h"
#include "core/image/tga_image.h"
#include "core/image/tif_image.h"

#include <cctype>

namespace img {

std::unique_ptr<Image> MakeImageForFile(const std::string& fileName) {
    std::string::size_type dot = fileName.rfind('.');
    if (dot == std::string::npos) {
        return nullptr;
    }
    // The dot stays in ext: "scan.v2.tif" gives ".TIF", while "a.b/scan" gives ".B/SCAN", which
    // matches nothing.
    std::string ext = fileName.substr(dot);
    for (char& c : ext) {
        // toupper is undefined for negative values, which a plain char may hold.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (ext == ".BMP") {
        return std::make_unique<BMPImage>();
    }
    if (ext == ".PCX") {
        return std::make_unique<PCXImage>();
    }
    if (ext == ".TGA") {
        return std::make_unique<TGAImage>();
    }
    if (ext == ".GIF") {
        return std::make_unique<GIFImage>();
    }
    if (ext == ".TIF" || ext == ".TIFF") {
        return std::make_unique<TIFImage>();
    }
    return nullptr;
}

} // namespace img
