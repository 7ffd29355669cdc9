#include "core/model/volume_space.h"

#include "core/model/fast_object_set.h"
#include "core/model/message_hook.h"
#include "core/model/polygonizer.h"
#include "core/model/run_heap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>

namespace {

// The polygonizer reaches the field function and the consumer through plain function
// entry points, so the run in progress is held here.
struct Polygonization {
    VolumeSpace* space = nullptr;
    FastObjectSet* target = nullptr;
    bool targetFull = false;
    // Whether each vertex takes its own colour. While the run lasts, a triangle's colour
    // entries hold its vertex ids; ColourVertices turns them into colours afterwards, each
    // vertex coloured once, many side by side.
    bool vertexColours = false;
    int firstNew = 0; // where the triangles a sink takes begin in the target
};
Polygonization current;
PolygonizeReport lastReport;

double CurrentValue(double x, double y, double z) {
    return current.space->Value(x, y, z);
}

void CurrentValues(const double* x, const double* y, const double* z, double* values, int count) {
    current.space->Values(x, y, z, values, count);
}

void SayTargetFull();

// A triangle in model coordinates: floats, z negated, vertices in the order given.
template <typename Id>
void ModelTriangle(const Id* ids, const PolygonizerVertexStore& store, LTriangle& t) {
    for (int v = 0; v < 3; ++v) {
        const PolygonizerVertex& vertex = store.vertices[ids[v]];
        for (int axis = 0; axis < 3; ++axis) {
            const float sign = axis == 2 ? -1.0f : 1.0f;
            t.positions[v][axis] = sign * vertex.position[axis];
            t.normals[v][axis] = sign * vertex.normal[axis];
        }
    }
}

int TakeTriangle(int a, int b, int c, const PolygonizerVertexStore& store) {
    LTriangle t;
    const int ids[3] = {a, b, c};
    ModelTriangle(ids, store, t);
    bool added = false;
    if (current.vertexColours) {
        const LTriangleColours vertexIds = {{static_cast<std::uint32_t>(a),
                                             static_cast<std::uint32_t>(b),
                                             static_cast<std::uint32_t>(c)}};
        added = current.target->AddWithColours(t, vertexIds);
    } else {
        added = current.target->Add(t);
    }
    if (!added) {
        SayTargetFull();
        return 0;
    }
    current.target->AddSharedFace(ids);
    return 1;
}

// A triangle list that cannot grow stops the run like an exhausted run heap does, rather
// than ending the program.
void SayTargetFull() {
    current.targetFull = true;
    ShowModelMessage(PEBBLE_TR_NOOP("ModelMessage", "MOSSAlloc Heap Error"),
                     PEBBLE_TR_NOOP("ModelMessage", "Heap Error"));
}

// A mended run's triangles all at once: room for them first, then ranges filled side by side.
bool BeginTriangles(void*, long long count, const PolygonizerVertexStore& store) {
    FastObjectSet& target = *current.target;
    current.firstNew = target.Count();
    if (count > std::numeric_limits<int>::max() - target.Count() ||
        !target.AppendUnwritten(static_cast<int>(count), current.vertexColours,
                                static_cast<std::uint32_t>(store.count))) {
        SayTargetFull();
        return false;
    }
    return true;
}

void FillTriangles(void*, long long first, const std::uint32_t* ids, int count,
                   const PolygonizerVertexStore& store) {
    FastObjectSet& target = *current.target;
    for (int n = 0; n < count; ++n) {
        const int index = current.firstNew + static_cast<int>(first) + n;
        const std::uint32_t* corners = ids + 3 * n;
        ModelTriangle(corners, store, target.MutableAt(index));
        if (current.vertexColours) {
            target.VertexColoursAt(index) = {{corners[0], corners[1], corners[2]}};
        }
        if (SharedVertices::Face* face = target.SharedFaceAt(index)) {
            *face = {corners[0], corners[1], corners[2]};
        }
    }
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

void VolumeSpace::Values(const double* x, const double* y, const double* z, double* values,
                         int count) {
    for (int n = 0; n < count; ++n) {
        values[n] = Value(x[n], y[n], z[n]);
    }
}

bool VolumeSpace::SurfaceCover(double[3], double[3]) {
    return false;
}

void VolumeSpace::InsidePoints(std::vector<std::array<double, 3>>& points) {
    points.clear();
}

void VolumeSpace::OutsidePoints(std::vector<std::array<double, 3>>& points) {
    points.clear();
}

std::uint32_t VolumeSpace::ColourAt(double, double, double) {
    return kDefaultFieldColour;
}

void VolumeSpace::ColoursAt(const float* x, const float* y, const float* z, std::uint32_t* colours,
                            int count) {
    for (int n = 0; n < count; ++n) {
        colours[n] = ColourAt(x[n], y[n], z[n]);
    }
}

bool VolumeSpace::UniformColour(std::uint32_t& colour) {
    colour = kDefaultFieldColour;
    return true;
}

double VolumeSpace::ValueCost() const {
    return 1.0;
}

namespace {

PolygonizeProgressHook progressHook;

struct ProgressContext {
    long long expected = 0;
    bool reported = false;
};

bool ReportProgress(void* context, long long triangles) {
    auto& progress = *static_cast<ProgressContext*>(context);
    progress.reported = true;
    return !progressHook || progressHook(triangles, progress.expected);
}

struct RunOutcome {
    const char* result = nullptr;
    PolygonizerStats stats;
    long long storage = 0;
};

// Replaces the vertex ids in the colour entries of triangles from on by the vertices'
// colours, each vertex coloured once at its position in field space. Every id of the run is
// below vertices; an id that no triangle names is coloured at the origin and never read.
bool ColourVertices(VolumeSpace& space, FastObjectSet& target, int from, int vertices,
                    long long& bytes) {
    try {
        const auto count = static_cast<std::size_t>(vertices);
        std::vector<float> x(count), y(count), z(count);
        for (int t = from; t < target.Count(); ++t) {
            const LTriangleColours& ids = target.VertexColoursAt(t);
            for (int v = 0; v < 3; ++v) {
                const std::uint32_t id = ids.rgb[v];
                if (id < count) {
                    const float* p = target.At(t).positions[v];
                    x[id] = p[0];
                    y[id] = p[1];
                    z[id] = -p[2];
                }
            }
        }
        std::vector<std::uint32_t> colours(count);
        space.ColoursAt(x.data(), y.data(), z.data(), colours.data(), vertices);
        for (int t = from; t < target.Count(); ++t) {
            for (std::uint32_t& entry : target.VertexColoursAt(t).rgb) {
                entry = entry < count ? colours[entry] : kDefaultFieldColour;
            }
        }
        bytes = static_cast<long long>(count * (3 * sizeof(float) + sizeof(std::uint32_t)));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

RunOutcome RunOnce(VolumeSpace& space, FastObjectSet& target, double cell, int bounds,
                   const PolygonizerMends* mends, bool vertexColours = false) {
    current = {&space, &target, false, vertexColours};
    target.BeginSharedVertices();
    RunOutcome outcome;
    PolygonizerMends withSink;
    if (mends != nullptr && !mends->countOnly) {
        withSink = *mends;
        withSink.sink = {&BeginTriangles, &FillTriangles, nullptr};
        mends = &withSink;
    }
    {
        RunHeap heap;
        outcome.result = PolygonizeField(heap, &CurrentValue, cell, bounds, space.start[0],
                                         space.start[1], space.start[2], &TakeTriangle,
                                         space.decompose != 0 ? PolygonizerMode::Tetrahedral
                                                              : PolygonizerMode::CubeTable,
                                         &outcome.stats, mends, &CurrentValues);
        outcome.storage = static_cast<long long>(heap.PeakBytesReserved());
    }
    return outcome;
}

// Below this many cells across the region a run is small enough to make at once: it ends
// well within the progress window's quiet time, and its own budget check still stops it.
// The coarse run costs about (kEstimateCells / cells)^2 of the run it foresees, which at
// this size is a few percent; a drag at detail 0.05 (some 130 cells) needs none.
constexpr double kCellsWithoutEstimate = 192.0;
// A list without room for the surface (a new object's) grows by copying, and each copy
// faults fresh pages in; from this many cells on, the estimate that sizes it at once is
// cheaper than the copies.
constexpr double kCellsToSizeNewList = 64.0;
constexpr int kNoRoom = 1024; // triangles
constexpr double kEstimateCells = 48.0;
// A run's work grows with the square of the cells across and with the cost of a value:
// past the work of a 12-field blob at kCellsWithoutEstimate, a costly field is foreseen
// as well, from a coarse run of at most a third of the cells so it stays cheap beside it.
constexpr double kWorkWithoutEstimate = kCellsWithoutEstimate * kCellsWithoutEstimate * 12.0;
// Terms between two progress checks: about a millisecond of work.
constexpr double kProgressWork = 8192.0 * 12.0 * kValuesPerTriangle;

// The most triangles a surface whose values cost this much may have.
long long TriangleBudget(double cost) {
    return static_cast<long long>(std::min(static_cast<double>(kSurfaceTriangleBudget),
                                           kSurfaceWorkBudget / (kValuesPerTriangle * cost)));
}

// Triangles between progress checks, so a check comes about as often whatever a value
// costs; 0 (the polygonizer's own interval) for cheap fields.
long long ProgressInterval(double cost) {
    const double every = kProgressWork / (kValuesPerTriangle * cost);
    return every >= 8192.0 ? 0 : static_cast<long long>(std::max(16.0, every));
}

// The triangles a run at cell would give, foreseen from a run at a coarse cell over the
// same region (a surface's triangle count grows with the square of the detail); 0 when
// the region is small enough to need no estimate, -1 when the progress hook cancelled it.
long long EstimateTriangles(VolumeSpace& space, const PolygonizerMends& mends,
                            const FastObjectSet& target) {
    const double cell = std::fabs(static_cast<double>(space.cellSize));
    double extent = 2.0 * static_cast<double>(space.bounds) * cell;
    if (mends.haveCover) {
        extent = 0.0;
        for (int a = 0; a < 3; ++a) {
            extent = std::max(extent, mends.coverHigh[a] - mends.coverLow[a]);
        }
    }
    const bool noRoom = target.Capacity() - target.Count() < kNoRoom;
    const double cells = extent / cell;
    const double cost = space.ValueCost();
    const bool large = cells > (noRoom ? kCellsToSizeNewList : kCellsWithoutEstimate);
    const bool costly = cells * cells * cost > kWorkWithoutEstimate;
    if (!(large || costly) || !std::isfinite(extent)) {
        return 0;
    }
    const double coarse =
        extent / (large ? kEstimateCells : std::min(kEstimateCells, std::max(4.0, cells / 3.0)));
    const double bound = std::ceil(static_cast<double>(space.bounds) * cell / coarse);
    PolygonizerMends coarseMends = mends;
    coarseMends.triangleBudget = kSurfaceTriangleBudget / 16;
    coarseMends.countOnly = true;
    FastObjectSet unused(1);
    const RunOutcome outcome =
        RunOnce(space, unused, std::copysign(coarse, static_cast<double>(space.cellSize)),
                static_cast<int>(std::min(bound, 1e6)), &coarseMends);
    if (outcome.result == kPolygonizerCancelled) {
        return -1;
    }
    const double ratio = coarse / cell;
    return static_cast<long long>(
        std::min(static_cast<double>(outcome.stats.triangles) * ratio * ratio, 9e18));
}

std::string WithThousands(long long n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t d = 0; d < digits.size(); ++d) {
        if (d > 0 && (digits.size() - d) % 3 == 0) {
            out += ',';
        }
        out += digits[d];
    }
    return out;
}

// foreseen: the triangles the estimate foresaw; 0 when the run itself went over the
// budget, below 0 when no number of triangles would do (a cell size of 0).
void SayTooFine(float cell, long long foreseen) {
    char size[32];
    std::snprintf(size, sizeof size, "%g", static_cast<double>(cell));
    const std::string budget = WithThousands(kSurfaceTriangleBudget);
    const char* caption = PEBBLE_TR_NOOP("ModelMessage", "Surface Too Fine");
    if (foreseen < 0) {
        ShowModelMessage(
            {PEBBLE_TR_NOOP("ModelMessage", "The surface at cell size %1 would need endlessly many "
                                            "triangles, more than the %2 one surface may have. "
                                            "Choose a larger cell size (a coarser detail); the "
                                            "model keeps its last surface."),
             {size, budget},
             caption});
        return;
    }
    const char* form =
        foreseen > 0
            ? PEBBLE_TR_NOOP("ModelMessage", "The surface at cell size %1 would need about %2 "
                                             "triangles, more than the %3 one surface may have. "
                                             "Choose a larger cell size (a coarser detail); the "
                                             "model keeps its last surface.")
            : PEBBLE_TR_NOOP("ModelMessage", "The surface at cell size %1 would need more than %2 "
                                             "triangles, more than the %3 one surface may have. "
                                             "Choose a larger cell size (a coarser detail); the "
                                             "model keeps its last surface.");
    ShowModelMessage(
        {form, {size, foreseen > 0 ? WithThousands(foreseen) : budget, budget}, caption});
}

// A surface whose fields cost too much at this detail; foreseen is its triangles, 0 when
// they are not known (the run stopped at the budget, or the search for its pieces alone
// would pass it).
void SayTooCostly(float cell, long long foreseen, double cost) {
    char size[32];
    std::snprintf(size, sizeof size, "%g", static_cast<double>(cell));
    const long long fields = static_cast<long long>(cost);
    const char* form =
        foreseen > 0
            ? PEBBLE_TR_NOOP("ModelMessage",
                             "The surface of %1 fields at cell size %2 would take more work than "
                             "one surface may: every point of it sums a term of each field, and "
                             "it would need about %3 triangles. Choose a larger cell size (a "
                             "coarser detail) or use fewer fields; the model keeps its last "
                             "surface.")
            : PEBBLE_TR_NOOP("ModelMessage",
                             "The surface of %1 fields at cell size %2 would take more work than "
                             "one surface may: every point of it sums a term of each field. "
                             "Choose a larger cell size (a coarser detail) or use fewer fields; "
                             "the model keeps its last surface.");
    ShowModelMessage({form,
                      {WithThousands(fields), size, foreseen > 0 ? WithThousands(foreseen) : ""},
                      PEBBLE_TR_NOOP("ModelMessage", "Surface Too Costly")});
}

// The most work the search for a start and for further pieces may take, in terms: each
// seed walks at most one row of the lattice, a value per cell. Without this bound a blob of
// many fields spends its time there, before a triangle is made or progress is reported.
double PieceSearchWork(const VolumeSpace& space, const PolygonizerMends& mends) {
    const double cell = std::fabs(static_cast<double>(space.cellSize));
    double extent = (2.0 * static_cast<double>(space.bounds) + 1.0) * cell;
    if (mends.haveCover) {
        for (int a = 0; a < 3; ++a) {
            extent = std::max(extent, mends.coverHigh[a] - mends.coverLow[a]);
        }
    }
    const double seeds = static_cast<double>(mends.seedCount) + mends.hollowSeedCount;
    return seeds * (extent / cell + 2.0) * space.ValueCost();
}

void SayOverBudget(float cell, long long foreseen, double cost) {
    if (TriangleBudget(cost) < kSurfaceTriangleBudget) {
        SayTooCostly(cell, foreseen, cost);
    } else {
        SayTooFine(cell, foreseen);
    }
}

} // namespace

void SetPolygonizeProgressHook(PolygonizeProgressHook hook) {
    progressHook = std::move(hook);
}

void VolumeSpace::Polygonize(FastObjectSet& target) {
    if (current.space != nullptr) {
        return;
    }
    struct Runs {
        explicit Runs(VolumeSpace& space) : space(space) { space.RunsBegin(); }
        ~Runs() { space.RunsEnd(); }
        VolumeSpace& space;
    } runs(*this);
    if (!literal && !(std::fabs(cellSize) > 0.0f)) {
        // No lattice has cubes of no size (the run as written finds no start, silently).
        lastReport = {};
        lastReport.result = kPolygonizerOverBudget;
        if (refusedCell != cellSize) {
            SayTooFine(cellSize, -1);
        }
        refusedCell = cellSize;
        return;
    }
    PolygonizerMends mends;
    std::vector<std::array<double, 3>> seeds, hollowSeeds;
    long long estimate = 0;
    ProgressContext progress;
    const PolygonizerMends* used = nullptr;
    if (!literal) {
        mends.haveCover = SurfaceCover(mends.coverLow, mends.coverHigh);
        InsidePoints(seeds);
        mends.seeds = seeds.data();
        mends.seedCount = static_cast<int>(seeds.size());
        OutsidePoints(hollowSeeds);
        mends.hollowSeeds = hollowSeeds.data();
        mends.hollowSeedCount = static_cast<int>(hollowSeeds.size());
        mends.triangleBudget = TriangleBudget(ValueCost());
        mends.progressEvery = ProgressInterval(ValueCost());
        mends.progress = &ReportProgress;
        mends.progressContext = &progress;
        used = &mends;
        if (!(PieceSearchWork(*this, mends) <= kSurfaceWorkBudget)) {
            lastReport = {};
            lastReport.result = kPolygonizerOverBudget;
            if (refusedCell != cellSize) {
                SayTooCostly(cellSize, 0, ValueCost());
            }
            refusedCell = cellSize;
            return;
        }
        estimate = EstimateTriangles(*this, mends, target);
        progress.expected = estimate;
    }
    lastReport = {};
    if (estimate < 0) {
        current = {};
        lastReport.result = kPolygonizerCancelled;
        if (progressHook) {
            progressHook(-1, 0);
        }
        return;
    }
    lastReport.estimate = estimate;
    if (used != nullptr && estimate > mends.triangleBudget) {
        current = {};
        if (progress.reported && progressHook) {
            progressHook(-1, estimate); // the coarse run may have shown progress
        }
        lastReport.result = kPolygonizerOverBudget;
        if (refusedCell != cellSize) {
            SayOverBudget(cellSize, estimate, ValueCost());
        }
        refusedCell = cellSize;
        return;
    }
    if (!growBounds) {
        mends.haveCover = false;
    }
    if (estimate > 0) {
        // The coarse run foresees the count within a fraction of a percent; room for a
        // little more spares the list its copies while it grows. Without the room it
        // still grows as it fills.
        const long long room = target.Count() + estimate + estimate / 50 + 1024;
        target.Reserve(static_cast<int>(std::min<long long>(room, 1 << 30)));
        mends.expectedTriangles = estimate;
    } else if (used != nullptr && lastTriangles > 0 && lastCell == cellSize &&
               lastDecompose == decompose) {
        // A surface moved a little has about as many triangles as before.
        const long long room = target.Count() + lastTriangles + lastTriangles / 50 + 1024;
        target.Reserve(static_cast<int>(std::min<long long>(room, 1 << 30)));
        mends.expectedTriangles = lastTriangles;
    }
    std::uint32_t colour = kDefaultFieldColour;
    const bool uniform = UniformColour(colour);
    if (uniform && target.Count() == 0) {
        target.SetUniformColour(colour);
    }
    const bool vertexColours = !(uniform && target.UniformColour() == colour);
    const int firstTriangle = target.Count();
    const RunOutcome outcome = RunOnce(*this, target, cellSize, bounds, used, vertexColours);
    bool targetFull = current.targetFull;
    current = {};
    long long colourBytes = 0;
    if (vertexColours &&
        !ColourVertices(*this, target, firstTriangle, outcome.stats.vertices, colourBytes)) {
        // Without colours the new triangles are no whole surface: they go.
        target.Truncate(firstTriangle);
        targetFull = true;
    }
    if (progress.reported && progressHook) {
        progressHook(-1, estimate);
    }
    const char* result = outcome.result;
    lastReport.result = result != nullptr ? result : "";
    lastReport.fieldEvaluations = outcome.stats.fieldEvaluations;
    lastReport.triangles = outcome.stats.triangles;
    lastReport.parts = outcome.stats.parts;
    lastReport.bounds = outcome.stats.bounds;
    lastReport.cubesVisited = outcome.stats.cubesVisited;
    lastReport.vertices = outcome.stats.vertices;
    // Colouring comes after the run's heap is gone; the larger of the two is the most held.
    lastReport.storageBytes = std::max(outcome.storage, colourBytes);
    lastReport.outOfStorage = outcome.stats.outOfStorage || targetFull;
    const bool whole = result == nullptr && !lastReport.Incomplete();
    if (lastReport.Incomplete()) {
        RunHeap::ReleaseKept();
    }
    lastTriangles = whole ? outcome.stats.triangles : 0;
    lastCell = cellSize;
    lastDecompose = decompose;
    if (result == kPolygonizerOverBudget) {
        if (refusedCell != cellSize) {
            SayOverBudget(cellSize, 0, ValueCost());
        }
        refusedCell = cellSize;
    } else if (result != kPolygonizerCancelled) {
        refusedCell.reset();
    }
}
