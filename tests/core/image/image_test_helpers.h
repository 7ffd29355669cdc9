#pragma once
// Helpers of the picture tests: files, reference pixels, byte builders and a small GIF
// code writer for hand-made fixtures.

#include "core/image/image.h"
#include "core/image/rgb_convert.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test_image {

using Bytes = std::vector<std::uint8_t>;

std::string DataPath(const std::string& name); // under tests/data/image
Bytes LoadFile(const std::string& path);
bool SaveFile(const std::string& path, const Bytes& bytes);
std::string TempPath(const std::string& name);

// Reads a binary PPM (P6, maxval 255) into 0xFFRRGGBB pixels.
bool LoadPpm(const std::string& path, img::RgbPicture& out);

// Reads bytes with the reader that the file name's extension chooses.
std::unique_ptr<Image> ReadWith(const std::string& extension, const Bytes& bytes, int& result);

// Little- and big-endian appenders.
void U8(Bytes& b, unsigned v);
void U16(Bytes& b, unsigned v, bool bigEndian = false);
void U32(Bytes& b, std::uint32_t v, bool bigEndian = false);

// GIF raster data: the codes packed at the widths a decoder uses, in data sub-blocks, with
// the zero-length terminator.
Bytes GifCodeBlocks(const std::vector<int>& codes, int rootSize);
// Codes for a row of literal indices: clear, each index, end.
std::vector<int> GifLiteralCodes(const std::vector<int>& indices, int rootSize);

// The pixels ImageMagick decodes from a file; false when ImageMagick is not installed or
// cannot read the file (`installed` tells which).
bool ImageMagickPixels(const std::string& path, img::RgbPicture& out, bool& installed);

// The picture's pixels, or an empty picture when it does not convert.
img::RgbPicture Pixels(const Image& image);

std::uint32_t Rgb(unsigned r, unsigned g, unsigned b);

} // namespace test_image
