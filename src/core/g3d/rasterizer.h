#pragma once
// Scan conversion into a rendering context's back buffers.
//
// Coordinates are in samples of the back buffer, y downward; sample (i, j) is covered
// when its centre (i + 0.5, j + 0.5) is. Depth runs 0 (near) to 1 (far) and is affine
// in window space, so interpolating it linearly there is exact for a perspective view.

#include "render_context.h"

#include <cstdint>

namespace r3d {

struct ScreenVertex {
    float x, y, z;
    float r, g, b; // 0..255
};

// The vertex on the rasterizer's grid; its numbers must be finite.
FixedVertex Snap(const ScreenVertex& v);

// Fills the triangle under the top-left rule, so triangles sharing an edge cover each
// sample once. flat: every sample gets the colour of vertex 0; otherwise the colours
// are blended. A vertex with a non-finite number drops the triangle; coordinates beyond
// the buffer are fine.
void FillTriangle(R3dContext& rc, const ScreenVertex& v0, const ScreenVertex& v1,
                  const ScreenVertex& v2, bool flat);
// FillTriangle for vertices already snapped, so that a mesh snaps each shared corner once.
// Triangles are queued and drawn in order a batch at a time; see FlushTriangles.
void FillSnappedTriangle(R3dContext& rc, const FixedVertex& v0, const FixedVertex& v1,
                         const FixedVertex& v2, bool flat);
// Twice the signed area of the snapped triangle: positive when its corners run clockwise
// as the screen shows them (y downward), zero for a triangle that covers nothing.
inline std::int64_t SnappedArea(const FixedVertex& v0, const FixedVertex& v1,
                                const FixedVertex& v2) {
    return (std::int64_t{v1.x} - v0.x) * (std::int64_t{v2.y} - v0.y) -
           (std::int64_t{v1.y} - v0.y) * (std::int64_t{v2.x} - v0.x);
}

// The three vertices snapped, as FillTriangle snaps them; false when a number is not
// finite (FillTriangle then draws nothing).
bool SnapTriangle(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2,
                  FixedVertex out[3]);

// Draws the queued triangles. Whatever reads or clears the back buffers, draws into
// them otherwise, reallocates them or changes a state flag calls this first.
void FlushTriangles(R3dContext& rc);

// Draws the segment grid samples wide (one pixel after the resolve), colours blended,
// after the queued triangles.
void DrawSegment(R3dContext& rc, const ScreenVertex& a, const ScreenVertex& b);

} // namespace r3d
