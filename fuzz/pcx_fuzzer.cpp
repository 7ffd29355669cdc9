// libFuzzer target for the PCX reader.

#include "reader_fuzz.h"

#include "core/image/pcx_image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzReader<PCXImage>(data, size);
}
