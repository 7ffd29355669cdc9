// The work view's rendering sequence over the real model.

#include "core/scene/work_view_scene.h"

#include "core/model/blob.h"
#include "core/model/field.h"
#include "core/model/object_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Copies each frame into rows without padding, so that frames compare as plain vectors. The top
// byte is kept, and frames counts the calls, which shows whether Render presented anything.
class ImagePresenter : public R3dPresenter {
public:
    void Present(const std::uint32_t* data, int w, int h, int strideBytes) override {
        width = w;
        height = h;
        pixels.assign(static_cast<std::size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The source rows are strideBytes apart, which may be more than w pixels, while
                // the copy is packed at w.
                pixels[static_cast<std::size_t>(y) * w + x] = data[y * (strideBytes / 4) + x];
            }
        }
        ++frames;
    }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0, frames = 0;
};

struct Call {
    int kind;
    std::vector<float> vertices; // 3 per vertex
    // Ends up true only when the primitive has a colour for each vertex and all of their
    // components are 255. The tests therefore read it as white, not merely as coloured.
    bool colourPerVertex;
};

class Recorder : public G3dPrimitiveRecorder {
public:
    void OnPrimitive(int kind, int count, const float* v, int stride, const float*, int,
                     const float* colours, int colourStride) override {
        // A stride of 16 bytes is four floats with no gap, which lets the loop below walk the
        // colours as one flat run of count * 4 values.
        Call call{kind, {}, colours != nullptr && colourStride == 16};
        for (int i = 0; i < count; ++i) {
            // The stride is in bytes, so the step is taken on a byte pointer: with a stride of 12,
            // vertex 2 starts 24 bytes in.
            const float* p = reinterpret_cast<const float*>(
                reinterpret_cast<const unsigned char*>(v) + i * stride);
            call.vertices.insert(call.vertices.end(), p, p + 3);
        }
        if (call.colourPerVertex) {
            for (int i = 0; i < count * 4; ++i) {
                call.colourPerVertex = call.colourPerVertex && colours[i] == 255.0f;
            }
        }
        calls.push_back(call);
    }
    std::vector<Call> calls;
};

class SceneTest : public ::testing::Test {
protected:
    // The scene is given the list and the presenter, so these are declared before it and destroyed
    // after it. The blob is tessellated here so that every test starts with triangles to draw.
    SceneTest() : scene(objects, &presenter) {
        blob = static_cast<LBlob*>(objects.Add(MakeDefaultBlob()));
        objects.RetessellateAll();
    }
    // Renders once so the contexts exist, then records the next frame.
    std::vector<Call> RecordFrame(int w = 200, int h = 150) {
        scene.Render(w, h, WorkViewScene::RememberedOrigin());
        Recorder recorder;
        G3dSetPrimitiveRecorder(scene.graphicsContext, &recorder);
        scene.Render(w, h, WorkViewScene::RememberedOrigin());
        // The recorder is a local object, so the context must let go of it before this function
        // returns.
        G3dSetPrimitiveRecorder(scene.graphicsContext, nullptr);
        return recorder.calls;
    }
    static std::vector<Call> MarkerCalls(const std::vector<Call>& calls) {
        std::vector<Call> marker;
        for (const Call& c : calls) {
            // The marker's segments arrive as kind 5. The model's own triangles come as kind 7, or
            // as 6 in wireframe.
            if (c.kind == 5) {
                marker.push_back(c);
            }
        }
        return marker;
    }

    LObjectList objects;
    ImagePresenter presenter;
    WorkViewScene scene;
    LBlob* blob = nullptr;
};

} // namespace

TEST_F(SceneTest, DefaultBlobIsABlueShapeInABlackFrame) {
    scene.toolMode = WorkViewScene::SelectTool;
    scene.Render(640, 480, WorkViewScene::RememberedOrigin());
    ASSERT_EQ(presenter.width, 640);
    ASSERT_EQ(presenter.height, 480);
    // The limits start inside out, so the first lit pixel sets all four.
    int minX = 640, maxX = -1, minY = 480, maxY = -1, lit = 0, notBlue = 0;
    long sumRed = 0, sumBlue = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            std::uint32_t c = presenter.At(x, y);
            int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            if ((c & 0xFFFFFF) == 0) {
                continue;
            }
            ++lit;
            // Counts a pixel whose blue is below red or green, or whose red and green differ.
            // Plain grey such as 77, 77, 77 passes, because the ambient light alone gives it.
            notBlue += b < r || b < g || r != g;
            sumRed += r;
            sumBlue += b;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // Asks for more than 30720 lit pixels and, being an ASSERT, also keeps the divisions by lit
    // below from dividing by zero.
    ASSERT_GT(lit, 640 * 480 / 10);
    // Grey ambient light everywhere, blue where the light from above reaches.
    EXPECT_EQ(notBlue, 0);
    EXPECT_GT(sumBlue / lit, sumRed / lit + 30);
    // The blob hangs from about a quarter of the height down to the bottom edge (its
    // fields lie below the model's origin), around the vertical centre line.
    EXPECT_GT(minX, 80);
    EXPECT_LT(maxX, 560);
    EXPECT_NEAR((minX + maxX) / 2.0, 320.0, 40.0);
    EXPECT_GT(minY, 60);
    EXPECT_LT(minY, 240);
    EXPECT_GT(maxY, 400);
    EXPECT_EQ(presenter.At(0, 0), 0xFF000000u);
    EXPECT_EQ(presenter.At(639, 479), 0xFF000000u);
}

TEST_F(SceneTest, SameFrameTwiceGivesTheSamePixels) {
    scene.Render(120, 90, WorkViewScene::RememberedOrigin());
    std::vector<std::uint32_t> first = presenter.pixels;
    scene.Render(120, 90, WorkViewScene::RememberedOrigin());
    EXPECT_EQ(presenter.pixels, first);
    // Two presented frames show that the second picture was really delivered and is not the first
    // one still lying in the presenter.
    EXPECT_EQ(presenter.frames, 2);
}

TEST_F(SceneTest, SelectedFieldMarkerIsTwelveBoxEdgesThenSixAxisLines) {
    scene.toolMode = WorkViewScene::SelectTool;
    LField* field = blob->FieldAt(2); // location 0.02, 0.49, -0.51; distortion 1, 0.4, 0.4
    scene.selectedField = field;
    std::vector<Call> calls = RecordFrame();
    ASSERT_GE(calls.size(), 18u);
    // The marker is drawn after the model, so everything before the last 18 calls must be the
    // model's. Adding 18 to i avoids subtracting from an unsigned size.
    for (std::size_t i = 0; i + 18 < calls.size(); ++i) {
        EXPECT_EQ(calls[i].kind, 7);
    }
    std::vector<Call> marker(calls.end() - 18, calls.end());
    // With exactly 18 marker calls in the whole frame, and the last 18 checked below, none can be
    // hiding among the model's.
    ASSERT_EQ(MarkerCalls(calls).size(), 18u);
    // The marker's centre is the field's location with x and y negated and z kept: 0.02, 0.49,
    // -0.51 becomes -0.02, -0.49, -0.51.
    const float c[3] = {-0.02f, -0.49f, -0.51f};
    const float h = 0.5f * (1.2f / blob->StrengthSum() * 6.0f);
    // The distortion divides the extent, so a smaller value makes a longer box: at 0.4 the half
    // length is 2.5 times h.
    const float half[3] = {h, h / 0.4f, h / 0.4f};
    for (int e = 0; e < 12; ++e) {
        ASSERT_EQ(marker[e].vertices.size(), 6u);
        EXPECT_TRUE(marker[e].colourPerVertex) << e;
        int differing = 0;
        for (int axis = 0; axis < 3; ++axis) {
            float a = marker[e].vertices[axis], b = marker[e].vertices[3 + axis];
            // Each end must lie half an extent from the centre on all three axes, which makes it a
            // corner of the box. Differing on just one axis then makes the pair an edge and not a
            // diagonal.
            EXPECT_NEAR(std::fabs(a - c[axis]), half[axis], 1e-4f);
            EXPECT_NEAR(std::fabs(b - c[axis]), half[axis], 1e-4f);
            differing += std::fabs(a - b) > 1e-6f;
        }
        EXPECT_EQ(differing, 1) << "edge " << e;
    }
    const float ends[6][3] = {{10000, 0, 0},  {0, 10000, 0},  {0, 0, 10000},
                              {-10000, 0, 0}, {0, -10000, 0}, {0, 0, -10000}};
    for (int s = 0; s < 6; ++s) {
        const Call& call = marker[12 + s];
        EXPECT_TRUE(call.colourPerVertex);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(call.vertices[axis], c[axis], 1e-6f);
            // The far ends are fixed coordinates, not offsets from the centre: the first line runs
            // from the centre to (10000, 0, 0), and so is not quite parallel to the axis.
            EXPECT_EQ(call.vertices[3 + axis], ends[s][axis]);
        }
    }
}

// A carving field's marker: the box edges dashed (four pieces each), and no segment white.
TEST_F(SceneTest, CarvingFieldMarkerIsDashedAndNotWhite) {
    scene.toolMode = WorkViewScene::SelectTool;
    LField* field = blob->FieldAt(2);
    field->carves = true;
    scene.selectedField = field;
    const std::vector<Call> marker = MarkerCalls(RecordFrame());
    // Twelve edges of four pieces plus the six axis lines make 54 calls.
    ASSERT_EQ(marker.size(), 12u * 4u + 6u);
    for (const Call& call : marker) {
        EXPECT_FALSE(call.colourPerVertex) << "white";
    }
    // The first edge's pieces run along one axis with gaps between them.
    const Call& first = marker[0];
    const Call& second = marker[1];
    int axis = 0;
    // Looks for the one axis along which the piece has length. The bound keeps a piece without
    // length from reading past its end, and the ASSERT below then reports it.
    while (axis < 3 && std::fabs(first.vertices[axis] - first.vertices[3 + axis]) < 1e-6f) {
        ++axis;
    }
    ASSERT_LT(axis, 3);
    const float piece = first.vertices[3 + axis] - first.vertices[axis];
    // The gap is as long as the piece: a piece from 0 to 1 is followed by one that starts at 2.
    // Both differences keep their sign, so an edge that runs backwards passes too.
    EXPECT_NEAR(second.vertices[axis] - first.vertices[3 + axis], piece, 1e-5f);
}

TEST_F(SceneTest, ZeroDistortionGivesAMarkerAsLongAsTheAxisLines) {
    scene.toolMode = WorkViewScene::SelectTool;
    LField* field = blob->FieldAt(4);
    // The box is sized by dividing by the distortion, so zero would give an infinite extent. The
    // marker must stay finite and stop at 10000, the same coordinate where the axis lines end.
    field->distortion[1] = 0.0f;
    scene.selectedField = field;
    std::vector<Call> marker = MarkerCalls(RecordFrame());
    ASSERT_EQ(marker.size(), 18u);
    float maxY = 0.0f;
    for (int e = 0; e < 12; ++e) {
        for (float v : marker[e].vertices) {
            ASSERT_TRUE(std::isfinite(v));
        }
        maxY = std::max(maxY, marker[e].vertices[1]);
    }
    EXPECT_EQ(maxY, 10000.0f);
    // Zero over zero gives no extent rather than an undefined number, and the sign of the
    // distortion is dropped: 0.5 over -0.25 gives 2.
    EXPECT_EQ(MarkerHalfExtent(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(MarkerHalfExtent(0.5f, -0.25f), 2.0f);
    // The frame still shows the model.
    EXPECT_EQ(presenter.width, 200);
}

TEST_F(SceneTest, RotateToolTracksTheFieldNearestTheEyeAlongTheCentreLine) {
    scene.toolMode = WorkViewScene::RotateTool;
    std::vector<Call> marker = MarkerCalls(RecordFrame());
    // Field 3's centre (-0.02, -0.49, -0.51) is the nearest to the eye at (0, 0, -10).
    EXPECT_EQ(scene.selectedField, blob->FieldAt(2));
    EXPECT_EQ(marker.size(), 18u);
    scene.autoFieldTracking = 0;
    // The frame above left a field selected, so it is cleared by hand; with tracking off, nothing
    // may select one again.
    scene.selectedField = nullptr;
    EXPECT_TRUE(MarkerCalls(RecordFrame()).empty());
    EXPECT_EQ(scene.selectedField, nullptr);
}

TEST_F(SceneTest, WireframeDrawsOutlines) {
    scene.wireframe = 1;
    scene.toolMode = WorkViewScene::TranslateTool;
    std::vector<Call> calls = RecordFrame();
    // One outline per triangle and nothing else, so this also shows that no marker is drawn in
    // this mode.
    ASSERT_EQ(static_cast<int>(calls.size()), blob->triangles->Count());
    for (const Call& c : calls) {
        EXPECT_EQ(c.kind, 6);
    }
}

TEST_F(SceneTest, MovedOriginRebuildsTheContextsAndResetsTheOrientation) {
    // The remembered origin is shared by all scenes and is changed by a render at another place.
    // Starting from its current value keeps a move made by an earlier test from counting as one
    // here.
    ScreenOrigin here = WorkViewScene::RememberedOrigin();
    scene.Render(100, 100, here);
    float rotation[16];
    G3dRotateMatrix(40.0f, 0, 1, 0, rotation);
    G3dSetTransform(scene.graphicsContext, rotation);
    scene.Render(100, 100, here);
    float kept[16];
    G3dGetTransform(scene.graphicsContext, kept);
    // A second frame at the same origin and size must leave the rotation in the context, so that
    // the reset below can only come from the move.
    EXPECT_EQ(kept[0], rotation[0]);
    ScreenOrigin moved{here.x + 5, here.y + 7};
    scene.Render(100, 100, moved);
    EXPECT_TRUE(WorkViewScene::RememberedOrigin() == moved);
    float reset[16];
    G3dGetTransform(scene.graphicsContext, reset);
    // After the turn of 40 degrees about y, element 0 was about 0.77 and element 2 was not zero; 1
    // and 0 are the values of an unturned matrix.
    EXPECT_EQ(reset[0], 1.0f);
    EXPECT_EQ(reset[2], 0.0f);
}

TEST_F(SceneTest, AKeptTransformSurvivesEveryRebuild) {
    scene.keepModelTransform = true;
    ScreenOrigin here = WorkViewScene::RememberedOrigin();
    scene.Render(100, 100, here);
    float rotation[16];
    G3dRotateMatrix(40.0f, 0, 1, 0, rotation);
    rotation[3] = 0.75f; // and a slide
    G3dSetTransform(scene.graphicsContext, rotation);
    scene.Render(100, 100, ScreenOrigin{here.x + 5, here.y + 7}); // moved
    // The second rebuild has two causes at once, the request made here and the new window size,
    // and follows the one caused by the move. The transform has to be carried through both.
    scene.rebuildContexts = 1;
    scene.antiAlias = 1;                                      // a settings change
    scene.Render(120, 80, WorkViewScene::RememberedOrigin()); // and resized
    ASSERT_NE(scene.graphicsContext, nullptr);
    float kept[16];
    G3dGetTransform(scene.graphicsContext, kept);
    for (int i = 0; i < 16; ++i) {
        // Compared exactly, so the matrix must be carried over as it is and not worked out again
        // with rounding.
        EXPECT_EQ(kept[i], rotation[i]) << "element " << i;
    }
}

TEST_F(SceneTest, DisplaySettingsActAtTheNextRebuild) {
    scene.toolMode = WorkViewScene::TranslateTool;
    scene.Render(160, 120, WorkViewScene::RememberedOrigin());
    std::vector<std::uint32_t> plain = presenter.pixels;
    scene.innerPolygonShading = 0;
    scene.Render(160, 120, WorkViewScene::RememberedOrigin());
    // A changed setting alone must not show yet, as the existing contexts keep the value they were
    // built with. Only the rebuild requested next may change the picture.
    EXPECT_EQ(presenter.pixels, plain);
    scene.rebuildContexts = 1;
    scene.Render(160, 120, WorkViewScene::RememberedOrigin());
    EXPECT_NE(presenter.pixels, plain);
}

TEST_F(SceneTest, CameraDistanceShowsAtTheNextFrame) {
    scene.toolMode = WorkViewScene::TranslateTool;
    auto litCount = [&] {
        int n = 0;
        for (std::uint32_t c : presenter.pixels) {
            n += (c & 0xFFFFFF) != 0;
        }
        return n;
    };
    scene.Render(160, 120, WorkViewScene::RememberedOrigin());
    int near = litCount();
    scene.viewDistance = -40.0f;
    scene.cameraPosition[2] = scene.viewDistance;
    scene.Render(160, 120, WorkViewScene::RememberedOrigin());
    // From a distance of 10 to 40 the blob shrinks to about a quarter in width and height, or a
    // sixteenth in area. The limit of an eighth leaves room for the part cut off at the near
    // distance.
    EXPECT_LT(litCount() * 8, near);
}

TEST_F(SceneTest, EmptyWindowRendersWithoutAFrame) {
    scene.Render(0, 0, WorkViewScene::RememberedOrigin());
    // Called on a scene that has only been asked for an empty window, so the tracking must cope
    // without a rendered frame to work from.
    scene.TrackCentreField();
    EXPECT_EQ(presenter.frames, 0);
}
