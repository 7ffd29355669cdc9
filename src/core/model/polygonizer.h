#pragma once
// The continuation polygonizer: finds a point on the surface f = 0, lays a lattice of
// equal cubes with one cube centred there, and walks from cube to cube across every face
// the surface crosses, until no such face is left or the lattice bound is reached. Each
// visited cube is cut into triangles through six tetrahedra or the cube table. Vertices
// lie on lattice edges, found by bisection, made once per edge (the axis edges are kept in
// the corner records, the diagonals of tetrahedra in an edge table), with unit normals
// from the field's gradient.
//
// A run is deterministic: its start search draws from a generator of its own, seeded with
// 1 anew in every run (the numbers of the C library's rand() after srand(1)).

#include <array>
#include <cstdint>

class RunHeap;

// Kept at the precision of the triangles made from it, so that the store, which holds
// every vertex of a run until the run ends, takes half the room doubles would.
struct PolygonizerVertex {
    float position[3];
    float normal[3];
};

struct PolygonizerVertexStore {
    int count;
    int capacity;
    PolygonizerVertex* vertices;
};

using PolygonizerFunction = double (*)(double x, double y, double z);
// The values of count points at once, each bit for bit what the single-point function gives
// there: the walk evaluates the bisections of many edges in lockstep, so that their chains
// of dependent evaluations overlap.
using PolygonizerBatchFunction = void (*)(const double* x, const double* y, const double* z,
                                          double* values, int count);
// Gets three vertex ids into the store; returns nonzero to go on, 0 to stop the run.
using PolygonizerConsumer = int (*)(int a, int b, int c, const PolygonizerVertexStore& store);

enum class PolygonizerMode { CubeTable, Tetrahedral };

struct PolygonizerStats {
    long long fieldEvaluations = 0;
    long long triangles = 0;
    int parts = 0;  // walks that gave triangles: the first part and each one found later
    int bounds = 0; // the lattice bound the run used
    long long cubesVisited = 0;
    int vertices = 0;
    bool outOfStorage = false; // the run stopped because its heap ran out
};

extern const char* const kPolygonizerNoStart;    // "can't find starting point"
extern const char* const kPolygonizerAborted;    // "aborted"
extern const char* const kPolygonizerOverBudget; // "over budget"
extern const char* const kPolygonizerCancelled;  // "cancelled"

// Takes a mended run's triangles in place of the consumer, many at a time: begin once, on the
// calling thread, with how many are to come and the finished vertices (false stops the run as
// aborted), then fill for consecutive ranges of them (ids: three vertex ids a triangle,
// first: the range's place in the run's order), called from several threads at once.
struct PolygonizerTriangleSink {
    bool (*begin)(void* context, long long count, const PolygonizerVertexStore& store) = nullptr;
    void (*fill)(void* context, long long first, const std::uint32_t* ids, int count,
                 const PolygonizerVertexStore& store) = nullptr;
    void* context = nullptr;
};

// Gets the triangles delivered so far; returns false to cancel the run.
using PolygonizerProgress = bool (*)(void* context, long long triangles);

// What turns the walk as written into one that gives the whole surface. Without them (a
// null pointer) a run is the algorithm exactly as written.
struct PolygonizerMends {
    // A field-space box outside which f > 0 everywhere, when one is known: the lattice
    // bound grows until the lattice holds it.
    bool haveCover = false;
    double coverLow[3] = {0, 0, 0};
    double coverHigh[3] = {0, 0, 0};
    // Points inside the surface (the centres of positive fields), in order: where the start
    // search tries again when it fails from the start point, and where further parts of the
    // surface are looked for after the first part is done.
    const std::array<double, 3>* seeds = nullptr;
    int seedCount = 0;
    // Points outside the surface that matter may enclose (the centres of carving fields):
    // after the parts found from the seeds, the inner surface of a hollow about each is
    // looked for the same way, from outside in.
    const std::array<double, 3>* hollowSeeds = nullptr;
    int hollowSeedCount = 0;
    // The most triangles a run may deliver (0: no limit); beyond it the run stops as
    // kPolygonizerOverBudget.
    long long triangleBudget = 0;
    // The triangles foreseen (0: not known): the vertex store starts with room for the
    // vertices they need, so that it is neither copied while it grows nor left half empty,
    // and the corner table with buckets for the corners they need.
    long long expectedTriangles = 0;
    // The run counts its triangles (stats triangles) without placing their vertices or
    // handing them to the consumer: the walk, and so the count, is that of a full run,
    // at a fraction of the evaluations.
    bool countOnly = false;
    // Called about every progressEvery triangles' worth of work (0: every few thousand), with
    // the triangles found so far (0 in a run that only counts); may be null. In a mended run the
    // checks come between rounds of the walk and batches of vertices, at the same points
    // whatever the number of threads.
    PolygonizerProgress progress = nullptr;
    long long progressEvery = 0;
    void* progressContext = nullptr;
    // When its begin is set, the run's triangles go there rather than to the consumer.
    PolygonizerTriangleSink sink;
};

// Returns null on success, kPolygonizerNoStart or kPolygonizerAborted (or, with mends,
// kPolygonizerOverBudget or kPolygonizerCancelled). A run that runs out of storage stops as if
// aborted. Triangles delivered before a stop stay delivered. All storage comes from heap; the
// caller releases it by destroying the heap. batch, when given, must agree with f; without it
// the batches call f point by point.
//
// Without mends (the walk as written), vertex positions and normals are worked out in
// batches, some cubes after the walk met their edges, and triangles reach the consumer once
// their vertices are done: the same triangles in the same order, and the budget and progress
// checks at the same triangles. Only a consumer that stops the run sees it stop a few cubes
// later than its last triangle.
//
// A mended run walks on every core the process may use (PolygonizerThreads): f and batch must
// be safe to call from several threads at once. Its triangles are those of the walk cube by
// cube, ordered by the lattice (bricks of cubes, then cubes, in lattice order) rather than by
// the walk, and numbered the same whatever the number of threads; they reach the consumer (or
// the mends' sink) once all are made, on the calling thread. A mended run over its budget
// delivers the first triangleBudget of the triangles it found, with vertices of their own.
const char* PolygonizeField(RunHeap& heap, PolygonizerFunction f, double size, int bounds, double x,
                            double y, double z, PolygonizerConsumer consumer, PolygonizerMode mode,
                            PolygonizerStats* stats = nullptr,
                            const PolygonizerMends* mends = nullptr,
                            PolygonizerBatchFunction batch = nullptr);
