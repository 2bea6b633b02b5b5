// The 2D draw list: recording textured quads and replaying them in runs on
// the recording device, and the state cache's filtered and passed-through
// setters; the atlas decoder on a 512 x 512 part.
// bench-deps: engine3d tools
#include <benchmark/benchmark.h>

#include <memory>

#include "engine3d/device_wrapper.h"
#include "engine3d/draw_list.h"
#include "engine3d/texture_file.h"
#include "platform/gfx/headless_direct3d.h"
#include "tools/texture_samples.h"

namespace {

using namespace platform::gfx;

// A recording device with the engine's wrapper for the whole run.
std::shared_ptr<HeadlessDevice> Device() {
    // The static local runs its initializer on the first call, so every benchmark here shares one
    // device, one wrapper, one draw list and one log of recorded calls. The inner static d3d
    // finishes construction before the device does and is therefore destroyed after it.
    static std::shared_ptr<HeadlessDevice> device = [] {
        static HeadlessDirect3D d3d;
        PresentParameters p;
        p.windowed = true;
        p.backBufferWidth = 640;
        p.backBufferHeight = 480;
        std::shared_ptr<platform::gfx::Device> made;
        d3d.CreateDevice(0, D3DDEVTYPE_HAL, {}, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &made);
        dxCreateDeviceWrapper(made);
        made->BeginScene();
        GetDrawList2D().Create(1 << 20, 1024);
        return std::dynamic_pointer_cast<HeadlessDevice>(made);
    }();
    return device;
}

void BM_RecordAndReplayQuads(benchmark::State& state) {
    auto device = Device();
    std::shared_ptr<Texture> texture;
    device->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture);
    const auto quads = static_cast<int>(state.range(0));
    dxDrawList2D& list = GetDrawList2D();
    for (auto _ : state) {
        list.Begin();
        list.SetTexture(texture);
        for (int i = 0; i < quads; ++i) {
            list.DrawRect(static_cast<float>(i % 640), 10, 16, 16, 0, 0, 16, 16, 0xFFFFFFFF);
        }
        list.End();
        // Replaying adds to the device's recorded calls, so the log is emptied in each iteration
        // to keep memory level. The clearing is part of the measured time.
        device->ClearCalls();
    }
    state.SetItemsProcessed(state.iterations() * quads);
}
BENCHMARK(BM_RecordAndReplayQuads)->Arg(100)->Arg(1024)->Arg(4096);

// Argument 1 measures the filtered path, with the cache on and an unchanging value. Argument 0
// measures the pass-through path, with the cache off and a value that alternates 0, 1, 0, 1.
void BM_CachedRenderState(benchmark::State& state) {
    auto device = Device();
    SetStateCacheEnabled(state.range(0) != 0);
    uint32_t value = 0;
    for (auto _ : state) {
        SetRenderStateCached(D3DRS_ALPHABLENDENABLE, value & 1);
        value += state.range(0) != 0 ? 0 : 1;
        // Emptying the log only above 100000 entries bounds its memory while spreading the cost of
        // clearing over many iterations.
        if (device->Calls().size() > 100000) device->ClearCalls();
    }
    // The cache switch outlives this function, so it is turned on again for whatever benchmark
    // runs next.
    SetStateCacheEnabled(true);
    device->ClearCalls();
}
BENCHMARK(BM_CachedRenderState)->Arg(1)->Arg(0);

void BM_DecodeAtlasPart(benchmark::State& state) {
    // Called for its side effect of setting up the device wrapper; the returned pointer is not
    // needed.
    Device();
    std::vector<uint8_t> rows(512 * 512 * 4, 0x7F);
    const auto atlas = tools::EncodeAtlas(2, 512, 512, {tools::AtlasPart{0, 0, 512, 512, rows}});
    for (auto _ : state) {
        std::vector<TexturePart> parts;
        benchmark::DoNotOptimize(DecodeTextureAtlas(atlas, &parts, nullptr, nullptr));
    }
    // The rate counts encoded atlas bytes, not the 1,048,576 bytes (512 * 512 * 4) of decoded
    // pixels.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(atlas.size()));
}
BENCHMARK(BM_DecodeAtlasPart);

}  // namespace
