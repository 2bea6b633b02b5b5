#pragma once
// Sample pictures of the heads-up windows' sprites (the main window's
// gauges, labels and digits, the shortcut bar, the tool bar and the shortcut
// menu), painted into a sprite page by rectangle fills.
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/ui/ui_sprite.h"

namespace tools {

// Fills (x, y, width, height) of the page with an ARGB colour.
using PageFill = std::function<void(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t argb)>;

// Paints the picture of a heads-up sprite into its row's box; false for
// other sprite ids (nothing is painted).
bool PaintHudSprite(const UiSpriteEntry& row, const PageFill& fill);
// Writes a label (digits, signs and capitals) centred in the row's box.
void PaintSpriteLabel(const PageFill& fill, const UiSpriteEntry& row, std::string_view text, uint32_t argb,
                      int32_t scale = 1);
// Draws a one-pixel rim around the row's box.
void PaintSpriteRim(const PageFill& fill, const UiSpriteEntry& row, uint32_t argb);
// Whether a sprite id is one of the heads-up windows' pictures.
bool IsHudSprite(int32_t id);

}  // namespace tools
