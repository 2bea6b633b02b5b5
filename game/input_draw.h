#pragma once
// What the input task draws in pass 10: the icon of the skill or item being
// used beside the cursor, the long-range charge gauge over its target and
// the not-set sprite played once at the cursor after a failed furniture
// placement. The gauge and the sprite are the shell's draw objects
// (game/efi_sprites.h); the input loads their sprites and draws them.
// Main thread only.
#include <cstdint>

#include "core/math/vector_types.h"

// The frame of "long_shot_a.spr" while charging: the elapsed share of the
// duration (0 .. count - 1).
int32_t GaugeChargeFrame(int32_t elapsedMs, int32_t durationMs, int32_t frameCount);
// The frame of "2100.spr" at its time (1/30 s a frame); -1 once it has ended.
int32_t NotSetSpriteFrameAt(float seconds, int32_t frameCount);

// The point's place on the screen of the main camera; false behind it.
bool ProjectToScreen(const Vector3& world, float* x, float* y);

// Loads the sprites (the task's init); the kill releases the not-set sprite.
void LoadInputSprites();
void ReleaseInputSprites();
// The frame counts the input's clocks wrap and end at (0 before loading).
int32_t NotSetSpriteFrameCount();
int32_t GaugeFullFrameCount();
// Pass 10: the cursor icon, the gauge and the not-set sprite.
void DrawInputPass();
