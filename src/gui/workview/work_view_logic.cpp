#include "gui/workview/work_view_logic.h"

#include "core/model/blob.h"
#include "core/model/object_list.h"

#include <chrono>

WorkViewLogic::WorkViewLogic(LObjectList& objects, R3dPresenter* presenter)
    : objects(objects), scene(objects, presenter) {
    scene.keepModelTransform = true;
    SetTool(WorkViewScene::RotateTool);
    if (objects.Count() == 0) {
        objects.Add(MakeDefaultBlob());
    }
    RetessellateTimed();
}

void WorkViewLogic::RetessellateTimed() {
    RetessellateTimed(1.0f);
}

void WorkViewLogic::RetessellateTimed(float cellScale) {
    const auto begin = std::chrono::steady_clock::now();
    if (cellScale == 1.0f && shownCellScale == 1.0f) {
        objects.RetessellateAll();
    } else {
        // As RetessellateAll, from the last object to the first. A blob whose run is
        // cancelled keeps the surface it shows; when that is a drag's coarser one, it still
        // keeps its own detail level rather than the coarse cell that surface was made at.
        for (int n = objects.Count() - 1; n >= 0; --n) {
            LObject* object = objects.At(n);
            auto* blob = dynamic_cast<LBlob*>(object);
            const float chosen = blob != nullptr ? blob->cellSize : 0.0f;
            if (blob != nullptr) {
                blob->cellSize = chosen * cellScale;
            }
            object->ClearTriangles();
            object->Tessellate();
            if (blob != nullptr) {
                blob->cellSize = chosen;
            }
        }
    }
    shownCellScale = cellScale;
    lastTessellationSeconds =
        std::chrono::duration<float>(std::chrono::steady_clock::now() - begin).count();
}

void WorkViewLogic::Render(int width, int height, ScreenOrigin origin) {
    scene.Render(width, height, origin);
}

int WorkViewLogic::SetTool(int tool) {
    scene.toolMode = tool;
    return ToolCursor();
}

int WorkViewLogic::ToolCursor() const {
    switch (scene.toolMode) {
    case WorkViewScene::SelectTool:
        return kCursorSelectTool;
    case WorkViewScene::TranslateTool:
        return kCursorTranslateTool;
    case WorkViewScene::SizerTool:
        return kCursorSizerTool;
    default:
        return kCursorRotateTool;
    }
}
