/*
 * Builds key-to-command pairs from a resource and answers key presses by a linear search, so the
 * first of two entries with equal keys wins.
 */
#include "platform/accelerator_table.h"

#include "resources/resource_types.h"

#include <QKeyEvent>

namespace platform {

AcceleratorTable AcceleratorTable::FromResource(int id) {
    AcceleratorTable table;
    if (const res::AcceleratorResource* resource = res::FindAccelerators(id)) {
        for (int i = 0; i < resource->count; ++i) {
            table.Add(QKeySequence(QString::fromUtf8(resource->entries[i].keys)),
                      resource->entries[i].command);
        }
    }
    return table;
}

void AcceleratorTable::Add(const QKeySequence& keys, int command) {
    // An empty sequence has no keys[0] to read, so it is skipped.
    if (!keys.isEmpty()) {
        // Only the first chord counts: a sequence such as Ctrl+K, Ctrl+C would be stored, and
        // fire, as plain Ctrl+K.
        entries_.push_back({keys[0], command});
    }
}

int AcceleratorTable::Match(const QKeyEvent& event) const {
    // Keypad keys count as their plain keys (Shift+Insert on the keypad is Paste too).
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QKeyCombination pressed(modifiers, static_cast<Qt::Key>(event.key()));
    for (const Entry& entry : entries_) {
        if (entry.keys == pressed) {
            return entry.command;
        }
    }
    return 0;
}

} // namespace platform
