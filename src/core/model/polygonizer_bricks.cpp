#include "core/model/polygonizer_bricks.h"

#include "core/model/polygonizer_threads.h"
#include "core/model/run_heap.h"
#include "core/model/work_crew.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kBrickBits = 4;
constexpr int kBrick = 1 << kBrickBits; // cubes along each side of a brick
constexpr int kGrid = kBrick + 1;       // corners along each side
constexpr int kBrickCubes = kBrick * kBrick * kBrick;
constexpr int kGridCorners = kGrid * kGrid * kGrid;
// The lattice edges from a corner to a later one (in lattice order) of a cube holding both:
// the three axes, six face diagonals and four cube diagonals.
constexpr int kDirections = 13;
constexpr int kVerticesPerJob = 16 * kLanes;
constexpr long long kMostVertexBatches = 16;
constexpr long long kTrianglesPerFill = 16384;
constexpr int kSeedsAtOnce = 64;
constexpr long long kProgressEvery = 8192; // triangles, as the walk cube by cube has it
// The values between two progress checks: about those of kProgressEvery triangles.
constexpr long long kValuesPerTriangle = 8;

constexpr int CubeIndex(int i, int j, int k) {
    return (i * kBrick + j) * kBrick + k;
}
constexpr int CornerIndex(int i, int j, int k) {
    return (i * kGrid + j) * kGrid + k;
}
// Corner n = 4a + 2b + c of a cube, as a step in its brick's corner grid.
constexpr int kCornerStep[8] = {CornerIndex(0, 0, 0), CornerIndex(0, 0, 1), CornerIndex(0, 1, 0),
                                CornerIndex(0, 1, 1), CornerIndex(1, 0, 0), CornerIndex(1, 0, 1),
                                CornerIndex(1, 1, 0), CornerIndex(1, 1, 1)};

// The step in the corner grid from an edge's first corner to its second, for each direction
// code, and the code for each step (-1: no edge of a cube).
constexpr int kDirectionStep[kDirections] = {
    CornerIndex(0, 0, 1),  CornerIndex(0, 1, 0), CornerIndex(1, 0, 0),  CornerIndex(0, 1, 1),
    CornerIndex(0, 1, -1), CornerIndex(1, 0, 1), CornerIndex(1, 0, -1), CornerIndex(1, 1, 0),
    CornerIndex(1, -1, 0), CornerIndex(1, 1, 1), CornerIndex(1, 1, -1), CornerIndex(1, -1, 1),
    CornerIndex(1, -1, -1)};
constexpr int kDirectionOffset[kDirections][3] = {
    {0, 0, 1}, {0, 1, 0},  {1, 0, 0}, {0, 1, 1},  {0, 1, -1}, {1, 0, 1},  {1, 0, -1},
    {1, 1, 0}, {1, -1, 0}, {1, 1, 1}, {1, 1, -1}, {1, -1, 1}, {1, -1, -1}};
struct DirectionCodes {
    constexpr DirectionCodes() {
        for (int& c : codes) {
            c = -1;
        }
        for (int d = 0; d < kDirections; ++d) {
            codes[kDirectionStep[d]] = d;
        }
    }
    int codes[CornerIndex(1, 1, 1) + 1] = {};
};
constexpr DirectionCodes kDirectionCodes;

// Faces 0 -x, 1 +x, 2 -y, 3 +y, 4 -z, 5 +z: for each pattern of positive corners (bit n:
// corner n), the faces whose corners are neither all positive nor all not.
struct CrossedFaces {
    constexpr CrossedFaces() {
        for (int signs = 0; signs < 256; ++signs) {
            for (int face = 0; face < 6; ++face) {
                const int bit = 4 >> (face / 2);
                const int side = face % 2 == 1 ? bit : 0;
                int mask = 0;
                for (int n = 0; n < 8; ++n) {
                    mask |= (n & bit) == side ? 1 << n : 0;
                }
                const int on = signs & mask;
                faces[signs] |= on != 0 && on != mask ? 1 << face : 0;
            }
        }
    }
    int faces[256] = {};
};
constexpr CrossedFaces kCrossedFaces;

// For each pattern of positive corners of a tetrahedron (8a + 4b + 2c + d) its triangles as
// edges: 1 a-b, 2 a-c, 3 a-d, 4 b-c, 5 b-d, 6 c-d, as the walk cube by cube makes them.
constexpr int kTetraTriangles[16][2][3] = {
    {},
    {{5, 6, 3}},
    {{2, 6, 4}},
    {{3, 5, 4}, {3, 4, 2}},
    {{1, 4, 5}},
    {{3, 1, 4}, {3, 4, 6}},
    {{1, 2, 6}, {1, 6, 5}},
    {{1, 2, 3}},
    {{1, 3, 2}},
    {{1, 5, 6}, {1, 6, 2}},
    {{1, 3, 6}, {1, 6, 4}},
    {{1, 5, 4}},
    {{3, 2, 4}, {3, 4, 5}},
    {{6, 2, 4}},
    {{5, 3, 6}},
    {},
};
constexpr int kTetraTriangleCount[16] = {0, 1, 1, 2, 1, 2, 2, 1, 1, 2, 2, 1, 2, 1, 1, 0};
constexpr int kTetraEdgeEnds[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};

int TetraPattern(int cubeSigns, const int* t) {
    auto positive = [cubeSigns](int corner) { return (cubeSigns >> corner) & 1; };
    return 8 * positive(t[0]) + 4 * positive(t[1]) + 2 * positive(t[2]) + positive(t[3]);
}

struct BrickKey {
    int i, j, k;
    bool operator==(const BrickKey&) const = default;
};
struct BrickKeyHash {
    std::size_t operator()(const BrickKey& b) const {
        const auto u = [](int v) {
            return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v));
        };
        return static_cast<std::size_t>((u(b.i) * 0x9E3779B97F4A7C15ull) ^
                                        (u(b.j) * 0xC2B2AE3D27D4EB4Full) ^ (u(b.k) * 0x165667B1u));
    }
};

// An edge vertex as the brick that owns it hands it to the finishing: the lattice corner
// the edge starts from, its direction and which end lies inside.
struct EdgeRecord {
    int i, j, k;
    std::int16_t direction;
    std::int16_t firstInside;
};

// Made in the run heap's zeroed storage: its marks and signs start as the zeros there and are
// not cleared a second time.
struct Brick {
    BrickKey key;
    std::vector<std::uint16_t> inbox;     // cubes marked since its last turn, to walk on from
    std::vector<std::uint16_t> outbox[6]; // by face: the cubes in the brick across it
    Brick* across[6] = {};                // linked both ways once either side needs it
    bool queued = false;
    bool gathering = false; // a brick across is handing it cubes this round
    // What its last turn added.
    long long turnTriangles = 0;
    long long turnCubes = 0;
    long long turnValues = 0;
    long long triangles = 0; // of all its visited cubes
    // Its triangles and vertices once the walk is over.
    long long firstTriangle = 0;
    int firstVertex = 0;
    // Per local vertex: (corner x kDirections + direction) << 3 | the owner's offset, bit 2
    // the brick below along i, bit 1 along j, bit 0 along k (0: this brick).
    std::vector<std::uint32_t> vertices;
    // The vertices it owns that other bricks use: key << 16 | rank among those it owns,
    // sorted.
    std::vector<std::uint32_t> shared;
    Brick* below[8] = {}; // by owner offset
    std::uint64_t visited[kBrickCubes / 64];
    // Two bits a corner: sign + 2 once the value is known, 0 before. Packed, a brick takes a
    // third of the pages a byte a corner would: fresh pages cost a walk more than the bits.
    std::uint8_t signs[(kGridCorners + 3) / 4];

    int Sign(int corner) const { return signs[corner >> 2] >> (2 * (corner & 3)) & 3; }
    bool Inside(int corner) const { return Sign(corner) == 3; }
    void SetSign(int corner, int stored) {
        signs[corner >> 2] =
            static_cast<std::uint8_t>(signs[corner >> 2] | stored << (2 * (corner & 3)));
    }

    bool Visited(int cube) const { return (visited[cube >> 6] >> (cube & 63) & 1) != 0; }
    void Visit(int cube) { visited[cube >> 6] |= std::uint64_t{1} << (cube & 63); }
};

// Which brick owns the edge from grid corner first of brick key in direction: the brick of
// the lowest cube within the bounds that holds the edge, as an offset (bit 2 one brick lower
// along i, bit 1 along j, bit 0 along k; 0 the brick itself). Every such cube holds a face
// the surface crosses through the edge, so each was visited with the others.
int OwnerOffset(const BrickKey& key, int first, int direction, int bounds) {
    const int* d = kDirectionOffset[direction];
    // 1 when the lowest such cube lies in the brick below along the axis.
    auto below = [bounds](int origin, int local, int step) {
        const int p = origin + local;
        const int low = step > 0 ? p : step < 0 || std::abs(p - 1) <= bounds ? p - 1 : p;
        return low < origin ? 1 : 0;
    };
    return below(key.i * kBrick, first / (kGrid * kGrid), d[0]) << 2 |
           below(key.j * kBrick, first / kGrid % kGrid, d[1]) << 1 |
           below(key.k * kBrick, first % kGrid, d[2]);
}

bool LatticeLess(const Brick* a, const Brick* b) {
    if (a->key.i != b->key.i) {
        return a->key.i < b->key.i;
    }
    if (a->key.j != b->key.j) {
        return a->key.j < b->key.j;
    }
    return a->key.k < b->key.k;
}

// The threads of the walks, kept from run to run: a drag retessellates many times a second.
class SharedCrew {
public:
    WorkCrew* Get(int threads) {
        if (threads <= 1) {
            return nullptr;
        }
        if (crew == nullptr || crew->Threads() != threads) {
            crew.reset();
            crew.reset(new (std::nothrow) WorkCrew(threads));
        }
        return crew.get();
    }
    std::mutex& Lock() { return mutex; }

private:
    std::mutex mutex;
    std::unique_ptr<WorkCrew> crew;
};

SharedCrew& Crew() {
    static SharedCrew shared;
    return shared;
}

int StoredSign(double value) {
    return value > 0.0 ? 3 : value < 0.0 ? 1 : 2;
}

// The row of lattice corners along +i from the corner nearest to a seed, and where a march
// along it from the seed first crosses to the other side of the surface (outside it; inside,
// for a seed in a hollow). The march takes the same values whatever was visited, so the
// marches of many seeds are made side by side and only what they found is looked at in order.
struct SeedMarch {
    bool onItsSide = false; // the seed's corner lies within the lattice, on the seed's side
    long long index[3] = {0, 0, 0};
    long long crossing = 0; // the first corner index on the other side; past the bound: none
    long long values = 0;
};

enum class PartSearch { Reached, Pushed, Nothing, OutOfStorage };

class BrickWalk {
public:
    BrickWalk(RunHeap& heap, const BrickWalkInput& in) : heap(heap), in(in), mends(*in.mends) {
        progressValues =
            kValuesPerTriangle * (mends.progressEvery > 0 ? mends.progressEvery : kProgressEvery);
        for (int signs = 0; signs < 256; ++signs) {
            int count = 0;
            if (in.mode == PolygonizerMode::Tetrahedral) {
                for (const auto& t : kTetrahedra) {
                    count += kTetraTriangleCount[TetraPattern(signs, t)];
                }
            } else {
                for (const CubeTablePolygon* p = in.cubeTable[signs]; p != nullptr; p = p->next) {
                    int edges = 0;
                    for (const CubeTableEdge* e = p->edges; e != nullptr; e = e->next) {
                        ++edges;
                    }
                    count += std::max(0, edges - 2);
                }
            }
            triangleCount[signs] = count;
        }
    }
    ~BrickWalk() {
        for (Brick* b : all) {
            b->~Brick();
        }
    }

    BrickWalkOutcome Run();

private:
    // Corner (i, j, k) of the lattice, as the walk cube by cube places it.
    Point CornerAt(long long i, long long j, long long k) const {
        return {in.start.x + (static_cast<double>(i) - 0.5) * in.size,
                in.start.y + (static_cast<double>(j) - 0.5) * in.size,
                in.start.z + (static_cast<double>(k) - 0.5) * in.size};
    }
    static int BrickOf(int index) { return index >> kBrickBits; } // rounds down
    Brick* Find(const BrickKey& key) const {
        const auto at = bricks.find(key);
        return at != bricks.end() ? at->second : nullptr;
    }
    Brick* FindOrMake(const BrickKey& key);
    bool MarkCube(int i, int j, int k);
    bool Visited(int i, int j, int k) const;
    void Parallel(int jobs, const std::function<void(int)>& job);
    bool ProgressAfter(long long values);
    bool Progress(long long reported);
    long long Reported() const { return mends.countOnly ? 0 : found; }

    void WalkBrick(Brick& b);
    bool Rounds();
    bool Distribute(const std::vector<Brick*>& turn);
    long long NextCrossing(SeedMarch& march, bool fromOutside, long long from,
                           bool onSeedSide) const;
    SeedMarch March(const double seed[3], bool fromOutside) const;
    PartSearch FindPart(SeedMarch& march, bool fromOutside, bool scanAll);
    void WalkFurtherParts();
    bool Triangulate(Brick& b, std::uint32_t* out);
    bool Number(Brick& b, std::uint32_t* triangles, EdgeRecord* records);
    void Finish(const EdgeRecord* records, int first, int last, PolygonizerVertex* out);
    const char* MakeTriangles(BrickWalkOutcome& outcome);
    const char* Deliver(const std::uint32_t* triangles, long long count,
                        const PolygonizerVertexStore& store, BrickWalkOutcome& outcome);

    RunHeap& heap;
    const BrickWalkInput& in;
    const PolygonizerMends& mends;
    WorkCrew* crew = nullptr;
    std::unordered_map<BrickKey, Brick*, BrickKeyHash> bricks;
    std::vector<Brick*> all;
    std::vector<Brick*> queued;
    int triangleCount[256] = {};
    long long evaluations = 0; // every value the run took, summed on the calling thread
    long long found = 0;       // triangles of the cubes visited
    long long cubes = 0;
    int parts = 0;
    bool failed = false;
    bool overBudget = false;
    std::atomic<bool> stop{false};
    std::atomic<bool> workerFailed{false};
    bool cancelled = false;
    long long progressValues = 0;
    long long checkedAt = 0; // the values taken at the last progress check
};

Brick* BrickWalk::FindOrMake(const BrickKey& key) {
    if (Brick* b = Find(key)) {
        return b;
    }
    void* room = heap.Allocate(1, sizeof(Brick));
    if (room == nullptr) {
        return nullptr;
    }
    try {
        all.push_back(nullptr);
        Brick* b = new (room) Brick; // the arrays keep the zeros of the storage
        all.back() = b;
        b->key = key;
        bricks.emplace(key, b);
        return b;
    } catch (const std::bad_alloc&) {
        if (!all.empty() && all.back() == nullptr) {
            all.pop_back();
        }
        return nullptr;
    }
}

// Marks cube (i, j, k) visited and hands it to its brick for the next round; false when the
// storage ran out.
bool BrickWalk::MarkCube(int i, int j, int k) {
    Brick* b = FindOrMake({BrickOf(i), BrickOf(j), BrickOf(k)});
    if (b == nullptr) {
        return false;
    }
    const int cube = CubeIndex(i & (kBrick - 1), j & (kBrick - 1), k & (kBrick - 1));
    if (b->Visited(cube)) {
        return true;
    }
    try {
        b->inbox.push_back(static_cast<std::uint16_t>(cube));
        if (!b->queued) {
            queued.push_back(b);
            b->queued = true;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    b->Visit(cube);
    return true;
}

bool BrickWalk::Visited(int i, int j, int k) const {
    const Brick* b = Find({BrickOf(i), BrickOf(j), BrickOf(k)});
    return b != nullptr &&
           b->Visited(CubeIndex(i & (kBrick - 1), j & (kBrick - 1), k & (kBrick - 1)));
}

void BrickWalk::Parallel(int jobs, const std::function<void(int)>& job) {
    if (crew == nullptr || jobs <= 1) {
        for (int n = 0; n < jobs; ++n) {
            job(n);
        }
        return;
    }
    crew->Run(jobs, job);
}

// Progress is checked between rounds and between batches of vertices, once enough values
// were taken since the last check: at the same points of the run whatever the threads, and
// on the calling thread alone.
bool BrickWalk::ProgressAfter(long long values) {
    if (mends.progress == nullptr || values - checkedAt < progressValues) {
        return true;
    }
    checkedAt = values;
    return Progress(Reported());
}

bool BrickWalk::Progress(long long reported) {
    if (mends.progress == nullptr || mends.progress(mends.progressContext, reported)) {
        return true;
    }
    cancelled = true;
    stop = true;
    return false;
}

// A brick's turn: walks on from the cubes it was handed, across the faces the surface
// crosses, as far as its own cubes go; the cubes beyond its faces go to its outbox.
void BrickWalk::WalkBrick(Brick& b) {
    const int originI = b.key.i * kBrick, originJ = b.key.j * kBrick, originK = b.key.k * kBrick;
    const int bounds = in.bounds;
    long long triangles = 0, visited = 0, values = 0;
    try {
        std::vector<std::uint16_t>& stack = b.inbox;
        while (!stack.empty() && !stop.load(std::memory_order_relaxed)) {
            const int cube = stack.back();
            stack.pop_back();
            const int li = cube >> (2 * kBrickBits), lj = (cube >> kBrickBits) & (kBrick - 1),
                      lk = cube & (kBrick - 1);
            const int base = CornerIndex(li, lj, lk);
            double x[8], y[8], z[8], v[8];
            int fresh[8], freshCount = 0;
            for (int n = 0; n < 8; ++n) {
                const int corner = base + kCornerStep[n];
                if (b.Sign(corner) == 0) {
                    const Point p = CornerAt(originI + li + ((n >> 2) & 1),
                                             originJ + lj + ((n >> 1) & 1), originK + lk + (n & 1));
                    x[freshCount] = p.x;
                    y[freshCount] = p.y;
                    z[freshCount] = p.z;
                    fresh[freshCount++] = corner;
                }
            }
            if (freshCount > 0) {
                in.field.Values(x, y, z, v, freshCount);
                for (int n = 0; n < freshCount; ++n) {
                    b.SetSign(fresh[n], StoredSign(v[n]));
                }
                values += freshCount;
            }
            int signs = 0;
            for (int n = 0; n < 8; ++n) {
                signs |= (b.Inside(base + kCornerStep[n]) ? 1 : 0) << n;
            }
            triangles += triangleCount[signs];
            ++visited;
            const int crossed = kCrossedFaces.faces[signs];
            for (int face = 0; face < 6; ++face) {
                if ((crossed & (1 << face)) == 0) {
                    continue;
                }
                const int step = face % 2 == 1 ? 1 : -1;
                int l[3] = {li, lj, lk};
                l[face / 2] += step;
                const int g[3] = {originI + l[0], originJ + l[1], originK + l[2]};
                if (std::abs(g[0]) > bounds || std::abs(g[1]) > bounds || std::abs(g[2]) > bounds) {
                    continue;
                }
                if (l[face / 2] >= 0 && l[face / 2] < kBrick) {
                    const int next = CubeIndex(l[0], l[1], l[2]);
                    if (!b.Visited(next)) {
                        b.Visit(next);
                        stack.push_back(static_cast<std::uint16_t>(next));
                    }
                    continue;
                }
                l[face / 2] &= kBrick - 1;
                b.outbox[face].push_back(static_cast<std::uint16_t>(CubeIndex(l[0], l[1], l[2])));
            }
        }
    } catch (const std::bad_alloc&) {
        workerFailed = true;
        stop = true;
    }
    b.turnTriangles = triangles;
    b.turnCubes = visited;
    b.turnValues = values;
}

// Takes the cubes the bricks across its faces handed it this round: those not visited yet are
// marked and kept for its next turn. It writes only its own marks and cubes, so the bricks of a
// round gather side by side.
void Gather(Brick& b) {
    for (int face = 0; face < 6; ++face) {
        const Brick* from = b.across[face];
        if (from == nullptr) {
            continue;
        }
        for (const std::uint16_t cube : from->outbox[face ^ 1]) {
            if (!b.Visited(cube)) {
                b.Visit(cube);
                b.inbox.push_back(cube);
            }
        }
    }
}

// Hands the cubes in the outboxes of this round's bricks to the bricks across, in the order
// of the round: the next round's bricks and their cubes are the same whatever the threads.
bool BrickWalk::Distribute(const std::vector<Brick*>& turn) {
    std::vector<Brick*> targets;
    try {
        for (Brick* b : turn) {
            found += b->turnTriangles;
            cubes += b->turnCubes;
            evaluations += b->turnValues;
            b->triangles += b->turnTriangles;
            for (int face = 0; face < 6; ++face) {
                if (b->outbox[face].empty()) {
                    continue;
                }
                Brick*& across = b->across[face];
                if (across == nullptr) {
                    BrickKey key = b->key;
                    int* axis[3] = {&key.i, &key.j, &key.k};
                    *axis[face / 2] += face % 2 == 1 ? 1 : -1;
                    across = FindOrMake(key);
                    if (across == nullptr) {
                        return false;
                    }
                    across->across[face ^ 1] = b;
                }
                if (!across->gathering) {
                    across->gathering = true;
                    targets.push_back(across);
                }
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    Parallel(static_cast<int>(targets.size()), [this, &targets](int n) {
        try {
            Gather(*targets[n]);
        } catch (const std::bad_alloc&) {
            workerFailed = true;
        }
    });
    try {
        for (Brick* b : turn) {
            for (auto& outbox : b->outbox) {
                outbox.clear();
            }
        }
        for (Brick* t : targets) {
            t->gathering = false;
            if (!t->inbox.empty() && !t->queued) {
                t->queued = true;
                queued.push_back(t);
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return !workerFailed;
}

// Rounds until no brick has cubes to walk; false when the run stops (storage, a cancel, the
// budget).
bool BrickWalk::Rounds() {
    while (!queued.empty()) {
        std::vector<Brick*> turn;
        turn.swap(queued);
        for (Brick* b : turn) {
            b->queued = false;
        }
        Parallel(static_cast<int>(turn.size()), [this, &turn](int n) { WalkBrick(*turn[n]); });
        const bool distributed = Distribute(turn);
        if (workerFailed || !distributed) {
            failed = true;
            return false;
        }
        if (mends.triangleBudget > 0 && found > mends.triangleBudget) {
            // The walk ends here: the cubes handed on but not walked are no part of it.
            for (Brick* b : queued) {
                for (const std::uint16_t cube : b->inbox) {
                    b->visited[cube >> 6] &= ~(std::uint64_t{1} << (cube & 63));
                }
                b->inbox.clear();
                b->queued = false;
            }
            queued.clear();
            overBudget = true;
            return false;
        }
        if (!ProgressAfter(evaluations)) {
            return false;
        }
    }
    return true;
}

double CornerCoordinate(double start, double size, long long index) {
    return start + (static_cast<double>(index) - 0.5) * size;
}

// The first corner from from on along the seed's row that lies on the other side, having come
// from the seed's side (onSeedSide: the corner before from is on it); past the bound when none.
long long BrickWalk::NextCrossing(SeedMarch& march, bool fromOutside, long long from,
                                  bool onSeedSide) const {
    const double y = CornerCoordinate(in.start.y, in.size, march.index[1]);
    const double z = CornerCoordinate(in.start.z, in.size, march.index[2]);
    long long i = from;
    for (; i <= in.bounds + 1LL; ++i) {
        double x = CornerCoordinate(in.start.x, in.size, i), value = 0.0;
        in.field.Values(&x, &y, &z, &value, 1);
        ++march.values;
        const bool otherSide = fromOutside ? value <= 0.0 : value > 0.0;
        if (onSeedSide && otherSide) {
            break;
        }
        onSeedSide = !otherSide;
    }
    return i;
}

SeedMarch BrickWalk::March(const double seed[3], bool fromOutside) const {
    SeedMarch march;
    const double origin[3] = {in.start.x, in.start.y, in.start.z};
    for (int a = 0; a < 3; ++a) {
        const double cells = (seed[a] - origin[a]) / in.size + 0.5;
        if (!(std::fabs(cells) <= static_cast<double>(in.bounds))) {
            return march;
        }
        march.index[a] = std::llround(cells);
        if (std::llabs(march.index[a]) > in.bounds) {
            return march;
        }
    }
    double x = CornerCoordinate(origin[0], in.size, march.index[0]);
    const double y = CornerCoordinate(origin[1], in.size, march.index[1]);
    const double z = CornerCoordinate(origin[2], in.size, march.index[2]);
    double value = 0.0;
    in.field.Values(&x, &y, &z, &value, 1);
    march.values = 1;
    if (fromOutside ? value <= 0.0 : value > 0.0) {
        return march;
    }
    march.onItsSide = true;
    march.crossing = NextCrossing(march, fromOutside, march.index[0] + 1, true);
    return march;
}

// The cube on the crossed lattice edge was visited when the seed's part of the surface was
// reached; otherwise it starts a new part. With scanAll a reached crossing does not end the
// search: it goes on to the next crossing of the same kind, for a seed may see a hollow's wall
// before the outer surface behind it.
PartSearch BrickWalk::FindPart(SeedMarch& march, bool fromOutside, bool scanAll) {
    if (!march.onItsSide) {
        return PartSearch::Nothing;
    }
    bool reached = false;
    for (long long i = march.crossing; i <= in.bounds + 1LL;) {
        const int ci = static_cast<int>(i - 1);
        const int cj = static_cast<int>(march.index[1]);
        const int ck = static_cast<int>(march.index[2]);
        if (!Visited(ci, cj, ck)) {
            return MarkCube(ci, cj, ck) ? PartSearch::Pushed : PartSearch::OutOfStorage;
        }
        if (!scanAll) {
            return PartSearch::Reached;
        }
        reached = true;
        i = NextCrossing(march, fromOutside, i + 1, false);
    }
    return reached ? PartSearch::Reached : PartSearch::Nothing;
}

// Walks every part that the first walk left out, in the order of the seeds, then the inner
// surfaces of hollows, in the order of the hollow seeds. The seeds march a batch at a time,
// side by side; progress is checked between seeds, by the values taken.
void BrickWalk::WalkFurtherParts() {
    const int seeds = mends.seedCount + mends.hollowSeedCount;
    auto isHollow = [this](int n) { return n >= mends.seedCount; };
    std::vector<SeedMarch> marches;
    for (int first = 0; first < seeds; first += kSeedsAtOnce) {
        const int count = std::min(kSeedsAtOnce, seeds - first);
        try {
            marches.assign(static_cast<std::size_t>(count), SeedMarch{});
        } catch (const std::bad_alloc&) {
            failed = true;
            return;
        }
        Parallel(count, [&](int m) {
            const int n = first + m;
            const double* seed =
                isHollow(n) ? mends.hollowSeeds[n - mends.seedCount].data() : mends.seeds[n].data();
            marches[static_cast<std::size_t>(m)] = March(seed, isHollow(n));
        });
        for (int m = 0; m < count; ++m) {
            SeedMarch& march = marches[static_cast<std::size_t>(m)];
            const PartSearch search =
                FindPart(march, isHollow(first + m), mends.hollowSeedCount > 0);
            evaluations += march.values; // with those of a march on past a reached crossing
            if (search == PartSearch::OutOfStorage) {
                failed = true;
                return;
            }
            if (search == PartSearch::Pushed) {
                const long long triangles = found;
                const bool walked = Rounds();
                parts += found > triangles ? 1 : 0;
                if (!walked) {
                    return; // failed, cancelled or over the budget
                }
            }
            if (!ProgressAfter(evaluations)) {
                return;
            }
        }
    }
}

// The vertex numbers of a brick's triangles, local to the brick, into out, and the brick's
// vertices: each lattice edge once, in the order its cubes first use it.
bool BrickWalk::Triangulate(Brick& b, std::uint32_t* out) {
    thread_local std::vector<int> slots;
    thread_local std::vector<int> touched;
    if (slots.empty()) {
        slots.assign(static_cast<std::size_t>(kGridCorners) * kDirections, -1);
    }
    std::vector<std::uint32_t>& vertices = b.vertices;
    long long written = 0;
    // The local vertex of the edge between grid corners c1 and c2.
    auto vertex = [&](int c1, int c2) {
        const int first = std::min(c1, c2);
        const int direction = kDirectionCodes.codes[std::max(c1, c2) - first];
        const int slot = first * kDirections + direction;
        if (slots[static_cast<std::size_t>(slot)] >= 0) {
            return slots[static_cast<std::size_t>(slot)];
        }
        const int id = static_cast<int>(vertices.size());
        slots[static_cast<std::size_t>(slot)] = id;
        touched.push_back(slot);
        const int owner = OwnerOffset(b.key, first, direction, in.bounds);
        vertices.push_back(static_cast<std::uint32_t>(slot) << 3 |
                           static_cast<std::uint32_t>(owner));
        return id;
    };
    // Fills the brick's triangles; false when they are not those its walk counted.
    auto fill = [&]() {
        vertices.clear();
        touched.clear();
        for (int word = 0; word < kBrickCubes / 64; ++word) {
            for (std::uint64_t bits = b.visited[word]; bits != 0; bits &= bits - 1) {
                const int cube = word * 64 + __builtin_ctzll(bits);
                const int li = cube >> (2 * kBrickBits), lj = (cube >> kBrickBits) & (kBrick - 1),
                          lk = cube & (kBrick - 1);
                const int base = CornerIndex(li, lj, lk);
                int signs = 0;
                for (int n = 0; n < 8; ++n) {
                    signs |= (b.Inside(base + kCornerStep[n]) ? 1 : 0) << n;
                }
                if (written + triangleCount[signs] > b.triangles) {
                    return false;
                }
                if (in.mode == PolygonizerMode::CubeTable) {
                    // Each polygon of the cube's entry becomes a fan about its first vertex.
                    for (const CubeTablePolygon* p = in.cubeTable[signs]; p != nullptr;
                         p = p->next) {
                        int first = -1, previous = -1, count = 0;
                        for (const CubeTableEdge* e = p->edges; e != nullptr; e = e->next) {
                            const CubeEdge& edge = kCubeEdges[e->edge];
                            const int v = vertex(base + kCornerStep[edge.firstCorner],
                                                 base + kCornerStep[edge.secondCorner]);
                            if (++count > 2) {
                                out[3 * written] = static_cast<std::uint32_t>(first);
                                out[3 * written + 1] = static_cast<std::uint32_t>(previous);
                                out[3 * written + 2] = static_cast<std::uint32_t>(v);
                                ++written;
                            }
                            if (count == 1) {
                                first = v;
                            }
                            previous = v;
                        }
                    }
                    continue;
                }
                for (const auto& t : kTetrahedra) {
                    const int pattern = TetraPattern(signs, t);
                    if (kTetraTriangleCount[pattern] == 0) {
                        continue;
                    }
                    int e[7] = {};
                    for (int n = 0; n < 6; ++n) {
                        const int a = t[kTetraEdgeEnds[n][0]], c = t[kTetraEdgeEnds[n][1]];
                        if (((signs >> a) & 1) != ((signs >> c) & 1)) {
                            e[n + 1] = vertex(base + kCornerStep[a], base + kCornerStep[c]);
                        }
                    }
                    for (int m = 0; m < kTetraTriangleCount[pattern]; ++m) {
                        for (int corner = 0; corner < 3; ++corner) {
                            out[3 * written + corner] =
                                static_cast<std::uint32_t>(e[kTetraTriangles[pattern][m][corner]]);
                        }
                        ++written;
                    }
                }
            }
        }
        // The owned vertices on the brick's faces, for the bricks beside it to find.
        b.shared.clear();
        std::uint32_t rank = 0;
        for (const std::uint32_t v : vertices) {
            if ((v & 7) != 0) {
                continue;
            }
            const int slot = static_cast<int>(v >> 3);
            const int first = slot / kDirections, direction = slot % kDirections;
            const int f[3] = {first / (kGrid * kGrid), first / kGrid % kGrid, first % kGrid};
            bool onFace = false;
            for (int a = 0; a < 3; ++a) {
                onFace = onFace ||
                         (kDirectionOffset[direction][a] == 0 && (f[a] == 0 || f[a] == kBrick));
            }
            if (onFace) {
                b.shared.push_back(static_cast<std::uint32_t>(slot) << 16 | rank);
            }
            ++rank;
        }
        std::sort(b.shared.begin(), b.shared.end());
        return written == b.triangles;
    };
    bool filled = false;
    try {
        filled = fill();
    } catch (const std::bad_alloc&) {
        filled = false;
    }
    for (const int slot : touched) {
        slots[static_cast<std::size_t>(slot)] = -1;
    }
    return filled;
}

// Turns a brick's local vertex numbers into the run's: its own vertices numbered from its
// first, the others as their owners numbered them. Records the edges of the vertices it owns.
bool BrickWalk::Number(Brick& b, std::uint32_t* triangles, EdgeRecord* records) {
    thread_local std::vector<std::uint32_t> global;
    try {
        global.resize(b.vertices.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int origin[3] = {b.key.i * kBrick, b.key.j * kBrick, b.key.k * kBrick};
    std::uint32_t rank = 0;
    for (std::size_t n = 0; n < b.vertices.size(); ++n) {
        const std::uint32_t v = b.vertices[n];
        const int owner = static_cast<int>(v & 7);
        const int slot = static_cast<int>(v >> 3);
        const int first = slot / kDirections, direction = slot % kDirections;
        int f[3] = {first / (kGrid * kGrid), first / kGrid % kGrid, first % kGrid};
        if (owner == 0) {
            const std::uint32_t id = static_cast<std::uint32_t>(b.firstVertex) + rank++;
            const int second = first + kDirectionStep[direction];
            records[id] = {origin[0] + f[0], origin[1] + f[1], origin[2] + f[2],
                           static_cast<std::int16_t>(direction),
                           static_cast<std::int16_t>(b.Inside(first) ? 1 : 0)};
            if (b.Inside(first) == b.Inside(second)) {
                return false; // no crossing: the walk's bookkeeping went wrong
            }
            global[n] = id;
            continue;
        }
        const Brick* ownerBrick = b.below[owner];
        if (ownerBrick == nullptr) {
            return false;
        }
        for (int a = 0; a < 3; ++a) {
            f[a] += (owner >> (2 - a) & 1) != 0 ? kBrick : 0;
        }
        const std::uint32_t key =
            static_cast<std::uint32_t>(CornerIndex(f[0], f[1], f[2]) * kDirections + direction);
        const auto at =
            std::lower_bound(ownerBrick->shared.begin(), ownerBrick->shared.end(), key << 16);
        if (at == ownerBrick->shared.end() || (*at >> 16) != key) {
            return false;
        }
        global[n] = static_cast<std::uint32_t>(ownerBrick->firstVertex) + (*at & 0xFFFF);
    }
    const long long count = 3 * b.triangles;
    for (long long n = 0; n < count; ++n) {
        triangles[n] = global[triangles[n]];
    }
    return true;
}

void BrickWalk::Finish(const EdgeRecord* records, int first, int last, PolygonizerVertex* out) {
    const double delta = in.size * 0.01;
    PendingVertex lanes[kLanes];
    for (int n = first; n < last; n += kLanes) {
        const int count = std::min(kLanes, last - n);
        for (int l = 0; l < count; ++l) {
            const EdgeRecord& r = records[n + l];
            const int* d = kDirectionOffset[r.direction];
            const Point a = CornerAt(r.i, r.j, r.k);
            const Point b = CornerAt(r.i + d[0], r.j + d[1], r.k + d[2]);
            // The inside end first, so the bisection keeps the same half whichever cube met
            // the edge first.
            lanes[l] = {r.firstInside != 0 ? a : b, r.firstInside != 0 ? b : a, 1.0, n + l};
        }
        FinishLanes(in.field, delta, lanes, count, out + n);
    }
}

// Every brick's triangles, then their vertices, then the triangles to the consumer.
const char* BrickWalk::MakeTriangles(BrickWalkOutcome& outcome) {
    std::vector<Brick*> order;
    try {
        order.reserve(all.size());
        for (Brick* b : all) {
            if (b->triangles > 0) {
                order.push_back(b);
            }
        }
    } catch (const std::bad_alloc&) {
        return kPolygonizerAborted;
    }
    std::sort(order.begin(), order.end(), LatticeLess);
    long long total = 0;
    for (Brick* b : order) {
        b->firstTriangle = total;
        total += b->triangles;
    }
    if (total == 0) {
        return nullptr;
    }
    auto* triangles =
        static_cast<std::uint32_t*>(heap.Allocate(static_cast<std::size_t>(3 * total), 4));
    if (triangles == nullptr) {
        return kPolygonizerAborted;
    }
    std::atomic<bool> wrong{false};
    Parallel(static_cast<int>(order.size()), [&](int n) {
        if (!stop.load(std::memory_order_relaxed) &&
            !Triangulate(*order[n], triangles + 3 * order[n]->firstTriangle)) {
            wrong = true;
            stop = true;
        }
    });
    if (cancelled) {
        return kPolygonizerCancelled;
    }
    if (wrong) {
        return kPolygonizerAborted;
    }
    long long vertexCount = 0;
    for (Brick* b : order) {
        if (overBudget) {
            // A walk cut short has not visited every cube about its edges, so an edge's owner
            // may be missing: each brick keeps vertices of its own. The run's triangles are
            // the same; only their vertices are not shared across bricks.
            for (std::uint32_t& v : b->vertices) {
                v &= ~std::uint32_t{7};
            }
        }
        b->firstVertex = static_cast<int>(vertexCount);
        for (const std::uint32_t v : b->vertices) {
            vertexCount += (v & 7) == 0 ? 1 : 0;
        }
        if (vertexCount > (1 << 30)) {
            return kPolygonizerAborted;
        }
        for (int owner = 1; owner < 8; ++owner) {
            b->below[owner] = Find(
                {b->key.i - (owner >> 2 & 1), b->key.j - (owner >> 1 & 1), b->key.k - (owner & 1)});
        }
    }
    const auto vertices = static_cast<std::size_t>(vertexCount);
    auto* records = static_cast<EdgeRecord*>(heap.Allocate(vertices, sizeof(EdgeRecord)));
    auto* store =
        static_cast<PolygonizerVertex*>(heap.Allocate(vertices, sizeof(PolygonizerVertex)));
    if (records == nullptr || store == nullptr) {
        return kPolygonizerAborted;
    }
    Parallel(static_cast<int>(order.size()), [&](int n) {
        if (!Number(*order[n], triangles + 3 * order[n]->firstTriangle, records)) {
            wrong = true;
        }
    });
    if (wrong) {
        return kPolygonizerAborted;
    }
    const int count = static_cast<int>(vertexCount);
    outcome.vertices = count;
    // The vertices in batches with a progress check between them: one about every
    // progressValues values, yet no more than kMostVertexBatches of them, so that a cheap
    // field does not wait at many barriers; the jobs of a batch keep every thread busy.
    const long long perBatch =
        std::max(progressValues / kValuesPerVertex,
                 (vertexCount + kMostVertexBatches - 1) / kMostVertexBatches);
    const int batch = static_cast<int>((perBatch + kLanes - 1) / kLanes * kLanes);
    const int perJob = std::clamp(batch / 32 / kLanes * kLanes, kLanes, kVerticesPerJob);
    for (int first = 0; first < count; first += batch) {
        const int last = std::min(count, first + batch);
        const int jobs = (last - first + perJob - 1) / perJob;
        Parallel(jobs, [&](int n) {
            Finish(records, first + n * perJob, std::min(last, first + (n + 1) * perJob), store);
        });
        evaluations += kValuesPerVertex * (last - first);
        if (!ProgressAfter(evaluations)) {
            return kPolygonizerCancelled;
        }
    }
    const PolygonizerVertexStore finished = {count, count, store};
    return Deliver(triangles, total, finished, outcome);
}

const char* BrickWalk::Deliver(const std::uint32_t* triangles, long long count,
                               const PolygonizerVertexStore& store, BrickWalkOutcome& outcome) {
    const long long budget = mends.triangleBudget;
    if (mends.sink.begin != nullptr) {
        // All at once, the ranges side by side.
        const long long delivered = budget > 0 ? std::min(count, budget) : count;
        if (!mends.sink.begin(mends.sink.context, delivered, store)) {
            return kPolygonizerAborted;
        }
        const int jobs = static_cast<int>((delivered + kTrianglesPerFill - 1) / kTrianglesPerFill);
        Parallel(jobs, [&](int n) {
            const long long first = n * kTrianglesPerFill;
            const int size = static_cast<int>(std::min(kTrianglesPerFill, delivered - first));
            mends.sink.fill(mends.sink.context, first, triangles + 3 * first, size, store);
        });
        outcome.triangles = delivered;
        if (!ProgressAfter(evaluations)) {
            return kPolygonizerCancelled;
        }
        return overBudget ? kPolygonizerOverBudget : nullptr;
    }
    const long long every = mends.progressEvery > 0 ? mends.progressEvery : kProgressEvery;
    for (long long n = 0; n < count; ++n) {
        if (budget > 0 && outcome.triangles >= budget) {
            overBudget = true;
            return kPolygonizerOverBudget;
        }
        const std::uint32_t* t = triangles + 3 * n;
        if (in.consumer(static_cast<int>(t[0]), static_cast<int>(t[1]), static_cast<int>(t[2]),
                        store) == 0) {
            return kPolygonizerAborted;
        }
        ++outcome.triangles;
        if (mends.progress != nullptr && outcome.triangles % every == 0 && !Progress(found)) {
            return kPolygonizerCancelled;
        }
    }
    return overBudget ? kPolygonizerOverBudget : nullptr;
}

BrickWalkOutcome BrickWalk::Run() {
    // One walk at a time has the threads; another (from a progress hook, say) walks alone.
    std::unique_lock<std::mutex> lock(Crew().Lock(), std::try_to_lock);
    crew = lock.owns_lock() ? Crew().Get(PolygonizerThreads()) : nullptr;
    BrickWalkOutcome outcome;
    auto finish = [&](const char* result) {
        outcome.result = result;
        outcome.evaluations = evaluations;
        outcome.cubes = cubes;
        outcome.parts = parts;
        return outcome;
    };
    if (!MarkCube(0, 0, 0)) {
        return finish(kPolygonizerAborted);
    }
    const bool walked = Rounds();
    parts = found > 0 ? 1 : 0;
    if (walked) {
        WalkFurtherParts();
    }
    if (failed) {
        return finish(kPolygonizerAborted);
    }
    if (cancelled) {
        return finish(kPolygonizerCancelled);
    }
    if (mends.countOnly) {
        outcome.triangles = overBudget ? mends.triangleBudget : found;
        return finish(overBudget ? kPolygonizerOverBudget : nullptr);
    }
    return finish(MakeTriangles(outcome));
}

} // namespace

BrickWalkOutcome WalkBricks(RunHeap& heap, const BrickWalkInput& in) {
    BrickWalk walk(heap, in);
    return walk.Run();
}
