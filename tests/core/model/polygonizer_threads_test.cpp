// A mended run gives the same bytes whatever its number of threads: the same triangles,
// normals and vertex colours in the same order, and the same walk (evaluations, vertices,
// cubes, parts). The threads themselves: every job is done once per run, whether the
// caller waits at once or goes on first.

#include "core/model/blob.h"
#include "core/model/fast_object_set.h"
#include "core/model/polygonizer_threads.h"
#include "core/model/volume_space.h"
#include "core/model/work_crew.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Restores the default thread count when a test ends, also a failing one.
struct ThreadsGuard {
    ~ThreadsGuard() { SetPolygonizerThreads(0); }
};

struct Surface {
    std::vector<unsigned char> triangles;
    std::vector<unsigned char> colours;
    long long evaluations;
    int vertices;
    long long cubes;
    int parts;
};

Surface Tessellated(LBlob& blob) {
    blob.ClearTriangles();
    blob.Tessellate();
    const FastObjectSet& set = *blob.triangles;
    Surface s{{},
              {},
              LastPolygonizeReport().fieldEvaluations,
              LastPolygonizeReport().vertices,
              LastPolygonizeReport().cubesVisited,
              LastPolygonizeReport().parts};
    for (int n = 0; n < set.Count(); ++n) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&set.At(n));
        s.triangles.insert(s.triangles.end(), bytes, bytes + sizeof(LTriangle));
        if (set.HasVertexColours()) {
            const LTriangleColours rgbs = set.ColoursAt(n);
            const auto* rgb = reinterpret_cast<const unsigned char*>(&rgbs);
            s.colours.insert(s.colours.end(), rgb, rgb + sizeof(LTriangleColours));
        }
    }
    return s;
}

std::unique_ptr<LBlob> ColouredRing(float cell, int decompose) {
    auto blob = std::make_unique<LBlob>(6.0f);
    for (int n = 0; n < 12; ++n) {
        const float a = static_cast<float>(n) * 0.5235988f;
        blob->AddField(0.8f * std::cos(a), 0.8f * std::sin(a), 0.3f * std::sin(2.0f * a),
                       1.0f + 0.02f * static_cast<float>(n % 3), 1.0f, n % 4 == 0 ? 0.6f : 1.0f,
                       1.0f, 0x203040u * static_cast<std::uint32_t>(n + 1) & 0xFFFFFFu);
    }
    blob->SetParameters(decompose, cell, 30, 1.2f, 0, 0);
    return blob;
}

// A ball with a hollow inside (two pieces), a dent carved at its side, and a second ball
// far away (a part of its own).
std::unique_ptr<LBlob> HollowDentedPair(float cell, int decompose) {
    auto blob = std::make_unique<LBlob>(1.0f);
    blob->AddField(0, 0, 0, 1, 1, 1, 1, 0xCC3300u);
    blob->AddField(-0.35f, 0, 0, 0.05f, 1, 1, 1, kDefaultFieldColour, true);
    blob->AddField(0, -0.9f, 0, 0.2f, 1, 1, 1, kDefaultFieldColour, true);
    blob->AddField(-4.0f, 0.5f, 0, 1, 1, 0.7f, 1, 0x0033CCu);
    blob->SetParameters(decompose, cell, 20, 0, 0, 0);
    return blob;
}

} // namespace

TEST(PolygonizerThreads, SameBytesAndSameWalkAtEveryThreadCount) {
    ThreadsGuard guard;
    const struct {
        const char* name;
        std::function<std::unique_ptr<LBlob>()> make;
        int parts;
    } cases[] = {
        {"coloured ring, cube table", [] { return ColouredRing(0.02f, 0); }, 1},
        {"coloured ring, tetrahedra", [] { return ColouredRing(0.04f, 1); }, 1},
        {"hollow, dent and a far part, cube table", [] { return HollowDentedPair(0.03f, 0); }, 3},
        {"hollow, dent and a far part, tetrahedra", [] { return HollowDentedPair(0.05f, 1); }, 3},
        {"default blob, few triangles",
         [] {
             auto blob = MakeDefaultBlob();
             blob->SetParameters(0, 0.37f, 30, 0, 0, 0);
             return blob;
         },
         1},
    };
    for (const auto& c : cases) {
        auto blob = c.make();
        SetPolygonizerThreads(1);
        const Surface one = Tessellated(*blob);
        ASSERT_FALSE(one.triangles.empty()) << c.name;
        EXPECT_EQ(one.parts, c.parts) << c.name;
        for (const int threads : {2, 3, 8}) {
            SetPolygonizerThreads(threads);
            const Surface many = Tessellated(*blob);
            EXPECT_TRUE(many.triangles == one.triangles) << c.name << " at " << threads;
            EXPECT_TRUE(many.colours == one.colours) << c.name << " at " << threads;
            EXPECT_EQ(many.evaluations, one.evaluations) << c.name << " at " << threads;
            EXPECT_EQ(many.vertices, one.vertices) << c.name << " at " << threads;
            EXPECT_EQ(many.cubes, one.cubes) << c.name << " at " << threads;
            EXPECT_EQ(many.parts, one.parts) << c.name << " at " << threads;
        }
    }
}

TEST(PolygonizerThreads, CountComesFromTheSetterOrTheProcessorsAllowed) {
    ThreadsGuard guard;
    SetPolygonizerThreads(5);
    EXPECT_EQ(PolygonizerThreads(), 5);
    SetPolygonizerThreads(-3);
    EXPECT_GE(PolygonizerThreads(), 1) << "a bad number is the default";
    SetPolygonizerThreads(0);
    EXPECT_GE(PolygonizerThreads(), 1);
}

TEST(WorkCrew, EveryJobOnceInEveryRun) {
    for (const int threads : {1, 2, 5}) {
        WorkCrew crew(threads);
        EXPECT_GE(crew.Threads(), 1);
        EXPECT_LE(crew.Threads(), threads);
        for (const int jobs : {0, 1, 3, 200}) {
            for (int repeat = 0; repeat < 20; ++repeat) {
                std::vector<std::atomic<int>> done(static_cast<std::size_t>(jobs));
                auto job = [&done](int n) { done[static_cast<std::size_t>(n)]++; };
                if (repeat % 2 == 0) {
                    crew.Run(jobs, job);
                } else {
                    crew.Start(jobs, job); // the caller goes on meanwhile
                    crew.Wait();
                }
                for (int n = 0; n < jobs; ++n) {
                    ASSERT_EQ(done[static_cast<std::size_t>(n)].load(), 1)
                        << "job " << n << " of " << jobs << " on " << threads << " threads";
                }
            }
        }
    }
}

// Progress is checked at the same points of a run whatever the threads, so a cancel stops
// it at the same point, and the blob keeps the surface it had.
TEST(PolygonizerThreads, CancelStopsAtTheSamePointAtEveryThreadCount) {
    ThreadsGuard guard;
    auto blob = ColouredRing(0.05f, 0);
    blob->Tessellate();
    const int kept = blob->triangles->Count();
    blob->SetParameters(0, 0.015f, 30, 1.2f, 0, 0);
    std::vector<std::vector<long long>> seen;
    for (const int threads : {1, 3, 8}) {
        SetPolygonizerThreads(threads);
        std::vector<long long> calls;
        SetPolygonizeProgressHook([&calls](long long triangles, long long) {
            if (triangles > 0) {
                calls.push_back(triangles);
            }
            return triangles <= 0 || calls.size() < 6;
        });
        blob->ClearTriangles();
        blob->Tessellate();
        SetPolygonizeProgressHook(nullptr);
        EXPECT_EQ(LastPolygonizeReport().result, "cancelled") << threads;
        EXPECT_EQ(blob->triangles->Count(), kept) << threads;
        calls.push_back(LastPolygonizeReport().cubesVisited);
        seen.push_back(calls);
        blob->SetParameters(0, 0.015f, 30, 1.2f, 0, 0); // the cancel took back the detail
    }
    ASSERT_EQ(seen[0].size(), 7u);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], seen[2]);
}
