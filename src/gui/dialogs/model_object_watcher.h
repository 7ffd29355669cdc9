#pragma once
// Views of a model document that keep pointers into its objects, or show them by
// position, hear from the object list dialog before an object is destroyed and after.

class LObject;

class ModelObjectWatcher {
public:
    virtual ~ModelObjectWatcher() = default;
    // object is about to be destroyed: drop every pointer into it (its fields too).
    virtual void ObjectDestroying(const LObject& object) = 0;
    // The document's list of objects has changed its order or length.
    virtual void ObjectsChanged() {}
};
