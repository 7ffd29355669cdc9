// The cache of transformed, projected and lit vertices must never answer for settings
// other than the ones it was filled under: not after the sample grid changes behind the
// graphics context's back, and not after its generation counter has gone round.

#include "frame_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using g3dtest::DrawMesh;
using g3dtest::Scene;
using g3dtest::Settings;
using g3dtest::SphereMesh;

std::vector<std::uint32_t> Frame(Scene& scene, const std::vector<float>& mesh) {
    scene.Begin();
    DrawMesh(scene.gc, mesh);
    scene.End();
    return scene.presenter.pixels;
}

void SetAntiAliasing(R3dRC rc, bool on) {
    R3dSetState(rc, on ? 1 : 2, 8192);
    R3dSetState(rc, on ? 1 : 2, 1024);
    R3dSetState(rc, 6, 9);
}

// Switching anti-aliasing touches only the rendering context; positions cached for one
// sample grid would put the picture in the corner of the other.
TEST(VertexCache, SwitchingAntiAliasingBetweenFramesGivesTheFramesOfFreshContexts) {
    const std::vector<float> sphere = SphereMesh(0.0f, 0.0f, 0.0f, 1.0f, 12, 24);
    Scene scene(48, 40);
    const std::vector<std::uint32_t> plain = Frame(scene, sphere);
    ASSERT_GT(scene.presenter.LitCount(), 200);

    Settings smooth;
    smooth.antiAlias = true;
    Scene fresh(48, 40, smooth);
    const std::vector<std::uint32_t> antiAliased = Frame(fresh, sphere);
    ASSERT_NE(antiAliased, plain);

    SetAntiAliasing(scene.rc, true);
    EXPECT_EQ(Frame(scene, sphere), antiAliased);
    SetAntiAliasing(scene.rc, false);
    EXPECT_EQ(Frame(scene, sphere), plain);
}

// Vertices drawn once and then left alone while the settings change as many times as
// the generation counter can count must be transformed again when they come back.
TEST(VertexCache, VerticesUnusedForAFullRoundOfGenerationsAreNotReused) {
    Scene scene(16, 16);
    const float normals[9] = {0, 0, -1, 0, 0, -1, 0, 0, -1};
    // Five small triangles about the window centre, each of its own vertices.
    std::vector<float> marks;
    for (int k = 0; k < 5; ++k) {
        float dx = 0.01f * static_cast<float>(k);
        const float t[9] = {-0.5f + dx, -0.5f, 0.0f, 0.5f + dx, -0.5f, 0.0f, dx, 0.5f, 0.0f};
        marks.insert(marks.end(), t, t + 9);
    }
    float identity[16];
    G3dRotateMatrix(0.0f, 1.0f, 0.0f, 0.0f, identity);
    float away[16];
    G3dCopyMatrix(identity, away);
    away[3] = 100.0f; // far to the right of the window
    float aside[16];
    G3dCopyMatrix(identity, aside);
    aside[3] = 50.0f;

    scene.Begin();
    for (int k = 0; k < 5; ++k) {
        G3dPrimitiveF(scene.gc, 7, 3, &marks[9 * k], 12, normals, 12, nullptr, 0, nullptr, 0);
    }
    scene.End();
    ASSERT_GT(scene.presenter.LitCount(), 0);

    // Every draw after a change of transform starts a generation; this one triangle
    // keeps the changes coming without touching the marks.
    const float other[9] = {3.0f, 3.0f, 1.0f, 4.0f, 3.0f, 1.0f, 3.0f, 4.0f, 1.0f};
    auto nextGeneration = [&](int i) {
        G3dSetTransform(scene.gc, i % 2 == 0 ? aside : identity);
        G3dPrimitiveF(scene.gc, 7, 3, other, 12, normals, 12, nullptr, 0, nullptr, 0);
    };
    const int rounds = 65533; // just short of a 16-bit counter's round
    for (int i = 0; i < rounds; ++i) {
        nextGeneration(i);
    }
    // Around the counter's round, each mark comes back once, moved out of the window.
    for (int k = 0; k < 5; ++k) {
        G3dSetTransform(scene.gc, away);
        scene.Begin();
        G3dPrimitiveF(scene.gc, 7, 3, &marks[9 * k], 12, normals, 12, nullptr, 0, nullptr, 0);
        scene.End();
        EXPECT_EQ(scene.presenter.LitCount(), 0) << "mark " << k;
    }
}

} // namespace
