#include "gui/workview/drag_detail.h"

#include <algorithm>
#include <cmath>

namespace {

// A level is kept while its step fills at most this share of the frame, and a finer one is
// taken only when it would fill at most the smaller share: the gap keeps a drag from
// switching between two levels at every step when its times scatter.
constexpr double kKeepShare = 0.8;
constexpr double kRefineShare = 0.6;

} // namespace

void DragDetail::Begin(double tessellationSeconds) {
    level = 0;
    live = true;
    Choose(tessellationSeconds, 0.0);
}

void DragDetail::StepTook(double tessellationSeconds, double stepSeconds) {
    Choose(tessellationSeconds, std::max(0.0, stepSeconds - tessellationSeconds));
}

float DragDetail::CellScale() const {
    return static_cast<float>(std::exp2(level / 4.0));
}

void DragDetail::Choose(double tessellationSeconds, double renderSeconds) {
    if (!(tessellationSeconds > 0.0) || !std::isfinite(tessellationSeconds)) {
        tessellationSeconds = std::isfinite(tessellationSeconds) ? 0.0 : kLiveSeconds * 64.0;
    }
    // A frame that alone fills the budget leaves the surface a quarter of it still, so that
    // a large window does not drive every drag to the coarsest level.
    const double room = std::max(kFrameSeconds - renderSeconds, kFrameSeconds / 4.0);
    auto foreseen = [&](int q) { return tessellationSeconds * std::exp2((level - q) / 2.0); };
    int chosen = 0;
    while (chosen < kCoarsestLevel &&
           foreseen(chosen) > room * (chosen < level ? kRefineShare : kKeepShare)) {
        ++chosen;
    }
    live = foreseen(kCoarsestLevel) < kLiveSeconds;
    level = chosen;
}
