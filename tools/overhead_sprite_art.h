#pragma once
// Sample pictures of the field's overhead gauges: the bar fills (HP red,
// MP blue, SP yellow, the action gauge orange, the fourth value green), the
// dark bar frame and the overlay's light top edge.
#include "core/ui/ui_sprite.h"
#include "tools/hud_sprite_art.h"

namespace tools {

// Paints an overhead gauge sprite into its row's box; false for other ids.
bool PaintOverheadSprite(const UiSpriteEntry& row, const PageFill& fill);

}  // namespace tools
