/*
 * Supplies the image tests with input bytes and with pixels to compare. Byte writers and the GIF
 * encoder build files in memory, ReadWith decodes them with the class for an extension, and Pixels
 * turns the result into a plain list. Reference pictures come from PPM files, either stored or
 * converted by ImageMagick, and LoadPpm packs them through the same Rgb form the tests use for
 * expected colours. For GIF data, GifLiteralCodes makes the code list and GifCodeBlocks packs it,
 * both with the same root size. No state is kept between calls except files on disk.
 */
#include "image_test_helpers.h"

#include "core/image/bmp_image.h"
#include "core/image/gif_image.h"
#include "core/image/pcx_image.h"
#include "core/image/tga_image.h"
#include "core/image/tif_image.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace test_image {

std::string DataPath(const std::string& name) {
    return std::string(PEBBLE_TEST_DATA_DIR) + "/image/" + name;
}

// A file that cannot be opened gives an empty vector, not an error.
Bytes LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool SaveFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string TempPath(const std::string& name) {
    // One folder per process: ctest runs the tests of this program side by side.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pebble_image_tests_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

bool LoadPpm(const std::string& path, img::RgbPicture& out) {
    Bytes bytes = LoadFile(path);
    std::string text(bytes.begin(), bytes.end());
    std::istringstream head(text);
    std::string magic;
    unsigned width = 0, height = 0, maxval = 0;
    head >> magic >> width >> height >> maxval;
    if (magic != "P6" || maxval != 255 || !head) {
        return false;
    }
    // One whitespace byte ends the header. It is stepped over by hand, because a formatted read
    // would also swallow pixel bytes that happen to look like spaces.
    std::size_t at = static_cast<std::size_t>(head.tellg()) + 1;
    // Widened before multiplying so the product is not cut to 32 bits. Extra bytes after the
    // pixels are accepted.
    if (bytes.size() < at + std::size_t{width} * height * 3) {
        return false;
    }
    out.width = width;
    out.height = height;
    out.pixels.resize(std::size_t{width} * height);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        out.pixels[i] = Rgb(bytes[at + 3 * i], bytes[at + 3 * i + 1], bytes[at + 3 * i + 2]);
    }
    return true;
}

// The image is returned even when reading fails, so callers must look at result, not at the
// pointer.
std::unique_ptr<Image> ReadWith(const std::string& extension, const Bytes& bytes, int& result) {
    const std::uint8_t* p = bytes.data();
    const std::size_t n = bytes.size();
    if (extension == "bmp") {
        auto image = std::make_unique<BMPImage>();
        result = image->ReadMemory(p, n);
        return image;
    }
    if (extension == "gif") {
        auto image = std::make_unique<GIFImage>();
        result = image->ReadMemory(p, n);
        return image;
    }
    if (extension == "pcx") {
        auto image = std::make_unique<PCXImage>();
        result = image->ReadMemory(p, n);
        return image;
    }
    if (extension == "tga") {
        auto image = std::make_unique<TGAImage>();
        result = image->ReadMemory(p, n);
        return image;
    }
    // Any extension not matched above is read as TIFF.
    auto image = std::make_unique<TIFImage>();
    result = image->ReadMemory(p, n);
    return image;
}

void U8(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
}

void U16(Bytes& b, unsigned v, bool bigEndian) {
    if (bigEndian) {
        // U8 keeps the low byte only, so the shifted value needs no mask. The comma operator fixes
        // the order of the two writes.
        U8(b, v >> 8), U8(b, v);
    } else {
        U8(b, v), U8(b, v >> 8);
    }
}

void U32(Bytes& b, std::uint32_t v, bool bigEndian) {
    if (bigEndian) {
        U16(b, v >> 16, true), U16(b, v & 0xFFFF, true);
    } else {
        U16(b, v & 0xFFFF), U16(b, v >> 16);
    }
}

// Packs codes with the widths a GIF decoder will expect, so it must count table entries in step
// with one. With root size 2, the clear code and the next three codes take 3 bits; then next
// reaches 8 and codes take 4. Codes are not checked, which lets tests write malformed streams.
Bytes GifCodeBlocks(const std::vector<int>& codes, int rootSize) {
    const int clear = 1 << rootSize;
    int size = rootSize + 1;
    int next = clear + 2;
    // Starts true so that a stream without a leading clear code is packed as if one had come
    // before.
    bool first = true;
    Bytes data;
    std::uint32_t acc = 0;
    int bits = 0;
    for (int code : codes) {
        // Codes go in from the lowest bit up: 4 then 1 at 3 bits each give 4 + 8 = 12. Fewer than
        // 8 bits wait between codes, so the 32-bit accumulator has room for 12 more.
        acc |= static_cast<std::uint32_t>(code) << bits;
        bits += size;
        while (bits >= 8) {
            data.push_back(static_cast<std::uint8_t>(acc));
            acc >>= 8;
            bits -= 8;
        }
        if (code == clear) {
            size = rootSize + 1;
            next = clear + 2;
            first = true;
        } else if (first) {
            // The first code after a clear has no string before it to extend, so it defines no
            // entry.
            first = false;
        } else {
            // The table stops at 4096 entries and the width at 12 bits; later codes keep that
            // width until a clear.
            if (next < 4096) {
                ++next;
            }
            if (next >= (1 << size) && size < 12) {
                ++size;
            }
        }
    }
    if (bits > 0) {
        data.push_back(static_cast<std::uint8_t>(acc));
    }
    Bytes blocks;
    // Each block holds at most 255 bytes, the most its length byte can state: 300 bytes become
    // blocks of 255 and 45. The closing zero is written even when there is no data.
    for (std::size_t at = 0; at < data.size(); at += 255) {
        std::size_t n = std::min<std::size_t>(255, data.size() - at);
        blocks.push_back(static_cast<std::uint8_t>(n));
        blocks.insert(blocks.end(), data.begin() + static_cast<long>(at),
                      data.begin() + static_cast<long>(at + n));
    }
    blocks.push_back(0);
    return blocks;
}

// Indices 3, 3 with root size 2 become 4, 3, 3, 5: clear, the literals, end. Indices must stay
// below 1 << rootSize, or they would be taken for control codes or table entries.
std::vector<int> GifLiteralCodes(const std::vector<int>& indices, int rootSize) {
    std::vector<int> codes{1 << rootSize};
    codes.insert(codes.end(), indices.begin(), indices.end());
    codes.push_back((1 << rootSize) + 1);
    return codes;
}

bool ImageMagickPixels(const std::string& path, img::RgbPicture& out, bool& installed) {
    // Reported separately so a caller can tell a missing program from a failed conversion.
    installed = std::filesystem::exists("/usr/bin/convert");
    if (!installed) {
        return false;
    }
    const std::string ppm = path + ".magick.ppm";
    const std::string command =
        "/usr/bin/convert '" + path + "' -depth 8 '" + ppm + "' 2>/dev/null";
    return std::system(command.c_str()) == 0 && LoadPpm(ppm, out);
}

img::RgbPicture Pixels(const Image& image) {
    img::RgbPicture picture;
    img::ImageToRgb(image, picture);
    return picture;
}

std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) {
    // The top byte is always 255, so pixels from different sources compare equal as whole numbers.
    return 0xFF000000u | (r & 255) << 16 | (g & 255) << 8 | (b & 255);
}

} // namespace test_image
