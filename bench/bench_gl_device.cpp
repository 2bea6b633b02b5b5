// The OpenGL device on the software rasteriser: quads drawn the way the
// draw lists draw them (one dynamic buffer, no-overwrite locks, one indexed
// draw per run), draws that change stage and render states between them, and
// the interface pass of a field frame at the client's size.
// bench-deps: platform_gfx
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gfx/egl_offscreen_surface.h"
#include "platform/gfx/gl_direct3d.h"

namespace {

using namespace platform;
using namespace platform::gfx;

struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

// A device on an off-screen surface of the given size; depth: with an
// automatic depth and stencil buffer, as the client's device has.
struct Rig {
    std::unique_ptr<EglOffscreenSurface> surface;
    std::unique_ptr<Direct3D> d3d;
    std::shared_ptr<Device> device;

    explicit Rig(uint32_t width = 256, uint32_t height = 256, bool depth = false)
        : surface(EglOffscreenSurface::Create(static_cast<int>(width), static_cast<int>(height))) {
        if (!surface) return;
        d3d = CreateOpenGlDirect3D([this](WindowHandle) { return surface.get(); },
                                   OpenGlAdapterConfig({}, ScreenMode{static_cast<int32_t>(width), static_cast<int32_t>(height), 32, 60}));
        PresentParameters p;
        p.windowed = true;
        p.backBufferWidth = width;
        p.backBufferHeight = height;
        p.backBufferFormat = D3DFMT_X8R8G8B8;
        p.enableAutoDepthStencil = depth;
        p.autoDepthStencilFormat = depth ? D3DFMT_D24S8 : D3DFMT_UNKNOWN;
        if (Failed(d3d->CreateDevice(0, D3DDEVTYPE_HAL, {}, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device))) {
            device.reset();
        }
    }
};

// Screen quads (position, colour, one texture coordinate) blended over the
// target without lighting, as the interface draws them.
void SetBlendedQuadStates(Device& d) {
    d.SetVertexShader(0x144);
    d.SetRenderState(D3DRS_LIGHTING, 0);
    d.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// A dynamic vertex buffer for `quads` screen quads and the index buffer that
// draws its quads as triangle pairs.
void MakeQuadBuffers(Device& d, uint32_t quads, std::shared_ptr<VertexBuffer>* vb,
                     std::shared_ptr<IndexBuffer>* ib) {
    d.CreateVertexBuffer(quads * 4 * sizeof(ScreenVertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0x144,
                         D3DPOOL_DEFAULT, vb);
    d.CreateIndexBuffer(quads * 6 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, ib);
    uint8_t* bytes = nullptr;
    (*ib)->Lock(0, 0, &bytes, 0);
    for (uint16_t q = 0; q < quads; ++q) {
        const uint16_t quad[6] = {static_cast<uint16_t>(q * 4), static_cast<uint16_t>(q * 4 + 1),
                                  static_cast<uint16_t>(q * 4 + 2), static_cast<uint16_t>(q * 4 + 2),
                                  static_cast<uint16_t>(q * 4 + 1), static_cast<uint16_t>(q * 4 + 3)};
        std::memcpy(bytes + q * sizeof(quad), quad, sizeof(quad));
    }
    (*ib)->Unlock();
    d.SetStreamSource(0, *vb, sizeof(ScreenVertex));
    d.SetIndices(*ib, 0);
}

// Quads of 8 x 8 pixels written into a 1024-quad dynamic buffer and drawn in
// runs of `range` quads per indexed draw.
void BM_DrawListQuads(benchmark::State& state) {
    Rig rig;
    if (!rig.device) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    Device& d = *rig.device;
    constexpr uint32_t kCapacity = 1024;
    std::shared_ptr<VertexBuffer> vb;
    std::shared_ptr<IndexBuffer> ib;
    MakeQuadBuffers(d, kCapacity, &vb, &ib);
    uint8_t* bytes = nullptr;
    SetBlendedQuadStates(d);
    d.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    const uint32_t run = static_cast<uint32_t>(state.range(0));
    uint32_t used = 0;
    int64_t quads = 0;
    for (auto _ : state) {
        d.BeginScene();
        for (uint32_t drawn = 0; drawn < 1024; drawn += run) {
            const bool wrap = used + run > kCapacity;
            if (wrap) used = 0;
            vb->Lock(used * 4 * sizeof(ScreenVertex), run * 4 * sizeof(ScreenVertex), &bytes,
                     wrap ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE);
            auto* v = reinterpret_cast<ScreenVertex*>(bytes);
            for (uint32_t q = 0; q < run; ++q) {
                const float x = static_cast<float>((drawn + q) % 32 * 8), y = static_cast<float>((drawn + q) / 32 % 32 * 8);
                v[q * 4 + 0] = {x, y, 0, 1, 0x80FF8040, 0, 0};
                v[q * 4 + 1] = {x + 8, y, 0, 1, 0x80FF8040, 1, 0};
                v[q * 4 + 2] = {x, y + 8, 0, 1, 0x80FF8040, 0, 1};
                v[q * 4 + 3] = {x + 8, y + 8, 0, 1, 0x80FF8040, 1, 1};
            }
            vb->Unlock();
            d.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, used * 4, run * 4, used * 6, run * 2);
            used += run;
            quads += run;
        }
        d.EndScene();
        d.Present();
    }
    state.SetItemsProcessed(quads);
}
BENCHMARK(BM_DrawListQuads)->Arg(1)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

// Each draw changes a stage operation and the blend mode, cycling through
// `range` combinations (all compiled after the first round).
void BM_StateChangesBetweenDraws(benchmark::State& state) {
    Rig rig;
    if (!rig.device) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    Device& d = *rig.device;
    d.SetVertexShader(0x144);
    d.SetRenderState(D3DRS_LIGHTING, 0);
    const ScreenVertex quad[4] = {{0, 0, 0, 1, 0xFF336699, 0, 0}, {16, 0, 0, 1, 0xFF336699, 1, 0},
                                  {0, 16, 0, 1, 0xFF336699, 0, 1}, {16, 16, 0, 1, 0xFF336699, 1, 1}};
    const uint32_t ops[] = {D3DTOP_SELECTARG2, D3DTOP_MODULATE, D3DTOP_ADD, D3DTOP_SUBTRACT};
    const uint32_t combinations = static_cast<uint32_t>(state.range(0));
    uint32_t i = 0;
    int64_t draws = 0;
    d.BeginScene();
    for (auto _ : state) {
        d.SetTextureStageState(0, D3DTSS_COLOROP, ops[i % combinations % 4]);
        d.SetRenderState(D3DRS_ALPHABLENDENABLE, (i % combinations) / 4 % 2);
        d.SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF000000 | i);
        d.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
        ++i;
        ++draws;
    }
    d.EndScene();
    state.SetItemsProcessed(draws);
}
BENCHMARK(BM_StateChangesBetweenDraws)->Arg(1)->Arg(8);

struct WorldVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

// One draw of each kind the field frame alternates: a textured screen quad
// (the interface) and a textured world quad (the ground and the characters).
void DrawScreenAndWorldQuads(Device& d, const std::shared_ptr<Texture>& texture) {
    const ScreenVertex screen[4] = {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0}, {16, 0, 0, 1, 0xFFFFFFFF, 1, 0},
                                    {0, 16, 0, 1, 0xFFFFFFFF, 0, 1}, {16, 16, 0, 1, 0xFFFFFFFF, 1, 1}};
    const WorldVertex world[4] = {{-0.5f, -0.5f, 0.5f, 0xFFFFFFFF, 0, 0}, {0.5f, -0.5f, 0.5f, 0xFFFFFFFF, 1, 0},
                                  {-0.5f, 0.5f, 0.5f, 0xFFFFFFFF, 0, 1}, {0.5f, 0.5f, 0.5f, 0xFFFFFFFF, 1, 1}};
    d.SetTexture(0, texture);
    d.SetVertexShader(0x144);
    d.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, screen, sizeof(ScreenVertex));
    d.SetVertexShader(0x142);
    d.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, world, sizeof(WorldVertex));
}

// What a draw of the field frame costs the device and the driver apart from
// its pixels: textured draws that switch between the screen-space and the
// world vertex layouts, as the interface and the 3D passes do.
void BM_TexturedDrawsSwitchingLayouts(benchmark::State& state) {
    Rig rig;
    if (!rig.device) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    Device& d = *rig.device;
    std::shared_ptr<Texture> texture;
    d.CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture);
    d.SetRenderState(D3DRS_LIGHTING, 0);
    d.SetRenderState(D3DRS_ZENABLE, 0);
    d.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d.SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    d.SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    d.BeginScene();
    DrawScreenAndWorldQuads(d, texture);  // compiles the programs before the timing
    int64_t draws = 0;
    for (auto _ : state) {
        DrawScreenAndWorldQuads(d, texture);
        draws += 2;
    }
    d.EndScene();
    d.Present();
    state.SetItemsProcessed(draws);
}
BENCHMARK(BM_TexturedDrawsSwitchingLayouts);

// The interface pass of an idle field frame at 1024 x 768: 186 textured,
// blended screen quads (about 830,000 pixels together, as many as the
// windows, bars and name plates of the field cover) written into one
// dynamic buffer and drawn one indexed draw each, over a target with a depth
// buffer that the pass does not test. The quads take turns among four
// textures and between linear and nearest filtering, as the windows' pictures
// and text do. One iteration is one pass and the present that finishes it.
void BM_InterfacePassFrame(benchmark::State& state) {
    constexpr uint32_t kWidth = 1024, kHeight = 768, kQuads = 186;
    Rig rig(kWidth, kHeight, true);
    if (!rig.device) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    Device& d = *rig.device;
    std::shared_ptr<Texture> textures[4];
    for (uint32_t t = 0; t < 4; ++t) {
        d.CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &textures[t]);
        LockedRect locked;
        textures[t]->LockRect(0, &locked, nullptr, 0);
        for (uint32_t y = 0; y < 64; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
            for (uint32_t x = 0; x < 64; ++x) row[x] = 0xC0000000u | (t * 0x402010u) | (x << 10) | (y << 2);
        }
        textures[t]->UnlockRect(0);
    }
    std::shared_ptr<VertexBuffer> vb;
    std::shared_ptr<IndexBuffer> ib;
    MakeQuadBuffers(d, kQuads, &vb, &ib);
    uint8_t* bytes = nullptr;
    SetBlendedQuadStates(d);
    d.SetRenderState(D3DRS_ZENABLE, 0);
    d.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    int64_t draws = 0;
    for (auto _ : state) {
        d.Clear({}, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
        d.BeginScene();
        for (uint32_t q = 0; q < kQuads; ++q) {
            vb->Lock(q * 4 * sizeof(ScreenVertex), 4 * sizeof(ScreenVertex), &bytes,
                     q == 0 ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE);
            auto* v = reinterpret_cast<ScreenVertex*>(bytes);
            const float x = static_cast<float>(q % 14 * 70), y = static_cast<float>(q / 14 * 52);
            const float w = 64.0f, h = 70.0f;
            v[0] = {x, y, 0, 1, 0xFFFFFFFF, 0, 0};
            v[1] = {x + w, y, 0, 1, 0xFFFFFFFF, 1, 0};
            v[2] = {x, y + h, 0, 1, 0xFFFFFFFF, 0, 1};
            v[3] = {x + w, y + h, 0, 1, 0xFFFFFFFF, 1, 1};
            vb->Unlock();
            const uint32_t filter = q % 2 ? D3DTEXF_POINT : D3DTEXF_LINEAR;
            d.SetTextureStageState(0, D3DTSS_MINFILTER, filter);
            d.SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
            d.SetTexture(0, textures[q / 3 % 4]);
            d.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, q * 4, 4, q * 6, 2);
            ++draws;
        }
        d.EndScene();
        d.Present();
    }
    state.SetItemsProcessed(draws);
}
BENCHMARK(BM_InterfacePassFrame)->Unit(benchmark::kMillisecond);

}  // namespace
