#pragma once
// The view's pose: the model transform (the turn of the Rotate tool and the slide of the
// Translate tool) with the camera distance (the Sizer's zoom). Reset View puts back the
// pose the view starts with; Frame All keeps the turn and fits every shown object into
// the window. Plain C++ over the scene, so tests drive it without a window.

class WorkViewScene;

// The start-up pose: no turn or slide, the camera at -10. Does not render.
void ResetViewPose(WorkViewScene& scene);

// Keeps the turn, moves the middle of the shown objects' triangles to the middle of the
// view and sets the camera distance to the closest at which every corner of them lies
// inside the window, with a margin. The distance stays within the Sizer's range (-50 ... -10);
// a model too large for -50 is scaled down in the model transform. False, nothing
// changed, when no shown object has triangles or before the first render.
bool FrameAllObjects(WorkViewScene& scene);
