/*
 * Sets device state for the character draws through the cached state setters. The four state hooks
 * share one signature and begin by setting the toon pass constants, then lay their own render
 * states over them; the translucent characters use two of them in turn, depth first and colour
 * after. ApplyToonOutline works apart from the hooks, going through the shared context cache and
 * switching outlines by shader number.
 */
#include "chara/chara_pass_hooks.h"

#include <algorithm>
#include <array>

#include "chara/chara_context_cache.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/game_model.h"
#include "engine3d/shader_outline.h"
#include "engine3d/shadow_texture.h"
#include "engine3d/texture.h"
#include "engine3d/toon_texture.h"
#include "platform/gfx/d3d_constants.h"

namespace {

namespace gfx = platform::gfx;

// The toon vertex shaders: rigid, skinned, and both with vertex colours.
constexpr std::array<uint32_t, 4> kToonShaders = {1000, 1001, 1004, 1005};

bool IsToonShader(uint32_t number) {
    return std::find(kToonShaders.begin(), kToonShaders.end(), number) != kToonShaders.end();
}

}  // namespace

void SetToonStageStates() {
    // Stage 1 gets the shared ramp texture. Stages 2 and 3 are turned off for colour and alpha, so
    // settings left by an earlier draw cannot blend in.
    SetTextureCached(1, GetToonTextureShared());
    for (uint32_t stage : {2u, 3u}) {
        SetTextureStageStateCached(stage, gfx::D3DTSS_COLOROP, gfx::D3DTOP_DISABLE);
        SetTextureStageStateCached(stage, gfx::D3DTSS_ALPHAOP, gfx::D3DTOP_DISABLE);
    }
}

void SetCharaPassConstants(uint32_t passFlag) { CToonModel::SetToonConstants(passFlag != 0 ? 1 : 0); }

void ApplyToonOutline(bool on) {
    for (auto& [name, context] : CharaContextCache()) {
        // A cache entry can be without an object and is passed over. Contexts that share a shader
        // number just repeat the same switch with the same value.
        const dxContextCacheObj* object = context.Get();
        if (object == nullptr) continue;
        for (const dxContextPass& pass : object->passes) {
            const dxVSCacheObj* shader = pass.vertexShader.Get();
            if (shader != nullptr && IsToonShader(shader->number)) SetVertexShaderOutline(shader->number, on);
        }
    }
}

std::shared_ptr<platform::gfx::Texture> TerrainShadowTarget() {
    dxTexture* shadow = GetModelShadowTexture();
    return shadow != nullptr ? shadow->GetTexture() : nullptr;
}

void OpaqueCharaStateHook(const dxContextPasses&, uint32_t, uint32_t) { SetCharaPassConstants(0); }

void ShadowCasterStateHook(const dxContextPasses&, uint32_t, uint32_t) {
    SetCharaPassConstants(0);
    // Set after the pass constants, which also cover the texture factor; in the other order the
    // grey would be overwritten.
    SetRenderStateCached(gfx::D3DRS_TEXTUREFACTOR, kCharaShadowColour);
    SetRenderStateCached(gfx::D3DRS_ALPHABLENDENABLE, 0);
    SetRenderStateCached(gfx::D3DRS_ALPHATESTENABLE, 0);
    SetRenderStateCached(gfx::D3DRS_FOGENABLE, 0);
    // Colour and alpha both come straight from the texture factor, so the model's own textures
    // leave no trace in the silhouette.
    SetTextureStageStateCached(0, gfx::D3DTSS_COLOROP, gfx::D3DTOP_SELECTARG1);
    SetTextureStageStateCached(0, gfx::D3DTSS_COLORARG1, gfx::D3DTA_TFACTOR);
    SetTextureStageStateCached(0, gfx::D3DTSS_ALPHAOP, gfx::D3DTOP_SELECTARG1);
    SetTextureStageStateCached(0, gfx::D3DTSS_ALPHAARG1, gfx::D3DTA_TFACTOR);
    SetTextureStageStateCached(1, gfx::D3DTSS_COLOROP, gfx::D3DTOP_DISABLE);
}

void DepthOnlyPassHook(const dxContextPasses&, uint32_t, uint32_t) {
    SetCharaPassConstants(0);
    SetRenderStateCached(gfx::D3DRS_COLORWRITEENABLE, 0);
}

void TransColorPassHook(const dxContextPasses&, uint32_t, uint32_t) {
    SetCharaPassConstants(1);
    // DepthOnlyPassHook leaves the write mask at 0 and device states persist, so without this line
    // the colour pass would draw nothing.
    SetRenderStateCached(gfx::D3DRS_COLORWRITEENABLE, 0xF);
    SetRenderStateCached(gfx::D3DRS_ZWRITEENABLE, 0);
    SetRenderStateCached(gfx::D3DRS_ALPHABLENDENABLE, 1);
    SetRenderStateCached(gfx::D3DRS_SRCBLEND, gfx::D3DBLEND_SRCALPHA);
    SetRenderStateCached(gfx::D3DRS_DESTBLEND, gfx::D3DBLEND_INVSRCALPHA);
}
