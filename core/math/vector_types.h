#pragma once
// The engine's 3D value types: vectors of three floats with Y up, 4x4
// matrices in row-vector convention (a point times the matrix, translation in
// the last row), quaternions (x, y, z, w), planes and oriented boxes.
#include <cmath>
#include <cstdint>

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
};

inline Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vector3 a) { return std::sqrt(Dot(a, a)); }
// The unit vector along a; the zero vector stays zero.
inline Vector3 Normalize(Vector3 a) {
    float length = Length(a);
    return length > 0.0f ? a * (1.0f / length) : Vector3{};
}

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

struct Matrix4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

// a times b: first a's transform, then b's.
inline Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[r][k] * b.m[k][c];
            out.m[r][c] = sum;
        }
    return out;
}

// normal . p - d is positive on the plane's positive side.
struct Plane {
    Vector3 normal;
    float d = 0.0f;
};

// Centre, full sizes along the three axes, then the three axes. The axes need
// not be unit vectors (a world scale may be folded in); the tests normalise
// them, and the half size along axis i is size i / 2.
struct OrientedBox {
    Vector3 centre;
    Vector3 size;
    Vector3 axis[3];
};
static_assert(sizeof(OrientedBox) == 15 * sizeof(float));

// A bone's pose: position, rotation and scale.
struct BoneTransform {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1.0f, 1.0f, 1.0f};
};
static_assert(sizeof(BoneTransform) == 10 * sizeof(float));
