// One drag step of the Select tool on the default model: the field follows the pointer,
// the model is retessellated and a frame rendered, as every mouse move of a drag does.
// Arguments: the view's size in device pixels, whether anti-aliasing is on, and the
// threads a large frame may use (0: the processor's). 1200 x 880 is the start-up view on a
// screen of pixel ratio 2 (600 x 440 at ratio 1).

#include "core/model/object_list.h"
#include "gui/workview/work_view_logic.h"
#include "gui/workview/work_view_tools.h"

#include <benchmark/benchmark.h>

#include <cstdint>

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
    state.counters["live"] = logic.lastTessellationSeconds < 0.5f ? 1 : 0;
    state.counters["triangles"] = static_cast<double>(objects.At(0)->triangles->Count());
    tools.LeftRelease(width / 2, height / 2);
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

BENCHMARK_MAIN();
