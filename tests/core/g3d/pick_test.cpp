// Pick lines agree with what is drawn.

#include "frame_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Distance from point c to the line (p, unit d).
float DistanceToLine(const float line[6], const float c[3]) {
    float v[3] = {c[0] - line[0], c[1] - line[1], c[2] - line[2]};
    float t = v[0] * line[3] + v[1] * line[4] + v[2] * line[5];
    float dx = v[0] - t * line[3], dy = v[1] - t * line[4], dz = v[2] - t * line[5];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float Length(const float* d) {
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

} // namespace

TEST(Pick, LineThroughTheWindowCentreMeetsTheCentreOfTheModel) {
    g3dtest::Scene scene(200, 150);
    float line[6];
    G3dPointWindowToObject(scene.gc, 100.0f, 75.0f, line);
    const float origin[3] = {0, 0, 0};
    EXPECT_NEAR(line[0], 0.0f, 1e-6f);
    EXPECT_NEAR(line[1], 0.0f, 1e-6f);
    EXPECT_NEAR(line[2], -10.0f, 1e-6f); // starts at the eye
    EXPECT_NEAR(Length(line + 3), 1.0f, 1e-5f);
    EXPECT_NEAR(DistanceToLine(line, origin), 0.0f, 1e-5f);
    EXPECT_GT(line[5], 0.99f);
}

TEST(Pick, AfterARotationTheLineIsInModelCoordinates) {
    g3dtest::Scene scene(200, 150);
    float rotation[16];
    G3dRotateMatrix(90.0f, 0, 1, 0, rotation); // model z -> world x, model x -> world -z
    G3dSetTransform(scene.gc, rotation);
    float line[6];
    G3dPointWindowToObject(scene.gc, 100.0f, 75.0f, line);
    const float origin[3] = {0, 0, 0};
    EXPECT_NEAR(DistanceToLine(line, origin), 0.0f, 1e-5f);
    // The eye at world (0, 0, -10) is the model point (10, 0, 0).
    EXPECT_NEAR(line[0], 10.0f, 1e-4f);
    EXPECT_NEAR(line[2], 0.0f, 1e-4f);
    EXPECT_NEAR(line[3], -1.0f, 1e-5f);
    // A field at model (0, 0, 2) sits at world (2, 0, 0), right of the centre: the line
    // through the centre misses it, the line through its pixel meets it.
    const float field[3] = {0, 0, 2};
    EXPECT_GT(DistanceToLine(line, field), 1.0f);
    // World x 2 at depth 10 is 2 / (0.2 x 10) of the half height 75 from the centre.
    G3dPointWindowToObject(scene.gc, 100.0f + 75.0f, 75.0f, line);
    EXPECT_NEAR(DistanceToLine(line, field), 0.0f, 1e-4f);
}

TEST(Pick, LineThroughADrawnSpheresPixelsMeetsTheSphere) {
    g3dtest::Scene scene(160, 100);
    float rotation[16];
    G3dRotateMatrix(30.0f, 1, 1, 0, rotation);
    G3dSetTransform(scene.gc, rotation);
    const float centre[3] = {1.2f, -0.6f, 0.5f};
    scene.Begin();
    g3dtest::DrawMesh(scene.gc, g3dtest::SphereMesh(centre[0], centre[1], centre[2], 0.4f, 12, 24));
    scene.End();
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < scene.presenter.height; ++y) {
        for (int x = 0; x < scene.presenter.width; ++x) {
            if ((scene.presenter.At(x, y) & 0xFFFFFF) != 0) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
        }
    }
    ASSERT_GT(n, 20);
    float line[6];
    G3dPointWindowToObject(scene.gc, static_cast<float>(sx / n), static_cast<float>(sy / n), line);
    EXPECT_LT(DistanceToLine(line, centre), 0.05f);
}

TEST(Pick, SingularTransformStillGivesAUnitDirection) {
    g3dtest::Scene scene(64, 64);
    const float zero[16] = {};
    G3dSetTransform(scene.gc, zero);
    float line[6];
    G3dPointWindowToObject(scene.gc, 10.0f, 20.0f, line);
    for (float v : line) {
        EXPECT_TRUE(std::isfinite(v));
    }
    EXPECT_NEAR(Length(line + 3), 1.0f, 1e-5f);
}
