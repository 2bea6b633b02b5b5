#pragma once
// Sample data of the farm and fishing windows: their texts, their layouts in
// the window parameter document, their item rows (seeds and crops, ids
// 6840..6869) and the farm tables' rows the realm's farm uses.
#include <cstdint>
#include <string>

#include "core/archive/data_archive.h"
#include "core/ui/ui_sprite_table.h"
#include "tools/archive_writer.h"
#include "tools/hud_sprite_art.h"

namespace tools {

std::string FarmSampleTexts();
// Seeds (6840, 6841) and crops (6842..6844).
std::string FarmSampleItemRows();
// The seed table's rows of the sample seeds.
std::string FarmSampleSeedRows();
// The empty beds' picture: a low box of earth with its collision box.
inline constexpr int32_t kFarmSampleBedPicture = 70001;
// The farm's beds: ten beds of group 0 (ids 0..9) and bed 10 of group 1,
// standing near the middle of the garden map.
std::string FarmSampleBedRows();
// The bed picture's row of "furniturepict.csv".
std::string FarmSamplePictures();
// The bed model's description, geometry and motions.
void AddFarmSampleRecords(ArchiveId id, ArchiveWriter& writer);
// The cultivation commands: four for everyone, one for the farmasist line.
std::string FarmSampleCultivateRows();
// The farm guide book's rows: the category "Field crops" with two pages.
std::string FarmSampleBookRows();
// Appends the farm windows' layouts to the window parameter document.
void AppendFarmSampleWindows(std::string& xml);
// The farm guide book's stars on sprite page 15; false for other rows.
bool PaintFarmSprite(const UiSpriteEntry& row, const PageFill& fill);

}  // namespace tools
