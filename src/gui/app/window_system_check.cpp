/*
 * Turns a failed start of Qt's window system into one line on standard error. MissingDisplay looks
 * ahead, from the arguments and the environment, and returns that line; StartupFailureWatch covers
 * what cannot be foreseen, with a message handler that stores ordinary messages and ends the
 * process on a fatal one. Qt takes a plain function as its handler, so the watch's state lives in
 * variables of this file, not in the object, and one watch runs at a time. Stop brings back Qt's
 * default handler and replays what was stored.
 */
#include "gui/app/window_system_check.h"

#include "gui/app/command_line_text.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMessageLogContext>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// The value of one of Qt's own options ("-platform xcb", "--platform=xcb"); empty when absent.
QString QtOptionValue(const QStringList& arguments, const QString& name) {
    QString value;
    for (qsizetype n = 0; n < arguments.size(); ++n) {
        QString arg = arguments[n];
        if (arg.startsWith(QLatin1String("--"))) {
            // Dropping one dash lets both spellings share the tests below: "--platform=xcb"
            // becomes "-platform=xcb", and mid(10) then leaves "xcb".
            arg.remove(0, 1);
        }
        if (arg == QLatin1Char('-') + name && n + 1 < arguments.size()) {
            // Stepping past the value keeps it from being read as an option itself. The loop runs
            // on, so the last mention wins.
            value = arguments[++n];
        } else if (arg.startsWith(QLatin1Char('-') + name + QLatin1Char('='))) {
            value = arg.mid(name.size() + 2);
        }
    }
    return value;
}

// The platform plugins Qt will try, in order: QT_QPA_PLATFORM's list or -platform's, each
// without its ":options"; X11 ("xcb") when neither names one.
QStringList Platforms(const QStringList& arguments) {
    QString list = QtOptionValue(arguments, QStringLiteral("platform"));
    if (list.isEmpty()) {
        list = qEnvironmentVariable("QT_QPA_PLATFORM");
    }
    QStringList names;
    for (const QString& entry : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        names << entry.section(QLatin1Char(':'), 0, 0);
    }
    return names.isEmpty() ? QStringList{QStringLiteral("xcb")} : names;
}

QString DisplayName(const QStringList& arguments) {
    const QString given = QtOptionValue(arguments, QStringLiteral("display"));
    return given.isEmpty() ? qEnvironmentVariable("DISPLAY") : given;
}

struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

std::optional<std::vector<HeldMessage>> held;
QStringList watchedArguments;

QString WithoutWindowLine(const QString& why) {
    // The two-argument arg() fills every place in one pass, so a "%1" inside why stays as it is.
    return QCoreApplication::translate(
               "WindowSystemCheck",
               "%1: cannot open its window: %2 (xvfb-run %1 runs it without a screen)")
        .arg(QString::fromLatin1(cmdline::kProgram), why);
}

[[noreturn]] void EndWithoutWindowSystem() {
    const QStringList platforms = Platforms(watchedArguments);
    QString why;
    // The reason is worked out from the arguments and the environment, not from the text of the
    // fatal message.
    if (platforms.contains(QLatin1String("xcb"))) {
        const QString display = DisplayName(watchedArguments);
        why = display.isEmpty()
                  ? QCoreApplication::translate("WindowSystemCheck", "DISPLAY is not set")
                  : QCoreApplication::translate("WindowSystemCheck",
                                                "the display '%1' does not answer")
                        .arg(display);
    } else {
        why = QCoreApplication::translate("WindowSystemCheck",
                                          "Qt's platform plugin '%1' could not be started")
                  .arg(platforms.join(QLatin1String("', '")));
    }
    std::fprintf(stderr, "%s\n", WithoutWindowLine(why).toLocal8Bit().constData());
    // _Exit runs no destructors or exit handlers and need not flush streams, so the line is
    // flushed by hand.
    std::fflush(stderr);
    // Qt would abort after this message; the program has nothing to tidy yet.
    std::_Exit(1);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        EndWithoutWindowSystem();
    }
    // The context's strings are copied because they need not outlive this call, while the replay
    // reads them later.
    held->push_back({type, QByteArray(context.file), QByteArray(context.function),
                     QByteArray(context.category), context.line, text});
}

} // namespace

QString MissingDisplay(const QStringList& arguments) {
    const QStringList platforms = Platforms(arguments);
    const bool onlyX11 = platforms.size() == 1 && platforms[0] == QLatin1String("xcb");
    // Without a platform named, Qt may take Wayland where it runs.
    const bool waylandPossible = QtOptionValue(arguments, QStringLiteral("platform")).isEmpty() &&
                                 qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
                                 !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // With WAYLAND_DISPLAY set and no platform named, the start is left to Qt; with "-platform
    // xcb" the same environment still needs a display name.
    if (!onlyX11 || waylandPossible || !DisplayName(arguments).isEmpty()) {
        return {};
    }
    return WithoutWindowLine(
        QCoreApplication::translate("WindowSystemCheck", "DISPLAY is not set"));
}

StartupFailureWatch::StartupFailureWatch(const QStringList& arguments) {
    // Both variables are filled before the handler goes in, since HoldMessage may need them from
    // the first message on.
    watchedArguments = arguments;
    held.emplace();
    qInstallMessageHandler(&HoldMessage);
}

StartupFailureWatch::~StartupFailureWatch() {
    Stop();
}

void StartupFailureWatch::Stop() {
    // An empty held marks a watch already stopped, so the destructor does nothing after an
    // explicit Stop.
    if (!held) {
        return;
    }
    // The handler comes out before the replay; otherwise the replayed messages would land in
    // HoldMessage again.
    qInstallMessageHandler(nullptr);
    const std::vector<HeldMessage> messages = std::move(*held);
    held.reset();
    for (const HeldMessage& m : messages) {
        const QMessageLogger logger(m.file.constData(), m.line, m.function.constData(),
                                    m.category.constData());
        const QByteArray text = m.text.toLocal8Bit();
        switch (m.type) {
        case QtDebugMsg:
            logger.debug("%s", text.constData());
            break;
        case QtInfoMsg:
            logger.info("%s", text.constData());
            break;
        case QtCriticalMsg:
            logger.critical("%s", text.constData());
            break;
        default:
            // Fatal messages are never held, so this branch serves the warnings.
            logger.warning("%s", text.constData());
            break;
        }
    }
}
