#pragma once
// Samples of the partner windows: the partner status window's layout, its
// texts, the realm's partner and its items (the partner, a weapon, a costume
// and two foods), their partner, food and type table rows, their icons, and
// the pictures of the partner family's sprite page (23).
#include <string>

#include "core/archive/data_archive.h"
#include "core/ui/ui_sprite.h"
#include "tools/archive_writer.h"
#include "tools/hud_sprite_art.h"

namespace tools {

void AppendPartnerSampleWindows(std::string& xml);
std::string PartnerSampleTexts();
// Rows of "item2.csv", "partner_info.csv", "partner_food.csv" and
// "partner_talk_custom_info.csv".
std::string PartnerSampleItemRows();
std::string PartnerSampleInfoRows();
std::string PartnerSampleFoodRows();
std::string PartnerSampleTalkRows();
// partner_actcube.csv rows of the ember fox's cubes.
std::string PartnerSampleActcubeRows();
// Rows of "partner_equip.csv".
std::string PartnerSampleEquipRows();
// The partner catalogue's data folder below the root ("partner_catalog"):
// the type, reliance and transformation bonus tables and the level rows of
// the ember fox and the sable owl.
bool WritePartnerCatalogSampleFiles(const std::string& root, std::string* error);
// The folder's absolute path (the catalogue's stored folder setting).
std::string PartnerCatalogSampleFolder(const std::string& root);
// The items' icons in the item icon archive.
void AddPartnerSampleRecords(ArchiveId id, ArchiveWriter& writer);
bool PaintPartnerSprite(const UiSpriteEntry& row, const PageFill& fill);

}  // namespace tools
