/*
 * Moves model snapshots between an undo stack and a redo stack, newest at the back of each. Undo
 * and Redo mirror each other: they snapshot the list, restore the top of one stack and keep the
 * snapshot on the other.
 */
#include "core/model/model_undo.h"

#include "core/model/blob.h"
#include "core/model/object_list.h"

#include <utility>

void ModelUndo::Keep(std::deque<ModelContent>& stack, ModelContent content) {
    stack.push_back(std::move(content));
    // The constructor makes maxDepth at least 1, so the state just added stays.
    while (stack.size() > maxDepth) {
        stack.pop_front();
    }
}

void ModelUndo::Push(ModelContent before) {
    Keep(states, std::move(before));
    redoStates.clear();
}

bool ModelUndo::PushIfChanged(ModelContent before, const LObjectList& list) {
    if (before == ModelContent::Take(list)) {
        return false;
    }
    Push(std::move(before));
    return true;
}

bool ModelUndo::Undo(LObjectList& list) {
    if (states.empty()) {
        return false;
    }
    // Taken first, because the restore destroys the objects it reads.
    ModelContent replaced = ModelContent::Take(list);
    states.back().RestoreInto(list);
    // Popped after the restore, so an exception while building leaves the state available.
    states.pop_back();
    // Keep, not Push, which would clear the redo history.
    Keep(redoStates, std::move(replaced));
    return true;
}

bool ModelUndo::Redo(LObjectList& list) {
    if (redoStates.empty()) {
        return false;
    }
    ModelContent replaced = ModelContent::Take(list);
    redoStates.back().RestoreInto(list);
    redoStates.pop_back();
    Keep(states, std::move(replaced));
    return true;
}

FieldPlace PlaceOfField(const LObjectList& list, const LField* field) {
    for (int n = 0; field != nullptr && n < list.Count(); ++n) {
        const auto* blob = dynamic_cast<const LBlob*>(list.At(n));
        for (int f = 0; blob != nullptr && f < blob->FieldCount(); ++f) {
            if (blob->FieldAt(f) == field) {
                // The object index counts meshes too: the third field of a blob behind one mesh is
                // {1, 2}.
                return {n, f};
            }
        }
    }
    return {};
}

// Looks up by position only, so after an undo it may return a different field.
LField* FieldAtPlace(const LObjectList& list, FieldPlace place) {
    if (place.object < 0 || place.object >= list.Count()) {
        return nullptr;
    }
    const auto* blob = dynamic_cast<const LBlob*>(list.At(place.object));
    if (blob == nullptr || place.field < 0 || place.field >= blob->FieldCount()) {
        return nullptr;
    }
    return blob->FieldAt(place.field);
}
