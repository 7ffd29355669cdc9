#pragma once
// The undo history of one model document: the model's content (ModelContent) as it was
// before each edit, newest last, and the redo history: the content each undo replaced,
// newest last. A new edit clears the redo history. Snapshots leave out triangle sets; a mesh's
// stored triangles are shared with the snapshot, not copied.
//
// Undo and Redo replace every object of the list by new ones. The caller must then forget every
// pointer it holds into the model (a work view's selected field, an object list's
// selection) and run RetessellateAll before drawing. A selection worth keeping is noted
// as a FieldPlace before the undo and looked up again after it.

#include "core/model/model_content.h"

#include <cstddef>
#include <deque>

class LObjectList;

// Where a field sits: its blob's index in the list and its own index in the blob.
struct FieldPlace {
    int object = -1;
    int field = -1;
};
// A field that the list does not hold (or null) has no place: object -1.
FieldPlace PlaceOfField(const LObjectList& list, const LField* field);
// The field at that place, or null when the list has none there.
LField* FieldAtPlace(const LObjectList& list, FieldPlace place);

class ModelUndo {
public:
    // The oldest states are dropped once more than maxDepth are held.
    explicit ModelUndo(std::size_t maxDepth = 100) : maxDepth(maxDepth > 0 ? maxDepth : 1) {}

    // Before an edit: remembers the list as it is now.
    void Record(const LObjectList& list) { Push(ModelContent::Take(list)); }
    // For an edit that may end up changing nothing (a drag that did not move): take the
    // content at its start, then Push it at its end only when it differs from the list.
    // Either is a new edit: the redo history is dropped.
    void Push(ModelContent before);
    bool PushIfChanged(ModelContent before, const LObjectList& list);

    bool CanUndo() const { return !states.empty(); }
    std::size_t Depth() const { return states.size(); }
    // Restores the newest state into list and drops it, keeping list's content for Redo;
    // false (list untouched) when there is nothing to undo.
    bool Undo(LObjectList& list);

    bool CanRedo() const { return !redoStates.empty(); }
    std::size_t RedoDepth() const { return redoStates.size(); }
    // Puts back the content the newest undo replaced, keeping list's content for Undo;
    // false (list untouched) when there is nothing to redo.
    bool Redo(LObjectList& list);

    // After opening a file or starting a new model.
    void Clear() {
        states.clear();
        redoStates.clear();
    }

private:
    // Moves the content of list onto stack, dropping the oldest beyond maxDepth.
    void Keep(std::deque<ModelContent>& stack, ModelContent content);

    std::size_t maxDepth;
    std::deque<ModelContent> states;
    std::deque<ModelContent> redoStates;
};
