#pragma once
// Sample layout and texts of the NPC talk windows.
#include <string>

#include "tools/hud_sprite_art.h"

namespace tools {

// The talk window's layout parts (plain and picture frame).
void AppendGuideSampleWindows(std::string& xml);
// Text table rows of the talk, choice and text input windows.
std::string GuideSampleTexts();

// Paints the map windows' sprites (minimap marks, the own arrow, the
// highlight, the icon frame and the continent tabs); false for other ids.
bool PaintMapSprite(const UiSpriteEntry& row, const PageFill& fill);

}  // namespace tools
