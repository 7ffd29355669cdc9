#include "core/model/fast_object_set.h"

#include <new>

bool FastObjectSet::Add(const LTriangle& t) {
    try {
        triangles.Append(t);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
