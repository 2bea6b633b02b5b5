#pragma once
// Sample data of the appearance windows: the look shop's texts, its layout
// in the window parameter document, its sprites (tabs, buy buttons, the
// selectors' disabled arrows), the look goods of the item table, the
// catalogue (item_choice_list.csv) and the hair styles (hair_info.csv).
#include <string>

#include "tools/hud_sprite_art.h"

namespace tools {

std::string AppearanceSampleTexts();
void AppendAppearanceSampleWindows(std::string& xml);
bool PaintAppearanceSprite(const UiSpriteEntry& row, const PageFill& fill);
// Rows of the item table: hair styles, dyes, clothes, furniture, a partner.
std::string AppearanceSampleItemRows();
std::string AppearanceSampleCatalogue();
std::string AppearanceSampleHairInfo();

}  // namespace tools
