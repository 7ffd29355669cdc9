#pragma once
// The 3D work view without its widget: the model it draws (its document's object list),
// the frame (WorkViewScene: contexts, camera, display settings, Render), the tool state
// and the timed retessellation. The model transform survives every rebuild of the
// contexts: only Reset View and Frame All (work_view_pose.h) set it anew. Plain C++, so tests drive
// it without a window; the widget (QBQBMWorkView) only forwards its events and shows the frames.

#include "core/scene/work_view_scene.h"
#include "gui/workview/drag_detail.h"

class LObjectList;

class WorkViewLogic {
public:
    // Adds one default blob to objects when they hold none (a new model, or an empty or
    // missing model file), then retessellates (timed). presenter receives the frames;
    // neither is owned.
    WorkViewLogic(LObjectList& objects, R3dPresenter* presenter);

    // Runs objects.RetessellateAll() and records how long it took (wall-clock seconds: what
    // a drag step can afford is a share of a frame, however many cores the work takes).
    void RetessellateTimed();
    // The same with every blob's cell size times cellScale for this one run: the blobs keep
    // their own detail, which the next RetessellateTimed shows again (also when that run is
    // cancelled, and the coarser surface stays).
    void RetessellateTimed(float cellScale);

    // Draws one frame of width x height pixels; origin is the client area's screen
    // position (a change rebuilds the contexts).
    void Render(int width, int height, ScreenOrigin origin);
    // The next render recreates the contexts (size, move, commands that ask for it).
    void RequestRebuild() { scene.rebuildContexts = 1; }

    // Makes tool (WorkViewScene::SelectTool ...) current; returns its cursor resource.
    int SetTool(int tool);
    // The cursor resource of the current tool.
    int ToolCursor() const;

    LObjectList& objects;
    WorkViewScene scene;

    // Tool state, used by the mouse tools.
    float trackCentre[2] = {0.0f, 0.0f};
    float trackRadius = 0.0f;
    int dragging = 0;
    float baseTransform[16] = {};
    float currentTransform[16] = {};
    float stepRotation[16] = {};
    float trackAxis[3] = {0.0f, 0.0f, 0.0f};
    float trackAngle = 0.0f;
    int pressPoint[2] = {0, 0};
    float pressLocation[3] = {0.0f, 0.0f, 0.0f};
    int sizerPress[2] = {0, 0};
    // Seconds the last timed retessellation took; a drag starts from it to choose how
    // coarse a surface its steps can afford.
    float lastTessellationSeconds = 0.0f;
    DragDetail dragDetail;
    // The cell scale of the surface shown: above 1 while a drag shows a coarser one.
    float shownCellScale = 1.0f;
    float detailLevel = 0.37f;
    int specialCaseDecomp = 0;
    // Set once the volume dialog ended with OK: new blobs then take its parameters.
    bool volumeConfirmed = false;
    // Translate tool: the viewing axis and the depth of the model's origin along it, and
    // the press line, all in model coordinates of the transform at the press.
    float translateAxis[3] = {0.0f, 0.0f, 1.0f};
    float translateDepth = 0.0f;
    float translateLine[6] = {};
};

// Cursor resources of the tools.
inline constexpr int kCursorSelectTool = 24003;
inline constexpr int kCursorRotateTool = 24002;
inline constexpr int kCursorTranslateTool = 24001;
inline constexpr int kCursorSizerTool = 24004;
