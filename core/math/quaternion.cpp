/*
 * Converts rotations both ways between quaternions and row-vector matrices. The two functions
 * share one sign convention for the off-diagonal terms, so a change to the signs in one needs the
 * same change in the other. Reading a matrix back normalises its rows, picks a formula with a
 * usable divisor and normalises the result.
 */
#include "core/math/quaternion.h"

#include <cmath>

Matrix4 MatrixFromQuaternion(const Quaternion& q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // A new Matrix4 is the identity, so the last row and column need no writing.
    Matrix4 r;
    r.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    r.m[0][1] = 2.0f * (x * y + z * w);
    r.m[0][2] = 2.0f * (x * z - y * w);
    r.m[1][0] = 2.0f * (x * y - z * w);
    r.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    r.m[1][2] = 2.0f * (y * z + x * w);
    r.m[2][0] = 2.0f * (x * z + y * w);
    r.m[2][1] = 2.0f * (y * z - x * w);
    r.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
    return r;
}

Quaternion QuaternionFromMatrix(const Matrix4& source) {
    float m[3][3];
    for (int r = 0; r < 3; ++r) {
        Vector3 row = Normalize({source.m[r][0], source.m[r][1], source.m[r][2]});
        m[r][0] = row.x;
        m[r][1] = row.y;
        m[r][2] = row.z;
    }
    Quaternion q;
    float trace = m[0][0] + m[1][1] + m[2][2];
    // For a pure rotation trace + 1 equals 4w², so s is 4w and is well away from zero here.
    // Otherwise the largest diagonal entry picks x, y or z as the divisor: a half turn about X has
    // the diagonal 1, -1, -1, giving s = 4 and x = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s, (m[0][1] - m[1][0]) / s, 0.25f * s};
    } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        // The fmax keeps rounding from handing a negative value to the square root.
        float s = std::sqrt(std::fmax(0.0f, 1.0f + m[0][0] - m[1][1] - m[2][2])) * 2.0f;
        // An empty Quaternion has w = 1, so the fallback is no rotation.
        if (s == 0.0f) return {};
        q = {0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[1][2] - m[2][1]) / s};
    } else if (m[1][1] >= m[2][2]) {
        float s = std::sqrt(std::fmax(0.0f, 1.0f + m[1][1] - m[0][0] - m[2][2])) * 2.0f;
        if (s == 0.0f) return {};
        q = {(m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[2][0] - m[0][2]) / s};
    } else {
        float s = std::sqrt(std::fmax(0.0f, 1.0f + m[2][2] - m[0][0] - m[1][1])) * 2.0f;
        if (s == 0.0f) return {};
        q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[0][1] - m[1][0]) / s};
    }
    // Takes out the rounding left by the divisions, and any error from rows that are not quite
    // perpendicular.
    float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length == 0.0f) return {};
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}
