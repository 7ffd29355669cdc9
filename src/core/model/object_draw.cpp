// Kept apart from object.cpp so that code which never draws does not need the 3D libraries.
#include "core/model/fast_object_set.h"
#include "core/model/object.h"

void LObject::DrawSolid(G3dGC gc) {
    if (shown != 0) {
        triangles->DrawSolid(gc);
    }
}

void LObject::DrawWireframe(G3dGC gc) {
    if (shown != 0) {
        triangles->DrawWireframe(gc);
    }
}
