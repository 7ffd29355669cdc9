#pragma once
// pebble-yard's command line, read in two steps: the options before anything touches the
// window system (so that --help, --version and a wrong option work without a display), the file
// arguments after the application object has taken Qt's own options (-platform, -style, ...) out of
// them.

#include <QStringList>

#include <optional>

// argv as the application's arguments are given.
QStringList ArgumentList(int argc, char** argv);

// Checked before anything touches the window system: the exit code when the program is
// done already (--help or --version printed on standard output: 0; an unknown option, with
// the usage on standard error: 2; no display to open a window on, said in one line: 1),
// else nothing. Qt's own options are no unknown options.
std::optional<int> CheckCommandLine(int argc, char** argv);

// The file arguments of the application's arguments; nothing after a message on standard
// error when an option is unknown.
std::optional<QStringList> CommandLineFiles(const QStringList& arguments);
