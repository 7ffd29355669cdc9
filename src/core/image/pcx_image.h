#pragma once
// PCX reader: 1, 4, 8 and 24 bits per pixel, run-length decoded, planes merged into packed
// rows; colours from the header, from the 256-colour palette at the end of the file, or
// black and white.

#include "core/image/byte_reader.h"
#include "core/image/image.h"

#include <cstdint>

class PCXImage : public Image {
public:
    int Read(const std::string& fileName) override;
    int ReadMemory(const std::uint8_t* bytes, std::size_t size);

    std::uint8_t header[128] = {};

private:
    int Decode(img::ByteReader& in);
};
