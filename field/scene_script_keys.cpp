/*
 * Applies key tracks to their owner: a looked-up key pair becomes one blended value set on the
 * target, and a crossed key becomes one call on it. The tracks hold no reference to the target. A
 * key index outside the track makes GetKey return null, and the target then keeps what it had, as
 * before the first key.
 */
#include "field/scene_script_keys.h"

#include <cmath>

#include "engine3d/math3d.h"

namespace {
constexpr int32_t kAnimPaused = 0x4;
}  // namespace

// With x 2 in key i, x 6 in key j and u 0.25, x becomes 3. At the last key i equals j and u is 0,
// so that key's own value is set.
void CHscPosKeyAry::Interpolate(HscKeyTarget& target, int32_t i, int32_t j, float u) {
    const HscPosKey* a = GetKey(i);
    const HscPosKey* b = GetKey(j);
    if (!a || !b) return;
    target.SetLocalPosition({a->x + (b->x - a->x) * u, a->y + (b->y - a->y) * u, a->z + (b->z - a->z) * u});
}

void CHscRotKeyAry::Interpolate(HscKeyTarget& target, int32_t i, int32_t j, float u) {
    const HscRotKey* a = GetKey(i);
    const HscRotKey* b = GetKey(j);
    if (!a || !b) return;
    target.SetLocalRotation(QuaternionSlerp(a->Rotation(), b->Rotation(), u));
}

void CHscFadeKeyAry::Interpolate(HscKeyTarget& target, int32_t i, int32_t j, float u) {
    const HscFadeKey* a = GetKey(i);
    const HscFadeKey* b = GetKey(j);
    if (!a || !b) return;
    target.SetFade(a->alpha + (b->alpha - a->alpha) * u);
}

void CHscEffectKeyAry::Trigger(HscKeyTarget& target, int32_t i) {
    const HscEffectKey* key = GetKey(i);
    if (key) target.PlayEffect(key->effect, key->flags, key->name, {key->x, key->y, key->z});
}

void CHscAnimKeyAry::Trigger(HscKeyTarget& target, int32_t i) {
    const HscAnimKey* key = GetKey(i);
    if (!key) return;
    if (!key->name.empty()) target.PlayAnim(key->name, key->blend);
    // Sent for each valid key, even an unnamed one, so a key with pause 0 lifts an earlier pause.
    target.SetAnimFlags(key->pause != 0 ? kAnimPaused : 0, kAnimPaused);
}

// Equals the Hamilton product q2 * q1, so swapping the arguments changes the result.
Quaternion HscQuaternionThen(const Quaternion& q1, const Quaternion& q2) {
    return {q2.w * q1.x + q2.x * q1.w + q2.y * q1.z - q2.z * q1.y,
            q2.w * q1.y - q2.x * q1.z + q2.y * q1.w + q2.z * q1.x,
            q2.w * q1.z + q2.x * q1.y - q2.y * q1.x + q2.z * q1.w,
            q2.w * q1.w - q2.x * q1.x - q2.y * q1.y - q2.z * q1.z};
}

// Quaternions take half angles: a yaw of pi alone gives {0, 1, 0, 0}.
Quaternion HscQuaternionYawPitchRoll(float yaw, float pitch, float roll) {
    const float sy = std::sin(yaw / 2), cy = std::cos(yaw / 2);
    const float sp = std::sin(pitch / 2), cp = std::cos(pitch / 2);
    const float sr = std::sin(roll / 2), cr = std::cos(roll / 2);
    return {cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr, cy * cp * sr - sy * sp * cr,
            cy * cp * cr + sy * sp * sr};
}
