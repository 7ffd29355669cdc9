#pragma once
// A model's objects, in the order they were added; the list owns them.

#include "core/model/grow_list.h"
#include "core/model/object.h"

#include <memory>

struct LField;

class LObjectList {
public:
    LObjectList() = default;
    ~LObjectList(); // destroys the objects from the last to the first
    LObjectList(const LObjectList&) = delete;
    LObjectList& operator=(const LObjectList&) = delete;

    LObject* Add(std::unique_ptr<LObject> object);
    int Count() const { return objects.Count(); }
    LObject* At(int index) const { return objects[index].get(); }
    int Capacity() const { return objects.Capacity(); }
    // Destroys the object; later objects move down by one.
    void DestroyAt(int index);

    // Every object, shown or hidden, from the last to the first.
    void RetessellateAll();
    void DrawSolid(G3dGC gc);
    void DrawWireframe(G3dGC gc);
    // SetParameters on every blob; other objects are left alone.
    void SetVolumeParameters(int decompose, float cellSize, int bounds, float x, float y, float z);

    // Over the shown blobs, from the last to the first: the nearest field to the line's
    // point among those each blob yields; null when none does.
    LField* PickField(const float line[6]) const;
    LField* NearestField(const float line[6]) const;

    // Gives the field to the shown blob with the lowest index and returns it. When no
    // blob is shown, field stays with the caller and the result is null.
    LField* AddFieldToShownBlob(std::unique_ptr<LField>& field);

private:
    template <typename Scan> LField* BestOverShownBlobs(Scan scan) const;

    GrowList<std::unique_ptr<LObject>> objects{10};
};
