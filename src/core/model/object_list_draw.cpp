// Kept apart so that code which never draws does not need the 3D libraries.
#include "core/model/object_list.h"

void LObjectList::DrawSolid(G3dGC gc) {
    for (int n = objects.Count() - 1; n >= 0; --n) {
        objects[n]->DrawSolid(gc);
    }
}

void LObjectList::DrawWireframe(G3dGC gc) {
    for (int n = objects.Count() - 1; n >= 0; --n) {
        objects[n]->DrawWireframe(gc);
    }
}
