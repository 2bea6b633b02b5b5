#pragma once
// The six kinds of UI animation. Each kind reads the keyframes that carry its
// value from an animation node ("keyframe" children with a float "time", an
// optional int8 easing "type" and the kind's value) and blends two keys'
// values for the engine's keyframe player.
#include <cstdint>

#include "core/anim/animation.h"
#include "core/anim/key_index_set.h"
#include "core/anim/value_channel.h"
#include "core/vra/vra_node.h"

namespace vanta {

// Animation kinds: slot numbers of an animation controller and bit numbers
// of a kind mask.
enum UIAnimKind : int32_t {
    kUIAnimMove = 0,
    kUIAnimResize = 1,
    kUIAnimRotate = 2,
    kUIAnimScale = 3,
    kUIAnimOpacity = 4,
    kUIAnimColor = 5,
    kUIAnimNone = 6,
};
inline constexpr int32_t kUIAnimKindCount = 6;

struct UIIntPair {
    int32_t x = 0;
    int32_t y = 0;
};
struct UIFloatPair {
    float x = 0.0f;
    float y = 0.0f;
};
struct UIRotateValue {
    float angle = 0.0f;
    UIFloatPair center{};
};

// Float to int32 by truncation, saturating at the type's limits (NaN gives 0).
int32_t TruncToInt32(float value);

// A UI animation reads its keys from an animation node.
class vntUIAnimation : public vntAnimation {
public:
    // Replaces the keys with the node's keyframes of this kind; true also when
    // the node has none. False (and empty) only when memory runs out or the
    // node is null.
    virtual bool Load(const vntVRANode* node) = 0;
};

// The key index sets of the UI kinds share one Init.
class vntUIAnimKeyIndexSet : public vntKeyIndexSet {
public:
    uint16_t* Init(const char* name, uint32_t count) override { return InitIndices(name, count); }
};

// A key set over one channel of Value, blending with Blend.
template <typename Value, Value (*Blend)(const Value&, const Value&, float)>
class vntUIValueKeyIndexSet : public vntUIAnimKeyIndexSet {
public:
    using ValueType = Value;
    bool Interpolate(uint32_t from, uint32_t to, float fraction, const vntValueChannelList& channels,
                     void* output) override {
        uint16_t a = 0;
        uint16_t b = 0;
        if (output == nullptr || channels.Count() == 0 || !ValueIndices(from, to, a, b)) return false;
        // The animation that made this set made its one channel of Value.
        const auto* values = static_cast<const vntTValueChannel<Value>*>(channels[0]);
        const Value* first = values->At(a);
        const Value* second = values->At(b);
        if (first == nullptr || second == nullptr) return false;
        *static_cast<Value*>(output) = Blend(*first, *second, fraction);
        return true;
    }
};

UIIntPair BlendIntPair(const UIIntPair& a, const UIIntPair& b, float f);
UIRotateValue BlendRotate(const UIRotateValue& a, const UIRotateValue& b, float f);
UIFloatPair BlendFloatPair(const UIFloatPair& a, const UIFloatPair& b, float f);
float BlendFloat(const float& a, const float& b, float f);
uint32_t BlendColor(const uint32_t& a, const uint32_t& b, float f);

class vntUIMoveKeyIndexSet : public vntUIValueKeyIndexSet<UIIntPair, BlendIntPair> {};
class vntUIResizeKeyIndexSet : public vntUIMoveKeyIndexSet {};
class vntUIRotateKeyIndexSet : public vntUIValueKeyIndexSet<UIRotateValue, BlendRotate> {};
class vntUIScaleKeyIndexSet : public vntUIValueKeyIndexSet<UIFloatPair, BlendFloatPair> {};
class vntUIOpacityKeyIndexSet : public vntUIValueKeyIndexSet<float, BlendFloat> {};
class vntUIColorKeyIndexSet : public vntUIValueKeyIndexSet<uint32_t, BlendColor> {};

// One keyframe's value of a kind: false when the keyframe has none.
bool ReadMoveKey(const vntVRANode& keyframe, UIIntPair& out);
bool ReadResizeKey(const vntVRANode& keyframe, UIIntPair& out);
bool ReadRotateKey(const vntVRANode& keyframe, UIRotateValue& out);
bool ReadScaleKey(const vntVRANode& keyframe, UIFloatPair& out);
bool ReadOpacityKey(const vntVRANode& keyframe, float& out);
bool ReadColorKey(const vntVRANode& keyframe, uint32_t& out);

// The animation of one kind: its key set class, its key set's name and the
// reader of its keyframe value.
template <typename KeySet, const char* KeyName, bool (*Read)(const vntVRANode&, typename KeySet::ValueType&)>
class vntUIKindAnimation : public vntUIAnimation {
public:
    using Value = typename KeySet::ValueType;

    bool Load(const vntVRANode* node) override;
};

inline constexpr char kMoveKeyName[] = "move";
inline constexpr char kResizeKeyName[] = "resize";
inline constexpr char kRotateKeyName[] = "rotate";
inline constexpr char kScaleKeyName[] = "scale";
inline constexpr char kOpacityKeyName[] = "opacity";
inline constexpr char kColorKeyName[] = "color";

class vntUIMoveAnimation : public vntUIKindAnimation<vntUIMoveKeyIndexSet, kMoveKeyName, ReadMoveKey> {};
class vntUIResizeAnimation : public vntUIKindAnimation<vntUIResizeKeyIndexSet, kResizeKeyName, ReadResizeKey> {};
class vntUIRotateAnimation : public vntUIKindAnimation<vntUIRotateKeyIndexSet, kRotateKeyName, ReadRotateKey> {};
class vntUIScaleAnimation : public vntUIKindAnimation<vntUIScaleKeyIndexSet, kScaleKeyName, ReadScaleKey> {};
class vntUIOpacityAnimation : public vntUIKindAnimation<vntUIOpacityKeyIndexSet, kOpacityKeyName, ReadOpacityKey> {};
class vntUIColorAnimation : public vntUIKindAnimation<vntUIColorKeyIndexSet, kColorKeyName, ReadColorKey> {};

// A new, uncounted animation of the kind; null for another kind or without memory.
vntUIAnimation* NewUIAnimation(int32_t kind);

}  // namespace vanta
