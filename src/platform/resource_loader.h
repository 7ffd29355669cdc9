#pragma once
// Turns the program's numbered resources into Qt objects. Every loader makes sure the
// compiled-in resource file is registered first (a static library's resources are not
// registered on their own).

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace platform {

// Registers the compiled-in resources once; safe to call often.
void EnsureResourcesLoaded();

// The string table entry id, or an empty string when there is none.
QString LoadString(int id);
// ":/bitmaps/<id>.png"; a null pixmap when the file is missing.
QPixmap LoadBitmap(int id);
// ":/icons/<id>.png"; a null icon when the file is missing.
QIcon LoadIcon(int id);
// ":/cursors/<id>.png" with its hot spot from the cursor table; the arrow when missing.
QCursor LoadCursor(int id);
// The Qt resource path of help topic id (":/help/<id>.html"), empty when there is none.
QString HelpTopicPath(int id);
QString HelpContentsPath();

} // namespace platform
