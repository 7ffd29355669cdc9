/*
 * Reads the command line in two passes over the same option definitions. HandleInfoOptions works
 * on the raw arguments before an application object is needed and answers help or version,
 * returning an exit status when it did. CommandLineFiles then parses strictly and returns the
 * files to open. An empty result means "carry on" from the first but "bad arguments, already
 * reported" from the second.
 */
#include "command_line.h"

#include "gui/app/command_line_text.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

#ifndef PEBBLE_VERSION
#error "the build defines PEBBLE_VERSION"
#endif

namespace {

QCommandLineOption MakeOption(const cmdline::OptionText& text) {
    return QCommandLineOption(
        QStringList{QString::fromLatin1(text.shortName), QString::fromLatin1(text.longName)},
        QString::fromUtf8(text.description));
}

// Help and version are added as ordinary options, so parsing only records them and the caller
// decides what to print. The members are initialised before the constructor body, which registers
// them with the parser.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help = MakeOption(cmdline::kHelpOption);
    QCommandLineOption version = MakeOption(cmdline::kVersionOption);

    Parser() {
        parser.setApplicationDescription(QStringLiteral("%1: %2.\n\n%3")
                                             .arg(QString::fromLatin1(cmdline::kProgram),
                                                  QString::fromUtf8(cmdline::kSummary),
                                                  QString::fromUtf8(cmdline::kDescription)));
        parser.addOption(help);
        parser.addOption(version);
        parser.addPositionalArgument(QString::fromLatin1(cmdline::kFilesName),
                                     QString::fromUtf8(cmdline::kFilesDescription),
                                     QString::fromLatin1(cmdline::kFilesSyntax));
    }
};

// Returns an exit status. Output is buffered, so the flush is what brings a failed write, such as
// to a full disk, to light as 1.
int Print(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

std::optional<int> HandleInfoOptions(int argc, char** argv) {
    QStringList arguments;
    // The program name at index 0 is kept because the parser skips the first entry.
    for (int n = 0; n < argc; ++n) {
        arguments << QString::fromLocal8Bit(argv[n]);
    }
    Parser p;
    // Qt's own options are unknown here; they are looked at again once the application
    // object has removed them, so a failed parse is no error yet.
    p.parser.parse(arguments);
    // Help is tested first, so it wins when both options are given.
    if (p.parser.isSet(p.help)) {
        // Without an application object Qt cannot know the program's name for the usage line.
        QString text = p.parser.helpText();
        const qsizetype end = text.indexOf(QLatin1Char('\n'));
        // Only the text before the first newline is replaced; the newline and the option list
        // after it stay as they were.
        text.replace(0, end,
                     QStringLiteral("Usage: %1 [options] %2")
                         .arg(QString::fromLatin1(cmdline::kProgram),
                              QString::fromLatin1(cmdline::kFilesSyntax)));
        return Print(text);
    }
    if (p.parser.isSet(p.version)) {
        return Print(QStringLiteral("%1 %2\n").arg(QString::fromLatin1(cmdline::kProgram),
                                                   QStringLiteral(PEBBLE_VERSION)));
    }
    return std::nullopt;
}

// The first argument is again taken as the program name. Without any files the result is an empty
// list, not nullopt.
std::optional<QStringList> CommandLineFiles(const QStringList& arguments) {
    Parser p;
    if (!p.parser.parse(arguments)) {
        std::fprintf(stderr, "%s: %s\n%s --help lists the options\n", cmdline::kProgram,
                     p.parser.errorText().toLocal8Bit().constData(), cmdline::kProgram);
        return std::nullopt;
    }
    QStringList files;
    // Only the path text is resolved, so "a.txt" in /work becomes "/work/a.txt" whether or not it
    // exists; opening it is where a missing file shows.
    for (const QString& file : p.parser.positionalArguments()) {
        // Made absolute now: the program's working folder is the caller's only here.
        files.push_back(QFileInfo(file).absoluteFilePath());
    }
    return files;
}
