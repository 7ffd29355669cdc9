#pragma once
// Vertices snapped to the grid the rasterizer works on.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace r3d {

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

#if defined(__SSE2__)
// Snap of four finite coordinates at once.
inline __m128i SnapLanes(__m128 v) {
    const __m128 scaled =
        _mm_add_ps(_mm_mul_ps(_mm_min_ps(_mm_max_ps(v, _mm_set1_ps(-kCoordinateLimit)),
                                         _mm_set1_ps(kCoordinateLimit)),
                              _mm_set1_ps(static_cast<float>(kSub))),
                   _mm_set1_ps(0.5f));
    const __m128i truncated = _mm_cvttps_epi32(scaled);
    // Truncation rounds towards zero; one less where that went up.
    return _mm_add_epi32(truncated,
                         _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(truncated), scaled)));
}
#endif

} // namespace r3d
