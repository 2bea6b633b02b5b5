#pragma once
// One motion clip: key times, one track per animated bone with a position,
// rotation and scale value index per key, the value arrays, and timed
// events. Answers between which keys a time lies, a track's pose between two
// keys and which events fall into a span, and builds the two-key motion
// that blends one motion's pose into the start of another.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/math/vector_types.h"

struct dxMrbChunk;

struct dxMotionEvent {
    float time = 0.0f;  // milliseconds
    std::string name;
};

struct dxMotionKeyIndex {
    uint16_t position = 0;
    uint16_t rotation = 0;
    uint16_t scale = 0;
};

struct dxMotionKeys {
    uint32_t a = 0;
    uint32_t b = 0;
    float fraction = 0.0f;
};

class dxMotionData {
public:
    static constexpr float kDefaultTransition = 200.0f;

    void Clear();
    // False when the motion has keys, the key count is 0 or there are no
    // tracks. Key times 0, indices 0, per-track poses identity.
    bool Allocate(std::span<const std::string> trackNames, uint16_t keyCount);
    bool Empty() const { return keyCount_ == 0; }
    // The first motion chunk of an mrb image; true with nothing read when
    // there is none. False when the motion has keys or the image is damaged.
    bool LoadFromMemory(std::span<const uint8_t> image, std::string* error = nullptr);
    // A motion chunk: track names, key times, values, the index table,
    // events and the transition time. False (motion cleared) when a stream is
    // missing or of another size, the table does not match the tracks, or
    // an index names no value.
    bool ReadChunk(const dxMrbChunk& chunk, std::string* error = nullptr);

    uint16_t KeyCount() const { return keyCount_; }
    uint32_t TrackCount() const { return static_cast<uint32_t>(trackNames_.size()); }
    const std::vector<std::string>& TrackNames() const { return trackNames_; }
    std::vector<float>& KeyTimes() { return keyTimes_; }
    dxMotionKeyIndex& Index(uint32_t track, uint32_t key) { return indices_[track * keyCount_ + key]; }
    std::vector<Vector3>& Positions() { return positions_; }
    std::vector<Quaternion>& Rotations() { return rotations_; }
    std::vector<Vector3>& Scales() { return scales_; }
    std::vector<dxMotionEvent>& Events() { return events_; }
    // The slot of each track that playback writes and skeletons read.
    BoneTransform* TrackPose(uint32_t track) { return track < poses_.size() ? &poses_[track] : nullptr; }

    // Whether every index of the table names a stored value and the key times
    // do not fall; readers refuse a motion that fails this.
    bool Validate() const;

    bool FindKeys(float time, dxMotionKeys* keys) const;
    // False (out untouched) for a track or key out of range or an index past
    // the values.
    bool Sample(uint32_t track, const dxMotionKeys& keys, BoneTransform* out) const;
    // Appends the events with t0 <= time < t1; true when out is not empty.
    bool CollectEvents(float t0, float t1, std::vector<const dxMotionEvent*>* out) const;
    void CopyFrom(const dxMotionData& other);
    // Two keys: the pose of `from` at `time` and the first pose of `to`, over
    // `duration` milliseconds, for the tracks both share.
    bool BuildTransition(const dxMotionData& from, float time, const dxMotionData& to, float duration);

    std::string name;
    float transitionTime = kDefaultTransition;
    float speed = 1.0f;

private:
    uint16_t keyCount_ = 0;
    std::vector<float> keyTimes_;
    std::vector<std::string> trackNames_;
    std::vector<dxMotionKeyIndex> indices_;
    std::vector<BoneTransform> poses_;
    std::vector<Vector3> positions_;
    std::vector<Quaternion> rotations_;
    std::vector<Vector3> scales_;
    std::vector<dxMotionEvent> events_;
};
