#pragma once
// The work view's frame: its drawing contexts, camera and display settings, and the
// rendering sequence over the 3D libraries. Free of Qt, so that the work view widget and
// pebble-tool render draw through the same code.

#include "core/g3d/g3d.h"

struct LField;
class LObjectList;

// Screen position of the view's client area origin.
struct ScreenOrigin {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenOrigin&) const = default;
};

class WorkViewScene {
public:
    // Tools, numbered as the work view numbers them.
    enum { SelectTool = 0, RotateTool = 1, TranslateTool = 2, SizerTool = 3 };

    // presenter receives the frames (the view's widget, or an image in memory); neither
    // it nor objects is owned.
    WorkViewScene(LObjectList& objects, R3dPresenter* presenter);
    // Deletes the graphics context, then the rendering context.
    ~WorkViewScene();
    WorkViewScene(const WorkViewScene&) = delete;
    WorkViewScene& operator=(const WorkViewScene&) = delete;

    // Draws one whole frame of width x height pixels and hands it to the presenter.
    // origin is the client area's screen position: when it differs from the one
    // remembered (one value for the whole process), the contexts are rebuilt.
    void Render(int width, int height, ScreenOrigin origin);
    // Selects the field nearest to the eye along the line through the window centre
    // and draws its marker. Does nothing before the first render made the contexts.
    void TrackCentreField();
    // The field's reach as a box about its centre, and six lines from the centre
    // towards the far ends of the axes: white, or orange with a dashed box for a carving
    // field. A field without an owner draws nothing.
    void DrawFieldMarker(const LField& field);

    // The next rebuild of the contexts gives the new graphics context this model transform
    // (and so does every later one, as keepModelTransform does).
    void StartFromTransform(const float matrix[16]);

    // The remembered origin that Render compares with; starts at (0, 0).
    static ScreenOrigin RememberedOrigin();

    LObjectList& objects;
    R3dPresenter* presenter;
    int toolMode = RotateTool;
    R3dRC renderContext = nullptr;
    G3dGC graphicsContext = nullptr;
    int rebuildContexts = 1;
    float cameraPosition[4] = {0.0f, 0.0f, -10.0f, 1.0f};
    float cameraDirection[3] = {0.0f, 0.0f, 1.0f};
    float cameraUp[3] = {0.0f, 1.0f, 0.0f};
    LField* selectedField = nullptr; // not owning
    float viewDistance = -10.0f;
    int wireframe = 0;
    int innerPolygonShading = 1;
    int zBuffer = 1;
    int antiAlias = 0;
    int backfaceCull = 1;
    int autoFieldTracking = 1;
    // Size of the last rendered frame (W and H of the view).
    int width = 0;
    int height = 0;
    // On: a rebuild of the contexts gives the new graphics context the model transform
    // of the old one, so that the turn and slide survive a resize, a move or a dialog.
    // Off (pebble-tool): each rebuild starts from the identity.
    bool keepModelTransform = false;
    // A frame may be one tile of a larger picture (a printed page): the whole picture's
    // size and the tile's top left pixel in it. A picture size of 0 x 0 (the default)
    // makes every frame the whole picture.
    int pictureWidth = 0;
    int pictureHeight = 0;
    int tileLeft = 0;
    int tileTop = 0;
    // Pixels across the field marker's lines.
    int lineWidth = 1;

private:
    void RebuildContexts();
    // The transform kept across a rebuild, valid while haveKeptTransform.
    float keptTransform[16] = {};
    bool haveKeptTransform = false;
    void SetCamera();
};

// The half extent of a field's marker box along one axis, h / distortion. A distortion
// of 0 (a field without end along that axis) gives the length of the axis lines,
// 10000, instead of an infinite box; an undefined quotient (0 / 0) gives 0.
float MarkerHalfExtent(float h, float distortion);
