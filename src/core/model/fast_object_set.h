#pragma once
// The triangles of an object's last tessellation, in the order the polygonizer gave them,
// and their vertex colours: either one colour for every vertex (no list is kept then), or
// a colour per vertex, kept beside the triangles for as long as any vertex differs.

#include "core/g3d/g3d.h"
#include "core/model/field.h"
#include "core/model/grow_list.h"
#include "core/model/shared_vertices.h"

#include <new>
#include <stdexcept>

class FastObjectSet {
public:
    // step: how many triangles the storage grows by when full.
    explicit FastObjectSet(int step) : triangles(step) {}

    // False when the storage could not grow; the set is then unchanged. Inline while there
    // is room: the polygonizer adds every triangle of a one-coloured surface through here.
    // With per-vertex colours the triangle takes the one colour.
    bool Add(const LTriangle& t) {
        if (triangles.Count() < triangles.Capacity() && colours.Count() == 0) {
            triangles.Append(t);
            return true;
        }
        return AddGrowing(t);
    }
    // A triangle with its own vertex colours. The first that differs from the set's one
    // colour starts the per-vertex list. False when the storage could not grow; the set
    // is then unchanged.
    bool Add(const LTriangle& t, const LTriangleColours& c);
    // As Add, but the per-vertex list is kept even when c is the one colour. Inline while
    // both lists have room: a many-coloured surface's triangles all come through here.
    bool AddWithColours(const LTriangle& t, const LTriangleColours& c) {
        if (colours.Count() > 0 && triangles.Count() < triangles.Capacity() &&
            colours.Count() < colours.Capacity()) {
            triangles.Append(t);
            colours.Append(c);
            return true;
        }
        return AddWithColoursGrowing(t, c);
    }
    // Room for count more triangles at the end, left unwritten for the caller to fill (from
    // several threads side by side if it likes): the triangles from Count() - count on, their
    // vertex colours when withColours (the list is then started as AddWithColours starts it),
    // and, while the set keeps them, their shared faces with ids below vertexIds. False when
    // the storage could not grow; the set is then unchanged.
    bool AppendUnwritten(int count, bool withColours, std::uint32_t vertexIds);
    LTriangle& MutableAt(int index) { return triangles[index]; }
    SharedVertices::Face* SharedFaceAt(int index) {
        return keepShared ? &shared.FaceAt(static_cast<std::size_t>(index)) : nullptr;
    }
    // Only while HasVertexColours.
    LTriangleColours& VertexColoursAt(int index) { return colours[index]; }
    // Keeps the first count triangles.
    void Truncate(int count);
    // Room for count triangles in all; false when it could not be had (the set is unchanged
    // and still grows as it fills).
    bool Reserve(int count);
    // Removes every triangle and its colours and keeps the storage and the one colour.
    void Flush() {
        triangles.Clear();
        colours.Clear();
        ForgetSharedVertices();
    }
    int Count() const { return triangles.Count(); }
    const LTriangle& At(int index) const { return triangles[index]; }
    int Capacity() const { return triangles.Capacity(); }
    int GrowthStep() const { return triangles.Step(); }

    // The colour of every vertex while no vertex has its own; set it on an empty set.
    std::uint32_t UniformColour() const { return uniformColour; }
    void SetUniformColour(std::uint32_t colour) { uniformColour = colour; }
    // Whether the vertices have colours of their own (then ColoursAt holds them).
    bool HasVertexColours() const { return colours.Count() > 0; }
    // The per-vertex colours, one entry per triangle, or null when there are none.
    const LTriangleColours* VertexColourData() const {
        return colours.Count() > 0 ? &colours[0] : nullptr;
    }
    LTriangleColours ColoursAt(int index) const {
        if (colours.Count() > 0) {
            return colours[index];
        }
        return {{uniformColour, uniformColour, uniformColour}};
    }

    // Which corners are one vertex, kept while the set holds exactly the triangles of one
    // run: Begin on the empty set, then one face for each triangle added. Anything else
    // that removes triangles forgets them.
    void BeginSharedVertices() {
        shared.Clear();
        keepShared = Count() == 0;
        try {
            shared.Reserve(static_cast<std::size_t>(Capacity()));
        } catch (const std::bad_alloc&) {
            ForgetSharedVertices();
        } catch (const std::length_error&) {
            ForgetSharedVertices();
        }
    }
    void AddSharedFace(const int ids[3]) {
        if (!keepShared) {
            return;
        }
        try {
            shared.AddFace(ids);
        } catch (const std::bad_alloc&) {
            ForgetSharedVertices(); // a mesh file then finds them from the positions
        }
    }
    // Null unless every triangle of the set has its face there.
    const SharedVertices* Shared() const {
        return keepShared && shared.Faces().size() == static_cast<std::size_t>(Count()) ? &shared
                                                                                        : nullptr;
    }

    // One primitive per triangle, from the last to the first: kind 7 filled, 6 outline.
    void DrawSolid(G3dGC gc) const;
    void DrawWireframe(G3dGC gc) const;

private:
    bool AddGrowing(const LTriangle& t);
    bool AddWithColoursGrowing(const LTriangle& t, const LTriangleColours& c);
    void Draw(G3dGC gc, int kind) const;
    void DrawColoured(G3dGC gc, int kind) const;

    GrowList<LTriangle> triangles;
    GrowList<LTriangleColours> colours{5000}; // empty, or one entry per triangle
    std::uint32_t uniformColour = kDefaultFieldColour;
    SharedVertices shared;
    bool keepShared = false;

    void ForgetSharedVertices() {
        keepShared = false;
        shared.Clear();
    }
};
