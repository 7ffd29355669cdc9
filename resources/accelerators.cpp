// Accelerator table of the main frame.
#include "resources/tables.h"

#include <iterator>

namespace res {
namespace {

constexpr AcceleratorEntry kMainAccelerators[] = {
    {"Del", 24325},           // Delete
    {"Shift+Del", 24322},     // Cut
    {"Ctrl+Ins", 24323},      // Copy
    {"Shift+Ins", 24324},     // Paste
    {"Ctrl+Del", 24326},      // Clear All
    {"Alt+Backspace", 24321}, // Undo
    {"F3", 24353},            // Find Next
    {"Ctrl+G", 300},          // Go to Line
};

} // namespace

const AcceleratorResource kAcceleratorTable[] = {
    {100, kMainAccelerators, static_cast<int>(std::size(kMainAccelerators))},
};
const int kAcceleratorTableCount = static_cast<int>(std::size(kAcceleratorTable));

} // namespace res
