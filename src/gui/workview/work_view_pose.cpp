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
// The model takes this share of the window's width and height.
constexpr double kFrameMargin = 0.9;
// The nearest point stays this far beyond the near plane (0.4).
constexpr double kNearClearance = 0.5;

struct Turn {
    double r[3][3];
    // The point p turned: r p.
    void Apply(const float p[3], double out[3]) const {
        for (int row = 0; row < 3; ++row) {
            out[row] = r[row][0] * p[0] + r[row][1] * p[1] + r[row][2] * p[2];
        }
    }
};

// Calls visit with every corner of every shown object's triangles.
template <typename Visit> void ForEachShownCorner(const LObjectList& objects, Visit visit) {
    for (int n = 0; n < objects.Count(); ++n) {
        const LObject* object = objects.At(n);
        if (object == nullptr || !object->IsShown() || !object->triangles) {
            continue;
        }
        for (int t = 0; t < object->triangles->Count(); ++t) {
            for (const float* corner : object->triangles->At(t).positions) {
                if (std::isfinite(corner[0]) && std::isfinite(corner[1]) &&
                    std::isfinite(corner[2])) {
                    visit(corner);
                }
            }
        }
    }
}

// The turn of transform without its scale: the upper 3 x 3 over its first column's length.
Turn TurnOf(const float transform[16]) {
    const double length = std::sqrt(static_cast<double>(transform[0]) * transform[0] +
                                    static_cast<double>(transform[4]) * transform[4] +
                                    static_cast<double>(transform[8]) * transform[8]);
    const double unit = length > 1e-6 && std::isfinite(length) ? 1.0 / length : 1.0;
    Turn turn{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            turn.r[row][column] = transform[row * 4 + column] * unit;
        }
    }
    return turn;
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
    float transform[16];
    G3dGetTransform(scene.graphicsContext, transform);
    const Turn turn = TurnOf(transform);

    // The middle of the turned objects' box goes to the world origin, where the camera looks.
    double low[3] = {0.0, 0.0, 0.0};
    double high[3] = {0.0, 0.0, 0.0};
    bool any = false;
    ForEachShownCorner(scene.objects, [&](const float* corner) {
        double q[3];
        turn.Apply(corner, q);
        for (int i = 0; i < 3; ++i) {
            low[i] = any ? std::min(low[i], q[i]) : q[i];
            high[i] = any ? std::max(high[i], q[i]) : q[i];
        }
        any = true;
    });
    if (!any) {
        return false;
    }
    const double centre[3] = {0.5 * (low[0] + high[0]), 0.5 * (low[1] + high[1]),
                              0.5 * (low[2] + high[2])};

    // The camera at distance d sees a point (x, y, z) when |x| <= tx (d + z) and
    // |y| <= ty (d + z): the window is widened along its longer side, so the shorter side
    // has the tangent 0.2. The closest d that shows every corner, with the margin:
    const double aspect =
        scene.width > 0 && scene.height > 0 ? static_cast<double>(scene.width) / scene.height : 1.0;
    const double tx = kHalfViewTangent * std::max(1.0, aspect) * kFrameMargin;
    const double ty = kHalfViewTangent * std::max(1.0, 1.0 / aspect) * kFrameMargin;
    double needed = 0.0;
    ForEachShownCorner(scene.objects, [&](const float* corner) {
        double q[3];
        turn.Apply(corner, q);
        const double x = q[0] - centre[0];
        const double y = q[1] - centre[1];
        const double z = q[2] - centre[2];
        needed =
            std::max({needed, std::fabs(x) / tx - z, std::fabs(y) / ty - z, kNearClearance - z});
    });

    // A model that needs more than the Sizer's farthest distance is scaled down to fit it;
    // the distances scale with the model.
    double scale = 1.0;
    float distance = -static_cast<float>(needed);
    if (!(distance >= kFarthestDistance)) {
        scale = -static_cast<double>(kFarthestDistance) / needed;
        distance = kFarthestDistance;
    }
    distance = std::min(distance, kNearestDistance);

    float framed[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            framed[row * 4 + column] = static_cast<float>(turn.r[row][column] * scale);
        }
        framed[row * 4 + 3] = static_cast<float>(-centre[row] * scale);
    }
    G3dSetTransform(scene.graphicsContext, framed);
    scene.viewDistance = distance;
    scene.cameraPosition[0] = 0.0f;
    scene.cameraPosition[1] = 0.0f;
    scene.cameraPosition[2] = distance;
    scene.cameraPosition[3] = 1.0f;
    return true;
}
