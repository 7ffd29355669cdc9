#pragma once
// The base of every model object: a name, a shown flag, the triangles of its last
// tessellation, and a translation and angle triple that only its description shows.

#include "core/g3d/g3d.h"

#include <memory>
#include <string>

#include "core/model/fast_object_set.h"

class LObject {
public:
    // Runs Initialize, which creates the triangle set (growth step 50).
    LObject();
    virtual ~LObject();
    LObject(const LObject&) = delete;
    LObject& operator=(const LObject&) = delete;

    virtual void Initialize();
    // Rebuilds the triangles from the geometry; the caller flushes them first.
    virtual void Tessellate();
    virtual void Describe(std::string& out);

    int IsShown() const { return shown; }
    void ToggleShown() { shown = shown != 0 ? 0 : 1; }
    virtual void ClearTriangles();
    // A hidden object draws nothing.
    void DrawSolid(G3dGC gc);
    void DrawWireframe(G3dGC gc);

    std::string name;
    int shown = 1;
    std::unique_ptr<FastObjectSet> triangles;
    float translation[3] = {0.0f, 0.0f, 0.0f};
    float angles[3] = {0.0f, 0.0f, 0.0f};

protected:
    // For derived classes: their own constructor runs their Initialize once all parts
    // exist, so that Initialize runs exactly once, in the most derived class.
    struct DeferInitialize {};
    explicit LObject(DeferInitialize) {}
};
