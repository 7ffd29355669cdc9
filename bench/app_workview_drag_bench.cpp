// One drag step of the Select tool on the default model: the field follows the pointer,
// the model is retessellated and a frame rendered, as every mouse move of a drag does.
// Arguments: the view's size in device pixels, whether anti-aliasing is on, and the
// threads a large frame may use (0: the processor's). 1200 x 880 is the start-up view on a
// screen of pixel ratio 2 (600 x 440 at ratio 1).

#include "core/model/blob.h"
#include "core/model/object_list.h"
#include "core/model/polygonizer_threads.h"
#include "gui/workview/work_view_logic.h"
#include "gui/workview/work_view_tools.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace {

class NullPresenter : public R3dPresenter {
public:
    void Present(const std::uint32_t*, int, int, int) override {}
};

class BenchHost : public WorkViewToolHost {
public:
    BenchHost(WorkViewLogic& logic, int width, int height)
        : logic(logic), width(width), height(height) {}
    int ClientWidth() const override { return width; }
    int ClientHeight() const override { return height; }
    void RenderNow() override { logic.Render(width, height, ScreenOrigin{}); }
    void Invalidate() override {}
    void ShowToolCursor(int) override {}
    bool RunFieldModifyDialog(LField&) override { return false; }
    bool RunVolumeDialog() override { return false; }
    bool RunSettingsDialog() override { return false; }
    void ModelEdited(ModelContent) override {}

    WorkViewLogic& logic;
    int width;
    int height;
};

void BM_SelectDragStep(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    LObjectList objects;
    NullPresenter presenter;
    WorkViewLogic logic(objects, &presenter);
    BenchHost host(logic, width, height);
    WorkViewTools tools(logic, host);
    logic.scene.antiAlias = static_cast<int>(state.range(2));
    host.RenderNow();
    R3dSetState(logic.scene.renderContext, 7, static_cast<int>(state.range(3)));
    tools.SetTool(0);
    tools.LeftPress(width / 2, height / 2);
    if (logic.scene.selectedField == nullptr) {
        state.SkipWithError("no field under the window centre");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // Back and forth over 40 pixels, so that every step changes the surface.
        const int offset = (step++ % 8) * 5;
        tools.MouseMove(width / 2 + offset, height / 2 - offset / 2);
    }
    state.counters["cell_scale"] = logic.shownCellScale;
    state.counters["triangles"] = static_cast<double>(objects.At(0)->triangles->Count());
    tools.LeftRelease(width / 2, height / 2);
}

// A drag step on a finer model: the 12-field blob of the polygonizer benchmark at a given
// detail (the Volume dialog's bound 30 and start point) in a 600 x 440 view, one field
// moved a little each step. "BM_TwelveFieldDragStep/<cell>" is the step a Select drag
// makes (FieldDragStep: the detail it can afford, coarser while a step does not fit in a
// frame); ".../<cell>/whole" retessellates at the chosen detail every step, as a drag did
// before it could go coarse, and ".../whole/threads:N" does so with the polygonizer's
// threads fixed at N. ".../<cell>/render" is the step's frame alone, the surface kept.
void TwelveFieldDragStep(benchmark::State& state, float cell, bool whole, int threads,
                         bool renderOnly) {
    SetPolygonizerThreads(threads);
    constexpr int kWidth = 600;
    constexpr int kHeight = 440;
    LObjectList objects;
    auto blob = std::make_unique<LBlob>(6.0f);
    for (int n = 0; n < 12; ++n) {
        const float a = static_cast<float>(n) * 0.5235988f;
        blob->AddField(0.8f * std::cos(a), 0.8f * std::sin(a), 0.3f * std::sin(2.0f * a),
                       1.0f + 0.02f * static_cast<float>(n % 3), 1.0f, n % 4 == 0 ? 0.6f : 1.0f,
                       1.0f);
    }
    LBlob* model = static_cast<LBlob*>(objects.Add(std::move(blob)));
    objects.SetVolumeParameters(0, cell, 30, 0, 0, 0);
    NullPresenter presenter;
    WorkViewLogic logic(objects, &presenter);
    BenchHost host(logic, kWidth, kHeight);
    WorkViewTools tools(logic, host);
    host.RenderNow();
    logic.dragDetail.Begin(logic.lastTessellationSeconds);
    LField* field = model->FieldAt(3);
    const float home = field->location[0];
    int step = 0;
    double scales = 0.0;
    for (auto _ : state) {
        const float offset = 0.01f * static_cast<float>(step++ % 8);
        if (renderOnly) {
            host.RenderNow();
        } else if (whole) {
            field->location[0] = home + offset;
            logic.RetessellateTimed();
            host.RenderNow();
        } else {
            field->location[0] = home + offset;
            tools.FieldDragStep();
        }
        scales += logic.shownCellScale;
    }
    state.counters["cell_scale"] = step > 0 ? scales / step : 0.0;
    state.counters["tessellation_ms"] = logic.lastTessellationSeconds * 1000.0f;
    state.counters["triangles"] = static_cast<double>(model->triangles->Count());
    SetPolygonizerThreads(0);
}

void RegisterTwelveFieldDragSteps() {
    const struct {
        const char* name;
        float cell;
    } cells[] = {{"0.05", 0.05f}, {"0.025", 0.025f}, {"0.0125", 0.0125f}};
    for (const auto& c : cells) {
        for (const bool whole : {false, true}) {
            const std::string name =
                std::string("BM_TwelveFieldDragStep/") + c.name + (whole ? "/whole" : "");
            benchmark::RegisterBenchmark(name.c_str(), TwelveFieldDragStep, c.cell, whole, 0, false)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
        const std::string render = std::string("BM_TwelveFieldDragStep/") + c.name + "/render";
        benchmark::RegisterBenchmark(render.c_str(), TwelveFieldDragStep, c.cell, true, 0, true)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        // The polygonizer on one thread and on three (the most it takes), the process's
        // affinity aside.
        for (const int threads : {1, 3}) {
            const std::string name = std::string("BM_TwelveFieldDragStep/") + c.name +
                                     "/whole/threads:" + std::to_string(threads);
            benchmark::RegisterBenchmark(name.c_str(), TwelveFieldDragStep, c.cell, true, threads,
                                         false)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

BENCHMARK(BM_SelectDragStep)
    ->Args({320, 240, 0, 0})
    ->Args({640, 480, 0, 0})
    ->Args({960, 720, 0, 0})
    ->Args({600, 440, 0, 0})
    ->Args({600, 440, 1, 0})
    ->Args({1200, 880, 0, 1})
    ->Args({1200, 880, 0, 0})
    ->Args({1200, 880, 1, 1})
    ->Args({1200, 880, 1, 0})
    ->ArgNames({"width", "height", "antiAlias", "threads"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    RegisterTwelveFieldDragSteps();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
