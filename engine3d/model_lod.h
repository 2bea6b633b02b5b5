#pragma once
// The parts of a model, their levels of detail and the batches each level is
// drawn with. A batch is one indexed draw of a shared vertex and index buffer;
// skinned batches carry a bone palette that maps the palette bytes of their
// vertices to skeleton bones. Parts own their levels, levels own their
// batches, and a batch keeps its palette bones counted in the skeleton's use
// counts while its bone use is on.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/vector_types.h"
#include "engine3d/lod_material.h"
#include "engine3d/vertex_cache.h"

struct dxModel;
class dxSkeleton;
class dxModelLod;
struct dxModelPart;

inline constexpr uint32_t kModelLodSlots = 3;
inline constexpr int32_t kOwnVertexSource = -1;
// Bone matrices go to constants 48 + 3 i and their normal matrices to
// 72 + 3 i: eight bones fill the 96 constant registers exactly.
inline constexpr uint32_t kMaxPaletteBones = 8;
inline constexpr uint32_t kBoneMatrixRegister = 48;
inline constexpr uint32_t kBoneNormalRegister = 72;
inline constexpr uint8_t kNoPaletteBone = 255;

class dxModelBatch {
public:
    dxModelBatch(dxModelLod* owner, uint8_t index) : lod_(owner), index_(index) {}
    ~dxModelBatch();
    dxModelBatch(const dxModelBatch&) = delete;
    dxModelBatch& operator=(const dxModelBatch&) = delete;

    dxModelLod* Lod() const { return lod_; }
    uint8_t Index() const { return index_; }

    void SetVertexBuffer(const dxMHVBCache& handle);
    void SetIndexBuffer(const dxMHIBCache& handle);
    const dxMHVBCache& VertexBuffer() const { return vertices_; }
    const dxMHIBCache& IndexBuffer() const { return indices_; }

    // Switching on counts each palette bone (and its ancestors) once in the
    // skeleton; switching off takes the counts back. Nothing when the flag
    // already has that value.
    void SetBoneUse(bool on);
    bool BoneUse() const { return bonesEnabled_; }
    // Takes the flag without touching the use counts (for copies whose
    // skeleton comes with its counts).
    void AdoptBoneUse(bool on) { bonesEnabled_ = on; }

    // The palette. Change it only while bone use is off.
    std::vector<uint8_t> palette;
    uint32_t bonesPerVertex = 0;

    // One indexed draw of the batch. Skinned: the palette's skin matrices (or
    // the model's world matrix for an empty palette) go to the bone
    // constants. Otherwise the world transform is set. False for a missing
    // vertex buffer, a broken shared vertex source or a palette over the
    // constant registers.
    bool Draw(bool skinned) const;

private:
    dxModelLod* lod_;
    uint8_t index_;
    dxMHVBCache vertices_;
    dxMHIBCache indices_;
    bool bonesEnabled_ = false;
};

class dxModelLod {
public:
    explicit dxModelLod(dxModelPart* owner) : part_(owner) {}
    ~dxModelLod() { ClearBatches(); }
    dxModelLod(const dxModelLod&) = delete;
    dxModelLod& operator=(const dxModelLod&) = delete;

    dxModelPart* Part() const { return part_; }
    dxSkeleton* Skeleton() const;

    dxModelBatch* AddBatch();
    void RemoveBatch(dxModelBatch* batch);
    // Resets the material, destroys the batches last first, switch distance
    // 0, own vertices.
    void ClearBatches();
    uint32_t BatchCount() const { return static_cast<uint32_t>(batches_.size()); }
    dxModelBatch* Batch(uint32_t index) const { return index < batches_.size() ? batches_[index].get() : nullptr; }
    // Batch index, or a new batch at the end when there is none (loaders
    // fill batches in order).
    dxModelBatch* BatchOrAdd(uint32_t index) { return index < batches_.size() ? Batch(index) : AddBatch(); }

    // Shares the source's buffers, copies its palette and flag as they are.
    dxModelBatch* AddBatchCopy(const dxModelBatch& source);
    // Shares the source's buffers and maps its palette by bone name from the
    // source's skeleton to this one; false (nothing added) when a bone is
    // missing on either side.
    bool AddBatchRemapped(const dxModelBatch& source);
    void SetBoneUse(bool on);
    bool Draw(bool skinned) const;
    // Takes the context named by the material again (the default context for
    // no name); always true.
    bool RefreshContext();

    dxLodMaterial material;
    float switchDistance = 0.0f;
    int32_t sharedVertexSource = kOwnVertexSource;

private:
    dxModelPart* part_;
    std::vector<std::unique_ptr<dxModelBatch>> batches_;
};

struct dxModelPart {
    static constexpr uint32_t kHidden = 0x1;
    static constexpr size_t kNameMax = 31;

    explicit dxModelPart(dxModel* owner = nullptr) : model(owner) {}
    ~dxModelPart() { FreeAllLods(); }
    dxModelPart(const dxModelPart&) = delete;
    dxModelPart& operator=(const dxModelPart&) = delete;

    // A fresh level in slot index (0-2), replacing what was there; null for
    // another index.
    dxModelLod* CreateLod(uint32_t index);
    void FreeLod(uint32_t index);
    void FreeAllLods();
    // From slot 2 down, the first level whose switch distance is at most the
    // distance; -1 when there is none.
    int32_t SelectLod(float distance) const;
    void SetBoneUse(bool on);
    bool CopyLodFrom(uint32_t index, const dxModelLod& source);
    // For a source from a model with another skeleton: palettes by bone name.
    bool CopyLodRemapped(uint32_t index, const dxModelLod& source);
    dxModelLod* Lod(uint32_t index) const { return index < kModelLodSlots ? lod[index].get() : nullptr; }
    dxSkeleton* Skeleton() const;
    // Stores at most kNameMax bytes.
    void SetName(const std::string& text) { name = PartName(text); }
    // The name a part of that name keeps.
    static std::string PartName(const std::string& text) { return text.substr(0, kNameMax); }

    dxModel* model;
    std::string name;
    std::array<std::unique_ptr<dxModelLod>, kModelLodSlots> lod;
    float alpha = 1.0f;
    uint32_t flags = 0;
    uint32_t extra = 0;
    Vector3 boxMin;  // bounding box
    Vector3 boxMax;

private:
    template <typename AddBatches>
    bool CopyLod(uint32_t index, const dxModelLod& source, AddBatches&& add);
};

// Whether a matrix scales: any of its three row lengths outside 0.999-1.001.
bool MatrixCountsAsScaled(const Matrix4& m);
// Bone slot i of the vertex shader: the transposed matrix's first three rows
// at 48 + 3 i, and at 72 + 3 i the rows of the affine inverse when scaled
// (and invertible), else the same rows again. False (nothing sent) for a
// slot past the palette limit.
bool UploadBoneMatrix(uint32_t slot, const Matrix4& m, bool scaled);
