#include "core/model/volume_space.h"

#include "core/model/fast_object_set.h"
#include "core/model/message_hook.h"
#include "core/model/polygonizer.h"
#include "core/model/run_heap.h"

namespace {

// The polygonizer reaches the field function and the consumer through plain function
// entry points, so the run in progress is held here.
struct Polygonization {
    VolumeSpace* space = nullptr;
    FastObjectSet* target = nullptr;
    bool targetFull = false;
};
Polygonization current;
PolygonizeReport lastReport;

double CurrentValue(double x, double y, double z) {
    return current.space->Value(x, y, z);
}

// Stores a triangle in model coordinates: floats, z negated, vertices in the order given.
int TakeTriangle(int a, int b, int c, const PolygonizerVertexStore& store) {
    LTriangle t;
    const int ids[3] = {a, b, c};
    for (int v = 0; v < 3; ++v) {
        const PolygonizerVertex& vertex = store.vertices[ids[v]];
        for (int axis = 0; axis < 3; ++axis) {
            const float sign = axis == 2 ? -1.0f : 1.0f;
            t.positions[v][axis] = sign * static_cast<float>(vertex.position[axis]);
            t.normals[v][axis] = sign * static_cast<float>(vertex.normal[axis]);
        }
    }
    // A triangle list that cannot grow stops the run like an exhausted run heap does,
    // rather than ending the program.
    if (!current.target->Add(t)) {
        current.targetFull = true;
        ShowModelMessage("MOSSAlloc Heap Error", "Heap Error");
        return 0;
    }
    return 1;
}

} // namespace

const PolygonizeReport& LastPolygonizeReport() {
    return lastReport;
}

void VolumeSpace::SetParameters(int decompose, float cellSize, int bounds, float x, float y,
                                float z) {
    this->decompose = decompose;
    this->cellSize = cellSize;
    this->bounds = bounds;
    start[0] = x;
    start[1] = y;
    start[2] = z;
}

double VolumeSpace::Value(double, double, double) {
    return 0.0;
}

void VolumeSpace::Polygonize(FastObjectSet& target) {
    if (current.space != nullptr) {
        return;
    }
    current = {this, &target, false};
    PolygonizerStats stats;
    const char* result;
    long long storage;
    {
        RunHeap heap;
        result = PolygonizeField(
            heap, &CurrentValue, cellSize, bounds, start[0], start[1], start[2], &TakeTriangle,
            decompose != 0 ? PolygonizerMode::Tetrahedral : PolygonizerMode::CubeTable, &stats);
        storage = static_cast<long long>(heap.PeakBytesReserved());
    }
    const bool targetFull = current.targetFull;
    current = {};
    lastReport.result = result != nullptr ? result : "";
    lastReport.fieldEvaluations = stats.fieldEvaluations;
    lastReport.cubesVisited = stats.cubesVisited;
    lastReport.vertices = stats.vertices;
    lastReport.storageBytes = storage;
    lastReport.outOfStorage = stats.outOfStorage || targetFull;
}
