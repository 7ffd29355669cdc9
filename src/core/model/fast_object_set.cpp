/*
 * Holds the slower paths of the triangle set: growing its storage, starting the per-vertex colour
 * list and shortening the set. The colour list is either empty or as long as the triangle list,
 * and a path that runs out of storage restores that before it returns false. Shared faces are
 * extended only once the triangles are in, and losing them does not fail the call.
 */
#include "core/model/fast_object_set.h"

#include <new>
#include <stdexcept>

bool FastObjectSet::Reserve(int count) {
    try {
        triangles.Reserve(count);
        if (colours.Count() > 0) {
            colours.Reserve(count);
        }
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

bool FastObjectSet::AddGrowing(const LTriangle& t) {
    try {
        if (colours.Count() > 0) {
            colours.Append({{uniformColour, uniformColour, uniformColour}});
        }
        triangles.Append(t);
    } catch (const std::bad_alloc&) {
        // The colour goes in first, so one entry too many means the triangle failed; otherwise the
        // colour itself failed and there is nothing to undo.
        if (colours.Count() > triangles.Count()) {
            colours.RemoveLast();
        }
        return false;
    }
    return true;
}

bool FastObjectSet::Add(const LTriangle& t, const LTriangleColours& c) {
    const bool uniform =
        c.rgb[0] == uniformColour && c.rgb[1] == uniformColour && c.rgb[2] == uniformColour;
    // Once the list exists, a triangle of the one colour needs its entry too, so it takes the
    // other path.
    if (uniform && colours.Count() == 0) {
        return Add(t);
    }
    return AddWithColoursGrowing(t, c);
}

void FastObjectSet::Truncate(int count) {
    if (count < triangles.Count()) {
        ForgetSharedVertices();
    }
    while (triangles.Count() > count) {
        triangles.RemoveLast();
    }
    while (colours.Count() > count) {
        colours.RemoveLast();
    }
}

bool FastObjectSet::AddWithColoursGrowing(const LTriangle& t, const LTriangleColours& c) {
    try {
        if (colours.Count() == 0) {
            colours.Reserve(triangles.Capacity());
            // Triangles already in the set had the one colour, so they get it written out: with
            // 100 present, 100 entries go in before the new one.
            for (int n = 0; n < triangles.Count(); ++n) {
                colours.Append({{uniformColour, uniformColour, uniformColour}});
            }
        }
        colours.Append(c);
        triangles.Append(t);
    } catch (const std::bad_alloc&) {
        while (colours.Count() > triangles.Count()) {
            colours.RemoveLast();
        }
        return false;
    }
    return true;
}

bool FastObjectSet::AppendUnwritten(int count, bool withColours, std::uint32_t vertexIds) {
    const int before = triangles.Count();
    const int coloursBefore = colours.Count();
    try {
        if (withColours || colours.Count() > 0) {
            colours.Reserve(before + count);
            for (int n = colours.Count(); n < before; ++n) {
                colours.Append({{uniformColour, uniformColour, uniformColour}});
            }
            LTriangleColours* added = colours.Extend(count);
            // The list exists but the caller brings no colours and will not write these entries,
            // so they are filled here.
            if (!withColours) {
                for (int n = 0; n < count; ++n) {
                    added[n] = {{uniformColour, uniformColour, uniformColour}};
                }
            }
        }
        triangles.Extend(count);
    } catch (const std::bad_alloc&) {
        Truncate(before);
        // Truncate cuts the colours only to the old triangle count; a list started by this call
        // must go back to empty, for example from 100 entries to 0.
        while (colours.Count() > coloursBefore) {
            colours.RemoveLast();
        }
        return false;
    } catch (const std::length_error&) {
        Truncate(before);
        while (colours.Count() > coloursBefore) {
            colours.RemoveLast();
        }
        return false;
    }
    if (keepShared) {
        try {
            shared.ExtendFaces(static_cast<std::size_t>(count), vertexIds);
        } catch (const std::bad_alloc&) {
            ForgetSharedVertices(); // a mesh file then finds them from the positions
        } catch (const std::length_error&) {
            ForgetSharedVertices();
        }
    }
    return true;
}
