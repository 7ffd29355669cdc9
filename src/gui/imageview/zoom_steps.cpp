/*
 * Moves a zoom along a fixed ladder of steps and works out fitted zooms and on-screen sizes,
 * keeping no state.
 */
#include "gui/imageview/zoom_steps.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace imgview {

namespace {

// Must stay ascending, since each search returns its first hit, and its ends must equal kMinZoom
// and kMaxZoom.
constexpr double kSteps[] = {1.0 / 16, 1.0 / 12, 1.0 / 8, 1.0 / 6, 1.0 / 4, 1.0 / 3, 1.0 / 2,
                             2.0 / 3,  1.0,      1.5,     2.0,     3.0,     4.0,     6.0,
                             8.0,      12.0,     16.0,    24.0,    32.0};
// Zooms this close to a step count as that step (a fit that lands on 1:1, rounding).
constexpr double kSameStep = 1e-9;

} // namespace

// From a fitted 0.7 this gives 1.0, and ZoomOutStep gives 2/3.
double ZoomInStep(double zoom) {
    for (double step : kSteps) {
        if (step > zoom + kSameStep) {
            return step;
        }
    }
    return kMaxZoom;
}

double ZoomOutStep(double zoom) {
    for (auto it = std::rbegin(kSteps); it != std::rend(kSteps); ++it) {
        if (*it < zoom - kSameStep) {
            return *it;
        }
    }
    return kMinZoom;
}

double FitZoom(QSize picture, QSize area) {
    if (picture.isEmpty() || area.isEmpty()) {
        return 1.0;
    }
    // The tighter side decides: 800 x 600 in 400 x 400 gives min(0.5, 0.667) = 0.5.
    const double zoom =
        std::min(double(area.width()) / picture.width(), double(area.height()) / picture.height());
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

QSize ScaledSize(QSize picture, double zoom) {
    if (picture.isEmpty()) {
        return QSize();
    }
    const auto side = [zoom](int pixels) {
        // Rounds to nearest: 3 pixels at 0.5 become 2; 5 at 1/16 would become 0 and are kept at 1.
        return std::max(1, static_cast<int>(std::floor(pixels * zoom + 0.5)));
    };
    return QSize(side(picture.width()), side(picture.height()));
}

} // namespace imgview
