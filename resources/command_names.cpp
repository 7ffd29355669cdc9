// Short names of the commands that have a button: what a screen reader reads for the
// button and what its tooltip shows, with the keys of its menu item. A menu text is
// not enough on its own: out of its popup, "&Next" or "&Contents" says too little.
#include "resources/tables.h"

#include <iterator>

namespace res {

const StringEntry kCommandNameTable[] = {
    {6, "Sizer Tool"},
    {7, "Translate Tool"},
    {8, "Rotate Tool"},
    {9, "Select Tool"},
    {23, "Render with POVRay"},
    {220, "Redo"},
    {2001, "Help Contents"},
    {24321, "Undo"},
    {24322, "Cut"},
    {24323, "Copy"},
    {24324, "Paste"},
    {24331, "New"},
    {24332, "Open"},
    {24333, "Save"},
    {24334, "Save As"},
    {24337, "Print"},
    {24340, "Print Preview"},
    {24351, "Find"},
    {24353, "Find Next"},
    {24500, "Previous Page"},
    {24501, "Next Page"},
    {24502, "One Page"},
    {24503, "Two Pages"},
    {24505, "Done"},
    {24506, "Zoom In"},
    {24507, "Zoom Out"},
    {24508, "Fit Page"},
};
const int kCommandNameTableCount = static_cast<int>(std::size(kCommandNameTable));

} // namespace res
