#pragma once
// Writes dxg geometry images for tests and sample data: meshes of levels of
// detail, each with batches of vertex references and triangles and its own
// vertex pools.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct DxgBuilder {
    struct Batch {
        std::vector<std::array<uint16_t, 4>> vertices;  // position, normal, uv, colour
        std::vector<std::array<uint16_t, 3>> triangles;
        std::vector<std::string> bones;
        std::vector<uint8_t> boneIndices;
    };
    struct Lod {
        uint8_t vertexSource = 255;
        std::vector<std::array<float, 3>> positions;
        std::vector<std::array<float, 3>> normals;
        std::vector<std::array<float, 2>> uvs;
        std::vector<uint32_t> colours;
        std::vector<float> weights;
        std::vector<Batch> batches;
    };
    struct Mesh {
        std::string name;
        std::vector<Lod> lods;
    };

    struct Bone {
        std::string name;
        uint8_t parent = 255;
        std::array<float, 16> inverseBind{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    };
    struct Attachment {
        std::string name;
        uint8_t bone = 0;
        std::array<float, 16> local{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    };

    std::vector<Mesh> meshes;
    std::vector<Bone> bones;              // skeleton block when not empty
    std::vector<Attachment> attachments;  // attachment block when not empty

    std::vector<uint8_t> Build() const;
    void PutMeshBlock(std::vector<uint8_t>& out) const;
    // One mesh "tri" with one triangle (0,0,0), (1,0,0), (0,1,0).
    static DxgBuilder OneTriangle();
    // Bones "root" and "arm" (child of root, 2 units out along x) and a point "hand" on the arm.
    static DxgBuilder TwoBones();
    // One mesh of two triangles (0, 2, 1) and (1, 2, 3) over four corners,
    // positions only.
    static DxgBuilder Quad(const std::array<std::array<float, 3>, 4>& corners);
};

// An octree data block of the given depth with one image per set cell.
std::vector<uint8_t> BuildOctreeBlock(uint8_t depth, const std::vector<uint32_t>& cells,
                                      const std::vector<std::vector<uint8_t>>& images);

}  // namespace tools
