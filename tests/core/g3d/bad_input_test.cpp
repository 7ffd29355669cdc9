// Hostile numbers fed to the primitives, matrices, camera and port: the libraries must
// neither crash nor hang nor touch memory outside their buffers (the sanitizer build
// checks the last).

#include "frame_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// About one call in four returns one of the special values; the others return a number from -30 to
// 30, so that many calls still reach the drawing code with ordinary geometry between the extreme
// ones.
float Hostile(std::mt19937& random) {
    static const float specials[] = {0.0f,
                                     -0.0f,
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN(),
                                     std::numeric_limits<float>::max(),
                                     -std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::denorm_min(),
                                     1e20f,
                                     -1e20f,
                                     1e-20f};
    std::uniform_int_distribution<int> pick(0, 3);
    if (pick(random) == 0) {
        // The distribution includes both ends, hence the minus one: 11 specials give indices 0 to
        // 10.
        std::uniform_int_distribution<int> which(0, std::size(specials) - 1);
        return specials[which(random)];
    }
    std::uniform_real_distribution<float> value(-30.0f, 30.0f);
    return value(random);
}

} // namespace

TEST(BadInput, RandomInfiniteAndNanNumbersDrawWithoutHarm) {
    // The fixed seed lets a failing round be repeated. The generator lives outside the loop, so
    // the anti-aliased pass continues the sequence with other numbers instead of replaying the
    // first pass.
    std::mt19937 random(1234);
    for (bool antiAlias : {false, true}) {
        g3dtest::Scene scene(48, 40, g3dtest::Settings{true, true, antiAlias, false});
        // Odd strides so that floats are read unaligned; 4 vertices per call.
        std::vector<unsigned char> storage(4 * 28 + 8);
        for (int round = 0; round < 3000; ++round) {
            float values[7 * 4];
            for (float& v : values) {
                v = Hostile(random);
            }
            // The copy begins one byte into the storage, which puts the floats off their natural
            // alignment. It fills bytes 1 to 112 of the 120.
            std::memcpy(storage.data() + 1, values, sizeof values);
            const float* vertices = reinterpret_cast<const float*>(storage.data() + 1);
            // A new transform comes every 50 rounds and stays in force for the rounds between. At
            // multiples of 100 the random matrix is overwritten by a rotation built from hostile
            // arguments; at 50, 150 and so on the 16 raw numbers are used as they are.
            if (round % 50 == 0) {
                float m[16];
                for (float& v : m) {
                    v = Hostile(random);
                }
                if (round % 100 == 0) {
                    G3dRotateMatrix(Hostile(random), Hostile(random), Hostile(random),
                                    Hostile(random), m);
                }
                G3dSetTransform(scene.gc, m);
                float product[16];
                G3dMultMatrix(m, m, product);
            }
            // The camera turns hostile at rounds 250, 750 and so on, and the block below restores
            // it at multiples of 500. Half of the rounds therefore run with a usable camera,
            // without which most triangles might never get as far as being filled.
            if (round % 500 == 250) {
                const float position[4] = {Hostile(random), Hostile(random), Hostile(random), 1};
                const float direction[3] = {Hostile(random), Hostile(random), Hostile(random)};
                const float up[3] = {Hostile(random), Hostile(random), Hostile(random)};
                G3dSetCameraPosition(scene.gc, position, direction, up);
                G3dSetCameraView(scene.gc, Hostile(random), Hostile(random), Hostile(random),
                                 Hostile(random), Hostile(random), Hostile(random));
                G3dSetCameraPort(scene.gc, Hostile(random), Hostile(random), Hostile(random),
                                 Hostile(random));
            }
            if (round % 500 == 0) {
                scene.SetCamera(-10.0f);
                G3dSetCameraPort(scene.gc, 48, 0, 40, 0);
            }
            // Cycles through lines (5), outlines (6) and filled triangles (7). A vertex record is
            // 7 floats, or 28 bytes: the position first, the normal from float 3. Odd rounds also
            // pass the record's start as colours, so those overlap the position.
            int kind = 5 + round % 3;
            scene.Begin();
            G3dPrimitiveF(scene.gc, kind, 4, vertices, 28, vertices + 3, 28, nullptr, 0,
                          round % 2 ? vertices : nullptr, 28);
            scene.End();
            float line[6];
            G3dPointWindowToObject(scene.gc, Hostile(random), Hostile(random), line);
            float axis[3], angle;
            const float centre[2] = {Hostile(random), Hostile(random)};
            G3dTrackball(round % 3, centre, Hostile(random), Hostile(random), Hostile(random), axis,
                         &angle);
            // The angle starts uninitialised, so the trackball has to write a finite one even when
            // the centre, the size or the pointer position is infinite or NaN.
            EXPECT_TRUE(std::isfinite(angle));
        }
        EXPECT_EQ(scene.presenter.width, 48);
    }
}

TEST(BadInput, MalformedCallsDrawNothing) {
    // Culling is off, so a black frame cannot be the result of the triangle facing away. Each call
    // below spoils one argument of an otherwise drawable triangle.
    g3dtest::Scene scene(32, 32, g3dtest::Settings{true, true, false, false});
    const float tri[9] = {-1, -1, 0, 1, -1, 0, 0, 1, 0};
    scene.Begin();
    G3dPrimitiveF(scene.gc, 7, 2, tri, 12, tri, 12, nullptr, 0, nullptr, 0); // too few
    G3dPrimitiveF(scene.gc, 7, -3, tri, 12, tri, 12, nullptr, 0, nullptr, 0);
    G3dPrimitiveF(scene.gc, 7, 3, tri, -12, tri, 12, nullptr, 0, nullptr, 0);
    G3dPrimitiveF(scene.gc, 7, 3, nullptr, 12, tri, 12, nullptr, 0, nullptr, 0);
    G3dPrimitiveF(scene.gc, 42, 3, tri, 12, tri, 12, nullptr, 0, nullptr, 0);
    G3dPrimitiveF(nullptr, 7, 3, tri, 12, tri, 12, nullptr, 0, nullptr, 0);
    scene.End();
    EXPECT_EQ(scene.presenter.LitCount(), 0);
    // Null contexts everywhere are ignored.
    R3dSetState(nullptr, 1, 8);
    R3dClearBuffers(nullptr, 5);
    R3dSwapBuffers(nullptr, 0);
    G3dSetWindowSize(nullptr, 10, 10);
    float line[6];
    G3dPointWindowToObject(nullptr, 1, 1, line);
    // The array was not initialised, so this also shows that a null context still gets a line
    // written, with 1 as its last number.
    EXPECT_EQ(line[5], 1.0f);
}

TEST(BadInput, HugeWindowIsRefusedNotAllocated) {
    g3dtest::Scene scene(16, 16);
    G3dSetWindowSize(scene.gc, 1 << 30, 1 << 30); // clamped to 16384 x 16384: too many samples
    scene.Begin();
    const float tri[9] = {-1, -1, 0, 1, -1, 0, 0, 1, 0};
    G3dPrimitiveF(scene.gc, 7, 3, tri, 12, tri, 12, nullptr, 0, nullptr, 0);
    scene.End();
    EXPECT_EQ(scene.presenter.presentCount, 0);
    // One negative side is enough to make the window empty. The present count is never reset, so
    // zero here covers both the oversized and the negative window.
    G3dSetWindowSize(scene.gc, -5, 20);
    scene.Begin();
    scene.End();
    EXPECT_EQ(scene.presenter.presentCount, 0);
}
