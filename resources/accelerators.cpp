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
    // Image view zoom. Ctrl++ is typed as Ctrl+Shift+= on most layouts, and Ctrl+= is
    // taken for it as well, as other programs do.
    {"Ctrl++", 341},       // Zoom In (also the keypad's +)
    {"Ctrl+Shift++", 341}, // Zoom In
    {"Ctrl+=", 341},       // Zoom In
    {"Ctrl+-", 342},       // Zoom Out (also the keypad's -)
    {"Ctrl+0", 343},       // Actual Size
    {"Ctrl+Shift+F", 344}, // Fit to Window
};

} // namespace

const AcceleratorResource kAcceleratorTable[] = {
    {100, kMainAccelerators, static_cast<int>(std::size(kMainAccelerators))},
};
const int kAcceleratorTableCount = static_cast<int>(std::size(kAcceleratorTable));

} // namespace res
