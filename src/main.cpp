// Pebble Yard: reads the command line, creates the application object, runs it and returns
// its result.

#include "gui/app/command_line.h"
#include "gui/app/qb_app.h"
#include "gui/app/run_program.h"
#include "gui/app/window_system_check.h"

#include "platform/guarded_application.h"
#include "platform/quit_signals.h"
#include "platform/translations.h"

#include <csignal>

namespace {

int RunWindows(int& argc, char** argv) {
    StartupFailureWatch watch(ArgumentList(argc, argv).mid(1));
    platform::GuardedApplication qt(argc, argv);
    watch.Stop();
    platform::InstallTranslations();
    const std::optional<QStringList> files = CommandLineFiles(qt.arguments());
    if (!files) {
        return 2;
    }
    return RunProgram([&files] {
        QBApp app;
        app.OpenStartupFiles(*files);
        return app.Run();
    });
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> done = CheckCommandLine(argc, argv)) {
        return *done;
    }
    const int result = RunWindows(argc, argv);
    if (const int signal = platform::QuitSignals::Received(); signal != 0) {
        // Everything is tidied up; the process ends by the signal it was asked to end by,
        // so that its sender (a shell, a session manager) sees the request obeyed.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    return result;
}
