// The queued triangles, set up four at a time with one triangle in each lane. The
// triangles of a dense mesh cover a few samples each, so their setup (box, winding,
// edges and the planes of depth and colour) costs more than their rows; done lane by
// lane for four at once it costs a fraction. Every number is the one the general path
// computes for the same triangle, by the same operations in the same order, and the
// triangles are drawn in the order they were queued.

#include "triangle_batch.h"

#include "cpu_clones.h"
#include "quad_rows.h"

#include <cstdint>

namespace r3d {

#if defined(__SSE2__)

namespace {

// mask ? a : b, lane by lane (mask lanes all ones or all zeros).
inline __m128i Select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}
inline __m128 Select(__m128 mask, __m128 a, __m128 b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}
inline __m128i Min(__m128i a, __m128i b) {
    return Select(_mm_cmpgt_epi32(a, b), b, a);
}
inline __m128i Max(__m128i a, __m128i b) {
    return Select(_mm_cmpgt_epi32(a, b), a, b);
}

// Edge a -> b: e(p) = (bx - ax)(py - ay) - (by - ay)(px - ax), positive inside; a top
// edge (horizontal, to the right) or a left edge (upward) owns the samples on it.
struct Edge {
    __m128i row, stepX, stepY;
};

Edge MakeEdge(__m128i ax, __m128i ay, __m128i bx, __m128i by, __m128i px, __m128i py) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i dx = _mm_sub_epi32(bx, ax), dy = _mm_sub_epi32(by, ay);
    const __m128i topLeft =
        _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi32(dy, zero), _mm_cmpgt_epi32(dx, zero)),
                     _mm_cmplt_epi32(dy, zero));
    // e - (topLeft ? 0 : 1), with topLeft -1 or 0.
    const __m128i row =
        _mm_sub_epi32(_mm_sub_epi32(_mm_sub_epi32(MultiplyLow(dx, _mm_sub_epi32(py, ay)),
                                                  MultiplyLow(dy, _mm_sub_epi32(px, ax))),
                                    _mm_set1_epi32(1)),
                      topLeft);
    return {row, _mm_slli_epi32(_mm_sub_epi32(zero, dy), kSubBits), _mm_slli_epi32(dx, kSubBits)};
}

// The plane of one attribute: its value at the first sample centre and its steps.
struct Plane {
    __m128 first, dx, dy;
};

struct Sides {
    __m128 ex1, ey1, ex2, ey2, inverseArea, startX, startY;
};

Plane MakePlane(__m128 a0, __m128 a1, __m128 a2, const Sides& s) {
    const __m128 d1 = _mm_sub_ps(a1, a0), d2 = _mm_sub_ps(a2, a0);
    const __m128 gx =
        _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(d1, s.ey2), _mm_mul_ps(d2, s.ey1)), s.inverseArea);
    const __m128 gy =
        _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(d2, s.ex1), _mm_mul_ps(d1, s.ex2)), s.inverseArea);
    const __m128 first =
        _mm_add_ps(_mm_add_ps(a0, _mm_mul_ps(gx, s.startX)), _mm_mul_ps(gy, s.startY));
    return {first, gx, gy};
}

// 16.16 fixed-point colour: the value rounded by +0.5, and steps, both clamped so that
// no quad of a box can overflow.
inline __m128i FixedColour(__m128 v) {
    return _mm_cvttps_epi32(_mm_add_ps(
        _mm_mul_ps(_mm_min_ps(_mm_max_ps(v, _mm_set1_ps(-4096.0f)), _mm_set1_ps(4351.0f)),
                   _mm_set1_ps(65536.0f)),
        _mm_set1_ps(32768.0f)));
}
inline __m128i FixedStep(__m128 d) {
    return _mm_cvttps_epi32(
        _mm_mul_ps(_mm_min_ps(_mm_max_ps(d, _mm_set1_ps(-255.0f)), _mm_set1_ps(255.0f)),
                   _mm_set1_ps(65536.0f)));
}

// The four triangles' quads of one value: v, v + d, v + 2d, v + 3d for triangle k in
// rows[k].*field, and its step per row in rows[k].*down.
void PutQuads(QuadRows rows[4], __m128i QuadRows::*field, __m128i QuadRows::*down, __m128i v,
              __m128i d, __m128i perRow) {
    __m128i lanes[4];
    Ramps(v, d, lanes[0], lanes[1], lanes[2], lanes[3]);
    for (int k = 0; k < 4; ++k) {
        rows[k].*field = lanes[k];
    }
    rows[0].*down = _mm_shuffle_epi32(perRow, _MM_SHUFFLE(0, 0, 0, 0));
    rows[1].*down = _mm_shuffle_epi32(perRow, _MM_SHUFFLE(1, 1, 1, 1));
    rows[2].*down = _mm_shuffle_epi32(perRow, _MM_SHUFFLE(2, 2, 2, 2));
    rows[3].*down = _mm_shuffle_epi32(perRow, _MM_SHUFFLE(3, 3, 3, 3));
}

} // namespace

R3D_AVX2_CLONE void DrawTriangleBatch(R3dContext& rc, const R3dQueuedTriangle* triangles,
                                      int count) {
    // Missing lanes repeat the first triangle and are not drawn.
    const R3dQueuedTriangle* t[4];
    for (int i = 0; i < 4; ++i) {
        t[i] = &triangles[i < count ? i : 0];
    }
    // One number of corner k of each triangle. The values are gathered as they are
    // needed, so that few are held at a time.
    auto lanesX = [&](int k) {
        return _mm_setr_epi32(t[0]->corners[k].x, t[1]->corners[k].x, t[2]->corners[k].x,
                              t[3]->corners[k].x);
    };
    auto lanesY = [&](int k) {
        return _mm_setr_epi32(t[0]->corners[k].y, t[1]->corners[k].y, t[2]->corners[k].y,
                              t[3]->corners[k].y);
    };
    auto lanes = [&](int k, float FixedVertex::*value) {
        return _mm_setr_ps(t[0]->corners[k].*value, t[1]->corners[k].*value,
                           t[2]->corners[k].*value, t[3]->corners[k].*value);
    };
    const __m128i x0 = lanesX(0), y0 = lanesY(0);
    __m128i x1 = lanesX(1), y1 = lanesY(1), x2 = lanesX(2), y2 = lanesY(2);

    // The box does not depend on the winding. Fixed-point corners lie within +-2^26, so
    // the box and its sides fit in 32 bits, and a compact box keeps the area in 32 bits
    // too; the other lanes' numbers below are meaningless and go unused.
    const __m128i minX = Min(Min(x0, x1), x2), maxX = Max(Max(x0, x1), x2);
    const __m128i minY = Min(Min(y0, y1), y2), maxY = Max(Max(y0, y1), y2);
    const __m128i side = _mm_set1_epi32(kCompactSide);
    const __m128i compact = _mm_and_si128(_mm_cmplt_epi32(_mm_sub_epi32(maxX, minX), side),
                                          _mm_cmplt_epi32(_mm_sub_epi32(maxY, minY), side));
    __m128i area = _mm_sub_epi32(MultiplyLow(_mm_sub_epi32(x1, x0), _mm_sub_epi32(y2, y0)),
                                 MultiplyLow(_mm_sub_epi32(y1, y0), _mm_sub_epi32(x2, x0)));
    // Clockwise triangles swap corners 1 and 2.
    const __m128i clockwise = _mm_srai_epi32(area, 31);
    auto swap = [&](__m128i& a, __m128i& b) {
        const __m128i difference = _mm_and_si128(_mm_xor_si128(a, b), clockwise);
        a = _mm_xor_si128(a, difference);
        b = _mm_xor_si128(b, difference);
    };
    swap(x1, x2);
    swap(y1, y2);
    area = _mm_sub_epi32(_mm_xor_si128(area, clockwise), clockwise);

    // The samples whose centres lie within the box, clamped to the buffer (the shift of
    // a negative value rounds down).
    const __m128i zero = _mm_setzero_si128();
    const __m128i i0 =
        Max(zero, _mm_srai_epi32(_mm_add_epi32(minX, _mm_set1_epi32(kSub / 2 - 1)), kSubBits));
    const __m128i i1 = Min(_mm_set1_epi32(rc.sampleWidth - 1),
                           _mm_srai_epi32(_mm_sub_epi32(maxX, _mm_set1_epi32(kSub / 2)), kSubBits));
    const __m128i j0 =
        Max(zero, _mm_srai_epi32(_mm_add_epi32(minY, _mm_set1_epi32(kSub / 2 - 1)), kSubBits));
    const __m128i j1 = Min(_mm_set1_epi32(rc.sampleHeight - 1),
                           _mm_srai_epi32(_mm_sub_epi32(maxY, _mm_set1_epi32(kSub / 2)), kSubBits));
    const __m128i empty =
        _mm_or_si128(_mm_or_si128(_mm_cmpgt_epi32(i0, i1), _mm_cmpgt_epi32(j0, j1)),
                     _mm_cmpeq_epi32(area, zero));
    // Narrow: at most four samples wide, the quad inside the buffer row.
    const __m128i tooWide = _mm_or_si128(
        _mm_cmpgt_epi32(_mm_sub_epi32(i1, i0), _mm_set1_epi32(3)),
        _mm_cmpgt_epi32(_mm_add_epi32(i0, _mm_set1_epi32(3)), _mm_set1_epi32(rc.sampleWidth - 1)));
    const int used = (1 << count) - 1;
    const int wide = (~_mm_movemask_ps(_mm_castsi128_ps(compact)) |
                      _mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(empty, tooWide)))) &
                     used;
    const int narrow =
        _mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(_mm_or_si128(empty, tooWide), compact))) &
        used;

    alignas(16) std::int32_t firstColumn[4], lastColumn[4], firstRow[4], lastRow[4];
    QuadRows rows[4];
    if (narrow != 0) {
        _mm_store_si128(reinterpret_cast<__m128i*>(firstColumn), i0);
        _mm_store_si128(reinterpret_cast<__m128i*>(lastColumn), i1);
        _mm_store_si128(reinterpret_cast<__m128i*>(firstRow), j0);
        _mm_store_si128(reinterpret_cast<__m128i*>(lastRow), j1);
        const __m128i px = _mm_add_epi32(_mm_slli_epi32(i0, kSubBits), _mm_set1_epi32(kSub / 2));
        const __m128i py = _mm_add_epi32(_mm_slli_epi32(j0, kSubBits), _mm_set1_epi32(kSub / 2));
        // Edges 1 -> 2, 2 -> 0 and 0 -> 1, opposite corners 0, 1 and 2.
        const Edge e0 = MakeEdge(x1, y1, x2, y2, px, py);
        PutQuads(rows, &QuadRows::q0, &QuadRows::downQ0, e0.row, e0.stepX, e0.stepY);
        const Edge e1 = MakeEdge(x2, y2, x0, y0, px, py);
        PutQuads(rows, &QuadRows::q1, &QuadRows::downQ1, e1.row, e1.stepX, e1.stepY);
        const Edge e2 = MakeEdge(x0, y0, x1, y1, px, py);
        PutQuads(rows, &QuadRows::q2, &QuadRows::downQ2, e2.row, e2.stepX, e2.stepY);
        // Relative to corner 0, so that float keeps the precision of the fixed-point values.
        const __m128 unit = _mm_set1_ps(1.0f / kSub);
        auto scaled = [&](__m128i v) { return _mm_mul_ps(_mm_cvtepi32_ps(v), unit); };
        const Sides sides{
            scaled(_mm_sub_epi32(x1, x0)),
            scaled(_mm_sub_epi32(y1, y0)),
            scaled(_mm_sub_epi32(x2, x0)),
            scaled(_mm_sub_epi32(y2, y0)),
            _mm_div_ps(_mm_set1_ps(static_cast<float>(kSub * kSub)), _mm_cvtepi32_ps(area)),
            scaled(_mm_sub_epi32(px, x0)),
            scaled(_mm_sub_epi32(py, y0))};
        const __m128 swapped = _mm_castsi128_ps(clockwise);
        auto plane = [&](float FixedVertex::*value) {
            const __m128 a1 = lanes(1, value), a2 = lanes(2, value);
            return MakePlane(lanes(0, value), Select(swapped, a2, a1), Select(swapped, a1, a2),
                             sides);
        };
        const Plane red = plane(&FixedVertex::r);
        PutQuads(rows, &QuadRows::r, &QuadRows::downR, FixedColour(red.first), FixedStep(red.dx),
                 FixedStep(red.dy));
        const Plane green = plane(&FixedVertex::g);
        PutQuads(rows, &QuadRows::g, &QuadRows::downG, FixedColour(green.first),
                 FixedStep(green.dx), FixedStep(green.dy));
        const Plane blue = plane(&FixedVertex::b);
        PutQuads(rows, &QuadRows::b, &QuadRows::downB, FixedColour(blue.first), FixedStep(blue.dx),
                 FixedStep(blue.dy));
        // Depth steps across the quad as z0 + k dz, as the general path does.
        const Plane depth = plane(&FixedVertex::z);
        __m128 depths[4];
        for (int k = 0; k < 4; ++k) {
            depths[k] =
                _mm_add_ps(depth.first, _mm_mul_ps(_mm_set1_ps(static_cast<float>(k)), depth.dx));
        }
        _MM_TRANSPOSE4_PS(depths[0], depths[1], depths[2], depths[3]);
        for (int k = 0; k < 4; ++k) {
            rows[k].z = depths[k];
        }
        rows[0].downZ = _mm_shuffle_ps(depth.dy, depth.dy, _MM_SHUFFLE(0, 0, 0, 0));
        rows[1].downZ = _mm_shuffle_ps(depth.dy, depth.dy, _MM_SHUFFLE(1, 1, 1, 1));
        rows[2].downZ = _mm_shuffle_ps(depth.dy, depth.dy, _MM_SHUFFLE(2, 2, 2, 2));
        rows[3].downZ = _mm_shuffle_ps(depth.dy, depth.dy, _MM_SHUFFLE(3, 3, 3, 3));
    }

    for (int k = 0; k < count; ++k) {
        const R3dQueuedTriangle& triangle = triangles[k];
        const FixedVertex& v0 = triangle.corners[0];
        if ((wide >> k) & 1) {
            FillWideTriangle(rc, v0, triangle.corners[1], triangle.corners[2], triangle.flat);
        } else if ((narrow >> k) & 1) {
            FillQuadRows(rc, firstColumn[k], lastColumn[k], firstRow[k], lastRow[k], rows[k],
                         triangle.flat, triangle.flat ? Pack(v0.r, v0.g, v0.b) : 0);
        }
    }
}

#else

void DrawTriangleBatch(R3dContext& rc, const R3dQueuedTriangle* triangles, int count) {
    for (int k = 0; k < count; ++k) {
        const R3dQueuedTriangle& t = triangles[k];
        FillWideTriangle(rc, t.corners[0], t.corners[1], t.corners[2], t.flat);
    }
}

#endif

} // namespace r3d
