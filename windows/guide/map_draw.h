#pragma once
// Pictures of the map windows drawn in the interface's own draw order (the
// toolkit's command list, after the window's frame and fills): map and
// continent pictures from the texture cache, and UI sprites centred on a
// point, turned about their centre.
#include <cstdint>

#include "engine3d/image_draw.h"
#include "engine3d/texture.h"
#include "platform/window/geometry.h"

// The source texels of the texture stretched over the destination.
void DrawMapTexture(const dxTexture& texture, const ImageRect& source, const platform::Rect& destination,
                    uint32_t colour);
// The sprite at its own size centred on (x, y), turned by the angle
// (radians); false without the sprite.
bool DrawMapSprite(int32_t sprite, int32_t x, int32_t y, uint32_t colour, float angle);
// The sprite stretched over the box.
bool DrawMapSpriteIn(int32_t sprite, const platform::Rect& box, uint32_t colour);
