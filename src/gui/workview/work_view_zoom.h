#pragma once
// Mouse-wheel zoom about the pointer: the camera moves along its axis and the model slides
// across the screen so that the point under the pointer stays under it. The camera may
// come much closer than the Sizer's nearest distance, near enough for one field to fill
// the view, and goes no farther than the Sizer's farthest. Plain C++ over the scene.

class WorkViewScene;

// The camera's z after a zoom of notches (positive: closer) towards target, a world point
// in front of a camera on the z axis at distance: the distance to the target shrinks by a
// fixed share per notch, within -50 ... kNearestWheelDistance, and never leaves the target
// nearer than the near plane allows.
float WheelDistance(float distance, const float target[3], double notches);

// The camera's nearest position for the wheel (the Sizer's nearest is -10).
inline constexpr float kNearestWheelDistance = -1.0f;

// Zooms the view by notches about the window pixel (x, y): the point kept in place is the
// one under the pointer at the depth of the field picked there, else at the depth of the
// model's origin. False, nothing changed, before the first render or when nothing moves.
bool ZoomAboutPixel(WorkViewScene& scene, int x, int y, double notches);
