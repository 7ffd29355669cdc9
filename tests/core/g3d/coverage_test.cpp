// Triangles that share edges must cover each pixel once: no cracks, no doubly drawn
// pixels, whatever the vertices' sub-pixel positions.

#include "frame_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

constexpr int kSize = 64;

// Camera at the origin looking along +z: at depth 5 the window spans -1..1, so window
// point (px, py) is the world point (px / 32 - 1, 1 - py / 32, 5).
void WindowToWorld(float px, float py, float* out) {
    out[0] = px / (kSize / 2.0f) - 1.0f;
    out[1] = 1.0f - py / (kSize / 2.0f);
    out[2] = 5.0f;
}

struct Mesh {
    std::vector<float> triangles; // 9 floats each
};

// A jittered grid of quads over window x, y in [lo, hi], each split along a diagonal,
// one inner vertex sitting exactly on a pixel centre.
Mesh MakeMesh(std::mt19937& random, float lo, float hi, int cells) {
    std::uniform_real_distribution<float> jitter(-0.35f, 0.35f);
    float step = (hi - lo) / cells;
    std::vector<float> grid((cells + 1) * (cells + 1) * 2);
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            bool inside = i > 0 && j > 0 && i < cells && j < cells;
            float* g = &grid[(j * (cells + 1) + i) * 2];
            g[0] = lo + i * step + (inside ? jitter(random) * step : 0.0f);
            g[1] = lo + j * step + (inside ? jitter(random) * step : 0.0f);
        }
    }
    int centre = cells / 2 * (cells + 1) + cells / 2;
    grid[centre * 2] = std::floor(lo + cells / 2 * step) + 0.5f;
    grid[centre * 2 + 1] = std::floor(lo + cells / 2 * step) + 0.5f;
    Mesh mesh;
    auto vertex = [&](int i, int j) {
        float w[3];
        WindowToWorld(grid[(j * (cells + 1) + i) * 2], grid[(j * (cells + 1) + i) * 2 + 1], w);
        mesh.triangles.insert(mesh.triangles.end(), w, w + 3);
    };
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            bool flip = (i + j) % 2 == 1;
            vertex(i, j);
            vertex(i + 1, j);
            vertex(flip ? i : i + 1, j + 1);
            vertex(flip ? i + 1 : i, j);
            vertex(i + 1, j + 1);
            vertex(i, j + 1);
        }
    }
    return mesh;
}

// How many triangles drew each pixel, each triangle rendered in a frame of its own.
std::vector<int> CoverageCounts(const Mesh& mesh) {
    g3dtest::Scene scene(kSize, kSize, g3dtest::Settings{false, false, false, false});
    const float position[4] = {0, 0, 0, 1};
    const float direction[3] = {0, 0, 1};
    const float up[3] = {0, 1, 0};
    G3dSetCameraPosition(scene.gc, position, direction, up);
    const float white[12] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    std::vector<int> counts(kSize * kSize, 0);
    for (std::size_t t = 0; t + 9 <= mesh.triangles.size(); t += 9) {
        scene.Begin();
        G3dPrimitiveF(scene.gc, 7, 3, &mesh.triangles[t], 12, nullptr, 0, nullptr, 0, white, 16);
        scene.End();
        for (int k = 0; k < kSize * kSize; ++k) {
            counts[k] += (scene.presenter.pixels[k] & 0xFFFFFF) != 0;
        }
    }
    return counts;
}

} // namespace

TEST(Coverage, MeshOfAdjacentTrianglesCoversEachPixelExactlyOnce) {
    std::mt19937 random(7);
    for (int round = 0; round < 3; ++round) {
        // The mesh spans window pixels 8..56 exactly, so pixel centres 8.5 .. 55.5.
        Mesh mesh = MakeMesh(random, 8.0f, 56.0f, 6 + round * 3);
        std::vector<int> counts = CoverageCounts(mesh);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                int expected = (x >= 8 && x < 56 && y >= 8 && y < 56) ? 1 : 0;
                ASSERT_EQ(counts[y * kSize + x], expected)
                    << "round " << round << " pixel " << x << "," << y;
            }
        }
    }
}

TEST(Coverage, MeshReachingPastTheWindowLeavesNoCracksAfterClipping) {
    std::mt19937 random(11);
    Mesh mesh = MakeMesh(random, -20.0f, 84.0f, 9);
    std::vector<int> counts = CoverageCounts(mesh);
    int cracks = 0, doubles = 0;
    for (int c : counts) {
        cracks += c == 0;
        doubles += c > 1;
    }
    EXPECT_EQ(cracks, 0);
    EXPECT_EQ(doubles, 0);
}
