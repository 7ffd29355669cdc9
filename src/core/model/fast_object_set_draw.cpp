// Drawing lives apart from the rest of the set so that code which only builds triangle
// sets does not pull in the 3D libraries.
#include "core/model/fast_object_set.h"

namespace {

void ColourFloats(std::uint32_t rgb, float* out) {
    out[0] = static_cast<float>((rgb >> 16) & 0xFF);
    out[1] = static_cast<float>((rgb >> 8) & 0xFF);
    out[2] = static_cast<float>(rgb & 0xFF);
    out[3] = 255.0f;
}

} // namespace

void FastObjectSet::Draw(G3dGC gc, int kind) const {
    if (colours.Count() > 0 || uniformColour != kDefaultFieldColour) {
        DrawColoured(gc, kind == 7 ? 8 : 9);
        return;
    }
    if (kind == 7 && Count() > 0) {
        // From the last triangle to the first, in one call.
        const LTriangle& last = At(Count() - 1);
        G3dTrianglesF(gc, Count(), &last.positions[0][0], &last.normals[0][0],
                      -static_cast<std::ptrdiff_t>(sizeof(LTriangle)));
        return;
    }
    constexpr int kStride = 3 * sizeof(float);
    for (int n = Count() - 1; n >= 0; --n) {
        const LTriangle& t = At(n);
        G3dPrimitiveF(gc, kind, 3, &t.positions[0][0], kStride, &t.normals[0][0], kStride, nullptr,
                      0, nullptr, 0);
    }
}

// The vertex colours as the diffuse reflectance of a lit surface; the default colour is the
// work view's material, so it draws as the plain kinds do.
void FastObjectSet::DrawColoured(G3dGC gc, int kind) const {
    constexpr int kStride = 3 * sizeof(float);
    for (int n = Count() - 1; n >= 0; --n) {
        const LTriangle& t = At(n);
        const LTriangleColours c = ColoursAt(n);
        float rgba[3][4];
        for (int v = 0; v < 3; ++v) {
            ColourFloats(c.rgb[v], rgba[v]);
        }
        G3dPrimitiveF(gc, kind, 3, &t.positions[0][0], kStride, &t.normals[0][0], kStride, nullptr,
                      0, &rgba[0][0], 4 * sizeof(float));
    }
}

void FastObjectSet::DrawSolid(G3dGC gc) const {
    Draw(gc, 7);
}
void FastObjectSet::DrawWireframe(G3dGC gc) const {
    Draw(gc, 6);
}
