#pragma once
// The triangles of an object's last tessellation, in the order the polygonizer gave them.

#include "core/g3d/g3d.h"
#include "core/model/field.h"
#include "core/model/grow_list.h"

class FastObjectSet {
public:
    // step: how many triangles the storage grows by when full.
    explicit FastObjectSet(int step) : triangles(step) {}

    // False when the storage could not grow; the set is then unchanged. Inline while there
    // is room: the polygonizer adds every triangle of a surface through here.
    bool Add(const LTriangle& t) {
        if (triangles.Count() < triangles.Capacity()) {
            triangles.Append(t);
            return true;
        }
        return AddGrowing(t);
    }
    // Room for count triangles in all; false when it could not be had (the set is unchanged
    // and still grows as it fills).
    bool Reserve(int count);
    // Removes every triangle and keeps the storage.
    void Flush() { triangles.Clear(); }
    int Count() const { return triangles.Count(); }
    const LTriangle& At(int index) const { return triangles[index]; }
    int Capacity() const { return triangles.Capacity(); }
    int GrowthStep() const { return triangles.Step(); }

    // One primitive per triangle, from the last to the first: kind 7 filled, 6 outline.
    void DrawSolid(G3dGC gc) const;
    void DrawWireframe(G3dGC gc) const;

private:
    bool AddGrowing(const LTriangle& t);
    void Draw(G3dGC gc, int kind) const;

    GrowList<LTriangle> triangles;
};
