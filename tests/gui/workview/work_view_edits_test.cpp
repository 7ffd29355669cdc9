// Every edit the work view's tools make reaches the host once, with the model as it was
// before, so that undo goes back edit by edit; edits that change nothing are not edits.
// Add Blob makes a blob of the dialog's field with the model's volume parameters.

#include "tool_fixture.h"

#include "gui/dialogs/transfer_records.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

bool SetLocationX(LField& field, float x) {
    field.location[0] = x;
    return true;
}

} // namespace

TEST_F(ToolTest, EachKindOfEditUndoesInTurnBackToTheStart) {
    UseTwoFieldBlob();
    std::vector<ModelContent> states{ModelContent::Take(objects)};
    auto expectEdits = [&](int count) {
        EXPECT_EQ(host.edits, count);
        states.push_back(ModelContent::Take(objects));
    };

    tools.SetTool(WorkViewScene::SelectTool);
    Drag(150, 100, 170, 80);
    expectEdits(1);
    tools.LeftPress(170, 80); // in two steps: one edit

    tools.MouseMove(175, 80);
    tools.MouseMove(180, 70);
    tools.LeftRelease(180, 70);
    expectEdits(2);
    host.fieldDialog = [](LField& field) { return SetLocationX(field, -2.5f); };
    tools.LeftDoubleClick(180, 70);
    expectEdits(3);
    host.fieldDialog = [](LField& field) {
        field.colour = 0xFF8000;
        return true;
    };
    tools.LeftDoubleClick(180, 70); // a colour change alone is an edit
    expectEdits(4);
    host.fieldDialog = [](LField& field) {
        field.carves = true;
        return SetLocationX(field, 0.5f);
    };
    tools.AddField();
    expectEdits(5);
    tools.AddBlob();
    expectEdits(6);
    host.volumeDialog = [] {
        SetTransferText(tessellateParamsXfer.detailLevel, "0.3");
        return true;
    };
    tools.VolumeOptions();
    expectEdits(7);
    ASSERT_EQ(objects.Count(), 2);

    for (std::size_t undo = states.size() - 1; undo > 0; --undo) {
        ASSERT_TRUE(host.history.Undo(objects)) << undo;
        EXPECT_EQ(ModelContent::Take(objects), states[undo - 1]) << "after undo " << undo;
    }
    EXPECT_FALSE(host.history.CanUndo());
}

TEST_F(ToolTest, EditsThatChangeNothingLeaveNoUndoStep) {
    UseTwoFieldBlob();
    tools.SetTool(WorkViewScene::SelectTool);
    tools.LeftPress(150, 100); // picked, never moved
    tools.LeftRelease(150, 100);
    host.fieldDialog = [](LField&) { return true; }; // OK, nothing changed
    tools.LeftDoubleClick(150, 100);
    EXPECT_EQ(host.fieldDialogs, 1);
    Drag(5, 5, 60, 60); // nothing picked
    host.fieldDialog = [](LField& field) {
        field.location[0] = 9.0f;
        return false;
    };
    tools.AddBlob();
    tools.AddField();
    EXPECT_EQ(host.edits, 0);
    host.volumeDialog = [] { return true; };
    tools.VolumeOptions(); // gives the blob the volume dialog's bounds: an edit
    tools.VolumeOptions(); // the same parameters again: none
    EXPECT_EQ(host.edits, 1);
    EXPECT_EQ(host.reportedEdits, 4);
    EXPECT_EQ(objects.Count(), 1);
    EXPECT_EQ(BlobAt(0).FieldCount(), 2);
}

TEST_F(ToolTest, DragEndedByAToolChangeOrAnotherPressIsStillOneEdit) {
    UseTwoFieldBlob();
    tools.SetTool(WorkViewScene::SelectTool);
    tools.LeftPress(150, 100);
    tools.MouseMove(170, 70);
    tools.SetTool(WorkViewScene::RotateTool);
    EXPECT_EQ(host.edits, 1);
    tools.SetTool(WorkViewScene::SelectTool);
    tools.LeftPress(170, 70);
    tools.MouseMove(190, 70); // the release happened outside the view
    tools.LeftPress(5, 5);
    EXPECT_EQ(host.edits, 2);
    // A blob destroyed during a drag: the drag is recorded before it goes.
    tools.LeftPress(190, 70);
    tools.MouseMove(180, 90);
    EXPECT_TRUE(tools.ForgetObject(*objects.At(0)));
    EXPECT_EQ(host.edits, 3);
    EXPECT_EQ(logic.dragging, 0);
}

TEST_F(ToolTest, AddBlobMakesAShownBlobOfTheDialogsFieldOnOkOnly) {
    UseTwoFieldBlob();
    BlobAt(0).SetParameters(1, 0.31f, 25, 0.5f, 0.0f, 0.0f);
    LField offered;
    host.fieldDialog = [&offered](LField& field) {
        offered = field;
        field.location[0] = -3.0f;
        field.strength = 1.5f;
        return true;
    };
    tools.AddBlob();
    EXPECT_EQ(offered.location[0], 0.0f);
    EXPECT_EQ(offered.strength, 1.0f);
    EXPECT_EQ(offered.distortion[2], 1.0f);
    EXPECT_EQ(offered.owner, nullptr);
    ASSERT_EQ(objects.Count(), 2);
    LBlob& added = BlobAt(1);
    EXPECT_EQ(added.threshold, 6.0f);
    EXPECT_EQ(added.IsShown(), 1);
    ASSERT_EQ(added.FieldCount(), 1);
    EXPECT_EQ(added.FieldAt(0)->location[0], -3.0f);
    EXPECT_EQ(added.FieldAt(0)->owner, &added);
    EXPECT_EQ(added.StrengthSum(), 1.5f);
    EXPECT_GT(added.triangles->Count(), 0) << "retessellated";
    // Never confirmed in this view: the parameters of the model's first blob.
    EXPECT_EQ(added.decompose, 1);
    EXPECT_EQ(added.cellSize, 0.31f);
    EXPECT_EQ(added.bounds, 25);
    EXPECT_EQ(added.start[0], 0.5f);
    EXPECT_EQ(host.renders, 1);
    EXPECT_EQ(logic.scene.rebuildContexts, 0) << "rebuilt by the render";

    host.volumeDialog = [] {
        SetTransferText(tessellateParamsXfer.detailLevel, "0.45");
        tessellateParamsXfer.specialCaseDecomp = 0;
        return true;
    };
    tools.VolumeOptions();
    tools.AddBlob();
    ASSERT_EQ(objects.Count(), 3);
    EXPECT_EQ(BlobAt(2).cellSize, 0.45f) << "what the volume dialog set";
    EXPECT_EQ(BlobAt(2).bounds, 30);
    EXPECT_EQ(BlobAt(2).decompose, 0);

    host.fieldDialog = [](LField&) { return false; };
    tools.AddBlob();
    EXPECT_EQ(objects.Count(), 3) << "Cancel adds nothing";
    EXPECT_EQ(host.edits, 3);
}

TEST_F(ToolTest, AddBlobToAModelWithoutBlobsTakesABlobsOwnDefaults) {
    objects.DestroyAt(0);
    host.fieldDialog = [](LField&) { return true; };
    tools.AddBlob();
    ASSERT_EQ(objects.Count(), 1);
    const LBlob fresh(6.0f);
    EXPECT_EQ(BlobAt(0).cellSize, fresh.cellSize);
    EXPECT_EQ(BlobAt(0).bounds, fresh.bounds);
    EXPECT_EQ(host.edits, 1);
}

// After an undo of a Volume Options change the dialog shows the model's values again,
// OK without a change leaves the model as the undo left it, and Add Blob takes them too.
TEST_F(ToolTest, VolumeDialogAfterAnUndoShowsTheModelsValues) {
    UseTwoFieldBlob();
    const float original = BlobAt(0).cellSize;
    host.volumeDialog = [] {
        SetTransferText(tessellateParamsXfer.detailLevel, "0.2");
        tessellateParamsXfer.specialCaseDecomp = 1;
        return true;
    };
    tools.VolumeOptions();
    ASSERT_EQ(BlobAt(0).cellSize, 0.2f);
    ASSERT_TRUE(host.history.Undo(objects));
    ASSERT_EQ(BlobAt(0).cellSize, original);

    std::string shown;
    unsigned decompose = 9;
    host.volumeDialog = [&] {
        shown = tessellateParamsXfer.detailLevel;
        decompose = tessellateParamsXfer.specialCaseDecomp;
        return true;
    };
    tools.VolumeOptions();
    EXPECT_FLOAT_EQ(std::stof(shown), original);
    EXPECT_EQ(decompose, 0u);
    EXPECT_EQ(BlobAt(0).cellSize, original) << "OK re-applies nothing";
    EXPECT_EQ(BlobAt(0).decompose, 0);

    // A blob added after another undo takes the model's values, not the undone ones.
    host.volumeDialog = [] {
        SetTransferText(tessellateParamsXfer.detailLevel, "0.2");
        return true;
    };
    tools.VolumeOptions();
    ASSERT_TRUE(host.history.Undo(objects));
    host.fieldDialog = [](LField&) { return true; };
    tools.AddBlob();
    ASSERT_EQ(objects.Count(), 2);
    EXPECT_EQ(BlobAt(1).cellSize, original);
}
