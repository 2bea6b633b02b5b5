// dxg images and octree data blocks over arbitrary bytes: the readers stay
// inside the bytes, an accepted image's records name only what exists, and
// the leaf geometry computes its planes without reading past its pools, and
// the geometry loader fills a model whose batches draw.
// fuzz-deps: engine3d platform_gfx
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine3d/dxg_file.h"
#include "engine3d/geometry_loader.h"
#include "engine3d/model.h"
#include "engine3d/octree_geometry.h"
#include "engine3d/skeleton.h"
#include "engine_fuzz_device.h"

namespace {

void CheckImage(const DxgImage& image) {
    for (const DxgMesh& mesh : image.meshes) {
        for (const DxgLod& lod : mesh.lods) {
            if (lod.positions.size() != size_t{lod.positionCount} * 12) std::abort();
            for (const DxgBatch& batch : lod.batches) {
                for (uint16_t t : batch.triangles) {
                    if (t >= batch.vertices.size()) std::abort();
                }
            }
        }
    }
}

void LoadModel(ByteView bytes) {
    EnsureEngineDevice();
    dxModel model;
    if (!LoadDxgGeometry("fuzz.dxg", bytes, model, {}, nullptr)) return;
    model.skeleton.Evaluate(Matrix4{});
    for (const auto& part : model.parts) {
        for (uint32_t l = 0; l < kModelLodSlots; ++l) {
            const dxModelLod* lod = part->Lod(l);
            for (uint32_t b = 0; lod != nullptr && b < lod->BatchCount(); ++b) {
                if (lod->Batch(b)->palette.size() > kMaxPaletteBones) std::abort();
                lod->Batch(b)->Draw(true);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteView bytes(data, size);
    DxgImage image;
    if (ReadDxgMeshes(bytes, &image, nullptr)) CheckImage(image);
    uint64_t imageSize = 0;
    if (DxgImageSize(bytes, &imageSize) && imageSize > size) std::abort();

    dxSkeleton skeleton;
    if (ReadDxgSkeleton(bytes, &skeleton, nullptr)) {
        for (uint32_t i = 0; i < skeleton.BoneCount(); ++i) {
            if (skeleton.ParentOf(i) >= static_cast<int32_t>(i)) std::abort();  // parents precede their bones
        }
        skeleton.Evaluate(Matrix4{});
    } else if (skeleton.BoneCount() != 0) {
        std::abort();
    }

    LoadModel(bytes);

    dxOctGeomSet set;
    if (set.LoadMeshes(bytes)) {
        for (const auto& mesh : set.Meshes()) mesh->ComputePlanes();
        set.ComputeBounds();
    }
    for (uint32_t n = 0; n < 4; ++n) {
        (void)OctreeCellIsSet(bytes, n);
        const ByteView record = OctreeRecordAt(bytes, n);
        if (!record.empty() && (record.data() < data || record.data() + record.size() > data + size)) std::abort();
    }
    return 0;
}
