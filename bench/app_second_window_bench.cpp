// One Select drag step in a work view while a second window on the same model shows it:
// the edit retessellates once, and each view draws its own frame. With one window the
// same step draws one frame.

#include "app_bench_support.h"

#include "gui/app/qb_mdi_client.h"
#include "gui/modeldoc/qbm_document.h"
#include "gui/workview/qbqbm_work_view.h"
#include "platform/command_ids.h"
#include "platform/doc_manager.h"
#include "platform/mdi_frame.h"

#include <QCoreApplication>

namespace {

void Flush() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void BM_DragStepWithWindows(benchmark::State& state) {
    const int windows = static_cast<int>(state.range(0));
    std::unique_ptr<QBApp> app = StartedApp();
    app->GetMainWindow()->resize(1000, 700);
    Flush();
    auto& model = dynamic_cast<QBMDocument&>(*app->GetDocManager().Documents().at(0));
    for (int n = 1; n < windows; ++n) {
        app->GetMainWindow()->ExecuteCommand(platform::kCmViewCreate);
    }
    app->mdiClient->tileSubWindows();
    Flush();
    auto& view = dynamic_cast<QBQBMWorkView&>(*model.Views().at(0));
    view.SetTool(0);
    view.Render();
    const int x = view.width() / 2;
    const int y = view.height() / 2;
    view.tools.LeftPress(x, y);
    if (view.logic.scene.selectedField == nullptr) {
        state.SkipWithError("no field under the window centre");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        const int offset = (step++ % 8) * 5;
        view.tools.MouseMove(x + offset, y - offset / 2);
        Flush(); // the other windows draw the step
    }
    view.tools.LeftRelease(x, y);
    int frames = 0;
    for (platform::View* each : model.Views()) {
        frames += static_cast<QBQBMWorkView*>(each)->RenderCount();
    }
    state.counters["frames/step"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["size"] = view.width() * 10000.0 + view.height();
}

BENCHMARK(BM_DragStepWithWindows)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunAppBenchmarks(argc, argv);
}
