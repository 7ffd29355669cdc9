#pragma once
// Small vector helpers shared by the geometry library's files.

#include <cmath>

namespace g3d {

struct Vec3 {
    float x, y, z;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 a) {
    return std::sqrt(Dot(a, a));
}
inline bool IsFinite(Vec3 a) {
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

// False (and v unchanged) when v has no usable direction.
inline bool Normalize(Vec3& v) {
    float length = Length(v);
    if (!(length > 1e-30f) || !std::isfinite(length)) {
        return false;
    }
    v = v * (1.0f / length);
    return true;
}

inline Vec3 LoadVec3(const float* p) {
    return {p[0], p[1], p[2]};
}

} // namespace g3d
