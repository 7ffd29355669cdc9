#pragma once
// GIF 87a/89a reader: the first image of the file, LZW-decoded and de-interlaced, packed
// into a bitmap of 1, 4 or 8 bits per pixel.

#include "core/image/byte_reader.h"
#include "core/image/image.h"

#include <cstdint>

class GIFImage : public Image {
public:
    int Read(const std::string& fileName) override;
    // Reads a GIF held in memory; the same rules as Read.
    int ReadMemory(const std::uint8_t* bytes, std::size_t size);

    std::uint8_t signature[6] = {};
    std::uint8_t screen[7] = {};
    std::uint8_t descriptor[9] = {};
    std::int16_t interlaced = 0;
    std::uint16_t colorCount = 0;
    std::uint16_t bitsPerPixel = 0;

private:
    int Decode(img::ByteReader& in);
};
