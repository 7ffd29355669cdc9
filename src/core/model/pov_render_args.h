#pragma once
// The argument list that renders an exported scene with POV-Ray into an uncompressed
// Targa picture, for a program started without a shell.
//
// No gamma option: the scene itself gives the work view's colours under POV-Ray's default
// output gamma, so the in-program raytrace and a plain "povray scene.pov" agree.

#include <string>
#include <vector>

// quality: POV-Ray's +Q, 0 to 11 (clamped); antiAlias adds +A0.3.
std::vector<std::string> PovRenderArguments(const std::string& scenePath,
                                            const std::string& picturePath, int width, int height,
                                            int quality, bool antiAlias);
