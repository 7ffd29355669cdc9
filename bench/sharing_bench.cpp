// Model files, undo snapshots, OFF import and POV-Ray export at sizes a user meets: the
// default blob, and a mesh of about 100 000 triangles (a 224 x 224 grid of quads).

#include "core/model/blob.h"
#include "core/model/model_file.h"
#include "core/model/model_undo.h"
#include "core/model/object_list.h"
#include "core/model/off_import.h"
#include "core/model/pov_export.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>

namespace {

constexpr int kGrid = 224;

// A wavy sheet as an OFF file.
std::string GridOff() {
    std::ostringstream out;
    // One more vertex than quads each way: 225 x 225 = 50625 vertices for 50176 faces. The loops
    // below must write exactly these numbers.
    out << "OFF\n" << (kGrid + 1) * (kGrid + 1) << ' ' << kGrid * kGrid << " 0\n";
    for (int y = 0; y <= kGrid; ++y) {
        for (int x = 0; x <= kGrid; ++x) {
            out << x * 0.01 << ' ' << y * 0.01 << ' ' << 0.1 * std::sin(x * 0.1) * std::cos(y * 0.1)
                << '\n';
        }
    }
    for (int y = 0; y < kGrid; ++y) {
        for (int x = 0; x < kGrid; ++x) {
            // Vertices are numbered row by row, 225 to a row. The corners go round the quad: for x
            // = 0, y = 1 they are 225, 226, 451, 450.
            const int a = y * (kGrid + 1) + x;
            out << "4 " << a << ' ' << a + 1 << ' ' << a + kGrid + 2 << ' ' << a + kGrid + 1
                << '\n';
        }
    }
    return out.str();
}

// Puts the default blob and the imported grid in the list. The triangles are moved into a shared
// constant array, so mesh.triangles must not be used afterwards.
void BuildModel(LObjectList& list) {
    list.Add(MakeDefaultBlob());
    std::istringstream in(GridOff());
    MeshImportResult mesh = ImportOff(in);
    list.Add(std::make_unique<LMesh>(
        std::make_shared<const MeshTriangles>(std::move(mesh.triangles)), "grid.off"));
    list.RetessellateAll();
}

void BM_ImportOff(benchmark::State& state) {
    const std::string text = GridOff();
    for (auto _ : state) {
        // The stream is built inside the loop because parsing consumes it; its copy of the text is
        // therefore timed too.
        std::istringstream in(text);
        MeshImportResult r = ImportOff(in);
        benchmark::DoNotOptimize(r.triangles.data());
    }
    // Counts two triangles per quad, 100352 a pass.
    state.SetItemsProcessed(state.iterations() * kGrid * kGrid * 2);
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
}
BENCHMARK(BM_ImportOff)->Unit(benchmark::kMillisecond);

void BM_SaveAndReadModel(benchmark::State& state) {
    LObjectList list;
    BuildModel(list);
    long long bytes = 0;
    for (auto _ : state) {
        // Reading starts at the beginning without a rewind, because a string stream keeps separate
        // read and write positions.
        std::stringstream file;
        WriteModel(file, list);
        bytes = static_cast<long long>(file.str().size());
        // A new list on each pass, so objects from earlier reads do not pile up.
        LObjectList read;
        benchmark::DoNotOptimize(ReadModel(file, read).ok);
    }
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_SaveAndReadModel)->Unit(benchmark::kMillisecond);

// Times a Record and an Undo together. Unlike BuildModel, it does not call RetessellateAll on the
// list.
void BM_UndoStepOfTheDefaultBlob(benchmark::State& state) {
    LObjectList list;
    list.Add(MakeDefaultBlob());
    ModelUndo undo;
    for (auto _ : state) {
        undo.Record(list);
        undo.Undo(list);
    }
}
BENCHMARK(BM_UndoStepOfTheDefaultBlob);

void BM_ExportPov(benchmark::State& state) {
    LObjectList list;
    // Built before the loop, so import and tessellation stay out of the export time.
    BuildModel(list);
    for (auto _ : state) {
        std::ostringstream out;
        benchmark::DoNotOptimize(WritePovScene(out, list, PovView{}).triangles);
    }
}
BENCHMARK(BM_ExportPov)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
