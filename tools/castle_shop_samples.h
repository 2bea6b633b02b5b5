#pragma once
// Sample data of the flying castle's expansion shop and the elekitel
// laboratory card: the shop's texts and layout, the expansions it sells (rows
// of "fcastle_expansion.csv"), its EX point label (sprite 2641 on page 4) and
// the laboratory's picture ("elekitel_lab.tga" in pack 113).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/archive/data_archive.h"
#include "core/ui/ui_sprite_table.h"
#include "tools/archive_writer.h"
#include "tools/hud_sprite_art.h"

namespace tools {

// An expansion the shop sells: its id, category and EX point cost.
struct SampleShopExpansion {
    int32_t id;
    const char* name;
    int32_t category;
    int32_t cost;
    const char* description;
};
// The shop's own expansions, beside the garden gate (1, category 0) and the
// set expansion window's awning and lantern hall (2 and 3, category 1).
inline constexpr std::array<SampleShopExpansion, 7> kSampleShopExpansions = {{
    {7760, "Sky dock", 0, 1200, "A landing stage for airships at the castle's edge with a crane and a$Rwind vane."},
    {7761, "Windmill", 0, 800, "Grinds the farm's grain.$RTurns in every wind."},
    {7762, "Herb garden", 0, 450, "Beds of healing herbs$Rbehind a low wall."},
    {7763, "Bell tower", 0, 2400, "Rings the hours over the castle.$RVisitors hear it from afar."},
    {7764, "Bazaar tent", 1, 600, "A striped tent for traders.$RHolds six stalls."},
    {7765, "Great hall", 2, 3000, "A hall for the ring's feasts.$RSeats forty guests."},
    {7766, "Library", 2, 1500, "Shelves of travel books.$RQuiet reading rooms."},
}};
// Every expansion of the sample table in id order (the order of 8340's
// states): the garden gate, the awning, the lantern hall, then the shop's.
inline constexpr std::array<int32_t, 10> kSampleExpansionTableIds = {1, 2, 3, 7760, 7761, 7762, 7763, 7764, 7765, 7766};
inline constexpr uint64_t kSampleCastleExPoints = 4000;

std::string CastleShopSampleTexts();
// The shop's expansion rows.
std::string CastleShopExpansionRows();
void AppendCastleShopSampleWindows(std::string& xml);
bool PaintCastleShopSprite(const UiSpriteEntry& row, const PageFill& fill);
void AddCastleShopSampleRecords(ArchiveId id, ArchiveWriter& writer);

}  // namespace tools
