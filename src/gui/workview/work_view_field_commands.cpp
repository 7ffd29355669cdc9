/*
 * Deletes or duplicates the work view's selected field as one undoable edit. Both commands pass
 * the test in CanEditSelectedField, snapshot the model before touching the blob, change it,
 * retessellate, hand the snapshot to the host and draw a frame.
 */
#include "gui/workview/work_view_field_commands.h"

#include "core/model/blob.h"
#include "core/model/field.h"
#include "core/model/model_content.h"
#include "gui/workview/work_view_logic.h"
#include "gui/workview/work_view_tools.h"

#include <memory>
#include <utility>

const LField* ShownSelection(const WorkViewLogic& logic) {
    const WorkViewScene& scene = logic.scene;
    const bool marked =
        scene.toolMode == WorkViewScene::SelectTool ||
        (scene.toolMode == WorkViewScene::RotateTool && scene.autoFieldTracking != 0);
    return marked ? scene.selectedField : nullptr;
}

bool CanEditSelectedField(const WorkViewLogic& logic) {
    const LField* field = ShownSelection(logic);
    return field != nullptr && field->owner != nullptr && logic.dragging == 0;
}

bool DeleteSelectedField(WorkViewLogic& logic, WorkViewToolHost& host,
                         const std::function<void(const LField&)>& fieldDestroying) {
    if (!CanEditSelectedField(logic)) {
        return false;
    }
    LField* field = logic.scene.selectedField;
    LBlob* blob = field->owner;
    // The place and the snapshot are taken while the field is still in its blob; after the removal
    // neither would describe it.
    const FieldPlace place = PlaceOfField(logic.objects, field);
    ModelContent before = ModelContent::Take(logic.objects);
    if (fieldDestroying) {
        fieldDestroying(*field);
    }
    // Cleared before the field is freed below, so the scene keeps no pointer to it.
    logic.scene.selectedField = nullptr;
    std::unique_ptr<LField> removed = blob->RemoveField(field);
    if (!removed) {
        return false;
    }
    removed.reset();
    logic.RetessellateTimed();
    host.FieldDeleted(std::move(before), place);
    host.RenderNow();
    return true;
}

bool DuplicateSelectedField(WorkViewLogic& logic, WorkViewTools& tools, WorkViewToolHost& host) {
    if (!CanEditSelectedField(logic)) {
        return false;
    }
    const LField& field = *logic.scene.selectedField;
    LBlob* blob = field.owner;
    ModelContent before = ModelContent::Take(logic.objects);
    auto copy = std::make_unique<LField>(field);
    copy->owner = nullptr;
    // A field at (1, 2, 0) gives a copy at (1.25, 2.25, 0); z stays.
    copy->location[0] += kDuplicateOffset;
    copy->location[1] += kDuplicateOffset;
    // The blob takes ownership; the selection needs the returned pointer because copy is now
    // empty.
    LField* added = blob->AddField(std::move(copy));
    tools.SetTool(WorkViewScene::SelectTool);
    logic.scene.selectedField = added;
    logic.RetessellateTimed();
    host.ModelEdited(std::move(before));
    host.RenderNow();
    return true;
}
