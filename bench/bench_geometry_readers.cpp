// The readers of the second half of the engine: a render-context text into
// its passes, a dxg image of 64 meshes into records, a skeleton of 100 bones
// evaluated under one motion channel, the grouping of a skinned mesh into
// batches of at most eight bones, and a whole skinned mrb model loaded into
// buffers of the headless device.
// bench-deps: engine3d tools platform_gfx
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine3d/batch_builder.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/dxg_file.h"
#include "engine3d/geometry_loader.h"
#include "engine3d/model.h"
#include "engine3d/render_context.h"
#include "engine3d/skeleton.h"
#include "platform/gfx/headless_direct3d.h"
#include "tools/dxg_builder.h"
#include "tools/mrb_builder.h"

namespace {

void BM_RenderContextText(benchmark::State& state) {
    const std::string text =
        "[Pass0]\nVSDecl = \"fvf xyz|normal|tex1\"\nRS_AlphaBlendEnable = 1\nRS_SrcBlend = SRCALPHA\n"
        "RS_DestBlend = INVSRCALPHA\nTSS0_TexTransformFlags = COUNT3|PROJECTED\n"
        "TSS0_Matrix = (1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1)\nTSS1_TexCoordIndex = CS_NORMAL|1\n"
        "TSS1_ColorOp = MODULATE2X\n[Pass1]\nEnable = 1\nRS_ZWriteEnable = 0\n";
    for (auto _ : state) {
        // The context is new in each iteration, so no parse sees the passes of the one before;
        // making and destroying it counts in the time.
        dxContextCacheObj context;
        benchmark::DoNotOptimize(context.ParseText(text.data(), text.size()));
    }
}
BENCHMARK(BM_RenderContextText);

void BM_DxgMeshes(benchmark::State& state) {
    tools::DxgBuilder builder;
    for (int i = 0; i < 64; ++i) {
        // Each mesh is a copy of the same one-triangle sample and differs from the others only in
        // its name, mesh0 to mesh63.
        tools::DxgBuilder::Mesh mesh = tools::DxgBuilder::OneTriangle().meshes[0];
        mesh.name = "mesh" + std::to_string(i);
        builder.meshes.push_back(mesh);
    }
    const std::vector<uint8_t> bytes = builder.Build();
    for (auto _ : state) {
        DxgImage image;
        benchmark::DoNotOptimize(ReadDxgMeshes(bytes, &image, nullptr));
    }
    // Throughput is counted in bytes of the input image, not of the records read from it.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DxgMeshes);

void BM_SkeletonEvaluate(benchmark::State& state) {
    std::vector<std::string> names;
    for (int i = 0; i < 100; ++i) names.push_back("b" + std::to_string(i));
    dxSkeleton skeleton;
    skeleton.InitFromNames(names);
    // Sized once and not grown afterwards, because the tracks keep pointers to its elements and a
    // reallocation would leave them dangling.
    std::vector<BoneTransform> poses(100);
    std::vector<dxMotionTrackBinding> tracks;
    for (uint32_t i = 0; i < 100; ++i) {
        // Bone 0 gets 255 and each later bone the index of the one before it, so bone 1 gets 0 and
        // bone 99 gets 98: a single chain without branches.
        skeleton.SetBoneRecord(i, {0, static_cast<uint8_t>(i == 0 ? 255 : i - 1), 0, 0});
        poses[i].position = {1, 0, 0};
        tracks.push_back({names[i], &poses[i]});
    }
    skeleton.BindChannel(0, tracks);
    // Bone 99 ends the chain, and its matrix is the one the loop reads.
    skeleton.AddBoneUse(99);
    for (auto _ : state) {
        skeleton.Evaluate(Matrix4{});
        benchmark::DoNotOptimize(skeleton.SkinMatrix(99));
    }
}
BENCHMARK(BM_SkeletonEvaluate);

// A strip of triangles along 40 bones: triangle t sits on bones t % 40 and
// (t + 1) % 40.
tools::MrbBuilder::Mesh SkinnedStrip(uint32_t triangles) {
    tools::MrbBuilder::Mesh mesh;
    mesh.name = "strip";
    for (uint32_t b = 0; b < 40; ++b) mesh.boneNames.push_back("b" + std::to_string(b));
    // Neighbouring triangles share two corners, so the strip needs only two points more than it
    // has triangles.
    for (uint32_t p = 0; p < triangles + 2; ++p) {
        mesh.positions.push_back({static_cast<float>(p), static_cast<float>(p % 2), 0});
        tools::MrbBuilder::Skin skin;
        skin.weights = {0.5f, 0.5f, 0};
        // Corner p is split evenly between bones p and p + 1, modulo 40. A triangle's three
        // corners therefore touch four bones together: triangle 0 uses 0 to 3, and triangle 38
        // uses 38, 39, 0 and 1.
        skin.bones = {static_cast<uint8_t>(p % 40), static_cast<uint8_t>((p + 1) % 40), 255, 255};
        mesh.skins.push_back(skin);
    }
    // The highest index is triangles + 1 and must fit in 16 bits; 4096 triangles reach 4097.
    for (uint32_t t = 0; t < triangles; ++t)
        mesh.triangles.push_back({static_cast<uint16_t>(t), static_cast<uint16_t>(t + 1), static_cast<uint16_t>(t + 2)});
    return mesh;
}

void BM_BatchGroups(benchmark::State& state) {
    const uint32_t triangles = 4096;
    std::vector<uint32_t> corners;
    for (uint32_t t = 0; t < triangles; ++t) corners.insert(corners.end(), {t, t + 1, t + 2});
    // Lists the same bones as the corners of SkinnedStrip, repeats included: triangle 0 appends 0,
    // 1, 1, 2, 2, 3, which is six entries for four distinct bones.
    const dxTriangleBones bonesOf = [](uint32_t t, std::vector<uint32_t>* bones) {
        for (uint32_t p = t; p < t + 3; ++p) bones->insert(bones->end(), {p % 40, (p + 1) % 40});
        return true;
    };
    std::vector<dxBatchGroup> groups;
    // A run of n consecutive triangles touches n + 3 bones while n is small, so five of them fill
    // the limit of 8.
    for (auto _ : state) benchmark::DoNotOptimize(BuildBatchGroups(corners, bonesOf, 8, &groups, nullptr));
    state.counters["batches"] = static_cast<double>(groups.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * triangles));
}
BENCHMARK(BM_BatchGroups);

void BM_MrbSkinnedModelLoad(benchmark::State& state) {
    platform::gfx::HeadlessDirect3D d3d;
    platform::gfx::PresentParameters p;
    p.windowed = true;
    p.backBufferWidth = p.backBufferHeight = 64;
    std::shared_ptr<platform::gfx::Device> device;
    d3d.CreateDevice(0, platform::gfx::D3DDEVTYPE_HAL, {}, platform::gfx::D3DCREATE_HARDWARE_VERTEXPROCESSING, &p,
                     &device);
    dxCreateDeviceWrapper(device);
    tools::MrbBuilder builder;
    std::vector<tools::MrbBuilder::Bone> bones;
    for (uint32_t b = 0; b < 40; ++b) {
        // The names b0 to b39 match the bone names SkinnedStrip gives its mesh.
        tools::MrbBuilder::Bone bone{"b" + std::to_string(b)};
        bone.parent = b == 0 ? 255 : static_cast<uint8_t>(b - 1);
        bones.push_back(bone);
    }
    builder.chunks.push_back(tools::MrbBuilder::SkeletonChunk(bones));
    builder.chunks.push_back(tools::MrbBuilder::MeshChunk(SkinnedStrip(4096)));
    const std::vector<uint8_t> image = builder.Build();
    for (auto _ : state) {
        dxModel model;  // its buffers go with it, so every load builds them
        benchmark::DoNotOptimize(LoadMrbGeometry("strip.mrb", image, model, {}, nullptr));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
    // Each iteration's model is already destroyed here, so its buffers are released before the
    // wrapper goes.
    dxDestroyDeviceWrapper();
}
BENCHMARK(BM_MrbSkinnedModelLoad);

}  // namespace
