#pragma once
// TIFF reader: the first image of the file, either byte order; bilevel, grey and palette
// pictures of 1, 4 or 8 bits and RGB pictures of 3 x 8 bits (contiguous or planar),
// uncompressed or PackBits, in one strip or several.

#include "core/image/byte_reader.h"
#include "core/image/image.h"

#include <cstdint>

class TIFImage : public Image {
public:
    int Read(const std::string& fileName) override;
    int ReadMemory(const std::uint8_t* bytes, std::size_t size);

    std::uint8_t byteOrder[2] = {};
    std::uint16_t magic = 0;
    std::uint32_t ifdOffset = 0;

private:
    int Decode(img::ByteReader& in);
};
