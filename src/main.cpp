// Pebble Yard: reads the command line, creates the application object, runs it and returns
// its result.

#include "gui/app/command_line.h"
#include "gui/app/qb_app.h"
#include "gui/app/run_program.h"
#include "gui/app/window_system_check.h"

#include "platform/guarded_application.h"

int main(int argc, char** argv) {
    if (const std::optional<int> done = CheckCommandLine(argc, argv)) {
        return *done;
    }
    StartupFailureWatch watch(ArgumentList(argc, argv).mid(1));
    platform::GuardedApplication qt(argc, argv);
    watch.Stop();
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
