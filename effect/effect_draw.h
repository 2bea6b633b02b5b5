#pragma once
// The effect camera (eye, look-at and the six view planes for culling) and
// the render states of effect drawing: the common states and the four
// definition blend modes.
#include <array>
#include <cstdint>

#include "core/math/vector_types.h"

class dxDrawList;

struct EffectCamera {
    Vector3 eye{};
    Vector3 lookAt{0, 0, 1};
    // (a, b, c, d) per plane; a x + b y + c z + d below the margin is outside.
    std::array<std::array<float, 4>, 6> planes{};
    bool hasPlanes = false;
};
void SetEffectCamera(const Vector3& eye, const Vector3& lookAt);
void SetEffectViewPlanes(const std::array<std::array<float, 4>, 6>& planes);
void ClearEffectViewPlanes();
const EffectCamera& GetEffectCamera();
// Whether one view plane has the point more than margin behind it.
bool IsBehindEffectView(const Vector3& p, float margin);

// The device's view matrix (the identity without a device).
Matrix4 DeviceViewMatrix();

// Through the device state cache.
void ApplyEffectRenderStates();
void SetEffectBlendMode(int32_t mode);
// The same blend states written into a draw list as commands.
void WriteEffectBlendMode(dxDrawList& list, int32_t mode);
