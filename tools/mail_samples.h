#pragma once
// Sample data of the mail, gift and bulletin board windows: their texts (the
// world of the local realm names the first mail folder), the list, send, read
// and board windows' layouts, and their sprites (page 61).
#include <string>

#include "tools/hud_sprite_art.h"

namespace tools {

std::string MailSampleTexts();
void AppendMailSampleWindows(std::string& xml);
bool PaintMailSprite(const UiSpriteEntry& row, const PageFill& fill);

}  // namespace tools
