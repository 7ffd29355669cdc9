#pragma once
// Targa reader: uncompressed and run-length true colour (15, 16, 24, 32 bits), grey (8 bits)
// and colour-mapped (8-bit indices) pictures, in either origin.

#include "core/image/byte_reader.h"
#include "core/image/image.h"

#include <cstdint>

class TGAImage : public Image {
public:
    int Read(const std::string& fileName) override;
    int ReadMemory(const std::uint8_t* bytes, std::size_t size);

    std::uint8_t header[18] = {};

private:
    int Decode(img::ByteReader& in);
};
