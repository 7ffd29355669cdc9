// Export Mesh of the twelve-field blob at detail 0.0125 (651,008 triangles): the file made
// as the work view makes it (shared vertices, report, bytes written into a new file in the
// temporary folder, without the sync), beside a fresh tessellation of the same blob, the
// work it follows.

#include "core/model/blob.h"
#include "core/model/mesh_export.h"
#include "core/model/mesh_report.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<LBlob> TwelveFieldBlob() {
    auto blob = std::make_unique<LBlob>(6.0f);
    for (int n = 0; n < 12; ++n) {
        const float a = static_cast<float>(n) * 0.5235988f; // 30 degrees apart
        blob->AddField(0.8f * std::cos(a), 0.8f * std::sin(a), 0.3f * std::sin(2.0f * a),
                       1.0f + 0.02f * static_cast<float>(n % 3), 1.0f, n % 4 == 0 ? 0.6f : 1.0f,
                       1.0f);
    }
    blob->SetParameters(0, 0.0125f, 256, 1.2f, 0, 0);
    return blob;
}

const MeshExportFormat kFormats[] = {MeshExportFormat::Stl, MeshExportFormat::Ply,
                                     MeshExportFormat::Obj, MeshExportFormat::Off,
                                     MeshExportFormat::Glb, MeshExportFormat::ThreeMf};

void BM_TwelveFieldTessellation(benchmark::State& state) {
    auto blob = TwelveFieldBlob();
    for (auto _ : state) {
        blob->ClearTriangles();
        blob->Tessellate();
        benchmark::DoNotOptimize(blob->triangles->Count());
    }
    state.counters["triangles"] = blob->triangles->Count();
}

void BM_TwelveFieldExportMesh(benchmark::State& state) {
    const MeshExportFormat format = kFormats[state.range(0)];
    state.SetLabel(MeshExportFormatExtension(format));
    auto blob = TwelveFieldBlob();
    blob->Tessellate();
    const FastObjectSet& set = *blob->triangles;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::array<float, 3>> colours = MeshExportColours(set);
        const std::vector<MeshExportPart> parts = {
            MeshExportPartOf("Blob1", set, colours.empty() ? nullptr : colours.data())};
        // As Export Mesh writes it: straight into the new file, block by block.
        std::FILE* file = std::tmpfile();
        MeshExportReport report;
        if (file == nullptr || !WriteMeshFile(file, parts, format, "Pebble Yard mesh", &report) ||
            std::fflush(file) != 0) {
            state.SkipWithError("the mesh was not written");
        }
        if (file != nullptr) {
            bytes = static_cast<std::size_t>(std::ftell(file));
            std::fclose(file);
        }
    }
    state.counters["triangles"] = set.Count();
    state.counters["MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(BM_TwelveFieldTessellation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwelveFieldExportMesh)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
