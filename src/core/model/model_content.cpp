/*
 * Copies the objects of a list into plain values, builds new objects from such values and compares
 * two such copies. TakeObject and BuildObject mirror each other for blobs and meshes; an object of
 * another type keeps just its name, shown flag and placement. RestoreInto swaps a list's objects
 * for newly built ones, and the equality operators let a caller see whether a model has changed
 * since it was taken.
 */
#include "core/model/model_content.h"

#include "core/model/blob.h"
#include "core/model/object_list.h"

#include <algorithm>
#include <cstring>

namespace {

void CopyThree(const float* from, float* to) {
    std::copy(from, from + 3, to);
}

// Members that do not belong to the object's kind stay at their defaults, so operator== can
// compare every member without looking at the kind first.
ObjectContent TakeObject(const LObject& object) {
    ObjectContent c;
    c.name = object.name;
    c.shown = object.shown;
    CopyThree(object.translation, c.translation);
    CopyThree(object.angles, c.angles);
    if (auto* blob = dynamic_cast<const LBlob*>(&object)) {
        c.kind = ObjectContent::Kind::Blob;
        c.threshold = blob->threshold;
        c.decompose = blob->decompose;
        c.cellSize = blob->cellSize;
        c.bounds = blob->bounds;
        CopyThree(blob->start, c.start);
        for (int n = 0; n < blob->FieldCount(); ++n) {
            LField f = *blob->FieldAt(n);
            // The copy may outlive the blob it came from, so it must not keep a pointer to it.
            f.owner = nullptr;
            c.fields.push_back(f);
        }
    } else if (auto* mesh = dynamic_cast<const LMesh*>(&object)) {
        c.kind = ObjectContent::Kind::Mesh;
        c.mesh = mesh->Mesh();
        c.source = mesh->sourceName;
    } else {
        c.kind = ObjectContent::Kind::Other;
    }
    return c;
}

std::unique_ptr<LObject> BuildObject(const ObjectContent& c) {
    std::unique_ptr<LObject> object;
    switch (c.kind) {
    case ObjectContent::Kind::Blob: {
        auto blob = std::make_unique<LBlob>(c.threshold);
        blob->SetParameters(c.decompose, c.cellSize, c.bounds, c.start[0], c.start[1], c.start[2]);
        for (const LField& f : c.fields) {
            blob->AddField(std::make_unique<LField>(f));
        }
        object = std::move(blob);
        break;
    }
    case ObjectContent::Kind::Mesh:
        object = std::make_unique<LMesh>(c.mesh, c.source);
        break;
    case ObjectContent::Kind::Other:
        object = std::make_unique<LObject>();
        break;
    }
    object->name = c.name;
    object->shown = c.shown;
    CopyThree(c.translation, object->translation);
    CopyThree(c.angles, object->angles);
    return object;
}

// Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to itself when the bits match, so a
// model holding a NaN does not look changed forever.
bool SameBits(const float* a, const float* b, std::size_t count) {
    return std::memcmp(a, b, count * sizeof(float)) == 0;
}

// Order counts: the same two fields swapped make the lists differ. The owner is left out, since it
// says nothing about the content.
bool SameFields(const std::vector<LField>& a, const std::vector<LField>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t n = 0; n < a.size(); ++n) {
        if (!SameBits(a[n].location, b[n].location, 3) ||
            !SameBits(&a[n].strength, &b[n].strength, 1) ||
            !SameBits(a[n].distortion, b[n].distortion, 3) || a[n].colour != b[n].colour ||
            a[n].carves != b[n].carves) {
            return false;
        }
    }
    return true;
}

bool SameMesh(const std::shared_ptr<const MeshTriangles>& a,
              const std::shared_ptr<const MeshTriangles>& b) {
    // A snapshot that still shares its triangles with the model is settled here, without reading
    // them.
    if (a == b) {
        return true;
    }
    const std::size_t countA = a != nullptr ? a->size() : 0;
    const std::size_t countB = b != nullptr ? b->size() : 0;
    if (countA != countB) {
        return false;
    }
    // A null mesh and an empty one are equal, and the test for zero comes first so that a null
    // pointer is not followed.
    return countA == 0 || std::memcmp(a->data(), b->data(), countA * sizeof(LTriangle)) == 0;
}

} // namespace

ModelContent ModelContent::Take(const LObjectList& list) {
    ModelContent content;
    for (int n = 0; n < list.Count(); ++n) {
        content.objects.push_back(TakeObject(*list.At(n)));
    }
    return content;
}

void ModelContent::RestoreInto(LObjectList& list) const {
    // Built first, so that nothing of list changes if building runs out of memory.
    std::vector<std::unique_ptr<LObject>> built;
    built.reserve(objects.size());
    for (const ObjectContent& c : objects) {
        built.push_back(BuildObject(c));
    }
    while (list.Count() > 0) {
        list.DestroyAt(list.Count() - 1);
    }
    // The objects are handed over in their stored order, which places noted as list indices depend
    // on.
    for (auto& object : built) {
        list.Add(std::move(object));
    }
}

bool operator==(const ObjectContent& a, const ObjectContent& b) {
    return a.kind == b.kind && a.name == b.name && a.shown == b.shown &&
           SameBits(a.translation, b.translation, 3) && SameBits(a.angles, b.angles, 3) &&
           SameBits(&a.threshold, &b.threshold, 1) && a.decompose == b.decompose &&
           SameBits(&a.cellSize, &b.cellSize, 1) && a.bounds == b.bounds &&
           SameBits(a.start, b.start, 3) && SameFields(a.fields, b.fields) &&
           SameMesh(a.mesh, b.mesh) && a.source == b.source;
}

bool operator==(const ModelContent& a, const ModelContent& b) {
    return a.objects == b.objects;
}
