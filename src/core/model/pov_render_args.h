#pragma once
// The argument list that renders an exported scene with POV-Ray into an uncompressed
// Targa picture, for a program started without a shell.
//
// File_Gamma=1.0 keeps POV-Ray 3.7 from gamma-encoding the picture, so that its colours
// are the work view's (whose lit colours go to the screen as they are computed); the
// scene's assumed_gamma 1.0 is the other half of that.

#include <string>
#include <vector>

// quality: POV-Ray's +Q, 0 to 11 (clamped); antiAlias adds +A0.3.
std::vector<std::string> PovRenderArguments(const std::string& scenePath,
                                            const std::string& picturePath, int width, int height,
                                            int quality, bool antiAlias);
