#include "core/model/polygonizer.h"

#include "core/model/polygonizer_tables.h"
#include "core/model/run_heap.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

const char* const kPolygonizerNoStart = "can't find starting point";
const char* const kPolygonizerAborted = "aborted";

namespace {

constexpr int kHashSize = 32768;     // centre and corner tables
constexpr int kEdgeHashSize = 65536; // two hashes summed
constexpr int kSearchTries = 10000;
constexpr int kBisectionSteps = 10;

// Lattice indices that agree modulo 32 share a bucket; lookups compare full indices.
inline int Hash(int i, int j, int k) {
    return ((i & 31) << 10) | ((j & 31) << 5) | (k & 31);
}

// One record per lattice corner, which is at the same time the corner table's cache
// entry: every cube that holds the corner points at the same record.
struct Corner {
    int i, j, k;
    double x, y, z;
    double value;
    Corner* next; // in its corner table bucket
};

struct Cube {
    int i, j, k;
    Corner* corners[8];
};

struct CubeStackElement {
    Cube cube;
    CubeStackElement* next;
};

struct CentreEntry {
    int i, j, k;
    CentreEntry* next;
};

struct EdgeEntry {
    int i1, j1, k1, i2, j2, k2;
    int vertex;
    EdgeEntry* next;
};

// A hash table's bucket heads, kept in pages of 32 heads that are made on first use, so
// that a small run zeroes and touches only the few pages its lattice reaches. A page holds
// the buckets of one (i & 31, j & 31) column; bucketing is exactly by the hash.
template <typename Entry, int kHeads> class BucketHeads {
public:
    bool Allocate(RunHeap& heap) {
        pages = static_cast<Entry***>(heap.Allocate(kPages, sizeof(Entry**)));
        return pages != nullptr;
    }
    // The head of bucket hash, or null when the run's storage ran out.
    Entry** Head(RunHeap& heap, int hash) {
        Entry**& page = pages[hash / kPageHeads];
        if (page == nullptr) {
            page = static_cast<Entry**>(heap.Allocate(kPageHeads, sizeof(Entry*)));
            if (page == nullptr) {
                return nullptr;
            }
        }
        return &page[hash % kPageHeads];
    }

private:
    static constexpr int kPageHeads = 32;
    static constexpr int kPages = kHeads / kPageHeads;
    Entry*** pages = nullptr;
};

// Records of one kind handed out from zeroed batches, so that the entries of one hash
// table lie close together and a bucket walk touches few cache lines.
template <typename T> class RecordPool {
public:
    T* New(RunHeap& heap) {
        if (next == end) {
            next = static_cast<T*>(heap.Allocate(kBatch, sizeof(T)));
            if (next == nullptr) {
                end = nullptr;
                return nullptr;
            }
            end = next + kBatch;
        }
        return next++;
    }

private:
    static constexpr std::size_t kBatch = 12 * 1024 / sizeof(T);
    T* next = nullptr;
    T* end = nullptr;
};

struct Point {
    double x, y, z;
};

struct Run {
    RunHeap& heap;
    PolygonizerFunction f;
    PolygonizerConsumer consumer;
    double size;
    double delta;
    int bounds;
    Point start;
    CubeStackElement* stack = nullptr;
    PolygonizerVertexStore vertices = {0, 0, nullptr};
    BucketHeads<CentreEntry, kHashSize> centres{};
    BucketHeads<Corner, kHashSize> corners{};
    BucketHeads<EdgeEntry, kEdgeHashSize> edges{};
    RecordPool<Corner> cornerRecords{};
    RecordPool<CentreEntry> centreRecords{};
    RecordPool<EdgeEntry> edgeRecords{};
    CubeTablePolygon* cubeTable[256] = {};
    long long evaluations = 0;
    long long cubes = 0;

    double Eval(double x, double y, double z) {
        ++evaluations;
        return f(x, y, z);
    }
    template <typename T> T* New() { return static_cast<T*>(heap.Allocate(1, sizeof(T))); }
};

double Random01() {
    return static_cast<double>(std::rand() & 0x7FFF) / 32767.0;
}

// Looks for a point whose (f > 0) equals positive, in a box about (x, y, z) that starts
// at the cube size and widens slowly.
bool Search(Run& run, bool positive, Point from, Point& found, double& value) {
    double range = run.size;
    for (int n = 0; n < kSearchTries; ++n) {
        const double rx = Random01();
        const double ry = Random01();
        const double rz = Random01();
        found = {from.x + range * (rx - 0.5), from.y + range * (ry - 0.5),
                 from.z + range * (rz - 0.5)};
        value = run.Eval(found.x, found.y, found.z);
        if ((value > 0.0) == positive) {
            return true;
        }
        range *= 1.0005;
    }
    return false;
}

// v is the value at p1. Ten evaluations; the eleventh midpoint is the result.
Point Bisect(Run& run, Point p1, Point p2, double v) {
    Point pos = v < 0.0 ? p2 : p1;
    Point neg = v < 0.0 ? p1 : p2;
    for (int step = 0;; ++step) {
        const Point m = {0.5 * (pos.x + neg.x), 0.5 * (pos.y + neg.y), 0.5 * (pos.z + neg.z)};
        if (step == kBisectionSteps) {
            return m;
        }
        if (run.Eval(m.x, m.y, m.z) > 0.0) {
            pos = m;
        } else {
            neg = m;
        }
    }
}

// The corner record of lattice corner (i, j, k); its field value is computed the first
// time the corner is met in a run and taken from the corner table afterwards.
Corner* LookUpCorner(Run& run, int i, int j, int k) {
    Corner** head = run.corners.Head(run.heap, Hash(i, j, k));
    if (head == nullptr) {
        return nullptr;
    }
    Corner*& bucket = *head;
    for (Corner* corner = bucket; corner != nullptr; corner = corner->next) {
        if (corner->i == i && corner->j == j && corner->k == k) {
            return corner;
        }
    }
    auto* corner = run.cornerRecords.New(run.heap);
    if (corner == nullptr) {
        return nullptr;
    }
    corner->i = i;
    corner->j = j;
    corner->k = k;
    corner->x = run.start.x + (static_cast<double>(i) - 0.5) * run.size;
    corner->y = run.start.y + (static_cast<double>(j) - 0.5) * run.size;
    corner->z = run.start.z + (static_cast<double>(k) - 0.5) * run.size;
    corner->value = run.Eval(corner->x, corner->y, corner->z);
    corner->next = bucket;
    bucket = corner;
    return corner;
}

enum class Mark { New, Visited, OutOfStorage };

Mark MarkCentre(Run& run, int i, int j, int k) {
    CentreEntry** head = run.centres.Head(run.heap, Hash(i, j, k));
    if (head == nullptr) {
        return Mark::OutOfStorage;
    }
    CentreEntry*& bucket = *head;
    for (const CentreEntry* entry = bucket; entry != nullptr; entry = entry->next) {
        if (entry->i == i && entry->j == j && entry->k == k) {
            return Mark::Visited;
        }
    }
    auto* entry = run.centreRecords.New(run.heap);
    if (entry == nullptr) {
        return Mark::OutOfStorage;
    }
    *entry = {i, j, k, bucket};
    bucket = entry;
    ++run.cubes;
    return Mark::New;
}

bool AppendVertex(Run& run, const PolygonizerVertex& vertex) {
    PolygonizerVertexStore& store = run.vertices;
    if (store.count == store.capacity) {
        const int capacity = store.count == 0 ? 10 : 2 * store.count;
        auto* grown = static_cast<PolygonizerVertex*>(
            run.heap.Allocate(static_cast<std::size_t>(capacity), sizeof(PolygonizerVertex)));
        if (grown == nullptr) {
            return false;
        }
        for (int n = 0; n < store.count; ++n) {
            grown[n] = store.vertices[n];
        }
        if (store.vertices != nullptr) {
            run.heap.Free(store.vertices, static_cast<std::size_t>(store.capacity),
                          sizeof(PolygonizerVertex));
        }
        store.vertices = grown;
        store.capacity = capacity;
    }
    store.vertices[store.count++] = vertex;
    return true;
}

bool LexicographicallyLess(const Corner* a, const Corner* b) {
    if (a->i != b->i) {
        return a->i < b->i;
    }
    if (a->j != b->j) {
        return a->j < b->j;
    }
    return a->k < b->k;
}

// The vertex on the lattice edge c1-c2 (corners of different sign), made once per edge.
// -1 when the run's storage ran out.
int EdgeVertex(Run& run, const Corner* c1, const Corner* c2) {
    const Corner* first = LexicographicallyLess(c2, c1) ? c2 : c1;
    const Corner* second = first == c1 ? c2 : c1;
    EdgeEntry** head = run.edges.Head(run.heap, Hash(first->i, first->j, first->k) +
                                                    Hash(second->i, second->j, second->k));
    if (head == nullptr) {
        return -1;
    }
    EdgeEntry*& bucket = *head;
    for (const EdgeEntry* e = bucket; e != nullptr; e = e->next) {
        if (e->i1 == first->i && e->j1 == first->j && e->k1 == first->k && e->i2 == second->i &&
            e->j2 == second->j && e->k2 == second->k) {
            return e->vertex;
        }
    }
    const Point p = Bisect(run, {c1->x, c1->y, c1->z}, {c2->x, c2->y, c2->z}, c1->value);
    PolygonizerVertex vertex = {{p.x, p.y, p.z}, {0.0, 0.0, 0.0}};
    const double f0 = run.Eval(p.x, p.y, p.z);
    double n[3];
    n[0] = run.Eval(p.x + run.delta, p.y, p.z) - f0;
    n[1] = run.Eval(p.x, p.y + run.delta, p.z) - f0;
    n[2] = run.Eval(p.x, p.y, p.z + run.delta) - f0;
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int a = 0; a < 3; ++a) {
        vertex.normal[a] = length != 0.0 ? n[a] / length : n[a];
    }
    if (!AppendVertex(run, vertex)) {
        return -1;
    }
    auto* entry = run.edgeRecords.New(run.heap);
    if (entry == nullptr) {
        return -1;
    }
    const int id = run.vertices.count - 1;
    *entry = {first->i, first->j, first->k, second->i, second->j, second->k, id, bucket};
    bucket = entry;
    return id;
}

bool Emit(Run& run, int a, int b, int c) {
    return run.consumer(a, b, c, run.vertices) != 0;
}

// Returns 0 when the consumer asked to stop or the storage ran out.
int Tetrahedron(Run& run, const Cube& cube, int a, int b, int c, int d) {
    const Corner* ca = cube.corners[a];
    const Corner* cb = cube.corners[b];
    const Corner* cc = cube.corners[c];
    const Corner* cd = cube.corners[d];
    const bool pa = ca->value > 0.0;
    const bool pb = cb->value > 0.0;
    const bool pc = cc->value > 0.0;
    const bool pd = cd->value > 0.0;
    const int index = 8 * pa + 4 * pb + 2 * pc + pd;
    int e1 = 0, e2 = 0, e3 = 0, e4 = 0, e5 = 0, e6 = 0;
    if (pa != pb && (e1 = EdgeVertex(run, ca, cb)) < 0) {
        return 0;
    }
    if (pa != pc && (e2 = EdgeVertex(run, ca, cc)) < 0) {
        return 0;
    }
    if (pa != pd && (e3 = EdgeVertex(run, ca, cd)) < 0) {
        return 0;
    }
    if (pb != pc && (e4 = EdgeVertex(run, cb, cc)) < 0) {
        return 0;
    }
    if (pb != pd && (e5 = EdgeVertex(run, cb, cd)) < 0) {
        return 0;
    }
    if (pc != pd && (e6 = EdgeVertex(run, cc, cd)) < 0) {
        return 0;
    }
    switch (index) {
    case 1:
        return Emit(run, e5, e6, e3);
    case 2:
        return Emit(run, e2, e6, e4);
    case 3:
        return Emit(run, e3, e5, e4) && Emit(run, e3, e4, e2);
    case 4:
        return Emit(run, e1, e4, e5);
    case 5:
        return Emit(run, e3, e1, e4) && Emit(run, e3, e4, e6);
    case 6:
        return Emit(run, e1, e2, e6) && Emit(run, e1, e6, e5);
    case 7:
        return Emit(run, e1, e2, e3);
    case 8:
        return Emit(run, e1, e3, e2);
    case 9:
        return Emit(run, e1, e5, e6) && Emit(run, e1, e6, e2);
    case 10:
        return Emit(run, e1, e3, e6) && Emit(run, e1, e6, e4);
    case 11:
        return Emit(run, e1, e5, e4);
    case 12:
        return Emit(run, e3, e2, e4) && Emit(run, e3, e4, e5);
    case 13:
        return Emit(run, e6, e2, e4);
    case 14:
        return Emit(run, e5, e3, e6);
    default:
        return 1; // 0 and 15: no crossing
    }
}

constexpr int kTetrahedra[6][4] = {{0, 2, 4, 1}, {6, 2, 1, 4}, {6, 2, 3, 1},
                                   {6, 4, 1, 5}, {6, 1, 3, 5}, {6, 3, 7, 5}};

int TriangulateByTetrahedra(Run& run, const Cube& cube) {
    for (const auto& t : kTetrahedra) {
        if (!Tetrahedron(run, cube, t[0], t[1], t[2], t[3])) {
            return 0;
        }
    }
    return 1;
}

// Each polygon of the cube's table entry becomes a fan about its first vertex.
int TriangulateByCubeTable(Run& run, const Cube& cube) {
    int index = 0;
    for (int n = 0; n < 8; ++n) {
        if (cube.corners[n]->value > 0.0) {
            index += 1 << n;
        }
    }
    for (const CubeTablePolygon* polygon = run.cubeTable[index]; polygon != nullptr;
         polygon = polygon->next) {
        int first = -1, previous = -1, count = 0;
        for (const CubeTableEdge* e = polygon->edges; e != nullptr; e = e->next) {
            const CubeEdge& edge = kCubeEdges[e->edge];
            const int vertex =
                EdgeVertex(run, cube.corners[edge.firstCorner], cube.corners[edge.secondCorner]);
            if (vertex < 0) {
                return 0;
            }
            if (++count > 2 && !Emit(run, first, previous, vertex)) {
                return 0;
            }
            if (count == 1) {
                first = vertex;
            }
            previous = vertex;
        }
    }
    return 1;
}

enum class FaceResult { Done, OutOfStorage };

// Pushes the neighbour (i, j, k) of old across face when the surface crosses that face,
// the neighbour lies within the bounds and was not visited yet.
FaceResult TestFace(Run& run, int i, int j, int k, const Cube& old, int face, int c1, int c2,
                    int c3, int c4) {
    const bool positive = old.corners[c1]->value > 0.0;
    if ((old.corners[c2]->value > 0.0) == positive && (old.corners[c3]->value > 0.0) == positive &&
        (old.corners[c4]->value > 0.0) == positive) {
        return FaceResult::Done;
    }
    if (std::abs(i) > run.bounds || std::abs(j) > run.bounds || std::abs(k) > run.bounds) {
        return FaceResult::Done;
    }
    switch (MarkCentre(run, i, j, k)) {
    case Mark::Visited:
        return FaceResult::Done;
    case Mark::OutOfStorage:
        return FaceResult::OutOfStorage;
    case Mark::New:
        break;
    }
    auto* element = run.New<CubeStackElement>();
    if (element == nullptr) {
        return FaceResult::OutOfStorage;
    }
    Cube& cube = element->cube;
    cube.i = i;
    cube.j = j;
    cube.k = k;
    const int flip = 1 << kFaceBit[face];
    for (const int c : {c1, c2, c3, c4}) {
        cube.corners[c ^ flip] = old.corners[c];
    }
    for (int n = 0; n < 8; ++n) {
        if (cube.corners[n] == nullptr &&
            (cube.corners[n] = LookUpCorner(run, i + ((n >> 2) & 1), j + ((n >> 1) & 1),
                                            k + (n & 1))) == nullptr) {
            return FaceResult::OutOfStorage;
        }
    }
    element->next = run.stack;
    run.stack = element;
    return FaceResult::Done;
}

bool TestFaces(Run& run, const Cube& c) {
    const int i = c.i, j = c.j, k = c.k;
    return TestFace(run, i - 1, j, k, c, 0, 0, 1, 2, 3) == FaceResult::Done &&
           TestFace(run, i + 1, j, k, c, 1, 4, 5, 6, 7) == FaceResult::Done &&
           TestFace(run, i, j - 1, k, c, 2, 0, 1, 4, 5) == FaceResult::Done &&
           TestFace(run, i, j + 1, k, c, 3, 2, 3, 6, 7) == FaceResult::Done &&
           TestFace(run, i, j, k - 1, c, 4, 0, 2, 4, 6) == FaceResult::Done &&
           TestFace(run, i, j, k + 1, c, 5, 1, 3, 5, 7) == FaceResult::Done;
}

bool AllocateTables(Run& run) {
    return run.centres.Allocate(run.heap) && run.corners.Allocate(run.heap) &&
           run.edges.Allocate(run.heap);
}

const char* Walk(Run& run, PolygonizerMode mode, Point from) {
    if (!AllocateTables(run) || !BuildCubeTable(run.heap, run.cubeTable)) {
        return kPolygonizerAborted;
    }
    std::srand(1);
    Point in, out;
    double inValue = 0.0, outValue = 0.0;
    const bool foundIn = Search(run, true, from, in, inValue);
    const bool foundOut = Search(run, false, from, out, outValue);
    if (!foundIn || !foundOut) {
        return kPolygonizerNoStart;
    }
    run.start = Bisect(run, in, out, inValue);

    auto* seed = run.New<CubeStackElement>();
    if (seed == nullptr) {
        return kPolygonizerAborted;
    }
    for (int n = 0; n < 8; ++n) {
        seed->cube.corners[n] = LookUpCorner(run, (n >> 2) & 1, (n >> 1) & 1, n & 1);
        if (seed->cube.corners[n] == nullptr) {
            return kPolygonizerAborted;
        }
    }
    run.stack = seed;
    if (MarkCentre(run, 0, 0, 0) == Mark::OutOfStorage) {
        return kPolygonizerAborted;
    }
    while (run.stack != nullptr) {
        const Cube cube = run.stack->cube;
        const int go = mode == PolygonizerMode::Tetrahedral ? TriangulateByTetrahedra(run, cube)
                                                            : TriangulateByCubeTable(run, cube);
        if (!go) {
            return kPolygonizerAborted;
        }
        CubeStackElement* top = run.stack;
        run.stack = top->next;
        run.heap.Free(top, 1, sizeof(CubeStackElement));
        if (!TestFaces(run, cube)) {
            return kPolygonizerAborted;
        }
    }
    return nullptr;
}

} // namespace

const char* PolygonizeField(RunHeap& heap, PolygonizerFunction f, double size, int bounds, double x,
                            double y, double z, PolygonizerConsumer consumer, PolygonizerMode mode,
                            PolygonizerStats* stats) {
    Run run{heap, f, consumer, size, size * 0.01, bounds, {x, y, z}};
    const char* result = Walk(run, mode, {x, y, z});
    if (stats != nullptr) {
        stats->fieldEvaluations = run.evaluations;
        stats->cubesVisited = run.cubes;
        stats->vertices = run.vertices.count;
        stats->outOfStorage = heap.Failed();
    }
    return result;
}
