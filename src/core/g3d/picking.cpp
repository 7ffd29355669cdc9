// G3dPointWindowToObject: the line from the eye through a window point, carried back
// into model coordinates.

#include "graphics_context.h"

// Writes the eye position to line[0..2] and a direction to line[3..5]. The direction is built from
// the camera axes, then eye and direction both go through the inverse of the model transform.
void G3dPointWindowToObject(G3dGC gc, float x, float y, float line[6]) {
    if (line == nullptr) {
        return;
    }
    if (gc == nullptr) {
        // Without a context the result is still defined: the origin, looking along +z.
        for (int i = 0; i < 6; ++i) {
            line[i] = i == 5 ? 1.0f : 0.0f;
        }
        return;
    }
    if (gc->dirty) {
        g3d::UpdateDerived(*gc);
    }
    g3d::Vec3 direction = gc->forward;
    if (gc->viewValid && std::isfinite(x) && std::isfinite(y)) {
        // Window point -> port fraction -> point on the near plane in eye coordinates.
        float yUp = static_cast<float>(gc->windowHeight) - y;
        // With a port from 0 to 640 and a window from -1 to 1, x = 160 gives u = 0.25 and eyeX =
        // -0.5. Points outside the port extrapolate.
        float u = (x - gc->portLeft) / (gc->portRight - gc->portLeft);
        float v = (yUp - gc->portBottom) / (gc->portTop - gc->portBottom);
        float eyeX = gc->windowLeft + u * (gc->windowRight - gc->windowLeft);
        float eyeY = gc->windowBottom + v * (gc->windowTop - gc->windowBottom);
        // An offset from the eye, so cameraPosition is not added.
        g3d::Vec3 candidate = gc->right * eyeX + gc->up * eyeY + gc->forward * gc->viewNear;
        if (g3d::Normalize(candidate)) {
            direction = candidate;
        }
    }
    g3d::Vec3 eye = gc->cameraPosition;
    g3d::Mat4 inverse;
    if (g3d::Invert(gc->transform, inverse)) {
        g3d::Vec3 modelEye = g3d::TransformPoint(inverse, eye);
        g3d::Vec3 modelDirection = g3d::TransformVector(inverse, direction);
        // Both are replaced together or not at all, so the line never mixes two coordinate
        // systems.
        if (g3d::IsFinite(modelEye) && g3d::Normalize(modelDirection)) {
            eye = modelEye;
            direction = modelDirection;
        }
    }
    line[0] = eye.x;
    line[1] = eye.y;
    line[2] = eye.z;
    line[3] = direction.x;
    line[4] = direction.y;
    line[5] = direction.z;
}
