/*
 * Keeps the settings that drawing reads and defers the work they imply. A setter that changes what
 * is drawn first draws the triangles held back under the old settings, then stores the new value
 * and sets dirty, so the matrices and lights are derived once at the next draw, however many
 * setters ran. Bad indices and null contexts are ignored.
 */
#include "graphics_context.h"

#include "triangle_run.h"

#include <algorithm>
#include <cmath>
#include <new>

G3dContext::G3dContext() = default;

// Triangles still held back are drawn: the caller asked for them.
G3dContext::~G3dContext() {
    // Must run in the body, while the recorded run and the settings it draws with still exist;
    // members are destroyed only afterwards.
    g3d::DrawHeldBack(*this);
}

G3dGC G3dCreateGC(R3dRC rc) {
    G3dContext* gc = new (std::nothrow) G3dContext;
    if (gc != nullptr) {
        // Borrowed: deleting the graphics context leaves the render context alone.
        gc->rc = rc;
    }
    return gc;
}

void G3dDeleteGC(G3dGC gc) {
    delete gc;
}

void G3dSetCurrentMatt(G3dGC gc, int material) {
    if (gc == nullptr || material < 0 || material >= kG3dMaterialCount) {
        return;
    }
    g3d::DrawHeldBack(*gc);
    gc->currentMaterial = material;
    // Cached vertices hold colours already lit with the old material, so a material change needs a
    // refresh as much as a new matrix does.
    gc->dirty = true;
}

void G3dSetMatt(G3dGC gc, int material, int property, const float* values) {
    if (gc == nullptr || values == nullptr || material < 0 || material >= kG3dMaterialCount) {
        return;
    }
    g3d::DrawHeldBack(*gc);
    G3dMaterial& m = gc->materials[material];
    gc->dirty = true;
    switch (property) {
    case 0:
        // Three floats only, which leaves the fourth lane at 0.
        std::copy(values, values + 3, m.ambient);
        break;
    case 1:
        std::copy(values, values + 3, m.diffuse);
        break;
    case 11:
        m.cullBackFaces = values[0] != 0.0f;
        break;
    default:
        break;
    }
}

void G3dSetLight(G3dGC gc, int light, int property, const float* values) {
    if (gc == nullptr || values == nullptr || light < 0 || light >= kG3dLightCount ||
        property != 4) {
        return;
    }
    g3d::DrawHeldBack(*gc);
    // Giving a light its position is also what switches it on.
    gc->lights[light].on = true;
    std::copy(values, values + 4, gc->lights[light].position);
    gc->dirty = true;
}

void G3dSetCameraPosition(G3dGC gc, const float position[4], const float direction[3],
                          const float up[3]) {
    if (gc == nullptr) {
        return;
    }
    g3d::DrawHeldBack(*gc);
    if (position != nullptr) {
        gc->cameraPosition = g3d::LoadVec3(position);
    }
    if (direction != nullptr) {
        gc->cameraDirection = g3d::LoadVec3(direction);
    }
    if (up != nullptr) {
        gc->cameraUp = g3d::LoadVec3(up);
    }
    gc->dirty = true;
}

void G3dSetCameraView(G3dGC gc, float right, float left, float top, float bottom, float nearPlane,
                      float farPlane) {
    if (gc == nullptr) {
        return;
    }
    g3d::DrawHeldBack(*gc);
    gc->viewRight = right;
    gc->viewLeft = left;
    gc->viewTop = top;
    gc->viewBottom = bottom;
    gc->viewNear = nearPlane;
    gc->viewFar = farPlane;
    gc->dirty = true;
}

void G3dSetWindowSize(G3dGC gc, int width, int height) {
    if (gc == nullptr) {
        return;
    }
    g3d::DrawHeldBack(*gc);
    gc->windowWidth = std::clamp(width, 0, r3d::kMaxSide);
    gc->windowHeight = std::clamp(height, 0, r3d::kMaxSide);
    // Resets the port to the whole window, so a smaller port has to be set after this call.
    gc->portRight = static_cast<float>(gc->windowWidth);
    gc->portLeft = 0.0f;
    gc->portTop = static_cast<float>(gc->windowHeight);
    gc->portBottom = 0.0f;
    if (gc->rc != nullptr) {
        r3d::SetWindowSize(*gc->rc, width, height);
    }
    gc->dirty = true;
}

void G3dSetCameraPort(G3dGC gc, float right, float left, float top, float bottom) {
    if (gc == nullptr) {
        return;
    }
    g3d::DrawHeldBack(*gc);
    gc->portRight = right;
    gc->portLeft = left;
    // Heights count upwards from the window's bottom edge: in a window 480 high, top 240 and
    // bottom 0 select the lower half, sample rows 240 to 480 at grid 1.
    gc->portTop = top;
    gc->portBottom = bottom;
    gc->dirty = true;
}

void G3dGetTransform(G3dGC gc, float matrix[16]) {
    if (gc == nullptr || matrix == nullptr) {
        return;
    }
    std::copy(gc->transform.m, gc->transform.m + 16, matrix);
}

void G3dSetTransform(G3dGC gc, const float matrix[16]) {
    if (gc == nullptr || matrix == nullptr) {
        return;
    }
    g3d::DrawHeldBack(*gc);
    gc->transform = g3d::Load(matrix);
    gc->dirty = true;
}

void G3dSetPrimitiveRecorder(G3dGC gc, G3dPrimitiveRecorder* recorder) {
    if (gc != nullptr) {
        // Needs no drawing or dirty flag: the recorder is told of primitives as they are
        // submitted, before any are held back. It is not owned, and null stops the reports.
        gc->recorder = recorder;
    }
}
