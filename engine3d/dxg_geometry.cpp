// The dxg geometry loader: the skeleton and attachment blocks into a model
// without bones, then every mesh record into a part with its levels of
// detail and batches.
#include <algorithm>
#include <array>
#include <numeric>

#include "engine3d/batch_builder.h"
#include "engine3d/cached_vertex.h"
#include "engine3d/dxg_file.h"
#include "engine3d/geometry_loader.h"
#include "engine3d/le_read.h"
#include "engine3d/model.h"
#include "engine3d/parse_fail.h"

using le::F32;
using le::U32;

namespace {

using parse::Fail;

// A batch as drawn: the file batch itself, or one piece of a file batch
// whose palette is over the constant registers.
struct RuntimeBatch {
    std::vector<uint32_t> vertices;   // indices into the file batch's vertices
    std::vector<uint16_t> triangles;  // into vertices
    std::vector<std::string> bones;   // the palette
    std::array<uint8_t, 256> boneMap{};  // file palette index to this palette's
    // Set for a group that SplitBatch builds, even a lone one. LoadLod then adds the group number
    // to the cache key and bars the level as a vertex source.
    bool piece = false;
};

// An identity mapping: runtime vertex i is file vertex i and boneMap[b] is b, so a batch within
// the limit goes through MakeVertex with its bone numbers unchanged.
RuntimeBatch WholeBatch(const DxgBatch& batch) {
    RuntimeBatch r;
    r.vertices.resize(batch.vertices.size());
    std::iota(r.vertices.begin(), r.vertices.end(), 0u);
    r.triangles = batch.triangles;
    r.bones = batch.bones;
    std::iota(r.boneMap.begin(), r.boneMap.end(), uint8_t{0});
    return r;
}

// Splits a batch whose palette is longer than the constant registers hold
// into batches of at most kMaxPaletteBones bones.
bool SplitBatch(const DxgBatch& batch, uint32_t weights, std::vector<RuntimeBatch>* out, std::string* error) {
    if (batch.bones.size() <= kMaxPaletteBones) {
        out->push_back(WholeBatch(batch));
        return true;
    }
    const uint32_t k = std::min<uint32_t>(batch.bonesPerVertex, 4);
    // Influences past the stored bytes read palette entry 0.
    const bool padded = k < weights + 1;
    const dxTriangleBones bonesOf = [&](uint32_t t, std::vector<uint32_t>* bones) {
        // Puts entry 0 in the bone set of a padded triangle, so the group that takes the triangle
        // has it in its palette and boneMap[0] names the right bone in MakeVertex.
        if (padded) bones->push_back(0);
        for (int c = 0; c < 3; ++c) {
            const size_t vertex = batch.triangles[size_t{t} * 3 + c];
            for (uint32_t i = 0; i < k; ++i) {
                const uint8_t b = batch.boneIndices[vertex * batch.bonesPerVertex + i];
                // kNoPaletteBone marks an empty slot, not an index into batch.bones, so it must
                // not take up a palette place.
                if (b != kNoPaletteBone) bones->push_back(b);
            }
        }
        return true;
    };
    std::vector<uint32_t> corners(batch.triangles.begin(), batch.triangles.end());
    std::vector<dxBatchGroup> groups;
    if (!BuildBatchGroups(corners, bonesOf, kMaxPaletteBones, &groups, error)) return false;
    for (dxBatchGroup& g : groups) {
        RuntimeBatch r;
        r.piece = true;
        r.vertices = std::move(g.vertices);
        r.triangles = std::move(g.triangles);
        // g.palette lists file palette indices. For {5, 40} the piece's bones are batch.bones[5]
        // and batch.bones[40], and boneMap[5] becomes 0 and boneMap[40] becomes 1.
        for (size_t i = 0; i < g.palette.size(); ++i) {
            r.bones.push_back(batch.bones[g.palette[i]]);
            r.boneMap[g.palette[i]] = static_cast<uint8_t>(i);
        }
        out->push_back(std::move(r));
    }
    return true;
}

// Weights are looked up by ref.position but bone indices by the batch vertex, because the file
// keeps the first per position and the second per batch vertex. A missing normal, colour or uv
// leaves the dxCachedVertex default in place.
dxCachedVertex MakeVertex(const DxgLod& lod, const DxgBatch& batch, const RuntimeBatch& r, uint32_t vertex,
                          uint32_t weights) {
    const DxgVertexRef& ref = batch.vertices[vertex];
    dxCachedVertex v;
    for (int i = 0; i < 3; ++i) v.position[i] = F32(lod.positions, size_t{ref.position} * 12 + 4 * i);
    if (weights != 0) {
        // With 3 weights a vertex, position 2 owns floats 6 to 8, which are bytes 24 to 35 of the
        // block.
        for (uint32_t i = 0; i < weights; ++i) v.weights[i] = F32(lod.weights, (size_t{ref.position} * weights + i) * 4);
        const uint32_t k = std::min<uint32_t>(batch.bonesPerVertex, 4);
        for (uint32_t i = 0; i < k; ++i) {
            const uint8_t b = batch.boneIndices[size_t{vertex} * batch.bonesPerVertex + i];
            v.bones[i] = b == kNoPaletteBone ? 0 : r.boneMap[b];
        }
        for (uint32_t i = k; i < 4; ++i) v.bones[i] = r.boneMap[0];  // the file's padding names entry 0
    }
    if (ref.normal != kDxgNoIndex)
        for (int i = 0; i < 3; ++i) v.normal[i] = F32(lod.normals, size_t{ref.normal} * 12 + 4 * i);
    if (lod.colourCount != 0 && ref.colour != kDxgNoIndex) v.colour = U32(lod.colours, size_t{ref.colour} * 4);
    if (ref.uv != kDxgNoIndex)
        for (int i = 0; i < 2; ++i) v.uv[i] = F32(lod.uvs, size_t{ref.uv} * 8 + 4 * i);
    return v;
}

// Borrowed data for one LoadMesh call: what the references name must outlive it, and part is not
// to be used once RemovePart has run.
struct MeshContext {
    const std::string& name;
    std::string prefix;
    const DxgMesh& mesh;
    dxModelPart& part;
    const dxSkeleton& skeleton;
    std::string* error;
};

// Turns bone names into skeleton indices in palette order, the order the remapped bone bytes of
// the vertices count in. A failure leaves the palette partly filled; LoadMesh then removes the
// whole part.
bool SetPalette(dxModelBatch& batch, const std::vector<std::string>& bones, const dxSkeleton& skeleton,
                std::string* error) {
    batch.SetBoneUse(false);  // the counts follow the palette
    batch.palette.clear();
    for (const std::string& bone : bones) {
        const int32_t index = skeleton.FindBone(bone);
        if (index < 0) return Fail(error, "a batch names bone \"" + bone + "\" the skeleton lacks");
        batch.palette.push_back(static_cast<uint8_t>(index));
    }
    return true;
}

// The buffers of one batch: found in the caches, or made and (for a level
// with its own vertices) written.
bool LoadBuffers(const MeshContext& m, uint32_t l, const DxgBatch& own, const DxgBatch& source, const RuntimeBatch& r,
                 const std::string& vbKey, const std::string& ibKey, dxModelBatch& batch) {
    const DxgLod& lod = m.mesh.lods[l];
    const bool ownVertices = lod.vertexSource == kDxgOwnVertices;
    const DxgLod& sourceLod = ownVertices ? lod : m.mesh.lods[lod.vertexSource];
    // 300 weights over 100 positions give 3 a vertex. The zero test avoids a division by zero for
    // a level without positions.
    const uint32_t weights = sourceLod.positionCount == 0 ? 0 : sourceLod.weightCount / sourceLod.positionCount;
    // Must come before MakeVertex, which writes this many floats into v.weights.
    if (weights > kMaxBlendWeights) return Fail(m.error, "more blend weights a vertex than a layout holds");
    batch.bonesPerVertex = source.bonesPerVertex;
    dxMHVBCache vb = dxMHVBCache::Find(vbKey);
    dxMHIBCache ib = dxMHIBCache::Find(ibKey);
    // A hit on both keys skips the writing, so a key has to pin down the buffer's contents. A miss
    // on either one sends both through Create.
    if (vb.Get() == nullptr || ib.Get() == nullptr) {
        // A shared level draws its own triangles over the source level's vertices, so the indices
        // come from own and the vertex count from source.
        const std::span<const uint16_t> triangles = ownVertices ? std::span<const uint16_t>(r.triangles) : own.triangles;
        const uint32_t vertexCount = static_cast<uint32_t>(ownVertices ? r.vertices.size() : source.vertices.size());
        vb = dxMHVBCache::Create(vbKey, m.name, vertexCount, weights, sourceLod.colourCount != 0);
        ib = dxMHIBCache::Create(ibKey, static_cast<uint32_t>(triangles.size()));
        if (vb.Get() == nullptr || ib.Get() == nullptr) return Fail(m.error, "a batch buffer could not be made");
        if (ownVertices) {
            std::vector<dxCachedVertex> vertices;
            vertices.reserve(r.vertices.size());
            for (uint32_t v : r.vertices) vertices.push_back(MakeVertex(lod, own, r, v, weights));
            if (!FillVertexBuffer(*vb.Get(), vertices)) return Fail(m.error, "a vertex buffer could not be written");
        }
        if (!FillIndexBuffer(*ib.Get(), triangles)) return Fail(m.error, "an index buffer could not be written");
    }
    batch.SetVertexBuffer(vb);
    batch.SetIndexBuffer(ib);
    return true;
}

bool LoadLod(const MeshContext& m, uint32_t l, std::vector<bool>* splitLods) {
    const DxgLod& lod = m.mesh.lods[l];
    dxModelLod* target = m.part.Lod(l) ? m.part.Lod(l) : m.part.CreateLod(l);
    if (target == nullptr) return Fail(m.error, "a level of detail could not be made");
    const std::string level = m.prefix + ":" + std::to_string(l);
    if (lod.vertexSource != kDxgOwnVertices) {
        const uint8_t s = lod.vertexSource;
        if (s >= kModelLodSlots || m.part.Lod(s) == nullptr) return Fail(m.error, "vertices shared from a missing level");
        // Splitting renumbers the vertices and keys the buffers by piece, so triangles written
        // against the file batch would no longer match them.
        if ((*splitLods)[s]) return Fail(m.error, "vertices shared from a level whose batches were split");
        target->sharedVertexSource = s;
        const DxgLod& source = m.mesh.lods[s];
        for (size_t b = 0; b < lod.batches.size(); ++b) {
            if (b >= source.batches.size()) return Fail(m.error, "a shared batch the source level lacks");
            const DxgBatch& own = lod.batches[b];
            const DxgBatch& from = source.batches[b];
            // These indices refer to another level's vertex list; one past its end would make the
            // draw read outside the vertex buffer.
            for (uint16_t index : own.triangles)
                if (index >= from.vertices.size()) return Fail(m.error, "a triangle past the shared vertices");
            dxModelBatch* batch = target->BatchOrAdd(static_cast<uint32_t>(b));
            if (batch == nullptr) return Fail(m.error, "a batch could not be made");
            const std::string suffix = ":" + std::to_string(b);
            // The vertex key names the source level, the index key this one. With prefix "m:0",
            // level 2 sharing from level 0, batch 1 uses "m:0:0:1" for vertices and "m:0:2:1" for
            // indices.
            if (!LoadBuffers(m, l, own, from, WholeBatch(own), m.prefix + ":" + std::to_string(s) + suffix, level + suffix,
                             *batch)) {
                return false;
            }
        }
        return true;
    }
    // Keeps MakeVertex from reading positions out of an empty block.
    if (lod.positionCount == 0 && !lod.batches.empty()) return Fail(m.error, "a level with its own vertices and no positions");
    const uint32_t weights = lod.positionCount == 0 ? 0 : lod.weightCount / lod.positionCount;
    // Counts runtime batches, not file batches: if file batch 0 splits into three pieces, file
    // batch 1 lands in slot 3.
    uint32_t next = 0;
    for (size_t b = 0; b < lod.batches.size(); ++b) {
        std::vector<RuntimeBatch> pieces;
        if (!SplitBatch(lod.batches[b], weights, &pieces, m.error)) return false;
        for (size_t g = 0; g < pieces.size(); ++g) {
            const RuntimeBatch& r = pieces[g];
            if (r.piece) (*splitLods)[l] = true;
            dxModelBatch* batch = target->BatchOrAdd(next);
            if (batch == nullptr) return Fail(m.error, "more batches than a level of detail holds");
            const std::string key = level + ":" + std::to_string(b) + (r.piece ? ":" + std::to_string(g) : "");
            if (!LoadBuffers(m, l, lod.batches[b], lod.batches[b], r, key, key, *batch)) return false;
            // The palette is the piece's own, since MakeVertex numbered the bone bytes by it. A
            // batch without bone names keeps the palette it has.
            if (!lod.batches[b].bones.empty() && !SetPalette(*batch, r.bones, m.skeleton, m.error)) return false;
            ++next;
        }
    }
    return true;
}

bool LoadMesh(const std::string& name, const std::string& prefix, const DxgMesh& mesh, dxModel& model, std::string* error) {
    dxModelPart* part = model.FindPart(dxModelPart::PartName(mesh.name));
    if (part == nullptr) part = model.AddPart(mesh.name);
    if (mesh.lods.size() > kModelLodSlots) {
        model.RemovePart(part);
        return Fail(error, "a mesh with more levels of detail than a part holds");
    }
    const MeshContext m{name, prefix, mesh, *part, model.skeleton, error};
    std::vector<bool> splitLods(kModelLodSlots, false);
    // The ascending order matters: a level that shares vertices needs its source made, and the
    // source's splitLods flag settled, before its own turn.
    for (uint32_t l = 0; l < mesh.lods.size(); ++l) {
        if (!LoadLod(m, l, &splitLods)) {
            // Takes out the levels already loaded too, so a mesh that fails halfway leaves no
            // partial part behind.
            model.RemovePart(part);
            return false;
        }
    }
    // The counterpart of SetBoneUse(false) in SetPalette, left until the palettes of all levels
    // are final.
    part->SetBoneUse(true);
    return true;
}

}  // namespace

bool LoadDxgGeometry(const std::string& name, std::span<const uint8_t> image, dxModel& model,
                     const dxGeometryOptions&, std::string* error) {
    DxgImage parsed;
    if (!ReadDxgMeshes(image, &parsed, error)) return false;
    // The skeleton has to be filled before LoadMesh runs, because SetPalette looks bones up in it
    // by name.
    if (!ReadDxgSkeleton(image, &model.skeleton, error)) return false;
    for (size_t i = 0; i < parsed.meshes.size(); ++i) {
        // The mesh number in the prefix keeps cache keys apart when two meshes share a name. A
        // failure stops the load with the skeleton and the parts of earlier meshes still in the
        // model.
        if (!LoadMesh(name, name + ":" + std::to_string(i), parsed.meshes[i], model, error)) return false;
    }
    return true;
}
