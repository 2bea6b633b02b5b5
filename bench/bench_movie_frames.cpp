// bench-deps: media platform_gfx
// The per-frame copies of movie playback and gameplay capture.
#include <benchmark/benchmark.h>

#include <vector>

#include "media/draw_media.h"
#include "media/wmv_recorder.h"
#include "platform/gfx/headless_direct3d.h"

namespace {

namespace gfx = platform::gfx;

// One movie picture (bottom-up RGB24) into the movie texture.
void BM_MovieFrameIntoTexture(benchmark::State& state) {
    const auto width = static_cast<uint32_t>(state.range(0));
    const auto height = static_cast<uint32_t>(state.range(1));
    gfx::HeadlessDirect3D d3d;
    gfx::PresentParameters p;
    p.windowed = true;
    // Nothing is presented here, so a tiny back buffer is enough; the movie size goes to the
    // renderer instead.
    p.backBufferWidth = 16;
    p.backBufferHeight = 16;
    std::shared_ptr<gfx::Device> device;
    d3d.CreateDevice(0, gfx::D3DDEVTYPE_HAL, {}, gfx::D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device);
    // The renderer takes the addresses of this pointer and of the lock, so both are declared
    // before it and are destroyed after it.
    std::shared_ptr<gfx::Texture> texture;
    vanta::vntCriticalSection lock;
    CTextureRenderer renderer(&texture, &lock, device.get());
    if (renderer.SetMediaType(width, height) != 0) {
        state.SkipWithError("no texture");
        return;
    }
    // sourcePitch is read only after SetMediaType has succeeded, and the braces widen it so that
    // the product is computed in size_t.
    std::vector<uint8_t> picture(size_t{renderer.sourcePitch} * height, 0x5A);
    for (auto _ : state) benchmark::DoNotOptimize(renderer.DoRenderSample(picture.data(), picture.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(picture.size()));
}
BENCHMARK(BM_MovieFrameIntoTexture)->Args({320, 240})->Args({640, 480});

// One back-buffer frame handed over to the capture writer.
void BM_CaptureFrameHandOver(benchmark::State& state) {
    CCaptureBufferControl buffer;
    // Init must come before InputSize(), which sizes the frame below. The benchmark argument, 0 or
    // 1, selects the boolean, so both settings are measured with the same dimensions.
    buffer.Init(1024, -768, 32, state.range(0) != 0, 15);
    std::vector<uint8_t> frame(buffer.InputSize(), 0x33);
    for (auto _ : state) benchmark::DoNotOptimize(buffer.SubmitFrame(frame.data(), buffer.InputSize()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_CaptureFrameHandOver)->Arg(0)->Arg(1);

}  // namespace
