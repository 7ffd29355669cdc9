// One drag step of the Select tool on the default model: the field follows the pointer,
// the model is retessellated and a frame rendered, as every mouse move of a drag does.
// Arguments: the view's size in device pixels, whether anti-aliasing is on, and the
// threads a large frame may use (0: the processor's). 1200 x 880 is the start-up view on a
// screen of pixel ratio 2 (600 x 440 at ratio 1).

#include "core/model/blob.h"
#include "core/model/object_list.h"
#include "gui/workview/work_view_logic.h"
#include "gui/workview/work_view_tools.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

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

// A drag step on a finer model: the 12-field blob of the polygonizer benchmark at detail
// 0.05 (the Volume dialog's bound 30 and start point), one field moved a little each step,
// then the retessellation and the frame a mouse move of a drag makes.
void BM_TwelveFieldDragStep(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    LObjectList objects;
    auto blob = std::make_unique<LBlob>(6.0f);
    for (int n = 0; n < 12; ++n) {
        const float a = static_cast<float>(n) * 0.5235988f;
        blob->AddField(0.8f * std::cos(a), 0.8f * std::sin(a), 0.3f * std::sin(2.0f * a),
                       1.0f + 0.02f * static_cast<float>(n % 3), 1.0f, n % 4 == 0 ? 0.6f : 1.0f,
                       1.0f);
    }
    LBlob* model = static_cast<LBlob*>(objects.Add(std::move(blob)));
    objects.SetVolumeParameters(0, 0.05f, 30, 0, 0, 0);
    NullPresenter presenter;
    WorkViewLogic logic(objects, &presenter);
    BenchHost host(logic, width, height);
    host.RenderNow();
    LField* field = model->FieldAt(3);
    const float home = field->location[0];
    int step = 0;
    for (auto _ : state) {
        field->location[0] = home + 0.01f * static_cast<float>(step++ % 8);
        logic.RetessellateTimed();
        host.RenderNow();
    }
    state.counters["live"] = logic.lastTessellationSeconds < 0.5f ? 1 : 0;
    state.counters["tessellation_ms"] = logic.lastTessellationSeconds * 1000.0f;
    state.counters["triangles"] = static_cast<double>(model->triangles->Count());
}

BENCHMARK(BM_TwelveFieldDragStep)
    ->Args({600, 440})
    ->Args({1200, 880})
    ->ArgNames({"width", "height"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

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
