#include "engine3d/model.h"

#include <algorithm>

dxModelPart* dxModel::FindPart(std::string_view name) const {
    for (const auto& part : parts)
        if (part != nullptr && part->name == name) return part.get();
    return nullptr;
}

dxModelPart* dxModel::AddPart(const std::string& name) {
    auto part = std::make_unique<dxModelPart>(this);
    part->SetName(name);
    parts.push_back(std::move(part));
    return parts.back().get();
}

void dxModel::RemovePart(const dxModelPart* part) {
    auto it = std::find_if(parts.begin(), parts.end(), [&](const auto& p) { return p.get() == part; });
    if (it != parts.end()) parts.erase(it);
}

void dxModel::AddCollisionBox(const dxOrientedBox& box, int32_t tag) {
    dxCollisionBox entry;
    entry.box = box;
    entry.tag = tag;
    Matrix4 local;
    for (int r = 0; r < 3; ++r) {
        local.m[r][0] = box.axis[r].x;
        local.m[r][1] = box.axis[r].y;
        local.m[r][2] = box.axis[r].z;
        local.m[r][3] = 0.0f;
    }
    local.m[3][0] = box.centre.x;
    local.m[3][1] = box.centre.y;
    local.m[3][2] = box.centre.z;
    local.m[3][3] = 1.0f;
    if (!AffineInverse(&entry.fromModel, local)) entry.fromModel = Matrix4{};  // a flat box has no inside
    collisionBoxes.push_back(entry);
}

void dxModel::SetVertexShaderConstants(uint32_t, const dxModelLod&, const dxLodMaterial&) {}

const dxModelBone* FindModelBone(const std::vector<dxModelBone>& bones, const char* name) {
    if (name == nullptr) return nullptr;
    for (const dxModelBone& bone : bones)
        if (bone.name == name) return &bone;
    return nullptr;
}

bool dxRenderQueue::Add(const dxModelLod* lod) {
    if (lod == nullptr || lod->BatchCount() == 0) return false;
    entries_.push_back(lod);
    return true;
}
