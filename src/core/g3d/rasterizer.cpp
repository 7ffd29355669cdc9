/*
 * Turns screen-space triangles and lines into colours and depths in the context's sample buffers.
 * Triangles are snapped to integer sub-sample positions and queued, in the band queue when there
 * is more than one band and otherwise in the context's own batch, so a triangle may reach the
 * buffers only at a later FlushTriangles. The fill evaluates three integer edge functions per
 * sample, steps depth and colour alongside them, and keeps to the rows of currentRowBand. Boxes up
 * to eight samples wide take the select-based loops of FillSmall. Lines write to the buffers
 * directly, which is why they flush the queue first.
 */
#include "rasterizer.h"

#include "band_queue.h"
#include "quad_rows.h"
#include "row_band.h"
#include "triangle_batch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace r3d {

namespace {

// Rounds to the nearest sub-sample unit; callers pass finite values.
std::int64_t ToFixed(float v) {
    float scaled = std::clamp(v, -kCoordinateLimit, kCoordinateLimit) * kSub + 0.5f;
    auto t = static_cast<std::int64_t>(scaled);
    // The cast truncates towards zero, so a negative value may land one too high: v * kSub = -2.3
    // gives scaled = -1.8 and t = -1, which is corrected to -2. Exact halves go up.
    return static_cast<float>(t) > scaled ? t - 1 : t;
}

// Whole samples below a fixed-point value; the arithmetic shift rounds towards minus
// infinity.
inline std::int64_t FloorSample(std::int64_t a) {
    return a >> kSubBits;
}

// Plane of one attribute over the triangle: value = base + dx * (x - x0) + dy * (y - y0).
struct Gradient {
    // The slopes are per whole sample, not per sub-sample unit, and base is the value at vertex 0.
    float base, dx, dy;
};

// Solves dx * ex + dy * ey = d for the two edges leaving vertex 0 by Cramer's rule; inverseArea is
// one over their cross product. With edges (4, 0) and (0, 2) and values 10, 18, 16, d1 = 8, d2 = 6
// and inverseArea = 1/8, so dx = 2 and dy = 3.
Gradient MakeGradient(float a0, float a1, float a2, float ex1, float ey1, float ex2, float ey2,
                      float inverseArea) {
    float d1 = a1 - a0;
    float d2 = a2 - a0;
    return {a0, (d1 * ey2 - d2 * ey1) * inverseArea, (d2 * ex1 - d1 * ex2) * inverseArea};
}

// One comparison instead of six branches: 0 x inf and NaN give NaN.
inline bool IsFinite(const ScreenVertex& v) {
    // Relies on strict float semantics: under compiler options that assume there are no NaNs or
    // infinities, this test may be folded to true.
    return v.x * 0.0f + v.y * 0.0f + v.z * 0.0f + v.r * 0.0f + v.g * 0.0f + v.b * 0.0f == 0.0f;
}

// Narrow triangles (most of a dense mesh): every sample of the bounding box row is
// visited and written through selects, which costs less than the mispredicted branches
// of finding each row's span.
constexpr std::int64_t kSmallWidth = 8;

// Colour to 16.16 with the rounding half already added, so a later >> 16 rounds: 10.5 becomes
// 720896, which is 11 * 65536. The range is much wider than 0..255 because the first sample of the
// box may lie outside the triangle, where the plane extrapolates; clamping to 0..255 there would
// shift the colours inside.
inline std::int32_t FixedColour(float v) {
    return static_cast<std::int32_t>(std::clamp(v, -4096.0f, 4351.0f) * 65536.0f + 32768.0f);
}

// Carries no rounding half, unlike FixedColour: the start value holds it once, and a half in the
// step would be added again at each sample.
inline std::int32_t FixedStep(float d) {
    return static_cast<std::int32_t>(std::clamp(d, -255.0f, 255.0f) * 65536.0f);
}

// The scalar counterpart of PackQuad, with red in bits 16 to 23, green in 8 to 15 and blue in 0 to
// 7. Clamping comes before the unsigned cast, since a negative channel would otherwise spill its
// sign bits over the others.
inline std::uint32_t PackFixed(std::int32_t r, std::int32_t g, std::int32_t b) {
    return kBlack | static_cast<std::uint32_t>(std::clamp(r >> 16, 0, 255)) << 16 |
           static_cast<std::uint32_t>(std::clamp(g >> 16, 0, 255)) << 8 |
           static_cast<std::uint32_t>(std::clamp(b >> 16, 0, 255));
}

// One sample, for boxes whose edge values need 64 bits and for the last samples of a row
// at the buffer's right edge.
struct ScalarRow {
    // Edge values at the current sample; it is covered when none of them is negative.
    std::int64_t w0, w1, w2;
    float z;
    // 16.16 fixed point, with the rounding half included.
    std::int32_t r, g, b;
};

// Visits from..to inclusive, where colour and depth point at the start of the buffer row and are
// indexed by absolute column. Samples that fail get their old value written back, so memory is
// touched outside the triangle too. The state s is a copy, and the caller's row start stays as it
// was.
inline void FillScalar(std::uint32_t* colour, float* depth, std::int64_t from, std::int64_t to,
                       ScalarRow s, std::int64_t stepX0, std::int64_t stepX1, std::int64_t stepX2,
                       float dz, std::int32_t redStep, std::int32_t greenStep,
                       std::int32_t blueStep, bool flat, std::uint32_t flatColour, bool depthTest,
                       bool depthWrite) {
    for (std::int64_t i = from; i <= to; ++i) {
        float stored = depth[i];
        // The OR of the three edge values has its sign bit set exactly when at least one is
        // negative, so one comparison tests all three edges. The single & and | evaluate both
        // sides and avoid short-circuit branches.
        bool pass = ((s.w0 | s.w1 | s.w2) >= 0) & (!depthTest | (s.z < stored));
        std::uint32_t c = flat ? flatColour : PackFixed(s.r, s.g, s.b);
        colour[i] = pass ? c : colour[i];
        if (depthWrite) {
            depth[i] = pass ? s.z : stored;
        }
        s.w0 += stepX0;
        s.w1 += stepX1;
        s.w2 += stepX2;
        s.z += dz;
        s.r += redStep;
        s.g += greenStep;
        s.b += blueStep;
    }
}

// Expects row0, row1 and row2 to be the edge values at the centre of sample (i0, j0), and startX,
// startY to be that centre's offset from vertex 0 in samples. The box must already be clamped to
// the buffer and i0..i1 and j0..j1 are inclusive. It picks one of three ways: a single quad per
// row, several quads with a scalar tail, or scalar rows with 64-bit edges. When compact is set,
// the range check on the edge values is skipped.
void FillSmall(R3dContext& rc, std::int64_t i0, std::int64_t i1, std::int64_t j0, std::int64_t j1,
               std::int64_t row0, std::int64_t stepX0, std::int64_t stepY0, std::int64_t row1,
               std::int64_t stepX1, std::int64_t stepY1, std::int64_t row2, std::int64_t stepX2,
               std::int64_t stepY2, float startX, float startY, const Gradient& gz, bool flat,
               std::uint32_t flatColour, const Gradient& gr, const Gradient& gg, const Gradient& gb,
               [[maybe_unused]] bool compact) {
    const bool depthTest = (rc.flags & R3dStateDepthTest) != 0;
    const bool depthWrite = (rc.flags & R3dStateDepthWrite) != 0;
    const std::int32_t redStep = FixedStep(gr.dx), greenStep = FixedStep(gg.dx),
                       blueStep = FixedStep(gb.dx);
    // Row starts advance by whole rows: edges exactly, depth and colours by their y steps.
    const float z0 = gz.base + gz.dx * startX + gz.dy * startY;
    // The caller leaves the colour gradients zeroed for a flat triangle, and each path then takes
    // flatColour instead of these values.
    const std::int32_t r0 = flat ? 0 : FixedColour(gr.base + gr.dx * startX + gr.dy * startY);
    const std::int32_t g0 = flat ? 0 : FixedColour(gg.base + gg.dx * startX + gg.dy * startY);
    const std::int32_t b0 = flat ? 0 : FixedColour(gb.base + gb.dx * startX + gb.dy * startY);
    const std::int32_t redRow = flat ? 0 : FixedStep(gr.dy);
    const std::int32_t greenRow = flat ? 0 : FixedStep(gg.dy);
    const std::int32_t blueRow = flat ? 0 : FixedStep(gb.dy);
    const std::int64_t rows = j1 - j0 + 1;
#if defined(__SSE2__)
    // 32-bit lanes hold the edge values when none can grow past 2^30 inside the box.
    const std::int64_t columns = i1 - i0 + 5;
    // Adds the largest possible moves in both directions to the start value, so the bound holds at
    // each corner of the box whatever the signs. The extra columns cover the lanes of the last
    // quad that run past i1: a box five wide reaches offset 7 and is checked for 9.
    auto fits = [&](std::int64_t row, std::int64_t stepX, std::int64_t stepY) {
        return std::llabs(row) + std::llabs(stepY) * rows + std::llabs(stepX) * columns <
               (std::int64_t{1} << 30);
    };
    if (compact ||
        (fits(row0, stepX0, stepY0) && fits(row1, stepX1, stepY1) && fits(row2, stepX2, stepY2))) {
        // Four samples at a time while all four lie in the buffer row; lanes past the
        // bounding box are masked like samples outside the triangle.
        auto quad = [](std::int64_t value, std::int64_t step) {
            // Value 10 with step -4 gives the lanes 10, 6, 2, -2; for an edge, the fourth sample
            // is then outside.
            auto a = static_cast<std::int32_t>(value), d = static_cast<std::int32_t>(step);
            return _mm_setr_epi32(a, a + d, a + 2 * d, a + 3 * d);
        };
        __m128i rowQ0 = quad(row0, stepX0), rowQ1 = quad(row1, stepX1), rowQ2 = quad(row2, stepX2);
        const __m128i downQ0 = _mm_set1_epi32(static_cast<std::int32_t>(stepY0));
        const __m128i downQ1 = _mm_set1_epi32(static_cast<std::int32_t>(stepY1));
        const __m128i downQ2 = _mm_set1_epi32(static_cast<std::int32_t>(stepY2));
        __m128 rowZ =
            _mm_add_ps(_mm_set1_ps(z0), _mm_mul_ps(_mm_setr_ps(0, 1, 2, 3), _mm_set1_ps(gz.dx)));
        const __m128 downZ = _mm_set1_ps(gz.dy);
        __m128i rowR = quad(r0, redStep), rowG = quad(g0, greenStep), rowB = quad(b0, blueStep);
        const __m128i downR = _mm_set1_epi32(redRow), downG = _mm_set1_epi32(greenRow),
                      downB = _mm_set1_epi32(blueRow);
        // Highest lane index still in the box. With i0 = 20 and i1 = 25 it is 5, so the second
        // quad, lanes 4 to 7, has its last two lanes rejected.
        const __m128i lastLane = _mm_set1_epi32(static_cast<std::int32_t>(i1 - i0));
        const __m128i flatQuad = _mm_set1_epi32(static_cast<std::int32_t>(flatColour));
        // Stands in for the depth comparison when the depth test is off, leaving coverage alone to
        // decide.
        const __m128i all = _mm_set1_epi32(-1);
        // Both conditions are needed: the box must fit in one quad, and that quad must end inside
        // the buffer row. At i0 = sampleWidth - 2, four-wide loads and stores would run on into
        // the next row, or past the buffer on the last one.
        if (i1 - i0 < 4 && i0 + 3 < rc.sampleWidth) {
            // Filled by position, so the order has to follow the fields of QuadRows: edges, depth,
            // colours, then their row steps in the same order.
            QuadRows q{rowQ0,  rowQ1,  rowQ2,  rowZ,  rowR,  rowG,  rowB,
                       downQ0, downQ1, downQ2, downZ, downR, downG, downB};
            FillQuadRows(rc, i0, i1, j0, j1, q, flat, flatColour);
            return;
        }
        const __m128i acrossQ0 = _mm_set1_epi32(static_cast<std::int32_t>(4 * stepX0));
        const __m128i acrossQ1 = _mm_set1_epi32(static_cast<std::int32_t>(4 * stepX1));
        const __m128i acrossQ2 = _mm_set1_epi32(static_cast<std::int32_t>(4 * stepX2));
        const __m128 acrossZ = _mm_set1_ps(4.0f * gz.dx);
        const __m128i acrossR = _mm_set1_epi32(4 * redStep),
                      acrossG = _mm_set1_epi32(4 * greenStep),
                      acrossB = _mm_set1_epi32(4 * blueStep);
        const __m128i four = _mm_set1_epi32(4);
        const RowBand band = currentRowBand;
        const std::int64_t last = std::min(j1, band.bottom);
        for (std::int64_t j = j0; j <= last; ++j) {
            // Rows above the band are not drawn, but their steps below still run. Depth is a
            // running float sum, so it comes out identical whichever band draws the row; jumping
            // ahead by a multiplication could round differently and make bands disagree.
            if (j >= band.top) {
                std::size_t rowStart = static_cast<std::size_t>(j) * rc.sampleWidth;
                std::uint32_t* colour = rc.colour.data() + rowStart;
                float* depth = rc.depth.data() + rowStart;
                __m128i q0 = rowQ0, q1 = rowQ1, q2 = rowQ2, rq = rowR, gq = rowG, bq = rowB;
                __m128 zq = rowZ;
                __m128i laneIndex = _mm_setr_epi32(0, 1, 2, 3);
                std::int64_t i = i0;
                // Stops early when a quad would cross the right edge of the buffer, leaving the
                // rest of the row to FillScalar.
                for (; i <= i1 && i + 3 < rc.sampleWidth; i += 4) {
                    // The arithmetic shift by 31 spreads the combined sign bit over the lane: all
                    // ones when at least one edge value is negative, zero otherwise.
                    __m128i outside = _mm_srai_epi32(_mm_or_si128(_mm_or_si128(q0, q1), q2), 31);
                    __m128i reject = _mm_or_si128(outside, _mm_cmpgt_epi32(laneIndex, lastLane));
                    __m128 stored = _mm_loadu_ps(depth + i);
                    __m128i nearer = depthTest ? _mm_castps_si128(_mm_cmplt_ps(zq, stored)) : all;
                    // Computes (not reject) and nearer; the operand order of andnot matters here.
                    __m128i pass = _mm_andnot_si128(reject, nearer);
                    __m128i c = flat ? flatQuad : PackQuad(rq, gq, bq);
                    auto* target = reinterpret_cast<__m128i*>(colour + i);
                    __m128i old = _mm_loadu_si128(target);
                    // The whole quad is stored, with the old pixels put back in the lanes that
                    // failed. Two threads must therefore not work on the same row at once, even on
                    // separate samples.
                    _mm_storeu_si128(
                        target, _mm_or_si128(_mm_and_si128(pass, c), _mm_andnot_si128(pass, old)));
                    if (depthWrite) {
                        __m128 mask = _mm_castsi128_ps(pass);
                        _mm_storeu_ps(depth + i,
                                      _mm_or_ps(_mm_and_ps(mask, zq), _mm_andnot_ps(mask, stored)));
                    }
                    q0 = _mm_add_epi32(q0, acrossQ0);
                    q1 = _mm_add_epi32(q1, acrossQ1);
                    q2 = _mm_add_epi32(q2, acrossQ2);
                    zq = _mm_add_ps(zq, acrossZ);
                    rq = _mm_add_epi32(rq, acrossR);
                    gq = _mm_add_epi32(gq, acrossG);
                    bq = _mm_add_epi32(bq, acrossB);
                    laneIndex = _mm_add_epi32(laneIndex, four);
                }
                // The tail is worked out again from the box corner rather than taken from the
                // lanes. With sampleWidth = 10, i0 = 3 and i1 = 9, one quad covers 3 to 6, the
                // next would need column 10, and samples 7 to 9 are done here with done = 4.
                if (i <= i1) {
                    std::int64_t done = i - i0, down = j - j0;
                    ScalarRow s{row0 + down * stepY0 + done * stepX0,
                                row1 + down * stepY1 + done * stepX1,
                                row2 + down * stepY2 + done * stepX2,
                                z0 + gz.dy * static_cast<float>(down) +
                                    gz.dx * static_cast<float>(done),
                                r0 + redRow * static_cast<std::int32_t>(down) +
                                    redStep * static_cast<std::int32_t>(done),
                                g0 + greenRow * static_cast<std::int32_t>(down) +
                                    greenStep * static_cast<std::int32_t>(done),
                                b0 + blueRow * static_cast<std::int32_t>(down) +
                                    blueStep * static_cast<std::int32_t>(done)};
                    FillScalar(colour, depth, i, i1, s, stepX0, stepX1, stepX2, gz.dx, redStep,
                               greenStep, blueStep, flat, flatColour, depthTest, depthWrite);
                }
            }
            rowQ0 = _mm_add_epi32(rowQ0, downQ0);
            rowQ1 = _mm_add_epi32(rowQ1, downQ1);
            rowQ2 = _mm_add_epi32(rowQ2, downQ2);
            rowZ = _mm_add_ps(rowZ, downZ);
            rowR = _mm_add_epi32(rowR, downR);
            rowG = _mm_add_epi32(rowG, downG);
            rowB = _mm_add_epi32(rowB, downB);
        }
        return;
    }
#endif
    const RowBand band = currentRowBand;
    // Here each row start is multiplied out from the box corner, so rows above the band can be
    // skipped outright. For j0 = 10, 20 rows and a band of 16..23, down runs from 6 to 13; a band
    // that misses the box gives an empty range.
    const std::int64_t firstDown = std::max<std::int64_t>(0, band.top - j0);
    const std::int64_t lastDown = std::min(rows - 1, band.bottom - j0);
    for (std::int64_t down = firstDown; down <= lastDown; ++down) {
        std::size_t rowStart = static_cast<std::size_t>(j0 + down) * rc.sampleWidth;
        auto fd = static_cast<float>(down);
        auto id = static_cast<std::int32_t>(down);
        ScalarRow s{row0 + down * stepY0, row1 + down * stepY1, row2 + down * stepY2,
                    z0 + gz.dy * fd,      r0 + redRow * id,     g0 + greenRow * id,
                    b0 + blueRow * id};
        FillScalar(rc.colour.data() + rowStart, rc.depth.data() + rowStart, i0, i1, s, stepX0,
                   stepX1, stepX2, gz.dx, redStep, greenStep, blueStep, flat, flatColour, depthTest,
                   depthWrite);
    }
}

} // namespace

// Only the position is quantised; depth and colour pass through unchanged. The coordinates must be
// finite, because the clamp in ToFixed lets NaN through and converting NaN to an integer is
// undefined.
FixedVertex Snap(const ScreenVertex& v) {
    return {static_cast<std::int32_t>(ToFixed(v.x)),
            static_cast<std::int32_t>(ToFixed(v.y)),
            v.z,
            v.r,
            v.g,
            v.b};
}

// A triangle with a single non-finite value in a corner is dropped whole. Otherwise it is queued,
// not drawn on the spot.
void FillTriangle(R3dContext& rc, const ScreenVertex& v0, const ScreenVertex& v1,
                  const ScreenVertex& v2, bool flat) {
    if (IsFinite(v0) && IsFinite(v1) && IsFinite(v2)) {
        FillSnappedTriangle(rc, Snap(v0), Snap(v1), Snap(v2), flat);
    }
}

// The same check and snapping as FillTriangle, for callers that keep the corners themselves. On
// false, out is left untouched.
bool SnapTriangle(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2,
                  FixedVertex out[3]) {
    if (!IsFinite(v0) || !IsFinite(v1) || !IsFinite(v2)) {
        return false;
    }
    out[0] = Snap(v0);
    out[1] = Snap(v1);
    out[2] = Snap(v2);
    return true;
}

// Queues the triangle by value, so the corners need not outlive the call. Without a colour buffer
// it does nothing.
void FillSnappedTriangle(R3dContext& rc, const FixedVertex& v0, const FixedVertex& v1,
                         const FixedVertex& v2, bool flat) {
    if (rc.colour.empty()) {
        return;
    }
    if (rc.bands > 1) {
        if (!rc.bandQueue->Add(v0, v1, v2, flat)) {
            // The flush ends by finishing the band queue, so this triangle goes in after all those
            // queued before it.
            FlushTriangles(rc);
            rc.bandQueue->Add(v0, v1, v2, flat); // an empty queue has room
        }
        return;
    }
    // The slot is free on entry: the count is tested right after each addition, and reaching
    // kR3dTriangleBatch flushes and resets it.
    R3dQueuedTriangle& queued = rc.queue[rc.queued];
    queued.corners[0] = v0;
    queued.corners[1] = v1;
    queued.corners[2] = v2;
    queued.flat = flat;
    if (++rc.queued == kR3dTriangleBatch) {
        FlushTriangles(rc);
    }
}

// Brings the buffers up to date, and must run before code reads them or writes to them directly,
// as DrawSegment does. The order matters: pending draws first, then the batch, then the band
// queue.
void FlushTriangles(R3dContext& rc) {
    if (rc.pending != nullptr) {
        PendingDraws* pending = rc.pending;
        // Cleared before the call, so that a flush reached from inside DrawPending finds nothing
        // pending and does not enter it again.
        rc.pending = nullptr;
        pending->DrawPending();
    }
    // Read only after the pending draws, so that triangles they may have queued are included.
    const int count = rc.queued;
    rc.queued = 0;
    if (count > 0 && !rc.colour.empty()) {
        DrawTriangleBatch(rc, rc.queue, count);
    }
    if (rc.bandQueue != nullptr) {
        rc.bandQueue->Finish();
    }
}

// Kept out of line, so that the narrow triangles of a dense mesh do not pay for the
// registers of the general loops.
__attribute__((noinline)) void FillWideTriangle(R3dContext& rc, const FixedVertex& v0,
                                                const FixedVertex& v1In, const FixedVertex& v2In,
                                                bool flat) {
    // Pointers let the winding swap below exchange whole corners, depth and colours included,
    // without copying them.
    const FixedVertex* p1 = &v1In;
    const FixedVertex* p2 = &v2In;
    std::int64_t x0 = v0.x, y0 = v0.y;
    std::int64_t x1 = p1->x, y1 = p1->y;
    std::int64_t x2 = p2->x, y2 = p2->y;
    // Twice the signed area in squared sub-sample units. Zero means the corners lie on one line:
    // nothing is covered, and inverseArea would divide by zero.
    std::int64_t area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    if (area == 0) {
        return;
    }
    // Makes the winding uniform, so that inside means positive for all three edges. Vertex 0 keeps
    // its place, because it supplies the flat colour and is the origin of the gradients.
    if (area < 0) {
        std::swap(p1, p2);
        std::swap(x1, x2);
        std::swap(y1, y2);
        area = -area;
    }
    const FixedVertex& v1 = *p1;
    const FixedVertex& v2 = *p2;

    // The centre of sample i is at i * kSub + kSub / 2, so the lower bounds round up to the next
    // centre and the upper ones down. Taking kSub as 16, minX = 20 and maxX = 60 give i0 = 27 >> 4
    // = 1 (centre 24) and i1 = 52 >> 4 = 3 (centre 56).
    std::int64_t minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2});
    std::int64_t minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
    // The samples whose centres lie within the bounding box, clamped to the buffer before
    // any access.
    std::int64_t i0 = std::max<std::int64_t>(0, FloorSample(minX - kSub / 2 + kSub - 1));
    std::int64_t i1 = std::min<std::int64_t>(rc.sampleWidth - 1, FloorSample(maxX - kSub / 2));
    std::int64_t j0 = std::max<std::int64_t>(0, FloorSample(minY - kSub / 2 + kSub - 1));
    std::int64_t j1 = std::min<std::int64_t>(rc.sampleHeight - 1, FloorSample(maxY - kSub / 2));
    // Empty when the triangle is outside the buffer or so thin that it slips between sample
    // centres.
    if (i0 > i1 || j0 > j1) {
        return;
    }

    // Edge a -> b: e(p) = (bx - ax)(py - ay) - (by - ay)(px - ax), positive inside with
    // this winding (y downward). A top edge runs exactly horizontally to the right, a
    // left edge upward; they own the samples on them, the others do not.
    struct Edge {
        // The value at the centre of column i0 in the current row, and its change per sample to
        // the right and per row down.
        std::int64_t row, stepX, stepY;
    };
    auto makeEdge = [&](std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
        std::int64_t dx = bx - ax, dy = by - ay;
        bool topLeft = (dy == 0 && dx > 0) || dy < 0;
        std::int64_t px = i0 * kSub + kSub / 2, py = j0 * kSub + kSub / 2;
        // Edge values are integers, so taking off 1 turns "greater than zero" into "not negative":
        // a sample exactly on an edge that does not own it goes from 0 to -1 and fails, while 1
        // becomes 0 and passes. Neighbours with the same winding run along a shared edge in
        // opposite directions, so just one of them owns its samples.
        std::int64_t value = dx * (py - ay) - dy * (px - ax) - (topLeft ? 0 : 1);
        return Edge{value, -dy * kSub, dx * kSub};
    };
    Edge e0 = makeEdge(x1, y1, x2, y2); // opposite vertex 0
    Edge e1 = makeEdge(x2, y2, x0, y0);
    Edge e2 = makeEdge(x0, y0, x1, y1);

    // Relative to vertex 0, so that float keeps the precision of the fixed-point values.
    constexpr float kUnit = 1.0f / kSub;
    float ex1 = static_cast<float>(x1 - x0) * kUnit, ey1 = static_cast<float>(y1 - y0) * kUnit;
    float ex2 = static_cast<float>(x2 - x0) * kUnit, ey2 = static_cast<float>(y2 - y0) * kUnit;
    // The area is in squared sub-sample units and the edges above are in samples, hence the factor
    // kSub * kSub. It is positive after the swap.
    float inverseArea = static_cast<float>(kSub * kSub) / static_cast<float>(area);
    // v1 and v2 are the corners after the swap, matching ex1 to ey2; using the parameters here
    // would mix up the attributes.
    Gradient gz = MakeGradient(v0.z, v1.z, v2.z, ex1, ey1, ex2, ey2, inverseArea);
    Gradient gr{}, gg{}, gb{};
    std::uint32_t flatColour = flat ? Pack(v0.r, v0.g, v0.b) : 0;
    if (!flat) {
        gr = MakeGradient(v0.r, v1.r, v2.r, ex1, ey1, ex2, ey2, inverseArea);
        gg = MakeGradient(v0.g, v1.g, v2.g, ex1, ey1, ex2, ey2, inverseArea);
        gb = MakeGradient(v0.b, v1.b, v2.b, ex1, ey1, ex2, ey2, inverseArea);
    }
    // Offset from vertex 0 to the centre of column i0, in samples. It can be negative, as vertex 0
    // need not be the leftmost corner.
    float startX = static_cast<float>(i0 * kSub + kSub / 2 - x0) * kUnit;
    if (i1 - i0 < kSmallWidth) {
        FillSmall(rc, i0, i1, j0, j1, e0.row, e0.stepX, e0.stepY, e1.row, e1.stepX, e1.stepY,
                  e2.row, e2.stepX, e2.stepY, startX,
                  static_cast<float>(j0 * kSub + kSub / 2 - y0) * kUnit, gz, flat, flatColour, gr,
                  gg, gb, maxX - minX < kCompactSide && maxY - minY < kCompactSide);
        return;
    }
    auto fixedStep = [](float d) {
        return static_cast<std::int32_t>(std::clamp(d, -255.0f, 255.0f) * 65536.0f);
    };
    const std::int32_t redStep = fixedStep(gr.dx), greenStep = fixedStep(gg.dx),
                       blueStep = fixedStep(gb.dx);
    bool depthTest = (rc.flags & R3dStateDepthTest) != 0;
    bool depthWrite = (rc.flags & R3dStateDepthWrite) != 0;
    // Edge values step exactly in integers, so the band's first row starts where the
    // rows above it would have left it; depth and colours are taken afresh on each row.
    const RowBand band = currentRowBand;
    // The range is empty when the band misses the box, and the loop then does not run.
    const std::int64_t first = std::max(j0, band.top), last = std::min(j1, band.bottom);
    e0.row += (first - j0) * e0.stepY;
    e1.row += (first - j0) * e1.stepY;
    e2.row += (first - j0) * e2.stepY;
    for (std::int64_t j = first; j <= last; ++j) {
        std::int64_t w0 = e0.row, w1 = e1.row, w2 = e2.row;
        // The row values move on before the drawing, because the continue statements below would
        // skip steps placed at the end of the loop.
        e0.row += e0.stepY;
        e1.row += e1.stepY;
        e2.row += e2.stepY;
        float offsetY = static_cast<float>(j * kSub + kSub / 2 - y0) * kUnit;
        // Skip to the first covered sample of the row, then stop after the last.
        std::int64_t i = i0;
        // A triangle is convex, so the covered samples of a row form one unbroken run; that is why
        // the drawing loops can stop at the first sample outside. A row may also contain none.
        while (i <= i1 && (w0 | w1 | w2) < 0) {
            w0 += e0.stepX;
            w1 += e1.stepX;
            w2 += e2.stepX;
            ++i;
        }
        if (i > i1) {
            continue;
        }
        float offsetX = startX + static_cast<float>(i - i0);
        float z = gz.base + gz.dx * offsetX + gz.dy * offsetY;
        std::size_t rowStart = static_cast<std::size_t>(j) * rc.sampleWidth;
        std::uint32_t* colour = rc.colour.data() + rowStart;
        float* depth = rc.depth.data() + rowStart;
        if (flat) {
            for (; i <= i1 && (w0 | w1 | w2) >= 0; ++i) {
                // Strictly nearer: at equal depth the sample already stored stays.
                if (!depthTest || z < depth[i]) {
                    colour[i] = flatColour;
                    if (depthWrite) {
                        depth[i] = z;
                    }
                }
                w0 += e0.stepX;
                w1 += e1.stepX;
                w2 += e2.stepX;
                z += gz.dx;
            }
            continue;
        }
        // Colours in 16.16 fixed point; Pack-equivalent rounding through the 0.5 offset.
        auto fixedAt = [&](const Gradient& gradient) {
            float v = gradient.base + gradient.dx * offsetX + gradient.dy * offsetY;
            // Clamping to 0..255 is fine here, unlike in FixedColour, because this is evaluated at
            // a covered sample, where the plane leaves that range only through rounding if the
            // corner colours are within it.
            return static_cast<std::int32_t>(std::clamp(v, 0.0f, 255.0f) * 65536.0f + 32768.0f);
        };
        std::int32_t r = fixedAt(gr), g = fixedAt(gg), b = fixedAt(gb);
        for (; i <= i1 && (w0 | w1 | w2) >= 0; ++i) {
            if (!depthTest || z < depth[i]) {
                // Clamped at each pixel, since the steps were truncated and limited to 255 and may
                // drift past the ends of the range along a row.
                std::int32_t cr = std::clamp(r >> 16, 0, 255), cg = std::clamp(g >> 16, 0, 255),
                             cb = std::clamp(b >> 16, 0, 255);
                colour[i] = kBlack | static_cast<std::uint32_t>(cr) << 16 |
                            static_cast<std::uint32_t>(cg) << 8 | static_cast<std::uint32_t>(cb);
                if (depthWrite) {
                    depth[i] = z;
                }
            }
            w0 += e0.stepX;
            w1 += e1.stepX;
            w2 += e2.stepX;
            z += gz.dx;
            r += redStep;
            g += greenStep;
            b += blueStep;
        }
    }
}

namespace {

// Liang-Barsky against the rectangle [lo, hi] in both axes; false when nothing is left.
bool ClipToRectangle(float& ax, float& ay, float& bx, float& by, float& t0, float& t1, float loX,
                     float loY, float hiX, float hiY) {
    // The point at parameter t is inside side k when t * p[k] <= q[k]. With ax = -10, bx = 30 and
    // a rectangle from 0 to 20 in x, the left side gives t = -10 / -40 = 0.25 and the right side
    // 30 / 40 = 0.75. The end points are not moved; the result is t0 and t1, which are to be used
    // only on true.
    float dx = bx - ax, dy = by - ay;
    float p[4] = {-dx, dx, -dy, dy};
    float q[4] = {ax - loX, hiX - ax, ay - loY, hiY - ay};
    t0 = 0.0f;
    t1 = 1.0f;
    for (int k = 0; k < 4; ++k) {
        // The segment is parallel to this side, so it lies wholly within it or wholly beyond it. A
        // segment of zero length takes this branch for all four sides and keeps 0..1.
        if (p[k] == 0.0f) {
            if (q[k] < 0.0f) {
                return false;
            }
            continue;
        }
        float t = q[k] / p[k];
        // A negative p means the segment enters across this side and can only raise t0; a positive
        // one means it leaves and can only lower t1.
        if (p[k] < 0.0f) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    return t0 <= t1;
}

} // namespace

void DrawSegment(R3dContext& rc, const ScreenVertex& a, const ScreenVertex& b) {
    // Lines go straight to the buffers, so triangles queued earlier must be drawn first or they
    // would come out on top or miss their depth test against the line. This happens even when the
    // line itself is then dropped.
    FlushTriangles(rc);
    if (rc.colour.empty() || !IsFinite(a) || !IsFinite(b)) {
        return;
    }
    int width = rc.grid * rc.lineWidth;
    float ax = std::clamp(a.x, -kCoordinateLimit, kCoordinateLimit);
    float ay = std::clamp(a.y, -kCoordinateLimit, kCoordinateLimit);
    float bx = std::clamp(b.x, -kCoordinateLimit, kCoordinateLimit);
    float by = std::clamp(b.y, -kCoordinateLimit, kCoordinateLimit);
    float t0, t1;
    // The rectangle grows by the brush width, since a line running just outside the buffer can
    // still reach into it with part of its brush.
    float margin = static_cast<float>(width);
    if (!ClipToRectangle(ax, ay, bx, by, t0, t1, -margin, -margin,
                         static_cast<float>(rc.sampleWidth) + margin,
                         static_cast<float>(rc.sampleHeight) + margin)) {
        return;
    }
    auto lerp = [](float u, float v, float t) { return u + (v - u) * t; };
    float sx = lerp(ax, bx, t0), sy = lerp(ay, by, t0), ex = lerp(ax, bx, t1),
          ey = lerp(ay, by, t1);
    float sz = lerp(a.z, b.z, t0), ez = lerp(a.z, b.z, t1);
    float sr = lerp(a.r, b.r, t0), er = lerp(a.r, b.r, t1);
    float sg = lerp(a.g, b.g, t0), eg = lerp(a.g, b.g, t1);
    float sb = lerp(a.b, b.b, t0), eb = lerp(a.b, b.b, t1);
    // One brush per sample row (or column, for a line wider than tall) between the ends,
    // placed where the line crosses the row's centre: stepping along the line instead
    // lands on whole numbers, where rounding puts two steps in one row and none in the
    // next, and the line shows gaps.
    bool xMajor = std::fabs(ex - sx) >= std::fabs(ey - sy);
    // Puts the ends in ascending order along the major axis, as the loop only counts up. Depth and
    // colour must be swapped with the positions.
    if ((xMajor ? ex < sx : ey < sy)) {
        std::swap(sx, ex), std::swap(sy, ey), std::swap(sz, ez);
        std::swap(sr, er), std::swap(sg, eg), std::swap(sb, eb);
    }
    const float from = xMajor ? sx : sy, to = xMajor ? ex : ey;
    const float length = to - from;
    const int limit = (xMajor ? rc.sampleWidth : rc.sampleHeight) - 1;
    // The margin lets the clipped ends lie outside the buffer, so the range is clamped again: for
    // 100 columns, ends at -3.2 and 40.7 give 0 to 40.
    const int first = std::max(0, static_cast<int>(std::floor(from)));
    const int last = std::min(limit, static_cast<int>(std::floor(to)));
    bool depthTest = (rc.flags & R3dStateDepthTest) != 0;
    bool depthWrite = (rc.flags & R3dStateDepthWrite) != 0;
    for (int m = first; m <= last; ++m) {
        // The centre of the first or last step may lie beyond the end of the line: from = 2.8
        // starts at m = 2 with centre 2.5, and t is clamped to 0 rather than extrapolating. A line
        // of zero length draws one brush at its start.
        float t = length > 0.0f
                      ? std::clamp((static_cast<float>(m) + 0.5f - from) / length, 0.0f, 1.0f)
                      : 0.0f;
        float x = lerp(sx, ex, t), y = lerp(sy, ey, t), z = lerp(sz, ez, t);
        std::uint32_t colour = Pack(lerp(sr, er, t), lerp(sg, eg, t), lerp(sb, eb, t));
        // The brush runs across the minor axis, centred on the line.
        int baseX = xMajor ? m : static_cast<int>(std::floor(x - 0.5f * (width - 1)));
        // Width 3 at y = 10.5 gives floor(9.5) = 9 and covers rows 9 to 11; width 1 gives row 10
        // alone.
        int baseY = xMajor ? static_cast<int>(std::floor(y - 0.5f * (width - 1))) : m;
        for (int k = 0; k < width; ++k) {
            int px = xMajor ? baseX : baseX + k;
            int py = xMajor ? baseY + k : baseY;
            // Tested per sample, because the brush can hang over the buffer's edge while its
            // centre line is inside, or the reverse.
            if (px < 0 || py < 0 || px >= rc.sampleWidth || py >= rc.sampleHeight) {
                continue;
            }
            std::size_t index = static_cast<std::size_t>(py) * rc.sampleWidth + px;
            // The same strict comparison as for triangles, so a line at exactly the depth of a
            // surface is hidden by it.
            if (depthTest && !(z < rc.depth[index])) {
                continue;
            }
            rc.colour[index] = colour;
            if (depthWrite) {
                rc.depth[index] = z;
            }
        }
    }
}

} // namespace r3d
