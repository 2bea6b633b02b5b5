#include "engine3d/model.h"

int32_t dxModelPart::GetLodIndex(float distance) const {
    for (int32_t i = 2; i >= 0; --i)
        if (lod[i] != nullptr && lod[i]->switchDistance <= distance) return i;
    return -1;
}

const dxModelBone* FindModelBone(const std::vector<dxModelBone>& bones, const char* name) {
    if (name == nullptr) return nullptr;
    for (const dxModelBone& bone : bones)
        if (bone.name == name) return &bone;
    return nullptr;
}

bool dxRenderQueue::Add(const dxMesh* mesh) {
    if (mesh == nullptr || mesh->primitiveCount == 0) return false;
    entries_.push_back(mesh);
    return true;
}
