#pragma once
// POV-Ray's own file-access limits for one run. POV-Ray reads its I/O restriction settings
// from a povray.conf file in $HOME/.povray/3.7 (and the system's), so a run is given a
// HOME of its own that holds the file written here. The file's format: sections
// "[File I/O Security]" (none, read-only or restricted), "[Shellout Security]" (allowed
// or forbidden) and "[Permitted Paths]" with "read = DIR", "read* = DIR" (with its
// subfolders) and "read+write = DIR" entries; a directory may be quoted with " or ';
// everything after a semicolon is a comment, quoted or not.

#include <string>
#include <string_view>
#include <vector>

// The folder under a run's HOME where POV-Ray 3.7 looks for the user's settings.
inline constexpr const char* kPovUserSettingsFolder = ".povray/3.7";

// The povray.conf text that lets POV-Ray read beneath readFolders, read and write beneath
// writeFolder, and run no other program. A folder that the format cannot express (a
// semicolon, both kinds of quote, a line break) is left out, which keeps POV-Ray out.
std::string PovRestrictedConf(const std::vector<std::string>& readFolders,
                              const std::string& writeFolder);

// The Library_Path folders an INI file names, in order, unquoted ("Library_Path=DIR",
// the key in any case, blanks around "=", ";" starting a comment).
std::vector<std::string> PovIniLibraryPaths(std::string_view iniText);
