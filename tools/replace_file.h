#pragma once
// How every verb of pebble-tool writes its output file: the bytes go into a new file beside
// the target, which takes the target's place by a rename only once it is complete. A write
// that fails (a full disk, a file-size limit, a folder that refuses it) leaves an existing
// file byte for byte as it was and nothing beside it. A replaced file keeps its mode, and a
// symbolic link is written through: the file it points to is replaced, the link stays.
// SIGINT, SIGTERM or SIGHUP during a write end the tool as they would, without the new file.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <iosfwd>
#include <string>

namespace tool {

// write fills the file and returns false when it could not; the target is then left alone.
// On failure why holds the system's reason ("No space left on device"), or is empty when
// write failed without the file failing (the writer has its own reason).
bool ReplaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write,
                 std::string& why);
bool ReplaceFile(const std::string& path, const std::function<bool(std::ostream&)>& write,
                 std::string& why);
bool ReplaceFileBytes(const std::string& path, const char* bytes, std::size_t size,
                      std::string& why);

// A write beyond the process's file-size limit sends SIGXFSZ, which ends the process by
// default; ignored, the write fails with EFBIG and is reported like a full disk.
void IgnoreFileSizeSignal();

} // namespace tool
