/*
 * Holds a keyframed clip, fills it from an mrb chunk or from two other clips, and answers pose and
 * event queries on it. Each track and key has three indices into the position, rotation and scale
 * arrays, so keys can share values. Allocate sets up the tables of an empty clip, values and
 * indices follow, and Validate checks what a chunk supplied. For playback, FindKeys turns a time
 * into two keys and a fraction, and Sample blends them for one track.
 */
#include "engine3d/motion_data.h"

#include <cstring>

#include "engine3d/dxg_file.h"
#include "engine3d/le_read.h"
#include "engine3d/math3d.h"
#include "engine3d/mrb_file.h"
#include "engine3d/parse_fail.h"

namespace {

Vector3 Lerp(const Vector3& a, const Vector3& b, float f) { return a + (b - a) * f; }

constexpr uint32_t kEventSize = 68;

using parse::Fail;

Vector3 KeyVec3At(std::span<const uint8_t> b, size_t at) { return {le::F32(b, at), le::F32(b, at + 4), le::F32(b, at + 8)}; }

}  // namespace

void dxMotionData::Clear() {
    name.clear();
    transitionTime = kDefaultTransition;
    speed = 1.0f;
    keyCount_ = 0;
    keyTimes_.clear();
    trackNames_.clear();
    indices_.clear();
    poses_.clear();
    positions_.clear();
    rotations_.clear();
    scales_.clear();
    events_.clear();
}

bool dxMotionData::Allocate(std::span<const std::string> trackNames, uint16_t keyCount) {
    if (keyCount_ != 0 || keyCount == 0 || trackNames.empty()) return false;
    trackNames_.assign(trackNames.begin(), trackNames.end());
    keyTimes_.assign(keyCount, 0.0f);
    // Laid out track after track: with 3 keys, track 2 at key 1 is entry 2 * 3 + 1 = 7. The
    // indices start at value 0, so the clip cannot be sampled until values are added.
    indices_.assign(trackNames.size() * keyCount, dxMotionKeyIndex{});
    poses_.assign(trackNames.size(), BoneTransform{});
    keyCount_ = keyCount;
    return true;
}

bool dxMotionData::Validate() const {
    for (const dxMotionKeyIndex& i : indices_) {
        if (i.position >= positions_.size() || i.rotation >= rotations_.size() || i.scale >= scales_.size()) {
            return false;
        }
    }
    for (size_t k = 1; k < keyTimes_.size(); ++k) {
        // Equal times pass; the negated form also refuses a NaN.
        if (!(keyTimes_[k] >= keyTimes_[k - 1])) return false;
    }
    return true;
}

bool dxMotionData::FindKeys(float time, dxMotionKeys* keys) const {
    if (keyCount_ == 0) return false;
    for (uint32_t i = 0; i + 1 < keyCount_; ++i) {
        // With keys at 0, 100 and 300, time 150 gives keys 1 and 2 and the fraction 50 / 200 =
        // 0.25. A time at or past the last key, or a single key, falls through to the last key
        // paired with itself.
        if (time < keyTimes_[i + 1]) {
            const float span = keyTimes_[i + 1] - keyTimes_[i];
            *keys = {i, i + 1, span > 0.0f ? (time - keyTimes_[i]) / span : 0.0f};
            return true;
        }
    }
    *keys = {keyCount_ - 1u, keyCount_ - 1u, 0.0f};
    return true;
}

bool dxMotionData::Sample(uint32_t track, const dxMotionKeys& keys, BoneTransform* out) const {
    if (track >= TrackCount() || keys.a >= keyCount_ || keys.b >= keyCount_) return false;
    const dxMotionKeyIndex& a = indices_[track * keyCount_ + keys.a];
    const dxMotionKeyIndex& b = indices_[track * keyCount_ + keys.b];
    const auto within = [this](const dxMotionKeyIndex& i) {
        return i.position < positions_.size() && i.rotation < rotations_.size() && i.scale < scales_.size();
    };
    // Checked here as well, because the mutable accessors let callers change indices and values
    // after Validate has run.
    if (!within(a) || !within(b)) return false;
    out->position = Lerp(positions_[a.position], positions_[b.position], keys.fraction);
    out->scale = Lerp(scales_[a.scale], scales_[b.scale], keys.fraction);
    out->rotation = QuaternionSlerp(rotations_[a.rotation], rotations_[b.rotation], keys.fraction);
    return true;
}

bool dxMotionData::CollectEvents(float t0, float t1, std::vector<const dxMotionEvent*>* out) const {
    for (const dxMotionEvent& e : events_) {
        // With half-open spans, an event on the border of two successive ones is reported once: at
        // 16 it falls in 16 to 33, not in 0 to 16.
        if (t0 <= e.time && e.time < t1) out->push_back(&e);
    }
    return !out->empty();
}

void dxMotionData::CopyFrom(const dxMotionData& other) {
    // Without this, Clear would empty the source.
    if (&other == this) return;
    Clear();
    if (other.keyCount_ == 0) return;
    *this = other;
    poses_.assign(trackNames_.size(), BoneTransform{});  // playback slots belong to each copy
}

bool dxMotionData::BuildTransition(const dxMotionData& from, float time, const dxMotionData& to, float duration) {
    // Tested before Clear, so a duration that is not positive leaves this clip as it was; later
    // failures leave it empty.
    if (!(duration > 0.0f)) return false;
    // `from` and `to` must be other objects than this one, as they are read after it is cleared.
    Clear();
    dxMotionKeys keys;
    if (from.Empty() || to.Empty() || !from.FindKeys(time, &keys)) return false;
    // Common tracks in `from`'s order; as many as there are, no fixed table.
    std::vector<std::string> common;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (uint32_t t = 0; t < from.TrackCount(); ++t) {
        for (uint32_t u = 0; u < to.TrackCount(); ++u) {
            if (from.trackNames_[t] == to.trackNames_[u]) {
                common.push_back(from.trackNames_[t]);
                pairs.emplace_back(t, u);
                break;
            }
        }
    }
    // Each track stores two values and indices have 16 bits: 32768 tracks use values 0 to 65535,
    // and one more would overflow.
    if (common.empty() || common.size() * 2 > 0x10000u || !Allocate(common, 2)) {
        Clear();
        return false;
    }
    for (uint32_t i = 0; i < pairs.size(); ++i) {
        BoneTransform start, end;
        if (!from.Sample(pairs[i].first, keys, &start) || !to.Sample(pairs[i].second, {0, 0, 0.0f}, &end)) {
            Clear();
            return false;
        }
        for (const BoneTransform& pose : {start, end}) {
            positions_.push_back(pose.position);
            rotations_.push_back(pose.rotation);
            scales_.push_back(pose.scale);
        }
        // A track's two poses sit side by side in the value arrays, so one number serves position,
        // rotation and scale: track 3 uses 6 for the start and 7 for the end.
        const auto first = static_cast<uint16_t>(2 * i);
        const auto second = static_cast<uint16_t>(2 * i + 1);
        Index(i, 0) = {first, first, first};
        Index(i, 1) = {second, second, second};
    }
    keyTimes_ = {0.0f, duration};
    return true;
}

bool dxMotionData::LoadFromMemory(std::span<const uint8_t> image, std::string* error) {
    if (keyCount_ != 0) return Fail(error, "the motion already has keys");
    dxMrbReader reader;
    if (!reader.Parse(image, error)) return false;
    for (const dxMrbChunk& chunk : reader.Chunks())
        if (chunk.type == kMrbMotionChunk) return ReadChunk(chunk, error);
    return true;
}

bool dxMotionData::ReadChunk(const dxMrbChunk& chunk, std::string* error) {
    if (keyCount_ != 0) return Fail(error, "the motion already has keys");
    const dxMrbStream* times = chunk.Stream(1, 4);
    const dxMrbStream* positions = chunk.Stream(5, 12);
    const dxMrbStream* rotations = chunk.Stream(6, 16);
    const dxMrbStream* scales = chunk.Stream(7, 12);
    if (!chunk.Has(0) || times == nullptr || positions == nullptr || rotations == nullptr || scales == nullptr ||
        !chunk.Has(8)) {
        return Fail(error, "a motion stream is missing or of another size");
    }
    if (times->count == 0 || times->count > UINT16_MAX) return Fail(error, "key count out of range");
    const uint16_t keys = static_cast<uint16_t>(times->count);
    // Looked up only now because its element size depends on the key count: one element per track
    // with 6 bytes per key, so 10 keys make 60 bytes.
    const dxMrbStream* table = chunk.Stream(8, uint32_t{keys} * 6);
    std::vector<std::string> tracks;
    // The order matters: the names must be read before the table's count is compared with them,
    // and Allocate runs once both agree.
    if (!ReadNameList(chunk.streams[0].data, &tracks) || table == nullptr || table->count != tracks.size() ||
        !Allocate(tracks, keys)) {
        return Fail(error, "the key table does not match the tracks");
    }
    name = chunk.name;
    for (uint32_t k = 0; k < keys; ++k) keyTimes_[k] = static_cast<float>(le::U32(times->data, size_t{k} * 4));
    for (uint32_t i = 0; i < positions->count; ++i) positions_.push_back(KeyVec3At(positions->data, size_t{i} * 12));
    for (uint32_t i = 0; i < scales->count; ++i) scales_.push_back(KeyVec3At(scales->data, size_t{i} * 12));
    for (uint32_t i = 0; i < rotations->count; ++i) {
        const size_t at = size_t{i} * 16;
        rotations_.push_back({le::F32(rotations->data, at), le::F32(rotations->data, at + 4),
                              le::F32(rotations->data, at + 8), le::F32(rotations->data, at + 12)});
    }
    // The table has the same track-after-track order as indices_, so one flat loop fits: with 10
    // keys, track 2 at key 3 is entry 23, read from byte 138.
    for (size_t i = 0; i < indices_.size(); ++i) {
        indices_[i] = {le::U16(table->data, i * 6), le::U16(table->data, i * 6 + 2), le::U16(table->data, i * 6 + 4)};
    }
    // Events are optional, as is the transition time below. An event is 4 bytes of time and a
    // 64-byte text field; strnlen stops at the field's end, so a text that fills it needs no
    // terminator.
    if (const dxMrbStream* events = chunk.Stream(3, kEventSize)) {
        for (uint32_t i = 0; i < events->count; ++i) {
            const size_t at = size_t{i} * kEventSize;
            const char* text = reinterpret_cast<const char*>(events->data.data() + at + 4);
            events_.push_back({static_cast<float>(le::U32(events->data, at)), std::string(text, strnlen(text, 64))});
        }
    }
    if (const dxMrbStream* transition = chunk.Stream(4, 4); transition != nullptr && transition->count != 0) {
        transitionTime = static_cast<float>(le::U32(transition->data, 0));
    }
    // Runs last because it needs both the indices and the values they name. A refused clip is
    // cleared, so no half-read motion is left behind.
    if (!Validate()) {
        Clear();
        return Fail(error, "a key names a value the motion lacks, or key times fall");
    }
    return true;
}
