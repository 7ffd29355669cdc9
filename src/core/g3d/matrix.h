#pragma once
// 4 x 4 matrices: m[row * 4 + column], acting on column vectors.

#include "vec3.h"

namespace g3d {

struct Mat4 {
    float m[16];
};

Mat4 Identity();
Mat4 Load(const float* values);
Mat4 Multiply(const Mat4& a, const Mat4& b);
// False (out unchanged) when m is singular or not finite.
bool Invert(const Mat4& m, Mat4& out);
// The cofactor matrix of the upper 3 x 3 block: carries normals as the inverse
// transpose does, up to a positive scale, and stays defined for singular matrices.
Mat4 NormalMatrix(const Mat4& m);
inline Vec3 TransformPoint(const Mat4& m, Vec3 p) {
    const float* a = m.m;
    return {a[0] * p.x + a[1] * p.y + a[2] * p.z + a[3],
            a[4] * p.x + a[5] * p.y + a[6] * p.z + a[7],
            a[8] * p.x + a[9] * p.y + a[10] * p.z + a[11]};
}

inline Vec3 TransformVector(const Mat4& m, Vec3 v) {
    const float* a = m.m;
    return {a[0] * v.x + a[1] * v.y + a[2] * v.z, a[4] * v.x + a[5] * v.y + a[6] * v.z,
            a[8] * v.x + a[9] * v.y + a[10] * v.z};
}

} // namespace g3d
