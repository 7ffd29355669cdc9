/*
 * Gives a model object its triangle set and overridable defaults; ClearTriangles dereferences that
 * set, so Initialize must run first.
 */
#include "core/model/object.h"

#include "core/model/fast_object_set.h"

LObject::LObject() {
    Initialize();
}

LObject::~LObject() = default;

void LObject::Initialize() {
    triangles = std::make_unique<FastObjectSet>(50);
}

void LObject::Tessellate() {}

void LObject::Describe(std::string& out) {
    out = "Abstract LObject";
}

void LObject::ClearTriangles() {
    triangles->Flush();
}
