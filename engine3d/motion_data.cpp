#include "engine3d/motion_data.h"

#include "engine3d/math3d.h"

namespace {

Vector3 Lerp(const Vector3& a, const Vector3& b, float f) { return a + (b - a) * f; }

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
        if (!(keyTimes_[k] >= keyTimes_[k - 1])) return false;
    }
    return true;
}

bool dxMotionData::FindKeys(float time, dxMotionKeys* keys) const {
    if (keyCount_ == 0) return false;
    for (uint32_t i = 0; i + 1 < keyCount_; ++i) {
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
    if (!within(a) || !within(b)) return false;
    out->position = Lerp(positions_[a.position], positions_[b.position], keys.fraction);
    out->scale = Lerp(scales_[a.scale], scales_[b.scale], keys.fraction);
    out->rotation = QuaternionSlerp(rotations_[a.rotation], rotations_[b.rotation], keys.fraction);
    return true;
}

bool dxMotionData::CollectEvents(float t0, float t1, std::vector<const dxMotionEvent*>* out) const {
    for (const dxMotionEvent& e : events_) {
        if (t0 <= e.time && e.time < t1) out->push_back(&e);
    }
    return !out->empty();
}

void dxMotionData::CopyFrom(const dxMotionData& other) {
    if (&other == this) return;
    Clear();
    if (other.keyCount_ == 0) return;
    *this = other;
    poses_.assign(trackNames_.size(), BoneTransform{});  // playback slots belong to each copy
}

bool dxMotionData::BuildTransition(const dxMotionData& from, float time, const dxMotionData& to, float duration) {
    if (!(duration > 0.0f)) return false;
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
        const auto first = static_cast<uint16_t>(2 * i);
        const auto second = static_cast<uint16_t>(2 * i + 1);
        Index(i, 0) = {first, first, first};
        Index(i, 1) = {second, second, second};
    }
    keyTimes_ = {0.0f, duration};
    return true;
}
