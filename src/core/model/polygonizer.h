#pragma once
// The continuation polygonizer: finds a point on the surface f = 0, lays a lattice of
// equal cubes with one cube centred there, and walks from cube to cube across every face
// the surface crosses, until no such face is left or the lattice bound is reached. Each
// visited cube is cut into triangles through six tetrahedra or the cube table. Vertices
// lie on lattice edges, found by bisection, shared through an edge table, with unit
// normals from the field's gradient.
//
// A run is deterministic: it reseeds the C library's generator with srand(1).

class RunHeap;

struct PolygonizerVertex {
    double position[3];
    double normal[3];
};

struct PolygonizerVertexStore {
    int count;
    int capacity;
    PolygonizerVertex* vertices;
};

using PolygonizerFunction = double (*)(double x, double y, double z);
// Gets three vertex ids into the store; returns nonzero to go on, 0 to stop the run.
using PolygonizerConsumer = int (*)(int a, int b, int c, const PolygonizerVertexStore& store);

enum class PolygonizerMode { CubeTable, Tetrahedral };

struct PolygonizerStats {
    long long fieldEvaluations = 0;
    long long cubesVisited = 0;
    int vertices = 0;
    bool outOfStorage = false; // the run stopped because its heap ran out
};

extern const char* const kPolygonizerNoStart; // "can't find starting point"
extern const char* const kPolygonizerAborted; // "aborted"

// Returns null on success, kPolygonizerNoStart or kPolygonizerAborted. A run that runs out
// of storage stops as if aborted. Triangles delivered before a stop stay delivered. All
// storage comes from heap; the caller releases it by destroying the heap.
const char* PolygonizeField(RunHeap& heap, PolygonizerFunction f, double size, int bounds, double x,
                            double y, double z, PolygonizerConsumer consumer, PolygonizerMode mode,
                            PolygonizerStats* stats = nullptr);
