// Lookup of the resource tables by number.
#include "resources/tables.h"

#include <algorithm>

namespace res {
namespace {

// Scans from the front, so tables searched this way need no order and the first of two equal ids
// wins. Null means no match.
template <typename T> const T* FindById(const T* first, int count, int id) {
    const T* last = first + count;
    const T* it = std::find_if(first, last, [id](const T& entry) { return entry.id == id; });
    return it == last ? nullptr : it;
}

} // namespace

const MenuResource* FindMenu(int id) {
    return FindById(kMenuTable, kMenuTableCount, id);
}

const AcceleratorResource* FindAccelerators(int id) {
    return FindById(kAcceleratorTable, kAcceleratorTableCount, id);
}

// Binary search: kStringTable must stay sorted by ascending id, or existing strings may be missed.
// An absent id lands on the next greater entry or the end, hence both checks.
const char* FindString(int id) {
    const StringEntry* last = kStringTable + kStringTableCount;
    const StringEntry* it = std::lower_bound(
        kStringTable, last, id, [](const StringEntry& entry, int key) { return entry.id < key; });
    return (it != last && it->id == id) ? it->text : nullptr;
}

const char* FindCommandName(int command) {
    const StringEntry* entry = FindById(kCommandNameTable, kCommandNameTableCount, command);
    return entry != nullptr ? entry->text : nullptr;
}

// Searches the menus in table order and returns the raw text, with its ampersand and keys: 24331
// gives "&New\tCtrl+N".
const char* FindMenuItemText(int command) {
    for (int m = 0; m < kMenuTableCount; ++m) {
        const MenuResource& menu = kMenuTable[m];
        for (int i = 0; i < menu.count; ++i) {
            const MenuEntry& entry = menu.entries[i];
            // Popups and separators carry command 0, so without the flag test, looking up 0 would
            // return "&File".
            if (entry.command == command && (entry.flags & (kMenuPopup | kMenuSeparator)) == 0) {
                return entry.text;
            }
        }
    }
    return nullptr;
}

const DialogTemplate* FindDialog(int id) {
    return FindById(kDialogTable, kDialogTableCount, id);
}

const CursorEntry* FindCursor(int id) {
    return FindById(kCursorTable, kCursorTableCount, id);
}

} // namespace res
