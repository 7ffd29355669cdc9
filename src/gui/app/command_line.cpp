/*
 * Turns the raw arguments into an early exit code or a list of files to open. CheckCommandLine
 * parses a copy stripped of Qt's options while no application object is alive; CommandLineFiles
 * later parses what the application object has left over. Both go through Parser, which fixes its
 * texts at construction, so a message in the user's language needs a TextLanguage first and a new
 * Parser after it.
 */
#include "command_line.h"

#include "gui/app/command_line_text.h"
#include "gui/app/window_system_check.h"

#include "platform/translations.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

#ifndef PEBBLE_VERSION
#error "the build defines PEBBLE_VERSION"
#endif

namespace {

// A text of the command-line table in the user's language (once translations are in).
QString Text(const char* text) {
    return QCoreApplication::translate(cmdline::kTextContext, text);
}

// What is printed before the window system starts speaks the user's language too:
// translators want an application object, so a plain one lives while the text is made.
class TextLanguage {
public:
    // Must be gone before the real application object is made, since Qt allows one at a time; the
    // callers hold it in a block that returns.
    explicit TextLanguage(char** argv) : core_(argc_, argv) { platform::InstallTranslations(); }

private:
    // QCoreApplication keeps a reference to the count, so argc_ stands before core_ and outlives
    // it. A count of 1 shows it the program's name alone.
    int argc_ = 1;
    QCoreApplication core_;
};

QCommandLineOption MakeOption(const cmdline::OptionText& text) {
    return QCommandLineOption(
        QStringList{QString::fromLatin1(text.shortName), QString::fromLatin1(text.longName)},
        Text(text.description));
}

// Help and version are added as ordinary options and read with isSet after parse(), so Qt neither
// prints nor exits by itself.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help = MakeOption(cmdline::kHelpOption);
    QCommandLineOption version = MakeOption(cmdline::kVersionOption);

    Parser() {
        parser.setApplicationDescription(QStringLiteral("%1: %2.\n\n%3")
                                             .arg(QString::fromLatin1(cmdline::kProgram),
                                                  Text(cmdline::kSummary),
                                                  Text(cmdline::kDescription)));
        parser.addOption(help);
        parser.addOption(version);
        parser.addPositionalArgument(QString::fromLatin1(cmdline::kFilesName),
                                     Text(cmdline::kFilesDescription),
                                     QString::fromLatin1(cmdline::kFilesSyntax));
    }
};

// Gives the exit code: the flush brings out a write error, such as a full disk, and makes it 1.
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

// Drops Qt's options together with their values: "pebble-yard --style fusion a.qmd" leaves
// "pebble-yard a.qmd". The joined form is matched up to its "=", so "-stylesheet=x" does not pass
// for "-style".
QStringList WithoutQtOptions(const QStringList& arguments) {
    QStringList rest;
    for (qsizetype n = 0; n < arguments.size(); ++n) {
        QString arg = arguments[n];
        // Two dashes become one only in the copy used for comparing; an argument that stays is
        // handed on as typed.
        if (arg.startsWith(QLatin1String("--"))) {
            arg.remove(0, 1);
        }
        bool taken = false;
        for (const char* name : kQtValueOptions) {
            const QString option = QLatin1Char('-') + QLatin1String(name);
            // A value option in last place has no value to skip, so it stays in the list and the
            // parser refuses it as unknown.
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
    return QCoreApplication::translate("CommandLine", "Usage: %1 [options] %2")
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

// The order of the tests decides between options given together: an unknown option beats --help,
// and --help beats --version. The display is looked at last, so none of these three needs one.
std::optional<int> CheckCommandLine(int argc, char** argv) {
    const QStringList arguments = ArgumentList(argc, argv);
    Parser p;
    if (!p.parser.parse(WithoutQtOptions(arguments))) {
        const TextLanguage language(argv);
        Parser translated;
        // Parsed again only to get the error text from a parser made under the translations.
        translated.parser.parse(WithoutQtOptions(arguments));
        const QString text =
            QCoreApplication::translate("CommandLine", "%1: %2\n%3\n%1 --help lists the options\n")
                .arg(QString::fromLatin1(cmdline::kProgram), translated.parser.errorText(),
                     UsageLine());
        std::fputs(text.toLocal8Bit().constData(), stderr);
        return 2;
    }
    if (p.parser.isSet(p.help)) {
        const TextLanguage language(argv);
        Parser translated; // its texts are taken when it is made
        // Qt's name for the program would be its path; the usage line names it plainly.
        QString text = translated.parser.helpText();
        // Only the first line, up to the line break, is exchanged; the description and the option
        // list below it stay Qt's.
        const qsizetype end = text.indexOf(QLatin1Char('\n'));
        text.replace(0, end, UsageLine());
        return Print(text);
    }
    if (p.parser.isSet(p.version)) {
        return Print(QStringLiteral("%1 %2\n").arg(QString::fromLatin1(cmdline::kProgram),
                                                   QStringLiteral(PEBBLE_VERSION)));
    }
    // The check gets the arguments without the program's name but with Qt's options still in, so a
    // -platform choice is visible to it. It is asked again below once translations are installed,
    // for the message itself.
    if (!MissingDisplay(arguments.mid(1)).isEmpty()) {
        const TextLanguage language(argv);
        std::fprintf(stderr, "%s\n", MissingDisplay(arguments.mid(1)).toLocal8Bit().constData());
        return 1;
    }
    return std::nullopt;
}

// The first entry must be the program's name, because parse() skips it. No file arguments give an
// empty list, which differs from the nullopt of a failed parse.
std::optional<QStringList> CommandLineFiles(const QStringList& arguments) {
    Parser p;
    if (!p.parser.parse(arguments)) {
        const QString text =
            QCoreApplication::translate("CommandLine", "%1: %2\n%1 --help lists the options\n")
                .arg(QString::fromLatin1(cmdline::kProgram), p.parser.errorText());
        std::fputs(text.toLocal8Bit().constData(), stderr);
        return std::nullopt;
    }
    QStringList files;
    for (const QString& file : p.parser.positionalArguments()) {
        // Made absolute now: the program's working folder is the caller's only here.
        files.push_back(QFileInfo(file).absoluteFilePath());
    }
    return files;
}
