#pragma once
// Clipping in homogeneous clip space against the view volume
// -w <= x <= w, -w <= y <= w, 0 <= z <= w (z = 0 is the near plane, z = w the far one).

namespace g3d {

struct ClipVertex {
    float x, y, z, w;
    float r, g, b;
};

// Bit i set: the vertex lies outside plane i (written so that NaN counts as outside).
inline unsigned Outcode(const ClipVertex& v) {
    return (!(v.w + v.x >= 0.0f) ? 1u : 0u) | (!(v.w - v.x >= 0.0f) ? 2u : 0u) |
           (!(v.w + v.y >= 0.0f) ? 4u : 0u) | (!(v.w - v.y >= 0.0f) ? 8u : 0u) |
           (!(v.z >= 0.0f) ? 16u : 0u) | (!(v.w - v.z >= 0.0f) ? 32u : 0u);
}

constexpr int kMaxClippedVertices = 9; // a triangle gains at most one vertex per plane

// Clips the convex polygon in place; returns the new vertex count (0 when nothing is
// left). polygon must hold kMaxClippedVertices entries.
int ClipPolygon(ClipVertex* polygon, int count);

// Clips the segment in place; false when nothing is left.
bool ClipSegment(ClipVertex& a, ClipVertex& b);

} // namespace g3d
