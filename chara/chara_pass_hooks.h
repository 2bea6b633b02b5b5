#pragma once
// The character draws' device set-ups: the toon shaders' pass constants, the
// outline switch of the characters' toon render contexts, and the state
// hooks the character draw queues run after each context pass is applied.
// Main thread, inside the draw passes.
#include <cstdint>
#include <memory>

#include "engine3d/render_queue.h"
#include "platform/gfx/direct3d.h"

// The toon pass constant (c32) and texture factor: flag 0 for the normal
// draw, 1 for the faded (translucent colour) draw.
void SetCharaPassConstants(uint32_t passFlag);
// The toon ramp ("toon.bmp") on texture stage 1, stages 2 and 3 off.
void SetToonStageStates();
// Switches the outline passes of every toon context the characters hold
// (contexts run by the toon shaders 1000, 1001, 1004 and 1005).
void ApplyToonOutline(bool on);
// The terrain's shadow texture, which the shadow passes draw into and the
// shadow-receiving models read; null while it does not exist.
std::shared_ptr<platform::gfx::Texture> TerrainShadowTarget();
// The opaque character queue: the normal pass constants.
void OpaqueCharaStateHook(const dxContextPasses& passes, uint32_t passIndex, uint32_t count);
// The silhouettes drawn into the shadow texture: flat shadow grey, opaque,
// without blending, alpha test or fog.
void ShadowCasterStateHook(const dxContextPasses& passes, uint32_t passIndex, uint32_t count);
// The shadow grey of blobs and silhouettes (the texture factor they draw in).
inline constexpr uint32_t kCharaShadowColour = 0xFFA0A0A0;
// The translucent characters' depth pass: colour writes off.
void DepthOnlyPassHook(const dxContextPasses& passes, uint32_t passIndex, uint32_t count);
// Their colour pass over it: depth writes off, all four colour channels,
// blended over what is behind.
void TransColorPassHook(const dxContextPasses& passes, uint32_t passIndex, uint32_t count);
