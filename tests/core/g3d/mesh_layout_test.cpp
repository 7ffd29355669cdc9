// Lit solid meshes reach the rasterizer by more than one path: packed arrays a triangle at
// a time, any other stride, and many triangles per call must all give the same frame; the
// rows of narrow triangles honour the depth test and the depth write separately.

#include "frame_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using g3dtest::ImagePresenter;
using g3dtest::Scene;
using g3dtest::Settings;

// The mesh's corners as one array of positions and one of normals.
struct Split {
    std::vector<float> positions, normals;
};

Split SplitMesh(const std::vector<float>& mesh) {
    Split out;
    for (std::size_t t = 0; t + 18 <= mesh.size(); t += 18) {
        out.positions.insert(out.positions.end(), &mesh[t], &mesh[t + 9]);
        out.normals.insert(out.normals.end(), &mesh[t + 9], &mesh[t + 18]);
    }
    return out;
}

enum class Layout { PackedPerTriangle, ZeroStride, Interleaved, PaddedOneCall, PackedOneCall };

void Draw(G3dGC gc, const std::vector<float>& mesh, Layout layout) {
    const Split split = SplitMesh(mesh);
    const int corners = static_cast<int>(split.positions.size() / 3);
    switch (layout) {
    case Layout::PackedPerTriangle:
        g3dtest::DrawMesh(gc, mesh);
        break;
    case Layout::ZeroStride:
        for (std::size_t t = 0; t + 18 <= mesh.size(); t += 18) {
            G3dPrimitiveF(gc, 7, 3, &mesh[t], 0, &mesh[t + 9], 0, nullptr, 0, nullptr, 0);
        }
        break;
    case Layout::Interleaved: { // position and normal side by side, 24 bytes a corner
        std::vector<float> both;
        for (int i = 0; i < corners; ++i) {
            both.insert(both.end(), &split.positions[3 * i], &split.positions[3 * i + 3]);
            both.insert(both.end(), &split.normals[3 * i], &split.normals[3 * i + 3]);
        }
        for (int i = 0; i + 3 <= corners; i += 3) {
            G3dPrimitiveF(gc, 7, 3, &both[6 * i], 24, &both[6 * i + 3], 24, nullptr, 0, nullptr, 0);
        }
        break;
    }
    case Layout::PaddedOneCall: { // 16 bytes a corner, the last float unused
        std::vector<float> positions, normals;
        for (int i = 0; i < corners; ++i) {
            positions.insert(positions.end(), &split.positions[3 * i], &split.positions[3 * i + 3]);
            positions.push_back(-1.0f);
            normals.insert(normals.end(), &split.normals[3 * i], &split.normals[3 * i + 3]);
            normals.push_back(7.0f);
        }
        G3dPrimitiveF(gc, 7, corners, positions.data(), 16, normals.data(), 16, nullptr, 0, nullptr,
                      0);
        break;
    }
    case Layout::PackedOneCall:
        G3dPrimitiveF(gc, 7, corners, split.positions.data(), 12, split.normals.data(), 12, nullptr,
                      0, nullptr, 0);
        break;
    }
}

TEST(MeshLayout, EveryStrideAndCallSizeGivesTheSameFrame) {
    // Partly outside the view, so that clipped triangles take the general path too.
    const std::vector<float> mesh = g3dtest::SphereMesh(0.8f, 0.3f, 0.0f, 1.6f, 30, 60);
    for (bool gouraud : {true, false}) {
        for (bool antiAlias : {false, true}) {
            std::vector<std::uint32_t> reference;
            for (Layout layout :
                 {Layout::PackedPerTriangle, Layout::ZeroStride, Layout::Interleaved,
                  Layout::PaddedOneCall, Layout::PackedOneCall}) {
                Scene scene(96, 72, Settings{gouraud, true, antiAlias, true});
                scene.Begin();
                Draw(scene.gc, mesh, layout);
                scene.End();
                if (reference.empty()) {
                    reference = scene.presenter.pixels;
                    ASSERT_GT(scene.presenter.LitCount(), 96 * 72 / 4);
                    continue;
                }
                EXPECT_EQ(scene.presenter.pixels, reference)
                    << "layout " << static_cast<int>(layout) << " gouraud " << gouraud
                    << " anti-alias " << antiAlias;
            }
        }
    }
}

void SetColour(G3dGC gc, float r, float g, float b) {
    const float ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    const float diffuse[4] = {r, g, b, 1.0f};
    G3dSetMatt(gc, 0, 0, ambient);
    G3dSetMatt(gc, 0, 1, diffuse);
}

int Dominant(std::uint32_t c) {
    int r = ImagePresenter::Red(c), g = ImagePresenter::Green(c), b = ImagePresenter::Blue(c);
    return r > g && r > b ? 0 : (g > r && g > b ? 1 : (b > r && b > g ? 2 : -1));
}

TEST(MeshLayout, NarrowTrianglesTestAndWriteDepthSeparately) {
    // Dense meshes, so that every triangle is a few samples wide. A small red sphere in
    // front; behind it a green sphere, then a blue one at exactly the same depths.
    const std::vector<float> front = g3dtest::SphereMesh(0.0f, 0.0f, -2.0f, 0.5f, 24, 48);
    const std::vector<float> back = g3dtest::SphereMesh(0.0f, 0.0f, 2.0f, 1.5f, 48, 96);
    for (bool gouraud : {true, false}) {
        for (bool writeBack : {true, false}) {
            Scene scene(64, 64, Settings{gouraud, true, false, true});
            scene.Begin();
            SetColour(scene.gc, 1.0f, 0.0f, 0.0f);
            g3dtest::DrawMesh(scene.gc, front);
            if (!writeBack) {
                R3dSetState(scene.rc, 2, 512);
            }
            SetColour(scene.gc, 0.0f, 1.0f, 0.0f);
            g3dtest::DrawMesh(scene.gc, back);
            SetColour(scene.gc, 0.0f, 0.0f, 1.0f);
            g3dtest::DrawMesh(scene.gc, back);
            scene.End();
            // The front sphere's stored depth hides both behind it.
            EXPECT_EQ(Dominant(scene.presenter.At(32, 32)), 0)
                << "gouraud " << gouraud << " write " << writeBack;
            // Beside it, a second surface at equal depth fails the test only against a
            // depth that the first one wrote.
            EXPECT_EQ(Dominant(scene.presenter.At(32, 18)), writeBack ? 1 : 2)
                << "gouraud " << gouraud << " write " << writeBack;
        }
    }
}

} // namespace
