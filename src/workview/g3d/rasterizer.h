#pragma once
// Scan conversion into a rendering context's back buffers.
//
// Coordinates are in samples of the back buffer, y downward; sample (i, j) is covered
// when its centre (i + 0.5, j + 0.5) is. Depth runs 0 (near) to 1 (far) and is affine
// in window space, so interpolating it linearly there is exact for a perspective view.

#include "render_context.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace r3d {

struct ScreenVertex {
    float x, y, z;
    float r, g, b; // 0..255
};

constexpr int kSubBits = 4; // sub-sample precision of vertex positions
constexpr int kSub = 1 << kSubBits;
// Far beyond any buffer, small enough that edge products stay well inside 64 bits.
constexpr float kCoordinateLimit = 1 << 22;

// A vertex snapped to the grid the rasterizer works on: x and y in 1 / kSub of a sample
// (coordinates beyond kCoordinateLimit samples are pulled in to it first).
struct FixedVertex {
    std::int32_t x, y;
    float z, r, g, b;
};

// The vertex on the rasterizer's grid; its numbers must be finite.
FixedVertex Snap(const ScreenVertex& v);

#if defined(__SSE2__)
// Snap of four finite coordinates at once.
inline __m128i SnapLanes(__m128 v) {
    const __m128 scaled = _mm_add_ps(
        _mm_mul_ps(_mm_min_ps(_mm_max_ps(v, _mm_set1_ps(-kCoordinateLimit)),
                              _mm_set1_ps(kCoordinateLimit)),
                   _mm_set1_ps(static_cast<float>(kSub))),
        _mm_set1_ps(0.5f));
    const __m128i truncated = _mm_cvttps_epi32(scaled);
    // Truncation rounds towards zero; one less where that went up.
    return _mm_add_epi32(truncated,
                         _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(truncated), scaled)));
}
#endif

// Fills the triangle under the top-left rule, so triangles sharing an edge cover each
// sample once. flat: every sample gets the colour of vertex 0; otherwise the colours
// are blended. A vertex with a non-finite number drops the triangle; coordinates beyond
// the buffer are fine.
void FillTriangle(R3dContext& rc, const ScreenVertex& v0, const ScreenVertex& v1,
                  const ScreenVertex& v2, bool flat);
// FillTriangle for vertices already snapped, so that a mesh snaps each shared corner once.
void FillSnappedTriangle(R3dContext& rc, const FixedVertex& v0, const FixedVertex& v1,
                         const FixedVertex& v2, bool flat);

// Draws the segment grid samples wide (one pixel after the resolve), colours blended.
void DrawSegment(R3dContext& rc, const ScreenVertex& a, const ScreenVertex& b);

} // namespace r3d
