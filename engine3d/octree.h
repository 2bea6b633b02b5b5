#pragma once
// The scene octree: a box of the world divided into a regular octree of fixed
// depth. It keeps dynamic objects (boxes with a user pointer) found again by
// frustum and occluder culling, the map's static geometry per leaf, and
// answers ray picks by walking from octant to octant through face-neighbour
// links. A uniform grid per level maps a point to the octant of that level
// that contains it, so objects are placed without descending the tree.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/vector_types.h"
#include "engine3d/dxg_file.h"
#include "engine3d/math3d.h"
#include "engine3d/octree_child_index.h"
#include "engine3d/octree_geometry.h"
#include "engine3d/resource_handle.h"
#include "engine3d/tree_node.h"

struct dxGOctant;
struct dxGOctObject;

using dxMHGOctObject = CMasterHandle<dxGOctObject>;
using dxHGOctObject = CHandle<dxGOctObject>;

struct dxGOctObject {
    dxGOctant* octant = nullptr;
    struct dxGOctObjNode* node = nullptr;
    dxAABox box{};
    void* user = nullptr;  // not owned
};

// A node of an octant's object tree; deleting it deletes its object (every
// counted handle then refers to nothing). Its children are also indexed by
// place (made with the first child), and it knows its slot in its parent's
// index.
struct dxGOctObjNode final : dxNode {
    dxMHGOctObject object;
    std::unique_ptr<dxGOctChildIndex> childIndex;
    uint32_t indexSlot = 0;
};

struct dxGOctant {
    static constexpr int kChildren = 8;
    static constexpr int kFaces = 6;

    // callback(octant, data): negative ends the whole walk with -1, 0 skips
    // the children, positive visits children 0 to 7 and is returned.
    using Visit = int (*)(dxGOctant* octant, void* data);
    int Traverse(Visit callback, void* data);
    bool IsLeaf() const;

    int32_t depth = 0;
    dxAABox box{};
    std::unique_ptr<dxOctGeomSet> geometry;
    dxGOctObjNode objectRoot;  // heads the object tree, carries no object
    int32_t count = 0;         // objects in this octant (not its children)
    std::array<std::unique_ptr<dxGOctant>, kChildren> children;
    std::array<dxGOctant*, kFaces> neighbours{};  // face order of dxAABox
};

struct dxOccluder {
    std::array<Vector3, 4> corners;  // edges c0-c1, c1-c3, c3-c2, c2-c0
    dxPlane plane;                   // its normal points to the side it hides from
    std::array<dxPlane, 5> planes{};  // of the last culling pass
    bool active = false;
};

struct dxOctreeRay {
    Vector3 origin;
    Vector3 direction;
    float length = 0.0f;  // 0 or less: unlimited; else in units of the direction
    uint32_t value = 0;   // carried along
};

struct dxOctreeHit {
    Vector3 point;
    dxPlane plane;  // of the triangle hit
    float distance = 0.0f;
};

class dxOctree {
public:
    // Trees deeper than this are refused: each level multiplies the octants
    // by eight.
    static constexpr int32_t kMaxLevels = 7;

    using VisibleCallback = void (*)(void* user, void* context);

    dxOctree() = default;
    ~dxOctree() { Clear(); }
    dxOctree(const dxOctree&) = delete;
    dxOctree& operator=(const dxOctree&) = delete;

    void Clear();
    bool Create(const dxAABox& box, int32_t levels);
    // Create, keeping the occluders: they stand for the map's terrain, not
    // for the objects a rebuilt tree is emptied of.
    bool Rebuild(const dxAABox& box, int32_t levels);
    // From the octree data block: its box and depth, then the leaf geometry
    // and the neighbour links.
    bool BuildFromData(ByteView block);
    bool BuildNeighbours();

    dxGOctant* Locate(const dxAABox& box) const;
    void Insert(dxHGOctObject& out, const dxAABox& box, void* user);
    void Remove(const dxHGOctObject& handle);
    void Prune();

    void CollectVisible(const std::array<dxPlane, 6>& viewPlanes, const Matrix4& view, VisibleCallback callback,
                        void* context);
    bool IsBoxOccluded(const dxAABox& box) const;
    bool IsBoxOccluded(const dxOrientedBox& box) const;

    bool RayPickNearest(const dxOctreeRay& ray, dxOctreeHit* out) const;
    bool RayCast(dxOctreeRay ray, dxOctreeHit* hit) const;

    void CollectOctants(std::vector<dxGOctant*>& list) const;
    void CollectLeafGeometry(std::vector<dxOctGeomSet*>& list) const;

    int32_t Levels() const { return levels_; }
    dxGOctant* Root() const { return root_.get(); }
    std::vector<dxOccluder>& Occluders() { return occluders_; }
    const std::vector<dxOccluder>& Occluders() const { return occluders_; }
    bool occlusionEnabled = true;

private:
    struct LevelGrid {
        int32_t depth = 0;
        Vector3 cellSize;
        Vector3 reciprocal;
        int32_t perAxis = 1;
        std::vector<dxGOctant*> cells;
        dxGOctant* At(const Vector3& relative) const;
        int64_t IndexOf(const Vector3& relative) const;
    };

    bool BuildOctant(dxGOctant& octant, const dxAABox& box, int32_t depth, int32_t levelsLeft);
    void FillGrids();
    bool LoadLeafGeometry(ByteView block);
    dxGOctant* FindNeighbour(const dxGOctant& s, int face) const;
    void PrepareOccluders(const std::array<dxPlane, 6>& world, const Matrix4& view);
    void VisitObjects(dxNode* first, const std::array<dxPlane, 6>& world, VisibleCallback callback,
                      void* context) const;
    bool IsCulled(const dxAABox& box, const std::array<dxPlane, 6>& world) const;
    dxGOctant* DeepestContaining(const Vector3& p, float grow) const;
    bool TestGeometry(const dxGOctant& octant, const dxOctreeRay& ray, dxOctreeHit* hit) const;

    int32_t levels_ = 0;
    std::unique_ptr<dxGOctant> root_;
    std::vector<LevelGrid> grids_;
    std::vector<dxOccluder> occluders_;
};
