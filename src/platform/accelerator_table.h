#pragma once
// An accelerator table: keys that stand for commands while the main frame is active.

#include <QKeySequence>

#include <vector>

class QKeyEvent;

namespace platform {

class AcceleratorTable {
public:
    AcceleratorTable() = default;
    // The table of resource id; empty when there is none.
    static AcceleratorTable FromResource(int id);

    void Add(const QKeySequence& keys, int command);
    // The command of the key press, 0 when the table has none.
    int Match(const QKeyEvent& event) const;
    bool IsEmpty() const { return entries_.empty(); }

private:
    struct Entry {
        QKeyCombination keys;
        int command;
    };
    std::vector<Entry> entries_;
};

} // namespace platform
