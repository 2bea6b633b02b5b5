// The readers of the second half of the engine: a render-context text into
// its passes, a dxg image of 64 meshes into records, and a skeleton of 100
// bones evaluated under one motion channel.
// bench-deps: engine3d tools
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine3d/dxg_file.h"
#include "engine3d/render_context.h"
#include "engine3d/skeleton.h"
#include "tools/dxg_builder.h"

namespace {

void BM_RenderContextText(benchmark::State& state) {
    const std::string text =
        "[Pass0]\nVSDecl = \"fvf xyz|normal|tex1\"\nRS_AlphaBlendEnable = 1\nRS_SrcBlend = SRCALPHA\n"
        "RS_DestBlend = INVSRCALPHA\nTSS0_TexTransformFlags = COUNT3|PROJECTED\n"
        "TSS0_Matrix = (1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1)\nTSS1_TexCoordIndex = CS_NORMAL|1\n"
        "TSS1_ColorOp = MODULATE2X\n[Pass1]\nEnable = 1\nRS_ZWriteEnable = 0\n";
    for (auto _ : state) {
        dxContextCacheObj context;
        benchmark::DoNotOptimize(context.ParseText(text.data(), text.size()));
    }
}
BENCHMARK(BM_RenderContextText);

void BM_DxgMeshes(benchmark::State& state) {
    tools::DxgBuilder builder;
    for (int i = 0; i < 64; ++i) {
        tools::DxgBuilder::Mesh mesh = tools::DxgBuilder::OneTriangle().meshes[0];
        mesh.name = "mesh" + std::to_string(i);
        builder.meshes.push_back(mesh);
    }
    const std::vector<uint8_t> bytes = builder.Build();
    for (auto _ : state) {
        DxgImage image;
        benchmark::DoNotOptimize(ReadDxgMeshes(bytes, &image, nullptr));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DxgMeshes);

void BM_SkeletonEvaluate(benchmark::State& state) {
    std::vector<std::string> names;
    for (int i = 0; i < 100; ++i) names.push_back("b" + std::to_string(i));
    dxSkeleton skeleton;
    skeleton.InitFromNames(names);
    std::vector<BoneTransform> poses(100);
    std::vector<dxMotionTrackBinding> tracks;
    for (uint32_t i = 0; i < 100; ++i) {
        skeleton.SetBoneRecord(i, {0, static_cast<uint8_t>(i == 0 ? 255 : i - 1), 0, 0});
        poses[i].position = {1, 0, 0};
        tracks.push_back({names[i], &poses[i]});
    }
    skeleton.BindChannel(0, tracks);
    skeleton.AddBoneUse(99);
    for (auto _ : state) {
        skeleton.Evaluate(Matrix4{});
        benchmark::DoNotOptimize(skeleton.SkinMatrix(99));
    }
}
BENCHMARK(BM_SkeletonEvaluate);

}  // namespace
