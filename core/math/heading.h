#pragma once
// Headings in the ground plane and the eight-way direction index.
#include <cstdint>

#include "core/math/vector_types.h"

// The angle in [0, 2pi) of the direction from b to a in the XZ plane, counted
// from +X towards +Z. With headingFlag 1 it is turned into a heading counted
// from 3pi/2 the other way round.
float GetHeadingXZ(const Vector3& a, const Vector3& b, int32_t headingFlag);

// The 45-degree sector (0-7) of an angle in degrees, sector 0 centred on 0.
uint8_t AngleToDirection8(float degrees);
