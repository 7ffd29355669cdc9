// Hot spots of the cursors, in pixels of their 32 x 32 pictures (cursors/<id>.png).
#include "resources/tables.h"

#include <iterator>

namespace res {

const CursorEntry kCursorTable[] = {
    {24000, 0, 0},   // context help: arrow with a question mark, hot spot at the arrow's tip
    {24001, 15, 15}, // Translate tool: four-headed arrow
    {24002, 15, 15}, // Rotate tool: circular arrow around a small cross
    {24003, 0, 0},   // Select tool: plain arrow, hot spot at its tip
    {24004, 15, 15}, // Sizer tool: small box, upward arrow, large box
};
const int kCursorTableCount = static_cast<int>(std::size(kCursorTable));

} // namespace res
