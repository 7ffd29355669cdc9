#include "core/model/blob.h"

#include <cmath>

namespace {

constexpr float kFarAway = 1e8f;

// Distance from the line's point (a model point) to the field's centre (-lx, -ly, +lz).
float DistanceToCentre(const float line[6], const LField& f) {
    const float dx = -f.location[0] - line[0];
    const float dy = -f.location[1] - line[1];
    const float dz = f.location[2] - line[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

float LBlob::PickRadius(const LField& f) const {
    const float sum = strengthSum != 0.0f ? strengthSum : 1.0f;
    return static_cast<float>(static_cast<float>(f.strength / sum * threshold) *
                              0.5882352941176471);
}

// Scans from the last field to the first; only a strictly nearer field replaces the best,
// so at equal distances the field scanned first (the higher index) stays.
template <typename Accept>
LField* LBlob::NearestAccepted(const float line[6], float* distance, Accept accept) const {
    LField* best = nullptr;
    float bestDistance = kFarAway;
    for (int n = fields.Count() - 1; n >= 0; --n) {
        LField& f = *fields[n];
        if (!accept(f)) {
            continue;
        }
        const float d = DistanceToCentre(line, f);
        if (d < bestDistance) {
            bestDistance = d;
            best = &f;
        }
    }
    if (best != nullptr && distance != nullptr) {
        *distance = bestDistance;
    }
    return best;
}

LField* LBlob::PickField(const float line[6], float* distance) const {
    return NearestAccepted(line, distance, [this, line](const LField& f) {
        const float sphere[4] = {-f.location[0], -f.location[1], f.location[2], PickRadius(f)};
        float point[3];
        return G3dLineSphereIntersect(line, sphere, point) != 0;
    });
}

LField* LBlob::NearestField(const float line[6], float* distance) const {
    return NearestAccepted(line, distance, [](const LField&) { return true; });
}
