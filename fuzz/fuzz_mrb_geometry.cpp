// mrb images over arbitrary bytes: the container reader stays inside the
// image and every stream of an accepted image lies inside it with count x
// size bytes; the geometry loader fills a model (skeleton, batches with
// palettes inside the constant registers, collision lists) or fails, and
// the model's batches draw; a motion read from it samples every track at
// every key.
// fuzz-deps: engine3d platform_gfx
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine3d/geometry_loader.h"
#include "engine3d/model.h"
#include "engine3d/motion_data.h"
#include "engine3d/mrb_file.h"
#include "engine_fuzz_device.h"

namespace {

void LoadModel(const uint8_t* data, size_t size) {
    EnsureEngineDevice();
    dxModel model;
    if (!LoadMrbGeometry("fuzz.mrb", ByteView(data, size), model, {}, nullptr)) return;
    for (uint32_t i = 0; i < model.skeleton.BoneCount(); ++i) {
        if (model.skeleton.ParentOf(i) >= static_cast<int32_t>(i)) std::abort();
    }
    model.skeleton.Evaluate(Matrix4{});
    for (const auto& part : model.parts) {
        const dxModelLod* lod = part->Lod(0);
        if (lod == nullptr) std::abort();
        for (uint32_t b = 0; b < lod->BatchCount(); ++b) {
            if (lod->Batch(b)->palette.size() > kMaxPaletteBones) std::abort();
            if (!lod->Batch(b)->Draw(true) || !lod->Batch(b)->Draw(false)) std::abort();
        }
    }
}

void LoadMotion(const uint8_t* data, size_t size) {
    dxMotionData motion;
    if (!motion.LoadFromMemory(ByteView(data, size))) {
        if (!motion.Empty()) std::abort();
        return;
    }
    for (uint32_t t = 0; t < motion.TrackCount(); ++t) {
        for (uint32_t k = 0; k < motion.KeyCount(); ++k) {
            BoneTransform pose;
            if (!motion.Sample(t, {k, k, 0.0f}, &pose)) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dxMrbReader reader;
    if (!reader.Parse(ByteView(data, size), nullptr)) {
        if (!reader.Chunks().empty()) std::abort();
        return 0;
    }
    for (const dxMrbChunk& chunk : reader.Chunks()) {
        for (uint32_t i = 0; i < kMrbStreams; ++i) {
            const dxMrbStream& s = chunk.streams[i];
            if (!chunk.Has(i)) continue;
            if (s.data.size() != uint64_t{s.count} * s.elementSize) std::abort();
            if (!s.data.empty() && (s.data.data() < data || s.data.data() + s.data.size() > data + size)) std::abort();
        }
        if (chunk.name.size() > 32) std::abort();
    }
    LoadModel(data, size);
    LoadMotion(data, size);
    return 0;
}
