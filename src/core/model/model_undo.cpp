/*
 * Moves snapshots of the whole model between an undo and a redo stack, and finds fields by their
 * position. Undo and Redo both run Step, with the stacks swapped. The number of a state travels
 * with its content.
 */
#include "core/model/model_undo.h"

#include "core/model/blob.h"
#include "core/model/object_list.h"

#include <utility>

void ModelUndo::Keep(std::deque<State>& stack, State state) {
    stack.push_back(std::move(state));
    // maxDepth is at least 1, so the state just added stays.
    while (stack.size() > maxDepth) {
        stack.pop_front();
    }
}

void ModelUndo::Push(ModelContent before, FieldPlace selected) {
    // The snapshot takes the number of the state being left: the first edit stores 1, and the
    // edited model becomes 2.
    Keep(states, {std::move(before), currentState, selected});
    redoStates.clear();
    currentState = nextState++;
}

bool ModelUndo::PushIfChanged(ModelContent before, const LObjectList& list, FieldPlace selected) {
    if (before == ModelContent::Take(list)) {
        return false;
    }
    Push(std::move(before), selected);
    return true;
}

bool ModelUndo::Step(std::deque<State>& from, std::deque<State>& to, LObjectList& list,
                     FieldPlace* selection) {
    if (from.empty()) {
        return false;
    }
    // Must be taken before RestoreInto destroys the objects it is read from.
    State replaced{ModelContent::Take(list), currentState, {}};
    from.back().content.RestoreInto(list);
    currentState = from.back().number;
    // Without a noted place, the caller's selection keeps the value it came with.
    if (selection != nullptr && from.back().selected.object >= 0) {
        *selection = from.back().selected;
    }
    from.pop_back();
    Keep(to, std::move(replaced));
    return true;
}

bool ModelUndo::Undo(LObjectList& list, FieldPlace* selection) {
    return Step(states, redoStates, list, selection);
}

bool ModelUndo::Redo(LObjectList& list) {
    return Step(redoStates, states, list, nullptr);
}

FieldPlace PlaceOfField(const LObjectList& list, const LField* field) {
    for (int n = 0; field != nullptr && n < list.Count(); ++n) {
        const auto* blob = dynamic_cast<const LBlob*>(list.At(n));
        for (int f = 0; blob != nullptr && f < blob->FieldCount(); ++f) {
            if (blob->FieldAt(f) == field) {
                return {n, f};
            }
        }
    }
    return {};
}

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
