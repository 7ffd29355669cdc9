#pragma once
// The zoom levels of the image view: fixed steps from 1/16 to 32 times the picture's own
// size, with 1:1 among them, so that zooming in and out again comes back to where it was.

#include <QSize>

namespace imgview {

inline constexpr double kMinZoom = 1.0 / 16;
inline constexpr double kMaxZoom = 32.0;

// The first step above (below) zoom; zoom itself, clamped, at the end of the steps. A zoom
// between steps (a fitted one) goes to the neighbouring step.
double ZoomInStep(double zoom);
double ZoomOutStep(double zoom);
// The largest zoom at which picture fits area, within kMinZoom..kMaxZoom; 1 for an empty
// picture or area.
double FitZoom(QSize picture, QSize area);
// The picture's size on screen at zoom, each side at least one pixel.
QSize ScaledSize(QSize picture, double zoom);

} // namespace imgview
