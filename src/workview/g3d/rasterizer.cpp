/*
 * Turns triangles and line segments into samples of a context's colour and depth buffers.
 * FillTriangle snaps the corners to a fixed-point grid, gives them one winding and steps three
 * integer edge functions over the bounding box, while float gradients supply depth and colour.
 * Narrow boxes go to FillSmall, which visits every sample; wider ones are drawn as one covered
 * span per row. DrawSegment clips its line to the buffer plus a margin and moves a brush along it.
 * Both obey the context's depth test and depth write flags, and draw nothing when the colour
 * buffer is empty or a vertex is not finite.
 */
#include "rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace r3d {

namespace {

constexpr int kSubBits = 4; // sub-sample precision of vertex positions
constexpr int kSub = 1 << kSubBits;
// Far beyond any buffer, small enough that edge products stay well inside 64 bits.
constexpr float kCoordinateLimit = 1 << 22;

// Rounds to the nearest sub-sample unit; callers pass finite values.
std::int64_t ToFixed(float v) {
    float scaled = std::clamp(v, -kCoordinateLimit, kCoordinateLimit) * kSub + 0.5f;
    auto t = static_cast<std::int64_t>(scaled);
    // The cast truncates towards zero, so a negative value that went up is lowered by one. For
    // -1.3: scaled is -20.8 + 0.5 = -20.3, truncated to -20, corrected to -21.
    return static_cast<float>(t) > scaled ? t - 1 : t;
}

inline int ToByte(float v) {
    int i = static_cast<int>(v + 0.5f);
    return i < 0 ? 0 : (i > 255 ? 255 : i);
}

inline std::uint32_t Pack(float r, float g, float b) {
    return kBlack | static_cast<std::uint32_t>(ToByte(r)) << 16 |
           static_cast<std::uint32_t>(ToByte(g)) << 8 | static_cast<std::uint32_t>(ToByte(b));
}

// Division rounded down, where C++ rounds towards zero. With maxX = 1 the last column is
// FloorDiv(-7, 16) = -1, an empty range; plain division would give 0 and keep column 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Plane of one attribute over the triangle: value = base + dx * (x - x0) + dy * (y - y0).
struct Gradient {
    float base, dx, dy;
};

// Solves for the plane through three corner values, with ex and ey the edges from vertex 0 and
// inverseArea one over their cross product. Edges (4, 0) and (0, 4) with values 0, 8, 4 give dx =
// (8 * 4 - 4 * 0) / 16 = 2 and dy = (4 * 4 - 8 * 0) / 16 = 1.
Gradient MakeGradient(float a0, float a1, float a2, float ex1, float ey1, float ex2, float ey2,
                      float inverseArea) {
    float d1 = a1 - a0;
    float d2 = a2 - a0;
    return {a0, (d1 * ey2 - d2 * ey1) * inverseArea, (d2 * ex1 - d1 * ex2) * inverseArea};
}

// One comparison instead of six branches: 0 x inf and NaN give NaN.
inline bool IsFinite(const ScreenVertex& v) {
    return v.x * 0.0f + v.y * 0.0f + v.z * 0.0f + v.r * 0.0f + v.g * 0.0f + v.b * 0.0f == 0.0f;
}

// Narrow triangles (most of a dense mesh): every sample of the bounding box row is
// visited and written through selects, which costs less than the mispredicted branches
// of finding each row's span.
constexpr std::int64_t kSmallWidth = 8;

// 16.16 fixed point, with half a unit added so that the later shift by 16 rounds. The range is
// wider than 0..255 because a row in FillSmall may start outside the triangle, where the plane
// leaves the colour range; clamping tightly there would shift the colours of the covered samples.
// Eight steps of at most 255 on top still fit in 32 bits.
inline std::int32_t FixedColour(float v) {
    return static_cast<std::int32_t>(std::clamp(v, -4096.0f, 4351.0f) * 65536.0f + 32768.0f);
}

// Thin triangles can have very steep slopes; the limit keeps the conversion within 32 bits.
inline std::int32_t FixedStep(float d) {
    return static_cast<std::int32_t>(std::clamp(d, -255.0f, 255.0f) * 65536.0f);
}

inline std::uint32_t PackFixed(std::int32_t r, std::int32_t g, std::int32_t b) {
    return kBlack | static_cast<std::uint32_t>(std::clamp(r >> 16, 0, 255)) << 16 |
           static_cast<std::uint32_t>(std::clamp(g >> 16, 0, 255)) << 8 |
           static_cast<std::uint32_t>(std::clamp(b >> 16, 0, 255));
}

// row0, row1 and row2 are the edge values at sample (i0, j0), the steps their change per column
// and per row, and startX and startY that sample's offset from vertex 0. The caller must already
// have clamped the box to the buffer, since nothing is checked here.
void FillSmall(R3dContext& rc, std::int64_t i0, std::int64_t i1, std::int64_t j0, std::int64_t j1,
               std::int64_t row0, std::int64_t stepX0, std::int64_t stepY0, std::int64_t row1,
               std::int64_t stepX1, std::int64_t stepY1, std::int64_t row2, std::int64_t stepX2,
               std::int64_t stepY2, float startX, float startY, const Gradient& gz, bool flat,
               std::uint32_t flatColour, const Gradient& gr, const Gradient& gg,
               const Gradient& gb) {
    const bool depthTest = (rc.flags & R3dStateDepthTest) != 0;
    const bool depthWrite = (rc.flags & R3dStateDepthWrite) != 0;
    const std::int32_t redStep = FixedStep(gr.dx), greenStep = FixedStep(gg.dx),
                       blueStep = FixedStep(gb.dx);
    float offsetY = startY;
    for (std::int64_t j = j0; j <= j1; ++j, offsetY += 1.0f) {
        std::int64_t w0 = row0, w1 = row1, w2 = row2;
        row0 += stepY0;
        row1 += stepY1;
        row2 += stepY2;
        std::size_t rowStart = static_cast<std::size_t>(j) * rc.sampleWidth;
        std::uint32_t* colour = rc.colour.data() + rowStart;
        float* depth = rc.depth.data() + rowStart;
        float z = gz.base + gz.dx * startX + gz.dy * offsetY;
        std::int32_t r = 0, g = 0, b = 0;
        if (!flat) {
            r = FixedColour(gr.base + gr.dx * startX + gr.dy * offsetY);
            g = FixedColour(gg.base + gg.dx * startX + gg.dy * offsetY);
            b = FixedColour(gb.base + gb.dx * startX + gb.dy * offsetY);
        }
        for (std::int64_t i = i0; i <= i1; ++i) {
            float stored = depth[i];
            // Or-ing the values leaves the sign bit set if one of them is negative, so one
            // comparison tests all three edges. The single & and | evaluate both sides and so need
            // no branch.
            bool pass = ((w0 | w1 | w2) >= 0) & (!depthTest | (z < stored));
            std::uint32_t c = flat ? flatColour : PackFixed(r, g, b);
            colour[i] = pass ? c : colour[i];
            if (depthWrite) {
                depth[i] = pass ? z : stored;
            }
            w0 += stepX0;
            w1 += stepX1;
            w2 += stepX2;
            z += gz.dx;
            r += redStep;
            g += greenStep;
            b += blueStep;
        }
    }
}

} // namespace

void FillTriangle(R3dContext& rc, const ScreenVertex& v0, const ScreenVertex& v1In,
                  const ScreenVertex& v2In, bool flat) {
    // Must come before ToFixed: converting NaN to an integer is undefined.
    if (rc.colour.empty() || !IsFinite(v0) || !IsFinite(v1In) || !IsFinite(v2In)) {
        return;
    }
    const ScreenVertex* p1 = &v1In;
    const ScreenVertex* p2 = &v2In;
    std::int64_t x0 = ToFixed(v0.x), y0 = ToFixed(v0.y);
    std::int64_t x1 = ToFixed(p1->x), y1 = ToFixed(p1->y);
    std::int64_t x2 = ToFixed(p2->x), y2 = ToFixed(p2->y);
    // Twice the signed area, in squared sub-samples. Coordinates stay within 2^26 units, so each
    // difference is within 2^27 and each product within 2^54.
    std::int64_t area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    // Corners that snap onto one line cover nothing, and a zero area would spoil the division for
    // inverseArea.
    if (area == 0) {
        return;
    }
    // The other winding is filled too. Swapping vertices 1 and 2 makes the area positive, as the
    // edge functions need; vertex 0 stays first, so the flat colour does not change.
    if (area < 0) {
        std::swap(p1, p2);
        std::swap(x1, x2);
        std::swap(y1, y2);
        area = -area;
    }
    const ScreenVertex& v1 = *p1;
    const ScreenVertex& v2 = *p2;

    std::int64_t minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2});
    std::int64_t minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
    // The samples whose centres lie within the bounding box, clamped to the buffer before
    // any access.
    std::int64_t i0 = std::max<std::int64_t>(0, FloorDiv(minX - kSub / 2 + kSub - 1, kSub));
    // Sample i has its centre at i * 16 + 8 sub-samples, so the first column is rounded up and the
    // last rounded down. For x from 10 to 40, i0 is 17 / 16 = 1 (centre 24) and i1 is 32 / 16 = 2
    // (centre 40).
    std::int64_t i1 = std::min<std::int64_t>(rc.sampleWidth - 1, FloorDiv(maxX - kSub / 2, kSub));
    std::int64_t j0 = std::max<std::int64_t>(0, FloorDiv(minY - kSub / 2 + kSub - 1, kSub));
    std::int64_t j1 = std::min<std::int64_t>(rc.sampleHeight - 1, FloorDiv(maxY - kSub / 2, kSub));
    if (i0 > i1 || j0 > j1) {
        return;
    }

    // Edge a -> b: e(p) = (bx - ax)(py - ay) - (by - ay)(px - ax), positive inside with
    // this winding (y downward). A top edge runs exactly horizontally to the right, a
    // left edge upward; they own the samples on them, the others do not.
    struct Edge {
        std::int64_t row, stepX, stepY;
    };
    auto makeEdge = [&](std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
        std::int64_t dx = bx - ax, dy = by - ay;
        bool topLeft = (dy == 0 && dx > 0) || dy < 0;
        std::int64_t px = i0 * kSub + kSub / 2, py = j0 * kSub + kSub / 2;
        // Taking 1 off turns a sample exactly on an edge that does not own it from 0 to -1, so it
        // counts as outside; the values are integers, so no other sample changes sides. Triangles
        // on either side of a shared edge run along it in opposite directions, so just one of them
        // owns its samples.
        std::int64_t value = dx * (py - ay) - dy * (px - ax) - (topLeft ? 0 : 1);
        // A column moves px, and a row py, by kSub units, so the value can be stepped by exact
        // integer additions.
        return Edge{value, -dy * kSub, dx * kSub};
    };
    Edge e0 = makeEdge(x1, y1, x2, y2); // opposite vertex 0
    Edge e1 = makeEdge(x2, y2, x0, y0);
    Edge e2 = makeEdge(x0, y0, x1, y1);

    // Relative to vertex 0, so that float keeps the precision of the fixed-point values.
    constexpr float kUnit = 1.0f / kSub;
    float ex1 = static_cast<float>(x1 - x0) * kUnit, ey1 = static_cast<float>(y1 - y0) * kUnit;
    float ex2 = static_cast<float>(x2 - x0) * kUnit, ey2 = static_cast<float>(y2 - y0) * kUnit;
    // area is in squared sub-samples while the edges above are in samples, hence the kSub * kSub.
    // Legs of 4 samples are 64 units, so area is 4096 and the result 256 / 4096 = 1 / 16.
    float inverseArea = static_cast<float>(kSub * kSub) / static_cast<float>(area);
    Gradient gz = MakeGradient(v0.z, v1.z, v2.z, ex1, ey1, ex2, ey2, inverseArea);
    Gradient gr{}, gg{}, gb{};
    std::uint32_t flatColour = Pack(v0.r, v0.g, v0.b);
    if (!flat) {
        gr = MakeGradient(v0.r, v1.r, v2.r, ex1, ey1, ex2, ey2, inverseArea);
        gg = MakeGradient(v0.g, v1.g, v2.g, ex1, ey1, ex2, ey2, inverseArea);
        gb = MakeGradient(v0.b, v1.b, v2.b, ex1, ey1, ex2, ey2, inverseArea);
    }
    auto fixedStep = [](float d) {
        return static_cast<std::int32_t>(std::clamp(d, -255.0f, 255.0f) * 65536.0f);
    };
    const std::int32_t redStep = fixedStep(gr.dx), greenStep = fixedStep(gg.dx),
                       blueStep = fixedStep(gb.dx);
    bool depthTest = (rc.flags & R3dStateDepthTest) != 0;
    bool depthWrite = (rc.flags & R3dStateDepthWrite) != 0;

    float startX = static_cast<float>(i0 * kSub + kSub / 2 - x0) * kUnit;
    // The box is i1 - i0 + 1 samples wide, so this takes widths of one to eight.
    if (i1 - i0 < kSmallWidth) {
        FillSmall(rc, i0, i1, j0, j1, e0.row, e0.stepX, e0.stepY, e1.row, e1.stepX, e1.stepY,
                  e2.row, e2.stepX, e2.stepY, startX,
                  static_cast<float>(j0 * kSub + kSub / 2 - y0) * kUnit, gz, flat, flatColour, gr,
                  gg, gb);
        return;
    }
    for (std::int64_t j = j0; j <= j1; ++j) {
        std::int64_t w0 = e0.row, w1 = e1.row, w2 = e2.row;
        // Advanced before the row is walked, because the continue statements below would skip a
        // step placed at the end.
        e0.row += e0.stepY;
        e1.row += e1.stepY;
        e2.row += e2.stepY;
        float offsetY = static_cast<float>(j * kSub + kSub / 2 - y0) * kUnit;
        // Skip to the first covered sample of the row, then stop after the last.
        std::int64_t i = i0;
        // A triangle is convex, so the covered samples of a row form one unbroken run, and the
        // loops below can stop at the first uncovered sample after it.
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
        // Depth is worked out afresh for each row, so rounding errors from adding gz.dx do not
        // build up from row to row.
        float z = gz.base + gz.dx * offsetX + gz.dy * offsetY;
        std::size_t rowStart = static_cast<std::size_t>(j) * rc.sampleWidth;
        std::uint32_t* colour = rc.colour.data() + rowStart;
        float* depth = rc.depth.data() + rowStart;
        if (flat) {
            for (; i <= i1 && (w0 | w1 | w2) >= 0; ++i) {
                // Strictly less: at equal depth the sample already there stays.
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
            // Unlike in FillSmall, the row starts at a covered sample, where the blend lies
            // between the corner colours apart from rounding, so the limits can be 0 and 255.
            return static_cast<std::int32_t>(std::clamp(v, 0.0f, 255.0f) * 65536.0f + 32768.0f);
        };
        std::int32_t r = fixedAt(gr), g = fixedAt(gg), b = fixedAt(gb);
        for (; i <= i1 && (w0 | w1 | w2) >= 0; ++i) {
            if (!depthTest || z < depth[i]) {
                // Repeated steps can drift slightly past the ends of the range; unclamped, such a
                // value would spill into the neighbouring channels.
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
    // Points on the segment are a + t * (b - a). The ends are left as they are; the caller applies
    // t0 and t1. For x from -5 to 15 against 0..10, the left side gives t0 = -5 / -20 = 0.25 and
    // the right side t1 = 15 / 20 = 0.75.
    float dx = bx - ax, dy = by - ay;
    float p[4] = {-dx, dx, -dy, dy};
    float q[4] = {ax - loX, hiX - ax, ay - loY, hiY - ay};
    t0 = 0.0f;
    t1 = 1.0f;
    for (int k = 0; k < 4; ++k) {
        // Parallel to this side, so there is no crossing to divide for: the segment lies wholly on
        // one side of it.
        if (p[k] == 0.0f) {
            if (q[k] < 0.0f) {
                return false;
            }
            continue;
        }
        float t = q[k] / p[k];
        // With p negative the line enters across this side, which can only raise the start;
        // otherwise it leaves, which can only lower the end.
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
    if (rc.colour.empty() || !IsFinite(a) || !IsFinite(b)) {
        return;
    }
    int width = rc.grid;
    float ax = std::clamp(a.x, -kCoordinateLimit, kCoordinateLimit);
    float ay = std::clamp(a.y, -kCoordinateLimit, kCoordinateLimit);
    float bx = std::clamp(b.x, -kCoordinateLimit, kCoordinateLimit);
    float by = std::clamp(b.y, -kCoordinateLimit, kCoordinateLimit);
    float t0, t1;
    // One brush width around the buffer keeps lines whose centre runs just outside but whose brush
    // reaches in. Clipping also bounds the number of steps below, however far away the ends are.
    float margin = static_cast<float>(width);
    if (!ClipToRectangle(ax, ay, bx, by, t0, t1, -margin, -margin,
                         static_cast<float>(rc.sampleWidth) + margin,
                         static_cast<float>(rc.sampleHeight) + margin)) {
        return;
    }
    auto lerp = [](float u, float v, float t) { return u + (v - u) * t; };
    float sx = lerp(ax, bx, t0), sy = lerp(ay, by, t0), ex = lerp(ax, bx, t1),
          ey = lerp(ay, by, t1);
    // Depth and colour are cut at the same t0 and t1 as the position, so clipping does not shift
    // them along the line.
    float sz = lerp(a.z, b.z, t0), ez = lerp(a.z, b.z, t1);
    float sr = lerp(a.r, b.r, t0), er = lerp(a.r, b.r, t1);
    float sg = lerp(a.g, b.g, t0), eg = lerp(a.g, b.g, t1);
    float sb = lerp(a.b, b.b, t0), eb = lerp(a.b, b.b, t1);
    float dx = ex - sx, dy = ey - sy;
    bool xMajor = std::fabs(dx) >= std::fabs(dy);
    // Rounded up so that steps are at most one sample apart along the longer axis and leave no
    // gaps. A length of 3.5 gives 4 steps and so 5 brush positions.
    int steps = static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
    bool depthTest = (rc.flags & R3dStateDepthTest) != 0;
    bool depthWrite = (rc.flags & R3dStateDepthWrite) != 0;
    // A segment of no length has 0 steps; the loop still runs once, at t = 0, and draws one brush
    // position.
    float inverse = steps > 0 ? 1.0f / static_cast<float>(steps) : 0.0f;
    for (int s = 0; s <= steps; ++s) {
        float t = static_cast<float>(s) * inverse;
        float x = lerp(sx, ex, t), y = lerp(sy, ey, t), z = lerp(sz, ez, t);
        std::uint32_t colour = Pack(lerp(sr, er, t), lerp(sg, eg, t), lerp(sb, eb, t));
        // The brush runs across the minor axis, centred on the line.
        int baseX = static_cast<int>(std::floor(x - (xMajor ? 0.0f : 0.5f * (width - 1))));
        // With a width of 3 the brush starts 1 sample back: a centre of 10.4 gives floor(9.4) = 9,
        // covering 9 to 11.
        int baseY = static_cast<int>(std::floor(y - (xMajor ? 0.5f * (width - 1) : 0.0f)));
        for (int k = 0; k < width; ++k) {
            int px = xMajor ? baseX : baseX + k;
            int py = xMajor ? baseY + k : baseY;
            // Clipping leaves positions in the margin, so each brush sample is checked before the
            // buffers are indexed.
            if (px < 0 || py < 0 || px >= rc.sampleWidth || py >= rc.sampleHeight) {
                continue;
            }
            std::size_t index = static_cast<std::size_t>(py) * rc.sampleWidth + px;
            // The same strict test as for triangles: a line at exactly the depth of a surface
            // already drawn does not show.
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
