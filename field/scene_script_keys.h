#pragma once
// Key tracks of the scene scripts: each animated property of a script object
// (position, rotation, fade, effects, motions) is a time-sorted array of keys.
// Per frame the owner looks a key pair up for its clock, triggers the keys its
// clock crossed since the last frame and interpolates between the pair.
// Times are seconds of the owner's own clock.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/vector_types.h"

struct HscPosKey {
    float time = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct HscRotKey {
    static constexpr int32_t kGiven = 0x2;  // given as "global", "cell" or "pos"
    static constexpr int32_t kMove = 0x4;
    static constexpr int32_t kDir = 0x8;

    float time = 0.0f;
    float qx = 0.0f, qy = 0.0f, qz = 0.0f, qw = 1.0f;
    int32_t flags = 0;

    Quaternion Rotation() const { return {qx, qy, qz, qw}; }
};

struct HscFadeKey {
    float time = 0.0f;
    float alpha = 1.0f;
};

struct HscEffectKey {
    static constexpr int32_t kAbsolute = 0x1;

    float time = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::string name;  // effect slot; empty for the default slot
    int32_t effect = 0;  // 0 stops the slot's effect
    int32_t flags = 0;
};

struct HscAnimKey {
    float time = 0.0f;
    std::string name;  // motion
    float blend = 0.0f;
    int32_t pause = 0;
};

// What the tracks change on their owner.
class HscKeyTarget {
public:
    virtual void SetLocalPosition(const Vector3& position) = 0;
    virtual void SetLocalRotation(const Quaternion& rotation) = 0;
    virtual void SetFade(float alpha) = 0;
    virtual void PlayEffect(int32_t effect, int32_t flags, const std::string& slot, const Vector3& position) = 0;
    virtual void PlayAnim(const std::string& name, float blend) = 0;
    virtual void SetAnimFlags(int32_t value, int32_t mask) = 0;

protected:
    ~HscKeyTarget() = default;
};

// Where a time falls in a track: the key in force (i, -1 before the first
// key), the next key (j, i itself at the last key) and the fraction between.
struct HscKeyLookup {
    bool found = false;
    int32_t i = -1;
    int32_t j = 0;
    float u = 0.0f;
};

class IKeyAry {
public:
    virtual ~IKeyAry() = default;
    virtual void Interpolate(HscKeyTarget& target, int32_t i, int32_t j, float u) = 0;
};

template <typename T>
class CKeyAry : public IKeyAry {
public:
    HscKeyLookup Lookup(float x) const {
        HscKeyLookup out;
        if (keys_.empty()) return out;
        out.found = true;
        const auto after = std::upper_bound(keys_.begin(), keys_.end(), x,
                                            [](float value, const T& key) { return value < key.time; });
        out.i = static_cast<int32_t>(after - keys_.begin()) - 1;
        if (out.i < 0) {
            out.j = 0;
            return out;
        }
        const int32_t last = static_cast<int32_t>(keys_.size()) - 1;
        out.j = out.i < last ? out.i + 1 : out.i;
        const float span = keys_[out.j].time - keys_[out.i].time;
        out.u = out.i == out.j || span <= 0.0f ? 0.0f : (x - keys_[out.i].time) / span;
        return out;
    }

    // Triggers every key crossed since the last call, in the order time
    // crossed them: forwards, the keys in [last, x); after a wrap, those at
    // or after last (the end of the old loop), then those before x (the
    // start of the new one), so an effect that ends late in a loop and
    // starts early in the next is left running.
    void TriggerCrossed(HscKeyTarget& target, float x) {
        const float last = lastTime_;
        lastTime_ = x;
        const auto run = [&](auto crossed) {
            for (size_t k = 0; k < keys_.size(); ++k) {
                if (crossed(keys_[k].time)) Trigger(target, static_cast<int32_t>(k));
            }
        };
        if (x >= last) {
            run([&](float t) { return t >= last && t < x; });
            return;
        }
        run([&](float t) { return t >= last; });
        run([&](float t) { return t < x; });
    }

    // A key whose time is not a finite number is dropped. The keys stay in
    // time order; a key goes after those of its own time.
    void Insert(const T& key) {
        if (!std::isfinite(key.time)) return;
        const auto after = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                            [](float value, const T& k) { return value < k.time; });
        keys_.insert(after, key);
    }

    // The key i, or null outside 0..size-1.
    const T* GetKey(int32_t i) const {
        return i >= 0 && static_cast<size_t>(i) < keys_.size() ? &keys_[static_cast<size_t>(i)] : nullptr;
    }
    // The last key whose time is not after t, or null.
    const T* KeyInForce(float t) const {
        const auto after = std::upper_bound(keys_.begin(), keys_.end(), t,
                                            [](float value, const T& key) { return value < key.time; });
        return after == keys_.begin() ? nullptr : &*(after - 1);
    }
    size_t Size() const { return keys_.size(); }
    const std::vector<T>& Keys() const { return keys_; }
    float LastTime() const { return lastTime_; }
    void Clear() {
        keys_.clear();
        lastTime_ = 0.0f;
    }

protected:
    virtual void Trigger(HscKeyTarget&, int32_t) {}

    std::vector<T> keys_;
    float lastTime_ = 0.0f;
};

class CHscPosKeyAry : public CKeyAry<HscPosKey> {
public:
    void Interpolate(HscKeyTarget& target, int32_t i, int32_t j, float u) override;
};

class CHscRotKeyAry : public CKeyAry<HscRotKey> {
public:
    void Interpolate(HscKeyTarget& target, int32_t i, int32_t j, float u) override;
};

class CHscFadeKeyAry : public CKeyAry<HscFadeKey> {
public:
    void Interpolate(HscKeyTarget& target, int32_t i, int32_t j, float u) override;
};

class CHscEffectKeyAry : public CKeyAry<HscEffectKey> {
public:
    void Interpolate(HscKeyTarget&, int32_t, int32_t, float) override {}

protected:
    void Trigger(HscKeyTarget& target, int32_t i) override;
};

class CHscAnimKeyAry : public CKeyAry<HscAnimKey> {
public:
    void Interpolate(HscKeyTarget&, int32_t, int32_t, float) override {}

protected:
    void Trigger(HscKeyTarget& target, int32_t i) override;
};

// Rotation q1 followed by rotation q2 (the product the device's math library
// forms as q1 * q2).
Quaternion HscQuaternionThen(const Quaternion& q1, const Quaternion& q2);
// Roll about z, then pitch about x, then yaw about y; radians.
Quaternion HscQuaternionYawPitchRoll(float yaw, float pitch, float roll);
