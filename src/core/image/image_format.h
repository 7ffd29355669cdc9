#pragma once
// The reader for a picture file, chosen by the text from the last "." of its name,
// compared without regard to case: .BMP, .GIF, .PCX, .TGA, .TIF and .TIFF. Other extensions
// (.JPG, none) have no reader here.

#include "core/image/image.h"

#include <memory>
#include <string>

namespace img {

std::unique_ptr<Image> MakeImageForFile(const std::string& fileName);

} // namespace img
