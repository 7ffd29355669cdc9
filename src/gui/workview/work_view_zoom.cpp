#include "gui/workview/work_view_zoom.h"

#include "core/model/field.h"
#include "core/model/object_list.h"
#include "core/scene/work_view_scene.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFarthestWheelDistance = -50.0f;
// Each notch towards the model leaves this share of the distance to the target.
constexpr double kNotchShare = 0.8;
// The target stays this far in front of the eye, beyond the near plane (0.4).
constexpr float kNearestTargetDepth = 0.5f;

double Dot(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void TransformPoint(const float m[16], const double p[3], double out[3]) {
    for (int row = 0; row < 3; ++row) {
        out[row] =
            m[row * 4] * p[0] + m[row * 4 + 1] * p[1] + m[row * 4 + 2] * p[2] + m[row * 4 + 3];
    }
}

// The world point under the window pixel that the zoom keeps in place, or false.
bool ZoomTarget(WorkViewScene& scene, const float transform[16], int x, int y, double target[3]) {
    float line[6];
    G3dPointWindowToObject(scene.graphicsContext, static_cast<float>(x), static_cast<float>(y),
                           line);
    const double modelEye[3] = {line[0], line[1], line[2]};
    const double modelAhead[3] = {line[0] + line[3], line[1] + line[4], line[2] + line[5]};
    double eye[3];
    double ahead[3];
    TransformPoint(transform, modelEye, eye);
    TransformPoint(transform, modelAhead, ahead);
    double direction[3] = {ahead[0] - eye[0], ahead[1] - eye[1], ahead[2] - eye[2]};
    const double length = std::sqrt(Dot(direction, direction));
    if (!(length > 1e-12) || !std::isfinite(length)) {
        return false;
    }
    for (double& d : direction) {
        d /= length;
    }
    // The anchor gives the depth: the centre of the field under the pointer, else the
    // model's origin.
    double anchorModel[3] = {0.0, 0.0, 0.0};
    if (const LField* field = scene.objects.PickField(line)) {
        anchorModel[0] = -field->location[0];
        anchorModel[1] = -field->location[1];
        anchorModel[2] = field->location[2];
    }
    double anchor[3];
    TransformPoint(transform, anchorModel, anchor);
    const double toAnchor[3] = {anchor[0] - eye[0], anchor[1] - eye[1], anchor[2] - eye[2]};
    double along = Dot(toAnchor, direction);
    if (!(along * direction[2] >= kNearestTargetDepth) || !std::isfinite(along)) {
        along = std::fabs(scene.viewDistance) / std::max(direction[2], 1e-3);
    }
    for (int i = 0; i < 3; ++i) {
        target[i] = eye[i] + direction[i] * along;
    }
    return std::isfinite(target[0]) && std::isfinite(target[1]) && std::isfinite(target[2]);
}

} // namespace

float WheelDistance(float distance, const float target[3], double notches) {
    const double depth = static_cast<double>(target[2]) - distance;
    if (!(depth > 0.0) || !std::isfinite(depth) || !std::isfinite(notches)) {
        return distance;
    }
    double next = target[2] - depth * std::pow(kNotchShare, notches);
    next = std::min(next, static_cast<double>(target[2]) - kNearestTargetDepth);
    next = std::clamp(next, static_cast<double>(kFarthestWheelDistance),
                      static_cast<double>(kNearestWheelDistance));
    return static_cast<float>(next);
}

bool ZoomAboutPixel(WorkViewScene& scene, int x, int y, double notches) {
    if (scene.graphicsContext == nullptr) {
        return false;
    }
    float transform[16];
    G3dGetTransform(scene.graphicsContext, transform);
    double target[3];
    if (!ZoomTarget(scene, transform, x, y, target)) {
        return false;
    }
    const float distance = scene.viewDistance;
    const float targetF[3] = {static_cast<float>(target[0]), static_cast<float>(target[1]),
                              static_cast<float>(target[2])};
    const float next = WheelDistance(distance, targetF, notches);
    const double depth = target[2] - distance;
    const double nextDepth = target[2] - next;
    if (next == distance || !(depth > 0.0) || !(nextDepth > 0.0)) {
        return false;
    }
    // The camera looks along z from (0, 0, distance): a world point keeps its pixel when
    // its offset from the axis scales with its depth, so the model slides by that much.
    const double grow = nextDepth / depth - 1.0;
    transform[3] += static_cast<float>(target[0] * grow);
    transform[7] += static_cast<float>(target[1] * grow);
    G3dSetTransform(scene.graphicsContext, transform);
    scene.viewDistance = next;
    scene.cameraPosition[0] = 0.0f;
    scene.cameraPosition[1] = 0.0f;
    scene.cameraPosition[2] = next;
    scene.cameraPosition[3] = 1.0f;
    return true;
}
