#pragma once
// Models as far as the draw-list building and bone queries need them: parts
// with up to three level-of-detail meshes, a world matrix and named bones.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/vector_types.h"

// A drawable mesh of one level of detail.
struct dxMesh {
    float switchDistance = 0.0f;  // used from this viewer distance on
    uint32_t primitiveCount = 0;  // 0: no geometry
};

struct dxModelPart {
    static constexpr uint32_t kHidden = 0x1;

    std::unique_ptr<dxMesh> lod[3];
    uint32_t flags = 0;
    Vector3 boxMin;  // world-space bounding box
    Vector3 boxMax;

    // The highest of 2, 1, 0 whose mesh exists and switches at most at
    // distance; -1 when there is none.
    int32_t GetLodIndex(float distance) const;
};

struct dxModelBone {
    std::string name;
    Matrix4 matrix;  // relative to the model
};

struct dxModel {
    static constexpr uint32_t kHidden = 0x1;

    uint32_t flags = 0;
    Vector3 position;
    std::vector<std::unique_ptr<dxModelPart>> parts;
    Matrix4 world;
    std::vector<dxModelBone> bones;
};

// The bone whose name equals name exactly, or null (also for a null name).
const dxModelBone* FindModelBone(const std::vector<dxModelBone>& bones, const char* name);

// The queue of meshes to draw in this frame.
class dxRenderQueue {
public:
    // Appends one draw entry; false (nothing added) when the mesh is null or
    // has no geometry.
    bool Add(const dxMesh* mesh);
    const std::vector<const dxMesh*>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<const dxMesh*> entries_;
};
