/*
 * Owns a model's objects and runs operations across them: rebuilding triangles, passing volume
 * settings to blobs, and searching or filling the shown blobs. Blobs are recognised by
 * dynamic_cast, so the blob loops skip other kinds of object. Both field queries share one scan
 * and differ only in the blob method it calls.
 */
#include "core/model/object_list.h"

#include "core/model/blob.h"

LObjectList::~LObjectList() {
    while (objects.Count() > 0) {
        objects.RemoveLast();
    }
}

LObject* LObjectList::Add(std::unique_ptr<LObject> object) {
    // Taken before the move, which leaves object null; the caller gets a borrowed pointer while
    // the list owns the object.
    LObject* added = object.get();
    objects.Append(std::move(object));
    return added;
}

void LObjectList::DestroyAt(int index) {
    objects.RemoveAt(index);
}

void LObjectList::RetessellateAll() {
    for (int n = objects.Count() - 1; n >= 0; --n) {
        objects[n]->ClearTriangles();
        objects[n]->Tessellate();
    }
}

void LObjectList::SetVolumeParameters(int decompose, float cellSize, int bounds, float x, float y,
                                      float z) {
    for (int n = 0; n < objects.Count(); ++n) {
        if (auto* blob = dynamic_cast<LBlob*>(objects[n].get())) {
            blob->SetParameters(decompose, cellSize, bounds, x, y, z);
        }
    }
}

// Only a strictly nearer field replaces the best found so far.
template <typename Scan> LField* LObjectList::BestOverShownBlobs(Scan scan) const {
    LField* best = nullptr;
    // Also a cut-off: a field at a distance of 1e8 or more is not returned, even when it is the
    // only one.
    float bestDistance = 1e8f;
    for (int n = objects.Count() - 1; n >= 0; --n) {
        auto* blob = dynamic_cast<const LBlob*>(objects[n].get());
        if (blob == nullptr || blob->IsShown() == 0) {
            continue;
        }
        float distance = 0.0f;
        LField* field = scan(*blob, &distance);
        // On a tie the higher index wins: with blobs 1 and 3 both at 2.0, 3 is met first and 2.0 <
        // 2.0 is false for 1.
        if (field != nullptr && distance < bestDistance) {
            bestDistance = distance;
            best = field;
        }
    }
    return best;
}

LField* LObjectList::PickField(const float line[6]) const {
    return BestOverShownBlobs(
        [line](const LBlob& blob, float* distance) { return blob.PickField(line, distance); });
}

LField* LObjectList::NearestField(const float line[6]) const {
    return BestOverShownBlobs(
        [line](const LBlob& blob, float* distance) { return blob.NearestField(line, distance); });
}

LField* LObjectList::AddFieldToShownBlob(std::unique_ptr<LField>& field) {
    for (int n = 0; n < objects.Count(); ++n) {
        auto* blob = dynamic_cast<LBlob*>(objects[n].get());
        if (blob != nullptr && blob->IsShown() != 0) {
            return blob->AddField(std::move(field));
        }
    }
    return nullptr;
}
