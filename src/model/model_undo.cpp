/*
 * Keeps whole-model snapshots in a bounded stack, newest at the back: pushing past maxDepth drops
 * the oldest, and undo writes the newest into the list, then discards it.
 */
#include "model/model_undo.h"

#include "model/object_list.h"

#include <utility>

void ModelUndo::Push(ModelContent before) {
    states.push_back(std::move(before));
    while (states.size() > maxDepth) {
        states.pop_front();
    }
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
    states.back().RestoreInto(list);
    states.pop_back();
    return true;
}
