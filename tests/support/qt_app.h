#pragma once
// The one QApplication of a widget test program, made on first use. It runs on the
// offscreen platform unless the environment already names one.

#include <QApplication>

#include <string>

namespace testsupport {

// programName becomes the application's argv[0]; the first call decides it.
inline QApplication& TestQtApp(const char* programName) {
    static std::string name = programName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return new QApplication(argc, argv);
    }();
    return *app;
}

} // namespace testsupport
