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
//
// The history also knows which of its states was saved (its clean state): each state
// carries a number of its own, so undoing or redoing back to the saved one is clean
// again, and a state that a new edit or the depth limit dropped never comes back.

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
    // selected: the field that was selected before the edit, when its undo should select
    // it again (the edit deleted it); else no place.
    void Push(ModelContent before, FieldPlace selected = {});
    bool PushIfChanged(ModelContent before, const LObjectList& list, FieldPlace selected = {});

    bool CanUndo() const { return !states.empty(); }
    std::size_t Depth() const { return states.size(); }
    // Restores the newest state into list and drops it, keeping list's content for Redo;
    // false (list untouched) when there is nothing to undo. When the undone edit was
    // pushed with a selected field, selection (if given) is set to its place.
    bool Undo(LObjectList& list, FieldPlace* selection = nullptr);

    bool CanRedo() const { return !redoStates.empty(); }
    std::size_t RedoDepth() const { return redoStates.size(); }
    // Puts back the content the newest undo replaced, keeping list's content for Undo;
    // false (list untouched) when there is nothing to redo.
    bool Redo(LObjectList& list);

    // After opening a file or starting a new model: no history, and the model as it is
    // now is the saved one.
    void Clear() {
        states.clear();
        redoStates.clear();
        SetClean();
    }

    // The model as it is now is the saved one (after a save).
    void SetClean() { cleanState = currentState; }
    // No state of the history is the saved one (a recovered model that differs from its
    // file).
    void SetNoCleanState() { cleanState = kNoState; }
    // Whether the model is in the state that was saved.
    bool IsClean() const { return currentState == cleanState; }

private:
    static constexpr unsigned long long kNoState = 0;
    struct State {
        ModelContent content;
        unsigned long long number = kNoState;
        FieldPlace selected; // the field to select when this state comes back by an undo
    };

    // Moves content onto stack, dropping the oldest beyond maxDepth.
    void Keep(std::deque<State>& stack, State state);
    // Replaces the list's content by the newest state of from, which the list's present
    // content joins on to.
    bool Step(std::deque<State>& from, std::deque<State>& to, LObjectList& list,
              FieldPlace* selection);

    std::size_t maxDepth;
    std::deque<State> states;
    std::deque<State> redoStates;
    unsigned long long currentState = 1; // the number of the list's present content
    unsigned long long nextState = 2;
    unsigned long long cleanState = 1;
};
