#include "core/math/heading.h"

#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kThreeHalfPi = 4.712389f;
constexpr float kInv45 = 0.022222223f;

}  // namespace

float GetHeadingXZ(const Vector3& a, const Vector3& b, int32_t headingFlag) {
    long double dz = static_cast<long double>(a.z) - b.z;
    long double dx = static_cast<long double>(a.x) - b.x;
    float angle = static_cast<float>(std::atan2(dz, dx));
    if (angle < 0.0f) angle += kTwoPi;
    if (headingFlag == 1) angle = angle <= kThreeHalfPi ? kThreeHalfPi - angle : kThreeHalfPi - angle + kTwoPi;
    return angle;
}

uint8_t AngleToDirection8(float degrees) {
    float sector = std::trunc((degrees + 22.5f) * kInv45);
    if (!std::isfinite(sector)) return 0;
    // Only the low three bits count; reducing modulo 8 first keeps huge
    // angles inside the integer range without changing those bits.
    auto whole = static_cast<int64_t>(std::fmod(sector, 8.0f));
    return static_cast<uint8_t>(whole & 7);
}
