// libFuzzer target for the BMP reader.

#include "reader_fuzz.h"

#include "core/image/bmp_image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzReader<BMPImage>(data, size);
}
