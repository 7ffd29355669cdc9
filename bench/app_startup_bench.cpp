// The program's start-up and its work view's repaint: from creating the application
// object to the first frame of the TEMP.QMD work view (the About box closed as soon as
// it shows), and one repaint (render and blit) of the default model.

#include "app_bench_support.h"
#include "gui/app/qb_app.h"
#include "gui/workview/qbqbm_work_view.h"
#include "platform/guarded_application.h"
#include "platform/mdi_frame.h"

#include <QCoreApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto app = std::make_unique<QBApp>();
        QBQBMWorkView* view = StartToFirstFrame(*app);
        benchmark::DoNotOptimize(view);
        state.PauseTiming();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RepaintDefaultModel(benchmark::State& state) {
    QBApp app;
    QBQBMWorkView* view = StartToFirstFrame(app);
    if (view == nullptr) {
        state.SkipWithError("no work view");
        return;
    }
    for (auto _ : state) {
        view->repaint();
    }
    state.counters["width"] = view->width();
    state.counters["height"] = view->height();
}
BENCHMARK(BM_RepaintDefaultModel)->Unit(benchmark::kMillisecond);

void BM_RenderDefaultModel(benchmark::State& state) {
    QBApp app;
    QBQBMWorkView* view = StartToFirstFrame(app);
    if (view == nullptr) {
        state.SkipWithError("no work view");
        return;
    }
    for (auto _ : state) {
        view->logic.Render(view->width(), view->height(), ScreenOrigin{});
    }
}
BENCHMARK(BM_RenderDefaultModel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ChooseOffscreenPlatform();
    const auto before = std::chrono::steady_clock::now();
    platform::GuardedApplication qt(argc, argv);
    const double qtMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
            .count();
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("qapplication_ms", std::to_string(qtMs));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
