#pragma once
// What the benchmarks that drive the whole program share: starting it with the About box
// closed at once, and a main that runs them on Qt's offscreen platform unless another
// was chosen.

#include "gui/app/qb_app.h"
#include "platform/guarded_application.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

inline std::unique_ptr<QBApp> StartedApp() {
    auto app = std::make_unique<QBApp>();
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    app->StartInstance();
    return app;
}

inline void ChooseOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

inline int RunAppBenchmarks(int argc, char** argv) {
    ChooseOffscreenPlatform();
    platform::GuardedApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
