#pragma once
// Sample data of the shop windows: the texts of the NPC shop's buy and sell
// windows and their refusals, the windows' layouts in the window parameter
// document, and their sprites (labels, price and count pictures, buttons,
// the up and down arrows, try-on buttons, equip marks and the bank box).
#include <string>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"
#include "tools/hud_sprite_art.h"

namespace tools {

std::string ShopSampleTexts();
// Appends the shop windows' layouts to the window parameter document.
void AppendShopSampleWindows(std::string& xml);
// Item table rows of the cash and point shops' goods (6701..6713).
std::string ChargeShopSampleItemRows();
// The hair try-on's rows of the hair table (keys 6750..6752).
std::string ShopSampleHairInfo();
// The face change view's rows of the face table (item 6753).
std::string ShopSampleFaceInfo();
// The shops' background pictures under data/sprite/interface/UI.
bool WriteShopSampleFiles(const std::string& root, std::string* error);
// The goods' icons in the item icon archive.
void AddShopSampleRecords(ArchiveId id, ArchiveWriter& writer);
// Paints a shop window's sprite into its row's box; false for other ids.
bool PaintShopSprite(const UiSpriteEntry& row, const PageFill& fill);

}  // namespace tools
