// A large frame is drawn in bands of rows on several threads; every pixel must come out
// as the one-thread frame draws it, whatever the settings.

#include "core/g3d/band_queue.h"
#include "core/g3d/band_workers.h"
#include "core/g3d/triangle_run.h"
#include "frame_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <sched.h>

using g3dtest::Scene;
using g3dtest::Settings;

namespace {

struct BandCase {
    const char* name;
    Settings settings;
    int kind;       // 7 filled, 6 outlines, 8 filled with a colour at each vertex
    int stacks;     // sphere detail: few stacks give large triangles across bands
    float distance; // camera distance: near puts triangles through the near plane
    int width = 1400, height = 900;
    bool mirrored = false; // corners in the other order: front faces wind the other way
};

// kind 8 takes its colours from the position, so that neighbours differ.
void DrawCase(G3dGC gc, std::vector<float> mesh, const BandCase& c) {
    if (c.mirrored) {
        for (std::size_t t = 0; t + 18 <= mesh.size(); t += 18) {
            for (int k = 0; k < 3; ++k) {
                std::swap(mesh[t + 3 + k], mesh[t + 6 + k]);
                std::swap(mesh[t + 12 + k], mesh[t + 15 + k]);
            }
        }
    }
    if (c.kind != 8) {
        g3dtest::DrawMesh(gc, mesh, c.kind);
        return;
    }
    for (std::size_t t = 0; t + 18 <= mesh.size(); t += 18) {
        float colours[12];
        for (int v = 0; v < 3; ++v) {
            for (int k = 0; k < 3; ++k) {
                colours[4 * v + k] = 128.0f + 120.0f * std::sin(3.0f * mesh[t + 3 * v + k]);
            }
            colours[4 * v + 3] = 255.0f;
        }
        G3dPrimitiveF(gc, 8, 3, &mesh[t], 12, &mesh[t + 9], 12, nullptr, 0, colours, 16);
    }
}

std::vector<std::uint32_t> RenderWithThreads(const BandCase& c, int threads) {
    Scene scene(c.width, c.height, c.settings);
    R3dSetState(scene.rc, 7, threads);
    scene.SetCamera(c.distance);
    scene.Begin();
    DrawCase(scene.gc, g3dtest::SphereMesh(0, 0, 0, 1.0f, c.stacks, c.stacks * 2), c);
    // Lines between triangles: the bands must be drawn before a line, and the line after.
    const float line[6] = {-2.0f, -1.5f, -0.5f, 2.0f, 1.7f, -0.5f};
    G3dPrimitiveF(scene.gc, 5, 2, line, 12, nullptr, 0, nullptr, 0, nullptr, 0);
    DrawCase(scene.gc, g3dtest::SphereMesh(0.8f, 0.3f, -0.6f, 0.4f, 8, 16), c);
    scene.End();
    return scene.presenter.pixels;
}

// One thread draws every triangle as it comes; several record the filled ones, transform
// them in chunks and draw them by bands (1400 x 900 is above the banding threshold even
// without anti-aliasing; 320 x 240 is below it, where the triangles still go to the
// threads). The denser spheres give many chunks; the coarse ones too few triangles for
// the threads, which must give the same pixels all the same.
TEST(BandedFrame, EveryPixelAsTheOneThreadFrameDrawsIt) {
    const BandCase cases[] = {
        {"dense Gouraud depth", {true, true, false, true}, 7, 48, -10.0f},
        {"coarse flat", {false, true, false, true}, 7, 4, -10.0f},
        {"dense flat", {false, true, false, true}, 7, 40, -10.0f},
        {"anti-aliased", {true, true, true, true}, 7, 24, -10.0f},
        {"dense anti-aliased", {true, true, true, true}, 7, 64, -10.0f},
        {"no depth test, no culling", {true, false, false, false}, 7, 40, -10.0f},
        {"through the near plane", {true, true, false, true}, 7, 40, -1.2f},
        {"wireframe anti-aliased", {true, true, true, true}, 6, 12, -10.0f},
        {"vertex colours", {true, true, false, true}, 8, 40, -10.0f},
        {"vertex colours anti-aliased", {true, true, true, true}, 8, 40, -10.0f},
        {"small frame, many triangles", {true, true, false, true}, 7, 64, -10.0f, 320, 240},
        {"small frame anti-aliased", {true, true, true, true}, 8, 48, -10.0f, 320, 240},
        // The winding vote starts unknown in every chunk but the first.
        {"fronts winding the other way", {true, true, false, true}, 7, 64, -10.0f, 1400, 900, true},
        {"small, the other way, flat", {false, true, false, true}, 7, 64, -4.0f, 320, 240, true},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint32_t> one = RenderWithThreads(c, 1);
        ASSERT_FALSE(one.empty());
        // Something to compare: the picture is not empty.
        EXPECT_GT(std::count_if(one.begin(), one.end(),
                                [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; }),
                  500);
        for (int threads : {2, 3, 8}) {
            SCOPED_TRACE("threads " + std::to_string(threads));
            const std::vector<std::uint32_t> many = RenderWithThreads(c, threads);
            ASSERT_EQ(one.size(), many.size());
            std::size_t differing = 0;
            for (std::size_t i = 0; i < one.size(); ++i) {
                differing += one[i] != many[i];
            }
            EXPECT_EQ(differing, 0u);
        }
    }
}

// A whole list in one call (a blob's surface) draws exactly as one call a triangle, from the
// last triangle to the first, on one thread and on several.
TEST(BandedFrame, AListInOneCallDrawsAsOneCallATriangle) {
    const std::vector<float> mesh = g3dtest::SphereMesh(0, 0, 0, 1.0f, 48, 96);
    const int count = static_cast<int>(mesh.size() / 18);
    auto render = [&](const Settings& settings, int threads, bool oneCall, bool mirrored) {
        Scene scene(1400, 900, settings);
        R3dSetState(scene.rc, 7, threads);
        scene.SetCamera(-10.0f);
        scene.Begin();
        std::vector<float> drawn = mesh;
        if (mirrored) { // front faces wind the other way
            for (std::size_t t = 0; t + 18 <= drawn.size(); t += 18) {
                for (int k = 0; k < 3; ++k) {
                    std::swap(drawn[t + 3 + k], drawn[t + 6 + k]);
                    std::swap(drawn[t + 12 + k], drawn[t + 15 + k]);
                }
            }
        }
        if (oneCall) {
            const std::size_t last = drawn.size() - 18;
            G3dTrianglesF(scene.gc, count, &drawn[last], &drawn[last + 9],
                          -static_cast<std::ptrdiff_t>(18 * sizeof(float)));
        } else {
            for (int t = count - 1; t >= 0; --t) {
                const std::size_t at = 18 * static_cast<std::size_t>(t);
                G3dPrimitiveF(scene.gc, 7, 3, &drawn[at], 12, &drawn[at + 9], 12, nullptr, 0,
                              nullptr, 0);
            }
        }
        scene.End();
        return scene.presenter.pixels;
    };
    // Without a depth test the later triangle covers the earlier: the order shows.
    const Settings settingsList[] = {{true, true, false, true},
                                     {true, true, true, true},
                                     {false, true, false, true},
                                     {true, false, false, false}};
    for (const Settings& settings : settingsList) {
        for (const bool mirrored : {false, true}) {
            const std::vector<std::uint32_t> calls = render(settings, 1, false, mirrored);
            EXPECT_GT(std::count_if(calls.begin(), calls.end(),
                                    [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; }),
                      500);
            for (const int threads : {1, 3, 8}) {
                SCOPED_TRACE("anti-aliased " + std::to_string(settings.antiAlias) + ", flat " +
                             std::to_string(!settings.gouraud) + ", depth " +
                             std::to_string(settings.depth) + ", mirrored " +
                             std::to_string(mirrored) + ", threads " + std::to_string(threads));
                EXPECT_TRUE(render(settings, threads, true, mirrored) == calls);
            }
        }
    }
}

// The vote on which way fronts wind runs on from one frame to the next: a frame drawn on
// threads must leave it where one thread leaves it, or the next frame differs.
TEST(BandedFrame, TheWindingVoteCarriesOverAsOnOneThread) {
    auto frames = [](int threads) {
        Scene scene(1400, 900, {true, true, false, true});
        R3dSetState(scene.rc, 7, threads);
        std::vector<std::uint32_t> out;
        BandCase mirrored{"", {}, 7, 48, -10.0f, 1400, 900, true};
        BandCase plain{"", {}, 7, 48, -10.0f};
        for (const BandCase* c : {&mirrored, &plain, &mirrored}) {
            scene.Begin();
            DrawCase(scene.gc, g3dtest::SphereMesh(0, 0, 0, 1.0f, c->stacks, c->stacks * 2), *c);
            scene.End();
            out.insert(out.end(), scene.presenter.pixels.begin(), scene.presenter.pixels.end());
        }
        return out;
    };
    const std::vector<std::uint32_t> one = frames(1);
    EXPECT_EQ(frames(4), one);
}

TEST(BandedFrame, ChangingTheThreadCountBetweenFramesKeepsThePicture) {
    Scene scene(1400, 900, {true, true, true, true});
    auto frame = [&] {
        scene.Begin();
        g3dtest::DrawMesh(scene.gc, g3dtest::SphereMesh(0, 0, 0, 1.0f, 20, 40));
        scene.End();
        return scene.presenter.pixels;
    };
    R3dSetState(scene.rc, 7, 4);
    const std::vector<std::uint32_t> banded = frame();
    R3dSetState(scene.rc, 7, 1);
    EXPECT_EQ(frame(), banded);
    R3dSetState(scene.rc, 7, 0);
    EXPECT_EQ(frame(), banded);
    EXPECT_GT(scene.presenter.LitCount(), 1000);
}

// More triangles than the band queue holds: it is drawn to the end in the middle of the
// frame and starts again, and the picture must not show where.
TEST(BandedFrame, AFrameLongerThanTheQueueKeepsThePicture) {
    const std::vector<float> dense = g3dtest::SphereMesh(0, 0, 0, 1.2f, 420, 420);
    // Some of its triangles lie between rows of samples and are never queued.
    ASSERT_GT(dense.size() / 18, r3d::kBandQueueLimit * 5 / 4);
    auto frame = [&](int threads) {
        // Without culling, so that the far side is queued too.
        Scene scene(1400, 900, {true, true, false, false});
        R3dSetState(scene.rc, 7, threads);
        scene.Begin();
        g3dtest::DrawMesh(scene.gc, dense);
        scene.End();
        return scene.presenter.pixels;
    };
    const std::vector<std::uint32_t> one = frame(1);
    EXPECT_GT(
        std::count_if(one.begin(), one.end(), [](std::uint32_t c) { return (c & 0xFFFFFF) != 0; }),
        100000);
    EXPECT_EQ(frame(3), one);
}

// The thread count follows the processors the process may use (as taskset sets them),
// not the processors the machine has.
TEST(BandedFrame, ThreadsFollowTheProcessAffinity) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    int first = 0;
    while (!CPU_ISSET(first, &all)) {
        ++first;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int allowed = r3d::ProcessorsAllowed();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(allowed, 1);
    EXPECT_EQ(r3d::ProcessorsAllowed(), CPU_COUNT(&all));
}

} // namespace

namespace {

// A chunk drawn on a thread of its own carries the winding vote as a function of the vote
// before it; every vote it reaches, and every "is it above zero" that decides a face, must
// be the one the frame on one thread reaches from whatever vote came before.
TEST(BandedFrame, AChunksWindingVoteMatchesTheVoteCountedInOrder) {
    std::uint32_t seed = 12345;
    auto random = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 16;
    };
    constexpr int kLimit = g3d::WindingVote::kWindingVoteLimit;
    for (int sequence = 0; sequence < 200; ++sequence) {
        std::vector<int> steps(random() % 80);
        // Long runs one way, as a mesh gives them, and noise.
        const int bias = static_cast<int>(random() % 3);
        for (int& step : steps) {
            step = random() % 4 < static_cast<unsigned>(bias + 1) ? 1 : -1;
        }
        for (int before = -kLimit; before <= kLimit; ++before) {
            g3d::WindingVote vote = g3d::WindingVote::Unknown();
            int counted = before;
            for (int step : steps) {
                vote.Add(step);
                counted = std::clamp(counted + step, -kLimit, kLimit);
                ASSERT_EQ(vote.Of(before), counted);
                const bool above =
                    vote.low > 0 || (vote.high > 0 && vote.low <= 0 && before > -vote.shift);
                ASSERT_EQ(above, counted > 0);
            }
        }
    }
}

} // namespace
