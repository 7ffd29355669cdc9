// libFuzzer target for the TGA reader: any input must end in a clean result, and a
// picture that reads must convert to RGB within its block.

#include "image/image_memory.h"
#include "image/rgb_convert.h"
#include "image/tga_image.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool limited = (img::SetBufferLimit(std::size_t{1} << 20), true);
    (void)limited;
    TGAImage image;
    if (image.ReadMemory(data, size) != 0) {
        img::RgbPicture picture;
        if (!img::ImageToRgb(image, picture) || picture.width != image.Width() ||
            picture.height != image.Height()) {
            std::abort();
        }
    } else if (image.Width() != 0 || image.Height() != 0 || image.Data()->dib != nullptr) {
        std::abort(); // a failed read left a picture behind
    }
    return 0;
}
