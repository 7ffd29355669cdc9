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
Vec3 TransformPoint(const Mat4& m, Vec3 p);
Vec3 TransformVector(const Mat4& m, Vec3 v);

} // namespace g3d
