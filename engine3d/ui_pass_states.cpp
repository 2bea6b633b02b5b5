/*
 * Sets up and closes a 2D pass through the cached state setters. Both functions handle the draw
 * list before they test for a device, so Begin and End stay paired even when there is none. The
 * closing function only unbinds textures: the render and stage states set at the start remain in
 * force, and a later pass that needs others must set them itself.
 */
#include "engine3d/ui_pass_states.h"

#include <cstdint>
#include <utility>

#include "engine3d/device_wrapper.h"
#include "engine3d/draw_list.h"
#include "platform/gfx/direct3d.h"

using platform::gfx::D3DBLEND_INVSRCALPHA;
using platform::gfx::D3DBLEND_SRCALPHA;
using platform::gfx::D3DCULL_NONE;
using platform::gfx::D3DFILL_SOLID;
using platform::gfx::D3DRS_ALPHABLENDENABLE;
using platform::gfx::D3DRS_CLIPPING;
using platform::gfx::D3DRS_CLIPPLANEENABLE;
using platform::gfx::D3DRS_CULLMODE;
using platform::gfx::D3DRS_DESTBLEND;
using platform::gfx::D3DRS_EDGEANTIALIAS;
using platform::gfx::D3DRS_FILLMODE;
using platform::gfx::D3DRS_FOGENABLE;
using platform::gfx::D3DRS_INDEXEDVERTEXBLENDENABLE;
using platform::gfx::D3DRS_LASTPIXEL;
using platform::gfx::D3DRS_MULTISAMPLEANTIALIAS;
using platform::gfx::D3DRS_SRCBLEND;
using platform::gfx::D3DRS_STENCILENABLE;
using platform::gfx::D3DRS_VERTEXBLEND;
using platform::gfx::D3DRS_ZENABLE;
using platform::gfx::D3DTA_DIFFUSE;
using platform::gfx::D3DTA_TEXTURE;
using platform::gfx::D3DTEXF_NONE;
using platform::gfx::D3DTEXF_POINT;
using platform::gfx::D3DTOP_DISABLE;
using platform::gfx::D3DTOP_MODULATE;
using platform::gfx::D3DTSS_ALPHAARG1;
using platform::gfx::D3DTSS_ALPHAARG2;
using platform::gfx::D3DTSS_ALPHAOP;
using platform::gfx::D3DTSS_COLORARG1;
using platform::gfx::D3DTSS_COLORARG2;
using platform::gfx::D3DTSS_COLOROP;
using platform::gfx::D3DTSS_MAGFILTER;
using platform::gfx::D3DTSS_MINFILTER;
using platform::gfx::D3DTSS_MIPFILTER;
using platform::gfx::D3DTSS_TEXCOORDINDEX;
using platform::gfx::D3DTSS_TEXTURETRANSFORMFLAGS;
using platform::gfx::D3DTTFF_DISABLE;

void SetDefaultRenderStates() {
    GetDrawList2D().Begin();
    // The cached setters write to the engine's device record.
    if (!GetEngineDevice()) return;
    // The blend factors mix by source alpha: at alpha 0.25 a pixel becomes a quarter picture and
    // three quarters background. D3DRS_CLIPPING stays on for the view volume, while a zero
    // D3DRS_CLIPPLANEENABLE turns off the user clip planes.
    const std::pair<uint32_t, uint32_t> states[] = {
        {D3DRS_ZENABLE, 0}, {D3DRS_ALPHABLENDENABLE, 1}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}, {D3DRS_FILLMODE, D3DFILL_SOLID}, {D3DRS_CULLMODE, D3DCULL_NONE},
        {D3DRS_STENCILENABLE, 0}, {D3DRS_CLIPPING, 1}, {D3DRS_EDGEANTIALIAS, 0},
        {D3DRS_MULTISAMPLEANTIALIAS, 0}, {D3DRS_CLIPPLANEENABLE, 0}, {D3DRS_VERTEXBLEND, 0},
        {D3DRS_INDEXEDVERTEXBLENDENABLE, 0}, {D3DRS_FOGENABLE, 0}, {D3DRS_LASTPIXEL, 1}};
    for (const auto& [state, value] : states) SetRenderStateCached(state, value);
    // Modulate multiplies texture by vertex colour, for alpha as well, so a white opaque vertex
    // shows the picture unchanged and a vertex alpha of one half fades it by half.
    const std::pair<uint32_t, uint32_t> stage0[] = {
        {D3DTSS_COLOROP, D3DTOP_MODULATE}, {D3DTSS_COLORARG1, D3DTA_TEXTURE}, {D3DTSS_COLORARG2, D3DTA_DIFFUSE},
        {D3DTSS_ALPHAOP, D3DTOP_MODULATE}, {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
        {D3DTSS_MINFILTER, D3DTEXF_POINT}, {D3DTSS_MAGFILTER, D3DTEXF_POINT}, {D3DTSS_MIPFILTER, D3DTEXF_NONE},
        {D3DTSS_TEXCOORDINDEX, 0}, {D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE}};
    for (const auto& [type, value] : stage0) SetTextureStageStateCached(0, type, value);
    // A disabled colour operation ends the texture cascade, so the stages after this one have no
    // effect either.
    SetTextureStageStateCached(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    SetTextureStageStateCached(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

void UnbindAllTextures() {
    // The list is closed first, so whatever it does on closing still finds the textures bound.
    GetDrawList2D().End();
    if (!GetEngineDevice()) return;
    for (uint32_t stage = 0; stage < 4; ++stage) SetTextureCached(stage, nullptr);
}
