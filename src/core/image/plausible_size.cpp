#include "core/image/plausible_size.h"

namespace img {

bool PlausibleSize(std::uint64_t fileBytes, std::uint32_t width, std::uint32_t height,
                   std::uint64_t declaredUnits, CodingLimit coding) {
    if (std::uint64_t{width} * height <= kAlwaysBelievedPixels) {
        return true;
    }
    // declared <= fileBytes * units / codingBytes * share, without division or overflow:
    // width and height are below 2^32 each and the limits are small, so each side fits in
    // unsigned 128-bit arithmetic.
    const unsigned __int128 backed =
        static_cast<unsigned __int128>(fileBytes) * coding.units * kTruncatedShare;
    const unsigned __int128 needed =
        static_cast<unsigned __int128>(declaredUnits) * coding.fileBytes;
    return needed <= backed;
}

std::string ImplausibleSizeProblem(const char* format, std::uint32_t width, std::uint32_t height,
                                   std::uint64_t fileBytes) {
    return std::string(format) + ": a picture of " + std::to_string(width) + " x " +
           std::to_string(height) + " pixels cannot come from a file of " +
           std::to_string(fileBytes) + " bytes";
}

bool PlausibleColorCount(std::uint32_t colors, std::uint32_t bitsPerPixel) {
    return bitsPerPixel >= 1 && bitsPerPixel <= 8 && colors <= (1u << bitsPerPixel);
}

} // namespace img
