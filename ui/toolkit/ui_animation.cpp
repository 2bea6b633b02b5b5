/*
 * Turns keyframe nodes into playable animations and blends the values of two keys. Load, shared by
 * the six kinds through a template, gathers times in the animation and values in a channel, then
 * adds a key set whose indices tie the two together. The Read functions fetch one kind's value
 * from a keyframe, and the Blend functions are what the key set's Interpolate calls.
 */
#include "ui/toolkit/ui_animation.h"

#include <cmath>
#include <limits>
#include <memory>
#include <new>

#include "core/vra/ref_handle.h"
#include "ui/toolkit/vra_read.h"

namespace vanta {
namespace {

// Key indices are 16-bit.
constexpr uint32_t kMaxKeys = 0x10000;

float Lerp(float a, float b, float f) { return a + (b - a) * f; }

// Drops the fraction toward zero: 10 to 15 at 0.5 is 12, and -10 to -15 is -12.
int32_t LerpTrunc(int32_t a, int32_t b, float f) {
    return TruncToInt32(Lerp(static_cast<float>(a), static_cast<float>(b), f));
}

uint32_t ColorByte(uint32_t a, uint32_t b, int shift, float f) {
    const auto from = static_cast<int32_t>((a >> shift) & 0xFF);
    const auto to = static_cast<int32_t>((b >> shift) & 0xFF);
    // The mask keeps a result above 255, possible when f passes 1, from spilling into the next
    // channel.
    return (static_cast<uint32_t>(LerpTrunc(from, to, f)) & 0xFF) << shift;
}

// A two-element value into a pair of the element type.
template <typename Pair>
bool ReadPair(const vntVRANode& keyframe, const char* name, int32_t type, Pair& out) {
    decltype(out.x) v[2];
    // Both elements are read into v first, so out is untouched on failure.
    if (!ReadVraElements(keyframe, name, type, v, 2)) return false;
    out = {v[0], v[1]};
    return true;
}

}  // namespace

int32_t TruncToInt32(float value) {
    // NaN fails both range tests below, and casting it or an out-of-range float to int32_t is
    // undefined behaviour.
    if (std::isnan(value)) return 0;
    if (value <= static_cast<float>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (value >= static_cast<float>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

UIIntPair BlendIntPair(const UIIntPair& a, const UIIntPair& b, float f) {
    return {LerpTrunc(a.x, b.x, f), LerpTrunc(a.y, b.y, f)};
}

UIRotateValue BlendRotate(const UIRotateValue& a, const UIRotateValue& b, float f) {
    return {Lerp(a.angle, b.angle, f), {Lerp(a.center.x, b.center.x, f), Lerp(a.center.y, b.center.y, f)}};
}

UIFloatPair BlendFloatPair(const UIFloatPair& a, const UIFloatPair& b, float f) {
    return {Lerp(a.x, b.x, f), Lerp(a.y, b.y, f)};
}

float BlendFloat(const float& a, const float& b, float f) { return Lerp(a, b, f); }

uint32_t BlendColor(const uint32_t& a, const uint32_t& b, float f) {
    // Alpha is set to 0xFF whatever the keys hold. 0xFF0000 to 0x0000FF at 0.5 gives 0xFF7F007F,
    // since 127.5 truncates to 127.
    return 0xFF000000u | ColorByte(a, b, 16, f) | ColorByte(a, b, 8, f) | ColorByte(a, b, 0, f);
}

bool ReadMoveKey(const vntVRANode& keyframe, UIIntPair& out) { return ReadPair(keyframe, "pos", kVraInt32, out); }

bool ReadResizeKey(const vntVRANode& keyframe, UIIntPair& out) { return ReadPair(keyframe, "size", kVraInt32, out); }

bool ReadRotateKey(const vntVRANode& keyframe, UIRotateValue& out) {
    if (!ReadVraElements(keyframe, "rot_angle", kVraFloat, &out.angle, 1)) return false;
    // The center is optional and falls back to (0, 0); without an angle the keyframe is rejected.
    if (!ReadPair(keyframe, "rot_center", kVraFloat, out.center)) out.center = {};
    return true;
}

bool ReadScaleKey(const vntVRANode& keyframe, UIFloatPair& out) { return ReadPair(keyframe, "scale", kVraFloat, out); }

bool ReadOpacityKey(const vntVRANode& keyframe, float& out) {
    return ReadVraElements(keyframe, "opacity", kVraFloat, &out, 1);
}

bool ReadColorKey(const vntVRANode& keyframe, uint32_t& out) {
    int32_t v = 0;
    if (!ReadVraElements(keyframe, "color", kVraInt32, &v, 1)) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

template <typename KeySet, const char* KeyName, bool (*Read)(const vntVRANode&, typename KeySet::ValueType&)>
bool vntUIKindAnimation<KeySet, KeyName, Read>::Load(const vntVRANode* node) {
    Clear();
    if (node == nullptr) return false;
    try {
        auto values = std::make_unique<vntTValueChannel<Value>>();
        // In the callback, true means go on, whether the keyframe was taken or skipped; false
        // makes the whole Load fail.
        const bool read = ForEachVraChild(*node, "keyframe", [&](const vntVRANode& keyframe) {
            float time = 0.0f;
            Value value{};
            if (!ReadVraElements(keyframe, "time", kVraFloat, &time, 1) || !Read(keyframe, value)) return true;
            // The key store keeps times strictly ascending: a keyframe that
            // does not come after the last one taken (or has no time) is
            // dropped rather than breaking the segment search.
            const vntTArray<float>& times = KeyTimes();
            // Times 0, 0.5, 0.5, 0.3, 1 keep 0, 0.5 and 1. NaN is tested apart because the first
            // key has nothing to be compared with.
            if (std::isnan(time) || (times.Count() != 0 && !(time > times[times.Count() - 1]))) return true;
            int8_t type = 0;
            ReadVraElements(keyframe, "type", kVraInt8, &type, 1);
            // Each accepted keyframe adds one time and one value, so key i belongs to value i. A
            // 65537th one fails the load, since its index would not fit 16 bits.
            return times.Count() < kMaxKeys && AddKey(time, type) && values->Values().Append(value);
        });
        if (!read) {
            Clear();
            return false;
        }
        const uint32_t count = KeyTimes().Count();
        if (count == 0) return true;
        vntTHandle<KeySet> keys(new KeySet());
        uint16_t* indices = keys->Init(KeyName, count);
        // The short circuit matters: values.release() runs only after the earlier steps succeed,
        // so until then the unique_ptr still frees the channel.
        if (indices == nullptr || !AddKeyIndexSet(keys.Get()) || !AddChannel(values.release())) {
            Clear();
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) indices[i] = static_cast<uint16_t>(i);
        return true;
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
}

// The template's Load is defined in this source file, so each kind is instantiated here for code
// elsewhere to link against.
template class vntUIKindAnimation<vntUIMoveKeyIndexSet, kMoveKeyName, ReadMoveKey>;
template class vntUIKindAnimation<vntUIResizeKeyIndexSet, kResizeKeyName, ReadResizeKey>;
template class vntUIKindAnimation<vntUIRotateKeyIndexSet, kRotateKeyName, ReadRotateKey>;
template class vntUIKindAnimation<vntUIScaleKeyIndexSet, kScaleKeyName, ReadScaleKey>;
template class vntUIKindAnimation<vntUIOpacityKeyIndexSet, kOpacityKeyName, ReadOpacityKey>;
template class vntUIKindAnimation<vntUIColorKeyIndexSet, kColorKeyName, ReadColorKey>;

vntUIAnimation* NewUIAnimation(int32_t kind) {
    // Running out of memory becomes null, which LoadKind turns into an ordinary false.
    try {
        switch (kind) {
            case kUIAnimMove: return new vntUIMoveAnimation();
            case kUIAnimResize: return new vntUIResizeAnimation();
            case kUIAnimRotate: return new vntUIRotateAnimation();
            case kUIAnimScale: return new vntUIScaleAnimation();
            case kUIAnimOpacity: return new vntUIOpacityAnimation();
            case kUIAnimColor: return new vntUIColorAnimation();
            default: return nullptr;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace vanta
