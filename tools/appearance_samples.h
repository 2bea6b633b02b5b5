#pragma once
// Sample data of the appearance windows: the look shop's texts, its layout
// in the window parameter document, its sprites (tabs, buy buttons, the
// selectors' disabled arrows), the look goods of the item table, the
// catalogue (item_choice_list.csv) and the hair styles (hair_info.csv);
// the iris card lottery's texts, layouts, buttons, tickets, packs and cards.
#include <string>
#include <utility>
#include <vector>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"
#include "tools/hud_sprite_art.h"

namespace tools {

// One row of the item table (180 columns) from the columns given; the look
// goods may be worn by every race, sex and job from level 1.
std::string LookGoodRow(const char* id, const char* name, const char* kind,
                        std::vector<std::pair<int, std::string>> more = {});
// A one-pixel rim around a sprite.
void AppearanceRim(const PageFill& fill, const UiSpriteEntry& row, uint32_t argb);

std::string AppearanceSampleTexts();
void AppendAppearanceSampleWindows(std::string& xml);
bool PaintAppearanceSprite(const UiSpriteEntry& row, const PageFill& fill);
// Rows of the item table: hair styles, dyes, clothes, furniture, a partner.
std::string AppearanceSampleItemRows();
std::string AppearanceSampleCatalogue();
std::string AppearanceSampleHairInfo();
// The card lottery: its cards (rows of iris_card.csv after the two general
// ones), packs (iris_gacha_window.csv) and tickets (iris_gacha_blank.csv).
std::string AppearanceSampleIrisCards();
std::string AppearanceSampleGachaPacks();
std::string AppearanceSampleGachaTickets();
// The lottery cards' pictures, backs, frames and rarity icons (archive 8).
void AddAppearanceSampleRecords(ArchiveId id, ArchiveWriter& writer);

}  // namespace tools
