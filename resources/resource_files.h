#pragma once
// The pictures and help pages are compiled into this static library as Qt resources.
// A static library's resources register only when something calls this once, before
// the first ":/bitmaps/...", ":/icons/...", ":/cursors/..." or ":/help/..." path is used.
//
// Files, by number:
//   :/bitmaps/<id>.png       button bitmaps (20 x 20; the print preview bar's 19 x 17, and
//                            24505 39 x 20), the toolbox strip 14 (20 x 125), About 2195
//   :/icons/<id>.png         group icons 1200 and 1002 at 32 x 32, with
//   :/icons/<id>_16.png      their 16 x 16 pictures
//   :/cursors/<id>.png       32 x 32 cursors with transparency; hot spots in FindCursor
//   :/help/<command>.html    one help topic per command, :/help/contents.html the contents

namespace res {

void RegisterResourceFiles();

} // namespace res
