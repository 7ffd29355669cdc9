/*
 * Does the matrix arithmetic on Mat4 values and wraps part of it for callers that pass plain
 * arrays of 16 floats. The wrappers check for null, and the multiplying and rotating ones build
 * their result in a local matrix before copying it out.
 */
#include "matrix.h"

#include "g3d.h"

#include <cmath>
#include <cstring>

namespace g3d {

Mat4 Identity() {
    Mat4 r{};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Mat4 Load(const float* values) {
    Mat4 r;
    std::memcpy(r.m, values, sizeof r.m);
    return r;
}

Mat4 Multiply(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[row * 4 + k] * b.m[k * 4 + col];
            }
            r.m[row * 4 + col] = sum;
        }
    }
    return r;
}

// Works on a copy of source and writes out only on success, so out may be the same matrix and
// keeps its old value on failure.
bool Invert(const Mat4& source, Mat4& out) {
    // Gauss-Jordan with partial pivoting in double precision.
    double a[4][8];
    // The right half starts as the identity; the row steps that turn the left half into the
    // identity turn it into the inverse.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = source.m[r * 4 + c];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        // The largest remaining entry becomes the pivot, which avoids dividing by zero and limits
        // rounding error.
        for (int r = col + 1; r < 4; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) {
                pivot = r;
            }
        }
        // The negated comparison also rejects NaN, which would pass a plain <= test.
        if (!(std::fabs(a[pivot][col]) > 1e-30) || !std::isfinite(a[pivot][col])) {
            return false;
        }
        if (pivot != col) {
            for (int c = 0; c < 8; ++c) {
                double t = a[col][c];
                a[col][c] = a[pivot][c];
                a[pivot][c] = t;
            }
        }
        double scale = 1.0 / a[col][col];
        for (int c = 0; c < 8; ++c) {
            a[col][c] *= scale;
        }
        // Clearing the column above the pivot as well as below makes back substitution
        // unnecessary.
        for (int r = 0; r < 4; ++r) {
            if (r != col && a[r][col] != 0.0) {
                double f = a[r][col];
                for (int c = 0; c < 8; ++c) {
                    a[r][c] -= f * a[col][c];
                }
            }
        }
    }
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            double v = a[row][col + 4];
            if (!std::isfinite(v)) {
                return false;
            }
            r.m[row * 4 + col] = static_cast<float>(v);
        }
    }
    out = r;
    return true;
}

// Uses the cofactors of the upper 3 x 3 part, which equal the inverse transpose times the
// determinant, so no division is needed and a singular matrix is accepted. Lengths are not kept: a
// scale of (2, 1, 1) gives the diagonal (1, 2, 2).
Mat4 NormalMatrix(const Mat4& m) {
    auto at = [&](int r, int c) { return m.m[r * 4 + c]; };
    Mat4 n = Identity();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Cyclic indices give each cofactor its sign without a separate factor of -1.
            int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            n.m[r * 4 + c] = at(r1, c1) * at(r2, c2) - at(r1, c2) * at(r2, c1);
        }
    }
    // The cofactors carry the determinant's sign; a mirroring transform must not turn
    // normals inside out.
    float determinant = at(0, 0) * n.m[0] + at(0, 1) * n.m[1] + at(0, 2) * n.m[2];
    // Mirroring x, diagonal (-1, 1, 1), gives cofactors (1, -1, -1) and determinant -1; negating
    // restores (-1, 1, 1).
    if (determinant < 0.0f) {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                n.m[r * 4 + c] = -n.m[r * 4 + c];
            }
        }
    }
    return n;
}

} // namespace g3d

void G3dCopyMatrix(const float source[16], float destination[16]) {
    if (source == nullptr || destination == nullptr || source == destination) {
        return;
    }
    std::memmove(destination, source, 16 * sizeof(float));
}

void G3dMultMatrix(const float a[16], const float b[16], float result[16]) {
    if (a == nullptr || b == nullptr || result == nullptr) {
        return;
    }
    // Both inputs are loaded and multiplied before result is written, which is what permits
    // aliasing.
    g3d::Mat4 product = g3d::Multiply(g3d::Load(a), g3d::Load(b));
    std::memcpy(result, product.m, sizeof product.m);
}

void G3dRotateMatrix(float angle, float axisX, float axisY, float axisZ, float result[16]) {
    if (result == nullptr) {
        return;
    }
    g3d::Mat4 r = g3d::Identity();
    g3d::Vec3 k{axisX, axisY, axisZ};
    // When this fails, r is still the identity and is copied out as such.
    if (std::isfinite(angle) && g3d::Normalize(k)) {
        double radians = static_cast<double>(angle) * (3.14159265358979323846 / 180.0);
        float c = static_cast<float>(std::cos(radians));
        float s = static_cast<float>(std::sin(radians));
        float t = 1.0f - c;
        // For 90 degrees about z, c is about 0 and s is 1, so m[1] = -1 and m[4] = 1: +x turns to
        // +y.
        r.m[0] = c + t * k.x * k.x;
        r.m[1] = t * k.x * k.y - s * k.z;
        r.m[2] = t * k.x * k.z + s * k.y;
        r.m[4] = t * k.x * k.y + s * k.z;
        r.m[5] = c + t * k.y * k.y;
        r.m[6] = t * k.y * k.z - s * k.x;
        r.m[8] = t * k.x * k.z - s * k.y;
        r.m[9] = t * k.y * k.z + s * k.x;
        r.m[10] = c + t * k.z * k.z;
    }
    std::memcpy(result, r.m, sizeof r.m);
}
