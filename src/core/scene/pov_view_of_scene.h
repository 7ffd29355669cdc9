#pragma once
// The POV-Ray camera, light and material of a work view's frame: its camera position,
// direction and up vector, the model transform its graphics context holds now (the
// Rotate and Translate tools turn and slide the model through it), and the shape of the
// picture to make.

#include "core/model/pov_export.h"

class WorkViewScene;

// width x height: the picture the scene is for (the window, or a chosen resolution).
// Before the first render made the contexts the transform is the identity.
PovView PovViewOfScene(const WorkViewScene& scene, int width, int height);
