#pragma once
// The work view's frame drawn again at another size, for a printed page: the same camera,
// turn, display settings and field marker, at the page's resolution and anti-aliased.
// The picture is drawn in tiles, so that the supersampled buffers stay small whatever its
// size.

#include <cstdint>
#include <vector>

class WorkViewScene;

// The largest picture drawn, per side and in all: a larger page area gets a smaller
// picture that the printer scales up.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr long long kMaxPicturePixels = 64LL * 1024 * 1024;

// Draws what view showed in its last frame at width x height pixels (0xAARRGGBB, rows top
// to bottom) with marker lines lineWidth pixels wide. The picture's shape should be the
// frame's: a wider or taller one sees more of the model, as a wider window would. False,
// pixels untouched, before the view's first frame, for a size out of range or when memory
// runs out.
bool DrawViewPicture(const WorkViewScene& view, int width, int height, int lineWidth,
                     std::vector<std::uint32_t>& pixels);
