#pragma once
// The argument list that renders a scene with POV-Ray into an uncompressed Targa picture,
// for a program started without a shell. POV-Ray splits an option at blanks and refuses
// quotes, so the paths given here must be names the program chose itself (its private
// render folder and fixed file names), never a name the user typed.
//
// No gamma option: the scene itself gives the work view's colours under POV-Ray's default
// output gamma, so the in-program raytrace and a plain "povray scene.pov" agree.

#include <string>
#include <vector>

// The scene file and the picture a render reads and writes inside its private folder.
inline constexpr const char* kPovSceneFileName = "scene.pov";
inline constexpr const char* kPovPictureFileName = "picture.tga";

// quality: POV-Ray's +Q, 0 to 11 (clamped); antiAlias adds +A0.3. No gamma option: the
// exported scene declares its own, so POV-Ray's defaults give the work view's colours.
std::vector<std::string> PovRenderArguments(const std::string& scenePath,
                                            const std::string& picturePath, int width, int height,
                                            int quality, bool antiAlias);

// The same for a user's own script, which brings its own anti-aliasing settings if any.
std::vector<std::string> PovScriptRenderArguments(const std::string& scenePath,
                                                  const std::string& picturePath, int width,
                                                  int height, int quality);

// Whether path is safe on POV-Ray's command line: not empty, and only letters, digits
// and "/._-" (no blank, quote, plus sign or anything POV-Ray reads as an option).
bool IsPlainPovPath(const std::string& path);
