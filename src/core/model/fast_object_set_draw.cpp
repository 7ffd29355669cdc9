// Drawing lives apart from the rest of the set so that code which only builds triangle
// sets does not pull in the 3D libraries.
#include "core/model/fast_object_set.h"

void FastObjectSet::Draw(G3dGC gc, int kind) const {
    constexpr int kStride = 3 * sizeof(float);
    for (int n = Count() - 1; n >= 0; --n) {
        const LTriangle& t = At(n);
        G3dPrimitiveF(gc, kind, 3, &t.positions[0][0], kStride, &t.normals[0][0], kStride, nullptr,
                      0, nullptr, 0);
    }
}

void FastObjectSet::DrawSolid(G3dGC gc) const {
    Draw(gc, 7);
}
void FastObjectSet::DrawWireframe(G3dGC gc) const {
    Draw(gc, 6);
}
