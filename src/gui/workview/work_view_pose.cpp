#include "gui/workview/work_view_pose.h"

#include "core/model/object.h"
#include "core/model/object_list.h"
#include "core/scene/work_view_scene.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kStartDistance = -10.0f;
constexpr float kNearestDistance = -10.0f;
constexpr float kFarthestDistance = -50.0f;
// The view window's half height on the near plane over the near plane's distance
// (0.08 / 0.4): the tangent of half the angle the window's shorter side sees.
constexpr double kHalfViewTangent = 0.2;
// The sphere takes this share of the shorter side.
constexpr double kFrameMargin = 0.9;

struct Bounds {
    float low[3] = {0.0f, 0.0f, 0.0f};
    float high[3] = {0.0f, 0.0f, 0.0f};
    bool empty = true;

    void Add(const float p[3]) {
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
            return;
        }
        for (int i = 0; i < 3; ++i) {
            low[i] = empty ? p[i] : std::min(low[i], p[i]);
            high[i] = empty ? p[i] : std::max(high[i], p[i]);
        }
        empty = false;
    }
};

Bounds ShownBounds(const LObjectList& objects) {
    Bounds bounds;
    for (int n = 0; n < objects.Count(); ++n) {
        const LObject* object = objects.At(n);
        if (object == nullptr || !object->IsShown() || !object->triangles) {
            continue;
        }
        for (int t = 0; t < object->triangles->Count(); ++t) {
            for (const float* corner : object->triangles->At(t).positions) {
                bounds.Add(corner);
            }
        }
    }
    return bounds;
}

} // namespace

void ResetViewPose(WorkViewScene& scene) {
    scene.viewDistance = kStartDistance;
    scene.cameraPosition[0] = 0.0f;
    scene.cameraPosition[1] = 0.0f;
    scene.cameraPosition[2] = kStartDistance;
    scene.cameraPosition[3] = 1.0f;
    if (scene.graphicsContext != nullptr) {
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        G3dSetTransform(scene.graphicsContext, identity);
    }
}

bool FrameAllObjects(WorkViewScene& scene) {
    if (scene.graphicsContext == nullptr) {
        return false;
    }
    const Bounds bounds = ShownBounds(scene.objects);
    if (bounds.empty) {
        return false;
    }
    double centre[3];
    double radiusSquared = 0.0;
    for (int i = 0; i < 3; ++i) {
        centre[i] = 0.5 * (static_cast<double>(bounds.low[i]) + bounds.high[i]);
        const double half = 0.5 * (static_cast<double>(bounds.high[i]) - bounds.low[i]);
        radiusSquared += half * half;
    }
    // A single point still gets a sphere the size of a small field.
    const double radius = std::max(std::sqrt(radiusSquared), 0.05);
    // The distance at which the sphere touches the sides of the view cone, widened so
    // that it takes kFrameMargin of the shorter side.
    const double sine = kHalfViewTangent / std::sqrt(1.0 + kHalfViewTangent * kHalfViewTangent);
    const double needed = radius / (sine * kFrameMargin);
    double scale = 1.0;
    float distance = -static_cast<float>(needed);
    if (distance < kFarthestDistance) {
        scale = -static_cast<double>(kFarthestDistance) / needed;
        distance = kFarthestDistance;
    }
    distance = std::min(distance, kNearestDistance);

    // The turn stays: the new transform is scale x R about the sphere's centre, so that
    // the centre lands on the world origin, where the camera looks.
    float transform[16];
    G3dGetTransform(scene.graphicsContext, transform);
    // A scale from an earlier Frame All is taken out first: only the turn is kept.
    const double columnLength = std::sqrt(static_cast<double>(transform[0]) * transform[0] +
                                          static_cast<double>(transform[4]) * transform[4] +
                                          static_cast<double>(transform[8]) * transform[8]);
    if (columnLength > 1e-6 && std::isfinite(columnLength)) {
        scale /= columnLength;
    }
    float framed[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (int row = 0; row < 3; ++row) {
        double moved = 0.0;
        for (int column = 0; column < 3; ++column) {
            const double r = transform[row * 4 + column] * scale;
            framed[row * 4 + column] = static_cast<float>(r);
            moved -= r * centre[column];
        }
        framed[row * 4 + 3] = static_cast<float>(moved);
    }
    G3dSetTransform(scene.graphicsContext, framed);
    scene.viewDistance = distance;
    scene.cameraPosition[0] = 0.0f;
    scene.cameraPosition[1] = 0.0f;
    scene.cameraPosition[2] = distance;
    scene.cameraPosition[3] = 1.0f;
    return true;
}
