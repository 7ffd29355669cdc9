// Frames rendered in memory, checked by their pixels.

#include "frame_fixture.h"

#include <gtest/gtest.h>

#include <set>

using g3dtest::ImagePresenter;
using g3dtest::Scene;
using g3dtest::Settings;

namespace {

// Bounding box of the lit pixels.
struct Box {
    // The minimums start above and the maximums below any pixel, so the first lit pixel sets all
    // four. A black frame leaves maxX and maxY at -1.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};
// The bounds are inclusive, so the height in pixels is maxY - minY + 1.
Box LitBox(const ImagePresenter& p) {
    Box b;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if ((p.At(x, y) & 0xFFFFFF) != 0) {
                b.minX = std::min(b.minX, x);
                b.maxX = std::max(b.maxX, x);
                b.minY = std::min(b.minY, y);
                b.maxY = std::max(b.maxY, y);
            }
        }
    }
    return b;
}

void DrawSphereFrame(Scene& scene, int kind = 7) {
    scene.Begin();
    g3dtest::DrawMesh(scene.gc, g3dtest::SphereMesh(0, 0, 0, 1.0f, 16, 32), kind);
    scene.End();
}

// One big triangle in the plane z = depth, facing the camera, colours given per vertex.
void DrawFacingTriangle(G3dGC gc, float depth, float size, const float colour[4]) {
    // The base is at the bottom and the tip at the top centre, which covers the middle of the
    // window. The normals point to -z, toward the camera, so the triangle survives culling.
    const float v[9] = {-size, -size, depth, size, -size, depth, 0.0f, size, depth};
    const float n[9] = {0, 0, -1, 0, 0, -1, 0, 0, -1};
    // The fourth component is fixed at 255; colour[3] is not read. Colours given this way reach
    // the frame unlit: pure red comes out as 0xFFFF0000.
    const float c[12] = {colour[0], colour[1], colour[2], 255,       colour[0], colour[1],
                         colour[2], 255,       colour[0], colour[1], colour[2], 255};
    G3dPrimitiveF(gc, 7, 3, v, 12, n, 12, nullptr, 0, c, 16);
}

} // namespace

TEST(Frame, SphereUnderTheViewSettingsIsBlueAndCentredInABlackFrame) {
    Scene scene(160, 120);
    DrawSphereFrame(scene);
    const ImagePresenter& p = scene.presenter;
    ASSERT_EQ(p.width, 160);
    ASSERT_EQ(p.height, 120);
    std::uint32_t centre = p.At(80, 60);
    // The diffuse colour has blue only, and the ambient part is an equal 0.3 in all three
    // channels, about 76 of 255. Light therefore raises blue alone, while red and green stay
    // equal.
    EXPECT_GT(ImagePresenter::Blue(centre), ImagePresenter::Red(centre) + 40);
    EXPECT_EQ(ImagePresenter::Red(centre), ImagePresenter::Green(centre));
    EXPECT_GE(ImagePresenter::Red(centre), 70); // the grey ambient part
    for (auto [x, y] : {std::pair{0, 0}, {159, 0}, {0, 119}, {159, 119}}) {
        EXPECT_EQ(p.At(x, y), 0xFF000000u);
    }
    // Radius 1 at distance 10 under a half-height of 0.2 x 10: half the height.
    Box b = LitBox(p);
    // Columns run from 0 to 159, so the middle is 79.5, not 80; likewise 59.5 for the 120 rows.
    EXPECT_NEAR((b.minX + b.maxX) / 2.0, 79.5, 1.0);
    EXPECT_NEAR((b.minY + b.maxY) / 2.0, 59.5, 1.0);
    EXPECT_NEAR(b.maxY - b.minY + 1, 60, 2);
    // The light comes from above: the top half is brighter than the bottom half.
    EXPECT_GT(ImagePresenter::Blue(p.At(80, 50)), ImagePresenter::Blue(p.At(80, 70)));
}

TEST(Frame, WideWindowKeepsTheSphereRound) {
    Scene scene(300, 100);
    DrawSphereFrame(scene);
    Box b = LitBox(scene.presenter);
    // The view volume is square while the window is three times as wide as high. Mapped straight
    // onto the port, the sphere would come out three times too wide, so this checks that the
    // library corrects for the window's shape.
    EXPECT_NEAR(b.maxX - b.minX, b.maxY - b.minY, 2);
    EXPECT_NEAR((b.minX + b.maxX) / 2.0, 149.5, 1.0);
}

TEST(Frame, SameFrameTwiceGivesTheSamePixels) {
    Scene scene(96, 64, Settings{true, true, true, true});
    DrawSphereFrame(scene);
    std::vector<std::uint32_t> first = scene.presenter.pixels;
    DrawSphereFrame(scene);
    EXPECT_EQ(first, scene.presenter.pixels);
    // Without this count the comparison above could pass on a second frame that never arrived,
    // since the presenter would still hold the first.
    EXPECT_EQ(scene.presenter.presentCount, 2);
}

TEST(Frame, BackFaceCullingDropsTrianglesFacingAway) {
    const float v[9] = {-1, -1, 0, 1, -1, 0, 0, 1, 0};
    // The vertices run counter-clockwise on screen, which would make this a front face if no
    // normals were given. The normals point away and must win over the winding.
    const float away[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    for (bool cull : {true, false}) {
        Scene scene(64, 64, Settings{true, true, false, cull});
        scene.Begin();
        G3dPrimitiveF(scene.gc, 7, 3, v, 12, away, 12, nullptr, 0, nullptr, 0);
        scene.End();
        EXPECT_EQ(scene.presenter.LitCount() > 0, !cull) << "cull " << cull;
    }
}

TEST(Frame, BackFacesAreJudgedAfterTheModelTransform) {
    // A triangle in the plane z = 0 and the camera at (0, 0, -10); matrices row by row.
    const float toward[3] = {0, 0, -1}, away[3] = {0, 0, 1}, sideways[3] = {-1, 0, 0};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Half a turn about y: x and z change sign, so a normal toward the camera ends up pointing
    // away.
    const float turned[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    // Mirroring in x reverses the winding on screen but leaves a normal along z alone, so the
    // triangle must still be drawn.
    const float mirroredX[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The triangle lies in z = 0 and does not move, but its normal is reversed, so the result is
    // the opposite of the identity case.
    const float mirroredZ[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    // Matrices keep the translation in the fourth column. The 0.5 moves the vertices from x =
    // -0.4, 0.4 and 0 to 0.1, 0.9 and 0.5. All are then right of the camera, so a normal along -x
    // leans back toward it at each one; unshifted, the three leanings are -0.4, 0.4 and 0 and
    // cancel out.
    const float shiftedRight[16] = {1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float flattened[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    struct Case {
        const char* name;
        const float* transform;
        const float* normal;
        bool drawn;
    } cases[] = {
        {"identity, toward", identity, toward, true},
        {"identity, away", identity, away, false},
        {"turned about y, toward", turned, toward, false},
        {"turned about y, away", turned, away, true},
        {"mirrored in x, toward", mirroredX, toward, true},
        {"mirrored in z, toward", mirroredZ, toward, false},
        // Normals pointing left face the camera only once the triangle sits to its right.
        {"identity, sideways", identity, sideways, false},
        {"shifted right, sideways", shiftedRight, sideways, true},
        // A singular transform has no inverse to carry the camera back with.
        {"flattened, toward", flattened, toward, true},
        {"flattened, away", flattened, away, false},
    };
    const float v[9] = {-0.4f, -0.4f, 0, 0.4f, -0.4f, 0, 0, 0.4f, 0};
    for (const Case& c : cases) {
        float n[9];
        for (int k = 0; k < 9; ++k) {
            n[k] = c.normal[k % 3];
        }
        // A new scene per case keeps one case's transform from reaching the next.
        Scene scene(64, 64);
        G3dSetTransform(scene.gc, c.transform);
        scene.Begin();
        G3dPrimitiveF(scene.gc, 7, 3, v, 12, n, 12, nullptr, 0, nullptr, 0);
        scene.End();
        EXPECT_EQ(scene.presenter.LitCount() > 0, c.drawn) << c.name;
    }
}

TEST(Frame, WithoutNormalsCounterClockwiseOnScreenIsTheFront) {
    const float counterClockwise[9] = {-1, -1, 0, 1, -1, 0, 0, 1, 0};
    // The same triangle with its last two vertices swapped.
    const float clockwise[9] = {-1, -1, 0, 0, 1, 0, 1, -1, 0};
    for (bool front : {true, false}) {
        Scene scene(64, 64);
        scene.Begin();
        G3dPrimitiveF(scene.gc, 7, 3, front ? counterClockwise : clockwise, 12, nullptr, 0, nullptr,
                      0, nullptr, 0);
        scene.End();
        EXPECT_EQ(scene.presenter.LitCount() > 0, front) << "front " << front;
        if (front) {
            // Lit from its face normal, which points at the camera.
            EXPECT_GT(ImagePresenter::Blue(scene.presenter.At(32, 32)), 100);
        }
    }
}

TEST(Frame, CullingOffShowsTheFarSideOfAWireframe) {
    Scene culled(96, 96);
    DrawSphereFrame(culled, 6);
    Scene all(96, 96, Settings{true, true, false, false});
    DrawSphereFrame(all, 6);
    // Both scenes draw the same lines; the extra pixels come from edges on the far half, which
    // culling removes. The margin of 50 keeps a few stray pixels from passing for a far side.
    EXPECT_GT(all.presenter.LitCount(), culled.presenter.LitCount() + 50);
}

TEST(Frame, WireframeLeavesTheInsideOfTrianglesDark) {
    Scene solid(128, 128);
    DrawSphereFrame(solid, 7);
    Scene wire(128, 128);
    DrawSphereFrame(wire, 6);
    EXPECT_GT(wire.presenter.LitCount(), 100);
    EXPECT_LT(wire.presenter.LitCount(), solid.presenter.LitCount() * 3 / 4);
    // Inside the silhouette most pixels stay dark.
    int darkInside = 0;
    for (std::size_t i = 0; i < wire.presenter.pixels.size(); ++i) {
        // Counts pixels that the solid sphere lights and the wireframe does not. One index serves
        // both pictures because both windows are 128 x 128.
        darkInside += (solid.presenter.pixels[i] & 0xFFFFFF) != 0 &&
                      (wire.presenter.pixels[i] & 0xFFFFFF) == 0;
    }
    EXPECT_GT(darkInside, solid.presenter.LitCount() / 3);
}

TEST(Frame, FlatShadingGivesOneColourPerTriangleGouraudBlends) {
    // One lit triangle whose vertex normals differ strongly.
    const float v[9] = {-1.5f, -1.5f, 0, 1.5f, -1.5f, 0, 0, 1.5f, 0};
    // The three normals have unit length and the first two are at right angles, so the light meets
    // the corners very differently. All share z = -0.7071, toward the camera, which keeps the
    // triangle from being culled.
    const float n[9] = {0, 0.7071f, -0.7071f, 0, -0.7071f, -0.7071f, 0.7071f, 0, -0.7071f};
    for (bool gouraud : {true, false}) {
        Scene scene(64, 64, Settings{gouraud, true, false, true});
        scene.Begin();
        G3dPrimitiveF(scene.gc, 7, 3, v, 12, n, 12, nullptr, 0, nullptr, 0);
        scene.End();
        std::set<std::uint32_t> colours;
        for (std::uint32_t c : scene.presenter.pixels) {
            // The background is left out, so the set holds the triangle's own shades: a single one
            // when flat, many when blended.
            if ((c & 0xFFFFFF) != 0) {
                colours.insert(c);
            }
        }
        ASSERT_FALSE(colours.empty());
        if (gouraud) {
            EXPECT_GT(colours.size(), 10u);
        } else {
            EXPECT_EQ(colours.size(), 1u);
        }
    }
}

TEST(Frame, DepthTestKeepsTheNearerTriangle) {
    const float red[4] = {255, 0, 0, 255};
    const float green[4] = {0, 255, 0, 255};
    for (bool depth : {true, false}) {
        Scene scene(64, 64, Settings{true, depth, false, true});
        scene.Begin();
        // The nearer triangle is drawn first on purpose. Without the depth test the later green
        // one overwrites it; with the test, green at distance 12 loses to red at distance 8.
        DrawFacingTriangle(scene.gc, -2.0f, 1.0f, red); // nearer the camera at z = -10
        DrawFacingTriangle(scene.gc, 2.0f, 1.0f, green);
        scene.End();
        std::uint32_t centre = scene.presenter.At(32, 32);
        EXPECT_EQ(centre, depth ? 0xFFFF0000u : 0xFF00FF00u) << "depth " << depth;
    }
}

TEST(Frame, StateChangesAndLinesFollowTheTrianglesDrawnBeforeThem) {
    const float red[4] = {255, 0, 0, 255};
    const float green[4] = {0, 255, 0, 255};
    {
        // Drawn under the depth test, which goes off only afterwards.
        Scene scene(64, 64, Settings{true, true, false, true});
        scene.Begin();
        DrawFacingTriangle(scene.gc, -2.0f, 1.0f, red);
        DrawFacingTriangle(scene.gc, 2.0f, 1.0f, green);
        // Comes after both triangles but before the swap. A renderer that holds triangles back has
        // to draw them before it accepts the change; otherwise green, drawn last, would cover red.
        R3dSetState(scene.rc, 2, 8);
        scene.End();
        EXPECT_EQ(scene.presenter.At(32, 32), 0xFFFF0000u);
    }
    {
        // Without the depth test a line drawn after a triangle lies on top of it.
        Scene scene(64, 64, Settings{true, false, false, true});
        scene.Begin();
        DrawFacingTriangle(scene.gc, -2.0f, 1.0f, red);
        // The line lies behind the triangle, at z = 2 against -2, so it can show only because the
        // depth test is off and it is drawn later.
        const float line[6] = {-1.0f, 0.0f, 2.0f, 1.0f, 0.0f, 2.0f};
        const float colours[8] = {0, 255, 0, 255, 0, 255, 0, 255};
        G3dPrimitiveF(scene.gc, 5, 2, line, 12, nullptr, 0, nullptr, 0, colours, 16);
        scene.End();
        int greenInRow = 0;
        // The line at y = 0 falls on the border between rows 31 and 32, so a few rows are searched
        // instead of relying on one.
        for (int y = 30; y <= 34; ++y) {
            greenInRow += scene.presenter.At(32, y) == 0xFF00FF00u;
        }
        EXPECT_GE(greenInRow, 1);
    }
}

TEST(Frame, AntiAliasingSoftensEdges) {
    const float white[4] = {255, 255, 255, 255};
    for (bool antiAlias : {false, true}) {
        Scene scene(64, 64, Settings{true, true, antiAlias, true});
        scene.Begin();
        DrawFacingTriangle(scene.gc, 0.0f, 1.3f, white);
        scene.End();
        int partial = 0;
        for (std::uint32_t c : scene.presenter.pixels) {
            int r = ImagePresenter::Red(c);
            // The triangle is plain white on black, so a value strictly between 0 and 255 can come
            // only from a pixel that an edge covers in part.
            partial += r > 0 && r < 255;
        }
        if (antiAlias) {
            EXPECT_GT(partial, 20);
        } else {
            EXPECT_EQ(partial, 0);
        }
        // Smoothing must not change the size of the picture handed over, however many samples go
        // into a pixel.
        EXPECT_EQ(scene.presenter.width, 64);
    }
}

TEST(Frame, TriangleThroughTheNearPlaneIsClippedNotDropped) {
    // Reaches from z = 5 to behind the camera at z = -10.
    const float v[9] = {-1, -1, 5, 1, -1, 5, 0, 0.5f, -20};
    const float white[12] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    Scene scene(64, 64, Settings{true, true, false, false});
    scene.Begin();
    G3dPrimitiveF(scene.gc, 7, 3, v, 12, nullptr, 0, nullptr, 0, white, 16);
    scene.End();
    EXPECT_GT(scene.presenter.LitCount(), 100);
    // A triangle wholly behind the camera draws nothing.
    const float behind[9] = {-1, -1, -12, 1, -1, -12, 0, 1, -12};
    scene.Begin();
    G3dPrimitiveF(scene.gc, 7, 3, behind, 12, nullptr, 0, nullptr, 0, white, 16);
    scene.End();
    EXPECT_EQ(scene.presenter.LitCount(), 0);
}

TEST(Frame, AxisLinesToFarPointsReachTheWindowEdge) {
    const float white[8] = {255, 255, 255, 255, 255, 255, 255, 255};
    Scene scene(64, 64);
    for (float end : {10000.0f, -10000.0f}) {
        scene.Begin();
        const float segment[6] = {0, 0, 0, end, 0, 0};
        G3dPrimitiveF(scene.gc, 5, 2, segment, 12, nullptr, 0, nullptr, 0, white, 16);
        scene.End();
        // A horizontal line through the centre, from the centre to one edge.
        int edgeX = end > 0 ? 63 : 0;
        // The line runs along the border of rows 31 and 32 and may land in either. Combining the
        // two pixels gives full white if one is white, since the other is opaque black.
        EXPECT_EQ(scene.presenter.At(edgeX, 32) | scene.presenter.At(edgeX, 31), 0xFFFFFFFFu)
            << end;
        // The segment starts at the centre, so the opposite edge has to stay black; a far endpoint
        // that wrapped round or changed sign would light it.
        EXPECT_EQ(scene.presenter.At(63 - edgeX, 32), 0xFF000000u) << end;
    }
    // Along the view axis the line starts at the far plane and ends at the near plane.
    scene.Begin();
    // Set off the axis, so that it projects to a stretch of pixels and not to a single point. At
    // distance d it appears 1/d of the half-window from the centre: at the window's edge for d =
    // 1, and almost in the middle at the far plane, d = 100.
    const float depthSegment[6] = {0.2f, 0.2f, -10000, 0.2f, 0.2f, 10000};
    G3dPrimitiveF(scene.gc, 5, 2, depthSegment, 12, nullptr, 0, nullptr, 0, white, 16);
    scene.End();
    EXPECT_GT(scene.presenter.LitCount(), 0);
}

TEST(Frame, LinesAreAsManyPixelsWideAsTheLineWidthSays) {
    const float white[8] = {255, 255, 255, 255, 255, 255, 255, 255};
    const float segment[6] = {-1, 0, 0, 1, 0, 0}; // horizontal, through the centre
    struct Case {
        bool antiAlias;
        int width;
        int expectedRows;
    };
    // The light across the line adds up to its width in pixels, anti-aliased or not.
    for (Case c : {Case{false, 1, 1}, Case{false, 5, 5}, Case{true, 1, 1}, Case{true, 4, 4},
                   Case{false, 0, 1}, Case{false, 1000, 64}}) {
        Settings settings;
        settings.antiAlias = c.antiAlias;
        Scene scene(64, 64, settings);
        R3dSetState(scene.rc, 8, c.width);
        scene.Begin();
        G3dPrimitiveF(scene.gc, 5, 2, segment, 12, nullptr, 0, nullptr, 0, white, 16);
        scene.End();
        int light = 0;
        for (int y = 0; y < 64; ++y) {
            light += ImagePresenter::Red(scene.presenter.At(32, y));
        }
        EXPECT_NEAR(light / 255.0, c.expectedRows, 0.05)
            << "anti-aliased " << c.antiAlias << ", width " << c.width;
    }
}

TEST(Frame, EmptyWindowDrawsAndPresentsNothing) {
    Scene scene(0, 0);
    DrawSphereFrame(scene);
    EXPECT_EQ(scene.presenter.presentCount, 0);
    // One zero side is enough to make the window empty, even when the other is positive.
    G3dSetWindowSize(scene.gc, 0, 50);
    DrawSphereFrame(scene);
    EXPECT_EQ(scene.presenter.presentCount, 0);
    G3dSetWindowSize(scene.gc, 32, 32);
    // The port is set again because the scene was built with an empty one. The count of 1
    // afterwards shows that the empty frames were not held back and presented late.
    G3dSetCameraPort(scene.gc, 32, 0, 32, 0);
    DrawSphereFrame(scene);
    EXPECT_EQ(scene.presenter.presentCount, 1);
    EXPECT_GT(scene.presenter.LitCount(), 0);
}

TEST(Frame, BufferIsShownOnlyAtTheSwap) {
    Scene scene(32, 32);
    DrawSphereFrame(scene);
    std::vector<std::uint32_t> shown = scene.presenter.pixels;
    scene.Begin();
    // Begin has cleared the context's buffers, but the presenter keeps its own copy, so the sphere
    // stays until the swap delivers the empty frame.
    EXPECT_EQ(scene.presenter.pixels, shown);
    scene.End();
    EXPECT_EQ(scene.presenter.LitCount(), 0);
}

namespace {

// Copies plain values during the call and keeps none of the pointers, so the caller's arrays need
// not outlive it.
class CountingRecorder : public G3dPrimitiveRecorder {
public:
    void OnPrimitive(int kind, int count, const float* v, int, const float*, int,
                     const float* colours, int colourStride) override {
        kinds.push_back(kind);
        counts.push_back(count);
        firstX.push_back(v != nullptr ? v[0] : -1.0f);
        // A stride of 16 bytes means four floats per colour, so the flag also checks that the
        // stride arrives unchanged.
        hadColours.push_back(colours != nullptr && colourStride == 16);
    }
    std::vector<int> kinds, counts;
    std::vector<float> firstX;
    std::vector<bool> hadColours;
};

} // namespace

TEST(Frame, RecorderSeesEveryPrimitiveUntilRemoved) {
    Scene scene(16, 16);
    CountingRecorder recorder;
    G3dSetPrimitiveRecorder(scene.gc, &recorder);
    const float segment[6] = {3, 0, 0, 4, 0, 0};
    const float colours[8] = {255, 255, 255, 255, 255, 255, 255, 255};
    // No Begin or End is needed: the recorder is told at the call, not at the swap. The first x
    // values, 3 and 7, show which primitive was reported.
    G3dPrimitiveF(scene.gc, 5, 2, segment, 12, nullptr, 0, nullptr, 0, colours, 16);
    const float tri[9] = {7, 0, 0, 1, 0, 0, 0, 1, 0};
    G3dPrimitiveF(scene.gc, 6, 3, tri, 12, tri, 12, nullptr, 0, nullptr, 0);
    // The filled triangle drawn after this must be missing from the lists below, which end with
    // kind 6.
    G3dSetPrimitiveRecorder(scene.gc, nullptr);
    G3dPrimitiveF(scene.gc, 7, 3, tri, 12, tri, 12, nullptr, 0, nullptr, 0);
    EXPECT_EQ(recorder.kinds, (std::vector<int>{5, 6}));
    EXPECT_EQ(recorder.counts, (std::vector<int>{2, 3}));
    EXPECT_EQ(recorder.firstX, (std::vector<float>{3.0f, 7.0f}));
    EXPECT_EQ(recorder.hadColours, (std::vector<bool>{true, false}));
}

TEST(Frame, RedrawingTheSameVerticesFollowsEveryChangeOfSettings) {
    Scene scene(64, 64);
    const float v[9] = {-1, -1, 0, 1, -1, 0, 0, 1, 0};
    const float n[9] = {0, 0, -1, 0, 0, -1, 0, 0, -1};
    // The same arrays are passed each time and only settings change in between, so anything the
    // library keeps from an earlier draw has to be dropped when the material, light or transform
    // changes.
    auto draw = [&] {
        scene.Begin();
        G3dPrimitiveF(scene.gc, 7, 3, v, 12, n, 12, nullptr, 0, nullptr, 0);
        scene.End();
        return scene.presenter.At(32, 36);
    };
    std::uint32_t blue = draw();
    EXPECT_GT(ImagePresenter::Blue(blue), ImagePresenter::Red(blue));
    const float red[4] = {0.6f, 0.0f, 0.0f, 1.0f};
    G3dSetMatt(scene.gc, 0, 1, red);
    std::uint32_t reddish = draw();
    EXPECT_GT(ImagePresenter::Red(reddish), ImagePresenter::Blue(reddish));
    // Light from straight below is at right angles to the normal (0, 0, -1), so the diffuse part
    // falls from about 0.7 to zero and the ambient part remains.
    const float below[4] = {0, -1, 0, 0};
    G3dSetLight(scene.gc, 0, 4, below);
    std::uint32_t unlit = draw();
    EXPECT_LT(ImagePresenter::Red(unlit), ImagePresenter::Red(reddish));
    float shift[16];
    // A rotation by zero degrees fills the matrix with the identity, to which the next line adds a
    // shift in x.
    G3dRotateMatrix(0.0f, 1, 0, 0, shift);
    shift[3] = 5.0f; // far to the right: off the window's centre
    G3dSetTransform(scene.gc, shift);
    // The triangle now spans x = 4 to 6, while the window shows -2 to 2 at that distance.
    EXPECT_EQ(draw(), 0xFF000000u);
}

namespace {

// The sphere drawn as kind 8 with every vertex in one colour.
void DrawColouredSphereFrame(Scene& scene, const float colour[3]) {
    const std::vector<float> mesh = g3dtest::SphereMesh(0, 0, 0, 1.0f, 16, 32);
    scene.Begin();
    for (std::size_t t = 0; t + 18 <= mesh.size(); t += 18) {
        float c[12];
        for (int v = 0; v < 3; ++v) {
            c[4 * v] = colour[0];
            c[4 * v + 1] = colour[1];
            c[4 * v + 2] = colour[2];
            c[4 * v + 3] = 255.0f;
        }
        G3dPrimitiveF(scene.gc, 8, 3, &mesh[t], 12, &mesh[t + 9], 12, nullptr, 0, c, 16);
    }
    scene.End();
}

} // namespace

TEST(Frame, VertexColoursLitInPlaceOfTheDiffuseColour) {
    Scene plain(160, 120);
    DrawSphereFrame(plain);
    // 255 x the material's diffuse reflectance (0, 0, 0.4): the same pixels as kind 7.
    Scene same(160, 120);
    const float materialColour[3] = {0.0f, 0.0f, 102.0f};
    DrawColouredSphereFrame(same, materialColour);
    EXPECT_EQ(same.presenter.pixels, plain.presenter.pixels);

    Scene red(160, 120);
    const float redColour[3] = {255.0f, 0.0f, 0.0f};
    DrawColouredSphereFrame(red, redColour);
    const std::uint32_t top = red.presenter.At(80, 50), bottom = red.presenter.At(80, 70);
    // Red lit from above over the grey ambient part, which green and blue keep alone.
    EXPECT_GT(ImagePresenter::Red(top), ImagePresenter::Green(top) + 100);
    EXPECT_GT(ImagePresenter::Red(top), ImagePresenter::Red(bottom));
    EXPECT_EQ(ImagePresenter::Green(top), ImagePresenter::Blue(top));
    EXPECT_NEAR(ImagePresenter::Green(top), 77, 1);
}
