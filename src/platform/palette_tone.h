#pragma once
// Whether the desktop's colours are dark, so that a window with a fixed light look of its
// own (the gray dialog face) gives it up and follows the palette instead.

#include <QPalette>

namespace platform {

inline bool IsDarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace platform
