#pragma once
// Sample data of the friend window family: the texts of the friend, party,
// ring and block lists, their menus, register windows and boxes; the friend
// window's layout; its sprites (page 50); and the emblem files a ring member
// may upload.
#include <string>

#include "tools/hud_sprite_art.h"

namespace tools {

std::string FriendSampleTexts();
void AppendFriendSampleWindows(std::string& xml);
bool PaintFriendSprite(const UiSpriteEntry& row, const PageFill& fill);
// A 24 x 24 PNG emblem of one colour with a lighter cross.
std::string SampleEmblemPng(uint32_t argb);
// Writes the sample emblems into "<root>/data/sprite/emblem/".
bool WriteSampleEmblems(const std::string& root, std::string* error);

}  // namespace tools
