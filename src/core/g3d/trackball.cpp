// Virtual trackball: a window point maps onto a sphere about the trackball centre that
// bulges towards the viewer, joined to a hyperbolic sheet beyond 1/sqrt(2) of the
// radius so that points outside the ball still turn the model smoothly.

#include "g3d.h"
#include "vec3.h"

#include <cmath>

namespace {

// The start point of the drag in progress; one trackball is dragged at a time.
g3d::Vec3 trackStart{0.0f, 0.0f, -1.0f};

// World coordinates of the initial camera: x right, y up, the viewer at -z.
bool SpherePoint(const float centre[2], float radius, float x, float y, g3d::Vec3& out) {
    if (centre == nullptr || !(radius > 0.0f) || !std::isfinite(radius)) {
        return false;
    }
    double px = (static_cast<double>(x) - centre[0]) / radius;
    double py = (static_cast<double>(y) - centre[1]) / radius;
    double d2 = px * px + py * py;
    if (!std::isfinite(d2)) {
        return false;
    }
    double z = d2 <= 0.5 ? std::sqrt(1.0 - d2) : 0.5 / std::sqrt(d2);
    g3d::Vec3 v{static_cast<float>(px), static_cast<float>(py), static_cast<float>(-z)};
    if (!g3d::Normalize(v)) {
        return false;
    }
    out = v;
    return true;
}

} // namespace

void G3dTrackball(int phase, const float centre[2], float radius, float x, float y, float axis[3],
                  float* angle) {
    float resultAxis[3] = {0.0f, 0.0f, 1.0f};
    float resultAngle = 0.0f;
    g3d::Vec3 point;
    bool valid = SpherePoint(centre, radius, x, y, point);
    if (phase == 0) {
        trackStart = valid ? point : g3d::Vec3{0.0f, 0.0f, -1.0f};
    } else if (valid) {
        g3d::Vec3 k = g3d::Cross(trackStart, point);
        double sine = g3d::Length(k);
        double cosine = g3d::Dot(trackStart, point);
        if (g3d::Normalize(k)) {
            resultAxis[0] = k.x;
            resultAxis[1] = k.y;
            resultAxis[2] = k.z;
            resultAngle =
                static_cast<float>(std::atan2(sine, cosine) * (180.0 / 3.14159265358979323846));
        }
    }
    if (axis != nullptr) {
        axis[0] = resultAxis[0];
        axis[1] = resultAxis[1];
        axis[2] = resultAxis[2];
    }
    if (angle != nullptr) {
        *angle = resultAngle;
    }
}
