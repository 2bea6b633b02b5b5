/*
 * Looks up a bone's world pose and queues a model's part meshes by distance. The queries leave the
 * model unchanged; the one shared state is an atomic pointer to a visibility test, so it can be
 * swapped while other threads query.
 */
#include "engine3d/model_queries.h"

#include <atomic>

#include "engine3d/math3d.h"
#include "engine3d/model.h"
#include "engine3d/render_queue.h"

namespace {

std::atomic<ModelPartVisibilityTest> g_visibilityTest{nullptr};

bool IsPartVisible(const dxModelPart& part) {
    // One load into a local keeps the null check and the call on the same pointer, even if another
    // thread installs a new test in between.
    ModelPartVisibilityTest test = g_visibilityTest.load(std::memory_order_acquire);
    return test == nullptr || test(part);
}

}  // namespace

void SetModelPartVisibilityTest(ModelPartVisibilityTest test) {
    g_visibilityTest.store(test, std::memory_order_release);
}

void GetModelBoneTransform(BoneTransform& out, const dxModel& model, const char* boneName) {
    out = BoneTransform{};
    if (boneName == nullptr) return;
    const int32_t bone = model.skeleton.FindBone(boneName);
    if (bone < 0) return;
    // The skeleton's bone matrices already carry the model's world matrix.
    out = DecomposeMatrix(model.skeleton.WorldMatrix(static_cast<uint32_t>(bone)));
}

void AddLodPartsToDrawList(dxRenderQueue& queue, const Vector3& viewer, const dxModel& model, bool onlyVisible) {
    if ((model.flags & dxModel::kHidden) != 0) return;
    float distance = Length(model.decomposed.position - viewer);
    for (const auto& part : model.parts) {
        if (part == nullptr || (part->flags & dxModelPart::kHidden) != 0) continue;
        if (onlyVisible && !IsPartVisible(*part)) continue;
        int32_t index = part->SelectLod(distance);
        // An index outside 0 to 2 or a slot without a mesh queues nothing for this part.
        if (index >= 0 && index <= 2 && part->lod[index] != nullptr) queue.Add(part->lod[index].get());
    }
}
