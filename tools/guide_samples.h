#pragma once
// Sample layouts, texts and pictures of the NPC talk and quest windows.
#include <cstdint>
#include <string>

#include "core/archive/data_archive.h"
#include "core/ui/ui_sprite.h"
#include "tools/archive_writer.h"
#include "tools/hud_sprite_art.h"

namespace tools {

// The talk window's layout parts (plain and picture frame).
void AppendGuideSampleWindows(std::string& xml);
// Text table rows of the talk, choice and text input windows.
std::string GuideSampleTexts();
// Paints the quest windows' pictures (labelled plates and buttons); false
// for other sprite ids.
bool PaintGuideSprite(const UiSpriteEntry& row, const PageFill& fill);

// Paints the map windows' sprites (minimap marks, the own arrow, the
// highlight, the icon frame and the continent tabs); false for other ids.
bool PaintMapSprite(const UiSpriteEntry& row, const PageFill& fill);

// The monster stamp book's table (card, key, picture, second value).
std::string SampleStampTable();
// The stamp book's pictures and card backgrounds (archive 5), and the
// ancient arch's room pictures (archive 3).
void AddGuideSampleRecords(ArchiveId id, ArchiveWriter& writer);
// The NPC talk window's picture frame backgrounds (the PNG and the BMP form).
bool WriteTalkFrameSamples(const std::string& root, std::string* error);

// The ancient arch's rooms around the centre (stage numbers 8, 12, 14 and
// 18 of the sample arch): 64-cell halls, pictures "<id>.bmp" of 64 x 64.
inline constexpr int32_t kSampleArchRoomMaps[4] = {80261000, 80262000, 80263000, 80264000};
inline constexpr int32_t kSampleArchRoomStages[4] = {8, 12, 14, 18};
// The great hall: one room with a picture of 256 x 256 (a large room).
inline constexpr int32_t kSampleArchGreatHall = 80270000;

}  // namespace tools
