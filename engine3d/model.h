#pragma once
// The engine's 3D model: named parts with up to three levels of detail, a
// skeleton, four motion channels, a local transform with its world matrix,
// an optional attachment to a bone of a parent model, oriented collision
// boxes and the collision triangles of its geometry file. Models load from a
// geometry file image or a model description text, write descriptions back,
// and are cloned from cached prototypes.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/vector_types.h"
#include "engine3d/geometry_loader.h"
#include "engine3d/math3d.h"
#include "engine3d/model_lod.h"
#include "engine3d/motion_channel.h"
#include "engine3d/render_context.h"
#include "engine3d/skeleton.h"

// A collision box of the geometry file with its tag, the matrix from model
// into box space (the inverse of the box's local matrix), and the
// world-to-box matrix the model's update fills.
struct dxCollisionBox {
    dxOrientedBox box;
    int32_t tag = 0;
    Matrix4 fromModel;
    Matrix4 fromWorld;
};

// A collision triangle as stored (corners, two floats and a word carried
// along) with its plane.
struct dxCollisionTriangle {
    Vector3 a, b, c;
    float extra[2] = {0, 0};
    uint32_t tag = 0;
    dxPlane plane;
};

using dxContextPasses = std::array<dxContextPass, kContextPasses>;

struct dxModel : dxMotionEventSink {
    static constexpr uint32_t kHidden = 0x1;

    dxModel();
    virtual ~dxModel();
    dxModel(const dxModel&) = delete;
    dxModel& operator=(const dxModel&) = delete;

    // ---- virtual operations, in the order the game classes override them ----
    virtual void Clear();
    virtual bool LoadGeometry(const std::string& name, const uint8_t* data, size_t size);
    virtual bool LoadGeometryFile(const std::string& name);
    virtual void BeginPass(const dxModelLod& lod, dxLodMaterial& material, const dxContextPasses& passes,
                           uint32_t passIndex);
    virtual void EndPass(const dxModelLod& lod, dxLodMaterial& material, const dxContextPasses& passes,
                         uint32_t passIndex);
    // Draws the shown parts at the level of detail the distance picks, with
    // the given passes or else each level's own context. False when hidden.
    virtual bool Draw(float distance, const dxContextPasses* passes);
    virtual void UpdateWorldMatrix();
    virtual void UpdateCollisionBoxes();
    virtual void Animate(float seconds, bool updateBones, bool fireEvents);
    virtual void Update(float seconds, bool updateBones, bool fireEvents);
    virtual bool AttachChild(const std::string& boneName, dxModel* child);
    virtual void Detach();
    virtual bool SetTextureFromMemory(uint32_t part, uint32_t lod, uint32_t stage, const std::string& name,
                                      const uint8_t* data, uint32_t size);
    virtual bool SetTexture(uint32_t part, uint32_t lod, uint32_t stage, const std::string& name);
    virtual bool ReloadTexture(uint32_t part, uint32_t lod, uint32_t stage, const std::string& name);
    virtual bool SetMotionFromMemory(uint32_t channel, const std::string& name, const uint8_t* data, size_t size,
                                     bool blend);
    virtual bool SetMotionFromMemoryTimed(uint32_t channel, const std::string& name, const uint8_t* data,
                                          size_t size, float blendTime);
    virtual bool SetMotion(uint32_t channel, const std::string& name, bool blend);
    virtual bool SetMotionTimed(uint32_t channel, const std::string& name, float blendTime);
    virtual bool ReloadMotion(uint32_t channel, const std::string& name, bool blend);
    virtual bool ReloadMotionTimed(uint32_t channel, const std::string& name, float blendTime);
    void OnMotionEvent(float time, const std::string& text) override;
    virtual bool LoadDescription(const uint8_t* data, size_t size);
    virtual bool LoadDescriptionFile(const std::string& name);
    virtual bool LoadMaterialFile(const std::string& name);
    virtual bool SaveDescription(const std::string& name);
    // Uploads the material constants (c12, c13, c15, c16).
    virtual void SetVertexShaderConstants(uint32_t shader, const dxModelLod& lod, const dxLodMaterial& material);
    virtual void SetPixelShaderConstants(uint32_t shader, const dxModelLod& lod, const dxLodMaterial& material);
    virtual void ReleaseContexts();
    virtual bool RestoreContexts();

    // With another blend weight count than the default.
    bool LoadGeometryWith(const std::string& name, const uint8_t* data, size_t size, const dxGeometryOptions& options);

    // ---- parts ----
    // The part whose name equals name exactly, or null.
    dxModelPart* FindPart(std::string_view name) const;
    // A new empty part of that name at the end.
    dxModelPart* AddPart(const std::string& name);
    void RemovePart(const dxModelPart* part);
    // A copy of a part of another model, its batches matched to this
    // model's skeleton by bone name; false when this model has no parts yet.
    bool AddPartCopy(const dxModelPart& source);
    // Clears, then copies everything of other (motions are shared).
    void CopyFrom(const dxModel& other);
    bool IsSkinned() const;

    // ---- collision boxes ----
    void AddCollisionBox(const dxOrientedBox& box, int32_t tag);
    uint32_t CollisionBoxCount() const { return static_cast<uint32_t>(collisionBoxes.size()); }
    // The box in world space: centre and axes through the world matrix (the
    // axes keep the model's scale), the size as it is. False past the count.
    bool GetCollisionBox(uint32_t index, dxOrientedBox* out) const;
    bool GetCollisionBoxBounds(uint32_t index, dxAABox* out) const;
    bool IntersectRay(const dxRay& ray) const;
    bool ContainsPoint(const Vector3& point, float margin) const;

    // ---- motions ----
    bool SetChannelMotion(uint32_t channel, const dxMHMotionCache& handle, float blendTime);
    bool SetChannelMotionBlend(uint32_t channel, const dxMHMotionCache& handle, bool blend);

    // Declared before the parts: a dying batch still lowers its bone counts.
    dxSkeleton skeleton;
    std::vector<std::unique_ptr<dxModelPart>> parts;
    std::vector<dxCollisionBox> collisionBoxes;
    std::vector<dxCollisionTriangle> collisionTriangles;
    BoneTransform local;
    BoneTransform decomposed;  // of the world matrix, after each update
    Matrix4 world;
    dxModel* parent = nullptr;  // not owned
    std::string parentBone;
    std::array<dxMotionChannel, kMotionChannels> channels;
    uint32_t flags = 0;
    std::string name;

private:
    template <typename Load>
    bool SetTextureWith(uint32_t part, uint32_t lod, Load&& load);
    template <typename Get>
    bool SetMotionWith(uint32_t channel, Get&& get, bool blend, float blendTime, bool timed);
    bool ApplyDescription(const class dxAttributeFile& file, bool materialFile);
};

