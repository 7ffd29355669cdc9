// What remembering costs: the program's start-up to its first frame with a settings file
// that holds everything it remembers (eight recent files, the window's placement, every
// file dialog's folder and filter, the render choices) and a dead run's recovery copy to
// offer (put off again at each start); and one Select drag step in the work view with
// recovery copies on.
//
// The drag step is measured three ways: no copy due; a copy due while the button is held
// (what the program does: the write waits for the release); and a copy written inside
// every step (what the step would cost if the write did not wait).

#include "app_bench_support.h"
#include "gui/app/qb_recovery.h"
#include "gui/modeldoc/qbm_document.h"
#include "gui/workview/qbqbm_work_view.h"
#include "platform/mdi_frame.h"
#include "platform/recovery_prompt.h"
#include "platform/recovery_store.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void WriteFullSettings(const QString& filesFolder) {
    QDir().mkpath(platform::ConfigFolder());
    QSettings settings(platform::ConfigFolder() + "/pebble-yard.conf", QSettings::IniFormat);
    QStringList recent;
    for (int i = 0; i < 8; ++i) {
        recent << QStringLiteral("%1/model%2.QMD").arg(filesFolder).arg(i);
    }
    settings.setValue("RecentFiles/paths", recent);
    QWidget placed;
    placed.resize(1000, 700);
    placed.move(30, 20);
    platform::SaveWindowPlacement(settings, "MainWindow/geometry", placed);
    for (const char* key : {"Open", "SaveAs", "SaveImage", "ExportPovray", "ImportMesh"}) {
        settings.setValue(QStringLiteral("FileDialogs/%1/folder").arg(key), filesFolder);
        settings.setValue(QStringLiteral("FileDialogs/%1/filter").arg(key), "POVRay 2.2 (*.POV)");
    }
    settings.setValue("Render/preset", 5);
    settings.setValue("Render/quality", 7);
    // A dead run's copy, put off at every start ("Decide Later"), so each start finds it.
    platform::RecoveryStore dead(platform::ConfigFolder() + "/recovery");
    dead.Start();
    platform::RecoveryEntry about;
    about.path = filesFolder + "/scene.POV";
    about.title = "scene.POV";
    about.templateName = "POVRay 2.2 (*.POV)|*.POV";
    dead.Write("doc1", about, "sphere { 0, 1 }\n");
}

// How many recovery questions were asked (each answered "Decide Later").
int offersMade = 0;

void BM_StartToFirstFrameWithSettings(benchmark::State& state) {
    QTemporaryDir files;
    WriteFullSettings(files.path());
    const int offersBefore = offersMade;
    int starts = 0;
    for (auto _ : state) {
        auto app = std::make_unique<QBApp>();
        QBQBMWorkView* view = StartToFirstFrame(*app);
        benchmark::DoNotOptimize(view);
        state.PauseTiming();
        if (view == nullptr || app->GetMainWindow()->width() != 1000 ||
            offersMade - offersBefore != ++starts) {
            state.SkipWithError("the settings were not used");
        }
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrameWithSettings)->Unit(benchmark::kMillisecond)->Iterations(10);

void Mouse(QWidget& view, QEvent::Type type, int x, int y) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(x, y), view.mapToGlobal(QPointF(x, y)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

enum RecoveryMode { kNoCopyDue = 0, kCopyDueButtonHeld = 1, kCopyInEveryStep = 2 };

void BM_SelectDragStepWithRecovery(benchmark::State& state) {
    const auto mode = static_cast<RecoveryMode>(state.range(0));
    auto app = std::make_unique<QBApp>();
    app->recoveryDelayMs = mode == kNoCopyDue ? kRecoveryDelayMs : 1;
    QBQBMWorkView* view = StartToFirstFrame(*app);
    if (view == nullptr) {
        state.SkipWithError("no work view");
        return;
    }
    app->GetMainWindow()->resize(900, 680);
    QCoreApplication::processEvents();
    QBRecovery& recovery = *app->Recovery();
    // Offscreen, sent mouse events leave Qt's button state alone: the held button is told.
    recovery.busy = [] { return true; };
    auto& model = static_cast<QBMDocument&>(view->GetDocument());
    if (mode != kNoCopyDue) {
        // An edit just before the drag: its copy falls due during the drag.
        ModelContent before = ModelContent::Take(model.Objects());
        model.Objects().At(0)->name = "edited";
        model.ModelEdited(std::move(before));
    }
    app->GetMainWindow()->ExecuteCommand(9);
    const int x = view->width() / 2, y = view->height() / 2;
    Mouse(*view, QEvent::MouseButtonPress, x, y);
    int step = 0;
    for (auto _ : state) {
        const int offset = (step++ % 8) * 5;
        Mouse(*view, QEvent::MouseMove, x + offset, y - offset / 2);
        if (mode == kCopyInEveryStep) {
            model.NoteContentChanged();
            recovery.WritePendingNow();
        }
        QCoreApplication::processEvents();
    }
    Mouse(*view, QEvent::MouseButtonRelease, x, y);
    state.counters["width"] = view->width();
    state.counters["height"] = view->height();
    app.reset();
}
BENCHMARK(BM_SelectDragStepWithRecovery)
    ->ArgName("mode")
    ->Arg(kNoCopyDue)
    ->Arg(kCopyDueButtonHeld)
    ->Arg(kCopyInEveryStep)
    ->Unit(benchmark::kMillisecond);

void BM_RecoveryCopyOfTheDefaultModel(benchmark::State& state) {
    auto app = std::make_unique<QBApp>();
    QBQBMWorkView* view = StartToFirstFrame(*app);
    if (view == nullptr) {
        state.SkipWithError("no work view");
        return;
    }
    auto& model = static_cast<QBMDocument&>(view->GetDocument());
    ModelContent before = ModelContent::Take(model.Objects());
    model.Objects().At(0)->name = "edited";
    model.ModelEdited(std::move(before));
    for (auto _ : state) {
        model.NoteContentChanged();
        app->Recovery()->WritePendingNow();
    }
    app.reset();
}
BENCHMARK(BM_RecoveryCopyOfTheDefaultModel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Never the user's own settings or recovery copies.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // The dead run's copy stays for every start that follows: it is put off each time.
    platform::SetRecoveryPromptHook([](const QString&) {
        ++offersMade;
        return platform::RecoveryChoice::Later;
    });
    return RunAppBenchmarks(argc, argv);
}
