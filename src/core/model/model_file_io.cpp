/*
 * Sorts out what a path refers to before handing its stream to ReadModel, so that a missing file
 * and an unreadable one end differently.
 */
#include "core/model/model_file_io.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

ModelFileResult Failure(std::string message) {
    ModelFileResult r;
    r.message = std::move(message);
    return r;
}

} // namespace

ModelFileResult ReadModelFile(const std::string& path, LObjectList& target) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Tested before error, which status may also set for a missing path. The unopened stream
    // yields no lines, so ReadModel succeeds and empties target.
    if (status.type() == std::filesystem::file_type::not_found) {
        std::ifstream empty;
        return ReadModel(empty, target);
    }
    if (error || status.type() == std::filesystem::file_type::directory) {
        return Failure("the file cannot be read");
    }
    // Binary mode passes line ends through unchanged; the reader drops the carriage returns.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Failure("the file cannot be read");
    }
    return ReadModel(in, target);
}
