// Rendering speed: the work view's default model frame, its picture for a 600 dpi page,
// the 12-field blob as a large anti-aliased frame and as a drag step's small frame, and
// 100,000 triangles at
// 800 x 600 (solid with Gouraud shading and the depth test, and as wireframe), each with
// and without anti-aliasing. Each reports triangles per second and milliseconds per
// frame; a frame is the clears, the primitives and the swap. The large meshes also report
// the time of the primitives alone, scaled to exactly 100,000 triangles.

#include "core/g3d/g3d.h"
#include "core/model/blob.h"
#include "core/model/object_list.h"
#include "core/scene/view_picture.h"
#include "core/scene/work_view_scene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class NullPresenter : public R3dPresenter {
public:
    void Present(const std::uint32_t* pixels, int, int, int) override {
        benchmark::DoNotOptimize(pixels[0]);
    }
};

void ReportFrames(benchmark::State& state, double triangles, double seconds) {
    double frames = static_cast<double>(state.iterations());
    state.counters["tri/s"] = benchmark::Counter(triangles * frames / seconds);
    state.counters["ms/frame"] = benchmark::Counter(1000.0 * seconds / frames);
}

void DefaultModelFrame(benchmark::State& state) {
    LObjectList objects;
    LBlob* blob = static_cast<LBlob*>(objects.Add(MakeDefaultBlob()));
    objects.RetessellateAll();
    NullPresenter presenter;
    WorkViewScene scene(objects, &presenter);
    scene.antiAlias = static_cast<int>(state.range(0));
    scene.Render(640, 480, WorkViewScene::RememberedOrigin());
    double seconds = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        scene.Render(640, 480, WorkViewScene::RememberedOrigin());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ReportFrames(state, blob->triangles->Count(), seconds);
}
BENCHMARK(DefaultModelFrame)->Arg(0)->Arg(1)->ArgName("antialias")->Unit(benchmark::kMillisecond);

// The 12-field blob of the polygonizer benchmark at the given detail, tessellated.
LBlob* AddTwelveFieldBlob(LObjectList& objects, float cell) {
    auto blob = std::make_unique<LBlob>(6.0f);
    for (int n = 0; n < 12; ++n) {
        const float a = static_cast<float>(n) * 0.5235988f;
        blob->AddField(0.8f * std::cos(a), 0.8f * std::sin(a), 0.3f * std::sin(2.0f * a),
                       1.0f + 0.02f * static_cast<float>(n % 3), 1.0f, n % 4 == 0 ? 0.6f : 1.0f,
                       1.0f);
    }
    LBlob* model = static_cast<LBlob*>(objects.Add(std::move(blob)));
    objects.SetVolumeParameters(0, cell, 30, 0, 0, 0);
    objects.RetessellateAll();
    return model;
}

// Frames of the 12-field blob drawn through the work view's rendering sequence with
// threads (0: as many as the process may run on).
void BlobFrames(benchmark::State& state, float cell, int width, int height, bool antiAlias,
                int threads) {
    LObjectList objects;
    LBlob* model = AddTwelveFieldBlob(objects, cell);
    NullPresenter presenter;
    WorkViewScene scene(objects, &presenter);
    scene.antiAlias = antiAlias ? 1 : 0;
    scene.Render(width, height, WorkViewScene::RememberedOrigin());
    R3dSetState(scene.renderContext, 7, threads);
    scene.Render(width, height, WorkViewScene::RememberedOrigin());
    double seconds = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        scene.Render(width, height, WorkViewScene::RememberedOrigin());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ReportFrames(state, model->triangles->Count(), seconds);
}

// A large frame of a dense closed model: the blob at detail 0.025 at 3200 x 2400 with
// range(0) threads, anti-aliased 3 x 3 when range(1) is 1 (69 million samples; before the
// sample cap held them, this frame fell back to one sample a pixel, which range(1) 0
// draws). The mesh comes in the polygonizer's order, which is spatially coherent: the
// case where rows of the picture fill unevenly as the triangles arrive.
void LargeFrame(benchmark::State& state) {
    BlobFrames(state, 0.025f, 3200, 2400, state.range(1) != 0, static_cast<int>(state.range(0)));
}
BENCHMARK(LargeFrame)
    ->ArgsProduct({{1, 2, 4, 8, 0}, {1, 0}})
    ->ArgNames({"threads", "antialias"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The frame of a work view drag step: a 600 x 440 view (no anti-aliasing) of the blob at
// detail range(0) / 10000 (0.025: 162,000 triangles; 0.0125: 651,000), with range(1)
// threads. Small samples, many triangles: the work is in the triangles, not the pixels.
void SmallFrameManyTriangles(benchmark::State& state) {
    BlobFrames(state, static_cast<float>(state.range(0)) / 10000.0f, 600, 440, false,
               static_cast<int>(state.range(1)));
}
BENCHMARK(SmallFrameManyTriangles)
    ->ArgsProduct({{250, 125}, {1, 4, 8, 0}})
    ->ArgNames({"cell_e4", "threads"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The work view's default model, as the screen shows it at 763 x 577, drawn again for the
// printable width of an A4 page at 600 dpi (4491 x 3396 pixels, anti-aliased, in tiles):
// what printing or previewing a work view pays for its picture.
void PagePictureAt600Dpi(benchmark::State& state) {
    LObjectList objects;
    objects.Add(MakeDefaultBlob());
    objects.RetessellateAll();
    NullPresenter presenter;
    WorkViewScene view(objects, &presenter);
    view.Render(763, 577, WorkViewScene::RememberedOrigin());
    std::vector<std::uint32_t> pixels;
    for (auto _ : state) {
        if (!DrawViewPicture(view, 4491, 3396, 6, pixels)) {
            state.SkipWithError("no picture");
            return;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(PagePictureAt600Dpi)->Unit(benchmark::kMillisecond);

// A wavy sheet facing the camera that fills the 800 x 600 view: 2 x 224 x 224 = 100,352
// triangles, 18 floats each (positions, then normals).
std::vector<float> SheetMesh() {
    const int cells = 224;
    auto vertex = [&](int i, int j, float* p, float* n) {
        float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
        p[0] = -2.7f + 5.4f * u;
        p[1] = -2.1f + 4.2f * v;
        p[2] = 0.2f * std::sin(20.0f * u) * std::cos(15.0f * v);
        float nx = -0.2f * 20.0f / 5.4f * std::cos(20.0f * u) * std::cos(15.0f * v);
        float ny = 0.2f * 15.0f / 4.2f * std::sin(20.0f * u) * std::sin(15.0f * v);
        float length = std::sqrt(nx * nx + ny * ny + 1.0f);
        n[0] = nx / length;
        n[1] = ny / length;
        n[2] = -1.0f / length;
    };
    std::vector<float> mesh;
    mesh.reserve(static_cast<std::size_t>(cells) * cells * 36);
    auto add = [&](int i0, int j0, int i1, int j1, int i2, int j2) {
        float t[18];
        vertex(i0, j0, t, t + 9);
        vertex(i1, j1, t + 3, t + 12);
        vertex(i2, j2, t + 6, t + 15);
        mesh.insert(mesh.end(), t, t + 18);
    };
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            add(i, j, i + 1, j, i + 1, j + 1);
            add(i, j, i + 1, j + 1, i, j + 1);
        }
    }
    return mesh;
}

// A closed surface as the models are: a sphere of 2 x 158 x 316 = 99,856 triangles filling
// most of the view; the half facing away is culled.
std::vector<float> SphereMesh() {
    const int stacks = 158, slices = 316;
    const double pi = 3.14159265358979323846;
    auto vertex = [&](int i, int j, float* p, float* n) {
        double theta = pi * i / stacks, phi = 2.0 * pi * j / slices;
        n[0] = static_cast<float>(std::sin(theta) * std::cos(phi));
        n[1] = static_cast<float>(std::cos(theta));
        n[2] = static_cast<float>(std::sin(theta) * std::sin(phi));
        for (int k = 0; k < 3; ++k) {
            p[k] = 2.0f * n[k];
        }
    };
    std::vector<float> mesh;
    auto add = [&](int i0, int j0, int i1, int j1, int i2, int j2) {
        float t[18];
        vertex(i0, j0, t, t + 9);
        vertex(i1, j1, t + 3, t + 12);
        vertex(i2, j2, t + 6, t + 15);
        mesh.insert(mesh.end(), t, t + 18);
    };
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            add(i, j, i + 1, j, i + 1, j + 1);
            add(i, j, i + 1, j + 1, i, j + 1);
        }
    }
    return mesh;
}

// range(0): primitive kind (7 solid, 6 wireframe); range(1): anti-aliasing; range(2): 0 the
// sheet, every triangle visible, 1 the sphere.
void HundredThousandTriangles(benchmark::State& state) {
    static const std::vector<float> sheet = SheetMesh();
    static const std::vector<float> sphere = SphereMesh();
    const std::vector<float>& mesh = state.range(2) != 0 ? sphere : sheet;
    int kind = static_cast<int>(state.range(0));
    NullPresenter presenter;
    R3dRC rc = R3dCreateRC(&presenter, 0);
    R3dSetState(rc, 1, 1);
    R3dSetState(rc, 1, 8);
    if (state.range(1) != 0) {
        R3dSetState(rc, 1, 8192);
        R3dSetState(rc, 1, 1024);
        R3dSetState(rc, 6, 9);
    }
    R3dSetState(rc, 1, 512);
    G3dGC gc = G3dCreateGC(rc);
    const float ambient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    const float diffuse[4] = {0.0f, 0.0f, 0.4f, 1.03f};
    const float light[4] = {0.0f, 1.0f, -1.0f, 0.0f};
    G3dSetMatt(gc, 0, 0, ambient);
    G3dSetMatt(gc, 0, 1, diffuse);
    G3dSetLight(gc, 0, 4, light);
    const float position[4] = {0, 0, -10.5f, 1}, direction[3] = {0, 0, 1}, up[3] = {0, 1, 0};
    G3dSetCameraPosition(gc, position, direction, up);
    G3dSetCameraView(gc, 0.08f, -0.08f, 0.08f, -0.08f, 0.4f, 100.0f);
    G3dSetWindowSize(gc, 800, 600);
    G3dSetCameraPort(gc, 800, 0, 600, 0);
    double seconds = 0.0;
    double drawing = 0.0; // the primitives alone, without the clears and the swap
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        R3dClearBuffers(rc, 1);
        R3dClearBuffers(rc, 4);
        auto firstPrimitive = std::chrono::steady_clock::now();
        for (std::size_t t = 0; t < mesh.size(); t += 18) {
            G3dPrimitiveF(gc, kind, 3, &mesh[t], 12, &mesh[t + 9], 12, nullptr, 0, nullptr, 0);
        }
        auto lastPrimitive = std::chrono::steady_clock::now();
        R3dSwapBuffers(rc, 0);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        drawing += std::chrono::duration<double>(lastPrimitive - firstPrimitive).count();
    }
    const double triangles = static_cast<double>(mesh.size() / 18);
    ReportFrames(state, triangles, seconds);
    state.counters["ms/100k tri"] = benchmark::Counter(
        1000.0 * drawing / static_cast<double>(state.iterations()) * 100000.0 / triangles);
    G3dDeleteGC(gc);
    R3dDeleteRC(rc);
}
BENCHMARK(HundredThousandTriangles)
    ->Args({7, 0, 0})
    ->Args({6, 0, 0})
    ->Args({7, 1, 0})
    ->Args({6, 1, 0})
    ->Args({7, 0, 1})
    ->Args({7, 1, 1})
    ->ArgNames({"kind", "antialias", "sphere"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
