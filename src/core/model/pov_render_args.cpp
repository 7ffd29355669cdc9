#include "core/model/pov_render_args.h"

#include <algorithm>

std::vector<std::string> PovRenderArguments(const std::string& scenePath,
                                            const std::string& picturePath, int width, int height,
                                            int quality, bool antiAlias) {
    std::vector<std::string> args = {
        "+I" + scenePath,
        "+O" + picturePath,
        "+W" + std::to_string(std::max(1, width)),
        "+H" + std::to_string(std::max(1, height)),
        "+Q" + std::to_string(std::clamp(quality, 0, 11)),
        "-D",  // no display window of its own
        "-P",  // no pause when done
        "+FT", // uncompressed Targa
    };
    if (antiAlias) {
        args.push_back("+A0.3");
    }
    return args;
}
