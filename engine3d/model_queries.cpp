#include "engine3d/model_queries.h"

#include <atomic>

#include "core/math/quaternion.h"
#include "engine3d/model.h"

namespace {

std::atomic<ModelPartVisibilityTest> g_visibilityTest{nullptr};

bool IsPartVisible(const dxModelPart& part) {
    ModelPartVisibilityTest test = g_visibilityTest.load(std::memory_order_acquire);
    return test == nullptr || test(part);
}

}  // namespace

void SetModelPartVisibilityTest(ModelPartVisibilityTest test) {
    g_visibilityTest.store(test, std::memory_order_release);
}

void GetModelBoneTransform(BoneTransform& out, const dxModel& model, const char* boneName) {
    out = BoneTransform{};
    const dxModelBone* bone = FindModelBone(model.bones, boneName);
    if (bone == nullptr) return;
    Matrix4 world = Multiply(bone->matrix, model.world);
    out.position = {world.m[3][0], world.m[3][1], world.m[3][2]};
    out.rotation = QuaternionFromMatrix(world);
    // The rotation is orthonormal, so its inverse is its transpose: the
    // diagonal of world x inverse(rotation) is row i of world dotted with row
    // i of the rotation.
    Matrix4 rotation = MatrixFromQuaternion(out.rotation);
    for (int i = 0; i < 3; ++i) {
        float sum = 0.0f;
        for (int k = 0; k < 3; ++k) sum += world.m[i][k] * rotation.m[i][k];
        out.scale[i] = sum;
    }
}

void AddLodPartsToDrawList(dxRenderQueue& queue, const Vector3& viewer, const dxModel& model, bool onlyVisible) {
    if ((model.flags & dxModel::kHidden) != 0) return;
    float distance = Length(model.position - viewer);
    for (const auto& part : model.parts) {
        if (part == nullptr || (part->flags & dxModelPart::kHidden) != 0) continue;
        if (onlyVisible && !IsPartVisible(*part)) continue;
        int32_t index = part->SelectLod(distance);
        if (index >= 0 && index <= 2 && part->lod[index] != nullptr) queue.Add(part->lod[index].get());
    }
}
