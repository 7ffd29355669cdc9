#pragma once
// Model files on disk.

#include "core/model/model_file.h"

#include <string>

class LObjectList;

// A file that does not exist reads as no objects (the caller adds its default blob); a
// file that exists but cannot be read is a failure, so that a later save cannot
// overwrite it with a model the user never saw.
ModelFileResult ReadModelFile(const std::string& path, LObjectList& target);

// Writes beside the file (path + ".saving") and renames that over path, so a failed save
// leaves the old file as it was; the partial file is then removed.
ModelFileResult WriteModelFile(const std::string& path, const LObjectList& list);
