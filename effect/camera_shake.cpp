/*
 * Keeps one shared pair of shake offsets; a set replaces the previous pair and a clear zeroes it.
 */
#include "effect/camera_shake.h"

namespace {
struct Shake {
    float up = 0.0f;
    float right = 0.0f;
};
Shake g_shake;
}  // namespace

void SetCameraShake(float up, float right) { g_shake = {up, right}; }
void GetCameraShake(float* up, float* right) {
    *up = g_shake.up;
    *right = g_shake.right;
}
void ClearCameraShake() { g_shake = {}; }
