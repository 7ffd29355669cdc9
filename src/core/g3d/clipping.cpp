/*
 * Cuts polygons and segments by the sign of each vertex's distance to a plane; that distance is
 * linear along an edge, so a crossing sits at da / (da - db). ClipPolygon feeds the output of one
 * plane's pass into the next, while ClipSegment narrows a single parameter interval over the
 * planes and interpolates only at the end.
 */
#include "clipping.h"

namespace g3d {

namespace {

constexpr int kPlaneCount = 6;

// Signed distance to plane i, positive inside.
float PlaneDistance(const ClipVertex& v, int plane) {
    switch (plane) {
    case 0:
        return v.w + v.x;
    case 1:
        return v.w - v.x;
    case 2:
        return v.w + v.y;
    case 3:
        return v.w - v.y;
    case 4:
        return v.z;
    default:
        return v.w - v.z;
    }
}

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
            a.w + (b.w - a.w) * t, a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t,
            a.b + (b.b - a.b) * t};
}

} // namespace

int ClipPolygon(ClipVertex* polygon, int count) {
    ClipVertex buffer[kMaxClippedVertices];
    for (int plane = 0; plane < kPlaneCount && count > 0; ++plane) {
        int outCount = 0;
        for (int i = 0; i < count; ++i) {
            const ClipVertex& a = polygon[i];
            // The modulo pairs the last vertex with the first, closing the outline.
            const ClipVertex& b = polygon[(i + 1) % count];
            float da = PlaneDistance(a, plane);
            float db = PlaneDistance(b, plane);
            bool aIn = da >= 0.0f;
            bool bIn = db >= 0.0f;
            if (aIn && outCount < kMaxClippedVertices) {
                buffer[outCount++] = a;
            }
            if (aIn != bIn && outCount < kMaxClippedVertices) {
                // Always from the inside vertex to the outside one, so that the two
                // triangles sharing an edge get the very same new vertex on it.
                buffer[outCount++] = aIn ? Lerp(a, b, da / (da - db)) : Lerp(b, a, db / (db - da));
            }
        }
        for (int i = 0; i < outCount; ++i) {
            polygon[i] = buffer[i];
        }
        count = outCount;
    }
    // Fewer than three vertices enclose no area, so they count as nothing left.
    return count >= 3 ? count : 0;
}

bool ClipSegment(ClipVertex& a, ClipVertex& b) {
    float t0 = 0.0f;
    float t1 = 1.0f;
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        float da = PlaneDistance(a, plane);
        float db = PlaneDistance(b, plane);
        // Negated tests make NaN count as outside.
        if (!(da >= 0.0f) && !(db >= 0.0f)) {
            return false;
        }
        // The segment enters here, so the largest t wins: da = -1, db = 3 gives t = 0.25.
        if (da < 0.0f) {
            float t = da / (da - db);
            if (t > t0) {
                t0 = t;
            }
        } else if (db < 0.0f) {
            float t = da / (da - db);
            if (t < t1) {
                t1 = t;
            }
        }
    }
    if (!(t0 <= t1)) {
        return false;
    }
    // Both ends are computed before a is overwritten, since each needs the original pair.
    ClipVertex start = Lerp(a, b, t0);
    ClipVertex end = Lerp(a, b, t1);
    a = start;
    b = end;
    return true;
}

} // namespace g3d
