#pragma once
// pebble-yard's command line, read in two steps: --help and --version before anything
// touches the window system (so they work without a display), the file arguments after
// the application object has taken Qt's own options (-platform, -style, ...) out of them.

#include <QStringList>

#include <optional>

// The exit code when argv asks for --help or --version (printed on standard output), else
// nothing.
std::optional<int> HandleInfoOptions(int argc, char** argv);

// The file arguments of the application's arguments; nothing after a message on standard
// error when an option is unknown.
std::optional<QStringList> CommandLineFiles(const QStringList& arguments);
