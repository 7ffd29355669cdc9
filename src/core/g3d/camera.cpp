// The camera frame and the perspective projection derived from a graphics context.

#include "graphics_context.h"

#include <cmath>

namespace g3d {

namespace {

bool Finite(float v) {
    return std::isfinite(v);
}

// An orthonormal left-handed frame: right = up x forward.
void CameraFrame(G3dContext& gc) {
    Vec3 forward = gc.cameraDirection;
    if (!Normalize(forward)) {
        forward = {0.0f, 0.0f, 1.0f};
    }
    Vec3 up = gc.cameraUp;
    Vec3 right = Cross(up, forward);
    if (!IsFinite(up) || !Normalize(right) || Length(Cross(up, forward)) < 1e-6f * Length(up)) {
        // The axis least aligned with the direction stands in for the up vector.
        float ax = std::fabs(forward.x), ay = std::fabs(forward.y), az = std::fabs(forward.z);
        up = ay <= ax && ay <= az ? Vec3{0, 1, 0} : (ax <= az ? Vec3{1, 0, 0} : Vec3{0, 0, 1});
        right = Cross(up, forward);
        Normalize(right);
    }
    gc.forward = forward;
    gc.right = right;
    gc.up = Cross(forward, right);
}

void PrepareLights(G3dContext& gc) {
    gc.activeLightCount = 0;
    gc.anyPointLight = false;
    for (const G3dLight& light : gc.lights) {
        if (!light.on) {
            continue;
        }
        G3dLightSource source;
        source.directional = light.position[3] == 0.0f;
        if (source.directional) {
            source.vector = {light.position[0], light.position[1], light.position[2]};
            if (!Normalize(source.vector)) {
                continue;
            }
        } else {
            float w = light.position[3];
            source.vector = {light.position[0] / w, light.position[1] / w, light.position[2] / w};
            if (!IsFinite(source.vector)) {
                continue;
            }
            gc.anyPointLight = true;
        }
        gc.activeLights[gc.activeLightCount++] = source;
    }
}

// The camera position carried back through the affine part of the model transform,
// x = A^-1 (camera - t), with A^-1 = adjugate / determinant; false when A is singular.
bool CameraInModel(const G3dContext& gc, Vec3& out) {
    auto at = [&](int r, int c) { return static_cast<double>(gc.transform.m[r * 4 + c]); };
    double cofactor[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cofactor[r][c] = at(r1, c1) * at(r2, c2) - at(r1, c2) * at(r2, c1);
        }
    }
    double determinant =
        at(0, 0) * cofactor[0][0] + at(0, 1) * cofactor[0][1] + at(0, 2) * cofactor[0][2];
    if (!(std::fabs(determinant) > 0.0) || !std::isfinite(determinant)) {
        return false;
    }
    const double d[3] = {gc.cameraPosition.x - at(0, 3), gc.cameraPosition.y - at(1, 3),
                         gc.cameraPosition.z - at(2, 3)};
    float result[3];
    for (int i = 0; i < 3; ++i) {
        double sum = cofactor[0][i] * d[0] + cofactor[1][i] * d[1] + cofactor[2][i] * d[2];
        result[i] = static_cast<float>(sum / determinant);
    }
    out = {result[0], result[1], result[2]};
    return IsFinite(out);
}

} // namespace

void UpdateDerived(G3dContext& gc) {
    gc.dirty = false;
    RetireCachedVertices(gc);
    CameraFrame(gc);
    PrepareLights(gc);
    float portWidth = std::fabs(gc.portRight - gc.portLeft);
    float portHeight = std::fabs(gc.portTop - gc.portBottom);
    float n = gc.viewNear, f = gc.viewFar;
    float viewWidth = gc.viewRight - gc.viewLeft, viewHeight = gc.viewTop - gc.viewBottom;
    gc.viewValid = Finite(portWidth) && Finite(portHeight) && portWidth > 0.0f &&
                   portHeight > 0.0f && Finite(viewWidth) && Finite(viewHeight) &&
                   viewWidth > 0.0f && viewHeight > 0.0f && Finite(n) && Finite(f) && n > 0.0f &&
                   f > n && IsFinite(gc.cameraPosition);
    if (!gc.viewValid) {
        return;
    }
    // Widen the view window along the longer side of the port, so that a unit covers
    // the same number of pixels in both directions.
    double unitsPerPixel = std::max(viewWidth / static_cast<double>(portWidth),
                                    viewHeight / static_cast<double>(portHeight));
    double centreX = 0.5 * (static_cast<double>(gc.viewRight) + gc.viewLeft);
    double centreY = 0.5 * (static_cast<double>(gc.viewTop) + gc.viewBottom);
    double halfWidth = 0.5 * unitsPerPixel * portWidth;
    double halfHeight = 0.5 * unitsPerPixel * portHeight;
    gc.windowLeft = static_cast<float>(centreX - halfWidth);
    gc.windowRight = static_cast<float>(centreX + halfWidth);
    gc.windowBottom = static_cast<float>(centreY - halfHeight);
    gc.windowTop = static_cast<float>(centreY + halfHeight);

    // World to eye: rows right, up, forward; the eye at the camera position.
    Mat4 view = Identity();
    const Vec3 axes[3] = {gc.right, gc.up, gc.forward};
    for (int row = 0; row < 3; ++row) {
        view.m[row * 4 + 0] = axes[row].x;
        view.m[row * 4 + 1] = axes[row].y;
        view.m[row * 4 + 2] = axes[row].z;
        view.m[row * 4 + 3] = -Dot(axes[row], gc.cameraPosition);
    }
    // Eye to clip: w = eye depth; z = 0 at the near plane and z = w at the far plane.
    double l = gc.windowLeft, r = gc.windowRight, b = gc.windowBottom, t = gc.windowTop;
    Mat4 projection{};
    projection.m[0] = static_cast<float>(2.0 * n / (r - l));
    projection.m[2] = static_cast<float>(-(r + l) / (r - l));
    projection.m[5] = static_cast<float>(2.0 * n / (t - b));
    projection.m[6] = static_cast<float>(-(t + b) / (t - b));
    projection.m[10] = static_cast<float>(static_cast<double>(f) / (static_cast<double>(f) - n));
    projection.m[11] =
        static_cast<float>(-static_cast<double>(f) * n / (static_cast<double>(f) - n));
    projection.m[14] = 1.0f;
    gc.worldToClip = Multiply(projection, view);
    gc.modelToClip = Multiply(gc.worldToClip, gc.transform);
    gc.normalToWorld = NormalMatrix(gc.transform);
    gc.cullInModel = CameraInModel(gc, gc.cameraInModel);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            gc.modelToClipColumns[column][row] = gc.modelToClip.m[row * 4 + column];
            if (column < 3) {
                gc.normalToWorldColumns[column][row] =
                    row < 3 ? gc.normalToWorld.m[row * 4 + column] : 0.0f;
            }
        }
    }
}

} // namespace g3d
