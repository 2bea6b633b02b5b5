#pragma once
// Reading dxg geometry images: a 12-byte header and the mesh, skeleton and
// attachment blocks, each sized by its own length field. Every offset, size,
// count and index is checked against the image; the records keep views into
// the image, which must outlive them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

using ByteView = std::span<const uint8_t>;

inline constexpr uint32_t kDxgMeshBlock = 0x1;
inline constexpr uint32_t kDxgSkeletonBlock = 0x2;
inline constexpr uint32_t kDxgAttachBlock = 0x4;
inline constexpr uint32_t kDxgNoIndex = 0xFFFF;
inline constexpr uint8_t kDxgOwnVertices = 255;

// NUL-ended names ended by an empty name, at most 65,534 names of under
// 65,534 bytes. False when the list does not end inside the bytes.
bool ReadNameList(ByteView bytes, std::vector<std::string>* names, size_t* consumed = nullptr);

struct DxgVertexRef {
    uint16_t position = 0;
    uint16_t normal = kDxgNoIndex;
    uint16_t uv = kDxgNoIndex;
    uint16_t colour = kDxgNoIndex;
};

struct DxgBatch {
    std::vector<DxgVertexRef> vertices;
    std::vector<uint16_t> triangles;  // three vertex indices each
    std::vector<std::string> bones;   // the palette
    ByteView boneIndices;             // bonesPerVertex bytes per vertex
    uint32_t bonesPerVertex = 0;
};

struct DxgLod {
    uint8_t vertexSource = kDxgOwnVertices;
    uint16_t positionCount = 0, normalCount = 0, uvCount = 0, colourCount = 0;
    uint32_t weightCount = 0;
    std::vector<DxgBatch> batches;
    ByteView positions, normals, uvs, colours, weights;  // the pools
};

struct DxgMesh {
    std::string name;
    std::vector<DxgLod> lods;
};

struct DxgImage {
    uint16_t version = 0;
    uint32_t flags = 0;
    std::vector<DxgMesh> meshes;
};

class dxSkeleton;

// The skeleton and attachment blocks into an empty skeleton (one that has
// bones keeps them: the first geometry of a model defines its bones). False
// (skeleton cleared) on damage, including a parent that does not precede its
// bone, which would let a hierarchy loop, or an attachment on no bone.
bool ReadDxgSkeleton(ByteView bytes, dxSkeleton* skeleton, std::string* error);

// The bytes the image at the start of bytes occupies; false when a block
// size runs past the bytes.
bool DxgImageSize(ByteView bytes, uint64_t* size);
// The header and mesh block; false (with a reason) on any damage: a version
// other than 1, a name count unlike the mesh count, a record past its block,
// a triangle naming a vertex past its batch, a reference past the pools.
bool ReadDxgMeshes(ByteView bytes, DxgImage* image, std::string* error);
