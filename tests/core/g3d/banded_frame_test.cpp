// A large frame is drawn in bands of rows on several threads; every pixel must come out
// as the one-thread frame draws it, whatever the settings.

#include "core/g3d/band_queue.h"
#include "core/g3d/band_workers.h"
#include "frame_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <sched.h>

using g3dtest::Scene;
using g3dtest::Settings;

namespace {

struct BandCase {
    const char* name;
    Settings settings;
    int kind;       // 7 filled, 6 outlines
    int stacks;     // sphere detail: few stacks give large triangles across bands
    float distance; // camera distance: near puts triangles through the near plane
};

std::vector<std::uint32_t> RenderWithThreads(const BandCase& c, int threads) {
    // 1400 x 900: above the banding threshold even without anti-aliasing.
    Scene scene(1400, 900, c.settings);
    R3dSetState(scene.rc, 7, threads);
    scene.SetCamera(c.distance);
    scene.Begin();
    g3dtest::DrawMesh(scene.gc, g3dtest::SphereMesh(0, 0, 0, 1.0f, c.stacks, c.stacks * 2), c.kind);
    // Lines between triangles: the bands must be drawn before a line, and the line after.
    const float line[6] = {-2.0f, -1.5f, -0.5f, 2.0f, 1.7f, -0.5f};
    G3dPrimitiveF(scene.gc, 5, 2, line, 12, nullptr, 0, nullptr, 0, nullptr, 0);
    g3dtest::DrawMesh(scene.gc, g3dtest::SphereMesh(0.8f, 0.3f, -0.6f, 0.4f, 8, 16), c.kind);
    scene.End();
    return scene.presenter.pixels;
}

TEST(BandedFrame, EveryPixelAsTheOneThreadFrameDrawsIt) {
    const BandCase cases[] = {
        {"dense Gouraud depth", {true, true, false, true}, 7, 48, -10.0f},
        {"coarse flat", {false, true, false, true}, 7, 4, -10.0f},
        {"anti-aliased", {true, true, true, true}, 7, 24, -10.0f},
        {"no depth test, no culling", {true, false, false, false}, 7, 12, -10.0f},
        {"through the near plane", {true, true, false, true}, 7, 16, -1.2f},
        {"wireframe anti-aliased", {true, true, true, true}, 6, 12, -10.0f},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint32_t> one = RenderWithThreads(c, 1);
        ASSERT_FALSE(one.empty());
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
