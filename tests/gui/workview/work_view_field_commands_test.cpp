// Delete Field and Duplicate Field on the selected field: each one undoable edit, the
// copy offset and selected, nothing done without a selection or during a drag.
#include "gui/workview/work_view_field_commands.h"
#include "tool_fixture.h"

#include <vector>

namespace {

// Selects the field at the window centre with the Select tool.
void SelectCentre(WorkViewTools& tools) {
    tools.SetTool(WorkViewScene::SelectTool);
    // The 200 x 200 window of the fixture has its centre at (100, 100), where UseTwoFieldBlob puts
    // centreField.
    tools.LeftPress(100, 100);
    // Needed even though nothing moved: the press counts as a drag, and the field commands refuse
    // until it ends.
    tools.LeftRelease(100, 100);
}

} // namespace

TEST_F(ToolTest, DeleteFieldRemovesTheSelectionAsOneEditThatUndoes) {
    UseTwoFieldBlob();
    SelectCentre(tools);
    ASSERT_EQ(logic.scene.selectedField, centreField);
    const ModelContent before = ModelContent::Take(objects);
    // Only the growth from here on is checked, so whatever the selecting click reported does not
    // matter.
    const int reportedBefore = host.reportedEdits;
    const int trianglesBefore = BlobAt(0).triangles->Count();
    std::vector<const LField*> told;
    // The callback keeps just the address, and the check below compares it without reading through
    // it, as the field has left the blob by then.
    ASSERT_TRUE(DeleteSelectedField(logic, host, [&](const LField& f) { told.push_back(&f); }));
    EXPECT_EQ(told, std::vector<const LField*>{centreField}) << "told before it went";
    EXPECT_EQ(logic.scene.selectedField, nullptr);
    ASSERT_EQ(BlobAt(0).FieldCount(), 1);
    EXPECT_EQ(BlobAt(0).FieldAt(0), rightField);
    EXPECT_FLOAT_EQ(BlobAt(0).StrengthSum(), 1.0f);
    EXPECT_NE(BlobAt(0).triangles->Count(), trianglesBefore) << "retessellated";
    EXPECT_EQ(host.reportedEdits, reportedBefore + 1);
    ASSERT_TRUE(host.history.Undo(objects));
    EXPECT_TRUE(ModelContent::Take(objects) == before);

    // No selection: nothing to delete.
    EXPECT_FALSE(DeleteSelectedField(logic, host, {}));
    // Undo leaves the selection empty, so the second call returns false and reports no edit.
    EXPECT_EQ(host.reportedEdits, reportedBefore + 1);
}

TEST_F(ToolTest, DuplicateFieldAddsAnOffsetCopyAndSelectsItWithTheSelectTool) {
    UseTwoFieldBlob();
    rightField->strength = 1.5f;
    rightField->distortion[1] = 0.4f;
    // The strength was written straight into the field, so the sum has to be refreshed by hand: 1
    // + 1.5 = 2.5. The copy then brings it to the 4.0 expected below.
    BlobAt(0).UpdateStrengthSum();
    logic.scene.selectedField = rightField;
    // Starting from another tool shows that the command itself switches to the Select tool.
    tools.SetTool(WorkViewScene::RotateTool);
    const ModelContent before = ModelContent::Take(objects);
    ASSERT_TRUE(DuplicateSelectedField(logic, tools, host));
    ASSERT_EQ(BlobAt(0).FieldCount(), 3);
    const LField* copy = BlobAt(0).FieldAt(2);
    EXPECT_EQ(logic.scene.selectedField, copy);
    EXPECT_EQ(tools.Tool(), WorkViewScene::SelectTool);
    EXPECT_EQ(copy->owner, &BlobAt(0));
    // The offset applies to x and y; z stays that of the original.
    EXPECT_EQ(copy->location[0], -1.0f + kDuplicateOffset);
    EXPECT_EQ(copy->location[1], kDuplicateOffset);
    EXPECT_EQ(copy->location[2], 0.0f);
    EXPECT_EQ(copy->strength, 1.5f);
    EXPECT_EQ(copy->distortion[1], 0.4f);
    EXPECT_FLOAT_EQ(BlobAt(0).StrengthSum(), 4.0f);
    EXPECT_EQ(rightField->location[0], -1.0f) << "the original stays";
    // Under the Rotate tool with tracking on, a render picks the selection itself. This one must
    // leave the copy selected.
    host.RenderNow();
    EXPECT_EQ(logic.scene.selectedField, copy) << "still selected after a frame";
    ASSERT_TRUE(host.history.Undo(objects));
    EXPECT_TRUE(ModelContent::Take(objects) == before);
}

TEST_F(ToolTest, FieldCommandsWaitForADragToEnd) {
    UseTwoFieldBlob();
    tools.SetTool(WorkViewScene::SelectTool);
    tools.LeftPress(100, 100);
    ASSERT_EQ(logic.scene.selectedField, centreField);
    // The press alone blocks the commands; no mouse move is needed.
    EXPECT_FALSE(CanEditSelectedField(logic));
    EXPECT_FALSE(DeleteSelectedField(logic, host, {}));
    EXPECT_FALSE(DuplicateSelectedField(logic, tools, host));
    EXPECT_EQ(BlobAt(0).FieldCount(), 2);
    tools.LeftRelease(100, 100);
    EXPECT_TRUE(CanEditSelectedField(logic));
    // Tools that do not mark the selection do not act on it.
    for (int tool : {WorkViewScene::TranslateTool, WorkViewScene::SizerTool}) {
        tools.SetTool(tool);
        EXPECT_FALSE(CanEditSelectedField(logic)) << "tool " << tool;
    }
    tools.SetTool(WorkViewScene::RotateTool);
    logic.scene.selectedField = centreField;
    EXPECT_TRUE(CanEditSelectedField(logic)) << "the tracked field is marked";
    // Under the Rotate tool the selection counts as marked through tracking, so turning tracking
    // off is enough for a refusal.
    logic.scene.autoFieldTracking = 0;
    EXPECT_FALSE(CanEditSelectedField(logic));
    // The Select tool marks its selection without tracking, which leaves the missing owner as the
    // reason for the refusal below.
    tools.SetTool(WorkViewScene::SelectTool);
    // A field of no blob (the field dialog's new field) is not one to edit.
    LField loose;
    logic.scene.selectedField = &loose;
    EXPECT_FALSE(CanEditSelectedField(logic));
}
