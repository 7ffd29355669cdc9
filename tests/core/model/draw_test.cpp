/*
 * Draws triangle sets and object lists into a graphics context that has no window and checks the
 * primitives that come out. The fixture attaches a recorder to the context, each draw call passes
 * through it, and the tests compare the recorded pointers with the triangles' own storage. That
 * shows both the drawing order and that vertices are handed over without being copied. The
 * recorder gathers calls until a test clears it, so it has to be emptied between two draws that
 * are counted separately.
 */
#include "core/model/blob.h"
#include "core/model/object_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Keeps the pointers as received, not the vertices behind them, so a call may be inspected only
// while the drawn set exists and has not been changed. Strides are in bytes: 12 is three floats.
struct Call {
    int kind, vertexCount, vertexStride, normalStride, colourStride;
    const float* vertices;
    const float* normals;
    const float* colours;
};

class Recorder : public G3dPrimitiveRecorder {
public:
    void OnPrimitive(int kind, int vertexCount, const float* vertices, int vertexStride,
                     const float* normals, int normalStride, const float* colours,
                     int colourStride) override {
        calls.push_back({kind, vertexCount, vertexStride, normalStride, colourStride, vertices,
                         normals, colours});
    }
    std::vector<Call> calls;
};

// A graphics context without a window: nothing is presented, every primitive is recorded.
class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        rc = R3dCreateRC(nullptr, 0);
        gc = G3dCreateGC(rc);
        // A fatal check, since the next line and each test need the context.
        ASSERT_NE(gc, nullptr);
        G3dSetPrimitiveRecorder(gc, &recorder);
    }
    void TearDown() override {
        // The recorder is detached before the context goes, and the context is deleted before the
        // rendering context it was made from.
        G3dSetPrimitiveRecorder(gc, nullptr);
        G3dDeleteGC(gc);
        R3dDeleteRC(rc);
    }
    R3dRC rc = nullptr;
    G3dGC gc = nullptr;
    Recorder recorder;
};

LTriangle Numbered(float base) {
    LTriangle t;
    float* values = &t.positions[0][0];
    // Eighteen floats cover three positions and then three normals, so the normals must directly
    // follow the positions in LTriangle. The first normal thus begins at base + 9, which the
    // drawing test uses to tell the two apart.
    for (int n = 0; n < 18; ++n) {
        values[n] = base + static_cast<float>(n);
    }
    return t;
}

TEST_F(DrawTest, SetDrawsEveryTriangleFromTheLastToTheFirst) {
    // Kind 7 is what DrawSolid emits and kind 6 what DrawWireframe emits; apart from that the
    // calls must be identical.
    for (int kind : {7, 6}) {
        FastObjectSet set(50);
        for (int n = 0; n < 3; ++n) {
            set.Add(Numbered(100.0f * static_cast<float>(n)));
        }
        recorder.calls.clear();
        if (kind == 7) {
            set.DrawSolid(gc);
        } else {
            set.DrawWireframe(gc);
        }
        ASSERT_EQ(recorder.calls.size(), 3u) << kind;
        for (int n = 0; n < 3; ++n) {
            const Call& call = recorder.calls[static_cast<std::size_t>(n)];
            // Call 0 belongs to triangle 2 and call 2 to triangle 0. The bases 200, 100 and 0
            // confirm it by value as well as by address.
            const LTriangle& t = set.At(2 - n);
            EXPECT_EQ(call.kind, kind);
            EXPECT_EQ(call.vertexCount, 3);
            EXPECT_EQ(call.vertexStride, 12);
            EXPECT_EQ(call.normalStride, 12);
            EXPECT_EQ(call.vertices, &t.positions[0][0]);
            EXPECT_EQ(call.normals, &t.normals[0][0]);
            EXPECT_EQ(call.colours, nullptr);
            EXPECT_EQ(call.colourStride, 0);
            EXPECT_EQ(call.vertices[0], 100.0f * static_cast<float>(2 - n));
            EXPECT_EQ(call.normals[0], 100.0f * static_cast<float>(2 - n) + 9.0f);
        }
    }
}

TEST_F(DrawTest, ListDrawsShownObjectsFromTheLastToTheFirst) {
    LObjectList list;
    LObject* objects[3];
    for (int n = 0; n < 3; ++n) {
        objects[n] = list.Add(std::make_unique<LBlob>(6.0f));
        objects[n]->triangles->Add(Numbered(static_cast<float>(n)));
    }
    // Hiding the middle object leaves objects 2 and 0, so the test sees both the skipping and the
    // backward order.
    objects[1]->ToggleShown();
    list.DrawSolid(gc);
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0].vertices, &objects[2]->triangles->At(0).positions[0][0]);
    EXPECT_EQ(recorder.calls[1].vertices, &objects[0]->triangles->At(0).positions[0][0]);
    recorder.calls.clear();
    list.DrawWireframe(gc);
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0].kind, 6);
}

TEST_F(DrawTest, TessellatedBlobDrawsOnePrimitivePerTriangle) {
    LObjectList list;
    list.Add(MakeDefaultBlob());
    // The triangles exist only after this call; the check for a count above 0 keeps the comparison
    // below from passing on an empty set.
    list.RetessellateAll();
    list.DrawSolid(gc);
    const FastObjectSet& set = *list.At(0)->triangles;
    ASSERT_GT(set.Count(), 0);
    ASSERT_EQ(recorder.calls.size(), static_cast<std::size_t>(set.Count()));
    EXPECT_EQ(recorder.calls.front().vertices, &set.At(set.Count() - 1).positions[0][0]);
    EXPECT_EQ(recorder.calls.back().vertices, &set.At(0).positions[0][0]);
}

} // namespace
