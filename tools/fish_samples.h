#pragma once
// Sample data of the fishing windows: their texts, their layouts in the
// window parameter document, their item rows (fish, a rod and two baits,
// ids 7740..7759), the fishing book's, bait and rod tables' rows, and the
// fish guide book's property marks and the bait icon's background on
// sprite page 3.
#include <string>

#include "core/ui/ui_sprite_table.h"
#include "tools/hud_sprite_art.h"

namespace tools {

inline constexpr int32_t kFishSampleRodId = 7750;
inline constexpr int32_t kFishSampleWormId = 7751;
inline constexpr int32_t kFishSampleShrimpId = 7752;

std::string FishSampleTexts();
// Fish 7740..7748, the rod 7750, the baits 7751 and 7752.
std::string FishSampleItemRows();
// The fishing book: "River" with two pages (four fish, then two) and
// "Sea" with one page of three; rows 101..109.
std::string FishSampleBookRows();
std::string FishSampleBaitRows();
std::string FishSampleRodRows();
// Appends the fishing windows' layouts to the window parameter document.
void AppendFishSampleWindows(std::string& xml);
// The property marks (2731..2737) and the bait icon's background (1158); false for other rows.
bool PaintFishSprite(const UiSpriteEntry& row, const PageFill& fill);

}  // namespace tools
