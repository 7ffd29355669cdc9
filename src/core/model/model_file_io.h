#pragma once
// Model files on disk.

#include "core/model/model_file.h"

#include <string>

class LObjectList;

// A file that does not exist reads as no objects (the caller adds its default blob); a
// file that exists but cannot be read is a failure, so that a later save cannot
// overwrite it with a model the user never saw.
ModelFileResult ReadModelFile(const std::string& path, LObjectList& target);

// Saving goes through the program's one atomic save (platform/save_file.h) over
// WriteModel, so that the file keeps its permissions and links.
