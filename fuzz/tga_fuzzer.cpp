// libFuzzer target for the TGA reader.

#include "reader_fuzz.h"

#include "core/image/tga_image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzReader<TGAImage>(data, size);
}
