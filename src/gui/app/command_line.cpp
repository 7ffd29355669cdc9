#include "command_line.h"

#include "gui/app/command_line_text.h"
#include "gui/app/window_system_check.h"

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

int Print(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Qt's own options, which the application object takes out of the arguments: those with a
// value ("-style fusion" or "-style=fusion"), then the flags. Either may have two dashes.
constexpr const char* kQtValueOptions[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "title",         "name",
    "style",           "stylesheet",         "qmljsdebugger", "dialogs",
    "fontengine"};
constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb",
                                    "dograb",  "sync",        "testability"};

QStringList WithoutQtOptions(const QStringList& arguments) {
    QStringList rest;
    for (qsizetype n = 0; n < arguments.size(); ++n) {
        QString arg = arguments[n];
        if (arg.startsWith(QLatin1String("--"))) {
            arg.remove(0, 1);
        }
        bool taken = false;
        for (const char* name : kQtValueOptions) {
            const QString option = QLatin1Char('-') + QLatin1String(name);
            if (arg == option && n + 1 < arguments.size()) {
                ++n;
                taken = true;
            } else if (arg.startsWith(option + QLatin1Char('='))) {
                taken = true;
            }
        }
        for (const char* name : kQtFlags) {
            taken = taken || arg == QLatin1Char('-') + QLatin1String(name);
        }
        if (!taken) {
            rest << arguments[n];
        }
    }
    return rest;
}

QString UsageLine() {
    return QStringLiteral("Usage: %1 [options] %2")
        .arg(QString::fromLatin1(cmdline::kProgram), QString::fromLatin1(cmdline::kFilesSyntax));
}

} // namespace

QStringList ArgumentList(int argc, char** argv) {
    QStringList arguments;
    for (int n = 0; n < argc; ++n) {
        arguments << QString::fromLocal8Bit(argv[n]);
    }
    return arguments;
}

std::optional<int> CheckCommandLine(int argc, char** argv) {
    const QStringList arguments = ArgumentList(argc, argv);
    Parser p;
    if (!p.parser.parse(WithoutQtOptions(arguments))) {
        std::fprintf(stderr, "%s: %s\n%s\n%s --help lists the options\n", cmdline::kProgram,
                     p.parser.errorText().toLocal8Bit().constData(),
                     UsageLine().toLocal8Bit().constData(), cmdline::kProgram);
        return 2;
    }
    if (p.parser.isSet(p.help)) {
        // Without an application object Qt cannot know the program's name for the usage line.
        QString text = p.parser.helpText();
        const qsizetype end = text.indexOf(QLatin1Char('\n'));
        text.replace(0, end, UsageLine());
        return Print(text);
    }
    if (p.parser.isSet(p.version)) {
        return Print(QStringLiteral("%1 %2\n").arg(QString::fromLatin1(cmdline::kProgram),
                                                   QStringLiteral(PEBBLE_VERSION)));
    }
    if (const QString missing = MissingDisplay(arguments.mid(1)); !missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", missing.toLocal8Bit().constData());
        return 1;
    }
    return std::nullopt;
}

std::optional<QStringList> CommandLineFiles(const QStringList& arguments) {
    Parser p;
    if (!p.parser.parse(arguments)) {
        std::fprintf(stderr, "%s: %s\n%s --help lists the options\n", cmdline::kProgram,
                     p.parser.errorText().toLocal8Bit().constData(), cmdline::kProgram);
        return std::nullopt;
    }
    QStringList files;
    for (const QString& file : p.parser.positionalArguments()) {
        // Made absolute now: the program's working folder is the caller's only here.
        files.push_back(QFileInfo(file).absoluteFilePath());
    }
    return files;
}
