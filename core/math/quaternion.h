#pragma once
// Rotation conversions between quaternions and row-vector matrices.
#include "core/math/vector_types.h"

// The rotation matrix of a unit quaternion (translation zero).
Matrix4 MatrixFromQuaternion(const Quaternion& q);
// The unit quaternion of the rotation in the upper 3x3 of m. Any scale folded
// into the rows is divided out first, so a scaled matrix gives its rotation.
Quaternion QuaternionFromMatrix(const Matrix4& m);
