// Matrices and the trackball.

#include "core/g3d/g3d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Matrices are stored by rows with the translation in elements 3, 7 and 11. The bottom row is
// ignored, so this suits only transforms without perspective.
void Apply(const float m[16], const float p[3], float out[3]) {
    for (int r = 0; r < 3; ++r) {
        out[r] = m[r * 4] * p[0] + m[r * 4 + 1] * p[1] + m[r * 4 + 2] * p[2] + m[r * 4 + 3];
    }
}

void ExpectIdentity(const float m[16], float tolerance) {
    for (int i = 0; i < 16; ++i) {
        // Multiples of 5 are the diagonal of a 4 x 4 matrix: 0, 5, 10 and 15.
        EXPECT_NEAR(m[i], (i % 5 == 0) ? 1.0f : 0.0f, tolerance) << i;
    }
}

const float kCentre[2] = {100.0f, 80.0f};

} // namespace

TEST(Matrix, RotationCarriesAxesAsRodriguesSays) {
    float r[16];
    G3dRotateMatrix(90.0f, 0, 0, 2.0f, r); // the axis need not be unit length
    const float x[3] = {1, 0, 0};
    float out[3];
    Apply(r, x, out);
    EXPECT_NEAR(out[0], 0.0f, 1e-6f);
    EXPECT_NEAR(out[1], 1.0f, 1e-6f);
    EXPECT_NEAR(out[2], 0.0f, 1e-6f);
    // An axis of zero length and, below, an angle that is not a number must both give the identity
    // exactly, hence the tolerance of 0.
    G3dRotateMatrix(45.0f, 0, 0, 0, r);
    ExpectIdentity(r, 0.0f);
    G3dRotateMatrix(NAN, 1, 0, 0, r);
    ExpectIdentity(r, 0.0f);
}

TEST(Matrix, ProductAppliesTheSecondFactorFirstAndMayAlias) {
    float a[16], b[16], ab[16];
    G3dRotateMatrix(90.0f, 0, 0, 1, a); // x -> y
    G3dRotateMatrix(90.0f, 0, 1, 0, b); // z -> x
    G3dMultMatrix(a, b, ab);
    const float z[3] = {0, 0, 1};
    float out[3];
    Apply(ab, z, out);
    EXPECT_NEAR(out[1], 1.0f, 1e-6f); // z -> x -> y
    float copy[16];
    G3dCopyMatrix(a, copy);
    // The output is also the first factor, so the product must not overwrite entries it has still
    // to read; the result is held against ab, made with separate storage.
    G3dMultMatrix(copy, b, copy);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(copy[i], ab[i]);
    }
}

// A drag is a pair of calls: mode 0 gives the starting point and sets the angle to exactly 0, then
// mode 1 gives the end point and yields the rotation, where rounding is allowed for.
TEST(Trackball, SamePointGivesAngleZero) {
    float axis[3], angle = 5.0f;
    G3dTrackball(0, kCentre, 60.0f, 130.0f, 95.0f, axis, &angle);
    EXPECT_EQ(angle, 0.0f);
    G3dTrackball(1, kCentre, 60.0f, 130.0f, 95.0f, axis, &angle);
    EXPECT_NEAR(angle, 0.0f, 1e-3f);
}

TEST(Trackball, SwappedPointsGiveTheOppositeRotation) {
    struct Case {
        float ax, ay, bx, by;
    } cases[] = {{100, 80, 140, 80}, {90, 60, 160, 130}, {10, 10, 190, 150}};
    for (const Case& c : cases) {
        float axis1[3], angle1, axis2[3], angle2, r1[16], r2[16], product[16];
        G3dTrackball(0, kCentre, 60.0f, c.ax, c.ay, axis1, &angle1);
        G3dTrackball(1, kCentre, 60.0f, c.bx, c.by, axis1, &angle1);
        G3dTrackball(0, kCentre, 60.0f, c.bx, c.by, axis2, &angle2);
        G3dTrackball(1, kCentre, 60.0f, c.ax, c.ay, axis2, &angle2);
        // Without this, two rotations of zero would also multiply to the identity and pass.
        EXPECT_GT(angle1, 1.0f);
        EXPECT_NEAR(angle1, angle2, 1e-3f);
        G3dRotateMatrix(angle1, axis1[0], axis1[1], axis1[2], r1);
        G3dRotateMatrix(angle2, axis2[0], axis2[1], axis2[2], r2);
        G3dMultMatrix(r1, r2, product);
        ExpectIdentity(product, 1e-5f);
    }
}

TEST(Trackball, DragToTheRightTurnsTheFrontOfTheModelToTheRight) {
    // The viewer sits at -z; a point on the front of the model must follow the pointer.
    float axis[3], angle, r[16];
    G3dTrackball(0, kCentre, 60.0f, 100.0f, 80.0f, axis, &angle);
    G3dTrackball(1, kCentre, 60.0f, 130.0f, 80.0f, axis, &angle);
    G3dRotateMatrix(angle, axis[0], axis[1], axis[2], r);
    const float front[3] = {0, 0, -1};
    float out[3];
    Apply(r, front, out);
    // The front point is 1 from the origin, so an x above 0.3 means a turn of more than 17
    // degrees; y near 0 shows that a level drag does not tilt it.
    EXPECT_GT(out[0], 0.3f);
    EXPECT_NEAR(out[1], 0.0f, 1e-5f);
}

TEST(Trackball, DegenerateInputGivesAngleZero) {
    float axis[3], angle = 1.0f;
    G3dTrackball(0, kCentre, 0.0f, 10.0f, 10.0f, axis, &angle);
    G3dTrackball(1, kCentre, 0.0f, 50.0f, 10.0f, axis, &angle);
    EXPECT_EQ(angle, 0.0f);
    G3dTrackball(1, kCentre, 60.0f, NAN, INFINITY, axis, &angle);
    EXPECT_EQ(angle, 0.0f);
    // Even with no usable rotation the axis is filled in, with a z of exactly 1.
    EXPECT_EQ(axis[2], 1.0f);
}
