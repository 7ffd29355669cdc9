#pragma once
// The ways into a picture reader: a file, an open stream or a block of memory. Each clears
// the picture first, so a failed read leaves none behind, and hands the bytes to the
// reader's decode step; a file or stream that cannot be read gives 0.

#include "core/image/byte_reader.h"
#include "core/image/image.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <istream>
#include <string>

namespace img {

template <class Decode> int ReadPictureStream(Image& image, std::istream& stream, Decode decode) {
    image.ResetData();
    ByteReader in(stream);
    if (in.Failed()) {
        return 0;
    }
    return decode(in);
}

template <class Decode>
int ReadPictureFile(Image& image, const std::string& fileName, Decode decode) {
    image.ResetData();
    std::ifstream file(fileName, std::ios::binary);
    return ReadPictureStream(image, file, decode);
}

template <class Decode>
int ReadPictureMemory(Image& image, const std::uint8_t* bytes, std::size_t size, Decode decode) {
    image.ResetData();
    ByteReader in(bytes, size);
    return decode(in);
}

} // namespace img
