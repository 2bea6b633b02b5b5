#pragma once
// The bone hierarchy of a model: bone names and records (byte 1 the parent,
// 255 for none), inverse bind matrices, up to four bound motion channels,
// attachment points, and the per-frame world and skin matrices. Bones are
// evaluated only while used: a use raises the count of the bone and of every
// ancestor.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/vector_types.h"

inline constexpr uint32_t kSkeletonChannels = 4;
inline constexpr uint32_t kMaxBones = 255;
inline constexpr uint32_t kMaxAttachPoints = 255;
inline constexpr uint8_t kNoParent = 255;

// One track of a bound motion: the bone it drives and its current pose
// (null when the motion has no keys). The pose lives in the motion.
struct dxMotionTrackBinding {
    std::string_view boneName;
    const BoneTransform* pose = nullptr;
};

struct dxAttachPoint {
    std::string name;
    std::string boneName;
    int32_t bone = -1;
    Matrix4 local;
    Matrix4 world;
    BoneTransform transform;
    bool stale = true;
};

class dxSkeleton {
public:
    void Clear();
    // 1 to 255 names; false (skeleton cleared) otherwise.
    bool InitFromNames(std::span<const std::string> names);
    uint32_t BoneCount() const { return static_cast<uint32_t>(names_.size()); }

    // False (record unchanged) for an index out of range or a parent that
    // does not come before the bone: evaluation needs parents first, and the
    // rule keeps the hierarchy free of cycles.
    bool SetBoneRecord(uint32_t index, const std::array<uint8_t, 4>& record);
    void SetInverseBind(uint32_t index, const Matrix4& m);
    const char* BoneName(uint32_t index) const;
    int32_t FindBone(std::string_view name) const;
    int32_t ParentOf(uint32_t index) const;

    bool AddAttachPoint(std::string_view name, std::string_view boneName, const Matrix4& local);
    const dxAttachPoint* FindAttachPoint(std::string_view name) const;
    bool GetAttachPointMatrix(std::string_view name, Matrix4* out);
    bool GetAttachPointTransform(std::string_view name, BoneTransform* out);
    bool GetBoneTransform(uint32_t index, BoneTransform* out);

    bool BindChannel(uint32_t channel, std::span<const dxMotionTrackBinding> tracks);
    void UnbindChannel(uint32_t channel);
    void AddBoneUse(uint32_t bone);
    void RemoveBoneUse(uint32_t bone);
    uint32_t UseCount(uint32_t bone) const { return bone < BoneCount() ? bones_[bone].useCount : 0; }

    void Evaluate(const Matrix4& world);
    void CopyFrom(const dxSkeleton& other);

    const Matrix4& WorldMatrix(uint32_t bone) const { return bones_[bone].world; }
    const Matrix4& SkinMatrix(uint32_t bone) const { return bones_[bone].skin; }
    const Matrix4& RootMatrix() const { return rootMatrix_; }
    const BoneTransform& RootTransform() const { return rootTransform_; }
    BoneTransform rootOffset;

private:
    struct Bone {
        std::array<uint8_t, 4> record{255, 255, 255, 255};
        Matrix4 inverseBind;
        std::array<bool, kSkeletonChannels> driven{};
        std::array<const BoneTransform*, kSkeletonChannels> pose{};
        Matrix4 world;
        bool stale = true;
        uint32_t useCount = 0;
        BoneTransform transform;
        Matrix4 skin;
    };

    dxAttachPoint* FindPoint(std::string_view name);
    dxAttachPoint* FreshPoint(std::string_view name);

    Matrix4 rootMatrix_;
    BoneTransform rootTransform_;
    std::vector<std::string> names_;
    std::vector<Bone> bones_;
    std::array<bool, kSkeletonChannels> channels_{};
    std::vector<dxAttachPoint> points_;
};
