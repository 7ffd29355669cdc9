// The work view's mouse tools and commands, driven with synthetic mouse positions.

#include "support/comma_locale.h"
#include "tool_fixture.h"

#include "core/model/float_text.h"
#include "core/model/volume_space.h"
#include "gui/dialogs/transfer_records.h"
#include "gui/workview/work_view_pose.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Measures how far the surface's left end has followed a dragged field: the centre field forms
// that end, so moving it towards the right field raises the value. A blob without triangles gives
// the largest float, which would pass a "moved right" check, so it matters that a surface exists.
float MinModelX(const LBlob& blob) {
    float least = std::numeric_limits<float>::max();
    for (int i = 0; i < blob.triangles->Count(); ++i) {
        for (const auto& position : blob.triangles->At(i).positions) {
            least = std::min(least, position[0]);
        }
    }
    return least;
}

// A tolerance of 0 demands equal values, which the tests use where a pose must be kept and not
// worked out again.
void ExpectMatrixNear(const float* a, const float* b, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
    }
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

TEST_F(ToolTest, SelectPressOnFieldCentreSelectsItAndOnEmptySpaceClearsIt) {
    UseTwoFieldBlob();
    tools.SetTool(WorkViewScene::SelectTool);

    tools.LeftPress(150, 100);
    tools.LeftRelease(150, 100);
    EXPECT_EQ(logic.scene.selectedField, rightField);
    // The pick renders once and the release adds nothing, since the field was not moved.
    EXPECT_EQ(host.renders, 1);
    EXPECT_EQ(logic.pressPoint[0], 150);
    // This is the field's stored location at the press, with x opposite in sign to the side of the
    // window where it is seen.
    EXPECT_EQ(logic.pressLocation[0], -1.0f);

    tools.LeftPress(100, 100);
    tools.LeftRelease(100, 100);
    EXPECT_EQ(logic.scene.selectedField, centreField);

    // There is no release here: a miss clears the selection but leaves the render count and the
    // press data of the last pick.
    tools.LeftPress(5, 5);
    EXPECT_EQ(logic.scene.selectedField, nullptr);
    EXPECT_EQ(host.renders, 2) << "a miss draws nothing";
    EXPECT_EQ(logic.pressPoint[0], 100) << "a miss keeps the last pick's pixel";
}

TEST_F(ToolTest, DragMovesFieldToTheComputedPointOfThePickLine) {
    UseTwoFieldBlob();
    tools.SetTool(WorkViewScene::SelectTool);
    const float minXBefore = MinModelX(BlobAt(0));

    // Eye (0, 0, -10); 50 pixels right of the centre of a 200-pixel window is the
    // direction (0.04, 0, 0.4) / |.|. The field was 10 from the eye on the axis:
    // cos of the angle between (0, 0, 10) and (q - p) = 10.995037 / 10.995487,
    // s = (2 - cos) 10 = 10.000409, centre p + s q = (0.995078, 0, -0.049221).
    tools.LeftPress(100, 100);
    ASSERT_EQ(logic.scene.selectedField, centreField);
    tools.MouseMove(130, 100);
    tools.MouseMove(150, 100);
    // The stored x is the negative of the computed point's 0.995078, while z keeps its sign.
    EXPECT_NEAR(centreField->location[0], -0.995078f, 2e-5f);
    EXPECT_NEAR(centreField->location[1], 0.0f, 1e-6f);
    EXPECT_NEAR(centreField->location[2], -0.049221f, 2e-5f);
    EXPECT_EQ(host.renders, 3) << "the pick and each move render at once";

    // Live retessellation: the surface followed the field towards +x.
    EXPECT_GT(MinModelX(BlobAt(0)), minXBefore + 0.5f);
    tools.LeftRelease(150, 100);
    EXPECT_EQ(logic.dragging, 0);
}

TEST_F(ToolTest, DragAlongTheViewAxisKeepsTheDistanceWhenTheAngleIsZero) {
    UseTwoFieldBlob();
    tools.SetTool(WorkViewScene::SelectTool);
    tools.LeftPress(100, 100);
    // The pointer has not moved, so the cosine is 1, s = (2 - 1) * 10 = 10, and the point ten
    // units along the line from the eye is the origin again.
    tools.MouseMove(100, 100);
    EXPECT_NEAR(centreField->location[0], 0.0f, 1e-6f);
    EXPECT_NEAR(centreField->location[2], 0.0f, 1e-5f);
}

TEST_F(ToolTest, SlowModelShowsACoarserSurfaceWhileDraggingAndItsOwnDetailAtRelease) {
    UseTwoFieldBlob();
    // A cell size of 0.05 gives a surface with many triangles, so that the coarse one can be told
    // apart by its count.
    objects.SetVolumeParameters(0, 0.05f, 30, 0.0f, 0.0f, 0.0f);
    logic.RetessellateTimed();
    const int wholeBefore = BlobAt(0).triangles->Count();
    const float minXBefore = MinModelX(BlobAt(0));
    // Taken after the detail is set and before the press, so Undo of the drag alone must lead back
    // to exactly this content.
    const ModelContent before = ModelContent::Take(objects);
    tools.SetTool(WorkViewScene::SelectTool);
    // As if the model had taken a second to build: the first step already goes coarse.
    logic.lastTessellationSeconds = 1.0f;
    tools.LeftPress(100, 100);
    tools.MouseMove(150, 100);
    // Cells 8 times as wide, 0.05 * 8 = 0.4. The number of triangles falls roughly with the square
    // of that, to about 1/64, so the limit of 1/16 below leaves ample room.
    EXPECT_EQ(logic.shownCellScale, 8.0f);
    EXPECT_EQ(BlobAt(0).cellSize, 0.05f) << "the blob keeps its own detail";
    EXPECT_GT(BlobAt(0).triangles->Count(), 0);
    EXPECT_LT(BlobAt(0).triangles->Count(), wholeBefore / 16);
    // A little less than the 0.5 asked of the full surface, since wide cells follow the shape less
    // closely.
    EXPECT_GT(MinModelX(BlobAt(0)), minXBefore + 0.4f) << "the coarse surface follows";

    tools.LeftRelease(150, 100);
    EXPECT_EQ(logic.shownCellScale, 1.0f);
    EXPECT_GT(MinModelX(BlobAt(0)), minXBefore + 0.5f);
    const int wholeAfter = BlobAt(0).triangles->Count();
    // Building once more at the blob's own detail must give the same count; a difference would
    // mean that the release had left a coarser surface.
    logic.RetessellateTimed();
    EXPECT_EQ(BlobAt(0).triangles->Count(), wholeAfter) << "the release shows the chosen detail";
    EXPECT_EQ(host.invalidations, 1);
    // Undo gives back the field's place, and the detail was never part of the edit.
    ASSERT_EQ(host.edits, 1);
    ASSERT_TRUE(host.history.Undo(objects));
    EXPECT_TRUE(ModelContent::Take(objects) == before);
}

TEST_F(ToolTest, ADragBackToThePressPointStillEndsAtTheChosenDetail) {
    UseTwoFieldBlob();
    objects.SetVolumeParameters(0, 0.05f, 30, 0.0f, 0.0f, 0.0f);
    logic.RetessellateTimed();
    const int whole = BlobAt(0).triangles->Count();
    tools.SetTool(WorkViewScene::SelectTool);
    logic.lastTessellationSeconds = 1.0f;
    tools.LeftPress(100, 100);
    tools.MouseMove(150, 100);
    // The field is back where it was picked. A release there normally builds nothing, but here a
    // coarse surface is on screen, so the release has to replace it all the same.
    tools.MouseMove(100, 100);
    tools.LeftRelease(100, 100);
    EXPECT_EQ(logic.shownCellScale, 1.0f);
    EXPECT_EQ(BlobAt(0).triangles->Count(), whole);
}

TEST_F(ToolTest, ADragEndedByAToolChangeLeavesNoCoarseSurface) {
    UseTwoFieldBlob();
    objects.SetVolumeParameters(0, 0.05f, 30, 0.0f, 0.0f, 0.0f);
    tools.SetTool(WorkViewScene::SelectTool);
    logic.lastTessellationSeconds = 1.0f;
    tools.LeftPress(100, 100);
    tools.MouseMove(150, 100);
    // Makes sure that the drag really went coarse, or the checks after the tool change would prove
    // nothing.
    ASSERT_GT(logic.shownCellScale, 1.0f);
    const int coarse = BlobAt(0).triangles->Count();
    // The tool change has to do the work of the release that never comes: build the full surface
    // and record the edit.
    tools.RightPress(); // now Rotate: the drag ends unreleased
    EXPECT_EQ(logic.shownCellScale, 1.0f);
    EXPECT_GT(BlobAt(0).triangles->Count(), 16 * coarse);
    EXPECT_EQ(host.edits, 1);
}

TEST_F(ToolTest, ACancelledReleaseKeepsTheCoarseSurfaceButNotItsDetail) {
    UseTwoFieldBlob();
    objects.SetVolumeParameters(0, 0.02f, 60, 0.0f, 0.0f, 0.0f);
    tools.SetTool(WorkViewScene::SelectTool);
    logic.lastTessellationSeconds = 1.0f;
    tools.LeftPress(100, 100);
    tools.MouseMove(150, 100);
    ASSERT_GT(logic.shownCellScale, 1.0f);
    const int coarse = BlobAt(0).triangles->Count();
    // Returns true only while no triangles are reported, so the run is cancelled once it has
    // produced some. It is set after the move, which leaves the coarse build untouched and cancels
    // only the one at release.
    SetPolygonizeProgressHook([](long long triangles, long long) { return triangles <= 0; });
    tools.LeftRelease(150, 100);
    // The hook is global to the program, so it is removed before it can stop the runs of later
    // tests.
    SetPolygonizeProgressHook(nullptr);
    EXPECT_EQ(LastPolygonizeReport().result, "cancelled");
    // The cancelled run must not replace the surface with a partial one; the blob's own cell size
    // stays as chosen too.
    EXPECT_EQ(BlobAt(0).triangles->Count(), coarse);
    EXPECT_EQ(BlobAt(0).cellSize, 0.02f);
}

TEST_F(ToolTest, ModelTooSlowEvenWhenCoarseMovesOnlyTheFieldAndRetessellatesAtRelease) {
    UseTwoFieldBlob();
    tools.SetTool(WorkViewScene::SelectTool);
    // Also serves as a mark: each tessellation writes its measured time here, so an unchanged 100
    // after the move shows that none ran, and a smaller value after the release shows that one
    // did.
    logic.lastTessellationSeconds = 100.0f;
    tools.LeftPress(100, 100);
    const float minXBefore = MinModelX(BlobAt(0));
    tools.MouseMove(150, 100);
    EXPECT_LT(centreField->location[0], -0.9f);
    EXPECT_EQ(logic.lastTessellationSeconds, 100.0f);
    EXPECT_EQ(MinModelX(BlobAt(0)), minXBefore);

    tools.LeftRelease(150, 100);
    EXPECT_LT(logic.lastTessellationSeconds, 100.0f);
    EXPECT_GT(MinModelX(BlobAt(0)), minXBefore + 0.5f);
    EXPECT_EQ(host.invalidations, 1);
}

TEST_F(ToolTest, ReleaseWhereTheFieldWasPickedDoesNotRetessellate) {
    UseTwoFieldBlob();
    tools.SetTool(WorkViewScene::SelectTool);
    tools.LeftPress(100, 100);
    // Set after the press, so it is only the release that could overwrite it.
    logic.lastTessellationSeconds = 1.0f;
    tools.LeftRelease(100, 100);
    EXPECT_EQ(logic.lastTessellationSeconds, 1.0f);
}

TEST_F(ToolTest, TrackballTurnsFromThePressOrientationAndARebuildKeepsIt) {
    tools.SetTool(WorkViewScene::RotateTool);
    float turned[16];
    tools.LeftPress(100, 100);
    tools.MouseMove(130, 100);
    tools.MouseMove(150, 100);
    G3dGetTransform(logic.scene.graphicsContext, turned);
    // A drag to the right turns the front of the model to the right: about +-y only.
    EXPECT_LT(turned[0], 0.99f);
    EXPECT_NEAR(turned[5], 1.0f, 1e-5f);
    // Moving back and forth again ends at the same place: every step starts at the press.
    tools.MouseMove(110, 100);
    tools.MouseMove(150, 100);
    float again[16];
    G3dGetTransform(logic.scene.graphicsContext, again);
    // If each step were added to the previous one, the extra moves to 110 and back could leave a
    // different turn.
    ExpectMatrixNear(again, turned, 1e-6f);
    tools.LeftRelease(150, 100);
    EXPECT_EQ(logic.trackAngle, 0.0f);

    // A second identical drag starts where the first ended.
    Drag(100, 100, 150, 100);
    float twice[16];
    float expected[16];
    G3dGetTransform(logic.scene.graphicsContext, twice);
    // Two equal turns one after the other. A matrix multiplied by itself gives the same result in
    // either order, so this does not depend on the order of the operands.
    G3dMultMatrix(turned, turned, expected);
    ExpectMatrixNear(twice, expected, 1e-5f);

    // A resize, a move or a dialog rebuilds the contexts: the turn stays; Reset View ends it.
    logic.RequestRebuild();
    host.RenderNow();
    float rebuilt[16];
    G3dGetTransform(logic.scene.graphicsContext, rebuilt);
    // Tolerance 0: the rebuilt context must get the very same numbers, so repeated rebuilds cannot
    // let the pose drift.
    ExpectMatrixNear(rebuilt, twice, 0.0f);
    ResetViewPose(logic.scene);
    host.RenderNow();
    G3dGetTransform(logic.scene.graphicsContext, rebuilt);
    ExpectMatrixNear(rebuilt, kIdentity, 0.0f);
}

TEST_F(ToolTest, SizerStopsTheCameraAtBothClamps) {
    tools.SetTool(WorkViewScene::SizerTool);
    tools.LeftPress(0, 100);
    tools.MouseMove(0, 0); // -100 / 20: five units away per move
    // The step is measured from the press, not from the last position, and is applied at every
    // move event, so repeating the same pixel keeps the camera moving.
    EXPECT_EQ(logic.scene.viewDistance, -15.0f);
    // From -15, seven moves of five units reach -50; the remaining ones check that it stops there.
    for (int i = 0; i < 20; ++i) {
        tools.MouseMove(0, 0);
    }
    EXPECT_EQ(logic.scene.viewDistance, -50.0f);
    EXPECT_EQ(logic.scene.cameraPosition[2], -50.0f);
    tools.MouseMove(0, 199); // 99 / 20: four units nearer per move
    // Integer division: 99 / 20 is 4, so -50 becomes -46. Nine more such steps reach -10, and the
    // loop's others must not pass it.
    EXPECT_EQ(logic.scene.viewDistance, -46.0f);
    for (int i = 0; i < 20; ++i) {
        tools.MouseMove(0, 199);
    }
    EXPECT_EQ(logic.scene.viewDistance, -10.0f);
    tools.LeftRelease(0, 199);
    tools.MouseMove(0, 0);
    EXPECT_EQ(logic.scene.viewDistance, -10.0f) << "no step after the release";
}

TEST(SizerDistance, ViewsLowerThanTenPixelsStepOneUnitPerPixel) {
    struct Case {
        float distance;
        int pressY, y, height;
        float expected;
    };
    // The pixels per unit are a tenth of the height in whole numbers, or 1 where that would be 0,
    // which also avoids a division by zero. Height 100 gives 10, so 35 pixels make 3 units: -20 to
    // -17. Height 5 gives 1, so 2 pixels make 2 units: -20 to -18. Nine units from -12 would end
    // at -3 and are held at -10.
    const Case cases[] = {
        {-20.0f, 2, 4, 5, -18.0f},    {-20.0f, 4, 0, 5, -24.0f}, {-20.0f, 0, 9, 0, -11.0f},
        {-20.0f, 5, 5, 1, -20.0f},    {-12.0f, 0, 9, 9, -10.0f}, {-20.0f, 0, 35, 100, -17.0f},
        {-20.0f, 50, 0, 100, -25.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SizerDistance(c.distance, c.pressY, c.y, c.height), c.expected)
            << "press " << c.pressY << " at " << c.y << " height " << c.height;
    }
}

TEST_F(ToolTest, RightButtonCyclesSelectRotateSizerAndKeepsTranslate) {
    tools.SetTool(WorkViewScene::SelectTool);
    const int expectedTools[] = {WorkViewScene::RotateTool, WorkViewScene::SizerTool,
                                 WorkViewScene::SelectTool};
    const int expectedCursors[] = {24002, 24004, 24003};
    for (int i = 0; i < 3; ++i) {
        // Starting from Select, three presses lead through the whole cycle and back, and each one
        // must set the cursor of its new tool.
        tools.RightPress();
        EXPECT_EQ(tools.Tool(), expectedTools[i]);
        EXPECT_EQ(host.cursor, expectedCursors[i]);
    }
    tools.SetTool(WorkViewScene::TranslateTool);
    EXPECT_EQ(host.cursor, 24001);
    // Translate is not part of the cycle, so the press leaves it chosen.
    tools.RightPress();
    EXPECT_EQ(tools.Tool(), WorkViewScene::TranslateTool);
}

TEST_F(ToolTest, TranslateDragKeepsThePressedPointUnderThePointerUntilReset) {
    UseTwoFieldBlob();
    tools.SetTool(WorkViewScene::TranslateTool);
    G3dGC gc = logic.scene.graphicsContext;
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    const float right[3] = {1.0f, 0.0f, 0.0f}; // the right field, 50 pixels right of centre
    // Pressed on the model's origin (window centre), dragged up and to the right, in steps.
    tools.LeftPress(100, 100);
    tools.MouseMove(120, 90);
    tools.MouseMove(160, 40);
    float line[6];
    G3dPointWindowToObject(gc, 160.0f, 40.0f, line);
    EXPECT_LT(DistanceToLine(line, origin), 1e-3f) << "the origin follows the pointer";
    // 50 pixels right of the origin's new place, as before the drag. Column 210 is outside the 200
    // pixel window, but a pick line can still be worked out for it.
    G3dPointWindowToObject(gc, 210.0f, 40.0f, line);
    EXPECT_LT(DistanceToLine(line, right), 1e-3f) << "the whole picture moves with it";
    tools.LeftRelease(160, 40);
    EXPECT_GT(host.invalidations, 0);
    EXPECT_EQ(centreField->location[0], 0.0f) << "the model itself stays";
    EXPECT_EQ(host.edits, 0) << "moving the picture is no model edit";

    // The next drag starts from where this one left the model.
    tools.LeftPress(160, 40);
    // The press is on the origin's present place and the move ends at the centre, so an offset
    // that started again from zero would miss.
    tools.MouseMove(100, 100);
    G3dPointWindowToObject(gc, 100.0f, 100.0f, line);
    EXPECT_LT(DistanceToLine(line, origin), 1e-3f);
    tools.LeftRelease(100, 100);

    tools.LeftPress(100, 100);
    tools.MouseMove(40, 130);
    float moved[16];
    G3dGetTransform(logic.scene.graphicsContext, moved);
    // The rebuild comes in the middle of the drag, before any release, and must still keep the
    // slide made so far.
    logic.RequestRebuild();
    host.RenderNow();
    float transform[16];
    G3dGetTransform(logic.scene.graphicsContext, transform);
    ExpectMatrixNear(transform, moved, 0.0f);
    ResetViewPose(logic.scene);
    // Read without rendering first: the reset acts on the context at once.
    G3dGetTransform(logic.scene.graphicsContext, transform);
    ExpectMatrixNear(transform, kIdentity, 0.0f);
    // In Translate a double click opens no field dialog, even though the blob has fields.
    tools.LeftDoubleClick(40, 130);
    EXPECT_EQ(host.fieldDialogs, 0);
}

TEST_F(ToolTest, TranslateAfterARotationSlidesInThePlaneOfTheScreen) {
    UseTwoFieldBlob();
    tools.SetTool(WorkViewScene::RotateTool);
    // Turns the model so that its own axes no longer lie along the screen's. A slide that ignored
    // the turn would move the origin away from the pointer.
    Drag(100, 100, 150, 60);
    tools.SetTool(WorkViewScene::TranslateTool);
    G3dGC gc = logic.scene.graphicsContext;
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    float before[6];
    G3dPointWindowToObject(gc, 100.0f, 100.0f, before);
    // The drag below starts at the window centre, so the origin has to be there for the final
    // check to mean anything.
    ASSERT_LT(DistanceToLine(before, origin), 1e-3f) << "a rotation keeps the origin central";
    Drag(100, 100, 70, 150);
    float line[6];
    G3dPointWindowToObject(gc, 70.0f, 150.0f, line);
    EXPECT_LT(DistanceToLine(line, origin), 1e-3f);
}

TEST(ScreenPlaneOffset, LinesThatDoNotRunForwardGiveNoOffset) {
    const float axis[3] = {0.0f, 0.0f, 1.0f};
    const float press[6] = {0.0f, 0.0f, -10.0f, 0.0f, 0.0f, 1.0f};
    // At right angles to the axis this line never reaches the plane, and the backwards one would
    // meet it only behind the eye; neither has a usable crossing.
    const float sideways[6] = {0.0f, 0.0f, -10.0f, 1.0f, 0.0f, 0.0f};
    const float backwards[6] = {0.0f, 0.0f, -10.0f, 0.0f, 0.0f, -1.0f};
    // Filled with 7 so that a write by a call that returns false would show.
    float offset[3] = {7.0f, 7.0f, 7.0f};
    EXPECT_FALSE(ScreenPlaneOffset(press, sideways, axis, 10.0f, offset));
    EXPECT_FALSE(ScreenPlaneOffset(press, backwards, axis, 10.0f, offset));
    EXPECT_EQ(offset[0], 7.0f) << "untouched";
    const float s = std::sqrt(0.5f);
    // The direction has length 1. It gains s in depth per unit, so depth 10 is reached after 10 /
    // s, where x is also 10. The straight line meets the plane at the origin, hence an offset of
    // (10, 0, 0).
    const float diagonal[6] = {0.0f, 0.0f, -10.0f, s, 0.0f, s};
    ASSERT_TRUE(ScreenPlaneOffset(press, diagonal, axis, 10.0f, offset));
    EXPECT_NEAR(offset[0], 10.0f, 1e-4f);
    EXPECT_NEAR(offset[2], 0.0f, 1e-4f) << "in the plane at that depth";
}

TEST_F(ToolTest, ToolChangeDuringADragEndsIt) {
    UseTwoFieldBlob();
    tools.SetTool(WorkViewScene::SelectTool);
    tools.LeftPress(150, 100);
    tools.RightPress(); // now Rotate, whose press never happened
    // The button is still down, but Rotate has no press of its own to measure from, so the move
    // must not turn the model.
    tools.MouseMove(180, 60);
    float transform[16];
    G3dGetTransform(logic.scene.graphicsContext, transform);
    ExpectMatrixNear(transform, kIdentity, 0.0f);
}

TEST_F(ToolTest, DoubleClickWithoutSelectionOpensNoDialogButRebuildsAndRenders) {
    tools.SetTool(WorkViewScene::SelectTool);
    logic.scene.selectedField = nullptr; // the first render's tracking had chosen one
    logic.scene.rebuildContexts = 0;
    tools.LeftDoubleClick(5, 5);
    EXPECT_EQ(host.fieldDialogs, 0);
    EXPECT_EQ(host.renders, 1);
}

TEST_F(ToolTest, DoubleClickOnSelectionRunsFieldDialogAndRetessellatesOnOk) {
    UseTwoFieldBlob();
    tools.SetTool(WorkViewScene::SelectTool);
    tools.LeftPress(150, 100);
    tools.LeftRelease(150, 100);
    LField* edited = nullptr;
    // Plays the user: it notes which field it was given, changes it and returns true for OK.
    host.fieldDialog = [&edited](LField& field) {
        edited = &field;
        field.location[0] = -3.0f;
        return true;
    };
    // A mark far above the real time of this small model; it drops only if a tessellation runs.
    logic.lastTessellationSeconds = 1.0f;
    tools.LeftDoubleClick(150, 100);
    EXPECT_EQ(edited, rightField);
    EXPECT_LT(logic.lastTessellationSeconds, 1.0f);

    host.fieldDialog = [](LField&) { return false; };
    logic.lastTessellationSeconds = 1.0f;
    tools.LeftDoubleClick(150, 100);
    EXPECT_EQ(logic.lastTessellationSeconds, 1.0f) << "Cancel does not retessellate";
}

TEST_F(ToolTest, RotateDoubleClickEditsTheCentreField) {
    UseTwoFieldBlob();
    tools.SetTool(WorkViewScene::RotateTool);
    LField* edited = nullptr;
    host.fieldDialog = [&edited](LField& field) {
        edited = &field;
        return false;
    };
    // The pixel is away from the fields, so the centre field can only come from the Rotate tool's
    // own choice and not from a pick under the pointer.
    tools.LeftDoubleClick(10, 10);
    EXPECT_EQ(edited, centreField);
}

TEST_F(ToolTest, AddFieldGoesToTheFirstShownBlobOnOkOnly) {
    // Gives a second blob with five fields, so that the target of the new field can be told from
    // the first in the list.
    objects.Add(MakeDefaultBlob());
    host.fieldDialog = [](LField& field) {
        EXPECT_EQ(field.strength, 1.0f);
        EXPECT_EQ(field.distortion[2], 1.0f);
        // While the dialog is open the field belongs to no blob yet, which is why Cancel can drop
        // it without touching the model.
        EXPECT_EQ(field.owner, nullptr);
        field.location[0] = 2.0f;
        return true;
    };
    // Hides the first blob; the new field must then go to the second, where it is the last of six,
    // at index 5.
    BlobAt(0).ToggleShown();
    tools.AddField();
    EXPECT_EQ(BlobAt(0).FieldCount(), 5);
    ASSERT_EQ(BlobAt(1).FieldCount(), 6);
    EXPECT_EQ(BlobAt(1).FieldAt(5)->location[0], 2.0f);
    EXPECT_EQ(host.renders, 1);

    host.fieldDialog = [](LField&) { return false; };
    tools.AddField();
    EXPECT_EQ(BlobAt(1).FieldCount(), 6);
}

TEST_F(ToolTest, AddFieldWithEveryBlobHiddenAddsNothing) {
    BlobAt(0).ToggleShown();
    host.fieldDialog = [](LField&) { return true; };
    logic.lastTessellationSeconds = 1.0f;
    tools.AddField();
    // No blob is created to hold the field: with nothing shown, the field is dropped even after
    // OK.
    EXPECT_EQ(objects.Count(), 1);
    EXPECT_EQ(BlobAt(0).FieldCount(), 5);
    EXPECT_LT(logic.lastTessellationSeconds, 1.0f) << "OK still retessellates";
}

TEST_F(ToolTest, VolumeOptionsFillTheRecordAndApplyItOnOk) {
    logic.scene.rebuildContexts = 0;
    host.volumeDialog = [] {
        EXPECT_STREQ(tessellateParamsXfer.detailLevel, "0.370000");
        EXPECT_EQ(tessellateParamsXfer.specialCaseDecomp, 0u);
        // Leading blanks and trailing words are allowed: the number at the start, 0.5, is what
        // counts.
        std::strcpy(tessellateParamsXfer.detailLevel, "  0.5 cubes");
        tessellateParamsXfer.specialCaseDecomp = 1;
        // The record has been changed but the answer is Cancel, so neither the settings nor the
        // blob may take anything from it.
        return false;
    };
    tools.VolumeOptions();
    EXPECT_EQ(logic.detailLevel, 0.37f) << "Cancel";
    EXPECT_EQ(logic.specialCaseDecomp, 0);
    EXPECT_EQ(BlobAt(0).cellSize, 0.37f);
    EXPECT_EQ(logic.scene.rebuildContexts, 1) << "Cancel still rebuilds";

    host.volumeDialog = [] {
        std::strcpy(tessellateParamsXfer.detailLevel, "  0.5 cubes");
        tessellateParamsXfer.specialCaseDecomp = 1;
        return true;
    };
    tools.VolumeOptions();
    EXPECT_EQ(logic.detailLevel, 0.5f);
    EXPECT_EQ(logic.specialCaseDecomp, 1);
    EXPECT_EQ(BlobAt(0).cellSize, 0.5f);
    EXPECT_EQ(BlobAt(0).decompose, 1);
    // The dialog sets only the detail and the decomposition; the blob's bounds must come through
    // unchanged.
    EXPECT_EQ(BlobAt(0).bounds, 30);
    EXPECT_EQ(host.renders + host.invalidations, 0) << "the picture changes at the next paint";
}

// A detail whose run is cancelled leaves the surface on screen, and the dialog shows that
// surface's detail again: OK must not start the same long wait once more.
TEST_F(ToolTest, VolumeOptionsAfterACancelShowTheDetailOnScreen) {
    // Refuses at the first progress report, so the run is cancelled however fine the detail is.
    SetPolygonizeProgressHook([](long long, long long) { return false; });
    host.volumeDialog = [] {
        std::strcpy(tessellateParamsXfer.detailLevel, "0.0025");
        return true;
    };
    const int edits = host.edits;
    tools.VolumeOptions();
    SetPolygonizeProgressHook(nullptr);
    EXPECT_EQ(LastPolygonizeReport().result, "cancelled");
    // The new cell size is taken back along with the cancelled run, so the value again describes
    // the surface that is kept.
    EXPECT_EQ(BlobAt(0).cellSize, 0.37f);
    EXPECT_GT(BlobAt(0).triangles->Count(), 0);
    EXPECT_EQ(host.edits, edits) << "the model did not change";

    std::string shown;
    // Opens the dialog again only to read what the record offers, then cancels.
    host.volumeDialog = [&shown] {
        shown = tessellateParamsXfer.detailLevel;
        return false;
    };
    tools.VolumeOptions();
    EXPECT_EQ(shown, "0.370000");
}

TEST_F(ToolTest, VolumeOptionsUsePointsUnderACommaLocale) {
    CommaLocale german;
    ASSERT_COMMA_LOCALE(german);
    struct Case {
        const char* typed;
        float detail;
    };
    // The comma is accepted as a decimal sign, and a second separator ends the number: "0.3,5"
    // gives 0.3.
    for (const Case c : {Case{"0.2", 0.2f}, Case{"0,25", 0.25f}, Case{"0.3,5", 0.3f}}) {
        SCOPED_TRACE(c.typed);
        std::string shown;
        host.volumeDialog = [&shown, &c] {
            shown = tessellateParamsXfer.detailLevel;
            std::strcpy(tessellateParamsXfer.detailLevel, c.typed);
            return true;
        };
        // The text expected in the dialog is the detail set by the previous case, always with a
        // point: 0.370000, then 0.200000, then 0.250000.
        const std::string before = FormatFixed(logic.detailLevel, 6);
        tools.VolumeOptions();
        EXPECT_EQ(shown, before);
        EXPECT_EQ(logic.detailLevel, c.detail);
        EXPECT_EQ(BlobAt(0).cellSize, c.detail);
    }
}

TEST_F(ToolTest, VolumeOptionsKeepTheOldValueForANumberThatIsNotFinite) {
    host.volumeDialog = [] {
        // This reads as a number but is not finite, so OK must leave both the setting and the
        // blob's cell size as they were.
        std::strcpy(tessellateParamsXfer.detailLevel, "inf");
        return true;
    };
    tools.VolumeOptions();
    EXPECT_EQ(logic.detailLevel, 0.37f);
    EXPECT_EQ(BlobAt(0).cellSize, 0.37f);
}

TEST_F(ToolTest, ModelerSettingsRoundTripTheSixFlags) {
    host.settingsDialog = [] {
        const QBModelParamsDlgXfer standard = {0, 1, 1, 0, 1, 1};
        EXPECT_EQ(std::memcmp(&modelParamsXfer, &standard, sizeof standard), 0);
        // The reverse of the standard record in each of the six flags, so a flag that is not
        // carried over cannot stay hidden.
        modelParamsXfer = {1, 0, 0, 1, 0, 0};
        // After this Cancel the scene still has its old flags, although the shared record now
        // holds the new ones.
        return false;
    };
    tools.ModelerSettings();
    EXPECT_EQ(logic.scene.wireframe, 0);
    EXPECT_EQ(logic.scene.autoFieldTracking, 1);

    host.settingsDialog = [] {
        modelParamsXfer = {1, 0, 0, 1, 0, 0};
        return true;
    };
    tools.ModelerSettings();
    const WorkViewScene& s = logic.scene;
    EXPECT_EQ(s.antiAlias, 1);
    EXPECT_EQ(s.innerPolygonShading, 0);
    EXPECT_EQ(s.zBuffer, 0);
    EXPECT_EQ(s.wireframe, 1);
    EXPECT_EQ(s.autoFieldTracking, 0);
    EXPECT_EQ(s.backfaceCull, 0);
    EXPECT_EQ(s.rebuildContexts, 1);
}

TEST_F(ToolTest, ForgettingABlobDropsOnlyASelectionInsideIt) {
    objects.Add(MakeDefaultBlob());
    // Points into the second blob. Forgetting the first must leave it alone and return false;
    // forgetting the second has to clear it before the blob can go away, and returns true to
    // report that.
    logic.scene.selectedField = BlobAt(1).FieldAt(2);
    EXPECT_FALSE(tools.ForgetObject(BlobAt(0)));
    EXPECT_NE(logic.scene.selectedField, nullptr);
    EXPECT_TRUE(tools.ForgetObject(BlobAt(1)));
    EXPECT_EQ(logic.scene.selectedField, nullptr);
}

namespace {

class LineRecorder : public G3dPrimitiveRecorder {
public:
    void OnPrimitive(int kind, int count, const float* vertices, int stride, const float*, int,
                     const float*, int) override {
        // Only this kind is counted, so the triangles of the surface do not disturb the number of
        // marker lines.
        if (kind != 5) {
            return;
        }
        ++lines;
        for (int i = 0; i < count; ++i) {
            // The stride is in bytes, so the step to the next vertex is taken on a byte pointer
            // and not on a float pointer.
            const float* v = reinterpret_cast<const float*>(
                reinterpret_cast<const unsigned char*>(vertices) + i * stride);
            for (int axis = 0; axis < 3; ++axis) {
                // Once false it stays false, so a single bad coordinate in any line fails the
                // test.
                allFinite = allFinite && std::isfinite(v[axis]);
            }
        }
    }
    int lines = 0;
    bool allFinite = true;
};

} // namespace

TEST_F(ToolTest, FieldGivenZeroDistortionInTheDialogGetsAFiniteMarker) {
    UseTwoFieldBlob();
    tools.SetTool(WorkViewScene::SelectTool);
    tools.LeftPress(150, 100);
    tools.LeftRelease(150, 100);
    host.fieldDialog = [](LField& field) {
        // Two of the three axes are set to zero, as a user could type them; the marker must still
        // get finite coordinates.
        field.distortion[0] = 0.0f;
        field.distortion[2] = 0.0f;
        return true;
    };
    tools.LeftDoubleClick(150, 100);
    // The selection survives the dialog, so the marker recorded next belongs to the changed field.
    ASSERT_EQ(logic.scene.selectedField, rightField);
    LineRecorder recorder;
    G3dSetPrimitiveRecorder(logic.scene.graphicsContext, &recorder);
    host.RenderNow();
    // The context was given a pointer to a local object, so it is detached before that object goes
    // out of scope.
    G3dSetPrimitiveRecorder(logic.scene.graphicsContext, nullptr);
    EXPECT_EQ(recorder.lines, 18) << "twelve box edges and six axis lines";
    EXPECT_TRUE(recorder.allFinite);
}
