#pragma once
// Models as far as the geometry loaders, the draw-list building and the bone
// queries need them: named parts with up to three levels of detail, a
// skeleton, a world matrix, named bones, and the collision boxes and
// triangles of the geometry file.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/vector_types.h"
#include "engine3d/math3d.h"
#include "engine3d/model_lod.h"
#include "engine3d/skeleton.h"

struct dxModelBone {
    std::string name;
    Matrix4 matrix;  // relative to the model
};

// A collision box of the geometry file with its tag, the matrix from model
// into box space, and the world-to-box matrix the model's update fills.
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

struct dxModel {
    static constexpr uint32_t kHidden = 0x1;

    dxModel() = default;
    virtual ~dxModel() = default;
    dxModel(const dxModel&) = delete;
    dxModel& operator=(const dxModel&) = delete;

    // The part whose name equals name exactly, or null.
    dxModelPart* FindPart(std::string_view name) const;
    // A new empty part of that name at the end.
    dxModelPart* AddPart(const std::string& name);
    void RemovePart(const dxModelPart* part);
    // Appends the box with its tag and its model-to-box matrix.
    void AddCollisionBox(const dxOrientedBox& box, int32_t tag);

    // Called by a pass that runs a vertex shader, before the level is drawn;
    // the drawing code puts its material constants here.
    virtual void SetVertexShaderConstants(uint32_t shader, const dxModelLod& lod, const dxLodMaterial& material);

    uint32_t flags = 0;
    Vector3 position;
    // Declared before the parts: a dying batch still lowers its bone counts.
    dxSkeleton skeleton;
    std::vector<std::unique_ptr<dxModelPart>> parts;
    Matrix4 world;
    std::vector<dxModelBone> bones;
    std::vector<dxCollisionBox> collisionBoxes;
    std::vector<dxCollisionTriangle> collisionTriangles;
};

// The bone whose name equals name exactly, or null (also for a null name).
const dxModelBone* FindModelBone(const std::vector<dxModelBone>& bones, const char* name);

// The queue of levels of detail to draw in this frame.
class dxRenderQueue {
public:
    // Appends one draw entry; false (nothing added) when the level is null or
    // has no batches.
    bool Add(const dxModelLod* lod);
    const std::vector<const dxModelLod*>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<const dxModelLod*> entries_;
};
