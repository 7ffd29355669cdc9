/*
 * Joins a model's object list to the scene that draws it, and keeps the current tool and the cost
 * of the last retessellation. Construction puts at least one object in the list and makes the
 * triangles, in that order, so a first Render has a surface to draw. Later changes to a blob need
 * a RetessellateTimed call before the next Render.
 */
#include "gui/workview/work_view_logic.h"

#include "core/model/blob.h"
#include "core/model/object_list.h"

#include <ctime>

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
    const std::clock_t start = std::clock();
    objects.RetessellateAll();
    // Processor seconds, whatever the clock's tick.
    lastTessellationSeconds =
        static_cast<float>(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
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
