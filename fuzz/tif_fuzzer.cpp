// libFuzzer target for the TIF reader.

#include "reader_fuzz.h"

#include "core/image/tif_image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzReader<TIFImage>(data, size);
}
