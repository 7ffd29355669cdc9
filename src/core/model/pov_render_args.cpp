/*
 * Builds POV-Ray argument lists, one option per element, and tests whether a path is fit to go
 * into them. Both public builders start from BaseArguments, which inserts the paths unchanged, so
 * applying IsPlainPovPath first is up to the caller.
 */
#include "core/model/pov_render_args.h"

#include <algorithm>

namespace {

std::vector<std::string> BaseArguments(const std::string& scenePath, const std::string& picturePath,
                                       int width, int height, int quality) {
    // Numbers out of range are pulled in, not refused: width 0 becomes "+W1" and quality 15
    // becomes "+Q11".
    return {
        "+I" + scenePath,
        "+O" + picturePath,
        "+W" + std::to_string(std::max(1, width)),
        "+H" + std::to_string(std::max(1, height)),
        "+Q" + std::to_string(std::clamp(quality, 0, 11)),
        "-D",  // no display window of its own
        "-P",  // no pause when done
        "+FT", // uncompressed Targa
    };
}

} // namespace

std::vector<std::string> PovRenderArguments(const std::string& scenePath,
                                            const std::string& picturePath, int width, int height,
                                            int quality, bool antiAlias) {
    std::vector<std::string> args = BaseArguments(scenePath, picturePath, width, height, quality);
    if (antiAlias) {
        args.push_back("+A0.3");
    }
    return args;
}

std::vector<std::string> PovScriptRenderArguments(const std::string& scenePath,
                                                  const std::string& picturePath, int width,
                                                  int height, int quality) {
    return BaseArguments(scenePath, picturePath, width, height, quality);
}

bool IsPlainPovPath(const std::string& path) {
    if (path.empty() || path.front() == '-') {
        return false;
    }
    // A dash is barred only at the front: "a-b.pov" passes, "-a.pov" does not. The explicit
    // ranges, unlike isalnum, do not depend on the locale, and the bytes of non-ASCII letters fail
    // them.
    return std::all_of(path.begin(), path.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '/' || c == '.' || c == '_' || c == '-';
    });
}
