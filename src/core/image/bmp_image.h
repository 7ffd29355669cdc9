#pragma once
// BMP reader and writer. A plain file (40-byte info header, uncompressed, bottom-up, rows
// right behind the colour table) passes into the packed bitmap byte for byte; every other
// kind is rebuilt into that plain form as it is read. Writing saves the packed bitmap
// behind a 14-byte file header.

#include "core/image/byte_reader.h"
#include "core/image/image.h"

#include <cstdint>

class BMPImage : public Image {
public:
    int Read(const std::string& fileName) override;
    int Write(const std::string& fileName) override;
    // The same bytes into out; 0 when the picture cannot be written or out failed.
    int WriteStream(std::ostream& out);
    int ReadStream(std::istream& stream) override;
    int ReadMemory(const std::uint8_t* bytes, std::size_t size);

    // The file header last read or written, as in the file.
    std::uint8_t fileHeader[14] = {};

private:
    int Decode(img::ByteReader& in);
};
