#include "command_line.h"

#include "gui/app/command_line_text.h"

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

QCommandLineOption MakeOption(const cmdline::OptionText& text) {
    return QCommandLineOption(
        QStringList{QString::fromLatin1(text.shortName), QString::fromLatin1(text.longName)},
        Text(text.description));
}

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

int Print(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

std::optional<int> HandleInfoOptions(int argc, char** argv) {
    QStringList arguments;
    for (int n = 0; n < argc; ++n) {
        arguments << QString::fromLocal8Bit(argv[n]);
    }
    Parser p;
    // Qt's own options are unknown here; they are looked at again once the application
    // object has removed them, so a failed parse is no error yet.
    p.parser.parse(arguments);
    if (p.parser.isSet(p.help)) {
        // The help speaks the user's language: translators want an application object, and
        // the parser's texts are taken when it is made.
        int coreArgc = 1;
        QCoreApplication core(coreArgc, argv);
        platform::InstallTranslations();
        Parser translated;
        // Without a full application object Qt cannot know the program's name for the usage
        // line.
        QString text = translated.parser.helpText();
        const qsizetype end = text.indexOf(QLatin1Char('\n'));
        text.replace(0, end,
                     QCoreApplication::translate("CommandLine", "Usage: %1 [options] %2")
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

std::optional<QStringList> CommandLineFiles(const QStringList& arguments) {
    Parser p;
    if (!p.parser.parse(arguments)) {
        const QString program = QString::fromLatin1(cmdline::kProgram);
        const QString text = QCoreApplication::translate(cmdline::kTextContext,
                                                         "%1: %2\n%1 --help lists the options\n")
                                 .arg(program, p.parser.errorText());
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
