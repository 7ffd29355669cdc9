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

    // The keys of today's editors and modellers. The keys above come first, so that
    // where one of these would stand for the same keys the one above wins. A key below
    // reaches a window only while that window answers its command: elsewhere (a plain
    // letter in the script editor) the key is typed as usual.
    {"Ctrl+N", 24331},       // New
    {"Ctrl+O", 24332},       // Open
    {"Ctrl+S", 24333},       // Save
    {"Ctrl+Shift+S", 24334}, // Save As
    {"Ctrl+W", 24339},       // Close
    {"Ctrl+Q", 24310},       // Exit
    {"Ctrl+Z", 24321},       // Undo
    {"Ctrl+Shift+Z", 220},   // Redo
    {"Ctrl+Y", 220},         // Redo
    {"Ctrl+F", 24351},       // Find
    {"Ctrl+H", 24352},       // Replace
    {"Ctrl+P", 24337},       // Print
    {"Home", 222},           // Reset View
    {"F", 223},              // Frame All
    {"Ctrl+D", 225},         // Duplicate Field
    {"S", 9},                // Select Tool
    {"R", 8},                // Rotate Tool
    {"T", 7},                // Translate Tool
    {"Z", 6},                // Sizer Tool
    {"Ctrl+G", 300},         // Go to Line
};

} // namespace

const AcceleratorResource kAcceleratorTable[] = {
    {100, kMainAccelerators, static_cast<int>(std::size(kMainAccelerators))},
};
const int kAcceleratorTableCount = static_cast<int>(std::size(kAcceleratorTable));

} // namespace res
