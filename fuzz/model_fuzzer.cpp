// libFuzzer target for the model file reader. A file that reads must write back and read
// again to the same content: what the program saves after opening it is what it opened.

#include "core/model/model_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ModelContent first;
    if (!ReadModelContent(in, first).ok) {
        return 0;
    }
    std::ostringstream written;
    if (!WriteModelContent(written, first).ok) {
        std::abort();
    }
    std::istringstream again(written.str());
    ModelContent second;
    if (!ReadModelContent(again, second).ok || !(first == second)) {
        std::abort();
    }
    return 0;
}
