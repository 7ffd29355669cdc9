#pragma once
// Views of a model document that keep pointers into its objects, or show them by
// position, hear from the object list dialog before an object is destroyed and after,
// and hear of every change to the model made in another view, so that all views of a
// model show it at once.

struct LField;
class LObject;

class ModelObjectWatcher {
public:
    virtual ~ModelObjectWatcher() = default;
    // object is about to be destroyed: drop every pointer into it (its fields too).
    virtual void ObjectDestroying(const LObject& object) = 0;
    // The document's list of objects has changed its order or length.
    virtual void ObjectsChanged() {}
    // field is about to leave its blob and be destroyed: drop every pointer to it.
    virtual void FieldDestroying(const LField& field) { (void)field; }
    // The model's fields or triangles changed (an edit, or one step of a drag): redraw.
    virtual void ModelChanged() {}
};
