// Pebble Yard: reads the command line, creates the application object, runs it and returns
// its result.

#include "gui/app/command_line.h"
#include "gui/app/qb_app.h"
#include "gui/app/run_program.h"

#include "platform/guarded_application.h"
#include "platform/translations.h"

int main(int argc, char** argv) {
    if (const std::optional<int> done = HandleInfoOptions(argc, argv)) {
        return *done;
    }
    platform::GuardedApplication qt(argc, argv);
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
