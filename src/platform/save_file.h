#pragma once
// How every save of the program reaches the disk: the bytes go into a new file beside the
// target, which replaces the target only once it is complete, so a failed save (a full
// disk, a file-size limit, a folder that refuses the write) leaves the old file whole and
// nothing beside it. A replaced file keeps its permissions, and a symbolic link is written
// through: the file it points to is replaced and the link stays a link.

#include <QByteArray>
#include <QString>

#include <functional>
#include <iosfwd>

namespace platform {

// write fills the stream; when it returns false the save is abandoned and the old file
// kept. On failure error (when given) says why, unless write failed without the stream
// failing (the writer then has its own reason).
bool SaveFile(const QString& path, const std::function<bool(std::ostream&)>& write,
              QString* error = nullptr);
bool SaveFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Saving under a file-size limit makes the kernel send SIGXFSZ, which ends the program
// by default; ignored, the write fails with EFBIG and is reported like any other failed
// save. Called once at start-up.
void IgnoreFileSizeSignal();

} // namespace platform
