#include "core/scene/pov_view_of_scene.h"

#include "core/scene/work_view_scene.h"

#include <algorithm>

PovView PovViewOfScene(const WorkViewScene& scene, int width, int height) {
    // The view volume, light and material are the frame's fixed ones, which PovView's
    // defaults hold.
    PovView view;
    std::copy(scene.cameraPosition, scene.cameraPosition + 3, view.cameraPosition);
    std::copy(scene.cameraDirection, scene.cameraDirection + 3, view.cameraDirection);
    std::copy(scene.cameraUp, scene.cameraUp + 3, view.cameraUp);
    view.width = std::max(1, width);
    view.height = std::max(1, height);
    if (scene.graphicsContext != nullptr) {
        G3dGetTransform(scene.graphicsContext, view.transform);
    }
    return view;
}
