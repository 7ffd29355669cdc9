#pragma once
// The ways into a picture reader: a file, an open stream or a block of memory. Each clears
// the picture first, so a failed read leaves none behind, and hands the bytes to the
// reader's decode step; a file or stream that cannot be read gives 0, with the reason in
// the image's Problem.

#include "core/image/byte_reader.h"
#include "core/image/image.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <istream>
#include <string>

namespace img {

// Why a named file cannot be opened for reading: it is missing, a folder, or not readable;
// empty when it opens.
std::string FileOpenProblem(const std::string& fileName, const std::ifstream& file);

template <class Decode> int ReadPictureStream(Image& image, std::istream& stream, Decode decode) {
    image.ResetData();
    image.SetProblem({});
    ByteReader in(stream);
    if (in.Failed()) {
        image.SetProblem("the file cannot be read");
        return 0;
    }
    return decode(in);
}

template <class Decode>
int ReadPictureFile(Image& image, const std::string& fileName, Decode decode) {
    image.ResetData();
    std::ifstream file(fileName, std::ios::binary);
    std::string problem = FileOpenProblem(fileName, file);
    if (!problem.empty()) {
        image.SetProblem(std::move(problem));
        return 0;
    }
    return ReadPictureStream(image, file, decode);
}

template <class Decode>
int ReadPictureMemory(Image& image, const std::uint8_t* bytes, std::size_t size, Decode decode) {
    image.ResetData();
    image.SetProblem({});
    ByteReader in(bytes, size);
    return decode(in);
}

} // namespace img
