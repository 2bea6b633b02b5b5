#pragma once
// Sample data of the posting windows: their texts, the layout of the posting
// window and its two notices, and their sprites (page 21).
#include <string>

#include "tools/hud_sprite_art.h"

namespace tools {

std::string PostSampleTexts();
void AppendPostSampleWindows(std::string& xml);
bool PaintPostSprite(const UiSpriteEntry& row, const PageFill& fill);

}  // namespace tools
