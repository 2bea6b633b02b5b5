#pragma once
// The static geometry of the scene octree's leaves. The octree's data block
// holds its depth, one occupancy bit per leaf cell and one dxg image per
// occupied cell; each image's meshes become a leaf's geometry set, with the
// triangle planes and bounds computed after loading.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/vector_types.h"
#include "engine3d/dxg_file.h"
#include "engine3d/math3d.h"

// Whether the block holds the whole occupancy mask its depth asks for.
bool OctreeMaskFits(ByteView block);
// Whether leaf cell n is occupied; false for a block too short for its mask.
bool OctreeCellIsSet(ByteView block, uint32_t n);
// The n-th dxg image of the block, or empty when there is none.
ByteView OctreeRecordAt(ByteView block, uint32_t n);

struct dxOctGeomBatch {
    std::vector<DxgVertexRef> vertices;
    std::vector<uint16_t> triangles;  // three vertex indices each
    std::vector<dxPlane> planes;      // one per triangle
};

struct dxOctGeomLod {
    int32_t vertexSource = -1;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<std::array<float, 2>> uvs;
    std::vector<uint32_t> colours;
    std::vector<float> weights;
    std::vector<dxOctGeomBatch> batches;
};

struct dxOctGeomMesh {
    std::string name;
    std::vector<dxOctGeomLod> lods;
    dxAABox bounds{};

    // A level of detail with its own vertices and no positions is skipped.
    void ParseLods(const DxgMesh& record);
    void ComputePlanes();
    void ComputeBounds();
};

class dxOctGeomSet {
public:
    // Reads the meshes of one dxg image; false on a damaged image or a
    // repeated mesh name (meshes read before it stay).
    bool LoadMeshes(ByteView image, std::string* error = nullptr);
    void ComputeBounds();
    void Clear();
    dxOctGeomMesh* FindMesh(std::string_view name);
    dxOctGeomMesh* CreateMesh(std::string_view name);
    void RemoveMesh(std::string_view name);

    const std::vector<std::unique_ptr<dxOctGeomMesh>>& Meshes() const { return meshes_; }
    const dxAABox& Bounds() const { return bounds_; }

private:
    std::vector<std::unique_ptr<dxOctGeomMesh>> meshes_;
    dxAABox bounds_{};
};
