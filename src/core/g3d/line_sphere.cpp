#include "core/g3d/g3d.h"

#include <cmath>

// The whole line counts, behind its point as well as in front: points are reached as
// point + s x direction for any s, so a sphere behind the camera's pick point is met too.
// Picking measures its distances from the point separately, so this only decides "met".
// The point written is the intersection nearest to the line's point (smallest |s|); a
// tangent line meets the sphere. A line without direction meets the sphere when its point
// lies inside or on it.
int G3dLineSphereIntersect(const float line[6], const float sphere[4], float point[3]) {
    const double px = line[0] - static_cast<double>(sphere[0]);
    const double py = line[1] - static_cast<double>(sphere[1]);
    const double pz = line[2] - static_cast<double>(sphere[2]);
    const double dx = line[3], dy = line[4], dz = line[5];
    const double r = sphere[3];
    const double a = dx * dx + dy * dy + dz * dz;
    const double halfB = dx * px + dy * py + dz * pz;
    const double c = px * px + py * py + pz * pz - r * r;
    double s = 0.0;
    if (a == 0.0) {
        if (c > 0.0) {
            return 0;
        }
    } else {
        const double discriminant = halfB * halfB - a * c;
        if (discriminant < 0.0) {
            return 0;
        }
        const double root = std::sqrt(discriminant);
        const double s1 = (-halfB - root) / a;
        const double s2 = (-halfB + root) / a;
        s = std::fabs(s1) <= std::fabs(s2) ? s1 : s2;
    }
    for (int axis = 0; axis < 3; ++axis) {
        point[axis] = static_cast<float>(line[axis] + s * line[axis + 3]);
    }
    return 1;
}
