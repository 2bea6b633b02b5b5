/*
 * Holds a bone hierarchy and computes its matrices for each frame. InitFromNames creates the
 * bones, then records, channels and attachment points refer to them by index. Evaluate walks the
 * used bones in index order, parents first, and marks derived data stale; the getters recompute
 * transforms and attachment matrices on first request. Use counts decide which bones are
 * evaluated, so a bone needs AddBoneUse or an attachment point before its matrices follow the
 * motion.
 */
#include "engine3d/skeleton.h"

#include "engine3d/math3d.h"

void dxSkeleton::Clear() {
    rootMatrix_ = Matrix4{};
    rootTransform_ = BoneTransform{};
    rootOffset = BoneTransform{};
    names_.clear();
    bones_.clear();
    channels_.fill(false);
    points_.clear();
}

bool dxSkeleton::InitFromNames(std::span<const std::string> names) {
    Clear();
    // At most 255 bones keeps indices within 0 to 254, so 255 stays free in the parent byte to
    // mean none.
    if (names.empty() || names.size() > kMaxBones) return false;
    names_.assign(names.begin(), names.end());
    bones_.assign(names.size(), Bone{});
    return true;
}

bool dxSkeleton::SetBoneRecord(uint32_t index, const std::array<uint8_t, 4>& record) {
    if (index >= BoneCount()) return false;
    // Bone 0 can therefore only be a root. Set parents before counting uses: the counts follow the
    // parent chain of the moment, and a later change would make RemoveBoneUse walk another one.
    if (record[1] != kNoParent && record[1] >= index) return false;
    bones_[index].record = record;
    return true;
}

void dxSkeleton::SetInverseBind(uint32_t index, const Matrix4& m) {
    if (index < BoneCount()) bones_[index].inverseBind = m;
}

const char* dxSkeleton::BoneName(uint32_t index) const { return index < BoneCount() ? names_[index].c_str() : nullptr; }

int32_t dxSkeleton::FindBone(std::string_view name) const {
    // With duplicate names the lowest index wins.
    for (uint32_t i = 0; i < BoneCount(); ++i) {
        if (names_[i] == name) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t dxSkeleton::ParentOf(uint32_t index) const {
    if (index >= BoneCount() || bones_[index].record[1] == kNoParent) return -1;
    return bones_[index].record[1];
}

bool dxSkeleton::AddAttachPoint(std::string_view name, std::string_view boneName, const Matrix4& local) {
    const int32_t bone = FindBone(boneName);
    if (points_.size() >= kMaxAttachPoints || bone < 0) return false;
    dxAttachPoint point;
    point.name = name;
    point.boneName = boneName;
    point.bone = bone;
    point.local = local;
    // Growing the vector can move the points, so pointers from FindAttachPoint do not outlive this
    // call.
    points_.push_back(std::move(point));
    // The use keeps the bone and its ancestors evaluated; without it the point would follow a
    // matrix that is not updated.
    AddBoneUse(static_cast<uint32_t>(bone));
    return true;
}

dxAttachPoint* dxSkeleton::FindPoint(std::string_view name) {
    for (dxAttachPoint& p : points_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

const dxAttachPoint* dxSkeleton::FindAttachPoint(std::string_view name) const {
    // Does not refresh the point: its world and transform may date from an earlier request. The
    // two getters below bring them up to date.
    return const_cast<dxSkeleton*>(this)->FindPoint(name);
}

dxAttachPoint* dxSkeleton::FreshPoint(std::string_view name) {
    dxAttachPoint* p = FindPoint(name);
    if (p && p->stale) {
        // The point's local matrix is applied first, then the bone's. This runs at most once per
        // Evaluate, however often the point is asked for.
        p->world = Multiply(p->local, bones_[static_cast<uint32_t>(p->bone)].world);
        p->transform = DecomposeMatrix(p->world);
        p->stale = false;
    }
    return p;
}

bool dxSkeleton::GetAttachPointMatrix(std::string_view name, Matrix4* out) {
    const dxAttachPoint* p = FreshPoint(name);
    if (p) *out = p->world;
    return p != nullptr;
}

bool dxSkeleton::GetAttachPointTransform(std::string_view name, BoneTransform* out) {
    const dxAttachPoint* p = FreshPoint(name);
    if (p) *out = p->transform;
    return p != nullptr;
}

bool dxSkeleton::GetBoneTransform(uint32_t index, BoneTransform* out) {
    if (index >= BoneCount()) return false;
    Bone& b = bones_[index];
    // Decomposing waits until someone asks, so bones used just for skinning skip the cost.
    if (b.stale) {
        b.transform = DecomposeMatrix(b.world);
        b.stale = false;
    }
    *out = b.transform;
    return true;
}

bool dxSkeleton::BindChannel(uint32_t channel, std::span<const dxMotionTrackBinding> tracks) {
    if (bones_.empty() || channel >= kSkeletonChannels) return false;
    // Clears the old binding first, or bones that the new motion lacks would keep following the
    // old poses.
    UnbindChannel(channel);
    for (const dxMotionTrackBinding& track : tracks) {
        const int32_t bone = FindBone(track.boneName);
        // Tracks for bones this skeleton lacks are skipped, and the channel counts as bound even
        // when none match.
        if (bone < 0) continue;
        bones_[static_cast<uint32_t>(bone)].driven[channel] = true;
        // Just the pointer is kept, so the motion can update the pose in place; it must stay alive
        // until the channel is unbound.
        bones_[static_cast<uint32_t>(bone)].pose[channel] = track.pose;
    }
    channels_[channel] = true;
    return true;
}

void dxSkeleton::UnbindChannel(uint32_t channel) {
    if (channel >= kSkeletonChannels) return;
    for (Bone& b : bones_) {
        b.driven[channel] = false;
        b.pose[channel] = nullptr;
    }
    channels_[channel] = false;
}

// Parents come before their bones, so each walk ends within the bone count.
void dxSkeleton::AddBoneUse(uint32_t bone) {
    for (int32_t i = bone < BoneCount() ? static_cast<int32_t>(bone) : -1; i >= 0; i = ParentOf(static_cast<uint32_t>(i))) {
        // In a chain 0, 1, 2, a use of bone 2 raises all three counts, so a used bone's parent is
        // used as well.
        ++bones_[static_cast<uint32_t>(i)].useCount;
    }
}

void dxSkeleton::RemoveBoneUse(uint32_t bone) {
    for (int32_t i = bone < BoneCount() ? static_cast<int32_t>(bone) : -1; i >= 0; i = ParentOf(static_cast<uint32_t>(i))) {
        uint32_t& count = bones_[static_cast<uint32_t>(i)].useCount;
        // Stops at 0, since wrapping round would leave the bone in use for good.
        if (count > 0) --count;
    }
}

void dxSkeleton::Evaluate(const Matrix4& world) {
    if (bones_.empty()) return;
    rootMatrix_ = world;
    rootTransform_ = DecomposeMatrix(world);
    // rootOffset is applied before the world matrix, so it moves the model within its own space.
    const Matrix4 frame = Multiply(ComposeTransform(rootOffset), rootMatrix_);
    bool anyChannel = false;
    for (bool c : channels_) anyChannel = anyChannel || c;
    for (uint32_t j = 0; j < BoneCount(); ++j) {
        Bone& b = bones_[j];
        // Unused bones keep the matrices of their last evaluation.
        if (b.useCount == 0) continue;
        b.stale = true;
        // With no motion bound, used bones all take the frame itself and the inverse bind is left
        // out, so the mesh shows in its bind pose.
        if (!anyChannel) {
            b.world = b.skin = frame;
            continue;
        }
        Matrix4 local;
        for (uint32_t c = 0; c < kSkeletonChannels; ++c) {
            // Channels are not blended: the lowest one with a pose for this bone wins, and a track
            // with a null pose lets the next channel through.
            if (b.driven[c] && b.pose[c]) {
                local = ComposeTransform(*b.pose[c]);
                break;
            }
        }
        const int32_t parent = ParentOf(j);
        // The parent has a lower index and is in use, so its world matrix is already this frame's.
        b.world = Multiply(local, parent >= 0 ? bones_[static_cast<uint32_t>(parent)].world : frame);
        b.skin = Multiply(b.inverseBind, b.world);
    }
    for (dxAttachPoint& p : points_) {
        if (bones_[static_cast<uint32_t>(p.bone)].useCount != 0) p.stale = true;
    }
}

void dxSkeleton::CopyFrom(const dxSkeleton& other) {
    // Copying onto itself would lose everything in the Clear below.
    if (&other == this) return;
    Clear();
    // An empty source leaves this skeleton cleared, without the source's root values.
    if (other.bones_.empty()) return;
    rootMatrix_ = other.rootMatrix_;
    rootTransform_ = other.rootTransform_;
    rootOffset = other.rootOffset;
    names_ = other.names_;
    // Use counts and pose pointers come along, so the copy follows the same motions and depends on
    // their lifetime too.
    bones_ = other.bones_;
    channels_ = other.channels_;
    points_ = other.points_;
}
