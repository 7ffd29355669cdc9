// The wheel and the middle button, which work the same whatever tool is chosen.

#include "tool_fixture.h"

#include "gui/workview/work_view_pose.h"
#include "gui/workview/work_view_zoom.h"

#include <cmath>
#include <limits>

namespace {

// Element-wise with a tolerance of 1e-5, because the compared poses are reached through separate
// chains of float arithmetic and need not match bit for bit.
void ExpectSameTransform(const float* a, const float* b) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a[i], b[i], 1e-5f) << "element " << i;
    }
}

const float kOrigin[3] = {0.0f, 0.0f, 0.0f};
const float kRightCentre[3] = {1.0f, 0.0f, 0.0f}; // 50 pixels right of the window centre

} // namespace

// A notch scales the gap between camera and target, not the distance itself: nearer multiplies it
// by 0.8, away divides by 0.8. With the target at z 2 and the camera at -10 the gap is 12, so one
// notch gives 2 - 9.6 = -7.6. The near plane case would shrink a gap of 0.8 to under 0.1, but
// stops at 0.5, hence -1.7. A target behind the camera or a notch count that is not a number
// leaves the distance alone.
TEST(WheelDistance, StepsShareTheTargetDistanceAndStayWithinTheirLimits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float distance;
        float targetZ;
        double notches;
        float expected;
    };
    const Case cases[] = {
        {"one notch nearer", -10.0f, 0.0f, 1.0, -8.0f},
        {"one notch away", -10.0f, 0.0f, -1.0, -12.5f},
        {"a part of a notch", -10.0f, 0.0f, 0.5, static_cast<float>(-10.0 * std::sqrt(0.8))},
        {"a target off the origin", -10.0f, 2.0f, 1.0, -7.6f},
        {"no nearer than the wheel's limit", -1.1f, 0.0f, 5.0, kNearestWheelDistance},
        {"no farther than the Sizer's", -45.0f, 0.0f, -5.0, -50.0f},
        {"the target stays beyond the near plane", -2.0f, -1.2f, 10.0, -1.7f},
        {"a target behind the camera", -10.0f, -12.0f, 1.0, -10.0f},
        {"a notch count that is not a number", -10.0f, 0.0f, nan, -10.0f},
    };
    for (const Case& c : cases) {
        const float target[3] = {0.5f, -0.5f, c.targetZ};
        EXPECT_NEAR(WheelDistance(c.distance, target, c.notches), c.expected, 1e-5f) << c.name;
    }
}

TEST_F(ToolTest, WheelZoomKeepsTheFieldUnderThePointerInPlace) {
    UseTwoFieldBlob();
    tools.SetTool(WorkViewScene::SelectTool);
    tools.Wheel(150, 100, 3.0);
    host.RenderNow();
    G3dGC gc = logic.scene.graphicsContext;
    // Three notches scale the gap by 0.8 * 0.8 * 0.8 = 0.512, and the pointed field lies at depth
    // 0, so the whole camera distance shrinks by that factor.
    EXPECT_NEAR(logic.scene.viewDistance, -10.0f * 0.512f, 1e-4f);
    float line[6];
    G3dPointWindowToObject(gc, 150.0f, 100.0f, line);
    EXPECT_LT(DistanceToLine(line, kRightCentre), 1e-3f) << "the pointed field stays put";
    // The origin was drawn 50 pixels left of the pointer; after the zoom it is 50 / 0.512, about
    // 98 pixels left, so the window centre no longer looks at it.
    G3dPointWindowToObject(gc, 100.0f, 100.0f, line);
    EXPECT_GT(DistanceToLine(line, kOrigin), 0.1f) << "the rest spreads out from it";
    EXPECT_EQ(host.edits, 0) << "a zoom is no model edit";

    // Close enough that one field fills the window: at the nearest camera, the window's
    // half height at the field is smaller than a unit field's reach.
    for (int i = 0; i < 40; ++i) {
        tools.Wheel(150, 100, 1.0);
        host.RenderNow();
    }
    // Exact equality, since forty notches run far past the limit and the clamp must return the
    // constant itself.
    EXPECT_EQ(logic.scene.viewDistance, kNearestWheelDistance);
    G3dPointWindowToObject(gc, 150.0f, 0.0f, line);
    EXPECT_LT(DistanceToLine(line, kRightCentre), 1.0f);
    G3dPointWindowToObject(gc, 150.0f, 100.0f, line);
    EXPECT_LT(DistanceToLine(line, kRightCentre), 1e-3f);

    // Reset View puts back the start pose, as after any other tool.
    ResetViewPose(logic.scene);
    host.RenderNow();
    EXPECT_EQ(logic.scene.viewDistance, -10.0f);
    G3dPointWindowToObject(gc, 100.0f, 100.0f, line);
    EXPECT_LT(DistanceToLine(line, kOrigin), 1e-4f);
}

TEST_F(ToolTest, WheelOverEmptySpaceZoomsAboutThePointNearestTheModelOrigin) {
    UseTwoFieldBlob();
    float before[6];
    G3dPointWindowToObject(logic.scene.graphicsContext, 10.0f, 10.0f, before);
    ASSERT_EQ(objects.PickField(before), nullptr);
    // Parameter of the line's point nearest the origin, -(p . d). There is no division by d . d,
    // so this relies on the direction having length 1.
    const float along = -(before[0] * before[3] + before[1] * before[4] + before[2] * before[5]);
    const float kept[3] = {before[0] + before[3] * along, before[1] + before[4] * along,
                           before[2] + before[5] * along};
    tools.Wheel(10, 10, -2.0);
    host.RenderNow();
    // Pixel (10, 10) is 90 pixels off centre both ways, which puts the nearest point at a depth of
    // about -0.61. The gap of 9.39 divided by 0.64 is 14.67, so the camera ends near -15.28, not
    // at the -15.625 a target at depth 0 would give.
    EXPECT_LT(logic.scene.viewDistance, -15.0f);
    float after[6];
    G3dPointWindowToObject(logic.scene.graphicsContext, 10.0f, 10.0f, after);
    EXPECT_LT(DistanceToLine(after, kept), 1e-3f);
}

TEST_F(ToolTest, MiddleDragTurnsLikeTheRotateToolWhateverTheToolIs) {
    UseTwoFieldBlob();
    tools.SetTool(WorkViewScene::RotateTool);
    tools.LeftPress(100, 100);
    tools.MouseMove(150, 80);
    tools.LeftRelease(150, 80);
    float byRotateTool[16];
    G3dGetTransform(logic.scene.graphicsContext, byRotateTool);
    // Both drags must start from the same pose, or the two transforms could not be compared.
    ResetViewPose(logic.scene);

    tools.SetTool(WorkViewScene::SelectTool);
    // Set by hand so that a pick made by the ignored left press, or a cleared selection, would be
    // noticed below.
    logic.scene.selectedField = rightField;
    tools.MiddlePress(100, 100, false);
    tools.LeftPress(150, 100); // the left button waits while the middle one drags
    tools.MouseMove(150, 80);
    tools.LeftRelease(150, 80);
    tools.MiddleRelease(150, 80);
    float byMiddle[16];
    G3dGetTransform(logic.scene.graphicsContext, byMiddle);
    ExpectSameTransform(byMiddle, byRotateTool);
    EXPECT_EQ(tools.Tool(), WorkViewScene::SelectTool);
    EXPECT_EQ(logic.scene.selectedField, rightField);
    // The stored x has the opposite sign of the x on the pick line: this field is seen at +1 and
    // stored as -1.
    EXPECT_EQ(rightField->location[0], -1.0f) << "no field was dragged";
    EXPECT_EQ(host.edits, 0);

    // After the release the pointer moves nothing.
    tools.MouseMove(20, 20);
    G3dGetTransform(logic.scene.graphicsContext, byMiddle);
    ExpectSameTransform(byMiddle, byRotateTool);
}

TEST_F(ToolTest, ShiftMiddleDragSlidesLikeTheTranslateTool) {
    UseTwoFieldBlob();
    // Neither tool slides the picture by itself, so the slide can come only from Shift with the
    // middle button.
    for (int tool : {WorkViewScene::RotateTool, WorkViewScene::SizerTool}) {
        ResetViewPose(logic.scene);
        host.RenderNow();
        tools.SetTool(tool);
        tools.MiddlePress(100, 100, true);
        tools.MouseMove(160, 40);
        tools.MiddleRelease(160, 40);
        host.RenderNow();
        float line[6];
        // The origin starts at the window centre, where the drag was pressed, so it must now lie
        // under the release pixel.
        G3dPointWindowToObject(logic.scene.graphicsContext, 160.0f, 40.0f, line);
        EXPECT_LT(DistanceToLine(line, kOrigin), 1e-3f) << "tool " << tool;
        EXPECT_EQ(logic.scene.viewDistance, -10.0f) << "tool " << tool;
    }
}
