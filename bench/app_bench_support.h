#pragma once
// What the benchmarks that drive the whole program share: starting it with the About box
// closed at once (and waiting for its first frame), and a main that runs them on Qt's offscreen
// platform unless another was chosen.

#include "gui/app/qb_app.h"
#include "gui/workview/qbqbm_work_view.h"
#include "platform/guarded_application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

// The About box runs modally at start-up: closed as soon as it shows.
inline void CloseAboutBoxOnceShown() {
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
}

inline std::unique_ptr<QBApp> StartedApp() {
    auto app = std::make_unique<QBApp>();
    CloseAboutBoxOnceShown();
    app->StartInstance();
    return app;
}

// Starts the program and returns its work view once it has drawn its first frame.
inline QBQBMWorkView* StartToFirstFrame(QBApp& app) {
    CloseAboutBoxOnceShown();
    app.StartInstance();
    auto* view = dynamic_cast<QBQBMWorkView*>(app.ActiveView());
    while (view != nullptr && view->RenderCount() == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return view;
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
