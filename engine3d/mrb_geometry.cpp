// The mrb geometry loader: skeleton, mesh and collision chunks into a model.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdio>
#include <unordered_map>

#include "engine3d/batch_builder.h"
#include "engine3d/cached_vertex.h"
#include "engine3d/dxg_file.h"
#include "engine3d/geometry_loader.h"
#include "engine3d/le_read.h"
#include "engine3d/math3d.h"
#include "engine3d/model.h"
#include "engine3d/mrb_file.h"
#include "engine3d/parse_fail.h"

using le::F32;
using le::U16;
using le::U32;

namespace {

constexpr uint32_t kSkinnedPaletteLimit = kMaxPaletteBones;
constexpr uint32_t kBoneRecordSize = 48;
constexpr uint32_t kSkinRecordSize = 20;
// In a bone record's links and in a skin record's bone slots, this value means that no bone is
// named.
constexpr uint8_t kNone = 255;

using parse::Fail;

Vector3 Vec3At(ByteView b, size_t at) { return {F32(b, at), F32(b, at + 4), F32(b, at + 8)}; }

// ---- skeleton chunk ----

struct BoneRecord {
    // Bit 0 of the record's first byte. Such a record becomes an attach point and takes no bone
    // index in the skeleton.
    bool attachment = false;
    std::array<uint8_t, 4> links{};  // bytes 4 to 7: unused, parent, link 2, link 3
    BoneTransform bind;
};

// Reads the two parallel lists of a skeleton chunk, so that name i belongs to record i. Surplus
// names are accepted, too few are not. The caller must have seen that stream 0 is present.
bool ReadBoneRecords(const dxMrbChunk& chunk, std::vector<std::string>* names, std::vector<BoneRecord>* records,
                     std::string* error) {
    const dxMrbStream* stream = chunk.Stream(1, kBoneRecordSize);
    if (stream == nullptr) return Fail(error, "skeleton records of another size");
    if (stream->count > kMaxBones) return Fail(error, "more than 255 bone records");
    if (!ReadNameList(chunk.streams[0].data, names) || names->size() < stream->count) {
        return Fail(error, "damaged bone name list");
    }
    const ByteView b = stream->data;
    for (uint32_t i = 0; i < stream->count; ++i) {
        const size_t at = size_t{i} * kBoneRecordSize;
        BoneRecord r;
        r.attachment = (b[at] & 1) != 0;
        // All four link bytes are checked, the unused one too. After this, a link other than kNone
        // can index both the names and the records without another test.
        for (int k = 0; k < 4; ++k) {
            r.links[k] = b[at + 4 + k];
            if (r.links[k] != kNone && r.links[k] >= stream->count) return Fail(error, "bone record index out of range");
        }
        r.bind.position = Vec3At(b, at + 8);
        r.bind.rotation = {F32(b, at + 20), F32(b, at + 24), F32(b, at + 28), F32(b, at + 32)};
        r.bind.scale = Vec3At(b, at + 36);
        records->push_back(r);
    }
    return true;
}

// A skeleton chunk into a model without bones; a damaged one leaves the
// skeleton as far as it got.
bool LoadSkeletonChunk(const dxMrbChunk& chunk, dxSkeleton& skeleton, std::string* error) {
    // A chunk lacking either stream, or a model that already has bones, is no error: the skeleton
    // is left as it was.
    if (!chunk.Has(0) || !chunk.Has(1) || skeleton.BoneCount() != 0) return true;
    std::vector<std::string> names;
    std::vector<BoneRecord> records;
    if (!ReadBoneRecords(chunk, &names, &records, error)) return false;
    // Attachment records are left out, so bone indices are denser than record indices: with
    // records bone, attachment, bone, the third record becomes bone 1.
    std::vector<std::string> boneNames;
    for (size_t i = 0; i < records.size(); ++i)
        if (!records[i].attachment) boneNames.push_back(names[i]);
    if (!skeleton.InitFromNames(boneNames)) return Fail(error, "bone count out of range");
    // Translates a record index into a skeleton index by way of the name, since the two numberings
    // drift apart after the first attachment. A link to an attachment counts as no link.
    const auto boneIndex = [&](uint8_t record) -> uint8_t {
        if (record == kNone || records[record].attachment) return kNone;
        const int32_t index = skeleton.FindBone(names[record]);
        return index < 0 ? kNone : static_cast<uint8_t>(index);
    };
    uint32_t bone = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const BoneRecord& r = records[i];
        if (r.attachment) continue;
        const uint8_t parent = boneIndex(r.links[1]);
        // Just the first bone may be a root. Since boneIndex turns a link to an attachment into
        // kNone, a later bone hanging from an attachment is refused here as well.
        if (bone != 0 && parent == kNone) return Fail(error, "a bone after the first without a parent bone");
        // The skeleton refuses parents that do not come first: no cycles.
        if (!skeleton.SetBoneRecord(bone, {0, parent, boneIndex(r.links[2]), boneIndex(r.links[3])})) {
            return Fail(error, "a bone parent that does not precede its bone");
        }
        // The matrix comes from the record's own transform alone; the parent's transform is not
        // multiplied in.
        const Matrix4 composed = ComposeTransform(r.bind);
        Matrix4 inverse;
        skeleton.SetInverseBind(bone, AffineInverse(&inverse, composed) ? inverse : composed);
        ++bone;
    }
    // Attachments wait for a second pass because their record may stand before that of the bone
    // they hang on. One without a parent link is skipped without an error.
    for (size_t i = 0; i < records.size(); ++i) {
        const BoneRecord& r = records[i];
        if (!r.attachment || r.links[1] == kNone) continue;
        if (!skeleton.AddAttachPoint(names[i], names[r.links[1]], ComposeTransform(r.bind))) {
            return Fail(error, "an attachment point on no bone");
        }
    }
    return true;
}

// ---- mesh chunk ----

// The streams of a mesh chunk, checked: element sizes, index triples for
// every triangle, and every index inside the stream it names.
struct MeshStreams {
    const dxMrbStream* positions = nullptr;
    const dxMrbStream* triangles = nullptr;
    // Both arrays share one order, that of kValueStreams. An entry is null in both when the chunk
    // lacks the attribute, so later code can test either one.
    std::array<const dxMrbStream*, 4> values{};   // normals, uvs, colours, alphas
    std::array<const dxMrbStream*, 4> indices{};  // their index triples
    // The bone bytes of the skin records index this list, not the model's skeleton. Names are what
    // connects the two.
    std::vector<std::string> boneNames;
    // One record per position, not per corner, so corners that share a position share its
    // influences.
    const dxMrbStream* skins = nullptr;
    uint32_t triangleCount = 0;

    // Needs streams 9 and 10 together; a mesh with just one of them is treated as rigid.
    bool Skinned() const { return skins != nullptr; }
    bool HasColour() const { return values[2] != nullptr || values[3] != nullptr; }
};

// The index triples of each attribute sit in the stream right after its values: 2 with 3, 4 with
// 5, 6 with 7, 11 with 12. kValueSizes has the same order and must be changed along with this.
constexpr std::array<uint32_t, 4> kValueStreams{2, 4, 6, 11};
constexpr std::array<uint32_t, 4> kValueSizes{12, 8, 4, 1};

// Checks the first triangles x 3 indices against the length of the list they point into. It does
// no size check of its own, so the caller must know that the stream holds that many triples. With
// a limit of 0, any triangle fails.
bool TriplesInRange(const dxMrbStream& triples, uint32_t triangles, uint32_t limit) {
    for (size_t i = 0; i < size_t{triangles} * 3; ++i)
        if (U16(triples.data, i * 2) >= limit) return false;
    return true;
}

// Makes the checks that later steps rely on: UnifyVertices, SkinOf and MakeMrbVertex read the
// streams without testing an index again. Bone bytes are the exception; BuildMesh compares those
// with the name list while it groups triangles.
bool ReadMeshStreams(const dxMrbChunk& chunk, MeshStreams* s, std::string* error) {
    s->positions = chunk.Stream(0, 12);
    s->triangles = chunk.Stream(1, 6);
    if (s->positions == nullptr || s->triangles == nullptr) return Fail(error, "mesh without positions or triangles");
    s->triangleCount = s->triangles->count;
    if (!TriplesInRange(*s->triangles, s->triangleCount, s->positions->count)) {
        return Fail(error, "a triangle names a position past the list");
    }
    for (size_t a = 0; a < kValueStreams.size(); ++a) {
        const uint32_t index = kValueStreams[a];
        if (!chunk.Has(index)) continue;
        s->values[a] = chunk.Stream(index, kValueSizes[a]);
        s->indices[a] = chunk.Stream(index + 1, 6);
        // The index stream may be longer than the triangle list, and the surplus is ignored. A
        // shorter one would leave corners without an attribute index.
        if (s->values[a] == nullptr || s->indices[a] == nullptr || s->indices[a]->count < s->triangleCount) {
            return Fail(error, "a vertex attribute without its index triples");
        }
        if (!TriplesInRange(*s->indices[a], s->triangleCount, s->values[a]->count)) {
            return Fail(error, "an attribute index past its values");
        }
    }
    if (chunk.Has(9) && chunk.Has(10)) {
        s->skins = chunk.Stream(10, kSkinRecordSize);
        if (s->skins == nullptr || s->skins->count < s->positions->count) return Fail(error, "fewer skin records than positions");
        if (!ReadNameList(chunk.streams[9].data, &s->boneNames)) return Fail(error, "damaged bone name list");
    }
    return true;
}

// Unified vertex: the position and attribute indices of a corner.
using Unified = std::array<uint16_t, 5>;

// Gives each corner a single vertex number, as the buffers need, out of its separate position and
// attribute indices. Absent attributes stay 0 and so never tell two corners apart.
bool UnifyVertices(const MeshStreams& s, std::vector<Unified>* vertices, std::vector<uint32_t>* corners,
                   std::string* error) {
    // Remembers just the latest vertex of each position. Corners at position 7 with uv 1, 2, 1
    // give three vertices, because the third corner is compared with the second vertex and not
    // with the first.
    std::unordered_map<uint16_t, uint32_t> last;
    for (size_t c = 0; c < size_t{s.triangleCount} * 3; ++c) {
        Unified u{U16(s.triangles->data, c * 2), 0, 0, 0, 0};
        for (size_t a = 0; a < 4; ++a)
            if (s.indices[a] != nullptr) u[a + 1] = U16(s.indices[a]->data, c * 2);
        auto it = last.find(u[0]);
        if (it == last.end() || (*vertices)[it->second] != u) {
            // The limit applies to the whole mesh, before it is split into batches.
            if (vertices->size() >= kMaxBatchVertices) return Fail(error, "more corners than 16-bit indices reach");
            vertices->push_back(u);
            last[u[0]] = static_cast<uint32_t>(vertices->size() - 1);
        }
        corners->push_back(last[u[0]]);
    }
    return true;
}

struct SkinRecord {
    std::array<float, 4> weights{};
    std::array<uint8_t, 4> bones{};
};

// Three weights are stored and the fourth is what remains to 1: 0.5, 0.25 and 0.125 leave 0.125.
// The bone bytes start at offset 16; bytes 12 to 15 are not read.
SkinRecord SkinOf(const MeshStreams& s, uint32_t position) {
    const size_t at = size_t{position} * kSkinRecordSize;
    SkinRecord r;
    for (int i = 0; i < 3; ++i) r.weights[i] = F32(s.skins->data, at + 4 * i);
    r.weights[3] = 1.0f - r.weights[0] - r.weights[1] - r.weights[2];
    for (int i = 0; i < 4; ++i) r.bones[i] = s.skins->data[at + 16 + i];
    return r;
}

// The influences by weight, largest first; equal weights keep slot order.
void OrderInfluences(const SkinRecord& skin, const std::vector<uint32_t>& palette, dxCachedVertex* v) {
    std::array<float, 4> weight{};
    std::array<uint8_t, 4> slot{};
    for (int i = 0; i < 4; ++i) {
        // An unused slot keeps weight 0, so the selection below passes over it whatever weight the
        // file gave it.
        if (skin.bones[i] == kNone) continue;
        weight[i] = skin.weights[i];
        auto it = std::find(palette.begin(), palette.end(), skin.bones[i]);
        // Vertices store the bone's place in the batch palette: with palette {4, 9, 2}, bone 9 is
        // stored as 1.
        slot[i] = it == palette.end() ? 0 : static_cast<uint8_t>(it - palette.begin());
    }
    std::array<bool, 4> used{};
    // Each pass takes the largest weight not used yet. Weights 0.2, 0.5, 0.3, 0 come out as slots
    // 1, 2, 0, and the fourth pass finds nothing. The strict comparison is what keeps slot order
    // among equals.
    for (int pass = 0; pass < 4; ++pass) {
        int best = -1;
        for (int i = 0; i < 4; ++i)
            if (!used[i] && weight[i] > 0.0f && (best < 0 || weight[i] > weight[best])) best = i;
        if (best < 0) continue;  // weight 0 and index 0 stay
        used[best] = true;
        v->weights[pass] = weight[best];
        v->bones[pass] = slot[best];
    }
}

// Collects one vertex from the streams by its five indices. Attributes the mesh lacks keep the
// defaults of dxCachedVertex.
dxCachedVertex MakeMrbVertex(const MeshStreams& s, const Unified& u, const dxBatchGroup& group, uint32_t weights) {
    dxCachedVertex v;
    for (int i = 0; i < 3; ++i) v.position[i] = F32(s.positions->data, size_t{u[0]} * 12 + 4 * i);
    if (s.Skinned()) {
        dxCachedVertex ordered;
        OrderInfluences(SkinOf(s, u[0]), group.palette, &ordered);
        // One more bone than weights is stored: with weights 2, the vertex gets two weights and
        // three bones. Because the influences are ordered first, those cut off are the smallest.
        for (uint32_t i = 0; i < weights; ++i) v.weights[i] = ordered.weights[i];
        for (uint32_t i = 0; i <= weights && i < 4; ++i) v.bones[i] = ordered.bones[i];
    }
    if (s.values[0] != nullptr)
        for (int i = 0; i < 3; ++i) v.normal[i] = F32(s.values[0]->data, size_t{u[1]} * 12 + 4 * i);
    if (s.values[2] != nullptr) v.colour = U32(s.values[2]->data, size_t{u[3]} * 4);
    // The separate alpha replaces the top byte and must come after the colour is set: 0x80112233
    // with alpha 0xFF becomes 0xFF112233.
    if (s.values[3] != nullptr) v.colour = (v.colour & 0x00FFFFFF) | (uint32_t{s.values[3]->data[u[4]]} << 24);
    if (s.values[1] != nullptr)
        for (int i = 0; i < 2; ++i) v.uv[i] = F32(s.values[1]->data, size_t{u[2]} * 8 + 4 * i);
    return v;
}

// The palette from bone names: stops at the first name the skeleton lacks.
void RebuildPalette(dxModelBatch& batch, const dxSkeleton& skeleton, const std::vector<std::string>& names) {
    if (skeleton.BoneCount() == 0) return;
    // Has to come before the palette changes. Both callers switch the use on again for the whole
    // part once their last batch is done.
    batch.SetBoneUse(false);  // the counts follow the palette
    batch.palette.clear();
    for (const std::string& name : names) {
        const int32_t bone = skeleton.FindBone(name);
        // Skipping the name instead would move later bones down one slot, and the vertices, which
        // store slots, would follow the wrong bones.
        if (bone < 0) break;
        batch.palette.push_back(static_cast<uint8_t>(bone));
    }
}

// Boxes are held as minimum x, y, z and then maximum x, y, z.
void MergeBox(std::array<float, 6>& box, const std::array<float, 6>& other) {
    for (int i = 0; i < 3; ++i) {
        box[i] = std::min(box[i], other[i]);
        box[i + 3] = std::max(box[i + 3], other[i + 3]);
    }
}

void StoreBox(dxModelPart& part, const std::array<float, 6>& box) {
    part.boxMin = {box[0], box[1], box[2]};
    part.boxMax = {box[3], box[4], box[5]};
}

// The neutral start for MergeBox: the first point merged in replaces all six values.
constexpr std::array<float, 6> kEmptyBox{FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};

// The prefix is the file name and the mesh number, so batch 2 of mesh 1 in a.mrb has the key
// a.mrb:1:2. ReuseBatches and BuildMesh must form keys alike, or cached buffers are never found.
std::string BatchKey(const std::string& prefix, size_t batch) { return prefix + ":" + std::to_string(batch); }

// Takes the cached buffers of an earlier load of the same file: true when
// batch 0 was found (the mesh is then complete).
bool ReuseBatches(const std::string& prefix, bool skinned, dxModelLod& lod, dxModelPart& part, const dxSkeleton& skeleton) {
    std::array<float, 6> box = kEmptyBox;
    size_t i = 0;
    for (;; ++i) {
        const std::string key = BatchKey(prefix, i);
        dxMHVBCache vb = dxMHVBCache::Find(key);
        dxMHIBCache ib = dxMHIBCache::Find(key);
        if (vb.Get() == nullptr || ib.Get() == nullptr) break;
        dxModelBatch* batch = lod.BatchOrAdd(static_cast<uint32_t>(i));
        if (batch == nullptr) break;
        batch->SetVertexBuffer(vb);
        batch->SetIndexBuffer(ib);
        // The palette belongs to the model, not to the cached buffer, so it is looked up again by
        // name: the same bone may have another index in this skeleton.
        if (skinned) RebuildPalette(*batch, skeleton, vb->copy.boneNames);
        MergeBox(box, vb->copy.bounds);
    }
    // No batch has been touched at this point, so the caller can go on to BuildMesh.
    if (i == 0) return false;
    StoreBox(part, box);
    part.SetBoneUse(true);
    return true;
}

// Keeps a plain copy of the batch beside its buffers. Normals and uvs stay empty when the mesh has
// none, and the bounds are what ReuseBatches later merges without going through the vertices.
void FillCopy(dxMeshCopy& copy, const MeshStreams& s, std::span<const dxCachedVertex> vertices,
              std::span<const uint16_t> indices) {
    copy.vertexCount = static_cast<uint32_t>(vertices.size());
    copy.indexCount = static_cast<uint32_t>(indices.size());
    copy.positions.clear();
    copy.normals.clear();
    copy.uvs.clear();
    copy.bounds = kEmptyBox;
    for (const dxCachedVertex& v : vertices) {
        copy.positions.insert(copy.positions.end(), v.position.begin(), v.position.end());
        if (s.values[0] != nullptr) copy.normals.insert(copy.normals.end(), v.normal.begin(), v.normal.end());
        if (s.values[1] != nullptr) copy.uvs.insert(copy.uvs.end(), v.uv.begin(), v.uv.end());
        MergeBox(copy.bounds, {v.position[0], v.position[1], v.position[2], v.position[0], v.position[1], v.position[2]});
    }
    copy.indices.assign(indices.begin(), indices.end());
}

// Creates the two buffers of a group, hands them to the batch, and then fills buffers, palette and
// copy. The box grows by this batch's bounds, so one box passed through all calls ends up around
// the mesh.
bool WriteBatch(const std::string& name, const std::string& key, const MeshStreams& s,
                const std::vector<Unified>& unified, const dxBatchGroup& group, uint32_t blendWeights,
                dxModelBatch& batch, const dxSkeleton& skeleton, std::array<float, 6>& box, std::string* error) {
    // The blend count includes the influence whose weight is not stored: 4 influences need 3
    // weights. The count was clamped to at least 2, so a skinned batch has one weight or more.
    const uint32_t weights = s.Skinned() ? blendWeights - 1 : 0;
    const uint32_t vertexCount = static_cast<uint32_t>(group.vertices.size());
    dxMHVBCache vb = dxMHVBCache::Create(key, name, vertexCount, weights, s.HasColour());
    dxMHIBCache ib = dxMHIBCache::Create(key, static_cast<uint32_t>(group.triangles.size()));
    if (vb.Get() == nullptr || ib.Get() == nullptr) return Fail(error, "a batch buffer could not be made");
    batch.SetVertexBuffer(vb);
    batch.SetIndexBuffer(ib);
    std::vector<dxCachedVertex> vertices;
    vertices.reserve(vertexCount);
    for (uint32_t source : group.vertices) vertices.push_back(MakeMrbVertex(s, unified[source], group, weights));
    dxMeshCopy& copy = vb->copy;
    if (s.Skinned()) {
        copy.boneNames.clear();
        // The group's palette holds indices into the mesh's own bone list. They are kept as names
        // so that this and later models can map them to their skeletons.
        for (uint32_t bone : group.palette) copy.boneNames.push_back(s.boneNames[bone]);
        RebuildPalette(batch, skeleton, copy.boneNames);
    }
    if (!FillVertexBuffer(*vb.Get(), vertices) || !FillIndexBuffer(*ib.Get(), group.triangles)) {
        return Fail(error, "a batch buffer could not be written");
    }
    FillCopy(copy, s, vertices, group.triangles);
    MergeBox(box, copy.bounds);
    return true;
}

// Unifies the corners, splits the triangles into groups whose bones fit a palette, and writes each
// group as the batch of the same number.
bool BuildMesh(const std::string& name, const std::string& prefix, const MeshStreams& s, uint32_t blendWeights,
               dxModelLod& lod, dxModelPart& part, const dxSkeleton& skeleton, std::string* error) {
    std::vector<Unified> unified;
    std::vector<uint32_t> corners;
    if (!UnifyVertices(s, &unified, &corners, error)) return false;
    const uint32_t boneCount = static_cast<uint32_t>(s.boneNames.size());
    // Lists the bones of a triangle's three corners, up to 12 with repeats and whatever their
    // weights. It reads the skin stream, so it must not be called for a rigid mesh, where that is
    // null.
    const dxTriangleBones bonesOf = [&](uint32_t t, std::vector<uint32_t>* bones) {
        for (int c = 0; c < 3; ++c) {
            const SkinRecord skin = SkinOf(s, unified[corners[size_t{t} * 3 + c]][0]);
            for (uint8_t b : skin.bones) {
                if (b == kNone) continue;
                // Refusing the index here is what lets WriteBatch look up bone names by palette
                // entry without a check.
                if (b >= boneCount) return false;
                bones->push_back(b);
            }
        }
        return true;
    };
    std::vector<dxBatchGroup> groups;
    if (!BuildBatchGroups(corners, bonesOf, s.Skinned() ? kSkinnedPaletteLimit : 0, &groups, error)) return false;
    if (groups.empty()) return Fail(error, "a mesh without triangles");
    std::array<float, 6> box = kEmptyBox;
    for (size_t g = 0; g < groups.size(); ++g) {
        dxModelBatch* batch = lod.BatchOrAdd(static_cast<uint32_t>(g));
        if (batch == nullptr) return Fail(error, "more batches than a level of detail holds");
        if (!WriteBatch(name, BatchKey(prefix, g), s, unified, groups[g], blendWeights, *batch, skeleton, box, error)) {
            return false;
        }
    }
    StoreBox(part, box);
    // Comes last, when the palettes of all batches are final, since the use counts follow them.
    part.SetBoneUse(true);
    return true;
}

// Checks the streams before the model is touched, then finds or adds the part named by the chunk.
// Cached batches are tried first, and the mesh is built just when batch 0 is not cached.
bool LoadMeshChunk(const std::string& name, const std::string& prefix, const dxMrbChunk& chunk, uint32_t blendWeights,
                   dxModel& model, std::string* error) {
    MeshStreams streams;
    if (!ReadMeshStreams(chunk, &streams, error)) return false;
    dxModelPart* part = model.FindPart(dxModelPart::PartName(chunk.name));
    const bool created = part == nullptr;
    if (created) {
        part = model.AddPart(chunk.name);
        part->CreateLod(0);
    }
    dxModelLod* lod = part->Lod(0);
    if (lod == nullptr) return Fail(error, "a part of that name without level of detail 0");
    const bool ok = ReuseBatches(prefix, streams.Skinned(), *lod, *part, model.skeleton) ||
                    BuildMesh(name, prefix, streams, blendWeights, *lod, *part, model.skeleton, error);
    // A part that existed before this chunk stays in the model even when the chunk fails.
    if (!ok && created) model.RemovePart(part);
    return ok;
}

// ---- collision chunks ----

void LoadBoxChunk(const dxMrbChunk& chunk, dxModel& model) {
    const dxMrbStream* boxes = chunk.Stream(1, 60);
    if (boxes == nullptr) return;
    const dxMrbStream* tags = chunk.Stream(2, 4);
    for (uint32_t i = 0; i < boxes->count; ++i) {
        const size_t at = size_t{i} * 60;
        dxOrientedBox box;
        box.centre = Vec3At(boxes->data, at);
        box.size = Vec3At(boxes->data, at + 12);
        for (int a = 0; a < 3; ++a) box.axis[a] = Vec3At(boxes->data, at + 24 + 12 * size_t(a));
        // Tags are optional, and the list may be shorter than the boxes: with 2 tags and 3 boxes,
        // the last box gets tag 0.
        const int32_t tag = tags != nullptr && i < tags->count ? static_cast<int32_t>(U32(tags->data, size_t{i} * 4)) : 0;
        model.AddCollisionBox(box, tag);
    }
}

// Reads 48-byte records: three corners of 12 bytes, two floats and a tag.
void LoadTriangleChunk(const dxMrbChunk& chunk, dxModel& model) {
    const dxMrbStream* triangles = chunk.Stream(0, 48);
    if (triangles == nullptr) return;
    for (uint32_t i = 0; i < triangles->count; ++i) {
        const size_t at = size_t{i} * 48;
        dxCollisionTriangle t;
        t.a = Vec3At(triangles->data, at);
        t.b = Vec3At(triangles->data, at + 12);
        t.c = Vec3At(triangles->data, at + 24);
        t.extra[0] = F32(triangles->data, at + 36);
        t.extra[1] = F32(triangles->data, at + 40);
        t.tag = U32(triangles->data, at + 44);
        // The winding a, b, c decides which way the plane faces. Corners (0,0,2), (1,0,2), (0,1,2)
        // give the normal (0,0,1) and d = -2, so the corners lie at distance 0.
        const Vector3 n = Normalize(Vec3Cross(t.b - t.a, t.c - t.a));
        t.plane = {n.x, n.y, n.z, -Dot(n, t.a)};
        model.collisionTriangles.push_back(t);
    }
}

}  // namespace

// 0 and 1 become 2, and 7 becomes 4. WriteBatch subtracts one from the result, and a vertex has
// room for four influences.
uint32_t ClampBlendWeightCount(uint32_t n) { return std::clamp<uint32_t>(n, 2, 4); }

// Loads the chunks in file order, except that the skeleton goes first. The first bad mesh ends the
// load, and what earlier chunks added stays in the model.
bool LoadMrbGeometry(const std::string& name, std::span<const uint8_t> image, dxModel& model,
                     const dxGeometryOptions& options, std::string* error) {
    dxMrbReader reader;
    if (!reader.Parse(image, error)) return false;
    const auto& chunks = reader.Chunks();
    auto skeleton = std::find_if(chunks.begin(), chunks.end(), [](const dxMrbChunk& c) { return c.type == kMrbSkeletonChunk; });
    // The bones must be there before any mesh, wherever the chunk stands, because palettes are
    // looked up by bone name. The result is dropped, so a damaged skeleton does not stop the
    // meshes. Further skeleton chunks are ignored.
    if (skeleton != chunks.end()) LoadSkeletonChunk(*skeleton, model.skeleton, nullptr);
    const uint32_t blendWeights = ClampBlendWeightCount(options.blendWeightCount);
    uint32_t meshes = 0;
    for (const dxMrbChunk& chunk : chunks) {
        switch (chunk.type) {
            case kMrbMeshChunk: {
                // Counts mesh chunks alone, so chunks of other types in between do not change the
                // cache keys.
                const std::string prefix = name + ":" + std::to_string(meshes);
                if (!LoadMeshChunk(name, prefix, chunk, blendWeights, model, error)) return false;
                ++meshes;
                break;
            }
            case kMrbBoxChunk: LoadBoxChunk(chunk, model); break;
            case kMrbTriangleChunk: LoadTriangleChunk(chunk, model); break;
            default: break;
        }
    }
    return true;
}

// Chooses by the last three characters, in either letter case and without asking for a dot.
// Everything else, names shorter than three characters included, gets the mrb loader.
dxGeometryLoader GeometryLoaderFor(std::string_view fileName) {
    if (fileName.size() >= 3) {
        std::string ending(fileName.substr(fileName.size() - 3));
        for (char& c : ending) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (ending == "dxg") return LoadDxgGeometry;
    }
    return LoadMrbGeometry;
}
