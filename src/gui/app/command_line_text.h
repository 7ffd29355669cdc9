#pragma once
// The texts of pebble-yard's command line. The option parser and the manual page are both
// built from this table, so that the help and the manual say the same. No Qt here: the
// manual page generator includes it too.

// The texts a reader of --help sees are marked for the translators: lupdate reads
// PEBBLE_TR_NOOP as QT_TRANSLATE_NOOP, and the program translates them where it prints them.
#ifndef PEBBLE_TR_NOOP
#define PEBBLE_TR_NOOP(context, text) text
#endif

namespace cmdline {

inline constexpr const char* kTextContext = "CommandLine";

struct OptionText {
    const char* shortName; // without the dash; null when there is none
    const char* longName;  // without the dashes
    const char* description;
};

inline constexpr const char* kProgram = "pebble-yard";
inline constexpr const char* kSummary =
    PEBBLE_TR_NOOP("CommandLine", "an interactive modeller of blobby (metaball) surfaces");
inline constexpr const char* kDescription = PEBBLE_TR_NOOP(
    "CommandLine",
    "Pebble Yard builds models from blobby fields in live 3D work views, shows BMP,\n"
    "GIF, PCX, Targa and TIFF pictures and edits POV-Ray scene scripts, all in one window.");
inline constexpr const char* kFilesName = "files";
inline constexpr const char* kFilesSyntax = "[FILE...]";
inline constexpr const char* kFilesDescription = PEBBLE_TR_NOOP(
    "CommandLine",
    "Models (.qmd), pictures (.bmp, .gif, .pcx, .tga, .tif) or POV-Ray scripts (.pov) to open.");

inline constexpr const char* kExitStatus =
    "0 when the program was left with File Exit (or asked for --help or --version), 1 when no\n"
    "window could be opened (no display: DISPLAY is not set, or the display does not answer;\n"
    "xvfb-run runs the program on a virtual screen), 2 for an option it does not know.\n"
    "SIGTERM, SIGHUP and SIGINT end it without questions: unsaved changes stay as recovery\n"
    "copies that the next start offers back, and the process ends by that signal.";

inline constexpr OptionText kHelpOption = {
    "h", "help", PEBBLE_TR_NOOP("CommandLine", "Shows this help and exits.")};
inline constexpr OptionText kVersionOption = {
    "v", "version", PEBBLE_TR_NOOP("CommandLine", "Shows the version and exits.")};

} // namespace cmdline
