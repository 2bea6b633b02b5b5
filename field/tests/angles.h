#pragma once
// Angles in the camera tests.
#include <numbers>

namespace field_test {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDeg = kPi / 180.0f;

}  // namespace field_test
