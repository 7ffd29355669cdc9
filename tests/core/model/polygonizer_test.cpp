#include "core/model/blob.h"
#include "core/model/polygonizer.h"
#include "core/model/run_heap.h"
#include "core/model/search_random.h"
#include "mesh_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using mesh_check::Distance;

struct ModeCase {
    const char* name;
    int decompose;
};
const ModeCase kModes[] = {{"cube table", 0}, {"tetrahedra", 1}};

std::unique_ptr<LBlob> SingleField(float lx, float ly, float lz, float strength, int decompose,
                                   float cell) {
    auto blob = std::make_unique<LBlob>(6.0f);
    blob->AddField(lx, ly, lz, strength, 1, 1, 1);
    blob->SetParameters(decompose, cell, 20, 0, 0, 0);
    return blob;
}

TEST(Polygonize, SameInputsGiveIdenticalTriangles) {
    for (const ModeCase& mode : kModes) {
        auto a = MakeDefaultBlob();
        auto b = MakeDefaultBlob();
        a->decompose = b->decompose = mode.decompose;
        a->Tessellate();
        b->Tessellate();
        a->ClearTriangles();
        a->Tessellate(); // a second run in the same blob, after another run in between
        ASSERT_GT(a->triangles->Count(), 100) << mode.name;
        ASSERT_EQ(a->triangles->Count(), b->triangles->Count()) << mode.name;
        for (int n = 0; n < a->triangles->Count(); ++n) {
            ASSERT_EQ(std::memcmp(&a->triangles->At(n), &b->triangles->At(n), sizeof(LTriangle)), 0)
                << mode.name << " triangle " << n;
        }
    }
}

// A single field of strength s is the sphere of radius sqrt(s / threshold); in model
// coordinates location (0.3, -0.2, 0.5) puts its centre at (-0.3, 0.2, 0.5).
TEST(Polygonize, SingleFieldIsAClosedSphereWithUnitOutwardNormals) {
    for (const ModeCase& mode : kModes) {
        auto blob = SingleField(0.3f, -0.2f, 0.5f, 2.0f, mode.decompose, 0.1f);
        blob->start[0] = -0.3f; // field-space centre
        blob->start[1] = 0.2f;
        blob->start[2] = -0.5f;
        blob->Tessellate();
        const FastObjectSet& set = *blob->triangles;
        const float centre[3] = {-0.3f, 0.2f, 0.5f};
        const float radius = std::sqrt(2.0f / 6.0f);
        ASSERT_GT(set.Count(), 200) << mode.name;
        EXPECT_TRUE(mesh_check::IsClosedAndConsistent(set)) << mode.name;
        EXPECT_NE(mesh_check::Winding(set, centre), 0) << mode.name;
        for (int n = 0; n < set.Count(); ++n) {
            for (int v = 0; v < 3; ++v) {
                const float* p = set.At(n).positions[v];
                const float* normal = set.At(n).normals[v];
                ASSERT_NEAR(Distance(p, centre), radius, 2e-4) << mode.name;
                const float zero[3] = {0, 0, 0};
                ASSERT_NEAR(Distance(normal, zero), 1.0f, 1e-5) << mode.name;
                float outward = 0;
                for (int a = 0; a < 3; ++a) {
                    outward += normal[a] * (p[a] - centre[a]) / radius;
                }
                ASSERT_GT(outward, 0.99f) << mode.name;
            }
        }
    }
}

TEST(Polygonize, NegativeCellSizeMirrorsTheLattice) {
    for (const ModeCase& mode : kModes) {
        auto plus = SingleField(0, 0, 0, 1, mode.decompose, 0.1f);
        auto minus = SingleField(0, 0, 0, 1, mode.decompose, -0.1f);
        plus->Tessellate();
        minus->Tessellate();
        const float centre[3] = {0, 0, 0};
        ASSERT_GT(minus->triangles->Count(), 0) << mode.name;
        EXPECT_TRUE(mesh_check::IsClosedAndConsistent(*minus->triangles)) << mode.name;
        const int windingPlus = mesh_check::Winding(*plus->triangles, centre);
        EXPECT_NE(windingPlus, 0) << mode.name;
        EXPECT_EQ(mesh_check::Winding(*minus->triangles, centre), -windingPlus) << mode.name;
        // The normal step is negative too: normals point toward decreasing f, inward.
        const LTriangle& t = minus->triangles->At(0);
        float inward = 0;
        for (int a = 0; a < 3; ++a) {
            inward -= t.normals[0][a] * t.positions[0][a];
        }
        EXPECT_GT(inward, 0) << mode.name;
    }
}

TEST(Polygonize, NoStartingPointGivesNoTriangles) {
    struct Case {
        const char* name;
        float cell;
        bool withField;
        float distortion;
    };
    const Case cases[] = {
        {"blob without fields", 0.37f, false, 1},
        {"cell size 0", 0.0f, true, 1},
        {"distortion 0 everywhere: kernel one million", 0.37f, true, 0},
    };
    for (const Case& c : cases) {
        LBlob blob(6.0f);
        if (c.withField) {
            blob.AddField(0, 0, 0, 1, c.distortion, c.distortion, c.distortion);
        }
        blob.cellSize = c.cell;
        blob.literal = true;
        blob.Tessellate();
        EXPECT_EQ(blob.triangles->Count(), 0) << c.name;
        EXPECT_EQ(LastPolygonizeReport().result, "can't find starting point") << c.name;
        // One search fails after all its tries, the other succeeds at once.
        EXPECT_EQ(LastPolygonizeReport().fieldEvaluations, 10000 + 1) << c.name;
    }
}

// Field-space extent of the vertices along one axis.
void Extent(const FastObjectSet& set, int axis, float& low, float& high) {
    low = 1e30f;
    high = -1e30f;
    for (int n = 0; n < set.Count(); ++n) {
        for (int v = 0; v < 3; ++v) {
            low = std::min(low, set.At(n).positions[v][axis]);
            high = std::max(high, set.At(n).positions[v][axis]);
        }
    }
}

TEST(Polygonize, ZeroDistortionRunsToTheLatticeBoundAndIsCutOpen) {
    LBlob blob(6.0f);
    blob.AddField(0, 0, 0, 1, 0, 1, 1); // constant along x: a cylinder without end
    blob.SetParameters(0, 0.1f, 8, 0, 0, 0);
    blob.Tessellate();
    float low, high;
    Extent(*blob.triangles, 0, low, high);
    // Cubes reach |i| <= 8, so the cuts are the outer faces of cubes -8 and 8, 17 cells apart.
    EXPECT_NEAR(high - low, 1.7f, 1e-4f);
    EXPECT_FALSE(mesh_check::IsClosedAndConsistent(*blob.triangles));
    EXPECT_EQ(LastPolygonizeReport().cubesVisited % 17, 0); // 17 slices of equal rings
}

TEST(Polygonize, DistortionStretchesTheSurface) {
    LBlob blob(6.0f);
    blob.AddField(0, 0, 0, 1, 1, 0.4f, 0.4f);
    blob.SetParameters(0, 0.05f, 40, 0, 0, 0);
    blob.Tessellate();
    const float radius = std::sqrt(1.0f / 6.0f);
    float low, high;
    for (int axis = 0; axis < 3; ++axis) {
        Extent(*blob.triangles, axis, low, high);
        const float expected = axis == 0 ? radius : 2.5f * radius;
        EXPECT_NEAR(high, expected, 0.01f) << axis;
        EXPECT_NEAR(low, -expected, 0.01f) << axis;
    }
}

TEST(Polygonize, PartsTheWalkDoesNotReachStayEmptyInTheLiteralRun) {
    LBlob blob(6.0f);
    blob.literal = true;
    blob.AddField(0, 0, 0, 1, 1, 1, 1);
    blob.AddField(-3, 0, 0, 1, 1, 1, 1); // centre (3, 0, 0), a separate sphere
    blob.SetParameters(0, 0.1f, 20, 0, 0, 0);
    blob.Tessellate();
    ASSERT_GT(blob.triangles->Count(), 0);
    float low, high;
    Extent(*blob.triangles, 0, low, high);
    EXPECT_LT(high, 1.0f);
    EXPECT_TRUE(mesh_check::IsClosedAndConsistent(*blob.triangles));
}

// A sphere 64 cells across: many lattice indices share hash buckets, yet the mesh stays
// closed and every edge vertex exists once. The seed cube sits on the surface, so the
// lattice must reach a diameter away from it.
TEST(Polygonize, IndicesThatAgreeModulo32AreStillDistinct) {
    for (const ModeCase& mode : kModes) {
        auto blob = SingleField(0, 0, 0, 6.0f * 1.6f * 1.6f, mode.decompose, 0.05f);
        blob->bounds = 70;
        blob->Tessellate();
        const float centre[3] = {0, 0, 0};
        EXPECT_TRUE(mesh_check::IsClosedAndConsistent(*blob->triangles)) << mode.name;
        for (int n = 0; n < blob->triangles->Count(); ++n) {
            ASSERT_NEAR(Distance(blob->triangles->At(n).positions[0], centre), 1.6f, 1e-3);
        }
    }
}

// Direct runs of the polygonizer with a field function of the test's own.
double UnitSphere(double x, double y, double z) {
    return x * x + y * y + z * z - 1.0;
}

int stopAfter = 0;
int delivered = 0;
int CountingConsumer(int, int, int, const PolygonizerVertexStore&) {
    ++delivered;
    return delivered < stopAfter ? 1 : 0;
}

TEST(PolygonizeField, ConsumerStopEndsTheRunAsAborted) {
    for (PolygonizerMode mode : {PolygonizerMode::CubeTable, PolygonizerMode::Tetrahedral}) {
        RunHeap heap;
        delivered = 0;
        stopAfter = 7;
        EXPECT_STREQ(PolygonizeField(heap, &UnitSphere, 0.2, 20, 0, 0, 0, &CountingConsumer, mode),
                     kPolygonizerAborted);
        EXPECT_EQ(delivered, 7);
    }
    RunHeap heap;
    delivered = 0;
    stopAfter = 1 << 30;
    PolygonizerStats stats;
    EXPECT_EQ(PolygonizeField(heap, &UnitSphere, 0.2, 20, 0, 0, 0, &CountingConsumer,
                              PolygonizerMode::CubeTable, &stats),
              nullptr);
    EXPECT_GT(delivered, 7);
    // Every surface vertex costs ten bisection steps and four normal evaluations.
    EXPECT_GT(stats.fieldEvaluations, 14LL * stats.vertices);
}

// A counting run must walk exactly as a full one: the estimate that sizes a new surface's
// storage is taken from it. Its budget stops it where a delivering run stops.
TEST(PolygonizeField, CountOnlyGivesTheTrianglesOfAFullRun) {
    for (PolygonizerMode mode : {PolygonizerMode::CubeTable, PolygonizerMode::Tetrahedral}) {
        for (long long budget : {0LL, 100LL}) {
            PolygonizerMends mends;
            mends.triangleBudget = budget;
            PolygonizerStats full, counted;
            RunHeap fullHeap, countHeap;
            delivered = 0;
            stopAfter = 1 << 30;
            const char* fullResult = PolygonizeField(fullHeap, &UnitSphere, 0.13, 20, 0.95, 0, 0,
                                                     &CountingConsumer, mode, &full, &mends);
            const int fullDelivered = delivered;
            mends.countOnly = true;
            delivered = 0;
            const char* countResult = PolygonizeField(countHeap, &UnitSphere, 0.13, 20, 0.95, 0, 0,
                                                      &CountingConsumer, mode, &counted, &mends);
            EXPECT_EQ(delivered, 0);
            EXPECT_EQ(counted.triangles, full.triangles) << budget;
            EXPECT_EQ(counted.triangles, fullDelivered) << budget;
            EXPECT_EQ(counted.cubesVisited, full.cubesVisited) << budget;
            EXPECT_EQ(countResult == nullptr, fullResult == nullptr) << budget;
            EXPECT_LT(counted.fieldEvaluations, full.fieldEvaluations / 4) << budget;
            EXPECT_EQ(counted.triangles, budget > 0 ? budget : full.triangles);
        }
    }
}

// A step in x: the gradient differences at a vertex are all 0 wherever the vertex and its
// normal probe lie on the same side of the step. Such normals must stay (0, 0, 0), not NaN.
double StepInX(double x, double, double) {
    return x > 0.0123 ? 1.0 : -1.0;
}

std::vector<PolygonizerVertex> collected;
int CollectingConsumer(int a, int b, int c, const PolygonizerVertexStore& store) {
    for (int id : {a, b, c}) {
        collected.push_back(store.vertices[id]);
    }
    return 1;
}

TEST(PolygonizeField, NormalWithoutGradientStaysZero) {
    RunHeap heap;
    collected.clear();
    ASSERT_EQ(PolygonizeField(heap, &StepInX, 0.1, 3, 0, 0, 0, &CollectingConsumer,
                              PolygonizerMode::CubeTable),
              nullptr);
    ASSERT_FALSE(collected.empty());
    int zero = 0;
    for (const PolygonizerVertex& v : collected) {
        const float* n = v.normal;
        ASSERT_EQ(n[1], 0.0);
        ASSERT_EQ(n[2], 0.0);
        ASSERT_TRUE(n[0] == 0.0 || n[0] == 1.0) << n[0];
        zero += n[0] == 0.0;
    }
    EXPECT_GT(zero, 0);
}

} // namespace

#ifdef __GLIBC__
// The start search's generator must give the numbers of the C library's rand() after
// srand(1), or every lattice would shift from where the search has always put it.
TEST(SearchRandom, GivesTheNumbersOfTheCLibrarysRandSeededWithOne) {
    std::srand(1);
    SearchRandom random;
    for (int n = 0; n < 100000; ++n) {
        ASSERT_EQ(random.Next(), std::rand()) << "number " << n;
    }
}
#endif
