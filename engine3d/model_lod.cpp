/*
 * Manages the tree of parts, levels and batches and turns it into indexed draws. SelectLod picks a
 * level, the level draws its batches, and each batch sends bone matrices or a world transform,
 * then its buffers, then the draw call. A batch finds the skeleton by going up through level, part
 * and model, so these must still be alive when it is destroyed and gives its bone uses back.
 * CopyLod serves two kinds of copy: one adopts the source's bone-use flag, the other remaps bones
 * by name and counts its uses anew.
 */
#include "engine3d/model_lod.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine3d/device_wrapper.h"
#include "engine3d/math3d.h"
#include "engine3d/model.h"
#include "engine3d/skeleton.h"

using platform::gfx::Matrix;
using platform::gfx::D3DTS_WORLD;
using platform::gfx::D3DPT_TRIANGLELIST;
using platform::gfx::D3DRS_NORMALIZENORMALS;

namespace {

bool ScaleCountsAsScaled(const Vector3& scale) {
    const auto off = [](float s) { return s < 0.999f || s > 1.001f; };
    return off(scale.x) || off(scale.y) || off(scale.z);
}

// Takes the upper 3x3 only; the translation in row 3 plays no part in scale.
Vector3 RowLengths(const Matrix4& m) {
    const auto row = [&](int r) { return Length(Vector3{m.m[r][0], m.m[r][1], m.m[r][2]}); };
    return {row(0), row(1), row(2)};
}

Matrix ToDevice(const Matrix4& m) {
    Matrix out;
    std::memcpy(out.m, m.m, sizeof out.m);
    return out;
}

}  // namespace

bool MatrixCountsAsScaled(const Matrix4& m) { return ScaleCountsAsScaled(RowLengths(m)); }

bool UploadBoneMatrix(uint32_t slot, const Matrix4& m, bool scaled) {
    // Slot 2 fills registers 54-56 and 78-80; slot 7, the last, fills 69-71 and 93-95. One slot
    // more would write bone matrices over the first normal matrix.
    if (slot >= kMaxPaletteBones || GetEngineDevice() == nullptr) return false;
    const Matrix source = ToDevice(m);
    Matrix transposed;
    Routines().matrixTranspose(&transposed, &source);
    SetVertexShaderConstantCached(kBoneMatrixRegister + 3 * slot, &transposed.m[0][0], 3);
    Matrix4 inverse;
    // Normals need the inverse transpose, and registers take matrices transposed, so the two
    // transposes cancel and the inverse goes up as it is. For a plain rotation the inverse equals
    // the transpose, which is why the unscaled case can send the same rows twice.
    if (scaled && AffineInverse(&inverse, m)) {
        SetVertexShaderConstantCached(kBoneNormalRegister + 3 * slot, &inverse.m[0][0], 3);
    } else {
        SetVertexShaderConstantCached(kBoneNormalRegister + 3 * slot, &transposed.m[0][0], 3);
    }
    return true;
}

// ---- batches ----

dxModelBatch::~dxModelBatch() { SetBoneUse(false); }

void dxModelBatch::SetVertexBuffer(const dxMHVBCache& handle) { vertices_ = handle; }
void dxModelBatch::SetIndexBuffer(const dxMHIBCache& handle) { indices_ = handle; }

// Releasing walks the palette as it is now, so it must match the one that was counted. A bone
// listed twice is counted twice and released twice. The flag changes even when there is no
// skeleton to count in.
void dxModelBatch::SetBoneUse(bool on) {
    if (bonesEnabled_ == on) return;
    if (dxSkeleton* skeleton = lod_ ? lod_->Skeleton() : nullptr) {
        for (uint8_t bone : palette) {
            if (bone == kNoPaletteBone || bone >= skeleton->BoneCount()) continue;
            if (on) {
                skeleton->AddBoneUse(bone);
            } else {
                skeleton->RemoveBoneUse(bone);
            }
        }
    }
    bonesEnabled_ = on;
}

bool dxModelBatch::Draw(bool skinned) const {
    const dxVBCacheObj* vb = vertices_.Get();
    const dxIBCacheObj* ib = indices_.Get();
    if (vb == nullptr || ib == nullptr || lod_ == nullptr || GetEngineDevice() == nullptr) return false;
    const std::vector<uint8_t>* bones = &palette;
    // A level that shares another level's vertices must use that level's palette, because the
    // palette bytes in the vertices index it. The match is by batch index, so both levels need
    // their batches in the same order.
    if (lod_->sharedVertexSource != kOwnVertexSource) {
        const dxModelPart* part = lod_->Part();
        const dxModelLod* source = part ? part->Lod(static_cast<uint32_t>(lod_->sharedVertexSource)) : nullptr;
        const dxModelBatch* twin = source ? source->Batch(index_) : nullptr;
        if (twin == nullptr) return false;
        bones = &twin->palette;
    }
    // Refused before anything is sent, since a ninth bone would have no registers.
    if (bones->size() > kMaxPaletteBones) return false;
    const dxModel* model = lod_->Part() ? lod_->Part()->model : nullptr;
    const Matrix4 world = model ? model->world : Matrix4{};
    if (skinned) {
        const dxSkeleton* skeleton = model ? &model->skeleton : nullptr;
        // Without bones the whole batch follows slot 0, which then carries the model's world
        // matrix.
        if (bones->empty() || skeleton == nullptr) {
            UploadBoneMatrix(0, world, MatrixCountsAsScaled(world));
        } else {
            for (uint32_t i = 0; i < bones->size(); ++i) {
                const uint8_t b = (*bones)[i];
                // Skipping a byte that names no bone doesn't shift the others: slot i always
                // belongs to palette entry i, which is how the vertices address it.
                if (b >= skeleton->BoneCount()) continue;
                UploadBoneMatrix(i, skeleton->SkinMatrix(b), MatrixCountsAsScaled(skeleton->WorldMatrix(b)));
            }
        }
    } else {
        GetEngineDevice()->SetTransform(D3DTS_WORLD, ToDevice(world));
        // A scaled world matrix changes the length of normals, and with it the fixed-function
        // lighting, unless the device normalises them again.
        SetRenderStateCached(D3DRS_NORMALIZENORMALS, MatrixCountsAsScaled(world) ? 1 : 0);
    }
    SetStreamSourceCached(0, vb->main.buffer, vb->main.stride);
    SetIndicesCached(ib->main.buffer);
    // A triangle list takes three indices per triangle, so 36 indices draw 12.
    GetEngineDevice()->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, vb->main.vertexCount, 0,
                                            ib->main.indexCount / 3);
    return true;
}

// ---- levels of detail ----

dxSkeleton* dxModelLod::Skeleton() const { return part_ ? part_->Skeleton() : nullptr; }

dxModelBatch* dxModelLod::AddBatch() {
    // The index has to fit in a uint8_t: the batch added at size 255 gets index 255, and the next
    // is refused.
    if (batches_.size() > UINT8_MAX) return nullptr;
    batches_.push_back(std::make_unique<dxModelBatch>(this, static_cast<uint8_t>(batches_.size())));
    return batches_.back().get();
}

// A pointer that isn't in this level does nothing. Later batches keep the index they were made
// with, so positions and indexes stay in step only when the last batch is removed, as
// AddBatchRemapped does.
void dxModelLod::RemoveBatch(dxModelBatch* batch) {
    auto it = std::find_if(batches_.begin(), batches_.end(), [&](const auto& b) { return b.get() == batch; });
    if (it != batches_.end()) batches_.erase(it);
}

void dxModelLod::ClearBatches() {
    material.Reset();
    while (!batches_.empty()) batches_.pop_back();
    switchDistance = 0.0f;
    sharedVertexSource = kOwnVertexSource;
}

// Use this only when the skeleton is copied too: destroying the copy takes back uses that were
// never added here.
dxModelBatch* dxModelLod::AddBatchCopy(const dxModelBatch& source) {
    dxModelBatch* batch = AddBatch();
    if (batch == nullptr) return nullptr;
    batch->SetVertexBuffer(source.VertexBuffer());
    batch->SetIndexBuffer(source.IndexBuffer());
    batch->bonesPerVertex = source.bonesPerVertex;
    batch->palette = source.palette;
    // The flag comes along uncounted: a model copy takes the skeleton's use
    // counts along with it.
    batch->AdoptBoneUse(source.BoneUse());
    return batch;
}

bool dxModelLod::AddBatchRemapped(const dxModelBatch& source) {
    const dxSkeleton* from = source.Lod() ? source.Lod()->Skeleton() : nullptr;
    const dxSkeleton* to = Skeleton();
    dxModelBatch* batch = AddBatch();
    if (batch == nullptr) return false;
    batch->SetVertexBuffer(source.VertexBuffer());
    batch->SetIndexBuffer(source.IndexBuffer());
    batch->bonesPerVertex = source.bonesPerVertex;
    // Only the palette changes; the shared vertices hold palette positions, so order and length
    // must be kept. If the names behind {4, 7} are bones 2 and 9 in the target, the new palette is
    // {2, 9}.
    for (uint8_t bone : source.palette) {
        const char* name = from ? from->BoneName(bone) : nullptr;
        const int32_t mapped = name && to ? to->FindBone(name) : -1;
        if (mapped < 0) {
            // Bone use is still off here, so removing the batch leaves the skeleton's counts
            // untouched.
            RemoveBatch(batch);
            return false;
        }
        batch->palette.push_back(static_cast<uint8_t>(mapped));
    }
    // Switched on last, once the palette is complete, so that every mapped bone is counted.
    batch->SetBoneUse(true);
    return true;
}

void dxModelLod::SetBoneUse(bool on) {
    for (const auto& batch : batches_) batch->SetBoneUse(on);
}

// True means the level has batches, not that each of them drew; their results are ignored.
bool dxModelLod::Draw(bool skinned) const {
    if (batches_.empty()) return false;
    for (const auto& batch : batches_) batch->Draw(skinned);
    return true;
}

bool dxModelLod::RefreshContext() {
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    if (wrapper == nullptr) return true;
    if (!material.contextName.empty()) {
        const dxHContextCache found = wrapper->contextCache.Find(material.contextName);
        // Compares the objects behind the handles and assigns only on a change.
        if (found.Get() != material.context.Get()) material.context = found;
    } else {
        if (wrapper->defaultContext.Get() != material.context.Get()) material.context = wrapper->defaultContext;
        if (material.context.Get() != nullptr) material.contextName.clear();
    }
    return true;
}

// ---- parts ----

dxSkeleton* dxModelPart::Skeleton() const { return model ? &model->skeleton : nullptr; }

// Any level already in the slot is destroyed, so pointers to it or its batches go stale.
dxModelLod* dxModelPart::CreateLod(uint32_t index) {
    if (index >= kModelLodSlots) return nullptr;
    lod[index] = std::make_unique<dxModelLod>(this);
    return lod[index].get();
}

void dxModelPart::FreeLod(uint32_t index) {
    if (index < kModelLodSlots) lod[index].reset();
}

// The name and the owning model stay; everything else returns to its defaults.
void dxModelPart::FreeAllLods() {
    for (uint32_t i = 0; i < kModelLodSlots; ++i) FreeLod(i);
    alpha = 1.0f;
    extra = 0;
    boxMin = boxMax = Vector3{};
    flags = 0;
}

// Switch distances should rise with the slot. With 0, 20 and 50, distance 30 gives slot 1 and 60
// gives slot 2. If the lowest is 5, distance 3 gives -1 and the part isn't drawn. Empty slots are
// passed over.
int32_t dxModelPart::SelectLod(float distance) const {
    for (int32_t i = kModelLodSlots - 1; i >= 0; --i)
        if (lod[i] != nullptr && lod[i]->switchDistance <= distance) return i;
    return -1;
}

void dxModelPart::SetBoneUse(bool on) {
    for (const auto& level : lod)
        if (level != nullptr) level->SetBoneUse(on);
}

// The source must not be the level in this slot, because CreateLod destroys that one before
// anything is copied. When add fails, the half-built level is freed and the slot ends up empty
// rather than getting its old level back.
template <typename AddBatches>
bool dxModelPart::CopyLod(uint32_t index, const dxModelLod& source, AddBatches&& add) {
    dxModelLod* target = CreateLod(index);
    if (target == nullptr) return false;
    target->material.CopyFrom(source.material);
    for (uint32_t b = 0; b < source.BatchCount(); ++b) {
        if (!add(*target, *source.Batch(b))) {
            FreeLod(index);
            return false;
        }
    }
    target->switchDistance = source.switchDistance;
    target->sharedVertexSource = source.sharedVertexSource;
    return true;
}

bool dxModelPart::CopyLodFrom(uint32_t index, const dxModelLod& source) {
    return CopyLod(index, source,
                   [](dxModelLod& target, const dxModelBatch& b) { return target.AddBatchCopy(b) != nullptr; });
}

// Each remapped batch counts its own bone uses in this part's skeleton, so no counts need to be
// copied along.
bool dxModelPart::CopyLodRemapped(uint32_t index, const dxModelLod& source) {
    return CopyLod(index, source, [](dxModelLod& target, const dxModelBatch& b) { return target.AddBatchRemapped(b); });
}
