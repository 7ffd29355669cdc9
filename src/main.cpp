// Pebble Yard: creates the application object, runs it and returns its result.

#include "gui/app/qb_app.h"
#include "gui/app/run_program.h"

#include "platform/guarded_application.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    platform::GuardedApplication qt(argc, argv);
    return RunProgram([] {
        QBApp app;
        app.OpenStartupFiles(StartupFileArguments(QCoreApplication::arguments()));
        return app.Run();
    });
}
