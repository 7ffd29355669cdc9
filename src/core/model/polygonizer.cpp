#include "core/model/polygonizer.h"

#include "core/model/polygonizer_bricks.h"
#include "core/model/polygonizer_tables.h"
#include "core/model/polygonizer_vertices.h"
#include "core/model/run_heap.h"
#include "core/model/search_random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>

const char* const kPolygonizerNoStart = "can't find starting point";
const char* const kPolygonizerAborted = "aborted";
const char* const kPolygonizerOverBudget = "over budget";
const char* const kPolygonizerCancelled = "cancelled";

namespace {

constexpr int kSearchTries = 10000;
// The largest lattice bound a mended run uses, so that lattice indices and their
// neighbours stay far inside 32 bits.
constexpr long long kMaxBound = 1 << 28;
constexpr long long kProgressEvery = 8192; // triangles

// Spreads the low 21 bits of v to every third bit.
inline std::uint64_t Spread(int v) {
    std::uint64_t x = static_cast<std::uint32_t>(v) & 0x1FFFFF;
    x = (x | x << 32) & 0x1F00000000FFFFull;
    x = (x | x << 16) & 0x1F0000FF0000FFull;
    x = (x | x << 8) & 0x100F00F00F00F00Full;
    x = (x | x << 4) & 0x10C30C30C30C30C3ull;
    x = (x | x << 2) & 0x1249249249249249ull;
    return x;
}

// The hash of a lattice index interleaves the bits of i, j and k, so that lattice
// neighbours fall into nearby buckets of a table of any power-of-two size: the walk goes
// from neighbour to neighbour, and its lookups stay within few cache lines. Lookups
// compare the full indices, so indices that share a bucket are still told apart.
inline std::uint64_t Hash(int i, int j, int k) {
    return Spread(i) << 2 | Spread(j) << 1 | Spread(k);
}

// The bits of Hash that hold k, j and i.
constexpr std::uint64_t kHashK = 0x1249249249249249ull;
constexpr std::uint64_t kHashJ = kHashK << 1;
constexpr std::uint64_t kHashI = kHashK << 2;

// Hash of the index one step further along the axis whose bits are mask (when step is
// nonzero): the carry runs through that axis's bits alone and wraps at 21 bits, as Spread
// does, so the result is bit for bit Hash of the stepped index.
inline std::uint64_t NextAlong(std::uint64_t hash, std::uint64_t mask, int step) {
    const std::uint64_t stepped = (((hash | ~mask) + 1) & mask) | (hash & ~mask);
    return step != 0 ? stepped : hash;
}

// An edge joins first to a neighbour at most one step away along each axis. A cube's
// edges (three per corner) take three neighbouring buckets; the diagonals of tetrahedra
// share them.
inline std::uint64_t EdgeHash(int i1, int j1, int k1, int i2, int j2, int k2) {
    const int step = ((i2 - i1) & 1) << 2 | ((j2 - j1) & 1) << 1 | ((k2 - k1) & 1);
    const int slot = step == 4 ? 0 : step == 2 ? 1 : step == 1 ? 2 : step % 3;
    return Hash(i1, j1, k1) * 3 + static_cast<std::uint64_t>(slot);
}

// One record per lattice corner, which is at the same time the corner table's cache
// entry: every cube that holds the corner points at the same record. It also keeps the
// visited marks of the eight cubes that hold it and the vertices of the lattice edges that
// start at it along +i, +j and +k, so that neither the walk's visited set nor the cube
// table's edges need a table of their own: a cube reaches them through its corner
// pointers, without a hash lookup. A cube's mark is set in all eight of its corners, so
// whether a neighbour was visited is read from a corner the two share.
//
// The walk and the bisection only ask whether a corner's value is above or below 0, so the
// record keeps the sign alone.
struct Corner {
    int i, j, k;
    int edges[3];         // 1 + the vertex on the edge to the next corner along i, j, k; 0: none
    std::int8_t sign;     // of the value: 1 above 0, -1 below, 0 for 0 itself or NaN
    std::uint8_t visited; // bit n: the cube of which this is corner n was put on the stack
    std::uint32_t next;   // 1 + the next corner in its bucket; 0: the last
};

// A cube is named by its lowest corner, corners[0], at lattice index (i, j, k).
struct Cube {
    Corner* corners[8];
    std::uint32_t ids[8]; // the corners' numbers in the corner table
};

// A cube waiting on the stack keeps its corners' numbers only: the stack can hold a good
// part of the cubes of a run.
struct CubeStackElement {
    std::uint32_t corners[8];
    CubeStackElement* next;
};

struct EdgeEntry {
    int i1, j1, k1, i2, j2, k2;
    int vertex;
    EdgeEntry* next;
};

struct EdgeKey {
    static std::uint64_t Of(const EdgeEntry& e) {
        return EdgeHash(e.i1, e.j1, e.k1, e.i2, e.j2, e.k2);
    }
};

// Chained hash buckets sized to the work: the table starts small and doubles whenever it
// holds more entries than heads, so chains stay short at any lattice size and a small run
// touches little memory. Entries are relinked, never copied.
template <typename Entry, typename Key> class BucketHeads {
public:
    bool Allocate(RunHeap& heap) { return Resize(heap, kInitialHeads); }
    // The head of the bucket for hash, or null when the run's storage ran out.
    Entry** Head(std::uint64_t hash) { return &heads[hash & (count - 1)]; }
    // Called after an entry was linked in; false when the run's storage ran out.
    bool Added(RunHeap& heap) { return ++entries <= count || Resize(heap, 2 * count); }

private:
    bool Resize(RunHeap& heap, std::size_t size) {
        auto* grown = static_cast<Entry**>(heap.Allocate(size, sizeof(Entry*)));
        if (grown == nullptr) {
            return false;
        }
        for (std::size_t b = 0; b < count; ++b) {
            for (Entry* e = heads[b]; e != nullptr;) {
                Entry* next = e->next;
                Entry*& head = grown[Key::Of(*e) & (size - 1)];
                e->next = head;
                head = e;
                e = next;
            }
        }
        if (heads != nullptr) {
            heap.Free(heads, count, sizeof(Entry*));
        }
        heads = grown;
        count = size;
        return true;
    }

    static constexpr std::size_t kInitialHeads = 1024;
    Entry** heads = nullptr;
    std::size_t count = 0;
    std::size_t entries = 0;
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

// The corner table: records in batches, named by 32-bit numbers rather than pointers, and
// chained buckets of those numbers that double as the corners grow in number, so that a
// corner takes 32 bytes and its bucket 4 to 8.
class CornerTable {
public:
    // expected: the corners foreseen (0: not known). A walk over a closed surface meets
    // about one corner per triangle; heads for them at once spare the run the rehashing.
    bool Allocate(RunHeap& heap, long long expected) {
        std::size_t heads = kInitialHeads;
        while (static_cast<long long>(heads) < expected && heads < kMostHeads) {
            heads *= 2;
        }
        return Resize(heap, heads);
    }
    const void* Bucket(std::uint64_t hash) const { return &heads[hash & (headCount - 1)]; }
    // Starts fetching the first record of the bucket for hash, once the bucket is in the
    // cache, so that the records of several lookups arrive together.
    void FetchFirst(std::uint64_t hash) const {
        const std::uint32_t link = heads[hash & (headCount - 1)];
        if (link != 0) {
            __builtin_prefetch(At(link - 1));
        }
    }

    // The record of (i, j, k), made (made is then set) when it is not there yet; null when
    // the run's storage ran out.
    // id receives the record's number.
    // hash is Hash(i, j, k).
    Corner* Find(RunHeap& heap, int i, int j, int k, std::uint64_t hash, bool& made,
                 std::uint32_t& id) {
        std::uint32_t* head = &heads[hash & (headCount - 1)];
        for (std::uint32_t link = *head; link != 0;) {
            Corner* c = At(link - 1);
            if (c->i == i && c->j == j && c->k == k) {
                id = link - 1;
                return c;
            }
            link = c->next;
        }
        if (entries == batchCount * kBatch && !AddBatch(heap)) {
            return nullptr;
        }
        id = static_cast<std::uint32_t>(entries);
        Corner* c = At(id);
        c->i = i;
        c->j = j;
        c->k = k;
        c->next = *head;
        *head = static_cast<std::uint32_t>(++entries);
        made = true;
        return entries <= headCount || Resize(heap, 2 * headCount) ? c : nullptr;
    }

    Corner* At(std::uint32_t id) const { return batches[id >> kBatchBits] + (id & (kBatch - 1)); }

private:
    static constexpr int kBatchBits = 9;
    static constexpr std::size_t kBatch = std::size_t{1} << kBatchBits;
    static constexpr std::size_t kInitialHeads = 1024;
    static constexpr std::size_t kMostCorners = 0xFFFFFFF0u;
    static constexpr std::size_t kMostHeads = std::size_t{1} << 28;

    bool AddBatch(RunHeap& heap) {
        if (entries + kBatch > kMostCorners) {
            return false;
        }
        if (batchCount == batchCapacity) {
            const std::size_t capacity = batchCapacity == 0 ? 64 : 2 * batchCapacity;
            auto* grown = static_cast<Corner**>(heap.Allocate(capacity, sizeof(Corner*)));
            if (grown == nullptr) {
                return false;
            }
            for (std::size_t b = 0; b < batchCount; ++b) {
                grown[b] = batches[b];
            }
            if (batches != nullptr) {
                heap.Free(batches, batchCapacity, sizeof(Corner*));
            }
            batches = grown;
            batchCapacity = capacity;
        }
        auto* batch = static_cast<Corner*>(heap.Allocate(kBatch, sizeof(Corner)));
        if (batch == nullptr) {
            return false;
        }
        batches[batchCount++] = batch;
        return true;
    }

    bool Resize(RunHeap& heap, std::size_t size) {
        auto* grown = static_cast<std::uint32_t*>(heap.Allocate(size, sizeof(std::uint32_t)));
        if (grown == nullptr) {
            return false;
        }
        if (heads != nullptr) {
            heap.Free(heads, headCount, sizeof(std::uint32_t));
        }
        heads = grown;
        headCount = size;
        for (std::size_t id = 0; id < entries; ++id) {
            Corner* c = At(static_cast<std::uint32_t>(id));
            std::uint32_t& head = heads[Hash(c->i, c->j, c->k) & (size - 1)];
            c->next = head;
            head = static_cast<std::uint32_t>(id + 1);
        }
        return true;
    }

    std::uint32_t* heads = nullptr;
    std::size_t headCount = 0;
    std::size_t entries = 0;
    Corner** batches = nullptr;
    std::size_t batchCount = 0;
    std::size_t batchCapacity = 0;
};

struct PendingTriangle {
    int a, b, c;
};

constexpr int kPendingTriangles = 256;

struct Run {
    Run(RunHeap& heap, PolygonizerFunction f, PolygonizerBatchFunction batch,
        PolygonizerConsumer consumer, double size, int bounds, Point start)
        : heap(heap), f(f), batch(batch), consumer(consumer), size(size), delta(size * 0.01),
          bounds(bounds), start(start) {}

    RunHeap& heap;
    PolygonizerFunction f;
    PolygonizerBatchFunction batch;
    PolygonizerConsumer consumer;
    double size;
    double delta;
    int bounds;
    Point start;
    CubeStackElement* stack = nullptr;
    PolygonizerVertexStore vertices = {0, 0, nullptr};
    CornerTable corners{};
    BucketHeads<EdgeEntry, EdgeKey> edges{};
    RecordPool<EdgeEntry> edgeRecords{};
    CubeTablePolygon* cubeTable[256] = {};
    SearchRandom random;
    long long evaluations = 0;
    long long cubes = 0;
    const PolygonizerMends* mends = nullptr;
    long long triangles = 0;
    bool overBudget = false;
    bool cancelled = false;
    int parts = 0;
    // Triangles waiting for their vertices, in the order the walk made them.
    PendingVertex ownPendingVertices[kLanes];
    PendingTriangle ownPendingTriangles[kPendingTriangles];
    PendingVertex* pendingVertices = ownPendingVertices;
    int pendingVertexCapacity = kLanes;
    int pendingVertexCount = 0;
    PendingTriangle* pendingTriangles = ownPendingTriangles;
    int pendingTriangleCapacity = kPendingTriangles;
    int pendingTriangleCount = 0;
    long long made = 0; // triangles delivered and waiting
    bool stopped = false;
    bool countOnly = false; // the mends ask for the triangle count alone

    double Eval(double x, double y, double z) {
        ++evaluations;
        return f(x, y, z);
    }
    void EvalBatch(const double* x, const double* y, const double* z, double* values, int count) {
        evaluations += count;
        Sampler().Values(x, y, z, values, count);
    }
    // The field, safe from several threads at once: the caller counts the values.
    FieldSampler Sampler() const { return {f, batch}; }
    template <typename T> T* New() { return static_cast<T*>(heap.Allocate(1, sizeof(T))); }
};

double Random01(SearchRandom& random) {
    return static_cast<double>(random.Next() & 0x7FFF) / 32767.0;
}

// Looks for a point whose (f > 0) equals positive, in a box about (x, y, z) that starts
// at the cube size and widens slowly. The tries are drawn and evaluated a batch at a time;
// the tries after the one that succeeds are neither counted nor taken from the generator,
// so the search is the one made try by try.
bool Search(Run& run, bool positive, Point from, Point& found, double& value) {
    constexpr int kTriesAtOnce = 16;
    double range = run.size;
    for (int first = 0; first < kSearchTries; first += kTriesAtOnce) {
        const int count = std::min(kTriesAtOnce, kSearchTries - first);
        SearchRandom ahead = run.random;
        double x[kTriesAtOnce], y[kTriesAtOnce], z[kTriesAtOnce], values[kTriesAtOnce];
        double next = range;
        for (int n = 0; n < count; ++n) {
            const double rx = Random01(ahead);
            const double ry = Random01(ahead);
            const double rz = Random01(ahead);
            x[n] = from.x + next * (rx - 0.5);
            y[n] = from.y + next * (ry - 0.5);
            z[n] = from.z + next * (rz - 0.5);
            next *= 1.0005;
        }
        run.EvalBatch(x, y, z, values, count);
        int hit = 0;
        while (hit < count && (values[hit] > 0.0) != positive) {
            ++hit;
        }
        const int used = hit < count ? hit + 1 : count; // the tries the search made
        found = {x[used - 1], y[used - 1], z[used - 1]};
        value = values[used - 1];
        if (hit == count) {
            run.random = ahead;
            range = next;
            continue;
        }
        run.evaluations -= count - used;
        for (int n = 0; n < 3 * used; ++n) {
            run.random.Next();
        }
        return true;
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

// Computed where needed rather than stored, so that a corner record stays small; the
// same expression always gives the same bits.
Point CornerPosition(const Run& run, const Corner& c) {
    return {run.start.x + (static_cast<double>(c.i) - 0.5) * run.size,
            run.start.y + (static_cast<double>(c.j) - 0.5) * run.size,
            run.start.z + (static_cast<double>(c.k) - 0.5) * run.size};
}

std::int8_t SignOf(double value) {
    return static_cast<std::int8_t>(value > 0.0 ? 1 : value < 0.0 ? -1 : 0);
}

// The corner record of lattice corner (i, j, k), made when the corner is first met in a run
// (made is then set, and the caller owes the record its sign); null when the run's storage
// ran out.
Corner* FindCorner(Run& run, int i, int j, int k, std::uint64_t hash, bool& made,
                   std::uint32_t& id) {
    return run.corners.Find(run.heap, i, j, k, hash, made, id);
}

// The corner record with its sign: the field value is computed the first time the corner
// is met in a run and taken from the corner table afterwards.
Corner* LookUpCorner(Run& run, int i, int j, int k, std::uint32_t& id) {
    bool made = false;
    Corner* corner = FindCorner(run, i, j, k, Hash(i, j, k), made, id);
    if (corner != nullptr && made) {
        const Point p = CornerPosition(run, *corner);
        corner->sign = SignOf(run.Eval(p.x, p.y, p.z));
    }
    return corner;
}

// Signs for corners just made, their values in one batch.
void SignCorners(Run& run, Corner* const* corners, int count) {
    double x[8], y[8], z[8], values[8];
    for (int n = 0; n < count; ++n) {
        const Point p = CornerPosition(run, *corners[n]);
        x[n] = p.x;
        y[n] = p.y;
        z[n] = p.z;
    }
    run.EvalBatch(x, y, z, values, count);
    for (int n = 0; n < count; ++n) {
        corners[n]->sign = SignOf(values[n]);
    }
}

// Marks the cube with these corners as visited, in each of them.
void MarkCube(Run& run, Corner* const* corners) {
    for (int n = 0; n < 8; ++n) {
        corners[n]->visited |= static_cast<std::uint8_t>(1 << n);
    }
    ++run.cubes;
}

bool AppendVertex(Run& run, const PolygonizerVertex& vertex) {
    PolygonizerVertexStore& store = run.vertices;
    if (store.count == store.capacity) {
        int capacity = store.count == 0 ? 10 : 2 * store.count;
        if (store.count == 0 && run.mends != nullptr && run.mends->expectedTriangles > 0) {
            // A closed surface has about half as many vertices as triangles.
            const long long foreseen = run.mends->expectedTriangles / 2 * 51 / 50 + 64;
            capacity = static_cast<int>(std::min<long long>(foreseen, 1 << 30));
        }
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

// The vertices of count pending ones from first to last, a group of lanes at a time, into
// out. The vertices do not depend on one another, so it makes no difference which thread
// finishes which.
void FinishRange(const Run& run, const PendingVertex* pending, int first, int last,
                 PolygonizerVertex* out) {
    for (int n = first; n < last; n += kLanes) {
        FinishLanes(run.Sampler(), run.delta, pending + n, std::min(kLanes, last - n), out + n);
    }
}

// Finishes every pending vertex.
void FinishVertices(Run& run) {
    const int count = run.pendingVertexCount;
    if (count == 0) {
        return;
    }
    FinishRange(run, run.pendingVertices, 0, count,
                run.vertices.vertices + run.pendingVertices[0].id);
    run.evaluations += kValuesPerVertex * count;
    run.pendingVertexCount = 0;
}

// A vertex id for the edge c1-c2, its position and normal pending; -1 when the run's
// storage ran out.
int NewVertex(Run& run, const Corner* c1, const Corner* c2) {
    if (run.pendingVertexCount == run.pendingVertexCapacity) {
        FinishVertices(run);
    }
    if (!AppendVertex(run, PolygonizerVertex{})) {
        return -1;
    }
    const int id = run.vertices.count - 1;
    run.pendingVertices[run.pendingVertexCount++] = {
        CornerPosition(run, *c1), CornerPosition(run, *c2), static_cast<double>(c1->sign), id};
    return id;
}

// The vertex on the lattice edge c1-c2 (corners of different sign), made once per edge.
// -1 when the run's storage ran out.
int EdgeVertex(Run& run, Corner* c1, Corner* c2) {
    if (run.countOnly) {
        return 0;
    }
    Corner* first = LexicographicallyLess(c2, c1) ? c2 : c1;
    const Corner* second = first == c1 ? c2 : c1;
    const int di = second->i - first->i, dj = second->j - first->j, dk = second->k - first->k;
    const int axis = dj == 0 && dk == 0 ? 0 : di == 0 && dk == 0 ? 1 : di == 0 && dj == 0 ? 2 : -1;
    if (axis >= 0) {
        int& slot = first->edges[axis];
        if (slot == 0) {
            const int id = NewVertex(run, c1, c2);
            if (id < 0) {
                return -1;
            }
            slot = id + 1;
        }
        return slot - 1;
    }
    // A diagonal of the tetrahedra.
    EdgeEntry*& bucket =
        *run.edges.Head(EdgeHash(first->i, first->j, first->k, second->i, second->j, second->k));
    for (const EdgeEntry* e = bucket; e != nullptr; e = e->next) {
        if (e->i1 == first->i && e->j1 == first->j && e->k1 == first->k && e->i2 == second->i &&
            e->j2 == second->j && e->k2 == second->k) {
            return e->vertex;
        }
    }
    const int id = NewVertex(run, c1, c2);
    if (id < 0) {
        return -1;
    }
    auto* entry = run.edgeRecords.New(run.heap);
    if (entry == nullptr) {
        return -1;
    }
    *entry = {first->i, first->j, first->k, second->i, second->j, second->k, id, bucket};
    bucket = entry;
    return run.edges.Added(run.heap) ? id : -1;
}

long long ProgressEvery(const PolygonizerMends& mends) {
    return mends.progressEvery > 0 ? mends.progressEvery : kProgressEvery;
}

bool DeliverOne(Run& run, const PendingTriangle& t) {
    const PolygonizerMends* mends = run.mends;
    if (mends != nullptr && mends->triangleBudget > 0 && run.triangles >= mends->triangleBudget) {
        run.overBudget = true;
        return false;
    }
    if (run.consumer(t.a, t.b, t.c, run.vertices) == 0) {
        return false;
    }
    ++run.triangles;
    if (mends != nullptr && mends->progress != nullptr &&
        run.triangles % ProgressEvery(*mends) == 0 &&
        !mends->progress(mends->progressContext, run.triangles)) {
        run.cancelled = true;
        return false;
    }
    return true;
}

// Finishes the pending vertices and hands every waiting triangle to the consumer; false
// when the run stopped, now or before.
bool Deliver(Run& run) {
    if (run.stopped) {
        return false;
    }
    FinishVertices(run);
    for (int n = 0; n < run.pendingTriangleCount; ++n) {
        if (!DeliverOne(run, run.pendingTriangles[n])) {
            run.stopped = true;
            break;
        }
    }
    run.pendingTriangleCount = 0;
    return !run.stopped;
}

// A triangle of a run that only counts: it stops at the budget as a delivering run does.
bool CountOne(Run& run) {
    const PolygonizerMends* mends = run.mends;
    if (mends->triangleBudget > 0 && run.triangles >= mends->triangleBudget) {
        run.overBudget = true;
        run.stopped = true;
        return false;
    }
    ++run.triangles;
    // It has delivered none, so it reports none: the progress only tells that work goes on.
    if (mends->progress != nullptr && run.triangles % ProgressEvery(*mends) == 0 &&
        !mends->progress(mends->progressContext, 0)) {
        run.cancelled = true;
        run.stopped = true;
        return false;
    }
    return true;
}

// Queues a triangle. At a triangle where the budget may stop the run, and at a progress
// check, everything is delivered first, so the walk stops exactly where it did triangle by
// triangle.
bool Emit(Run& run, int a, int b, int c) {
    if (run.countOnly) {
        return CountOne(run);
    }
    if (run.pendingTriangleCount == run.pendingTriangleCapacity && !Deliver(run)) {
        return false;
    }
    run.pendingTriangles[run.pendingTriangleCount++] = {a, b, c};
    ++run.made;
    const PolygonizerMends* mends = run.mends;
    if (mends != nullptr && mends->triangleBudget > 0 && run.made >= mends->triangleBudget) {
        return Deliver(run);
    }
    if (mends != nullptr && mends->progress != nullptr && run.made % ProgressEvery(*mends) == 0) {
        return Deliver(run);
    }
    return true;
}

// Returns 0 when the consumer asked to stop or the storage ran out.
int Tetrahedron(Run& run, const Cube& cube, int a, int b, int c, int d) {
    Corner* ca = cube.corners[a];
    Corner* cb = cube.corners[b];
    Corner* cc = cube.corners[c];
    Corner* cd = cube.corners[d];
    const bool pa = ca->sign > 0;
    const bool pb = cb->sign > 0;
    const bool pc = cc->sign > 0;
    const bool pd = cd->sign > 0;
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

int TriangulateByTetrahedra(Run& run, const Cube& cube) {
    for (const auto& t : kTetrahedra) {
        if (!Tetrahedron(run, cube, t[0], t[1], t[2], t[3])) {
            return 0;
        }
    }
    return 1;
}

// Each polygon of the cube's table entry becomes a fan about its first vertex.
// index: PositiveCorners(cube), the cube's entry in the table.
int TriangulateByCubeTable(Run& run, const Cube& cube, int index) {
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

// A cube's face as seen from its corners: the corners on it are those whose number has the
// face's axis bit as the face has it (clear on the low faces 0, 2, 4, set on the high).
struct FaceCorners {
    int bit;  // the corner-number bit of the face's axis
    int side; // bit on the high faces, 0 on the low
    int corners[4];
    int mask; // the corners as bits
};

constexpr FaceCorners CornersOf(int face) {
    const int bit = 4 >> (face / 2); // faces 0 and 1 lie across x, bit 4 of the number
    FaceCorners f{bit, face % 2 == 1 ? bit : 0, {}, 0};
    int count = 0;
    for (int n = 0; n < 8; ++n) {
        if ((n & bit) == f.side) {
            f.corners[count++] = n;
            f.mask |= 1 << n;
        }
    }
    return f;
}

// For each pattern of positive corners (bit n: corner n), the faces the surface crosses:
// those whose corners are neither all positive nor all not.
struct CrossedFaceTable {
    constexpr CrossedFaceTable() {
        for (int signs = 0; signs < 256; ++signs) {
            for (int face = 0; face < 6; ++face) {
                const int on = signs & CornersOf(face).mask;
                faces[signs] |= on != 0 && on != CornersOf(face).mask ? 1 << face : 0;
            }
        }
    }
    int faces[256] = {};
};
constexpr CrossedFaceTable kCrossedFaces;

// Pushes the neighbour (i, j, k) of old across face, which the surface crosses, when the
// neighbour lies within the bounds and was not visited yet. The face is a template
// argument so that the choice of corners is fixed code rather than branches taken one way
// for one face and the other way for the next.
template <int face> FaceResult TestFace(Run& run, int i, int j, int k, const Cube& old) {
    constexpr FaceCorners f = CornersOf(face);
    if (std::abs(i) > run.bounds || std::abs(j) > run.bounds || std::abs(k) > run.bounds) {
        return FaceResult::Done;
    }
    // Old's corners on the face are the neighbour's across it (corner c is the neighbour's
    // c ^ bit), and carry the neighbour's mark.
    if ((old.corners[f.side]->visited & (1 << (f.side ^ f.bit))) != 0) {
        return FaceResult::Done;
    }
    auto* element = run.New<CubeStackElement>();
    if (element == nullptr) {
        return FaceResult::OutOfStorage;
    }
    Cube cube;
    for (const int c : f.corners) {
        cube.corners[c ^ f.bit] = old.corners[c];
        cube.ids[c ^ f.bit] = old.ids[c];
    }
    // The neighbour's own corners are those of its face on the far side, the same corner
    // numbers as old's on this face. Their buckets, then their first records, are fetched
    // together rather than one cache miss after the other.
    std::uint64_t hashes[4];
    const std::uint64_t lowHash = Hash(i, j, k);
    for (int m = 0; m < 4; ++m) {
        const int n = f.corners[m];
        hashes[m] =
            NextAlong(NextAlong(NextAlong(lowHash, kHashI, n & 4), kHashJ, n & 2), kHashK, n & 1);
        __builtin_prefetch(run.corners.Bucket(hashes[m]));
    }
    for (const std::uint64_t hash : hashes) {
        run.corners.FetchFirst(hash);
    }
    Corner* made[4];
    int madeCount = 0;
    for (int m = 0; m < 4; ++m) {
        const int n = f.corners[m];
        bool isNew = false;
        cube.corners[n] = FindCorner(run, i + ((n >> 2) & 1), j + ((n >> 1) & 1), k + (n & 1),
                                     hashes[m], isNew, cube.ids[n]);
        if (cube.corners[n] == nullptr) {
            return FaceResult::OutOfStorage;
        }
        made[madeCount] = cube.corners[n];
        madeCount += isNew ? 1 : 0;
    }
    SignCorners(run, made, madeCount);
    MarkCube(run, cube.corners);
    for (int n = 0; n < 8; ++n) {
        element->corners[n] = cube.ids[n];
    }
    element->next = run.stack;
    run.stack = element;
    return FaceResult::Done;
}

// Bit n of the result: corner n of the cube is positive.
int PositiveCorners(const Cube& cube) {
    int signs = 0;
    for (int n = 0; n < 8; ++n) {
        signs |= (cube.corners[n]->sign > 0 ? 1 : 0) << n;
    }
    return signs;
}

// signs: PositiveCorners(c).
bool TestFaces(Run& run, const Cube& c, int signs) {
    const int crossed = kCrossedFaces.faces[signs];
    const int i = c.corners[0]->i, j = c.corners[0]->j, k = c.corners[0]->k;
    auto across = [crossed](int face) { return (crossed & (1 << face)) != 0; };
    return (!across(0) || TestFace<0>(run, i - 1, j, k, c) == FaceResult::Done) &&
           (!across(1) || TestFace<1>(run, i + 1, j, k, c) == FaceResult::Done) &&
           (!across(2) || TestFace<2>(run, i, j - 1, k, c) == FaceResult::Done) &&
           (!across(3) || TestFace<3>(run, i, j + 1, k, c) == FaceResult::Done) &&
           (!across(4) || TestFace<4>(run, i, j, k - 1, c) == FaceResult::Done) &&
           (!across(5) || TestFace<5>(run, i, j, k + 1, c) == FaceResult::Done);
}

bool AllocateTables(Run& run) {
    const long long expected = run.mends != nullptr ? run.mends->expectedTriangles : 0;
    return run.corners.Allocate(run.heap, expected) && run.edges.Allocate(run.heap);
}

// Processes the cube stack until it is empty; false when the run stopped.
bool WalkStack(Run& run, PolygonizerMode mode) {
    while (run.stack != nullptr) {
        Cube cube;
        for (int n = 0; n < 8; ++n) {
            cube.ids[n] = run.stack->corners[n];
            cube.corners[n] = run.corners.At(cube.ids[n]);
        }
        const int signs = PositiveCorners(cube);
        const int go = mode == PolygonizerMode::Tetrahedral
                           ? TriangulateByTetrahedra(run, cube)
                           : TriangulateByCubeTable(run, cube, signs);
        if (!go) {
            Deliver(run); // what came before a failure stays delivered
            return false;
        }
        CubeStackElement* top = run.stack;
        run.stack = top->next;
        run.heap.Free(top, 1, sizeof(CubeStackElement));
        if (!TestFaces(run, cube, signs)) {
            Deliver(run);
            return false;
        }
    }
    return Deliver(run);
}

const char* StopResult(const Run& run) {
    if (run.overBudget) {
        return kPolygonizerOverBudget;
    }
    return run.cancelled ? kPolygonizerCancelled : kPolygonizerAborted;
}

// Puts cube (i, j, k), with all its corners looked up, on the stack and marks it visited.
bool PushCube(Run& run, int i, int j, int k) {
    auto* element = run.New<CubeStackElement>();
    if (element == nullptr) {
        return false;
    }
    Corner* corners[8];
    for (int n = 0; n < 8; ++n) {
        corners[n] = LookUpCorner(run, i + ((n >> 2) & 1), j + ((n >> 1) & 1), k + (n & 1),
                                  element->corners[n]);
        if (corners[n] == nullptr) {
            return false;
        }
    }
    MarkCube(run, corners);
    element->next = run.stack;
    run.stack = element;
    return true;
}

// How many steps of one cell a march from seed along +x may take: to the far side of the
// cover box, or of the lattice bound asked for.
long long MarchSteps(const Run& run, const double seed[3]) {
    const PolygonizerMends& mends = *run.mends;
    const double cell = std::fabs(run.size);
    double reach = 2.0 * (static_cast<double>(run.bounds) + 1.0) * cell;
    if (mends.haveCover) {
        reach = std::fabs(mends.coverHigh[0] - seed[0]) + std::fabs(seed[0] - mends.coverLow[0]);
    }
    const double steps = reach / cell + 2.0;
    return steps < static_cast<double>(kMaxBound) ? static_cast<long long>(steps) : kMaxBound;
}

// The search from the start point failed: march from each seed inside the surface along
// +x, one cell at a time, to the first point outside, and bisect that step.
bool FallbackStart(Run& run, Point& start) {
    const PolygonizerMends& mends = *run.mends;
    const double cell = std::fabs(run.size);
    for (int n = 0; n < mends.seedCount; ++n) {
        const double* seed = mends.seeds[n].data();
        Point inside = {seed[0], seed[1], seed[2]};
        double insideValue = run.Eval(inside.x, inside.y, inside.z);
        if (insideValue > 0.0) {
            continue;
        }
        const long long steps = MarchSteps(run, seed);
        for (long long step = 1; step <= steps; ++step) {
            const Point next = {seed[0] + static_cast<double>(step) * cell, seed[1], seed[2]};
            const double value = run.Eval(next.x, next.y, next.z);
            if (value > 0.0) {
                start = Bisect(run, next, inside, value);
                return true;
            }
            inside = next;
            insideValue = value;
        }
    }
    return false;
}

// The bound asked for, grown until the lattice about the start point holds the cover box.
int CoveringBound(const Run& run) {
    const PolygonizerMends& mends = *run.mends;
    if (!mends.haveCover) {
        return run.bounds;
    }
    const double start[3] = {run.start.x, run.start.y, run.start.z};
    double cells = 0.0;
    for (int a = 0; a < 3; ++a) {
        const double reach = std::max(mends.coverHigh[a] - start[a], start[a] - mends.coverLow[a]);
        cells = std::max(cells, reach / std::fabs(run.size));
    }
    const long long needed = std::isfinite(cells) && cells < static_cast<double>(kMaxBound)
                                 ? static_cast<long long>(std::ceil(cells)) + 1
                                 : kMaxBound;
    return static_cast<int>(std::max<long long>(run.bounds, needed));
}

// A mended run walks on every core: the same triangles as the walk cube by cube.
const char* WalkOnEveryCore(Run& run, PolygonizerMode mode) {
    BrickWalkInput in;
    in.field = run.Sampler();
    in.size = run.size;
    in.start = run.start;
    in.bounds = run.bounds;
    in.mode = mode;
    in.mends = run.mends;
    in.consumer = run.consumer;
    in.cubeTable = run.cubeTable;
    const BrickWalkOutcome outcome = WalkBricks(run.heap, in);
    run.evaluations += outcome.evaluations;
    run.triangles = outcome.triangles;
    run.cubes = outcome.cubes;
    run.parts = outcome.parts;
    run.vertices.count = outcome.vertices;
    return outcome.result;
}

const char* Walk(Run& run, PolygonizerMode mode, Point from) {
    const bool mended = run.mends != nullptr && std::isfinite(run.size) && run.size != 0.0;
    if ((!mended && !AllocateTables(run)) || !BuildCubeTable(run.heap, run.cubeTable)) {
        return kPolygonizerAborted;
    }
    run.random = SearchRandom();
    Point in, out;
    double inValue = 0.0, outValue = 0.0;
    const bool foundIn = Search(run, true, from, in, inValue);
    const bool foundOut = Search(run, false, from, out, outValue);
    if (foundIn && foundOut) {
        run.start = Bisect(run, in, out, inValue);
    } else if (!mended || !FallbackStart(run, run.start)) {
        return kPolygonizerNoStart;
    }
    if (mended) {
        run.bounds = CoveringBound(run);
        return WalkOnEveryCore(run, mode);
    }

    if (!PushCube(run, 0, 0, 0)) {
        return kPolygonizerAborted;
    }
    if (!WalkStack(run, mode)) {
        return StopResult(run);
    }
    run.parts = run.triangles > 0 ? 1 : 0;
    return nullptr;
}

} // namespace

const char* PolygonizeField(RunHeap& heap, PolygonizerFunction f, double size, int bounds, double x,
                            double y, double z, PolygonizerConsumer consumer, PolygonizerMode mode,
                            PolygonizerStats* stats, const PolygonizerMends* mends,
                            PolygonizerBatchFunction batch) {
    Run run(heap, f, batch, consumer, size, bounds, {x, y, z});
    run.mends = mends;
    run.countOnly = mends != nullptr && mends->countOnly;
    const char* result = Walk(run, mode, {x, y, z});
    if (stats != nullptr) {
        stats->triangles = run.triangles;
        stats->parts = run.parts;
        stats->bounds = run.bounds;
        stats->fieldEvaluations = run.evaluations;
        stats->cubesVisited = run.cubes;
        stats->vertices = run.vertices.count;
        stats->outOfStorage = heap.Failed();
    }
    return result;
}
