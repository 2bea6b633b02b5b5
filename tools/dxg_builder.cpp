/*
 * Serialises a DxgBuilder into nested blocks whose headers hold the sizes of what follows. Build
 * writes the file header and then the mesh, skeleton and attachment blocks that have content.
 * Sizes aren't known in advance, so each writer leaves a zero, appends its body and fills the
 * number in with Patch32. The static makers give small ready-made shapes, and BuildOctreeBlock is
 * a separate format that shares only the patch helper.
 */
#include "tools/dxg_builder.h"

#include <cstring>

#include "tools/le_bytes.h"

namespace tools {
namespace {

// Overwrites four bytes, lowest first; they must already be in the buffer, as nothing is appended.
void Patch32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Bone names and bone indices are written only if the batch has bones, while the index count is
// always in the header. Fill boneIndices only together with bones.
void PutBatch(std::vector<uint8_t>& out, const DxgBuilder::Batch& b) {
    const size_t start = out.size();
    Put16(out, static_cast<uint32_t>(b.vertices.size()));
    Put16(out, static_cast<uint32_t>(b.triangles.size()));
    out.push_back(static_cast<uint8_t>(b.bones.size()));
    out.insert(out.end(), 3, 0);
    Put32(out, static_cast<uint32_t>(b.boneIndices.size()));
    Put32(out, 0);  // body size, patched below
    for (const auto& v : b.vertices)
        for (uint16_t i : v) Put16(out, i);
    for (const auto& t : b.triangles)
        for (uint16_t i : t) Put16(out, i);
    if (!b.bones.empty()) {
        std::vector<uint8_t> names;
        PutNames(names, b.bones);
        Put32(out, static_cast<uint32_t>(names.size()));
        out.insert(out.end(), names.begin(), names.end());
        out.insert(out.end(), b.boneIndices.begin(), b.boneIndices.end());
    }
    // The size leaves out the 16-byte header. OneTriangle's batch has 3 * 8 + 1 * 6 = 30.
    Patch32(out, start + 12, static_cast<uint32_t>(out.size() - start - 16));
}

void PutLod(std::vector<uint8_t>& out, const DxgBuilder::Lod& l) {
    const size_t start = out.size();
    Put32(out, 0);
    out.push_back(static_cast<uint8_t>(l.batches.size()));
    out.push_back(l.vertexSource);
    Put16(out, 0);
    Put32(out, 0);  // body size, patched below
    // All pool counts come before the batches, and the pools themselves after them, in the same
    // order.
    Put16(out, static_cast<uint32_t>(l.positions.size()));
    Put16(out, static_cast<uint32_t>(l.normals.size()));
    Put16(out, static_cast<uint32_t>(l.uvs.size()));
    Put16(out, static_cast<uint32_t>(l.colours.size()));
    Put32(out, static_cast<uint32_t>(l.weights.size()));
    for (const auto& b : l.batches) PutBatch(out, b);
    for (const auto& p : l.positions)
        for (float f : p) PutFloat(out, f);
    for (const auto& n : l.normals)
        for (float f : n) PutFloat(out, f);
    for (const auto& t : l.uvs)
        for (float f : t) PutFloat(out, f);
    for (uint32_t c : l.colours) Put32(out, c);
    for (float w : l.weights) PutFloat(out, w);
    // The size leaves out the 24-byte header. OneTriangle gives 46 for the batch, 36 for
    // positions, 12 for the normal and 24 for uvs: 118.
    Patch32(out, start + 8, static_cast<uint32_t>(out.size() - start - 24));
}

// A skeleton or attachment block: count, size, data offset, names, then the data.
void PutNamedBlock(std::vector<uint8_t>& out, const std::vector<std::string>& names, const std::vector<uint8_t>& data) {
    const size_t block = out.size();
    out.push_back(static_cast<uint8_t>(names.size()));
    out.insert(out.end(), 3, 0);
    Put32(out, 0);
    Put32(out, 0);
    PutNames(out, names);
    // Must run before the data is appended, since the current end marks where the data starts,
    // counted from the end of the 12-byte header.
    Patch32(out, block + 8, static_cast<uint32_t>(out.size() - block - 12));
    out.insert(out.end(), data.begin(), data.end());
    Patch32(out, block + 4, static_cast<uint32_t>(out.size() - block - 8));
}

}  // namespace

std::vector<uint8_t> DxgBuilder::Build() const {
    std::vector<uint8_t> out;
    Put32(out, 0);
    Put16(out, 1);  // version
    Put16(out, 0);
    // One bit per block: OneTriangle gives 1, TwoBones 2 + 4 = 6.
    Put32(out, (meshes.empty() ? 0u : 1u) | (bones.empty() ? 0u : 2u) | (attachments.empty() ? 0u : 4u));
    if (!meshes.empty()) PutMeshBlock(out);
    if (!bones.empty()) {
        std::vector<std::string> names;
        std::vector<uint8_t> data;
        for (const Bone& b : bones) {
            names.push_back(b.name);
            data.insert(data.end(), {0, b.parent, 0, 0});
        }
        // A second pass, because all four-byte parent entries precede the first matrix.
        for (const Bone& b : bones)
            for (float f : b.inverseBind) PutFloat(data, f);
        PutNamedBlock(out, names, data);
    }
    if (!attachments.empty()) {
        std::vector<std::string> names;
        std::vector<uint8_t> data;
        Put32(data, static_cast<uint32_t>(attachments.size()));
        for (const Attachment& a : attachments) {
            names.push_back(a.name);
            data.push_back(a.bone);
        }
        for (const Attachment& a : attachments)
            for (float f : a.local) PutFloat(data, f);
        PutNamedBlock(out, names, data);
    }
    return out;
}

void DxgBuilder::PutMeshBlock(std::vector<uint8_t>& out) const {
    const size_t block = out.size();
    Put16(out, static_cast<uint32_t>(meshes.size()));
    Put16(out, 0);
    Put32(out, 0);  // block size, patched below
    Put32(out, 0);  // first mesh record, patched below
    std::vector<std::string> names;
    for (const Mesh& m : meshes) names.push_back(m.name);
    PutNames(out, names);
    Patch32(out, block + 8, static_cast<uint32_t>(out.size() - block - 12));
    // Each mesh record has an 8-byte header that its size leaves out.
    for (const Mesh& m : meshes) {
        const size_t record = out.size();
        out.push_back(static_cast<uint8_t>(m.lods.size()));
        out.insert(out.end(), 3, 0);
        Put32(out, 0);
        for (const Lod& l : m.lods) PutLod(out, l);
        Patch32(out, record + 4, static_cast<uint32_t>(out.size() - record - 8));
    }
    Patch32(out, block + 4, static_cast<uint32_t>(out.size() - block - 8));
}

// The hand is 1 unit from the arm, so it rests at x = 3.
DxgBuilder DxgBuilder::TwoBones() {
    DxgBuilder b;
    Bone root{"root"};
    Bone arm{"arm", 0};
    arm.inverseBind[12] = -2.0f;  // translation row: the arm sits 2 units out along x
    b.bones = {root, arm};
    Attachment hand{"hand", 1};
    hand.local[12] = 1.0f;
    b.attachments = {hand};
    return b;
}

DxgBuilder DxgBuilder::OneTriangle() {
    Lod lod;
    lod.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    lod.normals = {{0, 0, 1}};
    lod.uvs = {{0, 0}, {1, 0}, {0, 1}};
    Batch batch;
    // All three corners share normal 0; 0xFFFF marks the absent colour.
    batch.vertices = {{0, 0, 0, 0xFFFF}, {1, 0, 1, 0xFFFF}, {2, 0, 2, 0xFFFF}};
    batch.triangles = {{0, 1, 2}};
    lod.batches.push_back(batch);
    DxgBuilder b;
    b.meshes.push_back({"tri", {lod}});
    return b;
}

std::vector<uint8_t> BuildOctreeBlock(uint8_t depth, const std::vector<uint32_t>& cells,
                                      const std::vector<std::vector<uint8_t>>& images) {
    std::vector<uint8_t> out(40, 0);
    out[32] = depth;
    Patch32(out, 36, static_cast<uint32_t>(images.size()));
    // One bit per cell, 8^depth in all, rounded up to bytes: depth 0 and 1 need 1 byte, depth 2
    // needs 8.
    const size_t maskBytes = ((size_t{1} << (3 * depth)) + 7) / 8;
    out.resize(40 + maskBytes, 0);
    // Cell 10 sets bit 2 of byte 41. Cells must be below 8^depth, or the write leaves the mask.
    for (uint32_t c : cells) out[40 + c / 8] |= static_cast<uint8_t>(1u << (c % 8));
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace tools

tools::DxgBuilder tools::DxgBuilder::Quad(const std::array<std::array<float, 3>, 4>& corners) {
    DxgBuilder b = OneTriangle();
    Lod& lod = b.meshes[0].lods[0];
    lod.positions.assign(corners.begin(), corners.end());
    lod.batches[0].vertices = {{0, 0xFFFF, 0xFFFF, 0xFFFF}, {1, 0xFFFF, 0xFFFF, 0xFFFF},
                               {2, 0xFFFF, 0xFFFF, 0xFFFF}, {3, 0xFFFF, 0xFFFF, 0xFFFF}};
    // The triangles share the edge from 1 to 2, so corners 0 and 3 must lie opposite each other;
    // corners listed around the rim would fold the quad.
    lod.batches[0].triangles = {{0, 2, 1}, {1, 2, 3}};
    lod.normals.clear();
    lod.uvs.clear();
    lod.colours.clear();
    return b;
}
