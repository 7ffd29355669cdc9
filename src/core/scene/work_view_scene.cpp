/*
 * Draws frames of an object list through a render context and a graphics context made on it.
 * Render rebuilds that pair when asked to or when the client area's origin has changed, then sets
 * the camera, draws the objects, adds a field marker if one is due and swaps the buffers. A
 * rebuild can carry the model transform over, and StartFromTransform feeds one in the same way.
 * With a picture size set, a frame shows one tile of a larger picture. The remembered origin is
 * shared by every scene.
 */
#include "work_view_scene.h"

#include "core/model/blob.h"
#include "core/model/field.h"
#include "core/model/object_list.h"

#include <cmath>

namespace {

// The client area origin last seen by any work view.
ScreenOrigin rememberedOrigin;

constexpr float kAxisLength = 10000.0f;

constexpr float kAmbient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
constexpr float kDiffuse[4] = {0.0f, 0.0f, 0.4f, 1.03f};
constexpr float kNoCulling[1] = {0.0f};
constexpr float kLight[4] = {0.0f, 1.0f, -1.0f, 0.0f};

// One colour per vertex of a segment: white for a field that adds matter, orange for one
// that carves it away.
constexpr float kMarkerColours[8] = {255.0f, 255.0f, 255.0f, 255.0f,
                                     255.0f, 255.0f, 255.0f, 255.0f};
constexpr float kCarvingMarkerColours[8] = {255.0f, 140.0f, 0.0f, 255.0f,
                                            255.0f, 140.0f, 0.0f, 255.0f};

// The strides are in bytes: three floats a vertex and four a colour, so colours must hold eight
// floats.
void DrawSegment(G3dGC gc, const float a[3], const float b[3], const float* colours) {
    const float vertices[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    G3dPrimitiveF(gc, 5, 2, vertices, 12, nullptr, 0, nullptr, 0, colours, 16);
}

// A carving field's box edges are dashed, so that it reads as one even where its colour
// does not: eight pieces an edge, every other one drawn.
void DrawDashedSegment(G3dGC gc, const float a[3], const float b[3], const float* colours) {
    constexpr int kPieces = 8;
    // Pieces 0, 2, 4 and 6 are drawn: a dash starts at a, and the last eighth before b stays bare.
    for (int k = 0; k < kPieces; k += 2) {
        float from[3], to[3];
        for (int axis = 0; axis < 3; ++axis) {
            const float step = (b[axis] - a[axis]) / kPieces;
            from[axis] = a[axis] + step * static_cast<float>(k);
            to[axis] = a[axis] + step * static_cast<float>(k + 1);
        }
        DrawSegment(gc, from, to, colours);
    }
}

} // namespace

// Half a box side: h 2 with distortion 0.5 gives 4. A distortion of 0 gives infinity, which is cut
// to kAxisLength. 0 / 0 gives NaN, which must be caught first: it fails the comparison and would
// come out as the full length.
float MarkerHalfExtent(float h, float distortion) {
    float extent = std::fabs(h / distortion);
    if (std::isnan(extent)) {
        return 0.0f;
    }
    return extent < kAxisLength ? extent : kAxisLength;
}

WorkViewScene::WorkViewScene(LObjectList& objects, R3dPresenter* presenter)
    : objects(objects), presenter(presenter) {}

WorkViewScene::~WorkViewScene() {
    // The graphics context was made on the render context, so it goes first.
    if (graphicsContext != nullptr) {
        G3dDeleteGC(graphicsContext);
    }
    if (renderContext != nullptr) {
        R3dDeleteRC(renderContext);
    }
}

// The next Render rebuilds and applies the matrix. This works on a scene without a graphics
// context: with one, RebuildContexts reads that context's transform into keptTransform, over this
// matrix.
void WorkViewScene::StartFromTransform(const float matrix[16]) {
    for (int i = 0; i < 16; ++i) {
        keptTransform[i] = matrix[i];
    }
    haveKeptTransform = true;
    keepModelTransform = true;
    rebuildContexts = 1;
}

ScreenOrigin WorkViewScene::RememberedOrigin() {
    return rememberedOrigin;
}

void WorkViewScene::SetCamera() {
    G3dSetCameraPosition(graphicsContext, cameraPosition, cameraDirection, cameraUp);
    G3dSetCameraView(graphicsContext, 0.08f, -0.08f, 0.08f, -0.08f, 0.4f, 100.0f);
    if (pictureWidth > 0 && pictureHeight > 0) {
        // The port is the whole picture, placed so that this frame shows its tile; the
        // port's y counts upward from the frame's bottom edge.
        const float top = static_cast<float>(tileTop + height);
        // For a 3000 x 2000 picture and a 1024-high tile at left 1024, top 0, the port runs from
        // -1024 to 1976 across and from -976 to 1024 upward.
        G3dSetCameraPort(graphicsContext, static_cast<float>(pictureWidth - tileLeft),
                         static_cast<float>(-tileLeft), top,
                         top - static_cast<float>(pictureHeight));
    }
}

// The window size and the display settings read here reach the contexts only through a rebuild, so
// a change to one needs rebuildContexts set. Render reads the camera, wireframe and tool afresh
// each frame.
void WorkViewScene::RebuildContexts() {
    rebuildContexts = 0;
    // The transform has to be read before the context that holds it is deleted.
    if (keepModelTransform && graphicsContext != nullptr) {
        G3dGetTransform(graphicsContext, keptTransform);
        haveKeptTransform = true;
    }
    if (graphicsContext != nullptr && renderContext != nullptr) {
        G3dDeleteGC(graphicsContext);
        R3dDeleteRC(renderContext);
        graphicsContext = nullptr;
        renderContext = nullptr;
    }
    if (renderContext == nullptr) {
        renderContext = R3dCreateRC(presenter, 0);
    }
    if (renderContext == nullptr) {
        return;
    }
    if (innerPolygonShading) {
        R3dSetState(renderContext, 1, 1);
    }
    if (zBuffer) {
        R3dSetState(renderContext, 1, 8);
    }
    if (antiAlias) {
        R3dSetState(renderContext, 1, 8192);
        R3dSetState(renderContext, 1, 1024);
        R3dSetState(renderContext, 6, 9);
    }
    R3dSetState(renderContext, 1, 512);
    R3dSetState(renderContext, 8, lineWidth);
    if (graphicsContext == nullptr) {
        graphicsContext = G3dCreateGC(renderContext);
    }
    if (graphicsContext == nullptr) {
        return;
    }
    G3dSetCurrentMatt(graphicsContext, 0);
    G3dSetMatt(graphicsContext, 0, 0, kAmbient);
    G3dSetMatt(graphicsContext, 0, 1, kDiffuse);
    if (!backfaceCull) {
        G3dSetMatt(graphicsContext, 0, 11, kNoCulling);
    }
    G3dSetLight(graphicsContext, 0, 4, kLight);
    if (keepModelTransform && haveKeptTransform) {
        G3dSetTransform(graphicsContext, keptTransform);
    }
    SetCamera();
    G3dSetWindowSize(graphicsContext, width, height);
    G3dSetCameraPort(graphicsContext, static_cast<float>(width), 0.0f, static_cast<float>(height),
                     0.0f);
}

void WorkViewScene::Render(int frameWidth, int frameHeight, ScreenOrigin origin) {
    // DrawViewPicture passes RememberedOrigin() back in, so its tiles cause no rebuild here.
    if (!(origin == rememberedOrigin)) {
        rebuildContexts = 1;
        rememberedOrigin = origin;
    }
    width = frameWidth;
    height = frameHeight;
    if (rebuildContexts) {
        RebuildContexts();
    }
    if (renderContext == nullptr || graphicsContext == nullptr) {
        return;
    }
    // A rebuild ends with the port set to the whole window, so this call puts a tile's port back.
    // It also picks up a camera or tile moved since the last frame.
    SetCamera();
    R3dClearBuffers(renderContext, 1);
    R3dClearBuffers(renderContext, 4);
    if (wireframe) {
        objects.DrawWireframe(graphicsContext);
    } else {
        objects.DrawSolid(graphicsContext);
    }
    if (autoFieldTracking && toolMode == RotateTool) {
        TrackCentreField();
    }
    if (toolMode == SelectTool && selectedField != nullptr) {
        DrawFieldMarker(*selectedField);
    }
    R3dSwapBuffers(renderContext, 0);
}

void WorkViewScene::TrackCentreField() {
    if (graphicsContext == nullptr) {
        return;
    }
    float line[6];
    G3dPointWindowToObject(graphicsContext, static_cast<float>(width / 2),
                           static_cast<float>(height / 2), line);
    // The result replaces the selection every tracked frame, even when it is null.
    selectedField = objects.NearestField(line);
    if (selectedField != nullptr) {
        DrawFieldMarker(*selectedField);
    }
}

void WorkViewScene::DrawFieldMarker(const LField& field) {
    if (graphicsContext == nullptr || field.owner == nullptr) {
        return;
    }
    float sum = field.owner->StrengthSum();
    // Strengths that cancel out would otherwise divide by zero below.
    if (sum == 0.0f) {
        sum = 1.0f;
    }
    const float threshold = field.owner->threshold;
    // The field's share of the summed strength, times the threshold, halved: strength 2 of 4 with
    // threshold 1 gives 0.25, and a distortion of 0.5 then makes a half side of 0.5.
    const float h = static_cast<float>(0.5 * static_cast<float>(field.strength / sum * threshold));
    const float half[3] = {MarkerHalfExtent(h, field.distortion[0]),
                           MarkerHalfExtent(h, field.distortion[1]),
                           MarkerHalfExtent(h, field.distortion[2])};
    const float c[3] = {-field.location[0], -field.location[1], field.location[2]};
    // Corner k has the sign pattern of k's bits: bit 0 x, bit 1 y, bit 2 z.
    float corners[8][3];
    for (int k = 0; k < 8; ++k) {
        for (int axis = 0; axis < 3; ++axis) {
            // Corner 5 is 101 in bits, so it lies at +x, -y, +z from the centre.
            corners[k][axis] = c[axis] + ((k >> axis) & 1 ? half[axis] : -half[axis]);
        }
    }
    const float* colours = field.carves ? kCarvingMarkerColours : kMarkerColours;
    // The twelve edges join corners that differ in one bit.
    for (int axis = 0; axis < 3; ++axis) {
        for (int k = 0; k < 8; ++k) {
            // Starting only from corners whose bit for this axis is clear visits each edge once,
            // four an axis.
            if (((k >> axis) & 1) == 0) {
                if (field.carves) {
                    DrawDashedSegment(graphicsContext, corners[k], corners[k | (1 << axis)],
                                      colours);
                } else {
                    DrawSegment(graphicsContext, corners[k], corners[k | (1 << axis)], colours);
                }
            }
        }
    }
    // The ends are fixed points on the axes, not offsets from c. These lines stay solid for a
    // carving field too; only their colour follows it.
    const float ends[6][3] = {{kAxisLength, 0, 0},  {0, kAxisLength, 0},  {0, 0, kAxisLength},
                              {-kAxisLength, 0, 0}, {0, -kAxisLength, 0}, {0, 0, -kAxisLength}};
    for (const float* end : ends) {
        DrawSegment(graphicsContext, c, end, colours);
    }
}
