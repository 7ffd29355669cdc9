#pragma once
// The check every reader's fuzzer makes: any input must end in a clean result, a picture
// that reads must convert to RGB within its block, and a failed read leaves no picture.

#include "core/image/image_memory.h"
#include "core/image/rgb_convert.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

template <class Reader> int FuzzReader(const std::uint8_t* data, std::size_t size) {
    // A small buffer limit keeps each run fast; it is the same code path as the real one.
    static const bool limited = (img::SetBufferLimit(std::size_t{1} << 20), true);
    (void)limited;
    Reader image;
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
