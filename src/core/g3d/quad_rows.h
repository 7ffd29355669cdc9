#pragma once
// Rows of four-sample quads: the inner loop of the rasterizer for narrow triangles, and
// the four-lane helpers that set it up.

#include "render_context.h"
#include "row_band.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace r3d {

// Four 16.16 fixed-point colours to opaque pixels; the saturating packs clamp to 0..255.
// The bytes come out as r0..r3 g0..g3 b0..b3 and four opaque alphas, and are
// interleaved into b g r a per pixel.
inline __m128i PackQuad(__m128i r, __m128i g, __m128i b) {
    const __m128i alpha = _mm_set1_epi32(255);
    __m128i words = _mm_packs_epi32(_mm_srai_epi32(r, 16), _mm_srai_epi32(g, 16));
    __m128i bytes = _mm_packus_epi16(words, _mm_packs_epi32(_mm_srai_epi32(b, 16), alpha));
    __m128i blueGreen = _mm_unpacklo_epi8(_mm_srli_si128(bytes, 8), _mm_srli_si128(bytes, 4));
    __m128i redAlpha = _mm_unpacklo_epi8(bytes, _mm_srli_si128(bytes, 12));
    return _mm_unpacklo_epi16(blueGreen, redAlpha);
}

// Edge values, depth and 16.16 colours of the first row's quad, and their steps per row.
struct QuadRows {
    __m128i q0, q1, q2;
    __m128 z;
    __m128i r, g, b;
    __m128i downQ0, downQ1, downQ2;
    __m128 downZ;
    __m128i downR, downG, downB;
};

// A box at most four samples wide whose rows are each one quad inside the buffer row:
// no column loop and no remainder. The flags are template arguments, so that the loop
// tests none of them.
template <bool flat, bool fixedFlags, bool fixedTest, bool fixedWrite>
__attribute__((always_inline)) inline void
FillQuadRowsWith(R3dContext& rc, std::int64_t i0, std::int64_t i1, std::int64_t j0, std::int64_t j1,
                 QuadRows q, std::uint32_t flatColour, bool testing, bool writing) {
    const bool depthTest = fixedFlags ? fixedTest : testing;
    const bool depthWrite = fixedFlags ? fixedWrite : writing;
    const __m128i beyondBox = _mm_cmpgt_epi32(_mm_setr_epi32(0, 1, 2, 3),
                                              _mm_set1_epi32(static_cast<std::int32_t>(i1 - i0)));
    const __m128i flatQuad = _mm_set1_epi32(static_cast<std::int32_t>(flatColour));
    const __m128i all = _mm_set1_epi32(-1);
    const std::size_t rowStride = static_cast<std::size_t>(rc.sampleWidth);
    const std::size_t start =
        static_cast<std::size_t>(j0) * rowStride + static_cast<std::size_t>(i0);
    std::uint32_t* colour = rc.colour.data() + start;
    float* depth = rc.depth.data() + start;
    const RowBand band = currentRowBand;
    const std::int64_t last = std::min(j1, band.bottom);
    for (std::int64_t j = j0; j <= last; ++j) {
        if (j >= band.top) {
            __m128i outside = _mm_srai_epi32(_mm_or_si128(_mm_or_si128(q.q0, q.q1), q.q2), 31);
            __m128i reject = _mm_or_si128(outside, beyondBox);
            __m128 stored = _mm_loadu_ps(depth);
            __m128i nearer = depthTest ? _mm_castps_si128(_mm_cmplt_ps(q.z, stored)) : all;
            __m128i pass = _mm_andnot_si128(reject, nearer);
            __m128i c = flat ? flatQuad : PackQuad(q.r, q.g, q.b);
            auto* target = reinterpret_cast<__m128i*>(colour);
            __m128i old = _mm_loadu_si128(target);
            _mm_storeu_si128(target,
                             _mm_or_si128(_mm_and_si128(pass, c), _mm_andnot_si128(pass, old)));
            if (depthWrite) {
                __m128 mask = _mm_castsi128_ps(pass);
                _mm_storeu_ps(depth, _mm_or_ps(_mm_and_ps(mask, q.z), _mm_andnot_ps(mask, stored)));
            }
        }
        colour += rowStride;
        depth += rowStride;
        q.q0 = _mm_add_epi32(q.q0, q.downQ0);
        q.q1 = _mm_add_epi32(q.q1, q.downQ1);
        q.q2 = _mm_add_epi32(q.q2, q.downQ2);
        q.z = _mm_add_ps(q.z, q.downZ);
        q.r = _mm_add_epi32(q.r, q.downR);
        q.g = _mm_add_epi32(q.g, q.downG);
        q.b = _mm_add_epi32(q.b, q.downB);
    }
}
inline void FillQuadRows(R3dContext& rc, std::int64_t i0, std::int64_t i1, std::int64_t j0,
                         std::int64_t j1, const QuadRows& q, bool flat, std::uint32_t flatColour) {
    const bool depthTest = (rc.flags & R3dStateDepthTest) != 0;
    const bool depthWrite = (rc.flags & R3dStateDepthWrite) != 0;
    if (flat) {
        FillQuadRowsWith<true, false, false, false>(rc, i0, i1, j0, j1, q, flatColour, depthTest,
                                                    depthWrite);
    } else if (depthTest && depthWrite) {
        FillQuadRowsWith<false, true, true, true>(rc, i0, i1, j0, j1, q, flatColour, true, true);
    } else {
        FillQuadRowsWith<false, false, false, false>(rc, i0, i1, j0, j1, q, flatColour, depthTest,
                                                     depthWrite);
    }
}

// Four lanes at once: the lanes of a 4 x 4 block of 32-bit values swapped with its rows.
inline void Transpose(__m128i& a, __m128i& b, __m128i& c, __m128i& d) {
    __m128i t0 = _mm_unpacklo_epi32(a, b), t1 = _mm_unpacklo_epi32(c, d);
    __m128i t2 = _mm_unpackhi_epi32(a, b), t3 = _mm_unpackhi_epi32(c, d);
    a = _mm_unpacklo_epi64(t0, t1);
    b = _mm_unpackhi_epi64(t0, t1);
    c = _mm_unpacklo_epi64(t2, t3);
    d = _mm_unpackhi_epi64(t2, t3);
}

// The low 32 bits of each lane's product (signed or not alike).
inline __m128i MultiplyLow(__m128i a, __m128i b) {
    __m128i even = _mm_mul_epu32(a, b);
    __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// [v, v + d, v + 2d, v + 3d] for each lane of v and d, returned lane by lane of v.
inline void Ramps(__m128i v, __m128i d, __m128i& lane0, __m128i& lane1, __m128i& lane2,
                  __m128i& lane3) {
    lane0 = v;
    lane1 = _mm_add_epi32(lane0, d);
    lane2 = _mm_add_epi32(lane1, d);
    lane3 = _mm_add_epi32(lane2, d);
    Transpose(lane0, lane1, lane2, lane3);
}

} // namespace r3d

#endif
