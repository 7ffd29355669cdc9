// The polygonizer's speed: triangles per second, field evaluations and run storage per
// run, the cost of one field evaluation, and the overhead ratio, a run's time divided by
// (its field evaluations x the time of one evaluation). A ratio of 1 would mean the run
// spends nothing beyond the evaluations the algorithm requires.

#include "core/model/blob.h"
#include "core/model/fast_object_set.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<LBlob> TwelveFieldBlob(float cell) {
    auto blob = std::make_unique<LBlob>(6.0f);
    for (int n = 0; n < 12; ++n) {
        const float a = static_cast<float>(n) * 0.5235988f; // 30 degrees apart
        blob->AddField(0.8f * std::cos(a), 0.8f * std::sin(a), 0.3f * std::sin(2.0f * a),
                       1.0f + 0.02f * static_cast<float>(n % 3), 1.0f, n % 4 == 0 ? 0.6f : 1.0f,
                       1.0f);
    }
    // The lattice must reach across the whole blob from a seed cube on its surface.
    blob->SetParameters(0, cell, 60, 0, 0, 0);
    return blob;
}

// The first tessellation of a new blob at each cell size: its triangle list starts empty,
// so the cost of growing it is in the time. The start point (1.2, 0, 0) lies near the
// ring's outer surface, where the search finds both signs at every cell size. Peak
// memory is the run's storage at its most plus the triangle list it leaves.
const float kSweepCells[] = {0.2f, 0.1f, 0.05f, 0.025f, 0.0125f};

// The twelve-field blob as it is (0), with a colour of its own on every field (1), or with
// two carving fields denting its outer side (2).
enum Paint { kAsItIs = 0, kColoured = 1, kCarved = 2 };

void Paint(LBlob& blob, int paint) {
    if (paint == kColoured) {
        for (int n = 0; n < blob.FieldCount(); ++n) {
            blob.FieldAt(n)->colour = 0x102030u * static_cast<std::uint32_t>(n + 1) & 0xFFFFFFu;
        }
    } else if (paint == kCarved) {
        blob.AddField(-1.15f, 0.0f, 0.0f, 0.15f, 1, 1, 1, kDefaultFieldColour, true);
        blob.AddField(0.0f, -1.15f, 0.1f, 0.15f, 1, 1, 1, kDefaultFieldColour, true);
    }
}

void BM_TwelveFieldsFirstTessellation(benchmark::State& state) {
    const float cell = kSweepCells[state.range(0)];
    const int paint = state.range(1);
    using Clock = std::chrono::steady_clock;
    double seconds = 0.0;
    long long triangles = 0, peakBytes = 0, heapBytes = 0;
    for (auto _ : state) {
        auto blob = TwelveFieldBlob(cell);
        blob->start[0] = 1.2f;
        Paint(*blob, paint);
        const auto begin = Clock::now();
        blob->Tessellate();
        const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        triangles = blob->triangles->Count();
        heapBytes = LastPolygonizeReport().storageBytes;
        peakBytes = heapBytes + static_cast<long long>(blob->triangles->Capacity()) *
                                    static_cast<long long>(sizeof(LTriangle));
        if (blob->triangles->HasVertexColours()) {
            peakBytes += static_cast<long long>(blob->triangles->Capacity()) *
                         static_cast<long long>(sizeof(LTriangleColours));
        }
        state.PauseTiming();
        blob.reset();
        state.ResumeTiming();
    }
    state.counters["cell"] = cell;
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["triangles_per_s"] =
        static_cast<double>(triangles) * static_cast<double>(state.iterations()) / seconds;
    state.counters["peak_MB"] = static_cast<double>(peakBytes) / 1e6;
    state.counters["bytes_per_tri"] =
        static_cast<double>(peakBytes) / static_cast<double>(triangles);
    state.counters["heap_bytes_per_tri"] =
        static_cast<double>(heapBytes) / static_cast<double>(triangles);
    state.counters["vertices"] = LastPolygonizeReport().vertices;
    state.counters["cubes"] = static_cast<double>(LastPolygonizeReport().cubesVisited);
}

std::unique_ptr<LBlob> SingleFieldBlob() {
    auto blob = std::make_unique<LBlob>(6.0f);
    blob->AddField(0, 0, 0, 1, 1, 1, 1);
    blob->cellSize = 0.05f;
    return blob;
}

std::unique_ptr<LBlob> DefaultBlob(int decompose) {
    auto blob = MakeDefaultBlob();
    blob->decompose = decompose;
    return blob;
}

// Points spread through the blobs' box, for timing Value alone.
const std::vector<double>& Coordinates() {
    static const std::vector<double> coordinates = [] {
        std::vector<double> c;
        for (int n = 0; n < 4099; ++n) {
            c.push_back(-1.5 + 3.0 * static_cast<double>((n * 37) % 101) / 100.0);
        }
        return c;
    }();
    return coordinates;
}

// Seconds for count evaluations, called the way the polygonizer calls it (through the
// field function of the volume space).
double SecondsForEvaluations(VolumeSpace& space, long long count) {
    const std::vector<double>& c = Coordinates();
    const std::size_t points = c.size() - 2;
    const auto begin = std::chrono::steady_clock::now();
    std::size_t n = 0;
    for (long long done = 0; done < count; ++done) {
        benchmark::DoNotOptimize(space.Value(c[n], c[n + 1], c[n + 2]));
        n = n + 1 == points ? 0 : n + 1;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// Each iteration times one run and then as many evaluations of Value alone as the run
// made, so that both sides of the overhead ratio see the same load on the machine. The
// reported time is the run's alone.
void RunCase(benchmark::State& state, std::unique_ptr<LBlob> blob) {
    using Clock = std::chrono::steady_clock;
    double runSeconds = 0.0, valueSeconds = 0.0;
    long long evaluations = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        blob->ClearTriangles();
        blob->Tessellate();
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        state.SetIterationTime(seconds);
        runSeconds += seconds;
        evaluations += LastPolygonizeReport().fieldEvaluations;
        valueSeconds += SecondsForEvaluations(*blob, LastPolygonizeReport().fieldEvaluations);
    }
    const PolygonizeReport& report = LastPolygonizeReport();
    const double triangles = blob->triangles->Count();
    state.counters["triangles"] = triangles;
    state.counters["triangles_per_s"] =
        triangles * static_cast<double>(state.iterations()) / runSeconds;
    state.counters["field_evals"] = static_cast<double>(report.fieldEvaluations);
    state.counters["storage_bytes"] = static_cast<double>(report.storageBytes);
    state.counters["eval_ns"] = valueSeconds / static_cast<double>(evaluations) * 1e9;
    state.counters["overhead_ratio"] = runSeconds / valueSeconds;
}

void BM_DefaultBlobCubeTable(benchmark::State& state) {
    RunCase(state, DefaultBlob(0));
}
void BM_DefaultBlobTetrahedra(benchmark::State& state) {
    RunCase(state, DefaultBlob(1));
}
void BM_TwelveFieldsCell010(benchmark::State& state) {
    RunCase(state, TwelveFieldBlob(0.1f));
}
void BM_TwelveFieldsCell005(benchmark::State& state) {
    RunCase(state, TwelveFieldBlob(0.05f));
}
void BM_SingleField(benchmark::State& state) {
    RunCase(state, SingleFieldBlob());
}

// Value alone, for the blobs above.
void ValueAlone(benchmark::State& state, std::unique_ptr<LBlob> blob) {
    VolumeSpace& space = *blob;
    double x = -1.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(space.Value(x, 0.25, -0.5));
        x = x > 1.0 ? -1.0 : x + 0.001;
    }
    state.counters["fields"] = blob->FieldCount();
}
void BM_ValueDefaultBlob(benchmark::State& state) {
    ValueAlone(state, DefaultBlob(0));
}
void BM_ValueTwelveFields(benchmark::State& state) {
    ValueAlone(state, TwelveFieldBlob(0.05f));
}

BENCHMARK(BM_DefaultBlobCubeTable)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DefaultBlobTetrahedra)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwelveFieldsCell010)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwelveFieldsCell005)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwelveFieldsFirstTessellation)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {kAsItIs, kColoured, kCarved}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleField)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValueDefaultBlob);
BENCHMARK(BM_ValueTwelveFields);

} // namespace

BENCHMARK_MAIN();
