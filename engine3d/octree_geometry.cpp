/*
 * Locates leaf records in the octree data block and turns a DXG image into meshes with planes and
 * bounds. The block functions each measure the mask anew through MaskBytes and treat a block too
 * short for it as holding nothing. LoadMeshes only copies the levels in; ComputePlanes and
 * ComputeBounds derive their results from the positions, so they must run after it.
 */
#include "engine3d/octree_geometry.h"
#include "engine3d/le_read.h"

#include <cfloat>
#include <cstring>
#include <type_traits>

namespace {

constexpr size_t kMaskStart = 40;
constexpr uint8_t kMaxDepth = 10;  // 2^30 cells: far beyond any scene, still countable

using le::U32;

// The mask's byte count, or 0 when the block cannot hold it.
size_t MaskBytes(ByteView block) {
    if (block.size() < kMaskStart || block[32] > kMaxDepth) return 0;
    // One bit per cell, eight times as many cells per level: depth 2 has 64 cells in 8 bytes.
    // Depth 0 still takes one byte, which leaves 0 free to mean failure.
    const size_t bytes = ((uint64_t{1} << (3 * block[32])) + 7) / 8;
    return block.size() - kMaskStart >= bytes ? bytes : 0;
}

// The pool's little-endian values copied out (the pools hold whole values).
template <typename T>
std::vector<T> Values(ByteView pool) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::vector<T> out(pool.size() / sizeof(T));
    // Copied bytewise because the pool need not be aligned for T; the byte order is kept, so the
    // host must be little-endian.
    if (!out.empty()) std::memcpy(out.data(), pool.data(), out.size() * sizeof(T));
    return out;
}

constexpr dxAABox kEmptyBounds{{FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX, -FLT_MAX}};

}  // namespace

bool OctreeMaskFits(ByteView block) {
    return MaskBytes(block) != 0;
}

bool OctreeCellIsSet(ByteView block, uint32_t n) {
    const size_t bytes = MaskBytes(block);
    // The lowest bit comes first: cell 13 is bit 5 of the mask's second byte.
    return n / 8 < bytes && (block[kMaskStart + n / 8] >> (n % 8)) & 1;
}

// Records follow one another without an index, so each one before n is measured to step over it,
// and the cost grows with n.
ByteView OctreeRecordAt(ByteView block, uint32_t n) {
    const size_t bytes = MaskBytes(block);
    if (bytes == 0 || n >= U32(block, 36)) return {};
    ByteView rest = block.subspan(kMaskStart + bytes);
    for (uint32_t i = 0;; ++i) {
        uint64_t size = 0;
        if (!DxgImageSize(rest, &size)) return {};
        if (i == n) return rest.first(size);
        rest = rest.subspan(size);
    }
}

void dxOctGeomMesh::ParseLods(const DxgMesh& record) {
    for (const DxgLod& source : record.lods) {
        // A skipped level leaves no gap, so a place in lods can differ from the one in the record.
        if (source.vertexSource == kDxgOwnVertices && source.positionCount == 0) continue;
        dxOctGeomLod& lod = lods.emplace_back();
        lod.vertexSource = source.vertexSource;
        for (const DxgBatch& b : source.batches) lod.batches.push_back({b.vertices, b.triangles, {}});
        static_assert(sizeof(Vector3) == 12);
        lod.positions = Values<Vector3>(source.positions);
        lod.normals = Values<Vector3>(source.normals);
        lod.uvs = Values<std::array<float, 2>>(source.uvs);
        lod.colours = Values<uint32_t>(source.colours);
        lod.weights = Values<float>(source.weights);
    }
}

void dxOctGeomMesh::ComputePlanes() {
    for (dxOctGeomLod& lod : lods) {
        if (lod.positions.empty()) continue;
        for (dxOctGeomBatch& batch : lod.batches) {
            // Plane t belongs to triangle t, so a triangle skipped below keeps a zero plane and
            // the later ones do not shift.
            batch.planes.assign(batch.triangles.size() / 3, dxPlane{});
            for (size_t t = 0; t < batch.planes.size(); ++t) {
                Vector3 p[3];
                bool inside = true;
                for (int k = 0; k < 3; ++k) {
                    const uint16_t ref = batch.triangles[t * 3 + k];
                    const uint16_t index = ref < batch.vertices.size() ? batch.vertices[ref].position : 0xFFFF;
                    inside = inside && index < lod.positions.size();
                    if (inside) p[k] = lod.positions[index];
                }
                if (!inside) continue;  // a level sharing another's vertices names positions it does not hold
                const Vector3 n = Cross(p[1] - p[0], p[2] - p[0]);
                // The cross product is as long as twice the area, so triangles under 0.0005 in
                // area stop here, before a division by a length near zero.
                if (Dot(n, n) < 1e-6f) continue;  // normal (0, 0, 0)
                const Vector3 unit = n * (1.0f / Length(n));
                // Corners (0, 0, 2), (1, 0, 2) and (0, 1, 2) give the normal (0, 0, 1) and the
                // last term -2.
                batch.planes[t] = {unit.x, unit.y, unit.z, -Dot(unit, p[0])};
            }
        }
    }
}

void dxOctGeomMesh::ComputeBounds() {
    bounds = kEmptyBounds;
    for (const dxOctGeomLod& lod : lods) {
        for (const Vector3& p : lod.positions) bounds.Merge({p, p});
    }
}

// On failure the old meshes are already gone, and a repeated name leaves those read before it in
// the set.
bool dxOctGeomSet::LoadMeshes(ByteView image, std::string* error) {
    Clear();
    DxgImage parsed;
    if (!ReadDxgMeshes(image, &parsed, error)) return false;
    for (const DxgMesh& record : parsed.meshes) {
        if (record.lods.empty()) continue;
        dxOctGeomMesh* mesh = CreateMesh(record.name);
        if (!mesh) {
            if (error) *error = "repeated mesh name";
            return false;
        }
        mesh->ParseLods(record);
    }
    return true;
}

void dxOctGeomSet::ComputeBounds() {
    bounds_ = kEmptyBounds;
    for (const auto& mesh : meshes_) {
        mesh->ComputeBounds();
        bounds_.Merge(mesh->bounds);
    }
}

void dxOctGeomSet::Clear() {
    meshes_.clear();
    bounds_ = dxAABox{};
}

dxOctGeomMesh* dxOctGeomSet::FindMesh(std::string_view name) {
    for (const auto& mesh : meshes_) {
        if (mesh->name == name) return mesh.get();
    }
    return nullptr;
}

// Meshes are held by pointer, so the one returned stays put as others are added, until RemoveMesh
// or Clear deletes it.
dxOctGeomMesh* dxOctGeomSet::CreateMesh(std::string_view name) {
    if (FindMesh(name)) return nullptr;
    meshes_.push_back(std::make_unique<dxOctGeomMesh>());
    meshes_.back()->name = name;
    return meshes_.back().get();
}

// CreateMesh admits a name once, so the search ends at the first match. bounds_ stays as it was
// until ComputeBounds runs again.
void dxOctGeomSet::RemoveMesh(std::string_view name) {
    for (auto it = meshes_.begin(); it != meshes_.end(); ++it) {
        if ((*it)->name == name) {
            meshes_.erase(it);
            return;
        }
    }
}
