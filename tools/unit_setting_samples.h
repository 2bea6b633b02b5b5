#pragma once
// Sample data of the unit setting and PVP ranking windows: the unit setting
// window's layout and texts, the PVP ranking texts, the unit numbers and the
// ranking's column captions (sprite page 6), the partner items the realm's
// formation uses (items 7800..7803, their icons in archive 2), the unit
// records of the another-world rift (units 41..43) and the unit effect
// tables.
#include <array>
#include <cstdint>
#include <string>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"
#include "tools/hud_sprite_art.h"

namespace tools {

// The partner items: two animals (partner 1) and two birds (partner 2).
inline constexpr std::array<uint32_t, 4> kUnitSampleItemIds{7800, 7801, 7802, 7803};
// The rift's three unit records.
inline constexpr std::array<int32_t, 3> kUnitSampleUnitIds{41, 42, 43};
// The unit effect table key of the rift (capture column 22).
inline constexpr int32_t kUnitSampleEffectKey = 1;

std::string UnitSettingSampleTexts();
void AppendUnitSettingSampleWindows(std::string& xml);
bool PaintUnitSettingSprite(const UiSpriteEntry& row, const PageFill& fill);
std::string UnitSettingSampleItemRows();
std::string UnitSettingSampleUnitRows();
// "unit_effect.csv", "unit_effect_combination.csv", "unit_effect_condition.csv"
// and "unit_effect_one.csv".
std::string UnitSettingSampleEffects();
std::string UnitSettingSampleConditionSets();
std::string UnitSettingSampleRanges();
std::string UnitSettingSampleEffectLines();
void AddUnitSettingSampleRecords(ArchiveId id, ArchiveWriter& writer);

}  // namespace tools
