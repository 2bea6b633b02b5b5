#pragma once
// Samples of the title windows: the title book's, the notice's and the
// search and sort windows' layouts, their texts, the title tables the
// realm's titles come from and the pictures of their sprite page (60).
#include <string>

#include "core/ui/ui_sprite.h"
#include "tools/hud_sprite_art.h"

namespace tools {

void AppendTitleSampleWindows(std::string& xml);
std::string TitleSampleTexts();
// The rows of "title_info.csv", "title_if.csv" and "title_connect.csv".
std::string TitleSampleTitleRows();
std::string TitleSampleConditionRows();
std::string TitleSampleConnectorRows();
bool PaintTitleSprite(const UiSpriteEntry& row, const PageFill& fill);

}  // namespace tools
