// libFuzzer target for the GIF reader.

#include "reader_fuzz.h"

#include "core/image/gif_image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzReader<GIFImage>(data, size);
}
