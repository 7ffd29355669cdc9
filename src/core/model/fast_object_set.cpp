/*
 * Grows the triangle list and turns a failed allocation, or a std::length_error while reserving,
 * into false for the caller to handle.
 */
#include "core/model/fast_object_set.h"

#include <new>
#include <stdexcept>

bool FastObjectSet::Reserve(int count) {
    try {
        triangles.Reserve(count);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

bool FastObjectSet::AddGrowing(const LTriangle& t) {
    try {
        triangles.Append(t);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
