// The string table: status-bar hints (numbered like their commands; a popup's hint is
// numbered one below its first command) and the texts the platform layer shows.
// Entries stay sorted by id: the lookup searches them by halves.
#include "resources/tables.h"

#include <iterator>

namespace res {

// Maps numeric ids to fixed English texts, which other code reaches through the id lookup and the
// count defined below the table. A new entry belongs at its numeric place, not at the end: id 226
// goes between 225 and 260, since a halving search would turn away from it after 61744. Ids must
// also stay unique, or the search may land on either duplicate. Placeholders come in two styles,
// %s, %d, %ld or %t and numbered %1, %2, so an edited text must keep the style and the markers its
// caller fills. Rewording a text also changes the source text its translations are looked up by.
const StringEntry kStringTable[] = {
    // Program hints.
    {6, "Turns the cursor into the Sizer Tool."},
    {7, "Turns the cursor into the Translate Tool."},
    {8, "Turns the cursor into the Rotate Tool."},
    {9, "Turns the cursor into the select tool"},
    {10, "Imports a mesh: OBJ, STL, PLY, OFF or DXF"},
    {11, "Imports a \".DXF\" File"},
    {12, "Change Modeler Settings..."},
    {15, "Change or modify Volume Visualization Options"},
    {16, "Change Modeling Parameters"},
    {23, "Dump a POVRay Script and Raytrace the Model..."},
    {101, "Exports POVRay Files"},
    {102, "Pulls up a client Object List"},
    {103, "Add New Blob to Model"},
    {104, "Add a Field to first visible Blob."},
    // Surfaces.
    {200, "Exports the shown surfaces as a mesh file (OBJ, STL, PLY, OFF, glTF or 3MF)"},
    // Modeller keys: redo, the view's pose, field commands.
    {220, "Repeats the last operation that Undo reversed"},
    {221, "Placing the view"},
    {222, "Turns, moves and zooms the view back to where it started"},
    {223, "Fits every shown object in the window"},
    {224, "Deletes the selected field"},
    {225, "Copies the selected field, slightly offset, and selects the copy"},
    // Recently used files in the File menu.
    {260, "Opens this recently used file"},
    {261, "Opens this recently used file"},
    {262, "Opens this recently used file"},
    {263, "Opens this recently used file"},
    {264, "Opens this recently used file"},
    {265, "Opens this recently used file"},
    {266, "Opens this recently used file"},
    {267, "Opens this recently used file"},
    // Script view: Go to Line.
    {300, "Moves the caret to a line of the script"},
    // Image view.
    {340, "Zoom and fit the picture"},
    {341, "Shows the picture larger"},
    {342, "Shows the picture smaller"},
    {343, "Shows the picture at its own size, one screen pixel for each picture pixel"},
    {344, "Scales the picture to fit its window, and keeps it fitted as the window changes"},
    {2000, "Access online help"},
    {2001, "Help table of contents"},
    {2002, "Help on using online Help"},
    {2009, "About the QB application"},
    {2010, "Shows the version and licence of Qt, the library the program is built on"},

    // Hints of the standard commands.
    {24310, "Quits QBApp and prompts to save the documents"},
    {24320, "Edit operations"},
    {24321, "Reverses the last operation"},
    {24322, "Cuts the selection and puts it on the Clipboard"},
    {24323, "Copies the selection and puts it on the Clipboard"},
    {24324, "Inserts the clipboard contents at the insertion point"},
    {24325, "Deletes the selection"},
    {24326, "Clear the document"},
    {24327, "Insert a new line"},
    {24328, "Edit the current line"},
    {24331, "Creates a new document"},
    {24332, "Opens an existing document"},
    {24333, "Saves this document"},
    {24334, "Saves this document with a new name"},
    {24335, "Reverts changes to last document save"},
    {24337, "Print this document"},
    {24338, "Setup this document print characteristics"},
    {24339, "Close this document"},
    {24340, "Display full pages as read-only"},
    {24341, "Create a new view for this document"},
    {24350, "Search/replace operations"},
    {24351, "Finds the specified text"},
    {24352, "Finds the specified text and changes it"},
    {24353, "Finds the next match"},
    {24360, "Window arrangement and selection"},
    {24361, "Cascades open windows"},
    {24362, "Tiles open windows"},
    {24364, "Arranges iconic windows along bottom"},
    {24365, "Closes all open windows"},

    // Print preview bar.
    {24500, "Shows the previous page"},
    {24501, "Shows the next page"},
    {24502, "Shows one page at a time"},
    {24503, "Shows two pages side by side"},
    {24505, "Closes the print preview"},
    {24506, "Shows the pages larger"},
    {24507, "Shows the pages smaller"},
    {24508, "Fits the pages into the preview"},

    // Document manager.
    {32500, "&File"},
    {32501, "--MOSS-3D Files--"},
    {32502, "--View Types--"},
    {32503, "Untitled"},
    {32504, "The document could not be opened."},
    {32505, "The document could not be closed."},
    {32506, "The document could not be read."},
    {32507, "The document could not be written."},
    {32508, "The document has changed.\n\nSave the changes?"},
    {32509, "The document has not changed."},
    {32510, "There is no document manager."},
    {32511, "There is not enough memory for the view."},
    {32512, "Document already loaded."},

    // Input validation.
    {32520, "The input does not match the pattern:\n\"%s\""},
    {32521, "The input holds a character that is not allowed."},
    {32522, "The value must lie between %ld and %ld."},
    {32523, "The input is not one of the choices."},

    // Status-bar mode indicators, and the same layout in blanks.
    {32530, "EXT|CAPS|NUM|SCRL|OVR|REC"},
    {32531, "   |    |   |    |   |   "},

    // Edit view and search.
    {32540, "The text \"%s\" was not found."},
    {32551, "(untitled)"},
    {32552, "The file %s could not be read."},
    {32553, "The file %s could not be written."},
    {32554, "The text of %s has changed.\n\nSave the changes?"},
    {32584, "%d occurrences were replaced."},

    // Printing.
    {32590, "on"},
    {32591, "'%s' not printed. %s."},
    {32592, "Out of memory"},
    {32593, "Out of disk space"},
    {32594, "Printing canceled"},
    {32595, "Printing aborted in Print Manager"},
    {32596, "Error encountered during print"},
    {32597, "Print Error"},

    // Window, drawing and exception messages.
    {32744, "A drawing operation failed."},
    {32747, "The printer reported an error."},
    {32749, "A menu could not be built."},
    {32752, "The window %s could not be created."},
    {32757, "The window %s is not valid."},
    {32759, "The main window is not valid."},
    {32761, "Out of memory."},
    {32763, "An unknown error occurred."},
    {32764, "Exception"},
    {32765, "Carry on anyway?"},
    {32766, "The program met an error it cannot handle."},
    {32767, "An unknown exception occurred."},

    // Mesh export and long tessellations.
    {33200, "Wrote %1 triangles of %2 shown object(s) to %3."},
    {33201, "The mesh is not closed: %1 of its edges are open. A printer may refuse it; a "
            "larger lattice bound or a coarser detail may close it."},
    {33202, "No shown object has a surface to export."},
    {33203, "The detail must be a number greater than 0, such as 0.37 or 0.05."},
    {33204, "Unable to write file %1:\n%2"},
    {33205, "Making the surfaces at detail %1..."},
    {33206, "Making the surface..."},
    {33207, "The surface at this detail could not be made whole; nothing was written."},
    {33208, "The mesh is closed: every edge is shared by exactly two triangles."},
    {33209, "%1 piece %2: %3 triangles, "},
    {33210, "closed"},
    {33211, "open (%1 edges)"},
    {33212, "consistently wound"},
    {33213, "inconsistently wound (%1 edges)"},
    {33214, "genus %1"},
    {33215, "Euler characteristic %1"},
    {33216, "volume %1, area %2"},
    {33217, "... and %1 more pieces"},
    // Work view status line.
    {33220, "Field centre %1, %2, %3   strength %4   distortion %5, %6, %7   colour %8"},
    {33221, "Carving field centre %1, %2, %3   strength %4   distortion %5, %6, %7   colour %8"},
    // Recent files and recovery copies.
    {33260, "The file %s no longer exists. It has been taken off the list of recent files."},
    {33261, "Pebble Yard ended without closing while %s had changes that were not saved. A "
            "recovery copy of them was kept (written %t).\n\nRecover the document, discard the "
            "copy, or decide at the next start?"},
    {33262, "Recover Unsaved Changes"},
    {33263, "%s is already open, so its recovery copy was kept. It will be offered again at "
            "the next start."},
    {33264, "The recovery copy of %s could not be opened. It was kept and will be offered "
            "again at the next start."},
    {33265, "The recovery copy of %s cannot be written (is the disk full?): its unsaved "
            "changes are not protected until a copy can be written."},
    {33266, "The settings cannot be written to %s (is the disk full?): what Pebble Yard "
            "remembers from this run will be lost."},
    // Script view: search wrap, caret place, Go to Line, Render.
    {33300, "Find Next passed the end of the script and went on from the top."},
    {33301, "Find Next passed the top of the script and went on from the end."},
    {33302, "Ln %1, Col %2"},
    {33303, "Line number (1 to %1):"},
    {33304, "Type a line number from 1 to %1."},
    {33305, "%1 has changes that are not saved.\n\nSave them before rendering? (No renders the "
            "script as it was last saved.)"},
    {33306, "The script %1 cannot be read for the render: %2"},
    {33307, "%1 has not been saved yet. Save it before rendering?"},
    {33308, "POV-Ray warned: %1"},
    {33309, "For safety, a script rendered here may read files only in its own folder, in "
            "POV-Ray's include folders and in its private render folder, and may write files "
            "only into the render folder, which goes when its picture is closed."},
    // Image view.
    {33340, "%1 x %2, %3 bits, %4%"},
    {33341, "It does not exist."},
    {33342, "It cannot be opened for reading."},
    {33343, "It is not a picture this program reads, or it is damaged."},
    {33344, "It is not a picture this program reads, or it is damaged (%1)."},
    {33345, "There is not enough memory to show it."},
    {33346, "BMP picture"},
    {33347, "PNG picture"},
    // Opening documents.
    {33380, "%s is not a plain file (a folder, a device or a pipe), so it cannot be opened."},
    {33384, "The extension of %s names no kind of file this program opens. Choose a file "
            "type (Pebble Model, Image Files or POVRay) to open it as one."},
    {33385, "All Pebble Yard files"},
    {33386, "All files (*)"},
    // Numbers typed into dialogs.
    {33420, "\"%s\" is not a number the model can use. Type a finite number, such as 0.25."},

    // System menu hints.
    {61440, "Changes the size of the window"},
    {61456, "Moves the window"},
    {61472, "Shrinks the window to an icon"},
    {61488, "Enlarges the window to its largest size"},
    {61504, "Switches to the next window"},
    {61520, "Switches to the previous window"},
    {61536, "Closes the window"},
    {61728, "Restores the window to its normal size"},
    {61744, "Switches to another program"},
};
// Counts entries, not bytes, so valid indexes run from 0 to this value minus one. The array's
// bound comes from its initialiser, so adding or removing an entry updates the count by itself. It
// has to be computed here, after the full definition: the header declares the array without a
// bound, and std::size cannot measure that. The cast turns the unsigned size into the int that the
// header declares. That header's extern declaration also gives this const external linkage;
// without it, a namespace-scope const would be private to this source file and users of the count
// would not link.
const int kStringTableCount = static_cast<int>(std::size(kStringTable));

} // namespace res
