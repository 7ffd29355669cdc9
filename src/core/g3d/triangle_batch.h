#pragma once
// The rasterizer's parts shared by its files: the batch of queued triangles, the general
// path for one triangle, and the packing of a colour into a pixel.

#include "render_context.h"

#include <cstdint>

namespace r3d {

// A triangle whose bounding box is narrower and lower than this (in fixed-point units)
// keeps every edge value of its box, and of the quads past its right side, far inside
// 32 bits: |e| < 2 (w + 4 kSub) (h + kSub).
constexpr std::int32_t kCompactSide = 1 << 12;

// Draws count (1 to kR3dTriangleBatch) queued triangles, in order.
void DrawTriangleBatch(R3dContext& rc, const R3dQueuedTriangle* triangles, int count);

// Any triangle, one sample row at a time.
void FillWideTriangle(R3dContext& rc, const FixedVertex& v0, const FixedVertex& v1,
                      const FixedVertex& v2, bool flat);

// An opaque pixel from channels in 0..255, rounded to the nearest and clamped.
inline std::uint32_t Pack(float r, float g, float b) {
    auto toByte = [](float v) {
        int i = static_cast<int>(v + 0.5f);
        return static_cast<std::uint32_t>(i < 0 ? 0 : (i > 255 ? 255 : i));
    };
    return kBlack | toByte(r) << 16 | toByte(g) << 8 | toByte(b);
}

} // namespace r3d
